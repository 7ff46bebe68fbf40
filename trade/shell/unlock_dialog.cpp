#include "trade/shell/unlock_dialog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>

#include "common/controls/trade_interface.h"
#include "common/dialogs/keybord.h"
#include "common/dialogs/message_box.h"
#include "trade/module/trade_helpers.h"
#include "trade/shell/vantro.h"

namespace {

QelmTrade::ILoginSession* sessionOf(const QString& custid) {
  QelmTrade::ITrade* trader = CVantro::Instance()->getTrader();
  return trader ? trader->GetSession(custid.toUtf8().constData()) : nullptr;
}

}  // namespace

CUnLockDialog::CUnLockDialog(QWidget* parent, QString custid) : QDialog(parent), custid_(std::move(custid)) {
  ui.setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  if (QelmTrade::ILoginSession* session = sessionOf(custid_)) {
    const QelmTrade::UserInfo* info = session->GetUserInfo();
    ui.label_name->setText(QString::fromStdString(info->custname));
    ui.label_yyb->setText(QString::fromStdString(info->branch_name));
    ui.label_account->setText(
        QString::fromStdString(info->fundid.empty() ? info->credit_fundid : info->fundid));
  }
  keypad_ = new KeyBord(this);
  keypad_->hide();
  connect(ui.keybord, &QPushButton::clicked, this, &CUnLockDialog::OnClickButtonKeybord);
  connect(ui.exit, &QPushButton::clicked, this, &CUnLockDialog::reject);
  connect(ui.unlock, &QPushButton::clicked, this, &CUnLockDialog::OnClickButtonUnlock);
  connect(ui.password, &QLineEdit::returnPressed, this, &CUnLockDialog::OnClickButtonUnlock);
  // Return in the password field unlocks, nothing more: no button takes
  // it as the dialog's default (the keypad's would open over the field).
  for (QPushButton* button : {ui.keybord, ui.unlock, ui.exit}) button->setAutoDefault(false);
  connect(keypad_, &KeyBord::signal_sendpasswd, this, &CUnLockDialog::slot_recive_passwd);
}

CUnLockDialog::~CUnLockDialog() = default;

void CUnLockDialog::OnClickButtonKeybord() {
  if (keypadShown_) {
    keypad_->hide();
    keypadShown_ = false;
    return;
  }
  keypad_->show();
  const QRect button = ui.keybord->geometry();
  keypad_->setGeometry(geometry().left() + button.x(), geometry().top() + button.bottom() + 6, 180, 232);
  keypadShown_ = true;
}

void CUnLockDialog::slot_recive_passwd(const QString& _psswd) { ui.password->setText(_psswd); }

// The SM3 form comes from the trader's gate: 64 hexadecimal characters and
// a NUL in a zero-filled 256-byte buffer.
QByteArray CUnLockDialog::passwordForm(const QString& password, bool encoded) {
  if (encoded) return EncodePasswordByPelvox(password);
  QelmTrade::ITrade* trader = CVantro::Instance()->getTrader();
  const QJsonObject command{{"cmd", "RTS_MV_BUF_SM3"}, {"buf", password}, {"bufSize", password.size()}};
  QByteArray text = QJsonDocument(command).toJson(QJsonDocument::Compact);
  char buffer[256] = {};
  const bool done = trader && trader->requestZocomm(text.data(), buffer, sizeof buffer);
  text.fill('\0');
  buffer[sizeof buffer - 1] = '\0';
  return done ? QByteArray(buffer) : QByteArray();
}

void CUnLockDialog::OnClickButtonUnlock() {
  const QString password = ui.password->text();
  if (password.isEmpty()) {
    CMessageBox::message(this, QMessageBox::Information, tr("密码不能为空"), tr("提示"));
    retype();
    return;
  }
  QelmTrade::ILoginSession* session = sessionOf(custid_);
  if (!session) return;
  const QByteArray form = passwordForm(password, session->GetUserInfo()->pwd_is_trdpwd != 0);
  if (session->CheckPassword(form.constData())) {
    accept();
    return;
  }
  CMessageBox::message(this, QMessageBox::Warning, QStringLiteral("密码输入错误！"), tr("提示"));
  ui.password->clear();
  retype();
}

// After a box the keys come back to the password field.
void CUnLockDialog::retype() {
  activateWindow();
  ui.password->setFocus(Qt::OtherFocusReason);
}

void CUnLockDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  centreOnParent(this);
}
