#pragma once
// JSON forms of panel attributes: lists of {"key": attribute id, "value":
// its value} and fonts. The id's range fixes the kind of value (see
// quote/facade/host/panel_types.h). Stateless, any thread.

#include <quote/facade/host/panel_types.h>
#include <quote/orvex_global.h>

#include <QFont>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace Orvex {

// {"key": id, "value": value}.
ORVEX_EXPORT QJsonObject BuildPanelAttibute(PanelAttibute id, QJsonValue value);
// One object per entry, in the hash's iteration order.
ORVEX_EXPORT QJsonArray BuildPanelAttibutes(QHash<PanelAttibute, QJsonValue> attributes);
// Each element read as an object: "key" (an integral number, else 0) to
// "value" (undefined when missing); a later element of the same id wins.
ORVEX_EXPORT QHash<PanelAttibute, QJsonValue> ParsePanelAttibutes(QJsonArray array);

// {"family", "size" (points), "weight" (Qt's scale), "italic" (any style
// but normal)}.
ORVEX_EXPORT QJsonObject BuildFont(QFont font);
// Qt's font constructor of those four, with "", 0, 0 and false for missing
// keys.
ORVEX_EXPORT QFont ParseFont(QJsonObject object);

}  // namespace Orvex
