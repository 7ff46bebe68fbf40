// The main quote board's layouts of their own (Hong Kong, market 8,
// indices) and the STAR-market after-hours strip.
#include <QPainter>

#include <cmath>

#include "quote/boards/board_cells.h"
#include "quote/boards/pk_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kLevel = QStringLiteral("LEVEL");
const QString kTxt = QStringLiteral("PanKouTxt");
// The index rows are 20 pixels high, a little less than the price font's
// line: they draw unclipped so that no glyph loses its foot.
constexpr int kAlignTopLeft = 0x0001 | 0x0020 | 0x0200;   // AlignLeft | AlignTop | TextDontClip
constexpr int kAlignTopRight = 0x0002 | 0x0020 | 0x0200;  // AlignRight | AlignTop | TextDontClip

// The Hong Kong, market-8 and index layouts share these keys in place of BoardCells' own label
// colour and fonts.
BoardCells::Keys contractKeys() {
  BoardCells::Keys keys;
  keys.labelColor = QStringLiteral("TXT");
  keys.labelFont = QStringLiteral("StockText");
  keys.dashFont = QStringLiteral("StockText");
  return keys;
}

// The three-column grid of the Hong Kong and market-8 layouts: each value
// starts right behind its label.
class Grid {
 public:
  Grid(BoardCells& cells, const QRectF& panel) : cells_(cells), panel_(panel) {}

  // The three columns split the width left after a margin of 8 pixels on both sides, and rows are
  // 20 pixels apart. In a panel 316 wide, row 1, column 2 starts at x + 208, y + 28. The result is
  // the space for the value.
  QRectF item(int row, int column, const QString& label) {
    const double width = (panel_.width() - 16) / 3;
    const QPointF at(panel_.x() + 8 + column * width, panel_.y() + 8 + 20 * row);
    return cells_.labelAt(at, label, panel_.width() / 2);
  }
  // Has no test for nan or infinity, unlike the price rows of the two-column layouts; the dash
  // flag must cover them.
  void price(int row, int column, const QString& label, bool dash, double value, const QString& color) {
    const QRectF r = item(row, column, label);
    if (dash)
      cells_.dash(r, kLevel, kAlignLeft);
    else
      cells_.price(r, value, color, kAlignLeft);
  }
  void text(int row, int column, const QString& label, bool dash, const QString& value, const QString& color,
            const QString& font = QString()) {
    const QRectF r = item(row, column, label);
    if (dash)
      cells_.dash(r, kTxt, kAlignLeft);
    else
      cells_.text(r, value, color, kAlignLeft, font);
  }

 private:
  BoardCells& cells_;
  QRectF panel_;
};

}  // namespace

// Draws four rows and leaves layoutBottom_ untouched. closed_ plays no part: figures are dashed
// one by one, by their own values.
void CPTPKPanel::DrawBaseInfoHK(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  BoardCells cells(*skin, painter, stkInfo_.precise, contractKeys());
  Grid g(cells, *this);
  const CurrStockDataEx& s = snapshot_;
  // For market 2 referencePrice() returns the previous close, even when the stock is a future.
  const double ref = referencePrice();
  const double now = GetNowPrice(s, isFutures_);
  const double circulating = baseInfo_.circulatingA();
  const double total = baseInfo_.totalShares();

  g.price(0, 0, tr("最高:"), IsDoubleZero(s.highPrice), s.highPrice, GetPriceColor(s.highPrice, ref));
  g.price(0, 1, tr("今开:"), IsDoubleZero(s.openPrice), s.openPrice, GetPriceColor(s.openPrice, ref));
  const double amplitude = (s.highPrice - s.lowPrice) * 100 / ref;
  g.text(0, 2, tr("振幅:"), IsEquals(s.highPrice, s.lowPrice) || !std::isfinite(amplitude),
         QStringLiteral("%1%").arg(amplitude, 0, 'f', 2, QLatin1Char(' ')), kTxt);
  g.price(1, 0, tr("最低:"), IsDoubleZero(s.lowPrice), s.lowPrice, GetPriceColor(s.lowPrice, ref));
  // Comparing ref with itself yields the colour of an unchanged price.
  g.price(1, 1, tr("昨收:"), false, ref, GetPriceColor(ref, ref));
  g.text(1, 2, tr("涨速:"), IsDoubleZero(s.zengsu), QString::number(s.zengsu, 'f', 2), kTxt);
  g.text(2, 0, tr("总量:"), !(s.volume > 0), MakeVol3(s.volume), kTxt, QStringLiteral("StockText"));
  // circulatingA is in units of 10000 shares, hence the factor: 500 at a price of 20 is 100000000.
  // Without a price, both market values show a dash, not zero.
  g.text(2, 1, tr("流通市值:"), IsDoubleZero(now) || IsDoubleZero(circulating),
         MakeJE(circulating * now * 10000), kTxt);
  g.text(3, 0, tr("总额:"), IsDoubleZero(s.amount), MakeJE(s.amount), kTxt);
  g.text(3, 1, tr("总市值:"), IsDoubleZero(now) || IsDoubleZero(total), MakeJE(total * now * 10000), kTxt);
}

// High, low and open are coloured against the settlement price directly, not through
// referencePrice(), so the colours do not depend on isFutures_.
void CPTPKPanel::DrawBaseInfoWH(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  BoardCells cells(*skin, painter, stkInfo_.precise, contractKeys());
  Grid g(cells, *this);
  const CurrStockDataEx& s = snapshot_;
  const double settle = s.settle;

  g.price(0, 0, tr("最高:"), IsDoubleZero(s.highPrice), s.highPrice, GetPriceColor(s.highPrice, settle));
  g.price(0, 1, tr("今开:"), IsDoubleZero(s.openPrice), s.openPrice, GetPriceColor(s.openPrice, settle));
  // Zero is a valid volume here and is printed; the dash is kept for negative values. The open
  // interest below works the same way.
  g.text(0, 2, tr("总量:"), s.volume < 0, MakeVol2(s.volume), kTxt);
  g.price(1, 0, tr("最低:"), IsDoubleZero(s.lowPrice), s.lowPrice, GetPriceColor(s.lowPrice, settle));
  g.price(1, 1, tr("昨结:"), false, settle, kLevel);
  g.text(1, 2, tr("总额:"), IsDoubleZero(s.amount), MakeJE(s.amount), kTxt);
  g.text(2, 0, tr("持仓量:"), s.openInterest < 0, MakeVol(s.openInterest), kTxt);
  g.text(2, 1, tr("外盘:"), false, MakeVol2(s.outSide), QStringLiteral("KP"));
  g.text(2, 2, tr("内盘:"), false, MakeVol(s.inSide), QStringLiteral("KN"));
}

// Reads the figures from index_, so CalcIt() must have run on the current snapshot before this
// draws. It has ten rows, with label and value in one rectangle, aligned to opposite sides.
void CPTPKPanel::DrawBaseInfoZs(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  BoardCells cells(*skin, painter, stkInfo_.precise, contractKeys());
  const IndexFigures& f = index_;
  // Draws the label and returns its rectangle, so the caller can put the value into the same row.
  auto row = [&](int r, const QString& label) {
    const QRectF rect(x() + 5, y() + 1 + 20 * r, width() - 10, 20);
    skin->drawText(painter, rect, kAlignTopLeft, QStringLiteral("TXT"), QStringLiteral("StockText"), label);
    return rect;
  };
  auto price = [&](const QRectF& rect, double value, const QString& color, bool percent = false) {
    cells.price(rect, value, color, kAlignTopRight, percent);
  };
  price(row(0, tr("最新指数")), f.last, GetPriceColor(f.last, f.preClose));
  // A zero open is dashed, while the volume, amount, high and low rows below stay empty when they
  // are not above zero.
  const QRectF open = row(1, tr("今日开盘"));
  if (IsDoubleZero(f.open))
    cells.dash(open, QStringLiteral("TXT"), kAlignTopRight);
  else
    price(open, f.open, GetPriceColor(f.open, f.preClose));
  price(row(2, tr("指数昨收")), f.preClose, kLevel);
  // The change is already a difference, so its colour is judged against 0 and not against
  // preClose.
  price(row(3, tr("指数涨跌")), f.change, GetPriceColor(f.change, 0));
  // Not-a-number and infinite quotients (no previous close) leave the row empty.
  const QRectF percent = row(4, tr("指数涨幅"));
  if (std::isfinite(f.changePercent))
    price(percent, f.changePercent, GetPriceColor(f.changePercent, 0), true);
  const QRectF amplitude = row(5, tr("指数振幅"));
  if (std::isfinite(f.amplitude))
    cells.text(amplitude, QStringLiteral("%1%").arg(f.amplitude, 0, 'f', 2, QLatin1Char(' ')),
               QStringLiteral("TXT"), kAlignTopRight);
  const QRectF volume = row(6, tr("总成交量"));
  if (f.volume > 0)
    cells.text(volume, MakeVol(f.volume), QStringLiteral("PanKouZSVolume"), kAlignTopRight);
  const QRectF amount = row(7, tr("总成交额"));
  if (f.amount > 0)
    cells.text(amount, MakeJE4(f.amount), QStringLiteral("PanKouZSCJE"), kAlignTopRight);
  const QRectF high = row(8, tr("最高指数"));
  if (f.high > 0)
    price(high, f.high, GetPriceColor(f.high, f.preClose));
  const QRectF low = row(9, tr("最低指数"));
  if (f.low > 0)
    price(low, f.low, GetPriceColor(f.low, f.preClose));
}

// Must run after the two-column layout of the same paint, because that one sets layoutBottom_,
// where this strip begins.
void CPTPKPanel::DrawBaseInfoKcb(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const double top = layoutBottom_;
  skin->drawLine(painter, QStringLiteral("AXIS"), QPointF(x(), top), QPointF(x() + width(), top),
                 Qt::SolidLine, 1.0);
  const QRectF text(x() + 5, top, width() - 20, 20);
  const QString color = QStringLiteral("PanKouTXT");
  const QString font = QStringLiteral("Stock");
  // With no records the strip still shows: the failed text after a failed poll, dashes otherwise.
  // Records still held win over a failed poll, since this test comes first.
  if (afterHours_.isEmpty()) {
    if (afterHoursFailed_)
      skin->drawText(painter, text, kAlignLeft, color, font, CPanelLoad::failedText());
    else
      skin->drawText(painter, text, kAlignLeft, color, font, tr("盘后交易量 -- 额 --"));
    // An empty rectangle contains no point, so the place of an earlier link no longer counts as
    // one.
    linkRect_ = QRectF(0, 0, 0, 0);
    return;
  }
  // last() needs a non-empty list, which the return above ensures. The strip shows this one
  // record's figures, not a sum.
  const KCBDataEx& last = afterHours_.last();
  skin->drawText(painter, text, kAlignLeft, color, font,
                 tr("盘后交易量 %1 额 %2").arg(MakeVol2(last.volume), MakeVol2(last.amount)));
  // Measured from the panel's width, as a board at the host's left edge has it.
  linkRect_ = QRectF(width() - 16, top + 4, 12, 12);
  skin->drawImage(painter, linkRect_, QStringLiteral("kcbTrade"), 1, 0, false, false);
}

}  // namespace Orvex
