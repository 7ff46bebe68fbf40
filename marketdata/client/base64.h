#pragma once
// Base64 with the standard alphabet of RFC 4648 and "=" padding, no line
// breaks. Decoding never fails: it reads alphabet characters from the start
// and stops at the first other one ("=", a blank, a line break, "-", "_"),
// ignoring the rest; a final group of two or three characters gives one or
// two bytes, a single leftover character nothing.

#include "marketdata/quorin_global.h"

#include <string>

QUORIN_EXPORT std::string base64_encode(unsigned char const* bytes, unsigned int len);
QUORIN_EXPORT std::string base64_decode(std::string const& text);
// ASCII letters and digits, "+" and "/".
bool is_base64(unsigned char c);
