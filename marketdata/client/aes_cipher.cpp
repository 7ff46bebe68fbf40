#include "marketdata/client/aes_cipher.h"

#include <cstring>

namespace cipher {

namespace {

constexpr uint32_t kWorkBytes = 128;

}  // namespace

AES_ECB_Cipher::AES_ECB_Cipher(const uint8_t* key, bool chained) : key(key), chained(chained) {}

uint8_t AES_ECB_Cipher::getSBoxValue(uint8_t num) { return scSbox[num]; }
uint8_t AES_ECB_Cipher::getSBoxInvert(uint8_t num) { return scRsbox[num]; }

uint8_t AES_ECB_Cipher::xtime(uint8_t x) { return uint8_t((x << 1) ^ (((x >> 7) & 1) * 0x1b)); }

uint8_t AES_ECB_Cipher::Multiply(uint8_t x, uint8_t y) {
  uint8_t result = 0;
  for (int bit = 0; bit < 5; ++bit, x = xtime(x)) {
    if (y & (1 << bit)) result ^= x;
  }
  return result;
}

void AES_ECB_Cipher::KeyExpansion() {
  std::memcpy(roundKey, key, KEYLEN);
  for (int i = NK; i < NB * (NR + 1); ++i) {
    uint8_t t[4];
    std::memcpy(t, roundKey + (i - 1) * 4, 4);
    if (i % NK == 0) {
      const uint8_t first = t[0];
      t[0] = uint8_t(getSBoxValue(t[1]) ^ scRcon[i / NK]);
      t[1] = getSBoxValue(t[2]);
      t[2] = getSBoxValue(t[3]);
      t[3] = getSBoxValue(first);
    }
    for (int j = 0; j < 4; ++j) roundKey[i * 4 + j] = uint8_t(roundKey[(i - NK) * 4 + j] ^ t[j]);
  }
}

// The state holds the block column by column: byte 4c + r is row r of
// column c.
void AES_ECB_Cipher::AddRoundKey(uint8_t round) {
  for (int i = 0; i < 16; ++i) state[i] ^= roundKey[round * NB * 4 + i];
}

void AES_ECB_Cipher::InvAddRoundKey(uint8_t round) { AddRoundKey(round); }

void AES_ECB_Cipher::SubBytes() {
  for (int i = 0; i < 16; ++i) state[i] = getSBoxValue(state[i]);
}

void AES_ECB_Cipher::InvSubBytes() {
  for (int i = 0; i < 16; ++i) state[i] = getSBoxInvert(state[i]);
}

// Row r turns left by r columns.
void AES_ECB_Cipher::ShiftRows() {
  uint8_t copy[16];
  std::memcpy(copy, state, 16);
  for (int c = 0; c < 4; ++c)
    for (int r = 1; r < 4; ++r) state[c * 4 + r] = copy[((c + r) % 4) * 4 + r];
}

void AES_ECB_Cipher::InvShiftRows() {
  uint8_t copy[16];
  std::memcpy(copy, state, 16);
  for (int c = 0; c < 4; ++c)
    for (int r = 1; r < 4; ++r) state[((c + r) % 4) * 4 + r] = copy[c * 4 + r];
}

void AES_ECB_Cipher::MixColumns() {
  for (int c = 0; c < 4; ++c) {
    uint8_t* col = state + c * 4;
    const uint8_t all = uint8_t(col[0] ^ col[1] ^ col[2] ^ col[3]);
    const uint8_t first = col[0];
    for (int r = 0; r < 4; ++r) {
      const uint8_t next = r == 3 ? first : col[r + 1];
      col[r] = uint8_t(col[r] ^ all ^ xtime(uint8_t(col[r] ^ next)));
    }
  }
}

void AES_ECB_Cipher::InvMixColumns() {
  for (int c = 0; c < 4; ++c) {
    uint8_t* col = state + c * 4;
    const uint8_t a = col[0], b = col[1], d = col[2], e = col[3];
    col[0] = uint8_t(Multiply(a, 0x0e) ^ Multiply(b, 0x0b) ^ Multiply(d, 0x0d) ^ Multiply(e, 0x09));
    col[1] = uint8_t(Multiply(a, 0x09) ^ Multiply(b, 0x0e) ^ Multiply(d, 0x0b) ^ Multiply(e, 0x0d));
    col[2] = uint8_t(Multiply(a, 0x0d) ^ Multiply(b, 0x09) ^ Multiply(d, 0x0e) ^ Multiply(e, 0x0b));
    col[3] = uint8_t(Multiply(a, 0x0b) ^ Multiply(b, 0x0d) ^ Multiply(d, 0x09) ^ Multiply(e, 0x0e));
  }
}

void AES_ECB_Cipher::Cipher() {
  AddRoundKey(0);
  for (uint8_t round = 1; round < NR; ++round) {
    SubBytes();
    ShiftRows();
    MixColumns();
    AddRoundKey(round);
  }
  SubBytes();
  ShiftRows();
  AddRoundKey(NR);
}

void AES_ECB_Cipher::InvCipher() {
  InvAddRoundKey(NR);
  for (uint8_t round = NR - 1; round > 0; --round) {
    InvShiftRows();
    InvSubBytes();
    InvAddRoundKey(round);
    InvMixColumns();
  }
  InvShiftRows();
  InvSubBytes();
  InvAddRoundKey(0);
}

void AES_ECB_Cipher::AES128_ECB_encrypt(const uint8_t* input, uint8_t* output) {
  std::memmove(output, input, 16);
  state = output;
  KeyExpansion();
  Cipher();
}

void AES_ECB_Cipher::AES128_ECB_decrypt(const uint8_t* input, uint8_t* output) {
  std::memmove(output, input, 16);
  state = output;
  KeyExpansion();
  InvCipher();
}

int32_t AES_ECB_Cipher::encode(const uint8_t* input, uint32_t len, uint8_t* output, uint32_t& capacity) {
  if (!input || len >= kWorkBytes) return -1;
  const uint32_t padded = (len / 16 + 1) * 16;
  if (capacity < padded + 1) return -1;
  uint8_t work[kWorkBytes] = {};
  std::memcpy(work, input, len);
  std::memset(work + len, int(padded - len), padded - len);
  const uint8_t* chain = key;
  for (uint32_t off = 0; off < padded; off += 16) {
    uint8_t block[16];
    for (int i = 0; i < 16; ++i) block[i] = uint8_t(work[off + i] ^ (chained ? chain[i] : 0));
    AES128_ECB_encrypt(block, output + off);
    chain = output + off;
  }
  capacity = padded;
  output[padded] = 0;
  return 0;
}

int32_t AES_ECB_Cipher::decode(const uint8_t* input, uint32_t len, uint8_t* output, uint32_t& capacity) {
  if (!input || capacity < len || len % 16 != 0 || len == 0) return -1;
  uint8_t chain[16];
  std::memcpy(chain, key, 16);
  for (uint32_t off = 0; off < len; off += 16) {
    uint8_t block[16];
    std::memcpy(block, input + off, 16);  // the input may be the output
    AES128_ECB_decrypt(block, output + off);
    if (chained) {
      for (int i = 0; i < 16; ++i) output[off + i] ^= chain[i];
      std::memcpy(chain, block, 16);
    }
  }
  const uint32_t n = output[len - 1];
  capacity = n > len ? 0 : len - n;
  if (n < 1 || n > len) return -1;
  output[len - n] = 0;
  return 0;
}

}  // namespace cipher
