#include "marketdata/client/mkt_util.h"

#include <cstdio>

namespace MktUtil {

std::string get_raw_string(const std::string& bytes) {
  std::string text = "hex:";
  text.reserve(4 + bytes.size() * 3);
  char hex[4];
  for (unsigned char c : bytes) {
    std::snprintf(hex, sizeof hex, " %x", unsigned(c));
    text += hex;
  }
  return text;
}

}  // namespace MktUtil
