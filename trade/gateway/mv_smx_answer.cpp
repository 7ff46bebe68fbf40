// The checks of the gateway's answer to a hello and the two key agreements.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_ossl.h"
#include "trade/gateway/mv_sm2.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_smx.h"
#include "trade/gateway/mv_tlv.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace zocomm {
namespace {

// Codes of the missing separators 1 to 16 of a node-id record.
const int kSeparatorCodes[16] = {-872, -883, -893, -904, -912, -921, -929, -938,
                                 -949, -957, -965, -973, -981, -989, -998, -1006};

// Copies at most `limit` bytes of item `tag` as a zero-terminated text;
// false when it is missing or empty.
bool itemText(const unsigned char* item, unsigned char tag, int limit, std::string& out) {
  int n = 0;
  const unsigned char* v = mv2018_tlv_get_value_by_tag(item, &tag, 1, &n);
  if (!v || n <= 0) return false;
  out.assign(reinterpret_cast<const char*>(v), static_cast<size_t>(n < limit ? n : limit));
  out.resize(strlen(out.c_str()));
  return true;
}

uint32_t decimal(const std::string& field) {
  return static_cast<uint32_t>(strtoul(field.c_str(), nullptr, 10));
}

// Splits a record at its 0x01 separators; 0, or the code of the first
// missing one.
int splitRecord(const unsigned char* text, int length, std::string fields[16]) {
  int start = 0;
  for (int i = 0; i < 16; ++i) {
    const void* sep = memchr(text + start, 0x01, static_cast<size_t>(length - start));
    if (!sep) return kSeparatorCodes[i];
    int at = static_cast<int>(static_cast<const unsigned char*>(sep) - text);
    fields[i].assign(reinterpret_cast<const char*>(text + start), static_cast<size_t>(at - start));
    start = at + 1;
  }
  return 0;
}

void storePeerFields(mv2018_net_thd_ctx_t& link, const std::string fields[16]) {
  link.peer_rand = decimal(fields[0]);
  snprintf(link.peer_node_id0, sizeof link.peer_node_id0, "%.15s", fields[1].c_str());
  snprintf(link.peer_node_id1, sizeof link.peer_node_id1, "%.15s", fields[3].c_str());
  link.peer_session0 = static_cast<int32_t>(decimal(fields[5]));
  link.peer_session1 = static_cast<int32_t>(decimal(fields[7]));
}

// A point from two hex texts on the group: 0, or the codes for an
// unreadable X, unreadable Y, no object, and a point off the curve.
int makePoint(const EC_GROUP* g, BN_CTX* ctx, const char* xt, const char* yt, PointPtr& out,
              const int codes[4]) {
  BnPtr x = bnFromHex(xt);
  if (!x) return codes[0];
  BnPtr y = bnFromHex(yt);
  if (!y) return codes[1];
  out.reset(EC_POINT_new(g));
  if (!out) return codes[2];
  if (!EC_POINT_set_affine_coordinates(g, out.get(), x.get(), y.get(), ctx) ||
      EC_POINT_is_on_curve(g, out.get(), ctx) != 1)
    return codes[3];
  return 0;
}

struct PeerCertificate {
  char x[88] = {}, y[88] = {}, sno[32] = {};
};

int checkCertificate(const std::vector<unsigned char>& frame, PeerCertificate& cert) {
  int n = 0;
  const unsigned char* v = mv2018_frame_item(frame, 0xE9, &n);
  if (!v || n < 2) {
    write_log("client", __LINE__, " m_tag_smx_scrt error:%d\n", -427);
    return -427;
  }
  int ylen = 0;
  const st_mv2018_ctx& c = *p_mv2018_ctx;
  int rc = mv2018_gcfg_check_peer_scrt(v, n - 1, c.root_x, c.root_y, cert.x, cert.y, cert.sno,
                                       &ylen);
  if (rc == -401) write_log("client", __LINE__, "mv2018_gcfg_f2m_set_wkset error:%d\n", rc);
  if (rc == -414) write_log("client", __LINE__, "mv2018_gcfg sign flag error:%d\n", rc);
  if (rc == -409) write_log("client", __LINE__, "mv2018_pubkey_verify_gset_sign error:%d\n", rc);
  if (rc == -421) write_log("client", __LINE__, "mv2018_getxyz_from_pub_gcfg error:%d\n", rc);
  return rc;
}

// The gateway points P (E1, E2) and R (E3, E4).
int gatewayPoints(const EC_GROUP* g, BN_CTX* ctx, const std::vector<unsigned char>& frame,
                  PointPtr& p, PointPtr& r) {
  const unsigned char* outer = frame.data() + 32;
  const struct {
    unsigned char tag;
    int missing;
    const char* name;
  } items[4] = {{0xE1, -468, "m_tag_smx_pax"},
                {0xE2, -481, "m_tag_smx_pay"},
                {0xE3, -494, "m_tag_smx_rax"},
                {0xE4, -507, "m_tag_smx_ray"}};
  std::string t[4];
  for (int i = 0; i < 4; ++i) {
    if (!itemText(outer, items[i].tag, 127, t[i])) {
      write_log("client", __LINE__, " %s error:%d\n", items[i].name, items[i].missing);
      return items[i].missing;
    }
  }
  const int pCodes[4] = {-470, -483, -511, -512};
  int rc = makePoint(g, ctx, t[0].c_str(), t[1].c_str(), p, pCodes);
  if (rc != 0) return rc;
  const int rCodes[4] = {-496, -509, -514, -515};
  return makePoint(g, ctx, t[2].c_str(), t[3].c_str(), r, rCodes);
}

// K1 and K2 into the link; its ephemeral private texts are wiped.
int agreeKeys(const EC_GROUP* g, BN_CTX* ctx, mv2018_net_thd_ctx_t& link, const EC_POINT* p,
              const EC_POINT* r, const PeerCertificate& cert) {
  BnPtr a, b;
  {
    std::lock_guard<std::mutex> lock(link.wire);
    a = bnFromHex(link.key_a_pri);
    b = bnFromHex(link.key_b_pri);
    mv2018_wipe(link.key_a_pri, sizeof link.key_a_pri);
    mv2018_wipe(link.key_b_pri, sizeof link.key_b_pri);
  }
  if (!a) return -356;
  if (!b) return -359;
  unsigned char k1[32], k2[32];
  int rc = 0;
  if (SM2_DH_key_ex(g, r, p, b.get(), a.get(), k1, sizeof k1) != 1) {
    write_log("client", __LINE__, " fisrt SM2_DH_key_ex error:%d\n", -523);
    rc = -523;
  }
  PointPtr certPoint;
  const int certCodes[4] = {-526, -527, -528, -528};
  if (rc == 0) rc = makePoint(g, ctx, cert.x, cert.y, certPoint, certCodes);
  BnPtr own = rc == 0 ? bnFromHex(p_mv2018_ctx->own_pri) : BnPtr();
  if (rc == 0 && !own) rc = -529;
  if (rc == 0 && SM2_DH_key_ex(g, r, certPoint.get(), b.get(), own.get(), k2, sizeof k2) != 1) {
    write_log("client", __LINE__, "second SM2_DH_key_ex error:%d\n", -536);
    rc = -536;
  }
  if (rc == 0) {
    std::lock_guard<std::mutex> lock(link.wire);
    memcpy(link.k1, k1, sizeof k1);
    memcpy(link.k2, k2, sizeof k2);
    link.k1_len = link.k2_len = 32;
    link.state = kLinkKeysAgreed;
  }
  mv2018_wipe(k1, sizeof k1);
  mv2018_wipe(k2, sizeof k2);
  return rc;
}

}  // namespace

int mv2018_scrt_verify_node_id(int link, const unsigned char* item, const char* xt,
                               const char* yt) {
  const st_mv2018_ctx& c = *p_mv2018_ctx;
  mv2018_net_thd_ctx_t* rec = mv2018_link(link);
  if (!c.group || !rec || !item) return -805;
  GroupPtr g(EC_GROUP_dup(c.group));
  if (!g) return -807;
  SigPtr sig(ECDSA_SIG_new());
  if (!sig) return -810;
  BnCtxPtr ctx(BN_CTX_new());
  if (!ctx) return -816;
  PointPtr peer;
  const int codes[4] = {-822, -823, -813, -824};
  int rc = makePoint(g.get(), ctx.get(), xt, yt, peer, codes);
  if (rc != 0) return rc;
  std::string r, s;
  if (!itemText(item, 0xF8, 887, r)) return -837;
  BnPtr rn = bnFromHex(r.c_str());
  if (!rn) return -835;
  if (!itemText(item, 0xF9, 887, s)) return -846;
  BnPtr sn = bnFromHex(s.c_str());
  if (!sn) return -844;
  int n = 0;
  unsigned char tag = 0xFA;
  const unsigned char* fa = mv2018_tlv_get_value_by_tag(item, &tag, 1, &n);
  if (!fa || n <= 0) return -854;
  if (n > 61887) n = 61887;
  if (n < 32) return -858;
  unsigned char digest[32];
  mv2018_sm3(fa + 32, n - 32, digest);
  if (memcmp(digest, fa, 32) != 0 || !ECDSA_SIG_set0(sig.get(), rn.get(), sn.get())) return -858;
  rn.release();
  sn.release();
  if (mv2018_sm2_do_verify_ex(g.get(), fa, 32, sig.get(), peer.get()) != 1) return -858;
  memset(rec->peer_node_id0, 0, sizeof rec->peer_node_id0);
  memset(rec->peer_node_id1, 0, sizeof rec->peer_node_id1);
  rec->peer_rand = 0;
  rec->peer_session0 = rec->peer_session1 = 0;
  std::string fields[16];
  rc = splitRecord(fa + 32, n - 32, fields);
  if (rc != 0) return rc;
  storePeerFields(*rec, fields);
  return 1;
}

int mv2018_smx_check_answer(int link, const std::vector<unsigned char>& frame) {
  mv2018_net_thd_ctx_t* rec = mv2018_link(link);
  if (!rec || frame.size() < 64 || !p_mv2018_ctx->group) return -349;
  PeerCertificate cert;
  int rc = checkCertificate(frame, cert);
  if (rc != 0) return rc;
  int n = 0;
  const unsigned char* ea = mv2018_frame_item(frame, 0xEA, &n);
  if (!ea) {
    write_log("client", __LINE__, " m_tag_smx_skey_sign_node_id error:%d\n", -444);
    return -444;
  }
  // The record item is the value of EA: check it within that value first.
  rc = mv2018_tlv_check_ex(ea, n) >= 1 ? mv2018_scrt_verify_node_id(link, ea, cert.x, cert.y)
                                        : -854;
  if (rc != 1) {
    write_log("client", __LINE__, " mv2018_scrt_verify_node_id error:%d\n", rc);
    return -438;
  }
  if (!mv2018_frame_item(frame, 0xE0, &n)) {
    write_log("client", __LINE__, " m_tag_smxbase error:%d\n", -456);
    return -456;
  }
  GroupPtr g(EC_GROUP_dup(p_mv2018_ctx->group));
  BnCtxPtr ctx(BN_CTX_new());
  if (!g || !ctx) return -351;
  PointPtr p, r;
  rc = gatewayPoints(g.get(), ctx.get(), frame, p, r);
  if (rc != 0) return rc;
  return agreeKeys(g.get(), ctx.get(), *rec, p.get(), r.get(), cert);
}

}  // namespace zocomm
