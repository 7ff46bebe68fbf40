#include "trade/shell/unlock_dialog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>

#include "common/controls/trade_interface.h"
#include "common/dialogs/keybord.h"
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
    QMessageBox::information(this, tr("提示"), tr("密码不能为空"), QMessageBox::Ok);
    return;
  }
  QelmTrade::ILoginSession* session = sessionOf(custid_);
  if (!session) return;
  const QByteArray form = passwordForm(password, session->GetUserInfo()->pwd_is_trdpwd != 0);
  if (session->CheckPassword(form.constData())) {
    accept();
    return;
  }
  QMessageBox::warning(this, tr("提示"), QStringLiteral("密码输入错误！"), QMessageBox::Ok);
  ui.password->clear();
}
