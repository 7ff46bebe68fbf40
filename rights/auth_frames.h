#pragma once
// The rights service's frames. Commands go out as URL-safe Base64 (padding
// kept) of a JSON object whose values are all strings, members in the given
// order; answers come as standard Base64 of a JSON object, possibly
// percent-encoded, and every member is read as a string.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace orvex::rights {

using CommandMembers = QList<QPair<QString, QString>>;

// Compact JSON text of a command, members in list order.
QByteArray commandJson(const CommandMembers& members);
// The text of the frame that carries the command.
QByteArray encodeCommand(const CommandMembers& members);

// The members of an answer that the client uses. A missing or non-string
// member reads as empty text, 0 or an invalid date; checkUnique reads as 60
// when missing or not a string.
struct AuthAnswer {
  int result = 0;
  QString reason;
  QString nickname;
  QString name;
  QString online;
  QDateTime startDate;
  QDateTime endDate;
  QString info;
  int level = 0;
  int checkUnique = 60;
};

// Nothing when the decoded text is not a JSON object.
std::optional<AuthAnswer> decodeAnswer(const QString& frame);

// Lower-case hexadecimal MD5 of the bytes, the form the service expects.
QByteArray passwordDigest(const QByteArray& password);

}  // namespace orvex::rights
