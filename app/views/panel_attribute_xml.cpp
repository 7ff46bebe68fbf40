/*
 * Turns one layout element into a key and a JSON value: the key is read first, and its range picks
 * the attributes to read and the type of the value. The helpers build their result in locals and
 * hand it over only when complete, so a failed read leaves the caller's value as it was. Stocks,
 * alone or in a list, go through the same reader.
 */
#include "app/views/panel_attribute_xml.h"

#include <tinyxml.h>

#include <QJsonArray>
#include <QJsonObject>

#include <cstring>

#include "app/views/json_codec.h"
#include "app/views/layout_xml.h"

using namespace orvex::views;

namespace {

// Both ends belong to the range.
bool inRange(int key, int first, int last) { return key >= first && key <= last; }

// A stock record of a code and market as the layout gives them.
bool readStock(const TiXmlElement* e, QJsonObject& out) {
  const char* code = e->Attribute("code");
  int setcode = 0;
  if (!code || !*code || !readInt(e, "setcode", setcode)) return false;
  // Zeroed first, so a code shorter than the array is padded with zeros.
  Orvex::tagCode stock{};
  // Only the low 8 bits are kept: 300 becomes 44.
  stock.setcode = int8_t(setcode);
  std::memcpy(stock.code, code, qMin(std::strlen(code), sizeof stock.code));
  out = BuildStock(stock);
  return true;
}

bool readFont(const TiXmlElement* e, QJsonValue& value) {
  QString family;
  if (!readText(e, "family", family)) return false;
  bool italic = false;
  // The result is ignored because italic is optional and starts as false.
  readBool(e, "italic", italic);
  QJsonObject font;
  font.insert("family", family);
  font.insert("size", intAttribute(e, "pt", -1));
  font.insert("weight", intAttribute(e, "weight", -1));
  font.insert("italic", italic);
  value = font;
  return true;
}

bool readStockList(const TiXmlElement* e, QJsonValue& value) {
  QJsonArray stocks;
  for (const TiXmlElement* c = e->FirstChildElement("stock"); c; c = c->NextSiblingElement("stock")) {
    QJsonObject stock;
    // An incomplete stock is skipped without failing the list, so three children with one lacking
    // its code give two stocks, and no children give an empty array.
    if (readStock(c, stock)) stocks.append(stock);
  }
  value = stocks;
  return true;
}

bool readFormula(const TiXmlElement* e, QJsonValue& value) {
  QString code;
  int set = 0, region = 0;
  // Nothing is stored until all three attributes are read.
  if (!readText(e, "code", code) || code.isEmpty() || !readInt(e, "nset", set) ||
      !readInt(e, "region", region))
    return false;
  QJsonObject formula;
  formula.insert("set", set);
  formula.insert("code", code);
  formula.insert("region", region);
  value = formula;
  return true;
}

}  // namespace

bool ParsePanelAttibute(const TiXmlElement* e, int& key, QJsonValue& value) {
  if (!readInt(e, "key", key)) return false;
  if (inRange(key, 1000, 1001)) {
    int color = 0;
    if (!readInt(e, "color", color)) return false;
    value = color;
  } else if (inRange(key, 2000, 2001)) {
    return readFont(e, value);
  } else if (inRange(key, 3000, 3018)) {
    bool on = false;
    if (!readBool(e, "value", on)) return false;
    value = on;
  } else if (inRange(key, 4000, 4035)) {
    int n = 0;
    if (!readInt(e, "value", n)) return false;
    value = n;
  } else if (inRange(key, 5000, 5008)) {
    QString text;
    if (!readText(e, "value", text)) return false;
    value = text;
  } else if (key == 6001) {
    QJsonObject stock;
    if (!readStock(e, stock)) return false;
    value = stock;
  } else if (key == 6003 || key == 6004) {
    return readStockList(e, value);
  } else if (key == 6005) {
    return readFormula(e, value);
  }
  return true;
}
