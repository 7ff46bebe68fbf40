// The combined trade marks object: the cost line through a "TradeQuery"
// service, the fill marks over minute and day bars, the hit test and the
// fill list.
#include <QJsonArray>
#include <QRegularExpression>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "quote/chartmarks/chart_trade_object.h"
#include "quote/chartmarks/tests/marks_fixture.h"
#include "testing/recording_chart_painter.h"
#include "testing/wait.h"

using namespace marktest;
using orvex::testing::RecordingChartPainter;

namespace {

// Tests pin the clock to the date of the last default bar, so which fills count as today's does
// not depend on the day the test runs.
const QDate kToday(2024, 3, 15);

// Day bars with open/close 11, high 12, low 10 unless said otherwise.
std::vector<Orvex::AnalyData> bars3(const std::vector<uint32_t>& dates) {
  // The number of bars follows the dates, not the name: the cost test passes two.
  std::vector<Orvex::AnalyData> bars = dayBars(dates);
  for (auto& b : bars) {
    // The close of 11 is the level fills are compared with, while the high of 12 and the low of 10
    // are the prices the icons are placed at.
    b.open = b.close = 11;
    b.high = 12;
    b.low = 10;
  }
  return bars;
}

// A fill as the trade side writes it, with the date as a yyyyMMddhhmmss text: "20240313093000" is
// 09:30:00 on 13 March.
QJsonObject fill(bool buy, const char* date, double price, double vol = 100) {
  return {{"buy", buy}, {"date", date}, {"price", price}, {"vol", vol}};
}

// Tests call make() first and then calc(), which hands the object its stock and bars. Fills sent
// with history() reach the mark series through one more calculation.
class ChartTradeObjectTest : public MarksFixture {
 protected:
  void SetUp() override {
    MarksFixture::SetUp();
    TradeChart::setCurrentDateForTests(kToday);
    trade.endpoint().subscribe("Global", QList<QByteArray>{"TradeNotify"});
  }
  // The date is set through a static call and outlives the object, so a null date is put back for
  // the next test.
  void TearDown() override { TradeChart::setCurrentDateForTests(QDate()); }

  // A "TradeQuery" service answering the cost and today's fills.
  void serve(const QByteArray& cost, const QJsonArray& today = {}) {
    // Call this before calc() in a cost test: the object asks while it calculates, and the cost is
    // read right after without waiting.
    service = std::make_unique<LocalCommunication::EndPoint>();
    ASSERT_TRUE(service->connect(orvex::platform::applicationDirPath()));
    ASSERT_TRUE(service->registerService("TradeQuery", [this, cost, today](const QByteArray&, const QByteArray& payload) {
      const QJsonObject q = QJsonDocument::fromJson(payload).object();
      {
        // The lock covers just the append. askedSoFar() takes the same one, so a test can read the
        // list while the service is answering.
        std::lock_guard<std::mutex> lock(askedLock);
        // One entry per query in the form command:code:market, for example
        // "HolderCostPrice:600000:SH".
        asked << q.value("cmd").toString() + ":" + q.value("stkcode").toString() + ":" + q.value("market").toString();
      }
      // The cost travels as a text, "8.5", and must come out of the object as the number 8.5. Any
      // other command gets the list of today's fills.
      if (q.value("cmd") == "HolderCostPrice") return QJsonDocument(QJsonObject{{"costprice", QString(cost)}}).toJson();
      return QJsonDocument(QJsonObject{{"data", today}}).toJson();
    }));
  }
  QStringList askedSoFar() {
    // Returns a copy made under the lock, so callers compare and count without holding it.
    std::lock_guard<std::mutex> lock(askedLock);
    return asked;
  }
  // Replaces an earlier object. The text may be a null pointer, which the type test uses.
  void make(const char* json) { object = std::make_unique<CChartTradeObject>(axis, json); }
  // Reads the stock and bars fields at the time of the call, so a test changes them first and then
  // calculates.
  bool calc(Orvex::Period p = Orvex::PERIOD_DAY) {
    return object->calcIt(stock, bars.data(), int(bars.size()), p, 1, 0);
  }
  // History answered on Global/"TradeQuery", then one more calculation.
  void history(const QJsonArray& rows) {
    // The code is fixed to 600000, the fixture's default stock. With another stock shown the
    // object ignores this answer and the wait below runs out.
    trade.endpoint().sendMessage("Global", "TradeQuery",
                                 QJsonDocument(QJsonObject{{"cmd", "HistoryTrade"}, {"stkcode", "600000"}, {"data", rows}})
                                     .toJson(QJsonDocument::Compact));
    // This is a lower bound that also counts fills the object already had. A caller that starts
    // with some has to wait for its exact total itself.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return object->fills().size() >= size_t(rows.size()); }));
    // The fills arrived after the previous calculation, so the series are computed again, with day
    // bars as the default period.
    ASSERT_TRUE(calc());
  }
  // Bars marked in series k.
  std::vector<int> marks(int k) const {
    // A series holds one value per bar, and a value that is not finite means no mark there. The
    // result lists the indices of the marked bars.
    std::vector<int> out;
    const auto& s = object->series(k);
    for (size_t i = 0; i < s.size(); ++i)
      if (std::isfinite(s[i])) out.push_back(int(i));
    return out;
  }

  Orvex::tagCodeWithMultiNames stock = stockOf(1, "600000", 1);
  std::vector<Orvex::AnalyData> bars = bars3({20240313, 20240314, 20240315});
  std::unique_ptr<CChartTradeObject> object;
  std::unique_ptr<LocalCommunication::EndPoint> service;
  // Guards asked, which the service's handler writes and the test reads.
  std::mutex askedLock;
  QStringList asked;
};

TEST_F(ChartTradeObjectTest, TypeFromTheJsonText) {
  // A whole number inside a JSON object is taken as the type. A fraction, a number written as
  // text, an array, broken or empty text and a null pointer end up as -1.
  const struct {
    const char* json;
    int type;
  } cases[] = {{R"({"type":0})", 0}, {R"({"type":1})", 1}, {R"({"type":1.5})", -1}, {R"({"type":"1"})", -1},
               {"[1]", -1}, {"x", -1}, {"", -1}, {nullptr, -1}};
  for (const auto& c : cases) {
    make(c.json);
    // Streaming a null char pointer is undefined, hence the replacement text.
    EXPECT_EQ(object->algorithm(), c.type) << (c.json ? c.json : "null");
    EXPECT_EQ(object->type(), 3);
  }
  // Type -1: nothing sent, nothing drawn, never a hit.
  ASSERT_TRUE(calc());
  // The object left over from the loop is the one made from the null text. The pause gives a
  // request sent by mistake time to arrive before the empty list is checked.
  orvex::testing::settle(100);
  EXPECT_TRUE(requests().empty());
  RecordingChartPainter painter;
  EXPECT_TRUE(object->paintIt(painter));
  EXPECT_TRUE(painter.calls.isEmpty());
  EXPECT_EQ(painter.colourChanges(), 1);
  // Bar 1 exists, so the miss below comes from the type and not from a position outside the bars.
  axis.itemAt = [](double) { return 1; };
  EXPECT_EQ(object->hitTest(0, 50), -1);
}

TEST_F(ChartTradeObjectTest, CostLineFromTheService) {
  serve("8.5");
  make(R"({"type":0})");
  // Two bars ending before the pinned day: the cost is asked all the same, and the line has one
  // value for each of them.
  bars = bars3({20240313, 20240314});
  ASSERT_TRUE(calc());
  EXPECT_EQ(askedSoFar(), QStringList{"HolderCostPrice:600000:SH"});
  EXPECT_EQ(object->cost(), 8.5);
  int unused = 0;
  ASSERT_TRUE(object->calcRatio(0, 1));
  // Both ends of the range are the cost itself; the bars' own 10 to 12 is not part of what this
  // type reports.
  EXPECT_EQ(object->minimizeValue(unused), 8.5) << "the range takes in the cost below the prices";
  EXPECT_EQ(object->maximizeValue(unused), 8.5);
  RecordingChartPainter painter;
  painter.seriesLength = 2;
  ASSERT_TRUE(object->paintIt(painter));
  ASSERT_EQ(painter.lines.size(), 1u);
  EXPECT_EQ(painter.lines[0].values, (std::vector<double>{8.5, 8.5}));
  EXPECT_EQ(painter.lines[0].width, 1.0);
  ASSERT_EQ(painter.tips.size(), 1u);
  // The tip prints two decimals, so 8.5 becomes 8.50.
  EXPECT_EQ(painter.tips[0].text, QString::fromUtf8("持仓成本:8.50"));
  EXPECT_EQ(painter.tips[0].rgb, -1);
  EXPECT_EQ(painter.colourChanges(), 1);
  // Within 5 px of the line is a hit.
  axis.itemAt = [](double) { return 0; };
  axis.yOf = [](double v, int, int) { return 200 - v * 10; };  // 8.5 -> 115
  // The limit itself counts: 120 is 5 px from 115 and hits, 120.1 is 5.1 px away and misses.
  EXPECT_EQ(object->hitTest(0, 120), 0);
  EXPECT_EQ(object->hitTest(0, 120.1), -1);
  // With two bars index 2 is past the end, so even a press exactly on the line misses.
  axis.itemAt = [](double) { return 2; };
  EXPECT_EQ(object->hitTest(0, 115), -1) << "no such bar";
}

TEST_F(ChartTradeObjectTest, WithoutTheServiceThereIsNoCost) {
  make(R"({"type":0})");
  ASSERT_TRUE(calc());
  // A missing cost is NaN, not 0, which could pass for a price. NaN equals nothing, not even
  // itself, so the checks use isnan.
  EXPECT_TRUE(std::isnan(object->cost()));
  int unused = 0;
  object->calcRatio(0, 2);
  EXPECT_TRUE(std::isnan(object->minimizeValue(unused)));
  EXPECT_TRUE(std::isnan(object->maximizeValue(unused)));
  RecordingChartPainter painter;
  object->paintIt(painter);
  EXPECT_TRUE(painter.calls.isEmpty());
  EXPECT_EQ(painter.colourChanges(), 1);
  EXPECT_FALSE(object->requestTodayTradeInfo());
}

TEST_F(ChartTradeObjectTest, FillsAreMarkedAboveAndBelowTheClose) {
  make(R"({"type":1})");
  ASSERT_TRUE(calc());
  ASSERT_TRUE(waitForRequests("HistoryTrade", 1));
  const QJsonObject r = requestsOf("HistoryTrade").front();
  // The query spans the first to the last bar passed to the calculation.
  EXPECT_EQ(r.value("start").toString(), "20240313");
  EXPECT_EQ(r.value("end").toString(), "20240315");
  EXPECT_EQ(r.value("market").toString(), "SH");
  EXPECT_FALSE(r.contains("screenId"));
  // Bar 0: a buy at the close and a sell above it; bar 1: a buy below, a
  // sell above; bar 2 (the last marked): two at or above.
  history({fill(true, "20240313093000", 11), fill(false, "20240313100000", 11.5),
           fill(true, "20240314093000", 10.5), fill(false, "20240314100000", 11.2),
           fill(true, "20240315093000", 11), fill(false, "20240315100000", 11.8)});
  // Series 0 holds buys above, 1 sells above, 2 both above, 3 buys below. A fill at the close
  // counts as above: on bar 0 the 11 and the 11.5 against a close of 11 merge into series 2 and
  // leave 0 and 1 empty. On bar 1 the 11.2 and the 10.5 lie on different sides, so they stay in 1
  // and 3.
  EXPECT_EQ(marks(2), (std::vector<int>{0, 2})) << "both above";
  EXPECT_EQ(marks(0), std::vector<int>{});
  EXPECT_EQ(marks(1), (std::vector<int>{1})) << "sell above stays apart";
  EXPECT_EQ(marks(3), (std::vector<int>{1})) << "buy below stays apart";
  EXPECT_EQ(marks(4), std::vector<int>{});
  EXPECT_EQ(marks(5), std::vector<int>{});

  RecordingChartPainter painter;
  painter.seriesLength = 3;
  ASSERT_TRUE(object->paintIt(painter));
  ASSERT_EQ(painter.icons.size(), 6u);
  // Icon numbers in drawing order: the three series above the close have even numbers, the three
  // below have odd ones.
  const int icons[] = {0, 2, 4, 1, 3, 5};
  // Six icon rows are drawn even though some series have no mark. The upper three take the bars'
  // highs, the lower three their lows.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(painter.icons[size_t(k)].icon, icons[k]);
    EXPECT_EQ(painter.icons[size_t(k)].above, k < 3);
    EXPECT_EQ(painter.icons[size_t(k)].price[0], k < 3 ? 12 : 10);
  }
  EXPECT_EQ(painter.colourChanges(), 1);
  int unused = 0;
  object->calcRatio(0, 0);
  EXPECT_EQ(object->maximizeValue(unused), 12);
  EXPECT_EQ(object->minimizeValue(unused), 10);
}

TEST_F(ChartTradeObjectTest, AClickListsTheBarsFillsOnItsSideOfTheClose) {
  make(R"({"type":1})");
  axis.bars = QVector<Orvex::AnalyData>(bars.begin(), bars.end());
  ASSERT_TRUE(calc());
  history({fill(true, "20240313093000", 11, 200), fill(false, "20240313100000", 11.5, 300),
           fill(true, "20240313110000", 10.5, 400), fill(true, "20240314093000", 11.6, 100)});
  axis.yOf = [](double v, int, int) { return 200 - v * 10; };  // close 11 -> 90, high 80, low 100
  // Earlier calls are cleared first, so a menu found here belongs to this press. An empty string
  // means no menu opened.
  const auto clickLines = [&](int bar, double y) {
    axis.calls.clear();
    // The bar is fixed whatever the x, so only y decides the side.
    axis.itemAt = [bar](double) { return bar; };
    object->handleMousePress(0, y);
    const QStringList menus = axis.calls.filter(QRegularExpression("^makeChoices:"));
    return menus.isEmpty() ? QString() : menus.first();
  };
  // 85 lies between the high at 80 and the close at 90, which selects fills at or above the close:
  // the buy at exactly 11 is listed, the one at 10.50 is not. At 95, under the close, it is the
  // other way round.
  EXPECT_EQ(clickLines(0, 85).toStdString(),
            std::string("makeChoices:买入\t09:30:00\t成交价:11.00\t成交量:200|卖出\t10:00:00\t成交价:11.50\t成交量:300;(null)"));
  EXPECT_EQ(clickLines(0, 95).toStdString(), std::string("makeChoices:买入\t11:00:00\t成交价:10.50\t成交量:400;(null)"));
  EXPECT_EQ(clickLines(1, 85).toStdString(), std::string("makeChoices:买入\t09:30:00\t成交价:11.60\t成交量:100;(null)"));
  EXPECT_EQ(clickLines(1, 95), QString()) << "nothing below the close";
  EXPECT_EQ(clickLines(2, 85), QString());
  EXPECT_EQ(clickLines(3, 85), QString()) << "outside the bars";
  // The hit lies strictly between high and low of a marked bar.
  axis.itemAt = [](double) { return 0; };
  EXPECT_EQ(object->hitTest(0, 85), 0);
  EXPECT_EQ(object->hitTest(0, 80), -1);
  EXPECT_EQ(object->hitTest(0, 100), -1);
  axis.itemAt = [](double) { return 2; };
  // 85 is inside bar 2's high and low, but no fill falls on that day.
  EXPECT_EQ(object->hitTest(0, 85), -1) << "no mark";
}

TEST_F(ChartTradeObjectTest, MinuteBarsAndPeriodsWithoutKeys) {
  make(R"({"type":1})");
  std::vector<Orvex::AnalyData> minutes(3);
  for (int i = 0; i < 3; ++i) {
    // The packed time holds the year counted from 2004 from bit 27, month * 100 + day from bit 16,
    // and the minute of the day in the low 16 bits. For 15 March 2024 that is 20, 315 and 571 to
    // 573, so the bars are 09:31 to 09:33.
    minutes[size_t(i)].time =
        Orvex::long_short(((2024 - 2004) << 27) | ((3 * 100 + 15) << 16) | (9 * 60 + 31 + i));
    minutes[size_t(i)].close = 11;
    minutes[size_t(i)].high = 12;
    minutes[size_t(i)].low = 10;
  }
  bars = minutes;
  ASSERT_TRUE(calc(Orvex::PERIOD_MIN1));
  // A fill at 09:31:30 belongs to the 09:32 bar.
  history({fill(true, "20240315093130", 11.5)});
  // history() ends with a day-period calculation, so the minute marks have to be computed again.
  ASSERT_TRUE(calc(Orvex::PERIOD_MIN1));
  // Seconds past 09:31 move the fill on to the next minute, index 1. 11.5 is above the close of
  // 11, hence series 0.
  EXPECT_EQ(marks(0), std::vector<int>{1});
  // Period 12 (120 minutes) has no keys: nothing is marked.
  ASSERT_TRUE(calc(Orvex::Period(12)));
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(marks(k).empty()) << k;
}

TEST_F(ChartTradeObjectTest, HistoryReplacesOnlyThePastAndNoticesAskToday) {
  serve("9", {fill(false, "20240315101500", 11.4)});
  make(R"({"type":1})");
  ASSERT_TRUE(calc());
  // The answer is already filed when the call returns, so the fills are read without a wait.
  EXPECT_TRUE(object->requestTodayTradeInfo());
  ASSERT_EQ(object->fills().size(), 1u);
  history({fill(true, "20240313093000", 11)});
  history({fill(true, "20240314093000", 11), fill(true, "20240314100000", 11)});
  // The wait in history() may end early here: today's fill plus the first history row already make
  // the 2 it looks for. The exact total of 3 shows the second answer has been filed.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return object->fills().size() == 3u; }));
  const auto& f = object->fills();
  // The fill of 13 March is gone, because a history answer replaces the earlier past fills instead
  // of adding to them.
  EXPECT_EQ(f[0].date, 20240314093000);
  EXPECT_EQ(f[1].date, 20240314100000);
  EXPECT_EQ(f[2].date, 20240315101500) << "today's fill stays at the end";
  EXPECT_FALSE(f[2].buy);
  EXPECT_EQ(f[2].price, 11.4);

  // A notice for another stock sends nothing; for the shown one, today's query.
  const int before = askedSoFar().size();
  trade.endpoint().sendMessage("Global", "TradeNotify", R"({"stkcode":"000001"})");
  orvex::testing::settle(200);
  EXPECT_EQ(askedSoFar().size(), before);
  trade.endpoint().sendMessage("Global", "TradeNotify", R"({"stkcode":"600000"})");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return askedSoFar().size() > before; }));
  EXPECT_EQ(askedSoFar().last(), "TodayTrade:600000:SH");
  EXPECT_EQ(object->fills().size(), 3u) << "today's fills replaced, not added";

  // Another stock's history and another command change nothing.
  trade.endpoint().sendMessage("Global", "TradeQuery",
                               R"({"cmd":"HistoryTrade","stkcode":"000001","data":[{"buy":true,"date":"20240301093000"}]})");
  // Command names are compared with their case, so this one is not recognised.
  trade.endpoint().sendMessage("Global", "TradeQuery",
                               R"({"cmd":"historytrade","stkcode":"600000","data":[{"buy":true,"date":"20240301093000"}]})");
  orvex::testing::settle(200);
  // Had either message been accepted, its single row would have replaced the two past fills and
  // left 2.
  EXPECT_EQ(object->fills().size(), 3u);
}

TEST_F(ChartTradeObjectTest, ANewStockForgetsTheFillsAndAsksAgain) {
  make(R"({"type":1})");
  ASSERT_TRUE(calc());
  history({fill(true, "20240313093000", 11)});
  ASSERT_TRUE(waitForRequests("HistoryTrade", 1));
  ASSERT_TRUE(calc());
  orvex::testing::settle(100);
  EXPECT_EQ(requestsOf("HistoryTrade").size(), 1u) << "the same range asks nothing";
  stock = stockOf(0, "000001", 2);
  ASSERT_TRUE(calc());
  // The old stock's fills are dropped within calcIt itself, before any answer for the new one.
  EXPECT_TRUE(object->fills().empty());
  ASSERT_TRUE(waitForRequests("HistoryTrade", 2));
  EXPECT_EQ(requestsOf("HistoryTrade")[1].value("stkcode").toString(), "000001");
}

}  // namespace
