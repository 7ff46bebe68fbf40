// The Y ruler of the chart regions: unit text, value labels and ticks at
// the grid lines (10 % steps in the equal-ratio mode), the recorded label
// and grid-line lists, and the value box under the mouse.
#include <QCoreApplication>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <cstdio>

#include "quote/chart/base_chart_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "quote/services/price_helpers.h"
#include "quote/services/text_fit.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Draws the value axis of the chart regions. DrawYRule() picks the regions to show and hands each
// one with a valid axis to InnerDrawY(), which places the unit text, chooses between evenly
// stepped and equal-ratio labels and finally draws the box for the mouse. Both label painters
// convert values with GetYPosOfRegion() and store text and position in the region through
// record(). The counts of these lists restart with a drawing pass, so the resets have to come
// before the first record().
constexpr int kLeftLabels = 4;
constexpr int kRightLabels = 8;
// Bounds the steps in each direction, since repeated multiplication may never reach the limit: a
// reference of 0 stays 0 however often it is multiplied.
constexpr int kMaxEqualRatioSteps = 50;
const QString kAxisFont = QStringLiteral("StockAxis");

// The unit names of the labels by power of ten; built on first use.
const QStringList& unitTexts() {
  static const QStringList texts = {
      QString(),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×拾"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×百"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×千"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×万"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×十万"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×百万"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×千万"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×亿"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×十亿"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×百亿"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×千亿"),
      QCoreApplication::translate("Orvex::CBaseChartPanel", "×万亿"),
  };
  return texts;
}

// The table covers powers 0 to 12; anything else is spelled out, so 13 gives "10e13".
QString unitText(int power) {
  if (power >= 0 && power < unitTexts().size())
    return unitTexts()[power];
  return QStringLiteral("10e%1").arg(power);
}

// The pattern must take exactly one double. Text beyond 63 characters is cut off.
QByteArray format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return QByteArray(text);
}

// Keeps a rounding remainder such as -1e-17 from being printed as "-0.00" or coloured as a
// negative value.
double zeroed(double v) { return std::fabs(v) < 1e-6 ? 0 : v; }

}  // namespace

QString CBaseChartPanel::axisColourKey() const {
  OrvexSkin::CSkinImplement* skin = context().skin();
  return skin && skin->ChartUseAxisColor() ? QStringLiteral("YAXISTXT") : QStringLiteral("TIME");
}

// The two lists fill up independently, and entries past kMaxRecorded are dropped without notice.
// The label's top is cut to a whole pixel while the grid line keeps its exact y; text too long for
// its slot is truncated.
void CBaseChartPanel::record(ChartRegion& r, double y, double top, const QByteArray& text) {
  if (r.labelCount < ChartRegion::kMaxRecorded) {
    r.labelY[r.labelCount] = int32_t(top);
    std::snprintf(r.labelText[r.labelCount], sizeof r.labelText[0], "%s", text.constData());
    ++r.labelCount;
  }
  if (r.gridLineCount < ChartRegion::kMaxRecorded)
    r.gridLineY[r.gridLineCount++] = y;
}

// Each tick is 5 pixels long and lies within the axis strip beside the plot. Panel style 6 has
// none.
void CBaseChartPanel::drawTicks(QPainter& painter, double y, bool left, bool right) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (panelStyle() == 6 || !skin)
    return;
  const QString key = QStringLiteral("AXIS");
  if (left)
    skin->drawLine(painter, key, QPointF(leftAxisWidth - 1, y), QPointF(leftAxisWidth - 6, y),
                   Qt::SolidLine, 1);
  if (right) {
    const double xr = this->x() + this->width() - rightAxisWidth;
    skin->drawLine(painter, key, QPointF(xr + 1, y), QPointF(xr + 6, y), Qt::SolidLine, 1);
  }
}

void CBaseChartPanel::DrawYRule(QPainter& painter, QPointF mouse, double value) {
  if (xAxisHeight >= height())
    return;
  QVector<int> shown;
  // With a zoomed region only it and region 0 are shown; otherwise all regions are.
  if (zoomRegion != 0)
    shown = {0, zoomRegion};
  else
    for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
      shown.append(i);
  for (int i : shown) {
    if (i < 0 || i >= kMaxRegions || itemCount <= 0)
      continue;
    // Cleared before the axisValid test, so a region whose axis is invalid keeps no grid lines
    // from an earlier pass.
    regions[i].gridLineCount = 0;
    if (regions[i].axisValid)
      InnerDrawY(painter, i, mouse, value);
  }
  // Gives the panel an active region when none above 0 is set: the zoomed one, or else the last.
  if (panelStyle() != 6 && activeRegion <= 0)
    activeRegion = int16_t(zoomRegion != 0 ? zoomRegion : regionCount - 1);
}

void CBaseChartPanel::InnerDrawY(QPainter& painter, int region, QPointF mouse, double value) {
  if (region < 0 || region >= kMaxRegions)
    return;
  ChartRegion& r = regions[region];
  if ((itemCount >= 2 && lastItem == 0) || titleHeight > r.plotRect.height() || !r.axisValid)
    return;
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !bars)
    return;
  // One sample text sets the height for all labels, so that rows can be centred and tested for
  // overlap alike.
  const double h = skin->textSize(painter.device(), kAxisFont, QStringLiteral("12345.678")).height();
  const int flags = skin->ChartAxisFlags();
  const bool left = (flags & kLeftLabels) != 0;
  // Style 5 has no labels on the right, whatever the skin's flags say.
  const bool right = (flags & kRightLabels) != 0 && panelStyle() != 5;
  // The unit text must show; a value label in its row is left out.
  LabelSpans spans;
  if (region > 0 && r.unitPower > 0 && panelStyle() != 4 && axisMode != 2) {
    const QString text = unitText(r.unitPower);
    const double bottom = r.rect.y() + r.rect.height();
    // Style 6 raises the text by a second title height if the power has a name in the table. With
    // the bottom at 400 and a title height of 20 it starts at 360 instead of 380.
    const double lift = panelStyle() == 6 && r.unitPower <= 12 ? 2 * titleHeight : titleHeight;
    spans.block(bottom - lift, bottom - lift + h);
    if (left)
      skin->drawText(painter, QPointF(34, bottom - lift), axisColourKey(), kAxisFont, text);
    if (right)
      skin->drawText(painter, QPointF(width() - rightAxisWidth, bottom - lift), axisColourKey(),
                     kAxisFont, text);
  }
  if (region == 0 && axisMode == 3)
    drawEqualRatioLabels(painter, region, h, left, right);
  else
    drawGridLabels(painter, region, h, left, right, spans);

  // The title strip is left out, so the mouse over a region's title yields no value box.
  const QRectF below(r.rect.x(), r.rect.y() + titleHeight, r.rect.width(), r.rect.height() - titleHeight);
  if (mouse.x() < below.left() || mouse.x() > below.right() || mouse.y() < below.top() ||
      mouse.y() > below.bottom())
    return;
  // A given value takes precedence over the one under the mouse; one within 1e-6 of zero counts as
  // not given.
  const double v = std::fabs(value) >= 1e-6 ? value : GetValFromY(region, mouse.y());
  crossValue = v;
  context().cbInfo().price = v;
  // Only the box shows the scaled number. crossValue and the shared price keep the full one: at
  // power 4, 35000 is stored and 3.5 displayed.
  const double shownValue = r.unitPower != 0 ? v / std::pow(10.0, r.unitPower) : v;
  DrawSwim(painter, QRectF(1, mouse.y() - h, valueBoxWidth - 2, h),
           QString::number(shownValue, 'f', priceDecimals()));
}

void CBaseChartPanel::drawGridLabels(QPainter& painter, int region, double h, bool leftSide, bool rightSide,
                                     LabelSpans& spans) {
  ChartRegion& r = regions[region];
  OrvexSkin::CSkinImplement* skin = context().skin();
  // The base of the percentages is the close of the first shown bar, so the labels change when the
  // chart is scrolled. A single bar uses its open.
  const double ref = itemCount > 1 ? bars[firstItem].close : bars[0].open;
  const double div = std::pow(10.0, r.unitPower);
  const int decimals = priceDecimals();
  const bool axisColour = skin->ChartUseAxisColor();
  const bool signColoured = skin->ChartAxisTextUseKPColor();
  r.labelCount = 0;
  const double end = r.gridStart + r.gridSpan;
  // Counted steps: adding gridStep up would drift past the last value.
  const long count = r.gridStep > 0 ? long(std::floor((end - r.gridStart) / r.gridStep + 1e-9)) : -1;
  for (long k = 0; k <= count; ++k) {
    const double v = r.gridStart + double(k) * r.gridStep;
    const double y = GetYPosOfRegion(region, v, 0);
    // Lines too near the region's edges are skipped entirely: no label, tick or record.
    if (y < r.rect.y() + titleHeight || y > r.rect.y() + r.rect.height() - titleHeight / 2)
      continue;
    const double top = y - h / 2;
    // A label without room is left out, yet its line is still recorded and gets its ticks below.
    const bool free = spans.take(top, top + h);
    const bool left = leftSide && free, right = rightSide && free;
    const QRectF leftRect(0, top, leftAxisWidth - 8, h);
    const QRectF rightRect(width() - rightAxisWidth + 8, top, rightAxisWidth - 8, h);
    const int alignLeft = Qt::AlignRight | Qt::AlignVCenter;
    const int alignRight = Qt::AlignLeft | Qt::AlignVCenter;
    QByteArray text;
    if (region > 0) {
      // Labels are given in the region's unit: at power 4 a value of 25000 reads 2.50.
      const double d = zeroed(v / div);
      const QString label = QString::number(d, 'f', 2);
      if (left)
        skin->drawText(painter, leftRect, alignLeft, axisColourKey(), kAxisFont, label);
      if (right) {
        QString key = axisColourKey();
        // The sign colours apply to the right-hand labels only, and only up to 1000.
        if (d <= 1000 && signColoured)
          key = d >= 0 ? QStringLiteral("YAXISTXT") : QStringLiteral("DOWN");
        skin->drawText(painter, rightRect, alignRight, key, kAxisFont, label);
      }
      text = format("%.2f", d);
    } else if (axisMode == 2) {
      // With a base of 10 the line at 10.5 is labelled 5 percent.
      const double pct = (v - ref) * 100 / ref;
      const QString key = axisColour ? axisColourKey() : GetPriceColor(pct, 0);
      if (left)
        skin->drawPrice(painter, leftRect, alignLeft, key, kAxisFont, pct, 2, true);
      if (right)
        skin->drawPrice(painter, rightRect, alignRight, key, kAxisFont, pct, 2, true);
      text = format(percentSmall ? "%.1f%%" : "%.0f%%", pct);
    } else {
      const double d = zeroed(v);
      const QString key = axisColour ? axisColourKey() : GetPriceColor(d, referencePrice_);
      if (left)
        skin->drawPrice(painter, leftRect, alignLeft, key, kAxisFont, d, decimals, false);
      if (right)
        skin->drawPrice(painter, rightRect, alignRight, key, kAxisFont, d, decimals, false);
      text = format("%.2f", d);
    }
    record(r, y, top, text);
    drawTicks(painter, y, leftSide, rightSide);
  }
}

void CBaseChartPanel::drawEqualRatioLabels(QPainter& painter, int region, double h, bool left,
                                           bool right) {
  ChartRegion& r = regions[region];
  OrvexSkin::CSkinImplement* skin = context().skin();
  double ref = itemCount > 1 && lastItem >= 1 ? bars[lastItem - 1].close : bars[0].open;
  // Pulled into the scale's range, so the steps start from a price on the axis even if the bar's
  // close lies outside it.
  ref = std::max(r.scaleBottom, std::min(ref, r.scaleTop));
  const int decimals = priceDecimals();
  const bool axisColour = skin->ChartUseAxisColor();
  r.labelCount = 0;
  auto drawLabel = [&](double price, double top) {
    const QString key = axisColour ? axisColourKey() : GetPriceColor(price, referencePrice_);
    if (left)
      skin->drawPrice(painter, QRectF(0, top, leftAxisWidth - 8, h), Qt::AlignRight | Qt::AlignVCenter,
                      key, kAxisFont, price, decimals, false);
    if (right)
      skin->drawPrice(painter, QRectF(width() - rightAxisWidth + 8, top, rightAxisWidth - 8, h),
                      Qt::AlignLeft | Qt::AlignVCenter, key, kAxisFont, price, decimals, false);
  };
  const double y0 = GetYPosOfRegion(region, ref, 0);
  record(r, y0, y0 - h / 2, format("%.2f", ref));
  drawLabel(ref, y0 - h / 2);
  drawTicks(painter, y0, left, right);
  // Steps compound from the reference, first upwards and then downwards: 10 gives 11, 12.1, 13.31
  // and then 9, 8.1, 7.29. The recorded lists are therefore not sorted by price or position.
  for (const double factor : {1.1, 0.9}) {
    double lastDrawn = y0;
    double u = ref;
    for (int k = 0; k < kMaxEqualRatioSteps; ++k) {
      u *= factor;
      // Written as negated comparisons so that a NaN limit or price ends the loop too.
      if (factor > 1 ? !(u < r.maxValue) : !(u > std::fabs(r.minValue)))
        break;
      const double y = GetYPosOfRegion(region, u, 0);
      // Skips just this step; later ones are still tried until the limit check ends the loop.
      if (y < r.rect.y() + titleHeight || y > r.rect.y() + r.rect.height() - titleHeight)
        continue;
      record(r, y, y - h / 2, format("%.2f", u));
      // Lines draw closer together towards lower prices on an even scale, so a label needs more
      // than a text height from the last one drawn. The line itself is recorded and ticked in any
      // case.
      if (std::fabs(y - lastDrawn) > h) {
        drawLabel(u, y - h / 2);
        lastDrawn = y;
      }
      drawTicks(painter, y, left, right);
    }
  }
}

}  // namespace Orvex
