// The full-depth book's paint: the title band with both sides' summaries
// and share bar, then the columns of ask and bid levels.
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "quote/level2/panel_support.h"
#include "quote/level2/pt_lv2_pk.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kTxt = QStringLiteral("TXT");
const QString kText = QStringLiteral("StockText");
const QString kPriceFont = QStringLiteral("StockPrice");

// Totals of one side. Money is price times volume, so money / volume is the average price weighted
// by volume.
struct SideSums {
  double volume = 0, orders = 0, money = 0;
};

// Two levels, 10.00 with volume 100 and 10.10 with volume 300, give volume 400 and money 4030,
// hence an average of 10.075.
SideSums sumsOf(const QVector<PKData>& levels) {
  SideSums s;
  for (const PKData& l : levels) {
    s.volume += l.volume;
    s.orders += l.orderCount;
    s.money += l.price * l.volume;
  }
  return s;
}

QString twoDigits(long long v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

// Without stock info the panel stays an empty background, since the drawing below needs the
// stock's price decimals. The border comes last so that the columns cannot cover it.
void CPTLV2PK::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  if (!hasStkInfo_)
    return;
  DrawIt(painter);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1);
}

void CPTLV2PK::DrawIt(QPainter& painter) {
  // The title comes before the early returns because it also sets closeRect_: the close icon must
  // work even when no level can be shown.
  drawTitle(painter);
  if (Level2Missing(communicator())) {
    DrawLevel2Missing(painter, *context().skin(), QRectF(x(), y() + bandHeight_, width(), rowHeight_ * 2));
    return;
  }
  // Zero columns means that no layout has run yet or that the panel is too low for a row.
  if (totalColumns_ <= 0)
    return;
  context().skin()->drawLine(painter, QStringLiteral("UP"), QPointF(x(), middleY_), QPointF(x() + width(), middleY_),
                             Qt::SolidLine, 2);
  drawColumns(painter, false);
  drawColumns(painter, true);
}

// Lays the title out from left to right. The variable at is the pen position: each piece starts 20
// px after the measured end of the one before, so a long stock name pushes the rest along.
void CPTLV2PK::drawTitle(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double W = width();
  const auto band = [&](double at) { return QRectF(at, 0, W - at, bandHeight_); };
  closeRect_ = QRectF(15, 11, 10, 10);
  skin->drawImage(painter, closeRect_, QStringLiteral("ClosePanel"), 1, 0, false, false);
  double at = 40;
  at += skin->drawText(painter, band(at), kLeft, kTxt, kText,
                       tr("%1 全速千档盘口").arg(GetStockNameByLocale(stock_, QLocale())))
            .width() +
        20;
  // The last nine digits hold hours, minutes, seconds and milliseconds. 93015250 gives 9, then 930
  // % 100 = 30, then 93015 % 100 = 15, shown as 09:30:15.
  const long long t = snapshot_.quoteTime % 1000000000LL;
  const QString clock = twoDigits(t / 10000000) + QLatin1Char(':') + twoDigits(t / 100000 % 100) + QLatin1Char(':') +
                        twoDigits(t / 1000 % 100);
  at += skin->drawText(painter, band(at), kLeft, kTxt, kText, clock).width() + 20;
  // While there is no last price, the first buy price stands in, and the change and percentage are
  // worked out from it.
  const double shown = IsDoubleZero(snapshot_.nowPrice) ? snapshot_.buyPriceArray[0] : snapshot_.nowPrice;
  // Prices that count as equal give exactly 0, so no rounding remainder is shown as a change. With
  // 10.50 against a reference of 10.00 the change is 0.50 and the percentage 5; a zero reference
  // gives 0 instead of a division by zero.
  const double change = IsEquals(shown, referencePrice_) ? 0 : shown - referencePrice_;
  const double percent = referencePrice_ == 0 ? 0 : change / referencePrice_ * 100;
  const QString colour = GetPriceColor(shown, referencePrice_);
  const int decimals = stkInfo_.precise;
  at += skin->drawPrice(painter, band(at), kLeft, colour, kPriceFont, shown, decimals, false).width() + 20;
  // A closed stock shows dashes in the places of change and percentage, which keeps the order of
  // the title the same.
  if (closed_) {
    at += skin->drawText(painter, band(at), kLeft, kTxt, kText, tr("--")).width() + 20;
    at += skin->drawText(painter, band(at), kLeft, kTxt, kText, tr("--")).width() + 20;
  } else {
    at += skin->drawPrice(painter, band(at), kLeft, colour, kText, change, decimals, false).width() + 20;
    at += skin->drawPrice(painter, band(at), kLeft, colour, kText, percent, 2, true).width() + 20;
  }
  at = drawSide(painter, at, false) + 20;
  const SideSums a = sumsOf(asks_), b = sumsOf(bids_);
  const double both = a.volume + b.volume;
  // The bar is 120 px wide and the asks' part comes first: ask volume 300 against bid volume 100
  // gives 90 px and 30 px. With no volume at all s is 0 and the division is skipped.
  const double s = both == 0 ? 0 : 120 * a.volume / both;
  const double barY = (bandHeight_ - 10) / 2;
  skin->fillRect(painter, QRectF(at, barY, s, 10), QStringLiteral("MMFillSellColor"));
  skin->fillRect(painter, QRectF(at + s, barY, 120 - s, 10), QStringLiteral("MMFillBuyColor"));
  // 140 is the bar's 120 px plus the usual gap of 20.
  drawSide(painter, at + 140, true);
}

// Returns the x at which its text ends, in the empty case too, so that drawTitle() can place the
// share bar after the asks' summary.
double CPTLV2PK::drawSide(QPainter& painter, double at, bool bid) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QVector<PKData>& levels = bid ? bids_ : asks_;
  const QRectF band(at, 0, width() - at, bandHeight_);
  if (levels.isEmpty()) {
    const QString none = bid ? tr("总买 --  0档  均量 -- 买均 --") : tr("总卖 --  0档  均量 -- 卖均 --");
    return at + skin->drawText(painter, band, kLeft, kTxt, kText, none).width();
  }
  const SideSums sums = sumsOf(levels);
  // A side without orders or volume has no average to show.
  const QString each = sums.orders == 0 ? tr("--")
                       : bid            ? QString::number(sums.volume / sums.orders, 'g', 6)
                                        : QString::number(sums.volume / sums.orders, 'f', 0);
  const QString text = (bid ? tr("总买 %1  %2档  均量 %3 买均 ") : tr("总卖 %1  %2档  均量 %3 卖均 "))
                           .arg(QString::number(sums.volume, 'f', 0))
                           .arg(levels.size())
                           .arg(each);
  at += skin->drawText(painter, band, kLeft, kTxt, kText, text).width();
  // The price is drawn apart from the text because it has its own colour, and for bids its own
  // font; it starts where the text ended.
  const QRectF rest(at, 0, width() - at, bandHeight_);
  if (sums.volume == 0)
    return at + skin->drawText(painter, rest, kLeft, kTxt, kText, tr("--")).width();
  const double average = sums.money / sums.volume;
  return at + skin->drawPrice(painter, rest, kLeft, GetPriceColor(average, referencePrice_),
                              bid ? kPriceFont : kText, average, stkInfo_.precise, false)
                  .width();
}

void CPTLV2PK::drawColumns(QPainter& painter, bool bid) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QVector<PKData>& levels = bid ? bids_ : asks_;
  const int columns = bid ? bidColumns_ : askColumns_;
  const double S = columnWidth_ + kGap, q = std::trunc(columnWidth_ / 4), W = width();
  const double titleY = bid ? middleY_ + 2 : bandHeight_;
  const QString titles[4] = {tr("档"), tr("委托价"), tr("委托量"), tr("笔数")};
  // Each side stops at its own column count, so the shorter side runs out first while scrolling.
  // The width test still lets through a column that is cut off by the right edge.
  for (int c = firstColumn_; c < columns && S * (c - firstColumn_) <= W; ++c) {
    const double X = S * (c - firstColumn_);
    skin->fillRect(painter, QRectF(X, titleY, columnWidth_, bandHeight_), QStringLiteral("BACK"));
    for (int n = 0; n < 4; ++n)
      skin->drawText(painter, QRectF(X + 10 + n * q, titleY, columnWidth_, bandHeight_), kLeft, kTxt, kText, titles[n]);
    for (int j = 0; j < rowsPerColumn_; ++j) {
      // Levels fill a column before the next one starts: column 1 with 12 rows and j 3 shows level
      // 15. The last column may end early.
      const int k = c * rowsPerColumn_ + j;
      if (k >= levels.size())
        break;
      // Level 0 of each side lies next to the middle line. Ask tops go up from it at middleY_ -
      // 22, - 42 and so on; bid tops go down at middleY_ + 34, + 54, below that side's heading.
      const double top = bid ? middleY_ + 2 + bandHeight_ + 2 + j * rowHeight_ : middleY_ - 2 - (j + 1) * rowHeight_;
      if (j % 2 == 0)
        skin->fillRect(painter, QRectF(X, top, columnWidth_, rowHeight_), QStringLiteral("BACK"));
      drawLevel(painter, top, X, k, levels[k], bid);
    }
  }
}

void CPTLV2PK::drawLevel(QPainter& painter, double top, double X, int k, const PKData& level, bool bid) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double q = std::trunc(columnWidth_ / 4);
  const auto cell = [&](double at) { return QRectF(at, top, q, rowHeight_); };
  skin->drawText(painter, cell(X + 10), kLeft, kTxt, kText, QString::number(k + 1));
  const double priceX = X + 10 + q;
  // The drawn width is kept because the limit marker is placed 5 px after the price.
  const double pw = skin->drawPrice(painter, cell(priceX), kLeft, GetPriceColor(level.price, referencePrice_),
                                    kPriceFont, level.price, stkInfo_.precise, false)
                        .width();
  // Marks an ask at the upper limit price or a bid at the lower one. Prices are matched with
  // IsEquals() because they are floating point.
  const bool limitUp = !bid && IsEquals(level.price, snapshot_.limitUpPrice);
  const bool limitDown = bid && IsEquals(level.price, snapshot_.limitDownPrice);
  if (limitUp || limitDown) {
    const QString marker = limitUp ? tr("▼") : tr("▲");
    const QSizeF size = skin->textSize(host(), kText, marker);
    skin->drawText(painter, QRectF(priceX + pw + 5, top + (rowHeight_ - size.height()) / 2, size.width(), size.height()),
                   kLeft, limitUp ? QStringLiteral("UP") : QStringLiteral("DOWN"), kText, marker);
  }
  // With q 70 this cell runs from X + 120 to X + 190 and its text is aligned right, so the volume
  // ends just before the dot.
  skin->drawText(painter, QRectF(X + 2 * q - 20, top, q, rowHeight_), kRight, kTxt, kText,
                 QString::number(level.volume, 'g', 6));
  // The dot covers X + 194 to X + 199. queueDotAt() has its own numbers for the strip around it,
  // so moving the dot means changing both.
  skin->fillEllipse(painter, QRectF(X + 3 * q - 16, top + (rowHeight_ - 5) / 2, 5, 5), QStringLiteral("BLUE"));
  skin->drawText(painter, cell(X + 3 * q + 10), kLeft, kTxt, kText, QString::number(level.orderCount));
}

}  // namespace Orvex
