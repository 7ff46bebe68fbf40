// Pictures of the editor's small windows and of an editor showing the
// four colours of the formula lexer, in both skins.
#include <Qsci/qsciscintilla.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTextEdit>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdlib>

#include "common/dialogs/message_box.h"
#include "formula/editor/edit_replace_dlg.h"
#include "formula/editor/find_text_dlg.h"
#include "formula/editor/formula_dlg.h"
#include "formula/editor/func_dlg.h"
#include "formula/editor/go_to_row.h"
#include "formula/editor/gs_info.h"
#include "formula/editor/ide_main_wnd.h"
#include "formula/editor/key_input.h"
#include "formula/editor/scilexer_edlane.h"
#include "formula/editor/txt_edit_dlg.h"
#include "formula/editor/tests/editor_fixture.h"
#include "skin/skin.h"

namespace {

using edlanetest::EditorRoot;

// The base fixture is prepared first, then the skin package and the picture folder. A test body
// draws its windows through save(), which leaves a PNG and hands back the image, and shows() or a
// pixel comparison judges that image.
class EditorScreenshots : public EditorRoot {
 protected:
  // A failed skin load ends SetUp with a fatal failure, and the test body is then not run. The
  // result of mkpath is not checked here: without the folder, the save of each picture fails
  // instead.
  void SetUp() override {
    EditorRoot::SetUp();
    initialise();
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->Load(QString(SKIN_PACKAGE_DIR)));
    QDir().mkpath(SCREENSHOT_DIR);
  }

  // The window is shown and pending events are processed first, so that layout and painting that
  // wait in the queue are done before the grab. The name find_text in the dark skin gives
  // edlane_find_text_dark.png. A failed write is reported with EXPECT, since ASSERT cannot be used
  // in a function that returns a value, and the image is returned all the same.
  static QImage save(QWidget& w, const QString& name, const char* skin) {
    w.show();
    QCoreApplication::processEvents();
    const QImage shot = w.grab().toImage();
    EXPECT_TRUE(shot.save(QString(SCREENSHOT_DIR) + "/edlane_" + name + "_" + skin + ".png")) << qPrintable(name);
    return shot;
  }

  // Whether some pixel lies within a small distance of the colour.
  static bool shows(const QImage& image, QColor colour) {
    // Smoothed glyph edges mix the text colour with the background, so an exact match is not asked
    // for. The three channel differences are added: for (128, 0, 0) the pixel (140, 10, 10) gives
    // 12+10+10 = 32 and matches, while (150, 10, 10) gives 42 and does not.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                std::abs(c.blue() - colour.blue()) < 40)
          return true;
      }
    return false;
  }
};

TEST_F(EditorScreenshots, EveryWindowInBothSkins) {
  QImage captions[2];
  int i = 0;
  for (const char* skin : {"dark", "light"}) {
    // The skin changes before any window of this round is built, so no window here has to follow a
    // change while it is open.
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    QsciScintilla edit;
    // The editor is declared before the two search dialogs that receive its address, so it is
    // destroyed after them.
    edit.setText("MA5:MA(CLOSE,5);\nDIFF:EMA(CLOSE,12)-EMA(CLOSE,26);\n");

    CKeyInput popup;
    // The letters go in one call each, the way typing reaches the popup.
    for (char k : QByteArray("COLORR")) popup.Input(k);
    save(popup, "key_input", skin);

    CFindTextDlg find(nullptr, &edit);
    find.findChild<QLineEdit*>("lineEdit")->setText("EMA");
    captions[i] = save(find, "find_text", skin);

    CEditReplaceDlg replace(nullptr, &edit);
    replace.findChild<QLineEdit*>("lineEdit_find")->setText("MA");
    replace.findChild<QLineEdit*>("lineEdit_replace")->setText("EMA");
    save(replace, "edit_replace", skin);

    CGoToRow go;
    // The row limits are set before Init, just as the rename dialog below gets its old name before
    // its Init.
    go.m_nMaxRow = 120;
    go.m_nCurRow = 12;
    go.Init();
    save(go, "go_to_row", skin);

    CFuncDlg functions;
    auto* types = functions.findChild<QTreeWidget*>("treeType");
    types->setCurrentItem(types->topLevelItem(0));
    functions.findChild<QLineEdit*>("lineEdit_value")->setText("均线");
    save(functions, "func_dlg", skin);

    CFormulaDlg picker;
    auto* tree = picker.findChild<QTreeWidget*>("ZBTree");
    tree->expandItem(tree->topLevelItem(0));
    // topLevelItem gives null for an empty tree and is dereferenced here, so the picker must list
    // at least one top entry with a child.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    save(picker, "formula_dlg", skin);

    CGSInfo info;
    info.m_strInfo = "MACD 指数平滑异同平均线\n用法:DIFF 线与 DEA 线的交叉";
    save(info, "gs_info", skin);

    CIDEMainWnd manager;
    QTreeWidget* formulas = manager.ui.ZBtree;
    // The iterator visits items at all depths. The colon in the prefix keeps out longer names such
    // as MACD1, and if several items match, the last one stays current.
    for (QTreeWidgetItemIterator it(formulas); *it; ++it)
      if ((*it)->text(0).startsWith("MACD:")) formulas->setCurrentItem(*it);
    save(manager, "manager", skin);
    manager.OnBall();
    save(manager, "manager_all", skin);

    CGroupDlg group;
    group.findChild<QLineEdit*>("lineEdit_Name")->setText("测试组");
    save(group, "group_dlg", skin);

    CRenameDlg rename;
    rename.m_strOldName = "测试组";
    rename.Init();
    rename.findChild<QLineEdit*>("lineEdit_NewName")->setText("我的组");
    save(rename, "rename_dlg", skin);
    ++i;
  }
  // The same point of the find dialog's caption is read in both skins. A point outside both
  // pictures would give two equal invalid colours, so a window that had become too small fails
  // here as well.
  EXPECT_NE(captions[0].pixelColor(200, 10), captions[1].pixelColor(200, 10)) << "the caption follows the skin";
}

// The questions and refusals of changes the editor and the manager would
// otherwise have made or lost silently.
TEST_F(EditorScreenshots, QuestionsAndRefusalsInBothSkins) {
  // The texts are written out here, so the boxes can be drawn without bringing about the
  // situations they speak of.
  const struct {
    const char* name;
    QMessageBox::Icon icon;
    const char* text;
    QMessageBox::StandardButtons buttons;
  } boxes[] = {
      {"exists", QMessageBox::Information, "公式已存在!", QMessageBox::Ok},
      {"save_question", QMessageBox::Warning, "文档已修改\n是否保存修改?",
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
      {"delete_group", QMessageBox::Information, "确定删除分组\"保留组\"及其中的2个公式吗?",
       QMessageBox::Yes | QMessageBox::No},
      {"delete_formula", QMessageBox::Information, "确定删除公式AAA:甲吗?", QMessageBox::Yes | QMessageBox::No},
      {"import_refused", QMessageBox::Information,
       "公式 AAA 导入失败! \n错误: 语法错误 (在 \";\" 处)\n位置: 第2行, 第8列\n", QMessageBox::Ok},
      {"store_refused", QMessageBox::Information,
       "新建分组失败!\n原因: 公式库文件只读,不能写入\n文件: /home/user/.orvex/userlab.dat", QMessageBox::Ok},
  };
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    for (const auto& b : boxes) {
      CMessageBox box(nullptr, b.icon, QString::fromUtf8(b.text),
                      b.icon == QMessageBox::Warning ? QStringLiteral("公式编辑器") : QStringLiteral("提示"), b.buttons);
      const QImage shot = save(box, QString("box_") + b.name, skin);
      // The label's size hint is the width its text asks for; a box narrower than that would cut
      // the text. The hint is read after save(), when the box has been laid out.
      EXPECT_GE(shot.width(), box.findChild<QLabel*>("msg")->sizeHint().width()) << b.name << " cut";
    }
  }
}

// The test sets the colours on its own lexer, so it checks that the text is drawn in four given
// colours, not which ones the dialog chooses.
TEST_F(EditorScreenshots, AnEditorShowsTheFourColours) {
  // The colours the editor dialog gives the lexer.
  const QColor keyword(255, 20, 147), number(128, 0, 0), function(0, 0, 255), code(0, 128, 192);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    QsciScintilla edit;
    edit.resize(640, 200);
    edit.setUtf8(true);
    CScilexerEdlane lexer(nullptr, true);
    lexer.setColor(keyword, QsciLexerCPP::Keyword);
    lexer.setColor(number, QsciLexerCPP::Number);
    lexer.setColor(function, QsciLexerCPP::KeywordSet2);
    lexer.setColor(code, QsciLexerCPP::GlobalClass);
    lexer.setFont(QFont("Noto Sans Mono CJK SC", 16));
    edit.setLexer(&lexer);
    edit.setText("IF CLOSE>OPEN THEN\n  M1:MACD.DIFF+EMA(CLOSE,12)+3.14;\n{均线} BEGIN END;\n");
    const QImage shot = save(edit, "editor_colours", skin);
    for (const QColor& c : {keyword, number, function, code})
      EXPECT_TRUE(shows(shot, c)) << qPrintable(c.name()) << " " << skin;
    // The lexer is declared after the editor and destroyed before it, so the editor lets go of it
    // while both still exist.
    edit.setLexer(nullptr);
  }
}

TEST_F(EditorScreenshots, TheEditorWithAColouredFormulaAndACompileError) {
  QImage captions[2];
  int i = 0;
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(OrvexSkin::CSkin::Instance()->ChangeSkin(skin));
    CTxtEditDlg dlg;
    dlg.m_nSet = 0;
    dlg.show();
    // The fields are filled after show(), because the first show of a new formula resets the form.
    dlg.findChild<QLineEdit*>("lineEdit_Key")->setText("MYMACD");
    dlg.findChild<QLineEdit*>("lineEdit_Name")->setText("我的平滑异同");
    // The last line, X:=);, is malformed on purpose: the compile then has an error to report, and
    // the result pane opens with it.
    dlg.m_pEdit->setText("{指数平滑异同平均线}\nDIFF:EMA(CLOSE,12)-EMA(CLOSE,26);\nDEA:EMA(DIFF,9);\n"
                         "MACD:(DIFF-DEA)*2,COLORSTICK;\nIF MACD>0 THEN 1.5;\nX:=);\n");
    dlg.OnOk();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.findChild<QTextEdit*>("textEdit_result")->isVisible());
    EXPECT_FALSE(dlg.m_strResult.isEmpty());
    // Dark goes into captions[0] and light into captions[1]; the index moves on in the same
    // statement.
    captions[i++] = save(dlg, "txt_edit_dlg", skin);
  }
  EXPECT_NE(captions[0].pixelColor(300, 10), captions[1].pixelColor(300, 10));
}

}  // namespace
