#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding) over caller buffers, for
// the saved-login text, HTTP queries and proxy authorization. Stateless,
// any thread.

#include <quote/orvex_global.h>

#include <cstddef>

namespace Orvex {

// Writes the text of `length` bytes and a NUL into out (4 x ceil(length /
// 3) + 1 bytes); returns the text's length.
ORVEX_EXPORT size_t Base64Encode(char* out, const char* data, size_t length);
// Every "=" at the end is dropped first; groups of 4 characters give 3
// bytes, a rest of 1, 2 or 3 characters 1, 1 or 2 bytes. Writes the bytes
// and a NUL into out (3 x ceil(length / 4) + 1 bytes) and returns their
// number; 0 with out[0] NUL for an empty text or a character outside the
// alphabet.
ORVEX_EXPORT size_t Base64Decode(char* out, const char* text, size_t length);

}  // namespace Orvex
