// The K-line chart's time axis: date or time labels at positions chosen
// from the period and the zoom, the first bar's label at the left edge,
// the axis lines and the date box under the cross cursor.
#include <QCoreApplication>
#include <QPainter>

#include <cmath>

#include "quote/kline/pt_chart.h"
#include "quote/services/bar_time.h"
#include "quote/services/context/analy_time.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/draw_helpers.h"
#include "quote/services/number_format.h"
#include "quote/services/text_fit.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kTime = QStringLiteral("TIME");
const QString kTimeFont = QStringLiteral("StockAxisTime");
// Least distances between labels, by kind.
constexpr double kMonthGap = 30;
constexpr double kYearGap = 50;
constexpr double kNewYearGap = 70;
constexpr double kTimeGap = 42;
// Least room between two label texts.
constexpr double kLabelSpace = 4;
// Bar bodies wider than this get a label each; the narrowest day and week
// bodies that still get month labels.
constexpr double kEveryBarBody = 27;
constexpr double kDayMonthBody = 1.8;
constexpr double kWeekMonthBody = 7;
// This is 365 days of 86400 seconds plus one. The tests use >=, so a span of exactly 365 days
// still gets month labels; kMonthSpan does the same for 30 days.
constexpr long kYearSpan = 31536001;
constexpr long kMonthSpan = 2592001;
constexpr long kTimeSpan = 900;
constexpr int kFewBars = 9;

// Raw period numbers whose bars carry a yyyymmdd date as their time. The chart picks its time
// decoding by this test; a number not listed has its times read as packed year, month-day and
// minute.
bool isDayType(Period p) {
  switch (int(p)) {
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
      return true;
    default:
      return false;
  }
}

DateFormatType formatOf(int type) { return DateFormatType(type); }

// Seconds between time labels for a visible span.
long timeInterval(long span) {
  // Each bound belongs to the coarser step: a span of 1799 gives 120, while 1800 gives 300.
  if (span < 1800)
    return 120;
  if (span < 3600)
    return 300;
  if (span < 86400)
    return 3600;
  return 86400;
}

QString weekdayName(int date) {
  static const char* const names[] = {"日", "一", "二", "三", "四", "五", "六"};
  // The result indexes the table, so a value outside 0 to 6 yields an empty string instead of a
  // read past the names.
  const int w = GetWeek(date);
  return w >= 0 && w < 7 ? QCoreApplication::translate("Orvex::CPTChart", names[w]) : QString();
}

}  // namespace

// A custom period counts as the period it is built on, so labels and cursor text decode its bar
// times like that period's.
Period CPTChart::basePeriod() const { return customPeriodOn ? Period(customPeriod.period) : period; }

void CPTChart::CalcXGrid() {}

// Draws one label and its tick for shown bar i, or returns false and leaves no trace. A negative
// gap skips the distance test, and then only the right edge and the spans already taken can refuse
// the label.
bool CPTChart::axisLabel(QPainter& painter, int i, const QString& text, double gap, int& last,
                         double firstWidth, LabelSpans& spans) {
  const double bx = xPositions[i];
  if (gap >= 0) {
    // Until a label is drawn, the bar must lie right of the first bar's label. After that it is
    // measured from the last drawn one: with that at 100.6 and a gap of 42 the limit is 142, so a
    // bar at 142.5 passes.
    const double limit = last < 0 ? std::trunc(firstWidth) : std::trunc(xPositions[last] + gap);
    if (!(bx > limit))
      return false;
  }
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double w = skin->textSize(host(), kTimeFont, text).width();
  // The edge is tested first, so a text running past the panel never reaches take.
  if (bx + 1 + w > width() || !spans.take(bx + 1, bx + 1 + w))
    return false;
  skin->drawText(painter, axisBand(bx + 1, w), Qt::AlignLeft | Qt::AlignVCenter, kTime, kTimeFont, text);
  skin->drawLine(painter, QStringLiteral("AXIS"), QPointF(bx, y() + height() - xAxisHeight),
                 QPointF(bx, y() + height()), Qt::SolidLine, 1);
  // Only a drawn label moves the reference; a refused one does not push later labels away.
  last = i;
  return true;
}

// Picks one of three label densities from the bar width and base period. The first bar's text is
// returned, not drawn, but its width is blocked at once so that no other label lands where
// DrawXRule will put it.
QString CPTChart::dayAxisLabels(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const int n = visibleCount;
  const Period p = basePeriod();
  auto date = [this](int i) { return long(bars[firstItem + i].time); };
  // The bar before shown bar i, when there is one.
  auto hasPrevious = [this](int i) { return firstItem + i - 1 >= 0; };
  int last = -1;
  QString first;
  LabelSpans spans(kLabelSpace);
  if (itemWidth > kEveryBarBody) {
    first = GetCPTDateStr(date(0), formatOf(6));
    spans.block(0, skin->textSize(host(), kTimeFont, first).width());
    for (int i = 1; i < n; ++i)
      axisLabel(painter, i, GetCPTDateStr(date(i), formatOf(5)), -1, last, 0, spans);
  } else if ((p == 4 && itemWidth > kDayMonthBody) || (p == 5 && itemWidth > kWeekMonthBody)) {
    first = GetCPTDateStr(date(0), formatOf(skin->ChartAxisDateFormat()));
    const double w0 = skin->textSize(host(), kTimeFont, first).width();
    spans.block(0, w0);
    for (int i = 1; i < n; ++i) {
      // Compares months alone: 20240131 gives 131 and then 1, 20240201 gives 201 and then 2, so
      // the February bar gets a label.
      if (date(i) % 10000 / 100 != date(i - 1) % 10000 / 100)
        axisLabel(painter, i, GetCPTDateStr(date(i), formatOf(skin->ChartAxisDateFormatStep())), kMonthGap, last,
                  w0, spans);
    }
  } else {
    first = GetCPTDateStr(date(0), formatOf(1));
    const double w0 = skin->textSize(host(), kTimeFont, first).width();
    spans.block(0, w0);
    // Starts at 0, unlike the loops above, because the bar just before the window can show that a
    // new year begins at the first shown bar. 20231229 against 20240102 compares 2023 with 2024.
    for (int i = 0; i < n; ++i) {
      if (hasPrevious(i) && date(i) / 10000 != date(i - 1) / 10000)
        axisLabel(painter, i, GetCPTDateStr(date(i), formatOf(1)), kYearGap, last, w0, spans);
    }
  }
  return first;
}

// Chooses between year, month, time and sparse labels by the time the shown bars span. Bar times
// here are packed, with years since 2004 from bit 27 and month-day from bit 16.
QString CPTChart::minuteAxisLabels(QPainter& painter) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  const int n = visibleCount;
  const Period p = basePeriod();
  const AnalyData* shown = bars + firstItem;
  const long span = GetAnalyTimeSpan(context(), stock_, p, shown, n);
  const QString first = GetCPTDateStr(BarDate(shown[0].time), formatOf(5));
  const double w0 = skin->textSize(host(), kTimeFont, first).width();
  // Eleven bits hold up to 2047, enough for 1231 on 31 December; the mask drops the year bits
  // above.
  auto monthDay = [shown](int i) { return int(shown[i].time >> 16) & 0x7FF; };
  int last = -1;
  LabelSpans spans(kLabelSpace);
  spans.block(0, w0);
  if (span >= kYearSpan) {
    for (int i = 1; i < n; ++i) {
      // With bars in time order the month-day falls only when the year turns, as from 1231 to 102.
      if (monthDay(i) < monthDay(i - 1))
        axisLabel(painter, i, GetCPTDateStr(BarDate(shown[i].time), formatOf(5)), kNewYearGap, last, w0, spans);
    }
  } else if (span >= kMonthSpan) {
    for (int i = 1; i < n; ++i) {
      if (monthDay(i) / 100 != monthDay(i - 1) / 100)
        axisLabel(painter, i, GetCPTDateStr(BarDate(shown[i].time), formatOf(2)), kMonthGap, last, w0, spans);
    }
  } else if (span >= kTimeSpan && n > kFewBars) {
    const long interval = timeInterval(span);
    time_t mark = GetAnalyTime(context(), stock_, p, shown[0].time, 1, false);
    // Rounds the start down to a whole step: with an interval of 300 and a first time of 1000 the
    // mark is 900, so the first bar at 1200 or later is due a label.
    mark -= mark % interval;
    for (int i = 0; i < n; ++i) {
      const time_t t = GetAnalyTime(context(), stock_, p, shown[i].time, 1, false);
      if (t - mark >= interval) {
        axisLabel(painter, i, GetCPTTimeStr(BarMinute(shown[i].time)), kTimeGap, last, w0, spans);
        // Moves on even if the label was refused, so the next attempt waits a full interval
        // counted from this bar.
        mark = t;
      }
    }
  } else {
    for (int i = 0; i < n; ++i) {
      // A bar is labelled when the next one is more than kTimeGap away. The last bar has no next
      // one, and testing for it first avoids reading past the positions.
      if (i != n - 1 && !(xPositions[i + 1] - xPositions[i] > kTimeGap))
        continue;
      axisLabel(painter, i, GetCPTTimeStr(BarMinute(shown[i].time)), -1, last, 0, spans);
    }
  }
  return first;
}

void CPTChart::drawCursorDate(QPainter& painter, QPointF cross) {
  const QRectF area(QPointF(x() + axisWidth, y() + 20),
                    QPointF(x() + width() - rightAxisWidth, y() + height() - xAxisHeight));
  if (!area.contains(cross))
    return;
  const int n = visibleCount;
  // The last bar is the fallback, since the loop below tests only the slots of the bars before it.
  int k = n - 1;
  if (keyboardCross) {
    k = cursorItem;
  } else if (n < 2) {
    k = 0;
  } else {
    const double half = (itemWidth + itemDistance) / 2;
    for (int i = 0; i + 1 < n; ++i) {
      // A slot runs from half a pitch before a bar's centre to half a pitch before the next:
      // centres 10 and 20 with a half of 5 give 5 up to, but not including, 15.
      if (xPositions[i] - half <= cross.x() && cross.x() < xPositions[i + 1] - half) {
        k = i;
        break;
      }
    }
  }
  QString text = tr("--");
  const int bar = firstItem + k;
  // A keyboard cursor outside the shown bars leaves the dashes in the box.
  if (k >= 0 && k < n && bar >= 0 && bar < itemCount) {
    // Must stay unsigned: from 2020 on, 16 << 27 sets the top bit, and a signed shift would give a
    // negative year offset.
    const uint32_t t = bars[bar].time;
    if (isDayType(basePeriod()))
      text = GetCPTDateStr(long(t), formatOf(6)) + tr("/") + weekdayName(int(t));
    else
      text = tr("%1/%2 %3").arg(2004 + int(t >> 27)).arg(GetCPTDateStr(BarDate(t), formatOf(5)),
                                                          GetCPTTimeStr(BarMinute(t)));
  }
  OrvexSkin::CSkinImplement* skin = context().skin();
  const double w = skin->textSize(host(), QStringLiteral("StatusBar"), text).width() + 5;
  const double top = height() - xAxisHeight + 1;
  // The box sits left of the cursor unless the text is too wide to fit there: a width of 80 starts
  // at 119 for a cursor at 200, but at 60 for a cursor at 60.
  const QRectF box = w > cross.x() ? QRectF(cross.x(), top, w, xAxisHeight - 1)
                                   : QRectF(cross.x() - w - 1, top, w, xAxisHeight - 1);
  DrawSwim(painter, box, text);
}

void CPTChart::DrawXRule(QPainter& painter, QPointF cross) {
  OrvexSkin::CSkinImplement* skin = context().skin();
  // The label methods use the skin without testing it, so a null one has to stop here.
  if (!skin || panelStyle() == 5 || leftAxisWidth >= width())
    return;
  QString first;
  // The shown bars must all have an x and a bar behind them.
  if (itemCount > 0 && bars && visibleCount > 0 && visibleCount <= xPositions.size() && firstItem >= 0 &&
      firstItem + visibleCount <= itemCount) {
    first = isDayType(basePeriod()) ? dayAxisLabels(painter) : minuteAxisLabels(painter);
    drawCursorDate(painter, cross);
  }
  const QString axis = QStringLiteral("AXIS");
  const double axisY = y() + height() - xAxisHeight;
  skin->drawLine(painter, axis, QPointF(x(), axisY), QPointF(x(), y() + height()), Qt::SolidLine, 1);
  skin->drawLine(painter, axis, QPointF(x(), axisY), QPointF(width(), axisY), Qt::SolidLine, 1);
  // Stays empty when the bars failed the check above; then only the axis lines are drawn.
  if (!first.isEmpty())
    skin->drawText(painter, axisBand(0, skin->textSize(host(), kTimeFont, first).width()),
                   Qt::AlignLeft | Qt::AlignVCenter, kTime, kTimeFont, first);
}

QRectF CPTChart::axisBand(double left, double textWidth) const {
  // Between the axis line and the panel's bottom border; the text is
  // centred in it by its font's line height, so its descent stays inside.
  return QRectF(left, height() - xAxisHeight + 1, textWidth + 2, xAxisHeight - 2);
}

}  // namespace Orvex
