#include "formula/compiler/code_helpers.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

void QSetInValid(double* values, int n)
{
    if (n > 0 && values)
        std::memset(values, 0xFF, sizeof(double) * size_t(n));
}

void SetDoubleArray(double* values, double value, int n)
{
    for (int i = 0; i < n; ++i)
        values[i] = value;
}

bool IsZS(const char*, int16_t) { return true; }

namespace {

int16_t boardOfSet0(char c0, char c1)
{
    switch (c0) {
    case '0':
        return c1 == '0' ? 0 : (c1 == '3' || c1 == '8') ? 1 : 9;
    case '1':
        switch (c1) {
        case '0': return 2;
        case '1': return 3;
        case '2': return 4;
        case '3': return 5;
        case '7':
        case '8': return 6;
        default: return 9;
        }
    case '2':
        return 7;
    case '3':
        return c1 == '9' ? 9 : 8;
    default:
        return 9;
    }
}

int16_t boardOfSet1(const char* code, char c0, char c1)
{
    long number = std::strtol(code, nullptr, 10);
    switch (c0) {
    case '0': return number > 30 ? 12 : 18;
    case '1': return 13;
    case '2': return 15;
    case '5': return 16;
    case '6': return 10;
    case '7': return c1 == '0' ? 11 : (c1 == '5' || c1 == '7') ? 12 : 18;
    case '9': return number < 999000 ? 17 : 18;
    default: return 18;
    }
}

}  // namespace

int16_t SetOfStock(int16_t set, const char* code)
{
    if (set != 0 && set != 1)
        return -1;
    char c0 = code && code[0] ? code[0] : '\0';
    char c1 = c0 ? code[1] : '\0';
    return set == 0 ? boardOfSet0(c0, c1) : boardOfSet1(code ? code : "", c0, c1);
}

int GetGSSet(const char* text)
{
    static const struct {
        const char* prefix;
        int set;
    } kSets[] = {{"$i", 0}, {"$c", 1}, {"$t", 2}, {"$r", 3}, {"$m", 10}};
    if (!text)
        return 0;
    for (const auto& s : kSets)
        if (strncasecmp(text, s.prefix, 2) == 0)
            return s.set;
    return 0;
}

long NameHash(const char* text)
{
    int64_t h = 0;
    for (const char* p = text; p && *p; ++p)
        h = int64_t(uint64_t(h) << 1) ^ int64_t(static_cast<signed char>(*p));
    h %= 211;
    return long(h < 0 ? -h : h);
}
