#pragma once

// Protection of formula sources and passwords. Memory form: Base64 of the
// RC5-32/16 ciphertext under the GUID key. Storage form: RC5 ciphertext under
// the storage key (plus the formula's password for sources), binary-encoded
// by the SQLite layer. Byte strings may hold zero bytes; no shared state.

#include "formula/calvex_global.h"

#include <string>

// Pads (1..8 bytes of the pad length) and enciphers in ECB mode. An empty
// text stays empty; an empty key means the GUID key.
CALVEX_EXPORT void RC5_encrypt(std::string key, std::string& text);
// Deciphers and strips the padding. A text whose length is not a multiple of
// 8 is left unchanged; a text with an invalid pad (wrong key, damage) is
// emptied.
CALVEX_EXPORT void RC5_decrypt(std::string key, std::string& text);

// Standard alphabet, no "=" padding.
CALVEX_EXPORT void Base64Encode(std::string input, std::string& output);
// Accepts exactly what Base64Encode writes; anything else leaves output empty.
CALVEX_EXPORT void Base64Decode(std::string input, std::string& output);

// Memory form of plain text and back (GUID key).
std::string toMemoryForm(const std::string& plain);
std::string fromMemoryForm(const std::string& memoryForm);
