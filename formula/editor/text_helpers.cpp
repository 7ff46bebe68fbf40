#include "formula/editor/text_helpers.h"

#include <QTextCodec>

#include <cstring>

#include "formula/compiler/text_protection.h"
#include "formula/editor/formular_global.h"

namespace {

QTextCodec* gbkCodec() {
  static QTextCodec* const codec = QTextCodec::codecForName("gbk");
  return codec;
}

std::string keyOrGuid(std::string key) {
  return key.empty() ? std::string(CFormularGlobal::Instance().guid()) : key;
}

constexpr size_t kSplitLimit = 32768;

bool isSeparator(unsigned char c, const unsigned char* separators, int count) {
  for (int i = 0; i < count; ++i)
    if (separators[i] == c) return true;
  return false;
}

// The common walk: empty fields kept or dropped; a trailing field taken
// when something follows the last separator; with wholeWhenNone the text
// itself when no field was taken.
int split(std::vector<std::string>& fields, const char* text, const unsigned char* separators,
          int count, bool keepEmpty, bool wholeWhenNone) {
  fields.clear();
  if (!text) return 0;
  const size_t length = std::strlen(text);
  if (wholeWhenNone && length >= kSplitLimit) return 0;
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (!isSeparator(static_cast<unsigned char>(text[i]), separators, count)) continue;
    if (keepEmpty || i > start) fields.emplace_back(text + start, i - start);
    start = i + 1;
  }
  if (start < length && (start > 0 || !wholeWhenNone)) fields.emplace_back(text + start);
  if (wholeWhenNone && fields.empty()) fields.emplace_back(text);
  return int(fields.size());
}

}  // namespace

QString fromGBK(const char* text) { return text ? gbkCodec()->toUnicode(text) : QString(); }

QString fromGBK(const char* text, size_t maxBytes) {
  if (!text) return QString();
  return gbkCodec()->toUnicode(text, int(strnlen(text, maxBytes)));
}

QByteArray toGBK(const QString& text) { return gbkCodec()->fromUnicode(text); }

uint32_t String2Hash(unsigned char* text) {
  uint32_t hash = 5381;
  for (; text && *text; ++text) {
    unsigned char c = *text;
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    hash = hash * 33 + c;
  }
  return hash;
}

void RC5_encrypt(std::string key, QByteArray& data) {
  if (data.isEmpty()) return;
  std::string bytes(data.constData(), size_t(data.size()));
  ::RC5_encrypt(keyOrGuid(std::move(key)), bytes);
  data = QByteArray(bytes.data(), int(bytes.size()));
}

void RC5_decrypt(std::string key, QByteArray& data) {
  if (data.isEmpty() || data.size() % 8 != 0) return;
  std::string bytes(data.constData(), size_t(data.size()));
  ::RC5_decrypt(keyOrGuid(std::move(key)), bytes);
  data = QByteArray(bytes.data(), int(bytes.size()));
}

QByteArray protectedForm(const QByteArray& plain, const char* key) {
  QByteArray cipher = plain;
  RC5_encrypt(key ? std::string(key) : std::string(), cipher);
  return cipher.toBase64(QByteArray::OmitTrailingEquals);
}

void CfgPrintf(const char*, ...) {}

int GetStringArrayOld(std::vector<std::string>& fields, const char* text,
                      unsigned char separator) {
  return split(fields, text, &separator, 1, false, false);
}

int GetStringArray(std::vector<std::string>& fields, const char* text, unsigned char separator) {
  return split(fields, text, &separator, 1, false, true);
}

int GetStringArrayEx(std::vector<std::string>& fields, const char* text,
                     unsigned char separator) {
  return split(fields, text, &separator, 1, true, true);
}

int GetStringArrayExMore(std::vector<std::string>& fields, const char* text,
                         unsigned char* separators, int count) {
  return split(fields, text, separators, separators ? count : 0, true, true);
}

namespace {

// The bytes that fit `room`, never splitting a GBK or UTF-8 character.
size_t fitting(const QByteArray& bytes, size_t room, bool gbk) {
  size_t n = 0;
  while (n < size_t(bytes.size())) {
    const unsigned char c = static_cast<unsigned char>(bytes[int(n)]);
    size_t step = 1;
    if (gbk) {
      step = c >= 0x81 ? 2 : 1;
    } else if (c >= 0xC0) {
      step = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    }
    if (n + step > room) break;
    n += step;
  }
  return n;
}

}  // namespace

void putField(char* field, size_t size, const QByteArray& bytes, bool gbk) {
  std::memset(field, 0, size);
  std::memcpy(field, bytes.constData(), fitting(bytes, size - 1, gbk));
}

