// LoginDlg::mergeProxyInfo: the host terminal's proxy settings (its
// "usercomm.ini", group "PROXY") taken over into "rts/conf/mv_local.ini",
// handed to the trader ("Hq_SetProxy") and followed by a reconnect. The
// proxy password goes to the credential store, never into the file or the
// log.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QtDebug>

#include "common/controls/trade_interface.h"
#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "common/platform/user_file.h"
#include "trade/gateway/trade_secrets.h"
#include "trade/login/login_dlg.h"
#include "trade/login/login_trader.h"

namespace {

QString& hostFolderName() {
  static QString name = QStringLiteral("Orvex");
  return name;
}

void touch(const QString& path) {
  QFile file(path);
  if (orvex::platform::openPlainFile(file, QIODevice::ReadWrite | QIODevice::Text, "proxy settings")) file.close();
}

void sendCommand(QByteArray command) {
  if (g_pTrader) g_pTrader->requestZocomm(command.data(), nullptr, 0);
}

QDebug line(int step) { return qDebug().noquote().nospace() << "[LoginDlg:mergeProxyInfo][" << step; }

}  // namespace

void LoginDlg::setHostFolderName(const QString& name) { hostFolderName() = QFileInfo(name).fileName(); }

QString LoginDlg::hostFolderPath() {
  return QDir::cleanPath(orvex::platform::applicationHomePath() + QDir::separator() + QStringLiteral("../../") +
                         hostFolderName());
}

void LoginDlg::mergeProxyInfo() {
  const QString hostFolder = hostFolderPath();
  if (!QDir(hostFolder).exists()) {
    line(1) << "] can not found dir[" << hostFolder << "]. so do not need to merge proxy info.";
    return;
  }
  const QString source = hostFolder + QStringLiteral("/usercomm.ini");
  if (!orvex::platform::plainFileAt(source, "proxy settings")) {
    touch(source);
    line(2) << "] [usercomm.ini] is not exist. so do not need to merge proxy info.";
    return;
  }
  QString hasProxy, host, sockType, user, password;
  int port = 0;
  {
    QSettings settings(source, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("PROXY"));
    const auto text = [&settings](const char* key, QString& out) {
      if (settings.contains(QLatin1String(key))) out = settings.value(QLatin1String(key)).toString();
    };
    text("HasProxy", hasProxy);
    text("ProxyIP", host);
    text("SockType", sockType);
    text("ProxyUser", user);
    text("ProxyPass", password);
    if (settings.contains(QStringLiteral("ProxyPort"))) port = settings.value(QStringLiteral("ProxyPort")).toInt();
  }
  const QString confFolder = orvex::platform::applicationHomePath() + QDir::separator() + QStringLiteral("rts/conf");
  if (!QDir(confFolder).exists()) {
    line(4) << "] can not found dir[rts/conf]. so do not need to merge proxy info.";
    return;
  }
  const QString target = confFolder + QStringLiteral("/mv_local.ini");
  if (!orvex::platform::plainFileAt(target, "proxy settings")) {
    touch(target);
    line(5) << "] [rts/conf/mv_local.ini] is not exist. so do not need to merge proxy info.";
    return;
  }
  const bool http = sockType == QLatin1String("2");
  bool useProxy = false;
  {
    QSettings settings(target, QSettings::IniFormat);
    useProxy = settings.contains(QStringLiteral("Main/UseProxy"));
  }
  if (useProxy) {
    QString error;
    const bool written = orvex::platform::editUserSettings(
        target,
        [&](QSettings& settings) {
          settings.beginGroup(QStringLiteral("Main"));
          const auto put = [&settings](const char* key, const QString& value) {
            settings.remove(QLatin1String(key));
            settings.setValue(QLatin1String(key), value);
          };
          put("UseProxy", QStringLiteral("Yes"));
          put("Proxy.0.Type", http ? QStringLiteral("HTTP") : QStringLiteral("SOCKS5"));
          put("Proxy.0", host);
          put("Proxy.0.Port", QString::number(port));
          put("Proxy.0.User", user);
          // The key stays, empty: the password is kept by the credential store.
          put("Proxy.0.PassWd", QString());
          settings.endGroup();
        },
        &error);
    if (!written) qWarning().noquote() << "LoginDlg:" << target << "not written:" << error;
    if (!zocomm::storeTradeProxyPassword(password.toUtf8()))
      qWarning("LoginDlg: the credential store did not keep the proxy password");
  }
  if (hasProxy == QLatin1String("1")) {
    line(7) << "] QVR has used proxy.";
    sendCommand(QJsonDocument(QJsonObject{{"cmd", QStringLiteral("Hq_SetProxy")},
                                          {"ip", host},
                                          {"port", port},
                                          {"user", user},
                                          {"passwd", password},
                                          {"type", http ? QStringLiteral("http") : QStringLiteral("socket")}})
                    .toJson(QJsonDocument::Compact));
  } else {
    line(7) << "] QVR has not used proxy.";
  }
  sendCommand(QByteArrayLiteral("DISCONNECT_AND_RECONNECT"));
  line(9) << "] merge proxy info ok. proxy id=" << host << " port=" << port << " type=" << sockType
          << " user=" << user;
}
