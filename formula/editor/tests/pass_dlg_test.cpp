// The password dialog in its three modes, answered through real clicks, and
// its screenshots in both skins.
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cstring>

#include "common/platform/apphome.h"
#include "formula/compiler/formula_records.h"
#include "formula/compiler/text_protection.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/pass_dlg.h"
#include "formula/editor/tests/editor_fixture.h"
#include "formula/editor/text_helpers.h"
#include "skin/skin.h"
#include "testing/dialog_responder.h"
#include "testing/formula_catalogue.h"

namespace {

using edlanetest::EditorRoot;
using orvex::testing::DialogResponder;

class PassDlg : public EditorRoot {
 protected:
  void SetUp() override {
    EditorRoot::SetUp();
    initialise();
  }

  static QByteArray formOf(const QString& password) {
    return protectedForm(password.toUtf8(), CFormularGlobal::Instance().guid());
  }

  // Types the entry and presses OK, then hands the still-open dialog to
  // `after` (null: nothing more).
  static void typeAndOk(DialogResponder& responder, const QString& text,
                        std::function<void(QDialog*)> after = nullptr) {
    responder.act([text, after](QDialog* dialog) {
      dialog->findChild<QLineEdit*>("lineEdit_Pass")->setText(text);
      dialog->findChild<QPushButton*>("pushButton_OK")->click();
      if (after) after(dialog);
    });
  }
};

TEST_F(PassDlg, FormAsDesigned) {
  CPassDlg dlg;
  EXPECT_EQ(dlg.objectName(), "CPassDlg");
  EXPECT_EQ(dlg.size(), QSize(390, 71));
  EXPECT_EQ(dlg.windowTitle(), QString("校验密码"));
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  auto* edit = dlg.findChild<QLineEdit*>("lineEdit_Pass");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit->geometry(), QRect(100, 37, 181, 21));
  auto* ok = dlg.findChild<QPushButton*>("pushButton_OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QString("确定"));
  EXPECT_EQ(ok->geometry(), QRect(300, 33, 75, 25));
  auto* caption = dlg.findChild<QWidget*>("caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->geometry(), QRect(0, 0, 390, 30));
  EXPECT_FALSE(dlg.m_bNoCheck);
  EXPECT_FALSE(dlg.m_bActivate);
  EXPECT_EQ(dlg.m_pAuthorize, nullptr);
}

TEST_F(PassDlg, EmptyEntryIsRefusedAndTheDialogStaysOpen) {
  struct Case {
    bool activate;
    const char* message;
  };
  for (const Case c : {Case{false, "请输入密码!"}, Case{true, "请输入导入导出激活密码!"}}) {
    DialogResponder responder;
    AuthorizeInfo record{};
    CPassDlg dlg;
    dlg.m_bActivate = c.activate;
    dlg.m_pAuthorize = &record;
    dlg.m_strPassword = formOf("secret");
    bool stillOpen = false;
    typeAndOk(responder, "", [&](QDialog* d) {
      stillOpen = d->isVisible();
      d->reject();
    });
    responder.answer(QMessageBox::Ok);
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_TRUE(stillOpen) << c.message;
    ASSERT_EQ(responder.seen().size(), 2);
    EXPECT_EQ(responder.seen()[1].text, QString(c.message));
    EXPECT_EQ(responder.seen()[1].title, QString("提示"));
    EXPECT_EQ(record.AuthorizeCode[0], '\0') << "nothing stored";
  }
}

TEST_F(PassDlg, CheckModeComparesTheProtectedFormExactly) {
  DialogResponder responder;
  // A password formula of the user store.
  SelfIndex* formula = orvex::testing::addFormula(0, "EDPASS", "X:CLOSE;");
  ASSERT_NE(formula, nullptr);
  const QByteArray stored = formOf("Secret7");
  std::strncpy(formula->passwd, stored.constData(), sizeof formula->passwd - 1);

  {
    CPassDlg dlg;
    dlg.m_strPassword = formula->passwd;
    typeAndOk(responder, "Secret7");
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_strInput, "Secret7");
  }
  {
    CPassDlg dlg;
    dlg.m_strPassword = formula->passwd;
    typeAndOk(responder, "secret7");
    responder.answer(QMessageBox::Ok);
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_EQ(responder.seen().last().text, QString("校验密码错误!"));
    EXPECT_EQ(responder.seen().last().title, QString("提示"));
  }
  // The store reads the same form back as the plain password.
  EXPECT_EQ(fromMemoryForm(formula->passwd), "Secret7");
}

TEST_F(PassDlg, NoCheckModeTakesAnyEntry) {
  DialogResponder responder;
  CPassDlg dlg;
  dlg.m_bNoCheck = true;
  dlg.m_strPassword = formOf("unrelated");
  typeAndOk(responder, "anything at all");
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_strInput, "anything at all");

  CPassDlg closed;
  closed.m_bNoCheck = true;
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>("lineEdit_Pass")->setText("typed");
    d->findChild<QWidget*>("caption")->findChildren<QPushButton*>().last()->click();
  });
  EXPECT_EQ(closed.exec(), QDialog::Rejected) << "the caption's close button rejects";
  EXPECT_TRUE(closed.m_strInput.isEmpty());
}

TEST_F(PassDlg, ActivationWritesTheProtectedForm) {
  DialogResponder responder;
  for (const QString& password : {QString("abc"), QString("激活密码"), QString(87, 'x')}) {
    AuthorizeInfo record{};
    std::strcpy(record.Company, "Tavrin");
    CPassDlg dlg;
    dlg.m_bActivate = true;
    dlg.m_pAuthorize = &record;
    typeAndOk(responder, password);
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(QByteArray(record.AuthorizeCode), formOf(password));
    EXPECT_LE(std::strlen(record.AuthorizeCode), 127u);
    EXPECT_STREQ(record.Company, "Tavrin");
    // A later check against the stored code passes.
    CPassDlg check;
    check.m_strPassword = record.AuthorizeCode;
    typeAndOk(responder, password);
    EXPECT_EQ(check.exec(), QDialog::Accepted) << qPrintable(password);
  }
}

TEST_F(PassDlg, ActivationRefusesPasswordsOver87Bytes) {
  DialogResponder responder;
  AuthorizeInfo record{};
  CPassDlg dlg;
  dlg.m_bActivate = true;
  dlg.m_pAuthorize = &record;
  bool stillOpen = false;
  // 30 CJK characters are 90 UTF-8 bytes.
  typeAndOk(responder, QString(30, QChar(0x5BC6)), [&](QDialog* d) {
    stillOpen = d->isVisible();
    d->reject();
  });
  responder.answer(QMessageBox::Ok);
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(responder.seen().last().text, QString("激活密码不能超过87个字节!"));
  EXPECT_EQ(record.AuthorizeCode[0], '\0');

  AuthorizeInfo eightyEight{};
  CPassDlg longer;
  longer.m_bActivate = true;
  longer.m_pAuthorize = &eightyEight;
  typeAndOk(responder, QString(88, 'y'), [](QDialog* d) { d->reject(); });
  responder.answer(QMessageBox::Ok);
  EXPECT_EQ(longer.exec(), QDialog::Rejected);
  EXPECT_EQ(eightyEight.AuthorizeCode[0], '\0');
}

TEST_F(PassDlg, ScreenshotsInBothSkins) {
  using OrvexSkin::CSkin;
  ASSERT_TRUE(CSkin::Instance()->Load(QString(SKIN_PACKAGE_DIR)));
  QDir().mkpath(SCREENSHOT_DIR);
  QImage shots[2];
  int i = 0;
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(CSkin::Instance()->ChangeSkin(skin));
    CPassDlg dlg;
    dlg.findChild<QLineEdit*>("lineEdit_Pass")->setText("secret");
    dlg.show();
    shots[i] = dlg.grab().toImage();
    EXPECT_EQ(shots[i].size(), QSize(390, 71) * shots[i].devicePixelRatio());
    EXPECT_TRUE(shots[i].save(QString(SCREENSHOT_DIR) + "/edlane_pass_dlg_" + skin + ".png"));
    ++i;
  }
  EXPECT_NE(shots[0].pixelColor(200, 10), shots[1].pixelColor(200, 10))
      << "the caption follows the skin";
}

}  // namespace
