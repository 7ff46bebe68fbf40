// A whole trade session as make run gives it, run as the user the tests
// run as (root on CI): each demo account of the loopback gateway logs in
// through its own road, the trade window docks in the frame, a trade page
// opens, the account tabs switch, trading locks and unlocks with the trade
// password (with and without the outside encoder), the account logs out,
// and quitting with the question ends the program with 0 and no sanitizer
// report: also after the gateway went away mid-session, with a trade
// request outstanding and from the lock screen.
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <optional>

#include "testing/app_folder.h"
#include "testing/gateway_signon.h"
#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::SignOnNames;
using orvex::testing::VirtualDesktop;

namespace {

const QString kLoginTitle = QStringLiteral("^登录$");
const QString kChooserTitle = QStringLiteral("^选择营业部$");

// How an account reaches the trade window.
enum class Road {
  Placed,         // the fund-account query places it in its one branch
  ChooseAccount,  // the sign-on finds several accounts: the chooser
  ChooseBranch,   // the fund-account query finds three branches: the picker
};

struct DemoAccount {
  const char* name;
  const char* account;
  Road road;
};

const DemoAccount kDemoAccounts[] = {
    {"fund_account", SignOnNames::kPlain, Road::Placed},
    {"identity_number", SignOnNames::kUnified, Road::ChooseAccount},
    {"several_branches", SignOnNames::kSeveralBranches, Road::ChooseBranch},
};

class TradeSessionFlow : public HostFlow {
 protected:
  // make run, up to the frame with both gateway links hand-shaken.
  std::optional<VirtualDesktop::Window> startAsMakeRun() {
    if (!host.startLikeMakeRun()) return std::nullopt;
    const auto frame = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
    if (!frame) return std::nullopt;
    if (!orvex::testing::waitUntil([&] { return host.output().contains(QStringLiteral("links ready 2")); },
                                   kStartMs, 40))
      return std::nullopt;
    return frame;
  }

  // The lower half of the frame, where the trade window docks.
  static QRect tradeArea(const VirtualDesktop::Window& frame) {
    return QRect(frame.geometry.left(), frame.geometry.center().y(), frame.geometry.width(),
                 frame.geometry.height() / 2 - 40);
  }

  ~TradeSessionFlow() override {
    // A stopped peer would never hear the script's SIGTERM.
    if (stoppedGateway_ > 0) ::kill(stoppedGateway_, SIGCONT);
  }

  // A dialog or box over the middle of the window it belongs to.
  static void expectCentredOn(const VirtualDesktop::Window& box, const VirtualDesktop::Window& parent) {
    const QPoint off = box.geometry.center() - parent.geometry.center();
    EXPECT_LE(std::abs(off.x()), 3) << qPrintable(box.title) << " over " << qPrintable(parent.title);
    EXPECT_LE(std::abs(off.y()), 3) << qPrintable(box.title) << " over " << qPrintable(parent.title);
  }

  // Answers a chooser (accounts or branches) with its first row.
  void chooseFirstRow(const QString& screenshot, const VirtualDesktop::Window& login) {
    const auto chooser = desktop.waitForWindow(kChooserTitle, kStartMs);
    ASSERT_TRUE(chooser) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    desktop.waitForStill(chooser->geometry, 500, kReactMs);
    desktop.saveScreenshot(screenshot, chooser->geometry);
    expectCentredOn(*chooser, login);
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForNoWindow(kChooserTitle, kReactMs)) << qPrintable(desktop.describeWindows());
  }

  // F12, the account through its road, the password; true once the trade
  // window changed the frame's lower half.
  void logIn(const VirtualDesktop::Window& frame, const DemoAccount& demo) {
    const QImage before = desktop.waitForStill(tradeArea(frame), 500, kReactMs);
    ASSERT_TRUE(desktop.key(QStringLiteral("F12")));
    const auto login = desktop.waitForWindow(kLoginTitle, kReactMs);
    ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    ASSERT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(login->geometry, 500, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(demo.account)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
    if (demo.road == Road::ChooseBranch) {
      chooseFirstRow(QStringLiteral("e2e_trade_branch_picker"), *login);
      ASSERT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
      desktop.waitForStill(login->geometry, 800, kReactMs);
      desktop.saveScreenshot(QStringLiteral("e2e_trade_branch_chosen"), login->geometry);
    }
    desktop.waitForStill(login->geometry, 800, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    if (demo.road == Road::ChooseAccount) chooseFirstRow(QStringLiteral("e2e_trade_account_chooser"), *login);
    if (!desktop.waitForNoWindow(kLoginTitle, kStartMs)) {
      desktop.saveScreenshot(QStringLiteral("e2e_trade_login_stayed_%1").arg(QString::fromLatin1(demo.name)));
      FAIL() << "the login dialog stayed" << qPrintable(desktop.describeWindows())
             << qPrintable(host.log().right(4000));
    }
    // The module builds its window after the dialog closed.
    QElapsedTimer clock;
    clock.start();
    QImage after = desktop.waitForStill(tradeArea(frame), 1500, kStartMs);
    while (after == before && clock.elapsed() < kStartMs &&
           desktop.waitForChange(tradeArea(frame), before, int(kStartMs - clock.elapsed())))
      after = desktop.waitForStill(tradeArea(frame), 1500, kStartMs);
    ASSERT_NE(after, before) << "the trade window docks in the frame" << qPrintable(host.log().right(8000));
  }

  // The gateway process holds still: its links stay open and nothing is answered.
  void stopGateway() {
    stoppedGateway_ = gatewayPid();
    ASSERT_GT(stoppedGateway_, 0) << qPrintable(host.output());
    ASSERT_EQ(::kill(stoppedGateway_, SIGSTOP), 0);
  }

  // The trade window's parts, on the maximised frame.
  static QRect pageArea(const VirtualDesktop::Window& frame) {
    return QRect(fromLeft(frame, 230, 545), fromRight(frame, 110, 960));
  }
  static QPoint sideButton(const VirtualDesktop::Window& frame, int y) { return fromRight(frame, 48, y); }
  static constexpr int kLockY = 768, kLogoutY = 857;
  static QPoint tradeRestore(const VirtualDesktop::Window& frame) { return fromRight(frame, 93, 1007); }

  // Clicks `at` and waits until `area` changed and is still again; the
  // picture it settled on.
  QImage clickAndSettle(QPoint at, const QRect& area) {
    const QImage before = desktop.waitForStill(area, 500, kReactMs);
    EXPECT_TRUE(desktop.click(at));
    EXPECT_TRUE(desktop.waitForChange(area, before, kReactMs)) << at.x() << "," << at.y();
    return desktop.waitForStill(area, 800, kReactMs);
  }

  // 锁屏: the trade window leaves the frame and "交易还原" takes its place
  // in the status bar; the frame's lower half changes.
  void lock(const VirtualDesktop::Window& frame) {
    clickAndSettle(sideButton(frame, kLockY), tradeArea(frame));
    desktop.saveScreenshot(QStringLiteral("e2e_trade_locked"));
  }

  // 交易还原 while locked: the unlock dialog, centred on the frame.
  std::optional<VirtualDesktop::Window> openUnlock(const VirtualDesktop::Window& frame) {
    if (!desktop.click(tradeRestore(frame))) return std::nullopt;
    auto dialog = desktop.waitForNewWindow({frame.id}, kReactMs);
    if (!dialog) return std::nullopt;
    desktop.waitForStill(dialog->geometry, 500, kReactMs);
    EXPECT_TRUE(desktop.waitForFocus(dialog->id, kReactMs)) << qPrintable(desktop.describeWindows());
    expectCentredOn(*dialog, frame);
    return dialog;
  }

  // A wrong trade password is refused in a box over the dialog, the field
  // takes the right one, and the trade window is back where it was.
  void unlockAfterAWrongTry(const VirtualDesktop::Window& frame, const QString& shot) {
    const auto dialog = openUnlock(frame);
    ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
    desktop.saveScreenshot(QStringLiteral("e2e_trade_unlock_dialog"), dialog->geometry);
    ASSERT_TRUE(desktop.type(QStringLiteral("999999")));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    const auto box = desktop.waitForNewWindow({frame.id, dialog->id}, kReactMs);
    ASSERT_TRUE(box) << "the wrong password is refused" << qPrintable(desktop.describeWindows());
    desktop.waitForStill(box->geometry, 500, kReactMs);
    desktop.saveScreenshot(shot, box->geometry);
    desktop.saveScreenshot(shot + QStringLiteral("_screen"));
    expectCentredOn(*box, *dialog);
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs)) << qPrintable(desktop.describeWindows());
    EXPECT_FALSE(desktop.waitForNewWindow({frame.id, dialog->id}, 1000))
        << "nothing more opens (no keypad)" << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.waitForFocus(dialog->id, kReactMs)) << "the keys go back to the dialog"
                                                            << qPrintable(desktop.describeWindows());
    const QImage locked = desktop.waitForStill(tradeArea(frame), 500, kReactMs);
    ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs)) << "the right password unlocks"
                                                                 << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.waitForChange(tradeArea(frame), locked, kReactMs)) << "the trade window is back";
    desktop.waitForStill(tradeArea(frame), 800, kReactMs);
    desktop.saveScreenshot(QStringLiteral("e2e_trade_unlocked"));
  }

  // The close button, the question, 是: the program ends with 0 and
  // without a sanitizer report.
  void quit(const VirtualDesktop::Window& frame) {
    ASSERT_TRUE(quitThroughQuestion(frame)) << qPrintable(desktop.describeWindows());
    if (stoppedGateway_ > 0) {
      // Host goes first; the script then stops its peers.
      EXPECT_TRUE(orvex::testing::waitUntil(
          [&] { return host.log().contains(QStringLiteral("程序关闭")); }, kStartMs, 40))
          << qPrintable(host.output().right(4000));
      ::kill(stoppedGateway_, SIGCONT);
      stoppedGateway_ = 0;
    }
    ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
    const QString output = host.output();
    EXPECT_FALSE(output.contains(QStringLiteral("AddressSanitizer"))) << qPrintable(output.right(8000));
    EXPECT_FALSE(output.contains(QStringLiteral("runtime error"))) << qPrintable(output.right(8000));
  }

 private:
  pid_t stoppedGateway_ = 0;
};

class DemoAccountFlow : public TradeSessionFlow, public ::testing::WithParamInterface<DemoAccount> {};

}  // namespace

TEST_P(DemoAccountFlow, LogsInDocksTheTradeWindowAndQuitsCleanly) {
  const DemoAccount& demo = GetParam();
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  logIn(*frame, demo);
  if (HasFatalFailure()) return;
  desktop.saveScreenshot(QStringLiteral("e2e_trade_docked_%1").arg(QString::fromLatin1(demo.name)));
  // A web page while logged in: the web engine starts as this user (root
  // on CI) and the program goes on.
  ASSERT_TRUE(desktop.click(QPoint(frame->geometry.right() - 66, frame->geometry.top() + 19)));  // settings
  desktop.waitForStill(QRect(frame->geometry.right() - 140, frame->geometry.top() + 30, 140, 80), 300, kReactMs);
  ASSERT_TRUE(desktop.click(QPoint(frame->geometry.right() - 60, frame->geometry.top() + 62)));  // 关于本系统
  const auto about = desktop.waitForWindow(QStringLiteral("^关于本系统$"), kReactMs);
  ASSERT_TRUE(about) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(4000));
  desktop.waitForStill(about->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^关于本系统$"), kReactMs));
  EXPECT_TRUE(host.isRunning());
  quit(*frame);
}

INSTANTIATE_TEST_SUITE_P(Accounts, DemoAccountFlow, ::testing::ValuesIn(kDemoAccounts),
                         [](const ::testing::TestParamInfo<DemoAccount>& info) {
                           return std::string(info.param.name);
                         });

// The gateway goes away while an account is logged in: the program still
// quits with 0.
TEST_F(TradeSessionFlow, QuitsCleanlyAfterTheGatewayWentAway) {
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  logIn(*frame, kDemoAccounts[0]);
  if (HasFatalFailure()) return;
  const pid_t peer = gatewayPid();
  ASSERT_GT(peer, 0) << qPrintable(host.output());
  ASSERT_EQ(::kill(peer, SIGTERM), 0);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return processEnded(peer); }, kReactMs, 40));
  // The links see their sockets close; the frame goes on drawing.
  desktop.waitForStill(tradeArea(*frame), 1500, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_trade_gateway_gone"));
  quit(*frame);
}

// The session a user goes through: a trade page, both account tabs, the
// lock with a wrong and the right trade password, log-out, quit. The
// unlock compares with the form the login kept: the outside encoder's
// when it sits in the application folder, the SM3 digest without it.
class SessionWithEncoder : public TradeSessionFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(SessionWithEncoder, PageTabsLockUnlockLogOutAndQuit) {
  const bool encoder = GetParam();
  const QString suffix = encoder ? QStringLiteral("with_encoder") : QStringLiteral("without_encoder");
  // make run's folder carries the stand-in encoder; the other form of the
  // session runs without it.
  QTemporaryDir folder;
  if (!encoder) {
    ASSERT_TRUE(orvex::testing::applicationFolderWithout(host, folder.filePath(QStringLiteral("app")),
                                                         QStringLiteral("libDllEncode.so")));
  }
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  logIn(*frame, kDemoAccounts[0]);
  if (HasFatalFailure()) return;

  // A trade page from the tree: 卖出 (the stand-in of every ordinary page
  // says the same sentence, so the tree's selection is what changes).
  clickAndSettle(fromLeft(*frame, 38, 582), tradeArea(*frame));
  desktop.saveScreenshot(QStringLiteral("e2e_trade_page_sell"));
  // The account tabs: 信用交易 shows another tab, 普通交易 the page again.
  // The credit tab's order page takes the keyboard focus into its code
  // field, so the ordinary tab's tree comes back unfocused: compare the page.
  const QImage ordinary = desktop.waitForStill(pageArea(*frame), 500, kReactMs);
  clickAndSettle(fromLeft(*frame, 209, 533), tradeArea(*frame));
  desktop.saveScreenshot(QStringLiteral("e2e_trade_tab_credit"));
  clickAndSettle(fromLeft(*frame, 69, 533), tradeArea(*frame));
  const QImage back = desktop.waitForStill(pageArea(*frame), 500, kReactMs);
  EXPECT_EQ(back, ordinary) << "the ordinary tab's page comes back as it was";

  lock(*frame);
  if (HasFatalFailure()) return;
  unlockAfterAWrongTry(*frame, QStringLiteral("e2e_trade_unlock_wrong_password_") + suffix);
  if (HasFatalFailure()) return;

  // 退出: the account logs out and the trade window goes.
  clickAndSettle(sideButton(*frame, kLogoutY), tradeArea(*frame));
  desktop.saveScreenshot(QStringLiteral("e2e_trade_logged_out"));
  EXPECT_TRUE(host.isRunning());
  quit(*frame);
}

INSTANTIATE_TEST_SUITE_P(Encoder, SessionWithEncoder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "with_encoder" : "without_encoder");
                         });

// The gateway holds still while a second account's branch query waits for
// its answer; the login is left and the program quits before the query's
// time-out: it ends with 0 all the same.
TEST_F(TradeSessionFlow, QuitsCleanlyWithATradeRequestOutstanding) {
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  logIn(*frame, kDemoAccounts[0]);
  if (HasFatalFailure()) return;
  stopGateway();
  if (HasFatalFailure()) return;
  const int logSeen = host.log().size();
  ASSERT_TRUE(desktop.click(sideButton(*frame, 812)));  // 添加账户
  const auto login = desktop.waitForWindow(kLoginTitle, kReactMs);
  ASSERT_TRUE(login) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(4000));
  ASSERT_TRUE(desktop.waitForFocus(login->id, kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.waitForStill(login->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kSeveralBranches)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));  // the fund-account query goes out
  desktop.waitForStill(login->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.click(login->geometry.topLeft() + QPoint(677, 27)));  // its ×
  ASSERT_TRUE(desktop.waitForNoWindow(kLoginTitle, kReactMs)) << qPrintable(desktop.describeWindows());
  quit(*frame);
  EXPECT_FALSE(host.log().mid(logSeen).contains(QStringLiteral("trade login failed")))
      << "the query was still waiting when the program quit" << qPrintable(host.log().mid(logSeen));
}

// Locked, the unlock dialog left with its close button: the program quits
// from the lock screen with 0.
TEST_F(TradeSessionFlow, QuitsCleanlyFromTheLockScreen) {
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  logIn(*frame, kDemoAccounts[0]);
  if (HasFatalFailure()) return;
  lock(*frame);
  const auto dialog = openUnlock(*frame);
  ASSERT_TRUE(dialog) << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(desktop.click(dialog->geometry.topLeft() + QPoint(216, 16)));  // its ×
  ASSERT_TRUE(desktop.waitForWindowGone(dialog->id, kReactMs)) << qPrintable(desktop.describeWindows());
  desktop.saveScreenshot(QStringLiteral("e2e_trade_still_locked"));
  quit(*frame);
}

// What the orderly shutdown leaves: the user's settings written after
// `since` (the end of the program writes them), the closing line the last
// of the log file, and no sanitizer report on the way.
void expectOrderlyEnd(const orvex::testing::HostSession& host, const QDateTime& since) {
  const QString output = host.output();
  EXPECT_FALSE(output.contains(QStringLiteral("AddressSanitizer"))) << qPrintable(output.right(8000));
  EXPECT_FALSE(output.contains(QStringLiteral("runtime error"))) << qPrintable(output.right(8000));
  EXPECT_TRUE(host.log().trimmed().endsWith(QStringLiteral("----------------程序关闭------------------")))
      << qPrintable(host.log().right(3000));
  for (const char* name : {"userdata/custom.xml", "userdata/setting.xml"}) {
    const QFileInfo file(host.home() + QLatin1Char('/') + QLatin1String(name));
    EXPECT_TRUE(file.exists() && file.lastModified() >= since)
        << name << " is written at the end: " << qPrintable(file.lastModified().toString(Qt::ISODateWithMs))
        << " against " << qPrintable(since.toString(Qt::ISODateWithMs));
  }
}

// The desktop session ends while an account is logged in: the X server
// goes, Qt's display connection ends the program with its code 1, and
// before that the program takes itself down as a quit does (the trade
// module first, the settings written) within 20 s.
TEST_F(TradeSessionFlow, EndsCleanlyWhenItsDisplayGoes) {
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  logIn(*frame, kDemoAccounts[0]);
  if (HasFatalFailure()) return;
  const QDateTime before = QDateTime::currentDateTime();
  desktop.stopServer();
  ASSERT_TRUE(host.waitForExit(kReactMs)) << "host still runs " << kReactMs / 1000 << " s after its display went"
                                          << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.exitCode(), 1) << qPrintable(host.output().right(8000));
  expectOrderlyEnd(host, before);
  EXPECT_TRUE(host.output().contains(QStringLiteral("mv_clean i_net_thd_count")))
      << "the gateway client joined its link threads" << qPrintable(host.output().right(8000));
}

// A signal to end (the session's log-out, kill, Ctrl+C in make run's
// terminal) ends the program like the close question answered 是: exit
// code 0, the settings written; also after a web page ran (the web
// engine's start must not take the signals back).
TEST_F(TradeSessionFlow, ASignalEndsItLikeTheCloseQuestion) {
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  logIn(*frame, kDemoAccounts[0]);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(desktop.click(fromRight(*frame, 66, 19)));  // settings
  desktop.waitForStill(QRect(frame->geometry.right() - 140, frame->geometry.top() + 30, 140, 80), 300, kReactMs);
  ASSERT_TRUE(desktop.click(fromRight(*frame, 60, 62)));  // 关于本系统, a web page
  const auto about = desktop.waitForWindow(QStringLiteral("^关于本系统$"), kReactMs);
  ASSERT_TRUE(about) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(4000));
  desktop.waitForStill(about->geometry, 500, kReactMs);
  ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
  ASSERT_TRUE(desktop.waitForNoWindow(QStringLiteral("^关于本系统$"), kReactMs));
  const QDateTime before = QDateTime::currentDateTime();
  ASSERT_TRUE(host.signalProgram(SIGTERM)) << qPrintable(host.output().right(4000));
  ASSERT_TRUE(desktop.waitForNoWindow(mainFrameTitle(), kReactMs)) << "the frame closes"
                                                                    << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
  expectOrderlyEnd(host, before);
  EXPECT_TRUE(host.output().contains(QStringLiteral("mv_clean i_net_thd_count")))
      << "the gateway client joined its link threads" << qPrintable(host.output().right(8000));
}

// Where the user is when the signal comes: inside a window's own event
// loop, which the signal must end as well.
enum class OpenWindow { CloseQuestion, UnlockDialog };

struct SignalCase {
  const char* name;
  OpenWindow open;
  int signal;
};

const SignalCase kSignalCases[] = {
    {"WhileTheCloseQuestionAsks", OpenWindow::CloseQuestion, SIGHUP},
    {"WhileTheUnlockDialogIsOpen", OpenWindow::UnlockDialog, SIGINT},
};

class SignalInADialog : public TradeSessionFlow, public ::testing::WithParamInterface<SignalCase> {
 protected:
  std::optional<VirtualDesktop::Window> openWindow(const VirtualDesktop::Window& frame) {
    if (GetParam().open == OpenWindow::UnlockDialog) {
      lock(frame);
      return openUnlock(frame);
    }
    // The caption bar's close button; the question carries the program's
    // name as the frame does.
    if (!desktop.click(QPoint(frame.geometry.right() - 17, frame.geometry.top() + 19))) return std::nullopt;
    std::optional<VirtualDesktop::Window> question;
    orvex::testing::waitUntil(
        [&] {
          for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
            if (w.id != frame.id) question = w;
          return question.has_value();
        },
        kReactMs, 40);
    if (question) desktop.waitForStill(question->geometry, 300, kReactMs);
    return question;
  }
};

// The window and the frame go, and the program ends as the close question
// answered 是 ends it: exit code 0, the settings written.
TEST_P(SignalInADialog, EndsItLikeTheCloseQuestion) {
  const auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  logIn(*frame, kDemoAccounts[0]);
  if (HasFatalFailure()) return;
  const auto open = openWindow(*frame);
  ASSERT_TRUE(open) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(4000));
  const QDateTime before = QDateTime::currentDateTime();
  ASSERT_TRUE(host.signalProgram(GetParam().signal)) << qPrintable(host.output().right(4000));
  EXPECT_TRUE(desktop.waitForWindowGone(open->id, kReactMs)) << "the open window closes"
                                                             << qPrintable(desktop.describeWindows());
  ASSERT_TRUE(host.waitForExit(kStartMs)) << "host still runs after the signal"
                                          << qPrintable(desktop.describeWindows())
                                          << qPrintable(host.output().right(8000));
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output().right(8000));
  expectOrderlyEnd(host, before);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalInADialog, ::testing::ValuesIn(kSignalCases),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return std::string(info.param.name);
                         });

namespace {

// The credit tab's tree as the shipped trade-pad description has it: top
// rows, each a page type or a group of page types.
struct CreditRow {
  QString title;
  QString type;          // empty for a group
  QStringList children;  // a group's page types
};

QList<CreditRow> shippedCreditRows() {
  QFile file(QString::fromUtf8(ORVEX_BIN_DIR "/wt/mv_tradepad.json"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<CreditRow> rows;
  const QJsonArray items = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("信用交易")).toArray();
  for (const QJsonValue& value : items) {
    const QJsonObject item = value.toObject();
    CreditRow row{item.value("title").toString(), item.value("client").toObject().value("type").toString(), {}};
    for (const QJsonValue& child : item.value("children").toArray())
      row.children << child.toObject().value("client").toObject().value("type").toString();
    rows << row;
  }
  return rows;
}

}  // namespace

// The demo customer's credit account: its tab shows the credit tree, and
// every item opens a page of the credit library (one "credit 2" line per
// page made, so none failed to load; the page area shows the new page).
TEST_F(TradeSessionFlow, EveryCreditItemOpensItsPage) {
  const QList<CreditRow> rows = shippedCreditRows();
  ASSERT_GE(rows.size(), 10);
  auto frame = startAsMakeRun();
  ASSERT_TRUE(frame) << qPrintable(desktop.describeWindows()) << qPrintable(host.output().right(6000));
  logIn(*frame, kDemoAccounts[0]);
  if (HasFatalFailure()) return;
  // The tree's rows need the maximised frame; the start may have found the
  // frame before the window manager maximised it: the caption's maximise
  // button (left of minimise and close) maximises it.
  auto full = desktop.waitForWindow(mainFrameTitle(), kReactMs, desktop.size());
  if (!full) {
    ASSERT_TRUE(desktop.click(fromRight(*frame, 33, 19)));
    full = desktop.waitForWindow(mainFrameTitle(), kReactMs, desktop.size());
  }
  ASSERT_TRUE(full) << "the frame is maximised" << qPrintable(desktop.describeWindows());
  frame = full;
  desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
  const auto pagesMade = [this] { return host.log().count(QStringLiteral("credit 2")); };
  const QRect pageArea(frame->geometry.left() + 225, frame->geometry.center().y() + 40, 700, 200);
  const QRect treeArea(frame->geometry.left(), frame->geometry.center().y() + 30, 215, 440);
  // The tab bar's second tab.
  QImage before = desktop.waitForStill(treeArea, 500, kReactMs);
  ASSERT_TRUE(desktop.click(fromLeft(*frame, 209, 533)));
  ASSERT_TRUE(desktop.waitForChange(treeArea, before, kReactMs)) << "the credit tree shows";
  desktop.waitForStill(tradeArea(*frame), 800, kReactMs);
  desktop.saveScreenshot(QStringLiteral("e2e_credit_tree"));
  // The tab may have opened its default item already: that one click
  // makes no page.
  bool defaultShown = pagesMade() > 0;
  // Rows from the tree's top; a group opens under its row and closes again.
  constexpr int kFirstRowY = 559;
  constexpr int kRowPitch = 23;
  const auto rowAt = [&](int index) { return fromLeft(*frame, 60, kFirstRowY + index * kRowPitch); };
  const auto openPage = [&](int index, const QString& type) {
    const int made = pagesMade();
    const QImage shown = desktop.waitForStill(pageArea, 300, kReactMs);
    ASSERT_TRUE(desktop.click(rowAt(index)));
    const bool newPage = orvex::testing::waitUntil([&] { return pagesMade() > made; },
                                                   defaultShown ? 3000 : kReactMs, 40);
    if (!newPage && defaultShown) {
      defaultShown = false;
      return;
    }
    if (!newPage) desktop.saveScreenshot(QStringLiteral("e2e_credit_missing_") + type);
    ASSERT_TRUE(newPage) << qPrintable(type) << " made no page" << qPrintable(host.log().right(3000));
    EXPECT_TRUE(desktop.waitForChange(pageArea, shown, kReactMs)) << qPrintable(type) << " shows";
  };
  QStringList opened;
  for (int r = 0; r < rows.size(); ++r) {
    const CreditRow& row = rows.at(r);
    if (!row.type.isEmpty()) {
      openPage(r, row.type);
      if (HasFatalFailure()) return;
      opened << row.type;
      continue;
    }
    const QImage closed = desktop.waitForStill(treeArea, 300, kReactMs);
    ASSERT_TRUE(desktop.click(rowAt(r)));
    ASSERT_TRUE(desktop.waitForChange(treeArea, closed, kReactMs)) << qPrintable(row.title) << " opens";
    for (int c = 0; c < row.children.size(); ++c) {
      openPage(r + 1 + c, row.children.at(c));
      if (HasFatalFailure()) return;
      opened << row.children.at(c);
    }
    desktop.saveScreenshot(QStringLiteral("e2e_credit_group_%1").arg(r));
    const QImage expanded = desktop.waitForStill(treeArea, 300, kReactMs);
    ASSERT_TRUE(desktop.click(rowAt(r)));
    ASSERT_TRUE(desktop.waitForChange(treeArea, expanded, kReactMs)) << qPrintable(row.title) << " closes";
  }
  EXPECT_EQ(opened.size(), 53);
  EXPECT_EQ(pagesMade(), 53) << "one page per item, none made twice";
  quit(*frame);
}
