#include "trade/gateway/mv_conf_parser.h"

#include "trade/gateway/mv_ini_reader.h"

#include <cstring>
#include <string>

namespace zocomm {
namespace {

// Longer than any accepted entry, so an over-long value is seen whole and
// skipped instead of being cut to a shorter one.
constexpr int kLineSize = 4096;
constexpr size_t kMaxKey = 87;
constexpr size_t kMaxValue = 1023;

// The section name when `line` is a header, else empty.
std::string headerName(char* line) {
  char* text = FirstChar(line);
  TrimRightSpace(text);
  size_t n = strlen(text);
  if (text[0] != '[' || n <= 2 || n >= 86 || text[n - 1] != ']') return {};
  text[n - 1] = '\0';
  return TrimSpace(text + 1);
}

// Splits "key = value"; false when the line is not an acceptable entry.
bool splitEntry(char* line, const char** key, const char** value) {
  char* text = FirstChar(line);
  if (*text == '\0' || *text == '[' || *text == '\n') return false;
  char* equals = strchr(text, '=');
  if (!equals) return false;
  *equals = '\0';
  TrimRightSpace(text);
  if (strlen(text) > kMaxKey) return false;
  char* v = TrimSpace(equals + 1);
  size_t n = strlen(v);
  if (n == 0 || n > kMaxValue) return false;
  *key = text;
  *value = v;
  return true;
}

}  // namespace

bool parseConfFile(FILE* file, const ConfEntryHandler& handler) {
  rewind(file);
  std::string line(kLineSize, '\0');
  std::string section;
  bool haveLine = false;
  while (haveLine || MoreLines(file)) {
    if (!haveLine) GetLine(&line[0], kLineSize, file);
    haveLine = false;
    section = headerName(&line[0]);
    if (section.empty()) continue;
    bool skipping = false;
    while (MoreLines(file)) {
      GetLine(&line[0], kLineSize, file);
      if (line[0] == '[') {
        haveLine = true;
        break;
      }
      const char* key = nullptr;
      const char* value = nullptr;
      if (skipping || !splitEntry(&line[0], &key, &value)) continue;
      ConfParseAction action = handler(section.c_str(), key, value);
      if (action == ConfParseAction::Stop) return true;
      if (action == ConfParseAction::SkipSection) skipping = true;
    }
  }
  return !ferror(file);
}

}  // namespace zocomm
