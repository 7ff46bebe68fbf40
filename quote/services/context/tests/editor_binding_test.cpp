// The formula editor library as the context's editor: the hooks' defaults
// are its entry points, so a context's calculation interface sets the
// editor up (announced once with "hello") and its shutdown releases it;
// the context's formula commands open the library's editor.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QThread>

#include "common/platform/apphome.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/ide_entry.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/bus_observer.h"
#include "testing/dialog_responder.h"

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
      hooks.idePopFormularInfo = defaults.idePopFormularInfo;
      hooks.ideShowFormularTree = defaults.ideShowFormularTree;
    };
  }
};

TEST_F(EditorBinding, TheHooksDefaultToTheLibrarysEntryPoints) {
  EXPECT_EQ(Orvex::formulaEditorBinding().initial, &IDE_Initial);
  EXPECT_EQ(Orvex::formulaEditorBinding().unInitial, &IDE_UnInitial);
  EXPECT_EQ(Orvex::formulaEditorBinding().popFormularInfo, &IDE_PopFormularInfo);
  EXPECT_EQ(Orvex::formulaEditorBinding().showFormularTree, &IDE_ShowFormularTree);
  const ContextHooks hooks;
  EXPECT_TRUE(hooks.ideInitial);
  EXPECT_TRUE(hooks.ideUnInitial);
  EXPECT_TRUE(hooks.idePopFormularInfo);
  EXPECT_TRUE(hooks.ideShowFormularTree);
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

// ModifyFormular (the chart's "修改指标公式" and Alt+M) runs the editor on
// the stored formula; before the editor is set up it opens nothing.
TEST_F(EditorBinding, ModifyFormularOpensTheEditorOnTheFormula) {
  ASSERT_TRUE(QDir(folders.app()).mkpath("data"));
  ASSERT_TRUE(QFile::copy(SYSTEM_FORMULAS, folders.appFile("data/systemlab.dat")));
  orvex::testing::DialogResponder responder;
  QStringList opened;
  responder.act([&](QDialog* d) {
    // The library's classes stay hidden: the editor by its class name and
    // its code field.
    const auto* key = d->findChild<QLineEdit*>("lineEdit_Key");
    opened << QString("%1:%2").arg(d->metaObject()->className(), key ? key->text() : QString());
    d->reject();
  });
  Orvex::COrvexGlobal& ctx = makeContext();
  ctx.ModifyFormular(0, "MACD");
  EXPECT_TRUE(opened.isEmpty()) << "no editor before the calculation interface";

  ASSERT_TRUE(ctx.InitializeCalcInterface());
  ctx.ModifyFormular(0, "MACD");
  EXPECT_EQ(opened, QStringList{"CTxtEditDlg:MACD"});
  ctx.ModifyFormular(0, "EDNOSUCH");
  EXPECT_EQ(responder.seen().size(), 1) << "nothing shown for an unknown formula";
  ASSERT_TRUE(ctx.UnInitialize());
}

// PopupFormularDlg (under PopupFormularDialog: Ctrl+F, ".900") runs the
// manager; its result is whether it closed with "退出".
TEST_F(EditorBinding, PopupFormularDlgOpensTheManager) {
  ASSERT_TRUE(QDir(folders.app()).mkpath("data"));
  ASSERT_TRUE(QFile::copy(SYSTEM_FORMULAS, folders.appFile("data/systemlab.dat")));
  orvex::testing::DialogResponder responder;
  Orvex::COrvexGlobal& ctx = makeContext();
  EXPECT_FALSE(ctx.PopupFormularDlg()) << "no manager before the calculation interface";
  ASSERT_TRUE(ctx.InitializeCalcInterface());
  responder.act([](QDialog* d) { d->findChild<QPushButton*>("pushButton_OK")->click(); });
  EXPECT_TRUE(ctx.PopupFormularDlg());
  responder.act([](QDialog* d) { d->reject(); });
  EXPECT_FALSE(ctx.PopupFormularDlg());
  ASSERT_EQ(responder.seen().size(), 2);
  EXPECT_EQ(responder.seen()[0].className, QString("CIDEMainWnd"));
  EXPECT_EQ(responder.seen()[0].title, QString("公式管理器"));
  ASSERT_TRUE(ctx.UnInitialize());
}

}  // namespace
