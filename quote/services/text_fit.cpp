/*
 * Lays out columns by their widest text and keeps labels on an axis from covering each other.
 * FitColumns is a pure calculation, whereas LabelSpans remembers accepted spans, so the order of
 * its calls decides which labels win.
 */
#include "quote/services/text_fit.h"

#include <algorithm>

namespace Orvex {

QVector<FittedColumn> FitColumns(const QVector<double>& widest, double left, double width, double gap) {
  QVector<FittedColumn> columns(widest.size());
  int shown = 0;
  double needed = 0;
  for (; shown < widest.size(); ++shown) {
    // The last column counts its gap too. The first column that does not fit ends the loop, even
    // if a narrower one follows.
    const double next = needed + widest[shown] + gap;
    if (next > width)
      break;
    needed = next;
  }
  // Avoids dividing by zero when not even the first column fits.
  const double spare = shown > 0 ? (width - needed) / shown : 0;
  double at = left;
  for (int i = 0; i < shown; ++i) {
    columns[i] = {at, widest[i] + gap + spare};
    at += columns[i].width;
  }
  for (int i = shown; i < columns.size(); ++i)
    columns[i] = {at, 0};
  return columns;
}

bool LabelSpans::take(double from, double to) {
  if (from > to)
    std::swap(from, to);
  // Both comparisons are strict, so spans exactly one gap apart are both kept.
  for (const Span& s : taken_)
    if (from < s.to + gap_ && s.from < to + gap_)
      return false;
  taken_.append({from, to});
  return true;
}

void LabelSpans::block(double from, double to) { taken_.append({std::min(from, to), std::max(from, to)}); }

}  // namespace Orvex
