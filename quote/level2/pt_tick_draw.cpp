// The trade list's four layouts, each in a large form (panel style 2) and a
// compact one. One drawer serves them all; the layouts differ in a few
// colours, boxes and marks.
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "quote/level2/pt_tick.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// QPainter honours the vertical alignment flags only together with TextSingleLine, which is why
// the three flag sets carry it.
constexpr int kCentred = Qt::AlignCenter | Qt::TextSingleLine;
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
// Measured as it stands, percent signs included, and never formatted: its pixel width is what one
// column must offer before the large form prints seconds.
const char kSample[] = "%02d%02d%02d XX.XX XXX S";

}  // namespace

void CPTTick::DrawIt(QPainter& painter) { drawTicks(painter, Layout::Default); }
void CPTTick::DrawIt_QVR(QPainter& painter) { drawTicks(painter, Layout::QVR); }
void CPTTick::DrawIt_WBN(QPainter& painter) { drawTicks(painter, Layout::WBN); }
void CPTTick::DrawIt_YRK(QPainter& painter) { drawTicks(painter, Layout::YRK); }

void CPTTick::drawTicks(QPainter& painter, Layout layout) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double X = x(), Y = y(), W = width(), H = height();
  // One compact row needs 20 px of height, and the column count is checked before it divides the
  // width below.
  if (!skin || H < 20 || W < 10 || columnCount_ < 1)
    return;
  const bool large = panelStyle() == 2;
  // The default and QVR layouts colour a selected row's texts and outline
  // their headers in "TickTitle"; WBN and YRK mark a selection by its fill.
  const bool plain = layout == Layout::Default || layout == Layout::QVR;
  // A width of 720 with 3 columns gives CW 240 and C3 80. The third cell is taken as CW - 2 * C3,
  // so it ends exactly on the column's edge.
  const double CW = W / columnCount_, C3 = CW / 3;
  const double rowH = large ? 30 : 20;
  const QString sel = QStringLiteral("TickSelectText");
  double top = Y;
  // This choice holds for the compact form, where QVR alone prints seconds. The large form
  // replaces it in every layout with a measurement of the column width.
  bool seconds = layout == Layout::QVR;

  if (large) {
    const QString titleColour = plain ? QStringLiteral("TickBigTitleTXT") : QStringLiteral("BIGTITLECOLOR");
    const QRectF title(X, Y, W, 32);
    skin->drawText(painter, title, kCentred, titleColour, QStringLiteral("Title"),
                   tr("%1 %2 每笔成交明细").arg(GetStockNameByLocale(stock_, QLocale()), QString::fromLatin1(stock_.code)));
    skin->drawRect(painter, title, QStringLiteral("BORDER"));
    const QString outline = plain ? QStringLiteral("TickTitle") : QStringLiteral("BORDER");
    const QStringList heads{tr("时间"), tr("价格"), isIndex_ ? tr("成交额") : tr("成交量")};
    for (int c = 0; c < columnCount_; ++c) {
      const double colX = X + c * CW;
      // The first two cells are 1 px narrower than their third, which leaves a gap between the
      // outlines.
      const QRectF cells[3] = {{colX, Y + 32, C3 - 1, 30}, {colX + C3, Y + 32, C3 - 1, 30},
                               {colX + 2 * C3, Y + 32, CW - 2 * C3, 30}};
      for (int k = 0; k < 3; ++k) {
        skin->drawText(painter, cells[k], kCentred, titleColour, QStringLiteral("Title"), heads[k]);
        skin->drawRect(painter, cells[k], outline);
      }
      if (plain)
        skin->drawRect(painter, QRectF(colX, Y + 32, CW, H - 32), QStringLiteral("TickTitle"));
    }
    top = Y + 62;
    seconds = skin->textSize(host(), QStringLiteral("StockText"), QString::fromLatin1(kSample)).width() <= CW;
  } else if (layout == Layout::YRK && topBand() > 0) {
    skin->fillRect(painter, QRectF(X, Y, W, 20), QStringLiteral("SmallTickTitle"));
    skin->drawText(painter, QRectF(X, Y, W, 20), Qt::AlignCenter, QStringLiteral("TickTXT"),
                   QStringLiteral("SmallTickTitle"), tr("分时成交"));
    top = Y + 20;
  }

  const double scale = priceScale();
  // Without stock info the price is printed with two decimals.
  const int decimals = hasStkInfo_ ? stkInfo_.precise : 2;
  const double minuteWidth = skin->textSize(host(), QStringLiteral("StockText"), QStringLiteral("00:00")).width();
  // Minute of the last row that printed its full time. Compact YRK prints "HH:MM" for the first
  // row of a minute and just ":SS", indented by the width of "00:00", for the rows that follow in
  // the same minute.
  int lastMinute = 0;
  for (int c = 0; c < columnCount_; ++c) {
    const double colX = X + c * CW;
    for (int r = 0; r < rowsPerColumn_; ++r) {
      // Columns fill from top to bottom, left to right: with firstVisible_ 80 and 10 rows a
      // column, row 3 of column 1 shows trade 80 + 10 + 3 = 93.
      const int i = firstVisible_ + c * rowsPerColumn_ + r;
      // Both the count and the list bound the index. The break leaves the current column alone;
      // later columns stop at their first row, and the separators are still drawn.
      if (i >= tickCount_ || i >= ticks_.size())
        break;
      const TickData_new& t = ticks_[i];
      const double rowY = top + rowH * r;
      // cursorRow_ counts from the top of the page, not of the list, and a negative value means
      // that no row is selected.
      const bool selected = cursorRow_ >= 0 && i == firstVisible_ + cursorRow_;
      const bool selColours = selected && plain;
      if (selected)
        skin->fillRect(painter, QRectF(colX, rowY, CW, rowH), QStringLiteral("GRIDHIGHLINE"));
      const int minute = t.minute;
      // The cast reads the field as unsigned 16 bits, so 45250 ms gives second 45, where a signed
      // 16-bit reading would be negative.
      const int second = uint16_t(t.milSec) / 1000;

      // Time.
      if (large) {
        skin->drawText(painter, QRectF(colX + 1, rowY + 1, C3 - 1, 30), kCentred,
                       selColours ? sel : QStringLiteral("TickBigTimeClr"), QStringLiteral("StockText"),
                       seconds ? GetCPTTimeStr(minute, second) : GetCPTTimeStr(minute));
      } else if (layout == Layout::YRK && minute == lastMinute) {
        skin->drawText(painter, QRectF(X + minuteWidth + 4, rowY, C3 - 20 - (minuteWidth + 4), 20), kLeft,
                       QStringLiteral("TickTXT"), QStringLiteral("PankouTickTime"),
                       QStringLiteral(":%1").arg(second, 2, 10, QLatin1Char('0')));
      } else {
        const double indent = plain ? 5 : 0;
        skin->drawText(painter, QRectF(X + indent, rowY, C3 - 20, 20), kLeft,
                       selColours ? sel : QStringLiteral("TickTXT"), QStringLiteral("StockText"),
                       seconds ? GetCPTTimeStr(minute, second) : GetCPTTimeStr(minute));
        lastMinute = minute;
      }

      // Price.
      const QRectF priceBox = large ? QRectF(colX + C3 + 1, rowY + 1, C3 - 1, 30) : QRectF(X + C3 - 20, rowY, C3, 20);
      const double price = double(static_cast<long long>(t.nowPrice)) / scale;
      if (static_cast<long long>(t.nowPrice) == 0)
        skin->drawText(painter, priceBox, kCentred,
                       selColours ? sel : large ? QStringLiteral("TXT") : QStringLiteral("TickTXT"),
                       QStringLiteral("StockText"), QStringLiteral("--"));
      else
        skin->drawPrice(painter, priceBox, kCentred, selColours ? sel : GetPriceColor(price, referencePrice_),
                        QStringLiteral("StockPrice"), price, decimals, false, false);

      // Volume.
      double volumeWidth = large ? CW - 2 * C3 - 30 : CW - 2 * C3 - 10;
      if (isIndex_ && layout == Layout::QVR)
        volumeWidth = large ? CW - 2 * C3 - 5 : CW - 2 * C3 + 15;
      else if (isIndex_ && !plain)
        volumeWidth = large ? CW - 2 * C3 - 1 : CW - 2 * C3 + 20;
      const QRectF volumeBox = large ? QRectF(colX + 2 * C3 + 1, rowY + 1, volumeWidth, 30)
                                     : QRectF(X + 2 * C3 - 20, rowY, volumeWidth, 20);
      QString volumeColour = large ? QStringLiteral("TickBigVolumeClr") : QStringLiteral("TickSmallVolumeClr");
      // In WBN and YRK the direction colours the volume even on a selected row, and a flag other
      // than 0, such as the after-hours 3, counts as DOWN.
      if (!plain)
        volumeColour = t.inOutFlag == 0 ? QStringLiteral("UP") : QStringLiteral("DOWN");
      else if (selColours)
        volumeColour = sel;
      QString volume;
      if (isIndex_)
        volume = MakeJE(t.nowVol);
      else if (t.nowVol == 0 && !plain)
        volume = QStringLiteral("--");
      else
        volume = QString::number(t.nowVol, 'f', 0);
      skin->drawText(painter, volumeBox, kRight, volumeColour, QStringLiteral("StockPrice"), volume);

      // Direction mark.
      if (isIndex_)
        continue;
      // Flags without a mark leave the string empty and the row ends there; YRK shows none for
      // flag 3.
      QString mark, markColour;
      if (t.inOutFlag == 0)
        mark = QStringLiteral("B"), markColour = QStringLiteral("UP");
      else if (t.inOutFlag == 1)
        mark = QStringLiteral("S"), markColour = QStringLiteral("DOWN");
      else if (t.inOutFlag == 3 && layout != Layout::YRK)
        mark = QStringLiteral("P"), markColour = QStringLiteral("LEVEL");
      if (mark.isEmpty())
        continue;
      const QRectF markBox = large ? QRectF(colX + CW - 29, rowY + 1, 25, 30) : QRectF(X + CW - 30, rowY, 25, 20);
      skin->drawText(painter, markBox, kRight, selColours ? sel : markColour, QStringLiteral("StockText"), mark);
    }
    // Drawn after the column's rows, because a selected row's fill starts at colX and would cover
    // the line.
    if (large && !plain)
      skin->drawLine(painter, QStringLiteral("BORDER"), QPointF(colX + 1, Y + 32), QPointF(colX + 1, Y + H));
  }
  // The loop draws a line at the left of each column; this one closes the last column on its
  // right.
  if (large && !plain) {
    const double lastX = X + (columnCount_ - 1) * CW + CW + 1;
    skin->drawLine(painter, QStringLiteral("BORDER"), QPointF(lastX, Y + 32), QPointF(lastX, Y + H));
  }
}

}  // namespace Orvex
