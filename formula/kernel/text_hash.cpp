/*
 * Two polynomial string hashes over a counted byte range, and two ASCII case folds that rewrite a
 * zero-terminated buffer and return it.
 */
#include "formula/kernel/text_hash.h"


unsigned GenHash(const char* data, size_t len, unsigned seed) {
    // An empty range hashes to 0; "ab" with seed 31 gives 97 x 31 + 98 = 3105.
    unsigned h = 0;
    for (size_t i = 0; i < len; ++i)
        h = h * seed + static_cast<unsigned>(static_cast<int>(static_cast<signed char>(data[i])));
    return h;
}

uint64_t GenHash64(const char* data, size_t len) {
    return (static_cast<uint64_t>(GenHash(data, len, 131)) << 32) | GenHash(data, len, 31);
}

char* strupr(char* text) {
    if (!text)
        return text;
    for (char* p = text; *p; ++p)
        if (*p >= 'a' && *p <= 'z')
            *p = static_cast<char>(*p - 'a' + 'A');
    return text;
}

char* strlwr(char* text) {
    if (!text)
        return text;
    for (char* p = text; *p; ++p)
        if (*p >= 'A' && *p <= 'Z')
            *p = static_cast<char>(*p - 'A' + 'a');
    return text;
}
