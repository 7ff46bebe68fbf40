/*
 * Converts between GBK, UTF-8, wide strings and QString, with QString as the meeting point of the
 * conversions. Byte strings are cut at their first NUL before decoding, and GBK output is cut
 * again after encoding.
 */
#include "quote/services/text_codec.h"

#include <QTextCodec>

#include <cstring>

namespace Orvex {

namespace {

// Looked up once, on first use. Qt owns the codec, so it must not be deleted.
QTextCodec* gbk() {
  static QTextCodec* const codec = QTextCodec::codecForName("GBK");
  return codec;
}

// Up to the first NUL, as the design's byte strings are read.
QByteArray untilNul(const std::string& text) {
  // The length is bounded by the string's size, and the bytes are copied, so the result does not
  // depend on the argument's lifetime.
  return QByteArray(text.c_str(), int(strnlen(text.c_str(), text.size())));
}

std::string gbkBytes(const QString& text) {
  const QByteArray bytes = toGBK(text);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

}  // namespace

std::string toUtf8String(const std::string& gbkText) {
  return gbk()->toUnicode(untilNul(gbkText)).toUtf8().toStdString();
}

std::string toUtf8String(const std::wstring& text) {
  return QString::fromStdWString(text).toUtf8().toStdString();
}

QString fromGBK(const char* gbkText) {
  // Null gives a null QString, which callers can tell from an empty one.
  return gbkText ? gbk()->toUnicode(gbkText, int(std::strlen(gbkText))) : QString();
}

std::string toGbkString(const std::string& utf8) {
  return gbkBytes(QString::fromUtf8(untilNul(utf8)));
}

std::string toGbkString(const std::wstring& text) {
  return gbkBytes(QString::fromStdWString(text));
}

QByteArray toGBK(const QString& text) {
  const QByteArray bytes = gbk()->fromUnicode(text);
  return bytes.left(int(strnlen(bytes.constData(), size_t(bytes.size()))));
}

std::string toUpper(const std::string& text) {
  std::string out(text);
  // Bytes outside a to z stay as they are, which keeps multibyte characters and embedded NULs
  // intact.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return out;
}

}  // namespace Orvex
