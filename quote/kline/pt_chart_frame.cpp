// The K-line chart's frame: inner background, region separators with the
// selected window's thick outline, side borders, the stock and period
// caption of the compact layouts and the embedded chart's title bar.
#include <QLocale>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "quote/kline/pt_chart.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Paints the chart's frame in layers: background and border lines first, then the caption or the
// embedded title on top, so a later step may cover an earlier one. DrawFrame is the entry and
// chooses the parts by panel style. It alone checks that a skin exists, and the helpers use the
// skin unchecked, so they must not be called without one. Text is laid out from left to right,
// each piece placed by the measured width of the one before.
const QString kAxis = QStringLiteral("AXIS");
const QString kChartFont = QStringLiteral("StockChart");
// Height of the embedded chart's title band.
constexpr double kTitleBand = 28;
// Room the amount of the title needs right of its place.
constexpr double kAmountRoom = 100;

}  // namespace

void CPTChart::DrawFrame(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  if (!skin)
    return;
  const int style = panelStyle();
  // With frameInLayer_ set, this call leaves out background, separators and side borders and draws
  // just the caption or the embedded frame.
  if (!frameInLayer_)
    drawFrameLines(painter);
  if ((style == 0 || style == 4) && hasStkInfo_)
    drawCaption(painter);
  if (style == 6)
    drawEmbeddedFrame(painter);
}

void CPTChart::drawFrameLines(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const int style = panelStyle();
  // Style 6 gives up the axis height twice, here and in the fill below. With height 400, axis 20,
  // title 16 and top margin 4, the fill is 340 high in style 6 and 360 in the other filled styles.
  const double fullHeight = style == 6 ? height() - xAxisHeight : height();
  if (style != 5)
    skin->fillRect(painter,
                   QRectF(axisWidth, titleHeight + topMargin, width() - rightAxisWidth - axisWidth,
                          fullHeight - xAxisHeight - titleHeight - topMargin),
                   QStringLiteral("InnerBg"));
  if (style != 6)
    drawSeparators(painter);
  if (regionCount >= 1) {
    const QRectF& first = regions[0].rect;
    // The clamp keeps the index inside regions. One line on each side, from the top of the first
    // region to the bottom of the last, borders them all.
    const QRectF& last = regions[std::min<int>(regionCount, kMaxRegions) - 1].rect;
    skin->drawLine(painter, kAxis, QPointF(first.right(), first.top()), QPointF(last.right(), last.bottom()));
    skin->drawLine(painter, kAxis, first.topLeft(), last.bottomLeft());
  }
  if (style == 5)
    drawSimilarSplit(painter);
}

void CPTChart::drawSeparators(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // Painting changes the selection here: a value below 1 becomes the last region, so with three
  // regions 0 turns into 2. The first region gets the thick outline only when it is the sole one.
  if (selectedRegion < 1)
    selectedRegion = int16_t(regionCount - 1);
  const bool dotFirst = skin->ChartFrameFirstLineDrawDotLine();
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i) {
    const QRectF& r = regions[i].rect;
    const double captionY = r.top() + titleHeight;
    if (i == selectedRegion) {
      // The outline already contains the bottom edge, so just the line under the caption is added;
      // the other regions draw both lines themselves.
      skin->drawRect(painter, r, kAxis, Qt::SolidLine, 2);
      skin->drawLine(painter, kAxis, QPointF(r.left(), captionY), QPointF(r.right(), captionY));
    } else {
      skin->drawLine(painter, kAxis, QPointF(r.left(), captionY), QPointF(r.right(), captionY),
                     i == 0 && dotFirst ? Qt::DotLine : Qt::SolidLine, 1);
      skin->drawLine(painter, kAxis, r.bottomLeft(), r.bottomRight());
    }
  }
}

void CPTChart::drawCaption(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QString name = GetStockNameByLocale(stock_, QLocale());
  const double nameX = std::trunc(leftAxisWidth + 3);
  const QSizeF drawn = skin->drawText(painter, QPointF(nameX, 4), QStringLiteral("TXT"), kChartFont, name);
  const QString periodText = customPeriodOn ? customPeriod.name : context().config().getPeriodString(period);
  // The period follows the drawn name with a gap of 10. A left axis of 50 puts the name at 53, and
  // a name 48.6 wide puts the period at 111.
  skin->drawText(painter, QPointF(std::trunc(nameX + drawn.width() + 10), 4), QStringLiteral("TXT"), kChartFont,
                 periodText);
}

void CPTChart::drawEmbeddedFrame(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // The frame is built on the second region, regions[1], which needs at least two.
  if (regionCount < 2)
    return;
  const QRectF& r1 = regions[1].rect;
  const double bottom = r1.bottom() + xAxisHeight;
  const double plotRight = r1.right() - axisWidth;
  skin->drawLine(painter, kAxis, QPointF(r1.left(), bottom), QPointF(plotRight, bottom));
  skin->drawLine(painter, kAxis, QPointF(plotRight, kTitleBand), QPointF(plotRight, bottom));
  skin->drawLine(painter, kAxis, r1.topLeft(), QPointF(r1.left(), bottom));
  skin->drawLine(painter, kAxis, QPointF(r1.left(), kTitleBand), QPointF(r1.left(), bottom));
  skin->drawLine(painter, kAxis, QPointF(x(), kTitleBand), QPointF(x() + width(), kTitleBand));

  QString textKey = QStringLiteral("DGTLTXT");
  const QWidget* h = host();
  // focusWidget() names the child that holds the focus within its window, or would get it on
  // activation, so the highlight stays while the window is inactive.
  if (h && h->window() && h->window()->focusWidget() == h) {
    const QString selected = QStringLiteral("DGTLTitleSel");
    // The fill has to come before drawEmbeddedTitle, or it would cover the text. Its height of
    // kTitleBand - y() ends it at the title line wherever the panel starts.
    skin->fillRect(painter, QRectF(x() + 1, y(), width() - 1, kTitleBand - y()), selected);
    skin->drawRect(painter, QRectF(x() + 1, y() + 1, width() - 2, height() - 2), selected, Qt::SolidLine, 1);
    textKey = QStringLiteral("WHITE");
  }
  drawEmbeddedTitle(painter, textKey);
}

void CPTChart::drawEmbeddedTitle(QPainter& painter, const QString& textKey) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const QString name = GetStockNameByLocale(stock_, QLocale());
  // Centres the text in the band: a height of 16 gives (28 - 16) * 0.5 = 6.
  const double ty = (kTitleBand - skin->textSize(host(), kChartFont, name).height()) * 0.5;
  // The code is read only up to the size of its array, so it needs no terminating zero.
  const QString code = QString::fromUtf8(stkInfo_.stkcode, int(qstrnlen(stkInfo_.stkcode, sizeof stkInfo_.stkcode)));
  const QSizeF title = skin->drawText(painter, QPointF(9, ty), textKey, kChartFont, tr("%1 (%2)").arg(name, code));
  skin->drawText(painter, QPointF(width() - 60, ty), textKey, kChartFont,
                 tr("(") + context().config().getPeriodString(period) + tr(")"));
  if (itemCount <= 0 || !bars)
    return;
  // The change is measured from the close of the bar before the last. A single bar has no
  // predecessor, so its own open serves.
  const double reference = itemCount >= 2 ? bars[itemCount - 2].close : bars[0].open;
  const double now = GetNowPrice(snapshot_, isFutures_);
  // A difference below 1e-6 counts as no change, which keeps rounding noise from showing as a
  // sign.
  const double change = std::fabs(now - reference) < 1e-6 ? 0 : now - reference;
  const double x1 = std::trunc(9 + title.width() + 20);
  double x2;
  double end2;
  const int decimals = priceDecimals();
  // A price of zero means there is nothing to compare, so both columns show dashes. Otherwise a
  // price of 10.5 against 10 shows 0.5 and 5 percent.
  if (std::fabs(now) < 1e-6) {
    const QSizeF first = skin->drawText(painter, QPointF(x1, ty), textKey, kChartFont, tr("--"));
    x2 = std::trunc(x1 + first.width() + 10);
    end2 = x2 + skin->drawText(painter, QPointF(x2, ty), textKey, kChartFont, tr("--")).width();
  } else {
    const QSizeF first = skin->drawPrice(painter, QPointF(x1, ty), textKey, kChartFont, change, decimals, 0, false);
    x2 = std::trunc(x1 + first.width() + 10);
    // A zero reference has no percentage.
    if (std::fabs(reference) < 1e-6)
      end2 = x2 + skin->drawText(painter, QPointF(x2, ty), textKey, kChartFont, tr("--")).width();
    else
      end2 = x2 + skin->drawPrice(painter, QPointF(x2, ty), textKey, kChartFont, change / reference * 100,
                                  decimals, 0, true)
                      .width();
  }
  const double x3 = std::trunc(end2 + 15);
  // The amount is dropped in a narrow chart: at width 500 it is drawn only if x3 is below 400.
  if (width() - kAmountRoom > x3)
    skin->drawText(painter, QPointF(x3, ty), textKey, kChartFont, MakeJE(bars[itemCount - 1].amount));
}

}  // namespace Orvex
