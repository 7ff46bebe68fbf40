// The start-up chain against a loopback server that damages its answers:
// each step asked for again after a corrupt, short, empty, lost or missing
// answer, the failed start-up reported within its bound, and a running
// system's refresh that fails keeping what it shows.
#include <gtest/gtest.h>

#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/comm_test_support.h"
#include "quote/comm/tests/startup_support.h"
#include "quote/comm/tests/test_stocks.h"
#include "testing/log_capture.h"
#include "testing/quote_faults.h"
#include "testing/quote_market.h"
#include "testing/recording_history_store.h"
#include "testing/wait.h"

#include <algorithm>
#include <memory>

using namespace Orvex;
using orvex::testing::LoopbackQuoteServer;
using orvex::testing::faultName;
using orvex::testing::QuoteFault;
using orvex::testing::QuoteFaultPlan;
using orvex::testing::QuoteMarket;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::waitUntil;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::chrono::milliseconds kStepTimeout{400};
constexpr std::chrono::milliseconds kPause{30};
// A step's time runs from its filing, a little before the server reads it.
constexpr std::chrono::milliseconds kSendSlack{50};

// One communicator, with a configuration of its own, started against its
// own loopback server serving the standard market.
struct FaultRun {
  explicit FaultRun(const QuoteFaultPlan& plan = QuoteFaultPlan()) {
    CommSettings& s = commSettings();
    s.startupStepTimeout = kStepTimeout;
    s.startupRetryPause = kPause;
    quick.config().setMarkets({{0, "SZ"}, {1, "SH"}, {2, "BJ"}});
    orvex::testing::serveMarket(server, market);
    server.setFaults(plan);
    comm.setHistoryStore(std::make_shared<orvex::testing::RecordingHistoryStore>());
    comm.setContext(&context);
  }
  ~FaultRun() {
    comm.Disconnect();
    comm.setContext(nullptr);
    commtest::flushDeletes();
  }
  bool start(int completes = 1) {
    started = Clock::now();
    return comm.Connect({commtest::serverAt(server.port(), 1)}, 1) &&
           waitUntil([&] { return reports.ends().size() >= completes; });
  }
  QList<QuoteRequestFrame> seen(int16_t type) const { return commtest::requestsOf(server, type); }
  QByteArray digest() { return commtest::cacheDigest(comm, quick.config()); }

  commtest::QuickSettings quick;
  std::shared_ptr<const QuoteMarket> market = std::make_shared<QuoteMarket>(QuoteMarket::standard());
  LoopbackQuoteServer server;
  commtest::ChainContext context;
  CQuoteComm comm;
  commtest::StartupReports reports{comm};
  Clock::time_point started;
};

struct FaultCase {
  int16_t type;
  QuoteFault fault;
};

// Every step of the chain with every kind of damage it can tell: a market
// answer carries no count, so one cut short is taken as it is.
QList<FaultCase> faultCases() {
  QList<FaultCase> out;
  for (int16_t type : {31, 1111, 23, 22, 1360})
    for (QuoteFault fault :
         {QuoteFault::Corrupt, QuoteFault::Short, QuoteFault::Empty, QuoteFault::Silent, QuoteFault::Drop})
      if (!(type == 31 && fault == QuoteFault::Short)) out.append({type, fault});
  return out;
}

// What a clean start-up leaves in the caches, and how many requests of
// each type it sends.
struct Clean {
  QByteArray digest;
  QMap<int16_t, int> requests;
  int connections = 0;  // the probe's and the link's
};

const Clean& cleanRun() {
  static const Clean clean = [] {
    FaultRun run;
    Clean c;
    if (!run.start()) return c;
    c.digest = run.digest();
    for (int16_t type : {31, 1111, 23, 22, 1360}) c.requests[type] = run.seen(type).size();
    c.connections = run.server.connections();
    return c;
  }();
  return clean;
}

class StartupFaults : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(cleanRun().digest.isEmpty()); }
};

TEST_F(StartupFaults, ADamagedFirstAnswerIsAskedForAgainAndTheStartUpCompletes) {
  const Clean& clean = cleanRun();
  for (const FaultCase& c : faultCases()) {
    SCOPED_TRACE(QString("%1 %2").arg(c.type).arg(faultName(c.fault)).toStdString());
    QuoteFaultPlan plan;
    plan.add(c.type, c.fault, 1);
    FaultRun run(plan);
    ASSERT_TRUE(run.start());
    EXPECT_EQ(run.reports.ends(), QList<bool>{true});
    EXPECT_EQ(run.server.damagedAnswers(c.type), 1);
    EXPECT_TRUE(run.digest() == clean.digest);
    EXPECT_TRUE(run.comm.IsInitialized());
    EXPECT_FALSE(run.comm.IsStartupRunning());
    if (c.fault == QuoteFault::Drop) {
      EXPECT_EQ(run.server.connections(), 2 * clean.connections);  // the chain went on over the next link
    } else {
      EXPECT_EQ(run.seen(c.type).size(), clean.requests[c.type] + 1);
      EXPECT_EQ(run.server.connections(), clean.connections);
    }
    if (c.fault == QuoteFault::Silent) {
      // Asked again only once its time was up.
      const auto asks = run.seen(c.type);
      ASSERT_GE(asks.size(), 2);
      EXPECT_GE(asks[1].arrived - asks[0].arrived, kStepTimeout - kSendSlack);
    }
  }
}

TEST_F(StartupFaults, DamageOnEveryAnswerFailsTheStartUpWithinItsBoundAndTheNextRefreshStartsAgain) {
  const Clean& clean = cleanRun();
  const int retries = commSettings().startupRetries;
  for (const FaultCase& c : faultCases()) {
    SCOPED_TRACE(QString("%1 %2").arg(c.type).arg(faultName(c.fault)).toStdString());
    QuoteFaultPlan plan;
    plan.add(c.type, c.fault, QuoteFaultPlan::kEvery);
    FaultRun run(plan);
    orvex::testing::LogCapture log;
    ASSERT_TRUE(run.start());
    ASSERT_EQ(run.reports.ends(), QList<bool>{false});
    EXPECT_FALSE(run.comm.IsStartupRunning());
    EXPECT_FALSE(run.comm.IsInitialized());
    EXPECT_TRUE(run.reports.texts().contains("初始化行情数据失败"));
    EXPECT_TRUE(
        log.contains(QtWarningMsg, QString("quote start-up failed: req=%1 unanswered after %2 attempts")
                                       .arg(c.type)
                                       .arg(retries + 1)));
    const auto asks = run.seen(c.type);
    ASSERT_EQ(asks.size(), retries + 1);
    EXPECT_EQ(run.server.damagedAnswers(c.type), retries + 1);
    // From the first request of the step to the report: every attempt's
    // time-out and the pauses at most (a lost link adds its reconnection).
    const auto took = run.reports.endedAt(0) - asks[0].arrived;
    const auto bound = (retries + 1) * kStepTimeout + retries * kPause + std::chrono::milliseconds(500) +
                       (c.fault == QuoteFault::Drop ? (retries + 1) * std::chrono::milliseconds(500) : Clock::duration());
    EXPECT_LE(took, bound);
    if (c.fault == QuoteFault::Silent) {
      EXPECT_GE(took, (retries + 1) * (kStepTimeout - kSendSlack));
    } else if (c.fault != QuoteFault::Drop) {
      EXPECT_LT(took, (retries + 1) * (kStepTimeout - kSendSlack));  // told at once, not by the clock
    }

    // The server mends: the next refresh runs the chain again and ends
    // with what a clean start-up has.
    run.server.setFaults(QuoteFaultPlan());
    ASSERT_TRUE(waitUntil([&] { return run.comm.IsConnected(); }));
    ASSERT_TRUE(run.comm.UpdateMarket());
    ASSERT_TRUE(waitUntil([&] { return run.reports.ends().size() == 2; }));
    EXPECT_EQ(run.reports.ends().last(), true);
    EXPECT_TRUE(run.digest() == clean.digest);
  }
}

// A running system's market refresh every few hundred milliseconds.
class RunningRefresh : public ::testing::Test {
 protected:
  void SetUp() override {
    commSettings().marketInterval = std::chrono::milliseconds(300);
    ASSERT_TRUE(run.start());
    ASSERT_EQ(run.reports.ends(), QList<bool>{true});
  }
  FaultRun run;
};

TEST_F(RunningRefresh, ARefreshMeetingCorruptAnswersKeepsTheQuotesAndTheNextOneSucceeds) {
  const tagCodeWithNkey pufa = commtest::stockOf(1, "600000");
  CurrStockDataEx quote{};
  quote.nkey = pufa.nkey;
  quote.nowPrice = 10.25;
  run.comm.SetCurrStockDataEx(pufa, quote);
  const int marketAsks = run.seen(31).size();

  orvex::testing::LogCapture log;
  QuoteFaultPlan plan;
  plan.add(31, QuoteFault::Corrupt, commSettings().startupRetries + 1);
  run.server.setFaults(plan);
  ASSERT_TRUE(waitUntil([&] { return log.contains(QtWarningMsg, "quote refresh failed: req=31"); }));
  // The next period asks again, and its answer is whole.
  ASSERT_TRUE(waitUntil([&] { return run.seen(31).size() >= marketAsks + 5 && !run.comm.IsStartupRunning(); }));
  orvex::testing::settle(50);
  EXPECT_EQ(log.count("quote refresh failed"), 1);
  EXPECT_EQ(run.server.damagedAnswers(31), 4);
  EXPECT_EQ(run.reports.ends(), QList<bool>{true});  // nothing reported to the start-up window
  EXPECT_TRUE(run.comm.IsInitialized());
  CurrStockDataEx kept{};
  ASSERT_TRUE(run.comm.GetCurrStockDataEx(pufa, kept));
  EXPECT_EQ(+kept.nowPrice, 10.25);
}

TEST_F(RunningRefresh, ARefreshWhoseCodeListFailsKeepsTheOldListAndTheNextOneCompletesIt) {
  // Shanghai's list changes and loses a stock; its first page fails for a
  // whole refresh.
  QuoteMarket next = *run.market;
  next.markets[1].stamp = 93100;
  next.stocks.erase(std::remove_if(next.stocks.begin(), next.stocks.end(),
                                   [](const orvex::testing::MarketStock& s) {
                                     return s.setcode == 1 && s.code == "600104";
                                   }),
                    next.stocks.end());
  orvex::testing::LogCapture log;
  QuoteFaultPlan plan;
  plan.add(1111, QuoteFault::Corrupt, commSettings().startupRetries + 1);
  run.server.setFaults(plan);
  orvex::testing::serveMarket(run.server, std::make_shared<QuoteMarket>(next));
  ASSERT_TRUE(waitUntil([&] { return log.contains(QtWarningMsg, "quote refresh failed: req=1111"); }));
  tagCodeWithMultiNames gone;
  EXPECT_TRUE(run.comm.GetStock(GetNKey(1, "600104"), gone));  // nothing dropped from a list half read
  short stale = -1;
  int count = 0;
  EXPECT_TRUE(run.comm.staleMarket(stale, count));
  EXPECT_EQ(stale, 1);

  // The next refresh finds the markets as they were, and still reads
  // Shanghai's list.
  ASSERT_TRUE(waitUntil([&] { return run.reports.ends().size() == 2; }));
  EXPECT_EQ(run.reports.ends(), (QList<bool>{true, true}));
  EXPECT_FALSE(run.comm.GetStock(GetNKey(1, "600104"), gone));
  EXPECT_EQ(run.comm.GetStockNum(-1), next.stocks.size());
  EXPECT_FALSE(run.comm.staleMarket(stale, count));
  EXPECT_EQ(log.count("quote refresh failed"), 1);
}

}  // namespace
