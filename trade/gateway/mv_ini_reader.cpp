/*
 * Looks up one key in an INI file and converts its text to the type the caller names. A lookup
 * opens the file, moves behind the section header, scans lines until the key or the next header,
 * converts the value and closes the file. The position of the FILE carries the progress from
 * FindSection to findValue, so the two must run in that order on the same handle. The trimming
 * functions work in place and return pointers into the caller's text.
 */
#include "trade/gateway/mv_ini_reader.h"
#include "common/platform/file_kind.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace zocomm {
namespace {

constexpr int kSectionLine = 1024;
constexpr int kKeyLine = 512;

void skipRestOfLine(FILE* file) {
  int c;
  while ((c = fgetc(file)) != EOF && c != '\n') {
  }
}

// After leading blanks, `line` starts with `word` and the next non-blank
// character is `closer`; returns the position behind the closer or null.
char* matchWord(char* line, const char* word, char closer) {
  // The closer test keeps a longer name from matching: for the word "Line" and the text "LineX=5"
  // the next character is 'X', not '=', so the result is null.
  char* p = FirstChar(line);
  size_t n = strlen(word);
  if (strncmp(p, word, n) != 0) return nullptr;
  p = FirstChar(p + n);
  return *p == closer ? p + 1 : nullptr;
}

// Finds the key's value text in the open file at its current position.
bool findValue(FILE* file, const char* key, char* line, char** value) {
  while (MoreLines(file)) {
    GetLine(line, kKeyLine, file);
    char* start = FirstChar(line);
    // The next header ends the search, so a key of a later section is not taken for this one.
    if (*start == '[') return false;
    char* rest = matchWord(line, key, '=');
    if (!rest) continue;
    rest = FirstChar(rest);
    // GetLine has already dropped comments and the newline but keeps a carriage return, which is
    // cut here. The value points into `line`, so it lives only as long as the caller's buffer.
    rest[strcspn(rest, ";#\r\n")] = '\0';
    size_t n = strlen(rest);
    while (n > 0 && rest[n - 1] == ' ') rest[--n] = '\0';
    *value = rest;
    return true;
  }
  return false;
}

int storeValue(const char* value, char type, void* out, int maximum) {
  char* end = nullptr;
  // strtol and strtod set errno only on failure, so an old ERANGE would otherwise look like a new
  // one.
  errno = 0;
  switch (type) {
    case 'c': {
      // At most `maximum` characters and a zero byte are written, so `out` needs maximum + 1
      // bytes. A maximum of 0 or less writes just the zero byte.
      size_t n = strnlen(value, maximum > 0 ? static_cast<size_t>(maximum) : 0);
      memcpy(out, value, n);
      static_cast<char*>(out)[n] = '\0';
      return 0;
    }
    case 's': {
      long v = strtol(value, &end, 10);
      if (errno == ERANGE) return -1;
      *static_cast<int16_t*>(out) = static_cast<int16_t>(v);
      return 0;
    }
    case 'i':
    case 'l': {
      long v = strtol(value, &end, 10);
      if (errno == ERANGE) return -1;
      *static_cast<int32_t*>(out) = static_cast<int32_t>(v);
      return 0;
    }
    case 'f': {
      double v = strtod(value, &end);
      if (errno == ERANGE) return -1;
      *static_cast<float*>(out) = static_cast<float>(v);
      return 0;
    }
    case 'd': {
      double v = strtod(value, &end);
      if (errno == ERANGE) return -1;
      *static_cast<double*>(out) = v;
      return 0;
    }
    default:
      return -1;
  }
}

}  // namespace

int GetLine(char* buffer, int size, FILE* file) {
  if (size <= 1) {
    if (size == 1) buffer[0] = '\0';
    return 0;
  }
  int stored = 0;
  for (;;) {
    int c = fgetc(file);
    if (c == EOF || c == '\n') break;
    if (c == ';' || c == '#') {
      skipRestOfLine(file);
      break;
    }
    // One byte is held back for the zero. Skipping the rest of a long line keeps its tail from
    // being read as a line of its own.
    if (stored >= size - 1) {
      skipRestOfLine(file);
      break;
    }
    buffer[stored++] = c == '\t' ? ' ' : static_cast<char>(c);
  }
  buffer[stored] = '\0';
  return stored;
}

int FindSection(const char* name, FILE* file) {
  if (!name || !*name) return -1;
  // The search starts at the top wherever the handle stood, and rewind also clears the end and
  // error marks that would stop the loop.
  rewind(file);
  char line[kSectionLine];
  while (MoreLines(file)) {
    GetLine(line, sizeof line, file);
    char* p = FirstChar(line);
    if (*p != '[') continue;
    if (matchWord(p + 1, name, ']')) return 0;
  }
  return -1;
}

int mv2018_ini_get_key_value(const char* path, const char* section, const char* key,
                             const char* type, void* out, int maximum) {
  if (!key || !type || !out) return -1;
  FILE* file = nullptr;
  if (S_OpenFile(path, "r", &file) != 0) return -1;
  int result = -1;
  char line[kKeyLine];
  char* value = nullptr;
  // Without a section the freshly opened file is scanned from its first line.
  if ((!section || FindSection(section, file) == 0) && findValue(file, key, line, &value))
    result = storeValue(value, type[0], out, maximum);
  S_CloseFile(file);
  return result;
}

int GetKeyValue(const char* path, const char* section, const char* key, const char* type,
                void* out) {
  return mv2018_ini_get_key_value(path, section, key, type, out, kKeyLine - 1);
}

// feof turns true only after a read has hit the end, so a file ending in a newline yields one
// more, empty line.
bool MoreLines(FILE* file) { return !feof(file) && !ferror(file); }

int S_OpenFile(const char* path, const char* mode, FILE** out) {
  // Nothing but a plain file is opened: a pipe would hold the open.
  *out = path ? orvex::platform::openPlainFile(path, mode, "gateway file") : nullptr;
  return *out ? 0 : -1;
}

void S_CloseFile(FILE* file) {
  if (file) fclose(file);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The zero byte is not a blank, so the walk stops at the end of an empty or all-blank text.
char* FirstChar(char* text) {
  while (isBlank(*text)) ++text;
  return text;
}

char* TrimLeftSpace(char* text) { return FirstChar(text); }

char* TrimRightSpace(char* text) {
  size_t n = strlen(text);
  while (n > 0 && isBlank(text[n - 1])) text[--n] = '\0';
  return text;
}

// The result may lie behind `text`, so a caller that has to free the memory must keep the original
// pointer.
char* TrimSpace(char* text) { return FirstChar(TrimRightSpace(text)); }

char* strtrim(char* text) { return TrimSpace(text); }

}  // namespace zocomm
