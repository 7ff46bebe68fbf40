/*
 * Connects the name form's buttons to the two ways out of the dialog. The name is read only on OK.
 */
#include "quote/kline/pt_custom_kline_dlg.h"

#include "common/dialogs/message_box.h"
#include "quote/kline/pt_custom_kline_form.h"

namespace Orvex {

PTCustomKLineDlg::PTCustomKLineDlg(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui_PTCustomKLine>()) {
  ui_->setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  connect(ui_->mOkPushButton, &QPushButton::clicked, this, &PTCustomKLineDlg::onOk);
  connect(ui_->mCancelPushButton, &QPushButton::clicked, this, &PTCustomKLineDlg::onCancel);
}

PTCustomKLineDlg::~PTCustomKLineDlg() = default;

void PTCustomKLineDlg::onOk() {
  const QString name = ui_->mCustomKLineLineEdit->text();
  if (name.isEmpty()) {
    CMessageBox::message(this, QMessageBox::Information, tr("自定义K线名称不能为空！"), tr("警告"), QMessageBox::Ok);
    return;
  }
  // Replaces the fixed object name from setupUi, so it is a K-line name only after acceptance.
  setObjectName(name);
  accept();
}

// Closing a visible QDialog rejects it.
void PTCustomKLineDlg::onCancel() { close(); }

}  // namespace Orvex
