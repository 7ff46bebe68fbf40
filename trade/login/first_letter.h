#pragma once
// Pinyin initials of a name from the project's pinyin table (carried in
// this library as ":/zocore/py.dat"): one lower-case spelling per reading
// of the name, characters with several readings giving several. Any
// thread; the table is read once.

#include <string>
#include <vector>

namespace ZoUtils {

std::vector<std::string> GetFirstLetterSpell(const std::wstring& name);

}  // namespace ZoUtils
