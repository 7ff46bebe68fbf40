/*
 * Filters bus messages for a panel by topic, JSON form and sender, giving an empty object at the
 * first check that fails.
 */
#include "quote/panels/base/listed_message.h"

#include <QJsonDocument>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "quote/panels/base/base_panel.h"

namespace Orvex {

QJsonObject listedInnerMessage(const CBasePanel& panel, const QByteArray& topic, const QByteArray& message) {
  // Without the first test, a panel with no inner group would accept an empty topic.
  if (panel.innerGroup().isEmpty() || topic != panel.innerGroup())
    return {};
  const QJsonDocument document = QJsonDocument::fromJson(message);
  if (!document.isObject())
    return {};
  const QJsonObject object = document.object();
  // An unset property yields an empty list, which matches no sender; a message without a sender is
  // looked up as an empty name.
  const QStringList listened = panel.host()->property("__event__").toStringList();
  if (!listened.contains(object.value(QStringLiteral("sender")).toString(), Qt::CaseSensitive))
    return {};
  return object;
}

}  // namespace Orvex
