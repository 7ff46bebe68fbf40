#pragma once
// Big-endian 32-bit words and rotation, shared by the hash, the block cipher
// and the table headers.

#include <cstdint>

namespace zocomm {

inline uint32_t load32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

inline void store32(uint32_t v, unsigned char* p) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

// Defined for every n, 0 and 32 included.
constexpr uint32_t rotl(uint32_t x, unsigned n) {
  return (x << (n & 31)) | (x >> ((32 - n) & 31));
}

}  // namespace zocomm
