#include "formula/compiler/formula_hash.h"

namespace {

inline uint32_t step(uint32_t h, unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        c = static_cast<unsigned char>(c - 'a' + 'A');
    return h * 33u + c;
}

uint32_t hashFrom(uint32_t h, const char* text)
{
    if (!text)
        return h;
    for (const char* p = text; *p; ++p)
        h = step(h, static_cast<unsigned char>(*p));
    return h;
}

}  // namespace

uint32_t hhlhash(const char* text)
{
    return hashFrom(5381u, text);
}

uint32_t hhlhash(short set, const char* text)
{
    return hashFrom(step(5381u, static_cast<unsigned char>('0' + set)), text);
}

uint32_t Code2Hash(short set, const char* code)
{
    return hhlhash(set, code);
}
