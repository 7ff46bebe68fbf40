#pragma once
// The compact quote message the context relays to modules that subscribed
// a stock ("cmd": "QuoteChanged"): prices as fixed-point strings with the
// stock's price decimals, volumes as whole numbers, the ten bid and ask
// levels, and "zaf", the percent change with two decimals and "%" ("--"
// when the previous close is zero). Stateless; reads the context's code
// list for the decimals (2 for an unknown stock); any thread.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QJsonObject>
#include <QString>

namespace Orvex {

class COrvexGlobal;

ORVEX_EXPORT QJsonObject BuildQuote(const CurrStockDataEx& quote, const tagCodeWithNkey& stock);
ORVEX_EXPORT QJsonObject BuildQuote(const COrvexGlobal& context, const CurrStockDataEx& quote,
                                    const tagCodeWithNkey& stock);
// The percent change of a snapshot against its previous close: with no last
// price the previous close itself on markets 0, 1 and 12, else the previous
// settlement.
ORVEX_EXPORT QString QuoteChangeText(const CurrStockDataEx& quote, short setcode);

}  // namespace Orvex
