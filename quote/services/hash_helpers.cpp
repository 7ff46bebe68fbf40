/*
 * Computes simple multiplicative hashes, relying on unsigned wrap-around, and two small numeric
 * helpers.
 */
#include "quote/services/hash_helpers.h"

#include <cstring>

namespace Orvex {

uint64_t GenHash64(unsigned char* data, unsigned long length) {
  uint32_t high = 0;
  uint32_t low = 0;
  for (unsigned long i = 0; i < length; ++i) {
    high = high * 31u + data[i];
    low = low * 131u + data[i];
  }
  return (uint64_t(high) << 32) | low;
}

unsigned String2Hash(unsigned char* text) {
  unsigned h = 5381;
  // Null and empty text both give the start value 5381.
  for (; text && *text; ++text) {
    unsigned char c = *text;
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    h = h * 33u + c;
  }
  return h;
}

int64_t double2int64(double x) {
  // Adding 1.5 * 2^52 leaves x rounded (to even) in the low mantissa bits.
  constexpr double kMagic = 6755399441055744.0;
  // Doubles between 2^52 and 2^53 are exactly 1 apart, so the addition itself rounds: 2.5 becomes
  // 2 and 3.5 becomes 4. The difference of the bit patterns is then the integer.
  const double sum = x + kMagic;
  int64_t sumBits;
  int64_t magicBits;
  std::memcpy(&sumBits, &sum, sizeof sum);
  std::memcpy(&magicBits, &kMagic, sizeof kMagic);
  return sumBits - magicBits;
}

bool IsLessZero(double x) {
  return x < 0.001;
}

}  // namespace Orvex
