#pragma once
// Value rules of skin descriptions: integers as C literals, booleans that
// are false only when empty, "0" or "false", colours as hexadecimal ARGB.

#include <QColor>

namespace OrvexSkin {

// Like strtol with base 0: "010" is 8, "0x10" is 16, no number reads as 0.
int parseInt(const char* text);

// False for null, "", "0" and "false" in any letter case; true otherwise.
bool parseBool(const char* text);

// strtoul with base 16; the low 32 bits are the ARGB value.
QColor parseColor(const char* text);

}  // namespace OrvexSkin
