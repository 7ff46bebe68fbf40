#pragma once
// The source the formula data provider reads, and the record readers its
// files share.

#include <quote/comm/quote_records.h>

namespace Orvex {

class COrvexGlobal;
class CQuoteComm;

namespace provider {

struct Source {
  COrvexGlobal* context = nullptr;
  CQuoteComm* comm = nullptr;  // null: nothing to read
};

Source current();

// The date (yyyymmdd) of a bar of period 0-11: minute periods (0-3, 7, 8)
// carry it packed with the minute, the others as the bar time.
int barDate(const AnalyData& bar, short period);

}  // namespace provider
}  // namespace Orvex
