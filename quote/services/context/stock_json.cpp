/*
 * Converts stocks and analysis records to JSON and back, with small typed readers that replace
 * absent or mistyped values by defaults. Builders and parsers are tied together by their key
 * strings alone, so a key renamed on one side silently reads as a default on the other. Parsing a
 * stock of whatever type goes through the tagCodeWithMultiNames overload, which computes the key
 * and asks the code list; the other overloads copy the part they need from its result and then
 * read their own fields. Overloads without a context pass on the process's instance.
 */
#include "quote/services/context/stock_json.h"

#include <QJsonValue>
#include <QString>

#include <cstring>

#include "quote/services/context/orvex_context.h"

namespace Orvex {

namespace {

// Takes strings only: a JSON number is a double and cannot hold every 64-bit value, so it is
// refused and gives 0. Text that is not wholly a number, such as "12ab", or that overflows 64 bits
// also gives 0.
qint64 decimal64(const QJsonValue& value) {
  if (!value.isString())
    return 0;
  bool ok = false;
  const qint64 n = value.toString().toLongLong(&ok, 10);
  return ok ? n : 0;
}

// A number sent as a string, such as "1.5", is not converted and gives 0.
double number(const QJsonObject& object, const char* key) {
  return object.value(QLatin1String(key)).toDouble(0);
}

// Accepts whole numbers only: 3.0 gives 3, while 3.5 gives 0 instead of being rounded.
int integer(const QJsonObject& object, const char* key) {
  return object.value(QLatin1String(key)).toInt(0);
}

QString text(const QJsonObject& object, const char* key) {
  return object.value(QLatin1String(key)).toString();
}

// Looks the stock up in full, then assigns just the tagCodeWithNkey base of the entry. Entry must
// therefore derive from that type or be it. The entry's own fields are not touched here, so each
// caller has to set them afterwards.
template <typename Entry>
Entry& leadingStock(const COrvexGlobal& context, const QJsonObject& object, Entry& out) {
  tagCodeWithMultiNames found;
  ParseStock(context, object, found);
  static_cast<tagCodeWithNkey&>(out) = static_cast<const tagCodeWithNkey&>(found);
  return out;
}

// A 32-byte text field up to its first NUL or its end, as UTF-8.
QString field(const char (&text)[32]) { return QString::fromUtf8(text, int(qstrnlen(text, 32))); }

// The writing side of decimal64; the two have to agree on base 10.
QString decimal(qint64 v) { return QString::number(v); }

}  // namespace

QJsonObject BuildStock(const tagCode& stock) {
  return QJsonObject{{QLatin1String("setcode"), int(stock.setcode)},
                     {QLatin1String("code"), field(stock.code)}};
}

// The cast picks the tagCode overload; without it the call would resolve to this same function and
// recurse without end. The tagCodeWithMultiNames overload below needs its cast for the same
// reason.
QJsonObject BuildStock(const tagCodeWithNkey& stock) {
  return BuildStock(static_cast<const tagCode&>(stock));
}

QJsonObject BuildStock(const tagCodeWithMultiNames& stock) {
  return BuildStock(static_cast<const tagCode&>(stock));
}

QJsonObject BuildFullStock(const tagCodeWithMultiNames& stock) {
  QJsonObject object = BuildStock(stock);
  // ParseStock does not read this key back: it derives the key from "setcode" and "code" again.
  object.insert(QLatin1String("nkey"), double(stock.nkey));
  object.insert(QLatin1String("name"), field(stock.name));
  object.insert(QLatin1String("english_name"), field(stock.englishName));
  object.insert(QLatin1String("traditional_name"), field(stock.traditionalName));
  return object;
}

// The entry types written here hold the stock as a member, while the types ParseStock fills have
// it as a base. The two sides are different structs that share only the JSON keys.
QJsonObject BuildStock(const CXQNtagEx& entry) {
  QJsonObject object = BuildStock(entry.stock);
  object.insert(QLatin1String("days"), int(entry.days));
  object.insert(QLatin1String("fex"), entry.fex);
  return object;
}

QJsonObject BuildStock(const JHJJtagEx& entry) {
  QJsonObject object = BuildStock(entry.stock);
  object.insert(QLatin1String("fState"), entry.fState);
  // Written as a string because the reader accepts nothing else for this key.
  object.insert(QLatin1String("selecttime"), decimal(entry.selecttime));
  return object;
}

QJsonObject BuildStock(const ZTZYtagEx& entry) {
  QJsonObject object = BuildStock(entry.stock);
  object.insert(QLatin1String("selecttime"), decimal(entry.selecttime));
  object.insert(QLatin1String("selectprice"), entry.selectprice);
  object.insert(QLatin1String("selectzaf"), entry.selectzaf);
  // This record uses "fivezaf" where StrategyPool_list uses "fivedayszaf"; an object read as the
  // other type gets 0 for that field.
  object.insert(QLatin1String("fivezaf"), entry.fivezaf);
  return object;
}

QJsonObject BuildStock(const StrategyPool_list& entry) {
  QJsonObject object = BuildStock(entry.stock);
  object.insert(QLatin1String("selecttime"), decimal(entry.selecttime));
  object.insert(QLatin1String("selectprice"), entry.selectprice);
  object.insert(QLatin1String("selectzaf"), entry.selectzaf);
  object.insert(QLatin1String("fivedayszaf"), entry.fivedayszaf);
  return object;
}

// "zf" and "zef" are text while the similarly named "zefv" and "zeff" are numbers. ParseTJStock
// reads them with the same split, so a change of type has to be made in both.
QJsonObject BuildTJStock(const TJStock& s) {
  return QJsonObject{
      {QLatin1String("name"), s.name},     {QLatin1String("pre_close"), s.pre_close},
      {QLatin1String("open"), s.open},     {QLatin1String("high"), s.high},
      {QLatin1String("low"), s.low},       {QLatin1String("close"), s.close},
      {QLatin1String("vol"), s.vol},       {QLatin1String("amount"), s.amount},
      {QLatin1String("average"), s.average}, {QLatin1String("zf"), s.zf},
      {QLatin1String("zdv"), s.zdv},       {QLatin1String("zdf"), s.zdf},
      {QLatin1String("zef"), s.zef},       {QLatin1String("zefv"), s.zefv},
      {QLatin1String("zeff"), s.zeff},     {QLatin1String("hsl"), s.hsl},
      {QLatin1String("even"), int(s.even)}, {QLatin1String("sun"), int(s.sun)},
      {QLatin1String("shade"), int(s.shade)}, {QLatin1String("inc"), int(s.inc)},
      {QLatin1String("dec"), int(s.dec)},  {QLatin1String("eq"), int(s.eq)}};
}

QJsonObject BuildTJInfo(const TJInfo& info) {
  // The map becomes an array of key and value pairs, with each 64-bit key kept as an exact decimal
  // string.
  QJsonArray map;
  for (auto it = info.stocks.constBegin(); it != info.stocks.constEnd(); ++it) {
    map.append(QJsonObject{{QLatin1String("key"), decimal(it.key())},
                           {QLatin1String("value"), BuildTJStock(it.value())}});
  }
  // ParseTJInfo reads the dates in the same Qt::TextDate form. An invalid date is written as an
  // empty string and comes back invalid.
  return QJsonObject{{QLatin1String("name"), info.name},
                     {QLatin1String("start"), info.start.toString(Qt::TextDate)},
                     {QLatin1String("end"), info.end.toString(Qt::TextDate)},
                     {QLatin1String("tjmap"), map}};
}

// The two stocks are nested as plain setcode and code objects, which ParseSKMatchData resolves
// against the code list again.
QJsonObject BuildSKMatchData(const SKMatchData& m) {
  return QJsonObject{{QLatin1String("code"), BuildStock(m.code)},
                     {QLatin1String("match_code"), BuildStock(m.match_code)},
                     {QLatin1String("match_start"), int(m.match_start)},
                     {QLatin1String("match_end"), int(m.match_end)},
                     {QLatin1String("match"), m.match},
                     {QLatin1String("start"), int(m.start)},
                     {QLatin1String("end"), int(m.end)},
                     {QLatin1String("origin_start"), int(m.origin_start)},
                     {QLatin1String("origin_end"), int(m.origin_end)},
                     {QLatin1String("rate"), m.rate},
                     {QLatin1String("zaf"), m.zaf}};
}

QJsonArray BuildSKForeData(const SKForeData& forecast) {
  QJsonArray rows;
  for (const auto& row : forecast.data) {
    QJsonArray values;
    for (double v : row)
      values.append(v);
    rows.append(values);
  }
  return rows;
}

// The lookup that the other stock overloads end in. Whatever else the object carries, such as
// names or a key, is ignored in favour of the code list's record.
tagCodeWithMultiNames& ParseStock(const COrvexGlobal& context, QJsonObject object,
                                  tagCodeWithMultiNames& out) {
  // The default of -1 keeps a missing market apart from market 0, which is a real one.
  const short setcode = short(object.value(QLatin1String("setcode")).toInt(-1));
  const QByteArray code = text(object, "code").toUtf8();
  const qint64 key = GetNKey(setcode, code.constData());
  // Key 0 counts as "no key" and skips the lookup. On either failure the whole record is replaced
  // by the invalid stock, so nothing of the caller's earlier value remains in out.
  if (key == 0 || !context.quoteLink().GetStock(key, out))
    out = context.invalidStock();
  return out;
}

tagCode& ParseStock(const COrvexGlobal& context, QJsonObject object, tagCode& out) {
  // The type of this local selects the full lookup overload; passing out itself would call this
  // function again. Market and code are then copied from the result.
  tagCodeWithMultiNames found;
  ParseStock(context, object, found);
  out = static_cast<const tagCode&>(found);
  return out;
}

tagCodeWithNkey& ParseStock(const COrvexGlobal& context, QJsonObject object, tagCodeWithNkey& out) {
  return leadingStock(context, object, out);
}

// The stock has to be filled first and the own fields after it, as in the other entry parsers
// below. An unknown stock does not stop the parse: the entry keeps its own values beside the
// invalid stock.
CXQNtagExnKey& ParseStock(const COrvexGlobal& context, QJsonObject object, CXQNtagExnKey& out) {
  leadingStock(context, object, out);
  out.days = integer(object, "days");
  out.fex = number(object, "fex");
  return out;
}

JHJJtagExnKey& ParseStock(const COrvexGlobal& context, QJsonObject object, JHJJtagExnKey& out) {
  leadingStock(context, object, out);
  // Goes through decimal64 and not number, to match the string that BuildStock writes.
  out.selecttime = decimal64(object.value(QLatin1String("selecttime")));
  out.fState = number(object, "fState");
  return out;
}

ZTZYtagExnKey& ParseStock(const COrvexGlobal& context, QJsonObject object, ZTZYtagExnKey& out) {
  leadingStock(context, object, out);
  out.selecttime = decimal64(object.value(QLatin1String("selecttime")));
  out.selectprice = number(object, "selectprice");
  out.selectzaf = number(object, "selectzaf");
  out.fivezaf = number(object, "fivezaf");
  return out;
}

StrategyPool_listnKey& ParseStock(const COrvexGlobal& context, QJsonObject object,
                                  StrategyPool_listnKey& out) {
  leadingStock(context, object, out);
  out.selecttime = decimal64(object.value(QLatin1String("selecttime")));
  out.selectprice = number(object, "selectprice");
  out.selectzaf = number(object, "selectzaf");
  out.fivedayszaf = number(object, "fivedayszaf");
  return out;
}

// For these forwarding overloads the type of out decides which parser runs, so callers have to
// pass the exact record type they want filled.
tagCodeWithMultiNames& ParseStock(QJsonObject object, tagCodeWithMultiNames& out) {
  return ParseStock(COrvexGlobal::Instance(), object, out);
}
tagCode& ParseStock(QJsonObject object, tagCode& out) {
  return ParseStock(COrvexGlobal::Instance(), object, out);
}
tagCodeWithNkey& ParseStock(QJsonObject object, tagCodeWithNkey& out) {
  return ParseStock(COrvexGlobal::Instance(), object, out);
}
CXQNtagExnKey& ParseStock(QJsonObject object, CXQNtagExnKey& out) {
  return ParseStock(COrvexGlobal::Instance(), object, out);
}
JHJJtagExnKey& ParseStock(QJsonObject object, JHJJtagExnKey& out) {
  return ParseStock(COrvexGlobal::Instance(), object, out);
}
ZTZYtagExnKey& ParseStock(QJsonObject object, ZTZYtagExnKey& out) {
  return ParseStock(COrvexGlobal::Instance(), object, out);
}
StrategyPool_listnKey& ParseStock(QJsonObject object, StrategyPool_listnKey& out) {
  return ParseStock(COrvexGlobal::Instance(), object, out);
}

// Assigns a value for each key BuildTJStock writes, even when the key is missing. ParseTJInfo
// depends on this when it parses many entries into one object.
TJStock& ParseTJStock(QJsonObject object, TJStock& out) {
  out.name = text(object, "name");
  out.pre_close = number(object, "pre_close");
  out.open = number(object, "open");
  out.high = number(object, "high");
  out.low = number(object, "low");
  out.close = number(object, "close");
  out.vol = number(object, "vol");
  out.amount = number(object, "amount");
  out.average = number(object, "average");
  out.zf = text(object, "zf");
  out.zdv = number(object, "zdv");
  out.zdf = number(object, "zdf");
  out.zef = text(object, "zef");
  out.zefv = number(object, "zefv");
  out.zeff = number(object, "zeff");
  out.hsl = number(object, "hsl");
  out.even = integer(object, "even");
  out.sun = integer(object, "sun");
  out.shade = integer(object, "shade");
  out.inc = integer(object, "inc");
  out.dec = integer(object, "dec");
  out.eq = integer(object, "eq");
  return out;
}

TJInfo& ParseTJInfo(QJsonObject object, TJInfo& out) {
  out.name = text(object, "name");
  out.start = QDate::fromString(text(object, "start"), Qt::TextDate);
  out.end = QDate::fromString(text(object, "end"), Qt::TextDate);
  // One scratch record serves all entries. That works because ParseTJStock overwrites the fields
  // each time and insert stores a copy.
  TJStock working;
  for (const QJsonValue entry : object.value(QLatin1String("tjmap")).toArray()) {
    const QJsonObject pair = entry.toObject();
    // An entry that is no object, or whose key is not a decimal string, gets key 0 and is stored
    // there, not skipped.
    const qint64 key = decimal64(pair.value(QLatin1String("key")));
    // insert replaces the record under an existing key. The map is not cleared beforehand, so a
    // caller who wants just the sent entries has to pass in an empty one.
    out.stocks.insert(key, ParseTJStock(pair.value(QLatin1String("value")).toObject(), working));
  }
  return out;
}

SKMatchData& ParseSKMatchData(const COrvexGlobal& context, QJsonObject object, SKMatchData& out) {
  // A missing or mistyped "code" becomes an empty object, which goes through the same lookup with
  // market -1 and an empty code.
  ParseStock(context, object.value(QLatin1String("code")).toObject(), out.code);
  ParseStock(context, object.value(QLatin1String("match_code")).toObject(), out.match_code);
  out.match_start = integer(object, "match_start");
  out.match_end = integer(object, "match_end");
  out.match = number(object, "match");
  out.start = integer(object, "start");
  out.end = integer(object, "end");
  out.origin_start = integer(object, "origin_start");
  out.origin_end = integer(object, "origin_end");
  out.rate = number(object, "rate");
  out.zaf = number(object, "zaf");
  return out;
}

SKMatchData& ParseSKMatchData(QJsonObject object, SKMatchData& out) {
  return ParseSKMatchData(COrvexGlobal::Instance(), object, out);
}

SKForeData& ParseSKForeData(QJsonArray array, SKForeData& out) {
  // Zeroing first gives short or missing rows a defined value. It also requires SKForeData to stay
  // a plain struct that may be filled bytewise.
  std::memset(&out, 0, sizeof out);
  // The limits 3 and 15 are the array's bounds and cut off longer input. For [[1, 2]] the first
  // two cells of row 0 become 1 and 2 and the other 43 stay 0; a row that is no array counts as
  // empty.
  for (int row = 0; row < 3 && row < array.size(); ++row) {
    const QJsonArray values = array.at(row).toArray();
    for (int col = 0; col < 15 && col < values.size(); ++col)
      out.data[row][col] = values.at(col).toDouble(0);
  }
  return out;
}

}  // namespace Orvex
