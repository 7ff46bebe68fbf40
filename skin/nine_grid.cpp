#include "skin/nine_grid.h"

#include <QPainter>

#include "skin/skin_implement.h"

namespace OrvexSkin {

namespace {

// Start and length of the three bands along one axis.
struct Bands {
  double start[3];
  double length[3];
};

Bands bands(double origin, double total, double corner) {
  const double c = qBound(0.0, corner, total / 2);
  return {{origin, origin + c, origin + total - c}, {c, total - 2 * c, c}};
}

}  // namespace

QVector<NinePiece> nineGridPieces(const QSizeF& image, const QRectF& target,
                                  const QSizeF& corner) {
  const Bands sx = bands(0, image.width(), corner.width());
  const Bands sy = bands(0, image.height(), corner.height());
  const QRectF t = target.normalized();
  const Bands tx = bands(t.x(), t.width(), corner.width());
  const Bands ty = bands(t.y(), t.height(), corner.height());
  QVector<NinePiece> pieces;
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const QRectF source(sx.start[col], sy.start[row], sx.length[col], sy.length[row]);
      const QRectF dest(tx.start[col], ty.start[row], tx.length[col], ty.length[row]);
      if (!source.isEmpty() && !dest.isEmpty())
        pieces.append({source, dest});
    }
  }
  return pieces;
}

void CSkinImplement::drawNineImage(QPainter& p, const QRectF& target, const QSizeF& corner,
                                   const QString& imageName, int frameCount, int frameIndex,
                                   bool vertical, bool fromResourceRoot) {
  // The image keeps its natural size: decoded at the target's size, the
  // corners would be stretched with the rest and the grid would do nothing.
  const QImage image =
      GetImage(imageName, QSize(-1, -1), frameCount, frameIndex, vertical, fromResourceRoot);
  if (image.isNull())
    return;
  for (const NinePiece& piece : nineGridPieces(image.size(), target, corner))
    p.drawImage(piece.target, image, piece.source);
}

}  // namespace OrvexSkin
