#pragma once
// Reading attribute values of layout.xml elements. Integers are read as
// strtol with base 0 reads them (0x hexadecimal, a leading 0 octal, else
// decimal; reading stops at the first other character; no number reads as
// 0). Booleans are false for empty text, "0" and "false" in any case, true
// otherwise. Text is UTF-8. Each reader leaves `out` alone and returns false
// when the element has no such attribute.

#include <QByteArray>
#include <QString>

class TiXmlElement;

namespace orvex::views {

bool readInt(const TiXmlElement* e, const char* name, int& out);
bool readBool(const TiXmlElement* e, const char* name, bool& out);
bool readText(const TiXmlElement* e, const char* name, QString& out);
bool hasAttribute(const TiXmlElement* e, const char* name);
// The integer of a present attribute, or `fallback`.
int intAttribute(const TiXmlElement* e, const char* name, int fallback);

// Value conversions of the readers.
int parseInt(const char* text);
bool parseBool(const char* text);

// Whether the element's name is `name`, ignoring ASCII case.
bool elementIs(const TiXmlElement* e, const char* name);

}  // namespace orvex::views
