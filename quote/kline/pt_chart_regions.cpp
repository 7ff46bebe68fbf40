// The K-line chart's regions and coordinates: switch bars and regions in
// the panel rectangle, the bars along x, values to y on the four axis
// kinds, divider drags, and the shared cost-distribution record.
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <cmath>

#include "quote/chart/chart_data_cache.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

constexpr int kLeftAxisFlag = 4;
constexpr int kRightAxisFlag = 8;
constexpr double kOffsetLimit = 10000000.0;

// A y that a pixel row can hold; a y without one leaves `out` alone.
bool toPixel(double y, int& out) {
  // The finite and range tests must come before the cast, because converting a double that int
  // cannot hold is undefined in C++.
  if (!std::isfinite(y) || y <= double(INT_MIN) || y >= double(INT_MAX))
    return false;
  out = int(y);
  return true;
}

}  // namespace

void CPTChart::CalcSize() {
  if (periodBar) {
    periodBar->setGeometry(0, 0, int(width()), 20);
    periodBar->show();
  }
  if (indicatorBar) {
    indicatorBar->setGeometry(0, int(height() - 20), int(width()), 20);
    indicatorBar->show();
    setWidth(x() + width());
    setHeight(y() + height() - 20);
  }
  placeDrawTools();
  if (x() + width() > 150) {
    static constexpr int kOffsets[4] = {325, 260, 195, 130};
    for (int i = 0; i < 4; ++i) {
      if (QPushButton* b = tradeButtons[i])
        b->move(int(x() + width() - kOffsets[i]), b->y());
    }
  }
}

// Reserves the axis strips, then stacks the regions downwards by their shares in `ratios`. A
// region's rect is its whole slot; its plotRect is the inner part that GetYPosOfRegion maps values
// into, so the two have to be updated together.
void CPTChart::InitRegion() {
  const OrvexSkin::CSkinImplement* skin = context().skin();
  const int flags = skin ? skin->ChartAxisFlags() : 0;
  leftAxisWidth = (flags & kLeftAxisFlag) ? axisWidth : 0;
  rightAxisWidth = (flags & kRightAxisFlag) ? axisWidth : 0;

  double rx = x(), ry = y(), rw = width(), rh = height();
  const int style = panelStyle();
  if (style == 6) {
    topMargin = 20;
    rx += leftAxisWidth;
    ry += 20;
    rw -= leftAxisWidth;
    rh -= 20;
  } else if (style == 1) {
    rx += leftAxisWidth;
    rw -= leftAxisWidth + rightAxisWidth;
    rh -= xAxisHeight;
  } else {
    rx += leftAxisWidth;
    ry += 20;
    rw -= leftAxisWidth + rightAxisWidth;
    rh -= 20 + xAxisHeight;
    if (style == 0)
      topMargin = 20;
    if (style == 5) {
      topMargin = 0;
      titleHeight = 5;
    }
  }
  const double usable = std::trunc(rh - topMargin);
  double top = ry;
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    ChartRegion& r = regions[i];
    const double h = ratios[i] * usable;
    r.rect = QRectF(rx, top, style == 5 ? rw + rightAxisWidth : rw, h);
    top += h;
    QRectF plot = r.rect;
    if (style == 6) {
      if (i == 0) {
        plot.setTop(plot.top() + topMargin);
      } else {
        plot.translate(0, 18 + topMargin);
      }
      plot.setWidth(plot.width() + rightAxisWidth);
    } else {
      // Moving down 20 and shortening by 32 or 22 leaves 12 free pixels under the first region's
      // plot and 2 under the others. A first region 228 high has its plot from 20 to 216.
      plot.translate(0, 20);
      plot.setHeight(plot.height() - (i == 0 ? 32 : 22));
    }
    r.plotRect = plot;
  }
}

// Rebuilds the window of visibleCount bars from one fixed end and slides it back when it overruns
// the data. With 100 bars and 30 shown, a kept first bar of 90 becomes 70 to 99; a last bar of 10
// becomes 0 to 29. visibleCount must not exceed itemCount, which CalcAllRatio sees to, or the
// slide would overrun the other end.
void CPTChart::clampWindow(bool keepFirst) {
  const int shown = visibleCount;
  if (keepFirst) {
    lastItem = firstItem + shown - 1;
    if (firstItem + shown > itemCount) {
      lastItem = itemCount - 1;
      firstItem = itemCount - shown;
    }
  } else {
    firstItem = lastItem - shown + 1;
    if (firstItem < 0) {
      firstItem = 0;
      lastItem = shown - 1;
    }
  }
}

// Recomputes the horizontal layout in dependent order: bar count, step, window, crosshair, x
// tables, then objects and regions. Without bars it returns false and changes nothing; keepFirst
// chooses which window end clampWindow holds.
bool CPTChart::CalcAllRatio(bool calcRegions, bool keepFirst) {
  if (!bars)
    return false;
  if (panelStyle() == 5 && similarKMode) {
    wantedCount = specialViewKind == 1 ? context().SkMatchNum() : context().SkShowNum();
    clearZoomRecords();
  }
  // Outside style 5 the step is divided by this count, not by the bars present, so a short history
  // keeps its bar width: 30 bars with 100 wanted fill about the left third. The minimum of 1
  // protects the division.
  const int wanted = std::max(1, wantedCount);
  visibleCount = std::max(0, std::min(wanted, itemCount));
  xPositions.resize(visibleCount);
  itemX.resize(std::max(0, itemCount));
  double step;
  if (panelStyle() == 5)
    step = (width() - leftAxisWidth) / std::max(1, context().SkMatchNum());
  else
    step = (width() - leftAxisWidth - rightAxisWidth - 20) / wanted;
  // Body and gap add up to the step in every case, and GetItemNoFromX recovers the step from that
  // sum. A step of 8 gives a body of 4.8 and a gap of 3.2; below 2 the gap takes the whole step.
  if (step < 2)
    itemWidth = 0;
  else if (step < 25)
    itemWidth = 0.6 * step;
  else
    itemWidth = 0.75 * step;
  itemDistance = step - itemWidth;

  if (itemCount > 0 && intervalFirst == -1) {
    clampWindow(keepFirst);
    ReCalcMinMaxValue();
  }
  // followCursor can move firstItem, and itemX is measured from firstItem, so the crosshair has to
  // be settled before the tables are filled.
  if (mouseCross || keyboardCross)
    followCursor();

  const double half = step / 2;
  // In this mode missing bars leave their gap on the left: with 50 wanted and 30 present, the
  // first bar takes slot 20 and the last slot 49.
  const bool rightAligned = panelStyle() == 5 && similarKMode;
  for (int k = 0; k < visibleCount; ++k)
    xPositions[k] = leftAxisWidth + half + (rightAligned ? k + wanted - visibleCount : k) * step;
  for (int i = 0; i < itemCount; ++i)
    itemX[i] = leftAxisWidth + half + (i - firstItem) * step;

  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    ChartRegion& r = regions[i];
    for (int j = 0; j < r.objectCount; ++j)
      CalcOneGSRatio(r.objects[j], firstItem);
  }
  if (calcRegions) {
    for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
      CalcOneRegionRatio(i);
    needRatio = true;
  }
  return true;
}

// Keeps the crosshair on the same bar, recognised by its time, after the bars or the window
// changed. The search counts on ascending times and gives up at the first later one.
void CPTChart::followCursor() {
  const int shown = visibleCount;
  if (cursorItem > shown - 1)
    cursorItem = shown - 1;
  const int at = firstItem + cursorItem;
  if (at < 0 || at >= itemCount || int(bars[at].time) == cursorBarTime)
    return;
  const int oldTime = cursorBarTime;
  cursorItem = -1;
  cursorBarTime = 0;
  int found = -1;
  for (int i = 0; i < itemCount; ++i) {
    const int t = int(bars[i].time);
    if (t == oldTime) {
      found = i;
      break;
    }
    if (t > oldTime)
      break;
  }
  if (found < 0) {
    mouseCross = keyboardCross = false;
    selectedBar = -1;
    infoShown = false;
    DeleteInfoDlg();
    repaint();
    return;
  }
  bool moved = false;
  // A bar outside the window becomes its left or right end. clampWindow may then slide the window
  // further, so the cursor's column is worked out afterwards from the final firstItem.
  if (found < firstItem) {
    firstItem = found;
    clampWindow(true);
    moved = true;
  } else if (found > lastItem) {
    lastItem = found;
    clampWindow(false);
    moved = true;
  }
  if (moved)
    ReCalcMinMaxValue();
  cursorItem = found - firstItem;
  cursorBarTime = int(bars[found].time);
  FillInfoDlg(found);
}

void CPTChart::OnAllRatio() {
  CalcAllGS();
  CalcAllRatio(true, false);
}

// Turns an x measured from the chart's left edge into a column relative to firstItem; callers add
// firstItem to get a bar. With centres at 4, 12 and 20 and a step of 8, x 13 gives 1, and x 8, on
// a shared edge, gives 0. A positive x gives -1 when no bar is shown.
int CPTChart::GetItemNoFromX(double x) {
  const double half = (itemWidth + itemDistance) / 2;
  if (x > 0) {
    const int n = std::min(visibleCount, int(xPositions.size()));
    if (n <= 0)
      return n - 1;
    const QVector<double>& t = xPositions;
    if (half > 0) {
      // The table ascends: the first bar whose right bound reaches x is
      // the one the scan below would find.
      const auto it = std::lower_bound(t.cbegin(), t.cbegin() + n, x,
                                       [half](double centre, double v) { return centre + half < v; });
      const int k = int(it - t.cbegin());
      if (k < n && (k > 0 || t[0] - half <= x))
        return k;
      if (n <= 1)
        return n - 1;
      // The second scan's wider bound, searched the same way.
      const double step = 2 * half;
      const auto wide = std::lower_bound(t.cbegin(), t.cbegin() + (n - 1), x,
                                         [step](double centre, double v) { return centre + step < v; });
      const int w = int(wide - t.cbegin());
      return w < n - 1 && t[w] - half <= x ? w : n - 1;
    } else {
      for (int k = 0; k < n; ++k) {
        if ((k > 0 && t[k - 1] + half <= x && x <= t[k] + half) || (t[k] - half <= x && x <= t[k] + half))
          return k;
      }
    }
    if (n <= 1)
      return n - 1;
    for (int k = 0; k + 1 < n; ++k) {
      if ((k > 0 && t[k - 1] + half <= x && x <= t[k] + half) ||
          (t[k] - half <= x && x <= t[k] + itemWidth + itemDistance))
        return k;
    }
    return n - 1;
  }
  const int f = firstItem;
  if (f < 0 || itemX.isEmpty())
    return 0;
  // Walks left from the first visible bar. With firstItem 10, a step of 8 and bar 10 centred at 4,
  // bar 8 sits at -12 and covers -16 to -8, so x -10 gives -2. No match gives 0.
  for (int j = 0; j >= -f; --j) {
    const int at = f + j;
    if (at >= itemX.size())
      continue;
    if ((at > 0 && itemX[at - 1] + half <= x && x <= itemX[at] + half) ||
        (itemX[at] - half <= x && x <= itemX[at] + half))
      return j;
  }
  return 0;
}

// Measures the value's height above a lower limit in pixels and subtracts it from the plot's
// bottom, because y grows downwards. Region 0 and a region's first object normally use the
// region's minValue and scale; further objects elsewhere are stretched over the plot by their own
// range.
double CPTChart::GetYPosOfRegion(int region, double value, int object) {
  if (region < 0 || region >= regionCount || object < 0 || object >= ChartRegion::kMaxObjects)
    return 0;
  ChartRegion& r = regions[region];
  IChartObject* o = r.objects[object];
  if (!o || !r.objects[0] || object >= std::max<int>(r.objectCount, 1))
    return 0;
  int bar = 0;
  const double low = o->minimizeValue(bar);
  const double high = o->maximizeValue(bar);
  const double bottom = r.plotRect.y() + r.plotRect.height();
  double offset;
  if (region == 1 && panelStyle() == 6) {
    const double factor =
        IsEquals(low, high) ? 1.0 : (r.plotRect.height() - xAxisHeight - 4) / (high - low);
    offset = (value - low) * factor;
    if (!(offset > -kOffsetLimit && offset < kOffsetLimit))
      return offset;
    return bottom - offset - xAxisHeight - 4;
  }
  if (region == 0) {
    if (axisMode == 2)
      return GetYPosR100_AXIS(0, value, object);
    // Here minValue and scale have to be in log10 units as well. A value of zero gives minus
    // infinity, which the limit test below returns as it is and toPixel then refuses.
    if (axisMode == 1)
      value = std::log10(value);
    offset = (value - r.minValue) * r.scale;
  } else if (object == 0) {
    offset = (value - r.minValue) * r.scale;
  } else {
    const double factor = IsEquals(low, high) ? 1.0 : r.plotRect.height() / (high - low);
    offset = (value - low) * factor;
  }
  // Written as a negated range so that NaN fails it too. An unusable offset is returned raw, not
  // as a y.
  if (!(offset > -kOffsetLimit && offset < kOffsetLimit))
    return offset;
  return bottom - offset;
}

// Prepares the percentage axis for GetYPosR100_AXIS: percentBase receives the lowest relative
// change in the window, highestChange the highest, and percentScale the pixels per unit of change.
// Changes of 0.2 and -0.1 on a plot 300 high give 1000. If nothing is measured, percentScale stays
// 0.
void CPTChart::CalcR100_AXIS(int region) {
  percentScale = 0;
  highestChange = -99999;
  percentBase = 99999;
  if (region < 0 || region >= kMaxRegions)
    return;
  ChartRegion& r = regions[region];
  if (r.objectCount <= 0 || !bars || firstItem < 0 || firstItem >= itemCount)
    return;
  const double base = bars[firstItem].open;
  const int last = std::min(itemCount, firstItem + visibleCount);
  for (int j = 0; j < r.objectCount; ++j) {
    IChartObject* o = r.objects[j];
    if (!o || o->type() != 0)
      continue;
    auto* f = static_cast<CChartSelfIndexObject*>(o);
    if (f->isStockObject()) {
      const std::vector<AnalyData>& own = f->hisData();
      double own0 = 0;
      bool haveBase = false;
      // A stock is measured from the open of its first valid bar in the window, so one that starts
      // later has its own base. Dividing by the absolute open keeps a rise positive even for a
      // negative price.
      for (int i = firstItem; i < last && i < int(own.size()); ++i) {
        if (IsValidAnalyData(own[i])) {
          own0 = own[i].open;
          haveBase = true;
          break;
        }
      }
      if (!haveBase || IsDoubleZero(own0))
        continue;
      for (int i = firstItem; i < last && i < int(own.size()); ++i) {
        const AnalyData& b = own[i];
        if (!IsValidAnalyData(b) || IsDoubleZero(b.close))
          continue;
        highestChange = std::max(highestChange, (b.high - own0) / std::fabs(own0));
        percentBase = std::min(percentBase, (b.low - own0) / std::fabs(own0));
      }
    } else if (f->isDrawableObject() && !IsDoubleZero(base)) {
      int bar = 0;
      const double hi = f->maximizeValue(bar);
      const double lo = f->minimizeValue(bar);
      if (std::isfinite(hi))
        highestChange = std::max(highestChange, (hi - base) / std::fabs(base));
      if (std::isfinite(lo))
        percentBase = std::min(percentBase, (lo - base) / std::fabs(base));
    }
  }
  const double top = (1 + highestChange) * base;
  if (top > r.scaleTop) {
    r.maxValue = top;
    r.scaleTop = top;
  }
  const double bottom = (1 + percentBase) * base;
  if (bottom < r.scaleBottom) {
    r.minValue = bottom;
    r.scaleBottom = bottom;
  }
  if (highestChange > percentBase)
    percentScale = r.plotRect.height() / (highestChange - percentBase);
}

// Uses the percentBase and percentScale left by CalcR100_AXIS, which must run first for the same
// window. With base 10, lowest change -0.1 and scale 1000, value 11 is a change of 0.1 and lies
// 200 pixels above the bottom.
double CPTChart::GetYPosR100_AXIS(int region, double value, int object) {
  if (!bars || itemCount <= 0 || firstItem < 0 || firstItem >= itemCount || region < 0 ||
      region >= kMaxRegions)
    return 0;
  const ChartRegion& r = regions[region];
  double base = bars[firstItem].open;
  if (object >= 0 && object < r.objectCount && r.objects[object] && r.objects[object]->type() == 0) {
    auto* f = static_cast<CChartSelfIndexObject*>(r.objects[object]);
    if (f->isStockObject()) {
      const std::vector<AnalyData>& own = f->hisData();
      for (int i = firstItem; i < int(own.size()); ++i) {
        if (!IsDoubleZero(own[i].open) && IsValidAnalyData(own[i])) {
          base = own[i].open;
          break;
        }
      }
    }
  }
  const double bottom = r.plotRect.y() + r.plotRect.height();
  return bottom - ((value - base) / std::fabs(base) - percentBase) * percentScale;
}

// Moves the divider under dividerRegion by passing height between that region and the next; their
// joint share stays the same, so the others do not move. Ratios 0.6 and 0.4 with the pointer at
// 0.7 become 0.7 and 0.3.
void CPTChart::SetMyAxis() {
  const int d = dividerRegion;
  const double top = topMargin;
  const double usable = height() - xAxisHeight - top;
  const double yPos = dividerPoint.y();
  if (d >= 0 && d < regionCount && d + 1 < kMaxRegions && usable > 0) {
    double sum = 0;
    for (int i = 0; i < d; ++i)
      sum += ratios[i];
    const double r = (yPos - y() - top) / usable;
    const bool small = std::fabs(yPos - (top + usable * (sum + ratios[d]))) < 6;
    if (!(r < 0.0001 || small || r <= sum || r >= sum + ratios[d] + ratios[d + 1])) {
      const double pair = ratios[d] + ratios[d + 1];
      ratios[d] = r - sum;
      ratios[d + 1] = pair - (r - sum);
      needLayout = true;
    }
  }
  repaint();
}

double CPTChart::GetValFromItemNo(int, int item) {
  const int at = firstItem + item;
  if (!bars || item < 0 || item >= visibleCount || at < 0 || at >= itemCount)
    return 0;
  return bars[at].close;
}

QPointF CPTChart::GetPointFromItem(int item) {
  if (xPositions.isEmpty() || item >= xPositions.size())
    return QPointF(0, 0);
  double px;
  int bar;
  if (item >= visibleCount && visibleCount != 0) {
    const int k = visibleCount - 1;
    px = xPositions[k];
    bar = firstItem + k;
  } else if (item < 0) {
    bar = firstItem + item;
    if (bar < 0 || bar >= itemX.size())
      return QPointF(0, 0);
    px = itemX[bar];
  } else {
    const int k = item >= itemCount && itemCount != 0 ? itemCount - 1 : item;
    if (k >= xPositions.size())
      return QPointF(0, 0);
    px = xPositions[k];
    bar = firstItem + k;
  }
  if (!bars || bar < 0 || bar >= itemCount)
    return QPointF(px, 0);
  return QPointF(px, GetYPosOfRegion(0, bars[bar].close, 0));
}

// Publishes the chart's state in the shared record and then signals it. An invalid bar still sends
// the signal, but leaves the record's bar, value, limits and stock as they were.
void CPTChart::FillCbInfo(int value, int bar) {
  CostDistributionInfo& info = context().cbInfo();
  info.mouseCross = mouseCross;
  info.keyboardCross = keyboardCross;
  info.barCount = itemCount;
  toPixel(GetYPosOfRegion(0, regions[0].scaleTop, 0), info.highY);
  toPixel(GetYPosOfRegion(0, regions[0].scaleBottom, 0), info.lowY);
  info.period = customPeriodOn ? customPeriod.period : int(period);
  info.bars = bars;
  const int message = cbMessage;
  // The pending message is taken and reset before the signal, so it is sent once and later calls
  // send 6 until another is set.
  cbMessage = 6;
  if (bars && itemCount > 0 && bar >= 0 && bar < itemCount) {
    info.bar = bar;
    info.value = value;
    toPixel(GetYPosOfRegion(0, bars[bar].close, 0), info.closeY);
    if (!hasOverlapedStock || axisMode == 2) {
      info.highest = regions[0].scaleTop;
      info.lowest = regions[0].scaleBottom;
    } else if (firstItem >= 0 && firstItem < itemCount) {
      double hi = bars[firstItem].high, lo = bars[firstItem].low;
      for (int i = firstItem; i < firstItem + visibleCount && i < itemCount; ++i) {
        hi = std::max(hi, bars[i].high);
        lo = std::min(lo, bars[i].low);
      }
      info.highest = hi;
      info.lowest = lo;
    }
    info.stock = stock_;
  }
  Q_EMIT context().cbInfoChanged(message);
}

void CPTChart::FillRegionData(bool recalc) {
  std::vector<AnalyData> list;
  CChartDataCache* cache = context().ChartCache();
  const QByteArray code = QByteArray(stock_.code, int(qstrnlen(stock_.code, sizeof stock_.code)));
  if (!cache)
    return;
  if (customPeriodOn)
    cache->GetCacheData(stock_.setcode, code.constData(), customPeriod, adjustMode, list);
  else
    cache->GetCacheData(stock_.setcode, code.constData(), period, adjustMode, similarKMode, list);
  const int n = int(list.size());
  if (n <= 0)
    return;
  if (bars && itemCount > 0) {
    // Both lists are aligned at their newest end and itemCount does not change. With 100 bars
    // loaded, a cache of 120 supplies its last 100; a cache of 80 replaces the last 80 and leaves
    // the first 20.
    const int k = std::min(n, itemCount);
    std::copy(list.end() - k, list.end(), bars + (itemCount - k));
  }
  ReCalcMinMaxValue();
  needRatio = true;
  if (recalc) {
    CalcAllGS();
    CalcAllRatio(true, false);
  }
}

}  // namespace Orvex
