// A stand-in for the login library (libzocore.so) in tests of the trade
// module's entry points. CreateZocoreWidget("trade", trader) gives a dialog
// that ends by itself once shown: ORVEX_LOGIN_STANDIN "accept" logs the
// account of ORVEX_LOGIN_ACCOUNT ("fundid:orgid:password") in with the
// trader and sets it as the chosen customer, then accepts (rejects when the
// login fails); anything else cancels. EnableGuestMode registers the guest
// session "*". Each call appends a line to the file ORVEX_LOGIN_JOURNAL
// names: "CreateZocoreWidget <type>", "shown", "EnableGuestMode".

#include <QDialog>
#include <QFile>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include "common/controls/trade_interface.h"

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

void journal(const QString& line) {
  QFile file(QString::fromLocal8Bit(qgetenv("ORVEX_LOGIN_JOURNAL")));
  if (file.fileName().isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  file.write(line.toUtf8() + '\n');
}

bool logIn(QelmTrade::ITrade* trader) {
  const QStringList account = QString::fromLocal8Bit(qgetenv("ORVEX_LOGIN_ACCOUNT")).split(':');
  if (!trader || account.size() != 3) return false;
  QelmTrade::IRequest* request = trader->PrepareRequest("", "410305");
  if (!request) return false;
  request->setProperty("RTS_TYPE", QStringLiteral("DIVEZ"));
  request->SetParam("inputid", account[0].toUtf8().constData(), false);
  request->SetParam("orgid", account[1].toUtf8().constData(), false);
  request->SetParam("trdpwd", account[2].toUtf8().constData(), false);
  QelmTrade::ILoginSession* session = trader->Login(request).second;
  if (!session) return false;
  trader->SetChoseCustId(QString::fromStdString(session->GetUserInfo()->custid));
  return true;
}

class LoginDialog : public QDialog {
 public:
  explicit LoginDialog(QelmTrade::ITrade* trader) : trader_(trader) {}

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    journal(QStringLiteral("shown"));
    QTimer::singleShot(0, this, [this] {
      const bool accept = qgetenv("ORVEX_LOGIN_STANDIN") == "accept" && logIn(trader_);
      done(accept ? QDialog::Accepted : QDialog::Rejected);
    });
  }

 private:
  QelmTrade::ITrade* trader_;
};

}  // namespace

STANDIN_EXPORT QDialog* CreateZocoreWidget(QString type, QelmTrade::ITrade* trader) {
  journal(QStringLiteral("CreateZocoreWidget ") + type);
  return type == QLatin1String("trade") ? new LoginDialog(trader) : nullptr;
}

STANDIN_EXPORT const char* EnableGuestMode(QelmTrade::ITrade* trader) {
  journal(QStringLiteral("EnableGuestMode"));
  if (trader && !trader->GetSession("*")) {
    QelmTrade::ILoginSession* session = trader->GetSession(nullptr);
    QelmTrade::UserInfo* info = session->GetUserInfo();
    info->custname = "guest";
    info->trdpwd.clear();
    info->fundid = info->credit_fundid = info->custid = "*";
    info->systype = "012";
    if (!trader->addSession(QStringLiteral("*"), session)) session->Release();
  }
  return "*";
}
