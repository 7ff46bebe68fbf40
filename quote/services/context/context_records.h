#pragma once
// Records the context holds for the panels.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>

namespace Orvex {

// The cost-distribution record: written by the K-line chart for the bar
// under its cursor, read by the chip-distribution panel. Its fields belong
// to those panels; the context only holds it (zero until written).
struct CostDistributionInfo {
  AnalyData* bars = nullptr;  // the chart's bars, owned by the chart
  int barCount = 0;
  int period = 0;
  int bar = 0;     // the bar under the cursor
  int value = 0;   // the cursor's y
  int closeY = 0;  // y of that bar's close
  int lowY = 0;    // y of the lowest price of the price area
  int highY = 0;   // y of the highest price
  double price = 0;
  double highest = 0;
  double lowest = 0;
  tagCodeWithMultiNames stock = invalidStockRecord();
  bool mouseCross = false;
  bool keyboardCross = false;
  // The intraday chart's session: dates (yyyymmdd) and minutes of day.
  int startDate = 0;
  int endDate = 0;
  int startMinute = 0;
  int endMinute = 0;
  int finalCounter = 0;
};

}  // namespace Orvex
