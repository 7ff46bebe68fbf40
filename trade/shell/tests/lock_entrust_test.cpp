// Locking and unlocking windows, and fast orders: nothing is sent, the
// page of the order's direction is filled and its dialog shown.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "common/controls/common_dlg.h"
#include "common/controls/zo_trade_page.h"
#include "common/dialogs/trade_config.h"
#include "testing/dialog_description.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/tradepad_module.h"
#include "trade/shell/unlock_dialog.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

namespace vantro_test {
namespace {

using orvex::testing::DialogResponder;
using orvex::testing::waitUntil;

// Window lock tests; the fixture's TearDown clears a lock that a test leaves behind.
class LockTest : public ShellTest {
 protected:
  // isHidden reads each widget's own flag instead of whether it is on screen, so the check also
  // works for a window that was never shown.
  bool lockedView(CTradeMainWnd* window) const {
    return window->form().stackedWidget->isHidden() && !window->form().locked->isHidden();
  }
};

// Ends the unlock dialog as if the right password was typed.
void acceptUnlock(QDialog* dialog) {
  // A fatal assertion returns from this function, so a dialog of another class is not accepted by
  // mistake.
  ASSERT_NE(qobject_cast<CUnLockDialog*>(dialog), nullptr);
  dialog->accept();
}

// In mode 2 the lock takes the side menu and the hideMenu button away together with the tabs, and
// unlocking brings all of them back once the password dialog is accepted.
TEST_F(LockTest, ModeTwoHidesTabsMenuAndButtonAndSendsNothing) {
  CTradeMainWnd* window = makeWindow("S1", 2);
  EXPECT_EQ(trade.GetConfig()->wtMode, 2);
  EXPECT_TRUE(window->lock());
  EXPECT_TRUE(lockedView(window));
  EXPECT_TRUE(window->form().mainMenu->isHidden());
  EXPECT_TRUE(window->form().hideMenu->isHidden());

  // The answer has to be set before unlock is called, because the dialog runs inside that call.
  DialogResponder responder;
  responder.answer(QDialog::Rejected);
  EXPECT_FALSE(window->unlock()) << "the password is asked in mode 2";
  EXPECT_TRUE(lockedView(window));
  responder.act(acceptUnlock);
  EXPECT_TRUE(window->unlock());
  EXPECT_FALSE(lockedView(window));
  EXPECT_FALSE(window->form().mainMenu->isHidden());
  EXPECT_FALSE(window->form().hideMenu->isHidden());
  // A missing message can't be waited for, so the bus gets 50 ms to deliver a stray one before the
  // list is checked.
  QTest::qWait(50);
  EXPECT_TRUE(commands().isEmpty());
}

TEST_F(LockTest, LockingWhileFloatingDocksBackFirst) {
  // Gives the window a parent layout to float out of and dock back into. If the window dies with
  // the host, the QPointer in owned turns null and TearDown does not delete it twice.
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  CTradeMainWnd* window = makeWindow("S1");
  layout->addWidget(window);
  window->dockOrFloat();
  EXPECT_TRUE(window->lock());
  EXPECT_FALSE(window->isFloating());
  EXPECT_TRUE(lockedView(window));
  EXPECT_FALSE(window->form().mainMenu->isHidden()) << "outside mode 2 the menu stays";
  // No responder is set here: outside mode 2 this unlock succeeds without a dialog.
  EXPECT_TRUE(window->unlock());
  EXPECT_FALSE(lockedView(window));
  // Two messages come from the docking and two from the lock. "wtdll in" ahead of "MainLocked"
  // proves that the window was docked before it was locked.
  ASSERT_TRUE(waitForCommands(4));
  EXPECT_EQ(commands(), (QStringList{"wtdll out", "wtdll in", "MainLocked", "MainUnLocked"}));
}

// Clicks the unlock button of one window and checks both, first with a rejected dialog and then
// with an accepted one.
TEST_F(LockTest, UnlockButtonCancelledLeavesEveryWindowLocked) {
  CTradeMainWnd* first = makeWindow("S1");
  CTradeMainWnd* second = makeWindow("S2");
  CVantro::Instance()->getVantroPrivate()->lockAll();
  DialogResponder responder;
  responder.answer(QDialog::Rejected);
  first->form().unlock->click();
  EXPECT_TRUE(CVantro::Instance()->isLocked());
  EXPECT_TRUE(lockedView(first));
  EXPECT_TRUE(lockedView(second));

  responder.act(acceptUnlock);
  first->form().unlock->click();
  EXPECT_FALSE(CVantro::Instance()->isLocked());
  EXPECT_FALSE(lockedView(first));
  EXPECT_FALSE(lockedView(second)) << "one password unlocks all windows";
  EXPECT_EQ(first->form().unlock->shortcut(), QKeySequence("Alt+U"));
}

// Covers the three outcomes in turn: the shell is not locked, the shell is locked but the id has
// no window, and the shell is locked with a window to ask in. Only the last one needs a responder.
TEST_F(LockTest, FacadeUnlockAsksOnlyWhileLocked) {
  makeWindow("S1");
  EXPECT_FALSE(CVantro::Instance()->showUnlockDialog("S1")) << "not locked: no dialog";
  CVantro::Instance()->getVantroPrivate()->lockAll();
  EXPECT_FALSE(CVantro::Instance()->showUnlockDialog("S9")) << "no window there";
  DialogResponder responder;
  responder.act(acceptUnlock);
  EXPECT_TRUE(CVantro::Instance()->showUnlockDialog("S1"));
  EXPECT_FALSE(CVantro::Instance()->isLocked());
}

// With no tab there is nothing left unlocked, so the answer is true for the empty case.
TEST_F(LockTest, AllLockedOfAWindowWithoutTabs) { EXPECT_TRUE(makeWindow("S1")->allLocked()); }

// Fast order tests. They read the page journal, a text file with one line per call made on a page,
// to see which page was made and with what data.
class EntrustTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    qputenv("ORVEX_PAGE_JOURNAL", temp.filePath("pages.txt").toLocal8Bit());
  }
  void TearDown() override {
    qunsetenv("ORVEX_PAGE_JOURNAL");
    ShellTest::TearDown();
  }
  // A journal that was never written reads as an empty list, so an empty result means that no page
  // was touched.
  QStringList pages() const {
    QFile file(temp.filePath("pages.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  // Turns JSON text into an order; keys left out stay absent, which several tests depend on.
  static QJsonObject order(const char* json) { return QJsonDocument::fromJson(json).object(); }
  // The JSON object of a journal line "<call> <type> <json>".
  static QJsonObject body(const QString& line) {
    // section keeps everything from the third word on, spaces included: the line 'SetElementInfo
    // sdmr {"price": 11}' gives '{"price": 11}'.
    return QJsonDocument::fromJson(line.section(' ', 2).toUtf8()).object();
  }
};

// The first order creates the page and hands over its values with the creation; the second finds
// the page and refills it.
TEST_F(EntrustTest, BuyOrderMakesTheFastBuyPageOnceThenFillsIt) {
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  window->Entrust("Trade", order(R"({"cmd":"Entrust","bs":1,"price":10.5,"vol":100,"fill":true})"));
  CZoTradePage* page = window->fastPage(true);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(window->fastDialog(true)->isVisible());
  EXPECT_EQ(window->fastDialog(true)->centralWidget(), page);
  EXPECT_EQ(window->fastDialog(true)->width(), 236);
  EXPECT_EQ(window->fastDialog(true)->windowTitle(), "闪电买入(普通账户)");
  EXPECT_EQ(page->minimumHeight(), 320);
  // Two lines and no SetElementInfo: the create call already carries the order's price along with
  // the customer and the source.
  QStringList lines = pages();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("create sdmr "));
  EXPECT_EQ(body(lines[0]).value("custid"), "C1");
  EXPECT_EQ(body(lines[0]).value("source"), "fastEntrust");
  EXPECT_EQ(body(lines[0]).value("price"), 10.5);
  EXPECT_EQ(lines[1], "setScreenGroup sdmr S1");

  window->fastDialog(true)->close();
  EXPECT_FALSE(window->fastDialog(true)->isVisible()) << "closing only hides";
  // The second order has no cmd and still goes through. It must add exactly one journal line, a
  // SetElementInfo on the page made before.
  window->Entrust("Trade", order(R"({"bs":1,"price":11})"));
  EXPECT_EQ(window->fastPage(true), page);
  EXPECT_TRUE(window->fastDialog(true)->isVisible());
  lines = pages();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[2].startsWith("SetElementInfo sdmr "));
  EXPECT_EQ(body(lines[2]).value("price"), 11);
  EXPECT_EQ(trade.sends(), 0) << "the shell sends no order";
}

// bs picks the page: 1 is the buy page sdmr, 0 is the sell page sdmc, and a missing value counts
// as 0.
TEST_F(EntrustTest, DirectionComesFromBs) {
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  window->showFastEntrust(order(R"({"bs":1})"));
  window->showFastEntrust(order(R"({"price":9})"));
  EXPECT_TRUE(window->fastDialog(true)->isVisible());
  EXPECT_TRUE(window->fastDialog(false)->isVisible()) << "no bs is a sell, beside the buy";
  EXPECT_EQ(window->fastDialog(false)->windowTitle(), "闪电卖出(普通账户)");
  EXPECT_NE(window->fastPage(false), nullptr);
  // The value 2 fits neither direction and leaves no trace in the journal. The text "1" is not a
  // JSON number, so it falls back to 0 and refills the sell page made above. The create lines
  // therefore stay at two, one for each direction.
  window->showFastEntrust(order(R"({"bs":2})"));
  window->showFastEntrust(order(R"({"bs":"1"})"));
  EXPECT_EQ(pages().filter("create").size(), 2) << "other values show nothing";
  EXPECT_TRUE(pages().last().startsWith("SetElementInfo sdmc ")) << "a text bs reads as 0";
}

// Two ways to have no ordinary account: a session whose fund id is empty, and a current customer
// whose session is gone. Both end in the same message, and no page is made.
TEST_F(EntrustTest, CustomerWithoutOrdinaryAccountIsTold) {
  logIn("C1", "");  // credit only
  CTradeMainWnd* window = makeWindow("S1");
  DialogResponder responder;
  QString text;
  // Runs while the message box is open, so the text is copied out before accept ends the dialog.
  responder.act([&](QDialog* dialog) {
    const orvex::testing::DialogDescription seen = orvex::testing::describeDialog(dialog);
    EXPECT_EQ(seen.className, "CMessageBox");
    EXPECT_EQ(seen.title, "提示");
    text = seen.text;
    dialog->accept();
  });
  window->showFastEntrust(order(R"({"bs":1})"));
  EXPECT_EQ(text, "请登录普通交易账号");
  EXPECT_EQ(window->fastPage(true), nullptr);
  EXPECT_FALSE(window->fastDialog(true)->isVisible());

  logIn("C2");
  window->addAccount("C2");
  window->removeAccount("C2");  // current, logged out: no session
  // The added word tells the second message from the first; without it, text left over from the
  // first box would satisfy the check.
  responder.act([&](QDialog* dialog) {
    text = orvex::testing::describeDialog(dialog).text + " again";
    dialog->accept();
  });
  window->showFastEntrust(order(R"({"bs":0})"));
  EXPECT_EQ(text, "请登录普通交易账号 again");
  EXPECT_TRUE(pages().isEmpty());
}

TEST_F(EntrustTest, WindowThatNeverHadAnAccountAsksForALogin) {
  CTradeMainWnd* window = makeWindow("S1");
  window->Entrust("Trade", order(R"({"bs":1})"));
  EXPECT_EQ(loginJournal(), (QStringList{"CreateZocoreWidget trade", "shown"}));
  EXPECT_EQ(window->fastPage(true), nullptr);
  EXPECT_TRUE(pages().isEmpty());
}

// A failed load must not be remembered: the same order works as soon as the application folder
// holds the plug-ins again.
TEST_F(EntrustTest, NoPageFromTheLoaderShowsNoDialogAndAsksAgainNextTime) {
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  // Comes before the folder is switched, so that a module loaded earlier can't supply the page.
  CTradepadModule::Instance()->Cleanup();
  qputenv("ORVEX_APPDIR", temp.path().toLocal8Bit());  // no plug-ins there
  window->showFastEntrust(order(R"({"bs":1})"));
  EXPECT_EQ(window->fastPage(true), nullptr);
  EXPECT_FALSE(window->fastDialog(true)->isVisible());
  qputenv("ORVEX_APPDIR", TRADE_MODULE_APP);
  window->showFastEntrust(order(R"({"bs":1})"));
  EXPECT_NE(window->fastPage(true), nullptr);
  EXPECT_TRUE(window->fastDialog(true)->isVisible());
}

// One bus message is handled twice, by the window and by the shell. The journal then holds create,
// setScreenGroup and one SetElementInfo, and a second create would mean that the two made separate
// pages.
TEST_F(EntrustTest, QuickOrderOnTheBusReachesTheWindowAndTheShell) {
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  sendGlobal("Trade", R"({"cmd":"Entrust","bs":1,"screenId":"S1","fill":true})");
  EXPECT_TRUE(waitUntil([&] { return pages().size() >= 3; }));
  // The wait above ends at the third line; this pause lets a surplus fourth one arrive before the
  // exact count is checked.
  QTest::qWait(50);
  const QStringList lines = pages();
  ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].startsWith("create sdmr "));
  EXPECT_TRUE(lines[2].startsWith("SetElementInfo sdmr ")) << "the same order, once more, same page";
  EXPECT_TRUE(window->fastDialog(true)->isVisible());
  EXPECT_EQ(trade.sends(), 0);
}

}  // namespace
}  // namespace vantro_test
