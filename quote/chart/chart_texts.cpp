// The drawing family of the chart panel: numbers and texts of formula
// output and the skin's icons at prices. Texts are drawn in the skin font
// "StockChart" with their top-left corner at the given point, in the
// painter's pen; formula texts arrive in GBK.
#include <QPainter>
#include <QWidget>

#include <algorithm>

#include "quote/chart/base_chart_panel.h"
#include "quote/chart/chart_drawing.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"

namespace Orvex {

using namespace chartdraw;

namespace {

const QString kChartFont = QStringLiteral("StockChart");

// The point at fractions of a region's drawing area.
QPointF atFractions(const QRectF& plot, double x, double y) {
  return QPointF(plot.x() + x * plot.width(), plot.y() + y * plot.height());
}

bool isFraction(double v) { return v >= 0 && v <= 1; }

// The first of the `count` bars from `first` whose condition holds and is
// finite; -1 for none.
int firstHolding(const double* cond, int first, int count) {
  const double* found = std::find_if(cond + first, cond + first + count, holdsFinite);
  return found == cond + first + count ? -1 : int(found - cond);
}

// The text at (x * sx, y * sy) from the drawing area's top-left.
void drawScaled(OrvexSkin::CSkinImplement& skin, QPainter& painter, const QRectF& plot, double x, double y,
                double sx, double sy, QColor colour, const QString& text) {
  painter.setPen(colour);
  skin.drawText(painter, QPointF(plot.x() + sx * x, plot.y() + sy * y), kChartFont, text);
}

// DRAWNUMBER_FIX and DRAWTEXT_FIX: the text at fractions (0 .. 1, else
// nothing) of the drawing area; type 1 ends it there, as measured on the
// chart's host widget.
void drawFixed(OrvexSkin::CSkinImplement& skin, QPainter& painter, const QWidget* host, const QRectF& plot,
               double x, double y, int type, QColor colour, const QString& text) {
  if (!isFraction(x) || !isFraction(y))
    return;
  QPointF at = atFractions(plot, x, y);
  painter.setPen(colour);
  if (type == 1)
    at.rx() -= skin.textSize(host, kChartFont, text).width();
  skin.drawText(painter, at, kChartFont, text);
}

QString iconName(int icon) { return QStringLiteral("drawicon%1").arg(icon); }

// An icon a bar wide (at least 16 pixels) centred on x, its bottom edge
// 2 pixels above the price's y or its top edge 2 pixels below it.
void drawIconAt(OrvexSkin::CSkinImplement& skin, QPainter& painter, double x, double y, double itemWidth,
                const QString& name, bool above) {
  const double side = std::max(16.0, itemWidth);
  skin.drawImage(painter, QRectF(x - side / 2, y + (above ? -2 - side : 2), side, side), name);
}

}  // namespace

void CBaseChartPanel::xDrawNumber(QPainter& painter, int region, int object, int, const double* cond,
                                  const double* price, const double* number, int decimals, QColor colour) {
  painter.setPen(colour);
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond, price, number}))
    return;
  decimals = numberDecimals(decimals);
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const int bar = firstItem + i;
    if (!holdsFinite(cond[bar]) || !valid(price[bar]))
      continue;
    skin->drawText(painter, QPointF(xPositions[i], yOf(region, object, price[bar])), kChartFont,
                   QString::number(number[bar], 'f', decimals));
  }
}

void CBaseChartPanel::xDrawNumberFix(QPainter& painter, int region, int, int, const double* cond, double x,
                                     double y, int type, const double* number, QColor colour) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond, number}))
    return;
  const int bar = firstHolding(cond, firstItem, shownCount());
  if (bar >= 0)
    drawFixed(*skin, painter, host(), regions[region].plotRect, x, y, type, colour,
              QString::number(number[bar], 'f', 3));
}

// The first holding bar only decides whether the text is drawn.
void CBaseChartPanel::xDrawTextFix(QPainter& painter, int region, int, int, const double* cond, double x,
                                   double y, int type, const char* text, QColor colour) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond, text}))
    return;
  if (firstHolding(cond, firstItem, shownCount()) >= 0)
    drawFixed(*skin, painter, host(), regions[region].plotRect, x, y, type, colour, fromGBK(text));
}

void CBaseChartPanel::xDrawText_Fix(QPainter& painter, int region, int, int, const double* cond, double x,
                                    double y, int, const char* text, QColor colour) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond, text}))
    return;
  const QString shown = fromGBK(text);
  const QPointF at = atFractions(regions[region].plotRect, x, y);
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    if (!holdsFinite(cond[firstItem + i]))
      continue;
    painter.setPen(colour);
    skin->drawText(painter, at, kChartFont, shown);
  }
}

void CBaseChartPanel::xDrawText(QPainter& painter, int region, int object, int, const double* cond,
                                const double* price, const char* text, QColor colour) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond, price, text}))
    return;
  const QString shown = fromGBK(text);
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const int bar = firstItem + i;
    if (!holdsFinite(cond[bar]) || !valid(price[bar]))
      continue;
    painter.setPen(colour);
    skin->drawText(painter, QPointF(xPositions[i], yOf(region, object, price[bar])), kChartFont, shown);
  }
}

void CBaseChartPanel::xDrawTextAbs(QPainter& painter, int region, int, int, double x, double y,
                                   const char* text, QColor colour) {
  if (OrvexSkin::CSkinImplement* skin = context().skin(); skin && text && region >= 0 && region < kMaxRegions)
    drawScaled(*skin, painter, regions[region].plotRect, x, y, 1, 1, colour, fromGBK(text));
}

void CBaseChartPanel::xDrawTextRelate(QPainter& painter, int region, int, int, double x, double y,
                                      const char* text, QColor colour) {
  if (OrvexSkin::CSkinImplement* skin = context().skin(); skin && text && region >= 0 && region < kMaxRegions) {
    const QRectF plot = regions[region].plotRect;
    drawScaled(*skin, painter, plot, x, y, plot.width() / 1000, plot.height() / 1000, colour, fromGBK(text));
  }
}

void CBaseChartPanel::xDrawTextex(QPainter&, int, int, int, QColor) {}
void CBaseChartPanel::DrawTextLine(QPainter&, int, int, int, QColor) {}

void CBaseChartPanel::DrawIcons(QPainter& painter, int region, int object, int, const double* cond,
                                const double* price, int icon, bool above) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin || !drawable(region, {cond, price}))
    return;
  const QString name = iconName(icon);
  const int n = shownCount();
  for (int i = 0; i < n; ++i) {
    const int bar = firstItem + i;
    if (IsEquals(cond[bar], 1) && valid(price[bar]))
      drawIconAt(*skin, painter, xPositions[i], yOf(region, object, price[bar]), itemWidth, name, above);
  }
}

void CBaseChartPanel::DrawIcon(QPainter& painter, int region, int object, int, int bar, double price, int icon,
                               bool above) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const int i = bar - firstItem;
  // Only shown bars carry an icon.
  if (!skin || !drawable(region, {}) || i < 0 || i >= shownCount() || !valid(price))
    return;
  drawIconAt(*skin, painter, xPositions[i], yOf(region, object, price), itemWidth, iconName(icon), above);
}

}  // namespace Orvex
