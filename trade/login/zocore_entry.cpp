/*
 * Hands a login dialog or a guest session to a host that calls in by C name, and reports the
 * result back to it over the bus. CreateZocoreWidget keeps the trader in g_pTrader before it
 * chooses by type, and EnableGuestMode works on the trader it is given. Both build their report
 * from CLoginManager's state as text fields parted by "|", and sendToHost wraps that text in JSON.
 */
#include "trade/login/zocore_entry.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtDebug>

#include "bus/endpoint.h"
#include "common/controls/trade_interface.h"
#include "trade/login/login_dlg.h"
#include "trade/login/login_dlg_pro.h"
#include "trade/login/login_manager.h"
#include "trade/login/login_trader.h"

namespace zocore {

const char* const vistorCustid = "*";

namespace {
constexpr int kReportLingerMs = 1000;
}

void sendToHost(const QString& cmd, const QString& msg) {
  // An endpoint for the call. It goes a moment after its send: a socket
  // closed at once may drop the message and leak it.
  auto* endpoint = new LocalCommunication::EndPoint(QCoreApplication::instance());
  endpoint->connect(QCoreApplication::applicationDirPath());
  endpoint->sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("TOQVR"),
                        QJsonDocument(QJsonObject{{"cmd", cmd}, {"msg", msg}}).toJson());
  // The endpoint is also the timer's context, so nothing is called if the application, its parent,
  // has deleted it first.
  QTimer::singleShot(kReportLingerMs, endpoint, &QObject::deleteLater);
}

}  // namespace zocore

QDialog* CreateZocoreWidget(QString type, QelmTrade::ITrade* trader) {
  // Set before the type is looked at, so even an unsupported type replaces the trader. The mobile
  // branch below needs it at once.
  g_pTrader = trader;
  if (type == QLatin1String("trade")) return new LoginDlg(nullptr);
  if (type == QLatin1String("zyfk") || type == QLatin1String("otc")) return new LoginDlgPro(nullptr);
  if (type == QLatin1String("mobile")) {
    CLoginManager::login(g_pTrader, nullptr);
    // A mobile login that did not succeed sends nothing, and the caller gets null in both cases
    // because there is no dialog to show.
    if (CLoginManager::isLogin()) {
      zocore::sendToHost(QStringLiteral("KRVOWT_TRADECMD"),
                         QStringLiteral("COMM=COMM_KRVOWT_MOBILELOGIN|MOBILE_NO=") + CLoginManager::getCurrentUser() +
                             QStringLiteral("|USER_IWM_ID=") + CLoginManager::COMM_TOKEN_SERIAL_NO +
                             QStringLiteral("|USER_TOKEN=") + CLoginManager::generateToken() +
                             QStringLiteral("|USERCODE=") + CLoginManager::getUserCode());
    }
    return nullptr;
  }
  qDebug().noquote() << QStringLiteral("不支持的登录类型: ") + type;
  return nullptr;
}

const char* EnableGuestMode(QelmTrade::ITrade* trader) {
  // With "*" already registered, or without a trader, the session part is skipped; the report and
  // the returned id are the same either way.
  if (trader && !trader->GetSession(zocore::vistorCustid)) {
    QelmTrade::ILoginSession* session = trader->GetSession(nullptr);
    if (session) {
      QelmTrade::UserInfo* user = session->GetUserInfo();
      user->custname = "guest";
      user->trdpwd.clear();
      user->fundid = user->credit_fundid = user->custid = zocore::vistorCustid;
      user->systype = "012";
      // When addSession refuses the session, it is released here, since nothing else will take it
      // over.
      if (!trader->addSession(QString::fromLatin1(zocore::vistorCustid), session)) session->Release();
    }
  }
  QString msg;
  if (CLoginManager::isLogin()) {
    msg = QStringLiteral(
              "COMM_KRVOWT_LOGIN | SUCCESS = FALSE | RESULT = 体验登录|USER_IWM_ID=%1 |USER_TOKEN =%2 |ZOSESSION=")
              .arg(CLoginManager::COMM_TOKEN_SERIAL_NO)
              .arg(CLoginManager::generateToken());
  } else {
    msg = QStringLiteral("COMM=COMM_KRVOWT_LOGIN|SUCCESS=FALSE|RESULT=已体验登录,注册帐号登录|MOBILE_NO=") +
          CLoginManager::getCurrentUser() + QStringLiteral("|USER_IWM_ID=") + CLoginManager::COMM_TOKEN_SERIAL_NO +
          QStringLiteral("|USER_TOKEN=") + CLoginManager::generateToken() + QStringLiteral("|USERCODE=") +
          CLoginManager::getUserCode();
  }
  zocore::sendToHost(QStringLiteral("KRVOWT_ALREADYRUN"), msg);
  return zocore::vistorCustid;
}
