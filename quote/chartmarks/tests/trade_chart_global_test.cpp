// The chart marks' shared helpers and their parameter object.
#include <gtest/gtest.h>

#include <QJsonArray>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "quote/chartmarks/chart_mark_params.h"
#include "quote/chartmarks/trade_chart_global.h"

namespace {

using namespace TradeChart;

TEST(TradeChart, MarketNames) {
  const struct {
    short market;
    const char* name;
  } cases[] = {{0, "SZ"}, {1, "SH"}, {2, "HK"}, {9, "LDJ"}, {11, "WH"}, {24, "OIL"},
               {12, ""},  {23, ""},  {25, ""},  {-1, ""},   {-200, ""}, {255, ""}};
  for (const auto& c : cases) EXPECT_EQ(getMarketId(c.market), QString::fromLatin1(c.name)) << c.market;
}

TEST(TradeChart, OrderStatusTexts) {
  const struct {
    const char* code;
    const char* text;  // null: none
  } cases[] = {{"0", "未报"}, {"1", "正报"}, {"B", "正报"}, {"b", "正报"}, {"8", "已成"}, {"9", "废单"},
               {"a", "待报"}, {"A", "待报"}, {"g", "已确认"}, {"X", nullptr}, {"", nullptr}, {"10", nullptr}};
  for (const auto& c : cases) {
    const char* text = OrderStatus::getOrderStatusTxt(QString::fromLatin1(c.code));
    if (!c.text)
      EXPECT_EQ(text, nullptr) << c.code;
    else
      EXPECT_STREQ(text, c.text) << c.code;
  }
}

// Against the C library's fixed-point conversion read back by strtod.
TEST(TradeChart, RoundAsTheFixedPointConversion) {
  const double values[] = {1.005, 2.675, 0.125, -0.125, 12.3456, -7.5, 1e15 + 0.3, 0.0, 123456.789};
  for (const double v : values)
    for (unsigned digits : {0u, 1u, 2u, 3u, 6u}) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*f", int(digits), v);
      EXPECT_EQ(TradeChart::round(v, digits), std::strtod(text, nullptr)) << v << " " << digits;
    }
  EXPECT_EQ(TradeChart::round(1.005, 2), 1.0);  // the nearest double of 1.005 lies below it
  EXPECT_EQ(TradeChart::round(std::nan(""), 3), 0.0);
  EXPECT_EQ(TradeChart::round(std::numeric_limits<double>::infinity(), 2), 0.0);
  EXPECT_EQ(TradeChart::round(-std::numeric_limits<double>::infinity(), 2), 0.0);
}

Orvex::long_short minuteBar(int year, int month, int day, int minute) {
  return Orvex::long_short(year - 2004) << 27 | Orvex::long_short(month * 100 + day) << 16 | Orvex::long_short(minute);
}

TEST(TradeChart, BarTimeKeys) {
  const struct {
    Orvex::Period period;
    Orvex::long_short time;
    long long key;
  } cases[] = {
      {Orvex::PERIOD_DAY, 20230512, 20230512235959LL},
      {Orvex::PERIOD_WEEK, 20230512, 20230512235959LL},
      {Orvex::PERIOD_YEAR, 20231229, 20231229235959LL},
      {Orvex::PERIOD_MIN5, minuteBar(2023, 5, 12, 570), 20230512093000LL},
      {Orvex::PERIOD_MIN1, minuteBar(2023, 5, 12, 0), 20230512000000LL},
      {Orvex::PERIOD_TIMESHARE, minuteBar(2035, 12, 31, 1439), 20351231235900LL},
      {Orvex::PERIOD_MIN60, minuteBar(2004, 1, 2, 900), 20040102150000LL},
      {Orvex::PERIOD_MULTIDAY, 20230512, 0},
      {Orvex::PERIOD_MULTIMIN, minuteBar(2023, 5, 12, 570), 0},
      {Orvex::PERIOD_MIN120, minuteBar(2023, 5, 12, 570), 0},
      {Orvex::Period(22), 20230512, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(barTimeKey(c.period, c.time), c.key) << c.period << " " << c.time;
  // The year bits are read without sign.
  EXPECT_EQ(barTimeKey(Orvex::PERIOD_MIN1, minuteBar(2035, 1, 1, 0)) / 1000000, 20350101);
}

TEST(TradeChart, CurrentDate) {
  setCurrentDateForTests(QDate(2024, 2, 29));
  EXPECT_EQ(currentDate(), 20240229);
  setCurrentDateForTests(QDate());
  const QDate today = QDate::currentDate();
  EXPECT_EQ(currentDate(), today.year() * 10000LL + today.month() * 100 + today.day());
}

TEST(TradeChart, ParameterObject) {
  const struct {
    const char* json;
    int type;
    int seconds;
  } cases[] = {
      {R"({"type":1})", 1, 10},
      {R"({"type":0,"auto_refresh_time":5})", 0, 5},
      {R"({"type":2,"auto_refresh_time":"7","title":"x"})", 2, 10},
      {R"({"type":"1"})", -1, 10},
      {R"({"type":1.5,"auto_refresh_time":2.5})", -1, 10},
      {R"({"type":3})", 3, 10},
      {"{}", -1, 10},
      {"x", -1, 10},
      {"[1]", -1, 10},
      {"", -1, 10},
      {nullptr, -1, 10},
  };
  for (const auto& c : cases) {
    const MarkParams p = readMarkParams(c.json);
    EXPECT_EQ(p.type, c.type) << (c.json ? c.json : "null");
    EXPECT_EQ(p.autoRefreshSeconds, c.seconds) << (c.json ? c.json : "null");
  }
  EXPECT_EQ(readMarkParams(R"({"type":1,"other":[2]})").object.value("other").toArray().size(), 1);
}

TEST(TradeChart, VocabularyTexts) {
  EXPECT_STREQ(TradeKeyFields::MSGOK, "msgok ");  // six characters, the last a blank
  EXPECT_STREQ(TradeKeyFields::RTSBSFLAG, "bsflag2");
  EXPECT_STREQ(Topic::TRADEQUERY, "TradeQuery");
  EXPECT_STREQ(CmdType::HOLDERCOSTPRICE, "HolderCostPrice");
}

}  // namespace
