#pragma once
// Conversions at the boundaries where texts are GBK (the quote protocol, the
// formula engine's stored texts, some configuration values) while the GUI
// works in Qt strings and stock records keep UTF-8. GBK goes through the
// platform's "GBK" codec: characters it cannot represent become its
// replacement character. Byte-string inputs end at their first NUL byte. A
// wide string holds one code point per element. Stateless, any thread.

#include <quote/orvex_global.h>

#include <QByteArray>
#include <QString>

#include <string>

namespace Orvex {

ORVEX_EXPORT std::string toUtf8String(const std::string& gbk);
ORVEX_EXPORT std::string toUtf8String(const std::wstring& text);
ORVEX_EXPORT QString fromGBK(const char* gbk);
ORVEX_EXPORT std::string toGbkString(const std::string& utf8);
ORVEX_EXPORT std::string toGbkString(const std::wstring& text);
ORVEX_EXPORT QByteArray toGBK(const QString& text);
// Every byte through the C locale's upper-case mapping.
ORVEX_EXPORT std::string toUpper(const std::string& text);

}  // namespace Orvex
