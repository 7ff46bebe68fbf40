// The shared-point core of the SM2 key agreement and the ciphertext item.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>

#include <cstring>
#include <vector>

#include "trade/gateway/mv_sm2.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_tlv.h"

namespace zocomm {
namespace {

// x̄ = 2^w + (x mod 2^w), w = bits(n) / 2 - 1.
bool reduced(BIGNUM* out, const BIGNUM* x, int w) {
  return BN_copy(out, x) && BN_mask_bits(out, w) && BN_set_bit(out, w);
}

bool pointX(const EC_GROUP* g, const EC_POINT* p, BIGNUM* x, BN_CTX* ctx) {
  return EC_POINT_get_affine_coordinates(g, p, x, nullptr, ctx) == 1;
}

// tA = (dA + x̄(RA)·rA) mod n and the x̄ of RB, in `ta` and `xb`.
bool agreeNumbers(const EC_GROUP* g, const EC_POINT* rb, const BIGNUM* ra, const BIGNUM* da,
                  BN_CTX* ctx, BIGNUM* ta, BIGNUM* xb) {
  BN_CTX_start(ctx);
  BIGNUM* n = BN_CTX_get(ctx);
  BIGNUM* x = BN_CTX_get(ctx);
  EC_POINT* raPoint = EC_POINT_new(g);
  bool ok = n && x && raPoint && EC_GROUP_get_order(g, n, ctx);
  int w = ok ? BN_num_bits(n) / 2 - 1 : 0;
  ok = ok && EC_POINT_mul(g, raPoint, ra, nullptr, nullptr, ctx) && pointX(g, raPoint, x, ctx) &&
       reduced(x, x, w) && BN_mod_mul(ta, x, ra, n, ctx) && BN_mod_add(ta, ta, da, n, ctx) &&
       pointX(g, rb, x, ctx) && reduced(xb, x, w);
  EC_POINT_free(raPoint);
  BN_CTX_end(ctx);
  return ok;
}

int addItem(std::vector<unsigned char>& buf, int& used, unsigned char tag,
            const unsigned char* value, int len) {
  int n =
      mv2018_mk_tlv(buf.data() + used, static_cast<int>(buf.size()) - used, &tag, 1, value, len, 0);
  if (n > 0) used += n;
  return n;
}

// Copies at most `limit` bytes of item `tag` into a zero-filled `out`;
// the value length, or 0 when missing or empty.
int copyValue(const unsigned char* item, unsigned char tag, unsigned char* out, int limit) {
  int len = 0;
  const unsigned char* v = mv2018_tlv_get_value_by_tag(item, &tag, 1, &len);
  if (!v || len <= 0) return 0;
  memcpy(out, v, static_cast<size_t>(len < limit ? len : limit));
  return len;
}

}  // namespace

EC_POINT* sm2_compute_key_ex(const EC_GROUP* group, const EC_POINT* rb, const EC_POINT* pb,
                             const BIGNUM* ra, const BIGNUM* da, EC_POINT* result) {
  if (!group || !rb || !pb || !ra || !da || !result) return nullptr;
  BN_CTX* ctx = BN_CTX_new();
  if (!ctx) return nullptr;
  BN_CTX_start(ctx);
  BIGNUM* ta = BN_CTX_get(ctx);
  BIGNUM* xb = BN_CTX_get(ctx);
  BIGNUM* h = BN_CTX_get(ctx);
  EC_POINT* sum = EC_POINT_new(group);
  bool ok = ta && xb && h && sum && agreeNumbers(group, rb, ra, da, ctx, ta, xb) &&
            EC_GROUP_get_cofactor(group, h, ctx) && BN_mul(ta, ta, h, ctx) &&
            EC_POINT_mul(group, sum, nullptr, rb, xb, ctx) &&
            EC_POINT_add(group, sum, sum, pb, ctx) &&
            EC_POINT_mul(group, result, nullptr, sum, ta, ctx);
  EC_POINT_free(sum);
  BN_CTX_end(ctx);
  BN_CTX_free(ctx);
  return ok ? result : nullptr;
}

int SM2_DH_key_ex(const EC_GROUP* group, const EC_POINT* rb, const EC_POINT* pb, const BIGNUM* ra,
                  const BIGNUM* da, unsigned char* out, size_t klen) {
  if (!group) return -1603;
  if (!rb) return -1606;
  if (!pb) return -1609;
  if (!ra || !da || !out) return -1609;
  BN_CTX* ctx = BN_CTX_new();
  if (!ctx) return -1611;
  BN_CTX_start(ctx);
  BIGNUM* x = BN_CTX_get(ctx);
  BIGNUM* y = BN_CTX_get(ctx);
  EC_POINT* u = EC_POINT_new(group);
  int rc = (!x || !y || !u) ? -1614 : 1;
  if (rc == 1 &&
      (!sm2_compute_key_ex(group, rb, pb, ra, da, u) || EC_POINT_is_at_infinity(group, u) ||
       !EC_POINT_get_affine_coordinates(group, u, x, y, ctx)))
    rc = -1620;
  if (rc == 1) {
    unsigned char z[64];
    int xl = BN_bn2bin(x, z);
    int yl = BN_bn2bin(y, z + xl);
    mv2018_sm3_x9_63_kdf(z, static_cast<size_t>(xl + yl), out, klen);
    mv2018_wipe(z, sizeof z);
  }
  EC_POINT_free(u);
  BN_CTX_end(ctx);
  BN_CTX_free(ctx);
  return rc;
}

void SM2_CIPHERTEXT_VALUE_free(sm2_ciphertext_value_st* cv) {
  if (!cv) return;
  EC_POINT_free(cv->C1);
  mv2018_wipe(cv, sizeof *cv);
}

int mv2018_st_smx_cv_2_tlv(const EC_GROUP* group, unsigned char* out,
                           const sm2_ciphertext_value_st* cv) {
  if (!cv || !group) return -1758;
  if (!cv->C1) return -1759;
  if (!out) return -1760;
  if (cv->C2_len > sizeof cv->C2 || cv->C3_len > 32) return -1820;
  BN_CTX* ctx = BN_CTX_new();
  if (!ctx) return -1763;
  BIGNUM* x = BN_new();
  BIGNUM* y = BN_new();
  char* xs = nullptr;
  char* ys = nullptr;
  int rc = (!x || !y) ? -1766 : 0;
  if (rc == 0 && !EC_POINT_get_affine_coordinates(group, cv->C1, x, y, ctx)) rc = -1768;
  if (rc == 0 && !(xs = BN_bn2hex(x))) rc = -1774;
  if (rc == 0 && !(ys = BN_bn2hex(y))) rc = -1780;
  std::vector<unsigned char> inner(kSmxCvItemCapacity);
  int used = 0;
  unsigned char c2[sizeof cv->C2 + 1] = {0};
  unsigned char c3[33] = {0};
  if (rc == 0) {
    memcpy(c2, cv->C2, static_cast<size_t>(cv->C2_len));
    memcpy(c3, cv->C3, 32);
    auto text = [](const char* s) { return reinterpret_cast<const unsigned char*>(s); };
    if (addItem(inner, used, 0xF8, text(xs), static_cast<int>(strlen(xs)) + 1) <= 0)
      rc = -1800;
    else if (addItem(inner, used, 0xF9, text(ys), static_cast<int>(strlen(ys)) + 1) <= 0)
      rc = -1810;
    else if (addItem(inner, used, 0xFA, c2, static_cast<int>(cv->C2_len) + 1) <= 0)
      rc = -1820;
    else if (addItem(inner, used, 0xFC, c3, 33) <= 0)
      rc = -1830;
  }
  if (rc == 0) {
    unsigned char tag = 0xFB;
    rc = mv2018_mk_tlv(out, kSmxCvItemCapacity, &tag, 1, inner.data(), used, 1);
    if (rc <= 0)
      rc = -1838;
    else if (mv2018_tlv_check_ex(out, rc) <= 0)
      rc = -1841;
  }
  mv2018_wipe(c2, sizeof c2);
  OPENSSL_free(xs);
  OPENSSL_free(ys);
  BN_free(x);
  BN_free(y);
  BN_CTX_free(ctx);
  return rc;
}

int mv2018_tlv_2_st_smx_cv(const EC_GROUP* group, sm2_ciphertext_value_st* cv,
                           const unsigned char* item) {
  if (!item || !cv) return -1864;
  if (mv2018_tlv_check(item) <= 0) return -1867;
  if (!mv2018_get_first_tlv(item) || mv2018_get_tlv_count(item) < 1) return -1870;
  if (!group) return -1872;
  if (!cv->C1 && !(cv->C1 = EC_POINT_new(group))) return -1875;
  BN_CTX* ctx = BN_CTX_new();
  if (!ctx) return -1878;
  BIGNUM* x = BN_new();
  BIGNUM* y = BN_new();
  int rc = (!x || !y) ? -1881 : 0;
  unsigned char text[888];
  if (rc == 0) {
    memset(text, 0, sizeof text);
    if (!copyValue(item, 0xF8, text, 887))
      rc = -1892;
    else if (!BN_hex2bn(&x, reinterpret_cast<char*>(text)))
      rc = -1890;
  }
  if (rc == 0) {
    memset(text, 0, sizeof text);
    if (!copyValue(item, 0xF9, text, 887))
      rc = -1901;
    else if (!BN_hex2bn(&y, reinterpret_cast<char*>(text)))
      rc = -1899;
  }
  if (rc == 0 && !EC_POINT_set_affine_coordinates(group, cv->C1, x, y, ctx)) rc = -1903;
  if (rc == 0) {
    int n = copyValue(item, 0xFA, cv->C2, 887);
    if (n <= 0)
      rc = -1912;
    else
      cv->C2_len = static_cast<uint64_t>(n - 1);
  }
  if (rc == 0) {
    int n = copyValue(item, 0xFC, cv->C3, 63);
    if (n <= 0)
      rc = -1921;
    else
      cv->C3_len = static_cast<unsigned>(n - 1);
  }
  BN_free(x);
  BN_free(y);
  BN_CTX_free(ctx);
  return rc;
}

}  // namespace zocomm
