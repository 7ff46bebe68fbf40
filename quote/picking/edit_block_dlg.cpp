/*
 * Asks for a block's name and abbreviation and hands them back once they are acceptable. The
 * setters fill both the fields and the stored texts, while typing changes the fields alone.
 * Confirming tests for empty texts, then for length, then asks the caller's check, and the first
 * failure leaves the stored texts as they were. Setters and check therefore belong before the
 * dialog is run, and the getters after it.
 */
#include "quote/picking/edit_block_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/host/dialog_context.h"
#include "quote/picking/form_place.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const QString kSpecialChars = QStringLiteral("~!#$%^&*()_-+={}|:;<>?/.,@`\"'");

using picking::place;

}  // namespace

// Tests single characters, so blanks and Chinese text pass. onOk does not apply it; a caller that
// wants this rule puts it into the check.
bool hasBlockSpecialChar(const QString& text) {
  for (const QChar c : text) {
    if (kSpecialChars.contains(c))
      return true;
  }
  return false;
}

void Ui_CEditBlockDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty())
    dialog->setObjectName(QStringLiteral("CEditBlockDlg"));
  dialog->resize(400, 147);
  widget = place<CCaptionBar>(dialog, "widget", QRect(0, 0, 400, 30));
  label = place<QLabel>(dialog, "label", QRect(14, 44, 82, 26));
  lineEdit_blockname = place<QLineEdit>(dialog, "lineEdit_blockname", QRect(96, 44, 190, 26));
  pushButton_cancel = place<QPushButton>(dialog, "pushButton_cancel", QRect(302, 44, 80, 26));
  label_2 = place<QLabel>(dialog, "label_2", QRect(14, 80, 82, 26));
  lineEdit_blockshort = place<QLineEdit>(dialog, "lineEdit_blockshort", QRect(96, 80, 190, 26));
  pushButton_ok = place<QPushButton>(dialog, "pushButton_ok", QRect(302, 80, 80, 26));
  label_3 = place<QLabel>(dialog, "label_3", QRect(96, 112, 290, 24));
  retranslateUi(dialog);
}

void Ui_CEditBlockDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(CEditBlockDlg::tr("创建板块"));
  label->setText(CEditBlockDlg::tr("板块名称:"));
  pushButton_cancel->setText(CEditBlockDlg::tr("取消"));
  label_2->setText(CEditBlockDlg::tr("板块简称:"));
  pushButton_ok->setText(CEditBlockDlg::tr("确定"));
  label_3->setText(CEditBlockDlg::tr("(简称用于键盘精灵选板块和存盘名)"));
}

CEditBlockDlg::CEditBlockDlg(QWidget* parent) : QDialog(parent) {
  ui.setupUi(this);
  // The caption bar placed by the form stands in for the system frame. Changing window flags hides
  // a widget that is already visible, so this belongs in the constructor.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // Enter in either field then confirms.
  ui.pushButton_ok->setDefault(true);
  connect(ui.pushButton_ok, &QPushButton::clicked, this, &CEditBlockDlg::onOk);
  connect(ui.pushButton_cancel, &QPushButton::clicked, this, &QDialog::reject);
  if (OrvexSkin::CSkinImplement* skin = contextFor(parent).skin())
    skin->setStyleSheet(this);
  // Typing goes to the name, not to the caption's close button.
  ui.lineEdit_blockname->setFocus();
}

// Only the title and the stored mode change; onOk applies the same rules in both modes.
void CEditBlockDlg::SetMode(Mode mode) {
  mode_ = mode;
  setWindowTitle(mode == Rename ? tr("板块改名") : tr("创建板块"));
}

void CEditBlockDlg::SetBlockName(const QString& name) {
  name_ = name;
  ui.lineEdit_blockname->setText(name);
}

void CEditBlockDlg::SetBlockShort(const QString& abbreviation) {
  short_ = abbreviation;
  ui.lineEdit_blockshort->setText(abbreviation);
}

// Shows the warning first and moves the focus once it is closed. The constant false lets a caller
// refuse in one statement.
bool CEditBlockDlg::refuse(QLineEdit* field, const QString& warning) {
  CMessageBox::message(this, QMessageBox::Warning, warning, QMessageBox::Ok);
  field->setFocus();
  return false;
}

void CEditBlockDlg::onOk() {
  const QString name = ui.lineEdit_blockname->text();
  const QString abbreviation = ui.lineEdit_blockshort->text();
  if (name.isEmpty())
    return void(refuse(ui.lineEdit_blockname, tr("请输入板块名称")));
  if (abbreviation.isEmpty())
    return void(refuse(ui.lineEdit_blockshort, tr("请输入板块简称!建议用英文字母")));
  // The block records keep 32 bytes with the terminating zero.
  if (name.toUtf8().size() > kMaxTextBytes)
    return void(refuse(ui.lineEdit_blockname, tr("板块名称过长,最多31个字节(10个汉字)!")));
  // Bytes count, not characters: ten Chinese characters take 30 bytes and pass, eleven take 33 and
  // are refused.
  if (abbreviation.toUtf8().size() > kMaxTextBytes)
    return void(refuse(ui.lineEdit_blockshort, tr("板块简称过长,最多31个字节(10个汉字)!")));
  // The check gets the typed texts before they are stored, and this dialog as the parent for its
  // own warnings.
  if (check_ && !check_(this, name, abbreviation)) {
    ui.lineEdit_blockname->setFocus();
    return;
  }
  // Stored before accept, so that whoever reacts to the acceptance reads the new texts.
  name_ = name;
  short_ = abbreviation;
  accept();
}

}  // namespace Orvex
