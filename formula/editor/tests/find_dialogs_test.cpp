// Find, replace and go-to-line over a real editor component: QScintilla's
// own search with the dialogs' options, Replace All ending after each
// original match, and the line number's bounds.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "formula/editor/edit_replace_dlg.h"
#include "formula/editor/find_text_dlg.h"
#include "formula/editor/go_to_row.h"
#include "testing/dialog_responder.h"

namespace {

using orvex::testing::DialogResponder;

template <class W>
W* child(QWidget* parent, const char* name) {
  W* w = parent->findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

struct Editor {
  explicit Editor(const QString& text) {
    edit.setUtf8(true);
    edit.setText(text);
    edit.setCursorPosition(0, 0);
  }
  QString selected() const { return edit.selectedText(); }
  int selectionStart() const { return int(edit.SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART)); }
  void select(int from, int to) {
    edit.SendScintilla(QsciScintilla::SCI_SETSEL, from, to);
  }
  QsciScintilla edit;
};

struct Find {
  explicit Find(QsciScintilla* edit) : dlg(nullptr, edit) {}
  void run(const QString& text, bool wholeWord, bool caseSensitive, bool up) {
    child<QLineEdit>(&dlg, "lineEdit")->setText(text);
    child<QCheckBox>(&dlg, "checkBox_allmatch")->setChecked(wholeWord);
    child<QCheckBox>(&dlg, "checkBox_caseinsensitive")->setChecked(caseSensitive);
    child<QRadioButton>(&dlg, up ? "radioButton_up" : "radioButton_down")->setChecked(true);
    child<QPushButton>(&dlg, "pushButton_findNext")->click();
  }
  CFindTextDlg dlg;
};

struct Replace {
  explicit Replace(QsciScintilla* edit) : dlg(nullptr, edit) {}
  void set(const QString& find, const QString& by, bool selection = false, bool caseSensitive = false,
           bool wholeWord = false) {
    child<QLineEdit>(&dlg, "lineEdit_find")->setText(find);
    child<QLineEdit>(&dlg, "lineEdit_replace")->setText(by);
    child<QRadioButton>(&dlg, selection ? "radioButton_selsection" : "radioButton_file")->setChecked(true);
    child<QCheckBox>(&dlg, "checkBox_caseinsensitive")->setChecked(caseSensitive);
    child<QCheckBox>(&dlg, "checkBox_allMatch")->setChecked(wholeWord);
  }
  void press(const char* button) { child<QPushButton>(&dlg, button)->click(); }
  CEditReplaceDlg dlg;
};

TEST(FindText, FormAsDesigned) {
  Editor e("MA");
  CFindTextDlg dlg(nullptr, &e.edit);
  EXPECT_EQ(dlg.windowTitle(), QString("查找"));
  EXPECT_EQ(dlg.size(), QSize(461, 131));
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(child<QRadioButton>(&dlg, "radioButton_down")->isChecked());
  EXPECT_EQ(child<QRadioButton>(&dlg, "radioButton_up")->text(), QString("向上(U)"));
  EXPECT_EQ(child<QCheckBox>(&dlg, "checkBox_allmatch")->text(), QString("全字匹配"));
  EXPECT_EQ(child<QCheckBox>(&dlg, "checkBox_caseinsensitive")->text(), QString("区分大小写"));
  EXPECT_EQ(child<QPushButton>(&dlg, "pushButton_findNext")->geometry(), QRect(360, 40, 91, 31));
  EXPECT_EQ(child<QWidget>(&dlg, "caption")->geometry(), QRect(0, 0, 461, 30));
  EXPECT_EQ(dlg.m_pEdit, &e.edit);

  // The text-change handler is not connected: the button stays enabled.
  child<QLineEdit>(&dlg, "lineEdit")->setText("x");
  EXPECT_TRUE(child<QPushButton>(&dlg, "pushButton_findNext")->isEnabled());
  dlg.OnChangeEditText();
  EXPECT_FALSE(child<QPushButton>(&dlg, "pushButton_findNext")->isEnabled());
}

TEST(FindText, WholeWordCaseAndDirection) {
  Editor e("EMA:=1;\nX:=MA+ema;\nMA;");
  Find f(&e.edit);
  f.run("MA", false, false, false);
  EXPECT_EQ(e.selectionStart(), 1) << "inside EMA";
  e.edit.setCursorPosition(0, 0);
  f.run("MA", true, false, false);
  EXPECT_EQ(e.selectionStart(), 11) << "whole words only: not inside EMA";
  EXPECT_EQ(f.dlg.m_strFind, "MA");

  e.edit.setCursorPosition(0, 0);
  f.run("ema", false, false, false);
  EXPECT_EQ(e.selectionStart(), 0) << "letter case ignored";
  EXPECT_EQ(e.selected(), "EMA");
  e.edit.setCursorPosition(0, 0);
  f.run("ema", false, true, false);
  EXPECT_EQ(e.selectionStart(), 14) << "letter case matters when ticked";

  // Upwards from the start goes on from the end.
  e.edit.setCursorPosition(0, 0);
  f.run("MA", true, false, true);
  EXPECT_EQ(e.selectionStart(), 19);
  f.run("MA", true, false, true);
  EXPECT_EQ(e.selectionStart(), 11) << "the next press goes on upwards, not to the same match";
  f.run("MA", true, false, true);
  EXPECT_EQ(e.selectionStart(), 19) << "past the start again to the end";
  f.run("MA", true, false, false);
  EXPECT_EQ(e.selectionStart(), 11) << "downwards from the end wraps to the first";

  // Nothing found: the text and dialog stay as they were.
  f.run("ZZZ", false, false, false);
  EXPECT_EQ(e.edit.text(), "EMA:=1;\nX:=MA+ema;\nMA;");
}

TEST(EditReplace, FormAsDesigned) {
  Editor e("");
  CEditReplaceDlg dlg(nullptr, &e.edit);
  EXPECT_EQ(dlg.windowTitle(), QString("查找替换"));
  EXPECT_EQ(dlg.size(), QSize(441, 193));
  EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(child<QRadioButton>(&dlg, "radioButton_file")->isChecked());
  EXPECT_EQ(child<QRadioButton>(&dlg, "radioButton_selsection")->text(), QString("选中区域"));
  EXPECT_EQ(child<QPushButton>(&dlg, "pushButton_replaceAll")->text(), QString("全部替换(&A)"));
  EXPECT_EQ(child<QLabel>(&dlg, "label")->alignment(), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(child<QLineEdit>(&dlg, "lineEdit_replace")->geometry(), QRect(100, 80, 181, 21));
}

TEST(EditReplace, ReplaceAllReplacesEachOriginalMatchOnce) {
  struct Case {
    const char* text;
    int cursor;
    const char* find;
    const char* by;
    bool caseSensitive, wholeWord;
    const char* result;
  };
  const Case cases[] = {
      {"MA:=MA(C,5)+EMA;\nMA;", 0, "MA", "EMA", false, false, "EMA:=EMA(C,5)+EEMA;\nEMA;"},
      {"MA1 MA2 MA3", 4, "MA", "EMA", false, false, "EMA1 EMA2 EMA3"},
      {"MA1 MA2 MA3", 11, "MA", "MAMA", false, false, "MAMA1 MAMA2 MAMA3"},
      {"ma Ma mA x", 0, "ma", "MA", false, false, "MA MA MA x"},
      {"ma Ma mA x", 0, "ma", "MA", true, false, "MA Ma mA x"},
      {"EMA MA MA2", 0, "MA", "EMA", false, true, "EMA EMA MA2"},
      {"AAAA", 0, "AA", "A", false, false, "AA"},
      {"均线MA均线", 0, "均线", "均线均线", false, false, "均线均线MA均线均线"},
      {"MA", 0, "", "X", false, false, "MA"},
      {"MA", 0, "EMA", "X", false, false, "MA"},
  };
  for (const Case& c : cases) {
    Editor e(QString::fromUtf8(c.text));
    e.edit.SendScintilla(QsciScintilla::SCI_GOTOPOS, c.cursor);
    Replace r(&e.edit);
    r.set(QString::fromUtf8(c.find), QString::fromUtf8(c.by), false, c.caseSensitive, c.wholeWord);
    r.press("pushButton_replaceAll");
    EXPECT_EQ(e.edit.text(), QString::fromUtf8(c.result)) << c.text << " / " << c.find;
  }
}

TEST(EditReplace, InTheSelectionOnly) {
  struct Case {
    const char* by;
    const char* result;
  };
  for (const Case c : {Case{"EMA", "MA EMA EMA MA"}, Case{"X", "MA X X MA"}, Case{"MAMA", "MA MAMA MAMA MA"}}) {
    Editor e("MA MA MA MA");
    e.select(3, 8);
    Replace r(&e.edit);
    r.set("MA", c.by, true);
    r.press("pushButton_replaceAll");
    EXPECT_EQ(e.edit.text(), QString(c.result)) << c.by;
  }
}

TEST(EditReplace, FindNextThenReplaceFollowsTheEditorsSearch) {
  Editor e("A MA B MA C");
  Replace r(&e.edit);
  r.set("MA", "EMA");
  r.press("pushButton_replace");
  EXPECT_EQ(e.edit.text(), "A MA B MA C") << "no search made yet";
  r.press("pushButton_findNext");
  EXPECT_EQ(e.selectionStart(), 2);
  r.press("pushButton_replace");
  EXPECT_EQ(e.edit.text(), "A EMA B MA C");
  EXPECT_EQ(e.selectionStart(), 8) << "moved on to the next match";
  r.press("pushButton_replace");
  EXPECT_EQ(e.edit.text(), "A EMA B EMA C");

  // In the selection the search stays inside it.
  e.edit.setText("MA MA MA");
  e.select(3, 8);
  r.set("MA", "X", true);
  r.press("pushButton_findNext");
  EXPECT_EQ(e.selectionStart(), 3);
}

TEST(GoToRow, PromptBoundsAndMessage) {
  DialogResponder responder;
  CGoToRow dlg;
  EXPECT_EQ(dlg.windowTitle(), QString("转到行"));
  EXPECT_EQ(dlg.size(), QSize(338, 102));
  EXPECT_EQ(dlg.m_nMinRow, 1);
  EXPECT_EQ(dlg.m_nMaxRow, 1);
  EXPECT_EQ(dlg.m_nRow, 1);
  EXPECT_EQ(dlg.m_nCurRow, 1);
  dlg.m_nMaxRow = 120;
  dlg.m_nCurRow = 37;
  dlg.Init();
  EXPECT_EQ(child<QLabel>(&dlg, "label")->text(), QString("输入行号(1 - 120):"));
  EXPECT_EQ(child<QLineEdit>(&dlg, "lineEdit")->text(), "37") << "the cursor's line";

  QStringList stillOpen;
  responder.act([&](QDialog* d) {
    auto* field = d->findChild<QLineEdit*>("lineEdit");
    auto* ok = d->findChild<QPushButton*>("pushButton_OK");
    for (const char* entry : {"", "0", "121"}) {
      field->setText(entry);
      ok->click();
      if (d->isVisible() && field->text() == entry) stillOpen << entry;
    }
    field->setText("120");
    ok->click();
  });
  for (int i = 0; i < 3; ++i) responder.answer(QMessageBox::Ok);
  EXPECT_EQ(dlg.exec(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_nRow, 120);
  EXPECT_EQ(stillOpen, QStringList({"", "0", "121"}));
  ASSERT_EQ(responder.seen().size(), 4);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(responder.seen()[i].text, QString("请输入一个 1 到 120 的整数。"));
    EXPECT_EQ(responder.seen()[i].title, QString("提示"));
  }
}

TEST(GoToRow, ClosingRejectsAndKeepsTheRow) {
  DialogResponder responder;
  CGoToRow dlg;
  dlg.m_nMaxRow = 5;
  dlg.Init();
  responder.act([](QDialog* d) {
    d->findChild<QLineEdit*>("lineEdit")->setText("3");
    d->findChild<QWidget*>("caption")->findChildren<QPushButton*>().last()->click();
  });
  EXPECT_EQ(dlg.exec(), QDialog::Rejected);
  EXPECT_EQ(dlg.m_nRow, 1);
}

}  // namespace
