// The order page's help dialog: a 650 x 580 window-modal dialog per click,
// deleted on close, whose web view loads the help page over https only
// (plain http to 127.0.0.1 under the test switch), and reloads it after
// its renderer died.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineView>

#include "skin/skin.h"
#include "testing/fake_trade.h"
#include "testing/loopback_http.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_module.h"
#include "trade/credit/orders/entrust_with_market_info_view.h"
#include "trade/credit/common/tests/skin_shots.h"

namespace {

using orvex::testing::HttpResponse;
using orvex::testing::LoopbackHttpServer;
using orvex::testing::waitUntil;

const char kPage[] = "<html><body style='background:#fff'><h1>融资融券交易规则</h1></body></html>";

// Holds a trade session, the panel and a local web server. The panel is declared after the trade
// it points to, so it is destroyed before it.
class OrderHelp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { credit::setUpModule(); }
  // The members are built before this body runs, so the panel already exists when the login and
  // the switch are set. That works for the switch because the help address is worked out when it
  // is asked for.
  OrderHelp() {
    trade.login("c1");
    qputenv("ORVEX_SHELL_LOOPBACK_HTTP", "1");
  }
  // The environment variable and the page settings belong to the whole process, so both are put
  // back or the next test would inherit them.
  ~OrderHelp() override {
    qunsetenv("ORVEX_SHELL_LOOPBACK_HTTP");
    credit::orderPageSettings() = credit::OrderPageSettings();
  }
  QList<QDialog*> dialogs() const { return panel.findChildren<QDialog*>("entrustHelp"); }
  static QWebEngineView* viewOf(QDialog* dialog) { return dialog->findChild<QWebEngineView*>("entrustHelpView"); }

  orvex::testing::FakeTrade trade;
  CEntrustWithMaretInfoView panel{&trade, R"({"custid":"c1"})", 0, 1, false};
  LoopbackHttpServer server{[](const orvex::testing::HttpRequest&) {
    HttpResponse answer;
    answer.body = kPage;
    // With no-store the browser cannot answer from its cache, so every load reaches the server and
    // the request count can stand for the number of loads.
    answer.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
    return answer;
  }};
};

TEST_F(OrderHelp, EachClickOpensADialogThatLoadsTheHelpPage) {
  credit::orderPageSettings().helpServer = QString::fromUtf8(server.url(""));
  panel.show();
  panel.teachButton()->click();
  panel.teachButton()->click();
  // Each click makes a new dialog; an open one is not raised or used again.
  ASSERT_EQ(dialogs().size(), 2);
  QDialog* first = dialogs().first();
  EXPECT_EQ(first->size(), QSize(650, 580));
  EXPECT_EQ(first->windowModality(), Qt::WindowModal);
  EXPECT_EQ(first->windowTitle(), "Tevra学堂");
  EXPECT_TRUE(first->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_TRUE(first->isVisible());
  ASSERT_TRUE(waitUntil([&] { return server.requests().size() >= 2; }, orvex::testing::kEventMs, 20)) << server.requests().size();
  for (const auto& request : server.requests()) EXPECT_EQ(request.target, "/public/zo/zoinfo/kchelp.html");
  QWebEngineView* view = viewOf(first);
  ASSERT_TRUE(view);
  QString shown;
  // toPlainText answers later through its callback, so each round asks again and tests the text
  // that has arrived so far.
  ASSERT_TRUE(waitUntil(
      [&] {
        view->page()->toPlainText([&](const QString& text) { shown = text; });
        return shown.contains("融资融券交易规则");
      },
      orvex::testing::kEventMs, 50));

  // A renderer that died is reloaded at the next turn of the event loop.
  const int before = server.requests().size();
  emit view->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 11);
  EXPECT_TRUE(waitUntil([&] { return server.requests().size() > before; }, orvex::testing::kEventMs, 20));

  // A sender that is no web view is ignored.
  panel.OnRenderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 11);

  // The QPointer turns null when the dialog is destroyed, so it can be asked after the deletion,
  // when the plain pointer may no longer be used.
  QPointer<QDialog> closing = first;
  first->close();
  EXPECT_TRUE(waitUntil(
      [&] {
        // Closing only schedules the deletion. Sending the deferred-delete events directly carries
        // it out without a return to the outer event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closing.isNull();
      }));
  EXPECT_EQ(dialogs().size(), 1);
}

TEST_F(OrderHelp, OnlyHttpsOrTheLoopbackUnderTheSwitchIsLoaded) {
  // The first two rows share one address and differ only in the switch. With the switch on,
  // "localhost", another host and ftp are still refused, and a user name in the address rules out
  // even https.
  struct Case {
    QString server;
    bool loopbackSwitch;
    bool loads;
  } cases[] = {
      {QString::fromUtf8(server.url("")), true, true},
      {QString::fromUtf8(server.url("")), false, false},
      {QString::fromUtf8(server.url("")).replace("127.0.0.1", "localhost"), true, false},
      {QStringLiteral("http://192.0.2.1"), true, false},
      {QStringLiteral("ftp://127.0.0.1"), true, false},
      {QStringLiteral("https://user@help.example"), true, false},
      {QStringLiteral("not a url"), true, false},
  };
  for (const Case& c : cases) {
    // Settings and switch are changed before each call and take effect at once, so orderHelpUrl
    // keeps no earlier answer.
    credit::orderPageSettings().helpServer = c.server;
    if (c.loopbackSwitch)
      qputenv("ORVEX_SHELL_LOOPBACK_HTTP", "1");
    else
      qunsetenv("ORVEX_SHELL_LOOPBACK_HTTP");
    EXPECT_EQ(!credit::orderHelpUrl().isEmpty(), c.loads) << qPrintable(c.server);
  }
  credit::orderPageSettings().helpServer = QStringLiteral("https://help.example:8443");
  // The server's port is kept and the fixed page path is added to it.
  EXPECT_EQ(credit::orderHelpUrl().toString(), "https://help.example:8443/public/zo/zoinfo/kchelp.html");

  // An http address of another host: the dialog opens, nothing is fetched.
  credit::orderPageSettings().helpServer = QStringLiteral("http://192.0.2.1");
  qputenv("ORVEX_SHELL_LOOPBACK_HTTP", "1");
  panel.onTeachBtnClicked();
  ASSERT_EQ(dialogs().size(), 1);
  // A refused address leaves the view without any url, while the dialog itself still opens.
  EXPECT_TRUE(viewOf(dialogs().first())->url().isEmpty());
  orvex::testing::settle(300);
  EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(OrderHelp, ScreenshotsInBothSkins) {
  credit::orderPageSettings().helpServer = QString::fromUtf8(server.url(""));
  credittest::shootInBothSkins([&](const char* skin) {
    panel.onTeachBtnClicked();
    // Children are listed in the order they were added, so the last dialog is the one just opened,
    // even if an earlier one is still waiting to be deleted.
    QDialog* dialog = dialogs().last();
    OrvexSkin::CSkin::Instance()->setStyleSheet(dialog);
    QWebEngineView* view = viewOf(dialog);
    bool loaded = false;
    // The connection comes after the click, yet misses nothing, because the load finishes through
    // the event loop, which runs in the wait below. A failed load ends the wait too, since the
    // result is ignored.
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    // The end of loading does not mean the page has been painted, so the picture is taken a little
    // later.
    orvex::testing::settle(500);
    EXPECT_TRUE(dialog->grab().save(QString("%1/credit_order_help_%2.png").arg(SCREENSHOT_DIR, skin)));
    dialog->close();
  });
}

}  // namespace
