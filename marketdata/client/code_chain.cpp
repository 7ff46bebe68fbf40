#include "marketdata/client/code_chain.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace quorin {

uint32_t GenHash(const char* text, std::size_t length, unsigned seed) {
  uint32_t hash = 0;
  for (std::size_t i = 0; i < length; ++i) hash = hash * seed + uint32_t(int32_t(int8_t(text[i])));
  return hash;
}

uint64_t stockKey(int16_t market, const std::string& code) {
  char text[100];
  const int written = std::snprintf(text, sizeof text, "%d%s", int(market), code.c_str());
  const std::size_t length = std::min<std::size_t>(std::size_t(std::max(written, 0)), sizeof text - 1);
  return (uint64_t(GenHash(text, length, 131)) << 32) + GenHash(text, length, 31);
}

int GetDecimal(const std::string& market, const std::string& code) {
  if (code.empty()) return 2;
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
  while (std::fread(&record, sizeof record, 1, file) == 1) {
    each(record.key, fieldText(record.market, sizeof record.market) + fieldText(record.code, sizeof record.code));
    ++count;
  }
  return count;
}

bool writeCodeChainFile(const std::string& path, uint64_t stamp, const std::vector<CodeChainRecord>& records) {
  // A name of this process and call, created anew (never an existing file).
  static std::atomic<unsigned> sequence{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temporary = path + "." + std::to_string(getpid()) + "." + std::to_string(++sequence) + ".tmp";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  std::FILE* out = fdopen(fd, "wb");
  if (!out) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  bool ok = std::fwrite(&stamp, sizeof stamp, 1, out) == 1;
  if (ok && !records.empty())
    ok = std::fwrite(records.data(), sizeof(CodeChainRecord), records.size(), out) == records.size();
  ok = std::fflush(out) == 0 && ok;
  ok = std::fclose(out) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temporary.c_str());
  return ok;
}

}  // namespace quorin
