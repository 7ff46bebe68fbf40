// The cost line: its query, the answer's market and code, the line inside
// the shown range, the hit band.
#include <cmath>

#include "quote/chartmarks/position_cost.h"
#include "quote/chartmarks/tests/marks_fixture.h"
#include "testing/recording_chart_painter.h"

using namespace marktest;
using orvex::testing::RecordingChartPainter;

namespace {

const QByteArray kCost = R"({"cmd":"HolderCostPrice","data":{"stkcode":"600000","market":"1","costprice":"12.3456"}})";

class PositionCostTest : public MarksFixture {
 protected:
  void SetUp() override {
    MarksFixture::SetUp();
    object = std::make_unique<PositionCost>(axis, QJsonObject{{"type", 0}});
    axis.low = 10;
    axis.high = 14;
  }
  void calc() {
    bars = dayBars({20230510, 20230511, 20230512});
    ASSERT_TRUE(object->calcIt(stock, bars.data(), int(bars.size()), Orvex::PERIOD_DAY, 1, 0));
  }
  RecordingChartPainter paint() {
    RecordingChartPainter painter;
    painter.seriesLength = int(bars.size());
    EXPECT_TRUE(object->paintIt(painter));
    EXPECT_EQ(painter.colourChanges(), 1);
    return painter;
  }

  Orvex::tagCodeWithMultiNames stock = stockOf(1, "600000", 1);
  std::vector<Orvex::AnalyData> bars;
  std::unique_ptr<PositionCost> object;
};

TEST_F(PositionCostTest, AsksOncePerStockAndDrawsTheCost) {
  EXPECT_FALSE(object->refreshActive());
  calc();
  ASSERT_TRUE(waitForRequests("HolderCostPrice", 1));
  EXPECT_EQ(requestsOf("HolderCostPrice").front(),
            (QJsonObject{{"screenId", "screen"}, {"cmd", "HolderCostPrice"}, {"stkcode", "600000"}, {"market", "SH"}}));
  EXPECT_TRUE(object->refreshActive());
  EXPECT_EQ(object->refreshInterval(), 10000);
  calc();
  orvex::testing::settle(100);
  EXPECT_EQ(requestsOf("HolderCostPrice").size(), 1u);

  ASSERT_TRUE(answerChanges(kCost));
  const RecordingChartPainter painter = paint();
  ASSERT_EQ(painter.lines.size(), 1u);
  EXPECT_EQ(painter.lines[0].line, 0);
  EXPECT_EQ(painter.lines[0].width, 1.0);
  EXPECT_EQ(painter.lines[0].values, std::vector<double>(3, 12.3456));
  ASSERT_EQ(painter.tips.size(), 1u);
  EXPECT_EQ(painter.tips[0].text, QString::fromUtf8("持仓成本:12.346"));
  EXPECT_EQ(painter.tips[0].rgb, -1);
  EXPECT_EQ(painter.calls.last().left(3), "tip");  // line, label, then the next colour

  // A new stock hides the line until its answer.
  stock = stockOf(1, "600036", 2);
  calc();
  ASSERT_TRUE(waitForRequests("HolderCostPrice", 2));
  EXPECT_TRUE(std::isnan(object->cost()));
  EXPECT_TRUE(paint().lines.empty());
}

TEST_F(PositionCostTest, DrawsOnlyInsideTheShownRange) {
  calc();
  ASSERT_TRUE(answerChanges(kCost));
  const struct {
    double low, high;
    bool range;
    bool drawn;
  } cases[] = {{10, 14, true, true},          {12.3456, 14, true, true}, {10, 12.3456, true, true},
               {10, 12.3446, true, false},    {12.3466, 20, true, false}, {10, 14, false, false}};
  for (const auto& c : cases) {
    axis.low = c.low;
    axis.high = c.high;
    axis.hasPriceRange = c.range;
    const RecordingChartPainter painter = paint();
    EXPECT_EQ(painter.lines.size(), c.drawn ? 1u : 0u) << c.low << ".." << c.high;
    EXPECT_EQ(painter.tips.size(), c.drawn ? 1u : 0u) << c.low << ".." << c.high;
  }
  int bar = 3;
  EXPECT_EQ(object->maximizeValue(bar), 2.2250738585072014e-308);
  EXPECT_EQ(object->minimizeValue(bar), 1.7976931348623157e308);
  EXPECT_EQ(bar, 3);
}

TEST_F(PositionCostTest, AnswersByMarketAndCode) {
  const struct {
    int market;
    const char* answer;
    bool taken;
  } cases[] = {
      {1, R"({"cmd":"HolderCostPrice","data":{"stkcode":"600000","market":"1","costprice":"12.3456"}})", true},
      {0, R"({"cmd":"HolderCostPrice","data":{"stkcode":"600000","market":"1","costprice":"12.3456"}})", false},
      {0, R"({"cmd":"HolderCostPrice","data":{"stkcode":"600000","market":"2","costprice":"12.3456"}})", true},
      {1, R"({"cmd":"HolderCostPrice","data":{"stkcode":"600001","market":"1","costprice":"12.3456"}})", false},
      {1, R"({"cmd":"holdercostprice","data":{"stkcode":"600000","market":"1","costprice":"12.3456"}})", false},
      {1, R"({"cmd":"HolderCostPrice","stkcode":"600000","market":"1","costprice":"12.3456"})", false},
      {30, R"({"cmd":"HolderCostPrice","data":{"stkcode":"600000","market":"7","costprice":"12.3456"}})", true},
  };
  for (const auto& c : cases) {
    stock = stockOf(c.market, "600000", 100 + c.market);
    object = std::make_unique<PositionCost>(axis, QJsonObject{{"type", 0}});
    calc();
    if (c.taken) {
      EXPECT_TRUE(answerChanges(c.answer)) << c.answer;
      EXPECT_DOUBLE_EQ(object->cost(), 12.3456);
    } else {
      const int before = changes();
      sendQuiet(c.answer);
      EXPECT_EQ(changes(), before) << c.answer;
      EXPECT_TRUE(std::isnan(object->cost())) << c.answer;
    }
  }
  // The code in other case; on "TradeNotify" nothing.
  stock = stockOf(1, "ab600", 9);
  object = std::make_unique<PositionCost>(axis, QJsonObject{{"type", 0}});
  calc();
  sendQuiet(R"({"cmd":"HolderCostPrice","data":{"stkcode":"AB600","market":"1","costprice":"3"}})", "Global", "TradeNotify");
  EXPECT_TRUE(std::isnan(object->cost()));
  EXPECT_TRUE(answerChanges(R"({"cmd":"HolderCostPrice","data":{"stkcode":"AB600","market":"1","costprice":"3"}})"));
  EXPECT_EQ(object->cost(), 3.0);
  // An answer without a cost forgets it, without a repaint.
  const int before = changes();
  sendQuiet(R"({"cmd":"HolderCostPrice","data":{"stkcode":"AB600","market":"1"}})");
  EXPECT_TRUE(std::isnan(object->cost()));
  EXPECT_EQ(changes(), before);
}

TEST_F(PositionCostTest, HitBandOfFivePixels) {
  EXPECT_EQ(object->hitTest(0, 0), -1);  // no cost
  calc();
  ASSERT_TRUE(answerChanges(R"({"cmd":"HolderCostPrice","data":{"stkcode":"600000","market":"1","costprice":"12"}})"));
  axis.yOf = [](double, int region, int obj) { return region == -1 && obj == -1 ? 100.0 : -1000.0; };
  const struct {
    double y;
    int hit;
  } cases[] = {{100, 0}, {105, 0}, {95, 0}, {105.01, -1}, {94.99, -1}};
  for (const auto& c : cases) EXPECT_EQ(object->hitTest(0, c.y), c.hit) << c.y;
}

TEST_F(PositionCostTest, TimerAndDeletion) {
  object = std::make_unique<PositionCost>(axis, QJsonObject{{"auto_refresh_time", 1}});
  calc();
  ASSERT_TRUE(waitForRequests("HolderCostPrice", 2));  // at once, then from the timer
  EXPECT_TRUE(object->deleteObject());
  EXPECT_TRUE(object->deleteObject());
  EXPECT_FALSE(object->refreshActive());
  calc();  // starts no timer
  EXPECT_FALSE(object->refreshActive());
  EXPECT_EQ(PositionCost(axis, QJsonObject{{"auto_refresh_time", 15}}).refreshInterval(), 15000);
  EXPECT_EQ(PositionCost(axis, QJsonObject{{"auto_refresh_time", "15"}}).refreshInterval(), 10000);
}

}  // namespace
