#pragma once
// The one way an XML file reaches TinyXML: its bytes are first read by Qt's
// QXmlStreamReader, and only a well-formed document (one root element, or a
// whole prolog without any; bytes that decode in UTF-8 or in the encoding
// its declaration names) goes on. TinyXML then
// reads a copy followed by zero bytes, so no character at the end of the
// text can make it step past the copy (a multi-byte lead byte at the end
// makes it jump over the terminating zero byte). A damaged user file is set
// aside beside itself, as a damaged store is.

#include <QByteArray>
#include <QString>

#include <tinyxml.h>

namespace orvex::xml {

// Why the bytes are no document TinyXML may read ("line 3, column 7: ..."),
// empty when they are one.
QString wellFormedError(const QByteArray& bytes);

// TinyXML's reading of the bytes when they pass the check. False with the
// reason in *error (when given) for bytes that fail it or that TinyXML
// still refuses; doc is then left without content.
bool parse(TiXmlDocument& doc, const QByteArray& bytes, TiXmlEncoding encoding, QString* error = nullptr);

// Moves a damaged file aside (orvex::platform::keepAside): to
// "<path>.damaged-<yyyyMMdd-HHmmss>", never deleting it. Returns the new
// path, or empty with the reason in *error when it cannot be moved.
QString keepAside(const QString& path, QString* error = nullptr);

}  // namespace orvex::xml
