#pragma once
// Text hashes and small numeric helpers of the quote library.

#include "formula/kernel/text_hash.h"

#include <quote/orvex_global.h>

#include <cstddef>
#include <cstdint>

namespace Orvex {

// h = h * factor + byte, bytes as signed 8-bit values, modulo 2^32; the
// formula engine's hash, shared.
using ::GenHash;

// Two hashes of the bytes taken unsigned: factor 31 in the high and 131 in
// the low 32 bits (not the stock key). Length 0 gives 0.
ORVEX_EXPORT uint64_t GenHash64(unsigned char* data, unsigned long length);
// h = 5381, then h * 33 + byte with a-z folded to A-Z, modulo 2^32.
ORVEX_EXPORT unsigned String2Hash(unsigned char* text);
// Rounds to the nearest integer, halves to even, for |x| below 2^51.
ORVEX_EXPORT int64_t double2int64(double x);
// x < 0.001 (zero and negatives included).
ORVEX_EXPORT bool IsLessZero(double x);

}  // namespace Orvex
