/*
 * Computes stock keys and price decimals and reads and writes code-chain files, keeping no state
 * between calls. A key joins two hashes of one text. The writer puts out the stamp and the packed
 * records as raw memory; the reader takes them back in the same order and hands each key and text
 * to a callback.
 */
#include "marketdata/client/code_chain.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstring>

#include "common/platform/user_file.h"

namespace quorin {

// "ab" with seed 31 gives 97 × 31 + 98 = 3105. Bytes above 127 count as negative, so changing the
// signedness would change the keys of such texts.
uint32_t GenHash(const char* text, std::size_t length, unsigned seed) {
  uint32_t hash = 0;
  for (std::size_t i = 0; i < length; ++i) hash = hash * seed + uint32_t(int32_t(int8_t(text[i])));
  return hash;
}

uint64_t stockKey(int16_t market, const std::string& code) {
  char text[100];
  const int written = std::snprintf(text, sizeof text, "%d%s", int(market), code.c_str());
  // snprintf returns the length the full text would have, so it is cut to what the buffer holds.
  const std::size_t length = std::min<std::size_t>(std::size_t(std::max(written, 0)), sizeof text - 1);
  return (uint64_t(GenHash(text, length, 131)) << 32) + GenHash(text, length, 31);
}

int GetDecimal(const std::string& market, const std::string& code) {
  if (code.empty()) return 2;
  // Tested before the prefixes: "00700" gives 3, not 2.
  if (code.size() == 5 || market == "HK") return 3;
  for (const char* prefix : {"60", "00", "68", "30"})
    if (code.compare(0, 2, prefix) == 0) return 2;
  if (code.size() == 8) return 4;
  return 3;
}

void copyField(char* field, std::size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(width, text.size()));
}

std::string fieldText(const char* field, std::size_t width) { return std::string(field, strnlen(field, width)); }

std::size_t readCodeChain(std::FILE* file, uint64_t& stamp,
                          const std::function<void(uint64_t key, const std::string& text)>& each) {
  stamp = 0;
  unsigned char header[kCodeChainHeader];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) return 0;
  std::memcpy(&stamp, header, sizeof stamp);
  std::size_t count = 0;
  CodeChainRecord record;
  // An incomplete record at the end is not counted or passed on.
  while (std::fread(&record, sizeof record, 1, file) == 1) {
    each(record.key, fieldText(record.market, sizeof record.market) + fieldText(record.code, sizeof record.code));
    ++count;
  }
  return count;
}

bool writeCodeChainFile(const std::string& path, uint64_t stamp, const std::vector<CodeChainRecord>& records) {
  QByteArray bytes(reinterpret_cast<const char*>(&stamp), sizeof stamp);
  if (!records.empty())
    bytes.append(reinterpret_cast<const char*>(records.data()), int(records.size() * sizeof(CodeChainRecord)));
  orvex::platform::UserFileOptions cache;
  cache.durable = false;  // fetched again when lost
  return orvex::platform::writeUserFile(QFile::decodeName(path.c_str()), bytes, nullptr, cache);
}

}  // namespace quorin
