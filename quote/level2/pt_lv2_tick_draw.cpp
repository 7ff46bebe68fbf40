// The Level-2 trade stream's page: title and headers in the large layout,
// then per trade its time (or its ordinal within its second), price with
// an arrow against the previous trade, volume and mark.
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "quote/level2/pt_lv2_tick.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kCentred = Qt::AlignCenter | Qt::TextSingleLine;
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;

// hhmmss of a QuoteTime.
int64_t secondOf(const TickDataB& t) { return t.time % 1000000000 / 1000; }

// Pads to two digits, so 9 becomes "09" and the times keep one width down the column.
QString twoDigits(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

// Rows fill one column from top to bottom before the next begins, starting at firstVisible_. With
// 20 rows per column and firstVisible_ 100, r = 3 in column c = 1 is trade 100 + 20 + 3 = 123.
void CPTLV2Tick::DrawIt(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double X0 = x(), Y0 = y(), W = width(), H = height();
  // columnCount_ divides the width below, so a layout without columns has to stop here.
  if (!skin || H < 20 || W < 10 || columnCount_ < 1)
    return;
  const QString font = QStringLiteral("StockText");
  // This text stands in for the whole page: the large layout's title and headers are not drawn
  // with it.
  if (noStream()) {
    skin->drawText(painter, QRectF(X0, Y0, W, 30), kCentred, QStringLiteral("TickBigTitleTXT"), font,
                   tr("无逐笔数据"));
    return;
  }
  const bool large = panelStyle() == 2;
  const bool shifted = panelStyle() == 1;
  const double cw = W / columnCount_, t = cw / 3, rowH = large ? 30 : 20;
  if (large) {
    const QRectF title(X0, Y0, W, 32);
    skin->drawText(painter, title, kCentred, QStringLiteral("TickBigTitleTXT"), font,
                   tr("%1 %2 逐笔成交明细").arg(GetStockNameByLocale(stock_, QLocale()), QString::fromLatin1(stock_.code)));
    skin->drawRect(painter, title, QStringLiteral("TickLine"));
    // The title takes 32 px and the headers 30, which puts this line at 62 and the first row at
    // 63.
    skin->drawLine(painter, QStringLiteral("TickLine"), QPointF(X0, Y0 + 62), QPointF(X0 + W, Y0 + 62));
    for (int c = 0; c < columnCount_; ++c) {
      const double Xc = X0 + c * cw;
      skin->drawText(painter, QRectF(Xc, Y0 + 32, t - 1, 30), kCentred, QStringLiteral("TickBigTitleTXT"), font, tr("时间"));
      skin->drawText(painter, QRectF(Xc + t, Y0 + 32, t - 1, 30), kCentred, QStringLiteral("TickBigTitleTXT"), font, tr("价格"));
      skin->drawText(painter, QRectF(Xc + 2 * t, Y0 + 32, cw - 2 * t, 30), kCentred, QStringLiteral("TickBigTitleTXT"), font,
                     tr("成交量"));
    }
  }
  // The large layout keeps its title and headers over an empty list. The failure text needs
  // failed_, so a list that is merely empty stays blank.
  if (ticks_.isEmpty()) {
    if (failed_)
      drawLoadFailed(painter, QRectF(X0, Y0, W, H));
    return;
  }

  // Only the large layout can be too narrow: when the sample text is wider than a column, the
  // times below drop their seconds.
  const bool wide = !large || skin->textSize(host(), font, QStringLiteral("%02d%02d%02d XX.XX XXX S")).width() <= cw;
  const int decimals = hasStkInfo_ ? stkInfo_.precise : 2;
  // The page may open in the middle of a second, so the trades of that second above it are counted
  // first. If the two trades before firstVisible_ share its second, ordinal starts at 3 and the
  // next trade of that second shows 4.
  int ordinal = 1;
  if (firstVisible_ < ticks_.size())
    for (int k = firstVisible_ - 1; k >= 0 && secondOf(ticks_[k]) == secondOf(ticks_[firstVisible_]); --k)
      ++ordinal;
  int64_t lastSecond = 0;
  for (int c = 0; c < columnCount_; ++c) {
    const double Xc = X0 + c * cw;
    for (int r = 0; r < rowsPerColumn_; ++r) {
      const int i = firstVisible_ + c * rowsPerColumn_ + r;
      // This ends only the current column. The later ones start at higher indexes and stop at
      // their first row.
      if (i >= tickCount_ || i >= ticks_.size())
        break;
      const TickDataB tick = ticks_[i];  // packed: copied, never bound by reference
      const double yr = large ? Y0 + 63 + 30 * r : Y0 + 20 * r;
      // The compact layout takes 20 px from the time box and gives them to the volume box. At a
      // width of 300 the time spans 0 to 80, the price 80 to 180 and the volume 180 to 300.
      const QRectF timeBox = large ? QRectF(Xc + 1, yr, t - 1, 30) : QRectF(X0, yr, t - 20, 20);
      const QRectF priceBox = large ? QRectF(Xc + t + 1, yr, t - 1, 30) : QRectF(X0 + t - 20, yr, t, 20);
      const QRectF volumeBox = large ? QRectF(Xc + 2 * t + 1, yr, cw - 2 * t, 30) : QRectF(X0 + 2 * t - 20, yr, cw - 2 * t + 20, 20);

      const int64_t second = secondOf(tick);
      // Three trades at 10:15:30 read 10:15:30, 2, 3. lastSecond carries over from column to
      // column, so a second split between two columns goes on counting.
      if (second == lastSecond) {
        ++ordinal;
        skin->drawText(painter, timeBox.translated(shifted ? 0 : -20, 0), kRight,
                       large ? QStringLiteral("TickBigVolumeClr") : QStringLiteral("TickSmallVolumeClr"), font,
                       QString::number(ordinal));
      } else {
        lastSecond = second;
        // The last nine digits of the time are hhmmss and milliseconds: 093015250 gives hour 9,
        // minute 30 and second 15.
        const int64_t hour = tick.time / 10000000 % 100, minute = tick.time / 100000 % 100,
                      sec = tick.time % 100000 / 1000;
        const QString hms = twoDigits(hour) + ':' + twoDigits(minute) + ':' + twoDigits(sec);
        if (large && !wide)
          skin->drawText(painter, timeBox, kCentred, QStringLiteral("TickBigTimeClr"), font,
                         twoDigits(hour) + ':' + twoDigits(minute));
        else if (large)
          skin->drawText(painter, timeBox.translated(-20, 0), kRight, QStringLiteral("TickBigTimeClr"), font, hms);
        else
          skin->drawText(painter, timeBox.translated(5, 0), kLeft, QStringLiteral("TickTXT"), font, hms);
        // The first row keeps the ordinal counted before the loop; resetting it would lose the
        // trades above the page.
        if (i != firstVisible_)
          ordinal = 1;
      }

      if (std::fabs(tick.price) < 1e-6) {
        skin->drawText(painter, priceBox, kCentred, large ? QStringLiteral("TXT") : QStringLiteral("TickTXT"),
                       QStringLiteral("TickBigContent"), tr("--"));
      } else {
        // The drawn size is kept to place the arrow at the right edge of the centred price: in a
        // box 100 wide, a price 40 wide ends at 70.
        const QSizeF drawn = skin->drawPrice(painter, priceBox, kCentred, GetPriceColor(tick.price, referencePrice_),
                                             font, tick.price, decimals, false, false);
        double previous = tick.price;
        // The previous trade comes from the list and not from the page, so the top row can have an
        // arrow too. The first trade of the list has nothing to compare with and gets none.
        if (i > 0)
          previous = ticks_[i - 1].price;
        if (previous != tick.price) {
          const bool down = previous > tick.price;
          const double left = priceBox.x() + (priceBox.width() + drawn.width()) / 2;
          const double top = down ? (shifted ? yr - rowH + 2 : yr - 15) : (shifted ? yr + 3 : yr + 8);
          skin->drawImage(painter, QRectF(left, top, 32, 32), down ? QStringLiteral("EXP_DOWN") : QStringLiteral("EXP_UP"));
        }
      }

      // The right 30 px of the volume box are left free for the mark drawn below.
      const QRectF volumeText(volumeBox.x(), yr, volumeBox.width() - 30, rowH);
      if (std::fabs(tick.volume) < 1e-6)
        skin->drawText(painter, volumeText, kRight, large ? QStringLiteral("TickBigVolumeClr") : QStringLiteral("TickTXT"),
                       font, QStringLiteral("--"));
      else
        skin->drawText(painter, volumeText, kRight,
                       large ? QStringLiteral("TickBigVolumeClr") : QStringLiteral("TickSmallVolumeClr"), font,
                       QString::number(tick.volume, 'g', 6));

      // A direction flag other than 0, 1 or 3 leaves the mark empty, and nothing is drawn for it.
      QString mark, colour;
      if (tick.directionFlag == 0)
        mark = QStringLiteral("B"), colour = QStringLiteral("UP");
      else if (tick.directionFlag == 1)
        mark = QStringLiteral("S"), colour = QStringLiteral("DOWN");
      else if (tick.directionFlag == 3)
        mark = QStringLiteral("P"), colour = QStringLiteral("LEVEL");
      if (!mark.isEmpty())
        skin->drawText(painter, QRectF(volumeBox.x() + volumeBox.width() - 30, yr, 25, rowH), kRight, colour, font, mark);
    }
    if (large)
      skin->drawLine(painter, QStringLiteral("TickLine"), QPointF(Xc + 1, Y0 + 32), QPointF(Xc + 1, Y0 + H));
  }
  if (large) {
    const double lastX = X0 + (columnCount_ - 1) * cw + cw + 1;
    skin->drawLine(painter, QStringLiteral("TickLine"), QPointF(lastX, Y0 + 32), QPointF(lastX, Y0 + H));
  }
}

}  // namespace Orvex
