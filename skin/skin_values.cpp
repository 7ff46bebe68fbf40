/*
 * Reads integers, booleans and colours from C strings with the C library; null gives 0, false or a
 * transparent black.
 */
#include "skin/skin_values.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace OrvexSkin {

int parseInt(const char* text) {
  if (!text)
    return 0;
  return static_cast<int>(std::strtol(text, nullptr, 0));
}

bool parseBool(const char* text) {
  if (!text || !*text)
    return false;
  return std::strcmp(text, "0") != 0 && strcasecmp(text, "false") != 0;
}

QColor parseColor(const char* text) {
  QColor color;
  const unsigned long value = text ? std::strtoul(text, nullptr, 16) : 0;
  // Six digits leave alpha at 0: "FF0000" is a transparent red.
  color.setRgba(static_cast<QRgb>(value & 0xFFFFFFFFul));
  return color;
}

}  // namespace OrvexSkin
