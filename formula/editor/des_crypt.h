#pragma once
// DES over bit arrays in ECB mode, with three departures from FIPS 46 that
// make its output its own: bits are numbered from the least significant
// bit of each byte, each S-box result is written least significant bit
// first, and the halves are not exchanged after the last round.
// Input and output are whole 8-byte blocks: the caller provides
// (length + 7) / 8 * 8 bytes of each, and a key of keyLength bytes (at most
// 16 are read, only the first 8 are used). False for a null buffer or key
// and for a zero length.

#include "formula/editor/edlane_global.h"

EDLANE_EXPORT bool DES_CRYPT(char* out, char* in, long length, const char* key, int keyLength,
                             bool decrypt);
