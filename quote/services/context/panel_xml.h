#pragma once
// XML forms of panel attributes and tagged variants, for layout-style
// files: one element per attribute ("key" and the value's attributes by the
// id's range) or per variant ("value", "name" and its Qt type number in
// "type"). Typed attribute texts: bools "true"/"false" (read false for "",
// "0" and "false" in any case), integers as C literals in base 0, doubles
// "%f", texts UTF-8. The parsers return false when a required attribute is
// missing and never throw. Stateless; the stock lookups read the context's
// code list (any thread).

#include <quote/facade/host/panel_types.h>
#include <quote/orvex_global.h>

#include <QJsonValue>
#include <QString>
#include <QVariant>

class TiXmlElement;

namespace Orvex {

class COrvexGlobal;

// Reads one attribute element. The id is stored once "key" was read, even
// when the value's attributes are missing; ids without an XML form leave
// `value` as it was and succeed.
ORVEX_EXPORT bool ParsePanelAttibute(const TiXmlElement* element, PanelAttibute& id,
                                     QJsonValue& value);
// Writes "key" and the value's attributes (6001 looks the stock up in the
// code list and writes the invalid stock for an unknown one); always true.
ORVEX_EXPORT bool BuildPanelAttibute(TiXmlElement* element, PanelAttibute id, QJsonValue value);
ORVEX_EXPORT bool BuildPanelAttibute(const COrvexGlobal& context, TiXmlElement* element,
                                     PanelAttibute id, QJsonValue value);

// Variants of the types Bool, Int, UInt, LongLong, ULongLong, Double, Char,
// String, ByteArray and Url; any other type gives false and writes (or
// reads into `value`) nothing. The name is read before the value.
ORVEX_EXPORT bool ParseVariantAttribute(const TiXmlElement* element, QString& name,
                                        QVariant& value);
ORVEX_EXPORT bool BuildVariantAttribute(TiXmlElement* element, QString name, QVariant value);

}  // namespace Orvex
