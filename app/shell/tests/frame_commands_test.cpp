// Menus and commands of the main frame, and what it does with the bus
// messages of its screen group: the navigation built from the menu tree,
// the command dispatcher, views, dialogs, the trade pad and lock commands,
// and the "OpenDialog" service.
#include <gtest/gtest.h>

#include <utility>

#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>

#include <atomic>
#include <thread>

#include "app/shell/about_dlg.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/pop_msg_dlg.h"
#include "app/shell/service_dialogs.h"
#include "app/shell/tests/frame_fixture.h"
#include "app/shell/web_pages.h"
#include "app/views/layout_implement.h"
#include "app/views/layout_view.h"
#include "app/views/tests/view_fixture.h"
#include "quote/facade/address_records.h"
#include "quote/facade/widgets/switch_ex.h"
#include "bus/bus_settings.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using orvex::testing::BusObserver;
using orvex::testing::DialogResponder;
using orvex::testing::LogCapture;
using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

// Two levels under "行情" (with a third below "板块"), a top-level view,
// a web function, the trade side; "个股" is selected at load.
const QByteArray kAddr = R"(<config><menu title="root" sel="2">
  <item title="行情" cmd="cmd:1,6,14,1">
    <item title="沪深" cmd="cmd:1,6,14,1"/>
    <item separator="1"/>
    <item title="自选" cmd="cmd:1,9002,14,1" image="zx" active="zx_on"/>
    <item title="板块" cmd="cmd:1,30"><item title="行业" cmd="cmd:1,32"/></item>
  </item>
  <item title="个股" cmd="cmd:2,502"/>
  <item separator="1"/>
  <item title="资讯" cmd="web"/>
  <item title="交易" cmd="trade" faraway="1"/>
</menu>
<web><url title="资讯" web="https://news.test/a" open="1"/>
<url title="研报" web="https://news.test/b" open="0"/>
<url title="F10" web="https://f10.test/"/></web><rights/><special/></config>)";

class Commands : public frametest::FrameFixture {
 protected:
  void SetUp() override {
    writeApp("config/addr.xml", kAddr);
    FrameFixture::SetUp();
    setPopupWebOpener([this](QWidget*, const QUrl& url, const QString& title, int w, int h) {
      popups << QStringLiteral("%1 %2x%3 '%4'").arg(url.toString()).arg(w).arg(h).arg(title);
    });
  }
  void TearDown() override {
    setPopupWebOpener({});
    CMainFrame::m_pfn_WT_FUNC_MAINWND = nullptr;
    CMainFrame::m_bTradeLocked = false;
    FrameFixture::TearDown();
  }
  static Orvex::MenuItemConfig* node(std::initializer_list<int> path) {
    Orvex::MenuItemConfig* n = g_config->getMenuConfig();
    for (int i : path) n = n->children.at(i);
    return n;
  }
  static Orvex::CSwitchEx* topBar(CMainFrame& frame) {
    return frame.findChild<Orvex::CSwitchEx*>("topNavigate");
  }
  static Orvex::CSwitchEx* subBar(CMainFrame& frame) {
    return qobject_cast<Orvex::CSwitchEx*>(frame.client()->sub_navigate->currentWidget());
  }
  // A market view of the recording views, activated as the container does.
  static QWidget* marketView(CMainFrame& frame, int type, int param1) {
    auto* view = new QWidget;
    view->setProperty("viewType", type);
    view->setProperty("param1", param1);
    frame.viewCreated(view, false);
    frame.viewActivated(view);
    return view;
  }

  QStringList popups;
};

}  // namespace

TEST(MenuCommand, ParsesFromAZeroCommandAndRefusesSixNumbers) {
  Orvex::ViewCommand command;
  EXPECT_TRUE(parseMenuViewCommand("CMD:1,2,3", command));
  EXPECT_EQ(command, (Orvex::ViewCommand{1, 2, 3, 0, 0}));
  LogCapture log;
  Orvex::ViewCommand untouched;
  EXPECT_FALSE(parseMenuViewCommand("cmd:1,2,3,4,5,6", untouched));
  EXPECT_EQ(untouched, Orvex::ViewCommand{});
  EXPECT_TRUE(log.contains(QtWarningMsg, "parseMenuViewCommand() fail:cmd=\"cmd:1,2,3,4,5,6\""));
}

TEST_F(Commands, TheCommandIndexKeepsTheLaterNodeOfACommand) {
  // "沪深" repeats the command of its parent "行情" and wins in pre-order.
  EXPECT_EQ(CMainFrame::m_mapMenuCommand.value({1, 6, 14, 1, 0}), node({0, 0}));
  EXPECT_EQ(CMainFrame::m_mapMenuCommand.value({1, 32, 0, 0, 0}), node({0, 3, 0}));
  EXPECT_EQ(CMainFrame::m_mapMenuCommand.value({2, 502, 0, 0, 0}), node({1}));
  EXPECT_FALSE(CMainFrame::m_mapMenuCommand.contains({0, 0, 0, 0, 0})) << "web, trade";
}

TEST_F(Commands, NavigationIsBuiltAndTheSelectedItemRuns) {
  CMainFrame frame(*facade, nullptr);
  Orvex::CSwitchEx* top = topBar(frame);
  ASSERT_NE(top, nullptr);
  // "个股" (sel 2) is selected and its command ran (the scheme restored
  // afterwards closed its view again).
  EXPECT_EQ(top->GetCurSel(), 1);
  EXPECT_EQ(viewCalls.mid(3, 3), QStringList({"switchToView 2,502,0,0,0", "loadPageTemplates all",
                                              "loadSchemeConfigure"}));
  EXPECT_EQ(top->height(), 40);
  EXPECT_EQ(top->width(), int(top->GetMaximumSize()));
  // One second-level bar, for "行情", hidden while "个股" has none.
  EXPECT_EQ(frame.client()->sub_navigate->count(), 1);
  EXPECT_TRUE(frame.client()->sub_navigate->isHidden());

  // A top-level item with children shows its bar, brings the current
  // market view back and runs its command.
  QWidget* market = marketView(frame, 2, 502);
  frame.viewCreated(new QWidget, true);  // another widget in front
  ASSERT_NE(frame.client()->centralWidget->currentWidget(), market);
  viewCalls.clear();
  EXPECT_TRUE(frame.doClickMenuItem(node({0})));
  EXPECT_FALSE(frame.client()->sub_navigate->isHidden());
  EXPECT_EQ(subBar(frame)->mode(), Orvex::CSwitchEx::ModeNavButton);
  EXPECT_EQ(viewCalls, QStringList({"switchToView 1,6,14,1,0"}));
  EXPECT_EQ(frame.client()->centralWidget->currentWidget(), market);
  EXPECT_FALSE(frame.doClickMenuItem(nullptr));
  EXPECT_TRUE(frame.doClickMenuItem(node({1})));
  EXPECT_TRUE(frame.client()->sub_navigate->isHidden());
}

TEST_F(Commands, NavigationFollowsTheActiveMarketView) {
  CMainFrame frame(*facade, nullptr);
  Orvex::CSwitchEx* top = topBar(frame);
  // A third-level command selects its top-level and second-level ancestors.
  marketView(frame, 1, 32);
  EXPECT_EQ(top->GetCurSel(), 0);
  EXPECT_FALSE(frame.client()->sub_navigate->isHidden());
  EXPECT_EQ(subBar(frame)->GetCurSel(), 3) << "板块, after 沪深, the separator and 自选";
  // A top-level command selects only the top item; nothing runs.
  viewCalls.clear();
  marketView(frame, 2, 502);
  EXPECT_EQ(top->GetCurSel(), 1);
  // Another market's quote list falls back to the quote list's node (沪深).
  marketView(frame, 1, 7);
  EXPECT_EQ(top->GetCurSel(), 0);
  EXPECT_EQ(subBar(frame)->GetCurSel(), 0);
  EXPECT_FALSE(viewCalls.join(' ').contains("switchToView"));
  // A view the menu does not run (the pick result 9999, stage statistics,
  // an unknown kind) is shown under no item: none stays marked, in the top
  // bar or in a second-level one, and 沪深 is not marked instead.
  for (const auto& [type, param] : {std::pair<int, int>{33, 9999}, {37, 6}, {7, 7}}) {
    for (const auto& [shownType, shownParam] : {std::pair<int, int>{1, 32}, {2, 502}}) {
      marketView(frame, shownType, shownParam);
      ASSERT_NE(top->leadingSelection(), nullptr);
      marketView(frame, type, param);
      EXPECT_EQ(top->leadingSelection(), nullptr) << type << " after " << shownType;
      EXPECT_EQ(top->GetCurSel(), -1) << type << " after " << shownType;
      for (Orvex::CSwitchEx* bar : frame.client()->sub_navigate->findChildren<Orvex::CSwitchEx*>())
        EXPECT_EQ(bar->leadingSelection(), nullptr) << type << " after " << shownType;
    }
  }
  // The next view of the menu is marked again.
  marketView(frame, 1, 32);
  EXPECT_EQ(top->GetCurSel(), 0);
  EXPECT_EQ(subBar(frame)->GetCurSel(), 3);
}

TEST_F(Commands, DispatcherRunsEachKindOfCommand) {
  CMainFrame frame(*facade, nullptr);
  QWidget* pad = frame.client()->tradepad;
  // notice: a toast tells the user that the command opened nothing.
  struct Case {
    QString cmd, title;
    bool result;
    QStringList calls;
    bool padHidden;
    bool notice;
  } cases[] = {
      {"CMD:1,2,3", "", true, {"switchToView 1,2,3,0,0"}, true, true},
      {"cmd:2,502", "", true, {"switchToView 2,502,0,0,0"}, true, false},
      {"cmd:0,41", "", true, {"openDialog 41"}, true, false},
      {"cmd:", "", true, {"openDialog 0"}, true, true},
      {"Cmd:6", "", true, {"switchToF10 1"}, true, true},
      {"cmd:16,9002", "", true, {}, true, false},
      {"cmd:1,2,3,4,5,6", "", true, {}, true, false},
      {"CUSTOM", "", true, {"switchToCustomView 1"}, true, true},
      {"", "", true, {}, true, false},
      {"other", "", true, {}, true, false},
      {"web", "未配置", false, {}, false, false},
      {"WEB", "资讯", true, {}, true, false},
      {"Web", "研报", true, {"openWebView 1", "loadWebUrl https://news.test/b"}, true, false},
      {"About", "关于", true, {}, false, false},
  };
  for (const Case& c : cases) {
    viewCalls.clear();
    pad->show();
    const int toasts = frame.findChildren<CPopMsgDlg*>().size();
    EXPECT_EQ(frame.executeCommand(c.cmd, c.title), c.result) << qPrintable(c.cmd);
    EXPECT_EQ(viewCalls, c.calls) << qPrintable(c.cmd);
    EXPECT_EQ(pad->isHidden(), c.padHidden) << qPrintable(c.cmd);
    EXPECT_EQ(frame.findChildren<CPopMsgDlg*>().size() > toasts, c.notice) << qPrintable(c.cmd);
  }
  // "about" opens the about dialog as the settings menu does.
  auto* about = frame.findChild<CAboutDlg*>();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->windowModality(), Qt::WindowModal);
  // The dialog of a "cmd:0" command is shown without waiting.
  auto* dialog = frame.findChild<QDialog*>("dialog41");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isHidden());
  EXPECT_EQ(popups, QStringList({"https://news.test/a 800x600 ''"}));

  // "trade" opens the trade side (here missing) and leaves the pad alone.
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  pad->show();
  EXPECT_TRUE(frame.executeCommand("Trade", ""));
  EXPECT_FALSE(pad->isHidden());
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_TRUE(responder.seen().first().text.startsWith("加载交易模块失败"));
}

TEST_F(Commands, SwitchAndGoToViewMessagesReachTheViews) {
  CMainFrame frame(*facade, nullptr);
  BusObserver sender(QCoreApplication::applicationDirPath());
  auto send = [&](const QByteArray& topic, const QByteArray& msg) {
    sender.endpoint().sendMessage(frame.screenGroup(), topic, msg);
  };
  viewCalls.clear();
  send("SwitchView",
       R"({"type":2,"param1":502,"attrs":[{"key":6001,"value":{"setcode":1,"code":"600000"}}]})");
  send("GoToView", R"({"type":5,"param2":3})");
  send("SwitchView", R"({"type":4,"url":"https://news.test/c"})");
  send("SwitchView", R"({"type":6})");
  send("SwitchView", R"({"type":16,"param1":9002})");
  send("SwitchView", "not json");
  send("Orvex", R"({"cmd":"NoSuchCommand"})");
  send("Orvex", R"({"cmd":"NowStock","setcode":0,"code":"000001"})");
  ASSERT_TRUE(waitUntil([&] { return viewCalls.size() >= 6; }));
  settle(50);
  EXPECT_EQ(viewCalls,
            QStringList({"switchToView 2,502,0,0,0",
                         R"(setPanelAttribute view2 6001 [{"code":"600000","setcode":1}])",
                         "goToView 5,0,3,0,0", "openWebView 1", "switchToF10 1",
                         "switchToView 2,0,0,0,0",
                         R"(setPanelAttribute view2 6001 [{"cmd":"NowStock","code":"000001","setcode":0}])"}));
}

TEST_F(Commands, OpenDialogMessageRunsTheDialogModally) {
  CMainFrame frame(*facade, nullptr);
  BusObserver sender(QCoreApplication::applicationDirPath());
  DialogResponder responder;
  QSize size;
  QStringList attributes;
  responder.act([&](QDialog* dialog) {
    size = dialog->size();
    attributes = dialog->property("attributes").toStringList();
    dialog->done(QDialog::Accepted);
  });
  viewCalls.clear();
  sender.endpoint().sendMessage(frame.screenGroup(), "OpenDialog",
                                R"({"dialog":41,"attrs":[{"key":4004,"value":5}]})");
  ASSERT_TRUE(waitUntil([&] { return responder.pending() == 0; }));
  EXPECT_EQ(size, QSize(800, 540));
  EXPECT_EQ(attributes, QStringList({"4004"}));
  EXPECT_EQ(viewCalls, QStringList({"openDialog 41 4004"}));
}

TEST_F(Commands, TradeSideCommandsMoveThePad) {
  CMainFrame frame(*facade, nullptr);
  frame.show();
  BusObserver sender(QCoreApplication::applicationDirPath());
  QWidget* pad = frame.client()->tradepad;
  auto* restore = frame.findChild<QPushButton*>("tradeRestore");
  auto command = [&](const QByteArray& cmd, const std::function<bool()>& done) {
    sender.endpoint().sendMessage(frame.screenGroup(), "Orvex", cmd);
    return waitUntil(done);
  };
  // Minimising shows the restore button even without a trade window.
  pad->show();
  EXPECT_TRUE(command(R"({"cmd":"MainMin"})", [&] { return restore->isVisible(); }));
  EXPECT_FALSE(pad->isVisible());
  EXPECT_TRUE(command(R"({"cmd":"MainMax"})", [&] { return pad->isVisible(); }));
  EXPECT_TRUE(command(R"({"cmd":"wtdll","type":"out"})", [&] { return !pad->isVisible(); }));
  EXPECT_TRUE(command(R"({"cmd":"wtdll","type":"in"})", [&] { return pad->isVisible(); }));

  // The trade side announces its window: the frame docks it once.
  static QStringList asked;
  asked.clear();
  static QWidget* window = nullptr;
  window = new QWidget;
  CMainFrame::m_pfn_WT_FUNC_MAINWND = [](QString screenId) -> QWidget* {
    asked << screenId;
    return window;
  };
  pad->hide();
  EXPECT_TRUE(command(R"({"cmd":"AlreadyRun"})", [&] { return pad->isVisible(); }));
  EXPECT_EQ(frame.tradeMainWindow(), window);
  EXPECT_EQ(window->parentWidget(), pad);
  EXPECT_TRUE(command(R"({"cmd":"AlreadyRun"})", [&] { return true; }));
  settle(50);
  EXPECT_EQ(asked, QStringList({QString::fromLatin1(frame.screenGroup())}));
  EXPECT_EQ(pad->layout()->count(), 1);
  QPointer<QWidget> docked = window;
  EXPECT_TRUE(command(R"({"cmd":"MainClose"})", [&] { return !frame.tradeMainWindow(); }));
  EXPECT_FALSE(pad->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(docked.isNull());
}

// Locking twice and unlocking once leaves trading unlocked; each change
// reaches the user pages of every frame through the content factory.
TEST_F(Commands, LockTwiceUnlockOnceLeavesTradingUnlocked) {
  struct LockContent : orvex::views::tests::FakeContent {
    void customViewLockTrade(QWidget* pages, bool locked) override {
      FakeContent::customViewLockTrade(pages, locked);
      locks << qMakePair(pages, locked);
    }
    QList<QPair<QWidget*, bool>> locks;
  } content;
  setFrameViewsFactory({});
  setFrameContentFactory(&content);
  CMainFrame first(*facade, nullptr);
  CMainFrame second(*facade, QGuiApplication::primaryScreen());
  ASSERT_TRUE(first.executeCommand("custom", ""));
  ASSERT_TRUE(second.executeCommand("custom", ""));
  QWidget* pages1 = first.views()->currentCustomView();
  QWidget* pages2 = second.views()->currentCustomView();
  ASSERT_TRUE(pages1 && pages2);
  EXPECT_TRUE(content.toolBoxShown) << "the user pages are in front";

  BusObserver sender(QCoreApplication::applicationDirPath());
  auto send = [&](const QByteArray& cmd) {
    sender.endpoint().sendMessage(first.screenGroup(), "Orvex", "{\"cmd\":\"" + cmd + "\"}");
  };
  send("MainLocked");
  ASSERT_TRUE(waitUntil([] { return CMainFrame::IsTradeLocked(); }));
  send("MainLocked");
  send("MainUnLocked");
  ASSERT_TRUE(waitUntil([] { return !CMainFrame::IsTradeLocked(); }));
  settle(50);
  EXPECT_FALSE(CMainFrame::IsTradeLocked());
  using Lock = QPair<QWidget*, bool>;
  EXPECT_EQ(content.locks, (QList<Lock>{{pages1, true}, {pages2, true}, {pages1, false},
                                         {pages2, false}}));
  // With the user pages in front, unlocking leaves the pad hidden.
  EXPECT_TRUE(first.client()->tradepad->isHidden());
  setFrameContentFactory(nullptr);
}

// The service opens the dialog on the GUI thread while the requester waits
// on its own thread, and answers an id, never an address; the id names the
// dialog only while it lives.
TEST_F(Commands, OpenDialogServiceAnswersAnIdForTheLiveDialog) {
  CMainFrame frame(*facade, nullptr);
  auto request = [](const QByteArray& payload) {
    QByteArray reply;
    std::atomic<bool> done{false};
    std::thread requester([&] {
      LocalCommunication::EndPoint endpoint;
      endpoint.connect(QCoreApplication::applicationDirPath());
      reply = endpoint.request("OpenDialog", payload);
      endpoint.disconnect();
      done = true;
    });
    const bool answered = waitUntil([&] { return done.load(); });
    requester.join();
    EXPECT_TRUE(answered);
    return reply;
  };
  const QByteArray reply = request(R"({"dialog":41,"attrs":[{"key":6001,"value":{}}]})");
  const QJsonObject answer = QJsonDocument::fromJson(reply).object();
  EXPECT_TRUE(reply.contains('\n')) << "indented";
  EXPECT_FALSE(answer.contains("dlg_ptr"));
  const qint64 id = answer.value("dlg_id").toVariant().toLongLong();
  ASSERT_GT(id, 0) << reply.constData();
  QPointer<QDialog> dialog = CServiceDialogs::find(id);
  ASSERT_FALSE(dialog.isNull());
  EXPECT_EQ(dialog->objectName(), "dialog41");
  EXPECT_EQ(dialog->thread(), QCoreApplication::instance()->thread());
  EXPECT_TRUE(dialog->isHidden()) << "opened, neither shown nor run";
  EXPECT_EQ(dialog->property("attributes").toStringList(), QStringList({"6001"}));
  EXPECT_EQ(CServiceDialogs::find(id + 1000), nullptr);
  delete dialog.data();
  EXPECT_EQ(CServiceDialogs::find(id), nullptr);

  EXPECT_TRUE(request(R"({"dialog":77})").isEmpty()) << "no such dialog";
  EXPECT_TRUE(request("[41]").isEmpty());
  EXPECT_TRUE(CMainFrame::serviceCallback("Other", R"({"dialog":41})").isEmpty());
  // Called on the GUI thread itself, it opens directly.
  const QJsonObject direct =
      QJsonDocument::fromJson(CMainFrame::serviceCallback("OpenDialog", R"({"dialog":41})"))
          .object();
  EXPECT_NE(CServiceDialogs::find(direct.value("dlg_id").toVariant().toLongLong()), nullptr);
}

// The frame over its real view container and the shipped layout: a
// "SwitchView" message opens the stock view with the stock applied, and
// the frame logs the switch once, with the stock the view ended up with.
TEST_F(Commands, SwitchViewMessageOpensTheViewWithItsStock) {
  LogCapture log;
  setFrameViewsFactory({});
  QFile::remove(folders.appFile("config/layout.xml"));
  ASSERT_TRUE(
      QFile::copy(ORVEX_BIN_DIR "/config/layout.xml", folders.appFile("config/layout.xml")));
  quotes->add(1, "600000", "浦发银行");
  CMainFrame frame(*facade, nullptr);
  BusObserver sender(QCoreApplication::applicationDirPath());
  sender.endpoint().sendMessage(
      frame.screenGroup(), "SwitchView",
      R"({"type":2,"param1":502,"attrs":[{"key":6001,"value":{"setcode":1,"code":"600000"}}]})");
  CLayoutView* view = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    view = qobject_cast<CLayoutView*>(frame.client()->centralWidget->currentWidget());
    return view && view->type() == 2;
  }));
  EXPECT_EQ(view->viewCommand(), (Orvex::ViewCommand{2, 502, 0, 0, 0}));
  ASSERT_TRUE(waitUntil([&] {
    return QByteArray(view->builder()->currentStock().code) == "600000" &&
           view->builder()->currentStock().setcode == 1;
  }));
  EXPECT_EQ(frame.currentMarketView(), view);
  const QString line = "SwitchView:class=CLayoutView,type=2,param1=502,setcode=1,code=600000";
  ASSERT_TRUE(waitUntil([&] { return log.contains(QtInfoMsg, line); }));
  settle(50);
  EXPECT_EQ(log.count("SwitchView:class=CLayoutView,type=2"), 1);
}

TEST_F(Commands, SettingsMenuOffersQuoteSettingsAndAbout) {
  CMainFrame frame(*facade, nullptr);
  frame.show();
  auto* button = frame.findChild<QPushButton*>("setting");
  ASSERT_NE(button, nullptr);
  frame.onClickButtonSetting();  // not from a button: nothing
  EXPECT_EQ(frame.findChild<QMenu*>("settingMenu"), nullptr);
  button->click();
  auto* menu = frame.findChild<QMenu*>("settingMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_TRUE(menu->testAttribute(Qt::WA_DeleteOnClose));
  QStringList texts;
  for (QAction* action : menu->actions())
    texts << action->text();
  EXPECT_EQ(texts, QStringList({"行情设置", "关于本系统"}));
  menu->actions().at(1)->trigger();
  auto* about = frame.findChild<CAboutDlg*>();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_EQ(about->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(about->testAttribute(Qt::WA_DeleteOnClose));
  about->close();
  menu->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frame.findChild<QMenu*>("settingMenu"), nullptr);
}

// A GUI thread that does not answer (busy, or itself waiting on the bus)
// holds the worker only for the bus's request bound; the opening it gave
// up opens nothing later.
TEST_F(Commands, OpenDialogServiceGivesUpWhenTheGuiThreadIsBusy) {
  CMainFrame frame(*facade, nullptr);
  const int saved = LocalCommunication::busSettings().requestTimeoutMs;
  LocalCommunication::busSettings().requestTimeoutMs = 200;
  const int before = CServiceDialogs::size();
  viewCalls.clear();
  QByteArray reply = "unset";
  std::thread worker(
      [&] { reply = CMainFrame::serviceCallback("OpenDialog", R"({"dialog":41})"); });
  worker.join();  // the GUI thread processes no events meanwhile
  LocalCommunication::busSettings().requestTimeoutMs = saved;
  EXPECT_TRUE(reply.isEmpty());
  settle(50);  // the queued opening runs now
  EXPECT_TRUE(viewCalls.isEmpty());
  EXPECT_EQ(frame.findChild<QDialog*>("dialog41"), nullptr);
  EXPECT_EQ(CServiceDialogs::size(), before);
}

// A root "sel" of 0, past the end or on a separator selects nothing when
// the navigation is (re)loaded; a reload replaces the second-level bars.
TEST_F(Commands, OnlyAValidSelectionRunsAtLoad) {
  CMainFrame frame(*facade, nullptr);
  Orvex::MenuItemConfig* root = g_config->getMenuConfig();
  for (int sel : {0, 3, 6, -1}) {
    root->sel = sel;
    viewCalls.clear();
    frame.loadMenuConfig();
    EXPECT_EQ(topBar(frame)->GetCurSel(), -1) << sel;
    EXPECT_TRUE(viewCalls.isEmpty()) << sel;
    EXPECT_EQ(frame.client()->sub_navigate->count(), 1) << sel;
  }
  root->sel = 1;
  frame.loadMenuConfig();
  EXPECT_EQ(topBar(frame)->GetCurSel(), 0);
  EXPECT_EQ(viewCalls, QStringList({"switchToView 1,6,14,1,0"}));
  EXPECT_FALSE(frame.client()->sub_navigate->isHidden());
}

TEST_F(Commands, ExitMainClosesThePrimaryFrameWithoutAsking) {
  CMainFrame frame(*facade, nullptr);
  frame.show();
  BusObserver sender(QCoreApplication::applicationDirPath());
  sender.endpoint().sendMessage(frame.screenGroup(), "Orvex",
                                R"({"cmd":"ExitMain","reason":"","restart":true})");
  ASSERT_TRUE(waitUntil([&] { return !frame.isVisible(); }));
  EXPECT_TRUE(CMainFrame::m_bNeedRestart);
  EXPECT_FALSE(CMainFrame::m_bSaveScheme);
}
