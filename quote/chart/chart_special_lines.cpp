// The special price charts that replace the price bars of a region
// (volume boxes, point-and-figure columns, the letter chart, high-low
// columns and the tower line), DRAWOX circles, SAR dots and the PUCU path.
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "quote/chart/base_chart_panel.h"
#include "quote/chart/chart_drawing.h"
#include "quote/chart/chart_letters.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

using chartdraw::trunc;

namespace {

// Side of a cell in pixels. DrawOX and the letter chart turn prices into rows of this height, and
// columns advance by the same width.
constexpr double kCell = 8;  // point-and-figure and letter cells
constexpr double kCircleRadius = 6;
// At eight pixels a row this covers 960 pixels below the top of the scale; lower rows get no
// letters.
constexpr int kLetterRows = 120;
// With more visible bars than this, falling volume boxes lose their fill and keep only the
// vertical line.
constexpr int kMaxFilledBoxes = 399;
constexpr int kMarkEvery = 6;
constexpr double kMarkSpacing = 40;
constexpr double kTick = 10;

QString riseKey(const AnalyData& bar) {
  // The tolerance test comes first, so a rounding difference between open and close counts as
  // level and not as a rise or fall.
  if (IsDoubleZero(bar.close - bar.open))
    return QStringLiteral("LEVEL");
  return bar.close > bar.open ? QStringLiteral("KP") : QStringLiteral("KN");
}

}  // namespace

QString getAsc(int n) {
  // Gives a null string for a negative number. Numbers past the end stay on the last usable entry,
  // which leaves out the final byte of Table, so late bars share one letter.
  if (n < 0)
    return QString();
  constexpr int last = int(sizeof(Table)) - 2;
  return QString(QChar::fromLatin1(Table[std::min(n, last)]));
}

double CBaseChartPanel::GetAllVolume(int count) {
  double sum = 0;
  // Adds up fewer than `count` volumes when the bars end earlier, and gives 0 without bars;
  // callers must check for 0 before dividing.
  for (int i = 0; bars && i < count && firstItem + i < itemCount; ++i)
    sum += bars[firstItem + i].volume;
  return sum;
}

// Fills one column with marks for the rows between two prices, which may come in either order.
// `scale` is rows per unit of price: with the scale top at 20 and scale 2, prices 18 and 16 become
// rows 4 and 8, so five marks are drawn.
void CBaseChartPanel::DrawOX(QPainter& painter, short column, double price1, double price2, short kind,
                             double scale) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // Rows are measured against the scale and rectangle of region 0, whatever region the caller
  // draws in.
  const ChartRegion& price = regions[0];
  if (!skin || !std::isfinite(price1) || !std::isfinite(price2) || !std::isfinite(scale))
    return;
  const auto row = [&](double p) { return std::round((price.scaleTop - p) * scale); };
  // Rows beyond the region are not drawn (and a wild price cannot run away).
  const double top = std::max(std::min(row(price1), row(price2)), -1.0);
  const double bottom = std::min(std::max(row(price1), row(price2)), std::ceil(price.rect.height() / kCell) + 1);
  // The 4 is half a cell: it puts the mark in the middle of its column, as the same offset does
  // for the row.
  const double x = price.rect.x() + 4 + column * kCell;
  for (double r = top; r <= bottom; ++r) {
    const QPointF centre(x, price.rect.y() + r * kCell + 4);
    if (kind == 1)
      skin->drawCross(painter, centre, QStringLiteral("KN"));
    else
      skin->drawEllipse(painter, centre, kCircleRadius, kCircleRadius, QStringLiteral("KP"));
  }
}

void CBaseChartPanel::DrawSpecialLine(QPainter& painter, int region, int, int kind) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !bars || region < 0 || region >= regionCount)
    return;
  // The panel may have room for more bars than there are; without this limit the loops below would
  // read past the last bar.
  const int n = std::min(shownCount(), itemCount - firstItem);
  if (n <= 0)
    return;
  const ChartRegion& R = regions[region];
  const double half = itemWidth / 2;
  // Pixels per unit of price divided by the cell height, which gives rows per unit: 40 pixels per
  // unit make 5 rows. Only the cell charts (3, 4 and 5) use it.
  const double s = R.linearScale / kCell;
  const double limit = R.rect.width() - kCell;
  const auto bar = [&](int k) -> const AnalyData& { return bars[firstItem + k]; };
  // Cut to whole pixels, so prices closer together than a pixel can give the same position. The
  // tower line compares such positions on purpose.
  const auto y = [&](double v) { return double(trunc(GetYPosOfRegion(region, v, 0))); };
  const QString KP = QStringLiteral("KP"), KN = QStringLiteral("KN");

  switch (kind) {
    case 0:
    case 1: {
      // Sums visibleCount bars, the same count that enters the width formula, so the two must be
      // changed together.
      const double total = GetAllVolume(visibleCount);
      if (visibleCount <= 0 || IsDoubleZero(total) || requestLength == 0)
        return;  // no widths without volume
      // Pixels per unit of volume. The boxes together take visibleCount / requestLength of the
      // width: with 60 of 120 bars in a region 600 wide they share 300 pixels, and a full request
      // fills the region.
      const double k = visibleCount * R.rect.width() / (total * requestLength);
      double left = trunc(R.rect.x());
      for (int i = 0; i < n; ++i) {
        const AnalyData& b = bar(i);
        // Kind 0 is a plain box from high to low; the rest of the loop body is kind 1, with open,
        // close and shadows.
        if (kind == 0) {
          // Each box begins where the one before ended, so the x axis here follows volume and not
          // the bar positions in xPositions.
          const double right = left + trunc(b.volume * k);
          skin->drawRect(painter, normalizeRect(left, y(b.high), right, y(b.low)), KP);
          left = right;
          continue;
        }
        const double right = trunc(left + b.volume * k);
        const double yc = y(b.close), yo = y(b.open), yh = y(b.high), yl = y(b.low);
        if (b.open > b.close) {
          if (visibleCount <= kMaxFilledBoxes)
            skin->fillRect(painter, normalizeRect(left, yc, right, yo), KN);
          skin->drawLine(painter, KN, QPointF(left, yl), QPointF(left, yh));
        } else {
          skin->drawRect(painter, normalizeRect(left, yc, right, yo), KP);
          // The shadow is drawn in two pieces, close to high and low to open, so that it does not
          // run through the hollow body.
          skin->drawLine(painter, KP, QPointF(left, yc), QPointF(left, yh));
          skin->drawLine(painter, KP, QPointF(left, yl), QPointF(left, yo));
        }
        left = right;
      }
      return;
    }
    case 2: {
      // The widest box belongs to the largest volume among the shown bars, so widths change as the
      // chart scrolls.
      double maxVolume = 0;
      for (int i = 0; i < n; ++i)
        maxVolume = std::max(maxVolume, bar(i).volume);
      if (IsDoubleZero(maxVolume))
        return;  // no widths without volume
      // Four bar slots for the largest volume. With a slot of 10 pixels, half that volume gives a
      // box 20 wide. Boxes start at their own bar and can therefore lie over those of later bars.
      const double wide = 4 * (itemWidth + itemDistance);
      const int edge = trunc(R.rect.x() + R.rect.width());
      for (int i = 0; i < n; ++i) {
        const AnalyData& b = bar(i);
        const int left = trunc(xPositions[i] - half);
        double ratio = b.volume / maxVolume;
        if (ratio == 0)
          ratio = 1;
        const int right = std::min(trunc(left + ratio * wide), edge);
        // The shadow stands in the middle of the box after it was cut at the region's edge, not at
        // the bar's own position.
        const int mid = std::min((left + right) / 2, edge);
        const double yc = y(b.close), yo = y(b.open), yh = y(b.high), yl = y(b.low);
        if (b.open > b.close) {
          skin->fillRect(painter, normalizeRect(left, yc, right, yo), KN);
          skin->drawLine(painter, KN, QPointF(mid, yl), QPointF(mid, yh));
        } else {
          const QString key = riseKey(b);
          skin->drawRect(painter, normalizeRect(left, yc, right, yo), key);
          skin->drawLine(painter, key, QPointF(mid, yc), QPointF(mid, yh));
          skin->drawLine(painter, key, QPointF(mid, yl), QPointF(mid, yo));
        }
      }
      return;
    }
    case 3: {
      // Starts before the first column: state 0 matches neither direction, so the first comparison
      // always opens column 0 through the increment.
      short column = -1;
      int state = 0;
      for (int k = 1; k < n && column * kCell < limit; ++k) {
        const AnalyData &b = bar(k), &p = bar(k - 1);
        // Equal closes count as down. Closes 10, 11, 12, 11 thus give an up column for the second
        // and third bar and a new down column for the fourth.
        const short direction = b.close > p.close ? 1 : -1;
        if (state == direction) {
          // While the direction holds, the column grows only by the stretches between the two
          // highs and between the two lows; the rest was drawn with the earlier bar.
          DrawOX(painter, column, p.high, b.high, direction, s);
          DrawOX(painter, column, b.low, p.low, direction, s);
        } else {
          DrawOX(painter, ++column, b.low, b.high, direction, s);
          state = direction;
        }
      }
      return;
    }
    case 4: {
      // The price height of two cells, used as the reversal threshold. A range of 10 in a height
      // of 395 gives 50 rows of 0.2 each, so box is 0.4.
      const double box = 2 * (R.scaleTop - R.scaleBottom) / ((R.rect.height() + 5) / kCell);
      short column = 0;
      int state = 0;
      for (int k = 1; k < n && column * kCell < limit; ++k) {
        const AnalyData &b = bar(k), &p = bar(k - 1);
        // The first comparison only picks the starting direction and draws the whole bar in column
        // 0; the threshold applies from the next bar on.
        if (state == 0) {
          state = b.close > p.close ? 1 : -1;
          DrawOX(painter, column, b.low, b.high, short(state), s);
        } else if (state == 1) {
          // A new high wins over a low that breaks down in the same bar. The comparison is with
          // the bar just before, not with the extreme of the column: after a low of 10 and a box
          // of 0.4, a low of 9.5 starts a down column, while 9.7 draws nothing.
          if (b.high > p.high) {
            DrawOX(painter, column, p.high, b.high, 1, s);
          } else if (p.low - box > b.low) {
            DrawOX(painter, ++column, b.low, b.high, -1, s);
            state = -1;
          }
        } else if (p.low > b.low) {
          DrawOX(painter, column, b.low, p.low, -1, s);
        } else if (b.high > p.high + box) {
          DrawOX(painter, ++column, b.low, b.high, 1, s);
          state = 1;
        }
      }
      return;
    }
    case 5: {
      // Letters fill rows left to right; a row's counter stops at its top.
      std::array<uint8_t, kLetterRows> counters{};
      for (int k = 0; k < n; ++k) {
        const AnalyData& b = bar(k);
        const double topRow = (R.scaleTop - b.high) * s, bottomRow = (R.scaleTop - b.low) * s;
        // Tested before the conversion to int, which has no defined result for NaN or infinity.
        if (!std::isfinite(topRow) || !std::isfinite(bottomRow))
          continue;
        const int top = std::max(trunc(topRow), 0);
        const int bottom = std::min(trunc(bottomRow), kLetterRows - 1);
        // Uses the rows before clamping, so a bar whose high lies below its low is dropped and not
        // shown as a single row.
        if (trunc(topRow) > trunc(bottomRow))
          continue;
        const QString letter = getAsc(k);
        for (int r = top; r <= bottom; ++r) {
          // Counts before placing, so the first letter of a row stands one cell in from the left.
          // If bar 0 covers rows 3 to 5, its letter goes at 8 pixels in each; bar 1 touching row 5
          // then goes at 16. The cap keeps the byte from wrapping back to the left edge.
          if (counters[size_t(r)] < UINT8_MAX)
            ++counters[size_t(r)];
          const double x = counters[size_t(r)] * kCell;
          if (x < limit)
            skin->drawText(painter, QPointF(R.plotRect.x() + x, R.plotRect.y() + r * kCell - 2),
                           QStringLiteral("TXT"), QStringLiteral("StockChart"), letter);
        }
      }
      return;
    }
    case 6:
      for (int k = 0; k < n; ++k) {
        const AnalyData& b = bar(k);
        const double x = xPositions[k];
        // Spans the whole range from high to low; open and close decide only the colour.
        skin->fillRect(painter, normalizeRect(x - half, y(b.high), x + half, y(b.low)), riseKey(b));
      }
      return;
    case 7: {
      const QString up = QStringLiteral("TOWUP"), down = QStringLiteral("TOWDOWN");
      // Needs the closes of two earlier bars, so the first two shown bars have no tower.
      for (int k = 2; k < n; ++k) {
        const double c0 = bar(k - 2).close, c1 = bar(k - 1).close, c2 = bar(k).close;
        const double left = trunc(xPositions[k] - half), right = trunc(xPositions[k] + half);
        const auto tower = [&](double from, double to, const QString& key) {
          skin->fillRect(painter, normalizeRect(left, y(from), right, y(to)), key);
        };
        // Below and above c0 compared on whole pixel rows (y grows downwards).
        const bool belowC0 = y(c2) > y(c0), aboveC0 = y(c2) < y(c0);
        // The step from c0 to c1 sets the running colour, and c2 changes it only by passing c0.
        // With closes 10, 12 and 9, the part from 12 to 10 keeps the rising colour and the part
        // from 10 to 9 gets the falling one; with 11 instead of 9 the tower stays in the rising
        // colour.
        if (c1 >= c0) {
          if (c2 >= c1) {
            tower(c1, c2, up);
          } else if (belowC0) {
            tower(c1, c0, up);
            tower(c0, c2, down);
          } else {
            tower(c1, c2, up);
          }
        } else if (c2 < c1) {
          tower(c1, c2, down);
        } else if (aboveC0) {
          // The mirror case: after 12 and 10, a close of 13 paints 10 to 12 falling and 12 to 13
          // rising.
          tower(c1, c0, down);
          tower(c0, c2, up);
        } else {
          tower(c1, c2, down);
        }
      }
      return;
    }
    default:
      return;
  }
}

void CBaseChartPanel::SYS_DrawOX(QPainter& painter, int region, int object, int, const double* cond,
                                 const double* price, double width, QColor colour) {
  if (!drawable(region, {cond, price}))
    return;
  painter.setPen(colour);
  painter.setBrush(Qt::NoBrush);
  // Only the sign of this value matters: zero or less gives a single point, otherwise the circle
  // has its fixed radius whatever the width.
  const double r = (itemWidth + itemDistance) * width / 16;
  const int n = shownCount();
  for (int k = 0; k < n; ++k) {
    const int b = firstItem + k;
    if (!chartdraw::holdsFinite(cond[b]) || !chartdraw::valid(price[b]))
      continue;
    const double x = xPositions[k], yv = GetYPosOfRegion(region, price[b], object);
    if (r <= 0)
      painter.drawPoint(QPointF(x, yv));
    else
      painter.drawEllipse(QRectF(x - kCircleRadius, yv - kCircleRadius, 2 * kCircleRadius, 2 * kCircleRadius));
  }
}

void CBaseChartPanel::DrawSAR(QPainter& painter, int region, int object, const double* values) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !bars || !drawable(region, {values}))
    return;
  // Limited to existing bars because the colour of a dot needs the close of its bar.
  const int n = std::min(shownCount(), itemCount - firstItem);
  const double d = itemWidth + itemDistance;
  const auto y = [&](int k) { return double(trunc(GetYPosOfRegion(region, values[firstItem + k], 0))); };
  for (int k = 0; k < n; ++k) {
    const double v = values[firstItem + k];
    if (!chartdraw::valid(v))
      continue;
    // A dot below the close, or less than 0.01 above it, gets the KP colour: with a close of 10, a
    // value of 9.5 is KP and 10.5 is DOWN.
    const QString key = v - bars[firstItem + k].close < 0.01 ? QStringLiteral("KP") : QStringLiteral("DOWN");
    skin->drawEllipse(painter, QPointF(xPositions[k], y(k)), d, d, key);
  }
  // The small squares that follow mark the selected object, so the others end here.
  if (!selectedObject || object < 0 || object >= ChartRegion::kMaxObjects ||
      regions[region].objects[object] != selectedObject)
    return;
  double last = 0;
  for (int k = 0; k < n; k += kMarkEvery) {
    const double x = xPositions[k];
    // Looks at each sixth bar and takes it only when it is more than 40 pixels from the last mark.
    // With 3 pixels a bar the candidates are 18 apart, so later marks end up 54 apart. A bar
    // without a value leaves `last` as it was.
    if (x - last <= kMarkSpacing || !chartdraw::valid(values[firstItem + k]))
      continue;
    skin->fillRect(painter, QRectF(x - 2, y(k) - 2, 4, 4), QStringLiteral("LEVEL"));
    last = x;
  }
  marksDrawn = true;
}

void CBaseChartPanel::DrawPUCU(QPainter& painter, int region, int, const double* prices, const double* values) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {prices, values}))
    return;
  const QRectF& plot = regions[region].plotRect;
  double hi = 0, lo = 999999999.9;
  for (int i = firstItem; i <= lastItem && i < itemCount; ++i) {
    // Must come before the minimum and maximum, as a bar without a value has no place in the
    // range.
    if (std::isnan(values[i]))
      continue;
    hi = std::max(hi, values[i]);
    lo = std::min(lo, values[i]);
  }
  // Falls back to 1 when the values do not differ, which avoids a division by zero.
  const double k = IsDoubleZero(hi - lo) ? 1 : plot.width() / (hi - lo);
  // The axis runs backwards: the largest value is at the left edge and the smallest at the right.
  // With values 100 to 300 across 400 pixels k is 2, so 250 lies 100 pixels from the left.
  const auto px = [&](double v) { return plot.x() + plot.width() - (v - lo) * k; };
  const auto py = [&](double p) { return GetYPosOfRegion(region, p, 0); };
  QPointF from(px(values[0]), py(prices[0]));
  QPointF to = from;
  QString key;
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const int b = firstItem + i;
    to = QPointF(px(values[b]), py(prices[b]));
    // A step without movement draws nothing and is passed over before the end ticks, so the path
    // gets those only if its last bar moved.
    if (to == from)
      continue;
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    // The colour follows the direction on the screen, where a negative dy is a rising price and a
    // positive dx a falling value. A price that rises while the value falls is PUCU1.
    if (dy < 0)
      key = dx > 0 ? QStringLiteral("PUCU1") : dx == 0 ? QStringLiteral("PUCU2") : QStringLiteral("PUCU3");
    else if (dy == 0)
      key = dx > 0 ? QStringLiteral("PUCU2") : QStringLiteral("PUCU4");
    else if (dy > 0)
      key = dx > 0 ? QStringLiteral("PUCU3") : dx == 0 ? QStringLiteral("PUCU5") : QStringLiteral("PUCU2");
    skin->drawLine(painter, key, from, to);
    // Ends the path with an arrow corner: ticks of 10 pixels reaching back against the movement on
    // each axis. After a move right and up they come from the left and from below.
    if (i == n - 1) {
      if (dx != 0)
        skin->drawLine(painter, key, QPointF(to.x() - kTick * (dx > 0 ? 1 : -1), to.y()), to);
      if (dy != 0)
        skin->drawLine(painter, key, QPointF(to.x(), to.y() - kTick * (dy > 0 ? 1 : -1)), to);
    }
    from = to;
  }
}

}  // namespace Orvex
