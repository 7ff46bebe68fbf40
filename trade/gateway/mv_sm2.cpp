// SM2 signature, verification, encryption, decryption and the SM3 KDF.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "trade/gateway/mv_sm2.h"

#include <cstring>

#include "trade/gateway/mv_sm3.h"

namespace zocomm {
namespace {

// A number context whose numbers live until it goes.
class Scratch {
 public:
  // A failed allocation leaves the context null, which take() reports, so a constructor failure
  // needs no separate check.
  Scratch() : ctx_(BN_CTX_new()) {
    if (ctx_) BN_CTX_start(ctx_);
  }
  // Ends the frame before freeing the context. Numbers handed out by take() belong to the context
  // and must not be used after this object is gone.
  ~Scratch() {
    if (ctx_) {
      BN_CTX_end(ctx_);
      BN_CTX_free(ctx_);
    }
  }
  // A copy would free the same context twice.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  BN_CTX* get() const { return ctx_; }
  // Fills every pointer; false when any allocation fails.
  template <typename... T>
  bool take(T**... v) {
    if (!ctx_) return false;
    // Pointers are filled from left to right, and after the first failure the later ones stay
    // unset, so a caller must not touch them when this returns false.
    bool ok = true;
    ((ok = ok && (*v = BN_CTX_get(ctx_)) != nullptr), ...);
    return ok;
  }

 private:
  BN_CTX* ctx_;
};

// Owns one point and frees it on every return path. The pointer is null when the group is missing
// or the allocation fails, so users test it first.
struct PointHolder {
  EC_POINT* p;
  explicit PointHolder(const EC_GROUP* g) : p(g ? EC_POINT_new(g) : nullptr) {}
  ~PointHolder() { EC_POINT_free(p); }
};

// e as a number, cut to the bit length of the order.
bool digestNumber(BIGNUM* out, const unsigned char* e, int elen, const BIGNUM* order) {
  if (!BN_bin2bn(e, elen, out)) return false;
  // The leftmost bits are kept: with a 256-bit order a 32-byte digest stays as it is, and a
  // 40-byte one is shifted right by 64.
  int excess = 8 * elen - BN_num_bits(order);
  return excess <= 0 || BN_rshift(out, out, excess);
}

// x2 || y2 of [k]P as 64 bytes; 0, or the code for the failing step.
int sharedCoordinates(const EC_GROUP* g, const EC_POINT* p, const BIGNUM* k, BN_CTX* ctx,
                      unsigned char xy[64], int mulCode, int emptyCode, int sizeCode) {
  PointHolder q(g);
  if (!q.p || !EC_POINT_mul(g, q.p, nullptr, p, k, ctx)) return mulCode;
  // An uncompressed point on a 256-bit curve is one format byte and two 32-byte coordinates. The
  // point at infinity encodes as a single byte and so ends in sizeCode.
  unsigned char buf[65];
  size_t n = EC_POINT_point2oct(g, q.p, POINT_CONVERSION_UNCOMPRESSED, buf, sizeof buf, ctx);
  if (n == 0) return emptyCode;
  if (n != 65) return sizeCode;
  memcpy(xy, buf + 1, 64);
  mv2018_wipe(buf, sizeof buf);
  return 0;
}

// Computes SM3(x2 || message || y2). Encryption and decryption both use it, so the order of the
// three updates must stay the same for the digests to agree.
void digestC3(const unsigned char xy[64], const unsigned char* m, size_t mlen,
              unsigned char out[32]) {
  mv2018_sm3_context_t c;
  mv2018_sm3_starts(&c);
  mv2018_sm3_update(&c, xy, 32);
  mv2018_sm3_update(&c, m, static_cast<int>(mlen));
  mv2018_sm3_update(&c, xy + 32, 32);
  mv2018_sm3_finish(&c, out);
  mv2018_wipe(&c, sizeof c);
}

// Gathers all bytes with OR instead of stopping early, so the run time does not show where the
// first non-zero byte is. With n = 0 the answer is true.
bool allZero(const unsigned char* t, size_t n) {
  unsigned char acc = 0;
  for (size_t i = 0; i < n; ++i) acc |= t[i];
  return acc == 0;
}

// One signing attempt: 1 done, 0 retry, negative code.
int signOnce(const EC_GROUP* g, EC_KEY* key, const BIGNUM* e, const BIGNUM* d, const BIGNUM* n,
             BN_CTX* ctx, BIGNUM* r, BIGNUM* s, BIGNUM* x1, BIGNUM* t) {
  // Each attempt generates a new key pair, whose private part is the one-time number k and whose
  // public part is [k]G. k belongs to the key object and is not freed here.
  if (!EC_KEY_generate_key(key) || EC_KEY_check_key(key) != 1) return -1130;
  const BIGNUM* k = EC_KEY_get0_private_key(key);
  if (!EC_POINT_get_affine_coordinates(g, EC_KEY_get0_public_key(key), x1, nullptr, ctx))
    return -1134;
  if (!BN_mod_add(r, e, x1, n, ctx)) return -1138;
  if (!BN_add(t, r, k)) return -1140;
  // r + k is not reduced, but both are below n, so n is the only multiple of n it can reach. In
  // that case s would come out as -r, and verification rejects r + s = 0.
  if (BN_is_zero(r) || BN_cmp(t, n) == 0) return 0;
  // s = (1 + d)^-1 · (k - r·d) mod n
  if (!BN_mod_mul(t, r, d, n, ctx) || !BN_mod_sub(s, k, t, n, ctx)) return -1150;
  // t changes its role here from r·d to the inverse of 1 + d. There is no inverse when d is n - 1,
  // which gives -1160.
  if (!BN_copy(t, d) || !BN_add_word(t, 1) || !BN_mod_inverse(t, t, n, ctx)) return -1160;
  if (!BN_mod_mul(s, s, t, n, ctx)) return -1170;
  return BN_is_zero(s) ? 0 : 1;
}

}  // namespace

int mv2018_sm2_do_sign_ex(const EC_GROUP* group, ECDSA_SIG* sig, const unsigned char* e, int elen,
                          const BIGNUM* d) {
  if (!group || !sig || !e || elen <= 0 || !d) return -1110;
  Scratch sc;
  BIGNUM *n, *en, *x1, *t;
  if (!sc.take(&n, &en, &x1, &t)) return -1116;
  if (!EC_GROUP_get_order(group, n, sc.get())) return -1118;
  if (!digestNumber(en, e, elen, n)) return -1120;
  EC_KEY* key = EC_KEY_new();
  // r and s are allocated apart from the scratch context because the signature takes them over on
  // success.
  BIGNUM* r = BN_new();
  BIGNUM* s = BN_new();
  int rc = (!key || !r || !s || !EC_KEY_set_group(key, group)) ? -1124 : 0;
  while (rc == 0) rc = signOnce(group, key, en, d, n, sc.get(), r, s, x1, t);
  EC_KEY_free(key);
  // From here on `sig` owns r and s; on every other path they are freed below.
  if (rc == 1 && ECDSA_SIG_set0(sig, r, s)) return 1;
  BN_free(r);
  BN_free(s);
  return rc == 1 ? -1176 : rc;
}

int mv2018_sm2_do_verify_ex(const EC_GROUP* group, const unsigned char* e, int elen,
                            const ECDSA_SIG* sig, const EC_POINT* pub) {
  if (!group || !e || elen <= 0 || !sig || !pub) return 0;
  const BIGNUM* r = ECDSA_SIG_get0_r(sig);
  const BIGNUM* s = ECDSA_SIG_get0_s(sig);
  Scratch sc;
  BIGNUM *n, *t, *x1, *en;
  if (!r || !s || !sc.take(&n, &t, &x1, &en) || !EC_GROUP_get_order(group, n, sc.get())) return 0;
  // r and s must both lie in 1 to n - 1; anything else is refused before any point arithmetic.
  if (BN_is_zero(r) || BN_is_negative(r) || BN_cmp(r, n) >= 0) return 0;
  if (BN_is_zero(s) || BN_is_negative(s) || BN_cmp(s, n) >= 0) return 0;
  // A zero t would remove the public key from the sum below, so the result would no longer depend
  // on the signer.
  if (!BN_mod_add(t, r, s, n, sc.get()) || BN_is_zero(t)) return 0;
  PointHolder q(group);
  // Computes [s]G + [t]P in one call. For a genuine signature s·(1 + d) + r·d equals k, so this is
  // the signer's point [k]G.
  if (!q.p || !EC_POINT_mul(group, q.p, s, pub, t, sc.get())) return 0;
  if (!EC_POINT_get_affine_coordinates(group, q.p, x1, nullptr, sc.get())) return 0;
  // t is reused for e + x1 mod n, which must give r again.
  if (!digestNumber(en, e, elen, n) || !BN_mod_add(t, en, x1, n, sc.get())) return 0;
  return BN_cmp(t, r) == 0 ? 1 : 0;
}

// Fills cv with C1 = [k]G, C2 = the message XOR the key stream, and C3 = the digest over the
// message and the shared point. C1 must already exist; the plaintext length becomes C2_len
// unchanged.
int mv2018_sm2_do_encrypt_ex(const EC_GROUP* group, sm2_ciphertext_value_st* cv,
                             const unsigned char* m, size_t mlen, const EC_POINT* pub) {
  if (!group || !pub || !cv) return -1228;
  if (!cv->C1) return -1231;
  // An empty message would draw k forever: its KDF output is always "zero".
  if (!m || mlen == 0 || mlen > sizeof cv->C2) return -1233;
  Scratch sc;
  BIGNUM *n, *h, *k;
  if (!sc.take(&n, &h, &k)) return -1239;
  if (!EC_GROUP_get_order(group, n, sc.get())) return -1242;
  if (!EC_GROUP_get_cofactor(group, h, sc.get())) return -1243;
  if ((EC_GROUP_get_degree(group) + 7) / 8 != BN_num_bytes(n)) return -1245;
  unsigned char xy[64];
  unsigned char t[sizeof cv->C2];
  for (;;) {
    // BN_rand_range may return 0, so the loop redraws until k lies in 1 to n - 1.
    do {
      if (!BN_rand_range(k, n)) return -1250;
    } while (BN_is_zero(k));
    if (!EC_POINT_mul(group, cv->C1, k, nullptr, nullptr, sc.get())) return -1262;
    // Multiplying by the cofactor exposes a public key that is the point at infinity or lies in a
    // small subgroup.
    PointHolder sPoint(group);
    if (!sPoint.p || !EC_POINT_mul(group, sPoint.p, nullptr, pub, h, sc.get())) return -1265;
    if (EC_POINT_is_at_infinity(group, sPoint.p)) return -1266;
    int rc = sharedCoordinates(group, pub, k, sc.get(), xy, -1269, -1271, -1273);
    if (rc != 0) return rc;
    mv2018_sm3_x9_63_kdf(xy, sizeof xy, t, mlen);
    // An all-zero key stream would copy the message unchanged into C2, so a new k is drawn. For a
    // one-byte message this happens about once in 256 tries.
    if (!allZero(t, mlen)) break;
  }
  for (size_t i = 0; i < mlen; ++i) cv->C2[i] = m[i] ^ t[i];
  cv->C2_len = mlen;
  digestC3(xy, m, mlen, cv->C3);
  cv->C3_len = 32;
  mv2018_wipe(xy, sizeof xy);
  mv2018_wipe(t, sizeof t);
  return 1;
}

int mv2018_sm2_do_decrypt_ex(const EC_GROUP* group, const sm2_ciphertext_value_st* cv,
                             unsigned char* out, size_t* outlen, const BIGNUM* d) {
  if (!cv || !cv->C1) return -1355;
  if (!group || !d) return -1357;
  if (!out || !outlen) return -1359;
  if (cv->C2_len > sizeof cv->C2 - 1) return -1362;
  Scratch sc;
  BIGNUM *n, *h;
  if (!sc.take(&n, &h)) return -1367;
  if (!EC_GROUP_get_order(group, n, sc.get())) return -1370;
  if (!EC_GROUP_get_cofactor(group, h, sc.get())) return -1371;
  if ((EC_GROUP_get_degree(group) + 7) / 8 != BN_num_bytes(n)) return -1374;
  PointHolder sPoint(group);
  // C1 comes with the ciphertext, so it gets the same cofactor test as the public key does in
  // encryption.
  if (!sPoint.p || !EC_POINT_mul(group, sPoint.p, nullptr, cv->C1, h, sc.get())) return -1384;
  if (EC_POINT_is_at_infinity(group, sPoint.p)) return -1385;
  unsigned char xy[64];
  // [d]C1 equals [k]P, so the receiver gets the sender's coordinates without knowing k.
  int rc = sharedCoordinates(group, cv->C1, d, sc.get(), xy, -1388, -1390, -1392);
  if (rc != 0) return rc;
  size_t len = static_cast<size_t>(cv->C2_len);
  // The key stream is written straight into `out`, and the XOR below turns it into the plaintext
  // in place.
  mv2018_sm3_x9_63_kdf(xy, sizeof xy, out, len);
  for (size_t i = 0; i < len; ++i) out[i] ^= cv->C2[i];
  *outlen = len;
  // The digest is taken over the decrypted text, so `out` and `*outlen` are already set when the
  // check fails. Callers may use them only when the result is 1.
  unsigned char u[32];
  digestC3(xy, out, len, u);
  mv2018_wipe(xy, sizeof xy);
  if (cv->C3_len != 32 || memcmp(cv->C3, u, 32) != 0) return -1425;
  return 1;
}

// Each round hashes z again with the next counter. For klen = 40, the first block gives 32 bytes
// and the second its first 8; klen = 0 writes nothing and still returns 1.
int mv2018_sm3_x9_63_kdf(const unsigned char* z, size_t zlen, unsigned char* out, size_t klen) {
  unsigned char block[32];
  for (uint32_t counter = 1; klen > 0; ++counter) {
    // The counter starts at 1 and is hashed high byte first; both sides must do the same to get
    // the same key stream.
    unsigned char ct[4] = {
        static_cast<unsigned char>(counter >> 24), static_cast<unsigned char>(counter >> 16),
        static_cast<unsigned char>(counter >> 8), static_cast<unsigned char>(counter)};
    mv2018_sm3_context_t c;
    mv2018_sm3_starts(&c);
    mv2018_sm3_update(&c, z, static_cast<int>(zlen));
    mv2018_sm3_update(&c, ct, 4);
    mv2018_sm3_finish(&c, block);
    size_t n = klen < 32 ? klen : 32;
    memcpy(out, block, n);
    out += n;
    klen -= n;
  }
  mv2018_wipe(block, sizeof block);
  return 1;
}

}  // namespace zocomm
