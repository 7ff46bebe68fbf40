// The formula editor dialog: its form and editor set-up, loading an
// existing, a protected and a system formula, a new formula's reset, the
// plain-text file commands, bookmarks and the go-to-line launcher.
#include <Qsci/qsciscintilla.h>

#include <Qsci/qsciapis.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QMessageBox>
#include <QRadioButton>
#include <QPointer>
#include <QTextEdit>
#include <QToolBar>

#include <cstring>
#include <list>
#include <memory>
#include <string>

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/key_input.h"
#include "formula/editor/scilexer_edlane.h"
#include "formula/editor/tests/editor_fixture.h"
#include "formula/editor/text_helpers.h"
#include "formula/editor/txt_edit_dlg.h"
#include "formula/kernel/engine_c_api.h"
#include "testing/dialog_responder.h"
#include "testing/formula_catalogue.h"
#include "testing/wait.h"

namespace {

using edlanetest::EditorRoot;
using orvex::testing::DialogResponder;

uint32_t keyOf(const QString& name) {
  QByteArray gbk = toGBK(name);
  return String2Hash(reinterpret_cast<unsigned char*>(gbk.data()));
}

class EditorDialog : public EditorRoot {
 protected:
  void SetUp() override {
    EditorRoot::SetUp();
    initialise();
  }

  // A user formula of set 1 with a plain source held by the test.
  SelfIndex* add(const char* code, const QString& source) {
    // The record is created with an empty source, and its fields are then set directly. On a
    // failure the null goes back to the caller after it has been reported, and the callers use the
    // result without a check of their own.
    SelfIndex* rec = orvex::testing::addFormula(1, code, "");
    EXPECT_NE(rec, nullptr);
    if (!rec) return nullptr;
    // The text goes to GBK and then to the form in which the catalogue keeps sources in memory;
    // the dialog has to undo both when it loads the formula.
    sources.push_back(toMemoryForm(toGBK(source).toStdString()));
    rec->source = sources.back().data();
    // The hash grows with the number of sources, 0x5EED0001 for the first, so the formulas one
    // test adds can be told apart.
    rec->hash = 0x5EED0000u + unsigned(sources.size());
    // Bit 0, which the locked system formula below has set, stays clear here, so the dialog leaves
    // the formula open for editing.
    rec->ndelstatus = 2;
    return rec;
  }

  template <class W>
  static W* child(CTxtEditDlg& dlg, const char* name) {
    // A missing widget is reported by name, but the null is still returned; a caller that uses it
    // at once will crash right after the message.
    W* w = dlg.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // The records point into these strings. A list never moves its elements when it grows, whereas a
  // vector could relocate short strings and leave earlier records with stale pointers.
  std::list<std::string> sources;
};

TEST_F(EditorDialog, FormAndEditorAsDesigned) {
  CTxtEditDlg dlg;
  EXPECT_EQ(dlg.windowTitle(), QString("公式编辑器"));
  EXPECT_EQ(dlg.size(), QSize(1280, 800));
  EXPECT_EQ(dlg.minimumSize(), QSize(1024, 600));
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(dlg.m_nChartKind, 1);
  EXPECT_TRUE(child<QRadioButton>(dlg, "radioButton_assis")->isChecked());
  EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_Key")->styleSheet(), "text-transform:uppercase");
  EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_Password")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(child<QPushButton>(dlg, "pushButton_Test")->geometry(), QRect(1110, 8, 90, 25));
  EXPECT_EQ(child<QTextEdit>(dlg, "textEdit_result")->height(), 120);
  EXPECT_TRUE(child<QTextEdit>(dlg, "textEdit_result")->isReadOnly());
  // Before show() no child counts as visible, and the checks for hidden widgets would pass without
  // saying anything.
  dlg.show();
  for (const char* hidden : {"textEdit", "label_compileInfo", "checkBox_Output", "textEdit_result",
                             "lineEdit_Password"})
    EXPECT_FALSE(child<QWidget>(dlg, hidden)->isVisible()) << hidden;
  EXPECT_TRUE(dlg.m_pEdit->isVisible());

  // Four colours, line numbers, the circle bookmark and completion from
  // the document and the vocabulary.
  ASSERT_EQ(dlg.m_pEdit->lexer(), dlg.m_pLexer);
  EXPECT_EQ(dlg.m_pLexer->color(QsciLexerCPP::Keyword), QColor(255, 20, 147));
  EXPECT_EQ(dlg.m_pLexer->color(QsciLexerCPP::Number), QColor(128, 0, 0));
  EXPECT_EQ(dlg.m_pLexer->color(QsciLexerCPP::KeywordSet2), QColor(0, 0, 255));
  EXPECT_EQ(dlg.m_pLexer->color(QsciLexerCPP::GlobalClass), QColor(0, 128, 192));
  EXPECT_EQ(dlg.m_pEdit->marginType(0), QsciScintilla::NumberMargin);
  EXPECT_EQ(dlg.m_pEdit->marginWidth(0), 50);
  EXPECT_EQ(dlg.m_pEdit->autoCompletionSource(), QsciScintilla::AcsAll);
  EXPECT_EQ(dlg.m_pEdit->autoCompletionThreshold(), 1);
  EXPECT_FALSE(dlg.m_pEdit->autoCompletionCaseSensitivity());
  // Scintilla must hold UTF-8, or Chinese names and comments in a source would not survive in the
  // editor.
  EXPECT_EQ(dlg.m_pEdit->SendScintilla(QsciScintilla::SCI_GETCODEPAGE), QsciScintilla::SC_CP_UTF8);

  // setChecked is enough to set off the dialog's handlers: the member changes and the field
  // appears without a mouse click.
  child<QCheckBox>(dlg, "checkBox_openresult")->setChecked(true);
  EXPECT_TRUE(dlg.m_bOpenResult);
  EXPECT_TRUE(child<QTextEdit>(dlg, "textEdit_result")->isVisible());
  child<QCheckBox>(dlg, "checkBox_pass")->setChecked(true);
  EXPECT_TRUE(dlg.m_bPassword);
  EXPECT_TRUE(child<QLineEdit>(dlg, "lineEdit_Password")->isVisible());
}

TEST_F(EditorDialog, LoadsAUserFormulaWithPasswordDrawModeAndGroup) {
  ASSERT_TRUE(AddGroup(1, toGBK("我的选股").constData(), 0));
  // The combo box takes its groups from the snapshot, so the new group has to be in there before
  // the dialog opens.
  CFormularGlobal::Instance().ChangeSelfFace();
  SelfIndex* rec = add("EDLOAD", "{选股}\nX:CLOSE>MA(CLOSE,5);");
  std::strcpy(rec->name, toGBK("载入测试").constData());
  std::strcpy(rec->author, toGBK("作者甲").constData());
  std::strcpy(rec->reserved1, "extra note");
  // The value is 1 + 8192. Bit 13 switches the output off, and the low part 1 comes out as chart
  // kind 0, the main chart button.
  rec->ndrawmode = 1 | 1 << 13;
  rec->userlevel = 3;
  rec->expiredate = 20301231;
  // The record holds the group's key and not its name; the dialog has to find the name to select
  // in the combo box.
  rec->ngrp = keyOf("我的选股");
  // A record keeps the password enciphered under the catalogue's guid and in Base64. The three
  // letters pad to 8 bytes, which makes 11 characters, and the dialog must turn them back into
  // pw7.
  const QByteArray form = protectedForm("pw7", CFormularGlobal::Instance().guid());
  // The copy stops one byte short of the field, so its last byte is left alone.
  std::strncpy(rec->passwd, form.constData(), sizeof rec->passwd - 1);

  CTxtEditDlg dlg;
  // Set, hash and key choose the formula and must be in place before show(), which does the
  // loading. The key is given in lower case to see it come back in capitals.
  dlg.m_nSet = 1;
  dlg.m_nHash = rec->hash;
  dlg.m_strKey = "edload";
  dlg.show();
  EXPECT_EQ(dlg.m_strKey, "EDLOAD");
  EXPECT_EQ(dlg.m_strOldKey, "EDLOAD");
  EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_Name")->text(), QString("载入测试"));
  EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_Auth")->text(), QString("作者甲"));
  EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_Time")->text(), "20301231");
  EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_GSLevel")->text(), "3");
  EXPECT_FALSE(dlg.m_bOutput) << "bit 13 set";
  EXPECT_FALSE(child<QCheckBox>(dlg, "checkBox_Output")->isChecked());
  EXPECT_EQ(dlg.m_nChartKind, 0);
  EXPECT_TRUE(child<QRadioButton>(dlg, "radioButton_main")->isChecked());
  EXPECT_EQ(dlg.m_strExtra, "extra note");
  EXPECT_TRUE(dlg.m_bPassword);
  EXPECT_EQ(dlg.m_strPassword, "pw7");
  EXPECT_TRUE(child<QCheckBox>(dlg, "checkBox_pass")->isChecked());
  EXPECT_TRUE(child<QLineEdit>(dlg, "lineEdit_Password")->isVisible());
  EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_Password")->text(), "pw7");
  // The source has passed through GBK and the memory form and must come back character for
  // character, line break included.
  EXPECT_EQ(dlg.m_pEdit->text(), QString("{选股}\nX:CLOSE>MA(CLOSE,5);"));
  EXPECT_FALSE(dlg.m_bReadOnly);
  EXPECT_FALSE(dlg.m_pEdit->isReadOnly());
  EXPECT_TRUE(child<QLineEdit>(dlg, "lineEdit_Key")->isEnabled());

  // The combo lists the groups of the formula's own set.
  auto* combo = child<QComboBox>(dlg, "comboBox_type");
  const auto& groups = CFormularGlobal::Instance().groupInfo().at(1);
  ASSERT_EQ(combo->count(), int(groups.size()));
  // The rows stand in the order of the snapshot, so a row number can be used for both.
  for (int i = 0; i < combo->count(); ++i) EXPECT_EQ(combo->itemText(i), groups[size_t(i)].strName);
  EXPECT_EQ(combo->currentText(), QString("我的选股"));
  EXPECT_TRUE(DelGroup(1, keyOf("我的选股"), 0));
}

TEST_F(EditorDialog, ASystemFormulaIsLockedAndEveryKeyBringsTheMessage) {
  ISelfFace* face = CFormularGlobal::Instance().selfFace();
  const SelfIndex* ma = face->GetIt(0, "MA");
  ASSERT_NE(ma, nullptr);
  // Bit 0 of the status is what locks a formula. It is checked first, so that a changed catalogue
  // fails here and not in the checks on the widgets.
  ASSERT_TRUE(ma->ndelstatus & 1);
  DialogResponder responder;
  CTxtEditDlg dlg;
  dlg.m_nSet = 0;
  dlg.m_nHash = ma->hash;
  dlg.m_strKey = "ma";
  dlg.show();
  EXPECT_EQ(dlg.m_strKey, "MA");
  EXPECT_TRUE(dlg.m_bReadOnly);
  EXPECT_TRUE(dlg.m_pEdit->isReadOnly());
  EXPECT_FALSE(dlg.m_pEdit->text().isEmpty());
  for (const char* locked : {"lineEdit_Key", "lineEdit_Name", "comboBox_type", "checkBox_pass",
                             "radioButton_main", "lineEdit_Password", "lineEdit_Auth", "lineEdit_Time",
                             "checkBox_Output", "radioButton_assis", "lineEdit_GSLevel"})
    EXPECT_FALSE(child<QWidget>(dlg, locked)->isEnabled()) << locked;
  // Testing, submitting, looking things up and starting a new formula stay possible on a locked
  // one.
  for (const char* open : {"pushButton_Test", "pushButton_Submit", "pushButton_Coment", "pushButton_Func",
                           "pushButton_New", "checkBox_openresult"})
    EXPECT_TRUE(child<QWidget>(dlg, open)->isEnabled()) << open;
  EXPECT_EQ(child<QLabel>(dlg, "label_compileInfo")->text(), QString("编译成功"));

  const QString before = dlg.m_pEdit->text();
  for (int key : {int(Qt::Key_A), int(Qt::Key_Left)}) {
    // The answer is queued before the key is sent: the message opens inside sendEvent, and that
    // call does not return until the box is closed.
    responder.answer(QMessageBox::Ok);
    // The letter carries text and the arrow key none, so a lock that looked just at typed text
    // would miss the second.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? "a" : "");
    QApplication::sendEvent(dlg.m_pEdit, &press);
  }
  ASSERT_EQ(responder.seen().size(), 2) << "navigation keys too";
  EXPECT_EQ(responder.seen()[0].text, QString("该公式不能被修改,您可以新建公式，引入该公式内容"));
  EXPECT_EQ(responder.seen()[0].title, QString("提示"));
  EXPECT_EQ(dlg.m_pEdit->text(), before);
}

TEST_F(EditorDialog, ANewFormulaStartsFromAResetForm) {
  ASSERT_TRUE(AddGroup(1, toGBK("新组乙").constData(), 0));
  CFormularGlobal::Instance().ChangeSelfFace();
  const auto& groups = CFormularGlobal::Instance().groupInfo().at(1);
  // With a single group, the known and the unknown type below would select the same row, and the
  // fallback to the first group could not be seen.
  ASSERT_GE(groups.size(), 2u);
  for (const QString& type : {QString("新组乙"), QString("没有这个组")}) {
    CTxtEditDlg dlg;
    dlg.m_nSet = 1;
    dlg.m_strType = type;
    dlg.show();
    EXPECT_EQ(dlg.m_nHash, 0u);
    ASSERT_NE(dlg.m_pSelf, nullptr);
    // The set is read before the next check, because the call to CreateNew there clears the record
    // that m_pSelf points to.
    EXPECT_EQ(dlg.m_pSelf->nset, 1);
    // (CreateNew zero-fills the record again.)
    EXPECT_EQ(dlg.m_pSelf, CFormularGlobal::Instance().selfFace()->CreateNew()) << "the scratch record";
    EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_Time")->text(), "0");
    EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_GSLevel")->text(), "0");
    EXPECT_TRUE(child<QCheckBox>(dlg, "checkBox_Output")->isChecked());
    EXPECT_FALSE(dlg.m_bOutput);
    EXPECT_EQ(child<QComboBox>(dlg, "comboBox_type")->currentText(),
              type == "新组乙" ? type : groups.front().strName);

    // Hidden and shown again, the typed content stays.
    dlg.m_pEdit->setText("X:1;");
    child<QLineEdit>(dlg, "lineEdit_Key")->setText("EDTYPED");
    // Hiding sets m_bHidden, and the next show() then leaves the form as it is. Without that
    // difference the reset of a new formula would wipe what had been typed.
    dlg.hide();
    EXPECT_TRUE(dlg.m_bHidden);
    dlg.show();
    EXPECT_EQ(dlg.m_pEdit->text(), "X:1;");
    EXPECT_EQ(child<QLineEdit>(dlg, "lineEdit_Key")->text(), "EDTYPED");
  }
  EXPECT_TRUE(DelGroup(1, keyOf("新组乙"), 0));

  // A formula the catalogue lacks opens as a new formula of its set.
  CTxtEditDlg missing;
  missing.m_nSet = 2;
  // No formula has this hash. The dialog must drop both the hash and the key, or a later save
  // could take the formula for an existing one; the set is kept.
  missing.m_nHash = 0xDEAD;
  missing.m_strKey = "EDNOSUCH";
  missing.show();
  EXPECT_EQ(missing.m_nHash, 0u);
  EXPECT_TRUE(missing.m_strKey.isEmpty());
  EXPECT_EQ(missing.m_pSelf->nset, 2);
}

// Typing into an editor that has just opened goes into its source: no
// button that closes the dialog has the keyboard, so neither Space nor
// Return closes it. Escape in the source asks before it closes, as
// anywhere in the dialog.
TEST_F(EditorDialog, AFreshEditorTakesTypingInItsSource) {
  add("EDTYPE", "X:CLOSE;");
  for (const bool existing : {false, true}) {
    CTxtEditDlg dlg;
    dlg.m_nSet = 1;
    if (existing) {
      // The hash is taken from the catalogue's own entry, so the dialog is opened with the same
      // values the record carries.
      dlg.m_nHash = CFormularGlobal::Instance().selfFace()->GetIt(1, "EDTYPE")->hash;
      dlg.m_strKey = "EDTYPE";
    }
    dlg.show();
    // Key events and focus depend on an active window, which a shown window does not become by
    // itself on every platform.
    QApplication::setActiveWindow(&dlg);
    QWidget* focus = dlg.focusWidget();
    ASSERT_NE(focus, nullptr) << existing;
    // Either the editor or its viewport is accepted, as the scroll area may hand the focus from
    // one to the other.
    EXPECT_TRUE(focus == dlg.m_pEdit || focus == dlg.m_pEdit->viewport())
        << existing << ": " << focus->metaObject()->className() << " " << qPrintable(focus->objectName());
    EXPECT_FALSE(dlg.m_pEdit->isModified()) << existing << ": a loaded source counts as unchanged";
    dlg.m_pEdit->setCursorPosition(0, 0);
    // Space would press a focused button and Return a default one. Both must end up in the text,
    // and the dialog must stay open.
    QTest::keyClicks(focus, "A B");
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible()) << existing;
    EXPECT_TRUE(dlg.m_pEdit->text().startsWith("A B\n")) << existing << ": " << qPrintable(dlg.m_pEdit->text());
    DialogResponder responder;
    // Cancel is queued before Escape is sent. The typing above has modified the text, so Escape
    // has to ask, and Cancel leaves the dialog where it was.
    responder.answer(QMessageBox::Cancel);
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible()) << existing;
    ASSERT_EQ(responder.seen().size(), 1) << existing;
    EXPECT_EQ(responder.seen()[0].text, QString("文档已修改\n是否保存修改?"));
    dlg.m_pEdit->setModified(false);  // leaves without asking again
  }
}

TEST_F(EditorDialog, PlainTextFiles) {
  DialogResponder responder;
  CTxtEditDlg dlg;
  EXPECT_TRUE(dlg.maybeSave()) << "unmodified: nothing asked";
  EXPECT_EQ(responder.seen().size(), 0);

  dlg.m_pEdit->setText("A:=1;\n均线:MA(C,5);");
  dlg.m_pEdit->setModified(true);
  responder.answer(QMessageBox::Cancel);
  // False tells the caller to stop what it was about to do. Cancel gives false, while No gives
  // true and the changes are given up.
  EXPECT_FALSE(dlg.maybeSave());
  responder.answer(0);  // the question closed by Escape or its caption
  EXPECT_FALSE(dlg.maybeSave()) << "as Cancel";
  responder.answer(QMessageBox::No);
  EXPECT_TRUE(dlg.maybeSave());
  EXPECT_EQ(responder.seen().last().text, QString("文档已修改\n是否保存修改?"));
  EXPECT_EQ(responder.seen().last().title, QString("公式编辑器"));

  const QString path = folders->homeFile("formula.txt");
  ASSERT_TRUE(dlg.SaveFile(path));
  QFile written(path);
  ASSERT_TRUE(written.open(QFile::ReadOnly));
  // The file is read back as UTF-8, so the Chinese name shows that the encoding is right and not
  // just the ASCII part.
  EXPECT_EQ(QString::fromUtf8(written.readAll()), QString("A:=1;\n均线:MA(C,5);"));
  EXPECT_TRUE(dlg.m_pEdit->isModified()) << "saving leaves the modified flag";
  responder.answer(QMessageBox::No);
  EXPECT_TRUE(dlg.maybeSave());
  // The four are Cancel, the closed box, No, and No once more after the save.
  EXPECT_EQ(responder.seen().size(), 4) << "asked again after saving";

  CTxtEditDlg other;
  other.loadFile(path);
  EXPECT_EQ(other.m_pEdit->text(), QString("A:=1;\n均线:MA(C,5);"));

  // Files that cannot be opened: a message with name and reason, the text kept.
  const QString missing = folders->homeFile("no/such/file.txt");
  responder.answer(QMessageBox::Ok);
  other.loadFile(missing);
  EXPECT_EQ(other.m_pEdit->text(), QString("A:=1;\n均线:MA(C,5);"));
  EXPECT_TRUE(responder.seen().last().text.startsWith("打开文件失败 " + missing + ":\n"));
  EXPECT_TRUE(responder.seen().last().text.endsWith("."));
  // The message must be longer than its fixed parts, the prefix, the name and the full stop, so
  // some reason has to stand between them.
  EXPECT_GT(responder.seen().last().text.size(), QString("打开文件失败 " + missing + ":\n.").size());
  responder.answer(QMessageBox::Ok);
  EXPECT_FALSE(other.SaveFile(missing));
  EXPECT_TRUE(responder.seen().last().text.startsWith("写入文件失败" + missing + ":\n"));
}

TEST_F(EditorDialog, BookmarksWrapAndGoToLineMovesTheCursor) {
  CTxtEditDlg dlg;
  // Six lines and the empty one after the last line break make seven, the upper limit the
  // go-to-line dialog shows below.
  dlg.m_pEdit->setText("L1\nL2\nL3\nL4\nL5\nL6\n");
  // The editor counts lines from 0, so the line shown to the user as 2 is 1 here.
  const auto line = [&] {
    int l = 0, i = 0;
    dlg.m_pEdit->getCursorPosition(&l, &i);
    return l;
  };
  dlg.m_pEdit->setCursorPosition(1, 1);
  dlg.OnToggleBookmark();
  dlg.OnToggleBookmark();
  // A second call on the same line leaves the bookmark set. markersAtLine returns a bit mask, in
  // which the value 1 stands for marker 0 and no other.
  EXPECT_EQ(dlg.m_pEdit->markersAtLine(1), 1u) << "marker 0";
  dlg.m_pEdit->setCursorPosition(4, 0);
  dlg.OnToggleBookmark();
  dlg.m_pEdit->setCursorPosition(0, 0);
  dlg.OnNextBookmark();
  EXPECT_EQ(line(), 1);
  dlg.OnNextBookmark();
  EXPECT_EQ(line(), 4);
  dlg.OnNextBookmark();
  EXPECT_EQ(line(), 1) << "wraps to the first";
  dlg.OnPrevBookmark();
  EXPECT_EQ(line(), 4) << "wraps to the last";
  dlg.OnPrevBookmark();
  EXPECT_EQ(line(), 1);

  DialogResponder responder;
  responder.act([](QDialog* d) {
    EXPECT_EQ(d->findChild<QLineEdit*>("lineEdit")->text(), "2");
    EXPECT_EQ(d->findChild<QLabel*>("label")->text(), QString("输入行号(1 - 7):"));
    d->findChild<QLineEdit*>("lineEdit")->setText("6");
    d->findChild<QPushButton*>("pushButton_OK")->click();
  });
  dlg.OnGoToRow();
  EXPECT_EQ(line(), 5);
}

}  // namespace

namespace {

// The search dialogs open from the keyboard inside the editor, also on a
// locked system formula; F3 repeats the last search and opens the find
// dialog before there is one.
TEST_F(EditorDialog, SearchKeysOpenTheirDialogsAndF3Repeats) {
  CTxtEditDlg dlg;
  dlg.show();
  dlg.m_pEdit->setText("A:CLOSE;\nB:CLOSE;\nC:OPEN;\n");
  dlg.m_pEdit->setCursorPosition(0, 0);
  const auto key = [&](int code, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, code, mods);
    // The event goes to the viewport, the widget inside the editor that lies under the text, and
    // not to the dialog, so the shortcuts must also work from there.
    QApplication::sendEvent(dlg.m_pEdit->viewport(), &press);
  };
  DialogResponder responder;
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    const char* title;
  } keys[] = {{Qt::Key_F, Qt::ControlModifier, "查找"},
              {Qt::Key_H, Qt::ControlModifier, "查找替换"},
              {Qt::Key_G, Qt::ControlModifier, "转到行"},
              {Qt::Key_F3, Qt::NoModifier, "查找"}};
  for (const auto& k : keys) {
    // The title starts empty in each round. If no dialog opens, the comparison below fails, and no
    // title of an earlier round can stand in for it.
    QString title;
    responder.act([&](QDialog* d) {
      title = d->windowTitle();
      d->reject();
    });
    key(k.key, k.mods);
    EXPECT_EQ(title, QString::fromUtf8(k.title)) << k.key;
  }
  // No action may be left waiting; one that was would mean a key without a dialog.
  EXPECT_EQ(responder.pending(), 0);
  // A search for CLOSE, then F3 finds the next one without a dialog.
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>("lineEdit")->setText("CLOSE");
    d->findChild<QPushButton*>("pushButton_findNext")->click();
    d->reject();
  });
  key(Qt::Key_F, Qt::ControlModifier);
  int line = -1, index = -1;
  dlg.m_pEdit->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 0);
  key(Qt::Key_F3, Qt::NoModifier);
  dlg.m_pEdit->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 1) << "the next CLOSE";
  EXPECT_EQ(dlg.m_pEdit->text(), QString("A:CLOSE;\nB:CLOSE;\nC:OPEN;\n")) << "no key reached the text";
}

// Ctrl+J opens the completion popup on the word before the cursor; it
// follows the typing, Down moves through its rows, Return puts the row's
// word in place of the typed one as one undo step, Escape and a key that
// ends the word put it away without touching the text or the dialog.
TEST_F(EditorDialog, CtrlJOpensTheCompletionPopupOnTheWordBeforeTheCursor) {
  CTxtEditDlg dlg;
  dlg.show();
  dlg.m_pEdit->setText("X:=MA");
  dlg.m_pEdit->setCursorPosition(0, 5);
  // Keys as the window system hands them on: to the window, which passes
  // them to the editor holding the focus.
  QApplication::setActiveWindow(&dlg);
  dlg.m_pEdit->setFocus();
  // The focus can arrive some time after setFocus(), and keys sent before that would go elsewhere.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return QApplication::focusWidget() == dlg.m_pEdit; }));
  const auto press = [&](int code, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // Keys without text are sent by their code. For the others the character is sent and the code
    // is not used, so the text argument decides what is typed.
    if (text.isEmpty())
      QTest::keyClick(dlg.windowHandle(), Qt::Key(code), mods);
    else
      QTest::keyClick(dlg.windowHandle(), text.at(0).toLatin1(), mods);
    QCoreApplication::processEvents();  // the popup follows once the editor has the key
  };
  CKeyInput* popup = dlg.m_pKeyInput;
  // The candidates are read anew on each call, because they change with each letter typed.
  const auto words = [&] {
    QStringList all;
    for (const KeyGuyContent& row : popup->candidates()) all << row.strKey;
    return all;
  };
  // An empty list gives false, otherwise a popup without rows would pass as one whose rows all
  // match.
  const auto allBegin = [&](const QString& prefix) {
    for (const QString& word : words())
      if (!word.startsWith(prefix, Qt::CaseInsensitive)) return false;
    return !words().isEmpty();
  };
  ASSERT_FALSE(popup->isVisible());
  press(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(popup->isVisible()) << "Ctrl+J opens it";
  EXPECT_EQ(dlg.m_pEdit->text(), QString("X:=MA")) << "the key itself types nothing";
  EXPECT_TRUE(allBegin("MA")) << qPrintable(words().join(','));
  // The editor's own completion is switched off while the popup is open, so two lists do not
  // answer the same keys. It must be back once the popup closes, which is checked after Return.
  EXPECT_EQ(dlg.m_pEdit->autoCompletionSource(), QsciScintilla::AcsNone) << "the editor's own list rests";

  press(Qt::Key_C, Qt::NoModifier, "C");
  EXPECT_EQ(dlg.m_pEdit->text(), QString("X:=MAC"));
  ASSERT_TRUE(popup->isVisible());
  EXPECT_TRUE(allBegin("MAC")) << qPrintable(words().join(','));
  const int macd = int(words().indexOf("MACD"));
  ASSERT_GE(macd, 0) << qPrintable(words().join(','));
  // The popup starts on its first row, so the row number is also the number of Down presses: row 2
  // takes two.
  for (int i = 0; i < macd; ++i) press(Qt::Key_Down);
  press(Qt::Key_Return);
  EXPECT_FALSE(popup->isVisible());
  // Return must be used up by the popup. If it reached the editor too, a line break would follow
  // the word.
  EXPECT_EQ(dlg.m_pEdit->text(), QString("X:=MACD")) << "no line break, no second word";
  EXPECT_EQ(dlg.m_pEdit->autoCompletionSource(), QsciScintilla::AcsAll);
  // One undo has to bring back MAC. If removing the typed word and inserting the new one were
  // separate steps, the text would stop at X:= instead.
  dlg.m_pEdit->undo();
  EXPECT_EQ(dlg.m_pEdit->text(), QString("X:=MAC")) << "one undo step";

  // Escape puts the popup away, not the dialog; so does a key that ends
  // the word, and the key still reaches the text.
  press(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(popup->isVisible());
  press(Qt::Key_Escape);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.m_pEdit->text(), QString("X:=MAC"));
  press(Qt::Key_J, Qt::ControlModifier);
  // The bracket cannot be part of a word. It closes the popup, but unlike Return and Escape it is
  // passed on to the text.
  press(Qt::Key_ParenLeft, Qt::NoModifier, "(");
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(dlg.m_pEdit->text(), QString("X:=MAC("));
  // Backspace to an empty word closes it too.
  dlg.m_pEdit->setText("M");
  dlg.m_pEdit->setCursorPosition(0, 1);
  press(Qt::Key_J, Qt::ControlModifier);
  ASSERT_TRUE(popup->isVisible());
  press(Qt::Key_Backspace);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(dlg.m_pEdit->text(), QString());

  // A locked formula says so and opens nothing (the Ctrl key of its own
  // brings the message too, as every key in a locked source does).
  dlg.m_pEdit->setText("A:CLOSE;");
  dlg.m_pEdit->setReadOnly(true);
  DialogResponder responder;
  // Two answers are queued, one for the Ctrl key and one for J. Below, at least one message is
  // asked for, and each one that came must carry the same text.
  responder.answer(QMessageBox::Ok);
  responder.answer(QMessageBox::Ok);
  press(Qt::Key_J, Qt::ControlModifier);
  EXPECT_FALSE(popup->isVisible());
  ASSERT_GE(responder.seen().size(), 1);
  for (const auto& box : responder.seen())
    EXPECT_EQ(box.text, QString("该公式不能被修改,您可以新建公式，引入该公式内容"));
  EXPECT_EQ(dlg.m_pEdit->text(), QString("A:CLOSE;"));
}

// The editor's right-button menu speaks the program's language.
TEST_F(EditorDialog, TheEditorsMenuIsInChinese) {
  CTxtEditDlg dlg;
  // The caller owns the menu this call creates, hence the unique_ptr.
  std::unique_ptr<QMenu> menu(dlg.m_pEdit->createStandardContextMenu());
  ASSERT_TRUE(menu);
  QStringList texts;
  // Separators are left out; the words and their order are what is compared.
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) texts << a->text();
  EXPECT_EQ(texts, QStringList({"撤销(&U)", "重做(&R)", "剪切(&T)", "复制(&C)", "粘贴(&P)", "删除", "全选"}));
}

TEST_F(EditorDialog, CompletionInsertsTheBareWord) {
  CTxtEditDlg dlg;
  dlg.show();
  ASSERT_NE(dlg.m_pLexer->apis(), nullptr);
  // The word list is prepared on a thread of its own: ask until it answers.
  QElapsedTimer clock;
  clock.start();
  do {
    // Each pass sets the text and cursor again, so an attempt that found no list yet leaves
    // nothing behind. The loop ends before events are processed once a list is open, and gives up
    // after five seconds.
    dlg.m_pEdit->setText("X:=MAC");
    dlg.m_pEdit->setCursorPosition(0, 6);
    dlg.m_pEdit->autoCompleteFromAPIs();
    if (dlg.m_pEdit->isListActive()) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  } while (clock.elapsed() < 5000);
  ASSERT_TRUE(dlg.m_pEdit->isListActive());
  // The list is driven by Scintilla messages: the first selects the entry, the second accepts it.
  // The word must replace the typed MAC, with nothing added such as a description or a type mark.
  dlg.m_pEdit->SendScintilla(QsciScintilla::SCI_AUTOCSELECT, "MACD");
  dlg.m_pEdit->SendScintilla(QsciScintilla::SCI_AUTOCCOMPLETE);
  EXPECT_EQ(dlg.m_pEdit->text(), "X:=MACD");
}

}  // namespace

namespace {

TEST_F(EditorDialog, TheToolBarWhenBuilt) {
  CTxtEditDlg dlg;
  EXPECT_EQ(dlg.m_pToolBar, nullptr) << "not built by the dialog itself";
  dlg.InitToolBar();
  ASSERT_NE(dlg.m_pToolBar, nullptr);
  QStringList texts;
  // Separators are written as a bar, so the comparison covers the grouping of the buttons as well
  // as their order.
  for (QAction* action : dlg.m_pToolBar->actions()) texts << (action->isSeparator() ? "|" : action->text());
  EXPECT_EQ(texts, QStringList({"新建文本", "打开文本", "保存到文件", "打印", "|", "剪切", "拷贝", "粘贴", "|", "撤销",
                                "重复", "|", "查找", "继续", "向前查找", "替换", "转到行", "|", "切换书签",
                                "下一书签", "上一书签"}));
  EXPECT_EQ(dlg.m_pToolBar->iconSize(), QSize(16, 15));
  EXPECT_FALSE(dlg.m_pToolBar->actions().first()->icon().isNull());

  // Bookmark and undo act on the editor.
  dlg.m_pEdit->setText("A\nB\nC");
  dlg.m_pEdit->setCursorPosition(2, 0);
  // A text that matches no action triggers nothing, and the checks after it then fail.
  const auto trigger = [&](const QString& text) {
    for (QAction* action : dlg.m_pToolBar->actions())
      if (action->text() == text) action->trigger();
  };
  trigger("切换书签");
  EXPECT_EQ(dlg.m_pEdit->markersAtLine(2), 1u);
  // The cursor is moved off the marked line first, otherwise the jump back to it would prove
  // nothing.
  dlg.m_pEdit->setCursorPosition(0, 0);
  trigger("下一书签");
  int line = 0, index = 0;
  dlg.m_pEdit->getCursorPosition(&line, &index);
  EXPECT_EQ(line, 2);

  QToolBar* first = dlg.m_pToolBar;
  // The guarded pointer becomes null when the bar is destroyed. No events run between the call and
  // the check, so the old bar must be deleted at once. Comparing addresses would not do, as the
  // new bar may be given the same one.
  QPointer<QToolBar> watch(first);
  dlg.InitToolBar();
  EXPECT_TRUE(watch.isNull()) << "a second call replaces the bar";
}

}  // namespace
