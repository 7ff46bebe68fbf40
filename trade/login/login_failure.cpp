#include "trade/login/login_failure.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include "trade/login/login_trader.h"

namespace zocore {

namespace {

// The trader's own answers for a request that timed out or was cut off.
constexpr int kTraderFailureCode = -9999;
// The code of an answer without text.
constexpr int kEmptyAnswerCode = -1;

QString tr(const char* text) { return QCoreApplication::translate("LoginFailure", text); }

QString timeOutText() { return tr("交易网关应答超时，请稍后重试。"); }
QString linkDownText() { return tr("与交易网关的连接已断开，请检查网络后重试。"); }
QString notStartedText() { return tr("交易网关客户端未能启动，详情见网关日志（rts/mvlog）。"); }

// A message that is itself an answer text: its own message and code.
QString unwrapped(const QString& message, int* code) {
  if (!message.startsWith(QLatin1Char('{'))) return message;
  const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
  if (object.isEmpty()) return message;
  if (object.contains(QStringLiteral("code"))) *code = object.value(QStringLiteral("code")).toInt();
  for (const char* name : {"msg", "MSG_TEXT", "errmsg", "message"}) {
    const QString text = object.value(QLatin1String(name)).toString().trimmed();
    if (!text.isEmpty()) return text;
  }
  return QString();
}

}  // namespace

GatewayState gatewayState() {
  char command[] = "CONNECTION_STATUS";
  int status = -1;
  if (!g_pTrader || !g_pTrader->requestZocomm(command, &status, sizeof status)) return GatewayState::Unknown;
  switch (status) {
    case 0: return GatewayState::Ready;
    case 1: return GatewayState::NoLink;
    case 2: return GatewayState::NotStarted;
    default: return GatewayState::Unknown;
  }
}

QString noAnswerText() {
  switch (gatewayState()) {
    case GatewayState::Ready: return timeOutText();
    case GatewayState::NoLink: return linkDownText();
    default: return notStartedText();
  }
}

QString failureText(const QelmTrade::IResponse* answer) {
  if (!answer) return noAnswerText();
  int code = answer->errorcode();
  const char* raw = answer->errmsg();
  const QString message = unwrapped(QString::fromUtf8(raw ? raw : "").trimmed(), &code);
  if (code == kTraderFailureCode || message == QLatin1String("RTS Time out!") ||
      message == QLatin1String("network error!")) {
    if (message.contains(QLatin1String("Time out"), Qt::CaseInsensitive) ||
        message == QString::fromUtf8(QelmTrade::kTimedOutMessage))
      return timeOutText();
    return gatewayState() == GatewayState::NotStarted ? notStartedText() : linkDownText();
  }
  if (!message.isEmpty()) return message;
  // A synchronous request that got nothing back carries an empty answer.
  if (code == kEmptyAnswerCode) return noAnswerText();
  return tr("交易网关拒绝了登录请求（错误码 %1）。").arg(code);
}

void logLoginFailure(const QString& account, const QString& text) {
  // The account is cut to its last four characters: enough to tell attempts apart.
  qWarning().noquote() << QStringLiteral("trade login failed (account ...%1): %2").arg(account.right(4), text);
}

}  // namespace zocore
