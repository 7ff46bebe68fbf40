/*
 * Turns Qt variants, stocks and view commands into JSON and back. BuildVariant() dispatches on the
 * value's type and recurses through lists, maps and hashes; ParseVariant() reverses this with the
 * type tag that parseTagged() reads from an object. Booleans, doubles, strings and lists are
 * written plainly, while other numbers, maps and hashes carry their QMetaType number as a tag.
 * Stocks and view commands are untagged objects with fixed member names, their integers read
 * through jsonToInt().
 */
#include "app/views/json_codec.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>

#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"

namespace orvex::views {

// A number counts only if it is whole and fits an int: 2.5 is cut to 2, differs from the original
// and gives `fallback`.
int jsonToInt(const QJsonValue& value, int fallback) {
  if (!value.isDouble()) return fallback;
  const double d = value.toDouble();
  // Written as a negated range test so that NaN fails too, and placed before the cast, which is
  // undefined for values out of range.
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()))
    return fallback;
  const int i = static_cast<int>(d);
  return i == d ? i : fallback;
}

}  // namespace orvex::views

using orvex::views::jsonToInt;

namespace {

constexpr qint64 kExactDoubleLimit = qint64(1) << 53;  // every integer up to it fits a double
// Powers of two are exact as doubles; the largest 64-bit integers just below them are not and
// would round up to these values.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// long is 8 bytes on 64-bit Linux but 4 on Windows, so its width is tested as well as its type.
bool isUnsigned64(int type) {
  return type == QMetaType::ULongLong || (type == QMetaType::ULong && sizeof(unsigned long) == 8);
}
bool isSigned64(int type) {
  return type == QMetaType::LongLong || (type == QMetaType::Long && sizeof(long) == 8);
}

// The "value" of a tagged 64-bit kind: a number, or the decimal text used
// beyond 2^53.
QJsonValue wideValue(const QVariant& value, int type) {
  // 2^53 + 1, or 9007199254740993, would become 9007199254740992 as a double, so it is written as
  // text. UInt, Int and Float fit a double exactly and fall through to the last line.
  if (isUnsigned64(type)) {
    const quint64 v = value.toULongLong();
    if (v > quint64(kExactDoubleLimit)) return QString::number(v);
  } else if (isSigned64(type)) {
    const qint64 v = value.toLongLong();
    if (v > kExactDoubleLimit || v < -kExactDoubleLimit) return QString::number(v);
  }
  return value.toDouble();
}

// A number rounded half away from zero into a signed 64-bit integer;
// out-of-range values saturate, NaN gives 0.
qint64 roundToInt64(double d) {
  if (std::isnan(d)) return 0;
  d = std::round(d);
  // `>=` here but `<` below, because 2^63 is one past the largest qint64 while -2^63 is the
  // smallest and still fits.
  if (d >= kTwoTo63) return std::numeric_limits<qint64>::max();
  if (d < -kTwoTo63) return std::numeric_limits<qint64>::min();
  return static_cast<qint64>(d);
}

// The 64 bits of a tagged UInt, LongLong, ULongLong, Long or ULong "value"
// (a number, or decimal text; text that is no such number gives 0).
quint64 wideBits(const QJsonValue& v, int type) {
  bool ok = false;
  // Unsigned text is parsed on its own because "18446744073709551615" is too large for
  // toLongLong().
  if (v.isString() && isUnsigned64(type)) {
    const quint64 u = v.toString().toULongLong(&ok);
    return ok ? u : 0;
  }
  if (v.isString()) {
    const qint64 s = v.toString().toLongLong(&ok);
    return ok ? quint64(s) : 0;
  }
  const double d = v.toDouble(0);
  // Values from 2^63 up to 2^64 fit a quint64 but would saturate in roundToInt64(), so they are
  // cast directly.
  if (isUnsigned64(type) && d >= kTwoTo63 && d < kTwoTo64) return quint64(d);
  return quint64(roundToInt64(d));
}

// Gives the variant exactly the type its tag names, so that a value keeps its type through a round
// trip.
QVariant parseWide(const QJsonValue& v, int type) {
  const quint64 u = wideBits(v, type);
  switch (type) {
    case QMetaType::UInt: return QVariant::fromValue(quint32(u));
    case QMetaType::LongLong: return QVariant::fromValue(qint64(u));
    case QMetaType::ULongLong: return QVariant::fromValue(quint64(u));
    case QMetaType::Long: return QVariant::fromValue(long(u));
    default: return QVariant::fromValue(static_cast<unsigned long>(u));
  }
}

// A map or hash as an object tagged with its type, one member per entry.
template <class Entries>
QJsonObject buildTagged(int type, const Entries& entries) {
  QJsonObject object;
  object.insert(kVariantTypeKey, type);
  // A value of a type BuildVariant() does not support comes back Undefined, and inserting
  // Undefined into a QJsonObject leaves that key out.
  for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
    object.insert(it.key(), BuildVariant(it.value()));
  return object;
}

// The members other than the tag, read back into a map or hash.
template <class Entries>
Entries parseUntagged(const QJsonObject& object) {
  Entries entries;
  for (auto it = object.constBegin(); it != object.constEnd(); ++it)
    if (it.key() != QLatin1String(kVariantTypeKey)) entries.insert(it.key(), ParseVariant(it.value()));
  return entries;
}

QVariant parseTagged(const QJsonObject& object) {
  // A missing or non-integer tag reads as 0 and falls to the default case, so an ordinary JSON
  // object becomes a QVariantMap.
  const int type = jsonToInt(object.value(kVariantTypeKey), 0);
  const QJsonValue value = object.value("value");
  switch (type) {
    case QMetaType::Int: return QVariant(jsonToInt(value, 0));
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: return parseWide(value, type);
    case QMetaType::Float: return QVariant(float(value.toDouble(0)));
    case QMetaType::QVariantHash: return ParseVariantHash(object);
    default: return ParseVariantMap(object);
  }
}

}  // namespace

QJsonValue BuildVariant(QVariant value) {
  switch (value.userType()) {
    case QMetaType::Bool: return value.toBool();
    // These kinds are tagged because ParseVariant() reads a bare JSON number as a double, which
    // would lose the integer or float type.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Float: return BuildVariantNumber(value);
    case QMetaType::Double: return value.toDouble();
    case QMetaType::QVariantMap: return BuildVariantMap(value.toMap());
    case QMetaType::QVariantList: return BuildVariantList(value.toList());
    case QMetaType::QString: return value.toString();
    // Carries no tag, so it comes back as a QVariantList of strings.
    case QMetaType::QStringList: return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QVariantHash: return BuildVariantHash(value.toHash());
    case QMetaType::Nullptr: return QJsonValue(QJsonValue::Null);
    default: return QJsonValue(QJsonValue::Undefined);
  }
}

QJsonObject BuildVariantNumber(QVariant value) {
  const int type = value.userType();
  QJsonObject object;
  object.insert(kVariantTypeKey, type);
  object.insert("value", wideValue(value, type));
  return object;
}

QJsonArray BuildVariantList(QList<QVariant> list) {
  QJsonArray array;
  for (const QVariant& v : list) array.append(BuildVariant(v));
  return array;
}

QJsonObject BuildVariantMap(QMap<QString, QVariant> map) {
  return buildTagged(QMetaType::QVariantMap, map);
}

QJsonObject BuildVariantHash(QHash<QString, QVariant> hash) {
  return buildTagged(QMetaType::QVariantHash, hash);
}

QVariant ParseVariant(QJsonValue value) {
  switch (value.type()) {
    case QJsonValue::Null: return QVariant::fromValue(nullptr);
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: return ParseVariantList(value.toArray());
    case QJsonValue::Object: return parseTagged(value.toObject());
    default: return QVariant();
  }
}

QVariant ParseVariantList(QJsonArray array) {
  QVariantList list;
  list.reserve(array.size());
  for (const QJsonValue& v : array) list.append(ParseVariant(v));
  return list;
}

QVariant ParseVariantMap(QJsonObject object) { return parseUntagged<QVariantMap>(object); }

QVariant ParseVariantHash(QJsonObject object) { return parseUntagged<QVariantHash>(object); }

QJsonObject BuildStock(short setcode, const char* code) {
  QJsonObject object;
  object.insert("setcode", int(setcode));
  object.insert("code", code ? QString::fromUtf8(code) : QString(""));
  return object;
}

Orvex::tagCodeWithMultiNames& ParseStock(QJsonObject object, Orvex::tagCodeWithMultiNames& out) {
  return ::ParseStock(Orvex::COrvexGlobal::Instance(), object, out);
}

Orvex::tagCodeWithMultiNames& ParseStock(const Orvex::COrvexGlobal& context, QJsonObject object,
                                         Orvex::tagCodeWithMultiNames& out) {
  const short setcode = short(jsonToInt(object.value("setcode"), 0));
  // Held in a local so that the pointer given to GetStock() stays valid for the whole call; a
  // missing code becomes an empty string.
  const QByteArray code = object.value("code").toString().toUtf8();
  Orvex::GetStock(context, setcode, code.constData(), out);
  return out;
}

QVector<Orvex::tagCodeWithMultiNames> ParseStockArray(QJsonArray array) {
  return ::ParseStockArray(Orvex::COrvexGlobal::Instance(), array);
}

QVector<Orvex::tagCodeWithMultiNames> ParseStockArray(const Orvex::COrvexGlobal& context,
                                                      QJsonArray array) {
  // One result per element, in the same order; an element that is not an object is looked up as
  // setcode 0 with an empty code.
  QVector<Orvex::tagCodeWithMultiNames> stocks(array.size());
  for (int i = 0; i < array.size(); ++i) ::ParseStock(context, array.at(i).toObject(), stocks[i]);
  return stocks;
}

QJsonObject BuildViewCommand(const Orvex::ViewCommand& command) {
  QJsonObject object;
  object.insert("type", command.type);
  object.insert("param1", command.param1);
  object.insert("param2", command.param2);
  object.insert("param3", command.param3);
  object.insert("param4", command.param4);
  return object;
}

// Overwrites all five fields: a missing or non-whole member takes jsonToInt()'s default instead of
// leaving what `out` held.
Orvex::ViewCommand& ParseViewCommand(QJsonObject object, Orvex::ViewCommand& out) {
  out.type = jsonToInt(object.value("type"));
  out.param1 = jsonToInt(object.value("param1"));
  out.param2 = jsonToInt(object.value("param2"));
  out.param3 = jsonToInt(object.value("param3"));
  out.param4 = jsonToInt(object.value("param4"));
  return out;
}

Orvex::ViewCommand ParseViewCommand(const QJsonObject& object) {
  Orvex::ViewCommand command;
  // The call returns a reference to the local, which is copied into the return value before the
  // local ends.
  return ParseViewCommand(object, command);
}

// A default-constructed QLocale is the application's default locale, so the choice of name follows
// QLocale::setDefault().
QString GetStockNameByLocale(const Orvex::tagCodeWithMultiNames& stock) {
  return Orvex::GetStockNameByLocale(stock, QLocale());
}
