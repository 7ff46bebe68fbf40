// Run-time libraries stay mapped whatever unloads them afterwards; a plain
// load beside them shows that the check sees an unmap.
#include "common/platform/kept_library.h"

#include <dlfcn.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "testing/mapped_libraries.h"

namespace {

using orvex::testing::isMapped;

// Variant 2, for example, gives a path ending in "/extern/libcalc_plugin_2.so".
std::string pluginPath(int variant) {
  return std::string(CALC_PLUGIN_APP) + "/extern/libcalc_plugin_" + std::to_string(variant) + ".so";
}

// The function returns true only if the library loaded, was seen mapped in between and was
// unloaded without an error. `kept` is what must hold after that.
struct LoadCase {
  const char* name;
  int variant;  // each case its own library: a kept one stays kept
  bool kept;
  std::function<bool(const std::string&)> loadAndUnload;
};

const LoadCase kCases[] = {
    {"PlainQLibrary", 1, false,
     [](const std::string& path) {
       QLibrary library(QString::fromStdString(path));
       return library.load() && isMapped(path) && library.unload();
     }},
    {"KeptQLibraryUnloaded", 2, true,
     [](const std::string& path) {
       QLibrary library(QString::fromStdString(path));
       // A hint set by the caller beforehand shows whether loadKept() adds to the hints or
       // replaces them; this one must survive.
       library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
       const bool loaded = orvex::platform::loadKept(library) && isMapped(path);
       const bool hintsKept = library.loadHints().testFlag(QLibrary::ResolveAllSymbolsHint);
       // The unload itself must still report success, although the library stays mapped.
       return loaded && hintsKept && library.unload();
     }},
    {"KeptDlopenClosed", 3, true,
     [](const std::string& path) {
       void* handle = orvex::platform::openKept(path.c_str());
       return handle && isMapped(path) && dlclose(handle) == 0;
     }},
};

class KeptLibrary : public ::testing::TestWithParam<LoadCase> {};

TEST_P(KeptLibrary, StaysMappedAfterItsUnloadOnlyWhenKept) {
  const LoadCase& c = GetParam();
  const std::string path = pluginPath(c.variant);
  // A library mapped already would make the kept cases pass without proving anything, and the
  // plain one fail.
  ASSERT_FALSE(isMapped(path));
  ASSERT_TRUE(c.loadAndUnload(path));
  EXPECT_EQ(isMapped(path), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Loads, KeptLibrary, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// Both ways of loading must fail as the plain calls do: false with an error text, or a null
// handle.
TEST(KeptLibraryFailure, MissingFileIsReportedAsByTheLoader) {
  QLibrary library(QStringLiteral("/nonexistent/libnothing.so"));
  EXPECT_FALSE(orvex::platform::loadKept(library));
  EXPECT_FALSE(library.errorString().isEmpty());
  EXPECT_EQ(orvex::platform::openKept("/nonexistent/libnothing.so"), nullptr);
}

}  // namespace
