#pragma once
// Stocks as the tests of the quote communication name them: the keyed
// identity, and the code-list entry the caches take.

#include "quote/comm/quote_caches.h"
#include "quote/comm/stock_code.h"
#include "quote/services/stock_type.h"

#include <cstring>

namespace commtest {

inline Orvex::tagCodeWithNkey stockOf(short market, const char* code) {
  Orvex::tagCodeWithNkey s{};
  s.setcode = int8_t(market);
  std::strncpy(s.code, code, sizeof s.code);
  s.nkey = Orvex::GetNKey(market, code);
  return s;
}

// A code-list entry of the stock with its kinds and price decimals.
inline Orvex::CQuoteCaches::CodeEntry codeEntry(short market, const char* code, short decimals = 2) {
  Orvex::CQuoteCaches::CodeEntry e;
  e.stock.setcode = int8_t(market);
  std::strncpy(e.stock.code, code, sizeof e.stock.code);
  e.stock.nkey = Orvex::GetNKey(market, code);
  e.kinds = Orvex::GetStockType(market, code);
  e.record.nkey = e.stock.nkey;
  e.record.precise = decimals;
  return e;
}

}  // namespace commtest
