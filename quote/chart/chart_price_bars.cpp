// The price bars of one stock in a region: standard and coloured-K-line
// drawing, overlaid stocks, the forecast lines and the selection marks.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "quote/chart/base_chart_panel.h"
#include "quote/chart/chart_drawing.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// The coloured drawing reads this many pointers from signalSeries, so the caller's array must have
// 16 entries; a null entry is skipped.
constexpr int kSignalSeries = 16;
constexpr int kForecastPoints = 15;
constexpr int kMarkEvery = 6;
constexpr double kMarkSpacing = 40;
// Share of the room between the last close and the edge of the price region that the forecast may
// fill.
constexpr double kForecastRoom = 0.9;

enum class Shape { Rising, Falling, Flat };

// Prices that IsEquals treats as equal give Flat even when the raw doubles differ, so a rounding
// difference does not turn a flat bar into a rising or falling one.
Shape shapeOf(const AnalyData& bar) {
  if (bar.close > bar.open && !IsEquals(bar.close, bar.open))
    return Shape::Rising;
  if (bar.open > bar.close && !IsEquals(bar.open, bar.close))
    return Shape::Falling;
  return Shape::Flat;
}

// Strokes one bar; `line` colours outlines and shadows, `fill` filled
// bodies. `keepLine`: a rising or falling body whose open and close share
// a row is a line (standard drawing) instead of a rectangle.
struct BarStroker {
  OrvexSkin::CSkinImplement& skin;
  QPainter& painter;
  double halfBody;

  void draw(Shape shape, double x, double yo, double yh, double yl, double yc, const QString& line,
            const QString& fill, bool keepLine) const {
    // The close lies above the open on screen for a rising bar and below it for a falling one, so
    // the corners are put in order before the rectangle is used.
    const QRectF body = normalizeRect(x - halfBody, yc, x + halfBody, yo);
    switch (shape) {
      case Shape::Rising:
        if (keepLine && IsEquals(yc, yo))
          skin.drawLine(painter, line, QPointF(x - halfBody, yc), QPointF(x + halfBody, yo));
        else
          skin.drawRect(painter, body, line);
        // The rising body is an outline, so the shadow comes in two parts that stop at the close
        // and at the open; one line from high to low would show inside the body.
        if (!IsEquals(yc, yh))
          skin.drawLine(painter, line, QPointF(x, yc), QPointF(x, yh));
        if (!IsEquals(yo, yl))
          skin.drawLine(painter, line, QPointF(x, yo), QPointF(x, yl));
        break;
      case Shape::Falling:
        if (keepLine && IsEquals(yc, yo))
          skin.drawLine(painter, line, QPointF(x - halfBody, yc), QPointF(x + halfBody, yo));
        else
          skin.fillRect(painter, body, fill);
        // The filled body needs no gap for the shadow: a single line runs from low to high across
        // it.
        if (!IsEquals(yl, yh))
          skin.drawLine(painter, line, QPointF(x, yl), QPointF(x, yh));
        break;
      case Shape::Flat:
        skin.drawLine(painter, line, QPointF(x - halfBody, yc), QPointF(x + halfBody, yc));
        if (!IsEquals(yh, yl))
          skin.drawLine(painter, line, QPointF(x, yh), QPointF(x, yl));
        break;
    }
  }
};

}  // namespace

void CBaseChartPanel::DrawHisLine(QPainter& painter, int region, int object, const AnalyData* series,
                                  double** signalSeries, bool overlay, int, int yRegion, int lineOverlay,
                                  int fillOverlay, int) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !series || region < 0 || region >= regionCount || yRegion >= regionCount)
    return;
  // A negative yRegion means the bars use the scale of the region they are drawn in; otherwise
  // prices are placed by the scale of that other region.
  const int scaleRegion = yRegion >= 0 ? yRegion : region;
  // Bounds both lookups below: xPositions[k] through shownCount and series[firstItem + k] through
  // itemCount. With 100 items, firstItem 90 and 30 shown, n is 10.
  const int n = std::min(shownCount(), itemCount - firstItem);
  if (n <= 0)
    return;
  const double halfStep = std::max(0.0, (itemWidth + itemDistance) / 2);
  // Half a body is limited to half a step, so neighbouring bodies do not overlap. Width 8 and
  // distance 2 give 4 (half step 5); width 8 and distance -2 give 3.
  const BarStroker stroker{*skin, painter, std::min(itemWidth / 2, halfStep)};
  const QString overlayLine = QStringLiteral("KLineOverlap%1").arg(lineOverlay + 1);
  const QString overlayFill = QStringLiteral("KLineOverlap%1").arg(fillOverlay + 1);
  const auto y = [&](double v) { return GetYPosOfRegion(scaleRegion, v, object); };
  const auto drawBar = [&](int k, Shape shape, const QString& line, const QString& fill, bool keepLine) {
    const AnalyData& bar = series[firstItem + k];
    stroker.draw(shape, xPositions[k], y(bar.open), y(bar.high), y(bar.low), y(bar.close), line, fill,
                 keepLine);
  };

  // Coloured drawing needs region 0 and signal series; other cases take the standard passes, which
  // are also the ones that add the forecast.
  if (colourKOn && region == 0 && signalSeries) {
    const QString line = overlay ? overlayLine : QStringLiteral("DEFAULTK");
    const QString fill = overlay ? overlayFill : line;
    // The base colour goes down first for the valid bars; the signal loop then paints the picked
    // bars again on top, so the two loops must keep this order.
    for (int k = 0; k < n; ++k)
      if (IsValidAnalyData(series[firstItem + k]))
        drawBar(k, shapeOf(series[firstItem + k]), line, fill, false);
    const QString picked = overlay ? overlayLine : QStringLiteral("KP");
    const QString pickedFill = overlay ? overlayFill : picked;
    for (int s = 0; s < kSignalSeries; ++s) {
      const double* signal = signalSeries[s];
      if (!signal)
        continue;
      for (int k = 0; k < n; ++k)
        if (IsValidAnalyData(series[firstItem + k]) && chartdraw::holdsFinite(signal[firstItem + k]))
          drawBar(k, shapeOf(series[firstItem + k]), picked, pickedFill, false);
    }
  } else {
    // Rising, falling and flat bars in passes of one colour each.
    const QString rising = overlay ? overlayLine : QStringLiteral("KP");
    const QString falling = overlay ? overlayLine : QStringLiteral("KN");
    const QString fallingFill = overlay ? overlayFill : falling;
    // Later passes paint over earlier ones where bars touch, so flat bars end up on top.
    for (const Shape pass : {Shape::Rising, Shape::Falling, Shape::Flat}) {
      for (int k = 0; k < n; ++k) {
        const AnalyData& bar = series[firstItem + k];
        if (!IsValidAnalyData(bar) || shapeOf(bar) != pass)
          continue;
        if (pass == Shape::Rising) {
          drawBar(k, pass, rising, rising, true);
        } else if (pass == Shape::Falling) {
          drawBar(k, pass, falling, fallingFill, true);
        } else {
          QString key = overlayLine;
          if (!overlay) {
            // A flat bar has no direction of its own and is coloured by its change from the close
            // before. The first shown bar compares with its own reference field instead. A close
            // of 10.0 after 9.9 gives KP.
            const double before = k == 0 ? bar.reference : series[firstItem + k - 1].close;
            key = bar.close > before   ? QStringLiteral("KP")
                  : bar.close < before ? QStringLiteral("KN")
                                       : QStringLiteral("LEVEL");
          }
          drawBar(k, pass, key, key, true);
        }
      }
    }
    drawForecast(painter, region, series, n);
  }

  // Selection marks of the selected price object.
  if (!selectedObject || object < 0 || object >= ChartRegion::kMaxObjects ||
      regions[region].objects[object] != selectedObject)
    return;
  const QString markKey = overlay ? QStringLiteral("OVERLAP") : QStringLiteral("LEVEL");
  // Starting at 0 keeps marks out of the first 40 pixels. With bars at 5, 15, 25 and so on, bar 0
  // (x 5) is passed over, then bars 6 (x 65) and 12 (x 125) get marks.
  double last = 0;
  for (int k = 0; k < n; k += kMarkEvery) {
    const AnalyData& bar = series[firstItem + k];
    if (!IsValidAnalyData(bar) || xPositions[k] - last <= kMarkSpacing)
      continue;
    const double x = xPositions[k];
    const double yc = GetYPosOfRegion(region, bar.close, object);
    skin->fillRect(painter, QRectF(x - 2, yc - 2, 4, 4), markKey);
    last = chartdraw::trunc(x);
  }
  marksDrawn = true;
}

// The three forecast lines right of the last shown bar. Fewer than two
// shown bars or fewer than 15 values per line draw nothing; offsets that
// are all 0 give flat lines at the last close.
void CBaseChartPanel::drawForecast(QPainter& painter, int region, const AnalyData* series, int shown) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || forecastData[0].empty() || shown < 2)
    return;
  for (const std::vector<double>& v : forecastData)
    if (v.size() < size_t(kForecastPoints))
      return;
  const int last = shown - 1;
  const double yLast = GetYPosOfRegion(region, series[firstItem + last].close, 0);
  // The lines continue the spacing of the last two shown bars and begin one step right of the last
  // one.
  const double step = xPositions[last] - xPositions[last - 1];
  const double x0 = xPositions[last] + step;
  double offsets[3][kForecastPoints];
  // The start values do not survive: the first offset of each line is 0, so hi ends at 0 or above
  // and lo at 0 or below.
  double hi = -100, lo = 100;
  for (int f = 0; f < 3; ++f) {
    offsets[f][0] = 0;
    for (int j = 1; j < kForecastPoints; ++j)
      offsets[f][j] = forecastData[f][size_t(j)] - forecastData[f][0];
    for (double d : offsets[f]) {
      hi = std::max(hi, d);
      lo = std::min(lo, d);
    }
  }
  const QRectF& price = regions[0].rect;
  // Pixels per unit of offset, the smaller of the upward and downward fit so that both extremes
  // stay inside. With 100 pixels on either side, hi 5 and lo -2, the fits are 18 and 45; 18 is
  // used and the highest point rises 90 pixels.
  double scale = std::min(std::fabs(kForecastRoom * (price.y() - yLast) / hi),
                          std::fabs(kForecastRoom * (price.y() + price.height() - yLast) / lo));
  // With no offset in either direction both quotients divide by 0; scale 0 then keeps the points
  // on the row of the last close.
  if (!std::isfinite(scale))
    scale = 0;
  // The order matches the index into forecastData.
  static const char* const keys[3] = {"ForecastLineUp", "ForecastLineDown", "ForecastLineAvg"};
  for (int f = 0; f < 3; ++f) {
    QVector<QPointF> points;
    points.reserve(kForecastPoints);
    points << QPointF(x0, yLast);
    for (int j = 1; j < kForecastPoints; ++j) {
      // A forecast value at or below 0 repeats the row of the point before it, so the line runs
      // level there instead of jumping.
      const double yj = forecastData[f][size_t(j)] > 0 ? yLast - offsets[f][j] * scale : points.back().y();
      points << QPointF(x0 + j * step, yj);
    }
    skin->drawLines(painter, QString::fromLatin1(keys[f]), points);
  }
}

}  // namespace Orvex
