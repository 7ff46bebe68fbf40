#pragma once
// Whether a shared object is mapped into this process now, by its file:
// what the dynamic loader lists, compared by canonical path.
#include <link.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace orvex::testing {

inline std::string canonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

inline bool isMapped(const std::string& path) {
  struct Search {
    std::string wanted;
    bool found = false;
  } search{canonicalPath(path)};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && *info->dlpi_name && canonicalPath(info->dlpi_name) == s->wanted) s->found = true;
        return s->found ? 1 : 0;
      },
      &search);
  return search.found;
}

}  // namespace orvex::testing
