/*
 * Turns colour and line-style words from formula text into the integers used for drawing. Both
 * colour readers skip the first five characters without checking them, and all three functions
 * answer 0 for text they can't resolve, which for colours is also the value of black.
 */
#include "formula/compiler/draw_values.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr size_t kColorPrefix = 5;  // "color"

// These two are matched exactly; every other name ignores case.
bool exactOnly(const char* name)
{
    return std::strcmp(name, "limagenta") == 0 || std::strcmp(name, "licyan") == 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

int32_t GetStrColorVal(const char* text)
{
    if (!text || std::strlen(text) < kColorPrefix)
        return 0;
    const char* name = text + kColorPrefix;
    // The first matching entry wins. Red 255, green 128 and blue 0 give 255 + 256*128 = 33023.
    for (const NamedColor* c = g_namedColors; c->name; ++c) {
        bool same = exactOnly(c->name) ? std::strcmp(name, c->name) == 0
                                       : strcasecmp(name, c->name) == 0;
        if (same)
            return int32_t(c->r) + 256 * int32_t(c->g) + 65536 * int32_t(c->b);
    }
    return 0;
}

int32_t GetFFColorVal(const char* text)
{
    if (!text || std::strlen(text) < kColorPrefix)
        return 0;
    uint32_t v = 0;
    // Stops at the first non-digit, including the final zero byte: "colorFF0000" gives 16711680,
    // pure blue. Beyond eight digits the unsigned value wraps and keeps the last eight.
    for (const char* p = text + kColorPrefix; hexDigit(*p) >= 0; ++p)
        v = v * 16 + uint32_t(hexDigit(*p));
    return int32_t(v);
}

int32_t GetLineType(const char* keyword)
{
    static const struct {
        const char* name;
        int32_t type;
    } kStyles[] = {
        {"VOLSTICK", 1}, {"COLORSTICK", 2}, {"CIRCLEDOT", 3}, {"STICK", 4}, {"LINESTICK", 5},
        {"ZBCIRCLEDOT", 6}, {"ZBCROSSDOT", 7}, {"POINTDOT", 8}, {"NODRAW", 255},
    };
    if (!keyword)
        return 0;
    for (const auto& s : kStyles)
        if (strcasecmp(keyword, s.name) == 0)
            return s.type;
    return 0;
}
