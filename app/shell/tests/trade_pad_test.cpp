// The trade pad: opening the trade side through the trade module's entry,
// the messages the frame sends to it on its own screen group, hiding,
// restoring, the lock, closing, and a missing trade module. The lock
// overlay asks for unlocking.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

#include "app/shell/lock_widget.h"
#include "app/shell/main_frame_client.h"
#include "app/shell/product_info.h"
#include "app/shell/tests/frame_fixture.h"
#include "app/shell/web_pages.h"
#include "common/dialogs/image_button.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"
#include "testing/wait.h"

using orvex::testing::BusObserver;
using orvex::testing::DialogResponder;

namespace {

// The trade entry is a plain function pointer and cannot carry state, so its record of calls and
// the answer it gives live in globals, which SetUp() resets.
QStringList g_opened;
bool g_loginAccepted = true;

// The trade module's WT_FUNC_OPEN_M: a login that may be cancelled, then a
// window for the screen id.
QWidget* openTradeWindow(QString screenId, bool create, int mode) {
  // One entry for each call, with the bool written as 0 or 1: a call with false and 0 is recorded
  // as the screen id followed by " 0 0".
  g_opened << QStringLiteral("%1 %2 %3").arg(screenId).arg(create).arg(mode);
  // The call is recorded before this check, so cancelled logins count in g_opened too. A null
  // window is how the entry reports the cancellation.
  if (!g_loginAccepted)
    return nullptr;
  // Made without a parent; closeTrade() has to get rid of it, which the first test checks.
  auto* window = new QWidget;
  window->setObjectName("trade " + screenId);
  return window;
}

class TradePad : public frametest::FrameFixture {
 protected:
  // The base comes first because the steps after it use its folders. The version written here is
  // the one expected back in the message "QueryVersion v3.0.2".
  void SetUp() override {
    FrameFixture::SetUp();
    g_opened.clear();
    g_loginAccepted = true;
    QDir().mkpath(folders.homeFile("config"));
    ASSERT_TRUE(writeProductInfo(folders.homeFile("config/product_info.dat"),
                                 {{"product_version", "v3.0.2"}}));
    QDir::setCurrent(folders.home());
    CMainFrame::m_pfn_WT_FUNC_OPEN = &openTradeWindow;
  }
  // The entry and the lock flag are static members of CMainFrame and would otherwise carry over
  // into the next test.
  void TearDown() override {
    CMainFrame::m_pfn_WT_FUNC_OPEN = nullptr;
    CMainFrame::m_bTradeLocked = false;
    FrameFixture::TearDown();
  }
  // What the trade side of `frame` received, as "cmd[ version]".
  static QStringList received(BusObserver& observer, const CMainFrame& frame) {
    QStringList seen;
    for (const auto& m : observer.messages()) {
      // The observer may hold messages of other groups or topics; without the filter these would
      // mix into the compared list.
      if (m.group != frame.screenGroup() || m.topic != "Trade")
        continue;
      const QJsonObject o = QJsonDocument::fromJson(m.msg).object();
      // A command without version_info would end in the joining space: "showTrade " is trimmed to
      // "showTrade".
      seen << (o.value("cmd").toString() + ' ' + o.value("version_info").toString()).trimmed();
    }
    return seen;
  }
};

}  // namespace

TEST_F(TradePad, OpenTogglesRestoresAndCloses) {
  CMainFrame frame(*facade, nullptr);
  frame.show();
  BusObserver observer(QCoreApplication::applicationDirPath());
  // Subscribed before the trade side opens, so that both messages of the first opening can be
  // seen.
  observer.endpoint().subscribe(frame.screenGroup(), QByteArray("Trade"));
  QWidget* pad = frame.client()->tradepad;
  auto* restore = frame.findChild<QPushButton*>("tradeRestore");

  // The version comes from the file alone: no page view (no network
  // request) is made for it.
  int pageViews = 0;
  setWebPageViewFactory([&pageViews](QWidget* parent, const QUrl&) {
    ++pageViews;
    return new QWidget(parent);
  });
  EXPECT_TRUE(frame.openTrade());
  // The factory holds a reference to the local pageViews, so it is taken out again while the
  // counter still exists.
  setWebPageViewFactory(nullptr);
  EXPECT_EQ(pageViews, 0);
  EXPECT_EQ(g_opened, QStringList({QString::fromLatin1(frame.screenGroup()) + " 0 0"}));
  ASSERT_NE(frame.tradeMainWindow(), nullptr);
  EXPECT_TRUE(pad->isVisible());
  // The first opening sends two messages, and the order matters: the version query, then the
  // request to show.
  ASSERT_TRUE(observer.waitForCount(2));
  EXPECT_EQ(received(observer, frame), QStringList({"QueryVersion v3.0.2", "showTrade"}));

  EXPECT_TRUE(frame.openTrade());  // the second time hides the pad
  EXPECT_FALSE(pad->isVisible());
  EXPECT_TRUE(restore->isVisible());
  // Still one call of the trade entry: the second openTrade() works on the window that is already
  // there and asks for no new login.
  EXPECT_EQ(g_opened.size(), 1);
  restore->click();
  EXPECT_TRUE(pad->isVisible());
  EXPECT_FALSE(restore->isVisible());
  // The count goes on from the two messages of the first opening, so the third is the showTrade
  // sent by the restore button.
  ASSERT_TRUE(observer.waitForCount(3));
  EXPECT_EQ(received(observer, frame).last(), QString("showTrade"));

  // A QPointer turns null when its widget is destroyed, so the deletion can be checked without
  // touching freed memory.
  QPointer<QWidget> window = frame.tradeMainWindow();
  EXPECT_TRUE(frame.closeTrade());
  EXPECT_EQ(frame.tradeMainWindow(), nullptr);
  EXPECT_FALSE(pad->isVisible());
  EXPECT_FALSE(restore->isVisible());
  // No event loop is running here, and widgets given to deleteLater() go only when their
  // DeferredDelete events are delivered, so these are sent by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST_F(TradePad, LockedTradeSideKeepsThePadHiddenButIsTold) {
  CMainFrame frame(*facade, nullptr);
  frame.show();
  BusObserver observer(QCoreApplication::applicationDirPath());
  observer.endpoint().subscribe(frame.screenGroup(), QByteArray("Trade"));
  // The flag is static and so holds for every frame. Opening still succeeds and sends the same two
  // messages; the difference is that the pad stays hidden.
  CMainFrame::m_bTradeLocked = true;
  EXPECT_TRUE(frame.openTrade());
  EXPECT_FALSE(frame.client()->tradepad->isVisible());
  ASSERT_TRUE(observer.waitForCount(2));
  EXPECT_EQ(received(observer, frame), QStringList({"QueryVersion v3.0.2", "showTrade"}));
}

TEST_F(TradePad, CancelledLoginChangesNothingAndAsksAgain) {
  CMainFrame frame(*facade, nullptr);
  frame.show();
  g_loginAccepted = false;
  EXPECT_FALSE(frame.openTrade());
  EXPECT_FALSE(frame.client()->tradepad->isVisible());
  // A cancelled login leaves no window behind, so the next attempt calls the trade entry again:
  // two calls here, against one after a successful opening.
  EXPECT_FALSE(frame.openTrade());
  EXPECT_EQ(g_opened.size(), 2);
}

TEST_F(TradePad, TwoFramesOpenTheirOwnTradeSides) {
  CMainFrame primary(*facade, nullptr);
  CMainFrame second(*facade, QGuiApplication::primaryScreen());
  EXPECT_TRUE(primary.openTrade());
  EXPECT_TRUE(second.openTrade());
  // Each frame hands its own screen group to the entry, so the second frame gets a window of its
  // own instead of sharing the first one's.
  EXPECT_EQ(g_opened, QStringList({QString::fromLatin1(primary.screenGroup()) + " 0 0",
                                   QString::fromLatin1(second.screenGroup()) + " 0 0"}));
  EXPECT_NE(primary.tradeMainWindow(), second.tradeMainWindow());
}

TEST_F(TradePad, MissingTradeModuleIsReportedEveryTime) {
  CMainFrame::m_pfn_WT_FUNC_OPEN = nullptr;
  CMainFrame frame(*facade, nullptr);
  DialogResponder responder;
  // One answer for each expected message box, as openTrade() is called twice.
  responder.answer(QMessageBox::Ok);
  responder.answer(QMessageBox::Ok);
  EXPECT_FALSE(frame.openTrade());
  EXPECT_FALSE(frame.openTrade());
  ASSERT_EQ(responder.seen().size(), 2);
  // The second box is the one examined, which shows that the failure is reported again and not
  // just the first time.
  EXPECT_TRUE(responder.seen()[1].text.startsWith("加载交易模块失败:"));
}

TEST(LockWidget, ButtonAsksForUnlocking) {
  LockWidget lock;
  EXPECT_EQ(lock.size(), QSize(264, 300));
  auto* button = lock.findChild<CImageButton*>("lockBtn");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->maximumSize(), QSize(154, 50));
  // The spy records only what is emitted after it is made, so it has to come before the click.
  QSignalSpy unlock(&lock, &LockWidget::unlock);
  button->click();
  EXPECT_EQ(unlock.count(), 1);
}
