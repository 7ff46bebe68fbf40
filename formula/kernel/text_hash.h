#pragma once

// Text hashing and in-place case folding shared by the compiler, the kernel
// and the function plug-ins.

#include <cstddef>
#include <cstdint>

// h = h x seed + byte, bytes taken as signed 8-bit values, 32-bit wrap-around.
unsigned GenHash(const char* data, size_t len, unsigned seed);
// GenHash(131) in the high 32 bits, GenHash(31) in the low 32 bits.
uint64_t GenHash64(const char* data, size_t len);

// Fold every byte in place (C locale); null is returned unchanged.
char* strupr(char* text);
char* strlwr(char* text);
