// The facade: windows on demand, the idle lock of all windows, and the
// shell's bus commands on group "Global".
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/dialogs/trade_config.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/shell/shell_settings.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

namespace vantro_test {
namespace {

using orvex::testing::waitUntil;

// Adds nothing to ShellTest; it gives these tests a suite name of their own while they use the
// fixture's helpers, such as makeWindow, sendGlobal and waitForCommands.
class VantroTest : public ShellTest {};

// The second argument decides what happens when the id has no window: false returns null and
// registers nothing, true makes the window. After that both forms of the call return the same
// pointer.
TEST_F(VantroTest, WindowOnDemandIsMadeOnceAndOnlyWhenAsked) {
  CVantro* shell = CVantro::Instance();
  EXPECT_EQ(shell->getMainWnd("S1", false, 0), nullptr);
  EXPECT_EQ(shell->getVantroPrivate()->window("S1"), nullptr) << "nothing registered";
  EXPECT_EQ(shell->getWndCurCustid("S1"), QString());

  CTradeMainWnd* first = shell->getMainWnd("S1", true, 0);
  owned << first;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(shell->getMainWnd("S1", true, 0), first);
  EXPECT_EQ(shell->getMainWnd("S1", false, 0), first);
  EXPECT_EQ(first->screenId(), "S1");

  // The window's destructor takes its own entry out of the registry, so the next lookup gives null
  // and not a dangling pointer.
  delete first;
  EXPECT_EQ(shell->getMainWnd("S1", false, 0), nullptr) << "a destroyed window leaves the registry";
}

// A taken id is refused, so the second window lives unregistered. Its destructor removes the entry
// only if that entry points to itself, which keeps the first window reachable after the second is
// deleted.
TEST_F(VantroTest, RegistryKeepsTheFirstWindowOfAnId) {
  CTradeMainWnd* first = makeWindow("S1");
  CTradeMainWnd* second = makeWindow("S1");
  EXPECT_EQ(CVantro::Instance()->getMainWnd("S1", false, 0), first);
  // The second window's constructor already tried this registration; asking again makes the
  // refusal visible as a return value.
  EXPECT_FALSE(CVantro::Instance()->getVantroPrivate()->addMainWnd("S1", second));
  delete second;
  EXPECT_EQ(CVantro::Instance()->getMainWnd("S1", false, 0), first)
      << "the second window's end leaves the first one registered";
  delete first;
  EXPECT_EQ(CVantro::Instance()->getMainWnd("S1", false, 0), nullptr);
}

// No customer is logged in, so the windows send no AlreadyRun or add command, and the recorded
// list can be compared as a whole: one MainClose for two closed windows.
TEST_F(VantroTest, CloseMainWndClosesEveryWindowAndAnswersTrue) {
  EXPECT_TRUE(CVantro::Instance()->closeMainWnd()) << "no windows";
  CTradeMainWnd* a = makeWindow("S1");
  CTradeMainWnd* b = makeWindow("S2");
  a->show();
  b->show();
  EXPECT_TRUE(CVantro::Instance()->closeMainWnd());
  EXPECT_FALSE(a->isVisible());
  EXPECT_FALSE(b->isVisible());
  ASSERT_TRUE(waitForCommands(1));
  EXPECT_EQ(commands(), QStringList{"MainClose"});
}

TEST_F(VantroTest, IdleTimeLocksEveryWindowAndTellsTheHost) {
  vantro::shellSettings().lockMinuteMs = 100;
  trade.GetConfig()->isLockTime = 1;
  orvex::testing::LogCapture log;
  CTradeMainWnd* window = makeWindow("S1");
  // No input is sent, so the lock has to come from the timer alone while this polls.
  ASSERT_TRUE(waitUntil([] { return CVantro::Instance()->isLocked(); }));
  EXPECT_TRUE(log.contains("触发锁屏!"));
  // isHidden() reads the bar's own flag, so the check holds even when the window is not on screen;
  // isVisible() would need its parents shown as well.
  EXPECT_FALSE(window->form().locked->isHidden());
  ASSERT_TRUE(waitForCommands(1));
  // lock() sends this command only outside wtMode 2; in that mode it returns true without telling
  // the host.
  EXPECT_EQ(bodies().first(), R"({"cmd":"MainLocked"})");
  // shellSettings() hands out shared state, so the 100 ms used here is undone before the test
  // ends.
  vantro::shellSettings().lockMinuteMs = 60000;
}

// Moves the mouse about every 30 ms for 2500 ms against a lock time of 1000 ms. If input did not
// restart the wait, the lock would fall well inside the loop and the assertion there would fail.
TEST_F(VantroTest, InputAnywherePostponesTheLock) {
  vantro::shellSettings().lockMinuteMs = 1000;
  trade.GetConfig()->isLockTime = 1;
  makeWindow("S1");
  QWidget elsewhere;  // a quote window, say
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2500) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&elsewhere, &move);
    QTest::qWait(30);
    ASSERT_FALSE(CVantro::Instance()->isLocked()) << "after " << clock.elapsed() << " ms";
  }
  EXPECT_TRUE(waitUntil([] { return CVantro::Instance()->isLocked(); }))
      << "the lock comes once the input stops";
  vantro::shellSettings().lockMinuteMs = 60000;
}

// With isLockTime at 0 the timer must not run at all. The 200 ms wait is ten times the 20 ms set
// here, and the mouse move checks that input does not start the timer either.
TEST_F(VantroTest, LockTimeZeroNeverLocks) {
  vantro::shellSettings().lockMinuteMs = 20;
  trade.GetConfig()->isLockTime = 0;
  orvex::testing::LogCapture log;
  makeWindow("S1");
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(qApp, &move);
  QTest::qWait(200);
  EXPECT_FALSE(CVantro::Instance()->isLocked());
  EXPECT_FALSE(CVantro::Instance()->getVantroPrivate()->lockTimer()->isActive());
  EXPECT_FALSE(log.contains("触发锁屏!"));
  vantro::shellSettings().lockMinuteMs = 60000;
}

// With no window registered, lockAll must leave the locked flag false and must not log a lock.
TEST_F(VantroTest, LockAllWithoutWindowsChangesNothing) {
  orvex::testing::LogCapture log;
  CVantro::Instance()->getVantroPrivate()->lockAll();
  EXPECT_FALSE(CVantro::Instance()->isLocked());
  EXPECT_FALSE(log.contains("触发锁屏!"));
}

// Function tabs "0" to "9", each with a tree.
QByteArray tenFunctionTabs() {
  QJsonObject root;
  QJsonArray tabs;
  for (int i = 0; i < 10; ++i) {
    const QString id = QString::number(i);
    tabs.append(QJsonObject{{"title", "t" + id}, {"funcid", id}});
    // A tab's tree is stored in the root under the tab's title: for i = 3 the funcid is "3", and
    // both the title and the tree's key are "t3".
    root.insert("t" + id, QJsonArray{QJsonObject{{"title", "x"}}});
  }
  root.insert("tabs", tabs);
  return QJsonDocument(root).toJson();
}

TEST_F(VantroTest, ChangeFuncTabIgnoresLetterCase) {
  writeTradepad(tenFunctionTabs());
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  CTradeTab* tab = window->getTradeTab("C1");
  ASSERT_NE(tab, nullptr);
  int step = 0;
  for (const char* cmd : {"changeFuncTab", "CHANGEFUNCTAB", "changefunctab"}) {
    // Each spelling asks for a different tab, 1, 2 and then 3, so an ignored command cannot pass
    // on the tab that the round before left selected.
    const QString funcTab = QString::number(++step);
    sendGlobal("Vantro", QStringLiteral(R"({"cmd":"%1","funcTabId":"%2","custid":"C1"})")
                             .arg(cmd, funcTab).toUtf8());
    EXPECT_TRUE(waitUntil([&] { return tab->currentFuncId() == funcTab; })) << cmd;
  }
  // Addressed to C2, whom this test does not log in. The wait below is for the command after it,
  // which moves C1's tab to 7.
  sendGlobal("Trade", R"({"cmd":"changeFuncTab","funcTabId":"9","custid":"C2"})");
  sendGlobal("FROMQVR", R"({"cmd":"changeFuncTab","funcTabId":"7","custid":"C1"})");
  EXPECT_TRUE(waitUntil([&] { return tab->currentFuncId() == "7"; })) << "any of the three topics";
}

TEST_F(VantroTest, AccountLoginedBringsBackTheRemovedTabOfTheCurrentCustomer) {
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  // getTradeTab reads the window's table, so the hidden widget that removeAccount leaves behind no
  // longer counts as a tab.
  ASSERT_TRUE(window->removeAccount("C1"));
  EXPECT_EQ(window->getTradeTab("C1"), nullptr);
  sendGlobal("Vantro", R"({"cmd":"ACCOUNTLOGINED","custid":"C1"})");
  EXPECT_TRUE(waitUntil([&] { return window->getTradeTab("C1") != nullptr; }));
}

// Goes through the login twice: first cancelled, which must leave no window, then accepted, which
// must make the window of S7 with C7 as its customer.
TEST_F(VantroTest, EntrustWithoutAccountsAsksForALoginOnItsScreen) {
  // The stand-in's dialog cancels (ORVEX_LOGIN_STANDIN unset).
  sendGlobal("Trade", R"({"cmd":"Entrust","screenId":"S1","bs":1})");
  // Waiting for both journal lines makes sure the dialog was really shown before the absence of a
  // window is checked.
  EXPECT_TRUE(waitUntil([&] { return loginJournal().size() >= 2; }));
  EXPECT_EQ(loginJournal(), (QStringList{"CreateZocoreWidget trade", "shown"}));
  EXPECT_EQ(CVantro::Instance()->getMainWnd("S1", false, 0), nullptr) << "cancelled: no window";

  qputenv("ORVEX_LOGIN_STANDIN", "accept");
  qputenv("ORVEX_LOGIN_ACCOUNT", "C7:0001:123456");
  sendGlobal("Trade", R"({"cmd":"ENTRUST","screenId":"S7","bs":1})");
  EXPECT_TRUE(waitUntil([] { return CVantro::Instance()->getMainWnd("S7", false, 0) != nullptr; }));
  CTradeMainWnd* window = CVantro::Instance()->getMainWnd("S7", false, 0);
  owned << window;
  // EXPECT_TRUE does not stop the test, so the window can still be null here; the comparison then
  // fails on an empty id instead of crashing.
  EXPECT_EQ(window ? window->getCurrentCustid() : QString(), "C7") << "logged in on the order's screen";
}

TEST_F(VantroTest, EntrustWithAccountsButNoWindowThereIsDropped) {
  logIn("C1");
  orvex::testing::LogCapture log;
  sendGlobal("Trade", R"({"cmd":"entrust","screenId":"S9","bs":1})");
  EXPECT_TRUE(waitUntil([&] { return log.contains("CVantro:onModuleMessage: cmd=entrust"); }));
  // The log line only shows that the message arrived. The extra 50 ms gives an unwanted login or
  // window time to appear before both are checked as absent.
  QTest::qWait(50);
  EXPECT_TRUE(loginJournal().isEmpty()) << "no login asked";
  EXPECT_EQ(CVantro::Instance()->getMainWnd("S9", false, 0), nullptr);
}

TEST_F(VantroTest, NonObjectAndUnknownCommandsAreIgnored) {
  writeTradepad(tenFunctionTabs());
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  CTradeTab* tab = window->getTradeTab("C1");
  orvex::testing::LogCapture log;
  sendGlobal("Vantro", "not json");
  // Only the last letter differs from the real command, so matching by prefix would switch to tab
  // 5 and fail the test.
  sendGlobal("Vantro", R"({"cmd":"changeFuncTabs","funcTabId":"5","custid":"C1"})");
  // The text that is not JSON must be logged too, so a count of two means both messages have
  // arrived before the tab is checked.
  EXPECT_TRUE(waitUntil([&] { return log.count("CVantro:onModuleMessage: ") >= 2; }));
  EXPECT_EQ(tab->currentFuncId(), "0");
}

}  // namespace
}  // namespace vantro_test
