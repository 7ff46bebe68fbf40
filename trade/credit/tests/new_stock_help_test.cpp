// The subscription page's help window: a frameless window of 750 x 480
// over a web view that loads only https, here from a loopback https peer
// whose certificate the settings pin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWebEngineView>

#include "testing/wait.h"
#include "trade/credit/new_stock.h"

namespace {

using orvex::testing::waitUntil;

TEST(NewStockHelp, AnHttpAddressLoadsNothing) {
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
  EXPECT_TRUE(waitUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !page.helpWindow();
  }, 5000)) << "deleted on close";
  newStockSettings() = NewStockSettings();
}

}  // namespace
