#pragma once
// How many colours an image shows (alpha ignored): a blank or one-colour
// area has one, drawn content many. The colour most pixels have (an
// area's ground), and the contrast of two colours as the accessibility
// guidelines reckon it (1 to 21; text reads from 4.5 on).

#include <QColor>
#include <QHash>
#include <QImage>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace orvex::testing {

inline int colourCount(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

inline QColor mostFrequentColour(const QImage& image) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ++counts[image.pixel(x, y) & 0xFFFFFF];
  QRgb best = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) {
      most = it.value();
      best = it.key();
    }
  return QColor(best);
}

inline double relativeLuminance(const QColor& colour) {
  const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

inline double contrastRatio(const QColor& a, const QColor& b) {
  const double la = relativeLuminance(a), lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace orvex::testing
