// Fuzzes the code-chain file reader: each input is a whole file, read as
// Init reads it into the two key tables.

#include "marketdata/client/code_chain.h"
#include "quote/comm/fuzz/fuzz_seeds.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

// Checks the code-chain reader against counts worked out from the input's size alone. The
// initializer seeds the corpus with a stamp and two records, a copy cut short, and three zero
// bytes. An input is then opened as an in-memory file and read into two maps, and the run traps
// when the record count or a text length does not fit.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  quorin::CodeChainRecord record{};
  std::strcpy(record.market, "SZ");
  std::strcpy(record.code, "000001");
  std::strcpy(record.name, "平安银行");
  record.key = quorin::stockKey(0, "000001");
  const uint64_t stamp = 20240102000093000ULL;
  QByteArray file(reinterpret_cast<const char*>(&stamp), sizeof stamp);
  file += QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
  // Both fields are filled to the last byte with no terminator, which gives the longest text, 4 +
  // 12 = 16 characters.
  std::memcpy(record.code, "123456789012", 12);
  std::memcpy(record.market, "SHHH", 4);
  file += QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
  orvex::fuzzing::writeSeeds(*argc, *argv, {file, file.left(70), QByteArray(3, '\0')});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::FILE* file = fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
  if (!file) return 0;
  std::map<uint64_t, std::string> keyToCode;
  std::map<std::string, uint64_t> codeToKey;
  uint64_t stamp = 0;
  const std::size_t count = quorin::readCodeChain(file, stamp, [&](uint64_t key, const std::string& text) {
    keyToCode[key] = text;
    codeToKey[text] = key;
  });
  std::fclose(file);
  // The size test keeps the unsigned subtraction from wrapping on short inputs; an 8-byte stamp
  // and two records, 248 bytes, give 240 / 120 = 2.
  const std::size_t whole = size >= quorin::kCodeChainHeader ? (size - quorin::kCodeChainHeader) / 120 : 0;
  if (count != whole) __builtin_trap();  // whole records only, every one of them
  for (const auto& [text, key] : codeToKey)
    if (text.size() > 16) __builtin_trap();  // market 4 + code 12 at most
  return 0;
}
