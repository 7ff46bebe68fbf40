#pragma once
// Text, encoding and cipher helpers of the formula editor: GBK at the
// boundary to the formula store, the group name key, RC5 protection over
// byte arrays, the string splitters and an empty trace hook. Re-entrant;
// the GBK codec is looked up once, thread-safely.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formula/editor/edlane_global.h"

// Empty for a null pointer; decodes up to the first NUL.
QString fromGBK(const char* text);
// The same for a fixed field of maxBytes that may fill it without a NUL.
QString fromGBK(const char* text, size_t maxBytes);
// Without a terminating NUL in its size.
QByteArray toGBK(const QString& text);

// The store's group and formula name key (equal to hhlhash): djb2 over
// the bytes with ASCII letters upper-cased.
uint32_t String2Hash(unsigned char* text);

// Pads with 1..8 bytes of the pad length and enciphers (RC5-32/16, ECB).
// Empty data stays empty; an empty key means the editor's key text.
void RC5_encrypt(std::string key, QByteArray& data);
// Deciphers and strips the padding. Data whose size is not a multiple of 8
// is left unchanged; a wrong key or damaged data (no valid pad) empties it.
void RC5_decrypt(std::string key, QByteArray& data);

// Zero-fills a fixed field of `size` bytes and copies what fits before its
// NUL, never splitting a GBK (gbk) or UTF-8 character.
void putField(char* field, size_t size, const QByteArray& bytes, bool gbk);

// The protected form of a password or text: RC5 under the key text, then
// Base64 without "=".
QByteArray protectedForm(const QByteArray& plain, const char* key);

// A printf-style trace hook that does nothing.
void CfgPrintf(const char* format, ...);

// Splitters: the vector is emptied first; the result is the field count.
// Texts of 32768 bytes or more give 0 fields (all but GetStringArrayOld).
EDLANE_EXPORT int GetStringArrayOld(std::vector<std::string>& fields, const char* text,
                                    unsigned char separator);
EDLANE_EXPORT int GetStringArray(std::vector<std::string>& fields, const char* text,
                                 unsigned char separator);
EDLANE_EXPORT int GetStringArrayEx(std::vector<std::string>& fields, const char* text,
                                   unsigned char separator);
EDLANE_EXPORT int GetStringArrayExMore(std::vector<std::string>& fields, const char* text,
                                       unsigned char* separators, int count);
