#pragma once
// Stock identity records of the quote side and their comparisons. The
// records are packed little-endian layouts that travel raw in answers,
// caches, signals and stored blobs; their sizes and offsets are binding.
//
// Equality of the keyed records compares the stock key alone; their order is
// market (a signed byte), then code ignoring ASCII case.

#include <quote/orvex_global.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orvex {

namespace detail {

// Compares at most n bytes ignoring ASCII case, stopping at a NUL:
// negative, zero or positive like strncasecmp in the C locale.
inline int asciiCaseCompare(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return int(x) - int(y);
    if (x == 0) return 0;
  }
  return 0;
}

}  // namespace detail

#pragma pack(push, 1)

// The stock identity used in requests (33 bytes).
struct tagCode {
  int8_t setcode;  // market number; -1 (255) marks no stock
  char code[32];   // ASCII, NUL-terminated when shorter
};

// The short identity of the formula-group requests (7 bytes).
struct tagCode_old {
  int8_t setcode;
  char code[6];  // not terminated when six characters long
};

// tagCode with the stock key (48 bytes).
struct tagCodeWithNkey : tagCode {
  char reserved[7];
  int64_t nkey;
};

// The record of the code cache, the current stock and every stock list
// panels exchange (144 bytes). Names are UTF-8, NUL-terminated.
struct tagCodeWithMultiNames : tagCodeWithNkey {
  char name[32];             // simplified
  char englishName[32];
  char traditionalName[32];
};

// A keyboard-wizard match (148 bytes).
struct tagCodeWithRelate : tagCodeWithMultiNames {
  int32_t relate;  // match position
};

// Zero-filled on construction; no field is read by this system.
struct FundBCode {
  FundBCode() { for (char& c : bytes) c = 0; }
  char bytes[286];
};

// The 192-bit kind set of a security: kind bit n is bit n % 64 of word n / 64.
struct StockCodeType {
  uint64_t words[3];

  static const StockCodeType all;  // every bit set

  bool intersects(const StockCodeType& mask) const {
    return (words[0] & mask.words[0]) || (words[1] & mask.words[1]) ||
           (words[2] & mask.words[2]);
  }
  bool operator==(const StockCodeType& o) const {
    return words[0] == o.words[0] && words[1] == o.words[1] && words[2] == o.words[2];
  }
  bool operator!=(const StockCodeType& o) const { return !(*this == o); }
};

#pragma pack(pop)

inline const StockCodeType StockCodeType::all{{~0ull, ~0ull, ~0ull}};

// The keyed records derive from tagCode as designed, so offsetof meets
// classes that are not standard-layout; their layout is still fixed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(tagCode) == 33 && offsetof(tagCode, code) == 1, "tagCode layout");
static_assert(sizeof(tagCode_old) == 7 && offsetof(tagCode_old, code) == 1, "tagCode_old layout");
static_assert(sizeof(tagCodeWithNkey) == 48 && offsetof(tagCodeWithNkey, reserved) == 33 &&
                  offsetof(tagCodeWithNkey, nkey) == 40,
              "tagCodeWithNkey layout");
static_assert(sizeof(tagCodeWithMultiNames) == 144 && offsetof(tagCodeWithMultiNames, name) == 48 &&
                  offsetof(tagCodeWithMultiNames, englishName) == 80 &&
                  offsetof(tagCodeWithMultiNames, traditionalName) == 112,
              "tagCodeWithMultiNames layout");
static_assert(sizeof(tagCodeWithRelate) == 148 && offsetof(tagCodeWithRelate, relate) == 144,
              "tagCodeWithRelate layout");
#pragma GCC diagnostic pop
static_assert(sizeof(FundBCode) == 286, "FundBCode layout");
static_assert(sizeof(StockCodeType) == 24, "StockCodeType layout");

inline bool operator==(const tagCode& a, const tagCode& b) {
  return a.setcode == b.setcode && detail::asciiCaseCompare(a.code, b.code, sizeof a.code) == 0;
}
inline bool operator!=(const tagCode& a, const tagCode& b) { return !(a == b); }
inline bool operator<(const tagCode& a, const tagCode& b) {
  if (a.setcode != b.setcode) return a.setcode < b.setcode;
  return detail::asciiCaseCompare(a.code, b.code, sizeof a.code) < 0;
}

inline bool operator==(const tagCode_old& a, const tagCode_old& b) {
  return a.setcode == b.setcode && detail::asciiCaseCompare(a.code, b.code, sizeof a.code) == 0;
}
inline bool operator!=(const tagCode_old& a, const tagCode_old& b) { return !(a == b); }
inline bool operator<(const tagCode_old& a, const tagCode_old& b) {
  if (a.setcode != b.setcode) return a.setcode < b.setcode;
  return detail::asciiCaseCompare(a.code, b.code, sizeof a.code) < 0;
}

inline bool operator==(const tagCodeWithNkey& a, const tagCodeWithNkey& b) {
  return a.nkey == b.nkey;
}
inline bool operator!=(const tagCodeWithNkey& a, const tagCodeWithNkey& b) { return !(a == b); }
inline bool operator<(const tagCodeWithNkey& a, const tagCodeWithNkey& b) {
  if (a.nkey == b.nkey) return false;
  return static_cast<const tagCode&>(a) < static_cast<const tagCode&>(b);
}

inline bool operator<(const tagCodeWithRelate& a, const tagCodeWithRelate& b) {
  if (a.relate != b.relate) return a.relate < b.relate;
  return static_cast<const tagCodeWithNkey&>(a) < static_cast<const tagCodeWithNkey&>(b);
}

// The 64-bit stock key of a market and a code: the decimal market number
// followed by the code text as given (no case folding) hashed with factor
// 131 into the high and 31 into the low 32 bits, bytes taken as signed.
// Market 1 and code "000001" give 0x100B60CA74B4E972. A null code counts as
// empty.
ORVEX_EXPORT long long GetNKey(short setcode, const char* code);
ORVEX_EXPORT long long GetNKey(const tagCode& stock);

// The invalid stock: every byte 0 but the market, 255; its key is 0.
inline tagCodeWithMultiNames invalidStockRecord() {
  tagCodeWithMultiNames s;
  std::memset(&s, 0, sizeof s);
  s.setcode = int8_t(-1);
  return s;
}

}  // namespace Orvex
