/*
 * Builds the K-line charts that the tests look at, either over a loopback market or with bars
 * written straight into the chart. startMarket comes first, since it creates the host that the
 * charts are made in; make or showHostedChart then puts a chart there, and show gives it a stock.
 * The put methods skip the server and fill the current chart's bars directly, so they need a chart
 * that already exists. The kline pointer is shared by all of these steps and is replaced whenever
 * a new chart is made.
 */
#include "quote/kline/tests/kline_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QResizeEvent>
#include <QSet>
#include <QTest>

#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

namespace klinetest {

// This body runs before the inherited members are destroyed, so a chart from make is deleted while
// its host still lives. A chart made through the host is left for the host to delete.
KLineFixture::~KLineFixture() {
  if (!hostOwnsChart_)
    delete kline;  // before its host goes
  kline = nullptr;
}

bool KLineFixture::showHostedChart(short setcode, const char* code) {
  delete kline;
  kline = nullptr;
  // The maker of panel kind 8 is swapped just for this one call, so that the host builds a
  // CountingChart. The real maker is put back before the result is checked, so a failure cannot
  // leave the swap behind for later tests.
  const Orvex::PanelMaker real = Orvex::SetPanelMaker(8, &Orvex::MakePanel<CountingChart>);
  const bool made = host->createPanel(8, 2, nullptr);
  Orvex::SetPanelMaker(8, real);
  if (!made) {
    ADD_FAILURE() << "the host made no chart";
    return false;
  }
  hostOwnsChart_ = true;
  // The cast holds because the swapped maker built the panel.
  kline = static_cast<CountingChart*>(host->panel());
  host->setWindowTitle(QStringLiteral("K线"));
  host->move(0, 0);
  host->show();
  if (!QTest::qWaitForWindowExposed(host.get(), orvex::testing::kEventMs)) {
    ADD_FAILURE() << "the chart's window was not exposed";
    return false;
  }
  show(setcode, code);
  // The count is read once the bars are there, so the wait ends only with a further calculation.
  const int before = kline->calcs;
  if (!orvex::testing::waitUntil([&] { return kline->calcs > before; })) {
    ADD_FAILURE() << "the chart did not calculate";
    return false;
  }
  host->repaint();
  return true;
}

void KLineFixture::startMarket() {
  // The skin is linked in before start, and the formulas are stored before the host exists, so a
  // chart finds both when it is created.
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  start();
  ASSERT_TRUE(context->skin() && context->skin()->ChangeSkin("dark"));
  formula("MA2", true, "M1:MA(C,5);M2:MA(C,10);");
  formula("MA", true, "M:MA(C,5);");
  formula("VOL", false, "V:VOL;");
  formula("MACD", false, "D:EMA(C,12)-EMA(C,26);");
  formula("DMI", false, "X:H-L;");
  formula("KDJ", false, "K:C;");
  formula("SUB", false, "S:C-O;");
  host = std::make_unique<Orvex::COrvexWidget>(*context, nullptr, nullptr);
  host->resize(1000, 600);
}

CountingChart* KLineFixture::make(int style, const std::function<void(CountingChart&)>& before) {
  delete kline;
  kline = new CountingChart(host.get());
  kline->setRect(0, 0, 1000, 600);
  kline->setPanelStyle(8, style);
  // Size and style are already set here, so the callback can still change them before create uses
  // them.
  if (before)
    before(*kline);
  EXPECT_TRUE(kline->create());
  return kline;
}

void KLineFixture::show(short setcode, const char* code, bool wait) {
  kline->setPanelAttributeValue(Orvex::PanelAttibute(6001), stockOf(setcode, code));
  if (wait) {
    ASSERT_TRUE(orvex::testing::waitUntil([this] { return kline->itemCount > 0; }));
  }
}

QStringList KLineFixture::kcodes(int region) const {
  QStringList out;
  const Orvex::ChartRegion& r = kline->regions[region];
  for (int j = 0; j < r.objectCount; ++j) {
    Orvex::IChartObject* o = r.objects[j];
    // Only an object of type 0 is a CChartSelfIndexObject, so the type is tested before the cast.
    out << (o->type() == 0 ? Orvex::fromGBK(static_cast<Orvex::CChartSelfIndexObject*>(o)->zbcode())
                           : QStringLiteral("*"));
  }
  return out;
}

QStringList KLineFixture::labels(Orvex::CSwitchEx* bar) {
  QStringList out;
  if (!bar)
    return out;
  // Probing every 4 px meets the same item many times; the set keeps its first hit, which gives
  // the labels from left to right.
  QSet<const void*> seen;
  // Wide enough for every item; the more button would page the rest.
  const QSize old = bar->size();
  bar->resize(4000, 20);
  QResizeEvent resized(bar->size(), old);
  // Qt holds back the resize event of a hidden widget until it is shown, so it is sent by hand to
  // have the items laid out for the new width.
  QCoreApplication::sendEvent(bar, &resized);
  for (int x = 0; x < bar->width(); x += 4) {
    Orvex::SwitchItem* item = bar->HitTest(QPointF(x, 10), false);
    if (item && !seen.contains(item)) {
      seen.insert(item);
      out << item->label;
    }
  }
  return out;
}

void KLineFixture::makeLineChart(const std::function<void(CountingChart&)>& before) {
  startMarket();
  make(3, before);
  kline->setWidth(1000);
  kline->leftAxisWidth = kline->rightAxisWidth = 60;
  kline->wantedCount = 60;
  putBars(60);
  kline->InitRegion();
  ASSERT_TRUE(kline->CalcAllRatio(true, false));
  Orvex::ChartRegion& r = kline->regions[0];
  // The axis is fixed by hand after CalcAllRatio, so that it does not depend on the bars' prices.
  // A plot 250 px high gets a scale of 2.5 px per unit.
  kline->axisMode = 0;
  r.minValue = 0;
  r.maxValue = 100;
  r.scale = r.plotRect.height() / 100;
  ASSERT_EQ(kline->firstItem, 0);
}

void KLineFixture::putBars(int count, int firstDate) {
  const QVector<Orvex::AnalyData> series = rising(count, 10, 0.1);
  kline->itemCount = count;
  kline->RejustAllObject(count);
  for (int i = 0; i < count; ++i) {
    kline->bars[i] = series[i];
    // The times simply count up and are not checked against the calendar: 60 bars from 20240101
    // end at 20240160. They serve as rising keys, not as real dates.
    kline->bars[i].time = uint32_t(firstDate + i);
  }
  kline->CalcAllGS();
}

void KLineFixture::putTradingDays(int count, QDate first) {
  putBars(count);
  QDate day = first;
  for (int i = 0; i < count; ++i, day = day.addDays(1)) {
    // Saturday and Sunday are days 6 and 7. After Friday 5 January 2024 the next bar is therefore
    // dated Monday 8 January. Only the times change here; the indicators stay as putBars
    // calculated them.
    while (day.dayOfWeek() > 5)
      day = day.addDays(1);
    kline->bars[i].time = uint32_t(day.year() * 10000 + day.month() * 100 + day.day());
  }
}

void KLineFixture::putMinutes(int count, QDate day, int firstMinute, int step) {
  putBars(count);
  // The date fills the upper 16 bits and the minute of the day the lower 16. For 2 January 2024 it
  // is 20 x 2048 + 102 = 41062. Month and day reach at most 1231, which fits in the 11 bits below
  // the year. From 2020 on the top bit of the whole time is set.
  const uint32_t date = uint32_t(day.year() - 2004) << 11 | uint32_t(day.month() * 100 + day.day());
  for (int i = 0; i < count; ++i)
    kline->bars[i].time = date << 16 | uint32_t(firstMinute + i * step);
}

}  // namespace klinetest
