// The two-column layouts of the main quote board: the default one and
// those of skin stock-info styles 1 (QVR), 2 (WBN) and 3 (YRK).
#include <QDateTime>
#include <QPainter>

#include <cmath>

#include "quote/boards/board_cells.h"
#include "quote/boards/pk_panel.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/period.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/hash_helpers.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kLevel = QStringLiteral("LEVEL");
const QString kTxt = QStringLiteral("PanKouTxt");
const QString kVolume = QStringLiteral("PanKouVolume");
const QString kUp = QStringLiteral("UP");
const QString kDown = QStringLiteral("DOWN");

// The draw methods format their values before the dash is decided, so nan or inf may pass through
// here; textIn then drops that text.
QString fixed2(double v) { return QString::number(v, 'f', 2); }
QString percentText(double v) { return QStringLiteral("%1%").arg(v, 0, 'f', 2, QLatin1Char(' ')); }
// Zero, not a number or infinite: shown as the dash.
bool missing(double v) { return !std::isfinite(v) || IsDoubleZero(v); }

// The cells of one two-column layout.
class Columns {
 public:
  Columns(BoardCells& cells, const QRectF& panel, double margin)
      : cells_(cells), panel_(panel), margin_(margin) {}

  QRectF at(int row, bool right) const { return BoardCells::twoColumn(panel_, margin_, row, right); }
  // A price row: the dash in "LEVEL".
  void price(int row, bool right, const QString& label, bool dash, double value, const QString& color,
             bool percent = false) {
    // The label is drawn even when the value is missing. A value that is not finite falls back to
    // the dash on its own, so a change percent over a zero reference needs no test at the call.
    const QRectF c = label_(row, right, label);
    if (dash || !std::isfinite(value))
      cells_.dash(c, kLevel, kAlignRight);
    else
      cells_.price(c, value, color, kAlignRight, percent, percent ? 2 : -1);
  }
  // Unlike price(), this can't see a bad number, because the value arrives as text: the caller's
  // dash flag must cover nan and infinity.
  void text(int row, bool right, const QString& label, bool dash, const QString& dashColor,
            const QString& value, const QString& color) {
    textIn(label_(row, right, label), dash, dashColor, value, color);
  }
  // One item over the whole row: the label left, the value at the right edge.
  void wide(int row, const QString& label, bool dash, const QString& value, const QString& color) {
    cells_.label(at(row, false), label);
    textIn(at(row, true), dash, kTxt, value, color);
  }

 private:
  QRectF label_(int row, bool right, const QString& label) {
    const QRectF c = at(row, right);
    cells_.label(c, label);
    return c;
  }
  void textIn(const QRectF& c, bool dash, const QString& dashColor, const QString& value,
              const QString& color) {
    if (dash)
      cells_.dash(c, dashColor, kAlignRight);
    else
      cells_.text(c, value, color, kAlignRight);
  }

  BoardCells& cells_;
  QRectF panel_;
  double margin_;
};

// The report's month count picks the period label: 3 gives 收益㈠, 12 gives 收益㈣, and a count such as
// 0 gives the plain label.
QString earningsLabel(float months) {
  switch (double2int(months)) {
    case 3:
      return CPTPKPanel::tr("收益㈠");
    case 6:
      return CPTPKPanel::tr("收益㈡");
    case 9:
      return CPTPKPanel::tr("收益㈢");
    case 12:
      return CPTPKPanel::tr("收益㈣");
    default:
      return CPTPKPanel::tr("收益");
  }
}

// Last price over the yearly earnings per share (the divisor in single
// precision).
double dynamicPE(double last, const BaseInfo& b) {
  // Scales the profit to twelve months, then divides by the shares. Profit 3000 over 3 months with
  // totalShares 1000 gives 12000 / 10000 = 1.2 per share, so a last price of 24 yields 20. Zero
  // earnings make the result infinite or nan, which the callers turn into a dash.
  const float perShare = (b.netProfit() * 12 / b.reportMonths()) / (b.totalShares() * 10);
  return last / double(perShare);
}

// dy counts from the panel's top; at 20 pixels a row, 100 falls under row 4 and 160 under row 7.
void separator(OrvexSkin::CSkinImplement& skin, QPainter& painter, const QRectF& panel, double dy) {
  skin.drawLine(painter, QStringLiteral("AXIS"), QPointF(panel.x(), panel.y() + dy),
                QPointF(panel.x() + panel.width(), panel.y() + dy), Qt::SolidLine, 1.0);
}

// The first three rows that the default, QVR and WBN layouts share: last
// price and open, change and high, change percent and low.
void priceRows(Columns& c, const CurrStockDataEx& s, bool closed, double ref, double last, double change,
               const QString& lastLabel, const QString& openLabel) {
  // Last price, change and percent share one colour, from last against ref, and turn to dashes
  // together when closed is set. Open, high and low ignore closed and are dashed by their own
  // zero. With ref 10 and last 10.5 the rows show 0.5 and 5.00%.
  const QString lastColor = GetPriceColor(last, ref);
  c.price(0, false, lastLabel, closed, last, lastColor);
  c.price(0, true, openLabel, IsDoubleZero(s.openPrice), s.openPrice, GetPriceColor(s.openPrice, ref));
  c.price(1, false, CPTPKPanel::tr("涨跌"), closed, change, lastColor);
  c.price(1, true, CPTPKPanel::tr("最高"), IsDoubleZero(s.highPrice), s.highPrice, GetPriceColor(s.highPrice, ref));
  c.price(2, false, CPTPKPanel::tr("涨幅"), closed, change / ref * 100, lastColor, true);
  c.price(2, true, CPTPKPanel::tr("最低"), IsDoubleZero(s.lowPrice), s.lowPrice, GetPriceColor(s.lowPrice, ref));
}


// Limit-up and limit-down prices on one row; none for kinds without limits.
void limitRow(Columns& c, int row, const CurrStockDataEx& s, bool noLimits) {
  // The callers differ: the default layout passes true for bonds, repos and convertibles, WBN and
  // YRK for bonds alone.
  c.price(row, false, CPTPKPanel::tr("涨停"), IsDoubleZero(s.limitUpPrice) || noLimits, s.limitUpPrice, kUp);
  c.price(row, true, CPTPKPanel::tr("跌停"), IsDoubleZero(s.limitDownPrice) || noLimits, s.limitDownPrice, kDown);
}

// Volume bought at the ask (outside) and sold at the bid (inside).
void outsideInsideRow(Columns& c, int row, const CurrStockDataEx& s) {
  c.text(row, false, CPTPKPanel::tr("外盘"), IsDoubleZero(s.outSide), kTxt, MakeVol2(s.outSide), kUp);
  c.text(row, true, CPTPKPanel::tr("内盘"), IsDoubleZero(s.inSide), kTxt, MakeVol2(s.inSide), kDown);
}

}  // namespace

// Futures outside market 2 are measured against the settlement price, everything else against the
// previous close. Colours, change and amplitude in the two-column layouts derive from this value,
// so they agree with one another.
double CPTPKPanel::referencePrice() const {
  return isFutures_ && stock_.setcode != 2 ? snapshot_.settle : snapshot_.preClosePrice;
}

double CPTPKPanel::lastPrice(double reference) const {
  // While nowPrice is zero the first bid price stands in: bid 9.8 against a reference of 10 shows
  // -0.2. With no bid either, the reference is returned and the change becomes 0.
  if (!IsDoubleZero(snapshot_.nowPrice))
    return snapshot_.nowPrice;
  if (!IsDoubleZero(snapshot_.buyPriceArray[0]))
    return snapshot_.buyPriceArray[0];
  return reference;
}

bool CPTPKPanel::volumeRatio(double& ratio) const {
  CQuoteComm* comm = communicator();
  if (!comm || stkInfo_.volBase == 0)
    return false;
  // The minute of the day comes from the server's time, not this machine's clock: 9:35 is 9 * 60 +
  // 35 = 575.
  const QTime clock = QDateTime::fromSecsSinceEpoch(comm->GetServerTime()).time();
  const short minute = short(clock.hour() * 60 + clock.minute());
  const short index = short(comm->GetMinuteIdxByMarket(stock_, PERIOD_MIN1, minute));
  // No trading sections known: no ratio rather than a division by zero.
  if (index < 0)
    return false;
  // The index starts at 0, so index + 1 minutes have run. A volume of 12000 at index 29 is 400 a
  // minute; with volBase 200 the ratio is 2.0. The cast to float keeps the division from being
  // done in whole numbers.
  ratio = snapshot_.volume / float(index + 1) / stkInfo_.volBase;
  return std::isfinite(ratio);
}

// States when turnover() has a meaning. The draw methods call turnover() even when this is false,
// but the dash then hides the result.
bool CPTPKPanel::turnoverShown() const {
  return IsHasCw(stockType_) && !IsLessZero(baseInfo_.circulatingA()) && snapshot_.volume != 0 &&
         stkInfo_.unit > 0;
}

// circulatingA counts in units of 10000 shares, so dividing by it and by 100 gives a percentage.
// unit 100, volume 50000 and circulatingA 100000 make 5000000 / 100000 / 100 = 0.5.
double CPTPKPanel::turnover() const {
  return stkInfo_.unit * snapshot_.volume / baseInfo_.circulatingA() / 100;
}

// Fills ten rows, 0 to 9. Without a skin it returns early and layoutBottom_ keeps its former
// value.
void CPTPKPanel::DrawBaseInfo(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  BoardCells cells(*skin, painter, stkInfo_.precise);
  Columns c(cells, *this, 5);
  const CurrStockDataEx& s = snapshot_;
  const BaseInfo& b = baseInfo_;
  const double ref = referencePrice();
  const double last = lastPrice(ref);
  // Prices that IsEquals treats as the same give an exact 0, so no rounding rest is shown as a
  // change.
  const double change = IsEquals(last, ref) ? 0 : last - ref;
  const bool cw = IsHasCw(stockType_);

  priceRows(c, s, closed_, ref, last, change, tr("最新"), tr("开盘"));
  // The day's range in percent of the reference: high 10.5, low 9.8 and ref 10 give 7.00. A zero
  // ref makes it infinite or nan, hence the isfinite test in the dash condition.
  const double amplitude = (s.highPrice - s.lowPrice) * 100 / ref;
  c.text(3, false, tr("振幅"), closed_ || IsEquals(s.highPrice, s.lowPrice) || !std::isfinite(amplitude),
         kTxt, percentText(amplitude), kVolume);
  double ratio = 0;
  // closed_ is tested first, so a closed board does not ask the communicator. A ratio of exactly 1
  // takes the kDown colour.
  const bool hasRatio = !closed_ && volumeRatio(ratio);
  c.text(3, true, tr("量比"), !hasRatio, kTxt, fixed2(ratio), ratio > 1.0 ? kUp : kDown);
  c.text(4, false, tr("总手"), closed_, kTxt, MakeVol2(s.volume), kVolume);
  c.text(4, true, tr("换手"), !(hasBaseInfo_ && turnoverShown()), kTxt, percentText(turnover()), kVolume);
  c.text(5, false, tr("金额"), closed_, QStringLiteral("PanKouVol"), MakeVol2(s.amount),
         QStringLiteral("PankouZJE"));
  const double pb = double(float(b.netProfit() / b.shareholdersEquity())) * 100;
  c.text(5, true, tr("市净"), !hasBaseInfo_ || b.shareholdersEquity() < 0.1 || IsLessZero(pb), kTxt,
         fixed2(pb), kTxt);
  // Earnings for the report period as it stands, not scaled to a year as in dynamicPE(): profit
  // 3000 with totalShares 1000 gives 0.30. The label names the months covered.
  const float eps = b.netProfit() / (b.totalShares() * 10);
  c.text(6, false, earningsLabel(b.reportMonths()),
         !hasBaseInfo_ || IsLessZero(b.totalShares()) || IsLessZero(eps), kTxt, fixed2(eps), kTxt);
  const double pe = dynamicPE(last, b);
  c.text(6, true, tr("市盈(动)"), !(hasBaseInfo_ && cw && !std::isnan(pe) && !IsLessZero(pe)) || std::isinf(pe),
         kTxt, fixed2(pe), kTxt);
  // totalShares is in units of 10000 shares, hence the factor: 1000 at a price of 24 is 240000000.
  // last may be the bid or the reference, so a value can show before the first trade.
  c.text(7, false, tr("总值"), IsLessZero(b.totalShares()), kTxt,
         MakeJE(b.totalShares() * last * 10000), kVolume);
  c.text(7, true, tr("流通"), !(hasBaseInfo_ && cw && !IsLessZero(b.circulatingA())), kTxt,
         MakeJE(last * b.circulatingA() * 10000), kVolume);
  const bool noLimits = isBond_ || isRepo_ || isConvertible_;
  limitRow(c, 8, s, noLimits);
  outsideInsideRow(c, 9, s);
  // Ten rows of 20 pixels. DrawBaseInfoKcb() starts its strip at this height, so a row added or
  // removed must change the number too.
  layoutBottom_ = int(y() + 200);
}

// Fills eight rows, with share counts where the default layout has market values. hasBaseInfo_ is
// not consulted: rows that need base data are dashed by the figures themselves.
void CPTPKPanel::DrawBaseInfo_QVR(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  BoardCells cells(*skin, painter, stkInfo_.precise);
  Columns c(cells, *this, 5);
  const CurrStockDataEx& s = snapshot_;
  const BaseInfo& b = baseInfo_;
  const double ref = referencePrice();
  const double last = lastPrice(ref);
  const double change = IsEquals(last, ref) ? 0 : last - ref;

  priceRows(c, s, closed_, ref, last, change, tr("现价"), tr("今开"));
  c.text(3, false, tr("总量"), closed_, kTxt, MakeVol2(s.volume), kVolume);
  double ratio = 0;
  const bool hasRatio = !closed_ && volumeRatio(ratio);
  c.text(3, true, tr("量比"), !hasRatio, kTxt, fixed2(ratio), ratio > 1.0 ? kUp : kDown);
  outsideInsideRow(c, 4, s);
  separator(*skin, painter, *this, 100);
  c.text(5, false, tr("换手"), !turnoverShown(), kTxt, percentText(turnover()), kTxt);
  c.text(5, true, tr("股本"), IsLessZero(b.totalShares()), kTxt, MakeJE(double(b.totalShares()) * 10000), kTxt);
  // Positive equity is divided by the shares: 50000 with totalShares 1000 gives 5.00. Equity of
  // exactly 0 falls back to the reported netAssetsPerShare, and negative equity shows the dash.
  const float assets = b.shareholdersEquity();
  const float perShare = assets > 0 ? assets / (b.totalShares() * 10) : b.netAssetsPerShare();
  c.text(6, false, tr("净资"), assets < 0 || IsDoubleZero(b.totalShares()), kTxt, fixed2(perShare), kTxt);
  c.text(6, true, tr("流通"), !IsHasCw(stockType_) || IsLessZero(b.circulatingA()), kTxt,
         MakeJE(double(b.circulatingA()) * 10000), kTxt);
  const float eps = b.netProfit() / (b.totalShares() * 10);
  c.text(7, false, earningsLabel(b.reportMonths()), IsLessZero(b.totalShares()) || IsLessZero(eps), kTxt,
         fixed2(eps), kTxt);
  c.text(7, true, tr("PE(动)"), missing(s.dynamicPE), kTxt, fixed2(s.dynamicPE), kTxt);
  layoutBottom_ = int(y() + 160);
}

void CPTPKPanel::DrawBaseInfo_WBN(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  BoardCells cells(*skin, painter, stkInfo_.precise);
  Columns c(cells, *this, 2);
  const CurrStockDataEx& s = snapshot_;
  const BaseInfo& b = baseInfo_;
  const double ref = referencePrice();
  const double last = lastPrice(ref);
  const double change = last - ref;
  const bool cw = IsHasCw(stockType_);

  priceRows(c, s, closed_, ref, last, change, tr("最新"), tr("开盘"));
  const double amplitude = (s.highPrice - s.lowPrice) * 100 / ref;
  c.text(3, false, tr("振幅"), closed_ || IsEquals(s.highPrice, s.lowPrice) || !std::isfinite(amplitude),
         kTxt, percentText(amplitude), kVolume);
  double ratio = 0;
  const bool hasRatio = !closed_ && volumeRatio(ratio);
  c.text(3, true, tr("量比"), !hasRatio, kTxt, fixed2(ratio), ratio > 1.0 ? kUp : kDown);
  c.text(4, false, tr("总手"), closed_, kTxt, MakeVol2(s.volume), kVolume);
  c.text(4, true, tr("换手"), !turnoverShown(), kTxt, percentText(turnover()), kVolume);
  c.text(5, false, tr("金额"), closed_, QStringLiteral("PanKouVol"), MakeVol2(s.amount),
         QStringLiteral("PankouZJE"));
  c.text(5, true, tr("换手(实)"), !turnoverShown(), kTxt, percentText(turnover()), kVolume);
  c.text(6, false, tr("市盈(静)"), missing(s.dynamicPE), kTxt, fixed2(s.dynamicPE), kTxt);
  // missing() catches zero, nan and infinity but lets negative values through, so a loss appears
  // as a negative figure here, as in YRK.
  const double pe = dynamicPE(last, b);
  c.text(6, true, tr("市盈(动)"), !cw || missing(pe), kTxt, fixed2(pe), kTxt);
  c.text(7, false, tr("总值"), IsDoubleZero(b.totalShares()), kTxt, MakeJE(b.totalShares() * last * 10000),
         kVolume);
  c.text(7, true, tr("流通"), !cw || IsDoubleZero(b.circulatingA()), kTxt,
         MakeJE(last * b.circulatingA() * 10000), kVolume);
  limitRow(c, 8, s, isBond_);
  outsideInsideRow(c, 9, s);
  layoutBottom_ = int(y() + 200);
}

// Draws its own price rows instead of calling priceRows(), because average price and turnover take
// right-hand cells there and push open, high and low down by two rows.
void CPTPKPanel::DrawBaseInfo_YRK(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  BoardCells cells(*skin, painter, stkInfo_.precise);
  Columns c(cells, *this, 2);
  const CurrStockDataEx& s = snapshot_;
  const BaseInfo& b = baseInfo_;
  const double ref = referencePrice();
  const double last = lastPrice(ref);
  const double change = last - ref;
  const QString lastColor = GetPriceColor(last, ref);
  const bool cw = IsHasCw(stockType_);
  const double average = cal_averagetmp(stock_.setcode, stock_.code, s, stkInfo_.unit);

  c.price(0, false, tr("最新"), closed_, last, lastColor);
  c.price(0, true, tr("均价"), closed_ || IsDoubleZero(average), average, GetPriceColor(average, ref));
  c.price(1, false, tr("涨跌"), closed_, change, lastColor);
  c.text(1, true, tr("换手"), !turnoverShown(), kTxt, percentText(turnover()), kVolume);
  c.price(2, false, tr("涨幅"), closed_, change / ref * 100, lastColor, true);
  c.price(2, true, tr("今开"), IsDoubleZero(s.openPrice), s.openPrice, GetPriceColor(s.openPrice, ref));
  c.text(3, false, tr("总手"), closed_, kTxt, MakeVol2(s.volume), kVolume);
  c.price(3, true, tr("最高"), IsDoubleZero(s.highPrice), s.highPrice, GetPriceColor(s.highPrice, ref));
  c.text(4, false, tr("现手"), closed_, kTxt, MakeVol2(s.nowVol), kTxt);
  c.price(4, true, tr("最低"), IsDoubleZero(s.lowPrice), s.lowPrice, GetPriceColor(s.lowPrice, ref));
  c.text(5, false, tr("总额"), closed_, kTxt, MakeVol2(s.amount), QStringLiteral("PankouZJE"));
  double ratio = 0;
  const bool hasRatio = !closed_ && volumeRatio(ratio);
  c.text(5, true, tr("量比"), !hasRatio, kTxt, fixed2(ratio), ratio > 1.0 ? kUp : kDown);
  limitRow(c, 6, s, isBond_);
  c.text(7, false, tr("内盘"), IsDoubleZero(s.inSide), kTxt, MakeVol2(s.inSide), kDown);
  c.text(7, true, tr("外盘"), IsDoubleZero(s.outSide), kTxt, MakeVol2(s.outSide), kUp);
  separator(*skin, painter, *this, 160);
  const double pe = dynamicPE(last, b);
  c.text(8, false, tr("市盈"), missing(pe), kTxt, fixed2(pe), kVolume);
  const double pb = double(float(b.netProfit() / b.shareholdersEquity())) * 100;
  c.text(8, true, tr("市净"), missing(pb), kTxt, fixed2(pb), kTxt);
  // The two market values get a row to themselves, which makes this layout eleven rows long.
  c.wide(9, tr("总值"), IsDoubleZero(b.totalShares()), MakeJE(b.totalShares() * last * 10000), kVolume);
  c.wide(10, tr("流通"), !(cw && !IsDoubleZero(b.circulatingA())), MakeJE(last * b.circulatingA() * 10000),
         kVolume);
  layoutBottom_ = int(y() + 220);
}

}  // namespace Orvex
