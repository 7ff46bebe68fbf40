#pragma once

// Values of draw attributes written in formula text.

#include <cstdint>

// Colour named after the "color" prefix as red + 256*green + 65536*blue;
// 0 for an unknown name.
int32_t GetStrColorVal(const char* text);
// Hexadecimal digits after the "color" prefix, read as one number (blue first).
int32_t GetFFColorVal(const char* text);
// Line style of a style keyword; 0 for any other text.
int32_t GetLineType(const char* keyword);

struct NamedColor {
    const char* name;
    uint8_t r, g, b;
};
// The colour table in lookup order, ended by a null name.
extern const NamedColor g_namedColors[];
