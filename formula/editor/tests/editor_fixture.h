#pragma once
// A formula root on temporary folders for the editor's tests: the system
// store made at build time and the function plug-in in the application
// folder, the user store in the home folder. The editor context is a
// process-wide singleton: each test that initialises it releases it again.

#include <gtest/gtest.h>

#include <memory>

#include "testing/temp_folders.h"

namespace edlanetest {

class EditorRoot : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // IDE_Initial on the application folder.
  void initialise();
  // IDE_UnInitial and the catalogue emptied of what the test added.
  void release();

  std::unique_ptr<orvex::testing::TempFolders> folders;
  bool initialised = false;
};

}  // namespace edlanetest
