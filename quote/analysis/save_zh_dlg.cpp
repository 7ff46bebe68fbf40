#include "quote/analysis/save_zh_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/controls/caption_bar.h"
#include "common/dialogs/message_box.h"
#include "quote/facade/host/dialog_context.h"
#include "quote/services/context/orvex_context.h"

namespace {

const bool registered = Orvex::COrvexGlobal::registerDialog<Orvex::CSaveZHDlg>();

}  // namespace

namespace Orvex {

CSaveZHDlg::CSaveZHDlg(QWidget* parent) : CSaveZHDlg(contextFor(parent), parent) {}

CSaveZHDlg::CSaveZHDlg(COrvexGlobal& context, QWidget* parent) : QDialog(parent), context_(context) {
  (void)registered;
  setWindowTitle(tr("另存模版"));
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowTitleHint);
  setFixedSize(290, 120);
  caption_ = new CCaptionBar(this);
  caption_->setObjectName(QStringLiteral("caption"));
  caption_->setGeometry(0, 0, 290, 30);
  caption_->setTitle(windowTitle());
  label_ = new QLabel(tr("组合名称:"), this);
  label_->move(20, 50);
  label_->adjustSize();
  edit_ = new QLineEdit(this);
  edit_->setGeometry(80, 47, 150, 20);
  save_ = new QPushButton(tr("保存"), this);
  save_->setGeometry(80, 80, 70, 20);
  cancel_ = new QPushButton(tr("取消"), this);
  cancel_->setGeometry(200, 80, 70, 20);
  connect(save_, &QPushButton::clicked, this, &CSaveZHDlg::OnOk);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// A window the window manager does not manage gets the keyboard only when
// it asks for it.
void CSaveZHDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  activateWindow();
  edit_->setFocus();
}

void CSaveZHDlg::OnOk() {
  name_ = edit_->text();
  if (name_.isEmpty()) {
    CMessageBox::message(this, QMessageBox::Warning, tr("组合名称不能为空,请重新输入!"));
    return;
  }
  info_.name = name_;
  QVector<ZBZHInfo>& list = context_.config().getAllZbZh();
  for (ZBZHInfo& entry : list) {
    if (entry.name != name_)
      continue;
    if (CMessageBox::question(this, QMessageBox::Question, tr("组合名称重复，是否覆盖?")) != QMessageBox::Yes)
      return;
    entry = info_;
    accept();
    return;
  }
  list.append(info_);
  accept();
}

}  // namespace Orvex
