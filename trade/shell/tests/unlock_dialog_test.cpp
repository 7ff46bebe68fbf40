// The unlock dialog: labels from the session, the keypad, and the password
// check through the trader's SM3 gate and the session.
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include "common/dialogs/keybord.h"
#include "testing/dialog_description.h"
#include "testing/dialog_responder.h"
#include "testing/log_capture.h"
#include "testing/wait.h"
#include "trade/shell/tests/shell_fixture.h"
#include "trade/shell/unlock_dialog.h"

namespace vantro_test {
namespace {

using orvex::testing::DialogResponder;

// SM3 of "123456" (openssl dgst -sm3).
const char kDigest[] = "207cf410532f92a47dee245ce9b11ff71f578ebd763eb3bbea44ebd043d018fb";

class UnlockDialogTest : public ShellTest {
 protected:
  QelmTrade::UserInfo* account(const QString& custid) {
    QelmTrade::UserInfo* info = logIn(custid)->GetUserInfo();
    info->sso_password = kDigest;
    info->pwd_is_trdpwd = 0;
    return info;
  }
  // Answers the next message box, keeping its text.
  void answerBox(DialogResponder& responder, QString* text) {
    responder.act([text](QDialog* dialog) {
      *text = orvex::testing::describeDialog(dialog).text;
      dialog->accept();
    });
  }
};

TEST_F(UnlockDialogTest, LabelsComeFromTheSession) {
  account("C1");
  CUnLockDialog dialog(nullptr, "C1");
  EXPECT_EQ(dialog.size(), QSize(240, 300));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dialog.form().label_name->text(), "张三");
  EXPECT_EQ(dialog.form().label_yyb->text(), "上海营业部");
  EXPECT_EQ(dialog.form().label_account->text(), "310001");
  EXPECT_EQ(dialog.form().password->echoMode(), QLineEdit::Password);

  QelmTrade::UserInfo* credit = account("C2");
  credit->fundid.clear();
  credit->credit_fundid = "990001";
  CUnLockDialog creditDialog(nullptr, "C2");
  EXPECT_EQ(creditDialog.form().label_account->text(), "990001");

  CUnLockDialog nobody(nullptr, "C9");
  EXPECT_EQ(nobody.form().label_name->text(), "-");
  EXPECT_EQ(nobody.form().label_account->text(), "-");
}

TEST_F(UnlockDialogTest, EmptyPasswordIsRefusedWithoutAskingTheTrader) {
  account("C1");
  CUnLockDialog dialog(nullptr, "C1");
  DialogResponder responder;
  QString text;
  answerBox(responder, &text);
  dialog.form().unlock->click();
  EXPECT_EQ(text, "密码不能为空");
  EXPECT_TRUE(trade.gateCommands.isEmpty());
  EXPECT_EQ(dialog.result(), 0);
}

TEST_F(UnlockDialogTest, RightPasswordGoesThroughTheSm3Gate) {
  account("C1");
  CUnLockDialog dialog(nullptr, "C1");
  QSignalSpy accepted(&dialog, &QDialog::accepted);
  orvex::testing::LogCapture log;
  QTest::keyClicks(dialog.form().password, "123456");
  QTest::keyClick(dialog.form().password, Qt::Key_Return);
  ASSERT_EQ(trade.gateCommands.size(), 1);
  EXPECT_EQ(QJsonDocument::fromJson(trade.gateCommands.first().toUtf8()).object(),
            (QJsonObject{{"cmd", "RTS_MV_BUF_SM3"}, {"buf", "123456"}, {"bufSize", 6}}));
  EXPECT_EQ(accepted.size(), 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  for (const auto& line : log.lines()) EXPECT_FALSE(line.text.contains("123456")) << line.text.toStdString();
}

TEST_F(UnlockDialogTest, WrongPasswordWarnsAndEmptiesTheField) {
  account("C1");
  CUnLockDialog dialog(nullptr, "C1");
  DialogResponder responder;
  QString text;
  answerBox(responder, &text);
  orvex::testing::LogCapture log;
  dialog.form().password->setText("654321");
  dialog.form().unlock->click();
  EXPECT_EQ(text, "密码输入错误！");
  EXPECT_TRUE(dialog.form().password->text().isEmpty());
  EXPECT_EQ(dialog.result(), 0);
  for (const auto& line : log.lines()) EXPECT_FALSE(line.text.contains("654321"));

  dialog.form().password->setText("123456");
  dialog.form().unlock->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the right one afterwards";
}

// Return in the field is the unlock, and only that: the keypad's button
// is no default that the dialog would click with it.
TEST_F(UnlockDialogTest, ReturnInTheFieldChecksOnceAndOpensNoKeypad) {
  account("C1");
  CUnLockDialog dialog(nullptr, "C1");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, orvex::testing::kEventMs));
  DialogResponder responder;
  QString text;
  answerBox(responder, &text);
  dialog.form().password->setFocus();
  QTest::keyClicks(dialog.form().password, "654321");
  QTest::keyClick(dialog.form().password, Qt::Key_Return);
  EXPECT_EQ(text, "密码输入错误！");
  EXPECT_EQ(responder.seen().size(), 1) << "one box";
  EXPECT_FALSE(dialog.keypad()->isVisible());
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.focusWidget(), dialog.form().password) << "the keys go back to the field";
  QTest::keyClicks(dialog.form().password, "123456");
  QTest::keyClick(dialog.form().password, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(responder.seen().size(), 1);
  EXPECT_FALSE(dialog.keypad()->isVisible());
}

TEST_F(UnlockDialogTest, EncodedFormWithoutTheEncoderNeverMatches) {
  QelmTrade::UserInfo* info = account("C1");
  info->pwd_is_trdpwd = 1;
  info->trdpwd = "encoded";
  CUnLockDialog dialog(nullptr, "C1");
  DialogResponder responder;
  QString text;
  answerBox(responder, &text);
  dialog.form().password->setText("123456");
  dialog.form().unlock->click();
  EXPECT_TRUE(trade.gateCommands.isEmpty()) << "the encoder's form, not the gate's";
  EXPECT_EQ(text, "密码输入错误！");
}

// The kept form against what is typed, with and without the encoder
// stand-in ("E" and the FNV-1a hash of the text). A login without the
// encoder keeps no encoded form: an empty one never lets anyone in.
TEST_F(UnlockDialogTest, EncodedFormWithAndWithoutTheEncoder) {
  struct Case {
    bool encoder;
    const char* kept;
    const char* typed;
    bool accepted;
  } cases[] = {{true, "E9995B6AA", "123456", true}, {true, "E9995B6AA", "654321", false},
               {true, "", "123456", false},         {false, "", "123456", false},
               {false, "", "x", false},             {false, "E9995B6AA", "123456", false}};
  const QByteArray appdir = qgetenv("ORVEX_APPDIR");
  int n = 0;
  for (const Case& c : cases) {
    qputenv("ORVEX_APPDIR", c.encoder ? QByteArray(ORVEX_TEST_DIR "/trade_outside") : appdir);
    const QString custid = QStringLiteral("U%1").arg(++n);
    QelmTrade::UserInfo* info = account(custid);
    info->pwd_is_trdpwd = 1;
    info->trdpwd = c.kept;
    CUnLockDialog dialog(nullptr, custid);
    DialogResponder responder;
    QString text;
    if (!c.accepted) answerBox(responder, &text);
    dialog.form().password->setText(c.typed);
    dialog.form().unlock->click();
    EXPECT_EQ(dialog.result(), c.accepted ? QDialog::Accepted : 0) << c.encoder << c.kept << c.typed;
    EXPECT_EQ(text, c.accepted ? QString() : QStringLiteral("密码输入错误！")) << c.encoder << c.kept << c.typed;
  }
  qputenv("ORVEX_APPDIR", appdir);
}

TEST_F(UnlockDialogTest, CustomerWithoutSessionIsNeverAccepted) {
  CUnLockDialog dialog(nullptr, "C9");
  dialog.form().password->setText("123456");
  dialog.form().unlock->click();
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_TRUE(trade.gateCommands.isEmpty());
}

TEST_F(UnlockDialogTest, KeypadOpensBesideTheFieldAndFillsIt) {
  account("C1");
  CUnLockDialog dialog(nullptr, "C1");
  dialog.move(300, 200);
  dialog.show();
  dialog.form().keybord->click();
  ASSERT_TRUE(dialog.keypad()->isVisible());
  EXPECT_EQ(dialog.keypad()->geometry(), QRect(dialog.geometry().left() + 182, dialog.geometry().top() + 186, 180, 232));
  dialog.form().password->setText("99");
  emit dialog.keypad()->signal_sendpasswd("123456");
  EXPECT_EQ(dialog.form().password->text(), "123456") << "replaced, not appended";
  dialog.form().keybord->click();
  EXPECT_FALSE(dialog.keypad()->isVisible());
}

TEST_F(UnlockDialogTest, EnglishTextsExceptTheWrongPasswordWarning) {
  QTranslator english;
  ASSERT_TRUE(english.load(":/QM/en_US/vantro_shell.qm"));
  QCoreApplication::installTranslator(&english);
  account("C1");
  CUnLockDialog dialog(nullptr, "C1");
  EXPECT_EQ(dialog.form().unlock->text(), "Unlock(&U)");
  DialogResponder responder;
  QString empty, wrong;
  answerBox(responder, &empty);
  answerBox(responder, &wrong);
  dialog.form().unlock->click();
  dialog.form().password->setText("1");
  dialog.form().unlock->click();
  QCoreApplication::removeTranslator(&english);
  EXPECT_EQ(empty, "Password cannot be empty");
  EXPECT_EQ(wrong, "密码输入错误！");
}

TEST_F(UnlockDialogTest, ExitRejects) {
  CUnLockDialog dialog(nullptr, "C1");
  QSignalSpy rejected(&dialog, &QDialog::rejected);
  dialog.form().exit->click();
  EXPECT_EQ(rejected.size(), 1);
}

}  // namespace
}  // namespace vantro_test
