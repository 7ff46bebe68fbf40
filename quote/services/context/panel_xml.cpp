/*
 * Maps panel attributes and typed variants to attributes of an XML element and back. For a panel
 * attribute the id alone selects a kind, and reader and writer both switch on it, so they must
 * agree on the attribute names of each kind. A variant carries its Qt type number instead, which
 * chooses the text conversion. Readers can fail, while the panel writer puts defaults in place of
 * unfitting JSON.
 */
#include "quote/services/context/panel_xml.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QVector>

#include <cstdlib>
#include <cstring>

#include "quote/facade/xml_io.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"

namespace Orvex {

namespace {

using xmlio::hasText;
using xmlio::readBool;
using xmlio::readInt;

enum class Kind { None, Colour, Font, Flag, Number, Text, Stock, StockList, Formula };

// Ids that match no test have no XML form. 6002 lies between two stock kinds yet ends as None: its
// key is written alone, and reading it leaves the value untouched.
Kind kindOf(PanelAttibute id) {
  if (id == 1000 || id == 1001)
    return Kind::Colour;
  if (id == 2000 || id == 2001)
    return Kind::Font;
  if (id >= 3000 && id <= 3018)
    return Kind::Flag;
  if (id >= 4000 && id <= 4035)
    return Kind::Number;
  if (id >= 5000 && id <= 5008)
    return Kind::Text;
  if (id == 6001)
    return Kind::Stock;
  if (id == 6003 || id == 6004)
    return Kind::StockList;
  if (id == 6005)
    return Kind::Formula;
  return Kind::None;
}

QString text(const TiXmlElement* e, const char* name) {
  return QString::fromUtf8(xmlio::text(e, name));
}

void setText(TiXmlElement* e, const char* name, const QString& value) {
  e->SetAttribute(name, value.toUtf8().constData());
}

void setBool(TiXmlElement* e, const char* name, bool value) {
  e->SetAttribute(name, value ? "true" : "false");
}

// A stock of a layout element: a non-empty "code" (cut to the record) and
// a "setcode" (cut to 8 bits).
bool readStock(const TiXmlElement* e, tagCode& out) {
  int setcode = 0;
  if (!hasText(e, "code") || !readInt(e, "setcode", setcode))
    return false;
  // Zeroing comes after both checks, so a failed read leaves the record alone, and before the
  // copy, so a short code is followed by zeros. A code that fills the array has no terminator.
  std::memset(&out, 0, sizeof out);
  out.setcode = int8_t(setcode);
  const char* code = e->Attribute("code");
  std::memcpy(out.code, code, qMin(std::strlen(code), sizeof out.code));
  return true;
}

bool readFont(const TiXmlElement* e, QJsonValue& value) {
  if (!xmlio::has(e, "family"))
    return false;
  // Family is the one required attribute: the results of the three reads below are ignored.
  int pt = -1, weight = -1;
  bool italic = false;
  readInt(e, "pt", pt);
  readInt(e, "weight", weight);
  readBool(e, "italic", italic);
  value = QJsonObject{{QLatin1String("family"), text(e, "family")},
                      {QLatin1String("size"), pt},
                      {QLatin1String("weight"), weight},
                      {QLatin1String("italic"), italic}};
  return true;
}

// A child without a usable code or setcode is skipped and does not fail the list, so the result
// can hold fewer stocks than there are children, or none.
QJsonValue readStockList(const TiXmlElement* e) {
  QVector<tagCode> stocks;
  xmlio::forEach(e, "stock", [&](const TiXmlElement* child) {
    tagCode stock;
    if (readStock(child, stock))
      stocks.append(stock);
  });
  return BuildStockArray(stocks);
}

// All three attributes are checked before the value is assigned, so a partial formula changes
// nothing. The XML name nset becomes set in the JSON object, and writeValue reverses that.
bool readFormula(const TiXmlElement* e, QJsonValue& value) {
  int set = 0, region = 0;
  if (!hasText(e, "code") || !readInt(e, "nset", set) || !readInt(e, "region", region))
    return false;
  value = QJsonObject{{QLatin1String("set"), set},
                      {QLatin1String("code"), text(e, "code")},
                      {QLatin1String("region"), region}};
  return true;
}

// The value is assigned only after its read succeeded, so on false it is still what the caller
// passed in.
bool readValue(const TiXmlElement* e, Kind kind, QJsonValue& value) {
  switch (kind) {
    case Kind::Colour: {
      int colour = 0;
      if (!readInt(e, "color", colour))
        return false;
      value = colour;
      return true;
    }
    case Kind::Font:
      return readFont(e, value);
    case Kind::Flag: {
      bool on = false;
      if (!readBool(e, "value", on))
        return false;
      value = on;
      return true;
    }
    case Kind::Number: {
      int n = 0;
      if (!readInt(e, "value", n))
        return false;
      value = n;
      return true;
    }
    case Kind::Text:
      if (!xmlio::has(e, "value"))
        return false;
      value = text(e, "value");
      return true;
    case Kind::Stock: {
      tagCode stock;
      if (!readStock(e, stock))
        return false;
      value = BuildStock(stock);
      return true;
    }
    case Kind::StockList:
      value = readStockList(e);
      return true;
    case Kind::Formula:
      return readFormula(e, value);
    case Kind::None:
      return true;
  }
  return true;
}

// Plain kinds rely on Qt's lenient JSON conversions: a value of another type becomes 0, false or
// empty text and is still written. A Number attribute holding the JSON string "7" is written as 0,
// since toInt does not parse strings.
void writeValue(const COrvexGlobal& context, TiXmlElement* e, Kind kind, const QJsonValue& value) {
  const QJsonObject object = value.toObject();
  switch (kind) {
    case Kind::Colour:
      e->SetAttribute("color", value.toInt(0));
      break;
    case Kind::Font:
      setText(e, "family", object.value(QLatin1String("family")).toString());
      e->SetAttribute("pt", object.value(QLatin1String("size")).toInt(0));
      e->SetAttribute("weight", object.value(QLatin1String("weight")).toInt(0));
      setBool(e, "italic", object.value(QLatin1String("italic")).toBool(false));
      break;
    case Kind::Flag:
      setBool(e, "value", value.toBool());
      break;
    case Kind::Number:
      e->SetAttribute("value", value.toInt());
      break;
    case Kind::Text:
      setText(e, "value", value.toString());
      break;
    case Kind::Stock: {
      tagCode stock;
      ParseStock(context, object, stock);
      e->SetAttribute("setcode", int(stock.setcode));
      // The length is bounded because a full code array has no terminating zero; the QByteArray
      // copy supplies the one SetAttribute needs.
      e->SetAttribute(
          "code", QByteArray(stock.code, int(qstrnlen(stock.code, sizeof stock.code))).constData());
      break;
    }
    case Kind::StockList:
      // Members go out as their JSON states them, without the code-list lookup of a single stock,
      // so an unlisted stock keeps its code here.
      for (const QJsonValue item : value.toArray()) {
        const QJsonObject s = item.toObject();
        auto* child = new TiXmlElement("stock");
        child->SetAttribute("setcode", s.value(QLatin1String("setcode")).toInt(0));
        setText(child, "code", s.value(QLatin1String("code")).toString());
        // The parent takes ownership of the child here and deletes it with itself.
        e->LinkEndChild(child);
      }
      break;
    case Kind::Formula:
      e->SetAttribute("nset", object.value(QLatin1String("set")).toInt(0));
      setText(e, "code", object.value(QLatin1String("code")).toString());
      e->SetAttribute("region", object.value(QLatin1String("region")).toInt(0));
      break;
    case Kind::None:
      break;
  }
}

// The "value" text of a variant of a supported type; false for others.
bool variantText(const QVariant& v, QByteArray& out) {
  switch (v.userType()) {
    case QMetaType::Bool:
      out = v.toBool() ? "true" : "false";
      return true;
    case QMetaType::Int:
      out = QByteArray::number(v.toInt());
      return true;
    case QMetaType::UInt:
      out = QByteArray::number(v.toUInt());
      return true;
    case QMetaType::LongLong:
      out = QByteArray::number(v.toLongLong());
      return true;
    case QMetaType::ULongLong:
      out = QByteArray::number(v.toULongLong());
      return true;
    case QMetaType::Double:
      // Six decimals are kept, so 0.1234567 is written as 0.123457 and does not read back exactly.
      out = QByteArray::number(v.toDouble(), 'f', 6);
      return true;
    case QMetaType::QChar:
      // The UTF-16 code is written as a number, so the letter A becomes 65; variantOf turns it
      // back.
      out = QByteArray::number(v.toChar().unicode());
      return true;
    case QMetaType::QString:
      out = v.toString().toUtf8();
      return true;
    case QMetaType::QByteArray:
      out = v.toByteArray();
      return true;
    case QMetaType::QUrl:
      out = v.toUrl().toString().toUtf8();
      return true;
    default:
      return false;
  }
}

// Accepts the same type numbers as variantText, so a type added to one needs a case in the other.
// Integers use base 0: "0x10" gives 16 and "010" gives 8. Text that holds no number gives 0 and
// still counts as success.
bool variantOf(int type, const char* t, QVariant& out) {
  switch (type) {
    case QMetaType::Bool:
      out = xmlio::boolValue(t);
      return true;
    case QMetaType::Int:
      out = int(std::strtol(t, nullptr, 0));
      return true;
    case QMetaType::UInt:
      out = uint(std::strtoul(t, nullptr, 0));
      return true;
    case QMetaType::LongLong:
      out = qint64(std::strtoll(t, nullptr, 0));
      return true;
    case QMetaType::ULongLong:
      out = quint64(std::strtoull(t, nullptr, 0));
      return true;
    case QMetaType::Double:
      out = xmlio::atofLike(t);
      return true;
    case QMetaType::QChar:
      out = QChar(ushort(std::strtoul(t, nullptr, 0) & 0xFFFF));
      return true;
    case QMetaType::QString:
      out = QString::fromUtf8(t);
      return true;
    case QMetaType::QByteArray:
      out = QByteArray(t);
      return true;
    case QMetaType::QUrl:
      out = QUrl::fromUserInput(QString::fromUtf8(t));
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ParsePanelAttibute(const TiXmlElement* element, PanelAttibute& id, QJsonValue& value) {
  int key = 0;
  if (!readInt(element, "key", key))
    return false;
  id = key;
  // The key just read decides how the rest is understood: with key 4000 the attribute "value" is
  // read as an integer, with 3000 as a bool.
  return readValue(element, kindOf(key), value);
}

// Expects a fresh element: attributes are overwritten by name, but the stocks of a list are
// appended, so building twice into one element doubles them.
bool BuildPanelAttibute(const COrvexGlobal& context, TiXmlElement* element, PanelAttibute id,
                        QJsonValue value) {
  element->SetAttribute("key", id);
  writeValue(context, element, kindOf(id), value);
  return true;
}

bool BuildPanelAttibute(TiXmlElement* element, PanelAttibute id, QJsonValue value) {
  return BuildPanelAttibute(COrvexGlobal::Instance(), element, id, value);
}

bool ParseVariantAttribute(const TiXmlElement* element, QString& name, QVariant& value) {
  if (!xmlio::has(element, "name"))
    return false;
  name = text(element, "name");
  int type = 0;
  readInt(element, "type", type);
  const char* t = element->Attribute("value");
  // A separate variant takes the result, so the caller's value changes only on success. The name
  // has been stored by then, even if the type or text turns out unusable.
  QVariant read;
  if (!t || !variantOf(type, t, read))
    return false;
  value = read;
  return true;
}

bool BuildVariantAttribute(TiXmlElement* element, QString name, QVariant value) {
  // The text is made first, so an unsupported type returns before the element is touched.
  QByteArray written;
  if (!variantText(value, written))
    return false;
  element->SetAttribute("value", written.constData());
  setText(element, "name", name);
  element->SetAttribute("type", value.userType());
  return true;
}

}  // namespace Orvex
