#include "marketdata/client/base64.h"

#include <QByteArray>

#include <algorithm>

static const std::string base64_chars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "0123456789+/";

bool is_base64(unsigned char c) { return base64_chars.find(char(c)) != std::string::npos && c != 0; }

std::string base64_encode(unsigned char const* bytes, unsigned int len) {
  return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), int(len)).toBase64().toStdString();
}

std::string base64_decode(std::string const& text) {
  const auto end = std::find_if(text.begin(), text.end(), [](char c) { return !is_base64(uchar(c)); });
  // Qt drops the bits of a lone leftover character, as the rule wants.
  const QByteArray alphabetOnly(text.data(), int(end - text.begin()));
  return QByteArray::fromBase64(alphabetOnly).toStdString();
}
