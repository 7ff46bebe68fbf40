// The curve group and keys of the process, the message base and the hello.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "trade/gateway/mv_smx.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_ossl.h"
#include "trade/gateway/mv_sm2.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_tlv.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace zocomm {
namespace {

constexpr int kKeyText = 88;
constexpr int kCertificate = 8888;
const unsigned char kVersion[10] = {'1', '0', '1', '0', '0', '0', '0', 0, 0, 0};

void putBig(uint32_t v, unsigned char* p) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

const unsigned char* text(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.c_str());
}

int textLength(const std::string& s) { return static_cast<int>(s.size()) + 1; }

// The private key of `key` as hex text into `out` (68 bytes); false when
// it does not fit. The OpenSSL copy is cleared.
bool storePrivate(const EC_KEY* key, char* out) {
  char* t = BN_bn2hex(EC_KEY_get0_private_key(key));
  if (!t) return false;
  size_t n = strlen(t);
  bool fits = n < 68;
  if (fits) memcpy(out, t, n + 1);
  OPENSSL_clear_free(t, n);
  return fits;
}

bool publicCoordinates(const EC_GROUP* g, const EC_KEY* key, BN_CTX* ctx, std::string& x,
                       std::string& y) {
  BnPtr bx(BN_new()), by(BN_new());
  if (!bx || !by ||
      !EC_POINT_get_affine_coordinates(g, EC_KEY_get0_public_key(key), bx.get(), by.get(), ctx))
    return false;
  x = bnHex(bx.get());
  y = bnHex(by.get());
  return !x.empty() && !y.empty();
}

// EB of the hello: both session ids, up to 8 characters of "CUnitID" of
// the link's section, one zero byte.
std::vector<unsigned char> helloIds(const mv2018_net_thd_ctx_t& link) {
  std::vector<unsigned char> v(8);
  putBig(p_mv2018_ctx->session_id0, v.data());
  putBig(p_mv2018_ctx->session_id1, v.data() + 4);
  if (link.client_no >= 1) {
    std::string section = "Client." + std::to_string(link.client_no - 1);
    char unit[1024] = {0};
    if (MV_mvconf_copy("rts/conf/mv2018_init.ini", section.c_str(), "CUnitID", unit, sizeof unit) ==
        0)
      v.insert(v.end(), unit, unit + strnlen(unit, 8));
  }
  v.push_back(0);
  return v;
}

std::vector<unsigned char> certificateItem() {
  const st_mv2018_ctx& c = *p_mv2018_ctx;
  std::vector<unsigned char> v;
  if (c.own_cert && c.own_cert_len > 0) v.assign(c.own_cert, c.own_cert + c.own_cert_len);
  v.push_back(0);
  return v;
}

// The node-id record text: 16 fields, each followed by 0x01.
std::string nodeIdRecord(uint32_t ownRand) {
  const st_mv2018_ctx& c = *p_mv2018_ctx;
  auto rnd = [] { return std::to_string(static_cast<uint32_t>(mv2018_rand())); };
  const std::string fields[16] = {std::to_string(ownRand), c.node_id0,  rnd(),
                                  c.node_id1,              rnd(),       std::to_string(c.session_id0),
                                  rnd(),                   std::to_string(c.session_id1),
                                  rnd(),                   "",          rnd(),
                                  "",                      rnd(),       "",
                                  rnd(),                   ""};
  std::string record;
  for (const std::string& f : fields) record += f + '\x01';
  return record;
}

struct HelloKeys {
  KeyPtr a, b;
  std::string ax, ay, bx, by;
};

// Keys A and B on a copy of the group; 0 or the step's code.
int makeHelloKeys(HelloKeys& k) {
  if (!p_mv2018_ctx->group) return -339;
  GroupPtr g(EC_GROUP_dup(p_mv2018_ctx->group));
  if (!g) return -341;
  k.a.reset(EC_KEY_new());
  if (!k.a || !EC_KEY_set_group(k.a.get(), g.get())) return -344;
  k.b.reset(EC_KEY_new());
  if (!k.b || !EC_KEY_set_group(k.b.get(), g.get())) return -346;
  if (!EC_KEY_generate_key(k.a.get())) return -352;
  if (!EC_KEY_generate_key(k.b.get())) return -353;
  BnCtxPtr ctx(BN_CTX_new());
  if (!ctx) return -356;
  if (!publicCoordinates(g.get(), k.a.get(), ctx.get(), k.ax, k.ay)) return -375;
  if (!publicCoordinates(g.get(), k.b.get(), ctx.get(), k.bx, k.by)) return -470;
  return 0;
}

int addHelloItems(int link, mv2018_net_thd_ctx_t& rec, const HelloKeys& k, FrameBuilder& f) {
  mv2018_msgbase_t base;
  unsigned char e0[28];
  mv2018_msg_base_init(link, link, &base);
  mv2018_msgbase_bytes(base, e0);
  if (!f.add(0xE0, e0, sizeof e0)) return -398;
  std::vector<unsigned char> ids = helloIds(rec);
  if (!f.add(0xEB, ids.data(), static_cast<int>(ids.size()))) return -435;
  if (!f.add(0xE1, text(k.ax), textLength(k.ax))) return -447;
  if (!f.add(0xE2, text(k.ay), textLength(k.ay))) return -463;
  if (!f.add(0xE3, text(k.bx), textLength(k.bx))) return -482;
  if (!f.add(0xE4, text(k.by), textLength(k.by))) return -498;
  if (!f.add(0xE5, kVersion, sizeof kVersion)) return -511;
  {
    std::lock_guard<std::mutex> lock(rec.wire);
    if (!storePrivate(k.a.get(), rec.key_a_pri)) return -520;
    if (!storePrivate(k.b.get(), rec.key_b_pri)) return -526;
  }
  std::vector<unsigned char> cert = certificateItem();
  if (!f.add(0xE8, cert.data(), static_cast<int>(cert.size()))) return -540;
  if (!f.add(0xE9, cert.data(), static_cast<int>(cert.size()))) return -550;
  unsigned char r[32];
  mv2018_rand_bytes(r, sizeof r);
  {
    std::lock_guard<std::mutex> lock(rec.wire);
    memcpy(rec.r, r, sizeof r);
  }
  unsigned char item[kSmxItemCapacity];
  int n = mv2018_intcrt_mk_rand_msg(r, sizeof r, item);
  mv2018_wipe(r, sizeof r);
  if (n <= 0) return -557;
  if (!f.add(0xE6, item, n)) return -566;
  n = mv2018_skey_sign_node_id(item, link);
  if (n <= 0) return -571;
  if (!f.add(0xEA, item, n)) return -580;
  return 0;
}

}  // namespace

int mv2018_ctx_group_init() {
  const std::string& caY = gatewaySettings().caPublicKeyY;
  mv2018_sm3(text(caY), static_cast<int>(caY.size() < 64 ? caY.size() : 64),
             p_mv2018_ctx->ca_y_digest);
  EC_GROUP* group = nullptr;
  int rc = mv2018_init_ec_group(&group);
  if (rc != 0) {
    write_log("smx", __LINE__, "mv2018_init_ec_group error i_ret_error:%d\n", rc);
    return -178;
  }
  EC_GROUP_free(p_mv2018_ctx->group);
  p_mv2018_ctx->group = group;
  return 0;
}

int mv2018_load_smx_crtkey(const char* pcode) {
  if (!pcode || !*pcode) {
    write_log("smx", __LINE__, "rts crt code error pcode is null\n");
    return -206;
  }
  st_mv2018_ctx& c = *p_mv2018_ctx;
  char* pri = static_cast<char*>(calloc(kKeyText, 1));
  char* x = static_cast<char*>(calloc(kKeyText, 1));
  char* y = static_cast<char*>(calloc(kKeyText, 1));
  char* rootX = static_cast<char*>(calloc(kKeyText, 1));
  char* rootY = static_cast<char*>(calloc(kKeyText, 1));
  auto* cert = static_cast<unsigned char*>(calloc(kCertificate, 1));
  char notAfter[64] = {0}, sno[32] = {0};
  int ylen = 0, certLen = 0;
  const std::string& password = gatewaySettings().containerPassword;
  int rc = (!pri || !x || !y || !rootX || !rootY || !cert)
               ? -1
               : mv2018_load_user_gcfg(text(password), static_cast<int>(password.size()), rootX,
                                       rootY, pri, x, y, &ylen, cert, &certLen, notAfter, sno);
  // The context owns the buffers from here, whatever the outcome.
  EC_GROUP* group = c.group;
  c.group = nullptr;
  mv2018_ctx_keys_release();
  c.group = group;
  c.own_pri = pri;
  c.own_x = x;
  c.own_y = y;
  c.root_x = rootX;
  c.root_y = rootY;
  c.own_cert = cert;
  c.own_cert_len = certLen;
  if (rc < 0) {
    write_log("smx", __LINE__, "mv2018_load_user_gcfg error i_ret_error:%d\n", rc);
    return -214;
  }
  if (!pri || !*pri) {
    write_log("smx", __LINE__, "puc_skey_pri is null:%d\n", -250);
    return -250;
  }
  if (!x || !*x) {
    write_log("smx", __LINE__, "puc_scrt_pax is null:%d\n", -255);
    return -255;
  }
  if (!y || !*y) {
    write_log("smx", __LINE__, "puc_scrt_pay is null:%d\n", -260);
    return -260;
  }
  return 0;
}

int mv2018_msg_base_init(int a, int b, mv2018_msgbase_t* out) {
  mv2018_net_thd_ctx_t* la = mv2018_link(a);
  mv2018_net_thd_ctx_t* lb = mv2018_link(b);
  uint32_t r = static_cast<uint32_t>(mv2018_rand());
  uint32_t sequence = 0;
  if (la) {
    uint32_t counter = la->msg_counter.load();
    if (counter == 0) counter = static_cast<uint32_t>(mv2018_rand()) % 888888;
    counter += 1;
    if (counter > 88888888u) counter = static_cast<uint32_t>(mv2018_rand()) % 88888;
    la->msg_counter = counter;
    sequence = counter;
  }
  out->rand = r;
  out->b_rand = lb ? lb->own_rand.load() : 0;
  out->b_slot = static_cast<uint32_t>(b) | (r << 16);
  out->sequence = sequence;
  out->clock = mv2018_get_uint_hhnnn();
  out->a_rand = la ? la->own_rand.load() : 0;
  out->a_slot = static_cast<uint32_t>(a) | (r << 16);
  return 0;
}

void mv2018_msgbase_bytes(const mv2018_msgbase_t& base, unsigned char out[28]) {
  const uint32_t words[7] = {base.rand,  base.b_rand, base.b_slot, base.sequence,
                             base.clock, base.a_rand, base.a_slot};
  for (int i = 0; i < 7; ++i) putBig(words[i], out + 4 * i);
}

int mv2018_smx_snd_rand(int link) {
  mv2018_net_thd_ctx_t* rec = mv2018_link(link);
  if (!rec) return -339;
  HelloKeys keys;
  int rc = makeHelloKeys(keys);
  if (rc != 0) return rc;
  FrameBuilder frame;
  rc = addHelloItems(link, *rec, keys, frame);
  if (rc != 0) return rc;
  if (frame.finish() < 0) return -588;
  return mv2018_snd_a_msg_ex(link, frame.frame(), frame.length()) == 0 ? 0 : -594;
}

int mv2018_intcrt_mk_rand_msg(const unsigned char* in, int length, unsigned char* out) {
  if (!out) return -1674;
  if (!in || length <= 0) return -1675;
  if (!p_mv2018_ctx->group) return -1680;
  GroupPtr g(EC_GROUP_dup(p_mv2018_ctx->group));
  if (!g) return -1683;
  PointPtr gateway(EC_POINT_new(g.get()));
  if (!gateway) return -1688;
  BnCtxPtr ctx(BN_CTX_new());
  if (!ctx) return -1694;
  const GatewaySettings& s = gatewaySettings();
  BnPtr x = bnFromHex(s.gatewayPublicKeyX.c_str());
  if (!x) return -1703;
  BnPtr y = bnFromHex(s.gatewayPublicKeyY.c_str());
  if (!y) return -1704;
  if (!EC_POINT_set_affine_coordinates(g.get(), gateway.get(), x.get(), y.get(), ctx.get()) ||
      EC_POINT_is_on_curve(g.get(), gateway.get(), ctx.get()) != 1)
    return -1705;
  sm2_ciphertext_value_st cv;
  memset(&cv, 0, sizeof cv);
  cv.C1 = EC_POINT_new(g.get());
  if (!cv.C1) return -1691;
  int rc = mv2018_sm2_do_encrypt_ex(g.get(), &cv, in, static_cast<size_t>(length), gateway.get());
  int n = rc == 1 ? mv2018_st_smx_cv_2_tlv(g.get(), out, &cv) : 0;
  SM2_CIPHERTEXT_VALUE_free(&cv);
  if (rc != 1) return -1709;
  return n > 0 ? n : -1713;
}

int mv2018_skey_sign_node_id(unsigned char* out, int link) {
  const st_mv2018_ctx& c = *p_mv2018_ctx;
  mv2018_net_thd_ctx_t* rec = mv2018_link(link);
  if (!c.group || !rec) return -642;
  GroupPtr g(EC_GROUP_dup(c.group));
  if (!g) return -644;
  SigPtr sig(ECDSA_SIG_new());
  if (!sig) return -647;
  PointPtr pub(EC_POINT_new(g.get()));
  if (!pub) return -650;
  BnCtxPtr ctx(BN_CTX_new());
  if (!ctx) return -653;
  BnPtr d = bnFromHex(c.own_pri);
  if (!d) return -659;
  BnPtr x = bnFromHex(c.own_x);
  if (!x) return -661;
  BnPtr y = bnFromHex(c.own_y);
  if (!y) return -662;
  if (!EC_POINT_set_affine_coordinates(g.get(), pub.get(), x.get(), y.get(), ctx.get()) ||
      EC_POINT_is_on_curve(g.get(), pub.get(), ctx.get()) != 1)
    return -663;
  std::string record = nodeIdRecord(rec->own_rand.load());
  std::vector<unsigned char> fa(32);
  mv2018_sm3(text(record), static_cast<int>(record.size()), fa.data());
  if (mv2018_sm2_do_sign_ex(g.get(), sig.get(), fa.data(), 32, d.get()) != 1) return -700;
  std::string r = bnHex(ECDSA_SIG_get0_r(sig.get()));
  if (r.empty()) return -705;
  std::string s = bnHex(ECDSA_SIG_get0_s(sig.get()));
  if (s.empty()) return -711;
  fa.insert(fa.end(), record.begin(), record.end());
  unsigned char inner[kSmxItemCapacity];
  int used = 0;
  auto add = [&](unsigned char tag, const unsigned char* v, int n) {
    int k = mv2018_mk_tlv(inner + used, kSmxItemCapacity - used, &tag, 1, v, n, 0);
    if (k > 0) used += k;
    return k > 0;
  };
  if (!add(0xF8, text(r), textLength(r))) return -730;
  if (!add(0xF9, text(s), textLength(s))) return -740;
  if (!add(0xFA, fa.data(), static_cast<int>(fa.size()))) return -751;
  unsigned char tag = 0xFB;
  int n = mv2018_mk_tlv(out, kSmxItemCapacity, &tag, 1, inner, used, 1);
  return n > 0 ? n : -759;
}

}  // namespace zocomm
