// The side menu: its buttons by window mode, the account pop-up, the
// settings plug-in loaded from the application folder, hover images and
// the window commands.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTranslator>

#include "common/controls/common_dlg.h"
#include "common/dialogs/trade_config.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/shell/main_menu.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/trade_tab.h"
#include "trade/shell/vantro.h"

namespace vantro_test {
namespace {

using orvex::testing::waitUntil;

// QIcon has no comparison of its own, so icons are compared by their pixels, drawn at the 32 x 32
// the buttons use.
QImage iconImage(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }
// A name without a resource gives a null image, which the check for the sel_ images makes use of.
QImage resourceImage(const QString& name) {
  return iconImage(QIcon(QStringLiteral(":/images/images/%1.png").arg(name)));
}

// Tests of the menu alone and inside a window; both kinds need the fixture's trader, because the
// menu reads the window mode from its configuration.
class MainMenuTest : public ShellTest {
 protected:
  // A test can end with the account pop-up still open, also after a failed assertion. It is closed
  // here, before the base class deletes the window that holds the menu.
  void TearDown() override {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<QMenu*>(widget)) widget->close();
    QCoreApplication::processEvents();
    ShellTest::TearDown();
  }
  // Buttons the column shows (not hidden on purpose), top to bottom.
  static QStringList shownButtons(const MainMenu* menu) {
    // findChildren follows the order of creation, which equals the order on screen because the
    // form creates and adds the buttons in one loop. isHidden is used since isVisible would be
    // false for each button of a menu that was not shown.
    QStringList names;
    for (QToolButton* button : menu->findChildren<QToolButton*>())
      if (!button->isHidden()) names << button->objectName();
    return names;
  }
  QList<CCommonDlg*> settingsDialogs(MainMenu* menu) const { return menu->findChildren<CCommonDlg*>(); }
};

// Mode 2 drops split and min, so 8 - 2 = 6 buttons remain; modes 0 and 3 keep all eight.
TEST_F(MainMenuTest, ModeTwoHidesFloatAndShrink) {
  struct Case {
    int mode;
    int shown;
  } cases[] = {{0, 8}, {2, 6}, {3, 8}};
  for (const Case& c : cases) {
    // Has to be set before the menu is built, as no later call in the loop applies the mode.
    trade.GetConfig()->wtMode = c.mode;
    MainMenu menu;
    EXPECT_EQ(shownButtons(&menu).size(), c.shown) << c.mode;
    EXPECT_EQ(menu.form().split->isHidden(), c.mode == 2);
    EXPECT_EQ(menu.form().min->isHidden(), c.mode == 2);
  }
  trade.GetConfig()->wtMode = 0;
}

TEST_F(MainMenuTest, ButtonsTextsAndImages) {
  MainMenu menu;
  const Ui_MainMenu& ui = menu.form();
  EXPECT_EQ(shownButtons(&menu),
            (QStringList{"user", "refresh", "setting", "min", "split", "lock", "login", "logout"}));
  const QStringList texts{"", "刷新", "设置", "最小化", "独立交易", "锁屏", "添加账户", "退出"};
  // Some image names differ from the button names: split uses "trader", login uses "add_account"
  // and logout uses "quit". The three lists share the index i.
  const QStringList images{"menu_user", "menu_refresh", "setting", "min", "trader", "lock", "add_account", "quit"};
  QToolButton* buttons[] = {ui.user, ui.refresh, ui.setting, ui.min, ui.split, ui.lock, ui.login, ui.logout};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(buttons[i]->text(), texts[i]);
    EXPECT_EQ(buttons[i]->minimumSize(), QSize(95, 45));
    EXPECT_EQ(buttons[i]->maximumSize(), QSize(95, 45));
    EXPECT_EQ(buttons[i]->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(iconImage(buttons[i]->icon()), resourceImage(images[i])) << images[i].toStdString();
    // Each image needs a sel_ twin for the hover state; a missing one would show up as a blank
    // icon under the mouse.
    EXPECT_FALSE(resourceImage("sel_" + images[i]).isNull());
  }
  EXPECT_EQ(menu.size(), QSize(200, 555));
  EXPECT_EQ(menu.windowTitle(), "MainMenu");
}

// The enter and leave events are sent straight to the button, so the test does not depend on the
// real mouse position.
TEST_F(MainMenuTest, HoverSwapsTheImageAndTheClickStillWorks) {
  CTradeMainWnd* window = makeWindow("S1");
  const MainMenu* menu = window->form().mainMenu;
  QToolButton* lock = menu->form().lock;
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(lock, &enter);
  EXPECT_EQ(iconImage(lock->icon()), resourceImage("sel_lock"));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(lock, &leave);
  EXPECT_EQ(iconImage(lock->icon()), resourceImage("lock"));
  // Comes after the hover events to show that handling them does not swallow the click.
  lock->click();
  EXPECT_TRUE(CVantro::Instance()->isLocked()) << "lock locks every window";
}

// The name is padded to 6 characters: 4 spaces and 2 characters for the first case, while the 7
// characters of the second stay whole. The branch then ends 16 characters further on: 6 + 10, 15 +
// 1 and 14 + 2 in the three cases. An empty credit id still leaves its separating space at the
// end.
TEST_F(MainMenuTest, AccountRowsArePaddedOnTheLeftAndNeverCut) {
  const QString branch = "一二三四五六七八九十";
  struct Case {
    QString name, branch, fund, credit, row;
  } cases[] = {
      {"张三", branch, "123", "", "    张三      " + branch + " 123 "},
      {"欧阳娜娜娜娜娜", "b", "1", "2", "欧阳娜娜娜娜娜" + QString(15, ' ') + "b 1 2"},
      {"%1", "%2", "%3", "", "    %1" + QString(14, ' ') + "%2 %3 "},
  };
  // The last case has place markers as its values. They must come out literally, which chained
  // QString::arg calls would not guarantee.
  for (const Case& c : cases) EXPECT_EQ(MainMenu::accountRow(c.name, c.branch, c.fund, c.credit), c.row);
}

// Opens the pop-up twice, with three accounts and with none, and checks its rows, its position and
// what choosing a row does.
TEST_F(MainMenuTest, AccountPopUpListsAccountsInLoginOrderWithTheCurrentActive) {
  for (const char* id : {"C1", "C2", "C3"}) logIn(id);
  // Gives the row of C2 a fourth field, so the credit id is checked as well.
  trade.GetSession("C2")->GetUserInfo()->credit_fundid = "510002";
  CTradeMainWnd* window = makeWindow("S1");
  window->setGeometry(300, 20, 400, 500);  // room for the pop-up on its left
  window->show();
  MainMenu* menu = window->form().mainMenu;
  ASSERT_TRUE(window->showAccount("C2"));
  menu->showAccountList();
  QMenu* popup = menu->findChild<QMenu*>();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->actions().size(), 3);
  // C2 logged in second, so it has index 1. The 11 spaces and the 5 characters of the branch make
  // up the 16 of accountRow.
  EXPECT_EQ(popup->actions()[1]->text(), "    张三" + QString(11, ' ') + "上海营业部 310001 510002");
  EXPECT_EQ(popup->activeAction(), popup->actions()[1]);
  EXPECT_TRUE(popup->testAttribute(Qt::WA_DeleteOnClose));
  // pos is relative to the scroll area's content. It can be mapped from the menu because the form
  // has no margins or frame and nothing is scrolled.
  const QPoint user = menu->mapToGlobal(menu->form().user->pos());
  // QRect::right is the last column inside the rectangle, so one more is the first column outside
  // it, where the button has to begin.
  EXPECT_EQ(popup->geometry().right() + 1, user.x()) << "left of the menu";
  EXPECT_EQ(popup->geometry().top(), user.y());
  popup->actions()[2]->trigger();
  EXPECT_EQ(window->getCurrentCustid(), "C3");
  EXPECT_EQ(window->form().stackedWidget->currentWidget(), window->getTradeTab("C3"));
  popup->close();

  // With every account logged out the pop-up still opens, with no rows and no active one.
  for (const char* id : {"C1", "C2", "C3"}) trade.logout(id);
  menu->showAccountList();
  // The pop-up closed above may still be a child waiting for its deletion, so the last one in the
  // list is the new one.
  QList<QMenu*> popups = menu->findChildren<QMenu*>();
  ASSERT_FALSE(popups.isEmpty());
  EXPECT_TRUE(popups.last()->actions().isEmpty());
  EXPECT_EQ(popups.last()->activeAction(), nullptr);
}

// Two application folders that give no usable plug-in must end the same way, with one log line and
// no dialog.
TEST_F(MainMenuTest, SettingsWithoutThePlugInOnlyWritesItsLine) {
  CTradeMainWnd* window = makeWindow("S1");
  MainMenu* menu = window->form().mainMenu;
  for (const char* folder : {TRADE_MODULE_APP, ORVEX_TEST_DIR "/deal_setup_broken"}) {
    qputenv("ORVEX_APPDIR", folder);
    // Made anew for each folder, so the line written for the first can't satisfy the check for the
    // second.
    orvex::testing::LogCapture log;
    menu->form().setting->click();
    EXPECT_TRUE(log.contains("open DealSetup.dll failed")) << folder;
    EXPECT_TRUE(settingsDialogs(menu).isEmpty()) << folder;
  }
}

// Two rounds show that the dialog and its widget are built again on each click and that nothing
// stays behind after closing.
TEST_F(MainMenuTest, SettingsOpensTheModalDialogWithANewWidgetEachTime) {
  CTradeMainWnd* window = makeWindow("S1");
  MainMenu* menu = window->form().mainMenu;
  qputenv("ORVEX_APPDIR", ORVEX_TEST_DIR "/deal_setup_app");
  QString first;
  for (int round = 0; round < 2; ++round) {
    menu->form().setting->click();
    QList<CCommonDlg*> dialogs = settingsDialogs(menu);
    ASSERT_EQ(dialogs.size(), 1);
    // Turns null when the dialog is deleted, which the last check of the round relies on.
    QPointer<CCommonDlg> dialog = dialogs.first();
    EXPECT_EQ(dialog->size(), QSize(660, 660));
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    EXPECT_EQ(dialog->windowTitle(), "参数设置");
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_NE(dialog->centralWidget(), nullptr);
    EXPECT_EQ(dialog->centralWidget()->objectName(), "dealSetupStandin");
    // The inner cast matters: a base class part can lie at another address than the whole object,
    // and a void pointer is compared without adjustment.
    EXPECT_EQ(dialog->centralWidget()->property("trader").value<void*>(), static_cast<void*>(static_cast<QelmTrade::ITrade*>(&trade)));
    const QString text = qobject_cast<QLabel*>(dialog->centralWidget())->text();
    // In the first round this just asks for a text that isn't empty; in the second it compares
    // with the widget of the first.
    EXPECT_NE(text, first) << "a new widget";
    first = text;
    // Closing merely schedules the deletion. Without the flush below, the second round could find
    // two dialogs where it expects one.
    EXPECT_TRUE(dialog->close());
    // As the event loop does for a close outside any event.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "deleted on close";
  }
}

// Walks through the menu's buttons in one window with two accounts. The steps build on each other,
// as the refresh count and the account current at logout depend on what was shown before.
TEST_F(MainMenuTest, WindowCommands) {
  logIn("C1");
  logIn("C2");
  // Written before the window is made, so that its account tabs hold a ptmr page whose refreshes
  // the journal can count.
  writeTradepad(R"({"tabs":[{"title":"t","funcid":"0"}],"t":[
      {"title":"a","client":{"object":"widget","module":"stock","type":"ptmr"}}]})");
  CTradeMainWnd* window = makeWindow("S1");
  MainMenu* menu = window->form().mainMenu;
  EXPECT_EQ(menu->form().user->text(), "张三");
  EXPECT_EQ(menu->form().user->toolTip(), "张三");
  // C9 never logged in, so there is no name to show and the button keeps the previous one.
  menu->setCurrentAccount("C9");
  EXPECT_EQ(menu->form().user->text(), "张三") << "no session: unchanged";
  EXPECT_EQ(menu->form().user->font().pointSize(), 14) << "a short name keeps the menu's size";

  // A long name is shown whole in a smaller font, never elided.
  trade.GetSession("C2")->GetUserInfo()->custname = "多营业部客户";
  menu->setCurrentAccount("C2");
  QToolButton* user = menu->form().user;
  EXPECT_EQ(user->text(), "多营业部客户");
  // The size must lie between 9 and 13 points, and the next check measures the whole name in that
  // font against the button's width.
  EXPECT_LT(user->font().pointSize(), 14);
  EXPECT_GE(user->font().pointSize(), 9);
  EXPECT_LE(QFontMetrics(user->font()).horizontalAdvance(user->text()), user->width() - 6);
  // Going back to a short name restores 14 points, so shrinking starts from the menu's size and
  // does not add up.
  menu->setCurrentAccount("C1");
  EXPECT_EQ(user->font().pointSize(), 14);

  // Makes C1 current again, because both refresh and the logout further down act on the current
  // account.
  window->showAccount("C1");
  menu->form().refresh->click();
  EXPECT_EQ(pageCalls("RefreshFormInfo ptmr"), 3) << "two tabs shown once each, then the refresh";

  // True stands for a floating window, where the button offers to merge it back; false offers to
  // float it.
  menu->setDlText(true);
  EXPECT_EQ(menu->form().split->text(), "融合交易");
  menu->setDlText(false);
  EXPECT_EQ(menu->form().split->text(), "独立交易");

  menu->form().min->click();
  // This is the window's own min widget, not the menu button of the same name; it appears once the
  // window is minimised.
  EXPECT_FALSE(window->form().min->isHidden());

  orvex::testing::LogCapture log;
  menu->form().logout->click();
  EXPECT_TRUE(log.contains("MainMenu::logout(): C1"));
  // No responder is set, so a question would be left unanswered. After the logout both the tab and
  // the session of C1 are gone, and the window moves on to C2.
  EXPECT_EQ(window->getTradeTab("C1"), nullptr) << "no question asked";
  EXPECT_EQ(trade.GetSession("C1"), nullptr);
  EXPECT_EQ(window->getCurrentCustid(), "C2");
}

// The journal shows that the button reached the login library and that its dialog was shown; the
// login itself is not accepted here.
TEST_F(MainMenuTest, AddAccountRunsTheLoginForTheWindow) {
  logIn("C1");
  CTradeMainWnd* window = makeWindow("S1");
  window->form().mainMenu->form().login->click();
  EXPECT_EQ(loginJournal(), (QStringList{"CreateZocoreWidget trade", "shown"}));
}

// Checks seven buttons and leaves out user, whose text is a customer's name. The floating text is
// what split shows after setDlText(true).
TEST_F(MainMenuTest, EnglishAndTraditionalTexts) {
  struct Case {
    const char* catalogue;
    QStringList texts;
    QString floating;
  } cases[] = {
      {":/QM/en_US/vantro_shell.qm", {"Refresh", "Settings", "Minimize", "Float", "Lock", "Add Account", "Exit"},
       "Restore"},
      {":/QM/zh_TW/vantro_shell.qm", {"刷新", "設置", "最小化", "獨立交易", "鎖屏", "添加賬戶", "退出"}, "融合交易"},
  };
  for (const Case& c : cases) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(c.catalogue)) << c.catalogue;
    // Must come before the menu is built, which is when it takes its texts.
    QCoreApplication::installTranslator(&translator);
    MainMenu menu;
    const Ui_MainMenu& ui = menu.form();
    EXPECT_EQ((QStringList{ui.refresh->text(), ui.setting->text(), ui.min->text(), ui.split->text(),
                           ui.lock->text(), ui.login->text(), ui.logout->text()}),
              c.texts)
        << c.catalogue;
    menu.setDlText(true);
    EXPECT_EQ(menu.form().split->text(), c.floating);
    QCoreApplication::removeTranslator(&translator);
  }
}

}  // namespace
}  // namespace vantro_test
