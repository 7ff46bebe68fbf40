// The state every main frame shares: Startup and Cleanup around the frames,
// the binding of the trade module (against the stand-in libzocomm), the
// frame list and its look-up, the login state, and closing the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include "app/shell/info_provider.h"
#include "app/shell/main_frame.h"
#include "app/shell/pop_msg_dlg.h"
#include "app/shell/program_end.h"
#include "app/shell/shell_settings.h"
#include "app/shell/tests/shell_fixture.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/mapped_libraries.h"
#include "testing/wait.h"

using orvex::testing::DialogResponder;
using orvex::testing::LogCapture;
using orvex::testing::waitUntil;

namespace {

// Each test starts with an open facade and a menu file in place, but calls Startup itself. That
// leaves it free to install the trade module, move the application folder or preset the static
// members first.
class Registry : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    // The variable must name the journal before Startup loads the module, because the module's
    // first entry, "loaded", is already expected there.
    qputenv("ORVEX_TRADE_JOURNAL", QFile::encodeName(journalFile()));
    // Five nodes give only two view commands: "root" has 1,1, "a" and "d" share 2,502, "b" has a
    // command that is not a number pair, and "c" has none. The start-up test counts on exactly
    // these two.
    writeApp("config/addr.xml",
             "<config><menu title=\"root\" cmd=\"cmd:1,1\">"
             "<item title=\"a\" cmd=\"cmd:2,502\"/><item title=\"b\" cmd=\"web\"/>"
             "<item title=\"c\"><item title=\"d\" cmd=\"cmd:2,502\"/></item>"
             "</menu><web/><rights/><special/></config>");
    makeContext();
    // A fatal assertion inside a helper only leaves that helper. The wrapper makes SetUp stop as
    // well, so no test body runs on a facade that did not open.
    ASSERT_NO_FATAL_FAILURE(openFacade());
  }
  void TearDown() override {
    stopFrame();
    // The environment belongs to the whole process. Left set, the variable would point later tests
    // at a folder that is deleted with this fixture.
    qunsetenv("ORVEX_TRADE_JOURNAL");
  }

  QString journalFile() const { return journalDir.filePath("trade.journal"); }
  // A journal that cannot be opened reads as an empty list, so a module that never ran and a
  // missing file look the same to a test. The newline after the last entry adds no empty string.
  QStringList tradeJournal() const {
    QFile file(journalFile());
    if (!file.open(QIODevice::ReadOnly))
      return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  // The stand-in's variant "full" or "partial", as libzocomm.so of the
  // application folder.
  void installTradeModule(const char* variant) {
    const QString built =
        QStringLiteral(ORVEX_TEST_DIR "/trade_standin/%1/libzocomm.so").arg(variant);
    // QFile::copy does not overwrite, so a second install into the same folder fails. The
    // assertion ends this helper only; the calling test goes on.
    ASSERT_TRUE(QFile::copy(built, folders.appFile("libzocomm.so"))) << qPrintable(built);
  }
  // True only when all five pointers are null. Its negation does not mean that all are bound, so a
  // test for a complete binding has to check each pointer itself.
  static bool noEntryBound() {
    return !CMainFrame::m_pfn_WT_FUNC_INIT && !CMainFrame::m_pfn_WT_FUNC_UNINIT &&
           !CMainFrame::m_pfn_WT_FUNC_OPEN && !CMainFrame::m_pfn_WT_FUNC_MAINWND &&
           !CMainFrame::m_pfn_WT_FUNC_MODULE;
  }

  QTemporaryDir journalDir;
};

QString loginText(const CMainFrame* frame) {
  auto* button = frame->findChild<QPushButton*>("login");
  return button ? button->text() : QString("<none>");
}

}  // namespace

// Stopped at Cleanup, but never unmapped: what the module made may outlive
// its stop, so its code stays until the process ends.
TEST_F(Registry, TradeModuleIsStartedOnceAndStoppedOnceAndStaysMapped) {
  installTradeModule("full");
  CMainFrame::Startup(*facade);
  EXPECT_TRUE(CMainFrame::m_libWtDll.isLoaded());
  EXPECT_EQ(CMainFrame::m_libWtDll.fileName(), folders.appFile("libzocomm.so"));
  EXPECT_TRUE(CMainFrame::m_pfn_WT_FUNC_INIT && CMainFrame::m_pfn_WT_FUNC_UNINIT &&
              CMainFrame::m_pfn_WT_FUNC_OPEN && CMainFrame::m_pfn_WT_FUNC_MAINWND &&
              CMainFrame::m_pfn_WT_FUNC_MODULE);
  // The whole list is compared, so a second load or a second initialisation would show up as an
  // extra entry.
  EXPECT_EQ(tradeJournal(), QStringList({"loaded", "WT_FUNC_INIT trader=null"}));

  CMainFrame::Cleanup();
  EXPECT_EQ(tradeJournal(), QStringList({"loaded", "WT_FUNC_INIT trader=null", "WT_FUNC_UNINIT"}));
  EXPECT_FALSE(CMainFrame::m_libWtDll.isLoaded());
  // isLoaded cannot answer this: the QLibrary object already reports the library as unloaded while
  // its code is still mapped in the process.
  EXPECT_TRUE(orvex::testing::isMapped(QFile::encodeName(folders.appFile("libzocomm.so")).toStdString()));
  EXPECT_TRUE(noEntryBound());
}

TEST_F(Registry, WithoutTradeModuleStartUpGoesOn) {
  // The capture has to exist before Startup, since the message is logged during that call.
  LogCapture log;
  CMainFrame::Startup(*facade);
  EXPECT_TRUE(log.contains(QtCriticalMsg, "load wtdll failed:"));
  EXPECT_TRUE(noEntryBound());
  EXPECT_NE(g_config, nullptr);
  // With no entry point bound, asking for a page gives null and does not call through a null
  // pointer.
  EXPECT_EQ(CMainFrame::CreateTradeModuleWidget("m", "t", "{}"), nullptr);
  CMainFrame::Cleanup();
  // Read after Cleanup, so the empty journal covers the start and the stop.
  EXPECT_TRUE(tradeJournal().isEmpty());
  EXPECT_EQ(g_config, nullptr);
}

// A library in the loader's search path is not taken: only the application
// folder counts.
TEST_F(Registry, TradeModuleIsLoadedFromTheApplicationFolderOnly) {
  // "elsewhere" is never created, while the module is copied to the fixture's normal application
  // folder. Startup therefore finds nothing at the path it looks in, although a library of the
  // right name exists.
  qputenv("ORVEX_APPDIR", QFile::encodeName(folders.appFile("elsewhere")));
  installTradeModule("full");
  LogCapture log;
  CMainFrame::Startup(*facade);
  // Restored before the checks, so that a failing check cannot leave the wrong folder set for
  // TearDown.
  qputenv("ORVEX_APPDIR", QFile::encodeName(folders.app()));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "load wtdll failed:"));
  EXPECT_FALSE(CMainFrame::m_libWtDll.isLoaded());
}

// The "partial" variant binds the open entry too, yet no page comes back. A bound pointer
// therefore does not promise a page, and callers have to expect null.
TEST_F(Registry, TradePagesComeFromTheModuleWhenItHasThem) {
  struct Case {
    const char* variant;
    bool pages;
  } cases[] = {{"full", true}, {"partial", false}};
  for (const Case& t : cases) {
    // Each variant from a folder of its own: a library once loaded stays
    // mapped under its path.
    const QString app = folders.appFile(QString::fromLatin1(t.variant));
    ASSERT_TRUE(QDir().mkpath(app));
    const QString built = QStringLiteral(ORVEX_TEST_DIR "/trade_standin/%1/libzocomm.so").arg(t.variant);
    ASSERT_TRUE(QFile::copy(built, app + "/libzocomm.so"));
    qputenv("ORVEX_APPDIR", QFile::encodeName(app));
    CMainFrame::Startup(*facade);
    qputenv("ORVEX_APPDIR", QFile::encodeName(folders.app()));
    EXPECT_NE(CMainFrame::m_pfn_WT_FUNC_OPEN, nullptr) << t.variant;
    // The test owns the returned page, which has no parent to delete it.
    std::unique_ptr<QWidget> page(
        CMainFrame::CreateTradeModuleWidget("credit", "query", "{\"a\":1}"));
    EXPECT_EQ(page != nullptr, t.pages) << t.variant;
    if (page) {
      EXPECT_EQ(page->objectName(), QString("credit|query|{\"a\":1}"));
    }
    // The page goes before Cleanup stops the module, so no widget made by the module is alive at
    // that point.
    page.reset();
    CMainFrame::Cleanup();
  }
}

TEST_F(Registry, StartupResetsTheSharedStateAndCleanupEmptiesIt) {
  // Each preset differs from the value expected after Startup, so a member that Startup forgets to
  // reset fails its check.
  CMainFrame::m_nLoginState = 2;
  CMainFrame::m_bDirectQuit = true;
  CMainFrame::m_bNeedRestart = true;
  CMainFrame::m_sSchemeName = "old";
  CMainFrame::Startup(*facade);
  EXPECT_EQ(CMainFrame::LoginState(), 0);
  EXPECT_FALSE(CMainFrame::m_bDirectQuit);
  EXPECT_FALSE(CMainFrame::m_bNeedRestart);
  EXPECT_TRUE(CMainFrame::m_bSaveScheme);
  EXPECT_TRUE(CMainFrame::m_sSchemeName.isEmpty());
  EXPECT_FALSE(CMainFrame::m_bConnectingQuote);  // the facade is not connected
  EXPECT_EQ(CMainFrame::m_nQuoteSource, 0);
  // The menu's view commands, a later node replacing an earlier one.
  ASSERT_EQ(CMainFrame::m_mapMenuCommand.size(), 2);
  // The command text is padded with zeros to the five fields of a key: "cmd:1,1" is found under
  // {1, 1, 0, 0, 0}.
  EXPECT_EQ(CMainFrame::m_mapMenuCommand.value({1, 1, 0, 0, 0})->title, QByteArray("root"));
  EXPECT_EQ(CMainFrame::m_mapMenuCommand.value({2, 502, 0, 0, 0})->title, QByteArray("d"));
  EXPECT_TRUE(CInfoProvider::Instance()->isRunning());
  EXPECT_EQ(CInfoProvider::Instance()->cachePath(),
            g_config->userConfigPath().absoluteFilePath("info").toUtf8());

  // The state is 0 after Startup, so it is moved to 3 first; otherwise the check after Cleanup
  // would pass without any reset.
  CMainFrame::ChangeLoginState(3);
  CMainFrame::Cleanup();
  EXPECT_EQ(g_config, nullptr);
  EXPECT_EQ(CMainFrame::LoginState(), 0);
  EXPECT_FALSE(CMainFrame::m_bSaveScheme);
  EXPECT_TRUE(CMainFrame::m_mapMenuCommand.isEmpty());
  EXPECT_FALSE(CInfoProvider::Instance()->isRunning());
}

TEST_F(Registry, FramesAreFoundByTheirScreenGroup) {
  CMainFrame::Startup(*facade);
  EXPECT_EQ(CMainFrame::GetMainFrame("{unknown}"), nullptr);
  auto primary = std::make_unique<CMainFrame>(*facade, nullptr);
  // A null screen makes the primary frame, a given screen a secondary one. The role comes from
  // this argument and not from which screen it is.
  auto second = std::make_unique<CMainFrame>(*facade, QGuiApplication::primaryScreen());
  EXPECT_EQ(CMainFrame::GetAllFrames(), QVector<CMainFrame*>({primary.get(), second.get()}));
  EXPECT_EQ(CMainFrame::m_pFirstFrame, primary.get());
  // A group is a UUID in braces: 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(primary->screenGroup().size(), 38);
  EXPECT_NE(primary->screenGroup(), second->screenGroup());
  EXPECT_EQ(CMainFrame::GetMainFrame(second->screenGroup()), second.get());
  EXPECT_EQ(CMainFrame::GetMainFrame(primary->screenGroup()), primary.get());
  // With a primary frame present, an unknown group falls back to it instead of giving null, so a
  // non-null result does not prove a match.
  EXPECT_EQ(CMainFrame::GetMainFrame("{unknown}"), primary.get());
  // Dropping the closing brace leaves 37 of 38 characters. The look-up takes no partial match and
  // falls back to the primary frame.
  EXPECT_EQ(CMainFrame::GetMainFrame(second->screenGroup().left(37)), primary.get());
  EXPECT_EQ(primary->windowTitle(), QString("行情测试"));
  EXPECT_EQ(second->windowTitle(), QString("行情测试[副屏]"));

  primary.reset();
  // The second frame is not promoted when the primary one goes. Unknown groups then give null
  // again, while an exact group is still found.
  EXPECT_EQ(CMainFrame::m_pFirstFrame, nullptr);
  EXPECT_EQ(CMainFrame::GetMainFrame("{unknown}"), nullptr);
  EXPECT_EQ(CMainFrame::GetMainFrame(second->screenGroup()), second.get());
  second.reset();
  EXPECT_TRUE(CMainFrame::GetAllFrames().isEmpty());
}

TEST_F(Registry, LoginStateChangeRedrawsEveryLoginButton) {
  CMainFrame::Startup(*facade);
  CMainFrame primary(*facade, nullptr);
  CMainFrame second(*facade, QGuiApplication::primaryScreen());
  EXPECT_EQ(loginText(&primary), QString("L2行情"));
  Orvex::QuoteUserInfo user;
  user.username = "13900000000";
  ASSERT_TRUE(g_config->addUser(user));
  // The current user is set before the state changes, so the name is there when the buttons are
  // redrawn.
  g_config->setCurrentUser("13900000000");
  CMainFrame::ChangeLoginState(2);
  EXPECT_EQ(CMainFrame::LoginState(), 2);
  EXPECT_EQ(loginText(&primary), QString("13900000000"));
  EXPECT_EQ(loginText(&second), QString("13900000000"));
}

TEST_F(Registry, FrameShowsTheQuoteConnectionState) {
  CMainFrame::Startup(*facade);
  CMainFrame frame(*facade, nullptr);
  auto* button = frame.findChild<QPushButton*>("quoteConnection");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->toolTip().contains("[未连接]")) << qPrintable(button->toolTip());
  EXPECT_TRUE(button->toolTip().contains("[未开启]")) << qPrintable(button->toolTip());
  // A click while disconnected reconnects at the login state's level.
  journal.clear();
  CMainFrame::ChangeLoginState(3);
  button->click();
  // An assertion that stops the test, because the next line indexes the second call. Login state 3
  // asks for level 2.
  ASSERT_EQ(journal.calls().size(), 2);
  EXPECT_TRUE(journal.calls()[1].startsWith("Connect:2:")) << qPrintable(journal.calls()[1]);
}

TEST_F(Registry, ClosingThePrimaryFrameAsksUnlessAnExitWasRequested) {
  CMainFrame::Startup(*facade);
  CMainFrame primary(*facade, nullptr);
  CMainFrame second(*facade, QGuiApplication::primaryScreen());
  primary.show();
  second.show();
  {
    // The responder must be in place before close, whose modal question would otherwise wait for
    // an answer that never comes.
    DialogResponder responder;
    responder.answer(QMessageBox::No);
    EXPECT_FALSE(primary.close());
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen()[0].text, QString("你确定退出本系统吗？"));
  }
  EXPECT_TRUE(primary.isVisible());
  EXPECT_TRUE(second.isVisible());
  EXPECT_TRUE(second.close());  // a secondary frame closes alone, without asking
  // Shown again so that the later check on the second frame proves exitMain closed it.
  second.show();

  primary.exitMain(QString(), true);  // no reason: no message
  EXPECT_TRUE(CMainFrame::m_bNeedRestart);
  EXPECT_TRUE(CMainFrame::m_bDirectQuit);
  EXPECT_FALSE(primary.isVisible());
  EXPECT_FALSE(second.isVisible());
  EXPECT_FALSE(CMainFrame::m_bSaveScheme);
}

// exitMain from inside a dialog's loop (the settings dialog asks for a
// restart while it is open): the frame stays while the code in that loop
// runs, the dialog is declined and its loop ends, and the frame closes
// without a question once the shutdown closes it from the outermost level.
// In a process of its own: the end of the run is process-wide.
TEST_F(Registry, AnEndAskedInsideADialogsLoopLeavesTheLoopFirst) {
  // In this style the child starts the test program afresh and runs this test from its beginning,
  // SetUp included, instead of continuing a forked copy of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child's exit code tells which step failed: 20 the loop never ended, 21 the frame closed
  // too early, 22 the dialog was not declined or no quit was requested, 23 the frame stayed or
  // asked, 24 the restart flag was lost.
  EXPECT_EXIT(
      {
        CMainFrame::Startup(*facade);
        CMainFrame primary(*facade, nullptr);
        primary.show();
        bool visibleInsideTheLoop = false;
        bool visibleAfterIt = false;
        int answer = -1;
        QEventLoop outermost;  // the program's own loop
        QTimer::singleShot(0, [&] {
          QDialog dialog(&primary);
          // The timer fires only once dialog.exec runs its loop, which puts exitMain two loops
          // deep.
          QTimer::singleShot(0, &dialog, [&] {
            primary.exitMain(QString(), true);
            visibleInsideTheLoop = primary.isVisible();
          });
          answer = dialog.exec();
          visibleAfterIt = primary.isVisible();
        });
        QTimer::singleShot(20000, [] { std::_Exit(20); });
        outermost.exec();
        if (!visibleInsideTheLoop || !visibleAfterIt || !primary.isVisible()) std::_Exit(21);
        if (answer != QDialog::Rejected || !ProgramEnd::quitRequested()) std::_Exit(22);
        DialogResponder responder;
        CMainFrame::CloseWithoutQuestion();
        if (primary.isVisible() || !responder.seen().isEmpty()) std::_Exit(23);
        std::_Exit(CMainFrame::m_bNeedRestart ? 0 : 24);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Registry, ToastFreesItself) {
  shellSettings().toastShowMs = 30;
  shellSettings().toastSlideMs = 10;
  shellSettings().toastFadeMs = 10;
  // Hidden toasts count too, so reaching zero means that the object was deleted and not merely
  // hidden.
  const auto toasts = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      n += qobject_cast<CPopMsgDlg*>(w) != nullptr;
    return n;
  };
  CMainFrame::PopMsgNotify("Level 2极速行情已连接", "HqConnect");
  EXPECT_EQ(toasts(), 1);
  EXPECT_TRUE(waitUntil([&] { return toasts() == 0; }));
  // The settings are shared by the whole process; without the reset later tests would run with
  // toasts of 30 ms.
  shellSettings() = ShellSettings{};
}
