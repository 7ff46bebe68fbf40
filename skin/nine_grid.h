#pragma once
// Nine-grid geometry: corners keep their size, edges and centre stretch.

#include <QRectF>
#include <QSizeF>
#include <QVector>

namespace OrvexSkin {

struct NinePiece {
  QRectF source;  // in image pixels
  QRectF target;  // in painter units
};

// The pieces in drawing order (top row, middle row, bottom row, each left
// to right). A corner larger than half the image or the target is cut to
// half, and pieces left empty on either side are dropped, so no piece ever
// has a negative size.
QVector<NinePiece> nineGridPieces(const QSizeF& image, const QRectF& target,
                                  const QSizeF& corner);

}  // namespace OrvexSkin
