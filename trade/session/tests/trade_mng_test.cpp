// The trade manager: ids for the life of the process, bus announcements,
// repeated start and stop, the window registry, and commands of
// Global/"Trade" that it never carries out.
#include "trade/module/trade_mng.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

#include "common/platform/apphome.h"
#include "testing/bus_observer.h"
#include "testing/fake_trade.h"
#include "testing/log_capture.h"
#include "testing/recording_window_shell.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/session/tests/trader_fixture.h"

namespace {

using orvex::testing::BusObserver;
using orvex::testing::LogCapture;
using orvex::testing::settle;

// A fresh process: its first ids are 1 and 2, and they go on across a stop
// and a start.
TEST(TradeMngDeathTest, IdsStartAtOneAndNeverRestart) {
  // The threadsafe style runs the statement in a newly executed copy of the test program. A plain
  // fork would inherit the id counter that earlier tests have already advanced.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 0 needs every step to hold. The second Init runs without a trader, since the stop
  // dropped it, and the next id is still 3.
  EXPECT_EXIT(
      {
        orvex::testing::TempFolders folders;
        CTradeMng* m = CTradeMng::GetInstance();
        bool ok = m->GetSynID() == 1 && m->GetSynID() == 2;
        m->SetTrader(new orvex::testing::FakeTrade());
        ok = ok && m->Init() && m->UnInit() && m->trader() == nullptr;
        ok = ok && m->Init() && m->GetSynID() == 3 && m->UnInit();
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Runs the process-wide manager with a fake trader and listens on the bus from a second endpoint.
class Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is a singleton, so whatever an earlier test left running has to be stopped
    // before a new trader is set.
    m->UnInit();
    m->SetTrader(new orvex::testing::FakeTrade());
    ASSERT_TRUE(m->Init());
    bus = std::make_unique<BusObserver>(orvex::platform::applicationDirPath());
    for (const char* topic : {"USERLOGIN", "AccountChanged", "CloseTrade"})
      ASSERT_TRUE(bus->endpoint().subscribe("Global", topic));
    // Gives the subscriptions time to take effect, as a message sent earlier could be missed.
    settle(50);
  }
  // Runs before the members are destroyed, so the manager stops while its folders and the window
  // shell still exist.
  void TearDown() override { m->UnInit(); }
  // The message must have arrived already, so wait for the count before asking for an index.
  QJsonObject message(int i) const { return QJsonDocument::fromJson(bus->messages().at(i).msg).object(); }

  orvex::testing::TempFolders folders;
  orvex::testing::RecordingWindowShell shell;
  CTradeMng* m = CTradeMng::GetInstance();
  std::unique_ptr<BusObserver> bus;
};

TEST_F(Manager, AccountListsAndLogins) {
  m->accountsUpdate({"C1", "C2"});
  m->notifyUserLogin("C2", "F2");
  ASSERT_TRUE(bus->waitForCount(2));
  // Leaves time for a late window command to reach the journal, which is expected to be empty.
  settle(100);
  EXPECT_EQ(message(0), (QJsonObject{{"cmd", "AccountChanged"}, {"accountList", QJsonArray{"C1", "C2"}}}));
  EXPECT_EQ(message(1), (QJsonObject{{"custid", "C2"}, {"fundId", "F2"}}));
  // The login appends its customer without looking for a duplicate: the list C1, C2 followed by a
  // login of C2 gives C1, C2, C2.
  EXPECT_EQ(m->accounts(), (QStringList{"C1", "C2", "C2"}));
  EXPECT_TRUE(shell.journal.calls().isEmpty()) << "accounts left: no window closes";
}

TEST_F(Manager, ClearingLogsEveryAccountOut) {
  // The cast holds because SetUp installed this type.
  auto* fake = static_cast<orvex::testing::FakeTrade*>(m->trader());
  fake->login("C1");
  fake->login("C2");
  m->accountsUpdate({"C1", "C2"});
  // The checks below ask the fake and not the manager, so clearing the manager's own list would
  // not be enough: the logouts have to reach the trader.
  m->clearAcount();
  EXPECT_EQ(fake->GetSession("C1"), nullptr);
  EXPECT_EQ(fake->GetSession("C2"), nullptr);
  EXPECT_TRUE(fake->GetAccountsList().isEmpty());
}

TEST_F(Manager, StartAndStopAgain) {
  LocalCommunication::EndPoint* endpoint = m->endpoint();
  ASSERT_NE(endpoint, nullptr);
  // Starting a running manager succeeds and keeps the same endpoint, so pointers to it stay valid.
  EXPECT_TRUE(m->Init());
  EXPECT_EQ(m->endpoint(), endpoint);
  EXPECT_TRUE(m->UnInit());
  EXPECT_EQ(m->endpoint(), nullptr);
  EXPECT_FALSE(m->sendMessage("USERLOGIN", {{"custid", "x"}})) << "no endpoint";
  // Stopping twice is allowed, and the calls below still answer with neither trader nor endpoint.
  EXPECT_TRUE(m->UnInit());
  EXPECT_EQ(m->callPlugin("load"), 0);
  EXPECT_EQ(m->getVistorCustid(), "*");
  EXPECT_TRUE(m->getSkinIdtoName().isEmpty()) << "no skin engine in this program";
}

TEST_F(Manager, WindowRegistry) {
  // Made-up addresses serve as identities only. They must never be dereferenced, and S1 is removed
  // again before the manager stops.
  auto* first = reinterpret_cast<CTradeMainWnd*>(0x10);
  auto* second = reinterpret_cast<CTradeMainWnd*>(0x20);
  EXPECT_TRUE(m->addMainWnd("S1", first));
  // The first window keeps its id; a second one is refused and does not replace it.
  EXPECT_FALSE(m->addMainWnd("S1", second));
  EXPECT_EQ(m->getMainWnd("S1"), first);
  EXPECT_EQ(m->getMainWnd("S2"), nullptr);
  EXPECT_FALSE(m->removeMainWnd("S2"));
  EXPECT_TRUE(m->removeMainWnd("S1"));
  EXPECT_EQ(m->getMainWnd("S1"), nullptr);
}

// An order command from a quote panel, as a bus message, sends nothing.
class ManagerCommands : public tradertest::TraderFixture {};

TEST_F(ManagerCommands, AnEntrustOnTheTradeTopicSendsNothing) {
  startTrader();
  BusObserver sender(orvex::platform::applicationDirPath());
  LogCapture log;
  const QByteArray order =
      R"({"cmd":"Entrust","fill":true,"screenId":"S1","stkcode":"600000","price":"10.00","qty":"100","bsflag":"B"})";
  ASSERT_TRUE(sender.endpoint().sendMessage("Global", "Trade", order));
  // The log line proves that the command arrived. Without this wait, the checks for no request
  // could pass before the manager had seen the message.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return log.contains("CTradeMng:onModuleMessage: cmd=Entrust"); }));
  settle(200);
  EXPECT_TRUE(gateway->requests().empty());
  EXPECT_EQ(trader()->sentCount(), 0u);
  EXPECT_FALSE(log.contains("600000")) << "the line names the command, not the order";
  ASSERT_TRUE(sender.endpoint().sendMessage("Global", "Trade", "not json"));
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return log.contains("not a JSON object, dropped"); }));
}

}  // namespace
