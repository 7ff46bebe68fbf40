#pragma once
// SM4 block cipher (GB/T 32907-2016) with ECB and CBC, and the thin RC4
// wrappers the link and keyed ciphers use. Lengths are byte counts and
// multiples of 16 (the caller's duty); in and out may be the same buffer.

#include "trade/gateway/mv_crypto_types.h"

#include <openssl/rc4.h>

namespace zocomm {

using ::sm4_context;

enum { SM4_DECRYPT = 0, SM4_ENCRYPT = 1 };

void mv2018_sm4_setkey_enc(sm4_context* ctx, const unsigned char key[16]);
// The encryption schedule reversed.
void mv2018_sm4_setkey_dec(sm4_context* ctx, const unsigned char key[16]);
// Each 16-byte block alone; the schedule decides the direction.
void mv2018_sm4_ecb(sm4_context* ctx, int mode, int length, const unsigned char* input,
                    unsigned char* output);
// Mode 1 encrypts, anything else decrypts; `iv` ends as the last cipher
// block, so consecutive calls continue one chain.
void mv2018_sm4_cbc(sm4_context* ctx, int mode, int length, unsigned char iv[16],
                    const unsigned char* input, unsigned char* output);

void sm4_setkey_enc(sm4_context* ctx, const unsigned char key[16]);
void sm4_setkey_dec(sm4_context* ctx, const unsigned char key[16]);
void sm4_crypt_ecb(sm4_context* ctx, int mode, int length, const unsigned char* input,
                   unsigned char* output);
void sm4_crypt_cbc(sm4_context* ctx, int mode, int length, unsigned char iv[16],
                   const unsigned char* input, unsigned char* output);

// The split cipher of the keyed and link ciphers: RC4 under `rc4Key` (16
// bytes) over the leading length mod 16 bytes, then SM4-CBC over the rest,
// wholly under key 1 and iv1 when it is at most 160 bytes or no multiple of
// 32, else its first half under key 1 and iv1 and its second under key 2
// and iv2. Mode 1 enciphers. Key schedules are wiped; the IVs are used up.
void mv2018_sm4_split(int mode, const unsigned char key1[16], const unsigned char key2[16],
                      const unsigned char rc4Key[16], unsigned char iv1[16], unsigned char iv2[16],
                      int length, const unsigned char* input, unsigned char* output);

void MV2018_RC4_set_key(RC4_KEY* key, int length, const unsigned char* data);
void MV2018_RC4(RC4_KEY* key, int length, const unsigned char* input, unsigned char* output);

}  // namespace zocomm
