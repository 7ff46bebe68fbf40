#include "formula/editor/gs_info.h"

CGSInfo::CGSInfo(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.setupUi(this);
  ui.textEdit->setFocus();
  connect(ui.pushButton_cancel, &QPushButton::clicked, this, &CGSInfo::OnCancel);
  connect(ui.pushButton_ok, &QPushButton::clicked, this, &CGSInfo::OnOk);
}

CGSInfo::~CGSInfo() = default;

// The caller writes m_strInfo between construction and exec(); later
// shows (after minimising) keep what the user typed.
void CGSInfo::showEvent(QShowEvent* event) {
  if (!m_bFilled) ui.textEdit->setPlainText(m_strInfo);
  m_bFilled = true;
  QDialog::showEvent(event);
}

void CGSInfo::OnOk() {
  m_strInfo = ui.textEdit->toPlainText();
  accept();
}

void CGSInfo::OnCancel() { reject(); }
