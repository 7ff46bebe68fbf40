// Interval statistics, the history-day request and replay of the K-line
// chart.

#include <QByteArray>
#include <QDate>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "bus/endpoint.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/kline/fxt_info_dlg.h"
#include "quote/kline/pt_chart.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"

namespace Orvex {

namespace {

constexpr int kHistoryDayDialog = 32;
constexpr int kIntervalSource = 4;

bool dated(long time) { return time >= 19900101 && time <= 20500101; }

int yyyymmdd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

QByteArray codeText(const tagCode& stock) { return QByteArray(stock.code, int(qstrnlen(stock.code, sizeof stock.code))); }

}  // namespace

// Absolute index of the bar under the crosshair; the keyboard's takes precedence over the pointer.
// It may lie outside the bars, so callers check it before reading one.
int CPTChart::pointedBar() {
  int item;
  if (keyboardCross) {
    item = cursorItem;
  } else {
    const double px = pointerInHost().x();
    item = GetItemNoFromX(panelStyle() == 4 ? px : px - x());
  }
  return item + firstItem;
}

// Marks the interval for the statistics, on plain day bars. Step 0 takes both ends from the press
// and the pointer and goes straight on to DowithSection; step 1 marks one end at the pointed bar,
// the start in intervalState 1 and the end in state 2, which also goes on to DowithSection.
void CPTChart::OnSelSection(int step) {
  if (period != PERIOD_DAY || customPeriodOn || panelStyle() == 6 || !bars)
    return;
  if (step == 0) {
    const int a = GetItemNoFromX(lastPress.x() - x());
    const int b = GetItemNoFromX(pointerInHost().x() - x());
    intervalFirst = std::min(a, b) + firstItem;
    intervalLast = std::max(a, b) + firstItem;
    intervalState = 2;
    DowithSection();
    intervalState = 0;
    return;
  }
  if (step != 1)
    return;
  const int bar = pointedBar();
  if (!mouseCross && !keyboardCross) {
    keyboardCross = true;
    cursorItem = bar - firstItem;
  }
  if (bar < 0 || bar >= itemCount || !dated(bars[bar].time))
    return;
  if (intervalState == 1) {
    // While intervalFirst differs from -1, CalcAllRatio no longer slides the window.
    intervalFirst = bar;
  } else if (intervalState == 2) {
    intervalLast = bar;
    DowithSection();
    intervalState = 0;
  }
}

void CPTChart::DowithSection() {
  // Ends outside the bars (a mark lost to a reload) open nothing.
  if (!bars || intervalFirst < 0 || intervalLast < 0 || intervalFirst >= itemCount || intervalLast >= itemCount)
    return;
  if (bars[intervalLast].time < bars[intervalFirst].time)
    std::swap(intervalFirst, intervalLast);
  CChartDataCache* cache = context().ChartCache();
  if (!cache)
    return;
  std::vector<AnalyData> list;
  // The fetched list serves as a check: an empty one opens nothing, and the statistics themselves
  // are given the chart's own bars.
  cache->GetCacheData(stock_.setcode, codeText(stock_).constData(), PERIOD_DAY, adjustMode, similarKMode, list);
  if (!list.empty())
    OnSectionCount(kIntervalSource);
}

// Opens the statistics window for a range set by the source: 4 uses the marked interval, 2 runs
// from the press to the drag's end, 0 from the press to the pointer, and other values take all
// loaded bars. Fewer than two bars open nothing.
void CPTChart::OnSectionCount(int source) {
  if (sectionCount && !sectionCount->geometry().contains(lastPress)) {
    delete sectionCount.data();
    sectionCount = nullptr;
  }
  int first = 0, last = itemCount - 1;
  if (source == kIntervalSource) {
    first = intervalFirst;
    last = intervalLast;
  } else if (source == 2 || source == 0) {
    const int a = GetItemNoFromX(lastPress.x() - x());
    const int b = GetItemNoFromX((source == 2 ? dragEnd.x() : pointerInHost().x()) - x());
    first = std::min(a, b) + firstItem;
    last = std::max(a, b) + firstItem;
  }
  if (std::abs(last - first) < 1 || !bars || itemCount <= 0)
    return;
  const bool minuteTimes = customPeriodOn || period == PERIOD_MIN5 || period == PERIOD_MIN15 || period == PERIOD_MIN30 ||
                           period == PERIOD_MIN60 || period == PERIOD_MIN1 || period == PERIOD_MULTIMIN;
  // The QByteArray constructor copies the bars, so the window does not depend on the chart's table
  // staying as it is.
  const QVariantMap inputs{
      {QStringLiteral("style"), 1},
      {QStringLiteral("firstBar"), first},
      {QStringLiteral("lastBar"), last},
      {QStringLiteral("stock"), QVariant::fromValue(stock_)},
      {QStringLiteral("minuteTimes"), minuteTimes},
      // The bars as their packed records, every one of them.
      {QStringLiteral("bars"),
       QByteArray(reinterpret_cast<const char*>(bars), int(sizeof(AnalyData)) * itemCount)}};
  CDialogOpener opener("Orvex::CSectionCount");
  QDialog* window = opener.create(inputs, host());
  if (!window)
    return;
  // Changing window flags hides a widget in Qt, so show() has to come after.
  window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  sectionCount = window;
  window->show();
}

bool CPTChart::SectionCountVisible() { return sectionCount && sectionCount->isVisible(); }

void CPTChart::HideSectionCount() {
  if (sectionCount)
    sectionCount->hide();
}

QSize CPTChart::SectionCountSize() { return sectionCount ? sectionCount->size() : QSize(); }

// Relies on ascending times and widens outwards to existing bars: with times 10, 12, 15 and 18,
// limits 13 and 16 mark bars 1 and 3. An end that finds no bar keeps its earlier value.
void CPTChart::OnSecLimit(long from, long to) {
  for (int i = 0; bars && i < itemCount; ++i) {
    if (bars[i].time <= from)
      intervalFirst = i;
    if (bars[i].time >= to) {
      intervalLast = i;
      break;
    }
  }
}

void CPTChart::OnHisDlg() {
  if (period != PERIOD_DAY || customPeriodOn || panelStyle() == 6 || !bars)
    return;
  // Read before the crosshair flags are cleared, because pointedBar depends on keyboardCross.
  const int bar = pointedBar();
  if (infoDlg)
    infoDlg->hide();
  if (bar < 0 || bar >= itemCount || !dated(bars[bar].time))
    return;
  mouseCross = false;
  const QJsonObject message{
      {QStringLiteral("dialog"), kHistoryDayDialog},
      {QStringLiteral("attrs"),
       QJsonArray{BuildPanelAttibute(4001, int(bars[bar].time)),
                  BuildPanelAttibute(6001, QJsonObject{{QStringLiteral("setcode"), int(stock_.setcode)},
                                                       {QStringLiteral("code"), QString::fromLatin1(codeText(stock_))}})}}};
  endpoint().sendMessage(screenGroup(), "OpenDialog", QJsonDocument(message).toJson(QJsonDocument::Compact));
  mouseCross = keyboardCross = false;
  selectedBar = -1;
}

// Minute periods go through the market's minute index: the low 16 bits become an index, the index
// plus one becomes the next minute, and the remaining bits are kept. Longer periods step the
// yyyymmdd date, with Friday jumping to Monday for day bars. An invalid date or another period
// returns the time unchanged.
long CPTChart::NextReplayTime(long time) const {
  const Period base = customPeriodOn ? Period(customPeriod.period) : period;
  switch (base) {
    case PERIOD_MIN5:
    case PERIOD_MIN15:
    case PERIOD_MIN30:
    case PERIOD_MIN60:
    case PERIOD_MIN1: {
      const IQuoteLink& link = context().quoteLink();
      const short minute = short(time & 0xFFFF);
      const int index = link.GetMinuteIdxByMarket(stock_, base, minute);
      const int next = customPeriodOn ? link.GetMinuteByMarket(stock_, customPeriod, short(index + 1))
                                      : link.GetMinuteByMarket(stock_, base, short(index + 1));
      return (time & ~0xFFFFL) | (next & 0xFFFF);
    }
    default:
      break;
  }
  const QDate day(int(time / 10000), int(time / 100 % 100), int(time % 100));
  if (!day.isValid())
    return time;
  switch (base) {
    case PERIOD_DAY:
      return yyyymmdd(day.addDays(day.dayOfWeek() == Qt::Friday ? 3 : 1));
    case PERIOD_WEEK:
      return yyyymmdd(day.addDays(7));
    case PERIOD_MONTH:
      return yyyymmdd(day.addMonths(1));
    case PERIOD_QUARTER:
      return yyyymmdd(day.addMonths(3));
    case PERIOD_YEAR:
      return yyyymmdd(day.addYears(1));
    default:
      return time;
  }
}

void CPTChart::AddOneData() {
  // No room left behind the bars: nothing is added.
  if (!bars || itemCount <= 0 || size_t(itemCount) >= barTable.size())
    return;
  std::vector<AnalyData> list;
  if (CChartDataCache* cache = context().ChartCache()) {
    const QByteArray code = codeText(stock_);
    if (customPeriodOn)
      cache->GetCacheData(stock_.setcode, code.constData(), customPeriod, adjustMode, list);
    else
      cache->GetCacheData(stock_.setcode, code.constData(), period, adjustMode, similarKMode, list);
  }
  AnalyData next;
  // The cache is indexed by the current count: with 100 bars loaded and 120 cached, list[100] is
  // the next one. Without such a bar, the last one is repeated under the next replay time.
  if (int(list.size()) > itemCount) {
    next = list[size_t(itemCount)];
  } else {
    next = bars[itemCount - 1];
    next.time = decltype(next.time)(NextReplayTime(long(next.time)));
  }
  bars[itemCount] = next;
  // Both window ends advance together, so the window keeps its length while it follows the new
  // bar.
  ++itemCount;
  ++lastItem;
  ++firstItem;
  replayPosition = lastItem;
  needRatio = true;
  CalcAllGS();
  CalcAllRatio(true, false);
}

// Drops the last bar by count alone; its record stays in the table until AddOneData writes over
// it. Positions and scales are not recalculated here.
void CPTChart::SubOneData() {
  if (itemCount <= 0)
    return;
  const int oldLast = lastItem;
  --itemCount;
  --lastItem;
  firstItem = std::max(0, firstItem - 1);  // never before the first bar
  if (replayPosition >= oldLast)
    replayPosition = lastItem;
}

// Advances the replay by one bar per tick and stops the timer once replayPosition is on the last
// bar. The axes are recalculated after the pan and before the repaint.
void CPTChart::onReplayTick() {
  if (replayPosition == itemCount - 1) {
    if (replayTimer)
      replayTimer->stop();
    return;
  }
  ++replayPosition;
  XPan(1, true);
  for (int i = 0; i < regionCount && i < kMaxRegions; ++i)
    CalcOneAxis(i);
  repaint();
}

}  // namespace Orvex
