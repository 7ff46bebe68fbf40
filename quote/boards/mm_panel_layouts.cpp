// The bid/ask board's futures layout and its two-column layout (style 5).
#include <QPainter>

#include <algorithm>

#include "quote/boards/board_cells.h"
#include "quote/boards/mm_draw.h"
#include "quote/boards/mm_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
const QString kStockPrice = QStringLiteral("StockPrice");
const QString kStockText = QStringLiteral("StockText");

}  // namespace

// Draws one ladder from top to bottom: a title row, asks from level n down to 1, a separator, then
// bids from 1 to n. One LadderRow is reused for both sides, and drawLadderRow puts it on the
// painter.
void CPTMMPanel::DrawQH(QPainter& p) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const int n = m_nLevelCount;
  const double w = width();
  // levelAt uses the same height for futures, which keeps clicks on the drawn rows. A panel 225
  // high with 5 levels gets rows of 220 / 11 = 20.
  const double r = (height() - 5) / (2 * n + 1);
  // The width inside a 1-pixel edge, split 1/6, 2/3 and 1/6 into label, price and volume: w = 302
  // gives 50, 200 and 50.
  const double d = w - 2;
  const CurrStockDataEx& s = snapshot_;
  skin->drawLine(p, QStringLiteral("BORDER"), QPointF(1, r), QPointF(w - 1, r), Qt::SolidLine, 1.0);
  skin->drawText(p, QRectF(6, 0, w - 12, r), kAlignLeft, QStringLiteral("TXT"), QStringLiteral("Stock"),
                 tr("盘口"));
  // The fields set before the loop hold for both sides; the rest must be rewritten for each row or
  // the previous row's values would show.
  mm::LadderRow row;
  row.labelColor = QStringLiteral("PankouName");
  row.labelFont = QStringLiteral("Stock");
  row.labelAlign = kCentred;
  row.priceAlign = kAlignRight;
  row.volumeColor = QStringLiteral("TXT");
  for (int side = 0; side < 2; ++side) {
    const bool ask = side == 0;
    row.badgeColor = ask ? QStringLiteral("PanKouSellNum") : QStringLiteral("PanKouBuyNum");
    for (int i = 0; i < n; ++i) {
      const int k = ask ? n - i : i + 1;
      // With n = 5 and r = 20, ask 5 sits at 20, ask 1 at 100 and bid 1 right below it at 120.
      const double top = ask ? r * (n - k + 1) : r * (n + k);
      row.label = QRectF(1, top, d / 6, r);
      row.price = QRectF(d / 6 + 1, top, 2 * d / 3, r);
      row.volume = QRectF(5 * d / 6 + 1, top, d / 6, r);
      row.labelText = (ask ? tr("委卖%1") : tr("委买%1")).arg(k);
      // The arrays hold level 1 at index 0, hence k - 1.
      const double price = (ask ? s.sellPriceArray : s.buyPriceArray)[k - 1];
      const double volume = (ask ? s.sellVolumeArray : s.buyVolumeArray)[k - 1];
      // Asks show any price that is not zero, bids only positive ones.
      const bool priceShown = ask ? !IsDoubleZero(price) : price > 0;
      const bool volumeShown = ask ? !IsDoubleZero(volume) : volume > 0;
      // The reference price here is `settle`, where DrawSpecial passes referencePrice_.
      mm::drawLadderRow(*skin, p, row, price, priceShown, volume, volumeShown, s.settle, stkInfo_.precise,
                        QPointF());
    }
    if (ask)
      skin->drawLine(p, QStringLiteral("MMLineColor"), QPointF(7, r * (n + 1) + 3), QPointF(w - 7, r * (n + 1) + 3),
                     Qt::SolidLine, 1.0);
  }
}

// Draws a header row, n rows with asks on the left and bids on the right, and a footer with the
// two sides' shares. Unlike the stacked ladders, level 1 is on top in both columns, so the loop
// index is the array index.
void CPTMMPanel::DrawSpecial(QPainter& p) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const int n = m_nLevelCount;
  const double w = width(), h = height();
  // The 2 extra rows are the header and the footer: with h = 420 and n = 5 a row is 60 high, the
  // levels start at 60 and the footer at 360. levelAt relies on the same division.
  const double rh = h / (n + 2);
  const CurrStockDataEx& s = snapshot_;
  const int decimals = stkInfo_.precise;
  const double ref = referencePrice_;

  skin->drawText(p, QRectF(0, 0, 0.4 * w, rh), kCentred, QStringLiteral("PankouName"), kStockText,
                 QStringLiteral("%1 %2").arg(GetStockNameByLocale(stock_, QLocale()), QString::fromLatin1(stock_.code)));
  const double last = GetNowPrice(s, isFutures_);
  const double change = last - ref;
  const double percent = change / ref * 100;
  // The last price takes its colour from a comparison with the reference, while the change and the
  // percentage are already differences and are compared with 0.
  skin->drawPrice(p, QRectF(0.4 * w, 0, 0.3 * w, rh), kAlignRight, GetPriceColor(last, ref), kStockPrice, last,
                  decimals, false, false);
  skin->drawPrice(p, QRectF(0.7 * w, 0, 0.15 * w, rh), kAlignRight, GetPriceColor(change, 0), kStockPrice, change,
                  decimals, false, false);
  skin->drawPrice(p, QRectF(0.85 * w, 0, w - 0.85 * w, rh), kAlignRight, GetPriceColor(percent, 0), kStockPrice,
                  percent, 2, true, false);
  skin->drawLine(p, QStringLiteral("BORDER"), QPointF(0, rh), QPointF(w, rh), Qt::SolidLine, 1.0);
  // The backgrounds must go down before the rows, which they would otherwise cover; they reach
  // through the footer to the bottom.
  skin->fillRect(p, QRectF(x(), y() + rh, w - w / 2, h - rh), QStringLiteral("MMSellBgColor"));
  skin->fillRect(p, QRectF(x() + w / 2, y() + rh, w - w / 2, h - rh), QStringLiteral("MMBuyBgColor"));

  // Each half keeps 14 pixels free at both sides and splits the rest into sevenths: 1 for the
  // badge, 3 for the price, 3 for the volume. With w = 448, b is 196, c is 28, and price and
  // volume get 84 each.
  const double b = w / 2 - 28;
  const double c = b / 7;
  for (int i = 0; i < n; ++i) {
    const double top = rh * (i + 1);
    for (int side = 0; side < 2; ++side) {
      const bool ask = side == 0;
      const double dx = ask ? 0 : w / 2;
      // The badge is a square 4 pixels smaller than the shorter side of its cell, centred along
      // the longer one. With c = 28 and rh = 60 its side is 24, with 18 pixels free above and
      // below.
      const QRectF badge = c >= rh ? QRectF(dx + 14 + (c - rh) / 2 + 2, top + 2, rh - 4, rh - 4)
                                   : QRectF(dx + 16, top + (rh - c) / 2 + 2, c - 4, c - 4);
      skin->fillRoundRect(p, badge, 2, ask ? QStringLiteral("PanKouSellNum") : QStringLiteral("PanKouBuyNum"));
      mm::LadderRow row;
      row.label = badge;
      row.labelText = QString::number(i + 1);
      row.labelColor = QStringLiteral("BigPankouBSName");
      row.labelFont = kStockText;
      row.labelAlign = kCentred;
      row.price = QRectF(dx + c + 14, top, 3 * b / 7, rh);
      row.priceAlign = kAlignRight;
      row.volume = QRectF(dx + c + 14 + 3 * b / 7, top, 3 * b / 7, rh);
      row.volumeColor = ask ? QStringLiteral("PanKouVolSell") : QStringLiteral("PanKouVolBuy");
      const double price = (ask ? s.sellPriceArray : s.buyPriceArray)[i];
      const double volume = (ask ? s.sellVolumeArray : s.buyVolumeArray)[i];
      mm::drawLadderRow(*skin, p, row, price, price > 0, volume, volume > 0, ref, decimals, QPointF());
    }
  }
  const mm::Imbalance im = mm::imbalanceOf(s);
  // Without imbalance figures the footer stays empty and the divisions by the sum are not reached.
  if (!im.any())
    return;
  const QRectF footer(4, rh * (n + 1), w - 8, rh);
  const double sum = im.buy + im.sell;
  // Each share stands under its own column: sell 300 and buy 100 give 75.00% at the left and
  // 25.00% at the right.
  skin->drawText(p, footer, kAlignLeft, QStringLiteral("KN"), kStockText,
                 QString::number(im.sell * 100 / sum, 'f', 2) + tr("%"));
  skin->drawText(p, footer, kAlignRight, QStringLiteral("KP"), kStockText,
                 QString::number(im.buy * 100 / sum, 'f', 2) + tr("%"));
}

}  // namespace Orvex
