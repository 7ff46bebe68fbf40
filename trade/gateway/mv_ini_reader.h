#pragma once
// The gateway's INI file reader and the in-place text trimming it uses.
// Blanks are space, tab and carriage return. ';' and '#' start a comment
// anywhere on a line, so values never contain them. Every call opens and
// closes its own file handle.

#include <cstdio>

namespace zocomm {

// Reads one line (up to newline, ';', '#' or end of file) into `buffer`,
// tabs stored as spaces, at most size - 1 characters; the rest of the
// physical line is dropped. Returns the number of characters stored.
int GetLine(char* buffer, int size, FILE* file);

// Positions `file` after the header line "[name]" (blanks allowed inside
// the brackets); 0, or -1 when absent or the name is empty.
int FindSection(const char* name, FILE* file);

// Reads `key` of `section` (null: from the top, up to the first header) and
// stores it by the first letter of `type`: 'c' text (at most `maximum`
// characters), 's' int16, 'i'/'l' int32, 'f' float, 'd' double. 0, or -1
// (no file, section or key; number out of range; unknown type).
int mv2018_ini_get_key_value(const char* path, const char* section, const char* key,
                             const char* type, void* out, int maximum);
// As above with text values of at most 511 characters (out holds 512 bytes).
int GetKeyValue(const char* path, const char* section, const char* key,
                const char* type, void* out);

// Whether a line loop goes on: neither the end of the file nor a read
// error (after which feof never turns true).
bool MoreLines(FILE* file);

// fopen of a plain file: 0, or -1 (nothing open) when it cannot be opened
// or is a folder or another non-file.
int S_OpenFile(const char* path, const char* mode, FILE** out);
void S_CloseFile(FILE* file);

bool isBlank(char c);
// Pointer to the first non-blank character.
char* FirstChar(char* text);
char* TrimLeftSpace(char* text);
// Cuts blanks at the end in place; returns `text`.
char* TrimRightSpace(char* text);
// Cuts blanks at the end; returns the first non-blank character.
char* TrimSpace(char* text);
char* strtrim(char* text);

}  // namespace zocomm
