// The combination save dialog over the context's combination list.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "quote/analysis/save_zh_dlg.h"
#include "quote/analysis/tests/analysis_fixture.h"
#include "quote/facade/config.h"
#include "quote/services/context/dialog_opener.h"
#include "testing/dialog_responder.h"

using namespace Orvex;
using orvex::testing::DialogResponder;

namespace {

// Only the first window slot is filled. The tests tell combinations apart by winNum and that
// slot's name, so each caller passes a distinct pair.
ZBZHInfo combination(const QString& name, int windows, const QString& first) {
  ZBZHInfo z;
  z.name = name;
  z.winNum = windows;
  z.curWin = 1;
  z.period = 4;
  z.useTimes = 1;
  z.wins[0] = {1, first};
  z.count = 1;
  return z;
}

class SaveCombinationTest : public analysistest::AnalysisFixture {
 protected:
  // The base comes first because it makes the context. The configured list is then replaced by two
  // known entries, and the dialog gets an unnamed combination of 4 windows starting with "MACD",
  // so a saved entry can be told from the original ones.
  void SetUp() override {
    AnalysisFixture::SetUp();
    list().clear();
    list() << combination("趋势", 2, "MA") << combination("摆动", 3, "KDJ");
    dialog = std::make_unique<CSaveZHDlg>(*context, nullptr);
    dialog->setCombination(combination(QString(), 4, "MACD"));
    dialog->show();
  }
  void TearDown() override {
    // The dialog was built on the context, so it is destroyed before the base tears that down.
    dialog.reset();
    AnalysisFixture::TearDown();
  }
  // A reference to the configuration's own list: what the dialog saves shows here without a
  // reload.
  QVector<ZBZHInfo>& list() { return context->config().getAllZbZh(); }
  // click() runs the save handler before it returns, including a message box it may open, so the
  // responder must have its answer beforehand.
  void save(const QString& name) {
    dialog->nameEdit()->setText(name);
    dialog->saveButton()->click();
  }

  std::unique_ptr<CSaveZHDlg> dialog;
  DialogResponder responder;
};

TEST_F(SaveCombinationTest, TheForm) {
  EXPECT_EQ(dialog->windowTitle(), "另存模版");
  EXPECT_EQ(dialog->size(), QSize(290, 120));
  EXPECT_EQ(dialog->nameEdit()->geometry(), QRect(80, 47, 150, 20));
  EXPECT_EQ(dialog->saveButton()->text(), "保存");
  EXPECT_EQ(dialog->cancelButton()->text(), "取消");
  EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(screenshots(dialog.get(), "analysis_save_zh"));
}

TEST_F(SaveCombinationTest, AnEmptyNameIsRefusedAndTheDialogStaysOpen) {
  responder.answer(QMessageBox::Ok);
  save(QString());
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().text, "组合名称不能为空,请重新输入!");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(list().size(), 2);
  // A name of blanks is a name.
  save("  ");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  ASSERT_EQ(list().size(), 3);
  EXPECT_EQ(list().last().name, "  ");
}

TEST_F(SaveCombinationTest, ANewNameGoesToTheEnd) {
  // The saved entry carries the typed name with the windows handed to the dialog, and the last
  // check shows that no question was asked.
  save("新组合");
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  ASSERT_EQ(list().size(), 3);
  EXPECT_EQ(list()[2].name, "新组合");
  EXPECT_EQ(list()[2].winNum, 4);
  EXPECT_EQ(list()[2].wins[0].name, "MACD");
  EXPECT_TRUE(responder.seen().isEmpty());
}

TEST_F(SaveCombinationTest, ADuplicateAsksYesReplacesInPlaceNoStaysOpen) {
  responder.answer(QMessageBox::No);
  save("趋势");
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().text, "组合名称重复，是否覆盖?");
  EXPECT_TRUE(dialog->isVisible());
  // After "No" the first entry still has its 2 windows and "MA".
  EXPECT_EQ(list()[0].winNum, 2);
  EXPECT_EQ(list()[0].wins[0].name, "MA");

  responder.answer(QMessageBox::Yes);
  save("趋势");
  EXPECT_FALSE(dialog->isVisible());
  // Still two entries: the new content took slot 0 and its neighbour kept slot 1, so nothing was
  // removed and appended.
  ASSERT_EQ(list().size(), 2);
  EXPECT_EQ(list()[0].name, "趋势");
  EXPECT_EQ(list()[0].winNum, 4);
  EXPECT_EQ(list()[0].wins[0].name, "MACD");
  EXPECT_EQ(list()[1].name, "摆动");
}

TEST_F(SaveCombinationTest, ACaseVariantIsAnotherName) {
  // Two entries from the set-up, this one and the saved one make four; a comparison that ignored
  // case would have asked about replacing it.
  list() << combination("Trend", 1, "MA");
  save("TREND");
  EXPECT_TRUE(responder.seen().isEmpty());
  ASSERT_EQ(list().size(), 4);
  EXPECT_EQ(list()[2].name, "Trend");
  EXPECT_EQ(list()[3].name, "TREND");
}

TEST_F(SaveCombinationTest, CancelLeavesTheList) {
  // An existing name is typed on purpose: had cancel saved anything, entry 0 would now have 4
  // windows.
  dialog->nameEdit()->setText("趋势");
  dialog->cancelButton()->click();
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(list().size(), 2);
  EXPECT_EQ(list()[0].winNum, 2);
}

// As the K-line chart runs it: by class name with its combination.
TEST_F(SaveCombinationTest, TheChartsOpenerHandsTheCombination) {
  dialog.reset();
  // Set before exec(), which does not return until the dialog closes. The controls are found by
  // type and caption, as only a plain QDialog is handed over.
  responder.act([](QDialog* shown) {
    shown->findChild<QLineEdit*>()->setText("图表组合");
    for (QPushButton* b : shown->findChildren<QPushButton*>())
      if (b->text() == "保存")
        b->click();
  });
  CDialogOpener opener("Orvex::CSaveZHDlg");
  const int code = opener.exec({{"combination", QVariant::fromValue(combination(QString(), 3, "VOL"))}}, host.get());
  EXPECT_EQ(code, QDialog::Accepted);
  ASSERT_EQ(list().size(), 3);
  // 3 windows and "VOL" can only come from the opener's property, since the fixture's own dialog
  // held 4 and "MACD".
  EXPECT_EQ(list()[2].name, "图表组合");
  EXPECT_EQ(list()[2].winNum, 3);
  EXPECT_EQ(list()[2].wins[0].name, "VOL");
}

}  // namespace
