#include "quote/comm/base64.h"

#include <QByteArray>

#include <cstring>

namespace Orvex {

namespace {

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

size_t Base64Encode(char* out, const char* data, size_t length) {
  const QByteArray text = QByteArray::fromRawData(data, int(length)).toBase64();
  std::memcpy(out, text.constData(), size_t(text.size()) + 1);
  return size_t(text.size());
}

size_t Base64Decode(char* out, const char* text, size_t length) {
  out[0] = 0;
  while (length && text[length - 1] == '=') --length;
  if (!length) return 0;
  for (size_t i = 0; i < length; ++i)
    if (sextet(text[i]) < 0) return 0;
  // Qt decodes whole groups and the unpadded rests of 2 and 3 characters;
  // a lone last character still gives its six bits as one byte.
  const size_t rest = length % 4;
  QByteArray bytes = QByteArray::fromBase64(QByteArray::fromRawData(text, int(length - (rest == 1 ? 1 : 0))));
  if (rest == 1) bytes.append(char(sextet(text[length - 1]) << 2));
  std::memcpy(out, bytes.constData(), size_t(bytes.size()));
  out[bytes.size()] = 0;
  return size_t(bytes.size());
}

}  // namespace Orvex
