#pragma once
// Reading a compactly coded body with a bound: the unpackers' cursor. Every
// read checks the end first; once a read would pass it the reader is spent
// (ok() false) and every later read yields zero without touching memory.
// Internal to the communication folder.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Orvex::detail {

class CompactReader {
 public:
  CompactReader(const char* begin, const char* end) : p_(begin), end_(end) {
    if (!p_ || !end_ || end_ < p_) fail();
  }

  bool ok() const { return ok_; }
  const char* position() const { return p_; }
  // Bytes consumed since `from`.
  long consumedSince(const char* from) const { return long(p_ - from); }

  // One variable-length number: bit 7 of each byte continues it, the first
  // byte carries bit 6 as the sign and 6 bits of magnitude, every further
  // byte 7 more bits of weight 64, 64 x 128, ...
  double number() {
    if (!ok_ || p_ >= end_) return fail();
    const char* q = p_;
    const uint8_t first = uint8_t(*q++);
    double value = first & 0x3F;
    double weight = 64;
    bool more = first & 0x80;
    while (more) {
      if (q >= end_) return fail();
      const uint8_t b = uint8_t(*q++);
      value += (b & 0x7F) * weight;
      weight *= 128;
      more = b & 0x80;
    }
    p_ = q;
    return (first & 0x40) ? -value : value;
  }

  template <typename T>
  T raw() {
    T v{};
    if (!ok_ || end_ - p_ < long(sizeof v)) {
      fail();
      return v;
    }
    std::memcpy(&v, p_, sizeof v);
    p_ += sizeof v;
    return v;
  }

  bool bytes(void* out, long n) {
    if (!ok_ || n < 0 || end_ - p_ < n) {
      fail();
      return false;
    }
    std::memcpy(out, p_, size_t(n));
    p_ += n;
    return true;
  }

  void skip(long n) {
    if (!ok_ || n < 0 || end_ - p_ < n)
      fail();
    else
      p_ += n;
  }

 private:
  double fail() {
    ok_ = false;
    return 0;
  }

  const char* p_;
  const char* end_;
  bool ok_ = true;
};

// Rounds to the nearest integer, halves to even, saturating at the 32-bit
// range; NaN gives 0.
inline int32_t roundToInt32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(std::nearbyint(x));
}

// Truncates toward zero; NaN gives 0, infinities stay.
inline double truncated(double x) { return std::isnan(x) ? 0 : std::trunc(x); }

}  // namespace Orvex::detail
