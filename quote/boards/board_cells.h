#pragma once
// Keyed drawing of the quote boards' label/value cells through the skin:
// a label at the left of a cell, a value (price, text or the dash) at its
// right, or a label at a point with its value right behind it. Later
// boards draw their cells with it too.
//
// Borrowed skin and painter; GUI thread, inside a paint event.

#include <quote/orvex_global.h>

#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace OrvexSkin {
class CSkinImplement;
}

namespace Orvex {

class ORVEX_EXPORT BoardCells {
 public:
  // Keys of the two-column layouts; the contract layouts name their own.
  struct Keys {
    QString labelColor = QStringLiteral("PanKouTXT");
    QString labelFont = QStringLiteral("Stock");
    QString valueFont = QStringLiteral("StockPrice");
    QString dashFont = QStringLiteral("Stock");
  };

  BoardCells(OrvexSkin::CSkinImplement& skin, QPainter& painter, int decimals, Keys keys);
  BoardCells(OrvexSkin::CSkinImplement& skin, QPainter& painter, int decimals);

  // The label at the left of `cell`, vertically centred.
  void label(const QRectF& cell, const QString& text);
  // The label with its top-left at `at`; the rectangle its value starts in
  // (right behind the label, `valueWidth` wide, 20 high).
  QRectF labelAt(QPointF at, const QString& text, double valueWidth);
  // A price with the stock's decimals (or `decimals` when given).
  void price(const QRectF& cell, double value, const QString& color, int align,
             bool percent = false, int decimals = -1);
  // In the value font unless `font` names another.
  void text(const QRectF& cell, const QString& value, const QString& color, int align,
            const QString& font = QString());
  void dash(const QRectF& cell, const QString& color, int align);

  // The cell of a two-column layout: row `row` from `top`, `right` or left.
  static QRectF twoColumn(const QRectF& panel, double margin, int row, bool right);

 private:
  OrvexSkin::CSkinImplement& skin_;
  QPainter& painter_;
  int decimals_;
  Keys keys_;
};

// Alignments the boards use.
constexpr int kAlignLeft = 0x0001 | 0x0080;   // AlignLeft | AlignVCenter
constexpr int kAlignRight = 0x0002 | 0x0080;  // AlignRight | AlignVCenter

}  // namespace Orvex
