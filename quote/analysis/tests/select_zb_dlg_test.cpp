// The indicator chooser over the shipped system formula store.
#include <QComboBox>
#include <QMessageBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <cstring>
#include <string>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/formular_c.h"
#include "quote/analysis/select_zb_dlg.h"
#include "quote/analysis/select_zb_form.h"
#include "quote/analysis/tests/analysis_fixture.h"
#include "quote/chart/formula_param_panel.h"
#include "quote/services/context/dialog_opener.h"
#include "testing/dialog_responder.h"

using namespace Orvex;
using orvex::testing::DialogResponder;

namespace {

// Each test starts with a chooser already shown over the fixture's context and with macd set to
// the store's own MACD record. Tests drive the dialog through its form widgets and slots, then
// read the outcome from its accessors, comparing formulas by record address.
class IndicatorChooserTest : public analysistest::AnalysisFixture {
 protected:
  void SetUp() override {
    AnalysisFixture::SetUp();
    // A fatal assertion in SetUp keeps the test body from running, so the tests may use macd and
    // dialog without checking them again.
    macd = context->SelfFace()->GetIt(0, "MACD");
    ASSERT_NE(macd, nullptr);
    dialog = std::make_unique<CSelectZbDlg>(*context, false, nullptr);
    dialog->show();
  }
  void TearDown() override {
    dialog.reset();  // its kernel goes while the engine runs
    AnalysisFixture::TearDown();
  }
  // Joins each row's text with its item data, as in "DEA=1", so one comparison covers both what
  // the user sees and the output index behind it.
  QStringList lines() const {
    QStringList out;
    for (int i = 0; i < dialog->form().comboBox_zbLine->count(); ++i)
      out << dialog->form().comboBox_zbLine->itemText(i) + "=" +
                 dialog->form().comboBox_zbLine->itemData(i).toString();
    return out;
  }
  // Calls the slot directly, so no mouse position or scrolling matters. The assertion leaves only
  // this helper: after a failure the calling test goes on.
  void clickMacd() {
    QTreeWidgetItem* row = dialog->rowOf(macd);
    ASSERT_NE(row, nullptr);
    dialog->OnTreeItemClicked(row, 0);
  }

  // Borrowed from the formula store; the fixture never frees it.
  SelfIndex* macd = nullptr;
  std::unique_ptr<CSelectZbDlg> dialog;
};

TEST_F(IndicatorChooserTest, TheTreeAndTheForm) {
  QTreeWidget* tree = dialog->form().ZBTree;
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), "技术指标");
  EXPECT_TRUE(root->isExpanded());
  EXPECT_GT(root->childCount(), 0);
  QTreeWidgetItem* row = dialog->rowOf(macd);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->text(0).startsWith("MACD "));
  // Two steps up from a formula is the root, so the tree has three levels: root, group, formula.
  EXPECT_EQ(row->parent()->parent(), root);
  EXPECT_EQ(dialog->form().comboBox_period->count(), 9);
  EXPECT_EQ(dialog->form().comboBox_period->itemText(4), "日线");
  EXPECT_EQ(dialog->windowTitle(), "选择指标");
  EXPECT_EQ(dialog->paramPanel()->geometry(), dialog->form().frame->geometry());
  clickMacd();
  EXPECT_TRUE(screenshots(dialog.get(), "analysis_select_zb"));
}

TEST_F(IndicatorChooserTest, AFormulasLinesAndTheDefaultName) {
  clickMacd();
  EXPECT_EQ(lines(), (QStringList{"DIF=0", "DEA=1", "MACD=2"}));
  EXPECT_EQ(dialog->formula(), macd);
  EXPECT_EQ(dialog->output(), 0);
  // Moves off the first line, since a second click that refilled the combo box would otherwise go
  // unnoticed.
  dialog->form().comboBox_zbLine->setCurrentIndex(1);
  EXPECT_EQ(dialog->output(), 1);
  // A second click on the chosen formula keeps its line.
  clickMacd();
  EXPECT_EQ(dialog->form().comboBox_zbLine->currentText(), "DEA");
  dialog->form().comboBox_zbLine->setCurrentIndex(0);
  dialog->form().pushButton_ok->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // With no name typed, the name is the formula's code, a dot and the chosen line.
  EXPECT_EQ(dialog->name(), "MACD.DIF");
  EXPECT_EQ(dialog->params().size(), CSelectZbDlg::kParams);
  // Groups and the root choose nothing.
  dialog->OnTreeItemClicked(dialog->form().ZBTree->topLevelItem(0), 0);
  EXPECT_EQ(dialog->formula(), macd);
}

// A drawing's output (positive draw kind) is no line; the others keep
// their own output index. A formula offering no line cannot be taken.
TEST_F(IndicatorChooserTest, DrawingsAreNoLines) {
  ISelfFace* face = context->SelfFace();
  // Puts a new formula into the store: the source is encrypted in place, then Base64 encoded, and
  // SetSrc takes that encoded text. The record is filled in before SubNew registers it under its
  // code; the pointer returned is the one looked up afterwards. If SubNew refuses, the result is
  // null and the assertion after both calls prints the store's last error.
  const auto add = [&](const char* code, const char* source) -> SelfIndex* {
    std::string text = source, out;
    RC5_encrypt(std::string(), text);
    Base64Encode(text, out);
    SelfIndex* scratch = face->CreateNew();
    scratch->nset = 0;
    std::strcpy(scratch->code, code);
    std::strcpy(scratch->name, "test");
    // Shares MACD's group, so the new formula belongs to a group the tree is known to show.
    scratch->ngrp = macd->ngrp;
    face->SetSrc(scratch, out.c_str(), nullptr);
    return face->SubNew(0, code) ? face->GetIt(0, code) : nullptr;
  };
  // The drawing stands between the two lines, which makes B's row in the combo box differ from its
  // output index.
  SelfIndex* mixed = add("TDRAW", "A:CLOSE;DRAWTEXT(CLOSE>0,CLOSE,'X');B:OPEN;");
  SelfIndex* drawing = add("TONLYDRAW", "DRAWTEXT(CLOSE>0,CLOSE,'X');");
  ASSERT_TRUE(mixed && drawing) << face->GetLastErr();
  // The chooser from SetUp was built before these records existed, so a new one is needed to list
  // them.
  dialog = std::make_unique<CSelectZbDlg>(*context, false, nullptr);
  dialog->show();
  ASSERT_NE(dialog->rowOf(mixed), nullptr);
  dialog->OnTreeItemClicked(dialog->rowOf(mixed), 0);
  // B keeps its own place among the kernel's outputs.
  int n = 0;
  const OutVarInfo* outputs = dialog->kernel()->GetOutPut(n);
  int b = -1;
  for (int i = 0; i < n; ++i)
    if (QByteArray(outputs[i].szName).toUpper() == "B")
      b = i;
  // Fails both when B is missing (-1) and when it directly follows A (1). Only an index above 1
  // shows that the drawing took a place, and so that the checks below can tell a row from an
  // output.
  ASSERT_GT(b, 1);
  EXPECT_EQ(lines(), (QStringList{"A=0", QStringLiteral("B=%1").arg(b)}));
  dialog->form().comboBox_zbLine->setCurrentIndex(1);
  // Row 1 is selected but b is expected, so the output has to come from the item data and not from
  // the row number.
  EXPECT_EQ(dialog->output(), b);

  dialog->OnTreeItemClicked(dialog->rowOf(drawing), 0);
  EXPECT_TRUE(lines().isEmpty());
  // The answer is prepared before the click because the message box comes up while the click is
  // being handled.
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  dialog->form().pushButton_ok->click();
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_EQ(responder.seen().first().text, "该指标没有可选的指标线!");
  EXPECT_TRUE(dialog->isVisible());
  // Undoes both add() calls; mixed and drawing are not read after this.
  face->DelOne(0, "TDRAW");
  face->DelOne(0, "TONLYDRAW");
}

// OK with no formula at all is accepted with empty results, in contrast to a chosen formula
// without lines, which keeps the dialog open.
TEST_F(IndicatorChooserTest, NothingChosen) {
  dialog->form().pushButton_ok->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->formula(), nullptr);
  EXPECT_EQ(dialog->output(), 0);
  EXPECT_EQ(dialog->period(), 4);
  EXPECT_EQ(dialog->name(), "");
  EXPECT_TRUE(dialog->params().isEmpty());
  // Init refuses a null formula as a whole: the period and the name passed along with it are not
  // taken either.
  EXPECT_FALSE(dialog->Init(nullptr, PERIOD_WEEK, 2, "x"));
  EXPECT_EQ(dialog->period(), 4);
  EXPECT_EQ(dialog->name(), "");
}

TEST_F(IndicatorChooserTest, ResetBringsBackTheDefaults) {
  // Before a click: nothing to reset.
  dialog->OnReset();
  EXPECT_EQ(dialog->formula(), nullptr);
  EXPECT_EQ(dialog->paramPanel()->paramCount(), 0);
  clickMacd();
  int n = 0;
  ParamInfoEx** params = dialog->kernel()->GetRegPara(n);
  ASSERT_GE(n, 3);
  QSpinBox* first = dialog->paramPanel()->spinBox(0);
  const int defaultValue = int(params[0]->dDefault);
  // The new value is relative to the default, so the edit is a real change whatever default the
  // formula has.
  first->setValue(defaultValue + 3);
  dialog->paramPanel()->GetCurrData(nullptr);
  // Proves the edit arrived; without it the checks after the reset could pass on values that never
  // changed.
  EXPECT_EQ(dialog->paramPanel()->currentValue(0), defaultValue + 3);
  dialog->OnReset();
  // The parameters are fetched again, so the checks do not rely on the earlier array outliving the
  // reset.
  params = dialog->kernel()->GetRegPara(n);
  for (int i = 0; i < n; ++i) {
    EXPECT_DOUBLE_EQ(params[i]->dValue, params[i]->dDefault) << i;
    // The day period has its own value slot beside dValue, and the reset has to restore both.
    EXPECT_DOUBLE_EQ(params[i]->dValues[PERIOD_DAY], params[i]->dDefault) << i;
  }
  EXPECT_EQ(dialog->paramPanel()->spinBox(0)->value(), defaultValue);
}

// As the grid's column menu passes them, and reads them back.
TEST_F(IndicatorChooserTest, PropertiesRoundTripAsTheGridPassesThem) {
  // The opener makes its own dialog, so the one from SetUp is closed first.
  dialog.reset();
  QVector<double> given(32, 0.0);
  given[0] = 12;
  given[1] = 26;
  given[2] = 9;
  DialogResponder responder;
  // What the dialog shows is copied out while exec() runs. The two tree items are only compared by
  // address afterwards, never dereferenced.
  QString shownLine, shownName;
  int shownPeriod = -1;
  QTreeWidgetItem* current = nullptr;
  QTreeWidgetItem* expected = nullptr;
  // Runs while exec() is waiting; the OK click at the end is what lets exec() return.
  responder.act([&](QDialog* shown) {
    auto* d = qobject_cast<CSelectZbDlg*>(shown);
    ASSERT_NE(d, nullptr);
    current = d->form().ZBTree->currentItem();
    expected = d->rowOf(macd);
    shownLine = d->form().comboBox_zbLine->currentText();
    shownName = d->form().lineEdit_zbName->text();
    shownPeriod = d->form().comboBox_period->currentIndex();
    d->form().pushButton_ok->click();
  });
  CDialogOpener opener("Orvex::CSelectZbDlg");
  const QVariantMap inputs{{"modify", true},
                           {"formula", QVariant::fromValue(macd)},
                           {"period", int(PERIOD_WEEK)},
                           {"output", 1},
                           {"name", "MACD.DEA"},
                           {"params", QVariant::fromValue(given)}};
  ASSERT_EQ(opener.exec(inputs, host.get()), QDialog::Accepted);
  EXPECT_EQ(current, expected);
  EXPECT_EQ(shownLine, "DEA");
  EXPECT_EQ(shownName, "MACD.DEA");
  // The combo box row of the week period, one below the day row 4.
  EXPECT_EQ(shownPeriod, 5);
  EXPECT_EQ(opener.result("formula").value<SelfIndex*>(), macd);
  EXPECT_EQ(opener.result("period").toInt(), int(PERIOD_WEEK));
  EXPECT_EQ(opener.result("output").toInt(), 1);
  EXPECT_EQ(opener.result("name").toString(), "MACD.DEA");
  const QVector<double> values = opener.result("params").value<QVector<double>>();
  ASSERT_EQ(values.size(), 32);
  EXPECT_GT(values[0], 0);

  // A period no row shows stays unless a row is picked; no formula keeps
  // the given parameters.
  responder.act([](QDialog* shown) {
    static_cast<CSelectZbDlg*>(shown)->form().pushButton_ok->click();
  });
  CDialogOpener bare("Orvex::CSelectZbDlg");
  ASSERT_EQ(bare.exec({{"modify", false}, {"period", int(PERIOD_MIN1)}, {"params", QVariant::fromValue(given)}},
                      host.get()),
            QDialog::Accepted);
  EXPECT_EQ(bare.result("period").toInt(), int(PERIOD_MIN1));
  EXPECT_EQ(bare.result("formula").value<SelfIndex*>(), nullptr);
  EXPECT_EQ(bare.result("params").value<QVector<double>>(), given);
}

}  // namespace
