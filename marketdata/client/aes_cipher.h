#pragma once
// AES-128 (FIPS 197) over short byte buffers, in ECB mode or in CBC mode
// with the key bytes as the initialisation vector, PKCS#7 padded. The key
// doubles as the IV and equal texts give equal output: this protects
// nothing and must never hold a secret. It is offered to callers of the
// library as designed; nothing in the client uses it.

#include "marketdata/quorin_global.h"

#include <cstdint>

namespace cipher {

class QUORIN_EXPORT AES_ECB_Cipher {
 public:
  static constexpr int NB = 4;       // columns of the state
  static constexpr int NK = 4;       // key words
  static constexpr int NR = 10;      // rounds
  static constexpr int KEYLEN = 16;  // key bytes

  // `key`: 16 bytes, not owned, read at every block; `chained`: CBC.
  explicit AES_ECB_Cipher(const uint8_t* key, bool chained = false);

  // Pads `len` (0 to 127) bytes and encrypts them into `output`; needs
  // room for the padded length plus a terminating zero. On success 0 and
  // `capacity` holds the cipher length; -1 on a null input, 128 bytes or
  // more, or too little room.
  int32_t encode(const uint8_t* input, uint32_t len, uint8_t* output, uint32_t& capacity);
  // Decrypts `len` bytes (a non-zero multiple of 16, `capacity` at least
  // `len`) and removes the padding. On return `capacity` holds the plain
  // length (0 when the last byte names more than `len`); 0 on success, -1
  // when the input is refused or the last byte is 0 or too large.
  int32_t decode(const uint8_t* input, uint32_t len, uint8_t* output, uint32_t& capacity);

  // One block with the current key; each call expands the key again.
  void AES128_ECB_encrypt(const uint8_t* input, uint8_t* output);
  void AES128_ECB_decrypt(const uint8_t* input, uint8_t* output);

  // The round steps as FIPS 197 names them, over `state`.
  void KeyExpansion();
  void Cipher();
  void InvCipher();
  void AddRoundKey(uint8_t round);
  void InvAddRoundKey(uint8_t round);
  void SubBytes();
  void InvSubBytes();
  void ShiftRows();
  void InvShiftRows();
  void MixColumns();
  void InvMixColumns();
  static uint8_t getSBoxValue(uint8_t num);
  static uint8_t getSBoxInvert(uint8_t num);
  static uint8_t xtime(uint8_t x);
  // x times y in GF(2^8); only the five low bits of y count.
  static uint8_t Multiply(uint8_t x, uint8_t y);

 private:
  static const uint8_t scSbox[256];
  static const uint8_t scRsbox[256];
  static const uint8_t scRcon[256];

  uint8_t roundKey[240] = {};
  const uint8_t* key;
  uint8_t* state = nullptr;
  bool chained;
};

}  // namespace cipher
