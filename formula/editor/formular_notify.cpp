#include "formula/editor/formular_notify.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "bus/endpoint.h"

namespace FormularNotify {

namespace {

// A JSON string literal: for ordinary codes exactly the bytes of the text.
QByteArray jsonString(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}

QByteArray document(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

}  // namespace

QByteArray hello() { return QByteArrayLiteral("{\"type\":\"hello\"}"); }

QByteArray del(int set) { return "{\"type\":\"del\",\"set\":" + QByteArray::number(set) + "}"; }

QByteArray select(int set, const QString& key) {
  return "{\"type\":\"select\",\"set\":" + QByteArray::number(set) + ",\"key\":" + jsonString(key) +
         "}";
}

QByteArray created(int set, const QString& key) {
  return document({{"type", "new"}, {"set", set}, {"key", key}});
}

QByteArray modified(int set, const QString& key, const QString& oldKey) {
  return document(
      {{"type", "modify"}, {"set", set}, {"key", key}, {"old_key", oldKey}, {"old_set_idx", -1}});
}

bool send(LocalCommunication::EndPoint* endpoint, const QByteArray& payload) {
  return endpoint && endpoint->sendMessage("Global", "FormularNotify", payload);
}

}  // namespace FormularNotify
