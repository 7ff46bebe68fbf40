// The formula parameter panel, the parameter dialog, the formula list
// dialog and the usage dialog over the formula store of the chart
// objects' fixture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>

#include <cstring>
#include <string>
#include <vector>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "quote/chart/formula_list_dialog.h"
#include "quote/chart/formula_list_form.h"
#include "quote/chart/formula_param_panel.h"
#include "quote/chart/tests/chart_object_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/text_codec.h"
#include "skin/skin_implement.h"
#include "testing/dialog_responder.h"
#include "testing/recording_painter.h"

using namespace Orvex;
using namespace charttest;

namespace {

// "params" with `n` integer parameters P1..Pn (default i, range 1..20),
// the first named `first` when given, and one output using them all.
std::string withParams(int n, const std::string& first = std::string()) {
  // Builds the source line by line: withParams(2) gives the params block with P1(1,1,20) and
  // P2(2,1,20), then X:C+P1+P2;. Each default equals its number, so a box showing 3 can only be
  // the third parameter.
  std::string params = "params\n", sum = "X:C";
  for (int i = 1; i <= n; ++i) {
    const std::string name = i == 1 && !first.empty() ? first : "P" + std::to_string(i);
    params += "  int " + name + "(" + std::to_string(i) + ",1,20);\n";
    sum += "+" + name;
  }
  // With n = 0 the "params" header is dropped too, leaving the bare X:C; of a formula without
  // parameters.
  return (n ? params : std::string()) + sum + ";";
}

// One kernel serves each test. The panel or dialog gets it through SetKernel() and the tests look
// at the same records through param(), while stored() reads the store. That lets a test tell a
// change that reached only the kernel from one that was also written out.
class FormulaDialogs : public ChartObjectFixture {
 protected:
  void SetUp() override {
    // The link is made before start() and ChangeSkin(), so that the package is in place when the
    // skin is chosen.
    ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
    start();
    ASSERT_TRUE(context->skin() && context->skin()->ChangeSkin("dark"));
    kernel = NewCalcKernel();
    ASSERT_NE(kernel, nullptr);
  }
  void TearDown() override { DelCalcKernel(kernel); }
  // A formula of set 0 loaded into the test's kernel; its record.
  SelfIndex* loadedFormula(const char* code, const std::string& source, int32_t drawMode = 0) {
    // The order matters: the formula goes into the store, is looked up there by its code, and is
    // then loaded by the record's own code. The one kernel is reloaded by each call, so param()
    // afterwards refers to the formula loaded last.
    addFormula(0, code, source, drawMode);
    SelfIndex* record = face().GetIt(0, code);
    EXPECT_NE(record, nullptr);
    // The helper returns a value, so it can't use ASSERT, and the test goes on after a failed
    // lookup. The check of record keeps a null one from being dereferenced here.
    EXPECT_TRUE(record && kernel->ChangeFormular(0, record->code));
    return record;
  }
  // Returns the kernel's own record, not a copy, so a test can also write through it. i must be
  // below the number of parameters of the loaded formula.
  ParamInfoEx& param(int i) {
    int n = 0;
    ParamInfoEx** records = kernel->GetRegPara(n);
    return *records[i];
  }
  // The stored value of a parameter (its current value).
  static double stored(const char* code, int i, int count) {
    // count is the formula's full number of parameters, as the load must return exactly that many.
    // The rows start as zeros, so a value that was not loaded reads as 0, which is outside the
    // 1..20 of withParams().
    std::vector<ParamInfoEx> rows(static_cast<size_t>(count));
    std::memset(static_cast<void*>(rows.data()), 0, rows.size() * sizeof(ParamInfoEx));
    EXPECT_EQ(LoadParamToDB(0, code, count, rows.data()), count);
    return rows[size_t(i)].dValue;
  }
  static void screenshot(QWidget& widget, const char* name) {
    // QPixmap::save() creates no folders, so the folder has to exist first. SCREENSHOT_DIR must be
    // a string literal, as it is joined to the file name pattern by the compiler.
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(widget.grab().save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name)));
  }

  // Made in SetUp() and deleted in TearDown(). The panels and dialogs that use it are locals of
  // the test bodies, so they are gone by then.
  ICalcKernel* kernel = nullptr;
};

TEST_F(FormulaDialogs, PanelLaysOutAtMostThirteenSpinBoxesAndScrollsTheRows) {
  SelfIndex* many = loadedFormula("MANY", withParams(15, "LONGNAME12"));
  CDescFormDlg panel(*context, nullptr);
  panel.resize(268, 130);
  panel.SetKernel(kernel);
  // Connected before SetStatus(), so the count of 1 below is the signal sent by showing the
  // formula.
  QSignalSpy changed(&panel, &CDescFormDlg::dynChangeZbParam);
  panel.SetStatus(many, 4, false);
  EXPECT_EQ(changed.count(), 1);
  for (int i = 0; i < CDescFormDlg::kSpinBoxes; ++i)
    EXPECT_FALSE(panel.spinBox(i)->isHidden()) << i;
  // A 10-character name moves its box to 11 characters; a short one sits at 8.
  EXPECT_EQ(panel.spinBox(0)->pos(), QPoint(108, 2));
  // The x positions fit 10 pixels a character less 2: 8 * 10 - 2 = 78 here and 11 * 10 - 2 = 108
  // for the long name. The rows are 28 pixels apart, from 2 to 30.
  EXPECT_EQ(panel.spinBox(1)->pos(), QPoint(78, 30));
  EXPECT_EQ(panel.spinBox(2)->value(), 3);
  EXPECT_EQ(panel.rowsPerPage(), 5);
  EXPECT_FALSE(panel.scrollBar()->isHidden());
  // The last value at which the page is still full: 15 parameters less 5 rows per page.
  EXPECT_EQ(panel.scrollBar()->maximum(), 10);

  // The same panel now shows fewer rows, so what the 15 parameters left behind must be undone: the
  // boxes from index 8 on are hidden again and the scroll maximum falls from 10 to 8 - 5 = 3.
  SelfIndex* eight = loadedFormula("EIGHT", withParams(8));
  panel.HideSelf();
  panel.SetStatus(eight, 4, false);
  EXPECT_EQ(panel.scrollBar()->minimum(), 0);
  EXPECT_EQ(panel.scrollBar()->maximum(), 3);
  // The bar is 8 pixels wide and flush with the right edge, 268 - 8 = 260, over the full height of
  // the panel.
  EXPECT_EQ(panel.scrollBar()->geometry(), QRect(260, 0, 8, 130));
  for (int i = 8; i < CDescFormDlg::kSpinBoxes; ++i)
    EXPECT_TRUE(panel.spinBox(i)->isHidden()) << i;
  panel.scrollBar()->setValue(2);
  EXPECT_EQ(panel.firstRow(), 2);

  // Tall enough for all rows: no scroll bar.
  panel.resize(268, 221);
  panel.SetStatus(eight, 4, false);
  EXPECT_TRUE(panel.scrollBar()->isHidden());
}

TEST_F(FormulaDialogs, PanelPaintsNamesRightAlignedOrTheNoParameterText) {
  SelfIndex* none = loadedFormula("NOPARAM", withParams(0));
  CDescFormDlg panel(*context, nullptr);
  panel.resize(145, 315);
  panel.SetKernel(kernel);
  panel.SetStatus(none, 4, false);
  // Renders the panel into a recording device and returns the texts in the order they were drawn.
  // Without the DrawChildren flag the spin boxes are left out, so their numbers don't mix with
  // what the panel itself paints.
  const auto texts = [&panel] {
    orvex::testing::RecordingDevice device(panel.size());
    panel.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QStringList out;
    for (const auto& r : device.records())
      if (r.kind == orvex::testing::RecordingDevice::Kind::Text)
        out << r.text;
    return out;
  };
  EXPECT_EQ(texts(), QStringList{"本指标无参数需要设置"});

  // The names are written in lower case and painted in upper case. They come in the formula's
  // order, n before m, not sorted.
  SelfIndex* two = loadedFormula("TWOP", "params\n  int n(3,1,9);\n  int m(4,1,9);\nX:C+n+m;");
  panel.SetStatus(two, 4, false);
  EXPECT_EQ(texts(), (QStringList{"N", "M"}));

  // Without a formula only the border is drawn.
  panel.SetStatus(nullptr, 4, false);
  EXPECT_TRUE(texts().isEmpty());
}

// The second argument of SetStatus(), 6 here, is the slot of dValues that the panel fills. The
// test follows values from the store into the boxes and that slot, then from the boxes back to the
// kernel and the store.
TEST_F(FormulaDialogs, PanelMergesSavedValuesStoresChangesAndWrapsAtTheBounds) {
  SelfIndex* record = loadedFormula("WRAP", withParams(3));
  // Saved: P2 = 7, P3 beyond its range.
  param(1).dValue = 7;
  // 50 is outside 1..20. The panel must fall back to the default 3 for it, not cut it to the
  // maximum 20.
  param(2).dValue = 50;
  // The rows point into the kernel's records, so the 7 and the 50 set above are what gets saved.
  // The reload that follows clears them from the kernel, so a 7 in the panel can only have come
  // from the store.
  ParamInfoEx* rows[] = {&param(0), &param(1), &param(2)};
  WriteParamToDB(0, "WRAP", 3, rows);
  ASSERT_TRUE(kernel->ChangeFormular(0, record->code));  // back to the defaults

  CDescFormDlg panel(*context, nullptr);
  panel.resize(145, 315);
  panel.SetKernel(kernel);
  panel.SetStatus(record, 6, false);
  EXPECT_EQ(panel.spinBox(1)->value(), 7);
  // The double() copies the field out of the record first, since gtest takes its arguments by
  // reference and the record is packed.
  EXPECT_EQ(double(param(1).dValues[6]), 7);
  EXPECT_EQ(panel.spinBox(2)->value(), 3);  // the default
  EXPECT_EQ(double(param(2).dValues[6]), 3);

  // Connected after SetStatus(), so only the edits count: to 20, wrapped to 1, and wrapped back to
  // 20 make the 3 signals expected below.
  QSignalSpy changed(&panel, &CDescFormDlg::dynChangeZbParam);
  panel.spinBox(0)->setValue(20);
  panel.spinBox(0)->stepBy(1);  // beyond the maximum: the minimum
  EXPECT_EQ(panel.spinBox(0)->value(), 1);
  // One step of the box has to arrive in four places: the panel's current value, the parameter's
  // dValue, its slot 6 and the store.
  EXPECT_EQ(panel.currentValue(0), 1);
  EXPECT_EQ(double(param(0).dValue), 1);
  EXPECT_EQ(double(param(0).dValues[6]), 1);
  EXPECT_EQ(stored("WRAP", 0, 3), 1);
  panel.spinBox(0)->stepBy(-1);  // below the minimum: the maximum
  EXPECT_EQ(stored("WRAP", 0, 3), 20);
  EXPECT_EQ(changed.count(), 3);

  // Read-only: the spin boxes' values are not taken.
  panel.SetStatus(record, 6, true);
  {
    // With signals blocked the panel isn't told of the 9, so GetCurrData() would be the only way
    // for it to get out.
    const QSignalBlocker quiet(panel.spinBox(1));
    panel.spinBox(1)->setValue(9);
  }
  // The buffer starts as zeros, so the 0 found at index 1 shows that the 9 was not handed out.
  double out[32] = {};
  panel.GetCurrData(out);
  EXPECT_EQ(double(param(1).dValues[6]), 7);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(panel.paramCount(), 0);
}

// Showing a formula stores it with its parameters (an indicator chosen for
// a column, a condition pick); shown again unchanged, in the same panel or
// another, the user store stays as it was, byte for byte.
TEST_F(FormulaDialogs, ShowingAFormulaAgainLeavesTheUserStoreAsItWas) {
  SelfIndex* record = loadedFormula("SHOWN", withParams(2));
  // A file that can't be opened gives an empty array, and two empty arrays would compare equal.
  // The check of the two stored parameters below rules that out.
  const auto storeBytes = [this] {
    QFile file(folders.homeFile("userlab.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  CDescFormDlg panel(*context, nullptr);
  panel.resize(145, 315);
  panel.SetKernel(kernel);
  panel.SetStatus(record, 4, false);
  const QByteArray shown = storeBytes();
  // With a count of 0 and no rows, the call only reports how many parameters are stored.
  ASSERT_EQ(LoadParamToDB(0, "SHOWN", 0, nullptr), 2) << "stored with its parameters";
  panel.SetStatus(record, 4, false);
  EXPECT_TRUE(storeBytes() == shown);
  // This panel has shown nothing yet, so it can't know from its own state that the formula is
  // unchanged.
  CDescFormDlg again(*context, nullptr);
  again.SetKernel(kernel);
  again.SetStatus(record, 4, false);
  EXPECT_TRUE(storeBytes() == shown) << "in another panel";
}

TEST_F(FormulaDialogs, ParameterDialogRestoresDefaultsAndTakesTheValuesOnClose) {
  SelfIndex* record = loadedFormula("ADJ", withParams(2));
  CAdjustParamDlg dialog(*context, nullptr);
  EXPECT_EQ(dialog.size(), QSize(400, 265));
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(dialog.deleteButton()->isHidden());
  EXPECT_EQ(dialog.defaultButton()->text(), "恢复默认");
  EXPECT_EQ(dialog.closeButton()->text(), "关闭");
  EXPECT_EQ(dialog.closeButton()->geometry(), QRect(300, 205, 70, 25));
  dialog.SetKernel(kernel);
  QSignalSpy changed(&dialog, &CAdjustParamDlg::dynChangeZbParam);
  dialog.Init(record, 4);
  EXPECT_EQ(dialog.windowTitle(), "指标公式参数调整--ADJ");
  EXPECT_EQ(changed.count(), 1);

  // The signals are not blocked here, so the change is stored at once. The ASSERT makes sure there
  // is something for the default button to undo.
  dialog.panel()->spinBox(0)->setValue(9);
  ASSERT_EQ(stored("ADJ", 0, 2), 9);
  // The reset must reach the store, slot 4 of the kernel's record and the box itself; P1 goes from
  // 9 back to 1.
  dialog.defaultButton()->click();
  EXPECT_EQ(stored("ADJ", 0, 2), 1);
  EXPECT_EQ(double(param(0).dValues[4]), 1);
  EXPECT_EQ(dialog.panel()->spinBox(0)->value(), 1);

  // exec() blocks until the dialog is closed, so the action is set up beforehand and runs while
  // the dialog is open.
  orvex::testing::DialogResponder responder;
  responder.act([&](QDialog*) {
    screenshot(dialog, "formula_parameter_dialog");
    {
      // The 12 is entered without a signal, so nothing takes it at that moment. Finding it in slot
      // 4 afterwards shows that closing the dialog reads the boxes.
      const QSignalBlocker quiet(dialog.panel()->spinBox(1));
      dialog.panel()->spinBox(1)->setValue(12);
    }
    dialog.closeButton()->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(double(param(1).dValues[4]), 12);
  EXPECT_EQ(dialog.panel()->paramCount(), 2);
}

TEST_F(FormulaDialogs, ListDialogListsBySetAndReturnsTheFormulaIndex) {
  // A plain formula first, so that the overlay rows and the indexes differ.
  addFormula(0, "AAPLAIN", "X:C;");
  // Bit 0x1 of the draw mode is what makes a formula eligible for the overlay list. AAPLAIN is
  // stored without it and must not be listed.
  addFormula(0, "ABMAIN", withParams(1), 0x1);
  addFormula(0, "ACMAIN", "X:C;", 0x1);
  CAllZSDlg dialog(*context, nullptr);
  EXPECT_EQ(dialog.size(), QSize(590, 360));
  Ui_CAllZSDlg& ui = *dialog.form();
  EXPECT_EQ(ui.tableZb->objectName(), "tableZb");
  EXPECT_EQ(ui.buttonOk->geometry(), QRect(510, 220, 75, 23));
  EXPECT_EQ(ui.tableZb->columnCount(), 3);
  EXPECT_TRUE(ui.tableZb->isColumnHidden(2));
  // The last argument asks for the overlay formulas of set 0 only; the loop below checks the bit
  // on each listed record.
  dialog.Init(0, 4, QString(), true);
  EXPECT_EQ(dialog.windowTitle(), "请选择可叠加的指标公式");
  QStringList listed;
  for (int r = 0; r < ui.tableZb->rowCount(); ++r)
    if (const QTableWidgetItem* item = ui.tableZb->item(r, 0)) {
      listed << item->text();
      const SelfIndex* record = face().GetIndexInfo(0, dialog.GetCurZBIndex(r, 0));
      ASSERT_NE(record, nullptr);
      EXPECT_TRUE(record->ndrawmode & 0x1) << item->text().toStdString();
    }
  EXPECT_TRUE(listed.contains("ABMAIN"));
  EXPECT_TRUE(listed.contains("ACMAIN"));
  EXPECT_FALSE(listed.contains("AAPLAIN"));

  // The position in the list serves as the table row, which holds as long as the filled cells of
  // column 0 come first, without a gap.
  const int row = int(listed.indexOf("ACMAIN"));
  char code[] = "ACMAIN";
  const int index = face().GetIndexNo(0, code);
  // If row and index were equal, a dialog that wrongly returned the row would pass as well.
  ASSERT_NE(index, row);
  ui.tableZb->setCurrentCell(row, 0);
  orvex::testing::DialogResponder responder;
  responder.act([&](QDialog*) {
    screenshot(dialog, "formula_list_dialog");
    ui.buttonOk->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.chosenIndex(), index);

  // OK on an empty row rejects and leaves -1.
  dialog.Init(0, 4, QString(), true);
  ui.tableZb->setCurrentCell(ui.tableZb->rowCount() - 1, 0);
  // The last row is blank only if the table has more rows than formulas, so the check runs just in
  // that case. The -1 also shows that the index chosen before was cleared.
  if (!ui.tableZb->item(ui.tableZb->rowCount() - 1, 0)) {
    responder.act([&](QDialog*) { ui.buttonOk->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.chosenIndex(), -1);
  }
}

TEST_F(FormulaDialogs, ListDialogShowsEveryTradingSystemAndKeepsParameterChangesAfterCancel) {
  QStringList codes;
  for (int i = 0; i < 40; ++i) {
    const std::string code = "TS" + std::to_string(i);
    addFormulaToSet(2, code.c_str(), "ENTERLONG:C>O;");
    codes << QString::fromStdString(code);
  }
  CAllZSDlg dialog(*context, nullptr);
  dialog.Init(2, 4, QString(), false);
  EXPECT_EQ(dialog.windowTitle(), "交易系统指示");
  Ui_CAllZSDlg& ui = *dialog.form();
  // Without the overlay filter there is a row for each formula of set 2, those of the fixture's
  // store included, and no blank ones.
  EXPECT_EQ(ui.tableZb->rowCount(), face().GetSelfNum(2));
  QStringList listed;
  for (int r = 0; r < ui.tableZb->rowCount(); ++r)
    if (const QTableWidgetItem* item = ui.tableZb->item(r, 0))
      listed << item->text();
  for (const QString& code : codes)
    EXPECT_TRUE(listed.contains(code)) << code.toStdString();

  // Set 0: a click loads the formula's parameters; a change is kept.
  addFormula(0, "KEEPMAIN", withParams(2), 0x1);
  dialog.Init(0, 4, QString(), true);
  int row = -1;
  for (int r = 0; r < ui.tableZb->rowCount(); ++r)
    if (ui.tableZb->item(r, 0) && ui.tableZb->item(r, 0)->text() == "KEEPMAIN")
      row = r;
  ASSERT_GE(row, 0);
  // setCurrentCell() doesn't emit cellClicked, so the signal of a mouse click is sent directly.
  emit ui.tableZb->cellClicked(row, 0);
  // Asks isHidden() and not isVisible(), because no widget of a dialog that isn't open yet counts
  // as visible.
  ASSERT_FALSE(dialog.panel()->spinBox(1)->isHidden());
  dialog.panel()->spinBox(1)->setValue(15);
  orvex::testing::DialogResponder responder;
  responder.act([&](QDialog*) { ui.buttonCancel->click(); });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  // The panel stored the 15 when the box changed, so Cancel rejects the dialog but takes nothing
  // back.
  EXPECT_EQ(stored("KEEPMAIN", 1, 2), 15);
}

TEST_F(FormulaDialogs, ListDialogWithoutOverlayListsTheConfiguredSpecialIndicatorsThatExist) {
  addFormula(0, "ZJDL", "X:C;");
  writeApp("config/addr.xml",
           "<config><menu title=\"m\"/><web/><rights/><special>"
           "<zh title=\"资金动力\" key=\"ZJDL\"/><zh title=\"无此公式\" key=\"NOSUCHZB\"/>"
           "</special></config>");
  ASSERT_TRUE(context->config().loadLocalAddrConfig());
  // Both entries are in the configuration, so the blank second row below comes from the formula
  // missing in the store, not from the reading of the file.
  ASSERT_EQ(context->config().getAllSpecialZBTitle().size(), 2);
  CAllZSDlg dialog(*context, nullptr);
  dialog.setWindowTitle("before");
  dialog.Init(0, 4, QString(), false);
  Ui_CAllZSDlg& ui = *dialog.form();
  // The row count follows the configured entries: the one without a formula keeps its row, with no
  // item in it and -1 as its index.
  ASSERT_EQ(ui.tableZb->rowCount(), 2);
  ASSERT_NE(ui.tableZb->item(0, 0), nullptr);
  // The cell shows the formula's code, the key of the entry, not its title.
  EXPECT_EQ(ui.tableZb->item(0, 0)->text(), "ZJDL");
  char code[] = "ZJDL";
  EXPECT_EQ(dialog.GetCurZBIndex(0, 0), face().GetIndexNo(0, code));
  EXPECT_EQ(ui.tableZb->item(1, 0), nullptr);
  EXPECT_EQ(dialog.GetCurZBIndex(1, 0), -1);
  EXPECT_EQ(dialog.windowTitle(), "before");
}

TEST_F(FormulaDialogs, UsageDialogShowsTheUsageTextUnderTheCode) {
  addFormula(0, "KDJ", "X:C;");
  SelfIndex* record = face().GetIt(0, "KDJ");
  ASSERT_NE(record, nullptr);
  // The store takes the text in GBK, and the dialog must show it decoded. The temporary byte array
  // lives until the end of this statement, long enough for the call.
  face().SetInfo(record, toGBK(QStringLiteral("随机指标的用法")).constData());
  CDescZBDlg usage(*context, nullptr);
  EXPECT_EQ(usage.size(), QSize(372, 276));
  usage.Init(0, "KDJ");
  EXPECT_EQ(usage.windowTitle(), "KDJ 指标用法");
  EXPECT_EQ(usage.textEdit()->toPlainText(), "随机指标的用法");
  EXPECT_TRUE(usage.textEdit()->isReadOnly());
  screenshot(usage, "formula_usage_dialog");
  // The same dialog is used again, so an unknown code must also clear the text of the formula
  // shown before.
  usage.Init(0, "NOSUCH");
  EXPECT_TRUE(usage.textEdit()->toPlainText().isEmpty());

  // From the list dialog's usage button.
  addFormula(0, "KDJMAIN", "X:C;", 0x1);
  CAllZSDlg list(*context, nullptr);
  list.Init(0, 4, QString(), true);
  Ui_CAllZSDlg& ui = *list.form();
  for (int r = 0; r < ui.tableZb->rowCount(); ++r)
    if (ui.tableZb->item(r, 0) && ui.tableZb->item(r, 0)->text() == "KDJMAIN")
      ui.tableZb->setCurrentCell(r, 0);
  orvex::testing::DialogResponder responder;
  // The click on the usage button opens a modal dialog and returns only when that is closed, so
  // the answer has to be ready before it.
  responder.answer(QDialog::Rejected);
  ui.buttonDesc->click();
  ASSERT_EQ(responder.seen().size(), 1);
  // The title carries the code of the selected row, KDJMAIN, and not that of the similar KDJ
  // stored earlier.
  EXPECT_EQ(responder.seen().first().title, "KDJMAIN 指标用法");
}

}  // namespace
