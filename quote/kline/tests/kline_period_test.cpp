// The K-line chart's periods (standard, 120 minutes, custom, the swap to
// the intraday chart) and ex-rights modes over the loopback market.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <tinyxml.h>

#include <cmath>

#include "quote/chart/chart_data_cache.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/host/panel_factory.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/panels/base/standin_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "testing/bus_observer.h"
#include "testing/menu_responder.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

class KLinePeriods : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    // The shipped period bar's items.
    TiXmlDocument doc;
    doc.Parse(R"(<system><KLine><Botton ID="7" title="1分钟"/><Botton ID="3" title="60分钟"/>
        <Botton ID="12" title="120分钟"/><Botton ID="4" title="日线"/><Botton ID="5" title="周线"/>
        <Botton ID="6" title="月线"/></KLine></system>)");
    context->config().loadTimeTrendConfig(doc.RootElement());
    make(2);
  }
  Orvex::SwitchItem* current() { return kline->periodBar->GetCurItem(); }
};

// The same period again: its item is selected again and the bars are read
// again, but its key is not registered a second time. Another period
// releases the old key first.
TEST_F(KLinePeriods, TheCurrentPeriodAgainReselectsAndReloadsWithoutRegisteringAgain) {
  show(1, "600000");
  ASSERT_TRUE(kline->periodItems.contains(PERIOD_DAY));
  const int refs = refCount(1, "600000", PERIOD_DAY);
  ASSERT_GT(refs, 0);
  kline->periodBar->SetCurSel(kline->periodItems.value(PERIOD_WEEK), false);
  kline->lastItem = 0;
  const int calcs = kline->calcs;

  kline->OnSetPeriod(PERIOD_DAY);
  EXPECT_EQ(current(), kline->periodItems.value(PERIOD_DAY));
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), refs);
  EXPECT_EQ(kline->lastItem, kline->itemCount - 1) << "reloaded";
  EXPECT_GT(kline->calcs, calcs);

  kline->OnSetPeriod(PERIOD_WEEK);
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 0);
  EXPECT_EQ(refCount(1, "600000", PERIOD_WEEK), refs);
  EXPECT_EQ(current(), kline->periodItems.value(PERIOD_WEEK));

  // Nothing that is a period changes anything.
  for (const int bad : {-1, 13, 20, 99}) {
    kline->OnSetPeriod(bad);
    EXPECT_EQ(kline->period, PERIOD_WEEK) << bad;
  }
  EXPECT_EQ(refCount(1, "600000", PERIOD_WEEK), refs);
}

TEST_F(KLinePeriods, OneHundredTwentyMinutesIsTwoHourBarsOfTheSixtyMinuteKey) {
  show(1, "600000");
  ASSERT_TRUE(kline->periodItems.contains(PERIOD_MIN120));
  const int refs = refCount(1, "600000", PERIOD_DAY);
  kline->OnSetPeriod(PERIOD_MIN120);
  EXPECT_TRUE(kline->customPeriodOn);
  EXPECT_EQ(kline->customPeriod.period, PERIOD_MIN60);
  EXPECT_EQ(kline->customPeriod.factor, 2);
  EXPECT_EQ(kline->customPeriod.name, QStringLiteral("120分钟"));
  EXPECT_EQ(kline->period, PERIOD_MIN120);
  EXPECT_EQ(current(), kline->periodItems.value(PERIOD_MIN120));
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 0);
  EXPECT_EQ(refCount(1, "600000", PERIOD_MIN60), refs);

  std::vector<AnalyData> hours;
  ASSERT_TRUE(waitUntil(
      [&] {
        hours.clear();
        cache->GetCacheData(1, "600000", kline->customPeriod, 1, hours);
        return !hours.empty() && kline->itemCount == int(hours.size());
      }));
  const std::vector<AnalyData> sixty = bars(1, "600000", PERIOD_MIN60, 1);
  EXPECT_EQ(hours.size(), (sixty.size() + 1) / 2);
  EXPECT_EQ(kline->bars[kline->itemCount - 1].close, sixty.back().close);

  // The same custom period by base and factor, or by name: nothing is
  // registered again and the stored one stays.
  kline->SetDiyPeriod(CustomPeriod{PERIOD_MIN60, 2, QStringLiteral("两小时")}, false);
  kline->SetDiyPeriod(CustomPeriod{PERIOD_MIN15, 3, QStringLiteral("120分钟")}, false);
  EXPECT_EQ(kline->customPeriod.period, PERIOD_MIN60);
  EXPECT_EQ(kline->customPeriod.name, QStringLiteral("120分钟"));
  EXPECT_EQ(refCount(1, "600000", PERIOD_MIN60), refs);
  EXPECT_EQ(refCount(1, "600000", PERIOD_MIN15), 0);
  // A base that is no minute period, or no factor: refused.
  kline->SetDiyPeriod(CustomPeriod{PERIOD_DAY, 2, QStringLiteral("两日")}, false);
  kline->SetDiyPeriod(CustomPeriod{PERIOD_MIN5, 0, QStringLiteral("零")}, false);
  EXPECT_EQ(kline->customPeriod.period, PERIOD_MIN60);
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), 0);
  // Another one takes over its base's key.
  CustomPeriod fortyFive{PERIOD_MIN15, 3, QStringLiteral("45分钟")};
  kline->OnDiyPeriod(&fortyFive, false);
  EXPECT_EQ(kline->customPeriod.factor, 3);
  EXPECT_EQ(refCount(1, "600000", PERIOD_MIN60), 0);
  EXPECT_EQ(refCount(1, "600000", PERIOD_MIN15), refs);

  // A standard period ends the custom one.
  kline->OnSetPeriod(PERIOD_DAY);
  EXPECT_FALSE(kline->customPeriodOn);
  EXPECT_EQ(refCount(1, "600000", PERIOD_MIN15), 0);
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), refs);
}

TEST_F(KLinePeriods, StoringTheAnalysisPeriodOrACustomButtonChangesNothingElse) {
  show(1, "600000", false);
  QSignalSpy clicked(host.get(), &COrvexWidget::customKLineClicked);
  kline->OnCustomPeriod(3);
  ASSERT_EQ(clicked.size(), 1);
  EXPECT_EQ(clicked.first().at(0).toInt(), 3);
  EXPECT_EQ(kline->period, PERIOD_DAY);
  EXPECT_FALSE(kline->customPeriodOn);

  const int refs = refCount(1, "600000", PERIOD_DAY);
  kline->OnSetFXPeriod(PERIOD_MONTH);
  EXPECT_EQ(kline->period, PERIOD_MONTH);
  EXPECT_EQ(refCount(1, "600000", PERIOD_DAY), refs);
  EXPECT_EQ(refCount(1, "600000", PERIOD_MONTH), 0);
}

// The minute series replaces the chart by an intraday chart in its host:
// kind 7 (here the factory's stand-in) gets the chart-marks flag, 4002 0,
// the stock and the host's stock list; the host keeps the groups and the
// screen group hears "PanelChanged".
TEST_F(KLinePeriods, TheMinuteSeriesHandsTheHostToAnIntradayChart) {
  const PanelMaker intraday = SetPanelMaker(7, nullptr);
  host->setScreenGroup("screen9");
  host->setMessageGroup("message9");
  host->setInnerGroup("inner9");
  host->setOuterGroup("outer9");
  const QJsonArray list{BuildStock(stockOf(1, "600000")), BuildStock(stockOf(0, "000001"))};
  const PanelAttibutes attributes{{6003, list}};
  ASSERT_TRUE(host->createPanel(8, 2, &attributes));
  QPointer<CPTChart> chart = qobject_cast<CPTChart*>(host->panel());
  ASSERT_TRUE(chart);
  chart->setPanelAttributeValue(PanelAttibute(6001), stockOf(1, "600036"));
  chart->chartMarksEnabled = false;

  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen9", "PanelChanged"));
  settle(200);
  chart->OnSetPeriod(PERIOD_TIMESHARE);

  auto* made = qobject_cast<CStandInPanel*>(host->panel());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->panelType(), 7);
  EXPECT_EQ(made->panelStyle(), 2);
  QMap<int, QPair<QString, QVariant>> got;
  for (const CStandInPanel::Delivery& d : made->deliveries())
    got.insert(d.id, {d.kind, d.value});
  EXPECT_EQ(got.value(3012), qMakePair(QStringLiteral("bool"), QVariant(false)));
  EXPECT_EQ(got.value(4002), qMakePair(QStringLiteral("int"), QVariant(0)));
  EXPECT_EQ(got.value(6001), qMakePair(QStringLiteral("stock"), QVariant(QStringLiteral("1:600036"))));
  EXPECT_EQ(got.value(6003), qMakePair(QStringLiteral("stocks"), QVariant(QStringLiteral("1:600000,0:000001"))));
  for (const char* g : {"screen:screen9", "message:message9", "inner:inner9", "outer:outer9"})
    EXPECT_TRUE(made->journal().contains(QString::fromLatin1(g))) << g;
  EXPECT_EQ(made->screenGroup(), "screen9");

  ASSERT_TRUE(observer.waitForCount(1));
  EXPECT_EQ(observer.messages().first().group, "screen9");
  EXPECT_EQ(observer.messages().first().msg, QByteArray("{}"));
  // The chart goes once control is back in the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(chart.isNull());
  SetPanelMaker(7, intraday);
}

class KLineExRights : public KLinePeriods {
 protected:
  // Closes of the loopback's series of a stock's day bars, in yuan.
  std::vector<double> closes(const char* code, int mode) const {
    const orvex::testing::MarketStock* s = market->find(1, code);
    using Adjust = orvex::testing::QuoteMarket::Adjust;
    const auto series = mode == 0 ? market->periodBars(*s, PERIOD_DAY)
                                  : market->adjustedBars(*s, PERIOD_DAY, mode == 1 ? Adjust::Forward : Adjust::Backward);
    std::vector<double> out;
    for (const auto& b : series)
      out.push_back(double(b.close) / 1000.0);
    return out;
  }
  // The closes of the shown bars match a series to the tick.
  static ::testing::AssertionResult same(const std::vector<double>& got, const std::vector<double>& want) {
    if (got.size() != want.size())
      return ::testing::AssertionFailure() << got.size() << " bars, not " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
      if (std::abs(got[i] - want[i]) > 1e-6)
        return ::testing::AssertionFailure() << "bar " << i << ": " << got[i] << ", not " << want[i];
    return ::testing::AssertionSuccess();
  }
  std::vector<double> shown() const {
    std::vector<double> out;
    for (int i = 0; i < kline->itemCount; ++i)
      out.push_back(kline->bars[i].close);
    return out;
  }
};

// The dividend inside the bars makes the three series differ; every mode
// shows the loopback's own series of it.
TEST_F(KLineExRights, EachModeShowsTheLoopbacksSeries) {
  show(1, "600900");
  ASSERT_FALSE(same(closes("600900", 0), closes("600900", 1))) << "the loopback's runs must differ";
  ASSERT_FALSE(same(closes("600900", 0), closes("600900", 2)));
  EXPECT_TRUE(same(shown(), closes("600900", 1))) << "forward by default";
  EXPECT_EQ(kline->exRightsItem->label, QStringLiteral("前复权▼"));
  struct Case {
    int mode;
    const char* label;
  } cases[] = {{0, "不复权▼"}, {2, "后复权▼"}, {1, "前复权▼"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    kline->OnTQ(c.mode);
    EXPECT_EQ(kline->adjustMode, c.mode);
    EXPECT_TRUE(same(shown(), closes("600900", c.mode)));
    EXPECT_EQ(kline->exRightsItem->label, QString::fromUtf8(c.label));
  }
}

TEST_F(KLineExRights, TheSameModeOrNoBarsChangeNothing) {
  show(1, "600900");
  settle(300);
  const int calcs = kline->calcs;
  kline->OnTQ(1);
  EXPECT_EQ(kline->calcs, calcs);
  EXPECT_EQ(kline->exRightsItem->label, QStringLiteral("前复权▼"));

  kline->itemCount = 0;
  kline->OnTQ(2);
  EXPECT_EQ(kline->adjustMode, 1);
  EXPECT_EQ(kline->exRightsItem->label, QStringLiteral("前复权▼")) << "the label keeps the mode in force";

  kline->OnTQ(3);
  kline->OnTQ(-1);
  EXPECT_EQ(kline->adjustMode, 1);
}

// A chart shorter than the cached series takes its newest bars; a longer
// one gets the series at its end and keeps what lies before.
TEST_F(KLineExRights, TheChartNeverGrowsWithTheCachedSeries) {
  show(1, "600900");
  const std::vector<double> raw = closes("600900", 0);
  const int n = int(raw.size());
  ASSERT_EQ(kline->itemCount, n);
  struct Case {
    int count;
  } cases[] = {{10}, {n + 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    kline->adjustMode = 1;
    kline->RejustAllObject(c.count);
    kline->itemCount = c.count;
    for (int i = 0; i < c.count; ++i)
      kline->bars[i].close = -1;
    kline->OnTQ(0);
    EXPECT_EQ(kline->itemCount, c.count);
    const int k = std::min(n, c.count);
    for (int i = 0; i < c.count - k; ++i)
      EXPECT_EQ(kline->bars[i].close, -1) << i;
    for (int i = 0; i < k; ++i)
      EXPECT_NEAR(kline->bars[c.count - k + i].close, raw[size_t(n - k + i)], 1e-6) << i;
  }
}

TEST_F(KLineExRights, TheMenuBelowTheItemOffersTheThreeModes) {
  show(1, "600900");
  kline->host()->show();
  ASSERT_TRUE(waitUntil([&] { return kline->host()->isVisible(); }));
  kline->periodBar->SetCurSel(kline->exRightsItem, false);
  const QRectF item = kline->periodBar->GetCurItemRect();
  orvex::testing::MenuResponder menus;
  QStringList shortcuts;
  QPoint at, expected;
  menus.inspect([&](QMenu* menu) {
    for (QAction* a : menu->actions())
      shortcuts << a->shortcut().toString();
    at = menu->pos();
    // Just below the item, moved left only as far as the screen asks.
    expected = kline->periodBar->mapToGlobal(QPoint(qRound(item.left()), qRound(item.bottom())));
    expected.rx() = std::min(expected.x(), menu->screen()->geometry().right() + 1 - menu->width());
  });
  menus.choose({"后复权(&L)"});
  kline->exRightsItem->action();
  ASSERT_EQ(menus.seen().size(), 1);
  const auto& seen = menus.seen().first();
  EXPECT_EQ(seen.texts(), QStringList({"前复权(&R)", "不复权(&N)", "后复权(&L)"}));
  EXPECT_EQ(shortcuts, QStringList({"Ctrl+V", "", "Ctrl+B"}));
  EXPECT_TRUE(seen.entries[0].checkable && seen.entries[0].checked);
  EXPECT_FALSE(seen.entries[2].checked);
  EXPECT_EQ(at, expected);
  settle(50);
  EXPECT_EQ(kline->adjustMode, 2);
  EXPECT_EQ(kline->exRightsItem->label, QStringLiteral("后复权▼"));
  EXPECT_TRUE(same(shown(), closes("600900", 2)));
}

}  // namespace
