// The library's entry points are found by their plain C names.
#include <gtest/gtest.h>

#include <dlfcn.h>

TEST(EdlaneExports, EntryPointsHaveCNames) {
  void* lib = dlopen(EDLANE_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : {"IDE_Initial", "IDE_UnInitial", "IDE_SetUserLevel", "IDE_ShowFormularTree",
                           "IDE_CreateNewFormular", "IDE_PopFormularInfo", "IDE_FormularComment"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  // Helpers stay inside the library.
  EXPECT_EQ(dlsym(lib, "_Z7fromGBKPKc"), nullptr);
  dlclose(lib);
}
