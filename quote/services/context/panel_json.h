#pragma once
// JSON forms of panel attribute values that are not stocks.

#include <quote/orvex_global.h>

#include <QFont>
#include <QJsonObject>

namespace Orvex {

// {"family", "size" (points), "weight" (Qt's scale), "italic"}: Qt's font
// constructor of those four, with "", 0, 0 and false for missing keys.
ORVEX_EXPORT QFont ParseFont(QJsonObject object);

}  // namespace Orvex
