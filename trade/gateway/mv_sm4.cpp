#include "trade/gateway/mv_sm4.h"

#include "trade/gateway/mv_bytes.h"
#include "trade/gateway/mv_sm3.h"

#include <cstring>

namespace zocomm {

static_assert(sizeof(sm4_context) == 128, "SM4 context crosses the C interface");

namespace {

const unsigned char kSbox[256] = {
    0xd6, 0x90, 0xe9, 0xfe, 0xcc, 0xe1, 0x3d, 0xb7, 0x16, 0xb6, 0x14, 0xc2, 0x28, 0xfb, 0x2c, 0x05,
    0x2b, 0x67, 0x9a, 0x76, 0x2a, 0xbe, 0x04, 0xc3, 0xaa, 0x44, 0x13, 0x26, 0x49, 0x86, 0x06, 0x99,
    0x9c, 0x42, 0x50, 0xf4, 0x91, 0xef, 0x98, 0x7a, 0x33, 0x54, 0x0b, 0x43, 0xed, 0xcf, 0xac, 0x62,
    0xe4, 0xb3, 0x1c, 0xa9, 0xc9, 0x08, 0xe8, 0x95, 0x80, 0xdf, 0x94, 0xfa, 0x75, 0x8f, 0x3f, 0xa6,
    0x47, 0x07, 0xa7, 0xfc, 0xf3, 0x73, 0x17, 0xba, 0x83, 0x59, 0x3c, 0x19, 0xe6, 0x85, 0x4f, 0xa8,
    0x68, 0x6b, 0x81, 0xb2, 0x71, 0x64, 0xda, 0x8b, 0xf8, 0xeb, 0x0f, 0x4b, 0x70, 0x56, 0x9d, 0x35,
    0x1e, 0x24, 0x0e, 0x5e, 0x63, 0x58, 0xd1, 0xa2, 0x25, 0x22, 0x7c, 0x3b, 0x01, 0x21, 0x78, 0x87,
    0xd4, 0x00, 0x46, 0x57, 0x9f, 0xd3, 0x27, 0x52, 0x4c, 0x36, 0x02, 0xe7, 0xa0, 0xc4, 0xc8, 0x9e,
    0xea, 0xbf, 0x8a, 0xd2, 0x40, 0xc7, 0x38, 0xb5, 0xa3, 0xf7, 0xf2, 0xce, 0xf9, 0x61, 0x15, 0xa1,
    0xe0, 0xae, 0x5d, 0xa4, 0x9b, 0x34, 0x1a, 0x55, 0xad, 0x93, 0x32, 0x30, 0xf5, 0x8c, 0xb1, 0xe3,
    0x1d, 0xf6, 0xe2, 0x2e, 0x82, 0x66, 0xca, 0x60, 0xc0, 0x29, 0x23, 0xab, 0x0d, 0x53, 0x4e, 0x6f,
    0xd5, 0xdb, 0x37, 0x45, 0xde, 0xfd, 0x8e, 0x2f, 0x03, 0xff, 0x6a, 0x72, 0x6d, 0x6c, 0x5b, 0x51,
    0x8d, 0x1b, 0xaf, 0x92, 0xbb, 0xdd, 0xbc, 0x7f, 0x11, 0xd9, 0x5c, 0x41, 0x1f, 0x10, 0x5a, 0xd8,
    0x0a, 0xc1, 0x31, 0x88, 0xa5, 0xcd, 0x7b, 0xbd, 0x2d, 0x74, 0xd0, 0x12, 0xb8, 0xe5, 0xb4, 0xb0,
    0x89, 0x69, 0x97, 0x4a, 0x0c, 0x96, 0x77, 0x7e, 0x65, 0xb9, 0xf1, 0x09, 0xc5, 0x6e, 0xc6, 0x84,
    0x18, 0xf0, 0x7d, 0xec, 0x3a, 0xdc, 0x4d, 0x20, 0x79, 0xee, 0x5f, 0x3e, 0xd7, 0xcb, 0x39, 0x48,
};

const uint32_t kFK[4] = {0xA3B1BAC6, 0x56AA3350, 0x677D9197, 0xB27022DC};

inline uint32_t tau(uint32_t a) {
  return uint32_t(kSbox[a >> 24]) << 24 | uint32_t(kSbox[(a >> 16) & 0xFF]) << 16 |
         uint32_t(kSbox[(a >> 8) & 0xFF]) << 8 | kSbox[a & 0xFF];
}

// Round transform T and key-schedule transform T'.
inline uint32_t roundT(uint32_t a) {
  uint32_t b = tau(a);
  return b ^ rotl(b, 2) ^ rotl(b, 10) ^ rotl(b, 18) ^ rotl(b, 24);
}

inline uint32_t keyT(uint32_t a) {
  uint32_t b = tau(a);
  return b ^ rotl(b, 13) ^ rotl(b, 23);
}

// Byte j of CK_i is (4i + j) * 7 mod 256.
uint32_t ck(int i) {
  uint32_t v = 0;
  for (int j = 0; j < 4; ++j) v = (v << 8) | static_cast<uint8_t>((4 * i + j) * 7);
  return v;
}

void expandKey(uint32_t sk[32], const unsigned char key[16]) {
  uint32_t k[4];
  for (int i = 0; i < 4; ++i) k[i] = load32(key + 4 * i) ^ kFK[i];
  for (int i = 0; i < 32; ++i) {
    uint32_t next = k[0] ^ keyT(k[1] ^ k[2] ^ k[3] ^ ck(i));
    sk[i] = next;
    k[0] = k[1];
    k[1] = k[2];
    k[2] = k[3];
    k[3] = next;
  }
}

void cryptBlock(const uint32_t sk[32], const unsigned char in[16], unsigned char out[16]) {
  uint32_t x[4];
  for (int i = 0; i < 4; ++i) x[i] = load32(in + 4 * i);
  for (int i = 0; i < 32; ++i) {
    uint32_t next = x[0] ^ roundT(x[1] ^ x[2] ^ x[3] ^ sk[i]);
    x[0] = x[1];
    x[1] = x[2];
    x[2] = x[3];
    x[3] = next;
  }
  for (int i = 0; i < 4; ++i) store32(x[3 - i], out + 4 * i);
}

}  // namespace

void mv2018_sm4_setkey_enc(sm4_context* ctx, const unsigned char key[16]) {
  expandKey(ctx->sk, key);
}

void mv2018_sm4_setkey_dec(sm4_context* ctx, const unsigned char key[16]) {
  expandKey(ctx->sk, key);
  for (int i = 0; i < 16; ++i) {
    uint32_t t = ctx->sk[i];
    ctx->sk[i] = ctx->sk[31 - i];
    ctx->sk[31 - i] = t;
  }
}

void mv2018_sm4_ecb(sm4_context* ctx, int, int length, const unsigned char* input,
                    unsigned char* output) {
  for (; length > 0; length -= 16, input += 16, output += 16) cryptBlock(ctx->sk, input, output);
}

void mv2018_sm4_cbc(sm4_context* ctx, int mode, int length, unsigned char iv[16],
                    const unsigned char* input, unsigned char* output) {
  unsigned char block[16];
  for (; length > 0; length -= 16, input += 16, output += 16) {
    if (mode == SM4_ENCRYPT) {
      for (int i = 0; i < 16; ++i) block[i] = input[i] ^ iv[i];
      cryptBlock(ctx->sk, block, output);
      memcpy(iv, output, 16);
    } else {
      unsigned char saved[16];
      memcpy(saved, input, 16);
      cryptBlock(ctx->sk, input, block);
      for (int i = 0; i < 16; ++i) output[i] = block[i] ^ iv[i];
      memcpy(iv, saved, 16);
    }
  }
}

void sm4_setkey_enc(sm4_context* ctx, const unsigned char key[16]) {
  mv2018_sm4_setkey_enc(ctx, key);
}
void sm4_setkey_dec(sm4_context* ctx, const unsigned char key[16]) {
  mv2018_sm4_setkey_dec(ctx, key);
}
void sm4_crypt_ecb(sm4_context* ctx, int mode, int length, const unsigned char* input,
                   unsigned char* output) {
  mv2018_sm4_ecb(ctx, mode, length, input, output);
}
void sm4_crypt_cbc(sm4_context* ctx, int mode, int length, unsigned char iv[16],
                   const unsigned char* input, unsigned char* output) {
  mv2018_sm4_cbc(ctx, mode, length, iv, input, output);
}

void mv2018_sm4_split(int mode, const unsigned char key1[16], const unsigned char key2[16],
                      const unsigned char rc4Key[16], unsigned char iv1[16], unsigned char iv2[16],
                      int length, const unsigned char* input, unsigned char* output) {
  int r = length > 0 ? length % 16 : 0;
  if (r > 0) {
    RC4_KEY rc4;
    MV2018_RC4_set_key(&rc4, 16, rc4Key);
    MV2018_RC4(&rc4, r, input, output);
    mv2018_wipe(&rc4, sizeof rc4);
  }
  int d = length > 0 ? length - r : 0;
  if (d <= 0) return;
  sm4_context first, second;
  if (mode == SM4_ENCRYPT) {
    mv2018_sm4_setkey_enc(&first, key1);
    mv2018_sm4_setkey_enc(&second, key2);
  } else {
    mv2018_sm4_setkey_dec(&first, key1);
    mv2018_sm4_setkey_dec(&second, key2);
  }
  if (d <= 160 || d % 32 != 0) {
    mv2018_sm4_cbc(&first, mode, d, iv1, input + r, output + r);
  } else {
    mv2018_sm4_cbc(&first, mode, d / 2, iv1, input + r, output + r);
    mv2018_sm4_cbc(&second, mode, d / 2, iv2, input + r + d / 2, output + r + d / 2);
  }
  mv2018_wipe(&first, sizeof first);
  mv2018_wipe(&second, sizeof second);
}

// The link cipher is fixed to RC4 by the gateway protocol.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void MV2018_RC4_set_key(RC4_KEY* key, int length, const unsigned char* data) {
  RC4_set_key(key, length, data);
}

void MV2018_RC4(RC4_KEY* key, int length, const unsigned char* input, unsigned char* output) {
  if (length > 0) RC4(key, static_cast<size_t>(length), input, output);
}
#pragma GCC diagnostic pop

}  // namespace zocomm
