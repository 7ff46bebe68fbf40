#pragma once
// The code list the views read stocks from. The program installs the quote
// context's code list once at start-up; until then (and in tests without a
// fake) every stock reads as the invalid stock. The directory is not owned
// and must outlive its use. Any thread.

#include "quote/comm/stock_code.h"
#include "quote/facade/stock_directory.h"

namespace orvex::views {

// Null removes the code list.
void setStockDirectory(const Orvex::IStockDirectory* directory);

// The stock of a market and a code: false and the invalid stock when the
// market is -1, the code is null or empty, or the code list does not know
// the stock; otherwise true and the code list's record (market, code, key
// and names).
bool GetStock(short setcode, const char* code, Orvex::tagCodeWithMultiNames& out);

}  // namespace orvex::views
