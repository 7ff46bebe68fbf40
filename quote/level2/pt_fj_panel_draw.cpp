// The price-volume table's page: per row its price, volume and a bar split
// into the ask-side part ("DOWN") and the rest ("UP"); the large layout
// adds a title, headers, the share of the day and the bid-side share.
#include <QLocale>
#include <QPainter>

#include "quote/comm/panel_load.h"
#include "quote/level2/pt_fj_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Alignment presets for the table's cells. Qt::TextSingleLine is in each of them, so a line break
// in a text is drawn as a space and cannot push it out of its row.
constexpr int kCentred = Qt::AlignCenter | Qt::TextSingleLine;
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
const QString kSelected = QStringLiteral("FJBSelectText");

}  // namespace

// Without a skin nothing is painted, and without stock data the page stops after its background.
// The failure notice is drawn after the table so that it lies on top, and the border comes last so
// that neither covers it.
void CPTFJPanel::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  skin->fillRect(painter, *this, QStringLiteral("BACK"));
  if (!hasStkInfo_)
    return;
  DrawIt(painter);
  if (load_->isFailed())
    drawLoadFailed(painter, *this);
  skin->drawRect(painter, *this, QStringLiteral("BORDER"), Qt::SolidLine, 1.0);
}

void CPTFJPanel::DrawIt(QPainter& painter) {
  if (compact())
    drawCompact(painter);
  else
    drawLarge(painter);
}

// Draws three columns of a third of the width each: price, volume and bar. The early return also
// keeps maxVolume, the divisor of the bar lengths, at 1 or more.
void CPTFJPanel::drawCompact(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || rows_.isEmpty() || sums_.maxVolume < 1 || firstVisible_ >= rowCount())
    return;
  const double X0 = x(), Y0 = y(), W = width();
  const int d = int(W / 3);
  const QString font = QStringLiteral("StockPrice");
  for (int r = 0; r < pageRows_ && firstVisible_ + r < rowCount(); ++r) {
    const PriceVolTable row = rows_[firstVisible_ + r];
    // The row's 20 px slot stays blank, because r still advances and the rows below keep their
    // places.
    if (row.price <= 0)
      continue;
    const double y = Y0 + 20 * r;
    // selectedRow_ counts from the top of the page, not from the start of rows_; -1 matches no
    // row.
    const bool selected = r == selectedRow_;
    if (selected)
      skin->fillRect(painter, QRectF(X0, y, W, 20), QStringLiteral("GRIDHIGHLINE"));
    // Rows hold prices times 1000: 12340 is shown as 12.34.
    const double price = row.price / 1000;
    skin->drawPrice(painter, QRectF(X0 + 5, y, d, 20), kLeft, selected ? kSelected : GetPriceColor(price, basePrice_),
                    font, price, stkInfo_.precise, false);
    skin->drawText(painter, QRectF(X0 + d, y, d, 20), kLeft, selected ? kSelected : QStringLiteral("VOL"), font,
                   MakeJE(row.volume));
    // An ask-side part larger than the whole cannot be split, so the row keeps its price and
    // volume but gets no bar.
    if (row.outVol > row.volume)
      continue;
    // Bars are scaled to the largest row volume, which fills L. With W 300, d is 100 and L 70; at
    // maxVolume 1000, a row of volume 500 and outVol 200 gives o 14 and v 35, so "DOWN" is 14 px
    // wide and "UP" 21 px. If d is below 30, L is negative and both tests below fail, so no bar
    // appears.
    const double L = d - 30, o = row.outVol * L / sums_.maxVolume, v = row.volume * L / sums_.maxVolume;
    if (o > 0)
      skin->fillRect(painter, QRectF(X0 + W - d, y + 5, o, 10), QStringLiteral("DOWN"));
    if (v > o)
      skin->fillRect(painter, QRectF(X0 + W - d + o + 1, y + 5, v - o, 10), QStringLiteral("UP"));
  }
}

void CPTFJPanel::drawLarge(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const double X0 = x(), Y0 = y(), W = width(), H = height();
  // Half width, quarter and half of that half. W 800 gives a 398, q 99 and h2 199; the second half
  // starts at a + 4 = 402 and ends at 800.
  const int a = int(W * 0.5 - 2), q = a / 4, h2 = a / 2;
  const QString title = QStringLiteral("TickBigTitleTXT"), titleFont = QStringLiteral("Title");
  const QString border = QStringLiteral("BORDER");
  const QRectF titleBox(X0, Y0, W, 32);
  skin->drawText(painter, titleBox, kCentred, title, titleFont,
                 tr("%1 %2 分价表").arg(GetStockNameByLocale(stock_, QLocale()), QString::fromLatin1(stock_.code)));
  skin->drawRect(painter, titleBox, border);
  skin->drawLine(painter, border, QPointF(X0 + W, Y0), QPointF(X0 + W, Y0 + H));
  skin->drawLine(painter, border, QPointF(X0, Y0 + 62), QPointF(X0 + W, Y0 + 62));
  skin->drawLine(painter, border, QPointF(X0 + a, Y0 + 32), QPointF(X0 + a, Y0 + H));
  for (const int xo : {0, a + 4}) {
    const double x0 = X0 + xo;
    skin->drawText(painter, QRectF(x0, Y0 + 32, q, 30), kCentred, title, titleFont, tr("价格"));
    skin->drawText(painter, QRectF(x0 + q, Y0 + 32, q - 30, 30), kCentred, title, titleFont,
                   isIndex_ ? tr("成交额") : tr("成交量"));
    // The header cells adjoin: with q 99 and h2 199 this one runs from 168 to 322, where the last,
    // 75 px wide, begins.
    skin->drawText(painter, QRectF(x0 + 2 * q - 30, Y0 + 32, h2 - 45, 30), kCentred, title, titleFont, tr("比例"));
    if (!isIndex_)
      skin->drawText(painter, QRectF(x0 + 2 * q + h2 - 75, Y0 + 32, 75, 30), kCentred, title, titleFont, tr("竞买率%"));
  }
  // Checked after the frame, so title and headers also stand over an empty table. Past this point
  // maxVolume can be divided by.
  if (rows_.isEmpty() || sums_.maxVolume < 1 || firstVisible_ >= rowCount() || pageRows_ < 1)
    return;

  const QString font = QStringLiteral("StockPrice");
  // Rows per half. pageRows_ should be even, so that i / n below stays 0 or 1; the lower bound of
  // 1 prevents a division by zero.
  const int n = std::max(1, pageRows_ / 2);
  for (int i = 0; i < pageRows_ && firstVisible_ + i < rowCount(); ++i) {
    const PriceVolTable row = rows_[firstVisible_ + i];
    if (row.price <= 0)
      continue;
    // Fills the left half first, then the right: with n 10, i 13 lands in the second half at its
    // fourth row, 62 + 90 = 152 px down.
    const double xc = X0 + (i / n) * (a + 4), yt = Y0 + 62 + 30 * (i % n);
    const bool selected = i == selectedRow_;
    if (selected)
      skin->fillRect(painter, QRectF(xc, yt, a, 30), QStringLiteral("GRIDHIGHLINE"));
    const double price = row.price / 1000;
    skin->drawPrice(painter, QRectF(xc + 1, yt + 1, q, 30), kCentred,
                    selected ? kSelected : GetPriceColor(price, basePrice_), font, price, stkInfo_.precise, false);
    const QString volumeColour = selected ? kSelected : QStringLiteral("VOL");
    skin->drawText(painter, QRectF(xc + q + 2, yt + 1, q - 30, 30), kCentred, volumeColour, font, MakeJE(row.volume));
    // Leaves out the bar, the share and the bid-side share; price and volume are already drawn.
    if (row.outVol > row.volume)
      continue;
    const double bx = xc + 2 * q - 22, L = h2 - 100;
    const double o = row.outVol * L / sums_.maxVolume, v = row.volume * L / sums_.maxVolume;
    if (o > 0)
      skin->fillRect(painter, QRectF(bx, yt + 6, o, 20), QStringLiteral("DOWN"));
    if (v > o)
      skin->fillRect(painter, QRectF(bx + o, yt + 6, v - o, 20), QStringLiteral("UP"));
    // The share text starts where the bar ends, so it moves right as the row's volume grows.
    const double e = bx + std::max(o, v);
    // The share is taken of the sum of the rows, not of the snapshot's volume, which only decides
    // whether a share is shown. 250 of 10000 gives "2.50%".
    const QString share = snapshot_.volume > 0 && sums_.totalVolume > 0
                              ? QStringLiteral("%1%").arg(row.volume * 100.0 / sums_.totalVolume, 0, 'f', 2)
                              : tr("--");
    skin->drawText(painter, QRectF(e, yt + 1, 55, 30), kRight, volumeColour, font, share);
    if (!isIndex_) {
      // Inside volume as a percentage of the row: 300 of 1200 gives "25.00". The percent sign
      // stands in the header, and a row without volume shows "--" instead of dividing by zero.
      const QString bid = row.volume > 0 ? QString::number(row.inVol * 100.0 / row.volume, 'f', 2) : tr("--");
      skin->drawText(painter, QRectF(xc + 2 * q + h2 - 71, yt + 1, 75, 30), kCentred,
                     selected ? kSelected : QStringLiteral("TXT"), font, bid);
    }
  }
}

}  // namespace Orvex
