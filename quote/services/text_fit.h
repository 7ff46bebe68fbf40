#pragma once
// Texts that fit: columns laid out by their widest shown text, and labels
// along an axis that are left out where they would cover one placed
// before. Pure; GUI thread or any.

#include <quote/orvex_global.h>

#include <QVector>

namespace Orvex {

struct FittedColumn {
  double left = 0;
  double width = 0;  // 0: left out
};

// Columns left to right from `left` within `width`: column i gets its
// widest text `widest[i]` plus `gap`, and the room left over is shared out
// evenly. Columns that still do not fit are left out from the right.
ORVEX_EXPORT QVector<FittedColumn> FitColumns(const QVector<double>& widest, double left, double width, double gap);

// The spans taken along one axis; a label is placed only where its span
// keeps `gap` from every span taken before.
class ORVEX_EXPORT LabelSpans {
 public:
  explicit LabelSpans(double gap = 0) : gap_(gap) {}
  // True, and the span is taken, when it is free.
  bool take(double from, double to);
  // Takes a span whatever lies there (a text that must show).
  void block(double from, double to);

 private:
  struct Span {
    double from, to;
  };
  double gap_;
  QVector<Span> taken_;
};

}  // namespace Orvex
