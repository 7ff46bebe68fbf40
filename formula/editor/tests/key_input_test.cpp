// The completion popup: candidates by kind in step order, the typed text,
// moving through the rows and accepting.
#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTableView>

#include "formula/editor/formular_global.h"
#include "formula/editor/key_input.h"
#include "formula/editor/tests/editor_fixture.h"

namespace {

using edlanetest::EditorRoot;

class KeyInput : public EditorRoot {
 protected:
  void SetUp() override {
    EditorRoot::SetUp();
    initialise();
    popup = std::make_unique<CKeyInput>();
    popup->show();
  }
  void TearDown() override {
    popup.reset();
    EditorRoot::TearDown();
  }

  void type(const char* keys) {
    for (const char* k = keys; *k; ++k) popup->Input(*k);
  }
  QTableView* list() const { return popup->findChild<QTableView*>("list"); }
  int current() const { return list()->currentIndex().isValid() ? list()->currentIndex().row() : -1; }
  int countOf(const QString& word, int kind) const {
    int n = 0;
    for (const KeyGuyContent& row : popup->candidates())
      n += row.strKey.compare(word, Qt::CaseInsensitive) == 0 && (kind < 0 || row.nType == kind);
    return n;
  }

  std::unique_ptr<CKeyInput> popup;
};

TEST_F(KeyInput, FormAsDesigned) {
  EXPECT_EQ(popup->windowTitle(), QString("联想输入精灵"));
  EXPECT_EQ(popup->size(), QSize(340, 380));
  EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
  auto* field = popup->findChild<QLineEdit*>("lineEdit");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(field->minimumHeight(), 33);
  EXPECT_FALSE(list()->showGrid());
  EXPECT_EQ(list()->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST_F(KeyInput, ColourRowsOnlyAfterColorAndInTableOrder) {
  type("COLORR");
  const auto& rows = popup->candidates();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0].strKey, "COLORRoyalBlue");
  EXPECT_EQ(rows[1].strKey, "COLORRosyBrown");
  EXPECT_EQ(rows[2].strKey, "COLORRed");
  EXPECT_EQ(rows[2].strText, QString("纯红"));
  for (const KeyGuyContent& row : rows) EXPECT_EQ(row.nType, 0) << qPrintable(row.strKey);
  EXPECT_EQ(popup->findChild<QLineEdit*>("lineEdit")->text(), "COLORR");

  // The list shows them, the kind plus one under the user role.
  QAbstractItemModel* model = list()->model();
  ASSERT_EQ(model->rowCount(), int(rows.size()));
  EXPECT_EQ(model->index(0, 0).data().toString(), "COLORRoyalBlue");
  EXPECT_EQ(model->index(0, 0).data(Qt::UserRole).toInt(), 1);
  EXPECT_EQ(model->index(0, 1).data().toString(), rows[0].strText);
  EXPECT_EQ(current(), 0) << "the first row is selected";

  popup->OnCancel();
  type("col");
  ASSERT_FALSE(popup->candidates().empty()) << "COLORSTICK";
  for (const KeyGuyContent& row : popup->candidates()) {
    EXPECT_FALSE(row.strKey.startsWith("COLORR", Qt::CaseInsensitive)) << "no colour rows";
    if (row.nType == 0) {
      EXPECT_EQ(row.strText, QString("系统关键字"));
    }
  }
}

TEST_F(KeyInput, KindsAndDuplicates) {
  popup->setWords({"OPEN", "open", "OpenX", "OPENX", "other"});
  type("open");
  EXPECT_EQ(countOf("OPEN", -1), 1) << "a text word that is a function is offered once";
  EXPECT_EQ(countOf("OPEN", 1), 1);
  EXPECT_EQ(countOf("OPENX", 3), 1) << "a text word twice is offered once";
  EXPECT_EQ(countOf("other", -1), 0);
  const auto& rows = popup->candidates();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().strKey, "OpenX");
  EXPECT_EQ(rows.back().strText, QString("临时变量"));

  popup->OnCancel();
  type("boolr");
  EXPECT_EQ(countOf("boolref", 0), 2) << "a system keyword that is also a reserved word";

  popup->OnCancel();
  type("macd");
  EXPECT_EQ(countOf("MACD", 2), 1);
  for (const KeyGuyContent& row : popup->candidates())
    if (row.nType == 2 && row.strKey == "MACD") {
      EXPECT_EQ(row.strText, QString("平滑异同平均线"));
    }
}

TEST_F(KeyInput, TypedTextAndWord) {
  type("MA(");
  EXPECT_EQ(popup->editText(), "") << "any other key ends the word";
  EXPECT_EQ(popup->InputLength(), 3);
  type("C.?");
  EXPECT_EQ(popup->editText(), "C.?");
  EXPECT_EQ(popup->InputLength(), 6);

  popup->DelChar();
  EXPECT_EQ(popup->editText(), "C.");
  EXPECT_EQ(popup->InputLength(), 2) << "the typed text becomes the word";
  EXPECT_TRUE(popup->isVisible());
}

TEST_F(KeyInput, BackspaceOnOneLetterHidesThePopup) {
  type("M");
  popup->DelChar();
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(popup->editText(), "");
  EXPECT_EQ(popup->InputLength(), 0);
  EXPECT_EQ(popup->findChild<QLineEdit*>("lineEdit")->text(), "");
  EXPECT_FALSE(popup->accepted());
}

TEST_F(KeyInput, MovingStopsAtTheEnds) {
  type("COLORR");
  const int last = int(popup->candidates().size()) - 1;
  popup->OnKeyUp();
  EXPECT_EQ(current(), 0) << "Up on the first row";
  for (int i = 0; i < last + 3; ++i) popup->OnKeyDown();
  EXPECT_EQ(current(), last) << "Down on the last row";
  popup->OnKeyUp();
  EXPECT_EQ(current(), last - 1);
}

TEST_F(KeyInput, AcceptingTakesTheCurrentRowOrKeepsTheWord) {
  type("COLORR");
  popup->OnKeyDown();
  popup->OnOk();
  EXPECT_EQ(popup->editText(), "COLORRosyBrown");
  EXPECT_EQ(popup->InputLength(), 6);
  EXPECT_EQ(popup->acceptedRow(), 1);
  EXPECT_TRUE(popup->accepted());
  EXPECT_FALSE(popup->isVisible());

  // The next key starts a new word.
  popup->show();
  type("zq");
  EXPECT_FALSE(popup->accepted());
  EXPECT_EQ(popup->InputLength(), 2);
  EXPECT_EQ(popup->editText(), "zq");
  ASSERT_TRUE(popup->candidates().empty());
  popup->OnOk();
  EXPECT_EQ(popup->acceptedRow(), -1);
  EXPECT_EQ(popup->editText(), "zq") << "no current row keeps the typed word";
  EXPECT_TRUE(popup->accepted());
  EXPECT_FALSE(popup->isVisible());
}

}  // namespace
