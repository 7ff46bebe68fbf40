// Delivery slips: the month walk with its pages, the computed fee cells
// and the walk's end on errors, refusals and a lost session.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>

#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_settings.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/queries/query_delievery_model.h"
#include "trade/credit/queries/tests/reserve_fixture.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::ScriptedTrade;

// The index goes into orderid (grid column 5) and, as four digits, into poststr after the date:
// row 199 of 20230210 has the cursor "202302100199". "9301500" is one digit short on purpose, to
// show that the hour gets its zero, and the fees 5 and 3 feed the two computed cells.
QJsonObject slip(const QString& date, int i) {
  return QJsonObject{{"bizdate", date},         {"ordertime", "9301500"}, {"digestname", "证券买入"},
                     {"moneytype", "0"},        {"secuid", "E018880001"}, {"orderid", QString::number(i)},
                     {"orderqty", "100"},       {"orderprice", ".5"},     {"stkcode", "600000"},
                     {"stkname", "浦发银行"},    {"matchtime", "14570012"}, {"matchqty", "100"},
                     {"matchprice", ".51"},     {"matchamt", "51.00"},    {"fundeffect", "-56.00"},
                     {"fee_yhs", "0.00"},       {"fee_zgf", "0.01"},      {"fee_jsf", "0.02"},
                     {"fee_ghf", "0.03"},       {"fee_sxf", "5"},         {"fee_jsxf", "3"},
                     {"fundbal", "1000.00"},    {"stkbal", "100"},
                     {"poststr", date + QString("%1").arg(i, 4, 10, QChar('0'))}};
}

// Rows are numbered from first, so a later page carries on with the order numbers of the one
// before. With n = 0 the page is empty and first has no effect.
ScriptedTrade::Answer page(const QString& date, int n, int first = 0) {
  return ScriptedTrade::generated(n, [&](int i) { return slip(date, first + i); });
}

class Delivery : public credittest::ReserveFixture {
 protected:
  // Puts each request on one line as start..end@cursor. Nothing after the "@" means the first page
  // of a month.
  QStringList ranges() const {
    QStringList out;
    for (const auto& s : trade.sent()) out << s.param("strdate") + ".." + s.param("enddate") + "@" + s.param("poststr");
    return out;
  }
};

TEST_F(Delivery, TheWalkGoesMonthByMonthAndPageByPage) {
  CQueryDelieveryModel model(&trade, session, nullptr);
  // January's 3 rows are fewer than 200 and finish that month. February's full page asks again
  // within February; the empty page after it finishes the month, and March brings the last 2 rows:
  // 3 + 200 + 0 + 2 = 205.
  trade.answer("411520", page("20230120", 3));
  trade.answer("411520", page("20230210", 200));
  trade.answer("411520", page("20230228", 0, 200));
  trade.answer("411520", page("20230305", 2));
  QList<int> statusAtQuerying;
  QList<int> published;
  QObject::connect(&model, &CommonTradeModel::dataUpdated, [&](int count, const QString&) {
    // A count of -2 is the note that a query is under way; here the other values are row totals.
    // Reading the status inside the slot catches it at the moment of the note.
    if (count == -2)
      statusAtQuerying << model.getQueryStatus();
    else
      published << count;
  });
  orvex::testing::LogCapture log;
  // The range is cut at the month ends: 15 to 31 January, all of February, and 1 to 10 March.
  model.setQueryDate("20230115", "20230310");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(ranges(), (QStringList{"20230115..20230131@", "20230201..20230228@", "20230201..20230228@202302100199",
                                   "20230301..20230310@"}));
  const auto first = trade.sent().first();
  EXPECT_EQ(first.kind, 2);
  EXPECT_EQ(first.names(), (QStringList{"strdate", "enddate", "fundid", "qryflag", "count", "poststr", "printflag",
                                        "bizdate", "sno", "stkcode"}));
  EXPECT_EQ(first.param("fundid"), "120000889");
  EXPECT_EQ(first.param("qryflag"), "1");
  EXPECT_EQ(first.param("count"), "200");
  EXPECT_EQ(first.param("printflag"), "0");
  EXPECT_EQ(log.count("sendQueryDelieveryReq:411520"), 4);
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(model.getGridModel()->rowCount(), 205);
  // The totals run over the whole walk, not per page, so February's empty page reports 203 a
  // second time.
  EXPECT_EQ(published, (QList<int>{3, 203, 203, 205})) << "published after every answer";
  // The walk's own requests go out from status 2.
  EXPECT_EQ(statusAtQuerying.mid(0, 2), (QList<int>{0, 1})) << "before and after the hand-over";
  // Each request is announced twice, before and after it is handed over, so the even positions
  // hold the status just before sending. From the second request on that is 2, which tells the
  // walk's own requests from a query started by a caller at status 0.
  for (int i = 2; i < statusAtQuerying.size(); i += 2) EXPECT_EQ(statusAtQuerying.at(i), 2) << i;
  // The working list is used up month by month and still holds the last one when the walk ends;
  // the full set of three is kept apart from it, so a repeated query can start from January
  // without setting the dates again.
  EXPECT_EQ(model.workingChunks(), (QStringList{"20230301:20230310"}));
  EXPECT_EQ(model.dateChunks().size(), 3) << "the base's chunks stay for the next query";

  // The next query starts from the first month and overwrites from the top.
  trade.answer("411520", page("20230116", 1, 50));
  trade.answer("411520", page("20230116", 0));
  model.checkAndRequest("");
  // Three months need three more requests, which makes seven answers with the four of the first
  // walk.
  ASSERT_TRUE(trade.waitForAnswers(7));
  EXPECT_EQ(trade.sent().at(4).param("strdate"), "20230115");
  EXPECT_EQ(trade.sent().at(4).param("poststr"), "");
  EXPECT_EQ(model.getGridModel()->rowCount(), 1);
  // Order number 50 proves that the row is new: the old first row had 0.
  EXPECT_EQ(model.getGridModel()->getData(0, 5), "50");
}

// The grid takes a walk's rows at the settings' pace: the first and the
// last page at once, pages between when the pace allows (here never), a
// page left waiting when its time is up, and the rows so far when an error
// ends the walk; the count is reported after every answer.
class PacedDelivery : public Delivery {
 protected:
  // The setting is shared by the whole process, so a value left behind would change the pace for
  // tests that run later.
  ~PacedDelivery() override { credit::creditSettings().walkPublishMs = pace; }
  // Read while the fixture is being built, before a test body puts in its own pace.
  const int pace = credit::creditSettings().walkPublishMs;
};

TEST_F(PacedDelivery, PagesBetweenTheFirstAndTheLastWaitForThePace) {
  // A minute is far longer than the test takes, so the pace cannot run out and show a middle page
  // by itself.
  credit::creditSettings().walkPublishMs = 60000;
  CQueryDelieveryModel model(&trade, session, nullptr);
  // The order numbers run on across the pages, 0 to 599, and the closing page of five adds 600 to
  // 604. The date range lies within one month, so only a short page can end the walk.
  for (int p = 0; p < 3; ++p) trade.answer("411520", page("20230120", 200, p * 200));
  trade.answer("411520", page("20230125", 5, 600));
  QList<int> shown;  // the rows the grid was told of
  QObject::connect(model.getGridModel(), &QAbstractItemModel::layoutChanged,
                   [&] { shown << model.getGridModel()->rowCount(); });
  QList<int> counts;
  QObject::connect(&model, &CommonTradeModel::dataUpdated, [&](int count, const QString&) {
    // Leaves out the negative values, which are notes on the state of the query and not row
    // totals.
    if (count >= 0) counts << count;
  });
  model.setQueryDate("20230115", "20230131");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(4));
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(counts, (QList<int>{200, 400, 600, 605})) << "the count after every answer";
  // Totals of 400 and 600 were reported while the grid was told nothing. The last page brings the
  // waiting rows in together with its own.
  EXPECT_EQ(shown, (QList<int>{200, 605})) << "the grid at the first and the last page";
  EXPECT_EQ(model.getGridModel()->rowCount(), 605);
  EXPECT_EQ(model.getGridModel()->getData(604, 5), "604");
}

TEST_F(PacedDelivery, APageLeftWaitingIsShownWhenItsTimeIsUp) {
  credit::creditSettings().walkPublishMs = 1500;
  CQueryDelieveryModel model(&trade, session, nullptr);
  // Held answers let the test decide when each page arrives, so the time between pages is in its
  // hands.
  trade.setDelivery("411520", ScriptedTrade::Delivery::Held);
  trade.answer("411520", page("20230120", 200));
  trade.answer("411520", page("20230120", 200, 200));
  trade.answer("411520", page("20230125", 3, 400));
  model.setQueryDate("20230115", "20230131");
  model.checkAndRequest("");
  // The rows the grid was told of (staged rows count before that).
  QList<int> shown;
  QObject::connect(model.getGridModel(), &QAbstractItemModel::layoutChanged,
                   [&] { shown << model.getGridModel()->rowCount(); });
  // Started before the first page: it bounds the time since that page
  // was shown from above.
  QElapsedTimer sinceFirst;
  sinceFirst.start();
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(shown, QList<int>{200}) << "the first page at once";
  // The request for the next page has to be out before its answer can be released.
  ASSERT_TRUE(trade.waitForSent(2));
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(2));
  ASSERT_TRUE(trade.waitForSent(3));
  // On a slow machine the pace may have run out already, and the second page would then be shown
  // rightly. The check is made only while less than the full 1500 ms can have passed.
  if (sinceFirst.elapsed() < 1500) {
    EXPECT_EQ(shown, QList<int>{200}) << "the second page waits for the pace";
  }
  // The third page stays out: the second is shown by the pace alone.
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return shown.size() == 2; }))
      << "the second page, with the third still out";
  // value() gives 0 when the entry is missing, so a failed wait above ends in a failed comparison
  // and not in an access past the end.
  EXPECT_EQ(shown.value(1), 400);
  // Still two answers: no further page arrived that could have brought the second one into the
  // grid.
  EXPECT_EQ(trade.answered(), 2);
  ASSERT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(3));
  // Three rows make this the last page, which goes to the grid without waiting for the pace.
  EXPECT_EQ(shown, (QList<int>{200, 400, 403}));
}

TEST_F(PacedDelivery, AnErrorShowsTheRowsSoFar) {
  // The long pace rules out the timer, so the step to 400 rows can only come from the error that
  // ends the walk. What the list holds afterwards is checked in
  // AnErrorOrARefusalEndsTheWalkWithoutItsRows.
  credit::creditSettings().walkPublishMs = 60000;
  CQueryDelieveryModel model(&trade, session, nullptr);
  trade.answer("411520", page("20230120", 200));
  trade.answer("411520", page("20230120", 200, 200));
  trade.answer("411520", ScriptedTrade::error(-4, "柜台忙"));
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  QList<int> shown;
  QObject::connect(model.getGridModel(), &QAbstractItemModel::layoutChanged,
                   [&] { shown << model.getGridModel()->rowCount(); });
  model.setQueryDate("20230115", "20230131");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(3));
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(shown, (QList<int>{200, 400})) << "the second page, staged while the pace waited";
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "柜台忙");
}

// feeCells splits a total into commission and fees. A net of 0 or more is the commission and the
// rest is fees: 5 and 3 give "3.00" and "2.00". A negative net makes the whole total commission: 5
// and -1 give "5.00" and "0.00". If either input is empty or no number, both cells are "--".
// Results have two decimals, and the exact half in 7.125 - 2.5 = 4.625 goes up to "4.63".
TEST_F(Delivery, CellsAndTheComputedFees) {
  struct Case {
    const char* total;
    const char* net;
    const char* commission;
    const char* fees;
  };
  const Case cases[] = {{"5", "-1", "5.00", "0.00"}, {"5", "3", "3.00", "2.00"}, {"5", "0", "0.00", "5.00"},
                        {"x", "y", "--", "--"},      {"", "", "--", "--"},       {"7.125", "2.5", "2.50", "4.63"},
                        {"5", "", "--", "--"},      {"", "3", "--", "--"}};
  for (const Case& c : cases) {
    const auto cells = CQueryDelieveryModel::feeCells(c.total, c.net);
    EXPECT_EQ(cells.first, c.commission) << c.total << "/" << c.net;
    EXPECT_EQ(cells.second, c.fees) << c.total << "/" << c.net;
  }
  CQueryDelieveryModel model(&trade, session, nullptr);
  // Differs from the plain slip in the net fee, so the two grid rows show both branches of the
  // split: 3.00 and 2.00 in the first, 5.00 and 0.00 in the second.
  QJsonObject negative = slip("20230301", 1);
  negative["fee_jsxf"] = "-1";
  trade.answer("411520", ScriptedTrade::rows({slip("20230301", 0), negative}));
  model.setQueryDate("20230301", "20230301");
  model.checkAndRequest("600000");
  ASSERT_TRUE(trade.waitForAnswers(1));
  EXPECT_EQ(trade.sent().first().param("strdate"), "20230301");
  EXPECT_EQ(trade.sent().first().param("enddate"), "20230301") << "a one-day range";
  EXPECT_EQ(trade.sent().first().param("stkcode"), "600000");
  ComDataModel* grid = model.getGridModel();
  ASSERT_EQ(grid->columnCount(), 25);
  // The seven digits of "9301500" are read as if a zero stood in front. The last two digits of a
  // time are shown after a point.
  EXPECT_EQ(grid->getData(0, 1), "09:30:15.00");
  EXPECT_EQ(grid->getData(0, 11), "14:57:00.12");
  EXPECT_EQ(grid->getData(0, 3), "人民币");
  EXPECT_EQ(grid->getData(0, 7), "0.5");
  EXPECT_EQ(grid->getData(0, 13), "0.51");
  EXPECT_EQ(grid->getData(0, 2), grid->getData(0, 10)) << "both show the digest";
  EXPECT_EQ(grid->getData(0, 18), "0.02");
  EXPECT_EQ(grid->getData(0, 20), "0.02");
  EXPECT_EQ(grid->getData(0, 21), "3.00");
  EXPECT_EQ(grid->getData(0, 22), "2.00");
  EXPECT_EQ(grid->getData(1, 21), "5.00");
  EXPECT_EQ(grid->getData(1, 22), "0.00");
  // slip() sends no field by either name: these two columns are filled by the model from fee_sxf
  // and fee_jsxf.
  EXPECT_EQ(model.getAllServerColumns().at(21), "YJ");
  EXPECT_EQ(model.getAllServerColumns().at(22), "GF");
}

// An error or a refused next page ends the walk, and the rows of its
// earlier pages do not stand under the failure as if the list were whole.
TEST_F(Delivery, AnErrorOrARefusalEndsTheWalkWithoutItsRows) {
  CQueryDelieveryModel model(&trade, session, nullptr);
  QSignalSpy updates(&model, &CommonTradeModel::dataUpdated);
  trade.answer("411520", page("20230120", 200));
  trade.answer("411520", ScriptedTrade::error(-4, "柜台忙"));
  model.setQueryDate("20230115", "20230310");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(2));
  // The error arrives in January, and the walk does not move on to February or March.
  EXPECT_EQ(trade.sentCount("411520"), 2);
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "柜台忙");

  // A refused next page: the request failure, status idle, no rows.
  trade.setDelivery("411520", ScriptedTrade::Delivery::Held);
  trade.answer("411520", page("20230120", 200));
  DialogResponder responder;
  // Hides the fixture's member of the same name for the rest of this test; here it is the text of
  // one dialog.
  QString shown;
  // The dialog has to be accepted here, since nobody else closes it during the test.
  responder.act([&](QDialog* d) {
    shown = message(d);
    d->accept();
  });
  model.checkAndRequest("");
  ASSERT_EQ(trade.sentCount("411520"), 3);
  // Set between the first request and the release of its answer: the release lets the page in, and
  // that page sends the request that is to be refused. Set any earlier, it would hit the first
  // request.
  trade.refuseNext(1);
  EXPECT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(3));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, "请求失败!");
  // Two requests from the first part, the first page here and the refused one, which counts as
  // sent.
  EXPECT_EQ(trade.sentCount("411520"), 4) << "the second page was tried once";
  EXPECT_EQ(model.getQueryStatus(), 0);
  EXPECT_EQ(model.getGridModel()->rowCount(), 0);
  EXPECT_EQ(updates.last().at(0).toInt(), -3);
  EXPECT_EQ(updates.last().at(1).toString(), "请求失败!");
}

TEST_F(Delivery, QueriesDuringTheWalkAreIgnoredAndALostSessionEndsIt) {
  CQueryDelieveryModel model(&trade, session, nullptr);
  trade.setDelivery("411520", ScriptedTrade::Delivery::Held);
  trade.answer("411520", page("20230120", 200));
  model.setQueryDate("20230115", "20230310");
  model.checkAndRequest("");
  model.checkAndRequest("");
  // New dates during a walk do not restart it: the query that follows is dropped like the one
  // before, and one request stays out.
  model.setQueryDate("20220101", "20220301");
  model.checkAndRequest("");
  EXPECT_EQ(trade.sentCount("411520"), 1);
  // The session goes while the first page is out.
  model.changeSession(nullptr, true);
  EXPECT_EQ(trade.releaseHeld(), 1);
  ASSERT_TRUE(trade.waitForAnswers(1));
  // A full page would normally ask for the next one. Without a session it does not, and the walk
  // ends idle.
  EXPECT_EQ(trade.sentCount("411520"), 1);
  EXPECT_EQ(model.getQueryStatus(), 0);
  // Unlike after an error, the rows already received stay in the list.
  EXPECT_EQ(model.getGridModel()->rowCount(), 200);
}

TEST_F(Delivery, AReversedRangeWarnsSendsNothingAndStaysIdle) {
  CQueryDelieveryModel model(&trade, session, nullptr);
  DialogResponder responder;
  // Closes the warning and records it in the fixture's list, which is counted further down.
  reply(responder);
  QList<QPair<int, QString>> states;
  QObject::connect(&model, &CommonTradeModel::dataUpdated,
                   [&](int count, const QString& text) { states.append({count, text}); });
  // Rows of an earlier query are on show.
  trade.answer("411520", page("20230120", 2));
  model.setQueryDate("20230115", "20230120");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(1));
  ASSERT_EQ(model.getGridModel()->rowCount(), 2);

  // Reversed: told once by the dialog; each query with it ends on the
  // warning in the caption over an empty list, never on "querying".
  model.setQueryDate("20230310", "20230115");
  // The second round shows that the caption gets the warning with every query, although the dialog
  // does not come up again.
  for (int query = 0; query < 2; ++query) {
    SCOPED_TRACE(query);
    states.clear();
    // With reversed dates the model reports failure (-3) with the warning text and clears the list
    // without sending anything.
    model.checkAndRequest("");
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last(), qMakePair(-3, QStringLiteral("开始日期不能大于结束日期！")));
    EXPECT_FALSE(states.contains(qMakePair(-2, QString()))) << "nothing is asked for";
    EXPECT_EQ(model.getGridModel()->rowCount(), 0) << "the earlier range's rows go";
  }
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).text, "开始日期不能大于结束日期！");
  EXPECT_EQ(trade.sentCount(), 1);
  EXPECT_EQ(model.getQueryStatus(), 0);

  // Dates that give no month (not dates at all) end on an empty result.
  model.setQueryDate("2023xx15", "2023yy20");
  states.clear();
  model.checkAndRequest("");
  ASSERT_FALSE(states.isEmpty());
  // A total of 0 and not -3: unusable dates count as a query that found nothing.
  EXPECT_EQ(states.last().first, 0);
  EXPECT_EQ(trade.sentCount(), 1);

  trade.answer("411520", page("20230120", 1));
  model.setQueryDate("20230115", "20230120");
  model.checkAndRequest("");
  ASSERT_TRUE(trade.waitForAnswers(2));
  // Shows that neither the warning nor the empty result left a status behind that would block
  // later queries.
  EXPECT_EQ(model.getGridModel()->rowCount(), 1) << "the next query goes ahead";
}

}  // namespace
