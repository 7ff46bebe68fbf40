#pragma once
// What the bid/ask board's layouts share: the order imbalance of a
// snapshot and the drawing of one ladder row (label or badge, price,
// volume, hover frame). Internal to the boards; GUI thread, inside a paint.

#include <quote/comm/quote_records.h>

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace OrvexSkin {
class CSkinImplement;
}

namespace Orvex::mm {

// Sums of all ten bid and all ten ask volumes, whatever the level count.
struct Imbalance {
  double buy = 0;
  double sell = 0;
  bool any() const { return buy + sell > 0; }
  // Percent of the difference over the sum.
  double ratio() const { return (buy - sell) * 100 / (buy + sell); }
  double diff() const { return buy - sell; }
  QString color() const;
};
Imbalance imbalanceOf(const CurrStockDataEx& s);

// One ladder row's cells and keys.
struct LadderRow {
  QRectF label;
  QRectF price;
  QRectF volume;
  QString labelText;
  QString labelColor;
  QString labelFont;
  int labelAlign = 0;
  QString badgeColor;  // fills the label cell first; empty: none
  int priceAlign = 0;
  QString volumeColor;
  QString volumeFont = QStringLiteral("StockPrice");
  QString frameColor;  // hover frame of the price cell; empty: none
};

// Draws the row: the label, the price (when `priceShown`, coloured against
// `reference`), the volume (when `volumeShown`, no decimals) and, when the
// row has a frame colour and a price above 0, the frame of the price cell
// under `mouse`.
void drawLadderRow(OrvexSkin::CSkinImplement& skin, QPainter& painter, const LadderRow& row, double price,
                   bool priceShown, double volume, bool volumeShown, double reference, int decimals,
                   QPointF mouse);

}  // namespace Orvex::mm
