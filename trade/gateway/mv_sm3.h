#pragma once
// SM3 hash (GB/T 32905-2016), HMAC-SM3 (RFC 2104, 64-byte block) and the
// hexadecimal text helpers. No shared state: separate contexts may be used
// from separate threads. Digests are always 32 bytes.

#include "trade/gateway/mv_crypto_types.h"

namespace zocomm {

using ::mv2018_sm3_context_t;

void mv2018_sm3_starts(mv2018_sm3_context_t* ctx);
// A length of 0 or less does nothing.
void mv2018_sm3_update(mv2018_sm3_context_t* ctx, const unsigned char* input, int length);
// Writes the digest; the context is not reset.
void mv2018_sm3_finish(mv2018_sm3_context_t* ctx, unsigned char output[32]);
// One-shot; the working context is wiped.
void mv2018_sm3(const unsigned char* input, int length, unsigned char output[32]);

// Digest of a file: 0; 1 cannot open (output untouched); 2 read error.
int mv2018_sm3_file(const char* path, unsigned char output[32]);
int mv2018_sm3_file_fopen(const char* path, unsigned char output[32]);

void mv2018_sm3_hmac_starts(mv2018_sm3_context_t* ctx, const unsigned char* key, int keylen);
void mv2018_sm3_hmac_update(mv2018_sm3_context_t* ctx, const unsigned char* input, int length);
void mv2018_sm3_hmac_finish(mv2018_sm3_context_t* ctx, unsigned char output[32]);
void mv2018_sm3_hmac(const unsigned char* key, int keylen, const unsigned char* input,
                     int length, unsigned char output[32]);

// Lower-case hexadecimal text of the bytes plus a zero. Sets out[outSize-1]
// to zero first; -1 when outSize < 2 * length + 1.
int mv2018_str2hex(const unsigned char* input, int length, char* out, int outSize);
// 0..15 for a hexadecimal digit of either case, 0 for anything else.
int mv2018_hexchar2i(char c);

// Overwrites memory in a way the compiler keeps.
void mv2018_wipe(void* data, unsigned long length);

}  // namespace zocomm
