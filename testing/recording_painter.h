#pragma once
// A paint device that records what a QPainter draws on it, so drawing code
// can be checked without a screen: every line, rectangle, polygon, path,
// point, ellipse, text and image arrives as one Record with the pen, brush,
// font and transform in force at that moment. Coordinates are the painter's
// own (untransformed); `transform` says where they land.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QVector>

#include <memory>
#include <optional>

namespace orvex::testing {

class RecordingPaintEngine;

class RecordingDevice : public QPaintDevice {
 public:
  enum class Kind { Line, Rect, Ellipse, Polygon, Polyline, Path, Point, Text, Image };
  struct Record {
    Kind kind;
    QPen pen;
    QBrush brush;
    QFont font;
    QTransform transform;
    QVector<QLineF> lines;    // Line
    QRectF rect;              // Rect, Ellipse, Image (target)
    QPolygonF points;         // Polygon, Polyline, Point
    bool oddEven = false;     // Polygon fill rule
    QPainterPath path;        // Path
    QPointF position;         // Text baseline start
    QString text;             // Text
    QRectF source;            // Image source rectangle
    QImage image;             // Image (pixmaps are converted)
  };

  // A device of `size` at `dpi` logical dots per inch and the given
  // device pixel ratio.
  explicit RecordingDevice(QSize size = QSize(400, 300), int dpi = 96, double ratio = 1.0);
  ~RecordingDevice() override;

  QPaintEngine* paintEngine() const override;
  const QVector<Record>& records() const { return records_; }
  QVector<Record> recordsOf(Kind kind) const;
  void clear() { records_.clear(); }

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  friend class RecordingPaintEngine;
  QSize size_;
  int dpi_;
  double ratio_;
  QVector<Record> records_;
  std::unique_ptr<RecordingPaintEngine> engine_;
};

// The part of l inside r, if any: recorded strokes are not clipped.
std::optional<QLineF> clippedTo(const QLineF& l, const QRectF& r);
// The distance from p to the nearest of the strokes; infinity without any.
double distanceTo(QPointF p, const QVector<QLineF>& strokes);

// Where a recorded text's ink lands (its transform applied); empty for a
// record that is no text or a text of blanks.
QRectF inkBox(const RecordingDevice::Record& text);
// The same read back from the pixels of the text drawn in its font: where
// a font's glyph boxes come out short (Noto CJK), the ink as it lands.
QRectF renderedInkBox(const RecordingDevice::Record& text);
// What keeps the recorded texts from being read whole: two texts whose ink
// overlaps by more than 2 pixels both ways, a text cut short with "…", and,
// when `within` is given, a text whose ink leaves it. One line per fault naming the texts; empty when
// every text fits.
QStringList textFaults(const QVector<RecordingDevice::Record>& records, const QRectF& within = QRectF());

}  // namespace orvex::testing
