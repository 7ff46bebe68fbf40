/*
 * Tests a code against comma-separated prefix patterns in one pass over the pattern text.
 * MatchCodePrefix hands one cursor to matchOne for each alternative, and matchOne lends it to
 * inClass for a bracket class; each leaves it behind what it has read, so the next step starts in
 * the right place.
 */
#include "quote/services/code_prefix.h"

#include <cctype>

namespace Orvex::detail {

namespace {

// Whether c belongs to the class starting after '['; moves p behind ']'.
bool inClass(char c, const char*& p) {
  bool found = false;
  while (*p && *p != ']') {
    const char lo = *p++;
    char hi = lo;
    // A '-' is a range only with a character after it other than ']'; "[4-79]" gives the range 4
    // to 7, then the single 9.
    if (*p == '-' && p[1] && p[1] != ']') {
      hi = p[1];
      p += 2;
    }
    if (c >= lo && c <= hi)
      found = true;
  }
  if (*p == ']')
    ++p;
  return found;
}

// Matches one prefix, which ends at ',' or the end; moves p behind it.
bool matchOne(const char* code, const char*& p, int limit) {
  bool ok = true;
  int i = 0;
  while (*p && *p != ',') {
    // Once the prefix has failed, the code has ended or the limit is reached, c is '\0' and code
    // is not read further. The loop still runs on to the comma, where the next alternative begins.
    const char c = ok && i < limit ? code[i] : '\0';
    if (c == '\0')
      ok = false;
    if (*p == '[') {
      ++p;
      // inClass stands first so that it moves p past the class even when ok is already false.
      ok = inClass(c, p) && ok;
    } else {
      ok = ok && *p == c;
      ++p;
    }
    ++i;
  }
  if (*p == ',')
    ++p;
  return ok;
}

}  // namespace

bool MatchCodePrefix(const char* code, const char* patterns, int limit) {
  if (!code || !patterns)
    return false;
  const char* p = patterns;
  while (*p) {
    if (matchOne(code, p, limit))
      return true;
  }
  return false;
}

std::vector<std::string> SplitCodePrefixes(const char* patterns) {
  std::vector<std::string> out;
  std::string current;
  for (const char* p = patterns; p && *p; ++p) {
    if (*p == ',') {
      out.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  // An empty piece between two commas is kept, but one after the last comma is dropped: "a,,b,"
  // gives "a", "" and "b".
  if (!current.empty())
    out.push_back(current);
  return out;
}

bool StartsWithNoCase(const char* code, const char* prefix) {
  if (!code || !prefix)
    return false;
  for (; *prefix; ++code, ++prefix) {
    if (!*code || std::toupper(static_cast<unsigned char>(*code)) !=
                      std::toupper(static_cast<unsigned char>(*prefix)))
      return false;
  }
  return true;
}

}  // namespace Orvex::detail
