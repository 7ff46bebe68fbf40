// The curve record and the group built from it.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/err.h>

#include <cstdio>
#include <initializer_list>

#include "trade/gateway/mv_sm2.h"

namespace zocomm {

const st_mv2018_smx_curve mv2018_smx_curve = {
    1,
    "mv2018_smx_curve",
    "8542D69E4C044F18E8B92435BF6FF7DE457283915C45517D722EDB8B08F1DFC3",
    "787968B4FA32C3FD2417842E73BBFEFF2F3C848B6831D7E0EC65228B3937E498",
    "63E4C6D3B23B0C849CF84241484BFE48F61D59A5B16BA06E6E12D1DA27C5249A",
    "421DEBD61B62EAB6746434EBC3CC315E32220B3BADD50BDC4C4E6C147FEDD43D",
    "0680512BCBB42C07D47349D2153B70C4E5D7FDFCBFA36EA1A85841B9E46E09A2",
    "8542D69E4C044F18E8B92435BF6FF7DD297720630485628D5AE74EE7C32E79B7",
};

namespace {

struct Numbers {
  BN_CTX* ctx = BN_CTX_new();
  BIGNUM* p = BN_new();
  BIGNUM* a = BN_new();
  BIGNUM* b = BN_new();
  BIGNUM* gx = BN_new();
  BIGNUM* gy = BN_new();
  BIGNUM* n = BN_new();
  BIGNUM* y = BN_new();
  BIGNUM* one = BN_new();
  EC_GROUP* group = nullptr;
  EC_POINT* g = nullptr;
  EC_POINT* check = nullptr;
  ~Numbers() {
    EC_POINT_free(check);
    EC_POINT_free(g);
    EC_GROUP_free(group);
    for (BIGNUM* v : {p, a, b, gx, gy, n, y, one}) BN_free(v);
    BN_CTX_free(ctx);
  }
  bool allocated() const { return ctx && p && a && b && gx && gy && n && y && one; }
};

int fail(int line) {
  fflush(stdout);
  fprintf(stderr, "%s:%d: MV2018_runtime_error!\n", "smx", line);
  ERR_print_errors_fp(stderr);
  return -1;
}

bool readHex(BIGNUM** v, const char* text) { return BN_hex2bn(v, text) > 0; }

}  // namespace

int mv2018_init_ec_group(EC_GROUP** out) {
  if (!out) return fail(__LINE__);
  Numbers k;
  const st_mv2018_smx_curve& c = mv2018_smx_curve;
  if (!k.allocated() || !(k.group = EC_GROUP_new(EC_GFp_mont_method()))) return fail(__LINE__);
  if (!readHex(&k.p, c.p) || BN_is_prime_ex(k.p, BN_prime_checks, k.ctx, nullptr) != 1)
    return fail(__LINE__);
  if (!readHex(&k.a, c.a) || !readHex(&k.b, c.b)) return fail(__LINE__);
  if (!EC_GROUP_set_curve_GFp(k.group, k.p, k.a, k.b, k.ctx)) return fail(__LINE__);
  if (!(k.g = EC_POINT_new(k.group)) || !readHex(&k.gx, c.gx)) return fail(__LINE__);
  if (!EC_POINT_set_compressed_coordinates_GFp(k.group, k.g, k.gx, 0, k.ctx)) return fail(__LINE__);
  if (EC_POINT_is_on_curve(k.group, k.g, k.ctx) != 1) return fail(__LINE__);
  if (!readHex(&k.n, c.n) || !BN_one(k.one)) return fail(__LINE__);
  if (!EC_GROUP_set_generator(k.group, k.g, k.n, k.one)) return fail(__LINE__);
  EC_GROUP_set_curve_name(k.group, c.id);
  if (!readHex(&k.gy, c.gy)) return fail(__LINE__);
  if (!EC_POINT_get_affine_coordinates_GFp(k.group, EC_GROUP_get0_generator(k.group), k.gx, k.y,
                                           k.ctx) ||
      BN_cmp(k.y, k.gy) != 0)
    return fail(__LINE__);
  if (EC_GROUP_get_degree(k.group) != 256) return fail(__LINE__);
  if (!EC_GROUP_get_order(k.group, k.n, k.ctx)) return fail(__LINE__);
  if (!EC_GROUP_precompute_mult(k.group, k.ctx)) return fail(__LINE__);
  if (!(k.check = EC_POINT_new(k.group)) ||
      !EC_POINT_mul(k.group, k.check, k.n, nullptr, nullptr, k.ctx) ||
      EC_POINT_is_at_infinity(k.group, k.check) != 1)
    return fail(__LINE__);
  *out = k.group;
  k.group = nullptr;
  return 0;
}

}  // namespace zocomm
