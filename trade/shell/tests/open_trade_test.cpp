// openTrade: guest, login and unlock roads through the login library
// stand-in of the application folder.
#include <QDialog>
#include <QStackedWidget>

#include "testing/dialog_responder.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

namespace vantro_test {
namespace {

class OpenTradeTest : public ShellTest {
 protected:
  void acceptLoginsOf(const char* account) {
    qputenv("ORVEX_LOGIN_STANDIN", "accept");
    qputenv("ORVEX_LOGIN_ACCOUNT", QByteArray(account) + ":0001:123456");
  }
  // A fatal assertion in a helper leaves just the helper, so the test itself would go on after a
  // failed lock.
  void lockWith(const QString& id) {
    makeWindow(id);
    CVantro::Instance()->getVantroPrivate()->lockAll();
    ASSERT_TRUE(CVantro::Instance()->isLocked());
  }
};

// Guest mode ignores whether a login is wanted. The guest has the session "*" but is missing from
// the accounts list, and openTrade returns before it comes to windows.
TEST_F(OpenTradeTest, GuestModeRegistersTheGuestOnly) {
  for (bool login : {true, false}) {
    EXPECT_EQ(openTrade("S1", login, 3), nullptr);
    EXPECT_NE(trade.GetSession("*"), nullptr);
    EXPECT_TRUE(trade.GetAccountsList().isEmpty());
    EXPECT_EQ(CVantro::Instance()->getMainWnd("S1", false, 0), nullptr);
  }
  EXPECT_EQ(loginJournal(), (QStringList{"EnableGuestMode", "EnableGuestMode"}));
}

TEST_F(OpenTradeTest, RejectedLoginGivesNullAndNoWindow) {
  EXPECT_EQ(openTrade("S1", true, 0), nullptr);
  EXPECT_EQ(loginJournal(), (QStringList{"CreateZocoreWidget trade", "shown"}));
  // With false as its second argument getMainWnd finds no window here and makes none, so it serves
  // as a lookup.
  EXPECT_EQ(CVantro::Instance()->getMainWnd("S1", false, 0), nullptr);
}

TEST_F(OpenTradeTest, AcceptedLoginMakesTheWindowShowingTheNewAccount) {
  acceptLoginsOf("C7");
  auto* window = qobject_cast<CTradeMainWnd*>(openTrade("S1", true, 0));
  ASSERT_NE(window, nullptr);
  // openTrade made this window, not makeWindow, so it has to be listed by hand for TearDown to
  // delete it.
  owned << window;
  EXPECT_EQ(CVantro::Instance()->getMainWnd("S1", false, 0), window);
  EXPECT_EQ(window->getCurrentCustid(), "C7");
  EXPECT_EQ(window->form().stackedWidget->currentWidget(), window->getTradeTab("C7"));

  // C7 is now in the accounts list, so the second call logs in again. It gets the window of S1
  // passed along and adds C8 there instead of making another window.
  acceptLoginsOf("C8");
  EXPECT_EQ(openTrade("S1", true, 0), window) << "the screen's window is reused";
  EXPECT_EQ(window->getCurrentCustid(), "C8");
  EXPECT_EQ(window->form().stackedWidget->currentWidget(), window->getTradeTab("C8"))
      << "the account added last comes to the front";
}

// C1 in the accounts list is enough to take the login road, before openTrade looks at the lock.
// Accepting that login adds C2 and leaves the lock as it was.
TEST_F(OpenTradeTest, AccountsWhileLockedStillAskForALoginAndKeepTheLock) {
  logIn("C1");
  lockWith("S1");
  acceptLoginsOf("C2");
  CTradeMainWnd* window = CVantro::Instance()->getMainWnd("S1", false, 0);
  EXPECT_EQ(openTrade("S1", true, 0), window);
  EXPECT_EQ(loginJournal().first(), "CreateZocoreWidget trade");
  EXPECT_TRUE(CVantro::Instance()->isLocked());
  EXPECT_EQ(window->getCurrentCustid(), "C2");
}

// A guest is not in the accounts list and the lock rules out the login, so the unlock dialog is
// what remains.
TEST_F(OpenTradeTest, GuestOnlyWhileLockedAsksTheUnlockPasswordInstead) {
  openTrade("S1", true, 3);
  lockWith("S1");
  orvex::testing::DialogResponder responder;
  responder.answer(QDialog::Rejected);
  CTradeMainWnd* window = CVantro::Instance()->getMainWnd("S1", false, 0);
  EXPECT_EQ(openTrade("S1", true, 0), window) << "returned whatever the dialog gave";
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().className, "CUnLockDialog");
  EXPECT_FALSE(loginJournal().contains("CreateZocoreWidget trade"));
  EXPECT_TRUE(CVantro::Instance()->isLocked());

  // The lock is still on, but S2 has no window to ask in. The count of dialogs seen stays at 1
  // from the call before.
  EXPECT_EQ(openTrade("S2", true, 0), nullptr) << "no window there: nothing shown";
  EXPECT_EQ(responder.seen().size(), 1);
}

}  // namespace
}  // namespace vantro_test
