#include "formula/editor/pass_dlg.h"

#include <QMessageBox>

#include <algorithm>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "formula/compiler/formula_records.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/text_helpers.h"

CPassDlg::CPassDlg(QWidget* parent) : QDialog(parent) {
  // The caption bar reads the window's hints when it is made.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
  ui.lineEdit_Pass->setEchoMode(QLineEdit::Password);
  connect(ui.pushButton_OK, &QPushButton::clicked, this, &CPassDlg::OnOk);
}

CPassDlg::~CPassDlg() = default;

void CPassDlg::inform(const QString& text) {
  CMessageBox::message(this, QMessageBox::Information, text, tr("提示"), QMessageBox::Ok);
}

void CPassDlg::OnOk() {
  m_strInput = ui.lineEdit_Pass->text();
  if (m_strInput.isEmpty()) {
    inform(m_bActivate ? tr("请输入导入导出激活密码!") : tr("请输入密码!"));
    return;
  }
  if (m_bNoCheck) {
    accept();
    return;
  }
  const QByteArray plain = m_strInput.toUtf8();
  if (m_bActivate) {
    // A longer code would be cut to fit the record and never match again.
    if (plain.size() > kMaxActivationBytes) {
      inform(tr("激活密码不能超过87个字节!"));
      return;
    }
    const QByteArray form = protectedForm(plain, CFormularGlobal::Instance().guid());
    if (m_pAuthorize) {
      char* code = m_pAuthorize->AuthorizeCode;
      const size_t n = std::min(size_t(form.size()), sizeof m_pAuthorize->AuthorizeCode - 1);
      std::memcpy(code, form.constData(), n);
      code[n] = '\0';
    }
    accept();
    return;
  }
  const QByteArray form = protectedForm(plain, CFormularGlobal::Instance().guid());
  if (form == m_strPassword) {
    accept();
    return;
  }
  inform(tr("校验密码错误!"));
  reject();
}
