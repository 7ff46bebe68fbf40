// The main frame window: its parts and their set-up, the function keys it
// takes while active, edge resizing of the frameless window, the secondary
// frame's place, and the owned windows that hide and show with it.
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>

#include "app/shell/main_frame_client.h"
#include "app/views/frame_view_list.h"
#include "app/views/layout_view.h"
#include "app/shell/tests/frame_fixture.h"
#include "common/controls/caption_bar.h"
#include "quote/facade/host/orvex_widget.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using orvex::testing::DialogResponder;

namespace {

class Window : public frametest::FrameFixture {
 protected:
  static bool mouse(CMainFrame& frame, QEvent::Type type, QPoint global) {
    QMouseEvent event(type, frame.mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    return frame.handleMouseEvent(&frame, &event);
  }
};

}  // namespace

TEST_F(Window, PartsAndSetUp) {
  CMainFrame frame(*facade, nullptr);
  const QByteArray group = frame.screenGroup();
  EXPECT_EQ(group.size(), 38);
  EXPECT_TRUE(group.startsWith('{') && group.endsWith('}'));
  EXPECT_FALSE(QUuid(group).isNull());
  EXPECT_EQ(frame.minimumSize(), QSize(1024, 700));
  EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint);
  CMainFrameClient* client = frame.client();
  EXPECT_EQ(frame.centralWidget(), client);
  EXPECT_EQ(client->caption->height(), 40);
  EXPECT_EQ(client->caption->minimumHeight(), 40);
  EXPECT_EQ(client->caption->maximumHeight(), 40);
  EXPECT_EQ(client->splitter->orientation(), Qt::Vertical);
  EXPECT_FALSE(client->splitter->childrenCollapsible());
  EXPECT_EQ(client->splitter->widget(1), client->tradepad);
  EXPECT_TRUE(client->tradepad->isHidden());
  for (const char* name : {"caption", "splitter", "widget", "sub_navigate", "centralWidget",
                           "tradepad", "statusbar", "login", "quoteConnection",
                           "tradeRestore", "statusQuote"})
    EXPECT_NE(frame.findChild<QWidget*>(name), nullptr) << name;
  auto* strip = frame.findChild<Orvex::COrvexWidget*>("statusQuote");
  EXPECT_EQ(strip->property("__screen_group__").toByteArray(), group);
  // The views of the frame: its group, the layout, the stack; the primary
  // frame also loads the page templates and the screen schemes and shows
  // the (empty) default one.
  EXPECT_EQ(viewCalls, QStringList({"setScreenGroup " + QString::fromLatin1(group),
                                    "loadConfigure", "setViewHost centralWidget",
                                    "loadPageTemplates all", "loadSchemeConfigure",
                                    "closeAll"}));
  viewCalls.clear();
  CMainFrame second(*facade, QGuiApplication::primaryScreen());
  EXPECT_NE(second.screenGroup(), group);
  EXPECT_FALSE(viewCalls.contains("loadSchemeConfigure"));
  EXPECT_FALSE(viewCalls.contains("loadPageTemplates all"));
}

TEST_F(Window, FunctionKeysSwitchViews) {
  CMainFrame frame(*facade, nullptr);
  activate(frame);
  viewCalls.clear();
  EXPECT_TRUE(press(frame, Qt::Key_F1));
  EXPECT_TRUE(press(frame, Qt::Key_F2));
  EXPECT_TRUE(press(frame, Qt::Key_F3));
  EXPECT_FALSE(press(frame, Qt::Key_F3, Qt::ControlModifier));
  EXPECT_TRUE(press(frame, Qt::Key_F4));
  EXPECT_TRUE(press(frame, Qt::Key_F6));
  EXPECT_TRUE(press(frame, Qt::Key_F10));
  EXPECT_TRUE(press(frame, Qt::Key_Escape));
  EXPECT_TRUE(press(frame, Qt::Key_F, Qt::ControlModifier));
  EXPECT_FALSE(press(frame, Qt::Key_F));
  EXPECT_FALSE(press(frame, Qt::Key_A));
  EXPECT_EQ(viewCalls, QStringList({"switchToView 2,502,0,0,0", "switchToView 2,503,0,0,0",
                                    "switchToView 2,102,0,0,0", "switchToView 2,108,0,0,0",
                                    "switchToView 16,9002,0,0,0", "switchToF10 1",
                                    "activatePrev", "openDialog 900"}));
  // The views opened came to the front; the market view is the current one.
  EXPECT_EQ(frame.client()->centralWidget->currentWidget()->objectName(), QString("view16"));
  EXPECT_EQ(frame.currentMarketView()->objectName(), QString("view16"));
}

TEST_F(Window, EditorsKeepTheirKeysButF12OpensTheTradeSide) {
  CMainFrame frame(*facade, nullptr);
  auto* editor = new QLineEdit(frame.client()->centralWidget);
  frame.client()->centralWidget->addWidget(editor);
  frame.client()->centralWidget->setCurrentWidget(editor);
  activate(frame);
  editor->setFocus();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return frame.focusWidget() == editor; }));
  viewCalls.clear();
  press(frame, Qt::Key_F1);
  EXPECT_TRUE(viewCalls.isEmpty());
  DialogResponder responder;  // no trade module in the application folder
  responder.answer(QMessageBox::Ok);
  EXPECT_TRUE(press(frame, Qt::Key_F12));
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_TRUE(responder.seen()[0].text.startsWith("加载交易模块失败:"));
}

TEST_F(Window, InactiveFrameTakesNoKeys) {
  CMainFrame frame(*facade, nullptr);
  viewCalls.clear();
  EXPECT_FALSE(press(frame, Qt::Key_F1) && !viewCalls.isEmpty());
  EXPECT_TRUE(viewCalls.isEmpty());
}

TEST_F(Window, EdgesResizeWithinTheMinimumSize) {
  CMainFrame frame(*facade, nullptr);
  activate(frame, QRect(100, 100, 1100, 760));
  // Regions lie against the outer (frame) geometry; sizes change on the
  // inner geometry.
  const QRect start = frame.geometry();
  const QRect outer = frame.frameGeometry();
  // A press inside reaches its widget; a press in the 2-pixel band is taken.
  EXPECT_FALSE(mouse(frame, QEvent::MouseButtonPress, start.center()));
  EXPECT_FALSE(mouse(frame, QEvent::MouseButtonRelease, start.center()));
  EXPECT_FALSE(mouse(frame, QEvent::MouseButtonPress, outer.topLeft() - QPoint(5, 5)));
  // Hovering over the right edge shows the horizontal resize cursor.
  EXPECT_FALSE(mouse(frame, QEvent::MouseMove, QPoint(outer.right(), outer.center().y())));
  EXPECT_EQ(frame.cursor().shape(), Qt::SizeHorCursor);

  // Bottom-left corner: both edges follow.
  QPoint at(outer.left(), outer.bottom());
  EXPECT_TRUE(mouse(frame, QEvent::MouseButtonPress, at));
  EXPECT_TRUE(mouse(frame, QEvent::MouseMove, at + QPoint(-10, 20)));
  EXPECT_EQ(frame.geometry(), QRect(QPoint(start.left() - 10, start.top()),
                                    QPoint(start.right(), start.bottom() + 20)));
  // Up by 100: the height may shrink only to 700; the left edge still moves.
  const QRect wide = frame.geometry();
  at += QPoint(-10, 20);
  EXPECT_TRUE(mouse(frame, QEvent::MouseMove, at + QPoint(5, -100)));
  EXPECT_EQ(frame.geometry(),
            QRect(QPoint(wide.left() + 5, wide.top()), QPoint(wide.right(), wide.bottom())));
  EXPECT_FALSE(mouse(frame, QEvent::MouseButtonRelease, at + QPoint(5, -100)));

  // Right edge of a window at its minimum width: moving left does nothing,
  // moving back right resumes.
  frame.setGeometry(QRect(100, 100, 1024, 700));
  const QRect minimum = frame.geometry();
  at = QPoint(frame.frameGeometry().right(), minimum.center().y());
  EXPECT_TRUE(mouse(frame, QEvent::MouseButtonPress, at));
  EXPECT_TRUE(mouse(frame, QEvent::MouseMove, at - QPoint(30, 0)));
  EXPECT_EQ(frame.geometry(), minimum);
  EXPECT_TRUE(mouse(frame, QEvent::MouseMove, at + QPoint(40, 0)));
  EXPECT_EQ(frame.geometry().width(), 1064);
  mouse(frame, QEvent::MouseButtonRelease, at);

  // A maximised frame does not resize.
  frame.showMaximized();
  EXPECT_FALSE(mouse(frame, QEvent::MouseButtonPress, frame.geometry().topLeft()));
}

TEST_F(Window, SecondaryFrameCentredAtMinimumSize) {
  QScreen* screen = QGuiApplication::primaryScreen();
  CMainFrame second(*facade, screen);
  const QRect area = screen->availableGeometry();
  const int dx = (area.width() - 1024) / 2, dy = (area.height() - 700) / 2;
  EXPECT_TRUE(second.isVisible());
  EXPECT_EQ(second.geometry(), QRect(QPoint(area.left() + dx, area.top() + dy),
                                     QPoint(area.right() - dx, area.bottom() - dy)));
  EXPECT_EQ(second.windowTitle(), QString("行情测试[副屏]"));
}

TEST_F(Window, OwnedWindowsHideAndShowWithTheFrame) {
  CMainFrame frame(*facade, nullptr);
  frame.show();
  auto* shown = new QDialog(&frame);
  auto* hidden = new QDialog(&frame);
  QDialog stranger;
  shown->show();
  stranger.show();
  frame.hide();
  EXPECT_FALSE(shown->isVisible());
  EXPECT_TRUE(stranger.isVisible());
  frame.show();
  EXPECT_TRUE(shown->isVisible());
  EXPECT_FALSE(hidden->isVisible());
  // A window deleted while hidden is simply forgotten.
  frame.hide();
  delete shown;
  frame.show();
  EXPECT_TRUE(frame.isVisible());
}

TEST_F(Window, ClosingClosesTheViews) {
  CMainFrame second(*facade, QGuiApplication::primaryScreen());
  viewCalls.clear();
  EXPECT_TRUE(second.close());
  EXPECT_EQ(viewCalls, QStringList({"closeAll"}));
}

// The frame over its real view container and the shipped layout: F1 opens
// the view of type 2, F2 reshapes the same view.
TEST_F(Window, FunctionKeysOpenTheShippedViews) {
  setFrameViewsFactory({});
  QFile::remove(folders.appFile("config/layout.xml"));
  ASSERT_TRUE(
      QFile::copy(ORVEX_BIN_DIR "/config/layout.xml", folders.appFile("config/layout.xml")));
  CMainFrame frame(*facade, nullptr);
  activate(frame);
  EXPECT_TRUE(press(frame, Qt::Key_F1));
  auto* view = qobject_cast<CLayoutView*>(frame.client()->centralWidget->currentWidget());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->type(), 2);
  EXPECT_EQ(view->viewCommand(), (Orvex::ViewCommand{2, 502, 0, 0, 0}));
  EXPECT_EQ(frame.currentMarketView(), view);
  EXPECT_TRUE(press(frame, Qt::Key_F2));
  EXPECT_EQ(frame.client()->centralWidget->currentWidget(), view);
  EXPECT_EQ(view->viewCommand(), (Orvex::ViewCommand{2, 503, 0, 0, 0}));
  // The default scheme's quote list came first.
  ASSERT_EQ(frame.viewList()->size(), 2);
  EXPECT_EQ(frame.viewList()->views().last(), view);
  // A closed view leaves the frame's list.
  delete view;
  EXPECT_EQ(frame.viewList()->size(), 1);
  EXPECT_FALSE(frame.viewList()->contains(view));
  EXPECT_EQ(frame.currentMarketView(), nullptr);
}

TEST_F(Window, LogoutUnbindsThePhoneAndAsksFirstAtLevelTwo) {
  CMainFrame frame(*facade, nullptr);
  Orvex::QuoteUserInfo user;
  user.username = "13800138000";
  ASSERT_TRUE(g_config->addUser(user));
  g_config->setCurrentUser("13800138000");
  CMainFrame::ChangeLoginState(3);
  {
    DialogResponder responder;
    responder.answer(QMessageBox::No);
    EXPECT_FALSE(frame.Logout());
    EXPECT_EQ(g_config->getCurrentUserName(), QString("13800138000"));
  }
  journal.clear();
  viewCalls.clear();
  DialogResponder responder;
  responder.answer(QMessageBox::Yes);
  orvex::testing::LogCapture log;
  EXPECT_TRUE(frame.Logout());
  // The next user's page templates, then their screen schemes.
  EXPECT_EQ(viewCalls, QStringList({"loadPageTemplates user", "loadSchemeConfigure"}));
  EXPECT_EQ(CMainFrame::LoginState(), 0);
  EXPECT_TRUE(g_config->getCurrentUserName().isEmpty());
  EXPECT_EQ(journal.calls().filter("Connect:1:").size(), 1);
  EXPECT_TRUE(log.contains(QtInfoMsg, "成功解绑手机号:138****8000"));
  EXPECT_EQ(frame.findChild<QPushButton*>("login")->text(), QString("L2行情"));
}
