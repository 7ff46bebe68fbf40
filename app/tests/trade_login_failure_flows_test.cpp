// The trade login's failures as a user meets them with make run: a wrong
// password, an unknown account, a gateway that answers nothing and one
// that goes away mid-login. Each ends in one box
// that says what happened, centred on the dialog, one line in the main
// log, and a program that goes on running.
#include <QRegularExpression>

#include <csignal>
#include <cstdlib>

#include "testing/gateway_signon.h"
#include "testing/host_flow.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::SignOnNames;
using orvex::testing::VirtualDesktop;

namespace {

const QString kLoginTitle = QStringLiteral("^登录$");
const QString kFailureLine = QStringLiteral("trade login failed");

class TradeLoginFailures : public HostFlow {
 protected:
  ~TradeLoginFailures() override {
    // A stopped peer would never hear the script's SIGTERM.
    if (stoppedGateway_ > 0) ::kill(stoppedGateway_, SIGCONT);
  }

  // make run, the frame, both gateway links, then F12 to the login dialog.
  void openLogin() {
    ASSERT_TRUE(host.startLikeMakeRun());
    frame_ = desktop.waitForWindow(mainFrameTitle(), kStartMs, QSize(1024, 700));
    ASSERT_TRUE(frame_) << qPrintable(host.output());
    ASSERT_TRUE(orvex::testing::waitUntil(
        [&] { return host.output().contains(QStringLiteral("links ready 2")); }, kStartMs, 40))
        << qPrintable(host.output());
    ASSERT_TRUE(desktop.key(QStringLiteral("F12")));
    login_ = desktop.waitForWindow(kLoginTitle, kReactMs);
    ASSERT_TRUE(login_) << qPrintable(desktop.describeWindows()) << qPrintable(host.log());
    ASSERT_TRUE(desktop.waitForFocus(login_->id, kReactMs)) << qPrintable(desktop.describeWindows());
    desktop.waitForStill(login_->geometry, 500, kReactMs);
  }

  // The gateway process holds still: its links stay open and nothing is answered.
  void stopGateway() {
    stoppedGateway_ = gatewayPid();
    ASSERT_GT(stoppedGateway_, 0) << qPrintable(host.output());
    ASSERT_EQ(::kill(stoppedGateway_, SIGSTOP), 0);
  }

  void typeAccount(const char* account) {
    ASSERT_TRUE(desktop.type(QString::fromLatin1(account)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Tab")));
  }

  // One box comes over the login dialog within `timeoutMs`; it is shot and
  // closed with Return, no second one follows, the main log got one line
  // more holding one of `texts`, and the program still runs.
  void expectOneBox(const QString& shot, const QStringList& texts, int timeoutMs) {
    const QList<unsigned long> known{frame_->id, login_->id};
    const auto box = desktop.waitForNewWindow(known, timeoutMs);
    ASSERT_TRUE(box) << qPrintable(desktop.describeWindows()) << qPrintable(host.log().right(6000));
    desktop.waitForStill(box->geometry, 500, kReactMs);
    desktop.saveScreenshot(shot, box->geometry);
    // Over the middle of the dialog, where the window system has it.
    const QPoint off = box->geometry.center() - login_->geometry.center();
    EXPECT_LE(std::abs(off.x()), 3) << qPrintable(desktop.describeWindows());
    EXPECT_LE(std::abs(off.y()), 3) << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
    ASSERT_TRUE(desktop.waitForWindowGone(box->id, kReactMs)) << qPrintable(desktop.describeWindows());
    EXPECT_FALSE(desktop.waitForNewWindow(known, 1500)) << "a second box: " << qPrintable(desktop.describeWindows());
    ASSERT_TRUE(host.waitForLog(kFailureLine, kReactMs, logSeen_)) << qPrintable(host.log().right(6000));
    const QString lines = host.log().mid(logSeen_);
    EXPECT_EQ(lines.count(kFailureLine), 1) << qPrintable(lines);
    bool named = false;
    for (const QString& text : texts) named = named || lines.contains(text);
    EXPECT_TRUE(named) << qPrintable(texts.join(" | ")) << "\n" << qPrintable(lines);
    logSeen_ = host.log().size();
    EXPECT_TRUE(host.isRunning()) << qPrintable(host.output().right(6000));
    EXPECT_TRUE(desktop.windows(kLoginTitle).size() == 1) << "the dialog stays for another try";
  }

  std::optional<VirtualDesktop::Window> frame_, login_;
  int logSeen_ = 0;

 private:
  pid_t stoppedGateway_ = 0;
};

const QString kTimeOut = QStringLiteral("交易网关应答超时，请稍后重试。");
const QString kLinkDown = QStringLiteral("与交易网关的连接已断开，请检查网络后重试。");

TEST_F(TradeLoginFailures, WrongPasswordIsRefusedInWords) {
  openLogin();
  typeAccount(SignOnNames::kPlain);
  desktop.waitForStill(login_->geometry, 800, kReactMs);
  ASSERT_TRUE(desktop.type(QStringLiteral("999999")));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  expectOneBox(QStringLiteral("e2e_trade_failure_wrong_password"), {QStringLiteral("密码错误")}, kReactMs);
  EXPECT_FALSE(host.log().contains(QStringLiteral("999999")));
}

TEST_F(TradeLoginFailures, UnknownAccountIsNamedAndNoBranchIsAskedFor) {
  openLogin();
  typeAccount("120000999");
  expectOneBox(QStringLiteral("e2e_trade_failure_unknown_account"), {QStringLiteral("账号不存在")}, kReactMs);
  // The login says the same again instead of asking for a branch.
  ASSERT_TRUE(desktop.waitForFocus(login_->id, kReactMs));
  ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  expectOneBox(QStringLiteral("e2e_trade_failure_unknown_account_login"), {QStringLiteral("账号不存在")}, kReactMs);
  EXPECT_FALSE(host.log().contains(QStringLiteral("请选择营业部")));
}

TEST_F(TradeLoginFailures, SilentGatewayEndsInTheTimeOut) {
  openLogin();
  stopGateway();
  // The branch query waits out the trader's 10 s.
  typeAccount(SignOnNames::kPlain);
  expectOneBox(QStringLiteral("e2e_trade_failure_time_out"), {kTimeOut}, kStartMs);
}

TEST_F(TradeLoginFailures, GatewayGoneMidLoginEndsInOneBox) {
  openLogin();
  typeAccount(SignOnNames::kPlain);
  desktop.waitForStill(login_->geometry, 800, kReactMs);
  ASSERT_TRUE(desktop.type(QString::fromLatin1(SignOnNames::kPassword)));
  const pid_t gateway = gatewayPid();
  ASSERT_GT(gateway, 0);
  ASSERT_TRUE(desktop.key(QStringLiteral("Return")));
  ASSERT_EQ(::kill(gateway, SIGKILL), 0);
  // Cut before or after the pre-login: the link is down, or the answer
  // never comes.
  expectOneBox(QStringLiteral("e2e_trade_failure_gateway_gone"), {kLinkDown, kTimeOut}, kStartMs);
}

}  // namespace
