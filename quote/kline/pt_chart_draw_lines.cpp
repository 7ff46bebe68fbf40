// Painting of one self-drawn K-line line: the shown selection, the handle
// points, what every tool shares and the straight-line tools (kinds
// 1 to 4, 23 and 26 to 31); the trade lines' reference value.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "quote/chart/chart_letters.h"
#include "quote/kline/pt_chart_draw.h"
#include "quote/services/bar_time.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace linedraw {

namespace {

const QString kLevel = QStringLiteral("LEVEL");
const QString kToolColour = QStringLiteral("DRAWLINETOOL");
const QString kChartFont = QStringLiteral("StockChart");

// A point at the origin stands for one not set; the parallel and channel tools test their third
// point with it.
bool isNull(QPointF p) { return std::fabs(p.x()) <= 1e-12 && std::fabs(p.y()) <= 1e-12; }

}  // namespace

// Converting a double outside the target's range to an integer is undefined in C++. The limit lies
// a little below the 64-bit maximum, and NaN and infinity fail as well.
bool fitsInt64(double v) { return std::isfinite(v) && std::fabs(v) < 9e18; }

// fromRgb ignores the alpha bits, so the colour is opaque whatever the stored value holds in them.
QColor Scene::colour() const { return QColor::fromRgb(QRgb(line.color)); }

QPen Scene::solid() const { return QPen(colour(), 1, Qt::SolidLine); }

QPen Scene::pen(double width, Qt::PenStyle style) const { return pen(colour(), width, style); }

QPen Scene::pen(const QColor& c, double width, Qt::PenStyle style) const {
  return QPen(QBrush(c), width, style, Qt::SquareCap, Qt::BevelJoin);
}

bool Scene::inR(QPointF q) const { return R.contains(q); }

// Points that are not finite are dropped here, so callers may pass on the NaN that barX and shownX
// return for a missing bar. `whole` keeps the same rule.
void Scene::ray(QPointF a, QPointF b, const QPen& p) {
  if (std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y()))
    ClipLine(painter, QLineF(a, b), R, p, mode);
}

void Scene::whole(QPointF a, QPointF b, const QPen& p) {
  if (std::isfinite(a.x()) && std::isfinite(a.y()) && std::isfinite(b.x()) && std::isfinite(b.y()))
    ClipLineExt(painter, QLineF(a, b), R, p, mode);
}

void Scene::handle(QPointF q) {
  if (skin)
    skin->fillRect(painter, QRectF(q.x() - 3, q.y() - 3, 6, 6), kLevel);
}

void Scene::handleIn(QPointF q) {
  if (inR(q))
    handle(q);
}

// For minute periods the low 32 bits of the time are a packed date and minute: the date shows its
// last four digits, and minute 575 becomes 09:35. For the others the number is printed as it is.
QString Scene::labelText(bool start) const {
  const qint64 time = start ? line.TimeS : line.TimeE;
  const double value = start ? line.fPriceS : line.fPriceE;
  const Period p = chart.period;
  // A custom period is judged by its own base, where 0 means minutes; `period` is not looked at
  // then.
  const bool minutes = chart.customPeriodOn ? chart.customPeriod.period == 0
                                            : (p >= 0 && p <= 3) || p == 7 || p == 8;
  if (minutes) {
    const long_short t = long_short(quint32(time));
    const int minute = BarMinute(t);
    return CPTChart::tr("(%1 %2:%3 , %4)")
        .arg(BarDate(t) % 10000, 4, 10, QLatin1Char('0'))
        .arg(minute / 60, 2, 10, QLatin1Char('0'))
        .arg(minute % 60, 2, 10, QLatin1Char('0'))
        .arg(value, 0, 'f', 3);
  }
  return CPTChart::tr("(%1 , %2)").arg(qint64(qint32(time))).arg(value, 0, 'f', 3);
}

// The box runs from the moved point to the plot's lower right corner: a point at x 700 in a plot
// ending at 800 gets 103 pixels with the default offset. The negated tests also turn away NaN
// sizes.
void Scene::label(bool start, QPointF at, QPointF offset) {
  if (!skin)
    return;
  const QRectF p = plot();
  const QPointF tl = at + offset;
  const QRectF box(tl, QPointF(p.x() + p.width(), p.y() + p.height()));
  if (!(box.width() > 0) || !(box.height() > 0))
    return;
  skin->drawText(painter, box, Qt::AlignLeft, kToolColour, kChartFont, labelText(start));
}

double Scene::Y(double v) const { return chart.GetYPosOfRegion(chart.drawRegion, v, 0) + origin.y(); }

// Takes an index into the bar array, while shownX takes a number among the shown bars; mixing the
// two shifts a line by firstItem.
double Scene::barX(int bar) const {
  return bar >= 0 && bar < chart.itemX.size() ? chart.itemX[bar] + origin.x() : qQNaN();
}

double Scene::shownX(int item) const {
  return item >= 0 && item < chart.xPositions.size() ? chart.xPositions[item] + origin.x() : qQNaN();
}

// Takes off the origin that shownX adds, since the chart counts x from its own left edge.
int Scene::itemAtX(double x) const { return chart.GetItemNoFromX(x - origin.x()); }

// An invalid drawing region falls back to region 0, so the array is not read out of bounds.
QRectF Scene::plot() const {
  const int r = chart.drawRegion >= 0 && chart.drawRegion < CPTChart::kMaxRegions ? chart.drawRegion : 0;
  return chart.regions[r].plotRect.translated(origin);
}

// Works on copies of the handle points, so none of these tools moves a handle. Some do write
// derived values into the line itself: the parallel's offset and the break lines' reference price.
void drawStraight(Scene& s) {
  const QPen solid = s.solid();
  const QPointF p0 = s.p0, p1 = s.p1, p2 = s.p2;
  switch (s.line.nWay) {
    case DRAW_SEGMENT:
    case DRAW_ELLIPSE:
      s.painter.save();
      if (s.line.nWay == DRAW_SEGMENT) {
        // Replaces the clip already set on the painter; the save and restore around it keep clip,
        // antialiasing and pen from reaching later drawing.
        s.painter.setClipRect(s.R, Qt::ReplaceClip);
        s.painter.setRenderHint(QPainter::Antialiasing, true);
        s.painter.setPen(solid);
        s.painter.drawLine(QLineF(p0, p1));
      } else {
        s.painter.setPen(solid);
        s.painter.drawEllipse(normalizeRect(p0.x(), p0.y(), p1.x(), p1.y()));
      }
      s.painter.restore();
      if (s.selected && s.line.nWay == DRAW_SEGMENT) {
        if (s.inR(p0)) {
          s.handle(p0);
          s.label(true, p0);
        }
        if (s.inR(p1)) {
          s.handle(p1);
          s.label(false, p1);
        }
      }
      break;
    case DRAW_LINE:
      s.whole(p0, p1, s.pen(3, Qt::DashDotDotLine));
      if (s.selected) {
        if (s.inR(p0)) {
          s.label(true, p0);
          s.handle(p0);
        }
        if (s.inR(p1)) {
          s.label(false, p1);
          s.handle(p1);
        }
      }
      break;
    case DRAW_PARALLEL:
      if (s.chart.itemX.isEmpty())
        break;
      if (!isNull(p2)) {
        if (p0.x() != p1.x()) {
          // The vertical base is handled apart because this division needs two different x values.
          const double k = (p1.y() - p0.y()) / (p1.x() - p0.x());
          if (k == 0) {
            // A level base: its parallel is the level through the third point.
            s.whole(p2, p2 + QPointF(1, 0), solid);
          } else {
            // The parallel's second point is taken at the clip rectangle's left edge: slope 0.5
            // through (200, 150) gives y 50 at x 0. If the third point is itself within a pixel of
            // that edge, the two would give no direction, so the base's own vector is used.
            const double xl = std::trunc(s.R.x());
            QPointF other(xl, std::trunc(k * xl + p2.y() - p2.x() * k));
            if (std::fabs(other.x() - p2.x()) < 1)
              other = p2 + (p1 - p0);
            s.whole(p2, other, solid);
            // The signed horizontal distance from the base to the third point, at that point's
            // height: a base through (100, 100) with slope 0.5 and a third point (200, 110) give
            // 200 - 120 = 80.
            const double shift = p2.x() - std::trunc((p2.y() - p0.y()) / k + p0.x());
            if (fitsInt64(shift))
              s.line.TimeR[3] = qint64(std::trunc(shift));
          }
        } else {
          const double shift = std::fabs(p2.x() - p1.x());
          if (fitsInt64(shift))
            s.line.TimeR[3] = qint64(shift);
          s.whole(p2, QPointF(p2.x(), 0), solid);
        }
      }
      s.whole(p0, p1, solid);
      if (s.selected) {
        s.handleIn(p0);
        s.handleIn(p1);
        s.handleIn(p2);
        s.label(true, p0);
        s.label(false, p1);
      }
      break;
    case DRAW_CHANNEL:
      if (!isNull(p2)) {
        // Stays NaN when no copies can be made. Otherwise it is the horizontal distance from the
        // base to the third point, and the base is repeated that far to the left and to the right,
        // so one copy passes through the point.
        double d = qQNaN();
        if (p0.x() != p1.x()) {
          const double k = (p1.y() - p0.y()) / (p1.x() - p0.x());
          if (k != 0)  // a level base has no shifted copies
            d = std::fabs(p2.x() - (p2.y() - p0.y()) / k - p0.x());
        } else {
          d = std::fabs(p2.x() - p1.x());
        }
        if (std::isfinite(d)) {
          s.whole(QPointF(p0.x() - d, p0.y()), QPointF(p1.x() - d, p1.y()), solid);
          s.whole(QPointF(p0.x() + d, p0.y()), QPointF(p1.x() + d, p1.y()), solid);
        }
      }
      s.whole(p0, p1, solid);
      if (s.selected) {
        if (s.inR(p0)) {
          s.handle(p0);
          s.label(true, p0);
        }
        if (s.inR(p1)) {
          s.handle(p1);
          s.label(false, p1);
        }
        s.handleIn(p2);
      }
      break;
    case DRAW_TRADE_REF:
      s.whole(p0, p1, s.pen(1, Qt::DashLine));
      if (s.selected && s.skin) {
        // The label is centred on the panel's width and on the line's height: a line at y 200 gets
        // a box from 185 to 215.
        const QRectF panel = s.chart;
        const QRectF box(panel.x() + panel.width() / 2 - 90, p0.y() - 15, 180, 30);
        s.skin->fillRoundRect(s.painter, box, 3, s.colour());
        s.skin->drawText(s.painter, box, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("DrawTradeText"),
                         kChartFont, CPTChart::tr("现价%1").arg(s.line.fPriceS, 0, 'f', 2));
      }
      break;
    case DRAW_TAKE_PROFIT:
    case DRAW_STOP_LOSS:
      s.whole(p0, p1, s.pen(2, s.selected ? Qt::SolidLine : Qt::DashLine));
      break;
    case DRAW_BREAK_UP:
    case DRAW_BREAK_DOWN:
      if (!s.selected) {
        s.whole(p0, p1, s.pen(2, Qt::DashLine));
        break;
      }
      s.whole(p0, p1, s.pen(2, Qt::SolidLine));
      s.handleIn(p0);
      s.handleIn(p1);
      // The reference is refreshed only while the line is selected; a negative index means no
      // value, and the earlier price stays.
      if (const auto ref = s.chart.CalcTradeRef(&s.line); ref.first >= 0)
        s.line.referencePrice = ref.second;
      break;
    case DRAW_MEASURE: {
      s.ray(p0, p1, solid);
      const int ia = s.itemAtX(p0.x()), ib = s.itemAtX(p1.x());
      // The origin is taken off first because GetValFromY expects the chart's own coordinates, the
      // reverse of what Scene::Y does.
      const double va = s.chart.GetValFromY(s.chart.drawRegion, p0.y() - s.origin.y());
      const double vb = s.chart.GetValFromY(s.chart.drawRegion, p1.y() - s.origin.y());
      const QRectF panel = s.chart;
      const double right = panel.x() + panel.width();
      QRectF box;
      int flags;
      // With less than 300 pixels to the right edge the text goes left of the start, aligned
      // right: start 800 and edge 1000 give a box from 500 to 800.
      if (right - p0.x() < 300) {
        box = QRectF(p0.x() - 300, p0.y(), 300, panel.y() + panel.height() - p0.y());
        flags = Qt::AlignRight | Qt::AlignTop;
      } else {
        box = QRectF(p0.x(), p0.y(), right - p0.x(), panel.y() + panel.height() - p0.y());
        flags = Qt::AlignLeft | Qt::AlignTop;
      }
      // A start at 0 has no percentage.
      const double pct = (vb - va) * 100 / va;
      const QString percent = va != 0 && std::isfinite(pct) ? QString::number(pct, 'f', 2) : QStringLiteral("--");
      // Both end bars are counted, so bars 10 and 14 make 5. The decimals are held between 0 and
      // 10.
      const QString text = CPTChart::tr("共%1组数据,涨跌:%2,幅度:%3%")
                               .arg(std::abs(qint64(ib) - ia) + 1)
                               .arg(vb - va, 0, 'f', std::clamp(s.chart.priceDecimals(), 0, 10))
                               .arg(percent);
      if (s.skin && box.height() > 0)
        s.skin->drawText(s.painter, box, flags, kToolColour, QStringLiteral("StockText"), text);
      if (s.selected) {
        s.handleIn(p0);
        s.handleIn(p1);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace linedraw

// Gets the line's handle points, builds one scene and gives it to the tool group that owns the
// kind. With stocks laid over the chart it returns at once and leaves the handle points as they
// were.
void CPTChart::MoveDrawPanRatio(QPainter& painter, int index, bool detail, QPainter::CompositionMode mode) {
  if (hasOverlapedStock)
    return;
  // A line counts as selected only in detailed painting, with both drag values set and its index
  // equal to selfLineIndex. Otherwise -1 matches no line that is drawn.
  int shown = -1;
  if (detail && dragTime != 0 && dragY != 0 && selfLineIndex >= 0) {
    shown = selfLineIndex;
    lineMarksDrawn = true;
  }
  handlePoints[0] = UTransToPoint(index, 0);
  handlePoints[1] = UTransToPoint(index, 1);
  handlePoints[2] = UTransToPoint(index, 2);
  QVector<DRAWLINE>& lines = context().config().getAllDrawLineData();
  if (index < 0 || index >= lines.size())
    return;
  // A reference into the configuration's own list, so what the tools write into the line outlasts
  // the painting.
  DRAWLINE& line = lines[index];
  const int kind = line.nWay;
  if (kind < kDrawlineFirst || kind > kDrawlineLast || (kind >= DRAW_NONE && kind <= DRAW_CANCEL))
    return;
  // The values are matched to the fields of Scene by position, so the order here must follow its
  // declaration.
  linedraw::Scene s{*this,  painter,          line,     index,          detail,         index == shown, mode,
                    context().skin(), handlePoints[0], handlePoints[1], handlePoints[2], drawClipRect, topLeft()};
  // Each group ignores kinds it does not own, so a kind listed under the wrong group would simply
  // not be drawn. Kinds not listed go to the straight-line tools.
  switch (kind) {
    case DRAW_GOLDEN:
    case DRAW_PERCENT:
    case DRAW_BANDS:
    case DRAW_CYCLE:
    case DRAW_FIBONACCI:
      linedraw::drawLevels(s);
      break;
    case DRAW_REGRESS_BAND:
    case DRAW_REGRESS_EXT:
    case DRAW_REGRESS_LINE:
      linedraw::drawRegression(s);
      break;
    case DRAW_SPEED:
    case DRAW_GANN:
    case DRAW_RECT:
    case DRAW_ARC:
    case DRAW_TEXT:
    case DRAW_UP_MARK:
    case DRAW_DOWN_MARK:
    case DRAW_BAR_MARK:
    case DRAW_POINT_FAN:
      linedraw::drawShapes(s);
      break;
    default:
      linedraw::drawStraight(s);
      break;
  }
  // Tools that move a handle point hand it back.
  handlePoints[0] = s.p0;
  // The third point is not copied back, so a tool's change to it would end with the scene.
  handlePoints[1] = s.p1;
}

// Extends the line through its two points to the newest bar and returns that bar's index and the
// value there. Points at bars 10 and 20 with prices 5 and 6 give 7 at bar 30. An index of -1 means
// no value.
std::pair<int, double> CPTChart::CalcTradeRef(const DRAWLINE* line) {
  if (!line || !bars || itemCount <= 0)
    return {-1, 0};
  const int a = GetItemNoFromTime(line->TimeS), b = GetItemNoFromTime(line->TimeE);
  // The newest bar goes through the same lookup as the two ends, so all three indices are counted
  // alike. Equal ends are refused because the slope divides by their distance.
  const int n = GetItemNoFromTime(long(bars[itemCount - 1].time));
  if (a < 0 || b < 0 || n < 0 || a == b)
    return {-1, 0};
  const double value = double(n - a) * (line->fPriceE - line->fPriceS) / double(b - a) + line->fPriceS;
  return {n, value};
}

}  // namespace Orvex
