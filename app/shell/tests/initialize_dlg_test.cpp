// The initialisation dialog: progress texts, the quote level it connects
// at, acceptance when the loopback market is ready, and the retries and the
// question when no quote server answers.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "app/shell/initialize_dlg.h"
#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "app/shell/tests/shell_fixture.h"
#include "common/dialogs/image_button.h"
#include "quote/comm/comm_settings.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "testing/dialog_responder.h"
#include "testing/peer_io.h"
#include "testing/quote_faults.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"
#include "testing/wait.h"

using orvex::testing::DialogResponder;
using orvex::testing::LoopbackQuoteServer;

namespace {

// Holds the state that outlives a dialog: the static failure count, the communication and shell
// settings, and the environment variable. Both ends of a test reset the count, since a leftover
// failure would bring the retry question early.
class Initialize : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    CInitializeDlg::error_times = 0;
    // The settings are saved whole before the waits are shortened, so TearDown can put back every
    // field, including those a derived fixture changes.
    savedComm = Orvex::commSettings();
    Orvex::commSettings().probeWait = std::chrono::milliseconds(100);
    Orvex::commSettings().noServerPause = std::chrono::milliseconds(100);
    Orvex::commSettings().probeConnectSeconds = 1;
  }
  void TearDown() override {
    // The facade may be missing if a test stopped before start made it.
    if (facade)
      facade->Disconnect();
    stopFrame();
    qunsetenv("ORVEX_QUOTE_ADDR");
    Orvex::commSettings() = savedComm;
    shellSettings() = ShellSettings{};
    CInitializeDlg::error_times = 0;
  }

  // The facade over the fake quote link, or over the real communicator
  // pointed at 127.0.0.1:port.
  void start(bool communicator, quint16 port = 0) {
    if (communicator) {
      // The address goes into the environment before the context with the real communicator is
      // made, so that it is there from the first connection attempt.
      qputenv("ORVEX_QUOTE_ADDR", "127.0.0.1:" + QByteArray::number(port));
      makeContextWithCommunicator();
    } else {
      makeContext();
    }
    ASSERT_NO_FATAL_FAILURE(startFrame());
  }
  // Runs the dialog modally, rejecting it after a bound.
  int run(CInitializeDlg& dialog, int boundMs = 20000) {
    // A dialog that hangs ends as Rejected instead of blocking the test run. The timer belongs to
    // the dialog, so it cannot fire once the dialog is gone.
    QTimer::singleShot(boundMs, &dialog, &QDialog::reject);
    return dialog.exec();
  }
  static QString status(const CInitializeDlg& dialog) {
    return dialog.findChild<QLabel*>("status")->text();
  }

  Orvex::CommSettings savedComm;
};

}  // namespace

TEST_F(Initialize, ProgressShowsTheTextAndThePercentage) {
  start(false);
  CInitializeDlg dialog(*facade);
  auto* bar = dialog.findChild<QProgressBar*>("progress");
  EXPECT_FALSE(bar->isVisible());
  dialog.initializeProgress("正在初始化[SZ]市场", 10, 3);
  EXPECT_EQ(status(dialog), QString("正在初始化[SZ]市场(30%)"));
  // Qt reports a child as visible only when its window is shown too, so the progress call must
  // leave the dialog itself on screen.
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 10);
  EXPECT_EQ(bar->value(), 3);
  dialog.initializeProgress("载入", 10, 3);
  EXPECT_EQ(status(dialog), QString("载入(30%)"));
  // A total of zero gives no percentage: the text stands alone and the bar is hidden again.
  dialog.initializeProgress("正在请求市场数据", 0, 0);
  EXPECT_EQ(status(dialog), QString("正在请求市场数据"));
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(Initialize, ConnectsAtTheLevelOfTheLoginState) {
  start(false);
  for (int state : {0, 1, 2, 3}) {
    CMainFrame::ChangeLoginState(state);
    // Cleared before the dialog is built, so the two calls checked below come from its
    // constructor, the second being the connect.
    journal.clear();
    CInitializeDlg dialog(*facade);
    const QStringList calls = journal.calls();
    ASSERT_EQ(calls.size(), 2) << state;
    // Login state 3 connects at level 2, and states 0, 1 and 2 at level 1. Only the start of the
    // entry is compared.
    EXPECT_TRUE(calls[1].startsWith(state == 3 ? "Connect:2:" : "Connect:1:"))
        << qPrintable(calls[1]);
  }
}

TEST_F(Initialize, ThreeFailuresAskAndNoRejects) {
  start(false);
  CInitializeDlg dialog(*facade);
  DialogResponder responder;
  // The answer is queued beforehand because the question blocks inside complete until it is
  // closed.
  responder.answer(QMessageBox::No);
  // Drops the connect made by the constructor, so that the count below holds retries alone.
  journal.clear();
  dialog.complete(false);
  dialog.complete(false);
  EXPECT_EQ(journal.calls().filter("Connect:").size(), 2);  // two silent retries
  EXPECT_TRUE(responder.seen().isEmpty());
  dialog.complete(false);
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen()[0].text, QString("无法连接行情服务器，是否重试？"));
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // Still two connects: after No, the third failure starts no further attempt.
  EXPECT_EQ(journal.calls().filter("Connect:").size(), 2);
}

TEST_F(Initialize, CloseButtonRejects) {
  start(false);
  CInitializeDlg dialog(*facade);
  // The zero timer fires once the dialog's own event loop runs, so the click reaches a dialog that
  // is already modal.
  QTimer::singleShot(0, [&] { dialog.findChild<QPushButton*>("close")->click(); });
  EXPECT_EQ(run(dialog), QDialog::Rejected);
}

TEST_F(Initialize, AcceptedWhenTheLoopbackMarketIsReady) {
  LoopbackQuoteServer server;
  orvex::testing::serveMarket(server, std::make_shared<orvex::testing::QuoteMarket>(
                                          orvex::testing::QuoteMarket::standard()));
  start(true, server.port());
  CInitializeDlg dialog(*facade);
  ASSERT_EQ(run(dialog), QDialog::Accepted) << qPrintable(status(dialog));
  EXPECT_TRUE(facade->IsConnected());
  EXPECT_EQ(CInitializeDlg::error_times, 0);

  // The frame is built after the connection is up, so its button has to take the state from the
  // facade and not from a signal.
  CMainFrame frame(*facade, nullptr);
  auto* button = frame.findChild<CImageButton*>("quoteConnection");
  const Orvex::QuoteServerInfo info = facade->GetConnectionInfo();
  EXPECT_EQ(info.port, server.port());
  EXPECT_EQ(button->toolTip(), quoteConnectedTip(info, "已连接"));
  EXPECT_TRUE(button->toolTip().contains(QStringLiteral("127.0.0.1:%1").arg(server.port())));
  EXPECT_EQ(button->currentLook().image, QString("Connect"));
  // The frame follows the facade's state.
  facade->Disconnect();
  // The slot is called directly, after the facade has disconnected, so the frame finds the new
  // state when it looks.
  frame.OnQuoteDisconnected(QString());
  EXPECT_EQ(button->currentLook().image, QString("disconnect"));
  EXPECT_TRUE(button->toolTip().contains("[未连接]")) << qPrintable(button->toolTip());
}

TEST_F(Initialize, NoServerRetriesTwiceThenAsks) {
  const quint16 port = orvex::testing::peer::refusingPort();
  shellSettings().quoteConnectWaitMs = 300;
  start(true, port);
  DialogResponder responder;
  responder.answer(QMessageBox::Yes);  // a new cycle of three attempts
  responder.answer(QMessageBox::No);
  CInitializeDlg dialog(*facade);
  EXPECT_EQ(run(dialog), QDialog::Rejected);
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[0].text, QString("无法连接行情服务器，是否重试？"));
  // Six attempts failed, yet the count is 3: Yes sets it back to zero and the second cycle counts
  // up again.
  EXPECT_EQ(CInitializeDlg::error_times, 3);
  EXPECT_EQ(status(dialog), QString("无法连接行情服务器"));
  EXPECT_FALSE(facade->IsConnected());
}

// A quote server that connects and answers, but damages its market answers.
class InitializeAgainstDamage : public Initialize {
 protected:
  void SetUp() override {
    // The base goes first because it saves the settings that are changed next.
    Initialize::SetUp();
    Orvex::commSettings().startupRetryPause = std::chrono::milliseconds(50);
    Orvex::commSettings().startupStepTimeout = std::chrono::milliseconds(1000);
    orvex::testing::serveMarket(server, std::make_shared<orvex::testing::QuoteMarket>(
                                            orvex::testing::QuoteMarket::standard()));
  }
  // Counts the requests of type 31, the same type whose answers the fault plans damage.
  int marketAsks() const {
    int n = 0;
    for (const auto& r : server.requests()) n += r.type == 31;
    return n;
  }
  LoopbackQuoteServer server;
};

TEST_F(InitializeAgainstDamage, ACorruptFirstMarketAnswerIsAskedAgainAndTheStartUpGoesOn) {
  orvex::testing::QuoteFaultPlan plan;
  // Damages one answer, so two requests are expected: the spoilt one and its repeat. The repeat
  // happens within the same start-up and adds nothing to error_times.
  plan.add(31, orvex::testing::QuoteFault::Corrupt, 1);
  server.setFaults(plan);
  start(true, server.port());
  CInitializeDlg dialog(*facade);
  ASSERT_EQ(run(dialog), QDialog::Accepted) << qPrintable(status(dialog));
  EXPECT_EQ(CInitializeDlg::error_times, 0);
  EXPECT_EQ(marketAsks(), 2);
}

TEST_F(InitializeAgainstDamage, EveryMarketAnswerCorruptAsksAfterThreeFailedStartUpsAndYesStartsAgain) {
  orvex::testing::QuoteFaultPlan plan;
  plan.add(31, orvex::testing::QuoteFault::Corrupt, orvex::testing::QuoteFaultPlan::kEvery);
  server.setFaults(plan);
  start(true, server.port());
  DialogResponder responder;
  // Filled in while the first question is open, because later start-ups change both the request
  // count and the status text.
  int asksAtQuestion = 0;
  QWidget* shown = nullptr;
  QString statusAtQuestion;
  // The responses are used in order: this action handles the first question and says Yes, and the
  // No queued after it handles the second.
  responder.act([&](QDialog* box) {
    asksAtQuestion = marketAsks();
    statusAtQuestion = shown->findChild<QLabel*>("status")->text();
    // What the user sees: the start-up window with the question over it.
    const QImage window = shown->grab().toImage();
    const QImage question = box->grab().toImage();
    // The canvas takes the larger width and the larger height of the two pictures, so neither is
    // cut off.
    QImage seen(window.size().expandedTo(question.size()), QImage::Format_ARGB32_Premultiplied);
    seen.fill(Qt::white);
    QPainter painter(&seen);
    painter.drawImage(0, 0, window);
    painter.drawImage((seen.width() - question.width()) / 2, (seen.height() - question.height()) / 2, question);
    painter.end();
    QDir().mkpath(SCREENSHOT_DIR);
    seen.save(QString(SCREENSHOT_DIR) + "/initialize_retry_question.png");
    box->done(QMessageBox::Yes);
  });
  responder.answer(QMessageBox::No);
  CInitializeDlg dialog(*facade);
  // Set after the responder is prepared, but before the dialog runs and a question can appear.
  shown = &dialog;
  // Six start-ups of four requests, with a step timeout of one second, could take 24 seconds, more
  // than the default bound.
  EXPECT_EQ(run(dialog, 60000), QDialog::Rejected);
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[0].text, QString("无法连接行情服务器，是否重试？"));
  // Three start-ups of four market requests each before either question.
  const int perStartUp = Orvex::commSettings().startupRetries + 1;
  EXPECT_EQ(asksAtQuestion, 3 * perStartUp);
  EXPECT_EQ(statusAtQuestion, QString("初始化行情数据失败"));
  EXPECT_EQ(marketAsks(), 6 * perStartUp);
  EXPECT_EQ(status(dialog), QString("初始化行情数据失败"));
}
