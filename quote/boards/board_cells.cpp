/*
 * Draws labels, prices, texts and dashes into cells using one shared set of colour and font keys.
 * The skin and painter are held by reference, so both must outlive the object. Cells come from the
 * caller, from twoColumn, or from labelAt, whose returned rectangle is meant for the value drawn
 * next.
 */
#include "quote/boards/board_cells.h"

#include <QCoreApplication>

#include "skin/skin_implement.h"

namespace Orvex {

BoardCells::BoardCells(OrvexSkin::CSkinImplement& skin, QPainter& painter, int decimals, Keys keys)
    : skin_(skin), painter_(painter), decimals_(decimals), keys_(std::move(keys)) {}

BoardCells::BoardCells(OrvexSkin::CSkinImplement& skin, QPainter& painter, int decimals)
    : BoardCells(skin, painter, decimals, Keys{}) {}

void BoardCells::label(const QRectF& cell, const QString& text) {
  skin_.drawText(painter_, cell, kAlignLeft, keys_.labelColor, keys_.labelFont, text);
}

QRectF BoardCells::labelAt(QPointF at, const QString& text, double valueWidth) {
  const QSizeF drawn = skin_.drawText(painter_, at, keys_.labelColor, keys_.labelFont, text);
  // Uses the width actually drawn: a label at x 10 that takes 36 pixels puts the value at x 46.
  return QRectF(at.x() + drawn.width(), at.y(), valueWidth, 20);
}

void BoardCells::price(const QRectF& cell, double value, const QString& color, int align,
                       bool percent, int decimals) {
  // Only a negative count falls back to the stock's decimals; 0 is a real request for whole
  // numbers.
  skin_.drawPrice(painter_, cell, align, color, keys_.valueFont, value,
                  decimals < 0 ? decimals_ : decimals, percent, false);
}

void BoardCells::text(const QRectF& cell, const QString& value, const QString& color, int align,
                      const QString& font) {
  skin_.drawText(painter_, cell, align, color, font.isEmpty() ? keys_.valueFont : font, value);
}

void BoardCells::dash(const QRectF& cell, const QString& color, int align) {
  // The dash is a text of the boards' own translation context.
  skin_.drawText(painter_, cell, align, color, keys_.dashFont,
                 QCoreApplication::translate("Orvex::CPTPKPanel", "--"));
}

QRectF BoardCells::twoColumn(const QRectF& panel, double margin, int row, bool right) {
  // With panel x 0, width 220 and margin 10, half is 100: the left cell spans 10 to 100 and the
  // right one 110 to 210, leaving one margin between them.
  const double half = (panel.width() - 2 * margin) / 2;
  const double top = panel.y() + 20 * row;
  return right ? QRectF(panel.x() + margin + half, top, half, 20)
               : QRectF(panel.x() + margin, top, half - margin, 20);
}

}  // namespace Orvex
