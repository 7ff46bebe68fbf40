// The trade module's entry points with the login library stand-in, the
// recording plug-ins and the trade window shell stand-in, against the
// loopback gateway: start and stop with the plug-in stages, the guest and
// login roads of WT_FUNC_OPEN_M, and the window entries.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/gateway_account.h"
#include "testing/log_capture.h"
#include "testing/recording_window_shell.h"
#include "trade/module/plugin_mng.h"
#include "trade/module/trade_mng.h"
#include "trade/session/tests/trader_fixture.h"

class CZoTradePage;
extern "C" {
bool WT_FUNC_INIT(QelmTrade::ITrade* trader);
bool WT_FUNC_UNINIT();
bool WT_FUNC_OPEN();
QWidget* WT_FUNC_OPEN_M(QString screenId, bool create, int mode);
int WT_FUNC_ISLOGIN();
QWidget* WT_FUNC_MAINWND();
QWidget* WT_FUNC_MAINWND_M(QString screenId);
bool WT_FUNC_CLOSE();
QWidget* WT_FUNC_MODULE(QString module, QString type, QString param);
}

namespace {

using orvex::testing::LogCapture;

QStringList takeLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  file.close();
  file.remove();
  return lines;
}

// A shell whose screens have no window until one is made with create.
class ScreenShell : public orvex::testing::RecordingWindowShell {
 public:
  QWidget* getMainWnd(const QString& id, bool create, int mode) override {
    RecordingWindowShell::getMainWnd(id, create, mode);
    if (create) exists = true;
    return exists ? window : nullptr;
  }
  bool exists = false;
};

class Entries : public tradertest::TraderFixture {
 protected:
  // The application folder gets the login library stand-in (unless
  // `withLogin` is false) and the plug-ins; the user's file lists Alpha
  // (load), beta (jyshow) and Gamma (unload).
  void start(bool withLogin = true) {
    const QString app = QStringLiteral(TRADE_MODULE_APP);
    if (withLogin) {
      ASSERT_TRUE(QFile::link(app + "/libzocore.so", folders.appFile("libzocore.so")));
    }
    ASSERT_TRUE(QFile::link(app + "/wtplugin", folders.appFile("wtplugin")));
    QDir().mkpath(folders.homeFile("wt"));
    QFile file(folders.homeFile("wt/mv_plugin.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"plugins": [{"name": "Gamma", "stage": "unload"}, {"name": "beta", "stage": "jyshow"},
                               {"name": "Alpha"}]})");
    file.close();
    CPluginMng::Reload();
    qputenv("ORVEX_PLUGIN_JOURNAL", folders.homeFile("plugins").toLocal8Bit());
    qputenv("ORVEX_LOGIN_JOURNAL", folders.homeFile("login").toLocal8Bit());
    const auto account = orvex::testing::GatewayAccount::standardData();
    qputenv("ORVEX_LOGIN_ACCOUNT", (account.fundid + ":" + account.orgid + ":secret-pw").toUtf8());
    qputenv("ORVEX_LOGIN_STANDIN", "cancel");
    startGateway();
    ASSERT_TRUE(WT_FUNC_INIT(nullptr));
    ASSERT_TRUE(waitReady("DIVEZ"));
  }
  void TearDown() override {
    WT_FUNC_UNINIT();
    CPluginMng::Instance()->Cleanup();
    for (const char* name : {"ORVEX_PLUGIN_JOURNAL", "ORVEX_LOGIN_JOURNAL", "ORVEX_LOGIN_ACCOUNT", "ORVEX_LOGIN_STANDIN"})
      qunsetenv(name);
  }
  QStringList plugins() { return takeLines(folders.homeFile("plugins")); }
  QStringList logins() { return takeLines(folders.homeFile("login")); }
  QelmTrade::ITrade* trader() const { return CTradeMng::GetInstance()->trader(); }

  ScreenShell screens;
  QWidget window;
};

TEST_F(Entries, StartAndStopRunTheirStages) {
  LogCapture log;
  start();
  EXPECT_TRUE(log.contains("zocore load success"));
  EXPECT_FALSE(log.contains("zocore load success failed"));
  ASSERT_NE(trader(), nullptr);
  EXPECT_EQ(screens.trader, trader()) << "the shell holds the running trader";
  EXPECT_EQ(plugins(), QStringList{"Alpha set"});

  EXPECT_TRUE(WT_FUNC_UNINIT());
  EXPECT_EQ(trader(), nullptr);
  EXPECT_EQ(plugins(), QStringList{"Gamma null"});
}

TEST_F(Entries, WithoutTheLoginLibrary) {
  LogCapture log;
  start(false);
  EXPECT_TRUE(log.contains("zocore load success failed"));
  EXPECT_NE(trader(), nullptr) << "the module runs all the same";
  EXPECT_EQ(WT_FUNC_OPEN_M("S1", true, 0), nullptr);
  EXPECT_TRUE(log.contains(QtWarningMsg, "the login library has no login dialog"));
  screens.window = &window;
  EXPECT_EQ(WT_FUNC_OPEN_M("S1", true, 3), &window) << "the guest road still gives the screen's window";
  EXPECT_EQ(screens.journal.calls(), (QStringList{"setTrader", "getMainWnd S1 0 0", "getMainWnd S1 1 3"}));
}

TEST_F(Entries, GuestRoadShowsNoDialog) {
  start();
  EXPECT_EQ(WT_FUNC_OPEN_M("S1", false, 3), nullptr);
  EXPECT_EQ(logins(), QStringList{"EnableGuestMode"});
  ASSERT_NE(trader()->GetSession("*"), nullptr);
  EXPECT_TRUE(trader()->GetAccountsList().isEmpty());
  EXPECT_EQ(screens.journal.calls().mid(1), QStringList{"getMainWnd S1 0 3"});
  EXPECT_FALSE(WT_FUNC_OPEN()) << "the default screen has no window either";
  EXPECT_EQ(screens.journal.calls().last(), "getMainWnd Single Main Window 1 3");
}

TEST_F(Entries, LoginRoad) {
  start();
  screens.window = &window;
  // Cancelled: null, the screen's window left alone, no stage.
  screens.exists = true;
  EXPECT_EQ(WT_FUNC_OPEN_M("S1", true, 0), nullptr);
  EXPECT_EQ(logins(), (QStringList{"CreateZocoreWidget trade", "shown"}));
  EXPECT_EQ(screens.journal.calls().mid(1), QStringList{"getMainWnd S1 0 0"});

  // Accepted for a screen without a window: made, "jyshow" once, the
  // chosen account shown.
  qputenv("ORVEX_LOGIN_STANDIN", "accept");
  screens.exists = false;
  screens.journal.clear();
  plugins();
  EXPECT_EQ(WT_FUNC_OPEN_M("S2", false, 0), &window);
  const QString custid = orvex::testing::GatewayAccount::standardData().custid;
  EXPECT_EQ(trader()->GetChoseCustId(), custid);
  EXPECT_EQ(screens.journal.calls(),
            (QStringList{"getMainWnd S2 0 0", "getMainWnd S2 1 0", "showAccount S2 " + custid}));
  EXPECT_EQ(plugins(), QStringList{"beta set"});
  EXPECT_EQ(WT_FUNC_ISLOGIN(), 0);

  // Accepted with a window: no stage.
  screens.journal.clear();
  EXPECT_EQ(WT_FUNC_OPEN_M("S2", true, 0), &window);
  EXPECT_EQ(screens.journal.calls(), (QStringList{"getMainWnd S2 0 0", "showAccount S2 " + custid}));
  EXPECT_TRUE(plugins().isEmpty());
}

TEST_F(Entries, WindowEntries) {
  start();
  EXPECT_EQ(WT_FUNC_MAINWND_M("S1"), nullptr);
  EXPECT_EQ(WT_FUNC_MAINWND(), nullptr);
  EXPECT_FALSE(WT_FUNC_CLOSE());
  EXPECT_EQ(WT_FUNC_MODULE("credit", "order", "{\"custid\":\"C1\"}"), nullptr);
  EXPECT_EQ(screens.journal.calls().mid(1),
            (QStringList{"getMainWnd S1 0 0", "getMainWnd Single Main Window 0 0",
                         "getMainWnd Single Main Window 0 0", "LoadModuleWidget credit|order|{\"custid\":\"C1\"}"}));

  QPointer<QWidget> shown = new QWidget;
  shown->show();
  screens.window = shown;
  screens.exists = true;
  EXPECT_EQ(WT_FUNC_MAINWND(), shown.data());
  EXPECT_TRUE(WT_FUNC_CLOSE());
  EXPECT_FALSE(shown->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown.isNull());
  screens.window = nullptr;
}

// A process that ends through exit() while the module runs with its links
// up (a library calling exit(), as Qt's display connection does): the
// trade manager, a static, stops the trader among the exit handlers, and
// nothing the trader's teardown reaches is gone by then. The process ends
// with the code it was given, without a sanitizer's.
TEST_F(Entries, AnExitWhileTheModuleRunsEndsWithItsOwnCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // What threads still running at exit() hold may look unreachable to the
  // leak checker, and the loopback gateway's connection threads, ended by
  // the links' close at exit, are never joined as the process ends there:
  // the child (started with this environment) checks the use of objects
  // at exit, not leaks.
  const QByteArray options = qgetenv("ASAN_OPTIONS");
  const QByteArray threadOptions = qgetenv("TSAN_OPTIONS");
  qputenv("ASAN_OPTIONS", options + ":detect_leaks=0");
  qputenv("TSAN_OPTIONS", threadOptions + ":report_thread_leaks=0");
  EXPECT_EXIT(
      {
        start();
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  qputenv("ASAN_OPTIONS", options);
  qputenv("TSAN_OPTIONS", threadOptions);
}

}  // namespace
