#pragma once

// Key hashes of formulas and groups: ASCII case is ignored.

#include "formula/calvex_global.h"

#include <cstdint>

// djb2 over the upper-cased bytes: h = h * 33 + toupper(c), from 5381.
CALVEX_EXPORT uint32_t hhlhash(const char* text);
// hhlhash of ('0' + set) followed by text.
CALVEX_EXPORT uint32_t hhlhash(short set, const char* text);
CALVEX_EXPORT uint32_t Code2Hash(short set, const char* code);
