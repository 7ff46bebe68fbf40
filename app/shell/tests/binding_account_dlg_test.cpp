// The phone-binding dialog against binding services and a rights service on
// 127.0.0.1: number checks, the SMS code request and its countdown, the
// binding that signs in with the credential the service returns (never the
// phone number), refusals, and what reaches the log.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>

#include <memory>

#include "app/shell/binding_account_dlg.h"
#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "app/shell/user_login.h"
#include "app/shell/tests/shell_fixture.h"
#include "quote/facade/host/orvex_connection.h"
#include "quote/facade/system_config.h"
#include "rights/auth_interface.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/loopback_http.h"
#include "testing/rights_peer.h"

using orvex::testing::DialogResponder;
using orvex::testing::HttpRequest;
using orvex::testing::HttpResponse;
using orvex::testing::LogCapture;
using orvex::testing::LoopbackHttpServer;
using orvex::testing::RightsServicePeer;

// Checks the number helpers on their own, then drives CBindingAccountDlg by calling its click
// slots directly while a loopback server plays the two web services and a rights peer handles the
// sign-in. The fixture writes the service addresses to addr.xml, and the server answers with
// whatever smsAnswer and bindAnswer hold at that moment. A binding runs from the SMS request to
// the code field, the bind request and a login with the returned token. Message boxes open inside
// the slots, so tests queue their answers in a DialogResponder before the call.
TEST(PhoneNumber, ElevenDecimalDigits) {
  struct Case {
    QString phone;
    bool ok;
    const char* message;
  } cases[] = {
      {"13800138000", true, ""},
      {"1380013800", false, "手机号码长度不正确！"},
      {"138001380001", false, "手机号码长度不正确！"},
      {"1380013800a", false, "手机号码只能输入数字！"},
      {"138 0013800", false, "手机号码只能输入数字！"},
      {QString::fromUtf8("１３８００１３８０００"), true, ""},  // full-width digits
      {QString::fromUtf8("١٣٨٠٠١٣٨٠٠٠"), true, ""},            // Arabic-Indic digits
  };
  // Length counts characters, not bytes: the full-width number is 33 bytes in UTF-8 but 11
  // characters, so it passes. Both rows with a wrong character are 11 long, so the digit check
  // alone can refuse them.
  for (const Case& t : cases) {
    QString message;
    EXPECT_EQ(check_phone_num(t.phone, message), t.ok) << qPrintable(t.phone);
    EXPECT_EQ(message, QString::fromUtf8(t.message)) << qPrintable(t.phone);
  }
  EXPECT_EQ(maskPhoneNumber("13800138000"), QString("138****8000"));
  // Keeping three leading and four trailing digits would show a seven-digit number in full (3 + 4
  // = 7), so it is masked whole.
  EXPECT_EQ(maskPhoneNumber("1234567"), QString("*******"));
}

namespace {

class Binding : public shelltest::ShellFixture {
 protected:
  // The order matters: the server must be running before its addresses can go into addr.xml, and
  // that file is written before the context and the frame are created.
  void SetUp() override {
    qputenv("ORVEX_AUTH_PLAIN_WS", "1");
    resetShellSettings();
    // The test services speak plain http, which the dialog reports as a configuration error unless
    // this is set.
    shellSettings().allowLoopbackHttp = true;
    shellSettings().bindingWaitMs = 3000;
    // The answer is built anew for each request, so a test can change smsAnswer or bindAnswer
    // between two clicks. A target that does not begin with "/sms" gets the binding answer.
    services = std::make_unique<LoopbackHttpServer>([this](const HttpRequest& r) {
      HttpResponse answer;
      const bool sms = r.target.startsWith("/sms");
      answer.body = QJsonDocument(sms ? smsAnswer : bindAnswer).toJson();
      return answer;
    });
    writeApp("config/addr.xml",
             "<config><menu title=\"root\"/><web>"
             "<url title=\"Verification\" web=\"" + services->url("/sms") + "\"/>"
             "<url title=\"BindingPhone\" web=\"" + services->url("/bind") + "\"/>"
             "</web><rights/><special/></config>");
    makeContext();
    // A fatal failure inside a helper merely returns from that helper; the macro makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(startFrame());
    auth_timer = new QTimer;
    useRightsService(rights.url());
  }
  // Undoes SetUp in reverse: the rights connection goes before the frame, and the settings return
  // to their defaults for the next test.
  void TearDown() override {
    releaseRights();
    stopFrame();
    resetShellSettings();
  }

  static QLineEdit* edit(CBindingAccountDlg& d, const char* name) {
    return d.findChild<QLineEdit*>(name);
  }
  static QPushButton* button(CBindingAccountDlg& d, const char* name) {
    return d.findChild<QPushButton*>(name);
  }
  // The body is form-encoded, which has the syntax of a URL query, so QUrlQuery can split it into
  // fields.
  static QUrlQuery form(const HttpRequest& r) { return QUrlQuery(QString::fromLatin1(r.body)); }

  // Every file under the home folder that holds `text`.
  QStringList filesHolding(const QByteArray& text) const {
    QStringList found;
    // QDir::Hidden adds the dot files, which the iterator would otherwise skip.
    QDirIterator it(folders.home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile f(it.next());
      if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
        found << it.filePath();
    }
    return found;
  }

  // The defaults describe a successful run; a test that needs a refusal assigns another object
  // before the click.
  QJsonObject smsAnswer{{"code", 200}, {"msg", "ok"}};
  QJsonObject bindAnswer{{"code", 200}, {"msg", "绑定成功"}, {"token", "tk-7f3a9c"}};
  // Declared after the two answers and therefore destroyed before them, since its handler reads
  // them through the fixture.
  std::unique_ptr<LoopbackHttpServer> services;
  RightsServicePeer rights;
};

}  // namespace

// Ten digits fail the length check in both slots, so two boxes appear and neither service is
// called.
TEST_F(Binding, ShortNumberIsRefusedBeforeAnythingIsSent) {
  CBindingAccountDlg dialog(0);
  edit(dialog, "account")->setText("1380013800");
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  responder.answer(QMessageBox::Ok);
  dialog.OnClickButtonVerification();
  dialog.OnClickButtonLogin();
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[0].text, QString("手机号码长度不正确！"));
  EXPECT_EQ(responder.seen()[1].text, QString("手机号码长度不正确！"));
  EXPECT_TRUE(services->requests().isEmpty());
  // A refused number starts no countdown, so the user can correct it and ask at once.
  EXPECT_TRUE(button(dialog, "get_verification_binding")->isEnabled());
}

// Follows one binding from start to finish. The rights peer knows the account under the service's
// token, so the sign-in depends on the dialog passing that token on.
TEST_F(Binding, BindsWithTheServiceCredentialAndSignsIn) {
  RightsServicePeer::Account account;
  account.password = "tk-7f3a9c";  // the phone number would be refused
  rights.addAccount("13800138000", account);
  CBindingAccountDlg dialog(0);
  // The login button starts enabled although no code can be typed yet; clicking it early tells the
  // user which step is missing.
  EXPECT_TRUE(button(dialog, "login_binding")->isEnabled());
  EXPECT_FALSE(edit(dialog, "verification")->isEnabled());
  edit(dialog, "account")->setText("13800138000");
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  LogCapture log;
  dialog.OnClickButtonVerification();
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen()[0].text, QString("短信验证码已发送到手机13800138000上"));
  EXPECT_TRUE(dialog.codeSent());
  EXPECT_TRUE(edit(dialog, "verification")->isEnabled());
  EXPECT_FALSE(button(dialog, "get_verification_binding")->isEnabled());
  ASSERT_EQ(services->requests().size(), 1);
  const HttpRequest sms = services->requests()[0];
  EXPECT_EQ(sms.method, QByteArray("POST"));
  EXPECT_EQ(sms.target, QByteArray("/sms"));  // the number never rides in the URL
  EXPECT_EQ(form(sms).queryItemValue("phone"), QString("13800138000"));

  // Six characters enable the login button, five do not.
  edit(dialog, "verification")->setText("12345");
  EXPECT_FALSE(button(dialog, "login_binding")->isEnabled());
  edit(dialog, "verification")->setText("123456");
  EXPECT_TRUE(button(dialog, "login_binding")->isEnabled());
  // The bind request and the sign-in both finish before the slot returns, so the results can be
  // checked straight away.
  dialog.OnClickButtonLogin();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(responder.seen().size(), 1);  // no message: the sign-in worked
  ASSERT_EQ(services->requests().size(), 2);
  const HttpRequest bind = services->requests()[1];
  EXPECT_EQ(bind.method, QByteArray("POST"));
  EXPECT_EQ(form(bind).queryItemValue("phone"), QString("13800138000"));
  EXPECT_EQ(form(bind).queryItemValue("code"), QString("123456"));

  EXPECT_EQ(g_config->getCurrentUserName(), QString("13800138000"));
  EXPECT_EQ(g_config->getCurrentUser().password, QByteArray("tk-7f3a9c"));
  const auto logins = rights.commands("login");
  ASSERT_EQ(logins.size(), 1);
  // The peer receives the MD5 hex digest of the token, while the user record in memory holds the
  // token itself.
  EXPECT_EQ(logins[0].object.value("pwd").toString(),
            QString(QCryptographicHash::hash("tk-7f3a9c", QCryptographicHash::Md5).toHex()));
  EXPECT_EQ(CMainFrame::LoginState(), 3);
  // The number reaches the log only masked, the credential never; no file
  // of ours holds the credential.
  EXPECT_TRUE(log.contains(QtInfoMsg, "成功绑定手机号:138****8000"));
  // (The configuration's debug lines name the user's folder; the program's
  // log file takes info lines only.)
  for (const auto& line : log.lines()) {
    if (line.type != QtDebugMsg) {
      EXPECT_FALSE(line.text.contains("13800138000")) << qPrintable(line.text);
    }
  }
  // No message type is given here, so debug lines count too, unlike in the check for the phone
  // number.
  EXPECT_FALSE(log.contains("tk-7f3a9c"));
  const QStringList holding = filesHolding("tk-7f3a9c");
  EXPECT_TRUE(holding.isEmpty()) << qPrintable(holding.join(','));
}

// Another user is stored and current beforehand; after the binding the list holds the new number
// alone, so the old entry was removed and not just deselected.
TEST_F(Binding, ReplacesThePreviousUser) {
  Orvex::QuoteUserInfo old;
  old.username = "13900000000";
  ASSERT_TRUE(g_config->addUser(old));
  g_config->setCurrentUser("13900000000");
  CBindingAccountDlg dialog(2);
  edit(dialog, "account")->setText("13800138000");
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  dialog.OnClickButtonVerification();
  edit(dialog, "verification")->setText("654321");
  dialog.OnClickButtonLogin();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(g_config->getAllUser(), QStringList({"13800138000"}));
}

TEST_F(Binding, AnswersWithoutCredentialOrRefusalsKeepTheDialogOpen) {
  struct Case {
    QJsonObject answer;
    const char* message;
  } cases[] = {
      {{{"code", 200}, {"msg", "绑定成功"}}, "绑定手机号码失败！"},   // no credential
      {{{"code", 500}, {"msg", "验证码错误"}}, "验证码错误"},
  };
  // Each row uses a new dialog, because the sent code and the countdown are state of the dialog.
  // Two boxes are expected: the notice that the code was sent, then the failure.
  for (const Case& t : cases) {
    bindAnswer = t.answer;
    CBindingAccountDlg dialog(0);
    edit(dialog, "account")->setText("13800138000");
    DialogResponder responder;
    responder.answer(QMessageBox::Ok);
    responder.answer(QMessageBox::Ok);
    dialog.OnClickButtonVerification();
    edit(dialog, "verification")->setText("123456");
    dialog.OnClickButtonLogin();
    ASSERT_EQ(responder.seen().size(), 2);
    // A refusal shows the service's own text. Code 200 without a token shows the dialog's message
    // instead, because the service's text there reports success.
    EXPECT_EQ(responder.seen()[1].text, QString::fromUtf8(t.message));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(button(dialog, "login_binding")->isEnabled());
    EXPECT_TRUE(g_config->getCurrentUserName().isEmpty());
  }
  // Checked after both rows: without a credential no login reaches the rights service, and no user
  // is left as current.
  EXPECT_TRUE(rights.commands("login").isEmpty());
}

// Walks through five clicks that each end in a message: no number, no code requested, SMS refused,
// SMS sent, code of the wrong length.
TEST_F(Binding, OrderOfStepsAndCodeChecks) {
  CBindingAccountDlg dialog(0);
  DialogResponder responder;
  for (int i = 0; i < 3; ++i)
    responder.answer(QMessageBox::Ok);
  dialog.OnClickButtonLogin();  // no number
  edit(dialog, "account")->setText("13800138000");
  dialog.OnClickButtonLogin();  // no code asked for yet
  smsAnswer = {{"code", 403}, {"msg", "请求过于频繁"}};
  dialog.OnClickButtonVerification();
  // A refused SMS request counts as not sent: the button stays enabled and the next click can ask
  // again without waiting.
  EXPECT_FALSE(dialog.codeSent());
  EXPECT_TRUE(button(dialog, "get_verification_binding")->isEnabled());
  smsAnswer = {{"code", 200}};
  responder.answer(QMessageBox::Ok);
  responder.answer(QMessageBox::Ok);
  dialog.OnClickButtonVerification();
  // Seven characters, one too many. Calling the slot directly reaches its own length check
  // whatever state the button is in.
  edit(dialog, "verification")->setText("1234567");
  dialog.OnClickButtonLogin();
  QStringList texts;
  for (const auto& seen : responder.seen())
    texts << seen.text;
  EXPECT_EQ(texts, QStringList({"请输入手机号码！", "请先获取短信验证码！", "请求过于频繁",
                                "短信验证码已发送到手机13800138000上", "短信验证码输入不正确！"}));
  // Both are SMS requests, the refused and the accepted one; the three login clicks were stopped
  // before anything was sent.
  EXPECT_EQ(services->requests().size(), 2);
}

// Plays the seconds by calling the timer slot by hand: the first call shows 59, 58 more bring it
// to 1, and the sixtieth clears the label and enables the button.
TEST_F(Binding, CodeCanBeAskedAgainSixtySecondsLater) {
  CBindingAccountDlg dialog(0);
  edit(dialog, "account")->setText("13800138000");
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  dialog.OnClickButtonVerification();
  auto* timeout = dialog.findChild<QLabel*>("timeout");
  dialog.OnTimerCanGetCode();
  EXPECT_EQ(timeout->text(), QString("59秒"));
  for (int i = 0; i < 58; ++i)
    dialog.OnTimerCanGetCode();
  EXPECT_EQ(timeout->text(), QString("1秒"));
  EXPECT_FALSE(button(dialog, "get_verification_binding")->isEnabled());
  dialog.OnTimerCanGetCode();
  EXPECT_TRUE(timeout->text().isEmpty());
  EXPECT_TRUE(button(dialog, "get_verification_binding")->isEnabled());
  // The end of the countdown does not cancel the code already sent, so it can still be entered.
  EXPECT_TRUE(dialog.codeSent());
}

// Withdraws the exception made in SetUp. The addresses in addr.xml are the same, but the dialog
// now refuses them before sending anything.
TEST_F(Binding, ServicesOverPlainHttpAreAConfigurationError) {
  shellSettings().allowLoopbackHttp = false;
  CBindingAccountDlg dialog(0);
  edit(dialog, "account")->setText("13800138000");
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  dialog.OnClickButtonVerification();
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen()[0].text, QString("配置错误！"));
  EXPECT_TRUE(services->requests().isEmpty());
}
