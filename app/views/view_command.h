#pragma once
// Orvex::ViewCommand: names one view to open. `type` selects the view kind
// (the id of a layout View element), param1 to param4 are that kind's
// parameters. Equality compares all five fields; the order (for QMap keys)
// compares the record's 20 bytes as they lie in memory on the little-endian
// target: field by field, each field's bytes least significant first. It is
// not numeric: type 256 sorts before type 1, and -1 after 1.

#include <QMetaType>

#include <cstddef>
#include <cstdint>

namespace Orvex {

struct ViewCommand {
  int32_t type = 0;
  int32_t param1 = 0;
  int32_t param2 = 0;
  int32_t param3 = 0;
  int32_t param4 = 0;
};

static_assert(sizeof(ViewCommand) == 20 && offsetof(ViewCommand, type) == 0 &&
                  offsetof(ViewCommand, param1) == 4 && offsetof(ViewCommand, param2) == 8 &&
                  offsetof(ViewCommand, param3) == 12 && offsetof(ViewCommand, param4) == 16,
              "ViewCommand layout");

inline bool operator==(const ViewCommand& a, const ViewCommand& b) {
  return a.type == b.type && a.param1 == b.param1 && a.param2 == b.param2 &&
         a.param3 == b.param3 && a.param4 == b.param4;
}
inline bool operator!=(const ViewCommand& a, const ViewCommand& b) { return !(a == b); }

namespace detail {
// A field's bytes, least significant first, read as one big-endian number.
inline uint32_t memoryOrder(int32_t v) { return __builtin_bswap32(static_cast<uint32_t>(v)); }
}  // namespace detail

inline bool operator<(const ViewCommand& a, const ViewCommand& b) {
  const int32_t ViewCommand::*fields[] = {&ViewCommand::type, &ViewCommand::param1,
                                          &ViewCommand::param2, &ViewCommand::param3,
                                          &ViewCommand::param4};
  for (auto f : fields) {
    const uint32_t x = detail::memoryOrder(a.*f), y = detail::memoryOrder(b.*f);
    if (x != y) return x < y;
  }
  return false;
}

}  // namespace Orvex

Q_DECLARE_METATYPE(Orvex::ViewCommand)
