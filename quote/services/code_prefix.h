#pragma once
// Matching a security code against prefix patterns, shared by the kind bits
// and the kind labels. Internal to the library.

#include <string>
#include <vector>

namespace Orvex::detail {

// True when `code` begins with one of the comma-separated prefixes of
// `patterns`. A prefix is a run of literal characters and classes "[...]"
// of single characters and ranges: "10[4-79]" matches codes beginning 104,
// 105, 106, 107 or 109. At most `limit` characters of the code are read, so
// a longer prefix never matches. A null code matches nothing.
bool MatchCodePrefix(const char* code, const char* patterns, int limit = 6);

// The alternatives of a comma-separated pattern list, in order.
std::vector<std::string> SplitCodePrefixes(const char* patterns);

// True when `code` begins with `prefix`, ASCII letters compared ignoring case.
bool StartsWithNoCase(const char* code, const char* prefix);

}  // namespace Orvex::detail
