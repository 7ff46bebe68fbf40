// The buy/sell points of day bars: requests, both answers, the marks, the
// hit band and the fill list.
#include <QJsonArray>

#include <cmath>

#include "quote/chartmarks/bs_point.h"
#include "quote/chartmarks/tests/marks_fixture.h"
#include "testing/recording_chart_painter.h"

using namespace marktest;
using orvex::testing::RecordingChartPainter;

namespace {

// Each day gives a different icon case: the 10th a buy and a sell, the 11th one buy, the 12th two
// sells. The last two digits of a match time lie below the second, so 9302512 is listed as
// 09:30:25.
const QByteArray kFills = R"({"cmd":"HistoryTrade","stkcode":"600000","data":[)"
                          R"({"bizdate":"20230510","matchtime":"9302512","matchprice":"10.5","matchqty":"1000","bsflag":"0B"},)"
                          R"({"bizdate":"20230510","matchtime":"10150000","matchprice":"10.8","matchqty":"500","bsflag":"0S"},)"
                          R"({"bizdate":"20230511","matchtime":"13000000","matchprice":"11","matchqty":"200","bsflag":"0B"},)"
                          R"({"bizdate":"20230512","matchtime":"9400000","matchprice":"12","matchqty":"100","bsflag":"0S"},)"
                          R"({"bizdate":"20230512","matchtime":"14000000","matchprice":"12.2","matchqty":"300","bsflag":"0S"}]})";

// Each test gets a fresh object on the fixture's axis; the helpers below calculate, paint and
// click on it.
class BSPointTest : public MarksFixture {
 protected:
  void SetUp() override {
    MarksFixture::SetUp();
    // No refresh time is given, so the object runs with the default of 10000 ms.
    object = std::make_unique<BSPoint>(axis, QJsonObject{{"type", 1}});
  }
  bool calc(const std::vector<Orvex::AnalyData>& b, Orvex::Period p = Orvex::PERIOD_DAY) {
    // Kept in the fixture because painted() compares icon prices with these highs. Tests may pass
    // bars itself to calculate again with the same ones.
    bars = b;
    return object->calcIt(stock, bars.data(), int(bars.size()), p, 1, 0);
  }
  // The icon series painted: icon number -> bars marked.
  std::map<int, std::vector<int>> painted() {
    RecordingChartPainter painter;
    // The painter needs the length, as a series reaches it without one.
    painter.seriesLength = int(bars.size());
    EXPECT_TRUE(object->paintIt(painter));
    std::map<int, std::vector<int>> marked;
    for (const auto& s : painter.icons) {
      EXPECT_EQ(s.line, 0);
      EXPECT_TRUE(s.above);
      std::vector<int>& m = marked[s.icon];
      for (size_t i = 0; i < s.cond.size(); ++i) {
        // A condition of 1 marks the bar; every other bar must hold NaN, and any other number
        // fails the test.
        if (s.cond[i] == 1.0) {
          m.push_back(int(i));
          EXPECT_EQ(s.price[i], bars[i].high) << "icon over the bar's high";
        } else {
          EXPECT_TRUE(std::isnan(s.cond[i]));
        }
      }
    }
    return marked;
  }
  // The menu lines of a click on bar i.
  QString clickLines(int i) {
    // Earlier calls are cleared so that a menu found afterwards belongs to this click. itemAt
    // returns bar i for any x, which makes the press position of 1, 1 arbitrary.
    axis.calls.clear();
    axis.itemAt = [i](double) { return i; };
    object->handleMousePress(1, 1);
    const QStringList menus = axis.calls.filter("makeChoices:");
    return menus.isEmpty() ? QString() : menus.first();
  }

  // The requests name this stock as 600000 in market SH. Tests that need another one assign it
  // before calling calc.
  Orvex::tagCodeWithMultiNames stock = stockOf(1, "600000", 1);
  std::vector<Orvex::AnalyData> bars;
  std::unique_ptr<BSPoint> object;
};

TEST_F(BSPointTest, DayPeriodAsksTheHistoryOfTheShownRange) {
  EXPECT_EQ(object->type(), 3);
  EXPECT_EQ(object->refreshInterval(), 10000);
  ASSERT_TRUE(calc(dayBars({20230510, 20230511, 20230512})));
  ASSERT_TRUE(waitForRequests("HistoryTrade", 1));
  const QJsonObject r = requestsOf("HistoryTrade").front();
  // QJsonObject keeps its keys sorted, so the compact text is the same whatever order they were
  // inserted in.
  EXPECT_EQ(QJsonDocument(r).toJson(QJsonDocument::Compact),
            QByteArray(R"({"cmd":"HistoryTrade","end":"20230512","market":"SH","screenId":"screen","start":"20230510","stkcode":"600000"})"));
  // The same range again asks nothing.
  ASSERT_TRUE(calc(dayBars({20230510, 20230511, 20230512})));
  // A request that must not come can only be waited for; the count after the pause shows that none
  // was added.
  orvex::testing::settle(100);
  EXPECT_EQ(requestsOf("HistoryTrade").size(), 1u);
  // Published as compact JSON.
  bool compact = false;
  for (const auto& m : trade.messages()) compact |= m.msg == QJsonDocument(r).toJson(QJsonDocument::Compact);
  EXPECT_TRUE(compact);
}

TEST_F(BSPointTest, MarksBuySellAndBothSides) {
  ASSERT_TRUE(calc(dayBars({20230509, 20230510, 20230511, 20230512})));
  // The index operator gives an empty list for an icon that was not painted at all, where at()
  // would throw.
  EXPECT_TRUE(painted()[0].empty());
  ASSERT_TRUE(answerChanges(kFills));
  ASSERT_TRUE(calc(bars));
  const auto marked = painted();
  // The chart starts a day before the first fill, so the 10th, 11th and 12th are bars 1, 2 and 3,
  // and bar 0 stays bare.
  EXPECT_EQ(marked.at(0), std::vector<int>{2});  // one buy: "0B" without "bsflag2"
  EXPECT_EQ(marked.at(2), std::vector<int>{3});  // two sells
  EXPECT_EQ(marked.at(4), std::vector<int>{1});  // a buy and a sell: only the both-sides icon
}

// The cases fix which flag counts: "bsflag2" wins whenever it holds text, in either letter case
// and with or without the leading 0. Only a missing or empty one falls back to "bsflag". An
// unknown "X" drops the fill even though "bsflag" holds a valid "0B".
TEST_F(BSPointTest, TodayFillsBySideFlag) {
  ASSERT_TRUE(calc(dayBars({20230511, 20230512})));
  const struct {
    const char* flag2;
    const char* flag;
    int icon;  // -1: dropped
  } cases[] = {{"B", nullptr, 0}, {"S", nullptr, 2}, {"0S", nullptr, 2}, {"0b", nullptr, 0},
               {nullptr, "0B", 0}, {"", "0S", 2}, {"1B", nullptr, -1}, {"X", "0B", -1}};
  for (const auto& c : cases) {
    QJsonObject item{{"orderdate", "20230512"}, {"opertime", "9302512"}, {"matchprice", "10.5"}, {"matchqty", "100"}};
    if (c.flag2) item.insert("bsflag2", c.flag2);
    if (c.flag) item.insert("bsflag", c.flag);
    const QByteArray json =
        QJsonDocument(QJsonObject{{"cmd", "TodayTrade"}, {"stkcode", "600000"}, {"data", QJsonArray{item}}}).toJson(QJsonDocument::Compact);
    // A new object for each case, so that no fill of the case before can supply the expected icon.
    object = std::make_unique<BSPoint>(axis, QJsonObject{{"type", 1}});
    ASSERT_TRUE(calc(bars));
    if (c.icon < 0) {
      // Dropped fills must not report a change, so there is none to wait for.
      sendQuiet(json);
      for (const auto& s : painted()) EXPECT_TRUE(s.second.empty()) << c.flag2;
      continue;
    }
    ASSERT_TRUE(answerChanges(json)) << c.flag2;
    EXPECT_EQ(painted()[c.icon], std::vector<int>{1}) << (c.flag2 ? c.flag2 : "-") << " " << (c.flag ? c.flag : "-");
  }
}

// Fills are listed in the order of the answer, with prices to two decimals. With four bars the
// valid positions are 0 to 3, so -1, 4 and 1000 check both sides of the range.
TEST_F(BSPointTest, ClickListsTheDaysFills) {
  ASSERT_TRUE(calc(dayBars({20230509, 20230510, 20230511, 20230512})));
  ASSERT_TRUE(answerChanges(kFills));
  EXPECT_EQ(clickLines(1).toStdString(), std::string("makeChoices:买入\t09:30:25\t成交价:10.50\t成交量:1000|"
                                             "卖出\t10:15:00\t成交价:10.80\t成交量:500;(null)"));
  EXPECT_EQ(clickLines(3).toStdString(), std::string("makeChoices:卖出\t09:40:00\t成交价:12.00\t成交量:100|"
                                             "卖出\t14:00:00\t成交价:12.20\t成交量:300;(null)"));
  EXPECT_EQ(clickLines(0), QString());  // no fills that day
  // Positions outside the bars: no hit, no list.
  for (int i : {-1, 4, 1000}) {
    EXPECT_EQ(clickLines(i), QString()) << i;
    EXPECT_EQ(object->hitTest(1, 1), -1) << i;
  }
}

TEST_F(BSPointTest, HitBandReachesDownToTheHigh) {
  ASSERT_TRUE(calc(dayBars({20230509, 20230510})));
  ASSERT_TRUE(answerChanges(kFills));
  axis.barWidth = 6;
  // With the high at y 90, the cases put the band at 86 to 90 with both ends included; 85.9 and
  // 90.1 fall just outside.
  axis.yOf = [](double value, int, int) { return 200 - value * 10; };  // bar 1's high 11 -> y 90
  axis.itemAt = [](double) { return 1; };
  const struct {
    double y;
    int hit;
  } cases[] = {{90, 0}, {86, 0}, {85.9, -1}, {90.1, -1}, {50, -1}};
  for (const auto& c : cases) EXPECT_EQ(object->hitTest(0, c.y), c.hit) << c.y;
  // Position 0 is a valid bar, so the miss comes from its having no fill.
  axis.itemAt = [](double) { return 0; };  // no mark on bar 0
  EXPECT_EQ(object->hitTest(0, 190), -1);
}

TEST_F(BSPointTest, OtherPeriodsDrawNothing) {
  ASSERT_TRUE(calc(dayBars({20230510, 20230511})));
  ASSERT_TRUE(answerChanges(kFills));
  axis.itemAt = [](double) { return 0; };
  // Every price maps to y 100, so a press at 99 lies just above the high of whichever bar is asked
  // for.
  axis.yOf = [](double, int, int) { return 100; };
  ASSERT_EQ(object->hitTest(0, 99), 0);
  // The week period only hides the marks. The fills are kept, which the last lines show: the hit
  // returns after a day calculation without a new answer.
  EXPECT_FALSE(calc(dayBars({20230510, 20230511}), Orvex::PERIOD_WEEK));
  RecordingChartPainter painter;
  EXPECT_FALSE(object->paintIt(painter));
  EXPECT_TRUE(painter.calls.isEmpty());
  EXPECT_EQ(object->hitTest(0, 99), -1);
  // Back on the day period the marks return.
  ASSERT_TRUE(calc(dayBars({20230510, 20230511})));
  EXPECT_EQ(object->hitTest(0, 99), 0);
}

TEST_F(BSPointTest, MoreBarsAskOnceMoreAndListFillsOnce) {
  ASSERT_TRUE(calc(dayBars({20230510, 20230511, 20230512})));
  ASSERT_TRUE(answerChanges(kFills));
  // One earlier day widens the range, which calls for a second request beginning at 20230509.
  ASSERT_TRUE(calc(dayBars({20230509, 20230510, 20230511, 20230512})));
  ASSERT_TRUE(waitForRequests("HistoryTrade", 2));
  EXPECT_EQ(requestsOf("HistoryTrade")[1].value("start").toString(), "20230509");
  ASSERT_TRUE(answerChanges(kFills));  // the trade module answers the whole range again
  ASSERT_TRUE(calc(bars));
  // Bar 1 is now the 10th, whose two fills have arrived twice; four lines would mean that the
  // second answer was added to the first.
  EXPECT_EQ(clickLines(1).count("\t成交量:"), 2);
}

// The stock's code is in lower case and the matching answer's in upper case. Before it come four
// messages to be ignored: a command in the wrong case, another stock's code, a message for another
// screen, and text that is not JSON.
TEST_F(BSPointTest, AnswersMatchCodeInAnyCaseCommandExactly) {
  stock = stockOf(0, "sz300a", 7);
  ASSERT_TRUE(calc(dayBars({20230510, 20230511, 20230512})));
  QByteArray fills = kFills;
  fills.replace("\"600000\"", "\"SZ300A\"");
  QByteArray wrongCmd = fills;
  wrongCmd.replace("HistoryTrade", "historytrade");
  sendQuiet(wrongCmd);
  QByteArray otherCode = kFills;
  sendQuiet(otherCode);
  sendQuiet(fills, "another screen");
  sendQuiet("not json");
  // Checked before the valid answer is sent, so that its change cannot hide one caused by the four
  // above.
  EXPECT_EQ(changes(), 0);
  EXPECT_TRUE(answerChanges(fills));
  EXPECT_FALSE(painted()[4].empty());
}

TEST_F(BSPointTest, NoticeAsksTodayAtOnce) {
  ASSERT_TRUE(calc(dayBars({20230510})));
  EXPECT_TRUE(object->refreshActive());
  // A notice for another stock goes first; the pause gives a wrong request time to show up.
  trade.endpoint().sendMessage("Global", "TradeNotify", R"({"stkcode":"000001"})");
  orvex::testing::settle(150);
  EXPECT_TRUE(requestsOf("TodayTrade").empty());
  trade.endpoint().sendMessage("Global", "TradeNotify", R"({"stkcode":"600000"})");
  ASSERT_TRUE(waitForRequests("TodayTrade", 1));
  // Notices are heard under the screen's own name as well as under "Global", and each leads to a
  // request.
  trade.endpoint().sendMessage("screen", "TradeNotify", R"({"stkcode":"600000"})");
  ASSERT_TRUE(waitForRequests("TodayTrade", 2));
  const QJsonObject r = requestsOf("TodayTrade").front();
  // Compared as objects, so the order of the keys doesn't matter here.
  EXPECT_EQ(r, (QJsonObject{{"screenId", "screen"}, {"cmd", "TodayTrade"}, {"stkcode", "600000"}, {"market", "SH"}}));
}

TEST_F(BSPointTest, TodayAnswersReplaceTodaysList) {
  ASSERT_TRUE(calc(dayBars({20230511, 20230512})));
  // The second fill has its price as a JSON number and not as text, which the list check below
  // expects to read as 0.
  const QByteArray today = R"({"cmd":"TodayTrade","stkcode":"600000","data":[)"
                           R"({"bsflag2":"B","orderdate":"20230512","opertime":"9302512","matchprice":"10.5","matchqty":"1000"},)"
                           R"({"bsflag2":"S","orderdate":"20230512","opertime":"10000000","matchprice":10.5,"matchqty":"10"}]})";
  ASSERT_TRUE(answerChanges(today));
  ASSERT_TRUE(answerChanges(today));
  const QString lines = clickLines(1);
  EXPECT_EQ(lines.count("\t成交量:"), 2) << "an identical answer adds no duplicates";
  EXPECT_TRUE(lines.contains(QString::fromUtf8("卖出\t10:00:00\t成交价:0.00"))) << "a JSON number reads 0: " << lines.toStdString();
  // An empty answer changes nothing.
  sendQuiet(R"({"cmd":"TodayTrade","stkcode":"600000","data":[]})");
  // The two come from the equal answers above: a repeated answer is reported again, while the
  // empty one is not.
  EXPECT_EQ(changes(), 2);
}

TEST_F(BSPointTest, NewStockForgetsFillsAndAsksAtOnce) {
  ASSERT_TRUE(calc(dayBars({20230510, 20230511})));
  ASSERT_TRUE(answerChanges(kFills));
  stock = stockOf(0, "000001", 2);
  // The dates are the same as before, so only the change of stock can cause the second request.
  ASSERT_TRUE(calc(dayBars({20230510, 20230511})));
  ASSERT_TRUE(waitForRequests("HistoryTrade", 2));
  EXPECT_EQ(requestsOf("HistoryTrade")[1].value("stkcode").toString(), "000001");
  EXPECT_EQ(requestsOf("HistoryTrade")[1].value("market").toString(), "SZ");
  // No answer has been sent for the new stock, so any mark left here would belong to the old one.
  for (const auto& s : painted()) EXPECT_TRUE(s.second.empty());
}

TEST_F(BSPointTest, RangeAndDeletion) {
  int bar = 7;
  // The two literals are the smallest positive normal double and the largest finite one. The bar
  // is passed by reference, and the 7 shows that it is left alone.
  EXPECT_EQ(object->maximizeValue(bar), 2.2250738585072014e-308);
  EXPECT_EQ(object->minimizeValue(bar), 1.7976931348623157e308);
  EXPECT_EQ(bar, 7);
  EXPECT_TRUE(object->deleteObject());
  EXPECT_FALSE(object->refreshActive());
  // A second deletion must succeed as well, and a calculation after it must do without the timer.
  EXPECT_TRUE(object->deleteObject());
  EXPECT_TRUE(calc(dayBars({20230510})));  // no timer to start
}

TEST_F(BSPointTest, TimerAsksToday) {
  // The interval is in seconds; 1 keeps the wait for the timer short.
  object = std::make_unique<BSPoint>(axis, QJsonObject{{"type", 1}, {"auto_refresh_time", 1}});
  ASSERT_TRUE(calc(dayBars({20230510})));
  ASSERT_TRUE(waitForRequests("TodayTrade", 1));
  EXPECT_EQ(requestsOf("TodayTrade").front().value("stkcode").toString(), "600000");
  EXPECT_FALSE(object->refreshActive());  // single-shot: the next calculation starts it again
  ASSERT_TRUE(calc(bars));
  EXPECT_TRUE(object->refreshActive());
}

// Only a JSON number sets the interval, 5 giving 5000 ms; the text "5" and a missing value both
// give 10000. The timer already runs after construction, before any calculation.
TEST(BSPointTimer, RefreshIntervalFromTheParameter) {
  orvex::testing::RecordingChartAxis axis;
  const struct {
    QJsonObject param;
    int ms;
  } cases[] = {{{{"auto_refresh_time", 5}}, 5000}, {{{"auto_refresh_time", "5"}}, 10000}, {{}, 10000}};
  for (const auto& c : cases) {
    BSPoint point(axis, c.param);
    EXPECT_EQ(point.refreshInterval(), c.ms);
    EXPECT_TRUE(point.refreshActive());
  }
}

}  // namespace
