/*
 * Wraps TinyXML for the configuration: checked parsing, printing, and typed access to attributes.
 * The attribute readers treat a null element like a missing attribute, and those with an out
 * parameter then return false without touching it, so a caller can preset a default. The writers
 * need a valid element.
 */
#include "quote/facade/xml_io.h"

#include "common/xml/xml_gate.h"

#include <QCoreApplication>

#include <cstdlib>
#include <locale>
#include <sstream>

namespace Orvex::xmlio {

Parsed parse(TiXmlDocument& doc, const QByteArray& text, QString* why) {
  // Text of nothing but whitespace is Empty too; doc and *why are left alone.
  if (text.trimmed().isEmpty())
    return Parsed::Empty;
  return orvex::xml::parse(doc, text, TIXML_ENCODING_UTF8, why) ? Parsed::Ok : Parsed::Malformed;
}

QByteArray print(const TiXmlDocument& doc) {
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  doc.Accept(&printer);
  return QByteArray(printer.CStr(), int(printer.Size()));
}

bool has(const TiXmlElement* e, const char* name) {
  return e && e->Attribute(name);
}

bool hasText(const TiXmlElement* e, const char* name) {
  const char* v = e ? e->Attribute(name) : nullptr;
  return v && *v;
}

QByteArray text(const TiXmlElement* e, const char* name) {
  const char* v = e ? e->Attribute(name) : nullptr;
  return v ? QByteArray(v) : QByteArray();
}

bool readInt64(const TiXmlElement* e, const char* name, qint64& out) {
  const char* v = e ? e->Attribute(name) : nullptr;
  if (!v)
    return false;
  // Base 0 lets the prefix decide: "0x1F" is 31 and "010" is 8. Text that is no number stores 0
  // and still returns true.
  out = std::strtoll(v, nullptr, 0);
  return true;
}

bool readInt(const TiXmlElement* e, const char* name, int& out) {
  qint64 value = 0;
  if (!readInt64(e, name, value))
    return false;
  out = int(value);
  return true;
}

bool boolValue(const char* text) {
  const QByteArray v = QByteArray(text).trimmed();
  // " False " is false, while "no" and "00" are true.
  return !(v.isEmpty() || v == "0" || v.compare("false", Qt::CaseInsensitive) == 0);
}

bool readBool(const TiXmlElement* e, const char* name, bool& out) {
  const char* v = e ? e->Attribute(name) : nullptr;
  if (!v)
    return false;
  out = boolValue(v);
  return true;
}

qint64 atoiLike(const char* text) {
  // Always decimal, so "010" is 10 here but 8 in readInt64.
  return text ? std::strtoll(text, nullptr, 10) : 0;
}

double atofLike(const char* text) {
  if (!text)
    return 0.0;
  std::istringstream in{std::string(text)};
  // Keeps the point as the decimal separator under any process locale.
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  // Overflowing text such as "1e999" also fails and ends as 0.0.
  if (in.fail()) {
    // Infinities and NaN as printed by the writer.
    const QByteArray t = QByteArray(text).trimmed().toLower();
    if (t.startsWith("nan") || t.startsWith("-nan")) return qQNaN();
    if (t.startsWith("inf")) return qInf();
    if (t.startsWith("-inf")) return -qInf();
    return 0.0;
  }
  return value;
}

QString tr(const QByteArray& text) {
  return QCoreApplication::translate("CConfig", text.constData());
}

TiXmlElement* add(TiXmlNode* parent, const char* name) {
  auto* e = new TiXmlElement(name);
  // The parent takes ownership, so the returned pointer lives only as long as its tree.
  parent->LinkEndChild(e);
  return e;
}

void set(TiXmlElement* e, const char* name, const QByteArray& value) {
  e->SetAttribute(name, value.constData());
}

void set(TiXmlElement* e, const char* name, const QString& value) {
  e->SetAttribute(name, value.toUtf8().constData());
}

void set(TiXmlElement* e, const char* name, qint64 value) {
  e->SetAttribute(name, QByteArray::number(value).constData());
}

void setBool(TiXmlElement* e, const char* name, bool value) {
  e->SetAttribute(name, value ? "true" : "false");
}

QByteArray price(double value) {
  return QByteArray::number(value, 'f', 2);
}

}  // namespace Orvex::xmlio

