// Text measuring, eliding and the text and price drawing forms.
#include "skin/skin_implement.h"
#include "skin/text_size_cache.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPair>

#include <algorithm>
#include <cstring>

namespace OrvexSkin {

namespace {

// What a measured size depends on: font, vertical resolution and text. The cheap comparison of dpi
// comes first, the font's last.
struct TextKey {
  QFont font;
  int dpi;
  QString text;
  bool operator==(const TextKey& o) const { return dpi == o.dpi && text == o.text && font == o.font; }
};

// Built from the same three fields as operator==, so equal keys hash alike. It has to stay in the
// namespace of TextKey, where QHash finds it through its argument.
uint qHash(const TextKey& k, uint seed = 0) {
  return ::qHash(k.text, seed) ^ ::qHash(k.font, seed) ^ uint(k.dpi);
}

// Enough for every label of a few charts; past it the sizes start again.
constexpr int kMostSizes = 4096;

// One map per thread, so lookups need no lock; a size stored on one thread is measured again on
// another.
QHash<TextKey, QSizeF>& textSizes() {
  thread_local QHash<TextKey, QSizeF> sizes;
  return sizes;
}

}  // namespace

bool cachedTextSize(const QFont& font, int dpi, const QString& text, QSizeF& size) {
  const QHash<TextKey, QSizeF>& sizes = textSizes();
  auto it = sizes.constFind(TextKey{font, dpi, text});
  if (it == sizes.constEnd())
    return false;
  size = it.value();
  return true;
}

// The limit is tested before the insert: with 4096 entries held, the next call empties the map and
// leaves one, even when its key was already there.
void rememberTextSize(const QFont& font, int dpi, const QString& text, const QSizeF& size) {
  QHash<TextKey, QSizeF>& sizes = textSizes();
  if (sizes.size() >= kMostSizes)
    sizes.clear();
  sizes.insert(TextKey{font, dpi, text}, size);
}

void forgetTextSizes() { textSizes().clear(); }

namespace {

// The same axis prices are written on every paint; their texts are kept
// per thread (the exact conversion of a double is slow).
QString fixedNumber(double value, int decimals) {
  thread_local QHash<QPair<quint64, int>, QString> texts;
  quint64 bits;
  // Keyed by the bits, 0.0 and -0.0 get entries of their own, and a NaN, which is unequal to
  // itself, is still found again.
  std::memcpy(&bits, &value, sizeof bits);
  const QPair<quint64, int> key(bits, decimals);
  auto it = texts.constFind(key);
  if (it != texts.constEnd())
    return it.value();
  if (texts.size() >= kMostSizes)
    texts.clear();
  const QString text = QString::number(value, 'f', decimals);
  texts.insert(key, text);
  return text;
}

}  // namespace

// Text on one line goes through the size cache, text with a line break is laid out afresh on every
// call. An empty text is 0 high as well as 0 wide.
QSizeF CSkinImplement::textSize(const QPaintDevice* device, const QString& fontKey,
                                const QString& text) const {
  if (text.isEmpty())
    return QSizeF(0, 0);
  const QFont font = GetFont(fontKey, device);
  // A text of several lines is as wide as its widest line.
  if (text.contains(QLatin1Char('\n'))) {
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    return metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text).size();
  }
  // The metrics follow the device's vertical resolution.
  const int dpi = device ? device->logicalDpiY() : 0;
  QSizeF size;
  if (cachedTextSize(font, dpi, text, size))
    return size;
  // As wide as the pen moves when the text is drawn (the glyph boxes of
  // some fonts, Noto CJK among them, come out several pixels short), and
  // wider where ink reaches past that.
  const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
  const QRectF box = metrics.boundingRect(text);
  // box.right() counts from the pen's start, which box.width() does not when the ink begins beside
  // it. An advance of 50 with ink up to 52.5 gives 52.5; with ink up to 48 it stays 50.
  size = QSizeF(std::max(metrics.horizontalAdvance(text), box.right()), box.height());
  rememberTextSize(font, dpi, text, size);
  return size;
}

// Lines are cut one by one, so a long line ends in an ellipsis while shorter ones stay whole and
// the number of lines is kept.
QString CSkinImplement::elidedText(const QPaintDevice* device, const QString& fontKey,
                                   const QString& text, double width) const {
  const QFontMetricsF metrics(GetFont(fontKey, device), const_cast<QPaintDevice*>(device));
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines)
    line = metrics.elidedText(line, Qt::ElideRight, width);
  return lines.join(QLatin1Char('\n'));
}

QSizeF CSkinImplement::drawText(QPainter& p, const QPointF& point, double width,
                                const QString& colorKey, const QString& fontKey,
                                const QString& text) {
  p.setPen(QPen(GetColor(colorKey), 1, Qt::SolidLine));
  return drawText(p, point, width, fontKey, text);
}

// With a width above 0 the text is cut to it and ends at point.x() + width: at x = 10 and width
// 100, a text 60 wide starts at 50. At 0 or below it starts at the point, uncut. The baseline lies
// the text's height below the point.
QSizeF CSkinImplement::drawText(QPainter& p, const QPointF& point, double width,
                                const QString& fontKey, const QString& text) {
  QPaintDevice* device = p.device();
  QString shown = text;
  QSizeF size = textSize(device, fontKey, shown);
  QPointF anchor = point;
  if (width > 0) {
    if (size.width() > width) {
      shown = elidedText(device, fontKey, shown, width);
      // Measured again, since the shorter text decides both the shift and the returned size.
      size = textSize(device, fontKey, shown);
    }
    anchor.rx() += width - size.width();
  }
  anchor.ry() += size.height();
  p.setFont(GetFont(fontKey, device));
  p.drawText(anchor, shown);
  return size;
}

QSizeF CSkinImplement::drawText(QPainter& p, const QPointF& point, const QString& colorKey,
                                const QString& fontKey, const QString& text) {
  return drawText(p, point, 0, colorKey, fontKey, text);
}

QSizeF CSkinImplement::drawText(QPainter& p, const QPointF& point, const QString& fontKey,
                                const QString& text) {
  return drawText(p, point, 0, fontKey, text);
}

// Eliding looks at the width alone; height and placing are left to Qt's flags. The result is the
// size of the text as drawn, not of the rectangle.
QSizeF CSkinImplement::drawText(QPainter& p, const QRectF& rect, int alignmentFlags,
                                const QString& colorKey, const QString& fontKey,
                                const QString& text) {
  QPaintDevice* device = p.device();
  QString shown = text;
  // Drawn in a box, a tab is a space unless tabs expand; measured so too.
  if (!(alignmentFlags & Qt::TextExpandTabs))
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
  QSizeF size = textSize(device, fontKey, shown);
  if (size.width() > rect.width()) {
    shown = elidedText(device, fontKey, shown, rect.width());
    size = textSize(device, fontKey, shown);
  }
  p.setPen(QPen(GetColor(colorKey), 1, Qt::SolidLine));
  p.setFont(GetFont(fontKey, device));
  p.drawText(rect, alignmentFlags, shown);
  return size;
}

// percent appends the sign without scaling the value, and the plus is decided by the unrounded
// value: 3.456 with two decimals and both flags gives "+3.46%", 0.001 gives "+0.00%". Zero and
// negative values get no plus, negative decimals count as 0.
QString CSkinImplement::priceText(double value, int decimals, bool percent, bool plusSign) {
  QString text = fixedNumber(value, qMax(0, decimals));
  if (percent)
    text += tr("%");
  if (plusSign && value > 0)
    text.prepend(tr("+"));
  return text;
}

QSizeF CSkinImplement::drawPrice(QPainter& p, const QPointF& point, const QString& colorKey,
                                 const QString& fontKey, double value, int decimals,
                                 double width, bool percent, bool plusSign) {
  return drawText(p, point, width, colorKey, fontKey,
                  priceText(value, decimals, percent, plusSign));
}

QSizeF CSkinImplement::drawPrice(QPainter& p, const QRectF& rect, int alignmentFlags,
                                 const QString& colorKey, const QString& fontKey,
                                 double value, int decimals, bool percent, bool plusSign) {
  return drawText(p, rect, alignmentFlags, colorKey, fontKey,
                  priceText(value, decimals, percent, plusSign));
}

}  // namespace OrvexSkin
