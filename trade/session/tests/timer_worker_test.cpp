// The trader's worker against the loopback gateway: no refresh in the
// first interval, one query per fund account, answers that change nothing.
#include "trade/session/timer_worker.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/module/trade_mng.h"
#include "trade/module/trade_settings.h"
#include "trade/session/rts_session.h"
#include "trade/session/tests/trader_fixture.h"

namespace {

using orvex::testing::GatewayAccount;
using orvex::testing::GatewayAccountData;
using orvex::testing::GatewayServer;
using orvex::testing::LogCapture;
using orvex::testing::settle;
using orvex::testing::waitUntil;
using tradertest::TraderFixture;

// Tests drive the worker in two ways: by letting its own interval run out, or by calling
// updateAllServerId directly. Both helpers that change something need startTrader first, because
// they reach into the running gateway and trader.
class Worker : public TraderFixture {
 protected:
  // Server ids "S-<inputid>", or the error code `code` when it is negative.
  void answerServerIds(int code = 0) {
    // The code is captured by value, because the handler runs long after this function has
    // returned.
    gateway->account().setHandler("410312", [code](const QJsonObject& request, GatewayAccountData&) {
      GatewayAccount::Reply r;
      r.code = code;
      // Echoing the input id makes each answer traceable to its query: inputid "F1" gives serverid
      // "S-F1". With code -7 the reply carries no row at all.
      if (code >= 0) r.data.append(QJsonObject{{"serverid", "S-" + request.value("inputid").toString()}});
      return r;
    });
  }
  // A registered session with both fund accounts.
  QelmTrade::ILoginSession* both(const char* custid) {
    // A null customer id yields a new session that is not registered yet. Its fields are filled
    // before addSession, which makes it visible to the worker.
    QelmTrade::ILoginSession* s = trader()->GetSession(nullptr);
    s->GetUserInfo()->custid = custid;
    s->GetUserInfo()->orgid = "0101";
    s->GetUserInfo()->fundid = "F1";
    s->GetUserInfo()->credit_fundid = "CF1";
    EXPECT_TRUE(trader()->addSession(custid, s));
    return s;
  }
  // Picks the 410312 requests out of everything the gateway received, in order of arrival, so
  // other traffic does not disturb counts or indexes.
  std::vector<QJsonObject> serverIdQueries() const {
    std::vector<QJsonObject> out;
    for (const auto& r : gateway->requests())
      if (r.json.value("funcid").toString() == "410312") out.push_back(r.json);
    return out;
  }
};

TEST_F(Worker, NoRefreshInTheFirstInterval) {
  // Has to be set before startTrader, so that the worker's first interval already has this length.
  zocomm::tradeSettings().serverIdRefreshMs = 700;
  // Started ahead of the trader, so the time measured here cannot be shorter than the worker's own
  // interval.
  QElapsedTimer clock;
  clock.start();
  startTrader();
  answerServerIds();
  QelmTrade::ILoginSession* s = both("C1");
  // One session with two fund accounts makes two queries per pass, F1 and CF1.
  ASSERT_TRUE(waitUntil([&] { return serverIdQueries().size() >= 2; }));
  EXPECT_GE(clock.elapsed(), 700) << "the first pass comes one interval after the start";
  // A query seen at the gateway is not yet an answer stored in the session, hence the second wait.
  EXPECT_TRUE(waitUntil([&] { return s->GetUserInfo()->credit_serverid == "S-CF1"; }));
}

TEST_F(Worker, OneQueryPerFundAccount) {
  startTrader();
  answerServerIds();
  QelmTrade::ILoginSession* s = both("C1");
  QelmTrade::ILoginSession* ordinary = trader()->GetSession(nullptr);
  // This customer has no credit fund account, so the pass owes it one query instead of two: 2 + 1
  // = 3 in total.
  ordinary->GetUserInfo()->custid = "C2";
  ordinary->GetUserInfo()->fundid = "F2";
  ASSERT_TRUE(trader()->addSession("C2", ordinary));
  LogCapture log;
  trader()->worker()->updateAllServerId();
  // Once all three values are in, the pass is complete and the list of queries can be read as
  // final.
  ASSERT_TRUE(waitUntil([&] {
    return s->GetUserInfo()->serverid == "S-F1" && s->GetUserInfo()->credit_serverid == "S-CF1" &&
           ordinary->GetUserInfo()->serverid == "S-F2";
  }));
  const auto queries = serverIdQueries();
  ASSERT_EQ(queries.size(), 3u);
  for (const QJsonObject& q : queries) EXPECT_EQ(q.value("inputtype").toString(), "Z");
  // The order is session by session, with the ordinary fund account ahead of the credit one.
  EXPECT_EQ(queries[0].value("inputid").toString(), "F1");
  EXPECT_EQ(queries[1].value("inputid").toString(), "CF1");
  EXPECT_EQ(queries[2].value("inputid").toString(), "F2");
  EXPECT_TRUE(ordinary->GetUserInfo()->credit_serverid.empty());
  EXPECT_TRUE(log.contains("更新核心号serverid: C1"));
}

TEST_F(Worker, NegativeCodesAndTimeOutsChangeNothing) {
  startTrader();
  answerServerIds(-7);
  QelmTrade::ILoginSession* s = both("C1");
  // A value to lose: an answer that cleared or overwrote the field would show.
  s->GetUserInfo()->serverid = "old";
  trader()->worker()->updateAllServerId();
  // Both requests must be seen first. Only then does a sentCount of zero mean that they were
  // answered, and not that they were still to be sent.
  ASSERT_TRUE(gateway->waitFor([&] { return serverIdQueries().size() == 2; }));
  ASSERT_TRUE(waitUntil([&] { return trader()->sentCount() == 0; }));
  settle(100);
  EXPECT_EQ(s->GetUserInfo()->serverid, "old");
  EXPECT_TRUE(s->GetUserInfo()->credit_serverid.empty());

  GatewayServer::Knobs drop;
  drop.drop = true;
  gateway->setKnobs(drop);
  ASSERT_TRUE(trader()->Uninit());  // network-error answers no longer reach the worker
  ASSERT_TRUE(trader()->Init());
  trader()->worker()->updateAllServerId();
  // The session pointer is read after this second stop, so the test relies on a registered session
  // outliving Uninit.
  ASSERT_TRUE(trader()->Uninit());
  EXPECT_EQ(s->GetUserInfo()->serverid, "old");
}

TEST_F(Worker, AnswersAfterLogoutChangeNothing) {
  startTrader();
  answerServerIds();
  GatewayServer::Knobs slow;
  // The delay keeps both answers outstanding while the logout below removes their session.
  slow.delayMs = 200;
  gateway->setKnobs(slow);
  both("C1");
  trader()->worker()->updateAllServerId();
  ASSERT_TRUE(trader()->Logout("C1"));
  ASSERT_TRUE(waitUntil([&] { return trader()->sentCount() == 0; })) << "both answered";
  EXPECT_EQ(trader()->GetSession("C1"), nullptr);
}

TEST_F(Worker, APassWithoutSessionsOnlyLogs) {
  startTrader();
  LogCapture log;
  trader()->worker()->updateAllServerId();
  // This text is also the beginning of the per-session line, so the next check is needed to show
  // that no session was reported.
  EXPECT_TRUE(log.contains("更新核心号"));
  EXPECT_FALSE(log.contains("更新核心号serverid"));
  settle(100);
  EXPECT_TRUE(serverIdQueries().empty());
}

// Kind 5 names no service, and the version request sets none: the gateway
// client has nowhere to send it.
TEST_F(Worker, VersionRequestNamesNoService) {
  startTrader();
  EXPECT_EQ(trader()->worker()->getRTSInfo(), -1);
  // The failed request must not stay behind as one that waits for an answer.
  EXPECT_EQ(trader()->sentCount(), 0u);
  settle(100);
  EXPECT_TRUE(gateway->requests().empty());
}

}  // namespace
