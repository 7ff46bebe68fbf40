// The date-range query base: month chunks, the select-all toggle, the
// query's start rule, paging and its own time-out timer.
#include <gtest/gtest.h>

#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include "testing/dialog_responder.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"
#include "trade/credit/common/tests/credit_model_fixture.h"

namespace {

using credittest::HistoryModel;
using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

TEST(CommonDateQueryModel, SplitDateCutsAtMonthEnds) {
  HistoryModel model(nullptr, nullptr);
  struct Case {
    const char* start;
    const char* end;
    QStringList chunks;
  };
  const Case cases[] = {
      {"20200115", "20200115", {"20200115:20200115"}},
      {"20200115", "20200310", {"20200115:20200131", "20200201:20200229", "20200301:20200310"}},
      {"20201231", "20210101", {"20201231:20201231", "20210101:20210101"}},
      {"20190201", "20190301", {"20190201:20190228", "20190301:20190301"}},
      {"20200101", "20200131", {"20200101:20200131"}},
      {"20201130", "20201201", {"20201130:20201130", "20201201:20201201"}},
  };
  for (const Case& c : cases) EXPECT_EQ(model.splitDate(c.start, c.end), c.chunks) << c.start << ".." << c.end;
  // A year's range gives one chunk per month.
  const QStringList year = model.splitDate("20210101", "20211231");
  ASSERT_EQ(year.size(), 12);
  EXPECT_EQ(year.at(1), "20210201:20210228");
  EXPECT_EQ(year.last(), "20211201:20211231");
}

TEST(CommonDateQueryModel, AReversedRangeTellsTheUserOnceAndGivesNoChunk) {
  HistoryModel model(nullptr, nullptr);
  DialogResponder responder;
  QList<credittest::Notice> notices;
  credittest::answerNotice(responder, &notices);
  model.setQueryDate("20200310", "20200115");
  ASSERT_EQ(notices.size(), 1);
  EXPECT_EQ(notices.first().text, "开始日期不能大于结束日期！");
  EXPECT_EQ(notices.first().title, "提示");
  EXPECT_TRUE(model.dateChunks().isEmpty());
  EXPECT_EQ(model.startDate(), "20200310") << "the range is still stored";
  model.setQueryDate("20200310", "20200115");
  EXPECT_EQ(responder.seen().size(), 1) << "the same range again shows nothing";
  EXPECT_EQ(notices.size(), 1);
  model.setQueryDate("20200101", "20200202");
  EXPECT_EQ(model.dateChunks(), (QStringList{"20200101:20200131", "20200201:20200202"}));
}

// Texts that are no dates end without a chunk instead of walking forever.
TEST(CommonDateQueryModel, TextsThatAreNoDatesGiveNoChunk) {
  HistoryModel model(nullptr, nullptr);
  EXPECT_TRUE(model.splitDate("2020011", "20200310").isEmpty());
  EXPECT_TRUE(model.splitDate("20200230", "20200310").isEmpty());
}

TEST(CommonDateQueryModel, SelectAllTogglesSelectableRows) {
  HistoryModel model(nullptr, nullptr);
  model.stage({{"0", "20200102", "600000", "a"}, {"-1", "20200103", "600036", "b"}, {"1", "20200106", "300750", "c"}});
  model.selectAll();
  EXPECT_EQ(model.column0(), (QStringList{"1", "-1", "1"}));
  EXPECT_TRUE(model.selectAllOn());
  model.selectAll();
  EXPECT_EQ(model.column0(), (QStringList{"0", "-1", "0"}));
  model.selectAll();
  model.resetQuery();
  EXPECT_FALSE(model.selectAllOn());
  model.stage({{"0", "", "", ""}, {"0", "", "", ""}});
  model.selectAll();
  EXPECT_EQ(model.column0(), (QStringList{"1", "1"})) << "after resetQuery the toggle starts from off";

  HistoryModel plain(nullptr, nullptr, /*checkColumn=*/false);
  plain.stage({{"20200102", "600000", "a"}});
  plain.selectAll();
  EXPECT_FALSE(plain.selectAllOn());
  EXPECT_EQ(plain.column0(), QStringList{"20200102"});
}

TEST(CommonDateQueryModel, FiltersAndReset) {
  HistoryModel model(nullptr, nullptr);
  model.setFilterStock("600000");
  EXPECT_EQ(model.filterStock(), "600000");
  model.setFilterStock("");
  EXPECT_EQ(model.filterStock(), "");
  model.setFilterType("0B");
  model.setQueryDate("20200101", "20200131");
  model.stage({{"0", "", "", ""}});
  model.resetQuery();
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  EXPECT_EQ(model.filterType(), "0B") << "filters and range stay";
  EXPECT_EQ(model.startDate(), "20200101");
}

class DateQuery : public ::testing::Test {
 protected:
  DateQuery() : session(trade.login("c1", "880001")) {}
  static QJsonObject row(int i) {
    return QJsonObject{{"bizdate", "20200102"}, {"stkcode", "600000"}, {"poststr", QString("Q%1").arg(i)}};
  }
  ScriptedTrade trade;
  orvex::testing::ScriptedSession* session;
};

TEST_F(DateQuery, CheckAndRequestStartsOnlyFromIdle) {
  trade.setDelivery(ScriptedTrade::Delivery::Never);
  trade.answer("411513", ScriptedTrade::rows({}));
  HistoryModel model(&trade, session);
  model.setQueryDate("20200101", "20200331");
  for (int status : {1, 2}) {
    model.setStatus(status);
    model.checkAndRequest("600000");
    EXPECT_EQ(model.sends, 0) << status;
    EXPECT_EQ(model.queryKey(), "");
  }
  model.setStatus(0);
  model.checkAndRequest("600000");
  ASSERT_EQ(trade.sentCount(), 1);
  const auto sent = trade.sent().first();
  EXPECT_EQ(sent.kind, 2);
  EXPECT_EQ(sent.names(), (QStringList{"custid", "fundid", "qryflag", "count", "poststr", "strdate", "enddate",
                                       "stkcode", "market"}));
  EXPECT_EQ(sent.param("count"), "200");
  EXPECT_EQ(sent.param("strdate"), "20200101");
  EXPECT_EQ(sent.param("enddate"), "20200331");
  EXPECT_EQ(sent.param("stkcode"), "600000");
  EXPECT_EQ(model.getQueryStatus(), 1);
}

TEST_F(DateQuery, PagesFollowThePostStrUntilAShortPage) {
  trade.answer("411513", ScriptedTrade::generated(200, [](int i) { return DateQuery::row(i); }));
  trade.answer("411513", ScriptedTrade::generated(3, [](int i) { return DateQuery::row(200 + i); }));
  HistoryModel model(&trade, session);
  QSignalSpy done(&model, &CommonTradeModel::noMore);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  model.checkAndRequest("600000");
  ASSERT_TRUE(trade.waitForAnswers(2));
  ASSERT_EQ(trade.sentCount(), 2);
  EXPECT_EQ(trade.sent().at(1).param("poststr"), "Q199");
  EXPECT_EQ(trade.sent().at(1).param("stkcode"), "600000") << "the running key";
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(done.count(), 1);
  EXPECT_EQ(model.getGridModel()->rowCount(), 203);
  EXPECT_EQ(model.postStr(), "Q202");
  EXPECT_EQ(updates.last().at(0).toInt(), 203);
  // A new query starts again from the first page.
  trade.answer("411513", ScriptedTrade::error(-1, "无记录"));
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(trade.sent().at(2).param("poststr"), "");
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "无记录");
}

TEST_F(DateQuery, OnlyTheModelsOwnTimerResetsTheStatus) {
  HistoryModel model(&trade, session);
  model.setStatus(1);
  const int other = model.startTimer(1);
  QTest::qWait(20);
  EXPECT_EQ(model.getQueryStatus(), 1) << "another timer";
  model.killTimer(other);
  model.startTimeOut(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return model.getQueryStatus() == 0; }, orvex::testing::kEventMs));
}

}  // namespace
