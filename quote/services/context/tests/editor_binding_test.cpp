// The formula editor library as the context's editor: the hooks' defaults
// are its entry points, so a context's calculation interface sets the
// editor up (announced once with "hello") and its shutdown releases it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "common/platform/apphome.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/ide_entry.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/bus_observer.h"

namespace {

using Orvex::ContextHooks;

class EditorBinding : public contexttest::ContextFixture {
 protected:
  EditorBinding() {
    // The library's editor in place of the fixture's recorder.
    adjustHooks = [](ContextHooks& hooks) {
      const ContextHooks defaults;
      hooks.ideInitial = defaults.ideInitial;
      hooks.ideUnInitial = defaults.ideUnInitial;
    };
  }
};

TEST_F(EditorBinding, TheHooksDefaultToTheLibrarysEntryPoints) {
  EXPECT_EQ(Orvex::formulaEditorBinding().initial, &IDE_Initial);
  EXPECT_EQ(Orvex::formulaEditorBinding().unInitial, &IDE_UnInitial);
  const ContextHooks hooks;
  EXPECT_TRUE(hooks.ideInitial);
  EXPECT_TRUE(hooks.ideUnInitial);
}

TEST_F(EditorBinding, TheContextSetsUpAndReleasesTheEditor) {
  ASSERT_TRUE(QDir(folders.app()).mkpath("data"));
  ASSERT_TRUE(QFile::copy(SYSTEM_FORMULAS, folders.appFile("data/systemlab.dat")));
  orvex::testing::BusObserver observer(orvex::platform::applicationDirPath());
  ASSERT_TRUE(observer.endpoint().subscribe("Global", "FormularNotify"));
  CFormularGlobal& editor = CFormularGlobal::Instance();
  ASSERT_EQ(editor.selfFace(), nullptr);

  Orvex::COrvexGlobal& ctx = makeContext();
  ASSERT_TRUE(ctx.InitializeCalcInterface());
  ASSERT_TRUE(ctx.InitializeCalcInterface()) << "a second call makes nothing";
  ASSERT_TRUE(observer.waitForCount(1));
  EXPECT_EQ(observer.messages().first().msg, QByteArray("{\"type\":\"hello\"}"));
  EXPECT_NE(editor.selfFace(), nullptr);
  EXPECT_NE(editor.endpoint(), nullptr);
  EXPECT_FALSE(editor.formulars().empty()) << "the system store's formulas";
  QThread::msleep(50);
  EXPECT_EQ(observer.count(), 1) << "announced once";

  ASSERT_TRUE(ctx.UnInitialize());
  EXPECT_EQ(editor.selfFace(), nullptr);
  EXPECT_EQ(editor.endpoint(), nullptr);
  EXPECT_TRUE(editor.formulars().empty());
  EXPECT_EQ(editor.colors().size(), 144u);
  EXPECT_EQ(editor.keywords().size(), 26u);
}

}  // namespace
