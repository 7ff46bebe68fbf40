#pragma once
// What the field catalogue's two halves (grid_fields.cpp, the snapshot and
// base-data fields; grid_fields_ex.cpp, the extended fields) and the row
// comparisons (grid_sort.cpp) share: reading records, the derived facts of
// a row and the number texts. Internal to the grid.

#include <QString>

#include <cstring>

#include "quote/grid/report_grid.h"

namespace Orvex::gridcells {

using Cell = CReportGrid::CellData_t;

// A little-endian T at `at` (records and extended bytes are unaligned).
template <typename T>
T read(const char* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// Base value k (0-33) of a base-data record: a float, or an int for 2 and 3.
inline float baseValue(const BaseInfo& base, int k) { return read<float>(base.values + 4 * k); }
inline int32_t baseInt(const BaseInfo& base, int k) { return read<int32_t>(base.values + 4 * k); }

// An amount as the market states it: x 10000 on markets 5 and 6, x 100 on 4.
inline double marketAmount(double amount, short market) {
  return amount * (market == 5 || market == 6 ? 10000 : market == 4 ? 100 : 1);
}

// Fixed notation with `decimals` digits (0 to 10); "--" for NaN and
// infinities, which a quotient without a guard can give.
QString fixed(double v, int decimals);
// The text and the colour by the value's sign.
void setBySign(Cell& c, double v, int decimals);

// The values a cell derives from its row before formatting.
struct Facts {
  const tagCodeWithMultiNames& stock;
  const CurrStockDataEx& q;
  int decimals;
  bool suspended;
  bool index;
  double ref;  // previous close; a futures market's previous settlement when above 0
  double now;  // GetNowPrice
  static Facts of(const tagCodeWithMultiNames& stock, const CReportGrid::RowData_t& data);
  // Before the first trade, a non-index whose best bid and ask are the same
  // non-zero price (the auction's matched price).
  bool auctionMatched() const;
};

}  // namespace Orvex::gridcells
