// The answer cache, the trade-history store and the trade-mark query
// service with a real trader against the loopback gateway: queries are
// published on Global/"TradeQuery" as a chart would, answers are read on
// the screen's group, requests as the gateway received them, and the store
// with the sqlite3 tool.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "bus/endpoint.h"
#include "common/platform/apphome.h"
#include "quote/chartmarks/position_cost.h"
#include "testing/bus_observer.h"
#include "testing/log_capture.h"
#include "testing/recording_chart_axis.h"
#include "testing/recording_chart_painter.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"
#include "trade/module/mem_cache.h"
#include "trade/module/trade_mng.h"
#include "trade/module/trade_settings.h"
#include "trade/session/rts_request.h"
#include "trade/session/tests/trader_fixture.h"

namespace {

using orvex::testing::BusObserver;
using orvex::testing::GatewayAccount;
using orvex::testing::GatewayAccountData;
using orvex::testing::GatewayServer;
using orvex::testing::LogCapture;
using orvex::testing::settle;
using orvex::testing::sqliteOutput;
using orvex::testing::waitUntil;

// Function ids whose answers the cache handles, separated by bars.
const QString kIds = QStringLiteral("410510|410503|420510|420503");
const QByteArray kScreen = QByteArrayLiteral("screen1");

// Goes through QVariant so that a number and a string read the same, 5 and "5" alike. A missing
// field gives an empty text.
QString text(const QJsonObject& o, const char* name) { return o.value(QLatin1String(name)).toVariant().toString(); }

// Trades of 600036 on the 10th and 25th and of 000001 on the 12th of every
// month from December 2022 to April 2023, oldest first.
QJsonArray monthlyTrades() {
  // Gives 15 rows, three for each of five months. The serial makes each matchcode unique, so
  // duplicates in the store can be counted. It also ends poststr behind the date, as in
  // 20221210000001, so that comparing these texts follows the order of the trades, which historyOf
  // relies on.
  QJsonArray trades;
  int serial = 0;
  for (const char* month : {"202212", "202301", "202302", "202303", "202304"}) {
    for (auto [day, code] : {std::pair{"10", "600036"}, {"12", "000001"}, {"25", "600036"}}) {
      const QString date = QString::fromLatin1(month) + QString::fromLatin1(day);
      ++serial;
      trades.append(QJsonObject{{"bizdate", date}, {"stkcode", code}, {"stkname", "S"}, {"bsflag", "0B"},
                                {"matchtime", "10:00:00"}, {"matchcode", QStringLiteral("M%1").arg(serial)},
                                {"matchprice", "1.000"}, {"matchqty", "100"}, {"matchamt", "100.00"},
                                {"market", "1"}, {"secuid", "A1"},
                                {"poststr", date + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'))}});
    }
  }
  return trades;
}

// Pages of `trades` as the gateway serves them: dates, stock, "poststr", count.
GatewayAccount::Handler historyOf(QJsonArray trades) {
  // The handler keeps its own copy of the rows. Dates of eight digits sort correctly as text, so
  // plain comparison selects the span, with both ends included. Rows up to and including the given
  // poststr are skipped, which continues a page without repeating its last row. The stock code of
  // the request is not used, so a page holds every stock.
  return [trades](const QJsonObject& request, GatewayAccountData&) {
    GatewayAccount::Reply r;
    const QString from = text(request, "strdate"), to = text(request, "enddate"), after = text(request, "poststr");
    const int count = text(request, "count").toInt();
    for (const QJsonValue& v : trades) {
      const QJsonObject t = v.toObject();
      const QString date = text(t, "bizdate");
      if (date < from || date > to || (!after.isEmpty() && text(t, "poststr") <= after)) continue;
      r.data.append(t);
      // Checked after the append, so a count of 0 or an absent one sets no limit.
      if (r.data.size() == count) break;
    }
    return r;
  };
}

// Runs the whole path of a chart query: ask() publishes it on Global, the service answers from the
// cache, the store or the gateway, and the observer collects what reaches the screen's group.
// Tests call start() first and replace gateway handlers afterwards. Counts of answers and requests
// run from the start of the test, so later steps compare with totals and not with new arrivals.
class TradeQuery : public tradertest::TraderFixture {
 protected:
  // `login` set: the gateway's login answers that customer's row instead,
  // and the session is the customer's (fund account, branch and customer
  // id of the row).
  void start(const QJsonObject& login = {}) {
    cache = std::make_unique<CMemCache>(kIds);
    // The trader gets a bare pointer while the fixture keeps ownership, so TearDown has to
    // withdraw it before the cache is destroyed.
    zocomm::setTraderCache(cache.get());
    startTrader();
    gateway->account().setHandler("411513", historyOf(monthlyTrades()));
    QelmTrade::IRequest* request = loginRequest();
    if (!login.isEmpty()) {
      gateway->account().setHandler("410305", [login](const QJsonObject&, GatewayAccountData&) {
        GatewayAccount::Reply r;
        r.data.append(login);
        return r;
      });
      // The request must name the same fund account and branch as the row that the handler
      // returns.
      request->SetParam("inputid", text(login, "fundid").toUtf8().constData(), false);
      request->SetParam("orgid", text(login, "orgid").toUtf8().constData(), false);
    }
    session = trader()->Login(request).second;
    ASSERT_NE(session, nullptr);
    // The service finds the account to answer for through the shell. A test that clears the window
    // thereby takes the account away.
    shell.window = &window;
    shell.currentCustId = login.isEmpty() ? account.custid : text(login, "custid");
    bus = std::make_unique<BusObserver>(orvex::platform::applicationDirPath());
    // The observer listens to both groups, and answers() later keeps just the screen's messages,
    // so the queries on Global are not counted as answers.
    ASSERT_TRUE(bus->endpoint().subscribe(kScreen, QByteArrayLiteral("TradeQuery")));
    ASSERT_TRUE(bus->endpoint().subscribe("Global", QByteArrayLiteral("TradeQuery")));
    // Queries leave through an endpoint of their own, as those of a chart would. The pause gives
    // the subscriptions time to settle before the first message.
    publisher = std::make_unique<LocalCommunication::EndPoint>();
    ASSERT_TRUE(publisher->connect(orvex::platform::applicationDirPath()));
    settle(50);
  }
  void TearDown() override {
    // The order matters: the endpoints go first, then the trader is shut down, then the pointer to
    // the cache is withdrawn, and only then is the cache freed. Freeing it sooner would leave the
    // trader with a dangling pointer.
    bus.reset();
    publisher.reset();
    CTradeMng::GetInstance()->UnInit();
    zocomm::setTraderCache(nullptr);
    cache.reset();
  }

  // Adds the screen's id unless the query brings its own, because the answer is sent to the group
  // of that name.
  void ask(QJsonObject query, const QByteArray& topic = "TradeQuery") {
    if (!query.contains("screenId")) query.insert("screenId", QString::fromLatin1(kScreen));
    publisher->sendMessage("Global", topic, QJsonDocument(query).toJson(QJsonDocument::Compact));
  }
  void askHistory(const char* start, const char* end, const char* code = "600036") {
    ask({{"cmd", "HistoryTrade"}, {"stkcode", code}, {"start", start}, {"end", end}});
  }
  // Messages of the screen's group, as published.
  QList<QByteArray> answers() const {
    QList<QByteArray> out;
    for (const auto& m : bus->messages())
      if (m.group == kScreen) out.append(m.msg);
    return out;
  }
  // Waits for a total since the start, not for n new answers, and is satisfied by more than n.
  bool waitAnswers(int n) { return waitUntil([&] { return answers().size() >= n; }); }
  // The index must exist, so wait for the answer before reading it.
  QJsonObject answer(int i) const { return QJsonDocument::fromJson(answers().at(i)).object(); }
  // (strdate, enddate, poststr) of every history page request, in order.
  std::vector<std::tuple<QString, QString, QString>> pages() const {
    std::vector<std::tuple<QString, QString, QString>> out;
    for (const auto& r : gateway->requests())
      if (text(r.json, "funcid") == "411513")
        out.emplace_back(text(r.json, "strdate"), text(r.json, "enddate"), text(r.json, "poststr"));
    return out;
  }
  // Reads the store's file with the outside tool and not through the cache object, so it shows
  // what has really been written.
  QByteArray sql(const char* statement) const { return sqliteOutput(cache->storePath(), statement); }
  // The first walk: 20230105 to 20230320, answered.
  void firstWalk() {
    askHistory("20230105", "20230320");
    ASSERT_TRUE(waitAnswers(1));
  }
  // Files the account's today orders through a 410510 query of the trader.
  void fileOrders(QJsonArray orders) {
    gateway->account().setHandler("410510", [orders](const QJsonObject&, GatewayAccountData&) {
      GatewayAccount::Reply r;
      r.data = orders;
      return r;
    });
    ask({{"cmd", "TodayTrade"}, {"stkcode", "600036"}});
    ASSERT_TRUE(waitUntil([&] { return !cache->todayOrders().empty(); }));
  }
  // Carries the fund account and branch of the standard account, so the row counts as an order of
  // the signed-on customer.
  QJsonObject order(const char* sno, const char* code, const char* status) const {
    return {{"ordersno", sno}, {"stkcode", code}, {"orderstatus", status}, {"fundid", account.fundid},
            {"orgid", account.orgid}, {"orderdate", "20230320"}};
  }

  GatewayAccountData account = GatewayAccount::standardData();
  std::unique_ptr<CMemCache> cache;
  QWidget window;
  // Not owned here; the fixture does not delete it.
  QelmTrade::ILoginSession* session = nullptr;
  std::unique_ptr<BusObserver> bus;
  std::unique_ptr<LocalCommunication::EndPoint> publisher;
};

TEST_F(TradeQuery, FirstHistoryQueryWalksTheMonthsThenRecordsAndAnswers) {
  start();
  firstWalk();
  using P = std::tuple<QString, QString, QString>;
  // The span is cut at calendar months. The first request begins on the day asked for, but the
  // last one runs on to the end of its month, 20230331, although the query stops at the 20th.
  EXPECT_EQ(pages(), (std::vector<P>{{"20230105", "20230131", ""}, {"20230201", "20230228", ""},
                                     {"20230301", "20230331", ""}}));
  for (const auto& r : gateway->requests()) {
    if (text(r.json, "funcid") != "411513") continue;
    EXPECT_EQ(text(r.json, "qryflag"), "1");
    EXPECT_EQ(text(r.json, "count"), "200");
    EXPECT_EQ(text(r.json, "fundid"), account.fundid);
    EXPECT_EQ(text(r.json, "stkcode"), "") << "every trade of the month";
  }
  // The recorded span is the one asked for, up to 20230320, and not the month end that was
  // fetched. Later queries are measured against these two dates.
  EXPECT_EQ(sql("select * from t_hisbs_mng"),
            QByteArray("411513|") + account.custid.toUtf8() + "|" + account.fundid.toUtf8() + "|20230105|20230320\n");
  const QJsonObject a = answer(0);
  EXPECT_EQ(text(a, "cmd"), "HistoryTrade");
  EXPECT_EQ(text(a, "stkcode"), "600036");
  QStringList dates;
  for (const QJsonValue& v : a.value("data").toArray()) {
    EXPECT_EQ(text(v.toObject(), "stkcode"), "600036");
    EXPECT_FALSE(v.toObject().contains("gdcode"));
    dates << text(v.toObject(), "bizdate");
  }
  // Sorted because the order of the rows in an answer is not part of what is checked. The trade of
  // 25 March is absent: it was fetched and stored, but lies after the end asked for.
  dates.sort();
  EXPECT_EQ(dates, (QStringList{"20230110", "20230125", "20230210", "20230225", "20230310"}));
  // Three months with three trades each, two of 600036 and one of 000001.
  EXPECT_EQ(sql("select count(*) from t_hisbs"), "9\n") << "whole months of every stock are stored";
}

TEST_F(TradeQuery, StoredSpansAreServedLocallyAndExtendedWithoutDuplicates) {
  start();
  firstWalk();
  // Remembers how many pages were sent so far, so that only the later ones are compared below.
  const size_t walked = pages().size();
  {
    LogCapture log;
    // Both ends fall on trading days, so the five rows also show that the first and the last day
    // are included.
    askHistory("20230110", "20230310");
    ASSERT_TRUE(waitAnswers(2));
    EXPECT_TRUE(log.contains(QStringLiteral("已缓存请求的数据")));
  }
  EXPECT_EQ(pages().size(), walked) << "inside the span: nothing sent";
  EXPECT_EQ(answer(1).value("data").toArray().size(), 5);

  askHistory("20221201", "20230320");
  ASSERT_TRUE(waitAnswers(3));
  using P = std::tuple<QString, QString, QString>;
  const auto all = pages();
  // Only the earlier side is missing. The walk covers the month of the old start again as a whole,
  // since the span was recorded from 20230105 and not from the 1st.
  EXPECT_EQ(std::vector<P>(all.begin() + walked, all.end()),
            (std::vector<P>{{"20221201", "20221231", ""}, {"20230101", "20230131", ""}}));
  EXPECT_EQ(sql("select earliest, latest from t_hisbs_mng"), "20221201|20230320\n");
  // Nine rows from the first walk and three of December make twelve; the three January rows that
  // came again are not added.
  EXPECT_EQ(sql("select count(*), count(distinct matchcode) from t_hisbs"), "12|12\n")
      << "January fetched twice, stored once";
  // Two trades each in December, January and February and one in March, as 25 March is past the
  // end.
  EXPECT_EQ(answer(2).value("data").toArray().size(), 7);
}

TEST_F(TradeQuery, QueriesOnBothSidesFetchOneAfterTheOther) {
  start();
  firstWalk();
  const size_t walked = pages().size();
  askHistory("20221201", "20230410");
  ASSERT_TRUE(waitAnswers(2));
  // Leaves time for a second answer to show up, so the count of two below means something.
  settle(100);
  using P = std::tuple<QString, QString, QString>;
  const auto all = pages();
  // The earlier side is completed first, ending with the month of the old start. The later side
  // then begins on the old last day, 20230320, and not on the 1st of March.
  EXPECT_EQ(std::vector<P>(all.begin() + walked, all.end()),
            (std::vector<P>{{"20221201", "20221231", ""}, {"20230101", "20230131", ""},
                            {"20230320", "20230331", ""}, {"20230401", "20230430", ""}}));
  EXPECT_EQ(sql("select earliest, latest from t_hisbs_mng"), "20221201|20230410\n");
  EXPECT_EQ(answers().size(), 2) << "one answer for the query";
  // The seven trades up to 10 March, then 25 March and 10 April. The one of 25 April is stored but
  // not sent.
  EXPECT_EQ(answer(1).value("data").toArray().size(), 9);
  EXPECT_EQ(sql("select count(*) - count(distinct matchcode) from t_hisbs"), "0\n");
}

TEST_F(TradeQuery, BadDatesSendNothing) {
  start();
  // Seven digits, a reversed span, an empty end, dashes, and eight digits that are no date.
  for (auto [from, to] : {std::pair{"2023010", "20230320"}, {"20230320", "20230105"}, {"20230105", ""},
                          {"2023-01-05", "20230320"}, {"00000000", "99999999"}})
    askHistory(from, to);
  // An event that must not happen cannot be waited for, so the test gives it a fixed time to
  // appear.
  settle(300);
  EXPECT_TRUE(pages().empty());
  EXPECT_TRUE(answers().isEmpty());
  // A recorded span would make later queries in it look fetched although no trade was stored.
  EXPECT_EQ(sql("select count(*) from t_hisbs_mng"), "0\n");
}

TEST_F(TradeQuery, LongWalksAreRefusedBeforeAnyRequest) {
  start();
  // The limit counts the calendar months touched, not the days: 5 January to 20 March touches
  // three and is refused, while 5 January to 20 February touches two and runs.
  zocomm::tradeSettings().historyWalkMonths = 2;
  askHistory("20230105", "20230320");
  settle(300);
  EXPECT_TRUE(pages().empty());
  askHistory("20230105", "20230220");
  ASSERT_TRUE(waitAnswers(1));
  EXPECT_EQ(pages().size(), 2u);
}

TEST_F(TradeQuery, AFullPageAsksForTheNextWithItsLastPosition) {
  start();
  // Three rows more than the 200 a request asks for, all on one day, so the date alone could not
  // tell where the second page begins.
  QJsonArray trades;
  for (int i = 0; i < 203; ++i)
    trades.append(QJsonObject{{"bizdate", "20230111"}, {"stkcode", "600000"}, {"matchcode", QString::number(i)},
                              {"market", "1"}, {"secuid", "A1"},
                              {"poststr", QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'))}});
  gateway->account().setHandler("411513", historyOf(trades));
  askHistory("20230105", "20230131", "600000");
  ASSERT_TRUE(waitAnswers(1));
  using P = std::tuple<QString, QString, QString>;
  // The first page ends with row 199, and its position P0199 goes into the next request with the
  // same dates. That one brings three rows, and a page that is not full ends the month.
  EXPECT_EQ(pages(), (std::vector<P>{{"20230105", "20230131", ""}, {"20230105", "20230131", "P0199"}}));
  EXPECT_EQ(sql("select count(*) from t_hisbs"), "203\n");
  EXPECT_EQ(answer(0).value("data").toArray().size(), 203);
}

TEST_F(TradeQuery, TheStoreIsPrivateAndASecondStartKeepsIt) {
  start();
  firstWalk();
  const QString path = cache->storePath();
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // Read and write for the owner, nothing for the group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(sqliteOutput(path, ".schema"),
            "CREATE TABLE t_hisbs(stkcode text, stkname text, bsflag text, matchtime text, matchcode text, "
            "matchprice text, matchqty text, matchamt text, market text, gdcode text, bizdate text);\n"
            "CREATE TABLE t_hisbs_mng(funcid text, custid text, fundid text, earliest text, latest text, "
            "primary key(funcid, custid, fundid));\n");
  // The next start of the program opens the same file: the tables exist.
  LogCapture log;
  CMemCache next(kIds);
  // False does not mean that the store is unusable. Creating the tables fails because they exist,
  // while the connection itself stays open, so callers have to ask storeOpen().
  EXPECT_FALSE(next.InitSqLiteDb());
  EXPECT_TRUE(log.contains("connect db error"));
  ASSERT_TRUE(next.storeOpen()) << "the database opened and stays in use";
  // The trades of 10 and 25 February, read from what the first cache wrote.
  EXPECT_EQ(next.getHisBsFromdb("600036", "20230201", "20230228").size(), 2);
  // The table has one row for each function, customer and fund account. The update therefore moves
  // the start of the existing row from 20230105 to 20230101 and adds no second one.
  EXPECT_TRUE(next.updateHisMngTable("411513", account.custid, account.fundid, "20230101", "20230320"));
  EXPECT_EQ(sql("select earliest, latest from t_hisbs_mng"), "20230101|20230320\n");
}

TEST_F(TradeQuery, TodayOrdersAndPositionsComeFromTheTradersAnswers) {
  start();
  // Sent out of order, with a second stock mixed in, so that both the sorting and the filter by
  // stock can be seen.
  fileOrders({order("700002", "600036", "2"), order("700001", "600036", "8"), order("700003", "000001", "8")});
  settle(100);
  EXPECT_TRUE(answers().isEmpty()) << "the first query only fetched";
  EXPECT_EQ(received("410510"), 1);

  ask({{"cmd", "TodayTrade"}, {"stkcode", "600036"}});
  ASSERT_TRUE(waitAnswers(1));
  // Of the two orders of 600036 just the one with status 8 is in the answer; the one with status 2
  // appears under EntrustTodayTrade.
  EXPECT_EQ(answer(0), (QJsonObject{{"cmd", "TodayTrade"}, {"stkcode", "600036"},
                                    {"data", QJsonArray{order("700001", "600036", "8")}}}));
  ask({{"cmd", "EntrustTodayTrade"}, {"stkcode", "600036"}});
  ASSERT_TRUE(waitAnswers(2));
  const QJsonArray both = answer(1).value("data").toArray();
  ASSERT_EQ(both.size(), 2);
  EXPECT_EQ(text(both[0].toObject(), "ordersno"), "700001") << "by order number";
  ask({{"cmd", "EntrustTodayTrade"}, {"stkcode", "600519"}});
  ASSERT_TRUE(waitAnswers(3));
  // A stock without orders gets a bare object, with neither cmd nor stkcode, so a reader cannot
  // rely on those fields.
  EXPECT_EQ(answers().at(2), "{}");
  EXPECT_EQ(received("410510"), 1) << "orders were filed: no second fetch";

  // Unlike the order queries, this one does not make the service fetch. Positions become known
  // when the trader's own 410503 answer passes by, which the request below brings about.
  ask({{"cmd", "HolderCostPrice"}, {"stkcode", "600036"}});
  settle(200);
  EXPECT_EQ(answers().size(), 3) << "no position query has passed yet";
  QelmTrade::IRequest* positions = session->PrepareRequest("410503", 1);
  ASSERT_GT(trader()->RequestAsyn(positions), 0);
  ASSERT_TRUE(waitUntil([&] { return !cache->todayPositions().empty(); }));
  ask({{"cmd", "HolderCostPrice"}, {"stkcode", "600036"}});
  ASSERT_TRUE(waitAnswers(4));
  const QJsonObject cost = answer(3);
  // The position comes as one object under data, not as a list, and the stock code stands inside
  // it.
  EXPECT_FALSE(cost.contains("stkcode"));
  EXPECT_EQ(text(cost.value("data").toObject(), "stkcode"), "600036");
  EXPECT_EQ(text(cost.value("data").toObject(), "costprice"), "33.800");
}

// The loopback gateway's own order and position rows (no handler replaced)
// carry the requesting account, so the service files them for a customer
// other than its standard one, with the fields the marks read.
TEST_F(TradeQuery, TheGatewaysRowsAreFiledForTheRequestingAccount) {
  // The row replaces the gateway's login answer, and start() signs on with its fund account and
  // branch.
  start({{"custid", "120000888"}, {"custname", "C"}, {"fundid", "120000888"}, {"orgid", "1300"},
         {"bankcode", "3003"}, {"creditflag", "0"}, {"market", "1"}, {"secuid", "A1"}});
  ASSERT_EQ(session->GetUserInfo()->fundid, "120000888");
  // The first query makes the service fetch the orders, and the same query after that is answered
  // from what was filed.
  ask({{"cmd", "TodayTrade"}, {"stkcode", "600036"}});
  ASSERT_TRUE(waitUntil([&] { return !cache->todayOrders().empty(); }));
  ask({{"cmd", "TodayTrade"}, {"stkcode", "600036"}});
  ASSERT_TRUE(waitAnswers(1)) << "the filed orders are the signed-on account's";
  const QJsonArray filled = answer(0).value("data").toArray();
  ASSERT_EQ(filled.size(), 1);
  const QJsonObject fill = filled[0].toObject();
  const QString today = account.tradingDate.toString("yyyyMMdd");
  for (auto [name, value] : std::vector<std::pair<const char*, QString>>{
           {"fundid", "120000888"}, {"orgid", "1300"}, {"bsflag2", "B"}, {"orderdate", today},
           {"operdate", today}, {"opertime", "9351200"}, {"matchqty", "100"}, {"cancelqty", "0"}})
    EXPECT_EQ(text(fill, name), value) << name;
  EXPECT_GT(text(fill, "matchprice").toDouble(), 0);

  ask({{"cmd", "EntrustTodayTrade"}, {"stkcode", "000001"}});
  ASSERT_TRUE(waitAnswers(2));
  const QJsonArray pending = answer(1).value("data").toArray();
  ASSERT_EQ(pending.size(), 1);
  EXPECT_EQ(text(pending[0].toObject(), "orderstatus"), "2");
  EXPECT_EQ(text(pending[0].toObject(), "opertime"), "10124000");
  // An order still pending has no match, so its price is zero, in contrast to the filled one
  // above.
  EXPECT_EQ(text(pending[0].toObject(), "matchprice").toDouble(), 0);

  QelmTrade::IRequest* positions = session->PrepareRequest("410503", 1);
  ASSERT_GT(trader()->RequestAsyn(positions), 0);
  ASSERT_TRUE(waitUntil([&] { return !cache->todayPositions().empty(); }));
  ask({{"cmd", "HolderCostPrice"}, {"stkcode", "600036"}});
  ASSERT_TRUE(waitAnswers(3));
  const QJsonObject row = answer(2).value("data").toObject();
  EXPECT_EQ(text(row, "costprice"), "33.800");
  EXPECT_EQ(text(row, "fundid"), "120000888");
  EXPECT_EQ(text(row, "orgid"), "1300");

  // History fills give their times as hhmmsscc digits within the session.
  for (const QJsonValue& v : account.trades) {
    const QString time = text(v.toObject(), "matchtime");
    bool digits = false;
    const int t = time.toInt(&digits);
    // The bounds are 09:30:00.00 and 15:00:00.00. As numbers they compare correctly, although the
    // morning times have one digit less.
    ASSERT_TRUE(digits && t >= 9300000 && t <= 15000000) << qPrintable(time);
  }
}

// The cost line of a chart on the screen draws the position the trader
// filed from the gateway's 410503 answer.
TEST_F(TradeQuery, CostLineDrawsTheGatewaysCost) {
  start();
  // The position has to be filed before the line asks for it, because a cost query does not fetch
  // anything.
  QelmTrade::IRequest* positions = session->PrepareRequest("410503", 1);
  ASSERT_GT(trader()->RequestAsyn(positions), 0);
  ASSERT_TRUE(waitUntil([&] { return !cache->todayPositions().empty(); }));

  orvex::testing::RecordingChartAxis axis;
  // The answer travels to the group of this screen. The range from 30 to 40 is set around the
  // expected cost of 33.8.
  axis.screenId = kScreen;
  axis.low = 30;
  axis.high = 40;
  int changed = 0;
  axis.onChanged = [&](Orvex::IChartObject*) { ++changed; };
  PositionCost line(axis, QJsonObject{{"type", 0}});
  Orvex::tagCodeWithMultiNames stock{};
  stock.setcode = 1;
  std::strcpy(stock.code, "600036");
  stock.nkey = 36;
  std::vector<Orvex::AnalyData> bars(3);
  // Comes before painting: the cost arrives later over the bus, and the change callback tells when
  // it is there. Painting sooner would find no cost.
  ASSERT_TRUE(line.calcIt(stock, bars.data(), 3, Orvex::PERIOD_DAY, 1, 0));
  ASSERT_TRUE(waitUntil([&] { return changed > 0; }));
  orvex::testing::RecordingChartPainter painter;
  painter.seriesLength = 3;
  ASSERT_TRUE(line.paintIt(painter));
  ASSERT_EQ(painter.lines.size(), 1u);
  // One cost is repeated for each of the three bars, which makes the line level.
  EXPECT_EQ(painter.lines[0].values, std::vector<double>(3, 33.8));
  ASSERT_EQ(painter.tips.size(), 1u);
  EXPECT_EQ(painter.tips[0].text, QString::fromUtf8("持仓成本:33.800"));
}

TEST_F(TradeQuery, UnknownCommandsAreOnlyLoggedAndANoticeAsksTheOrdersAgain) {
  start();
  LogCapture log;
  // Command names match by exact case, so this is as unknown as the next one and each leaves a log
  // line. The text that is no JSON leaves none, which keeps the count at two.
  ask({{"cmd", "historytrade"}});
  ask({{"cmd", "EntrustHistoryTrade"}});
  ask({{"cmd", "TodayTrade"}, {"stkcode", "600036"}}, "TradeNotify");
  publisher->sendMessage("Global", "TradeQuery", "not json");
  ASSERT_TRUE(waitUntil([&] { return log.count("No service") == 2 && log.contains("TradeNotify"); }));
  settle(200);
  EXPECT_TRUE(answers().isEmpty());
  // The trading of a security changed: the account's orders are asked
  // again (nothing else), past the answer cache.
  ASSERT_TRUE(waitUntil([&] { return received("410510") == 1; })) << "the orders again";

  // No trade window, or no account in it: nothing at all.
  shell.window = nullptr;
  ask({{"cmd", "historytrade"}});
  shell.window = &window;
  shell.currentCustId = "nobody";
  ask({{"cmd", "historytrade"}});
  settle(200);
  EXPECT_EQ(log.count("No service"), 2);
}

TEST_F(TradeQuery, CancelsReachTheGatewayOnlyForFiledOrders) {
  start();
  fileOrders({order("700002", "600036", "2")});
  gateway->account().setHandler("410413", [](const QJsonObject&, GatewayAccountData&) {
    GatewayAccount::Reply r;
    // Each row of the gateway's answer gives one text, and the reply lists them in the same order.
    r.data = QJsonArray{QJsonObject{{"msgok", "第一"}}, QJsonObject{{"msgok", "第二"}}};
    return r;
  });
  ask({{"cmd", "EntrustCancel"}, {"ordersno", "700002"}, {"orderdate", "20230320"}, {"objectId", "obj1"}});
  ASSERT_TRUE(waitAnswers(1));
  const QJsonObject done = answer(0);
  // Compared as JSON values and not through text(), so that a string "true" or "0" would fail.
  EXPECT_EQ(done.value("success"), QJsonValue(true));
  EXPECT_EQ(done.value("errcode"), QJsonValue(0));
  EXPECT_EQ(done.value("data"), QJsonValue(QJsonArray{"第一", "第二"}));
  EXPECT_EQ(text(done, "objectId"), "obj1");
  EXPECT_EQ(text(done, "cmd"), "EntrustCancel");
  for (const auto& r : gateway->requests())
    if (text(r.json, "funcid") == "410413") {
      EXPECT_EQ(text(r.json, "ordersno"), "700002");
      EXPECT_EQ(text(r.json, "custid"), account.custid);
    }
  // The screen that asked for the filled orders is told them anew after the
  // cancel; wait for it, so the refusals below are the only answers left.
  ASSERT_TRUE(waitAnswers(2)) << "the orders anew";
  EXPECT_EQ(text(answer(1), "cmd"), "TodayTrade");

  // A number that was not filed, an empty one, and the filed one with a blank behind it: the
  // number has to match exactly.
  for (const char* other : {"700001", "", "700002 "}) {
    ask({{"cmd", "EntrustCancel"}, {"ordersno", other}, {"orderdate", "20230320"}, {"objectId", "obj2"}});
    ASSERT_TRUE(waitAnswers(answers().size() + 1)) << other;
    // A refusal returns the number under orderno, while the query names it ordersno. The objectId
    // comes back so that the asking chart object can recognise its reply.
    EXPECT_EQ(answer(answers().size() - 1),
              (QJsonObject{{"cmd", "EntrustCancel"}, {"orderno", other}, {"msg", "请求失败"}, {"success", false},
                           {"errcode", -1}, {"objectId", "obj2"}}));
  }
  EXPECT_EQ(received("410413"), 1) << "unfiled order numbers never reach the gateway";
}

// A cancel's answer has the account's orders asked again (the cached
// answer dropped first), and every screen that asked for a security's
// orders gets them anew: the chart's mark follows the cancel.
TEST_F(TradeQuery, ACancelHasTheOrdersAskedAgainAndTheirScreensToldAnew) {
  start();
  fileOrders({order("700002", "600036", "2")});
  // Makes this screen one that asked for the orders of 600036, so it is told again after the
  // cancel.
  ask({{"cmd", "EntrustTodayTrade"}, {"stkcode", "600036"}});
  ASSERT_TRUE(waitAnswers(1));
  gateway->account().setHandler("410413", [](const QJsonObject&, GatewayAccountData&) {
    GatewayAccount::Reply r;
    r.data = QJsonArray{QJsonObject{{"msgok", "撤单已受理"}}};
    return r;
  });
  // Status 6 replaces 2 at the gateway, so the answer shows whether the rows are new or come from
  // the cache.
  const QJsonArray cancelled{order("700002", "600036", "6")};
  gateway->account().setHandler("410510", [cancelled](const QJsonObject&, GatewayAccountData&) {
    GatewayAccount::Reply r;
    r.data = cancelled;
    return r;
  });
  ask({{"cmd", "EntrustCancel"}, {"ordersno", "700002"}, {"orderdate", "20230320"}, {"objectId", "obj1"}});
  ASSERT_TRUE(waitAnswers(3)) << "the cancel's answer, then the orders anew";
  EXPECT_EQ(text(answer(1), "cmd"), "EntrustCancel");
  // One request came from filing the order, the other follows the cancel.
  EXPECT_EQ(received("410510"), 2) << "asked again, not served from the cache";
  const QJsonObject anew = answer(2);
  EXPECT_EQ(text(anew, "cmd"), "EntrustTodayTrade");
  EXPECT_EQ(text(anew, "stkcode"), "600036");
  ASSERT_EQ(anew.value("data").toArray().size(), 1);
  // The new status proves that the second request was answered before the screen was told.
  EXPECT_EQ(text(anew.value("data").toArray().at(0).toObject(), "orderstatus"), "6");
}

// A cancel the session timed out may have been carried out: the answer
// says so in words (never the session's own answer text), and the orders
// are asked again all the same.
TEST_F(TradeQuery, ACancelThatTimesOutSaysItsOutcomeIsUnknown) {
  start();
  fileOrders({order("700002", "600036", "2")});
  // Changed only after the order is filed. With a delay of 5000 ms at the gateway against a limit
  // of 300 ms, the session gives up long before the answer.
  zocomm::tradeSettings().requestTimeoutMs = 300;
  GatewayServer::Knobs late;
  late.funcDelayMs["410413"] = 5000;
  gateway->setKnobs(late);
  ask({{"cmd", "EntrustCancel"}, {"ordersno", "700002"}, {"orderdate", "20230320"}, {"objectId", "obj1"}});
  ASSERT_TRUE(waitAnswers(1));
  const QJsonObject timedOut = answer(0);
  EXPECT_EQ(timedOut.value("success"), QJsonValue(false));
  // Differs from the -1 of a refusal, so a chart can tell a cancel that was not sent from one
  // whose result is open.
  EXPECT_EQ(timedOut.value("errcode"), QJsonValue(-9999));
  EXPECT_EQ(text(timedOut, "msg"), QStringLiteral("撤单请求超时，结果未知，委托状态将在刷新后显示"));
  ASSERT_TRUE(waitUntil([&] { return received("410510") == 2; })) << "the orders again";
}

// A chart made before the login asks for an account no screen has yet: its
// query waits, and is answered once an account logs in.
TEST_F(TradeQuery, QueriesBeforeTheLoginAreAnsweredAfterIt) {
  start();
  // The orders are already filed, so the lack of an account is the one thing that holds back the
  // answer.
  fileOrders({order("700001", "600036", "8")});
  shell.window = nullptr;
  ask({{"cmd", "TodayTrade"}, {"stkcode", "600036"}});
  ask({{"cmd", "EntrustCancel"}, {"ordersno", "700001"}, {"orderdate", "20230320"}, {"objectId", "obj1"}});
  settle(300);
  EXPECT_TRUE(answers().isEmpty()) << "no account yet";
  // The window must be back before the login message is sent, since the service then looks for the
  // account again.
  shell.window = &window;
  LogCapture log;
  // The ids in the message are not those of the session, yet the answer comes, so the account is
  // taken from the screen and not from this text.
  publisher->sendMessage("Global", "USERLOGIN", R"({"custid":"x","fundId":"y"})");
  ASSERT_TRUE(waitAnswers(1)) << "answered after the login";
  EXPECT_EQ(text(answer(0), "cmd"), "TodayTrade");
  // One query was kept out of the two sent.
  ASSERT_TRUE(waitUntil([&] { return log.contains("trade marks: chart queries asked again (1)"); }));
  settle(300);
  // The cancel names a filed order and could have been sent by now, so the unchanged count shows
  // that it was dropped.
  EXPECT_EQ(answers().size(), 1) << "a cancel is never kept for later";
  EXPECT_EQ(received("410413"), 0);
}

TEST_F(TradeQuery, RepeatedQueriesWithinTheValidityAreAnsweredAtOnce) {
  int64_t now = 1700000000;
  // The cache's clock is replaced by a variable captured by reference, so the test moves time
  // without waiting.
  zocomm::tradeSettings().wallClock = [&now] { return now; };
  start();
  auto sendPositions = [&](std::vector<uint64_t>& seen) {
    QelmTrade::IRequest* request = session->PrepareRequest("410503", 1);
    // Connected before the request is sent, because a cached answer runs this handler inside
    // RequestAsyn.
    QObject::connect(request, &QelmTrade::IRequest::OnResponse, &window, [&seen](const QelmTrade::IResponse* rsp) {
      seen.push_back(rsp->syn());
    });
    return trader()->RequestAsyn(request);
  };
  std::vector<uint64_t> first, second, third;
  ASSERT_GT(sendPositions(first), 0);
  // The response alone is not enough: the next request is served from the cache only once the
  // entry has been filed.
  ASSERT_TRUE(waitUntil([&] { return first.size() == 1 && cache->entryCount() == 1; }));
  now += 2;
  const int id = sendPositions(second);
  ASSERT_EQ(second.size(), 1u) << "answered before RequestAsyn returned";
  // The stored answer is given the number of the new request, so the caller can match it like one
  // from the gateway.
  EXPECT_EQ(second[0], static_cast<uint64_t>(id));
  EXPECT_EQ(received("410503"), 1);
  // The answer is now three seconds old and no longer valid, while at two seconds it still was.
  now += 1;
  ASSERT_GT(sendPositions(third), 0);
  // Still empty right after the call, which shows that this request went to the gateway.
  EXPECT_TRUE(third.empty());
  ASSERT_TRUE(waitUntil([&] { return third.size() == 1; }));
  EXPECT_EQ(received("410503"), 2) << "after the validity the query goes out";
}

TEST_F(TradeQuery, TwoCustomersNeverShareAnAnswer) {
  start();
  gateway->account().setHandler("410503", [](const QJsonObject& request, GatewayAccountData&) {
    GatewayAccount::Reply r;
    // The gateway returns the customer it was asked for, so a wrongly shared answer would show the
    // other name.
    r.data.append(QJsonObject{{"owner", text(request, "custid")}});
    return r;
  });
  auto ask410503 = [&](const char* custid, QString& owner) {
    auto* request = static_cast<CRtsRequest*>(trader()->PrepareRequest("", "410503"));
    request->setProperty("RTS_TYPE", QStringLiteral("DIVEZ"));
    // A cache that compared the bodies alone would take the two customers' requests for the same
    // one.
    request->SetParam("custid", custid, true);  // header only: the bodies are equal
    QObject::connect(request, &QelmTrade::IRequest::OnResponse, &window, [&owner](const QelmTrade::IResponse* rsp) {
      owner = QString::fromUtf8(rsp->GetArrayStringField(0, "owner", ""));
    });
    trader()->RequestAsyn(request);
  };
  QString a, b, again;
  ask410503("A1", a);
  ASSERT_TRUE(waitUntil([&] { return !a.isEmpty(); }));
  ask410503("B2", b);
  ASSERT_TRUE(waitUntil([&] { return !b.isEmpty(); }));
  EXPECT_EQ(a, "A1");
  EXPECT_EQ(b, "B2");
  EXPECT_EQ(received("410503"), 2);
  ask410503("A1", again);
  // Checked without waiting, as an answer from the cache arrives during the call. The query of B2
  // in between has not replaced the entry of A1.
  EXPECT_EQ(again, "A1") << "A's own answer, from the cache";
  EXPECT_EQ(received("410503"), 2);
}

}  // namespace
