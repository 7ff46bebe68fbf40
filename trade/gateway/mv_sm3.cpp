#include "trade/gateway/mv_sm3.h"

#include "trade/gateway/mv_bytes.h"
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_log.h"

#include <cctype>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <openssl/crypto.h>

namespace zocomm {

// The context crosses the C interface.
static_assert(sizeof(mv2018_sm3_context_t) == 232, "SM3 context layout");
static_assert(offsetof(mv2018_sm3_context_t, state) == 8, "SM3 context layout");
static_assert(offsetof(mv2018_sm3_context_t, buffer) == 40, "SM3 context layout");
static_assert(offsetof(mv2018_sm3_context_t, ipad) == 104, "SM3 context layout");
static_assert(offsetof(mv2018_sm3_context_t, opad) == 168, "SM3 context layout");

namespace {

const unsigned char sm3_padding[64] = {0x80};

// T_j rotated left by j mod 32, per round.
struct RoundConstants {
  uint32_t t[64];
  constexpr RoundConstants() : t() {
    for (unsigned j = 0; j < 64; ++j) t[j] = rotl(j < 16 ? 0x79CC4519u : 0x7A879D8Au, j % 32);
  }
};
constexpr RoundConstants kRound;

inline uint32_t p0(uint32_t x) { return x ^ rotl(x, 9) ^ rotl(x, 17); }
inline uint32_t p1(uint32_t x) { return x ^ rotl(x, 15) ^ rotl(x, 23); }

void process(mv2018_sm3_context_t* ctx, const unsigned char block[64]) {
  uint32_t w[68];
  uint32_t w1[64];
  for (int j = 0; j < 16; ++j) w[j] = load32(block + 4 * j);
  for (int j = 16; j < 68; ++j)
    w[j] = p1(w[j - 16] ^ w[j - 9] ^ rotl(w[j - 3], 15)) ^ rotl(w[j - 13], 7) ^ w[j - 6];
  for (int j = 0; j < 64; ++j) w1[j] = w[j] ^ w[j + 4];

  uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];
  uint32_t e = ctx->state[4], f = ctx->state[5], g = ctx->state[6], h = ctx->state[7];
  auto round = [&](int j, uint32_t ff, uint32_t gg) {
    uint32_t a12 = rotl(a, 12);
    uint32_t ss1 = rotl(a12 + e + kRound.t[j], 7);
    uint32_t ss2 = ss1 ^ a12;
    uint32_t tt1 = ff + d + ss2 + w1[j];
    uint32_t tt2 = gg + h + ss1 + w[j];
    d = c;
    c = rotl(b, 9);
    b = a;
    a = tt1;
    h = g;
    g = rotl(f, 19);
    f = e;
    e = p0(tt2);
  };
  for (int j = 0; j < 16; ++j) round(j, a ^ b ^ c, e ^ f ^ g);
  for (int j = 16; j < 64; ++j) round(j, (a & b) | (a & c) | (b & c), (e & f) | (~e & g));
  ctx->state[0] ^= a; ctx->state[1] ^= b; ctx->state[2] ^= c; ctx->state[3] ^= d;
  ctx->state[4] ^= e; ctx->state[5] ^= f; ctx->state[6] ^= g; ctx->state[7] ^= h;
}

int hashStream(FILE* file, unsigned char output[32]) {
  mv2018_sm3_context_t ctx;
  unsigned char chunk[1024];
  mv2018_sm3_starts(&ctx);
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0)
    mv2018_sm3_update(&ctx, chunk, static_cast<int>(n));
  mv2018_sm3_finish(&ctx, output);
  int result = ferror(file) ? 2 : 0;
  fclose(file);
  mv2018_wipe(&ctx, sizeof ctx);
  mv2018_wipe(chunk, sizeof chunk);
  return result;
}

}  // namespace

void mv2018_wipe(void* data, unsigned long length) {
  if (data && length) OPENSSL_cleanse(data, length);
}

void mv2018_sm3_starts(mv2018_sm3_context_t* ctx) {
  ctx->total[0] = ctx->total[1] = 0;
  static const uint32_t iv[8] = {0x7380166F, 0x4914B2B9, 0x172442D7, 0xDA8A0600,
                                 0xA96F30BC, 0x163138AA, 0xE38DEE4D, 0xB0FB0E4E};
  memcpy(ctx->state, iv, sizeof iv);
}

void mv2018_sm3_update(mv2018_sm3_context_t* ctx, const unsigned char* input, int length) {
  if (length <= 0) return;
  uint32_t left = ctx->total[0] & 0x3F;
  uint32_t fill = 64 - left;
  uint32_t count = static_cast<uint32_t>(length);
  ctx->total[0] += count;
  if (ctx->total[0] < count) ctx->total[1]++;
  if (left && count >= fill) {
    memcpy(ctx->buffer + left, input, fill);
    process(ctx, ctx->buffer);
    input += fill;
    count -= fill;
    left = 0;
  }
  while (count >= 64) {
    process(ctx, input);
    input += 64;
    count -= 64;
  }
  if (count > 0) memcpy(ctx->buffer + left, input, count);
}

void mv2018_sm3_finish(mv2018_sm3_context_t* ctx, unsigned char output[32]) {
  uint32_t high = (ctx->total[1] << 3) | (ctx->total[0] >> 29);
  uint32_t low = ctx->total[0] << 3;
  unsigned char bits[8];
  store32(high, bits);
  store32(low, bits + 4);
  uint32_t last = ctx->total[0] & 0x3F;
  uint32_t padn = last < 56 ? 56 - last : 120 - last;
  mv2018_sm3_update(ctx, sm3_padding, static_cast<int>(padn));
  mv2018_sm3_update(ctx, bits, 8);
  for (int i = 0; i < 8; ++i) store32(ctx->state[i], output + 4 * i);
}

void mv2018_sm3(const unsigned char* input, int length, unsigned char output[32]) {
  mv2018_sm3_context_t ctx;
  mv2018_sm3_starts(&ctx);
  mv2018_sm3_update(&ctx, input, length);
  mv2018_sm3_finish(&ctx, output);
  mv2018_wipe(&ctx, sizeof ctx);
}

int mv2018_sm3_file(const char* path, unsigned char output[32]) {
  FILE* file = nullptr;
  return S_OpenFile(path, "rb", &file) == 0 ? hashStream(file, output) : 1;
}

int mv2018_sm3_file_fopen(const char* path, unsigned char output[32]) {
  FILE* file = nullptr;
  return S_OpenFile(path, "rb", &file) == 0 ? hashStream(file, output) : 1;
}

void mv2018_sm3_hmac_starts(mv2018_sm3_context_t* ctx, const unsigned char* key, int keylen) {
  unsigned char digest[32];
  if (keylen > 64) {
    mv2018_sm3(key, keylen, digest);
    key = digest;
    keylen = 32;
  }
  memset(ctx->ipad, 0x36, 64);
  memset(ctx->opad, 0x5C, 64);
  for (int i = 0; i < keylen; ++i) {
    ctx->ipad[i] ^= key[i];
    ctx->opad[i] ^= key[i];
  }
  mv2018_sm3_starts(ctx);
  mv2018_sm3_update(ctx, ctx->ipad, 64);
  mv2018_wipe(digest, sizeof digest);
}

void mv2018_sm3_hmac_update(mv2018_sm3_context_t* ctx, const unsigned char* input, int length) {
  mv2018_sm3_update(ctx, input, length);
}

void mv2018_sm3_hmac_finish(mv2018_sm3_context_t* ctx, unsigned char output[32]) {
  unsigned char inner[32];
  mv2018_sm3_finish(ctx, inner);
  mv2018_sm3_starts(ctx);
  mv2018_sm3_update(ctx, ctx->opad, 64);
  mv2018_sm3_update(ctx, inner, 32);
  mv2018_sm3_finish(ctx, output);
  mv2018_wipe(inner, sizeof inner);
}

void mv2018_sm3_hmac(const unsigned char* key, int keylen, const unsigned char* input,
                     int length, unsigned char output[32]) {
  mv2018_sm3_context_t ctx;
  mv2018_sm3_hmac_starts(&ctx, key, keylen);
  mv2018_sm3_hmac_update(&ctx, input, length);
  mv2018_sm3_hmac_finish(&ctx, output);
  mv2018_wipe(&ctx, sizeof ctx);
}

int mv2018_str2hex(const unsigned char* input, int length, char* out, int outSize) {
  if (!out || outSize < 1) return -1;
  out[outSize - 1] = '\0';
  if (length < 0 || outSize < 2 * length + 1) {
    write_log("sm3", __LINE__, "str_to_hex error i_hex_len:%d\n", outSize);
    return -1;
  }
  static const char digits[] = "0123456789abcdef";
  for (int i = 0; i < length; ++i) {
    out[2 * i] = digits[input[i] >> 4];
    out[2 * i + 1] = digits[input[i] & 0x0F];
  }
  out[2 * length] = '\0';
  return 0;
}

int mv2018_hexchar2i(char c) {
  c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace zocomm
