#include "testing/recording_painter.h"

#include <QPaintEngine>
#include <QPixmap>
#include <QTextItem>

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

}  // namespace orvex::testing
