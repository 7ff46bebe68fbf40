// Interval statistics, the history-day request and replay of the K-line
// chart.

#include <gtest/gtest.h>

#include <QDate>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include "quote/facade/period.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "testing/bus_observer.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

namespace Orvex {

// Stands in for the statistics window: a plain dialog that keeps the
// properties it is given.
class CSectionCount : public QDialog {
  Q_OBJECT
 public:
  Q_INVOKABLE explicit CSectionCount(QWidget* parent = nullptr) : QDialog(parent) { ++made; }
  static int made;
};
int CSectionCount::made = 0;

}  // namespace Orvex

namespace klinetest {
namespace {

using namespace Orvex;

class KLineSection : public KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    make(2);
    show(1, "600000");
    CSectionCount::made = 0;
  }
  // One press of the marking key on `bar` with the keyboard cross on it.
  void mark(int bar) {
    kline->keyboardCross = true;
    kline->cursorItem = bar - kline->firstItem;
    kline->intervalState = kline->intervalState % 2 + 1;
    kline->CPTChart::OnSelSection(1);
  }
  static int date(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }
};

TEST_F(KLineSection, UnregisteredWindowGivesOneWarning) {
  // No class of that name listed yet (the first test of the suite): one
  // warning, nothing opened.
  if (CDialogOpener::find("Orvex::CSectionCount"))
    GTEST_SKIP() << "the stand-in is listed for this process";
  orvex::testing::LogCapture log;
  kline->intervalFirst = kline->lastItem - 4;
  kline->intervalLast = kline->lastItem;
  kline->OnSectionCount(4);
  EXPECT_FALSE(kline->sectionCount);
  EXPECT_EQ(log.lines().size(), 1);
}

TEST_F(KLineSection, MarksOpenTheStatisticsOfTheOrderedInterval) {
  ASSERT_TRUE(COrvexGlobal::registerDialog<CSectionCount>() || CDialogOpener::find("Orvex::CSectionCount"));
  const int last = kline->lastItem;
  // The later bar first: the interval still runs forward in time.
  mark(last - 2);
  EXPECT_EQ(kline->intervalFirst, last - 2);
  EXPECT_EQ(kline->intervalState, 1);
  mark(last - 7);
  EXPECT_EQ(kline->intervalState, 0);
  EXPECT_EQ(kline->intervalFirst, last - 7);
  EXPECT_EQ(kline->intervalLast, last - 2);
  ASSERT_EQ(CSectionCount::made, 1);
  ASSERT_TRUE(kline->sectionCount);
  QDialog* window = kline->sectionCount;
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(window->property("style").toInt(), 1);
  EXPECT_EQ(window->property("firstBar").toInt(), last - 7);
  EXPECT_EQ(window->property("lastBar").toInt(), last - 2);
  EXPECT_FALSE(window->property("minuteTimes").toBool());
  EXPECT_STREQ(window->property("stock").value<tagCodeWithMultiNames>().code, "600000");
  const QByteArray bars = window->property("bars").toByteArray();
  ASSERT_EQ(bars.size(), int(sizeof(AnalyData)) * kline->itemCount);
  EXPECT_EQ(reinterpret_cast<const AnalyData*>(bars.constData())[last].time, kline->bars[last].time);
  EXPECT_TRUE(kline->SectionCountVisible());
  EXPECT_EQ(kline->SectionCountSize(), window->size());

  // A new interval while the last press lay inside the window: the old
  // window stays beside the new one.
  QPointer<QDialog> old = window;
  kline->lastPress = window->geometry().center();
  mark(last - 6);
  mark(last - 4);
  EXPECT_EQ(CSectionCount::made, 2);
  EXPECT_TRUE(old);
  EXPECT_NE(kline->sectionCount.data(), old.data());
  EXPECT_EQ(kline->sectionCount->property("firstBar").toInt(), last - 6);

  // The same bar twice: one bar, no window; the old one goes (the last
  // press lay outside it).
  kline->lastPress = QPoint(-1000, -1000);
  mark(last - 3);
  mark(last - 3);
  EXPECT_EQ(CSectionCount::made, 2);
  EXPECT_FALSE(kline->sectionCount);
}

TEST_F(KLineSection, MarksRefusedOffTheDayChart) {
  ASSERT_TRUE(COrvexGlobal::registerDialog<CSectionCount>() || CDialogOpener::find("Orvex::CSectionCount"));
  struct Case {
    const char* name;
    int style;
    Period period;
    bool custom;
  } cases[] = {{"week", 2, PERIOD_WEEK, false}, {"embedded", 6, PERIOD_DAY, false}, {"custom", 2, PERIOD_DAY, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make(c.style);
    show(1, "600000");
    kline->period = c.period;
    kline->customPeriodOn = c.custom;
    mark(kline->lastItem - 5);
    mark(kline->lastItem - 1);
    EXPECT_EQ(kline->intervalFirst, -1);
    EXPECT_EQ(kline->intervalLast, -1);
    kline->lastPress = QPoint(0, 0);
    kline->CPTChart::OnSelSection(0);
    EXPECT_EQ(kline->intervalLast, -1);
    EXPECT_EQ(CSectionCount::made, 0);
    kline->customPeriodOn = false;
  }
}

TEST_F(KLineSection, IntervalFromBarTimes) {
  const AnalyData* b = kline->bars;
  kline->OnSecLimit(long(b[3].time), long(b[9].time));
  EXPECT_EQ(kline->intervalFirst, 3);
  EXPECT_EQ(kline->intervalLast, 9);
  EXPECT_EQ(CSectionCount::made, 0);
}

TEST_F(KLineSection, HistoryDayAsksForTheDialogOfThePointedBar) {
  kline->setScreenGroup("screen9");
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen9", "OpenDialog"));
  orvex::testing::settle(100);
  // Off the day chart nothing is asked.
  kline->period = PERIOD_WEEK;
  kline->keyboardCross = true;
  kline->cursorItem = 3;
  kline->CPTChart::OnHisDlg();
  kline->period = PERIOD_DAY;
  // Not a date: nothing either.
  const int bar = kline->firstItem + 3;
  const uint32_t saved = kline->bars[bar].time;
  kline->bars[bar].time = 1234;
  kline->CPTChart::OnHisDlg();
  kline->bars[bar].time = saved;
  orvex::testing::settle(200);
  EXPECT_EQ(observer.count(), 0);

  kline->selectedBar = 5;
  kline->keyboardCross = true;
  kline->cursorItem = 3;
  const uint32_t pointed = kline->bars[kline->firstItem + 3].time;
  kline->CPTChart::OnHisDlg();
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject got = QJsonDocument::fromJson(observer.messages().first().msg).object();
  const QJsonObject wanted{
      {"dialog", 32},
      {"attrs", QJsonArray{QJsonObject{{"key", 4001}, {"value", int(pointed)}},
                           QJsonObject{{"key", 6001}, {"value", QJsonObject{{"setcode", 1}, {"code", "600000"}}}}}}};
  EXPECT_EQ(got, wanted);
  EXPECT_FALSE(kline->keyboardCross);
  EXPECT_FALSE(kline->mouseCross);
  EXPECT_EQ(kline->selectedBar, -1);
}

TEST_F(KLineSection, ReplayAddsTheNextBarTime) {
  struct Case {
    Period period;
    QDate last, next;
  } cases[] = {
      {PERIOD_DAY, QDate(2024, 1, 5), QDate(2024, 1, 8)},        // Friday to Monday
      {PERIOD_DAY, QDate(2024, 1, 8), QDate(2024, 1, 9)},
      {PERIOD_WEEK, QDate(2024, 12, 27), QDate(2025, 1, 3)},
      {PERIOD_MONTH, QDate(2023, 12, 29), QDate(2024, 1, 29)},   // December to January
      {PERIOD_QUARTER, QDate(2023, 11, 30), QDate(2024, 2, 29)}, // November to February
      {PERIOD_YEAR, QDate(2023, 12, 29), QDate(2024, 12, 29)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last.toString(Qt::ISODate).toStdString());
    kline->period = PERIOD_DAY;  // reload the day bars
    show(1, "600036");
    show(1, "600000");
    kline->period = c.period;
    ASSERT_GE(kline->itemCount, 3);
    kline->wantedCount = kline->itemCount / 2;  // the newest half shown
    kline->lastItem = kline->itemCount - 1;
    kline->firstItem = kline->itemCount - kline->wantedCount;
    const int count = kline->itemCount, last = kline->lastItem, first = kline->firstItem;
    kline->bars[count - 1].time = uint32_t(date(c.last));
    const double close = kline->bars[count - 1].close;
    kline->AddOneData();
    ASSERT_EQ(kline->itemCount, count + 1);
    EXPECT_EQ(kline->bars[count].time, uint32_t(date(c.next)));
    EXPECT_EQ(kline->bars[count].close, close);
    EXPECT_EQ(kline->lastItem, last + 1);
    EXPECT_EQ(kline->firstItem, first + 1);
    EXPECT_EQ(kline->replayPosition, kline->lastItem);
    kline->SubOneData();
    EXPECT_EQ(kline->itemCount, count);
    EXPECT_EQ(kline->lastItem, last);
    EXPECT_EQ(kline->firstItem, first);
    EXPECT_EQ(kline->replayPosition, last);
  }
}

TEST_F(KLineSection, ReplayStopsWhenItsRoomIsUsedAndTheTickStopsAtTheEnd) {
  const int room = int(kline->barTable.size()) - kline->itemCount;
  ASSERT_GT(room, 0);
  for (int i = 0; i < room + 3; ++i)
    kline->AddOneData();
  EXPECT_EQ(kline->itemCount, int(kline->barTable.size()));
  // The tick walks the replay position to the last bar, then stops.
  kline->replayPosition = kline->itemCount - 2;
  kline->replayTimer->start(1000);
  kline->onReplayTick();
  EXPECT_EQ(kline->replayPosition, kline->itemCount - 1);
  EXPECT_TRUE(kline->replayTimer->isActive());
  kline->onReplayTick();
  EXPECT_FALSE(kline->replayTimer->isActive());
  EXPECT_EQ(kline->replayPosition, kline->itemCount - 1);
  // Stepping back with every bar shown never moves the first shown bar
  // before the first bar.
  kline->firstItem = 0;
  const int count = kline->itemCount;
  kline->SubOneData();
  EXPECT_EQ(kline->firstItem, 0);
  EXPECT_EQ(kline->itemCount, count - 1);
}

}  // namespace
}  // namespace klinetest

#include "kline_section_test.moc"
