#include "quote/comm/stock_code.h"

#include "formula/kernel/text_hash.h"

#include <cstring>
#include <string>

namespace Orvex {

long long GetNKey(short setcode, const char* code) {
  std::string text = std::to_string(setcode);
  if (code) text += code;
  // The stock-key form of the shared hash: factor 131 high, 31 low.
  return static_cast<long long>(::GenHash64(text.data(), text.size()));
}

long long GetNKey(const tagCode& stock) {
  std::string code(stock.code, strnlen(stock.code, sizeof stock.code));
  return GetNKey(stock.setcode, code.c_str());
}

}  // namespace Orvex
