/*
 * Stateless helpers that fill value arrays, map stock codes and name prefixes to set numbers, and
 * hash names.
 */
#include "formula/compiler/code_helpers.h"

#include <cstring>
#include <strings.h>

#include "formula/kernel/stock_class.h"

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

int16_t SetOfStock(int16_t set, const char* code)
{
    return StockClassOf(set, code ? code : "");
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
    // Bytes above 127 sign-extend and can turn h negative, so the remainder is negated at the end.
    // For "ab", 97 becomes 194 ^ 98 = 160, which is the result.
    int64_t h = 0;
    for (const char* p = text; p && *p; ++p)
        h = int64_t(uint64_t(h) << 1) ^ int64_t(static_cast<signed char>(*p));
    h %= 211;
    return long(h < 0 ? -h : h);
}
