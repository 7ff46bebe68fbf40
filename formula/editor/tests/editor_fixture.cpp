#include "formula/editor/tests/editor_fixture.h"

#include <QDir>
#include <QFile>

#include "formula/editor/ide_entry.h"
#include "testing/formula_catalogue.h"

namespace edlanetest {

void EditorRoot::SetUp() {
  folders = std::make_unique<orvex::testing::TempFolders>();
  ASSERT_TRUE(QDir(folders->app()).mkpath("data"));
  ASSERT_TRUE(QDir(folders->app()).mkpath("extern"));
  ASSERT_TRUE(QFile::copy(SYSTEM_FORMULAS, folders->appFile("data/systemlab.dat")));
  ASSERT_TRUE(QFile::copy(TARVO_PATH, folders->appFile("extern/libtarvo.so")));
}

void EditorRoot::TearDown() {
  if (initialised) release();
  folders.reset();
}

void EditorRoot::initialise() {
  ASSERT_TRUE(IDE_Initial(folders->app().toUtf8().constData()));
  initialised = true;
}

void EditorRoot::release() {
  EXPECT_TRUE(IDE_UnInitial());
  orvex::testing::clearCatalogue();
  initialised = false;
}

}  // namespace edlanetest
