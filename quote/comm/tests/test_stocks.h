#pragma once
// A stock's keyed identity, made the way the tests of the quote
// communication name their stocks.

#include "quote/comm/stock_code.h"

#include <cstring>

namespace commtest {

inline Orvex::tagCodeWithNkey stockOf(short market, const char* code) {
  Orvex::tagCodeWithNkey s{};
  s.setcode = int8_t(market);
  std::strncpy(s.code, code, sizeof s.code);
  s.nkey = Orvex::GetNKey(market, code);
  return s;
}

}  // namespace commtest
