#include "rights/auth_frames.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvex::rights {

namespace {

constexpr int kDefaultCheckUnique = 60;
const char kDateFormat[] = "yyyy-MM-dd hh:mm:ss";

// A JSON string literal, escaped by Qt's own writer.
QByteArray jsonString(const QString& value) {
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}

QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

int number(const QJsonObject& o, const char* key) {
  bool ok = false;
  const int value = text(o, key).toInt(&ok);
  return ok ? value : 0;
}

QDateTime date(const QJsonObject& o, const char* key) {
  return QDateTime::fromString(text(o, key), QLatin1String(kDateFormat));
}

}  // namespace

QByteArray commandJson(const CommandMembers& members) {
  QByteArray json = "{";
  for (const auto& m : members) {
    if (json.size() > 1)
      json += ',';
    json += jsonString(m.first) + ':' + jsonString(m.second);
  }
  return json + '}';
}

QByteArray encodeCommand(const CommandMembers& members) {
  return commandJson(members).toBase64(QByteArray::Base64UrlEncoding);
}

std::optional<AuthAnswer> decodeAnswer(const QString& frame) {
  // Non-strict decoding skips characters outside the standard alphabet.
  const QByteArray json = QByteArray::fromBase64(QByteArray::fromPercentEncoding(frame.toLatin1()));
  const QJsonDocument doc = QJsonDocument::fromJson(json);
  if (!doc.isObject())
    return std::nullopt;
  const QJsonObject o = doc.object();
  AuthAnswer a;
  a.result = number(o, "result");
  a.reason = text(o, "reason");
  a.nickname = text(o, "nickname");
  a.name = text(o, "name");
  a.online = text(o, "online");
  a.startDate = date(o, "startdate");
  a.endDate = date(o, "enddate");
  a.info = text(o, "info");
  a.level = number(o, "lvl");
  const QJsonValue check = o.value(QLatin1String("check_unique"));
  a.checkUnique = check.isString() ? number(o, "check_unique") : kDefaultCheckUnique;
  return a;
}

QByteArray passwordDigest(const QByteArray& password) {
  return QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex();
}

}  // namespace orvex::rights
