// The intraday chart's axes: times under the chart, prices on the left,
// percentages on the right, and on both sides the volume and lower-area
// scales; optionally the cursor's value box on one of them.
#include <QPainter>

#include <cmath>

#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "quote/services/number_format.h"
#include "quote/services/price_helpers.h"
#include "quote/services/quote_time.h"
#include "quote/services/text_fit.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Draws one axis strip of the intraday chart per call. LonelyDrawAxis turns the mode into the
// strip's origin, DrawAxisArea asks the skin's flags whether that strip is shown, and drawTimeAxis
// or drawSideAxis places the labels from the panel's layout fields. The cursor value is an x for
// the time axis and a y for the side axes, both relative to the origin. The side axis may refresh
// ratioMin and ratioMax, which its cursor box then reads, so the scale comes before the box.
const QString kSideFont = QStringLiteral("StockAxis");
const QString kTimeFont = QStringLiteral("StockAxisTime");

// A number for a label: 0 for a value that is not finite.
double finiteOr0(double v) { return std::isfinite(v) ? v : 0; }

}  // namespace

void CPTDynPanel::LonelyDrawAxis(QPainter& painter, int mode, bool highlight, double value) {
  // The right axis divides by the reference price, so nothing is drawn until there is a usable
  // one.
  if (referencePrice_ < 0.001)
    return;
  const QPointF origin = mode == 1 ? QPointF(x(), y()) : mode == 0 ? QPointF(x(), y() + chartBottom)
                                                                   : QPointF(x() + plotRight, y());
  DrawAxisArea(painter, origin, mode, highlight, value);
}

void CPTDynPanel::DrawAxisArea(QPainter& painter, QPointF origin, int mode, bool highlight, double value) {
  // axisMinutes is the divisor for the pixels per minute; the correction is written back to the
  // panel's field.
  if (axisMinutes < 1)
    axisMinutes = 1;
  const int flags = context().skin()->DynamicAxisFlags();
  if (mode == 0) {
    // The time axis needs both low bits, each side axis just its own: flags 13 show both sides but
    // no times.
    if ((flags & 3) == 3)
      drawTimeAxis(painter, origin, highlight, value);
  } else if (mode == 1) {
    if (flags & 4)
      drawSideAxis(painter, origin, true, highlight, value);
  } else if (flags & 8) {
    drawSideAxis(painter, origin, false, highlight, value);
  }
}

void CPTDynPanel::drawTimeAxis(QPainter& painter, QPointF origin, bool highlight, double value) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  CQuoteComm* comm = communicator();
  const double W0 = skin.textSize(host(), kTimeFont, QStringLiteral("00:00")).width();
  // w is the width of one minute: 480 px for 240 minutes give 2 px.
  const double x0 = auctionLeft(), w = (plotRight - x0) / axisMinutes;
  const QString key = QStringLiteral("TIME");
  // Centred in the axis band by the font's line height, so that the
  // descent of a CJK font stays off the panel's bottom border.
  const auto label = [&](double at, const QString& text) {
    const double tw = skin.textSize(host(), kTimeFont, text).width();
    // Each label starts W0 left of its instant, so a text as wide as 00:00 ends there, while a
    // longer one with a date runs on to the right.
    skin.drawText(painter, QRectF(at - W0, origin.y(), tw + 2, timeAxis - 1), Qt::AlignLeft | Qt::AlignVCenter, key,
                  kTimeFont, text);
  };
  const int openDate = comm ? comm->GetMarketOpenDate(market_) : 0;
  if (multiDay) {
    // Earlier days fill equal slots of minutesPerDay from the left; the market's open date follows
    // in slot previousDays.
    for (int d = 0; d < previousDays && d < kMaxDays; ++d)
      label(x0 + origin.x() + d * minutesPerDay * w,
            GetCPTDateStr(long(dayDate[d]), DateFormatType(0)));
    label(x0 + origin.x() + previousDays * minutesPerDay * w, GetCPTDateStr(openDate, DateFormatType(0)));
  } else {
    const bool withDate = context().skin()->DynamicAxisShowDate() && !isPanelMultiSmall();
    const QString date = withDate ? GetCPTDateStr(openDate, DateFormatType(6)) + QLatin1Char(' ') : QString();
    bool dated = false;
    int before = 0;
    for (int i = 0; i < sectionCount && i < 40; ++i) {
      const int open = axisSections[i][0], span = TimeSpan(axisSections[i][1], open);
      if (open % 30 != 0) {
        // Adding 1440 before the second remainder brings negative minutes back into the day: -60
        // becomes 1380, which is 23:00.
        label(x0 + origin.x() + before * w, date + GetCPTTimeStr(((open % 1440) + 1440) % 1440));
        dated = true;
      }
      // Marks begin at the first half hour and go on hourly: opening at 555 (09:15) gives m = 15,
      // then 75. The outer remainder makes an opening on the half hour start at 0 instead of 30.
      // The section's end gets no mark, since the next section begins at the same x.
      for (int m = (30 - open % 30) % 30; m < span; m += 60) {
        label(x0 + origin.x() + (before + m) * w, (dated ? QString() : date) + GetCPTTimeStr((open + m) % 1440));
        dated = true;
      }
      // Only trading minutes take up width, so a break between sections has none.
      before += span;
    }
    if (auctionView && sectionCount > 0)
      label(plotLeft, GetCPTTimeStr(((axisSections[0][0] - 15) % 1440 + 1440) % 1440));
    // The loop stops short of each section's end, so the last closing time is added here.
    if (sectionCount > 0)
      label(plotRight + origin.x(), GetCPTTimeStr(axisSections[sectionCount - 1][1] % 1440));
  }
  if (highlight) {
    const QString text = GetCPTTimeStr(GetTimeFromX(value));
    const double tw = skin.textSize(host(), QStringLiteral("StatusBar"), text).width();
    // The box ends 2 px left of the cursor.
    DrawSwim(painter, QRectF(origin.x() + value - tw - 2, origin.y(), tw, timeAxis), text);
  }
}

void CPTDynPanel::drawSideAxis(QPainter& painter, QPointF origin, bool left, bool highlight, double value) {
  OrvexSkin::CSkinImplement& skin = *context().skin();
  CQuoteComm* comm = communicator();
  const double T = chartTop, M = priceMiddle, P = pricePlotBottom, A = priceBottom, V = volumeBottom,
               I = indicatorTop, B = chartBottom;
  const double r = referencePrice_, h = priceHalfRange;
  const int p = std::max(1, priceRows), v = volumeRows, k = indicatorRows;
  // Price between two rows. With a reference of 10, a half range of 0.6 and 3 rows it is 0.2: the
  // left labels read 10.60, 10.40, 10.20, 10.00, 9.80 and 9.60.
  const double step = h / p;
  const double oy = origin.y();
  const double labelWidth = leftAxis - 2;
  const double x = origin.x() + (left ? 0 : 4);
  const double lowerX = origin.x() + (left ? 0 : 2);
  const int precise = comm ? comm->GetPrecise(stock_) : 2;
  // A label that would cover one drawn before it is left out (the price
  // area's lowest label and the volume scale's highest can meet).
  const double lineHeight = skin.textSize(host(), kSideFont, QStringLiteral("0")).height();
  // Shared by all scales of this side, so drawing order is priority: the reference level comes
  // first and cannot be displaced by a later label.
  LabelSpans taken;
  const auto fits = [&](double y) { return taken.take(y, y + lineHeight); };
  // Left labels end at x + labelWidth; right ones start at x.
  const auto text = [&](double at, double y, const QString& key, const QString& s, double width) {
    if (fits(y))
      skin.drawText(painter, QPointF(at, y + oy - 7), left ? width : 0, key, kSideFont, s);
  };

  if (left) {
    const int decimals = isIndex_ ? 0 : market_ == 8 ? 2 : precise;
    const auto price = [&](double y, const QString& key, double value) {
      if (fits(y))
        skin.drawPrice(painter, QPointF(origin.x(), y + oy - 7), key, kSideFont, value, decimals, labelWidth, false,
                       false);
    };
    price(M, QStringLiteral("LEVEL"), r);
    for (int i = 0; i < p; ++i)
      price(T + (M - T) * i / p, QStringLiteral("KP"), r + (p - i) * step);
    for (int j = 1; j < p; ++j)
      price(M + (P - M) * j / p, QStringLiteral("KN"), r - j * step);
  } else {
    const auto percent = [&](double change) {
      const double pc = change * 100 / r;
      return std::isfinite(pc) ? QStringLiteral("%1%").arg(pc, 0, 'f', 2) : tr("--");
    };
    text(x, M, QStringLiteral("LEVEL"), QStringLiteral("0.00%"), 0);
    for (int i = 0; i < p; ++i)
      text(x, T + (M - T) * i / p, QStringLiteral("KP"), percent((p - i) * step), 0);
    const int last = skin.DynamicAxisShowMaxValue() ? p : p - 1;
    // Percentages below the middle are passed without a minus sign; the KN key sets them apart
    // from the upper ones.
    for (int j = 1; j <= last; ++j)
      text(x, M + (P - M) * j / p, QStringLiteral("KN"), percent(j * step), 0);
  }

  if (V > A && v > 0) {
    // Whole steps only: a maximum of 1000 over 3 rows gives 333, 666 and 999.
    const double vs = std::trunc(volumeMax / v);
    for (int j = 1; j <= v && std::isfinite(vs); ++j) {
      const QString s = MakeVol(j * vs * (isIndex_ ? 10000 : 1));
      // A text wider than the axis gets its own width, so that on the left it does not start
      // before x.
      const double width = std::max(labelWidth, skin.textSize(host(), kSideFont, s).width() + 2);
      text(x, V - j * (V - A) / v, QStringLiteral("AXISVOL"), s, width);
    }
  }
  if (indicatorOpened && answersExpected && !minutes.isEmpty() && k > 0) {
    // With more than one region the last one's extremes replace the stored range; otherwise the
    // earlier values stay.
    const int last = regionCount - 1;
    if (last > 0) {
      ratioMax = regions[last].maxValue;
      ratioMin = regions[last].minValue;
    }
    for (int j = 1; j <= k; ++j) {
      // Counts up from the minimum, which gets no label itself: 0.5 to 2.5 in 4 rows gives 1.0,
      // 1.5, 2.0 and 2.5. A range of zero shows 0.
      double label = ratioMin + (ratioMax - ratioMin) / k * j;
      if (ratioMax - ratioMin == 0 || !std::isfinite(label))
        label = 0;
      text(lowerX, B - (B - I) * j / k, QStringLiteral("AXISZB"), MakeJE4(label), labelWidth);
    }
  }
  if (panelStyle() == 9 && k > 0) {
    // Made finite first, because converting NaN or infinity to qint64 below would be undefined.
    const double ss = std::trunc(finiteOr0(powerMax / k));
    for (int j = 1; j <= k; ++j)
      text(lowerX, B - j * (B - I) / k, QStringLiteral("LEVEL"), QString::number(qint64(j * ss)), labelWidth);
  }

  if (!highlight)
    return;
  const double y = value;
  QString mark;
  const auto fixed = [](double n, int decimals) {
    return std::isfinite(n) ? QString::number(n, 'f', decimals) : QString();
  };
  // With two or more decimals the area under the cursor decides, tested from top to bottom, and
  // the scale is inverted. On the right, with M = 100, T = 40, h = 0.6 and r = 10, a cursor at 70
  // gives 3.00%.
  if (precise < 2)
    mark = fixed(GetValFromY(0, y), 0);
  else if (y <= A)
    mark = left ? fixed(GetValFromY(0, y), isIndex_ ? 0 : precise)
                : (std::isfinite((M - y) * h / (M - T) * 100 / r)
                       ? fixed((M - y) * h / (M - T) * 100 / r, 2) + tr("%")
                       : QString());
  else if (y <= V)
    mark = fixed((V - y) * volumeMax / (V - A), 0);
  else if (!indicatorOpened)
    mark = fixed((B - y) * powerMax / (B - I), 0);
  else
    mark = fixed((B - y) * (ratioMax - ratioMin) / (B - I) + ratioMin, 2);
  // A value that is not finite leaves the text empty, and then no box is drawn.
  if (!mark.isEmpty())
    DrawSwim(painter, QRectF(origin.x(), oy + y - (left ? 14 : 18), rightAxis, 18), mark);
}

}  // namespace Orvex
