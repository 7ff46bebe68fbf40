// The order marks of the intraday chart: requests, filing by minute, the
// icons, the hit band, the order details and the confirmed cancel.
#include <QJsonArray>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>
#include <map>
#include <memory>

#include "quote/chartmarks/entrust_point.h"
#include "quote/chartmarks/tests/marks_fixture.h"
#include "testing/log_capture.h"
#include "testing/recording_chart_painter.h"
#include "testing/wait.h"

using namespace marktest;
using orvex::testing::LogCapture;
using orvex::testing::RecordingChartPainter;

namespace {

// A Friday. The bars and the orders carry this date, and the test of an earlier session moves only
// the clock, three days on to Monday.
const QDate kToday(2024, 3, 15);

// A minute bar of today at hh:mm.
Orvex::AnalyData minuteBar(int hh, int mm) {
  Orvex::AnalyData bar{};
  // The year counted from 2004 sits from bit 27, month * 100 + day from bit 16 and the minute of
  // the day below. 09:35 on this day is 20, 315 and 575.
  bar.time = Orvex::long_short(((kToday.year() - 2004) << 27) | ((kToday.month() * 100 + kToday.day()) << 16) |
                               (hh * 60 + mm));
  bar.open = bar.high = bar.low = bar.close = 10;
  return bar;
}

// An order row as the trade module hands it on: text values only.
QJsonObject order(const char* sno, const char* flag, const char* status, const char* price,
                  const char* time = "9350000", const char* qty = "1000", const char* matched = "0") {
  // The matched amount is derived from price and matched quantity so that the row agrees with
  // itself: "10.00" and "300" give "3000.00".
  const double amount = QByteArray(price).toDouble() * QByteArray(matched).toDouble();
  // opertime is hhmmss plus two digits of a second's fraction, without a leading zero: "9350500"
  // is 09:35:05.
  return {{"market", "1"},       {"orderstatus", status}, {"bsflag2", flag},   {"fundid", "120000888"},
          {"ordersno", sno},     {"opertime", time},      {"operdate", "20240315"}, {"orderprice", price},
          {"orderqty", qty},     {"matchqty", matched},   {"matchamt", QString::number(amount, 'f', 2)},
          {"cancelqty", "0"}};
}

// The defaults fit the fixture's stock on today's chart. Tests pass another code or command to
// build answers for other stocks or for past days.
QByteArray answerOf(const QJsonArray& orders, const char* code = "600000", const char* cmd = "EntrustTodayTrade") {
  return QJsonDocument(QJsonObject{{"cmd", cmd}, {"stkcode", code}, {"data", orders}}).toJson(QJsonDocument::Compact);
}

// An object needs a calculation on an intraday period before it can take an answer, so file() does
// both. Orders then show up through painted(), and press() returns the menu a click opens.
class EntrustPointTest : public MarksFixture {
 protected:
  void SetUp() override {
    MarksFixture::SetUp();
    TradeChart::setCurrentDateForTests(kToday);
    // 1 stands for today's chart and 2 for a past day's; the tests switch it to change which query
    // is sent.
    axis.dataType = 1;
    axis.area = QRectF(0, 20, 2000, 200);
    axis.xOf = [](int i) { return 10.0 * i + 5; };
    // One price unit is 50 px, so a price of 10 lies at 170, well inside the plot from 20 to 220.
    axis.yOf = [](double value, int, int) { return 220 - (value - 9) * 50; };  // 9 -> 220, 12 -> 70
    axis.low = 9;
    axis.high = 12;
    stock.setcode = 1;
    std::strcpy(stock.name, "浦发银行");
    object = std::make_unique<EntrustPoint>(axis, QJsonObject{{"type", 2}});
    // 09:30, 09:31, 09:35, 11:30, 13:01, 15:00
    bars = {minuteBar(9, 30), minuteBar(9, 31), minuteBar(9, 35), minuteBar(11, 30), minuteBar(13, 1),
            minuteBar(15, 0)};
  }
  // Both clock overrides are set through static calls and would carry over into the next test.
  void TearDown() override {
    TradeChart::setCurrentDateForTests(QDate());
    TradeChart::setCurrentTimeForTests(QTime());
  }
  bool calc(Orvex::Period p = Orvex::PERIOD_TIMESHARE) {
    return object->calcIt(stock, bars.data(), int(bars.size()), p, 1, 0);
  }
  // Files an answer; true once the object reported the change.
  bool file(const QJsonArray& orders) {
    // The calculation comes first because it gives the object the stock that the answer's code is
    // compared with, and the bars the orders are filed under.
    if (!calc()) return false;
    return answerChanges(answerOf(orders));
  }
  // The result of paintIt is not looked at, so an empty list can also mean that it refused to
  // paint.
  std::vector<RecordingChartPainter::BarIcon> painted() {
    RecordingChartPainter painter;
    object->paintIt(painter);
    return painter.barIcons;
  }
  // The menu's texts of a press (empty when no menu came).
  QStringList press(double x, double y) {
    // Clearing the recorded calls ties the menu, and later checks for a question, to this press
    // alone.
    axis.calls.clear();
    object->handleMousePress(x, y);
    const QStringList menus = axis.calls.filter(QRegularExpression("^makeChoices:"));
    if (menus.isEmpty()) return {};
    // The recorded call is "makeChoices:" + items + ";(null)". Cutting both ends leaves the items,
    // joined by '|'; an order's text has line breaks but no such bar.
    QString items = menus.first().mid(int(strlen("makeChoices:")));
    items.chop(int(strlen(";(null)")));
    return items.split('|');
  }
  // The y of an icon's band middle at a price strictly inside the range.
  static double iconY(double price) { return 220 - (price - 9) * 50 + 8; }
  // Mirrors axis.xOf: bars are 10 px apart and the first is at 5.
  static double barX(int i) { return 10.0 * i + 5; }

  Orvex::tagCodeWithMultiNames stock = stockOf(1, "600000", 1);
  std::vector<Orvex::AnalyData> bars;
  // Held by pointer so that a test can build a new object per case, or delete it in the middle of
  // a call.
  std::unique_ptr<EntrustPoint> object;
};

TEST_F(EntrustPointTest, TodaysChartAsksTodaysOrdersOnceForANewStock) {
  EXPECT_EQ(object->type(), 3);
  // The id is a UUID in braces. A cancel request carries it, and the answer is matched by it.
  EXPECT_TRUE(QRegularExpression("^\\{[0-9a-f-]{36}\\}$").match(object->getObjectId()).hasMatch())
      << object->getObjectId().toStdString();
  EXPECT_FALSE(object->refreshActive()) << "idle until the chart calculates";
  ASSERT_TRUE(calc());
  ASSERT_TRUE(waitForRequests("EntrustTodayTrade", 1));
  // The whole object is compared, so an extra field, such as a date on today's query, would fail
  // too.
  EXPECT_EQ(requestsOf("EntrustTodayTrade").front(),
            (QJsonObject{{"screenId", "screen"}, {"cmd", "EntrustTodayTrade"}, {"stkcode", "600000"}, {"market", "SH"}}));
  EXPECT_TRUE(object->refreshActive());
  EXPECT_EQ(object->refreshInterval(), 10000);
  ASSERT_TRUE(calc());
  // The pause is far shorter than the 10-second refresh, so a second request here could only come
  // from the repeated calculation.
  orvex::testing::settle(100);
  EXPECT_EQ(requestsOf("EntrustTodayTrade").size(), 1u) << "the same stock asks nothing more";
}

TEST_F(EntrustPointTest, PastDaysAskTheirDayAsANumber) {
  axis.dataType = 2;
  ASSERT_TRUE(calc());
  ASSERT_TRUE(waitForRequests("EntrustHistoryTrade", 1));
  const QJsonObject r = requestsOf("EntrustHistoryTrade").front();
  // A JSON number, not a text: the order rows carry their own dates as texts.
  EXPECT_TRUE(r.value("date").isDouble());
  EXPECT_EQ(r.value("date").toDouble(), 20240315.0);
  EXPECT_TRUE(requestsOf("EntrustTodayTrade").empty());
  // A past day's orders are filed under their own day.
  QJsonObject past = order("1", "B", "2", "10.00", "9350000");
  past.insert("operdate", "20240315");
  ASSERT_TRUE(answerChanges(answerOf({past}, "600000", "EntrustHistoryTrade")));
  ASSERT_EQ(painted().size(), 1u);
  EXPECT_EQ(painted()[0].bar, 2);
}

TEST_F(EntrustPointTest, OrdersAreFiledByTheMinuteOfTheSession) {
  // 09:29:50 goes to the 09:31 bar, yet 09:30:01 to the 09:30 one. 11:31:00.50 finds no bar, while
  // 11:31:01 already belongs to the afternoon's first bar at 13:01, as does 13:00:59.99. 15:00:01
  // stays on the 15:00 bar, and an order of an earlier day goes to 09:31 whatever its time.
  const struct {
    const char* time;
    const char* date;
    int bar;  // -1: no bar, no icon
  } cases[] = {{"9295000", "20240315", 1},  {"9300100", "20240315", 0},  {"11310050", "20240315", -1},
               {"11310100", "20240315", 4}, {"13005999", "20240315", 4}, {"15000100", "20240315", 5},
               {"9350000", "20240314", 1},  {"9350000", "20240315", 2}};
  for (const auto& c : cases) {
    // A new object per case, so marks of the previous answer cannot be mistaken for this one's.
    object = std::make_unique<EntrustPoint>(axis, QJsonObject{{"type", 2}});
    QJsonObject o = order("1", "B", "2", "10.00", c.time);
    o.insert("operdate", c.date);
    // An answer counts as a change even when its order finds no bar.
    ASSERT_TRUE(file({o})) << c.time;
    const auto icons = painted();
    if (c.bar < 0) {
      EXPECT_TRUE(icons.empty()) << c.time;
      continue;
    }
    ASSERT_EQ(icons.size(), 1u) << c.time;
    EXPECT_EQ(icons[0].bar, c.bar) << c.time << " " << c.date;
  }
}

// Today's chart still on the last session (a Monday morning's clock, the
// bars of Friday): that session's orders are today's; earlier ones go to
// its 09:31.
TEST_F(EntrustPointTest, TodaysChartOfAnEarlierSessionFilesThatSessionsOrders) {
  // Only the clock moves to 20240318; the bars and the first order stay on the 15th.
  TradeChart::setCurrentDateForTests(kToday.addDays(3));
  QJsonObject earlier = order("2", "S", "2", "10.50", "9350000");
  earlier.insert("operdate", "20240314");
  ASSERT_TRUE(file({order("1", "B", "2", "10.00", "9350000"), earlier}));
  std::vector<std::pair<int, int>> icons;
  for (const auto& i : painted()) icons.emplace_back(i.bar, i.icon);
  // The order of the 14th sits on bar 1, 09:31, although its time says 09:35. The one of the 15th
  // keeps its own minute, bar 2.
  EXPECT_EQ(icons, (std::vector<std::pair<int, int>>{{1, 23}, {2, 20}}));
  // A past day's chart keeps the clock's day.
  axis.dataType = 2;
  object = std::make_unique<EntrustPoint>(axis, QJsonObject{{"type", 2}});
  ASSERT_TRUE(calc());
  ASSERT_TRUE(answerChanges(answerOf({order("1", "B", "2", "10.00", "9350000")})));
  // The chart's day is now 20240318, so an order of the 15th gets no icon, even though the bars
  // are of the 15th.
  EXPECT_TRUE(painted().empty());
}

TEST_F(EntrustPointTest, IconsTellSideAndFillState) {
  // Buys use 20 open, 21 partly filled and 22 filled; sells use 23, 24 and 25. Orders of one
  // minute and price share an icon: a filled and an open one on the same side show as partly
  // filled, in either order. With both sides present, an open buy and an open sell show 20, but a
  // filled buy and a partly filled sell show 24.
  const struct {
    const char* name;
    QJsonArray orders;
    int icon;  // 0: no icon
  } cases[] = {
      {"filled and open buy", {order("1", "B", "8", "10.00"), order("2", "B", "2", "10.00")}, 21},
      {"open and filled buy", {order("1", "B", "2", "10.00"), order("2", "B", "8", "10.00")}, 21},
      {"open and filled sell", {order("1", "S", "1", "10.00"), order("2", "S", "8", "10.00")}, 24},
      {"open buy then open sell", {order("1", "B", "2", "10.00"), order("2", "S", "2", "10.00")}, 20},
      {"filled buy then partly sold", {order("1", "B", "8", "10.00"), order("2", "S", "7", "10.00")}, 24},
      {"open buy", {order("1", "B", "A", "10.00")}, 20},
      {"partly filled buy", {order("1", "B", "5", "10.00")}, 21},
      {"filled buy", {order("1", "B", "8", "10.00")}, 22},
      {"open sell", {order("1", "S", "0", "10.00")}, 23},
      {"filled sell", {order("1", "S", "8", "10.00")}, 25},
      {"cancelled", {order("1", "B", "6", "10.00")}, 0},
      {"void", {order("1", "S", "9", "10.00")}, 0},
  };
  for (const auto& c : cases) {
    object = std::make_unique<EntrustPoint>(axis, QJsonObject{{"type", 2}});
    // Cancelled and void orders still report a change: they are filed, just without an icon.
    ASSERT_TRUE(file(c.orders)) << c.name;
    const auto icons = painted();
    if (c.icon == 0) {
      EXPECT_TRUE(icons.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(icons.size(), 1u) << c.name;
    EXPECT_EQ(icons[0].icon, c.icon) << c.name;
    EXPECT_EQ(icons[0].bar, 2) << c.name;
  }
}

TEST_F(EntrustPointTest, PricesAreNearestKeysDrawnInsideTheRange) {
  // The nearest thousandth, whichever side of it the double lies.
  EXPECT_EQ(EntrustPoint::priceKey(1.005), 1005);
  // Keys are thousandths rounded to the nearest. The double for 1.005 lies slightly below it, so
  // cutting the fraction off instead could give 1004.
  EXPECT_EQ(EntrustPoint::priceKey(1.001), 1001);
  EXPECT_EQ(EntrustPoint::priceKey(10.5), 10500);
  EXPECT_EQ(EntrustPoint::priceKey(10.0005), 10001);
  // A price that is not a number gets key 0 instead of an undefined conversion to an integer.
  EXPECT_EQ(EntrustPoint::priceKey(std::nan("")), 0);
  // The range widens to 1 to 12 so that 1.005 falls inside it; the scale keeps the same pixel
  // span.
  axis.low = 1;
  axis.yOf = [](double value, int, int) { return 220 - (value - 1) * (150.0 / 11); };  // 1 -> 220, 12 -> 70
  ASSERT_TRUE(file({order("1", "B", "2", "1.005"), order("2", "S", "2", "11.00"), order("3", "B", "2", "0.50"),
                    order("4", "S", "8", "12.00"), order("5", "S", "8", "13.50")}));
  const auto icons = painted();
  // All five orders are on one bar, and different price keys are not merged, not even the two
  // drawn at 12.
  ASSERT_EQ(icons.size(), 5u);
  // Ascending price keys of the bar.
  EXPECT_EQ(icons[0].price, 1.0);  // 0.50 below the low: at the low, above it
  EXPECT_TRUE(icons[0].above);
  EXPECT_EQ(icons[1].price, 1.005);
  EXPECT_FALSE(icons[1].above);
  // Inside the range an icon is drawn at its own price.
  EXPECT_EQ(icons[2].price, 11.0);
  EXPECT_EQ(icons[3].price, 12.0);  // at the high: at the high, hanging
  EXPECT_FALSE(icons[3].above);
  // 13.50 is above the range and drawn at the high, but keeps its own mark and icon beside the one
  // of 12.00.
  EXPECT_EQ(icons[4].price, 12.0);
  EXPECT_EQ(icons[4].icon, 25);
  int bar = 3;
  // The maximum is the smallest normal double and the minimum the largest double. Merged into a
  // range of ordinary prices, neither can widen it, so order marks do not change the chart's
  // scale. The bar argument is left untouched.
  EXPECT_EQ(object->maximizeValue(bar), 2.2250738585072014e-308);
  EXPECT_EQ(object->minimizeValue(bar), 1.7976931348623157e308);
  EXPECT_EQ(bar, 3);
}

TEST_F(EntrustPointTest, SidesMarketsAndEmptyAnswers) {
  LogCapture log;
  QJsonObject otherMarket = order("7", "B", "2", "10.00");
  otherMarket.insert("market", "2");
  ASSERT_TRUE(file({order("1", "0B", "2", "10.00"), order("2", "0b", "2", "10.10"), order("3", "B", "2", "10.20"),
                    order("4", "0S", "2", "10.30"), order("5", "S", "2", "10.40"), order("6", "1B", "2", "10.50"),
                    otherMarket, order("8", "B", "", "10.60")}));
  std::vector<int> icons;
  for (const auto& i : painted()) icons.push_back(i.icon);
  // "0B", "0b" and "B" are buys, "0S" and "S" sells. The other three rows give no icon: "1B" is an
  // unknown side, one belongs to another market and one has an empty status.
  EXPECT_EQ(icons, (std::vector<int>{20, 20, 20, 23, 23}));
  // Two lines for three dropped rows, since the row of the other market is not logged.
  EXPECT_EQ(log.count("Error:unknown bsflag2 or order status is empty:"), 2);
  EXPECT_TRUE(log.contains("\"1B\""));
  EXPECT_FALSE(log.contains("\"ordersno\": \"7\"")) << "another market is skipped silently";

  // "{}", an empty "data", another stock and a lower-case command keep the marks.
  const int timerRuns = object->refreshActive();
  sendQuiet("{}");
  sendQuiet(answerOf({}));
  sendQuiet(answerOf({order("9", "S", "8", "10.00")}, "600001"));
  QByteArray lower = answerOf({order("9", "S", "8", "10.00")});
  lower.replace("EntrustTodayTrade", "entrusttodaytrade");
  sendQuiet(lower);
  EXPECT_EQ(painted().size(), 5u);
  // Only the first answer counted as a change; the four quiet ones did not.
  EXPECT_EQ(changes(), 1);
  EXPECT_TRUE(object->refreshActive() || !timerRuns);
  // The code in another case is the same stock.
  ASSERT_TRUE(answerChanges(answerOf({order("9", "S", "8", "10.00")}, "600000")));
  // An accepted answer replaces the whole set, so one icon remains of the five.
  EXPECT_EQ(painted().size(), 1u);
}

TEST_F(EntrustPointTest, KLinePeriodsCalculateNothingAndAskNothing) {
  EXPECT_FALSE(calc(Orvex::PERIOD_DAY));
  EXPECT_FALSE(calc(Orvex::PERIOD_MIN5));
  RecordingChartPainter painter;
  EXPECT_FALSE(object->paintIt(painter));
  // The position would lie on the icon of a 10.00 order at 09:35 on an intraday chart.
  EXPECT_EQ(object->hitTest(barX(2), iconY(10)), -1);
  orvex::testing::settle(100);
  EXPECT_TRUE(requests().empty());
  // The refresh timer starts with an intraday calculation, and none has taken place.
  EXPECT_FALSE(object->refreshActive());
}

TEST_F(EntrustPointTest, HitBandAroundBarAndIcon) {
  axis.low = 10;
  axis.high = 11;
  axis.yOf = [](double value, int, int) { return 220 - (value - 10) * 100; };  // 10 -> 220, 11 -> 120
  ASSERT_TRUE(file({order("1", "B", "2", "10.50"), order("2", "B", "2", "9.00", "9310000"),
                    order("3", "S", "2", "12.00", "11300000")}));
  // Each band is 16 px high and reaches less than 8 px to either side of the bar. 10.50 is at 170
  // and hangs down to 186. 9.00 is below the low, so it stands on 220 and reaches up to 204. 12.00
  // is above the high and hangs from 120 to 136. The upper and lower ends belong to the band, the
  // 8 px beside do not.
  const struct {
    const char* name;
    double x, y;
    int hit;
  } cases[] = {
      {"7.9 px beside", barX(2) + 7.9, 175, 0},
      {"7.9 px before", barX(2) - 7.9, 175, 0},
      {"8 px beside", barX(2) + 8, 175, -1},
      {"band top", barX(2), 170, 0},
      {"band bottom", barX(2), 186, 0},
      {"above the band", barX(2), 169.9, -1},
      {"below the band", barX(2), 186.1, -1},
      {"low edge, 16 px above", barX(1), 204, 0},
      {"low edge, at the edge", barX(1), 220, 0},
      {"low edge, below", barX(1), 220.5, -1},
      {"low edge, too high", barX(1), 203.5, -1},
      {"high edge, 16 px below", barX(3), 136, 0},
      {"high edge, above", barX(3), 119, -1},
      {"no mark on the bar", barX(0), 175, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(object->hitTest(c.x, c.y), c.hit) << c.name;
}

// A chart whose objects' scale lies below its plot (the intraday chart
// maps values 20 px under its price region, whose rectangle decides which
// region a press reaches): marks at and beyond the edges sit inside the
// plot, drawn and answering presses in their 16-px band there.
TEST_F(EntrustPointTest, MarksBeyondThePlotSitAtItsEdgeAndAnswerThere) {
  // The low is at 240, 20 px under the plot's bottom, and the high at 40 is inside it. So the two
  // edges behave differently below.
  axis.low = 10;
  axis.high = 11;
  axis.area = QRectF(0, 20, 2000, 200);  // the plot: 20 to 220
  axis.yOf = [](double value, int, int) { return 240 - (value - 10) * 200; };  // 10 -> 240, 11 -> 40
  ASSERT_TRUE(file({order("1", "B", "2", "10.50"), order("2", "B", "2", "9.00", "9310000"),
                    order("3", "S", "2", "12.00", "11300000"), order("4", "B", "2", "10.05", "9300100")}));
  const auto icons = painted();
  ASSERT_EQ(icons.size(), 4u);
  std::map<int, RecordingChartPainter::BarIcon> byBar;
  // Each order is on a bar of its own, so keying by bar loses no icon.
  for (const auto& i : icons) byBar[i.bar] = i;
  // Below the low and 10.05 (whose line 230 is under the plot): standing
  // on the plot's bottom, drawn at its price.
  for (int bar : {0, 1}) {
    EXPECT_TRUE(byBar[bar].above) << bar;
    // The price handed to the painter is the one whose line is the plot's bottom: (240 - 220) /
    // 200 = 0.1 above the low, so 10.1. It comes from a calculation in doubles, hence the
    // tolerance.
    EXPECT_NEAR(axis.yOf(byBar[bar].price, -1, -1), 220, 1e-9) << bar;
  }
  EXPECT_FALSE(byBar[3].above);
  EXPECT_EQ(byBar[3].price, 11.0) << "the high's line is inside the plot";
  EXPECT_EQ(byBar[2].price, 10.5);
  // The lower marks answer between 204 and 220, the band they are drawn in. 230, where the line of
  // 10.05 would be, is outside the plot and misses. The upper mark hangs from 40 to 56, so 50
  // hits.
  const struct {
    const char* name;
    double x, y;
    int hit;
  } cases[] = {
      {"below the low, on the band's top", barX(1), 204, 0},
      {"below the low, at the plot's bottom", barX(1), 220, 0},
      {"below the low, under the plot", barX(1), 230, -1},
      {"near the low, in its band", barX(0), 212, 0},
      {"near the low, at its own line", barX(0), 230, -1},
      {"above the high, hanging from it", barX(3), 50, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(object->hitTest(c.x, c.y), c.hit) << c.name;
}

TEST_F(EntrustPointTest, DetailTextsByStatus) {
  // The same order is shown under different statuses, so differences between the texts come from
  // the status alone.
  TradeChart::EntrustInfo o;
  o.buy = true;
  o.orderNo = 42;
  o.orderDate = 20240315;
  o.orderTime = 93005;
  o.orderPrice = 10.5;
  o.orderQty = 1000;
  o.matchQty = 300;
  o.matchAvgPrice = 10.49;
  o.cancelQty = 200;
  // 7 and 4 list the quantity that can still be cancelled, 1000 - 300 = 700, and ignore cancelQty.
  // 5 shows cancelQty, 200, instead. 8 and 6 leave out the matched lines although the order has
  // such values. Prices have three decimals, and the time 93005 is padded to 09:30:05.
  const struct {
    const char* status;
    const char* text;
  } cases[] = {
      {"7", "买入[浦发银行]\n状态:部成(未成可撤)\n编号:42\n委托时间:09:30:05\n委托价格:10.500\n委托数量:1000\n"
            "成交均价:10.490\n成交数量:300\n可撤数量:700\n委托日期:20240315"},
      {"4", "买入[浦发银行]\n状态:部成(未成可撤)\n编号:42\n委托时间:09:30:05\n委托价格:10.500\n委托数量:1000\n"
            "成交均价:10.490\n成交数量:300\n可撤数量:700\n委托日期:20240315"},
      {"5", "买入[浦发银行]\n状态:部成(未成已撤)\n编号:42\n委托时间:09:30:05\n委托价格:10.500\n委托数量:1000\n"
            "成交均价:10.490\n成交数量:300\n已撤数量:200\n委托日期:20240315"},
      {"8", "买入[浦发银行]\n状态:已成交\n编号:42\n委托时间:09:30:05\n委托价格:10.500\n委托数量:1000\n"
            "委托日期:20240315"},
      {"6", "买入[浦发银行]\n状态:未成交\n编号:42\n委托时间:09:30:05\n委托价格:10.500\n委托数量:1000\n"
            "委托日期:20240315"},
  };
  for (const auto& c : cases) {
    o.orderStatus = QString::fromLatin1(c.status);
    EXPECT_EQ(EntrustPoint::detailText(o, "浦发银行").toStdString(), std::string(c.text)) << c.status;
  }
  o.buy = false;
  o.orderDate = 315;
  o.orderStatus = "2";
  EXPECT_TRUE(EntrustPoint::detailText(o, "X").startsWith("卖出[X]\n状态:未成交"));
  EXPECT_TRUE(EntrustPoint::detailText(o, "X").endsWith("委托日期:000315")) << "six digits at least";
  // This set is narrower than the text suggests: 4 is described as cancellable but is refused
  // here, and so is a lower-case "a". The cancel goes by this check, not by the text.
  for (const char* yes : {"7", "1", "A", "2"}) EXPECT_TRUE(EntrustPoint::isCancellable(yes)) << yes;
  for (const char* no : {"0", "3", "4", "5", "6", "8", "9", "B", "G", "a", ""})
    EXPECT_FALSE(EntrustPoint::isCancellable(no)) << no;
}

TEST_F(EntrustPointTest, AConfirmedCancelSendsTheChosenOrder) {
  // A partly filled order of 1000 with 300 filled, and a cancelled one at the same price.
  ASSERT_TRUE(file({order("810", "B", "7", "10.00", "9350500", "1000", "300"),
                    order("811", "B", "6", "10.00", "9351000")}));
  // choice is the menu item the axis reports as picked, and confirm is its answer to the question
  // that follows.
  axis.choice = 0;
  axis.confirm = false;
  const QStringList listed = press(barX(2), iconY(10));
  ASSERT_EQ(listed.size(), 2) << "both orders of the band, the one without icon too";
  EXPECT_TRUE(listed[0].contains(QString::fromUtf8("状态:部成(未成可撤)")));
  EXPECT_TRUE(listed[0].contains(QString::fromUtf8("委托时间:09:35:05")));
  EXPECT_TRUE(listed[0].contains(QString::fromUtf8("可撤数量:700")));
  EXPECT_TRUE(listed[1].contains(QString::fromUtf8("状态:未成交")));
  const QStringList asked = axis.calls.filter(QRegularExpression("^makeConfirm:"));
  ASSERT_EQ(asked.size(), 1);
  // The question repeats the text of the chosen order, so the user sees which one is about to be
  // cancelled.
  EXPECT_TRUE(asked[0].startsWith(QString::fromUtf8("makeConfirm:撤单?\n买入[浦发银行]\n状态:部成(未成可撤)")));
  // Time for a request sent in spite of the refusal to arrive.
  orvex::testing::settle(100);
  EXPECT_TRUE(requestsOf("EntrustCancel").empty()) << "declined";

  axis.confirm = true;
  press(barX(2), iconY(10));
  ASSERT_TRUE(waitForRequests("EntrustCancel", 1));
  // The order is named by its date and number. objectId comes back in the answer, so that only the
  // object that asked shows the result.
  EXPECT_EQ(requestsOf("EntrustCancel").front(),
            (QJsonObject{{"screenId", "screen"}, {"cmd", "EntrustCancel"}, {"orderdate", "20240315"},
                         {"ordersno", "810"}, {"stkcode", "600000"}, {"market", "SH"},
                         {"objectId", object->getObjectId()}}));

  // The cancelled order: listed, never cancelled, no question.
  axis.choice = 1;
  press(barX(2), iconY(10));
  EXPECT_TRUE(axis.calls.filter(QRegularExpression("^makeConfirm:")).isEmpty());
  orvex::testing::settle(100);
  // Still the one request from the confirmed press before.
  EXPECT_EQ(requestsOf("EntrustCancel").size(), 1u);
}

TEST_F(EntrustPointTest, StatusFourIsListedAsCancellableButSendsNothing) {
  ASSERT_TRUE(file({order("900", "S", "4", "10.00", "9350000", "1000", "400")}));
  axis.choice = 0;
  const QStringList listed = press(barX(2), iconY(10));
  ASSERT_EQ(listed.size(), 1);
  // 1000 ordered less 400 matched leaves 600.
  EXPECT_TRUE(listed[0].contains(QString::fromUtf8("可撤数量:600")));
  EXPECT_TRUE(axis.calls.filter(QRegularExpression("^makeConfirm:")).isEmpty());
  orvex::testing::settle(100);
  EXPECT_TRUE(requestsOf("EntrustCancel").empty());
}

TEST_F(EntrustPointTest, ADismissedMenuIsLogged) {
  ASSERT_TRUE(file({order("1", "B", "2", "10.00"), order("2", "S", "2", "10.00")}));
  // With two orders listed the valid choices are 0 and 1, so these lie just outside on either
  // side.
  for (int choice : {-1, 2}) {
    LogCapture log;
    axis.choice = choice;
    ASSERT_EQ(press(barX(2), iconY(10)).size(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Unknown select: %1 , select size: 2").arg(choice))) << choice;
    EXPECT_TRUE(axis.calls.filter(QRegularExpression("^makeConfirm:")).isEmpty());
  }
  EXPECT_TRUE(press(barX(2) + 8, iconY(10)).isEmpty()) << "beside the band: no menu";
}

TEST_F(EntrustPointTest, CancelAnswersOfThisObjectAreShown) {
  // An intraday calculation comes first here as well, although no orders are filed.
  ASSERT_TRUE(calc());
  const QString id = object->getObjectId();
  const auto answer = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
  const auto alerts = [&] { return axis.calls.filter(QRegularExpression("^makeAlert:")); };
  // The id belongs to another object, so nothing is shown here even though the answer reports
  // success.
  sendQuiet(answer({{"cmd", "EntrustCancel"}, {"success", true}, {"objectId", "{other}"}, {"data", QJsonArray{"x"}}}));
  EXPECT_TRUE(alerts().isEmpty());
  // On success the parts of "data" are joined without a separator and "msg" is ignored; otherwise
  // "msg" is shown. Text that looks like markup is passed on unchanged.
  const struct {
    QJsonObject answer;
    const char* shown;
  } cases[] = {
      {{{"cmd", "EntrustCancel"}, {"success", true}, {"objectId", id}, {"msg", "m"}, {"data", QJsonArray{"撤单", "成功"}}},
       "makeAlert:撤单成功"},
      {{{"cmd", "EntrustCancel"}, {"success", false}, {"objectId", id}, {"msg", "委托已成交"}, {"data", QJsonArray{}}},
       "makeAlert:委托已成交"},
      // Not sent by the trade module: its "success" is a text, read as false.
      {{{"cmd", "EntrustCancel"}, {"success", "false"}, {"objectId", id}, {"msg", "请求失败"}, {"orderno", "1"}},
       "makeAlert:请求失败"},
      {{{"cmd", "EntrustCancel"}, {"success", false}, {"objectId", id}, {"msg", "<b>x</b>"}}, "makeAlert:<b>x</b>"},
  };
  for (const auto& c : cases) {
    // Without this the alert of the previous case would end the wait at once.
    axis.calls.clear();
    trade.endpoint().sendMessage("screen", "TradeQuery", answer(c.answer));
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return !alerts().isEmpty(); })) << c.shown;
    EXPECT_EQ(alerts(), QStringList{QString::fromUtf8(c.shown)});
  }
}

TEST_F(EntrustPointTest, ANoticeWaitsASecondOnTodaysChartOnly) {
  ASSERT_TRUE(calc());
  ASSERT_TRUE(waitForRequests("EntrustTodayTrade", 1));
  // Far from midnight, so the full delay of one second applies.
  TradeChart::setCurrentTimeForTests(QTime(10, 0));
  trade.endpoint().sendMessage("Global", "TradeNotify", R"({"stkcode":"000001"})");
  trade.endpoint().sendMessage("Global", "TradeNotify", R"({"stkcode":"600000"})");
  orvex::testing::settle(500);
  EXPECT_EQ(requestsOf("EntrustTodayTrade").size(), 1u) << "still waiting";
  ASSERT_TRUE(waitForRequests("EntrustTodayTrade", 2));
  // The other stock's notice was sent first, so a query of its own would have arrived by now. The
  // total of 2 is the first calculation plus one notice.
  orvex::testing::settle(200);
  EXPECT_EQ(requestsOf("EntrustTodayTrade").size(), 2u) << "another stock's notice sends nothing";

  // In the last second before midnight the query goes at once: its timer
  // is started with no delay.
  // The notice's timer is the object's last single-shot one.
  QTimer* notice = nullptr;
  // The object also has its repeating refresh timer as a child; looking for single-shot ones
  // leaves that out.
  for (QTimer* t : object->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
    if (t->isSingleShot()) notice = t;
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->interval(), 1000);
  // 700 ms are left of the day, less than the usual delay. A full second would run past midnight,
  // and the query would go out on the next day.
  TradeChart::setCurrentTimeForTests(QTime(23, 59, 59, 300));
  trade.endpoint().sendMessage("screen", "TradeNotify", R"({"stkcode":"600000"})");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf("EntrustTodayTrade").size() >= 3; }));
  EXPECT_EQ(notice->interval(), 0);

  // A past day's chart does not ask.
  TradeChart::setCurrentTimeForTests(QTime(10, 0));
  // The same object is kept, so this shows that the chart's kind is read again for a notice and
  // not remembered from the calculation.
  axis.dataType = 2;
  trade.endpoint().sendMessage("Global", "TradeNotify", R"({"stkcode":"600000"})");
  // Longer than the one-second delay, so a query still waiting would have been sent.
  orvex::testing::settle(1300);
  EXPECT_EQ(requestsOf("EntrustTodayTrade").size(), 3u);
}

// The chart may remove the object while it waits or while a menu or a box
// is open: nothing of it is touched afterwards (run under ASan).
TEST_F(EntrustPointTest, TheObjectMayGoDuringTheWaitAndTheMenus) {
  ASSERT_TRUE(calc());
  TradeChart::setCurrentTimeForTests(QTime(10, 0));
  trade.endpoint().sendMessage("Global", "TradeNotify", R"({"stkcode":"600000"})");
  // The notice is now 300 ms into its one-second wait, so the object goes while its timer is
  // pending.
  orvex::testing::settle(300);
  object.reset();
  // Runs past the moment the timer would have fired.
  orvex::testing::settle(1000);
  EXPECT_TRUE(requestsOf("EntrustTodayTrade").size() <= 1u);

  // The first round deletes the object while the menu is open, the second once the order has been
  // chosen and the question is shown.
  for (const char* during : {"makeChoices", "makeConfirm"}) {
    object = std::make_unique<EntrustPoint>(axis, QJsonObject{{"type", 2}});
    ASSERT_TRUE(file({order("1", "B", "2", "10.00")}));
    axis.choice = 0;
    axis.confirm = true;
    axis.onModal = [&, during](const QString& name) {
      if (name == QLatin1String(during)) object.reset();
    };
    // The hook empties the unique_ptr during the press, so the call goes through a plain pointer
    // that is not used again afterwards.
    EntrustPoint* raw = object.get();
    raw->handleMousePress(barX(2), iconY(10));
    // Removed at once, so the hook cannot delete the object built in the next round.
    axis.onModal = nullptr;
    // Shows that the hook really ran; otherwise the check for no cancel would prove nothing about
    // deletion.
    EXPECT_FALSE(object) << during;
    orvex::testing::settle(100);
    EXPECT_TRUE(requestsOf("EntrustCancel").empty()) << during;
  }
}

TEST_F(EntrustPointTest, ANewStockDropsTheMarksAtOnce) {
  ASSERT_TRUE(file({order("1", "B", "2", "10.00")}));
  ASSERT_EQ(painted().size(), 1u);
  stock = stockOf(0, "000001", 2);
  ASSERT_TRUE(calc());
  RecordingChartPainter painter;
  // The marks are gone right after the calculation, before the new stock's answer, so the old
  // orders never appear on the new chart.
  EXPECT_FALSE(object->paintIt(painter));
  ASSERT_TRUE(waitForRequests("EntrustTodayTrade", 2));
  // The new stock's setcode of 0 is sent as SZ, while the fixture's 1 is sent as SH.
  EXPECT_EQ(requestsOf("EntrustTodayTrade")[1].value("market").toString(), "SZ");
}

TEST_F(EntrustPointTest, TheTimerRepeatsTodaysQuery) {
  // One second instead of the default ten, so the test does not have to wait long for a repeat.
  object = std::make_unique<EntrustPoint>(axis, QJsonObject{{"type", 2}, {"auto_refresh_time", 1}});
  ASSERT_TRUE(calc());
  EXPECT_EQ(object->refreshInterval(), 1000);
  // The calculation sends the first request, and the second can only come from the timer.
  ASSERT_TRUE(waitForRequests("EntrustTodayTrade", 2));
  EXPECT_TRUE(object->deleteObject());
  // deleteObject() stops the timer while the object itself still exists, owned by the fixture.
  EXPECT_FALSE(object->refreshActive());
  EXPECT_TRUE(calc()) << "no timer to start";
}

}  // namespace
