#pragma once

// Conversions between the in-memory record and the stored columns.

#include <string>

// Binary encoding of bytes (may hold zeros) as stored in text columns.
std::string encodeColumn(const std::string& bytes);
// Decodes a stored column; empty for null or empty text. Throws
// SQLite3Exception "Cannot decode binary" for a malformed value.
std::string decodeColumn(const char* text);

// Storage form of a plain text: RC5 under key, binary-encoded.
std::string toStorageForm(const std::string& key, const std::string& plain);
// Plain text of a storage form.
std::string fromStorageForm(const std::string& key, const char* stored);
