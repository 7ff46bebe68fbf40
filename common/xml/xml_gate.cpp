#include "common/xml/xml_gate.h"

#include "common/platform/user_file.h"

#include <QXmlStreamReader>

namespace orvex::xml {

namespace {

// More than the longest step TinyXML takes over one character (four bytes).
constexpr int kPadding = 8;

struct Reading {
  QString error;  // empty when well-formed
  QXmlStreamReader::Error kind = QXmlStreamReader::NoError;
  bool element = false;  // an element began
};

Reading read(const QByteArray& bytes) {
  // The reader decodes the bytes first (UTF-8 unless the declaration or a
  // byte order mark names another encoding) and reports any that do not
  // decode.
  QXmlStreamReader reader(bytes);
  Reading r;
  while (!reader.atEnd())
    r.element = reader.readNext() == QXmlStreamReader::StartElement || r.element;
  if (reader.hasError()) {
    r.kind = reader.error();
    r.error = QStringLiteral("line %1, column %2: %3")
                  .arg(reader.lineNumber())
                  .arg(reader.columnNumber())
                  .arg(reader.errorString());
  }
  return r;
}

}  // namespace

QString wellFormedError(const QByteArray& bytes) {
  const Reading r = read(bytes);
  // A whole prolog (declaration, comments, instructions) ending before any
  // element is a document without root, as TinyXML reads it: followed by
  // an element it is well-formed.
  if (r.kind == QXmlStreamReader::PrematureEndOfDocumentError && !r.element &&
      read(bytes + "<r/>").error.isEmpty())
    return {};
  return r.error;
}

bool parse(TiXmlDocument& doc, const QByteArray& bytes, TiXmlEncoding encoding, QString* error) {
  doc.Clear();
  doc.ClearError();
  QString why = wellFormedError(bytes);
  if (why.isEmpty()) {
    QByteArray padded = bytes;
    padded.append(QByteArray(kPadding, '\0'));
    doc.Parse(padded.constData(), nullptr, encoding);
    if (!doc.Error())
      return true;
    why = QStringLiteral("line %1, column %2: %3")
              .arg(doc.ErrorRow())
              .arg(doc.ErrorCol())
              .arg(QString::fromUtf8(doc.ErrorDesc()));
    doc.Clear();
  }
  if (error)
    *error = why;
  return false;
}

QString keepAside(const QString& path, QString* error) { return platform::keepAside(path, error); }

}  // namespace orvex::xml
