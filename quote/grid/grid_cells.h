#pragma once
// What the field catalogue's two halves (grid_fields.cpp, the snapshot and
// base-data fields; grid_fields_ex.cpp, the extended fields) share: the
// derived facts of a row and the number texts. Internal to the grid.

#include <QString>

#include "quote/grid/report_grid.h"

namespace Orvex::gridcells {

using Cell = CReportGrid::CellData_t;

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
