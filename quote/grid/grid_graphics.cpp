// Cells drawn as graphics instead of text: proportion bars, the grade
// badge, the band with two markers and the graded-fund asterisks, with the
// fund facts behind them.
#include <QDate>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/comm/quote_comm.h"
#include "quote/grid/grid_cells.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Used as an upper limit for the bar's height, not as a fixed height; see barRect for cells lower
// than this.
constexpr int kBarHeight = 16;
constexpr int kAlignCentre = Qt::AlignHCenter | Qt::AlignVCenter;
// The graded-fund record names its related codes as 33-byte code records
// from its start: first, second, third.
constexpr int kFundCodeSize = 33;

// The cell less `left` and `right`, vertically centred and at most 16 px high.
QRectF barRect(QRectF cell, double left, double right) {
  // A 24 px cell gives 12 - 8 = 4, so 4 px go at top and bottom and 16 px remain. A 12 px cell
  // gives -2, which is raised to 0: the bar then takes the cell's 12 px instead of growing beyond
  // it.
  const double v = std::max(0.0, cell.height() / 2 - kBarHeight / 2);
  return cell.adjusted(left, v, -right, -v);
}

// Lays the segments side by side from the bar's left edge, each `ratio * width` wide. With a width
// of 100, ratios 0.25 and 0.5 cover 0 to 25 and 25 to 75, and the background shows in the rest.
// Nothing here limits the sum, so callers must pass ratios that total at most 1.
void drawSegments(OrvexSkin::CSkinImplement& skin, QPainter& painter, const QRectF& bar, double width,
                  const QVector<CReportGrid::BarInfo_t>& bars) {
  double x = bar.left();
  for (const CReportGrid::BarInfo_t& segment : bars) {
    const QRectF part(x, bar.top(), segment.ratio * width, bar.height());
    skin.fillRect(painter, part, segment.colorKey);
    if (!segment.text.isEmpty())
      skin.drawText(painter, part, kAlignCentre, QStringLiteral("STBLACK"), QStringLiteral("GridText"),
                    segment.text);
    x = part.right();
  }
}

}  // namespace

void CReportGrid::DrawNothing(QPainter&, int, int) {}

void CReportGrid::DrawMineIcon(QPainter&, int, int, int) {}

void CReportGrid::DrawBar(QPainter& painter, int row, int column, QString backgroundKey,
                          QVector<BarInfo_t> bars) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QRectF bar = barRect(GetCellRect(row, column), 4, 4);
  skin.fillRect(painter, bar, backgroundKey);
  // The segments share a whole number of pixels while the background keeps the full width: in a
  // bar of 100.6 px they divide 100.
  drawSegments(skin, painter, bar, std::trunc(bar.width()), bars);
}

void CReportGrid::DrawBarZf(QPainter& painter, int row, int column, QString backgroundKey,
                            QVector<BarInfo_t> bars, QString valueText) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  // The 80 px kept free on the right hold the value text: a 10 px gap and then 70 px for the text
  // itself.
  const QRectF bar = barRect(GetCellRect(row, column), 10, 80);
  skin.fillRect(painter, bar, backgroundKey);
  drawSegments(skin, painter, bar, bar.width(), bars);
  // Beside the bar and centred on its height: the font's text box is
  // taller than the bar.
  const QRectF beside(bar.right() + 10, bar.top(), GetCellRect(row, column).right() - bar.right() - 10, bar.height());
  skin.drawText(painter, beside, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("IKGRIDOTHER"),
                QStringLiteral("GridPrice"), valueText);
}

void CReportGrid::DrawPjLevel(QPainter& painter, int row, int column, double score) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QRectF cell = GetCellRect(row, column);
  const double side = cell.height() - 4;
  // The badge is a square with 2 px free above and below, so a 24 px cell gets a 20 px badge,
  // centred across the column whatever its width.
  const QRectF badge(cell.center().x() - side / 2, cell.top() + 2, side, side);
  skin.drawImage(painter, badge, QStringLiteral("sfInfoScore"));
  skin.drawText(painter, badge, kAlignCentre, QStringLiteral("StockDiagPjColor"), QStringLiteral("StockText"),
                GetPJ(score));
}

void CReportGrid::DrawPjBar(QPainter& painter, int row, int column, double first, double second) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  const QRectF band = GetCellRect(row, column).adjusted(5, 5, -5, -5);
  skin.drawImage(painter, band, QStringLiteral("sdBand"));
  // Turns a percentage into a 4 px wide marker whose left edge stands at that share of the band.
  // Values outside 0 to 100 stick to the ends. At 100 the marker starts on the band's right edge
  // and still fits into the 5 px margin left around the band.
  const auto marker = [&band](double percent) {
    return QRectF(band.left() + band.width() * qBound(0.0, percent, 100.0) / 100, band.top(), 4, band.height());
  };
  skin.drawImage(painter, marker(first), QStringLiteral("sdBar1"));
  skin.drawImage(painter, marker(second), QStringLiteral("sdBar2"));
}

void CReportGrid::DrawFundTip(QPainter& painter, int row, int column) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  QRectF r = GetCellRect(row, column);
  // Moves the top down by a quarter of the cell's height, which centres the asterisks lower. A top
  // of 100.5 and a height of 24 give 100 + 6 = 106.
  r.setTop(std::trunc(std::trunc(r.top()) + r.height() / 4));
  const int f = FundLimitUpDown(row);
  const int z = Zhejia(row);
  QStringList keys;
  // Either related code at its upper limit gives this asterisk, and both together still give only
  // one. The order of these tests is the order on screen, from left to right.
  if (f & (0x1000 | 0x10))
    keys << QStringLiteral("STRED");
  if (f & (0x100 | 0x1))
    keys << QStringLiteral("STGREEN");
  if (z & 0x1)
    keys << QStringLiteral("STGB");
  if (z & 0x10)
    keys << QStringLiteral("STRB");
  if (z & 0x100)
    keys << QStringLiteral("STRG");
  for (const QString& key : qAsConst(keys)) {
    skin.drawText(painter, r, Qt::AlignLeft | Qt::AlignVCenter, key, QStringLiteral("GridText"),
                  QStringLiteral("*"));
    r.setLeft(r.left() + 5);
  }
}

// Resolves one of the related codes of a row counted from the top of the page. True also tells the
// caller that the row index is valid and that the communicator exists; Zhejia and FundLimitUpDown
// use both without checking again.
bool CReportGrid::fundCode(int row, int which, tagCodeWithMultiNames& out) {
  const int index = GetFirstVisibleRow() + row;
  if (index < 0 || index >= m_rows.size())
    return false;
  const FundBCode* record = GetFundBCode(m_rows[index]);
  CQuoteComm* comm = communicator();
  if (!record || !comm)
    return false;
  tagCode code{};
  // For `which` 2 the copy starts at byte 66. The terminator set afterwards keeps a code that
  // fills its whole field from being read past its end.
  std::memcpy(&code, record->bytes + which * kFundCodeSize, sizeof code);
  code.code[sizeof code.code - 1] = '\0';
  return comm->GetStock(CQuoteComm::GetNKey(code), out);
}

int CReportGrid::FundLimitUpDown(int row) {
  CQuoteComm* comm = communicator();
  int bits = 0;
  const auto limits = [&](int which, int up, int down) {
    tagCodeWithMultiNames stock{};
    CurrStockDataEx q{};
    // A quote without a price is left out: a price of 0 would equal limit prices that are also 0
    // and set both bits.
    if (!fundCode(row, which, stock) || !comm->GetCurrStockDataEx(stock.nkey, q) || q.nowPrice <= 0)
      return;
    if (IsEquals(q.nowPrice, q.limitUpPrice))
      bits |= up;
    if (IsEquals(q.nowPrice, q.limitDownPrice))
      bits |= down;
  };
  // The third code uses the two upper flags and the first code the two lower ones. DrawFundTip and
  // FundTip test the same values.
  limits(2, 0x1000, 0x100);
  limits(0, 0x10, 0x1);
  return bits;
}

// Collects the row's warnings as the flags 0x1, 0x10 and 0x100. The first related code must
// resolve, and a field that is absent sets no flag.
int CReportGrid::Zhejia(int row) {
  tagCodeWithMultiNames related{};
  if (!fundCode(row, 0, related))
    return 0;
  const RowData_t& data = m_rowData[m_rows[GetFirstVisibleRow() + row].nkey];
  int bits = 0;
  if (const char* p = GetFieldData(data, 186); p && gridcells::read<float>(p) <= 0.1f)
    bits |= 0x10;
  if (const char* p = GetFieldData(data, 187); p && gridcells::read<float>(p) <= 0.1f)
    bits |= 0x1;
  if (const char* p = GetFieldData(data, 202)) {
    // Splits a yyyymmdd number: 20240131 gives 2024, 1 and 31. A value of 0 makes an invalid date,
    // which the check below leaves out.
    const auto date = [](int v) { return QDate(v / 10000, v / 100 % 100, v % 100); };
    const QDate server = date(communicator()->GetServerDate());
    const QDate due = date(gridcells::read<int32_t>(p));
    if (server.isValid() && due.isValid() && server.daysTo(due) < 4)
      bits |= 0x100;
  }
  return bits;
}

// Builds one text, not a list: each match replaces the one before, so later table entries win and
// a price limit hides a net value warning. Without flags the result is a null string.
QString CReportGrid::FundTip(int row) {
  const int z = Zhejia(row);
  const int f = FundLimitUpDown(row);
  if (!z && !f)
    return QString();
  const RowData_t& data = m_rowData[m_rows[GetFirstVisibleRow() + row].nkey];
  const auto named = [&](int which, tagCodeWithMultiNames& stock) { return fundCode(row, which, stock); };
  // The field holds ten-thousandths, so 10235 becomes 1.0235. An absent field shows as 0.0000.
  const auto value = [&](short field) {
    const char* p = GetFieldData(data, field);
    return QString::number(p ? gridcells::read<uint16_t>(p) / 10000.0 : 0.0, 'f', 4);
  };
  const auto code = [](const tagCodeWithMultiNames& s) {
    return QString::fromLatin1(s.code, int(qstrnlen(s.code, sizeof s.code)));
  };
  QString text;
  tagCodeWithMultiNames s{};
  const struct { bool on; int which; const char* format; short field; } nav[] = {
      {bool(z & 0x1), 0, QT_TR_NOOP("%1  %2  估算净值:%3  即将下折  请注意风险"), 164},
      {bool(z & 0x10), 1, QT_TR_NOOP("%1  %2  估算净值:%3  即将上折  请注意风险"), 172},
      {bool(z & 0x100), 2, QT_TR_NOOP("%1  %2  估算净值:%3  即将定折  请注意风险"), 180}};
  for (const auto& c : nav)
    if (c.on && named(c.which, s))
      text = tr(c.format).arg(GetStockNameByLocale(s, QLocale()), code(s), value(c.field));
  const struct { int bit; int which; const char* format; } limit[] = {
      {0x1000, 2, QT_TR_NOOP("%1  %2  现价:%3  涨幅: %4% 已涨停  请注意风险")},
      {0x100, 2, QT_TR_NOOP("%1  %2  现价:%3  涨幅: %4% 已跌停  请注意风险")},
      {0x10, 0, QT_TR_NOOP("%1  %2  现价:%3  涨幅: %4% 已涨停  请注意风险")},
      {0x1, 0, QT_TR_NOOP("%1  %2  现价:%3  涨幅: %4% 已跌停  请注意风险")}};
  for (const auto& c : limit) {
    CurrStockDataEx q{};
    if (!(f & c.bit) || !named(c.which, s) || !communicator()->GetCurrStockDataEx(s.nkey, q))
      continue;
    const double rise = q.preClosePrice > 0 ? (q.nowPrice - q.preClosePrice) * 100 / q.preClosePrice : 0;
    // All four texts go into one arg call, so a percent sign with a digit inside a stock name is
    // not taken for a later placeholder.
    text = tr(c.format).arg(GetStockNameByLocale(s, QLocale()), code(s), QString::number(q.nowPrice, 'f', 3),
                            QString::number(rise, 'f', 2));
  }
  return text;
}

}  // namespace Orvex
