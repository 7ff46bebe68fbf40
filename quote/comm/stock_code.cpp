#include "quote/comm/stock_code.h"

#include "formula/kernel/text_hash.h"

#include <cstring>
#include <string>

namespace Orvex {

long long GetNKey(short setcode, const char* code) {
  // The decimal market number, then the code: built on the stack, as keys
  // are made for every snapshot a connection unpacks.
  char text[8 + 32 + 1];
  char digits[8];
  int n = 0;
  unsigned value = setcode < 0 ? unsigned(-int(setcode)) : unsigned(setcode);
  do {
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value);
  int length = 0;
  if (setcode < 0) text[length++] = '-';
  while (n) text[length++] = digits[--n];
  const size_t codeLength = code ? strnlen(code, 32) : 0;
  std::memcpy(text + length, code ? code : "", codeLength);
  // The stock-key form of the shared hash: factor 131 high, 31 low.
  const uint64_t key = ::GenHash64(text, size_t(length) + codeLength);
  if (!code || code[codeLength] == 0) return static_cast<long long>(key);
  // A code longer than a record holds hashes whole, as it always did.
  std::string whole(text, size_t(length));
  whole += code;
  return static_cast<long long>(::GenHash64(whole.data(), whole.size()));
}

long long GetNKey(const tagCode& stock) {
  char code[33] = {};
  std::memcpy(code, stock.code, strnlen(stock.code, sizeof stock.code));
  return GetNKey(stock.setcode, code);
}

}  // namespace Orvex
