// The K-line chart's construction: layouts by panel style and market,
// overlays recorded before create, the period and indicator bars, the
// watch list, and the factory's kind 8.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using namespace Orvex;

namespace {

// Builds the chart with prepared settings and then reads its state directly: region count, ratios,
// object codes and bar labels. Settings in the context and overlays recorded through the callback
// of make() are put in place first, because the layout under test comes from them at construction.
// Content that depends on the stock, such as the ex-rights item, is looked at only after show()
// has given the chart one. Two tests reach further: one queries the watch-list database after each
// command, the other creates the panel through the host and waits for data.
class KLineLayout : public klinetest::KLineFixture {};

// One row of the layout table. The lengths of ratios and codes set how many values are compared,
// not how many regions exist: the one-window row also checks ratio 1, and the twelve-window row
// checks just two ratios and three regions.
struct LayoutCase {
  const char* name;
  int style;
  int windows;            // zbWinNum of slot 0 (style 2 and others)
  const char* secondFav;  // sub-window entry 1 (region 2), set 10 when "?"
  int regionCount;
  std::vector<double> ratios;
  std::vector<QStringList> codes;
  int axisMode;
};

// For styles 0 and 2 the first region weighs twice a sub-window, so n regions share n + 1 parts:
// three windows give 2/4, 1/4, 1/4 and twelve give 2/13 and 1/13. One window is the exception,
// with 1.0 and 0.0625. Styles 3 to 6 ignore the configured count; all four rows ask for three
// windows and get one or two.
TEST_F(KLineLayout, LaysOutEveryStyle) {
  startMarket();
  const QStringList main{"STANDK", "MA2", "GBBQ", "GGBW", "THUNDER"};
  const LayoutCase cases[] = {
      {"one window", 2, 1, "MACD", 1, {1.0, 0.0625}, {main}, 3},
      {"three windows", 2, 3, "MACD", 3, {0.5, 0.25, 0.25}, {main, {"VOL"}, {"MACD"}}, 3},
      {"unknown entry", 2, 3, "?", 3, {0.5, 0.25, 0.25}, {main, {"VOL"}, {"KDJ"}}, 3},
      {"other style", 0, 2, "MACD", 2, {2.0 / 3, 1.0 / 3}, {main, {"VOL"}}, 3},
      // A configured window count outside 1..12 is held to that range.
      {"no windows configured", 2, 0, "MACD", 1, {1.0, 0.0625}, {main}, 3},
      {"too many windows configured", 2, 40, "MACD", 12, {2.0 / 13, 1.0 / 13}, {main, {"VOL"}, {"MACD"}}, 3},
      {"style 3", 3, 3, "MACD", 2, {2.0 / 3, 1.0 / 3}, {{"STANDK", "MA"}, {"VOL"}}, 3},
      {"style 4", 4, 3, "MACD", 2, {2.0 / 3, 1.0 / 3}, {{"STANDK", "MA"}, {"VOL"}}, 3},
      {"style 5", 5, 3, "MACD", 1, {1.0, 0.0625}, {{"STANDK"}}, 3},
      {"style 6", 6, 3, "MACD", 2, {0.6, 0.4}, {{"STANDK", "MA"}, {"VOL"}}, 0},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings are rewritten for every case because the context outlives the chart, and they
    // must be in place before make() builds the layout.
    context->zbWinNum(0) = c.windows;
    // The unknown name comes with set 10, and region 2 is then expected to hold KDJ instead of
    // staying empty.
    context->zbFav(0, 1) = std::string(c.secondFav) == "?" ? IndicatorEntry{"NOSUCH", 10}
                                                            : IndicatorEntry{c.secondFav, 0};
    make(c.style);
    ASSERT_EQ(kline->regionCount, c.regionCount);
    for (size_t i = 0; i < c.ratios.size(); ++i)
      EXPECT_NEAR(kline->ratios[i], c.ratios[i], 1e-12) << "ratio " << i;
    for (size_t i = 0; i < c.codes.size(); ++i)
      EXPECT_EQ(kcodes(int(i)), c.codes[i]) << "region " << i;
    EXPECT_EQ(kline->axisMode, c.axisMode);
    EXPECT_EQ(kline->selectedRegion, c.regionCount - 1);
    // Style 6 has two regions yet reports no windows, so regionCount and windowCount can't stand
    // in for each other.
    EXPECT_EQ(kline->windowCount, c.style == 6 ? 0 : c.regionCount);
    EXPECT_EQ(kline->periodBar != nullptr, c.style == 2);
  }
}

TEST_F(KLineLayout, OverlaysRecordedBeforeCreateBecomeOverlayObjects) {
  startMarket();
  auto record = [](CPTChart& chart, int i, char market, const char* code) {
    chart.overlays[i].market = market;
    qstrncpy(chart.overlays[i].code, code, sizeof chart.overlays[i].code);
  };
  // The callback fills the records before the chart is created. The count of 3 covers the gap at
  // entry 1, which must be skipped without ending the walk, so entry 2 still gets its object.
  make(2, [&](CPTChart& chart) {
    chart.overlayCount = 3;
    record(chart, 0, 1, "600036");
    record(chart, 2, 0, "000001");  // entry 1 stays unset (market -1)
  });
  QStringList overlays;
  // Counts the matches rather than testing for one, since both set entries share the code
  // OVERLAPK. The record count stays 3 although two objects exist.
  for (const QString& code : kcodes(0))
    if (code == "OVERLAPK")
      overlays << code;
  EXPECT_EQ(overlays.size(), 2);
  EXPECT_EQ(kline->overlayCount, 3);
  EXPECT_TRUE(kline->hasOverlapedStock);

  // An empty overlay list removes them again and returns to equal ratio.
  kline->axisMode = 1;
  kline->setPanelAttributeValue(PanelAttibute(6004), QVector<tagCodeWithMultiNames>());
  EXPECT_FALSE(kcodes(0).contains("OVERLAPK"));
  EXPECT_EQ(kline->overlayCount, 0);
  EXPECT_FALSE(kline->hasOverlapedStock);
  EXPECT_EQ(kline->axisMode, 3);
}

TEST_F(KLineLayout, PeriodBarOffersWhatTheStockAllows) {
  startMarket();
  struct Case {
    short setcode;
    const char* code;
    bool exRights;
    bool overlay;
  } cases[] = {
      {1, "600000", true, true},    // ordinary share
      {1, "000001", false, true},   // index
      {2, "430047", false, false},  // market 2: futures-type, no ex-rights
      {1, "510050", false, true},   // fund: flagged without ex-rights
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A fresh chart for each case keeps items made for the previous stock out of the bar.
    make(2);
    show(c.setcode, c.code, false);
    const QStringList bar = labels(kline->periodBar);
    EXPECT_EQ(kline->exRightsItem != nullptr, c.exRights);
    EXPECT_EQ(bar.contains(QStringLiteral("前复权▼")), c.exRights) << bar.join(",").toStdString();
    EXPECT_EQ(bar.contains(QStringLiteral("品种叠加▼")), c.overlay);
    EXPECT_TRUE(bar.contains(QStringLiteral("测量")) && bar.contains(QStringLiteral("画线")));
    // Either label will do, because this test doesn't control whether the stock is in the watch
    // list.
    EXPECT_TRUE(bar.contains(QStringLiteral("+自选")) || bar.contains(QStringLiteral("-自选")));
  }
  // Read after the loop, so it describes the chart of the last case, 510050.
  const QStringList bottom = labels(kline->indicatorBar);
  EXPECT_TRUE(bottom.contains(QStringLiteral("另存模板")));
  EXPECT_TRUE(bottom.contains(QStringLiteral("窗口组合▲")));
}

TEST_F(KLineLayout, WatchListCommandsChangeBlock9002AndRelabel) {
  startMarket();
  make(2);
  show(0, "000651", false);
  // Reading the database file directly shows that a command was stored, not just that the label
  // changed.
  const QString path = context->config().userConfigPath().filePath("block");
  const QString count = "select count(*) from stock where id = 9002 and code = '000651';";
  ASSERT_EQ(orvex::testing::sqliteOutput(path, count), QByteArray("0\n"));
  EXPECT_EQ(kline->watchListItem->label, QStringLiteral("+自选"));

  kline->OnAddZxg();
  EXPECT_EQ(orvex::testing::sqliteOutput(path, count), QByteArray("1\n"));
  EXPECT_EQ(kline->watchListItem->label, QStringLiteral("-自选"));
  kline->OnAddZxg();  // already there: no second row
  EXPECT_EQ(orvex::testing::sqliteOutput(path, count), QByteArray("1\n"));

  kline->watchListItem->action();  // the item now removes
  EXPECT_EQ(orvex::testing::sqliteOutput(path, count), QByteArray("0\n"));
  EXPECT_EQ(kline->watchListItem->label, QStringLiteral("+自选"));
  kline->OnCommandADDZXG();
  EXPECT_EQ(orvex::testing::sqliteOutput(path, count), QByteArray("1\n"));
}

TEST_F(KLineLayout, FactoryMakesKind8AndTheChartShowsItsBars) {
  startMarket();
  ASSERT_TRUE(host->createPanel(8, 2, nullptr));
  auto* made = qobject_cast<CPTChart*>(host->panel());
  ASSERT_NE(made, nullptr);
  made->setPanelAttributeValue(PanelAttibute(6001), stockOf(1, "600519"));
  // Items arrive some time after the stock is set, so the counts below mean nothing until this
  // wait succeeds.
  ASSERT_TRUE(orvex::testing::waitUntil([made] { return made->itemCount > 0; }));
  EXPECT_GT(made->visibleCount, 0);
  EXPECT_EQ(made->lastItem, made->itemCount - 1);

  QImage image(host->size(), QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it needs a fill before the widget is rendered over it.
  image.fill(Qt::black);
  host->render(&image);
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/kline_chart.png")));
}

}  // namespace
