#include "testing/recording_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <limits>

namespace orvex::testing {

using Kind = RecordingDevice::Kind;
using Record = RecordingDevice::Record;

class RecordingPaintEngine : public QPaintEngine {
 public:
  explicit RecordingPaintEngine(RecordingDevice* device)
      : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }

  void updateState(const QPaintEngineState& state) override {
    const auto dirty = state.state();
    if (dirty & DirtyPen)
      pen_ = state.pen();
    if (dirty & DirtyBrush)
      brush_ = state.brush();
    if (dirty & DirtyFont)
      font_ = state.font();
    if (dirty & DirtyTransform)
      transform_ = state.transform();
  }

  void drawLines(const QLineF* lines, int count) override {
    Record r = make(Kind::Line);
    for (int i = 0; i < count; ++i)
      r.lines.append(lines[i]);
    device_->records_.append(r);
  }
  void drawLines(const QLine* lines, int count) override {
    QVector<QLineF> f;
    for (int i = 0; i < count; ++i)
      f.append(QLineF(lines[i]));
    drawLines(f.constData(), count);
  }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      Record r = make(Kind::Rect);
      r.rect = rects[i];
      device_->records_.append(r);
    }
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF f(rects[i]);
      drawRects(&f, 1);
    }
  }
  void drawEllipse(const QRectF& rect) override {
    Record r = make(Kind::Ellipse);
    r.rect = rect;
    device_->records_.append(r);
  }
  void drawEllipse(const QRect& rect) override { drawEllipse(QRectF(rect)); }
  void drawPath(const QPainterPath& path) override {
    Record r = make(Kind::Path);
    r.path = path;
    device_->records_.append(r);
  }
  void drawPoints(const QPointF* points, int count) override {
    Record r = make(Kind::Point);
    for (int i = 0; i < count; ++i)
      r.points.append(points[i]);
    device_->records_.append(r);
  }
  void drawPoints(const QPoint* points, int count) override {
    QPolygonF f;
    for (int i = 0; i < count; ++i)
      f.append(QPointF(points[i]));
    drawPoints(f.constData(), count);
  }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
    Record r = make(mode == PolylineMode ? Kind::Polyline : Kind::Polygon);
    r.oddEven = mode == OddEvenMode;
    for (int i = 0; i < count; ++i)
      r.points.append(points[i]);
    device_->records_.append(r);
  }
  void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
    QPolygonF f;
    for (int i = 0; i < count; ++i)
      f.append(QPointF(points[i]));
    drawPolygon(f.constData(), count, mode);
  }
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    Record r = make(Kind::Text);
    r.position = p;
    r.text = item.text();
    r.font = item.font();
    device_->records_.append(r);
  }
  void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
    drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
  }
  void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap, const QPointF&) override {
    drawImage(target, pixmap.toImage(), QRectF(), Qt::AutoColor);
  }
  void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                 Qt::ImageConversionFlags) override {
    Record r = make(Kind::Image);
    r.rect = target;
    r.source = source;
    r.image = image;
    device_->records_.append(r);
  }

 private:
  Record make(Kind kind) const {
    Record r;
    r.kind = kind;
    r.pen = pen_;
    r.brush = brush_;
    r.font = font_;
    r.transform = transform_;
    return r;
  }

  RecordingDevice* device_;
  QPen pen_;
  QBrush brush_;
  QFont font_;
  QTransform transform_;
};

RecordingDevice::RecordingDevice(QSize size, int dpi, double ratio)
    : size_(size), dpi_(dpi), ratio_(ratio),
      engine_(std::make_unique<RecordingPaintEngine>(this)) {}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const { return engine_.get(); }

QVector<Record> RecordingDevice::recordsOf(Kind kind) const {
  QVector<Record> out;
  for (const Record& r : records_) {
    if (r.kind == kind)
      out.append(r);
  }
  return out;
}

int RecordingDevice::metric(PaintDeviceMetric m) const {
  switch (m) {
    case PdmWidth: return size_.width();
    case PdmHeight: return size_.height();
    case PdmWidthMM: return qRound(size_.width() * 25.4 / dpi_);
    case PdmHeightMM: return qRound(size_.height() * 25.4 / dpi_);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dpi_;
    case PdmDevicePixelRatio: return qRound(ratio_);
    case PdmDevicePixelRatioScaled: return qRound(ratio_ * devicePixelRatioFScale());
  }
  return 0;
}

std::optional<QLineF> clippedTo(const QLineF& l, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const double d[2] = {l.dx(), l.dy()};
  const double lo[2] = {r.left() - l.x1(), r.top() - l.y1()};
  const double hi[2] = {r.right() - l.x1(), r.bottom() - l.y1()};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (lo[k] > 0 || hi[k] < 0)
        return std::nullopt;
      continue;
    }
    double a = lo[k] / d[k], b = hi[k] / d[k];
    if (a > b)
      std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  if (t0 > t1)
    return std::nullopt;
  return QLineF(l.pointAt(t0), l.pointAt(t1));
}

double distanceTo(QPointF p, const QVector<QLineF>& strokes) {
  double d = std::numeric_limits<double>::infinity();
  for (const QLineF& l : strokes) {
    const QPointF v = l.p2() - l.p1();
    const double len2 = QPointF::dotProduct(v, v);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - l.p1(), v) / len2, 0.0, 1.0) : 0.0;
    d = std::min(d, QLineF(p, l.p1() + t * v).length());
  }
  return d;
}

QRectF inkBox(const Record& text) {
  if (text.kind != Kind::Text || text.text.trimmed().isEmpty())
    return QRectF();
  const QRectF ink = QFontMetricsF(text.font).tightBoundingRect(text.text).translated(text.position);
  return text.transform.mapRect(ink);
}

QRectF renderedInkBox(const Record& text) {
  if (text.kind != Kind::Text || text.text.trimmed().isEmpty())
    return QRectF();
  const QFontMetricsF metrics(text.font);
  // Room on every side for bearings and accents.
  const double margin = metrics.height();
  QImage image(int(metrics.horizontalAdvance(text.text) + 2 * margin) + 1, int(3 * margin) + 1,
               QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter p(&image);
    p.setFont(text.font);
    p.setPen(Qt::white);
    p.drawText(QPointF(margin, 2 * margin), text.text);
  }
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) > 40) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0)
    return QRectF();
  const QRectF ink(left - margin, top - 2 * margin, right - left + 1, bottom - top + 1);
  return text.transform.mapRect(ink.translated(text.position));
}

QStringList textFaults(const QVector<Record>& records, const QRectF& within) {
  QVector<const Record*> texts;
  for (const Record& r : records)
    if (!inkBox(r).isEmpty())
      texts.append(&r);
  const auto name = [](const Record& r) {
    const QRectF b = inkBox(r);
    return QStringLiteral("\"%1\" at %2,%3 %4x%5")
        .arg(r.text)
        .arg(b.x(), 0, 'f', 1)
        .arg(b.y(), 0, 'f', 1)
        .arg(b.width(), 0, 'f', 1)
        .arg(b.height(), 0, 'f', 1);
  };
  QStringList faults;
  for (int i = 0; i < texts.size(); ++i) {
    const Record& a = *texts[i];
    if (a.text.contains(QChar(0x2026)))
      faults << QStringLiteral("cut: ") + name(a);
    // Ink may touch the edge it is laid against; half a pixel is rounding.
    if (!within.isNull() && !within.adjusted(-0.5, -0.5, 0.5, 0.5).contains(inkBox(a)))
      faults << QStringLiteral("outside: ") + name(a);
    for (int j = i + 1; j < texts.size(); ++j) {
      // Runs of one text in two scripts are recorded apart and may meet by
      // a pixel or two where their fonts' measures differ.
      const QRectF overlap = inkBox(a) & inkBox(*texts[j]);
      if (overlap.width() > 2 && overlap.height() > 2)
        faults << QStringLiteral("overlap: ") + name(a) + QStringLiteral(" and ") + name(*texts[j]);
    }
  }
  return faults;
}

}  // namespace orvex::testing
