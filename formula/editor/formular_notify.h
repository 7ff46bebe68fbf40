#pragma once
// The payloads the editor publishes on group "Global", topic
// "FormularNotify". Every text is written as a JSON string, escaped, so a
// code or group name holding quotes or backslashes stays one field.

#include <QByteArray>
#include <QString>

namespace LocalCommunication {
class EndPoint;
}

namespace FormularNotify {

QByteArray hello();
QByteArray del(int set);
QByteArray select(int set, const QString& key);
QByteArray created(int set, const QString& key);
QByteArray modified(int set, const QString& key, const QString& oldKey);

// Sends a payload through the endpoint; false without one.
bool send(LocalCommunication::EndPoint* endpoint, const QByteArray& payload);

}  // namespace FormularNotify
