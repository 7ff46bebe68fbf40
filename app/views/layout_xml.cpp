/*
 * Reads attributes of layout.xml elements for the layout code. The read functions first ask
 * hasAttribute, which also covers a null element, then hand the text to a converter, so "absent"
 * and "present but empty" stay distinct.
 */
#include "app/views/layout_xml.h"

#include <tinyxml.h>

#include <QtGlobal>

#include <climits>
#include <cstdlib>

namespace orvex::views {

int parseInt(const char* text) {
  if (!text) return 0;
  // Where long has 64 bits, "0x80000000" arrives here as 2147483648 and is clamped to INT_MAX
  // below.
  const long v = std::strtol(text, nullptr, 0);
  // Saturate like strtol itself, to the int range.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return int(v);
}

bool parseBool(const char* text) {
  if (!text || !*text) return false;
  return qstrcmp(text, "0") != 0 && qstricmp(text, "false") != 0;
}

bool hasAttribute(const TiXmlElement* e, const char* name) {
  return e && e->Attribute(name) != nullptr;
}

bool readInt(const TiXmlElement* e, const char* name, int& out) {
  if (!hasAttribute(e, name)) return false;
  out = parseInt(e->Attribute(name));
  return true;
}

bool readBool(const TiXmlElement* e, const char* name, bool& out) {
  if (!hasAttribute(e, name)) return false;
  out = parseBool(e->Attribute(name));
  return true;
}

bool readText(const TiXmlElement* e, const char* name, QString& out) {
  if (!hasAttribute(e, name)) return false;
  out = QString::fromUtf8(e->Attribute(name));
  return true;
}

int intAttribute(const TiXmlElement* e, const char* name, int fallback) {
  // The by-value parameter doubles as the result: a missing attribute leaves it untouched, while a
  // present but empty one gives 0.
  readInt(e, name, fallback);
  return fallback;
}

bool elementIs(const TiXmlElement* e, const char* name) {
  return e && qstricmp(e->Value(), name) == 0;
}

}  // namespace orvex::views
