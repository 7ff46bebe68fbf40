// A code-list entry of the market with its key, as the block store and the
// stock caches take them.
#pragma once

#include <cstdint>
#include <cstring>

#include "quote/comm/stock_code.h"

namespace orvex::testing {

inline Orvex::tagCodeWithMultiNames listedStock(short setcode, const char* code) {
  Orvex::tagCodeWithMultiNames s;
  std::memset(&s, 0, sizeof s);
  s.setcode = int8_t(setcode);
  std::strncpy(s.code, code, sizeof s.code - 1);
  s.nkey = Orvex::GetNKey(setcode, s.code);
  return s;
}

}  // namespace orvex::testing
