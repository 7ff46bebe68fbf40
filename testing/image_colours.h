#pragma once
// How many colours an image shows (alpha ignored): a blank or one-colour
// area has one, drawn content many.

#include <QImage>
#include <QSet>

namespace orvex::testing {

inline int colourCount(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      colours.insert(image.pixel(x, y) & 0xFFFFFF);
  return colours.size();
}

}  // namespace orvex::testing
