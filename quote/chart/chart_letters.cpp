#include "quote/chart/chart_letters.h"

#include <cmath>

namespace Orvex {

bool IsFBLQ(int n) {
  if (n < 1)
    return false;
  // Terms in 64 bits: the one after the largest int still fits.
  qint64 a = 1, b = 1;
  while (b < n) {
    const qint64 next = a + b;
    a = b;
    b = next;
  }
  return b == n;
}

double PointToLine(QPointF p, QLineF line) {
  const QLineF toFirst(p, line.p1());
  if (line.isNull() || toFirst.isNull())
    return 0;
  const double angle = line.angleTo(toFirst) * M_PI / 180.0;
  return std::fabs(std::sin(angle) * toFirst.length());
}

}  // namespace Orvex
