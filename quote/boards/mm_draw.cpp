/*
 * Adds up the book's volumes and paints a single ladder row from cells and colour keys the caller
 * has filled in, working from back to front: badge, label, hover frame, price, volume.
 */
#include "quote/boards/mm_draw.h"

#include <QPainter>

#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex::mm {

// The buy sum is passed as the price and the sell sum as its reference, so the side that outweighs
// the other decides the colour.
QString Imbalance::color() const { return GetPriceColor(buy, sell); }

Imbalance imbalanceOf(const CurrStockDataEx& s) {
  Imbalance out;
  for (int i = 0; i < 10; ++i) {
    out.buy += s.buyVolumeArray[i];
    out.sell += s.sellVolumeArray[i];
  }
  return out;
}

void drawLadderRow(OrvexSkin::CSkinImplement& skin, QPainter& painter, const LadderRow& row, double price,
                   bool priceShown, double volume, bool volumeShown, double reference, int decimals,
                   QPointF mouse) {
  if (!row.badgeColor.isEmpty())
    skin.fillRect(painter, row.label, row.badgeColor);
  skin.drawText(painter, row.label, row.labelAlign, row.labelColor, row.labelFont, row.labelText);
  // The frame is one pixel shorter at top and bottom than the cell, which keeps frames of
  // adjoining rows apart.
  if (!row.frameColor.isEmpty() && price > 0 && row.price.contains(mouse))
    skin.drawRect(painter, row.price.adjusted(0, 1, 0, -1), row.frameColor, Qt::SolidLine, 1.0);
  if (priceShown)
    skin.drawPrice(painter, row.price, row.priceAlign, GetPriceColor(price, reference), QStringLiteral("StockPrice"),
                   price, decimals, false, false);
  if (volumeShown)
    skin.drawText(painter, row.volume, Qt::AlignRight | Qt::AlignVCenter, row.volumeColor, row.volumeFont,
                  QString::number(volume, 'f', 0));
}

}  // namespace Orvex::mm
