#pragma once
// The JSON forms of stocks and the analysis records that panels and modules
// exchange (attribute values, bus messages), built and read. Builders write
// a record's text fields up to their first NUL (or all 32 bytes) as UTF-8;
// "selecttime" and 64-bit map keys travel as decimal strings. A stock object
// {"setcode", "code"} is never taken as sent: it is looked up again in the
// code list, so a parsed stock is one the code list knows or the invalid
// stock. Missing keys and values of the wrong JSON type give defaults (-1
// for "setcode", 0, empty, invalid dates); nothing fails.
//
// Each parser reads the process's context (COrvexGlobal::Instance); the
// overload with a context first reads that one. They fill every field of
// `out` and return it. No state; any thread.

#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>
#include <quote/services/context/analysis_records.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QVector>

namespace Orvex {

class COrvexGlobal;

// {"setcode", "code"}; neither key nor names are written.
ORVEX_EXPORT QJsonObject BuildStock(const tagCode& stock);
ORVEX_EXPORT QJsonObject BuildStock(const tagCodeWithNkey& stock);
ORVEX_EXPORT QJsonObject BuildStock(const tagCodeWithMultiNames& stock);
// The stock object plus "nkey" (a JSON number) and the three names.
ORVEX_EXPORT QJsonObject BuildFullStock(const tagCodeWithMultiNames& stock);
// List entries: the stock object plus the record's own keys.
ORVEX_EXPORT QJsonObject BuildStock(const CXQNtagEx& entry);
ORVEX_EXPORT QJsonObject BuildStock(const JHJJtagEx& entry);
ORVEX_EXPORT QJsonObject BuildStock(const ZTZYtagEx& entry);
ORVEX_EXPORT QJsonObject BuildStock(const StrategyPool_list& entry);

// One BuildStock object per element, in order.
template <typename T>
QJsonArray BuildStockArray(const QVector<T>& items) {
  QJsonArray array;
  for (const T& item : items)
    array.append(BuildStock(item));
  return array;
}

ORVEX_EXPORT QJsonObject BuildTJStock(const TJStock& stock);
// "tjmap" in ascending key order; dates in Qt's text form.
ORVEX_EXPORT QJsonObject BuildTJInfo(const TJInfo& info);
ORVEX_EXPORT QJsonObject BuildSKMatchData(const SKMatchData& match);
// Always 3 arrays of 15 numbers.
ORVEX_EXPORT QJsonArray BuildSKForeData(const SKForeData& forecast);

// Stocks: "setcode" (an integral number, else -1) and "code"; the code
// list's record of their key, or the invalid stock.
ORVEX_EXPORT tagCodeWithMultiNames& ParseStock(QJsonObject object, tagCodeWithMultiNames& out);
ORVEX_EXPORT tagCodeWithMultiNames& ParseStock(const COrvexGlobal& context, QJsonObject object,
                                               tagCodeWithMultiNames& out);
ORVEX_EXPORT tagCode& ParseStock(QJsonObject object, tagCode& out);
ORVEX_EXPORT tagCode& ParseStock(const COrvexGlobal& context, QJsonObject object, tagCode& out);
ORVEX_EXPORT tagCodeWithNkey& ParseStock(QJsonObject object, tagCodeWithNkey& out);
ORVEX_EXPORT tagCodeWithNkey& ParseStock(const COrvexGlobal& context, QJsonObject object,
                                         tagCodeWithNkey& out);

// List entries: the stock as above, then their own keys ("selecttime" is a
// string of decimal digits; 0 when it is anything else).
ORVEX_EXPORT CXQNtagExnKey& ParseStock(QJsonObject object, CXQNtagExnKey& out);
ORVEX_EXPORT CXQNtagExnKey& ParseStock(const COrvexGlobal& context, QJsonObject object,
                                       CXQNtagExnKey& out);
ORVEX_EXPORT JHJJtagExnKey& ParseStock(QJsonObject object, JHJJtagExnKey& out);
ORVEX_EXPORT JHJJtagExnKey& ParseStock(const COrvexGlobal& context, QJsonObject object,
                                       JHJJtagExnKey& out);
ORVEX_EXPORT ZTZYtagExnKey& ParseStock(QJsonObject object, ZTZYtagExnKey& out);
ORVEX_EXPORT ZTZYtagExnKey& ParseStock(const COrvexGlobal& context, QJsonObject object,
                                       ZTZYtagExnKey& out);
ORVEX_EXPORT StrategyPool_listnKey& ParseStock(QJsonObject object, StrategyPool_listnKey& out);
ORVEX_EXPORT StrategyPool_listnKey& ParseStock(const COrvexGlobal& context, QJsonObject object,
                                               StrategyPool_listnKey& out);

// Interval statistics. ParseTJInfo sets the map entries the "tjmap" array
// names (a later entry of the same key wins) and keeps the others.
ORVEX_EXPORT TJStock& ParseTJStock(QJsonObject object, TJStock& out);
ORVEX_EXPORT TJInfo& ParseTJInfo(QJsonObject object, TJInfo& out);

// A similar-K match ("code" and "match_code" are looked up as stocks) and
// a forecast (zeroed, then the first 3 rows of up to 15 numbers).
ORVEX_EXPORT SKMatchData& ParseSKMatchData(QJsonObject object, SKMatchData& out);
ORVEX_EXPORT SKMatchData& ParseSKMatchData(const COrvexGlobal& context, QJsonObject object,
                                           SKMatchData& out);
ORVEX_EXPORT SKForeData& ParseSKForeData(QJsonArray array, SKForeData& out);

}  // namespace Orvex
