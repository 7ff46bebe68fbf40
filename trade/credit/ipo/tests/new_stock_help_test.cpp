// The subscription page's help window: a frameless window of 750 x 480
// over a web view that loads only https, here from a loopback https peer
// whose certificate the settings pin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWebEngineView>

#include "testing/loopback_https.h"
#include "testing/wait.h"
#include "trade/credit/ipo/new_stock.h"

namespace {

using orvex::testing::waitUntil;

TEST(NewStockHelp, AnHttpAddressLoadsNothing) {
  // The scheme alone decides here: the window still opens with its size, modality and title, while
  // the view's URL stays empty, so nothing has to listen at this address.
  newStockSettings().helpUrl = QStringLiteral("http://127.0.0.1:9/rules.html");
  CNewStock page(nullptr, QString());
  page.onTeachBtnClicked();
  QWidget* help = page.helpWindow();
  ASSERT_TRUE(help);
  EXPECT_EQ(help->size(), QSize(750, 480));
  EXPECT_EQ(help->windowModality(), Qt::WindowModal);
  EXPECT_EQ(help->windowTitle(), "Tevra学堂");
  auto* view = help->findChild<QWebEngineView*>();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->url().isEmpty());
  help->close();
  // Qt holds deferred deletes back while events are pumped outside the loop that posted them, so
  // they are handed out by hand. helpWindow() turns null once the window is gone.
  EXPECT_TRUE(waitUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !page.helpWindow();
  })) << "deleted on close";
  // The settings object is shared by the whole process and these tests have no fixture to restore
  // it, so each puts the defaults back for the next.
  newStockSettings() = NewStockSettings();
}

TEST(NewStockHelp, TheHttpsPageLoadsAndTheViewStaysOnItsHost) {
  orvex::testing::LoopbackHttpsServer server("<html><body><h1>新股申购规则</h1></body></html>");
  ASSERT_TRUE(server.isListening());
  newStockSettings().helpUrl = server.url("/rules.html");
  newStockSettings().trustedCertificate = server.certificatePem();
  CNewStock page(nullptr, QString());
  page.onTeachBtnClicked();
  auto* view = page.helpWindow()->findChild<QWebEngineView*>();
  ASSERT_TRUE(view);
  bool loaded = false, ok = false;
  QObject::connect(view, &QWebEngineView::loadFinished, [&](bool good) {
    loaded = true;
    ok = good;
  });
  ASSERT_TRUE(waitUntil([&] { return loaded; }));
  EXPECT_TRUE(ok);
  EXPECT_EQ(server.paths(), QStringList({"/rules.html"}));
  QString shown;
  // toPlainText() answers later through its callback, so the text is polled for; `shown` has to
  // outlive that call.
  view->page()->toPlainText([&](const QString& text) { shown = text; });
  EXPECT_TRUE(waitUntil([&] { return shown.contains("新股申购规则"); })) << shown.toStdString();
  // A link to another host is not followed.
  const QUrl before = view->url();
  view->page()->runJavaScript("window.location.href = 'https://192.0.2.1/elsewhere.html';");
  // Gives the script and the navigation it starts time to run; comparing at once would pass even
  // if the link were followed.
  orvex::testing::settle(300);
  EXPECT_EQ(view->url(), before);
  newStockSettings() = NewStockSettings();
}

TEST(NewStockHelp, AnUnpinnedSelfSignedServerLoadsNothing) {
  orvex::testing::LoopbackHttpsServer server("<html><body>x</body></html>");
  newStockSettings().helpUrl = server.url("/rules.html");
  CNewStock page(nullptr, QString());
  page.onTeachBtnClicked();
  auto* view = page.helpWindow()->findChild<QWebEngineView*>();
  bool loaded = false, ok = true;
  // `ok` starts as true, so only a loadFinished(false) can satisfy the check below.
  QObject::connect(view, &QWebEngineView::loadFinished, [&](bool good) {
    loaded = true;
    ok = good;
  });
  ASSERT_TRUE(waitUntil([&] { return loaded; }));
  EXPECT_FALSE(ok) << "the certificate is refused";
  newStockSettings() = NewStockSettings();
}

}  // namespace
