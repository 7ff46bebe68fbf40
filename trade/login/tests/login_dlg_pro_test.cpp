// The staff login dialog against the real trader and the loopback gateway:
// the roads by account form, the direct login's answer in the record, the
// failures, the input rules, the keys and mouse, and the saved logins with
// their masked display.
#include <gtest/gtest.h>

#include <cerrno>

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include "common/dialogs/keybord.h"
#include "testing/gateway_staff.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/login/account_item.h"
#include "trade/login/login_dlg_pro.h"
#include "trade/login/login_settings_dialog.h"
#include "testing/damaged_store.h"
#include "testing/full_disk.h"
#include "testing/temp_folders.h"
#include "trade/login/login_trader.h"
#include "trade/login/saved_logins.h"
#include "trade/login/tests/login_fixture.h"
#include "trade/module/pc_info.h"
#include "trade/module/trade_settings.h"

namespace {

using logintest::LoginFixture;
using logintest::SentRequest;
using orvex::testing::LogCapture;
using orvex::testing::StaffNames;
using orvex::testing::waitUntil;
using zocore::SavedLogin;
using zocore::SavedLoginFile;

// The branch table in the home folder. It links a branch name to its number, so a login saved for
// 测试营业部 carries 0101. Section name and hs_branch_no agree in both entries.
const char kYyb[] =
    "[0101]\nyyb_name=测试营业部\nhs_branch_no=0101\n[1100]\nyyb_name=北京营业部\nhs_branch_no=1100\n";

// Types `text` character by character, as an input method would.
void typeText(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    // The key code says nothing about the character, as with Chinese or full-width input, so the
    // field's rules have to judge by the event's text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(target, &release);
  }
}

class StaffLogin : public LoginFixture {
 protected:
  StaffLogin() {
    QFile file(folders.homeFile("wt/mv_yyb.ini"));
    file.open(QIODevice::WriteOnly);
    // The file is closed, and so fully written, when the constructor ends, ahead of any dialog a
    // test builds.
    file.write(kYyb);
  }
  // Types into the account field as a user would.
  static void typeAccount(LoginDlgPro& dialog, const QString& text) {
    // The text goes in key by key because the setter sends no key events and would pass by the
    // rules that act on them.
    dialog.form().lineEdit_login->clear();
    QTest::keyClicks(dialog.form().lineEdit_login, text);
  }
  // Clicks login and waits for acceptance or a message box.
  bool loginWith(LoginDlgPro& dialog, const QString& account, const QString& password) {
    typeAccount(dialog, account);
    dialog.form().lineEdit_password->setText(password);
    // Counted before the click, because a box can open and be answered within click() itself.
    // Boxes from earlier attempts do not end the wait.
    const int boxes = responder.seen().size();
    dialog.form().pushButton_login->click();
    // True means only that the attempt has ended, by acceptance or by a box; callers still have to
    // check which. False means that neither came in time.
    return waitUntil([&] { return dialog.result() == QDialog::Accepted || responder.seen().size() > boxes; });
  }
  QString lastBox() const { return responder.seen().isEmpty() ? QString() : responder.seen().last().text; }
  static QJsonObject json(const SentRequest& s) { return QJsonDocument::fromJson(QByteArray::fromStdString(s.text)).object(); }
  const SentRequest* first(const std::string& funcid) {
    sentCopy = recorder->sent();
    for (const SentRequest& s : sentCopy)
      if (s.funcid == funcid) return &s;
    return nullptr;
  }
  std::vector<SentRequest> sentCopy;
};

// The form of the account picks the road. A leading letter gives unified sign-on with system 57
// and no branch. In 6512001234567890 the first two digits are the system, 65, and the next four
// the branch, 1200. The remaining accounts log in directly with function 5.
TEST_F(StaffLogin, RoadsByTheFormOfTheAccount) {
  start();
  struct Case {
    QString account;
    const char* funcid;  // the first request of the road
    const char* system;  // unified sign-on: its system; else empty
    const char* branch;
  } cases[] = {
      {"A1234567890123", "W12100001", "57", ""},
      {"6512001234567890", "W12100001", "65", "1200"},
      {StaffNames::kTen, "5", "", ""},
      {StaffNames::kFifteen, "5", "", ""},
      {StaffNames::kSixteen, "5", "", ""},
      {StaffNames::kTwenty, "5", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account.toStdString());
    LoginDlgPro dialog;
    // An empty system text marks the direct login.
    const bool unified = *c.system != 0;
    if (unified) responder.answer(QMessageBox::Ok);  // the sign-on fails for an unknown customer
    // The recorder keeps the requests of earlier cases, and several cases share a function number,
    // so the search below starts at this position.
    const size_t before = recorder->sent().size();
    ASSERT_TRUE(loginWith(dialog, c.account, unified ? "123456" : StaffNames::kPassword));
    // `request` points into this copy, which therefore has to live until the checks are done.
    const std::vector<SentRequest> sent = recorder->sent();
    const SentRequest* request = nullptr;
    for (size_t i = before; i < sent.size() && !request; ++i)
      if (sent[i].funcid == c.funcid) request = &sent[i];
    ASSERT_NE(request, nullptr);
    const QJsonObject params = json(*request);
    if (unified) {
      EXPECT_EQ(params.value("SYSTEM_ID").toString(), c.system);
      EXPECT_EQ(params.value("BRANCH_NO").toString(), c.branch);
      EXPECT_TRUE(lastBox().startsWith("统一认证: ")) << lastBox().toStdString();
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
    } else {
      EXPECT_EQ(request->service, "ZYFK-RTS");
      EXPECT_EQ(params.value("OperatorID").toString(), c.account);
      EXPECT_EQ(params.value("Password").toString(), StaffNames::kPassword);
      EXPECT_EQ(params.value("zo_version").toString(), PcInfo::getVersion());
      // The request carries the account twice, as JSON in its text and as a name=value pair in its
      // body.
      EXPECT_NE(request->body.find("OperatorID=" + c.account.toStdString()), std::string::npos);
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
  }
}

TEST_F(StaffLogin, DirectLoginFillsTheRecordRegistersAndKeepsSecretsOutOfTheLog) {
  start();
  // Capturing starts before the dialog exists, so what is logged while it is built is covered as
  // well.
  LogCapture log;
  LoginDlgPro dialog;
  ASSERT_TRUE(loginWith(dialog, StaffNames::kTen, StaffNames::kPassword));
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  // The session is registered under the customer id from the answer, not under the number typed,
  // which is kept as fundid.
  QelmTrade::ILoginSession* session = trader()->GetSession("ZY000001");
  ASSERT_NE(session, nullptr);
  const QelmTrade::UserInfo& u = *session->GetUserInfo();
  EXPECT_EQ(u.custid, "ZY000001");
  EXPECT_EQ(u.orgid, "0001");
  EXPECT_EQ(u.token_serial_no, "SID-8000000001");
  EXPECT_EQ(u.custname, "自营员工");
  EXPECT_EQ(u.user_token, "TOKEN-8000000001");
  EXPECT_EQ(u.fundid, StaffNames::kTen);
  EXPECT_EQ(u.systype, "100");
  EXPECT_EQ(u.trdpwd, StaffNames::kPassword);
  // This and the next check prove that the answer was logged at all; with an empty log the zero
  // counts below would hold for nothing.
  EXPECT_TRUE(log.contains("OnMessage应答信息: "));
  EXPECT_TRUE(log.contains("ZY000001"));
  EXPECT_EQ(log.count("TOKEN-8000000001"), 0);
  EXPECT_EQ(log.count("SID-8000000001"), 0);
  EXPECT_EQ(log.count(StaffNames::kPassword), 0);

  // Without "nToken": an empty token, still logged in.
  LoginDlgPro second;
  ASSERT_TRUE(loginWith(second, StaffNames::kNoToken, StaffNames::kPassword));
  EXPECT_EQ(second.result(), QDialog::Accepted);
  // The second login adds its own session under another customer id, in the same trader as the
  // first.
  QelmTrade::ILoginSession* other = trader()->GetSession("ZY000009");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetUserInfo()->user_token, "");
}

// A saved login that cannot be stored is told at the login, which goes on;
// no empty file is left behind.
TEST_F(StaffLogin, ASavedLoginThatCannotBeStoredIsToldAtTheLogin) {
  start();
  LoginDlgPro dialog;
  // Without the box checked nothing would be saved, and the failure under test could not occur.
  ASSERT_TRUE(dialog.form().checkBox_save->isChecked());
  {
    // The folder is locked only inside this block, so the login runs against it while the checks
    // that follow do not.
    orvex::testing::ReadOnlyFolder locked(folders.homeFile("wt"));
    responder.answer(QMessageBox::Ok);
    ASSERT_TRUE(loginWith(dialog, StaffNames::kTen, StaffNames::kPassword));
    // loginWith already returns when the box about the failed save appears, which can be before
    // the dialog accepts; hence the second wait.
    ASSERT_TRUE(waitUntil([&] { return dialog.result() == QDialog::Accepted; })) << lastBox().toStdString();
  }
  // The reason is the system's own text for a refused access.
  EXPECT_EQ(lastBox(), "登录信息保存失败：" + qt_error_string(EACCES));
  EXPECT_FALSE(QFileInfo::exists(zocore::SavedLoginFile().path()));
}

TEST_F(StaffLogin, FailuresUnlockWithTheirText) {
  start();
  // A single dialog goes through all the failures, so each has to leave it ready for the next
  // attempt.
  LoginDlgPro dialog;
  // Empty account, then empty password: nothing is sent.
  responder.answer(QMessageBox::Ok);
  // The check for empty fields answers within the click, so the box can be read at once without
  // waiting.
  dialog.form().pushButton_login->click();
  EXPECT_EQ(lastBox(), "账号不能为空!");
  typeAccount(dialog, StaffNames::kTen);
  responder.answer(QMessageBox::Ok);
  dialog.form().pushButton_login->click();
  EXPECT_EQ(lastBox(), "密码不能为空!");
  // Neither refusal may reach the gateway; the wrong password below is the first request sent.
  EXPECT_EQ(recorder->count("5"), 0);

  responder.answer(QMessageBox::Ok);
  ASSERT_TRUE(loginWith(dialog, StaffNames::kTen, "999999"));
  EXPECT_EQ(lastBox(), "登录失败！员工密码错误");
  EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
  EXPECT_EQ(dialog.form().pushButton_login->text(), "登录");
  EXPECT_TRUE(dialog.form().lineEdit_login->isEnabled());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(trader()->GetAccountsList().isEmpty()) << "a failed attempt registers nothing";

  // A refused send unlocks too.
  recorder->failSends = true;
  responder.answer(QMessageBox::Ok);
  ASSERT_TRUE(loginWith(dialog, StaffNames::kTen, StaffNames::kPassword));
  EXPECT_TRUE(lastBox().startsWith("登录失败！")) << lastBox().toStdString();
  EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
  // Sending has to work again, or the next case would fail for this reason instead of its own.
  recorder->failSends = false;

  // A success that is no array.
  gateway->account().setHandler("5", [](const QJsonObject&, orvex::testing::GatewayAccountData&) {
    orvex::testing::GatewayAccount::Reply r;
    r.object = QJsonObject{{"AccountID", "X"}};
    return r;
  });
  responder.answer(QMessageBox::Ok);
  ASSERT_TRUE(loginWith(dialog, StaffNames::kTen, StaffNames::kPassword));
  EXPECT_TRUE(lastBox().startsWith("登录失败！")) << lastBox().toStdString();
  EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(StaffLogin, TimeOutIsSaidInWordsAndUnlocks) {
  // The gateway drops its answers below, so only the trader's own time-out can end the login. The
  // short limit of 300 ms keeps the test quick.
  zocomm::tradeSettings().requestTimeoutMs = 300;
  zocomm::tradeSettings().timeoutPassMs = 5;
  orvex::testing::GatewayServer::Knobs knobs;
  knobs.drop = true;
  start(knobs);
  LoginDlgPro dialog;
  responder.answer(QMessageBox::Ok);
  ASSERT_TRUE(loginWith(dialog, StaffNames::kTen, StaffNames::kPassword));
  EXPECT_EQ(lastBox(), "登录失败！交易网关应答超时，请稍后重试。") << "never the trader's own JSON";
  EXPECT_TRUE(dialog.form().pushButton_login->isEnabled());
  EXPECT_TRUE(dialog.form().lineEdit_password->isEnabled());
}

TEST_F(StaffLogin, InputRulesKeysAndMouse) {
  start();
  LoginDlgPro dialog;
  // The account field keeps letters and digits and drops blanks, signs and Chinese, up to 20
  // characters: "a b_c-d" leaves "abcd". The password field keeps ASCII digits only, up to 10: the
  // eleventh digit of 12345678901 is lost, and full-width digits leave nothing.
  struct Case {
    bool account;
    QString typed, kept;
  } cases[] = {
      {true, "ab12CD", "ab12CD"},
      {true, "a b_c-d", "abcd"},
      {true, "测试9", "9"},
      {true, QString(21, 'x'), QString(20, 'x')},
      {false, "12a3b", "123"},
      {false, "12345678901", "1234567890"},
      {false, "１２", ""},
  };
  for (const Case& c : cases) {
    QLineEdit* edit = c.account ? dialog.form().lineEdit_login : dialog.form().lineEdit_password;
    edit->clear();
    typeText(edit, c.typed);
    EXPECT_EQ(edit->text(), c.kept) << c.typed.toStdString();
  }
  EXPECT_EQ(dialog.form().lineEdit_login->maxLength(), 20);
  EXPECT_EQ(dialog.form().lineEdit_password->maxLength(), 10);
  EXPECT_EQ(dialog.size(), QSize(700, 425));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);

  // Return in the account field moves on; Escape never closes.
  dialog.show();
  dialog.activateWindow();
  dialog.form().lineEdit_login->setFocus();
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.focusWidget(), dialog.form().lineEdit_password);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());

  // A move before any press is ignored and does not move the dialog.
  const QPoint where = dialog.pos();
  // The left button counts as held, but the dialog has seen no press, so it has no starting point
  // for a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  // The event starts out accepted, so a false afterwards shows that the handler ignored it.
  move.accept();
  QCoreApplication::sendEvent(&dialog, &move);
  EXPECT_FALSE(move.isAccepted());
  EXPECT_EQ(dialog.pos(), where);

  // The keypad: a second click replaces it; its text replaces the password.
  dialog.form().pushButton_keybord->click();
  // The guarded pointer turns null when the keypad is deleted. That it is null right after the
  // second click shows that the old keypad is destroyed in the click, not merely hidden.
  QPointer<KeyBord> first = dialog.keypad();
  ASSERT_TRUE(first);
  const QRect eye = dialog.form().pushButton_tran->geometry();
  // The keypad starts 50 pixels left of the eye button and 5 below it. QRect::bottom() is one less
  // than top plus height, hence the extra 1: a button at y 200 with height 20 has bottom 219, and
  // the keypad starts at 225.
  EXPECT_EQ(first->geometry(), QRect(dialog.x() + eye.x() - 50, dialog.y() + eye.bottom() + 1 + 5, 180, 232));
  dialog.form().pushButton_keybord->click();
  EXPECT_TRUE(first.isNull());
  ASSERT_NE(dialog.keypad(), nullptr);
  dialog.form().lineEdit_password->setText("111");
  // Stands in for the user finishing on the keypad; the text must replace the 111, not follow it.
  emit dialog.keypad()->signal_sendpasswd("2468");
  EXPECT_EQ(dialog.form().lineEdit_password->text(), "2468");
}

TEST_F(StaffLogin, SettingsButtonRunsTheSettingsDialog) {
  start();
  LoginDlgPro dialog;
  // Stays false if the settings dialog does not open, so the check after the click also proves
  // that it ran.
  bool frameless = false;
  // Armed before the click, which does not return until the settings dialog has been closed.
  responder.act([&frameless](QDialog* settings) {
    ASSERT_NE(qobject_cast<LoginSettings*>(settings), nullptr);
    frameless = settings->windowFlags() & Qt::FramelessWindowHint;
    settings->reject();
  });
  dialog.form().pushButton_config->click();
  EXPECT_TRUE(frameless);
  EXPECT_TRUE(recorder->commands().filter("DISCONNECT").isEmpty()) << "closing saves nothing";
}

TEST_F(StaffLogin, ConnectionStateAndStartCommands) {
  start();
  // Set before the dialog is built, so that its first look at the link already finds none.
  recorder->status = 1;  // no usable link
  LoginDlgPro dialog;
  EXPECT_TRUE(waitUntil([&] { return dialog.form().label_connect->text() == " 连接中..."; }));
  EXPECT_TRUE(dialog.form().label_light->styleSheet().contains("red"));
  recorder->status = 0;
  EXPECT_TRUE(waitUntil([&] { return dialog.form().label_connect->text() == " 联机"; }));
  EXPECT_TRUE(dialog.form().label_light->styleSheet().contains("green"));
  EXPECT_EQ(dialog.form().label_version->text(), "v" + PcInfo::getVersion());
  const QStringList commands = recorder->commands();
  // Further commands may follow; only the first two and their order are fixed.
  ASSERT_GE(commands.size(), 2);
  EXPECT_EQ(commands.at(0), R"({"cmd":"callPlugin","name":"login"})");
  // The path depends on the test's folders, so only the start and the end of the command are
  // compared.
  EXPECT_TRUE(commands.at(1).startsWith(R"({"cmd":"RTS_MV_FILE_SM3","path":")")) << commands.at(1).toStdString();
  EXPECT_TRUE(commands.at(1).endsWith(R"(rts/conf/mv_rts.ini"})")) << commands.at(1).toStdString();
}

TEST_F(StaffLogin, FirstSavedLoginRepeatAndRestart) {
  start();
  // Accepts any operator and returns a customer id made from the number, so the accounts used here
  // need not exist in the gateway's own data.
  gateway->account().setHandler("5", [](const QJsonObject& request, orvex::testing::GatewayAccountData&) {
    orvex::testing::GatewayAccount::Reply r;
    const QString op = request.value("OperatorID").toString();
    r.data.append(QJsonObject{{"AccountID", "C" + op}, {"OperatorID", op}});
    return r;
  });
  {
    LoginDlgPro dialog;
    EXPECT_TRUE(dialog.form().lineEdit_login->text().isEmpty());
    typeAccount(dialog, "12345678");
    // The branch is chosen between typing the account and logging in, a step that loginWith has no
    // place for.
    dialog.slot_reciveMsgFromChoose("测试营业部");
    dialog.form().lineEdit_password->setText(StaffNames::kPassword);
    dialog.form().pushButton_login->click();
    ASSERT_TRUE(waitUntil([&] { return dialog.result() == QDialog::Accepted; }));
  }
  const QString file = folders.homeFile("wt/mv_myyyb.ini");
  // Read through plain QSettings to fix the stored form itself: the value is the Base64 of
  // "0101,1,12345678,测试营业部;".
  EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("QLog/Qlogintype").toString(),
            "MDEwMSwxLDEyMzQ1Njc4LOa1i+ivleiQpeS4mumDqDs=");
  // The file starts with 12345678 alone. The first login appends 87654321, without a branch
  // because none was chosen; the second moves 12345678 behind it.
  for (const char* account : {"87654321", "12345678"}) {
    LoginDlgPro dialog;
    ASSERT_TRUE(loginWith(dialog, account, StaffNames::kPassword));
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
  }
  QString text;
  ASSERT_TRUE(SavedLoginFile().readList(text));
  EXPECT_EQ(text, ",1,87654321,;0101,1,12345678,测试营业部;")
      << "the repeat moved to the end, listed once; the first keeps its branch";

  // Unchecked: the file stays as it is.
  {
    LoginDlgPro dialog;
    dialog.form().checkBox_save->setChecked(false);
    ASSERT_TRUE(loginWith(dialog, "55555555", StaffNames::kPassword));
    QString after;
    ASSERT_TRUE(SavedLoginFile().readList(after));
    EXPECT_EQ(after, text);
  }

  // Restart: masked, password focused; "9" typed at the end starts a new account.
  LoginDlgPro dialog;
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  // The last entry of the list is the one shown. The mask keeps two characters at each end, so
  // 12345678 reads 12****78, while clearAccount() still gives the real number used for the login.
  EXPECT_EQ(dialog.form().lineEdit_login->text(), "12****78");
  EXPECT_EQ(dialog.clearAccount(), "12345678");
  EXPECT_EQ(dialog.focusWidget(), dialog.form().lineEdit_password);
  EXPECT_EQ(dialog.accountList()->count(), 2);
  dialog.form().lineEdit_login->setFocus();
  dialog.form().lineEdit_login->end(false);
  QTest::keyClick(dialog.form().lineEdit_login, Qt::Key_9);
  EXPECT_EQ(dialog.form().lineEdit_login->text(), "9");
  // The held account must follow the new text, or the login would go out for the old number.
  EXPECT_EQ(dialog.clearAccount(), "9");
}

TEST_F(StaffLogin, MaskedFieldEyeRowsAndDeletion) {
  start();
  // The third part has only three fields, so 12345678 is the last complete entry and the one the
  // dialog opens with.
  SavedLoginFile().writeList("1100,1,11112222,北京营业部;0101,1,12345678,测试营业部;,1,short;");
  LoginDlgPro dialog;
  ASSERT_EQ(dialog.accountList()->count(), 2) << "a part with fewer than four fields is skipped";
  // Looks the widget up on each call, so that no pointer is kept across changes to the list.
  auto row = [&](int i) { return qobject_cast<AccountItem*>(dialog.accountList()->itemWidget(dialog.accountList()->item(i))); };
  // A row shows two lines, the masked account and the branch.
  EXPECT_EQ(row(0)->getAccountName(), "11****22\n北京营业部");
  EXPECT_EQ(dialog.accountBranch("11112222"), "北京营业部");

  // Backspace on a masked account empties the field; the held account stays.
  QTest::keyClick(dialog.form().lineEdit_login, Qt::Key_Backspace);
  EXPECT_EQ(dialog.form().lineEdit_login->text(), "");
  EXPECT_EQ(dialog.clearAccount(), "12345678");

  // The eye: rows and field in clear, back to masked; the held account is kept.
  dialog.slot_showItemText(0, row(0)->getAccountName(), row(0)->m_account);
  EXPECT_EQ(dialog.clearAccount(), "11112222");
  EXPECT_EQ(dialog.form().lineEdit_login->text(), "11****22");
  dialog.form().pushButton_tran->click();
  EXPECT_EQ(dialog.showMode(), "clear");
  EXPECT_EQ(dialog.form().lineEdit_login->text(), "11112222");
  // The eye switches all rows, not just the one whose account is in the field.
  EXPECT_EQ(row(1)->getAccountName(), "12345678\n测试营业部");
  dialog.form().pushButton_tran->click();
  EXPECT_EQ(dialog.showMode(), "hidden");
  EXPECT_EQ(dialog.form().lineEdit_login->text(), "11****22");
  EXPECT_EQ(dialog.clearAccount(), "11112222");

  // The list button shows and hides the list.
  dialog.show();
  dialog.form().pushButton_down->click();
  EXPECT_TRUE(dialog.accountList()->isVisible());
  dialog.form().pushButton_down->click();
  EXPECT_FALSE(dialog.accountList()->isVisible());

  // Deleting the held account's row: gone from the file, field emptied.
  dialog.slot_deleteItem(row(0)->getItemWidgetIndex(), QString());
  EXPECT_EQ(dialog.accountList()->count(), 1);
  EXPECT_EQ(dialog.form().lineEdit_login->text(), "");
  QString text;
  ASSERT_TRUE(SavedLoginFile().readList(text));
  // Deleting rewrites the list text but keeps the part that could not be read as an entry.
  EXPECT_EQ(text, "0101,1,12345678,测试营业部;,1,short;");
  // An index that belongs to no row changes nothing.
  dialog.slot_deleteItem(42, QString());
  EXPECT_EQ(dialog.accountList()->count(), 1);
}

TEST(SavedLoginList, EditsOfTheListText) {
  const SavedLogin a{"0101", "12345678", "测试营业部"};
  const SavedLogin b{"1100", "11112222", "北京营业部"};
  // withNewest removes the entry with the same account, the third field, and puts the new one at
  // the end, each closed by a semicolon. A missing last semicolon is supplied, so a text cut short
  // does not run into the new entry. A fifth field does not hide the account:
  // "9,1,11112222,x,extra;" is still replaced by the entry for 11112222.
  struct Case {
    const char* name;
    QString before;
    SavedLogin entry;
    QString after;
  } cases[] = {
      {"first", "", a, "0101,1,12345678,测试营业部;"},
      {"appended", "0101,1,12345678,测试营业部;", b, "0101,1,12345678,测试营业部;1100,1,11112222,北京营业部;"},
      {"moved to the end", "0101,1,12345678,测试营业部;1100,1,11112222,北京营业部;", a,
       "1100,1,11112222,北京营业部;0101,1,12345678,测试营业部;"},
      {"a text cut short keeps its last entry", "0101,1,12345678,测试营业部", b,
       "0101,1,12345678,测试营业部;1100,1,11112222,北京营业部;"},
      {"five fields read by four", "9,1,11112222,x,extra;", b, "1100,1,11112222,北京营业部;"},
  };
  for (const Case& c : cases) EXPECT_EQ(SavedLoginFile::withNewest(c.before, c.entry), c.after) << c.name;
  // Matches on the account field as well. An unknown account leaves the text as it was, and
  // removing the only entry leaves an empty text.
  EXPECT_EQ(SavedLoginFile::without("a,1,x,n;b,1,y,m;", "x"), "b,1,y,m;");
  EXPECT_EQ(SavedLoginFile::without("a,1,x,n;b,1,y,m;", "z"), "a,1,x,n;b,1,y,m;");
  EXPECT_EQ(SavedLoginFile::without("a,1,x,n;", "x"), "");
  const QList<SavedLogin> entries = SavedLoginFile::entries("a,1,x,n;bad;c,1,z,m,q;");
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[1].account, "z");
  // The index is the position in the text and counts skipped parts too: "bad" is part 1, so the
  // second readable entry has index 2.
  EXPECT_EQ(entries[1].index, 2);
  // Base64 both ways, against the command-line tool's output.
  EXPECT_EQ(SavedLoginFile::stringToBase64("0101,1,12345678,测试营业部;"), "MDEwMSwxLDEyMzQ1Njc4LOa1i+ivleiQpeS4mumDqDs=");
  EXPECT_EQ(SavedLoginFile::base64ToString("MDEwMSwxLDEyMzQ1Njc4LOa1i+ivleiQpeS4mumDqDs="), "0101,1,12345678,测试营业部;");
}

TEST_F(StaffLogin, NoTypedPasswordInAnyFileOrTheLog) {
  start();
  LogCapture log;
  {
    // The block destroys the dialog before the files are searched, so anything written on closing
    // is included.
    LoginDlgPro dialog;
    ASSERT_TRUE(loginWith(dialog, StaffNames::kTen, StaffNames::kPassword));
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
  }
  const QByteArray secret(StaffNames::kPassword);
  // Hidden files and subfolders are included, so everything saved below the home folder is read.
  QDirIterator it(folders.home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  int files = 0;
  while (it.hasNext()) {
    QFile file(it.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    ++files;
    EXPECT_FALSE(data.contains(secret)) << it.filePath().toStdString();
    // The saved list is stored as Base64, so the encoded password is looked for as well as the
    // plain one.
    EXPECT_FALSE(data.contains(secret.toBase64())) << it.filePath().toStdString();
  }
  // Guards against a search that found no files and so checked nothing.
  EXPECT_GT(files, 0);
  EXPECT_EQ(log.count(StaffNames::kPassword), 0);
  EXPECT_EQ(log.count(QString::fromLatin1(secret.toBase64())), 0);
}

// The saved-login list: a damaged file (a folder, not text) is set aside
// and read as no list, a full disk keeps the old file.
TEST(SavedLogins, ADamagedFileIsSetAsideAndAFullDiskKeepsTheOld) {
  // Comes before the path is asked for, so that the path lies in the test's own folders.
  orvex::testing::TempFolders folders;
  const QString path = SavedLoginFile().path();
  // The first value is a marker, not content: it puts a folder where the file belongs. The second
  // is the start of a real file, cut off by a zero byte.
  for (const QByteArray& damage : {QByteArray("<folder>"), QByteArray("[QLog]\nQlogintype=")}) {
    SCOPED_TRACE(damage.constData());
    if (damage == "<folder>") {
      ASSERT_TRUE(QDir().mkpath(path + "/inner"));
    } else {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // QByteArray keeps a zero byte behind its data, so size() + 1 bytes can be read from it.
      file.write(damage.constData(), damage.size() + 1);  // with its zero byte
    }
    LogCapture log;
    // Filled beforehand to show that a failed read empties the text instead of leaving the old
    // value.
    QString text = "stale";
    EXPECT_FALSE(SavedLoginFile().readList(text));
    EXPECT_TRUE(text.isEmpty());
    const QStringList kept = orvex::testing::keptAside(QFileInfo(path).absolutePath(), "mv_myyyb.ini");
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(log.contains(QtWarningMsg, kept.first()));
    // Works only if the damaged item has really left the path; a folder still there would block
    // the new file.
    EXPECT_TRUE(SavedLoginFile().writeList("0101,1,12345678,测试营业部;"));
    // The kept item may be a file or a folder. remove() fails on a folder, and then
    // removeRecursively() takes it. It has to go, or the next round would find two kept items
    // instead of one.
    ASSERT_TRUE(QDir(QFileInfo(path).absolutePath()).remove(kept.first()) ||
                QDir(QFileInfo(path).absolutePath() + "/" + kept.first()).removeRecursively());
  }
  // The list written in the last round is the old file here; the refused write must leave it
  // readable and unchanged.
  EXPECT_TRUE(orvex::testing::refusedOnFullDisk(path, [] { return SavedLoginFile().writeList("1100,1,1,x;"); }));
  QString text;
  ASSERT_TRUE(SavedLoginFile().readList(text));
  EXPECT_EQ(text, "0101,1,12345678,测试营业部;");
}

}  // namespace
