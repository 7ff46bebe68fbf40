/*
 * Provides four grids that each show a supplied list of records as stock rows with extra columns
 * of their own. A list arrives through setPanelAttributeValue(), and SetDomain() turns it into
 * stocks for CReportGrid and a map of records by key. That map is filled before the base class
 * receives the rows, so that cells and sorting can find their records. FillCellData() lets the
 * base build a cell and then overwrites the grid's own columns, while the CompareExField()
 * overrides sort by the same records and leave other fields to the base.
 */
#include "quote/grid/list_grids.h"

#include <QLocale>

#include <cmath>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/grid/grid_cells.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

// Registration happens as a side effect of initialising these constants at program start. Nothing
// reads them afterwards, hence the maybe_unused. Each panel number must stay tied to its grid
// class.
[[maybe_unused]] const PanelMaker gpc = SetPanelMaker(61, &MakePanel<GpcGrid>);
[[maybe_unused]] const PanelMaker xqn = SetPanelMaker(58, &MakePanel<CXQNGrid>);
[[maybe_unused]] const PanelMaker jhjj = SetPanelMaker(59, &MakePanel<JHJJGrid>);
[[maybe_unused]] const PanelMaker ztzy = SetPanelMaker(60, &MakePanel<ZTZYGrid>);

using gridcells::fixed;

// The stocks of `records` in order (the invalid stock for keys the code
// list lacks) and the records by key, the later of one key kept.
template <class Record>
QVector<tagCodeWithMultiNames> stocksOf(const CStockPanel& panel, CQuoteComm* comm,
                                        const QVector<Record>& records,
                                        QMap<qint64, Record>& byKey) {
  // The map is a member of the grid and still holds the previous list.
  byKey.clear();
  QVector<tagCodeWithMultiNames> stocks;
  stocks.reserve(records.size());
  for (const Record& r : records) {
    tagCodeWithMultiNames stock = panel.context().invalidStock();
    if (comm)
      comm->GetStock(r.nkey, stock);
    // Appended even when the lookup failed, so row i always belongs to record i.
    stocks.append(stock);
    // A key that occurs twice gives two rows, but both then show and sort by the later record.
    byKey.insert(r.nkey, r);
  }
  return stocks;
}

// Returns a copy, or a value-initialised record for an unknown key, so the comparisons need no
// separate path for rows without a record.
template <class Record>
Record recordOf(const QMap<qint64, Record>& records, qint64 key) {
  Record zero{};
  return records.value(key, zero);
}

// yyyymmdd of a QuoteTime.
QString dateOf(int64_t t) { return QString::number(t / 1000000000LL); }

// Turns a fraction into percent text with two decimals and no sign: 0.0512 becomes 5.12. Callers
// that want the % append it.
QString percent(double fraction) { return fixed(fraction * 100, 2); }

void signCell(CReportGrid::CellData_t& c, const QString& text, double value) {
  c.text = text;
  c.colorKey = GetPriceColor(value, 0);
}

// "name(code)" coloured as a watch-list member where the set asks for it.
CReportGrid::CellData_t nameCell(CReportGrid& grid, CQuoteComm* comm,
                                 const tagCodeWithMultiNames& stock, CReportGrid::CellData_t c) {
  // The code may fill its array without a terminator, so its length is bounded by the array size.
  c.text = QStringLiteral("%1(%2)")
               .arg(GetStockNameByLocale(stock, QLocale()),
                    QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code))));
  // The watch list is asked only if the column set wants the colouring and a communicator exists;
  // otherwise the plain name colour is used.
  const bool watched = grid.columnSet().zxg && comm && comm->IsInZXG(stock.nkey, -1);
  c.colorKey = watched ? QStringLiteral("ZXGGRID") : QStringLiteral("GRIDNAME");
  c.fontKey = QStringLiteral("GridName");
  return c;
}

}  // namespace

// The strategy pool.

GpcGrid::GpcGrid(COrvexWidget* host) : CReportGrid(host) { m_selectFirstRow = true; }

// Reacts to attribute 6014 alone and ignores other ids.
void GpcGrid::setPanelAttributeValue(PanelAttibute id, const QVector<StrategyPool_listnKey>& value) {
  if (id == 6014)
    SetDomain(value);
}

void GpcGrid::SetDomain(const QVector<StrategyPool_listnKey>& records) {
  // Keeps the list as given, repeated keys included, which m_records cannot do.
  m_list = records;
  const QVector<tagCodeWithMultiNames> stocks = stocksOf(*this, communicator(), records, m_records);
  // Read before the base call. If the flag was clear it is cleared again afterwards, so setting a
  // list can never switch it on; if it was set, whatever the base leaves in it stands.
  const bool selectFirst = m_selectFirstRow;
  CReportGrid::SetDomain(stocks, 9600);
  if (!selectFirst)
    m_selectFirstRow = false;
}

// The base cell is built first and returned unchanged for a stock without a record, so the columns
// below only replace what they need to.
CReportGrid::CellData_t GpcGrid::FillCellData(const tagCodeWithMultiNames& stock, int row,
                                              RowData_t& data, int column) {
  CellData_t c = CReportGrid::FillCellData(stock, row, data, column);
  const auto found = m_records.constFind(stock.nkey);
  if (found == m_records.constEnd())
    return c;
  const StrategyPool_listnKey& r = *found;
  switch (GetColumn(column).id) {
    case 284:
      // Dividing by 1000000000 cuts off the nine time digits and leaves the date.
      c.text = dateOf(r.selecttime);
      c.colorKey = QStringLiteral("GRIDCODE");
      break;
    case 285: {
      // The selection price is coloured against the previous close, or against the settlement
      // price for futures that have a positive one.
      double ref = data.quote.preClosePrice;
      if (IsQHMarket(stock.setcode) && data.quote.settle > 0)
        ref = data.quote.settle;
      c.text = fixed(r.selectprice, data.precision);
      c.colorKey = GetPriceColor(r.selectprice, ref);
      break;
    }
    case 286: signCell(c, fixed(r.selectzaf * 100, 2), r.selectzaf); break;
    case 287:
      // Without a finite value the cell stays as the base class filled it.
      if (std::isfinite(r.fivedayszaf))
        signCell(c, fixed(r.fivedayszaf * 100, 2), r.fivedayszaf);
      break;
    default: break;
  }
  return c;
}

// Sorts by the record values behind the grid's own columns. A stock without a record takes part as
// a zero record.
int GpcGrid::CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                            short field) {
  const StrategyPool_listnKey ra = recordOf(m_records, a.nkey);
  const StrategyPool_listnKey rb = recordOf(m_records, b.nkey);
  const bool up = IsAscendSort();
  switch (field) {
    // A time with date and milliseconds has 17 digits, more than a double holds exactly, so times
    // a few milliseconds apart can tie and fall back to the code order.
    case 284: return CompareDouble(double(ra.selecttime), double(rb.selecttime), up);
    case 285: return ComparePrice(ra.selectprice, rb.selectprice, up);
    case 286: return CompareDouble(ra.selectzaf, rb.selectzaf, up);
    case 287: return CompareDouble(ra.fivedayszaf, rb.fivedayszaf, up);
    default: return CReportGrid::CompareExField(a, b, field);
  }
}

void GpcGrid::Sort() { CReportGrid::Sort(); }

// The new-high list.

CXQNGrid::CXQNGrid(COrvexWidget* host) : CReportGrid(host) { m_selectFirstRow = true; }

void CXQNGrid::setPanelAttributeValue(PanelAttibute id, const QVector<CXQNtagExnKey>& value) {
  if (id == 6009)
    SetDomain(value, 9200);
}

void CXQNGrid::SetDomain(const QVector<CXQNtagExnKey>& records, int domain) {
  const QVector<tagCodeWithMultiNames> stocks = stocksOf(*this, communicator(), records, m_records);
  // As in GpcGrid::SetDomain(), a flag that was clear before the base call is clear after it.
  const bool selectFirst = m_selectFirstRow;
  CReportGrid::SetDomain(stocks, domain);
  if (!selectFirst)
    m_selectFirstRow = false;
}

CReportGrid::CellData_t CXQNGrid::FillCellData(const tagCodeWithMultiNames& stock, int row,
                                               RowData_t& data, int column) {
  CellData_t c = CReportGrid::FillCellData(stock, row, data, column);
  const auto found = m_records.constFind(stock.nkey);
  if (found == m_records.constEnd())
    return c;
  switch (GetColumn(column).id) {
    case 341:
      c.text = QString::number(found->days);
      c.colorKey = QStringLiteral("GRIDVOLUME");
      break;
    // Columns 342 and 343 both read fex: at a precision of 2, a value of 0.25 shows as 25.00% here
    // and as 0.25 in the other.
    case 342:
      c.text = percent(found->fex) + QStringLiteral("%");
      c.colorKey = QStringLiteral("GRIDOTHER");
      break;
    case 343:
      c.text = fixed(found->fex, data.precision);
      c.colorKey = QStringLiteral("GRIDOTHER");
      break;
    case 344: return nameCell(*this, communicator(), stock, c);
    default: break;
  }
  return c;
}

int CXQNGrid::CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                             short field) {
  const CXQNtagExnKey ra = recordOf(m_records, a.nkey);
  const CXQNtagExnKey rb = recordOf(m_records, b.nkey);
  switch (field) {
    case 341: return CompareDouble(ra.days, rb.days, IsAscendSort());
    case 342:
    // Both columns are drawn from one value, so they share a sort key.
    case 343: return CompareDouble(ra.fex, rb.fex, IsAscendSort());
    default: return CReportGrid::CompareExField(a, b, field);
  }
}

// The call-auction list.

JHJJGrid::JHJJGrid(COrvexWidget* host) : CReportGrid(host) { m_selectFirstRow = false; }

// Two attributes feed this grid under different domains. There is one record map, so whichever
// list arrives last replaces the other.
void JHJJGrid::setPanelAttributeValue(PanelAttibute id, const QVector<JHJJtagExnKey>& value) {
  if (id == 6010)
    SetDomain(value, 9300);
  else if (id == 6011)
    SetDomain(value, 9302);
}

void JHJJGrid::SetDomain(const QVector<JHJJtagExnKey>& records, int domain) {
  const QVector<tagCodeWithMultiNames> stocks = stocksOf(*this, communicator(), records, m_records);
  // For domain 9300 the first stock is filled in and announced before the rows are handed over. An
  // empty list skips this, as first() needs an element.
  if (domain == 9300 && !stocks.isEmpty()) {
    fillStockData(stocks.first());
    notifyStockChanged(false);
  }
  // The constructor starts with the flag clear, and this keeps it clear through the base call.
  const bool selectFirst = m_selectFirstRow;
  CReportGrid::SetDomain(stocks, domain);
  if (!selectFirst)
    m_selectFirstRow = false;
}

CReportGrid::CellData_t JHJJGrid::FillCellData(const tagCodeWithMultiNames& stock, int row,
                                               RowData_t& data, int column) {
  CellData_t c = CReportGrid::FillCellData(stock, row, data, column);
  const auto found = m_records.constFind(stock.nkey);
  if (found == m_records.constEnd())
    return c;
  const int64_t t = found->selecttime;
  switch (GetColumn(column).id) {
    case 318: {
      // Pads to two digits with a zero, so 9 becomes 09.
      const auto two = [](int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
      // Each part cuts the time after its own two digits and subtracts everything before them.
      // With the last nine digits 093015000 this gives 09:30:15; the milliseconds are dropped.
      c.text = QStringLiteral("%1:%2:%3")
                   .arg(two(t / 10000000 - (t / 1000000000) * 100),
                        two(t / 100000 - (t / 10000000) * 100), two(t / 1000 - (t / 100000) * 100));
      c.colorKey = QStringLiteral("GRIDOTHER");
      break;
    }
    case 319: {
      static const char* const verdicts[] = {QT_TR_NOOP("多"), QT_TR_NOOP("空"), QT_TR_NOOP("混战")};
      // Under the default rounding mode 0.5 becomes 0, while 1.5 and 2.5 both become 2.
      const double v = std::nearbyint(found->fState);  // ties to even
      c.colorKey = QStringLiteral("GRIDOTHER");
      c.fontKey = QStringLiteral("Stock");
      // This test guards the array index: NaN and values outside 0 to 2 match nothing and leave
      // the base text, though the colour and font above have already been changed.
      if (v == 0 || v == 1 || v == 2)
        c.text = tr(verdicts[int(v)]);
      break;
    }
    case 344: return nameCell(*this, communicator(), stock, c);
    default: break;
  }
  return c;
}

// The limit-up list.

ZTZYGrid::ZTZYGrid(COrvexWidget* host) : CReportGrid(host) { m_selectFirstRow = true; }

// Only attribute 6012 is handled, always under domain 9400.
void ZTZYGrid::setPanelAttributeValue(PanelAttibute id, const QVector<ZTZYtagExnKey>& value) {
  if (id == 6012)
    SetDomain(value, 9400);
}

void ZTZYGrid::SetDomain(const QVector<ZTZYtagExnKey>& records, int domain) {
  const QVector<tagCodeWithMultiNames> stocks = stocksOf(*this, communicator(), records, m_records);
  // Unlike the other grids here, this one sets the flag anew for each list, whatever state the
  // previous one left it in.
  m_selectFirstRow = true;
  CReportGrid::SetDomain(stocks, domain);
}

CReportGrid::CellData_t ZTZYGrid::FillCellData(const tagCodeWithMultiNames& stock, int row,
                                               RowData_t& data, int column) {
  CellData_t c = CReportGrid::FillCellData(stock, row, data, column);
  const auto found = m_records.constFind(stock.nkey);
  if (found == m_records.constEnd())
    return c;
  const ZTZYtagExnKey& r = *found;
  switch (GetColumn(column).id) {
    case 320:
      c.text = fixed(r.selectprice, data.precision);
      c.colorKey = QStringLiteral("GRIDOTHER");
      break;
    // The text is scaled to percent, but the colour is judged on the raw fraction.
    case 321: signCell(c, percent(r.selectzaf) + QStringLiteral("%"), r.selectzaf); break;
    case 322:
      // A value that is not finite leaves the base cell untouched.
      if (std::isfinite(r.fivezaf))
        signCell(c, percent(r.fivezaf) + QStringLiteral("%"), r.fivezaf);
      break;
    case 323:
      c.text = dateOf(r.selecttime);
      c.colorKey = QStringLiteral("GRIDOTHER");
      break;
    default: break;
  }
  return c;
}

// Like the other grids, it compares a stock without a record as a zero record and passes unknown
// fields to the base class.
int ZTZYGrid::CompareExField(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b,
                             short field) {
  const ZTZYtagExnKey ra = recordOf(m_records, a.nkey);
  const ZTZYtagExnKey rb = recordOf(m_records, b.nkey);
  const bool up = IsAscendSort();
  switch (field) {
    case 320: return ComparePrice(ra.selectprice, rb.selectprice, up);
    case 321: return CompareDouble(ra.selectzaf, rb.selectzaf, up);
    case 322: return CompareDouble(ra.fivezaf, rb.fivezaf, up);
    case 323:
      return CompareDouble(double(ra.selecttime % 1000000000LL), double(rb.selecttime % 1000000000LL), up);
    default: return CReportGrid::CompareExField(a, b, field);
  }
}

}  // namespace Orvex
