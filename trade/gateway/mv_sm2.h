#pragma once
// SM2 on the 256-bit example curve of the SM2 standard (not the recommended
// curve): signatures over a caller-supplied digest with no identity hash in
// front, public-key encryption with the SM3 X9.63 KDF, the shared-point core
// of the key agreement (key taken from the point alone) and the FB
// ciphertext item. Hex texts are BN_bn2hex texts. The group passed in must be
// the caller's own copy for the duration of a call; nothing else is shared.

#include <openssl/bn.h>
#include <openssl/ec.h>

#include <cstddef>

#include "trade/gateway/mv_gcfg_types.h"

namespace zocomm {

struct st_mv2018_smx_curve {
  int id;
  char name[88];
  char p[128], a[128], b[128];
  char gx[128], gy[128];
  char n[128];
};
extern const st_mv2018_smx_curve mv2018_smx_curve;

// 0 and a new group (the caller frees it), or -1 with a line on stderr.
int mv2018_init_ec_group(EC_GROUP** out);

// Sets r and s of `sig`. 1, or a code from -1110 to -1176.
int mv2018_sm2_do_sign_ex(const EC_GROUP* group, ECDSA_SIG* sig, const unsigned char* e, int elen,
                          const BIGNUM* d);
// 1 valid; 0 invalid or any failure.
int mv2018_sm2_do_verify_ex(const EC_GROUP* group, const unsigned char* e, int elen,
                            const ECDSA_SIG* sig, const EC_POINT* pub);

// cv zero-filled by the caller with C1 created on the group; 1 ≤ length ≤ 888.
// 1, or -1228..-1273 (-1233 length out of range).
int mv2018_sm2_do_encrypt_ex(const EC_GROUP* group, sm2_ciphertext_value_st* cv,
                             const unsigned char* m, size_t mlen, const EC_POINT* pub);
// `out` holds at least cv->C2_len bytes. 1, or -1355..-1425 (-1362 C2
// longer than 887 bytes, -1425 digest mismatch).
int mv2018_sm2_do_decrypt_ex(const EC_GROUP* group, const sm2_ciphertext_value_st* cv,
                             unsigned char* out, size_t* outlen, const BIGNUM* d);

// SM3(Z || 00000001) || SM3(Z || 00000002) || ... cut to klen bytes. 1.
int mv2018_sm3_x9_63_kdf(const unsigned char* z, size_t zlen, unsigned char* out, size_t klen);

// U = [h·tA](PB + [x̄(RB)]RB), tA = dA + x̄([rA]G)·rA; `result` must be a point
// on the group. Returns `result`, or null on failure.
EC_POINT* sm2_compute_key_ex(const EC_GROUP* group, const EC_POINT* rb, const EC_POINT* pb,
                             const BIGNUM* ra, const BIGNUM* da, EC_POINT* result);
// K = KDF(xU || yU) with minimal-length coordinates. 1, or -1603..-1620.
int SM2_DH_key_ex(const EC_GROUP* group, const EC_POINT* rb, const EC_POINT* pb, const BIGNUM* ra,
                  const BIGNUM* da, unsigned char* out, size_t klen);

// Frees C1 and zero-fills the record (which is not freed).
void SM2_CIPHERTEXT_VALUE_free(sm2_ciphertext_value_st* cv);

// Room `out` must offer for a ciphertext item.
constexpr int kSmxCvItemCapacity = 1280;
// Writes the FB item (F8 x, F9 y, FA C2+0, FC C3+0); its length, or
// -1758..-1841.
int mv2018_st_smx_cv_2_tlv(const EC_GROUP* group, unsigned char* out,
                           const sm2_ciphertext_value_st* cv);
// Reads an FB item into cv (C1 created when missing). 0, or -1864..-1921.
int mv2018_tlv_2_st_smx_cv(const EC_GROUP* group, sm2_ciphertext_value_st* cv,
                           const unsigned char* item);

}  // namespace zocomm
