#pragma once
// The stock identity records the configuration keeps (block members, fund
// entries, status-bar indexes, futures items): packed little-endian records
// shared with the quote communicator, its caches and every panel.

#include <QtGlobal>

#include <cstddef>
#include <cstring>

namespace Orvex {

#pragma pack(push, 1)

struct tagCode {
  qint8 setcode;   // market number; 255 (-1) marks no stock
  char code[32];   // ASCII, NUL-terminated when shorter
};

struct tagCodeWithNkey : tagCode {
  char reserved[7];
  qint64 nkey;     // stock key; 0 for no stock
};

struct tagCodeWithMultiNames : tagCodeWithNkey {
  char name[32];     // simplified name, UTF-8
  char ename[32];    // English name
  char tname[32];    // traditional name
};

#pragma pack(pop)

// The records extend one another, which makes them non-standard-layout
// for the compiler; their packed layout is still the one asserted here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(tagCode) == 33, "tagCode layout");
static_assert(sizeof(tagCodeWithNkey) == 48, "tagCodeWithNkey layout");
static_assert(offsetof(tagCodeWithNkey, nkey) == 40, "tagCodeWithNkey key offset");
static_assert(sizeof(tagCodeWithMultiNames) == 144, "tagCodeWithMultiNames layout");
static_assert(offsetof(tagCodeWithMultiNames, name) == 48 &&
                  offsetof(tagCodeWithMultiNames, ename) == 80 &&
                  offsetof(tagCodeWithMultiNames, tname) == 112,
              "tagCodeWithMultiNames name offsets");
#pragma GCC diagnostic pop

// The invalid stock: all zero except market 255; key 0.
inline tagCodeWithMultiNames invalidStockRecord() {
  tagCodeWithMultiNames s;
  std::memset(&s, 0, sizeof s);
  s.setcode = qint8(-1);
  return s;
}

}  // namespace Orvex
