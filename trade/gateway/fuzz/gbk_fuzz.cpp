// Fuzzes the answers' GBK to UTF-8 conversion: any bytes convert, the
// output is valid UTF-8 and never passes its room (the first byte cuts the
// room short), and where the strict converter accepts the text both agree.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/gateway/mv_codepage.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace zocomm;

namespace {

bool validUtf8(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n;) {
    unsigned char c = p[i];
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    for (size_t k = 1; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::writeSeeds(*argc, *argv,
                             {QByteArray("\x00", 1) + "{\"msg\":\"\xB3\xC9\xB9\xA6\"}",
                              QByteArray("\x10\xD6\xD0\x81\x61\xFF", 6)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 100000) return 0;
  const unsigned char* in = data + 1;
  int n = static_cast<int>(size - 1);
  size_t full = 3 * static_cast<size_t>(n) + 1;
  // The first byte shortens the room (0: the full room).
  size_t room = data[0] == 0 ? full : full * data[0] / 256 + 1;
  std::vector<char> out(room);
  int length = mv2018_gbk_to_utf8_lenient(in, n, out.data(), static_cast<int>(room));
  if (room == full && length < 0) __builtin_trap();
  if (length < 0) return 0;
  if (static_cast<size_t>(length) >= room || out[length] != '\0') __builtin_trap();
  if (!validUtf8(reinterpret_cast<unsigned char*>(out.data()), static_cast<size_t>(length))) __builtin_trap();
  if (room == full && n > 0 && !memchr(in, 0, static_cast<size_t>(n))) {
    std::string text(reinterpret_cast<const char*>(in), static_cast<size_t>(n));
    std::vector<char> strict(full);
    if (gtu(text.c_str(), strict.data(), static_cast<int>(full)) >= 0 &&
        strcmp(strict.data(), out.data()) != 0)
      __builtin_trap();
  }
  return 0;
}
