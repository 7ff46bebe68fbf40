// The rights sign-in: the Level-2 right check, sign-in against the loopback
// rights service, the session check with its kick-off, and sign-out; and the
// view commands of the menu configuration.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <memory>

#include "app/shell/main_frame.h"
#include "app/shell/pop_msg_dlg.h"
#include "app/shell/shell_settings.h"
#include "app/shell/user_login.h"
#include "app/shell/tests/shell_fixture.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "rights/auth_interface.h"
#include "testing/log_capture.h"
#include "testing/rights_peer.h"
#include "testing/wait.h"

using orvex::testing::LogCapture;
using orvex::testing::RightsServicePeer;
using orvex::testing::waitUntil;

// Each row probes one rule of the walk over the entries. Entries with flag 0, or with two or four
// fields, are passed over, so a later flagged one can still win. The row starting in 2030 stays
// false although its second entry covers 2025-06-01, because the first entry with flag 1 ends the
// search. A month 13 in such an entry ends it too.
TEST(Level2Right, FirstFlaggedEntryDecides) {
  struct Case {
    const char* rights;
    QDate today;
    bool valid;
  } cases[] = {
      {"1,2024-01-01,2024-12-31", {2024, 1, 1}, true},
      {"1,2024-01-01,2024-12-31", {2024, 12, 31}, true},
      {"1,2024-01-01,2024-12-31", {2025, 1, 1}, false},
      {"1,2024-01-01,2024-12-31", {2023, 12, 31}, false},
      {"1,2024-05-01,2024-05-01", {2024, 5, 1}, false},  // start equal to end
      {"1,2024-05-01,2024-05-02", {2024, 5, 2}, true},
      {"0,2020-01-01,2030-01-01|1,2020-01-01,2030-01-01", {2025, 6, 1}, true},
      {"1,2030-01-01,2031-01-01|1,2020-01-01,2030-12-31", {2025, 6, 1}, false},
      {"1,2020-01-01|1,2020-01-01,2030-01-01,x|1,2020-01-01,2030-01-01", {2025, 6, 1}, true},
      {"1,2020-01-01,2030-13-01|1,2020-01-01,2030-01-01", {2025, 6, 1}, false},
      {"x,2020-01-01,2030-01-01", {2025, 6, 1}, false},
      {"", {2025, 6, 1}, false},
  };
  for (const Case& t : cases)
    EXPECT_EQ(hasLevel2Right(t.rights, t.today), t.valid) << t.rights << " "
                                                           << qPrintable(t.today.toString());
}

TEST(Level2Right, CheckUserRightCountsTheInjectedDay) {
  // The date source is shared by the whole process, so the empty function set further down is
  // needed; otherwise later tests would go on counting 2025-01-01 as today.
  setRightsDateSource([] { return QDate(2024, 12, 31); });
  EXPECT_TRUE(CheckUserRight("1,2024-01-01,2024-12-31"));
  setRightsDateSource([] { return QDate(2025, 1, 1); });
  EXPECT_FALSE(CheckUserRight("1,2024-01-01,2024-12-31"));
  setRightsDateSource({});
  // With the local date back in use, the expected value is worked out from the same clock, so the
  // test does not depend on the day it runs.
  const QDate today = QDate::currentDate();
  EXPECT_EQ(CheckUserRight("1,2024-01-01,2024-12-31"),
            today >= QDate(2024, 1, 1) && today <= QDate(2024, 12, 31));
}

// The command starts with 9 in every field, which shows what the parser wrote: "cmd:2,502" leaves
// three nines, and "x" becomes 0 instead of failing the parse. Six numbers are refused with the
// command untouched.
TEST(MenuCommand, ParsesOneToFiveNumbers) {
  struct Case {
    QByteArray text;
    bool parsed;
    Orvex::ViewCommand command;
  } cases[] = {
      {"cmd:2,502", true, {2, 502, 9, 9, 9}},  // fields beyond the parts stay
      {"CMD:16,9002,1,2,3", true, {16, 9002, 1, 2, 3}},
      {"cmd:7,x,-3", true, {7, 0, -3, 9, 9}},
      {"cmd:", true, {0, 9, 9, 9, 9}},
      {"cmd:1,2,3,4,5,6", false, {9, 9, 9, 9, 9}},
      {"web:1", false, {9, 9, 9, 9, 9}},
      {"", false, {9, 9, 9, 9, 9}},
  };
  for (const Case& t : cases) {
    Orvex::ViewCommand command{9, 9, 9, 9, 9};
    LogCapture log;
    EXPECT_EQ(parseMenuViewCommand(t.text, command), t.parsed) << t.text.constData();
    EXPECT_EQ(command, t.command) << t.text.constData();
    // Only the text with too many numbers is logged; a text without the "cmd:" prefix is turned
    // down silently.
    EXPECT_EQ(log.contains(QtWarningMsg, "parseMenuViewCommand() fail:cmd="),
              t.text == "cmd:1,2,3,4,5,6");
  }
}

namespace {

// Runs each test with a started frame and an auth_timer wired to CheckUser, as the program has
// them. Tests that need a user or a service add them through bindUser and useRightsService.
class SignIn : public shelltest::ShellFixture {
 protected:
  void SetUp() override {
    qputenv("ORVEX_AUTH_PLAIN_WS", "1");
    shellSettings() = ShellSettings{};
    // Short toast times keep the wait at the end of TearDown short.
    shellSettings().toastShowMs = 50;
    shellSettings().toastSlideMs = 10;
    shellSettings().toastFadeMs = 10;
    makeContext();
    ASSERT_NO_FATAL_FAILURE(startFrame());
    // The timer is connected but not started; an accepted UserLogin starts it, so isActive() tells
    // the tests whether the session check is on.
    auth_timer = new QTimer;
    QObject::connect(auth_timer, &QTimer::timeout, &CheckUser);
  }
  void TearDown() override {
    releaseRights();
    stopFrame();
    // toasts() counts over the whole process, so a toast still on screen would be counted by the
    // next test.
    waitUntil([] { return toasts() == 0; });
    shellSettings() = ShellSettings{};
  }

  void bindUser(const QByteArray& name) {
    Orvex::QuoteUserInfo user;
    user.username = name;
    user.password = "secret";
    ASSERT_TRUE(g_config->addUser(user));
    g_config->setCurrentUser(QString::fromUtf8(name));
  }
  static int toasts() {
    int n = 0;
    // Toasts are found among the top-level widgets by their type; each comparison adds 0 or 1.
    for (QWidget* w : QApplication::topLevelWidgets())
      n += qobject_cast<CPopMsgDlg*>(w) != nullptr;
    return n;
  }
};

}  // namespace

TEST_F(SignIn, NoBoundUserLeavesStateZeroWithoutAskingTheService) {
  RightsServicePeer peer;
  useRightsService(peer.url());
  // Starting from 2 makes the 0 below prove that UserLogin reset the state.
  CMainFrame::ChangeLoginState(2);
  QString error;
  EXPECT_FALSE(UserLogin(error));
  EXPECT_EQ(error, QString("未绑定手机号"));
  EXPECT_EQ(CMainFrame::LoginState(), 0);
  EXPECT_FALSE(auth_timer->isActive());
  // UserLogin looks for a bound user before it touches auth_face, so the service sees no
  // connection.
  EXPECT_EQ(peer.connectionCount(), 0);
}

TEST_F(SignIn, WithoutRightsClientTheSignInFails) {
  bindUser("13800000001");
  QString error;
  LogCapture log;
  EXPECT_FALSE(UserLogin(error));
  EXPECT_FALSE(error.isEmpty());
  // State 1 keeps this apart from the 0 of an unbound user: there is someone to sign in, but
  // nothing to ask.
  EXPECT_EQ(CMainFrame::LoginState(), 1);
  EXPECT_TRUE(log.contains(QtWarningMsg, "获取用户权限失败:"));
  CheckUser();  // nothing to ask
  EXPECT_EQ(CMainFrame::LoginState(), 1);
}

TEST_F(SignIn, AcceptedUserGetsTheStateOfHisRights) {
  struct Case {
    const char* rights;
    // An accepted sign-in succeeds either way; the flag only chooses between 3 and 2. The end in
    // 2099 keeps the first right valid on the real date, which this test uses.
    int state;
  } cases[] = {{"1,2024-01-01,2099-12-31", 3}, {"0,2024-01-01,2099-12-31", 2}};
  for (const Case& t : cases) {
    RightsServicePeer peer;
    RightsServicePeer::Account account;
    account.info = QString::fromLatin1(t.rights);
    peer.addAccount("13800000002", account);
    // The configuration lasts through both rounds, so the user is bound in the first one only.
    if (!g_config->getCurrentUserName().size())
      bindUser("13800000002");
    // The client of the round before belongs to a peer that is gone, so it goes before one is made
    // for the new address.
    DestroyAuthInterFace(auth_face);
    useRightsService(peer.url());
    QString error;
    LogCapture log;
    EXPECT_TRUE(UserLogin(error)) << qPrintable(error);
    EXPECT_EQ(CMainFrame::LoginState(), t.state);
    EXPECT_TRUE(auth_timer->isActive());
    EXPECT_EQ(auth_timer->interval(), 1000);
    EXPECT_EQ(peer.commands("login").size(), 1);
    EXPECT_FALSE(log.contains("13800000002"));  // the mobile number stays out of the log
    UserLogout();
    // The timer stops within UserLogout itself, while the logout command reaches the peer later
    // and has to be waited for.
    EXPECT_FALSE(auth_timer->isActive());
    EXPECT_TRUE(peer.waitForCommands("logout", 1));
  }
}

TEST_F(SignIn, RefusedSignInGivesTheServiceReason) {
  RightsServicePeer peer;
  peer.setMode(RightsServicePeer::Mode::Refuse);
  bindUser("13800000003");
  useRightsService(peer.url());
  QString error;
  LogCapture log;
  EXPECT_FALSE(UserLogin(error));
  EXPECT_EQ(error, QString("用户名或密码错误"));
  EXPECT_EQ(CMainFrame::LoginState(), 1);
  // Only an accepted sign-in starts the session check, so a refusal must leave the timer idle.
  EXPECT_FALSE(auth_timer->isActive());
  EXPECT_TRUE(log.contains(QtWarningMsg, "获取用户权限失败:用户名或密码错误"));
}

TEST_F(SignIn, KickOffFallsBackToLevelOneAndShowsTheReason) {
  RightsServicePeer peer;
  bindUser("13800000004");
  useRightsService(peer.url());
  QString error;
  ASSERT_TRUE(UserLogin(error));
  // The fall back touches the quote connection only from state 3, so the rest of the test depends
  // on this.
  ASSERT_EQ(CMainFrame::LoginState(), 3);
  // Drops the calls made so far, so that indexes 0 to 2 below are those of the fall back.
  journal.clear();
  peer.kickOut(QString::fromUtf8("账号在别处登录"));
  // The kick-off is noticed at the next tick of the one-second timer, hence the wait.
  ASSERT_TRUE(waitUntil([] { return CMainFrame::LoginState() == 1; }));
  EXPECT_FALSE(auth_timer->isActive());
  const QStringList calls = journal.calls();
  ASSERT_EQ(calls.size(), 3) << qPrintable(calls.join('\n'));
  // The order matters: the old connection is closed, the authorization replaced, and only then a
  // new connection opened.
  EXPECT_EQ(calls[0], "Disconnect");
  EXPECT_TRUE(calls[1].startsWith("SetAuthorize:")) << qPrintable(calls[1]);
  EXPECT_TRUE(calls[2].startsWith("Connect:1:")) << qPrintable(calls[2]);
  // CheckUser stops its timer before it shows the toast, so one kick-off gives one toast.
  EXPECT_EQ(toasts(), 1);
}

// The counterpart of the test above: from state 2 the state still falls to 1, but no quote call is
// made.
TEST_F(SignIn, KickOffAtLevelOneLeavesTheQuotesAlone) {
  CMainFrame::ChangeLoginState(2);
  journal.clear();
  CMainFrame::KickOff();
  EXPECT_EQ(CMainFrame::LoginState(), 1);
  EXPECT_TRUE(journal.calls().isEmpty()) << qPrintable(journal.calls().join('\n'));
}
