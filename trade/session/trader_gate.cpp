#include "trade/session/trader_gate.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>

#include "trade/module/hq_mng.h"
#include "trade/module/trade_mng.h"
#include "trade/session/rts_do.h"
#include "trade/session/rts_session.h"
#include "trade/session/rts_trader.h"

namespace {

// 0 a link is ready, 1 none is, 2 the gateway client never started.
bool connectionStatus(void* out, int outSize) {
  if (!out || outSize < 4) return false;
  char divez[] = "DIVEZ";
  char ruzur[] = "RUZUR";
  const bool ready = RtsDo::checkConnection(divez) > 0 || RtsDo::checkConnection(ruzur) > 0;
  const int status = ready ? 0 : RtsDo::m_app_handle < 0 ? 2 : 1;
  std::memcpy(out, &status, sizeof status);
  return true;
}

// Whether requests of one kind can go: 0 when a ready link carries its
// service, 1 when none does. Of two links one may be ready before the
// other, and a link of another unit takes none of the kind's requests.
// The LTS client's kind has no gateway link.
bool requestLinkStatus(const QJsonObject& fields, void* out, int outSize) {
  if (!out || outSize < 4) return false;
  const QJsonValue kind = fields.value(QStringLiteral("kind"));
  if (!kind.isDouble()) return false;
  const char* service = CRtsSession::kindService(kind.toInt());
  if (!service || std::strcmp(service, "LTS") == 0) return false;
  const int status = RtsDo::checkServiceLink(service) > 0 ? 0 : 1;
  std::memcpy(out, &status, sizeof status);
  return true;
}

void reconnectAll() {
  char links[] = "RUZUR_DIVEZ";
  RtsDo::disconnectAllConnection(links);
  RtsDo::reconnectAllConnection(links);
}

bool fileDigest(const QJsonObject& fields, void* out, int outSize) {
  if (!out) return false;
  QByteArray path = fields.value(QStringLiteral("path")).toString().toUtf8();
  return RtsDo::rtsdo_mv_sm3_file(path.data(), static_cast<char*>(out), outSize) == 0;
}

bool bufferDigest(const QJsonObject& fields, void* out, int outSize) {
  if (!out) return false;
  QByteArray buffer = fields.value(QStringLiteral("buf")).toString().toUtf8();
  const int length = qBound(0, fields.value(QStringLiteral("bufSize")).toInt(), buffer.size());
  return RtsDo::rtsdo_mv_sm3_buf(buffer.data(), length, static_cast<char*>(out), outSize) == 0;
}

void setQuoteProxy(const QJsonObject& fields) {
  const QString type = fields.value(QStringLiteral("type")).toString();
  const int proxy = type == QLatin1String("http") ? HQAPI::PROXY_HTTP
                    : type == QLatin1String("socket") ? HQAPI::PROXY_SOCKS5
                                                      : HQAPI::PROXY_NONE;
  if (proxy == HQAPI::PROXY_NONE) return;
  const QByteArray ip = fields.value(QStringLiteral("ip")).toString().toUtf8();
  const QByteArray user = fields.value(QStringLiteral("user")).toString().toUtf8();
  const QByteArray password = fields.value(QStringLiteral("passwd")).toString().toUtf8();
  HqMng::GetInstance()->setProxy(proxy, ip.constData(), fields.value(QStringLiteral("port")).toInt(),
                                 user.constData(), password.constData());
}

}  // namespace

namespace zocomm {

bool traderGate(const char* command, void* out, int outSize) {
  if (!command) return false;
  if (std::strcmp(command, "CONNECTION_STATUS") == 0) return connectionStatus(out, outSize);
  if (std::strcmp(command, "DISCONNECT_AND_RECONNECT") == 0) {
    reconnectAll();
    return false;
  }
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(command));
  if (!doc.isObject()) return false;
  const QJsonObject fields = doc.object();
  const QString cmd = fields.value(QStringLiteral("cmd")).toString();
  if (cmd == QLatin1String("callPlugin")) {
    const int count = CTradeMng::GetInstance()->callPlugin(fields.value(QStringLiteral("name")).toString());
    if (out && outSize >= 4) std::memcpy(out, &count, sizeof count);
    return false;
  }
  if (cmd == QLatin1String("REQUEST_LINK_STATUS")) return requestLinkStatus(fields, out, outSize);
  if (cmd == QLatin1String("RTS_MV_FILE_SM3")) return fileDigest(fields, out, outSize);
  if (cmd == QLatin1String("RTS_MV_BUF_SM3")) return bufferDigest(fields, out, outSize);
  if (cmd == QLatin1String("Hq_Switch_Server")) {
    HqMng::GetInstance()->switchServer(fields.value(QStringLiteral("path")).toString());
    return false;
  }
  if (cmd == QLatin1String("Hq_SetProxy")) setQuoteProxy(fields);
  return false;
}

}  // namespace zocomm

bool CRtsTrader::requestZocomm(char* command, void* out, int outSize) {
  return zocomm::traderGate(command, out, outSize);
}
