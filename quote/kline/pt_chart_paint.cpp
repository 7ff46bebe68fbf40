// The K-line chart's paint: background, the dirty layout and values, the
// frame, rulers, regions with their objects, the cross-hair, the interval
// marks and the highest and lowest price marks of the main window.
#include <QCursor>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quote/chart/chart_painter.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Paints the chart back to front, doing pending layout work on the way. paintEvent first tries to
// copy a cached background layer and otherwise fills and frames the chart directly; DrawIt then
// adds the frame, price marks, rulers and regions, and the selection lines and cross-hair come
// last. Layout is lazy: needLayout and needRatio are raised elsewhere and cleared by layOut, which
// must run before anything reads region geometry. keyboardCross and mouseCross decide which bar's
// values are shown. Positions inside DrawIt are relative to the chart's top-left corner, while the
// steps after it work in host coordinates.
const QString kTxt = QStringLiteral("TXT");
const QString kBack = QStringLiteral("BACK");
const QString kBorder = QStringLiteral("BORDER");
const QString kInnerBg = QStringLiteral("InnerBg");
const QString kAxis = QStringLiteral("AXIS");
const QString kChartFont = QStringLiteral("StockChart");
// Distances from the panel's right edge below which a mark points from
// the left.
constexpr double kHighMarkRoom = 104;
constexpr double kLowMarkRoom = 84;
// Runs of one row of the background layer worth filling one by one.
constexpr int kMostBackgroundRuns = 32;

}  // namespace

void CPTChart::paintEvent(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  // Outlines only: a brush the painter brings would fill the whole chart.
  painter.setBrush(Qt::NoBrush);
  // A false result means the painter has not been touched, so the background and border are drawn
  // here instead.
  frameInLayer_ = copyBackgroundLayer(painter);
  if (!frameInLayer_) {
    skin->fillRect(painter, *this, kBack);
    skin->drawRect(painter, adjusted(0, 0, -1, -1), kBorder, Qt::SolidLine, 1);
  }
  // copyBackgroundLayer refuses style 6, so frameInLayer_ is already false on this early return.
  if (panelStyle() == 6 && !hasStkInfo_)
    return;
  painter.save();
  // The origin moves to the chart's corner until the restore, which is why DrawIt subtracts
  // topLeft() from the pointer position.
  painter.translate(topLeft());
  DrawIt(painter);
  painter.restore();
  frameInLayer_ = false;
  if (barsFailed())
    drawLoadFailed(painter, *this);
  if (rubberBand)
    skin->drawRect(painter, normalizeRect(pressedPoint.x(), pressedPoint.y(), dragEnd.x(), dragEnd.y()),
                   QStringLiteral("UP"), Qt::SolidLine, 1);
  if (shiftSelecting) {
    // shiftAnchor is an index into all bars; subtracting firstItem turns it into a position among
    // the shown ones.
    const double sx = GetPointFromItem(shiftAnchor - firstItem).x();
    const QRectF& plot = regions[0].plotRect;
    skin->drawLine(painter, QStringLiteral("VOL"), QPointF(sx, plot.top()), QPointF(sx, plot.bottom()),
                   Qt::SolidLine, 1);
  }
  if (visibleCount != 0) {
    DrawLastState(painter);
    if (panelStyle() == 2)
      ShowSelfLine(painter);
    handlePoints[0] = handlePoints[1] = topLeft();
  }
}

void CPTChart::layOut() {
  // The order matters: new regions invalidate the ratios, and the axes are calculated from fresh
  // ratios. Both flags are cleared, so a second call in the same paint does nothing.
  if (needLayout) {
    InitRegion();
    needLayout = false;
    needRatio = true;
  }
  if (needRatio) {
    CalcAllRatio(true, false);
    CalcRuleDrawAxis();
    needRatio = false;
    // The header follows the bar under a cross-hair, or the last shown bar when there is none.
    FillCbInfo(int(height()), (mouseCross || keyboardCross) ? firstItem + cursorItem : lastItem);
  }
}

// Everything the background layer shows, in numbers: its size, colours and
// the frame's geometry.
QVector<double> CPTChart::backgroundKey(const QImage& target) const {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // Everything is stored as a double so that one vector comparison decides whether the layer is
  // stale; a 32-bit colour fits exactly. A new input to the frame drawing has to be added here, or
  // the old layer would stay on screen after it changes.
  QVector<double> key = {width(), height(), double(panelStyle()), double(target.format()),
                         double(skin->ChartFrameFirstLineDrawDotLine()), axisWidth, rightAxisWidth, titleHeight,
                         topMargin, xAxisHeight, double(regionCount), double(selectedRegion)};
  for (const QString& name : {kBack, kBorder, kInnerBg, kAxis})
    key << double(skin->GetColor(name).rgba());
  // Dragging a divider changes these rectangles and so rebuilds the layer. A different number of
  // regions changes the key's length, which also makes the keys unequal.
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    const QRectF& r = regions[i].rect;
    key << r.x() << r.y() << r.width() << r.height();
  }
  return key;
}

// Returns true once the cached layer is on the device, rebuilding it first when its key has
// changed. All refusals come before any drawing, so the caller can fall back to direct painting.
bool CPTChart::copyBackgroundLayer(QPainter& painter) {
  const int style = panelStyle();
  if (!backgroundLayerOn || style == 5 || style == 6 || height() - xAxisHeight <= 0)
    return false;
  // The layer holds what the paint would leave in the device's own pixels:
  // a raster image of the same format under a whole-pixel shift, the
  // chart on whole pixels, painted opaque by the plain operator.
  QPaintEngine* engine = painter.paintEngine();
  QImage* target = engine && engine->type() == QPaintEngine::Raster ? dynamic_cast<QImage*>(engine->paintDevice())
                                                                      : nullptr;
  const QTransform t = painter.deviceTransform();
  // 12 passes and 12.5 fails. Infinity equals its own floor, so it is the bound that rejects it,
  // and NaN fails the comparison. The bound also keeps the later casts to int in range.
  auto whole = [](double v) { return v == std::floor(v) && std::fabs(v) < 1e6; };
  if (!target || target->devicePixelRatioF() != 1 || t.type() > QTransform::TxTranslate || !whole(t.dx()) ||
      !whole(t.dy()) || !whole(x()) || !whole(y()) || !whole(width()) || !whole(height()) || width() < 1 ||
      height() < 1 || painter.opacity() != 1 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
      painter.testRenderHint(QPainter::Antialiasing))
    return false;
  OrvexSkin::CSkinImplement* skin = context().skin();
  // The layer replaces device pixels instead of blending with them, so a translucent background
  // would wipe out what lies beneath.
  if (skin->GetColor(kBack).alpha() != 255)
    return false;
  // The key reads the region rectangles and axis widths, so pending layout has to be settled
  // first.
  layOut();
  // As drawSeparators does, before the key reads it.
  if (selectedRegion < 1)
    selectedRegion = int16_t(regionCount - 1);
  QVector<double> key = backgroundKey(*target);
  if (key != backgroundKey_ || backgroundImage_.isNull()) {
    const QSize size{int(width()), int(height())};
    if (backgroundImage_.size() != size || backgroundImage_.format() != target->format())
      backgroundImage_ = QImage(size, target->format());
    backgroundImage_.fill(Qt::transparent);
    QPainter layer(&backgroundImage_);
    layer.setRenderHints(painter.renderHints());
    layer.setBrush(Qt::NoBrush);
    // fillRect and drawRect take the chart's rectangle in host coordinates. For a chart at (100,
    // 40) this shift puts its corner on pixel (0, 0) of the image; the shift is undone below
    // because the frame lines are relative to the corner.
    layer.translate(-topLeft());
    skin->fillRect(layer, *this, kBack);
    skin->drawRect(layer, adjusted(0, 0, -1, -1), kBorder, Qt::SolidLine, 1);
    layer.translate(topLeft());
    drawFrameLines(layer);
    // The pen and brush left by the frame drawing are kept with the layer and given to the real
    // painter after each copy, so later steps find the same state whether the layer was rebuilt or
    // reused.
    backgroundPen_ = layer.pen();
    backgroundBrush_ = layer.brush();
    // Painting on the image has to end before its pixels are read.
    layer.end();
    splitBackgroundLayer();
    backgroundKey_ = std::move(key);
  }
  // The layer is opaque (the background fills it): its pixels replace the
  // device's as drawing over them would, without blending each.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  paintBackgroundLayer(painter);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(backgroundPen_);
  painter.setBrush(backgroundBrush_);
  return true;
}

// Turns the layer into bands of identical rows, each described by its colour runs. A plain 10 by
// 10 layer with a one-pixel border gives three bands: the top row with one run, rows 1 to 8 with
// three runs, and the bottom row with one.
void CPTChart::splitBackgroundLayer() {
  backgroundBands_.clear();
  const QImage& layer = backgroundImage_;
  const QImage::Format f = layer.format();
  // The rows are read as 32-bit pixels below. Other formats leave the bands empty, and
  // paintBackgroundLayer then draws the whole image.
  if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
    return;
  const int w = layer.width();
  const size_t rowBytes = size_t(w) * sizeof(QRgb);
  for (int y = 0; y < layer.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
    // Comparing with the row directly above is enough, since the last band always ends there; a
    // match just extends it.
    if (!backgroundBands_.isEmpty() && std::memcmp(row, layer.constScanLine(y - 1), rowBytes) == 0) {
      backgroundBands_.back().y1 = y + 1;
      continue;
    }
    BackgroundBand band{y, y + 1, false, {}};
    for (int x = 0; x < w && !band.copied;) {
      int end = x + 1;
      while (end < w && row[end] == row[x])
        ++end;
      // Runs are half-open: x belongs to the run and end is the first pixel of the next one.
      band.runs.append({x, end, row[x]});
      // Past this many runs (a dotted line) one copy of the row is cheaper.
      band.copied = band.runs.size() > kMostBackgroundRuns;
      x = end;
    }
    // A copied band is drawn from the image, so its partial list of runs is of no use.
    if (band.copied)
      band.runs.clear();
    backgroundBands_.append(std::move(band));
  }
}

// Every pixel of the layer is opaque: a run filled with its colour by the
// plain operator leaves the pixels a copy leaves, writing each once.
void CPTChart::paintBackgroundLayer(QPainter& painter) const {
  if (backgroundBands_.isEmpty()) {
    painter.drawImage(topLeft(), backgroundImage_);
    return;
  }
  const int ox = int(x()), oy = int(y());
  for (const BackgroundBand& band : backgroundBands_) {
    const int h = band.y1 - band.y0;
    if (band.copied) {
      // The source rectangle is in layer pixels and the target in host pixels. A band from y0 = 6
      // to y1 = 9 copies rows 6, 7 and 8.
      painter.drawImage(QPoint(ox, oy + band.y0), backgroundImage_, QRect(0, band.y0, backgroundImage_.width(), h));
      continue;
    }
    for (const BackgroundRun& run : band.runs)
      painter.fillRect(QRect(ox + run.x0, oy + band.y0, run.x1 - run.x0, h), QColor::fromRgba(run.colour));
  }
}

void CPTChart::DrawIt(QPainter& painter) {
  if (height() - xAxisHeight <= 0)
    return;
  // This does nothing when copyBackgroundLayer has already laid the chart out; on the direct path
  // it is the first layout of the paint.
  layOut();
  DrawFrame(painter);
  if (panelStyle() == 6) {
    DrawYRule(painter, QPointF(0, 0), 0);
  } else {
    MarkInfo(painter);
    QPointF cross(0, 0);
    // Without a cross-hair the rulers get the point (0, 0).
    if (keyboardCross)
      cross = GetPointFromItem(cursorItem);
    else if (mouseCross)
      cross = pointerInHost() - topLeft();
    DrawXRule(painter, cross);
    DrawYRule(painter, cross, 0);
  }
  if (itemCount > 0) {
    reservePoints();
    const int bar = shownValueBar();
    // A zoomed chart draws the main window and the zoomed region, leaving the others out.
    if (zoomRegion != 0) {
      DrawOneRegion(painter, 0, bar);
      if (regionCount > 0)
        DrawOneRegion(painter, zoomRegion, bar);
    } else {
      for (int r = 0; r < regionCount && r < kMaxRegions; ++r)
        DrawOneRegion(painter, r, bar);
    }
  }
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (editCounter != 0 && skin)
    skin->drawLine(painter, QStringLiteral("AXIS"), QPointF(x(), dividerPoint.y()),
                   QPointF(x() + width(), dividerPoint.y()), Qt::SolidLine, 1);
  if (panelStyle() == 5 && similarKMode) {
    if (specialViewKind != 0)
      DrawMatchChart(painter, *this);
    else
      DrawForeCastChart(painter, *this);
  }
}

// The drawing family collects a line's vertices in the chart core's point
// buffer, one per shown bar; without one no formula line is drawn.
void CPTChart::reservePoints() {
  const int wanted = std::max({visibleCount, int(xPositions.size()), 1});
  if (points && pointCapacity >= wanted)
    return;
  // The old points are dropped, not copied: the buffer is scratch space that grows and does not
  // shrink here.
  delete[] points;
  points = new QPointF[size_t(wanted)];
  pointCapacity = wanted;
}

// Gives an index into all bars: with firstItem 100 and cursorItem 5 it is 105. The result is not
// clamped to the loaded bars.
int CPTChart::shownValueBar() {
  if (keyboardCross)
    return firstItem + cursorItem;
  if (mouseCross)
    return firstItem + GetItemNoFromX(pointerInHost().x() - x());
  return lastItem;
}

QPointF CPTChart::pointerInHost() const {
  const QWidget* h = host();
  return h ? QPointF(h->mapFromGlobal(QCursor::pos())) : QPointF();
}

void CPTChart::DrawOneRegion(QPainter& painter, int region, int bar) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || region < 0 || region >= kMaxRegions || region >= regionCount)
    return;
  ChartRegion& r = regions[region];
  // A region no taller than its title has no room for a plot and is skipped, grid lines included.
  if (titleHeight >= r.plotRect.height())
    return;
  const auto [key, style] = skin->ChartInnerAxisLine();
  const double right = r.plotRect.right() - (panelStyle() == 6 ? 2 * axisWidth : 0);
  for (int k = 0; k < r.gridLineCount && k < ChartRegion::kMaxRecorded; ++k) {
    const double gy = r.gridLineY[k];
    skin->drawLine(painter, key, QPointF(r.plotRect.left(), gy), QPointF(right, gy), style, 1);
  }
  CChartPainter chartPainter(this, painter, region, bar);
  // An object may change the count while it paints: read it every time.
  for (int j = 0; j < r.objectCount && j < ChartRegion::kMaxObjects; ++j) {
    IChartObject* o = r.objects[j];
    if (!o)
      continue;
    // One chart painter serves the whole region, so it must be told which object is current before
    // that object paints.
    chartPainter.setCurrentObject(o, j);
    o->paintIt(chartPainter);
  }
}

void CPTChart::DrawLastState(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || xPositions.isEmpty())
    return;
  const double top = y() + titleHeight + topMargin + 20;
  const double bottom = y() + height() - xAxisHeight;
  const double left = x() + leftAxisWidth;
  const double right = panelStyle() == 5 ? x() + width() : x() + width() - rightAxisWidth;
  auto cross = [&](double cx, double cy) {
    skin->drawLine(painter, kTxt, QPointF(cx, top), QPointF(cx, bottom), Qt::SolidLine, 1);
    skin->drawLine(painter, kTxt, QPointF(left, cy), QPointF(right, cy), Qt::SolidLine, 1);
  };
  if (mouseCross) {
    const QPointF c = pointerInHost();
    const QRectF area(QPointF(x() + leftAxisWidth, y() + titleHeight + 20),
                      QPointF(x() + width() - rightAxisWidth, y() + height() - xAxisHeight));
    if (area.contains(c)) {
      const double barX = GetPointFromItem(GetItemNoFromX(c.x())).x();
      cross(c.x() - x() > barX ? barX + x() : c.x(), c.y());
    }
    // These counters restart whenever the mouse cross-hair is on, even with the pointer outside
    // the plot area.
    homeKeyCount = endKeyCount = 0;
  } else if (keyboardCross) {
    const QPointF q = GetPointFromItem(cursorItem);
    cross(q.x() + x(), q.y() + y());
  }
  auto intervalMark = [&](int bar) {
    const double mx = GetPointFromItem(bar - firstItem).x() + x();
    skin->drawLine(painter, QStringLiteral("AveLine"), QPointF(mx, y() + 20 + titleHeight),
                   QPointF(mx, regions[0].plotRect.bottom()), Qt::DashLine, 1);
  };
  // State 1 shows the first mark and state 2 shows both; -1 stands for an end that has not been
  // chosen.
  if (intervalState >= 1 && intervalFirst != -1)
    intervalMark(intervalFirst);
  if (intervalState >= 2 && intervalLast != -1)
    intervalMark(intervalLast);
}

void CPTChart::MarkInfo(QPainter& painter) {
  const ChartRegion& r = regions[0];
  // A non-finite maxValue means region 0 has no usable scale, so no price could be placed. The
  // marks also need objects[0], whose extremes they show.
  if (itemCount == 0 || xPositions.isEmpty() || titleHeight > r.plotRect.height() || panelStyle() == 6 ||
      !std::isfinite(r.maxValue) || regionCount < 1 || r.objectCount < 1 || !r.objects[0])
    return;
  const int decimals = priceDecimals();
  drawHighMark(painter, r.objects[0], decimals);
  drawLowMark(painter, r.objects[0], decimals);
}

// The object reports a bar index; one outside the shown bars has no x.
void CPTChart::drawHighMark(QPainter& painter, IChartObject* price, int decimals) {
  // Starting from -1 makes k negative if the object reports no bar, and the range check below then
  // drops the mark. With firstItem 200, bar 230 gives k = 30.
  int index = -1;
  const double v = price->maximizeValue(index);
  const int k = index - firstItem;
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!std::isfinite(v) || k < 0 || k >= xPositions.size() || !skin)
    return;
  const double my = GetYPosOfRegion(0, v, 0);
  if (!std::isfinite(my))
    return;
  const double bx = xPositions[k];
  // In a chart 800 wide, a bar at 720 has 80 left, below 104, so the mark goes left: the line runs
  // from 700 to 720 and the price ends at 700. A bar at 300 gets a line from 312 and a price
  // starting at 324.
  const bool near = width() - bx < kHighMarkRoom;
  const double o = near ? -20 : 12;
  drawMarkPrice(painter, QPointF(bx + 2 * o, my), near ? 20 : 0, v, decimals);
  skin->drawLine(painter, kTxt, QPointF(bx + o, my), QPointF(bx, my), Qt::SolidLine, 1);
  // The offset keeps its sign when divided by 3, so the arrowhead opens away from the bar on
  // either side.
  skin->drawLine(painter, kTxt, QPointF(bx + o / 3, my - 3), QPointF(bx, my), Qt::SolidLine, 1);
  skin->drawLine(painter, kTxt, QPointF(bx + o / 3, my + 3), QPointF(bx, my), Qt::SolidLine, 1);
}

void CPTChart::drawLowMark(QPainter& painter, IChartObject* price, int decimals) {
  int index = -1;
  const double v = price->minimizeValue(index);
  const int k = index - firstItem;
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!std::isfinite(v) || k < 0 || k >= xPositions.size() || !skin)
    return;
  // The mark sits below the price: at y = 400 this gives 412, and the arrow is drawn at 412 - 8 =
  // 404.
  const double my = GetYPosOfRegion(0, v, 0) + 12;
  if (!std::isfinite(my))
    return;
  const double bx = xPositions[k];
  const bool near = width() - bx < kLowMarkRoom;
  const double o = near ? -20 : 12;
  const double w = near ? 20 : 0;
  // On the near side the price starts from bx - 40 with a width of 20, so it ends at bx - 20 where
  // the line begins. On the far side it starts at bx + 12.
  drawMarkPrice(painter, QPointF(bx + o - w, my - titleHeight), w, v, decimals);
  skin->drawLine(painter, kTxt, QPointF(bx + o, my - 8), QPointF(bx, my - 8), Qt::SolidLine, 1);
  skin->drawLine(painter, kTxt, QPointF(bx + o / 3, my - 10), QPointF(bx, my - 8), Qt::SolidLine, 1);
  skin->drawLine(painter, kTxt, QPointF(bx + o / 3, my - 5), QPointF(bx, my - 8), Qt::SolidLine, 1);
}

// With a width the price ends at x + width. The skin's width form would
// elide a price wider than the width, and every price is wider than 20.
void CPTChart::drawMarkPrice(QPainter& painter, QPointF at, double width, double value, int decimals) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QString text = OrvexSkin::CSkinImplement::priceText(value, decimals, false, false);
  // With a width of 20 and a text 45 wide, x moves 25 to the left, so the text still ends at the
  // old x + 20.
  if (width > 0)
    at.rx() += width - skin->textSize(painter.device(), kChartFont, text).width();
  skin->drawText(painter, at, kTxt, kChartFont, text);
}

void CPTChart::CalcRuleDrawAxis() {
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
    CalcOneAxis(i);
}

}  // namespace Orvex
