#pragma once
// A message of a panel's inner group from a sender its host lists under
// "__event__" (the layout's event attribute).

#include <QByteArray>
#include <QJsonObject>

namespace Orvex {

class CBasePanel;

// The message as a JSON object when it came on the panel's inner group
// from a listed sender; an empty object for anything else.
QJsonObject listedInnerMessage(const CBasePanel& panel, const QByteArray& topic, const QByteArray& message);

}  // namespace Orvex
