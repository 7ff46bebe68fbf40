#pragma once
// Reads INI entries for the configuration cache: section headers "[name]"
// (2 < length < 86, blanks inside the brackets cut), "key = value" lines
// (key at most 87 characters, value 1 to 1023 characters, blanks cut).
// Lines that do not fit are skipped; ';' and '#' start comments.

#include <cstdio>
#include <functional>

namespace zocomm {

enum class ConfParseAction { Continue, SkipSection, Stop };

using ConfEntryHandler =
    std::function<ConfParseAction(const char* section, const char* key, const char* value)>;

// Calls `handler` for each entry from the start of `file`, in file order;
// false when reading failed (the entries before the failure were handed on).
bool parseConfFile(FILE* file, const ConfEntryHandler& handler);

}  // namespace zocomm
