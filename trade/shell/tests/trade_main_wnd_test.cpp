// The trade main window: account tabs, the host's messages, floating and
// docking, shrinking and closing, the side-menu button and the key filter.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/controls/common_dlg.h"
#include "common/dialogs/trade_config.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/vantro.h"
#include "trade/shell/vantro_private.h"

namespace vantro_test {
namespace {

using orvex::testing::waitUntil;

class TradeMainWndTest : public ShellTest {
 protected:
  QStringList tabOrder(CTradeMainWnd* window) const {
    QStringList ids;
    for (int i = 0; i < window->form().stackedWidget->count(); ++i)
      ids << qobject_cast<CTradeTab*>(window->form().stackedWidget->widget(i))->custid();
    return ids;
  }
  // The window embedded in a host area with a layout, as the host does.
  CTradeMainWnd* embedded(QWidget& host) {
    auto* layout = new QVBoxLayout(&host);
    CTradeMainWnd* window = makeWindow("S1");
    layout->addWidget(window);
    host.show();
    return window;
  }
  // Waits for the commands to settle and gives them.
  QStringList settled(int n) const {
    EXPECT_TRUE(waitForCommands(n));
    QTest::qWait(30);
    return commands();
  }
};

TEST_F(TradeMainWndTest, AccountsOfTheTraderBecomeTabsInListOrder) {
  for (const char* id : {"C1", "C2", "C3"}) logIn(id);
  CTradeMainWnd* window = makeWindow("S1");
  EXPECT_EQ(tabOrder(window), (QStringList{"C1", "C2", "C3"}));
  EXPECT_EQ(settled(4), (QStringList{"AlreadyRun", "add C1", "add C2", "add C3"}));
  EXPECT_EQ(window->form().stackedWidget->currentWidget(), window->getTradeTab("C1"));
  EXPECT_EQ(window->getCurrentCustid(), "C3");
  EXPECT_EQ(window->form().mainMenu->currentAccount(), "C3");

  EXPECT_FALSE(window->addAccount("C2"));
  EXPECT_EQ(window->form().mainMenu->currentAccount(), "C2") << "the menu is told all the same";
  EXPECT_EQ(window->getCurrentCustid(), "C3");
  QTest::qWait(50);
  EXPECT_EQ(commands().size(), 4) << "nothing sent for a tab that exists";
}

TEST_F(TradeMainWndTest, WithoutAccountsTheWindowStartsEmptyWithANullCustomer) {
  CTradeMainWnd* window = makeWindow("S1");
  EXPECT_EQ(window->form().stackedWidget->count(), 0);
  EXPECT_TRUE(window->getCurrentCustid().isNull());
  EXPECT_EQ(window->getTradeTab("C9"), nullptr);
  EXPECT_TRUE(window->addAccount("C9")) << "a lookup leaves the tabs unchanged";
}

TEST_F(TradeMainWndTest, RemovingTabsShowsTheReplacementAndLogsOut) {
  for (const char* id : {"C1", "C2", "C3"}) logIn(id);
  CTradeMainWnd* window = makeWindow("S1");
  ASSERT_TRUE(window->showAccount("C2"));
  EXPECT_FALSE(window->showAccount("C9"));
  EXPECT_FALSE(window->removeAccount("C9"));

  ASSERT_TRUE(window->removeAccount("C2"));
  EXPECT_EQ(trade.GetSession("C2"), nullptr) << "logged out";
  EXPECT_EQ(window->form().stackedWidget->currentWidget(), window->getTradeTab("C3"));
  EXPECT_EQ(window->getCurrentCustid(), "C3");

  ASSERT_TRUE(window->removeAccount("C3"));
  EXPECT_EQ(window->getCurrentCustid(), "C1") << "the one before, when the last went";
  ASSERT_TRUE(window->removeAccount("C1"));
  EXPECT_EQ(window->form().stackedWidget->currentWidget(), nullptr);
  EXPECT_EQ(window->getCurrentCustid(), "C1") << "the current id stays";
  EXPECT_TRUE(trade.GetAccountsList().isEmpty());
}

TEST_F(TradeMainWndTest, UserLoginAddsTheAccount) {
  CTradeMainWnd* window = makeWindow("S1");
  logIn("C5");
  sendGlobal("USERLOGIN", R"({"custid":"C5","fundId":"310001"})");
  EXPECT_TRUE(waitUntil([&] { return window->getTradeTab("C5") != nullptr; }));
  EXPECT_EQ(settled(2), (QStringList{"AlreadyRun", "add C5"}));
}

TEST_F(TradeMainWndTest, UserLoginWhileLockedAddsTheTabThenAsksThePassword) {
  CTradeMainWnd* window = makeWindow("S1");
  CVantro::Instance()->getVantroPrivate()->lockAll();
  orvex::testing::DialogResponder responder;
  responder.answer(QDialog::Rejected);
  logIn("C5");
  sendGlobal("USERLOGIN", R"({"custid":"C5"})");
  EXPECT_TRUE(waitUntil([&] { return responder.seen().size() == 1; }));
  EXPECT_EQ(responder.seen().first().className, "CUnLockDialog");
  EXPECT_NE(window->getTradeTab("C5"), nullptr) << "cancelling undoes nothing";
  EXPECT_TRUE(CVantro::Instance()->isLocked());
}

TEST_F(TradeMainWndTest, ShowTradeRestoresAShrunkWindow) {
  CTradeMainWnd* window = makeWindow("S1");
  EXPECT_TRUE(window->minWindows());
  EXPECT_FALSE(window->form().min->isHidden());
  observer->endpoint().sendMessage("S1", "Trade", R"({"cmd":"showTrade"})");
  EXPECT_TRUE(waitUntil([&] { return window->form().min->isHidden(); }));
  EXPECT_EQ(settled(2), (QStringList{"MainMin", "MainMax"}));
}

TEST_F(TradeMainWndTest, SwitchWidgetGoesToTheShownTab) {
  writeTradepad(R"({"tabs":[{"title":"t","funcid":"0"}],"t":[
      {"title":"a","client":{"object":"widget","module":"stock","type":"ptmr"}},
      {"title":"b","client":{"object":"widget","module":"stock","type":"cd"}}]})");
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  CTradeTab* tab = window->getTradeTab("C1");
  observer->endpoint().sendMessage(
      "S1", "Trade", R"({"cmd":"switchWidget","funcid":"0","client_id":"stock:cd","json_cmd":"600000"})");
  EXPECT_TRUE(waitUntil([&] { return pageCalls("TradeInputValue cd 600000") == 1; }));
  ASSERT_NE(tab->currentMenuItem(), nullptr);
  EXPECT_EQ(tab->currentMenuItem()->text(0), "b");
}

TEST_F(TradeMainWndTest, FloatingOutAndDockingBack) {
  QWidget host;
  CTradeMainWnd* window = embedded(host);
  QSignalSpy texts(window, &CTradeMainWnd::setText);
  EXPECT_TRUE(window->dockOrFloat());
  QPointer<CCommonDlg> frame = window->frameDialog();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->parentWidget(), &host);
  EXPECT_EQ(frame->size(), QSize(1000, 420));
  EXPECT_EQ(frame->windowTitle(), "Kervona交易");
  EXPECT_EQ(window->mode(), 2);
  EXPECT_EQ(window->form().mainMenu->form().split->text(), "融合交易");

  EXPECT_FALSE(window->dockOrFloat());
  EXPECT_EQ(window->parentWidget(), &host);
  EXPECT_GE(host.layout()->indexOf(window), 0) << "back in the layout it floated out of";
  EXPECT_EQ(window->mode(), 0);
  EXPECT_EQ(window->form().mainMenu->form().split->text(), "独立交易");
  EXPECT_EQ(settled(2), (QStringList{"wtdll out", "wtdll in"}));
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0][0].toBool());
  EXPECT_FALSE(texts[1][0].toBool());
  EXPECT_TRUE(waitUntil([&] { return frame.isNull(); })) << "the frame dialog goes";
}

// A page made on its own with its font set and a label that only inherits
// it, shown in the window under a style sheet as the skin gives the host's
// windows one: the label keeps the page's font while floating and after
// docking back, and a font set on a widget of its own stays too.
TEST_F(TradeMainWndTest, FloatingOutAndDockingBackKeepTheFontsThePagesShow) {
  const QString sheet = QStringLiteral("QLabel { color: #D0D4DC; } QDialog { background-color: #1B1D23; }");
  QWidget host;
  host.setStyleSheet(sheet);
  CTradeMainWnd* window = embedded(host);
  window->setStyleSheet(sheet);
  auto* page = new QWidget;
  page->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 17));
  auto* inherited = new QLabel(QStringLiteral("持仓"), page);
  auto* own = new QLabel(QStringLiteral("查询结果"), page);
  own->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 13, QFont::Bold));
  window->form().stackedWidget->addWidget(page);
  window->form().stackedWidget->setCurrentWidget(page);
  QTest::qWait(20);
  const std::string docked = inherited->font().toString().toStdString();
  const std::string bold = own->font().toString().toStdString();
  ASSERT_EQ(inherited->font().pointSize(), 17);
  ASSERT_NE(QApplication::font().pointSize(), 17);

  window->dockOrFloat();
  ASSERT_TRUE(window->frameDialog());
  QTest::qWait(20);
  EXPECT_EQ(inherited->font().toString().toStdString(), docked) << "floating";
  EXPECT_EQ(own->font().toString().toStdString(), bold) << "floating";
  window->dockOrFloat();
  QTest::qWait(20);
  EXPECT_EQ(inherited->font().toString().toStdString(), docked) << "docked back";
  EXPECT_EQ(own->font().toString().toStdString(), bold) << "docked back";
  // A second round trip as the first.
  window->dockOrFloat();
  window->dockOrFloat();
  EXPECT_EQ(inherited->font().toString().toStdString(), docked) << "docked back again";
  EXPECT_EQ(settled(4), (QStringList{"wtdll out", "wtdll in", "wtdll out", "wtdll in"}));
}

TEST_F(TradeMainWndTest, ClosingTheFrameDialogDocksBackAndShrinks) {
  QWidget host;
  CTradeMainWnd* window = embedded(host);
  QSignalSpy texts(window, &CTradeMainWnd::setText);
  window->dockOrFloat();
  QPointer<CCommonDlg> frame = window->frameDialog();
  ASSERT_TRUE(frame);
  frame->close();
  EXPECT_FALSE(window->isFloating());
  EXPECT_EQ(window->parentWidget(), &host);
  EXPECT_FALSE(window->form().min->isHidden());
  EXPECT_EQ(settled(3), (QStringList{"wtdll out", "wtdll in", "MainMin"}));
  ASSERT_EQ(texts.size(), 3);
  EXPECT_FALSE(texts[1][0].toBool());
  EXPECT_FALSE(texts[2][0].toBool());
  EXPECT_TRUE(waitUntil([&] { return frame.isNull(); }));
}

TEST_F(TradeMainWndTest, ShrinkingAndClosingWhileFloatingDockFirst) {
  QWidget host;
  CTradeMainWnd* window = embedded(host);
  window->dockOrFloat();
  EXPECT_TRUE(window->minWindows());
  EXPECT_FALSE(window->isFloating());
  window->dockOrFloat();
  window->close();
  EXPECT_FALSE(window->isFloating());
  EXPECT_EQ(settled(6), (QStringList{"wtdll out", "wtdll in", "MainMin", "wtdll out", "wtdll in",
                                     "MainClose"}));
}

TEST_F(TradeMainWndTest, FloatingWithoutAParentDoesNothing) {
  CTradeMainWnd* window = makeWindow("S1");
  EXPECT_FALSE(window->dockOrFloat());
  EXPECT_FALSE(window->isFloating());
  EXPECT_EQ(window->parentWidget(), nullptr);
  QTest::qWait(50);
  EXPECT_TRUE(commands().isEmpty());
}

TEST_F(TradeMainWndTest, MenuButtonTogglesTheSideMenu) {
  CTradeMainWnd* window = makeWindow("S1");
  EXPECT_FALSE(window->form().mainMenu->isHidden());
  window->showMenu();
  EXPECT_TRUE(window->form().mainMenu->isHidden());
  window->showMenu();
  EXPECT_FALSE(window->form().mainMenu->isHidden());
  EXPECT_EQ(window->form().hideMenu->width(), 8);
}

TEST_F(TradeMainWndTest, KeyFilterRefreshesOnF5AndLeavesOtherKeys) {
  writeTradepad(R"({"tabs":[{"title":"t","funcid":"0"}],"t":[
      {"title":"a","client":{"object":"widget","module":"stock","type":"ptmr"}}]})");
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  CTradeTab* tab = window->getTradeTab("C1");
  auto* field = new QLineEdit(tab);
  field->setProperty("InputType", 1);
  window->show();
  QApplication::setActiveWindow(window);
  field->setFocus();
  ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow() && QApplication::focusWidget() == field; }));

  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool consumed;
    int refreshes;
  } cases[] = {
      {Qt::Key_F5, Qt::NoModifier, "", true, 2},
      {Qt::Key_Shift, Qt::ShiftModifier, "", false, 2},
      {Qt::Key_5, Qt::NoModifier, "5", false, 2},   // the field takes digits
      {Qt::Key_A, Qt::NoModifier, "a", false, 2},   // no shortcut for it
      {Qt::Key_F5, Qt::NoModifier, "", true, 3},
  };
  for (const Case& c : cases) {
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(window->eventFilter(window, &press), c.consumed) << c.key;
    EXPECT_EQ(pageCalls("RefreshFormInfo ptmr"), c.refreshes) << c.key;
  }
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier);
  EXPECT_FALSE(window->eventFilter(window, &release));

  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(waitUntil([&] { return !window->isActiveWindow(); }));
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  EXPECT_FALSE(window->eventFilter(window, &f5)) << "another window is active";
  EXPECT_EQ(pageCalls("RefreshFormInfo ptmr"), 3);
}

}  // namespace
}  // namespace vantro_test
