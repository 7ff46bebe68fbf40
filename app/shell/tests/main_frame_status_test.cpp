// The quote connection button of the status bar: its tool tips, image and
// reconnect; the quote level notices; the end of a Level-2 reconnect; and
// pop-up notices, whose pages open only from trusted hosts.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QPushButton>
#include <QThread>

#include "app/shell/tests/frame_fixture.h"
#include "app/shell/info_provider.h"
#include "app/shell/pop_msg_dlg.h"
#include "app/shell/web_pages.h"
#include "common/dialogs/image_button.h"
#include "quote/facade/system_records.h"
#include "testing/loopback_http.h"
#include "testing/wait.h"

using orvex::testing::HttpRequest;
using orvex::testing::HttpResponse;
using orvex::testing::LoopbackHttpServer;

// The last argument of quoteTableTip decides whether the states stand in square brackets: true
// gives [未连接], false gives the bare text. The connected tip is plain text and leaves the push
// server out.
TEST(QuoteTip, ExactTextsOfServerS) {
  Orvex::QuoteServerInfo info;
  info.name = "S";
  info.address = "127.0.0.1";
  info.port = 7709;
  info.pushAddress = "127.0.0.1";
  info.pushPort = 7710;
  EXPECT_EQ(quoteTableTip(info, "未连接", "未开启", true),
            QString("<h4>S</h4><table><tr><td>行情主站：</td><td>127.0.0.1:7709</td>"
                    "<td>[未连接]</td></tr><tr><td>推送服务：</td><td>127.0.0.1:7710</td>"
                    "<td>[未开启]</td></tr></table>"));
  EXPECT_EQ(quoteTableTip(info, "已连接", "已连接", false),
            QString("<h4>S</h4><table><tr><td>行情主站：</td><td>127.0.0.1:7709</td>"
                    "<td>已连接</td></tr><tr><td>推送服务：</td><td>127.0.0.1:7710</td>"
                    "<td>已连接</td></tr></table>"));
  EXPECT_EQ(quoteConnectedTip(info, "已连接"), QString("S\n行情主站：127.0.0.1:7709  已连接"));
}

namespace {

class Status : public frametest::FrameFixture {
 protected:
  // Only visible toasts count, so one that is closed but not yet deleted no longer matters. It is
  // static so that the wait in closeToasts can call it without an object.
  static int toasts() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      n += qobject_cast<CPopMsgDlg*>(w) != nullptr && w->isVisible();
    return n;
  }
  void closeToasts() {
    // topLevelWidgets returns a list by value, so closing a toast does not disturb the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<CPopMsgDlg*>(w))
        w->close();
    orvex::testing::waitUntil([] { return toasts() == 0; });
  }
};

}  // namespace

TEST_F(Status, DisconnectedFrameShowsTheTableAndReconnectsOnClick) {
  CMainFrame frame(*facade, nullptr);
  auto* button = frame.findChild<CImageButton*>("quoteConnection");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->currentLook().image, QString("disconnect"));
  // The expected text comes from the function under test in QuoteTip, with an empty server record,
  // so this checks the arguments the frame passes and not the wording.
  EXPECT_EQ(button->toolTip(), quoteTableTip({}, "未连接", "未开启", true));
  frame.OnPushServerStateUpdate();
  EXPECT_EQ(button->toolTip(), quoteTableTip({}, "未连接", "未开启", false));
  journal.clear();
  CMainFrame::ChangeLoginState(3);
  button->click();
  ASSERT_EQ(journal.calls().size(), 2);
  EXPECT_TRUE(journal.calls()[1].startsWith("Connect:2:")) << qPrintable(journal.calls()[1]);
  journal.clear();
  // The requested level follows the login state at the time of the click: state 3 gave level 2,
  // state 2 gives level 1.
  CMainFrame::ChangeLoginState(2);
  button->click();
  ASSERT_EQ(journal.calls().size(), 2);
  EXPECT_TRUE(journal.calls()[1].startsWith("Connect:1:"));
}

TEST_F(Status, QuoteLevelChangesShowOneToastEach) {
  shellSettings().toastShowMs = 20000;  // toasts stay until counted
  CMainFrame frame(*facade, nullptr);
  // Starting from level 2, the notices 2, 1, 1, 2 leave 0, 1, 1 and 2 toasts: only a notice that
  // differs from the stored level shows one.
  CMainFrame::m_nQuoteSource = 2;
  frame.OnQuoteTypeChanged(2);
  EXPECT_EQ(toasts(), 0);
  frame.OnQuoteTypeChanged(1);
  EXPECT_EQ(toasts(), 1);
  EXPECT_EQ(CMainFrame::m_nQuoteSource, 1);
  frame.OnQuoteTypeChanged(1);
  EXPECT_EQ(toasts(), 1);
  frame.OnQuoteTypeChanged(2);
  EXPECT_EQ(toasts(), 2);
  // With a display time of 20 seconds the toasts would outlive this test and be counted by the
  // next one.
  closeToasts();
}

// The flag is raised only by a failure in state 3. The same failure in state 2 leaves it down, and
// a later success lowers it again.
TEST_F(Status, FailedInitialisationInStateThreeHoldsReconnectsBack) {
  CMainFrame frame(*facade, nullptr);
  CMainFrame::m_bConnectingQuote = false;
  CMainFrame::ChangeLoginState(2);
  frame.OnQuoteComplete(false);
  EXPECT_FALSE(CMainFrame::m_bConnectingQuote);
  CMainFrame::ChangeLoginState(3);
  frame.OnQuoteComplete(false);
  EXPECT_TRUE(CMainFrame::m_bConnectingQuote);
  frame.OnQuoteComplete(true);
  EXPECT_FALSE(CMainFrame::m_bConnectingQuote);
}

namespace {

class Popup : public Status {
 protected:
  void SetUp() override {
    // The handler reads the answer when a request arrives, so a test can change the reply between
    // two notices.
    server = std::make_unique<LoopbackHttpServer>([this](const HttpRequest&) {
      HttpResponse r;
      r.body = answer;
      return r;
    });
    QByteArray system = contexttest::kSystemXml;
    system.replace("</Soft>", "<Popup url=\"" + server->url("/pop") + "\"/></Soft>");
    // Written before Status::SetUp, so that the popup address is in the file when the base fixture
    // sets up.
    writeApp("config/system.xml", system);
    Status::SetUp();
    shellSettings().allowLoopbackHttp = false;
    setPopupWebOpener([this](QWidget* parent, const QUrl& url, const QString& title, int w,
                             int h) {
      opened << QStringLiteral("%1 %2x%3 %4").arg(url.toString()).arg(w).arg(h).arg(title);
      parents << parent;
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it is taken out before the fixture is destroyed.
    setPopupWebOpener({});
    Status::TearDown();
  }

  QByteArray answer;
  std::unique_ptr<LoopbackHttpServer> server;
  QStringList opened;
  QList<QWidget*> parents;
};

}  // namespace

TEST_F(Popup, OpensTheNewestPopupOnceFromATrustedHost) {
  CMainFrame frame(*facade, nullptr);
  CInfoProvider* provider = CInfoProvider::Instance();
  provider->notePopup("1");
  provider->notePopup("2");
  answer = R"({"content": "https://www.kervona.com/notice/2"})";
  frame.OnNewInfoNotify(NotifyNews);  // not a pop-up: nothing
  EXPECT_TRUE(server->requests().isEmpty());
  frame.OnNewInfoNotify(NotifyPopup);
  ASSERT_EQ(server->requests().size(), 1);
  EXPECT_EQ(server->requests()[0].target, QByteArray("/pop?id=2"));
  // The recorded text ends in a space because the title, its last part, is empty.
  EXPECT_EQ(opened, QStringList({"https://www.kervona.com/notice/2 800x600 "}));
  EXPECT_EQ(parents, QList<QWidget*>({&frame}));
  // The older one is next; a page elsewhere, or not over https, is not opened.
  for (const char* content : {R"({"content": "https://evil.example/n"})",
                              R"({"content": "http://www.kervona.com/n"})", R"(["x"])"}) {
    // Noted anew in each round, since handling a notice uses the entry up even when its page is
    // refused. The list replies with another host, plain http and JSON that is not an object.
    provider->notePopup("3");
    answer = content;
    frame.OnNewInfoNotify(NotifyPopup);
  }
  EXPECT_EQ(opened.size(), 1);
  EXPECT_FALSE(provider->HasPopup() && provider->GetLastPopupID() == "3");
  EXPECT_EQ(provider->GetLastPopupID(), QByteArray("1"));
}

// The provider's worker waits while the frame handles its notice.
TEST_F(Popup, NoticeFromTheWorkerIsHandledOnTheGuiThread) {
  CMainFrame frame(*facade, nullptr);
  CInfoProvider::Instance()->notePopup("41");
  answer = R"({"content": "https://www.kervona.com/w1"})";
  std::unique_ptr<QThread> worker(QThread::create(
      [] { emit CInfoProvider::Instance()->OnNewInfoNotify(NotifyPopup); }));
  worker->start();
  // The wait has to keep the GUI thread's events running. A plain QThread::wait here would block
  // the thread that must handle the notice, and neither side would go on.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return worker->isFinished(); }));
  worker->wait();
  // No further wait is needed: the worker could finish only after the frame had handled the
  // notice.
  EXPECT_EQ(opened, QStringList({"https://www.kervona.com/w1 800x600 "}));
  EXPECT_FALSE(CInfoProvider::Instance()->HasPopup());
}
