#pragma once
// Reading and writing rules shared by every XML file of the configuration:
// integers are C literals (decimal, "0x" hexadecimal, leading-0 octal);
// booleans are false for "", "0" and "false" (any case), true otherwise and
// written "true"/"false"; absent attributes leave targets unchanged; files
// are printed with four spaces of indentation, "\n" and no declaration.

#include <QByteArray>
#include <QString>

#include <tinyxml.h>

namespace Orvex::xmlio {

enum class Parsed { Ok, Empty, Malformed };
// Parses UTF-8 text after the XML check every file passes before TinyXML
// (common/xml/xml_gate.h); Empty when there is no text at all, Malformed
// with the reason in *why (when given) when the check or TinyXML refuses it.
Parsed parse(TiXmlDocument& doc, const QByteArray& text, QString* why = nullptr);
QByteArray print(const TiXmlDocument& doc);

bool has(const TiXmlElement* e, const char* name);
bool hasText(const TiXmlElement* e, const char* name);  // present and not empty
QByteArray text(const TiXmlElement* e, const char* name);  // empty when absent
bool readInt(const TiXmlElement* e, const char* name, int& out);
bool readInt64(const TiXmlElement* e, const char* name, qint64& out);
bool readBool(const TiXmlElement* e, const char* name, bool& out);
bool boolValue(const char* text);

// C's atoi and atof, independent of the process locale.
qint64 atoiLike(const char* text);
double atofLike(const char* text);

// Translated text of the configuration ("CConfig" context).
QString tr(const QByteArray& text);

// Children named `name` of `e`, in order.
template <typename F>
void forEach(const TiXmlElement* e, const char* name, F f) {
  if (!e) return;
  for (const TiXmlElement* c = e->FirstChildElement(name); c; c = c->NextSiblingElement(name))
    f(c);
}

TiXmlElement* add(TiXmlNode* parent, const char* name);
void set(TiXmlElement* e, const char* name, const QByteArray& value);
void set(TiXmlElement* e, const char* name, const QString& value);
void set(TiXmlElement* e, const char* name, qint64 value);
void setBool(TiXmlElement* e, const char* name, bool value);
QByteArray price(double value);  // "%-.2f"

}  // namespace Orvex::xmlio
