#pragma once
// Bytes as text for log lines.

#include "marketdata/quorin_global.h"

#include <string>

namespace MktUtil {

// "hex:" and, for each byte, a blank and its value in lower-case hex
// without leading zeros: "abc" gives "hex: 61 62 63".
QUORIN_EXPORT std::string get_raw_string(const std::string& bytes);

}  // namespace MktUtil
