#pragma once
// What the painting of one self-drawn K-line line shares between the tool
// files: the line, its handle points and clip rectangle in host
// coordinates, pens, rays, grab handles and coordinate labels. Used only
// inside CPTChart::MoveDrawPanRatio; GUI thread.

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

#include "quote/facade/chart_records.h"
#include "quote/kline/pt_chart.h"

namespace OrvexSkin {
class CSkinImplement;
}

namespace Orvex::linedraw {

struct Scene {
  CPTChart& chart;
  QPainter& painter;
  DRAWLINE& line;
  int index;
  bool detail;
  bool selected;
  QPainter::CompositionMode mode;
  OrvexSkin::CSkinImplement* skin;  // may be null: then only plain strokes
  QPointF p0, p1, p2;
  QRectF R;        // the drawing clip rectangle
  QPointF origin;  // the panel's top-left in the host

  QColor colour() const;
  QPen solid() const;
  // A pen of the line's colour: square caps, bevel joins.
  QPen pen(double width, Qt::PenStyle style) const;
  QPen pen(const QColor& colour, double width, Qt::PenStyle style) const;
  bool inR(QPointF q) const;
  // The ray from a through b to R's border; the whole line through both.
  void ray(QPointF a, QPointF b, const QPen& pen);
  void whole(QPointF a, QPointF b, const QPen& pen);
  // A 6 x 6 "LEVEL" square centred on q (no test of R).
  void handle(QPointF q);
  // handle(q) when R holds q.
  void handleIn(QPointF q);
  // The start (or end) coordinate label, its box from the anchor's point
  // moved by `offset` to the right and bottom of the drawing region's plot.
  void label(bool start, QPointF at, QPointF offset = QPointF(-3, -3));
  QString labelText(bool start) const;
  // Host y of a value in the drawing region; host x of a bar (array index)
  // or of a shown bar, NaN when there is none; the shown bar under a host x.
  double Y(double v) const;
  double barX(int bar) const;
  double shownX(int item) const;
  int itemAtX(double x) const;
  // The drawing region's plot rectangle in the host.
  QRectF plot() const;
};

// The tool groups; each draws the kinds it owns and ignores the rest.
void drawStraight(Scene& s);  // 1-4, 23, 26-31
void drawLevels(Scene& s);    // 5-7, 11, 12
void drawRegression(Scene& s);  // 8-10
void drawShapes(Scene& s);    // 13-19, 24, 25

// Whether a double fits a 64-bit integer (for whole-pixel fields).
bool fitsInt64(double v);

}  // namespace Orvex::linedraw
