// The login library's entry points and the stock-account login dialog
// against the real trader and the loopback gateway: login types, the guest
// session, the form's checks, placing the branch office, the sign-on's
// outcome on the bus, the saved logins newest first, the direct login
// request, the proxy merge and the form's keys and connection dot.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <openssl/evp.h>

#include "common/dialogs/keybord.h"
#include "common/platform/credential_store.h"
#include "testing/damaged_store.h"
#include "testing/bus_observer.h"
#include "testing/gateway_signon.h"
#include "testing/log_capture.h"
#include "testing/small_disk.h"
#include "testing/wait.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/login/account_item.h"
#include "trade/login/des_encrypt.h"
#include "trade/login/login_dlg.h"
#include "trade/login/login_dlg_pro.h"
#include "trade/login/login_manager.h"
#include "trade/login/login_settings.h"
#include "trade/login/login_trader.h"
#include "trade/login/saved_logins.h"
#include "trade/login/show_yyb.h"
#include "trade/login/tests/login_fixture.h"
#include "trade/login/zocore_entry.h"
#include "trade/module/pc_info.h"

namespace {

using logintest::LoginFixture;
using logintest::SentRequest;
using orvex::testing::BusMessage;
using orvex::testing::BusObserver;
using orvex::testing::LogCapture;
using orvex::testing::SignOnNames;
using orvex::testing::settle;
using orvex::testing::waitUntil;
using zocore::SavedLoginFile;

// Branch list in INI form, one section for each branch number. The constructor stores it as
// "wt/mv_yyb.ini". Many expectations rest on these numbers and names, such as account
// 6512001234567890 landing at 1200, so a change here must be followed through the tests.
const char kYyb[] =
    "[1100]\nyyb_name=北京营业部\nhs_branch_no=1100\n[1200]\nyyb_name=上海营业部\nhs_branch_no=1200\n"
    "[1300]\nyyb_name=深圳营业部\nhs_branch_no=1300\n";

// A message body that is no JSON object gives an empty object, so looking up a key in it yields an
// empty text and the caller's filter simply passes it over.
QJsonObject busJson(const BusMessage& m) { return QJsonDocument::fromJson(m.msg).object(); }

// Fixture shared by the stock-login tests. It lays out the branch list and a known mobile state,
// subscribes to the host's topic, and offers helpers that drive a LoginDlg as far as a visible
// outcome, so that tests need no fixed waits for answers.
class StockLogin : public LoginFixture {
 protected:
  StockLogin() : observer(QCoreApplication::applicationDirPath()) {
    QFile file(folders.homeFile("wt/mv_yyb.ini"));
    file.open(QIODevice::WriteOnly);
    file.write(kYyb);
    // Subscribed before the test body creates its first dialog, so that announcements made by the
    // body can be observed.
    observer.endpoint().subscribe("Global", "TOQVR");
    // No mobile user: the class-wide number goes back to none.
    zocore::loginSideSettings().macText = [] { return QStringLiteral("001122334455"); };
    // The fixed MAC text has to be set before this call. The key used for the stored number below,
    // "00112233", is the first eight characters of that text, so the two must be changed together.
    CLoginManager::getMacInfo();
    QDir().mkpath(folders.homeFile("conf"));
    // The QSettings object is a temporary: it is destroyed at the end of this statement, which
    // writes the file out before isLogin() runs.
    QSettings(folders.homeFile("conf/mv_m.ini"), QSettings::IniFormat)
        .setValue("Main/M.CODE1", QString::fromLatin1(DESEncrypt().encrypt(QByteArray(16, '\0'), "00112233")));
    // Called for its effect on the class-wide state, which outlives a single test; the result is
    // not needed. Without it a number remembered by an earlier test could turn up in this one's
    // messages.
    CLoginManager::isLogin();
  }
  // Sends real key events instead of using setText(), so the field's input rules and its
  // textEdited signal take part as they do for a user. The old text is cleared first, since keys
  // are inserted into whatever is there.
  static void typeAccount(LoginDlg& dialog, const QString& text) {
    dialog.form().lineEdit_login->clear();
    QTest::keyClicks(dialog.form().lineEdit_login, text);
  }
  // Leaves the account field: the query, when needed, and its answer.
  bool leaveAccount(LoginDlg& dialog, LogCapture& log) {
    // The counts are taken before the call because recorder, responder and log keep adding up over
    // the test. Only a rise above these values belongs to this query; an earlier dialog's answer
    // would otherwise end the wait at once.
    const int queries = recorder->count("10201063");
    boxes = responder.seen().size();
    const int none = log.count("查询营业结果异常"), one = log.count("只有一个营业部");
    dialog.queryFundAccInfo();
    // An unchanged count means that no query was recorded, as for an account placed from its own
    // digits. There is then no answer to wait for, and the caller can check the branch
    // immediately.
    if (recorder->count("10201063") == queries) return true;
    // Four things end the wait: a branch is filled in, the log reports a failed query, the log
    // reports a single branch, or a dialog appears. True therefore says that something came back,
    // not that the account was placed.
    return waitUntil([&] { return !dialog.branchNo().isEmpty() || log.count("查询营业结果异常") > none ||
                                  log.count("只有一个营业部") > one || responder.seen().size() > boxes; });
  }
  // Clicks login and waits for acceptance or a message box.
  bool clickLogin(LoginDlg& dialog, const QString& password) {
    // The password is set directly, without key events. A test that expects a box must queue its
    // answer in the responder before calling this helper.
    dialog.form().lineEdit_password->setText(password);
    boxes = responder.seen().size();
    dialog.form().pushButton_login->click();
    // True covers both success and a message box, so callers still have to check result() or
    // lastBox(). The box count is taken before the click because a failed form check shows its box
    // inside click() itself.
    return waitUntil([&] { return dialog.result() == QDialog::Accepted || responder.seen().size() > boxes; });
  }
  // Gives an empty text when no dialog was seen, so it can be streamed into the failure message of
  // any assertion.
  QString lastBox() const { return responder.seen().isEmpty() ? QString() : responder.seen().last().text; }
  // Reads through a new SavedLoginFile each time, so the tests compare what is stored and not what
  // a dialog holds. The read's result is ignored; a list that gives nothing shows as an empty
  // text.
  QString savedList() const {
    QString text;
    SavedLoginFile().readList(text);
    return text;
  }
  // Goes through everything observed since the test began, in the observer's order. A test that
  // expects one message takes first(); a test that triggers several has to count them.
  QList<QJsonObject> hostMessages(const char* cmd) {
    QList<QJsonObject> out;
    for (const BusMessage& m : observer.messages())
      if (m.group == "Global" && m.topic == "TOQVR" && busJson(m).value("cmd").toString() == cmd) out << busJson(m);
    return out;
  }
  // Walks the requests from the newest back and returns the first with this funcid, or null if
  // there is none. The pointer refers into sentCopy, so the next call of lastSent invalidates it.
  const SentRequest* lastSent(const std::string& funcid) {
    sentCopy = recorder->sent();
    for (auto it = sentCopy.rbegin(); it != sentCopy.rend(); ++it)
      if (it->funcid == funcid) return &*it;
    return nullptr;
  }

  BusObserver observer;
  // Owns the requests that lastSent points into; a pointer into a temporary copy of the recorder's
  // list would dangle as soon as the function returned.
  std::vector<SentRequest> sentCopy;
  // Number of dialogs seen before the latest step. leaveAccount and clickLogin overwrite it, so a
  // test that needs a baseline across either call must keep its own.
  int boxes = 0;
};

// ---- entry points ----

TEST_F(StockLogin, LoginTypesGiveTheirDialogsAndKeepTheTrader) {
  start();
  LogCapture log;
  // Type names are matched exactly, including case: "trade" gives a dialog while "Trade" and
  // "TRADE" give null and a log line, as the empty name does.
  struct Case {
    const char* type;
    const char* className;  // empty: null
  } cases[] = {{"trade", "LoginDlg"}, {"zyfk", "LoginDlgPro"}, {"otc", "LoginDlgPro"},
               {"Trade", ""},         {"TRADE", ""},           {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Cleared for each case, so the check after the call proves that this very call set the
    // trader, also for a type it does not support.
    g_pTrader = nullptr;
    QDialog* dialog = CreateZocoreWidget(QString::fromLatin1(c.type), recorder.get());
    EXPECT_EQ(g_pTrader, recorder.get());
    if (*c.className) {
      ASSERT_NE(dialog, nullptr);
      EXPECT_STREQ(dialog->metaObject()->className(), c.className);
      // Without a parent no other widget would delete the dialog, so the caller owns it and the
      // test deletes it.
      EXPECT_EQ(dialog->parent(), nullptr);
      delete dialog;
    } else {
      EXPECT_EQ(dialog, nullptr);
      EXPECT_TRUE(log.contains(QStringLiteral("不支持的登录类型: ") + QString::fromLatin1(c.type)));
    }
  }
}

TEST_F(StockLogin, MobileLoginGivesNullAndReportsOnlyALoggedInUser) {
  start();
  // Nobody logged in: the mobile dialog closes and nothing is reported.
  responder.act([](QDialog* dialog) { dialog->reject(); });
  EXPECT_EQ(CreateZocoreWidget("mobile", recorder.get()), nullptr);
  // The absence of a message cannot be waited for. The pause gives a wrongly sent one time to
  // arrive before the list is checked.
  settle(300);
  EXPECT_TRUE(hostMessages("KRVOWT_TRADECMD").isEmpty());

  // A remembered mobile user (the DES text of "13800138000" under the MAC's key).
  zocore::loginSideSettings().macText = [] { return QStringLiteral("001122334455"); };
  // The MAC text is set again before this call, since the stored number can only be read back with
  // the key that belongs to that MAC.
  CLoginManager::getMacInfo();
  QDir().mkpath(folders.homeFile("conf"));
  {
    // The inner block matters: QSettings writes the file at the latest when it is destroyed, and
    // that has to happen before the entry point reads the remembered user.
    QSettings file(folders.homeFile("conf/mv_m.ini"), QSettings::IniFormat);
    // This value comes back at the end of the announcement as USERCODE=U001, while the decrypted
    // M.CODE1 becomes MOBILE_NO.
    file.setValue("Main/M.CODE3", "U001");
    file.setValue("Main/M.CODE1", "08D8E21539A28ABF00100A9079A12631");
  }
  responder.act([](QDialog* dialog) { dialog->reject(); });
  // The result is null even for a logged-in user. The caller learns about the login from the bus
  // message alone, which is why the test waits for it next.
  EXPECT_EQ(CreateZocoreWidget("mobile", recorder.get()), nullptr);
  ASSERT_TRUE(waitUntil([&] { return !hostMessages("KRVOWT_TRADECMD").isEmpty(); }));
  const QString msg = hostMessages("KRVOWT_TRADECMD").first().value("msg").toString();
  EXPECT_TRUE(msg.startsWith("COMM=COMM_KRVOWT_MOBILELOGIN|MOBILE_NO=13800138000|USER_IWM_ID=" +
                             CLoginManager::COMM_TOKEN_SERIAL_NO + "|USER_TOKEN="))
      << msg.toStdString();
  EXPECT_TRUE(msg.endsWith("|USERCODE=U001")) << msg.toStdString();
  // Qt's indented form.
  EXPECT_TRUE(observer.messages().last().msg.contains("\n    \"cmd\""));
}

TEST_F(StockLogin, GuestModeRegistersOneGuestSessionAndReportsEveryCall) {
  start();
  // Set to null first, so that the check after the call can tell a trader left alone from one set
  // to the same value.
  g_pTrader = nullptr;
  const char* first = EnableGuestMode(recorder.get());
  EXPECT_EQ(g_pTrader, nullptr) << "the guest mode leaves the library's trader alone";
  QelmTrade::ILoginSession* guest = recorder->GetSession("*");
  ASSERT_NE(guest, nullptr);
  QelmTrade::UserInfo* user = guest->GetUserInfo();
  EXPECT_EQ(user->custname, "guest");
  EXPECT_EQ(user->trdpwd, "");
  EXPECT_EQ(user->fundid, "*");
  EXPECT_EQ(user->credit_fundid, "*");
  EXPECT_EQ(user->custid, "*");
  EXPECT_EQ(user->systype, "012");
  // A deliberate edit of the registered record. If the second call built the guest afresh, "guest"
  // would stand here again.
  user->custname = "changed";
  const char* second = EnableGuestMode(recorder.get());
  // Both are plain char pointers, so this compares addresses: the two calls must return the same
  // pointer. The text behind it is checked on the next line.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "*");
  EXPECT_EQ(recorder->GetSession("*"), guest);
  EXPECT_EQ(user->custname, "changed") << "a second call leaves the record alone";
  EXPECT_FALSE(recorder->GetAccountsList().contains("*")) << "the guest is no logged-in account";
  // The second call registers nothing new but still reports, so two messages are due. The wait
  // ends at two or more, and the exact count after it catches a surplus message that has already
  // arrived.
  ASSERT_TRUE(waitUntil([&] { return hostMessages("KRVOWT_ALREADYRUN").size() >= 2; }))
      << hostMessages("KRVOWT_ALREADYRUN").size() << " of " << observer.count();
  EXPECT_EQ(hostMessages("KRVOWT_ALREADYRUN").size(), 2);
  EXPECT_TRUE(hostMessages("KRVOWT_ALREADYRUN")
                  .first()
                  .value("msg")
                  .toString()
                  .startsWith("COMM=COMM_KRVOWT_LOGIN|SUCCESS=FALSE|RESULT=已体验登录,注册帐号登录|MOBILE_NO="));
  // A later "trade" dialog sets the trader.
  delete CreateZocoreWidget("trade", recorder.get());
  EXPECT_EQ(g_pTrader, recorder.get());
}

// ---- the form's checks and the business system ----

TEST_F(StockLogin, ChecksInOrderOnlyTheFirstFailureShows) {
  start();
  // Each row from the third on fills in one more field than the row before it, and the message
  // moves on with it. The second row has everything but the account, which shows that the account
  // is checked first.
  struct Case {
    const char* account;
    const char* branch;
    const char* system;
    const char* password;
    const char* message;
  } cases[] = {
      {"", "", "", "", "账号不能为空!"},
      {"", "1100", "3", "123456", "账号不能为空!"},
      {"120000888", "", "", "", "请选择营业部!"},
      {"120000888", "1100", "", "", "系统id为空!"},
      {"120000888", "1100", "3", "", "密码不能为空!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    LoginDlg dialog;
    // Puts account, branch and system into the dialog directly, as a chosen row would. That makes
    // combinations possible which typing would not leave, such as an account with a branch but no
    // system.
    dialog.slot_showItemText(0, QStringLiteral("x\nname"), c.account, c.branch, c.system);
    dialog.form().lineEdit_password->setText(c.password);
    // The sign-on's requests (the connection dot's own may come any time).
    const auto signOns = [&] { return recorder->count("822") + recorder->count("W12100001"); };
    const int sent = signOns();
    // Queued before the click because the box opens inside click(); the assertion after it relies
    // on this and does not wait.
    responder.answer(QMessageBox::Ok);
    dialog.form().pushButton_login->click();
    ASSERT_FALSE(responder.seen().isEmpty());
    EXPECT_EQ(responder.seen().last().text, c.message);
    EXPECT_TRUE(dialog.form().pushButton_login->isEnabled()) << "nothing is locked";
    // Compared with the count taken before the click and not with zero, because the recorder is
    // shared by all the cases of this loop.
    EXPECT_EQ(signOns(), sent);
  }
}

TEST_F(StockLogin, BusinessSystemOfTheLoginByAccountKind) {
  // Kind "1" keeps systems 3, 65 and 76. Kinds "0" and "7" become 3 whatever the account's system,
  // even with none, as "7" with "" gives "3". The SZ and SH kinds work with system 3 only. An
  // empty result means that no system takes the login, as for "1" with 57.
  struct Case {
    const char* kind;
    const char* system;
    const char* login;
  } cases[] = {
      {"1", "3", "3"},   {"SZ", "3", "3"},  {"SH", "3", "3"},  {"SHB", "3", "3"}, {"1", "65", "65"},
      {"1", "76", "76"}, {"0", "65", "3"},  {"7", "76", "3"},  {"7", "", "3"},    {"SZ", "65", ""},
      {"SH", "76", ""},  {"1", "57", ""},   {"OTCQ", "3", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoginDlg::loginSystem(c.kind, c.system), c.login) << c.kind << "/" << c.system;
}

TEST_F(StockLogin, AnAccountNoSystemTakesIsUnlockedWithAMessage) {
  start();
  LoginDlg dialog;
  dialog.slot_showItemText(0, QStringLiteral("x\n北京营业部"), QStringLiteral("0123456789"), "1100", "65");
  responder.answer(QMessageBox::Ok);
  // The helper returns through the message box here. The checks that follow show that the login
  // ended before any ticket request and left the button usable.
  ASSERT_TRUE(clickLogin(dialog, "123456"));
  EXPECT_TRUE(lastBox().contains("业务系统")) << lastBox().toStdString();
  EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
  EXPECT_EQ(recorder->count("W12100001"), 0);
}

TEST_F(StockLogin, PlacingTheAccountWithoutAQuery) {
  start();
  LogCapture log;
  LoginDlg dialog;
  // The number carries its own place: "65" is the system and the next four digits, "1200", are the
  // branch. No query is needed for it.
  typeAccount(dialog, "6512001234567890");
  ASSERT_TRUE(leaveAccount(dialog, log));
  EXPECT_EQ(dialog.branchNo(), "1200");
  EXPECT_EQ(dialog.systemId(), "65");
  // An identity number belongs to no single branch, so it gets branch "0000" and system "3", again
  // without a query. Its accounts are offered only during the sign-on.
  typeAccount(dialog, SignOnNames::kUnified);  // an identity number: kind "7"
  ASSERT_TRUE(leaveAccount(dialog, log));
  EXPECT_EQ(dialog.branchNo(), "0000");
  EXPECT_EQ(dialog.systemId(), "3");
  EXPECT_EQ(recorder->count("10201063"), 0);

  // The 65 one-account number logs in with system "65" and its branch.
  responder.answer(QMessageBox::Ok);  // the sign-on fails for this unknown customer
  // Typed again because the identity number has replaced branch and system; the login below must
  // send the values placed for this account.
  typeAccount(dialog, "6512001234567890");
  ASSERT_TRUE(leaveAccount(dialog, log));
  ASSERT_TRUE(clickLogin(dialog, "123456"));
  const SentRequest* ticket = lastSent("W12100001");
  ASSERT_NE(ticket, nullptr);
  // The recorded text is the request's parameters as JSON, so they can be checked by name and not
  // by position.
  const QJsonObject params = QJsonDocument::fromJson(QByteArray::fromStdString(ticket->text)).object();
  EXPECT_EQ(params.value("SYSTEM_ID").toString(), "65");
  EXPECT_EQ(params.value("BRANCH_NO").toString(), "1200");
}

TEST_F(StockLogin, TheFundAccountQueryAndItsAnswers) {
  start();
  LogCapture log;
  {
    // One row: taken as it is.
    LoginDlg dialog;
    typeAccount(dialog, SignOnNames::kPlain);
    ASSERT_TRUE(leaveAccount(dialog, log));
    EXPECT_EQ(dialog.branchNo(), "1300");
    EXPECT_EQ(dialog.branchName(), "深圳营业部");
    EXPECT_EQ(dialog.systemId(), "3");
    const SentRequest* query = lastSent("10201063");
    ASSERT_NE(query, nullptr);
    // The query must not block the form, which is why the helper has to wait for its answer.
    EXPECT_TRUE(query->async);
    // The twelve parameters, in their order, in the request's body.
    const char* names[] = {"identity_type", "password",   "op_branch_no", "branch_no",
                           "op_entrust_way", "user_token", "op_station",   "kx_iwm_id",
                           "cif_account",   "client_id",  "inter_account", "businsys_id"};
    size_t at = 0;
    for (const char* name : names) {
      const size_t found = query->body.find(std::string(name) + "=", at);
      ASSERT_NE(found, std::string::npos) << name << " after " << at << " in " << query->body;
      at = found;
    }
    const QJsonObject params = QJsonDocument::fromJson(QByteArray::fromStdString(query->text)).object();
    EXPECT_EQ(params.value("inter_account").toString(), SignOnNames::kPlain);
    // Both branch fields go out as "0000", since the account's branch is what the query is meant
    // to find.
    EXPECT_EQ(params.value("op_branch_no").toString(), "0000");
    EXPECT_EQ(params.value("branch_no").toString(), "0000");
    EXPECT_EQ(params.value("op_entrust_way").toString(), "F");
    EXPECT_EQ(params.value("op_station").toString(), PcInfo::getLip());
    EXPECT_EQ(query->service, "T2-RTS");
  }
  {
    // Three rows of systems 3, 3 and 76: three names, the last marked.
    LoginDlg dialog;
    // Filled inside the callback while the chooser is still open, because its list can no longer
    // be relied on once the dialog has closed.
    QStringList offered;
    responder.act([&offered](QDialog* d) {
      auto* list = d->findChild<QListWidget*>();
      for (int i = 0; list && i < list->count(); ++i) offered << list->item(i)->text();
      list->setCurrentRow(2);
      static_cast<ShowYYB*>(d)->onButtonClick();
    });
    typeAccount(dialog, SignOnNames::kSeveralBranches);
    ASSERT_TRUE(leaveAccount(dialog, log));
    // leaveAccount returns as soon as the chooser has been seen, which may be before the choice
    // has reached the dialog. The system id is the sign that it has.
    ASSERT_TRUE(waitUntil([&] { return !dialog.systemId().isEmpty(); }));
    // Only the row of system 76 carries the mark. The mark is for display: the branch name kept by
    // the dialog, checked below, is without it.
    EXPECT_EQ(offered, (QStringList{"北京营业部", "上海营业部", "深圳营业部(外汇)"}));
    EXPECT_EQ(dialog.branchNo(), "1300");
    EXPECT_EQ(dialog.branchName(), "深圳营业部");
    EXPECT_EQ(dialog.systemId(), "76");
  }
  {
    // No row: an unknown account, said when the field is left and again
    // by the login (never a request for a branch there is none of); one
    // main-log line each time.
    LoginDlg dialog;
    typeAccount(dialog, "120000999");
    responder.answer(QMessageBox::Ok);
    ASSERT_TRUE(leaveAccount(dialog, log));
    const QString unknown = QStringLiteral("账号不存在：没有查到该账号的营业部。");
    EXPECT_EQ(lastBox(), unknown);
    // The log names the account by its last four digits only, 120000999 showing as ...0999. One
    // attempt writes one line, so the count goes from 1 to 2 with the login below.
    EXPECT_EQ(log.count("trade login failed (account ...0999): " + unknown), 1);
    EXPECT_TRUE(dialog.branchNo().isEmpty());
    EXPECT_TRUE(dialog.systemId().isEmpty());
    responder.answer(QMessageBox::Ok);
    ASSERT_TRUE(clickLogin(dialog, "123456"));
    EXPECT_EQ(lastBox(), unknown);
    EXPECT_EQ(log.count("trade login failed (account ...0999): " + unknown), 2);
    // The login stops at the message: no "822" request goes out for an account without a branch.
    EXPECT_EQ(recorder->count("822"), 0);
  }
}

TEST_F(StockLogin, ScriptedQueryAnswers) {
  start();
  LogCapture log;
  using Reply = orvex::testing::GatewayAccount::Reply;
  // Makes a gateway handler that answers with one row for each system given. For 3, 57, 76 the
  // rows are 营业部1 at 1001, 营业部2 at 1002 and 营业部3 at 1003. The list is captured by value because
  // the handler runs long after this call has returned.
  auto rows = [](QStringList systems) {
    return [systems](const QJsonObject&, orvex::testing::GatewayAccountData&) {
      Reply r;
      int n = 0;
      for (const QString& s : systems)
        r.data.append(QJsonObject{{"businsys_id", s}, {"branch_name", QStringLiteral("营业部%1").arg(++n)},
                                  {"organ_no", QStringLiteral("%1").arg(1000 + n)}});
      return r;
    };
  };
  {
    // 3, 57, 76: the 57 row is left out of the choice; rejecting changes nothing.
    gateway->account().setHandler("10201063", rows({"3", "57", "76"}));
    LoginDlg dialog;
    QStringList offered;
    responder.act([&offered](QDialog* d) {
      auto* list = d->findChild<QListWidget*>();
      for (int i = 0; list && i < list->count(); ++i) offered << list->item(i)->text();
      d->reject();
    });
    typeAccount(dialog, "140000001");
    ASSERT_TRUE(leaveAccount(dialog, log));
    // The chooser may count as seen before the callback has read its rows, so the list itself is
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return !offered.isEmpty(); }));
    // The rows keep the names from the answer: with the 57 row gone, 营业部3 directly follows 营业部1. A
    // renumbered second row would mean that the wrong branch was offered.
    EXPECT_EQ(offered, (QStringList{"营业部1", "营业部3(外汇)"}));
    EXPECT_TRUE(dialog.branchNo().isEmpty());
  }
  {
    // A single row of system 57 is taken as it is.
    gateway->account().setHandler("10201063", rows({"57"}));
    LoginDlg dialog;
    typeAccount(dialog, "140000002");
    ASSERT_TRUE(leaveAccount(dialog, log));
    // With one row there is nothing to choose, so the rule that leaves system 57 out of the
    // chooser does not apply and its branch and system are taken over.
    EXPECT_EQ(dialog.branchNo(), "1001");
    EXPECT_EQ(dialog.systemId(), "57");
  }
  {
    // Not sent: the message, the fields stay cleared.
    recorder->failFuncid = "10201063";
    LoginDlg dialog;
    responder.answer(QMessageBox::Ok);
    typeAccount(dialog, "140000003");
    // Called directly and not through leaveAccount: a query that is not sent has no answer to wait
    // for, and its box opens within the call.
    dialog.queryFundAccInfo();
    EXPECT_EQ(lastBox(), "交易网关应答超时，请稍后重试。") << "the links are up";
    EXPECT_TRUE(dialog.branchNo().isEmpty());
    // Cleared so that the query of the next block reaches the gateway again.
    recorder->failFuncid.clear();
  }
  {
    // An error answer: its text in a message box.
    gateway->account().setHandler("10201063", [](const QJsonObject&, orvex::testing::GatewayAccountData&) {
      return Reply::failure(-1, QStringLiteral("客户不存在"));
    });
    LoginDlg dialog;
    responder.answer(QMessageBox::Ok);
    typeAccount(dialog, "140000004");
    boxes = responder.seen().size();
    ASSERT_TRUE(leaveAccount(dialog, log));
    // leaveAccount may already have returned on the log line about the failed query, so the box is
    // waited for separately.
    ASSERT_TRUE(waitUntil([&] { return responder.seen().size() > boxes; }));
    EXPECT_TRUE(lastBox().contains("客户不存在")) << lastBox().toStdString();
  }
}

// ---- the sign-on's outcome ----

TEST_F(StockLogin, SuccessSavesChoosesAnnouncesAndAccepts) {
  start();
  LogCapture log;
  LoginDlg dialog;
  typeAccount(dialog, SignOnNames::kPlain);
  ASSERT_TRUE(leaveAccount(dialog, log));
  // This is also true when a box appears, so the result is checked straight after it; lastBox()
  // then explains a failure.
  ASSERT_TRUE(clickLogin(dialog, SignOnNames::kPassword)) << lastBox().toStdString();
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << lastBox().toStdString();
  const QString custid = recorder->GetChoseCustId();
  EXPECT_FALSE(custid.isEmpty());
  EXPECT_EQ(dialog.GetCustID(), custid);
  EXPECT_EQ(dialog.session(), recorder->GetSession(custid.toUtf8().constData()));
  // A stored record is branch, account kind, account, branch name and system, closed by a
  // semicolon. Only the start is compared because the newest login stands first.
  EXPECT_TRUE(savedList().startsWith("1300,1,120000888,深圳营业部,3;")) << savedList().toStdString();
  ASSERT_TRUE(waitUntil([&] { return !hostMessages("KRVOWT_NOWADDUSER").isEmpty(); }));
  const QString msg = hostMessages("KRVOWT_NOWADDUSER").first().value("msg").toString();
  // Most parts include the bar on both sides, so a value must match as a whole field: a customer
  // number that merely begins with the expected one would not pass.
  for (const QString& part : {QStringLiteral("COMM=COMM_KRVOWT_LOGIN|SUCCESS=TRUE|SHOWTRADE=TRUE|"),
                              QStringLiteral("|USERCOUNT=1|"), QStringLiteral("|ASSET_PROP0=0|"),
                              QStringLiteral("|USER_CUSTID=") + custid + "|",
                              QStringLiteral("|CUSTID0=") + custid + "|", QStringLiteral("|LOGINMETHOD=1|"),
                              QStringLiteral("|USER_CREDITFLAG=FALSE|")})
    EXPECT_TRUE(msg.contains(part)) << part.toStdString() << " in " << msg.toStdString();
  // The text is built from a pattern with numbered markers, and a percent sign left in it would be
  // a marker that received no value.
  EXPECT_FALSE(msg.contains("%")) << "every marker filled";
  EXPECT_FALSE(log.contains(SignOnNames::kPassword)) << "the password stays out of the log";
  EXPECT_FALSE(msg.contains(SignOnNames::kPassword));
}

// A saved login that cannot be stored is told at the login with the
// system's reason, and the login goes on; no empty file is left behind.
TEST_F(StockLogin, ASavedLoginThatCannotBeStoredIsToldAtTheLogin) {
  // Both faults must lead to the same behaviour and differ only in the reason, which the test
  // turns into the expected text through qt_error_string().
  const struct Case {
    const char* what;
    bool fullDisk;  // else a read-only "wt"
    int reason;
  } cases[] = {{"a read-only folder", false, EACCES}, {"a full disk", true, ENOSPC}};
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    LoginDlg dialog;
    typeAccount(dialog, SignOnNames::kPlain);
    // The account is placed while "wt" is still in order. The folder is locked, or covered by the
    // small disk, only afterwards, so that the fault strikes the saving and not the search for the
    // branch.
    ASSERT_TRUE(leaveAccount(dialog, log));
    // These hold the fault for the rest of the case. They end with the loop's scope, so the second
    // case starts with a usable folder.
    std::unique_ptr<orvex::testing::SmallDisk> disk;
    std::unique_ptr<orvex::testing::ReadOnlyFolder> locked;
    if (c.fullDisk) {
      disk = std::make_unique<orvex::testing::SmallDisk>(folders.homeFile("wt"), 512);
      // Where the small disk cannot be mounted the test ends here as skipped; the read-only case
      // has already run by then.
      if (!disk->isMounted()) GTEST_SKIP() << qPrintable(disk->error());
      ASSERT_TRUE(disk->error().isEmpty()) << qPrintable(disk->error());
      ASSERT_TRUE(disk->fill());
    } else {
      locked = std::make_unique<orvex::testing::ReadOnlyFolder>(folders.homeFile("wt"));
    }
    // A local count that hides the member of the same name. clickLogin overwrites the member,
    // whereas this one is still needed afterwards to show that exactly one box appeared.
    const int boxes = responder.seen().size();
    responder.answer(QMessageBox::Ok);
    ASSERT_TRUE(clickLogin(dialog, SignOnNames::kPassword)) << lastBox().toStdString();
    // clickLogin returns as soon as the box about the failed saving is seen. Acceptance comes only
    // after that box is answered, hence the second wait.
    ASSERT_TRUE(waitUntil([&] { return dialog.result() == QDialog::Accepted; })) << lastBox().toStdString();
    EXPECT_EQ(responder.seen().size(), boxes + 1);
    EXPECT_EQ(lastBox().toStdString(), ("登录信息保存失败：" + qt_error_string(c.reason)).toStdString());
    EXPECT_FALSE(QFileInfo::exists(SavedLoginFile().path()));
    EXPECT_TRUE(log.contains("saved logins:"));
  }
}

// A "wt" folder the user cannot write, with the branch list in it and no
// saved login: the dialog opens with the branches and no box.
TEST_F(StockLogin, AReadOnlyFolderWithoutSavedLoginsStillListsTheBranches) {
  start();
  {
    orvex::testing::ReadOnlyFolder locked(folders.homeFile("wt"));
    LoginDlg dialog;
    dialog.show();
    // Lets the shown dialog work through its pending events, so that a box raised by a delayed
    // step would be seen as well.
    QCoreApplication::processEvents();
    EXPECT_TRUE(responder.seen().isEmpty()) << lastBox().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(SavedLoginFile().path()));
}

TEST_F(StockLogin, AnIdentityNumberChoosesAmongItsAccounts) {
  start();
  LogCapture log;
  LoginDlg dialog;
  typeAccount(dialog, SignOnNames::kUnified);
  ASSERT_TRUE(leaveAccount(dialog, log));
  EXPECT_EQ(recorder->count("10201063"), 0);
  QStringList offered;
  // The chooser appears only after login is pressed, because the accounts behind an identity
  // number are not asked for when the field is left. The second row is taken, so a default first
  // row would not be enough to pass unnoticed in the list.
  responder.act([&offered](QDialog* d) {
    auto* list = d->findChild<QListWidget*>();
    for (int i = 0; list && i < list->count(); ++i) offered << list->item(i)->text();
    list->setCurrentRow(1);
    static_cast<ShowYYB*>(d)->onButtonClick();
  });
  ASSERT_TRUE(clickLogin(dialog, SignOnNames::kPassword));
  // The chooser counts as a dialog seen: wait for the sign-on's outcome.
  waitUntil([&] { return dialog.result() == QDialog::Accepted || responder.seen().size() > 1; });
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << lastBox().toStdString();
  EXPECT_GE(offered.size(), 2);
  EXPECT_FALSE(recorder->GetChoseCustId().isEmpty());
  // The record holds branch 0000 and kind 7. There is no branch name for an identity number, which
  // leaves two commas next to each other, and the system is 3.
  EXPECT_TRUE(savedList().startsWith(QStringLiteral("0000,7,%1,,3;").arg(SignOnNames::kUnified)))
      << savedList().toStdString();
}

TEST_F(StockLogin, WrongPasswordUnlocksSelectsAndAnnouncesTheFailure) {
  start();
  LogCapture log;
  LoginDlg dialog;
  typeAccount(dialog, SignOnNames::kPlain);
  ASSERT_TRUE(leaveAccount(dialog, log));
  responder.answer(QMessageBox::Ok);
  ASSERT_TRUE(clickLogin(dialog, "999999"));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(lastBox().startsWith("统一认证: ")) << lastBox().toStdString();
  // Cuts off the prefix that names the failed step. The rest is compared with the bus message, so
  // the user and the host must be told the same reason.
  const QString error = lastBox().mid(QStringLiteral("统一认证: ").size());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
  EXPECT_EQ(dialog.form().pushButton_login->text(), "登录");
  EXPECT_TRUE(dialog.form().lineEdit_login->isEnabled());
  // The whole password is selected, so the next key typed replaces it.
  EXPECT_EQ(dialog.form().lineEdit_password->selectedText(), "999999");
  EXPECT_FALSE(dialog.loginRunning());
  ASSERT_TRUE(waitUntil([&] { return !hostMessages("KRVOWT_NOWADDUSER").isEmpty(); }));
  // The failure text has spaces around the bars and equal signs, unlike the success text. The host
  // receives exactly this form, so tidying the spaces would change the message.
  EXPECT_EQ(hostMessages("KRVOWT_NOWADDUSER").first().value("msg").toString(),
            "COMM=COMM_KRVOWT_LOGIN | SUCCESS = FALSE | RESULT = " + error);
  EXPECT_TRUE(savedList().isEmpty()) << "a failed login is not saved";
  EXPECT_TRUE(recorder->GetChoseCustId().isEmpty());
  EXPECT_FALSE(log.contains("999999"));
}

TEST_F(StockLogin, ClosingDuringALoginEndsItWithoutAnAnnouncement) {
  start();
  LogCapture log;
  // The dialog deletes itself on closing, so the test must not own it. QPointer becomes null at
  // that moment, which is how the deletion can be noticed.
  QPointer<LoginDlg> dialog = new LoginDlg;
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  typeAccount(*dialog, SignOnNames::kPlain);
  ASSERT_TRUE(leaveAccount(*dialog, log));
  ASSERT_EQ(dialog->systemId(), "3");
  dialog->show();
  dialog->form().lineEdit_password->setText(SignOnNames::kPassword);
  dialog->form().pushButton_login->click();
  // The click returns while the sign-on is still running. This is the state the test needs; with a
  // finished login, closing would prove nothing.
  ASSERT_TRUE(dialog->loginRunning()) << "the sign-on waits for its answers";
  EXPECT_FALSE(dialog->form().pushButton_login->isEnabled());
  dialog->form().pushButton_close->click();
  ASSERT_TRUE(waitUntil([&] {
    // Qt handles deferred deletions only under certain event-loop conditions, which a test without
    // a running main loop may not meet. Sending them explicitly makes the dialog go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog.isNull();
  }));
  // The answers still on their way find nobody to report to.
  settle(1500);
  // The password was right, so answers arriving late could still complete a sign-on. No customer
  // may be chosen on behalf of a closed dialog.
  EXPECT_TRUE(recorder->GetChoseCustId().isEmpty());
  EXPECT_TRUE(hostMessages("KRVOWT_NOWADDUSER").isEmpty());
}

TEST_F(StockLogin, TimeOutNoticeUnlocksAndForgetsAnUnsavedBranch) {
  start();
  LoginDlg dialog;
  dialog.slot_showItemText(0, "x\n北京营业部", "120000555", "1100", "3");
  dialog.slot_reciveMsgFromChoose(QStringLiteral("北京营业部"));
  // Brings the form into the state of a running login, so that the check on the button shows that
  // the notice unlocks it.
  dialog.lockControl();
  QString text, button;
  responder.act([&](QDialog* d) {
    // The description is taken before accept(), while the dialog and its buttons still exist.
    const orvex::testing::DialogDescription seen = orvex::testing::describeDialog(d);
    text = seen.text;
    if (!seen.buttons.isEmpty()) button = seen.buttons.first();
    d->accept();
  });
  dialog.serverNotRes();
  EXPECT_EQ(text, "当前网络连接超时，请尝试重新登陆或检查网络设置。");
  EXPECT_EQ(button, "确定");
  EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
  // The branch of the account typed is forgotten: saving now finds none.
  dialog.saveUserInformation();
  // The record keeps the kind and the account, but the branch number and name are empty and there
  // is no field for a system. That makes four fields instead of the usual five.
  EXPECT_EQ(savedList(), ",1,120000555,;");
}

// Each field gets its own letter, so a value in the wrong place shows at once. The customer, fund,
// branch and organisation values appear twice, once for the user and once with the suffix 0 for
// the first entry of the list.
TEST_F(StockLogin, SuccessTextFillsEveryMarkerInItsPlace) {
  QelmTrade::UserInfo user;
  user.custname = "N";
  user.custid = "C";
  user.fundid = "F";
  user.branch_name = "B";
  user.orgid = "O";
  user.brhid = "H";
  user.cifaccount = "I";
  user.cust_property = "T";
  user.user_token = "K";
  user.token_serial_no = "S";
  user.user_code = "U";
  EXPECT_EQ(LoginDlg::successText(user),
            "COMM=COMM_KRVOWT_LOGIN|SUCCESS=TRUE|SHOWTRADE=TRUE|USER_NAME=N|USER_CUSTID=C|USER_FUNDID=F|"
            "USER_YYBNAME=B|USER_ORGID=O|USER_BRANCHID=H|USER_CIFFLAG=|USER_CIFACCOUNT=I|USER_CUSTTYPE=T|"
            "USER_CREDITFLAG=FALSE|USER_TOKEN=K|USER_IWM_ID=S|USERCODE=U|LAST_LOGIN_DATE=|LAST_LOGIN_TIME=|"
            "LOGINMETHOD=1|USERCOUNT=1|CUSTID0=C|FUNDID0=F|YYBNAME0=B|ORGID0=O|USER_CREDITFLAG0=|ASSET_PROP0=0|");
  // Texts that look like markers stay as they are.
  user.custname = "%2%10";
  // The values must be put in so that none is searched for markers again. With one replacement
  // after another, the name %2%10 would itself be filled with later values.
  EXPECT_TRUE(LoginDlg::successText(user).contains("USER_NAME=%2%10|USER_CUSTID=C|"));
}

// ---- saved logins ----

TEST_F(StockLogin, SavedLoginsNewestFirstWithoutCopies) {
  // A record that is already stored moves to the front instead of appearing twice. The same
  // account at another branch is a different record, so both stay. In the last row the part
  // without a closing semicolon is kept and gets one.
  struct Case {
    const char* before;
    const char* record;
    const char* after;
  } cases[] = {
      {"", "1300,1,120000888,深圳营业部,3", "1300,1,120000888,深圳营业部,3;"},
      {"1100,1,A,北京,3;1300,1,120000888,深圳营业部,3;", "1300,1,120000888,深圳营业部,3",
       "1300,1,120000888,深圳营业部,3;1100,1,A,北京,3;"},
      {"1300,1,120000888,深圳营业部,3;", "1100,1,120000888,北京营业部,3",
       "1100,1,120000888,北京营业部,3;1300,1,120000888,深圳营业部,3;"},
      // Short and damaged parts and a list cut short keep their data.
      {"short;1100,1,A,北京;1200,1,B,上海,76", "1300,1,C,深圳,3", "1300,1,C,深圳,3;short;1100,1,A,北京;1200,1,B,上海,76;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    SavedLoginFile file;
    // An empty start means that the file does not exist at all, which differs from a file holding
    // an empty list.
    if (*c.before)
      file.writeList(QString::fromUtf8(c.before));
    else
      QFile::remove(file.path());
    LoginDlg dialog;
    dialog.saveLogintoFile(QString::fromUtf8(c.record));
    EXPECT_EQ(savedList(), QString::fromUtf8(c.after));
  }
  // Comma and semicolon separate fields and records, so inside a branch name they are replaced by
  // their full-width forms. Otherwise 北,京;部 would break into further fields and a second record.
  EXPECT_EQ(LoginDlg::loginRecord("1100", "1", "A", "北,京;部", "3"), "1100,1,A,北，京；部,3");
}

TEST_F(StockLogin, SavedRowsFillTheFormAndRowsAreChosenAndDeleted) {
  SavedLoginFile().writeList(
      "1300,1,120000888,深圳营业部,3;1100,1,120000777,北京营业部;x,y;1200,1,6512001234567890,上海营业部,65;");
  LoginDlg dialog;
  ASSERT_EQ(dialog.accountList()->count(), 3) << "the short record is skipped";
  // The first record, which is the newest, fills the form. The dialog keeps the full number while
  // the field shows the first two and last two digits: the nine digits of 120000888 become
  // 12*****88.
  EXPECT_EQ(dialog.currentAccount(), "120000888");
  EXPECT_EQ(dialog.form().lineEdit_login->text(), "12*****88");
  EXPECT_EQ(dialog.branchNo(), "1300");
  EXPECT_EQ(dialog.branchName(), "深圳营业部");
  EXPECT_EQ(dialog.systemId(), "3");
  EXPECT_TRUE(dialog.form().checkBox_save->isChecked());
  // Looks the row up anew on each call, because rows are deleted during the test and a pointer
  // kept from earlier could be stale.
  auto row = [&](int i) { return qobject_cast<AccountItem*>(dialog.accountList()->itemWidget(dialog.accountList()->item(i))); };
  EXPECT_EQ(row(1)->m_systemId, "3") << "four fields read as system 3";
  EXPECT_EQ(row(2)->m_systemId, "65");

  // Choosing a row; leaving the field then sends no query.
  emit row(2)->signal_showItemText(row(2)->getItemWidgetIndex(), row(2)->getAccountName(), row(2)->m_account,
                                   row(2)->m_yyb, row(2)->m_systemId);
  EXPECT_EQ(dialog.currentAccount(), "6512001234567890");
  EXPECT_EQ(dialog.branchName(), "上海营业部");
  EXPECT_EQ(dialog.systemId(), "65");
  EXPECT_TRUE(dialog.form().lineEdit_password->text().isEmpty());
  // Branch and system are passed empty. The saved record of this account supplies 1100 and 3, and
  // therefore no query is needed.
  dialog.slot_showItemText(0, "x\ny", "120000777", "", "");
  EXPECT_FALSE(dialog.isQueryUserinfo());
  EXPECT_EQ(dialog.branchNo(), "1100");
  EXPECT_EQ(dialog.systemId(), "3");

  // The eye: rows in clear without refilling the form, then masked again.
  dialog.on_pushButton_tran_clicked();
  EXPECT_EQ(dialog.showMode(), "clear");
  EXPECT_EQ(row(0)->getAccountName(), "120000888\n深圳营业部");
  // The display mode changes only how rows are shown. Filling the form again would have put the
  // first record, 120000888, back in place of the chosen account.
  EXPECT_EQ(dialog.currentAccount(), "120000777");
  dialog.on_pushButton_tran_clicked();
  EXPECT_EQ(row(0)->getAccountName(), "12*****88\n深圳营业部");

  // Deleting: the row goes, the file loses the record; an index no row has
  // changes nothing.
  dialog.slot_deleteItem(99, QString());
  EXPECT_EQ(dialog.accountList()->count(), 3);
  // A row is addressed by the index its widget carries, not by its position in the list, so the
  // index is read from the row itself.
  dialog.slot_deleteItem(row(1)->getItemWidgetIndex(), QString());
  EXPECT_EQ(dialog.accountList()->count(), 2);
  EXPECT_FALSE(savedList().contains("120000777"));
  EXPECT_TRUE(savedList().contains("x,y;")) << "the damaged part is kept";
  EXPECT_TRUE(dialog.currentAccount().isEmpty()) << "the deleted account was the current one";
}

TEST_F(StockLogin, DeletingTheLastRecordLeavesAnEmptyValueAndTheAccountFieldFocused) {
  SavedLoginFile().writeList("1300,1,120000888,深圳营业部,3;");
  {
    // The first dialog ends with this block, so the dialog created further down can know the list
    // only from the file.
    LoginDlg dialog;
    dialog.show();
    auto* row = qobject_cast<AccountItem*>(dialog.accountList()->itemWidget(dialog.accountList()->item(0)));
    dialog.slot_deleteItem(row->getItemWidgetIndex(), QString());
  }
  EXPECT_EQ(QSettings(SavedLoginFile().path(), QSettings::IniFormat).value("QLog/Qlogintype").toString(), "");
  QString text;
  // An empty list counts as read successfully; it must not be taken for a file that could not be
  // read.
  EXPECT_TRUE(SavedLoginFile().readList(text));
  LoginDlg dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  EXPECT_EQ(dialog.accountList()->count(), 0);
  EXPECT_EQ(dialog.focusWidget(), dialog.form().lineEdit_login);
}

TEST_F(StockLogin, SaveUserInformationWithoutABranch) {
  LoginDlg dialog;
  // The account is neither saved nor given a branch. Saving still writes a record with the branch
  // fields empty and the system left out, and does not drop the account.
  dialog.slot_showItemText(0, "x\ny", "120000666", "", "");
  dialog.saveUserInformation();
  EXPECT_EQ(savedList(), ",1,120000666,;");
}

TEST_F(StockLogin, MaskedAccountEditing) {
  SavedLoginFile().writeList("1300,1,12345678,深圳营业部,3;");
  // The field shows 12****78 at first. Adding a character starts a new account with just that one,
  // so 12****785 gives 5. Changing the last digit to get 12****79 clears the account. With one
  // star fewer, 12***78 is taken as typed.
  struct Case {
    const char* typed;  // what the field holds after the edit
    const char* account;
  } cases[] = {{"12****785", "5"}, {"12****79", ""}, {"12***78", "12***78"}};
  for (const Case& c : cases) {
    // Each case needs a new dialog, because the first edit ends the masked state that the case
    // starts from.
    LoginDlg dialog;
    ASSERT_EQ(dialog.displayedAccount(), "12****78");
    dialog.loginLineEdit(c.typed);
    EXPECT_EQ(dialog.currentAccount(), c.account) << c.typed;
    EXPECT_EQ(dialog.form().lineEdit_login->text(), c.account);
  }
}

// ---- the direct login request ----

std::string md5Hex(const QByteArray& data) {
  // An independent reference for terminalId: the digest computed by OpenSSL, returned as 32
  // lower-case hex digits.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(data.constData(), data.size(), digest, &size, EVP_md5(), nullptr);
  return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex().toStdString();
}

TEST_F(StockLogin, TerminalIdAgainstOpenSslMd5) {
  // A fixed value for the MAC text used by this fixture. The direct login test expects the same id
  // in its request, so the two places belong together.
  EXPECT_EQ(LoginDlg::terminalId("001122334455"), "f761d0e403850991");
  // The terminal id is the middle half of the digest: 16 hex digits starting at offset 8 of the
  // 32.
  for (const char* mac : {"", "AABBCCDDEEFF", "0"})
    EXPECT_EQ(LoginDlg::terminalId(mac).toStdString(), md5Hex(mac).substr(8, 16)) << mac;
}

TEST_F(StockLogin, DirectLoginRequestAndItsLog) {
  start();
  LogCapture log;
  LoginDlg dialog;
  dialog.slot_showItemText(0, "x\n北京营业部", "110000888", "1100", "3");
  {
    responder.answer(QMessageBox::Ok);
    // Remembers where the list of requests stands, so that the loop below looks only at those made
    // after the empty password was handed over.
    const size_t sent = gateway->requests().size();
    dialog.lockControl();
    // An empty encoded password means that none could be produced. The login must end with the
    // box, unlock the form and send no 410305.
    dialog.slot_reciveNewPwd(QString());
    EXPECT_EQ(lastBox(), "缺少DLLENCODE文件!");
    EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
    for (size_t i = sent; i < gateway->requests().size(); ++i)
      EXPECT_NE(gateway->requests()[i].json.value("funcid").toVariant().toString(), "410305");
  }
  {
    // The PcInfo fields are shared by the whole process, so they are written under their lock. The
    // block keeps the lock short, because the login below uses PcInfo too.
    std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
    PcInfo::m_pcMac = QStringLiteral("001122334455");
    PcInfo::m_pcLip = QString();
  }
  dialog.slot_reciveMsgFromChoose(QStringLiteral("北京营业部"));
  // The gateway knows the account; its sign-on customer is unknown, so the
  // unified step fails with an information box.
  QString infoText;
  responder.act([&infoText](QDialog* d) {
    infoText = orvex::testing::describeDialog(d).text;
    d->accept();
  });
  dialog.form().lineEdit_password->setText("123456");
  dialog.lockControl();
  // The encoded password is handed in separately from the plain one in the field. Its unmistakable
  // text lets the test search the log for it afterwards.
  dialog.slot_reciveNewPwd(QStringLiteral("ENCODED-PW"));
  ASSERT_TRUE(waitUntil([&] { return !dialog.loginRunning(); }));
  QJsonObject params;
  // The loop does not stop at the first match, so params ends up with the latest 410305 request;
  // it stays empty if none was sent.
  for (const auto& r : gateway->requests())
    if (r.json.value("funcid").toVariant().toString() == "410305") params = r.json;
  ASSERT_FALSE(params.isEmpty());
  EXPECT_EQ(params.value("inputtype").toString(), "Z");
  EXPECT_EQ(params.value("ext").toString(), "1");
  EXPECT_EQ(params.value("inputid").toString(), "110000888");
  EXPECT_EQ(params.value("orgid").toString(), "1100");
  EXPECT_EQ(params.value("custorgid").toString(), "1100");
  EXPECT_EQ(params.value("operway").toString(), "F");
  // baseinfo is itself JSON text inside a JSON field, so it has to be parsed a second time.
  const QJsonObject base = QJsonDocument::fromJson(params.value("baseinfo").toString().toUtf8()).object();
  EXPECT_EQ(base.value("zo_pro_uuid").toString(), "f761d0e403850991");
  EXPECT_EQ(base.value("funcid").toString(), "410305");
  EXPECT_EQ(base.value("c_cn").toString(), "KRVO");
  EXPECT_TRUE(base.value("zo_ip").toString().startsWith("ZO"));
  EXPECT_EQ(base.value("branchno").toString(), "1100");
  EXPECT_TRUE(log.contains("DealWithNewPwd uuid f761d0e403850991"));
  EXPECT_FALSE(log.contains("ENCODED-PW"));
  EXPECT_TRUE(infoText.startsWith("统一认证:")) << infoText.toStdString();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return !hostMessages("KRVOWT_NOWADDUSER").isEmpty(); }));
  // The direct login announces a failure with another beginning than the ordinary one, which
  // starts with COMM=COMM_KRVOWT_LOGIN. The two forms are not interchangeable.
  EXPECT_TRUE(hostMessages("KRVOWT_NOWADDUSER").first().value("msg").toString().startsWith(
      "KRVOWT_NOWADDUSER | SUCCESS = FALSE | RESULT = "));

  // The login log carries the session's bank code.
  ASSERT_NE(dialog.session(), nullptr);
  // Chosen to differ from the branch 1100 used so far, so that branchno in the log request shows
  // which of the two it was taken from.
  dialog.session()->GetUserInfo()->bankcode = "8888";
  dialog.SendLoginLog("110000888");
  const SentRequest* loginLog = lastSent("410308");
  ASSERT_NE(loginLog, nullptr);
  const QJsonObject logParams = QJsonDocument::fromJson(QByteArray::fromStdString(loginLog->text)).object();
  EXPECT_EQ(QJsonDocument::fromJson(logParams.value("baseinfo").toString().toUtf8()).object().value("branchno").toString(),
            "8888");
  EXPECT_EQ(logParams.value("fundid").toString(), "110000888");
  EXPECT_EQ(logParams.value("remark3").toString(), "zopc pro");
  EXPECT_EQ(logParams.value("remark4").toString(), "login success");
  EXPECT_TRUE(log.contains("SendLoginLog end"));
  EXPECT_FALSE(log.contains("SendLoginLog fail"));
}

// ---- the proxy merge ----

// The per-user folder two levels below a folder of the test's own, so the
// host terminal's folder stays inside the test's temporary folders.
class ProxyMerge : public StockLogin {
 protected:
  // Lays out users/me/.orvex beside users/HostTerminal: two levels up from the per-user folder is
  // "users", where the host's folder is looked for. The memory store takes the place of the real
  // credential store, so the test password does not get into it.
  ProxyMerge() {
    LoginDlg::setHostFolderName(QStringLiteral("HostTerminal"));
    deepHome = folders.homeFile("users/me/.orvex");
    hostFolder = folders.homeFile("users/HostTerminal");
    QDir().mkpath(hostFolder);
    QDir().mkpath(deepHome + "/rts/conf");
    store = orvex::platform::createMemoryCredentialStore();
    zocomm::setTradeCredentialStore(store);
  }
  // Runs the merge with the deep per-user folder.
  void merge(LoginDlg& dialog) {
    // The variable is changed only around the merge and then put back, because the fixture's other
    // files live under the original folder.
    const QByteArray saved = qgetenv("ORVEX_HOME");
    qputenv("ORVEX_HOME", deepHome.toLocal8Bit());
    EXPECT_EQ(LoginDlg::hostFolderPath(), QDir::cleanPath(hostFolder));
    dialog.mergeProxyInfo();
    qputenv("ORVEX_HOME", saved);
  }
  void writeHost(const QMap<QString, QVariant>& values) {
    // The old keys are cleared first so that one case cannot inherit a value from the one before.
    // The object is destroyed on return, which writes the file before the merge reads it.
    QSettings settings(hostFolder + "/usercomm.ini", QSettings::IniFormat);
    settings.clear();
    for (auto it = values.begin(); it != values.end(); ++it) settings.setValue("PROXY/" + it.key(), it.value());
  }
  QString deepHome, hostFolder;
  std::shared_ptr<orvex::platform::CredentialStore> store;
};

TEST_F(ProxyMerge, KindsPrecedenceAndThePasswordInTheStoreOnly) {
  start();
  // The file and the commands follow separate conditions. HasProxy "0" still updates the file but
  // sends no proxy command; a target without UseProxy stays untouched while the command is still
  // sent. SockType "2" means HTTP, and both "5" and an empty value give SOCKS5, called "socket" in
  // the command.
  struct Case {
    const char* sockType;
    bool hasProxy;
    bool useProxy;  // the target names "UseProxy"
    const char* fileType;
    const char* commandType;  // empty: no proxy command
  } cases[] = {
      {"2", true, true, "HTTP", "http"},     {"", true, true, "SOCKS5", "socket"},
      {"5", true, true, "SOCKS5", "socket"}, {"2", false, true, "HTTP", ""},
      {"2", true, false, "", "http"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sockType) + (c.hasProxy ? " proxy" : " none") + (c.useProxy ? " use" : ""));
    LogCapture log;
    writeHost({{"HasProxy", c.hasProxy ? "1" : "0"},
               {"ProxyIP", "127.0.0.1"},
               {"ProxyPort", 3128},
               {"SockType", c.sockType},
               {"ProxyUser", "bob"},
               {"ProxyPass", "S3cret-Px"}});
    const QString target = deepHome + "/rts/conf/mv_local.ini";
    QFile::remove(target);
    {
      QSettings settings(target, QSettings::IniFormat);
      settings.setValue("Main/Keep", "kept");
      if (c.useProxy) settings.setValue("Main/UseProxy", "No");
    }
    QFile file(target);
    file.open(QIODevice::ReadOnly);
    // Kept as raw bytes, because reading through QSettings would not notice a file rewritten with
    // the same values in another order or layout.
    const QByteArray before = file.readAll();
    file.close();
    // Emptied before each merge, so that a password found afterwards was stored by this case and
    // not left over from the last one.
    zocomm::storeTradeProxyPassword(QByteArray());
    LoginDlg dialog;
    const int commands = recorder->commands().size();
    merge(dialog);
    // Creating the dialog sends commands of its own, so only those after the remembered count
    // belong to the merge.
    const QStringList sent = recorder->commands().mid(commands);
    QSettings result(target, QSettings::IniFormat);
    if (c.useProxy) {
      EXPECT_EQ(result.value("Main/UseProxy").toString(), "Yes");
      EXPECT_EQ(result.value("Main/Proxy.0.Type").toString(), c.fileType);
      EXPECT_EQ(result.value("Main/Proxy.0").toString(), "127.0.0.1");
      EXPECT_EQ(result.value("Main/Proxy.0.Port").toString(), "3128");
      EXPECT_EQ(result.value("Main/Proxy.0.User").toString(), "bob");
      // The key has to be present with an empty value, while the password itself goes to the
      // credential store.
      EXPECT_TRUE(result.contains("Main/Proxy.0.PassWd"));
      EXPECT_EQ(result.value("Main/Proxy.0.PassWd").toString(), "");
      EXPECT_EQ(zocomm::tradeProxyPassword(), "S3cret-Px");
    } else {
      QFile again(target);
      again.open(QIODevice::ReadOnly);
      EXPECT_EQ(again.readAll(), before) << "a file without UseProxy stays unchanged";
    }
    EXPECT_EQ(result.value("Main/Keep").toString(), "kept");
    // The raw file is searched as well, so the password would be found under any key and in a file
    // that was not meant to change.
    QFile raw(target);
    raw.open(QIODevice::ReadOnly);
    EXPECT_FALSE(raw.readAll().contains("S3cret-Px"));
    QStringList expected;
    if (*c.commandType)
      expected << QStringLiteral(R"({"cmd":"Hq_SetProxy","ip":"127.0.0.1","passwd":"S3cret-Px","port":3128,"type":"%1","user":"bob"})")
                      .arg(c.commandType);
    // The reconnect is sent in every case, also without a proxy, and comes after the proxy command
    // so that the new connection is made with the new settings.
    expected << "DISCONNECT_AND_RECONNECT";
    EXPECT_EQ(sent.join('\n').toStdString(), expected.join('\n').toStdString());
    EXPECT_TRUE(log.contains("merge proxy info ok. proxy id=127.0.0.1 port=3128"));
    EXPECT_FALSE(log.contains("S3cret-Px"));
  }
}

TEST_F(ProxyMerge, MissingFilesEndTheMergeWithoutCommands) {
  start();
  LoginDlg dialog;
  // The cases build on each other and must keep their order: the second writes the host file that
  // the first removed, and the third makes the folder again that the second removed.
  struct Case {
    const char* name;
    std::function<void()> prepare;
    const char* line;
  } cases[] = {
      {"no host file", [&] { QFile::remove(hostFolder + "/usercomm.ini"); }, "[usercomm.ini] is not exist"},
      {"no rts/conf", [&] { writeHost({{"HasProxy", "1"}}); QDir(deepHome + "/rts/conf").removeRecursively(); },
       "can not found dir[rts/conf]"},
      {"no target", [&] { QDir().mkpath(deepHome + "/rts/conf"); QFile::remove(deepHome + "/rts/conf/mv_local.ini"); },
       "[rts/conf/mv_local.ini] is not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    LogCapture log;
    // Counted after the preparation and before the merge; an equal count afterwards shows that not
    // even the reconnect was sent.
    const int commands = recorder->commands().size();
    merge(dialog);
    EXPECT_TRUE(log.contains(c.line));
    EXPECT_EQ(recorder->commands().size(), commands);
  }
  EXPECT_TRUE(QFile::exists(deepHome + "/rts/conf/mv_local.ini")) << "made empty";
  // No host folder: nothing to merge, nothing made.
  QDir(hostFolder).removeRecursively();
  LogCapture log;
  merge(dialog);
  EXPECT_TRUE(log.contains("so do not need to merge proxy info"));
  EXPECT_FALSE(QDir(hostFolder).exists());
}

// ---- the form ----

TEST_F(StockLogin, FormKeysAndTheConnectionDot) {
  start();
  LoginDlg dialog;
  EXPECT_EQ(dialog.size(), QSize(700, 425));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.form().label_title->text(), "登录ZolanAlpha");
  EXPECT_EQ(dialog.form().label_version->text(), "v" + PcInfo::getVersion());
  EXPECT_FALSE(dialog.form().label_loginBg->pixmap(Qt::ReturnByValue).isNull());
  // Merely creating the dialog announces the login to the trader's command channel.
  EXPECT_TRUE(recorder->commands().contains(R"({"cmd":"callPlugin","name":"login"})"));

  // The dot has two colours but the label three texts: "connecting" and "gateway not started" are
  // both red and differ only in the wording.
  dialog.connectionChanged(true);
  EXPECT_EQ(dialog.form().label_connect->text(), " 联机");
  EXPECT_TRUE(dialog.form().label_light->styleSheet().contains("background:green"));
  dialog.connectionChanged(false);
  EXPECT_EQ(dialog.form().label_connect->text(), " 连接中...");
  EXPECT_TRUE(dialog.form().label_light->styleSheet().contains("background:red"));
  dialog.gatewayNotStarted();
  EXPECT_EQ(dialog.form().label_connect->text(), " 网关未启动");
  EXPECT_TRUE(dialog.form().label_light->styleSheet().contains("background:red"));

  dialog.show();
  QApplication::setActiveWindow(&dialog);
  // A QDialog closes on Escape by default, so this guards the dialog's own handling of the key.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible()) << "Escape leaves the dialog open";
  EXPECT_EQ(dialog.focusWidget(), dialog.form().lineEdit_login) << "no saved login: the account field";
  dialog.form().lineEdit_login->setFocus();
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.focusWidget(), dialog.form().lineEdit_password);
  // Return on a button presses login, never the button itself.
  dialog.form().pushButton_close->setFocus();
  responder.answer(QMessageBox::Ok);
  QTest::keyClick(dialog.form().pushButton_close, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(lastBox(), "账号不能为空!");

  // Input rules.
  QTest::keyClicks(dialog.form().lineEdit_password, "12a3456789012");
  EXPECT_EQ(dialog.form().lineEdit_password->text(), "1234567890");
  dialog.form().lineEdit_login->clear();
  // The account takes letters and digits, at most twenty. Without the underscore and the hyphen 23
  // characters remain, of which the last three are cut off.
  QTest::keyClicks(dialog.form().lineEdit_login, "ab_12-3456789012345678901");
  EXPECT_EQ(dialog.form().lineEdit_login->text(), "ab123456789012345678");

  // The keypad: one at a time; its digits replace the password.
  dialog.on_pushButton_keybord_clicked();
  dialog.on_pushButton_keybord_clicked();
  EXPECT_EQ(dialog.findChildren<KeyBord*>().size(), 1);
  // Emitted by the keypad the two clicks left open, so its connection to the password field is
  // tested without pressing its keys.
  emit dialog.keypad()->signal_sendpasswd("4321");
  EXPECT_EQ(dialog.form().lineEdit_password->text(), "4321");
}

}  // namespace
