// Text measuring, eliding and the text and price drawing forms.
#include "skin/skin_implement.h"

#include <QFontMetricsF>

namespace OrvexSkin {

QSizeF CSkinImplement::textSize(const QPaintDevice* device, const QString& fontKey,
                                const QString& text) const {
  if (text.isEmpty())
    return QSizeF(0, 0);
  const QFontMetricsF metrics(GetFont(fontKey, device), const_cast<QPaintDevice*>(device));
  // A text of several lines is as wide as its widest line.
  if (text.contains(QLatin1Char('\n')))
    return metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, text).size();
  return metrics.boundingRect(text).size();
}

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

QSizeF CSkinImplement::drawText(QPainter& p, const QPointF& point, double width,
                                const QString& fontKey, const QString& text) {
  QPaintDevice* device = p.device();
  QString shown = text;
  QSizeF size = textSize(device, fontKey, shown);
  QPointF anchor = point;
  if (width > 0) {
    if (size.width() > width) {
      shown = elidedText(device, fontKey, shown, width);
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

QSizeF CSkinImplement::drawText(QPainter& p, const QRectF& rect, int alignmentFlags,
                                const QString& colorKey, const QString& fontKey,
                                const QString& text) {
  QPaintDevice* device = p.device();
  QString shown = text;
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

QString CSkinImplement::priceText(double value, int decimals, bool percent, bool plusSign) {
  QString text = QString::number(value, 'f', qMax(0, decimals));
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
