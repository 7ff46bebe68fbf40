#pragma once
// The market table: short codes ("SZ", "SH", ...) and display names by
// market id 0 to 24 (ids 21 to 24 are empty), as web queries and text
// answers name markets; and the line splitter of such answers. The table is
// constant; any thread.

#include <quote/orvex_global.h>

#include <QByteArray>
#include <QString>
#include <QVector>

namespace Orvex {

constexpr int kMarketCount = 25;

// The short code of a market id; empty outside 0 to 24.
ORVEX_EXPORT QString GetSetStr(int setcode);
// The display name (translated); the name of id 0 outside 0 to 24.
ORVEX_EXPORT QString GetSetStr2(int setcode);
// The market whose short code begins `text` (ignoring case, first in table
// order, so "LDJ0..." is id 9 with the rest "0..."): its id, with the rest
// of the text in `code`. -1 and `code` untouched when none matches.
ORVEX_EXPORT int GetSetByStr(const QString& text, QString& code);

// The pieces of `data` that end at a separator, in order (empty pieces
// included; the text after the last separator is dropped). An empty data
// or separator gives none. The last argument has no effect.
ORVEX_EXPORT void GetDataArray(const QByteArray& data, const QByteArray& separator,
                               QVector<QByteArray>& out, bool = false);

}  // namespace Orvex
