// The answer cache on its own: validity by the injected clock, keys by
// customer and body, the today maps filed from answer bodies, the long fund
// id, and the month arithmetic of the history walk.
#include "trade/module/mem_cache.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QJsonObject>

#include <QDir>
#include <QFileInfo>

#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/sqlite_tool.h"
#include "testing/temp_folders.h"
#include "testing/test_files.h"
#include "trade/module/month_dates.h"
#include "trade/module/trade_settings.h"

namespace {

const QString kIds = QStringLiteral("410510|410503|420510|420503");

class AnswerCache : public ::testing::Test {
 protected:
  void SetUp() override {
    zocomm::resetTradeSettings();
    zocomm::tradeSettings().wallClock = [this] { return now; };
  }
  void TearDown() override { zocomm::resetTradeSettings(); }
  void store(const std::string& key, const std::string& body, int validity = 2) {
    cache.setCache(key, body, validity);
  }

  int64_t now = 1700000000;
  CMemCache cache{kIds};
};

TEST_F(AnswerCache, EntriesServeForTheirValidityThenGo) {
  const std::string key = zocomm::cacheKey("C1", "funcid=410503&");
  store(key, R"({"data":[]})");
  now += 2;
  auto [hit, item] = cache.getCache(key);
  EXPECT_TRUE(hit) << "two seconds after storing: still valid";
  EXPECT_EQ(item.body, R"({"data":[]})");
  EXPECT_EQ(item.validity, 2);
  EXPECT_EQ(item.timeStored, now - 2);
  now += 1;
  EXPECT_FALSE(cache.getCache(key).first) << "three seconds: expired";
  EXPECT_EQ(cache.entryCount(), 0u) << "the expired entry is removed by the look-up";
  EXPECT_FALSE(cache.getCache(zocomm::cacheKey("C1", "funcid=410510&")).first);
}

TEST_F(AnswerCache, AHandedOutCopyOutlivesTheEntry) {
  const std::string key = zocomm::cacheKey("C1", "funcid=410503&");
  store(key, "first");
  std::string body;
  ASSERT_TRUE(cache.getCache(key, body));
  store(key, "second");
  EXPECT_TRUE(cache.delCache(key));
  EXPECT_EQ(body, "first");
  EXPECT_FALSE(cache.delCache(key));
}

TEST_F(AnswerCache, CacheableIdsMatchExactly) {
  struct Case {
    const char* funcid;
    bool cached;
  } cases[] = {{"", false},       {"410503 ", false}, {"420510", true}, {"410510", true},
               {"410503", true},  {"420503", true},   {"41050", false}, {"411513", false}};
  for (const Case& c : cases) EXPECT_EQ(cache.needCache(c.funcid), c.cached) << '"' << c.funcid << '"';
  CMemCache withEmpty(QStringLiteral("1||2"));
  EXPECT_FALSE(withEmpty.needCache("")) << "an empty part never matches the empty id";
}

TEST_F(AnswerCache, CustomersNeverShareAnAnswer) {
  const std::string body = "funcid=410503&market=&";
  store(zocomm::cacheKey("C1", body), "one");
  store(zocomm::cacheKey("C2", body), "two");
  std::string a, b;
  ASSERT_TRUE(cache.getCache(zocomm::cacheKey("C1", body), a));
  ASSERT_TRUE(cache.getCache(zocomm::cacheKey("C2", body), b));
  EXPECT_EQ(a, "one");
  EXPECT_EQ(b, "two");
  // A customer id cannot pass itself off as part of another's body.
  EXPECT_NE(zocomm::cacheKey("C1", "2" + body), zocomm::cacheKey("C12", body));
  EXPECT_EQ(zocomm::cacheKeyBody(zocomm::cacheKey("C1:x", body)), body);
}

TEST_F(AnswerCache, RowsOfPositionsAndOrdersAreFiledByAccountAndStock) {
  const std::string positions =
      R"({"data":[{"fundid":"1234567","orgid":"0101","stkcode":"600000","stkbal":"100"},)"
      R"({"fundid":"1234567","orgid":"0101","stkcode":"600000","stkbal":"300"},)"
      R"({"fundid":"1234567","stkcode":"600036"}]})";
  store(zocomm::cacheKey("C1", "funcid=410503&"), positions);
  auto filed = cache.todayPositions();
  ASSERT_EQ(filed.size(), 2u);
  EXPECT_TRUE(filed.at("0301010001234567:600000").contains(R"("stkbal":"300")")) << "the later row wins";
  EXPECT_TRUE(filed.count(":600036")) << "no branch: an empty long fund id";
  EXPECT_TRUE(cache.todayOrders().empty());

  // A 410510 body that names 410503 in a value files into both maps.
  const std::string orders =
      R"({"data":[{"fundid":"99","orgid":"01","stkcode":"000001","ordersno":"7"},)"
      R"({"fundid":"99","orgid":"01","stkcode":"000001","ordersno":"3"}]})";
  store(zocomm::cacheKey("410503", "funcid=410510&remark=410503&"), orders);
  const auto byStock = cache.todayOrders().at("03010000000099:000001");
  ASSERT_EQ(byStock.size(), 2u);
  EXPECT_EQ(byStock.begin()->first, "3");
  EXPECT_EQ(cache.todayPositions().size(), 3u);

  // Only the body decides: a customer id that reads "410510" files nothing.
  store(zocomm::cacheKey("410510", "funcid=420503&"), orders);
  EXPECT_EQ(cache.todayOrders().size(), 1u);
}

TEST_F(AnswerCache, BodiesWithoutRowsLeaveTheMapsAlone) {
  for (const char* body : {"", "not json", R"({"data":{}})", R"([1,2])", R"({"code":0})"})
    store(zocomm::cacheKey("C1", "funcid=410503&funcid=410510&"), body);
  EXPECT_TRUE(cache.todayPositions().empty());
  EXPECT_TRUE(cache.todayOrders().empty());
  EXPECT_EQ(cache.entryCount(), 1u) << "stored all the same";
}

TEST_F(AnswerCache, ReleaseDropsEntriesButKeepsTheTodayMaps) {
  store(zocomm::cacheKey("C1", "funcid=410503&"),
        R"({"data":[{"fundid":"1","orgid":"2","stkcode":"600000"}]})");
  cache.Release();
  EXPECT_FALSE(cache.getCache(zocomm::cacheKey("C1", "funcid=410503&")).first);
  EXPECT_EQ(cache.todayPositions().size(), 1u);
}

// A damaged store, or a folder in its place, is set aside, named in the
// log, and a fresh owner-only store takes its place.
TEST(HistoryRows, ADamagedStoreIsSetAsideAndMadeAfresh) {
  for (const bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder" : "random bytes");
    orvex::testing::TempFolders folders;
    const QString path = CMemCache(kIds).storePath();
    if (folder) {
      ASSERT_TRUE(QDir().mkpath(path + "/inner"));
    } else {
      orvex::testing::writeFile(path, "x");
      orvex::testing::damageFile(path, orvex::testing::Damage::RandomBytes);
    }
    orvex::testing::LogCapture log;
    CMemCache store(kIds);
    EXPECT_TRUE(store.InitSqLiteDb());
    ASSERT_TRUE(store.storeOpen());
    const QStringList kept = orvex::testing::keptAside(QFileInfo(path).absolutePath(), "zotrade.db");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(log.contains(QtWarningMsg, kept.first()));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(orvex::testing::sqliteOutput(path, "select count(*) from t_hisbs"), "0\n");
  }
}

TEST(HistoryRows, AnswerBodiesAreStoredOnceWithEveryColumn) {
  orvex::testing::TempFolders folders;
  orvex::testing::LogCapture log;
  CMemCache store(kIds);
  store.cacheHisTrade(std::string(R"({"data":[]})"));
  EXPECT_TRUE(log.contains("db connect not exists"));
  ASSERT_TRUE(store.InitSqLiteDb());
  const std::string body =
      R"({"data":[{"stkcode":"600000","matchcode":"M1","bizdate":"20230111","secuid":"A1","market":"1"},)"
      R"({"stkcode":"600000","matchcode":"M2","bizdate":"20230112","market":"1"},)"
      R"({"stkcode":"600000","matchcode":"M1","bizdate":"20230111","secuid":"A1","market":"1"}]})";
  store.cacheHisTrade(body);
  store.cacheHisTrade(body);
  EXPECT_EQ(orvex::testing::sqliteOutput(store.storePath(),
                                         "select stkcode, matchcode, gdcode, gdcode is null from t_hisbs order by 2"),
            "600000|M1|A1|0\n600000|M2||1\n");
  store.cacheHisTrade(std::string("[1"));
  EXPECT_TRUE(log.contains("json parse error"));
  const QJsonArray read = store.getHisBsFromdb("600000", "20230112", "20230112");
  ASSERT_EQ(read.size(), 1);
  EXPECT_EQ(read[0].toObject().value("matchcode").toString(), "M2");
  EXPECT_EQ(read[0].toObject().value("stkname").toString(), "") << "a missing field reads empty";
  EXPECT_FALSE(read[0].toObject().contains("gdcode"));
}

TEST(LongFundid, PadsTheFundAccountToTenCharacters) {
  struct Case {
    const char *fundid, *orgid, *expected;
  } cases[] = {{"1234567", "0101", "0301010001234567"},
               {"123456789012", "0101", "030101123456789012"},
               {"1234567890", "7", "0371234567890"},
               {"1234567", "", ""},
               {"", "0101", ""}};
  for (const Case& c : cases)
    EXPECT_EQ(CMemCache::getLongFundid(c.fundid, c.orgid, "03"), QString(c.expected)) << c.fundid;
  EXPECT_EQ(CMemCache::getLongFundid("1", "2", ""), QString());
}

TEST(MonthDates, LastDaysAgreeWithQtsCalendar) {
  for (int year : {1900, 1999, 2000, 2023, 2024, 2100}) {
    for (int month = 1; month <= 12; ++month) {
      const QString date = QString::number(year * 10000 + month * 100 + 15);
      const QDate first(year, month, 1);
      EXPECT_EQ(GetMonthLastDay(date), QDate(year, month, first.daysInMonth()).toString("yyyyMMdd")) << qPrintable(date);
      EXPECT_EQ(NextMonth(date), first.addMonths(1).toString("yyyyMMdd")) << qPrintable(date);
    }
  }
  EXPECT_EQ(GetMonthLastDay("20240215"), "20240229");
  EXPECT_EQ(GetMonthLastDay("19000215"), "19000228");
  EXPECT_EQ(NextMonth("20231215"), "20240101");
  EXPECT_EQ(GetMonthLastDay("20231315"), "20231301") << "a month outside 1 to 12";
}

TEST(MonthDates, SameMonthPlainDatesAndSpans) {
  EXPECT_TRUE(isSameMonth("20230101", "20230131"));
  EXPECT_FALSE(isSameMonth("20230131", "20230101"));
  EXPECT_FALSE(isSameMonth("20221231", "20230101"));
  EXPECT_FALSE(isSameMonth("20220115", "20230115"));
  for (const char* bad : {"2023010", "202301055", "2023a105", "20230230", "", " 2023010"})
    EXPECT_FALSE(isPlainDate(bad)) << bad;
  EXPECT_TRUE(isPlainDate("20240229"));
  EXPECT_EQ(monthsSpanned("20230105", "20230320"), 3);
  EXPECT_EQ(monthsSpanned("20221201", "20230105"), 2);
  EXPECT_EQ(monthsSpanned("20230320", "20230105"), 0);
}

}  // namespace
