#pragma once
// The JSON forms the program keeps and exchanges: any QVariant (with nested
// lists, maps and hashes) so that its integer types survive a round trip,
// stocks and stock lists, and view commands. Stateless free functions,
// reentrant; the stock readers look stocks up in the code list of the
// process's quote-analysis context (Orvex::GetStock).
//
// Variant JSON by type: Bool as true/false; Int, UInt, LongLong,
// ULongLong, Long, ULong and Float as {"__variant_type__": type id,
// "value": number}; Double as a plain number; QVariantMap and QVariantHash
// as an object tagged 8 or 28 holding one member per entry; QVariantList as
// an array; QString as a string; QStringList as an array of strings (read
// back as a QVariantList); Nullptr as null; any other type as the undefined
// value (left out of objects, null in arrays).
//
// A 64-bit integer whose magnitude exceeds 2^53 (a double holds every
// integer up to there exactly) is written with its "value" as decimal text
// instead, so stock keys and other 64-bit ids come back unchanged; readers
// take "value" as a number or as such a text.

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

#include "app/views/view_command.h"
#include "quote/comm/stock_code.h"
#include "quote/services/context/stock_json.h"

namespace Orvex {
class COrvexGlobal;
}

// The member that tags objects with their variant type.
constexpr char kVariantTypeKey[] = "__variant_type__";

QJsonValue BuildVariant(QVariant value);
QJsonObject BuildVariantNumber(QVariant value);
QJsonArray BuildVariantList(QList<QVariant> list);
QJsonObject BuildVariantMap(QMap<QString, QVariant> map);
QJsonObject BuildVariantHash(QHash<QString, QVariant> hash);

// Null gives a Nullptr variant, undefined the invalid variant; an object is
// read by its tag: 2 Int (a value that is not an int gives 0); 3, 4, 5, 32,
// 35 the tagged 64-bit kind (the number rounded half away from zero; UInt
// keeps the low 32 bits); 38 Float; 28 a hash; anything else (no tag
// included) a map of the other members.
QVariant ParseVariant(QJsonValue value);
QVariant ParseVariantList(QJsonArray array);
QVariant ParseVariantMap(QJsonObject object);
QVariant ParseVariantHash(QJsonObject object);

// {"setcode": market, "code": code text}; a null code gives "". The forms
// of stock records and lists are the quote library's (Orvex::BuildStock,
// Orvex::BuildStockArray in quote/services/context/stock_json.h).
QJsonObject BuildStock(short setcode, const char* code);

// The views' own reading (call it as ::ParseStock; the quote library's
// Orvex::ParseStock reads a missing "setcode" as -1): the code list's
// record of the stock the object names ("setcode", 0 when
// missing; "code"); the invalid stock when the market is -1, the code is
// empty or the code list does not know it. Returns `out`.
Orvex::tagCodeWithMultiNames& ParseStock(QJsonObject object, Orvex::tagCodeWithMultiNames& out);
// The same against `context`'s code list.
Orvex::tagCodeWithMultiNames& ParseStock(const Orvex::COrvexGlobal& context, QJsonObject object,
                                         Orvex::tagCodeWithMultiNames& out);
// One record per element, in order (non-objects read as the invalid stock).
QVector<Orvex::tagCodeWithMultiNames> ParseStockArray(QJsonArray array);
QVector<Orvex::tagCodeWithMultiNames> ParseStockArray(const Orvex::COrvexGlobal& context,
                                                      QJsonArray array);

// {"type", "param1", "param2", "param3", "param4"}.
QJsonObject BuildViewCommand(const Orvex::ViewCommand& command);
// Each field from the member of its name; a missing or non-integral member
// gives 0. Returns `out`.
Orvex::ViewCommand& ParseViewCommand(QJsonObject object, Orvex::ViewCommand& out);
Orvex::ViewCommand ParseViewCommand(const QJsonObject& object);

// The stock's name for the application's default locale: the traditional
// name in Chinese for Hong Kong, Macau, Singapore and Taiwan, the simplified
// one for other Chinese locales, the English name otherwise; the null
// string for the invalid stock.
QString GetStockNameByLocale(const Orvex::tagCodeWithMultiNames& stock);

namespace orvex::views {
// A JSON value read as an int: its value when it is an integral number in
// the int range, else `fallback`.
int jsonToInt(const QJsonValue& value, int fallback = 0);
}  // namespace orvex::views
