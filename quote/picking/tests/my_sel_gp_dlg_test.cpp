// The condition stock-picking dialog: form, tree, the condition inputs,
// the checks of an added condition and the fields it stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGlyphRun>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QGroupBox>
#include <QSpinBox>
#include <QStyle>
#include <QTextLayout>
#include <QTreeWidget>

#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "formula/kernel/engine_c_api.h"
#include "quote/chart/formula_param_panel.h"
#include "quote/facade/config.h"
#include "quote/picking/tests/sel_gp_fixture.h"
#include "quote/services/context/stock_domain.h"
#include "quote/strategy/condition_tables.h"
#include "quote/strategy/my_strategy.h"
#include "skin/skin_implement.h"
#include "testing/log_capture.h"
#include "testing/recording_painter.h"

using Orvex::CMySelGpDlg;

namespace {

// Returns the entry texts in index order, so a test can compare a whole box at once, or a leading
// part of it with mid().
QStringList items(const QComboBox& box) {
  QStringList out;
  for (int i = 0; i < box.count(); ++i)
    out << box.itemText(i);
  return out;
}

// The same for a list widget: row i of the list becomes entry i of the result.
QStringList rows(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i)
    out << list.item(i)->text();
  return out;
}

// The expected content of one stored operand. As the tests below use it, type 0 is a price with
// its index in 最高价, 开盘价, 最低价, 收盘价, type 1 is a formula output with its index, type 2 is the data
// item itself, and type 4 is a constant, the one case here where value carries a number.
struct Line {
  int type, index;
  double value;
};

// Compares field by field with non-fatal checks, so one wrong line reports each field that
// differs; `what` names the operand in the failure output.
void expectLine(const Orvex::CalcLine& l, const Line& want, const char* what) {
  EXPECT_EQ(l.sType, want.type) << what;
  EXPECT_EQ(l.sIndex, want.index) << what;
  EXPECT_DOUBLE_EQ(l.dValue, want.value) << what;
}

// Steps shared by the tests: choose a leaf, enter the inputs, press the add button. The two
// choosing helpers use ASSERT, which leaves just the helper, so callers wrap them in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
class SelGpDialog : public selgptest::SelGpFixture {
 protected:
  // Chooses the data item `name` and enters the operator and operand.
  void dataItem(CMySelGpDlg& d, const QString& name, int op, const QString& operand) {
    // The name is looked for among the financial figures first (top node 1), then among the quote
    // figures (top node 2), so callers need not know the class of an item.
    QTreeWidgetItem* item = leaf(d, 1, name);
    if (!item)
      item = leaf(d, 2, name);
    ASSERT_NE(item, nullptr) << name.toStdString();
    // The slot is called directly instead of simulating a mouse click, so the item need not be
    // scrolled into view or the dialog shown.
    d.OnTreeItemClicked(item, 0);
    // The operator goes before the operand because choosing an operator changes the operand box; a
    // ranking operator, for example, leaves it without entries.
    d.form().comboBox_proc->setCurrentIndex(op);
    d.form().comboBox_ortherline->setEditText(operand);
  }
  // Chooses the formula `code` of set 0.
  void indicator(CMySelGpDlg& d, const char* code) {
    // The catalogue index is resolved from the code at the time of the call, so the helper still
    // finds the right leaf after formulas were deleted and others moved.
    const int index = formulaIndex(0, code);
    ASSERT_GE(index, 0) << code;
    QTreeWidgetItem* item = leaf(d, 0, index);
    ASSERT_NE(item, nullptr) << code;
    d.OnTreeItemClicked(item, 0);
  }
  // Adds; with `refusal` a box is expected and answered. The text of the
  // box shown, or "" when none was.
  QString add(CMySelGpDlg& d, const QString& refusal = QString()) {
    // The count of boxes before the click is kept so that a box from an earlier step is not taken
    // for the answer to this one.
    const int seen = responder->seen().size();
    // click() runs the slot before it returns, so the answer to an expected box must be queued
    // beforehand.
    if (!refusal.isEmpty())
      responder->answer(QMessageBox::Ok);
    d.form().addConditionBtn->click();
    // Returning the text instead of checking it here lets the caller compare in both directions:
    // an accepted condition must give "", a refused one the exact message.
    return responder->seen().size() > seen ? responder->seen().last().text : QString();
  }
};

}  // namespace

// Checks a freshly made dialog before any input: geometry, hidden inputs, defaults, the stock
// domain and the tree. The later tests rely on the item roles verified here, because they find
// their leaves by them.
TEST_F(SelGpDialog, FormTreeAndStartingState) {
  auto d = makeDialog();
  const Orvex::Ui_CMySelGpDlg& ui = d->form();
  EXPECT_EQ(d->size(), QSize(860, 550));
  EXPECT_EQ(d->windowTitle(), QStringLiteral("选股器"));
  EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(ui.executeBtn->geometry(), QRect(570, 500, 131, 34));
  EXPECT_EQ(ui.closeBtn->geometry(), QRect(779, 452, 75, 34));
  EXPECT_EQ(ui.ZBTree->geometry(), QRect(10, 30, 251, 321));
  EXPECT_EQ(ui.closeBtn->text(), QStringLiteral("关闭"));
  EXPECT_EQ(ui.label_status->text(), QStringLiteral("选股在盘后下载的日线数据中进行,请确保数据完整."));
  EXPECT_TRUE(ui.groupBox_explain->isHidden());
  EXPECT_TRUE(ui.useExplainBtn->isHidden());
  EXPECT_TRUE(ui.dateTimeEdit->isHidden());
  EXPECT_FALSE(ui.dateTimeEdit->isEnabled());
  EXPECT_FALSE(ui.radioButton_and->isEnabled());
  EXPECT_FALSE(ui.radioButton_or->isEnabled());
  // Without a choice by the user the conditions are not combined as "all of them"; the radio
  // buttons stay disabled until there are two conditions to combine.
  EXPECT_FALSE(d->allConditions());
  // -1 stands for no leaf chosen yet.
  EXPECT_EQ(d->selectedKind(), -1);
  EXPECT_EQ(ui.dateTimeEdit->date(), kNow.date());

  // The periods by their values, day chosen.
  ASSERT_EQ(ui.comboBox_period->count(), 13);
  EXPECT_EQ(ui.comboBox_period->currentIndex(), 4);
  EXPECT_EQ(ui.comboBox_period->itemText(3), QStringLiteral("60分钟"));
  EXPECT_EQ(ui.comboBox_period->itemText(9), QStringLiteral("多日线"));

  // The A shares as domain.
  QVector<Orvex::tagCodeWithMultiNames> aShares;
  // The expected stocks come from the same filter on the same context instead of a fixed number,
  // so the check holds for whatever stock table the fixture loads.
  Orvex::FilterCode(*context, 6, aShares);
  ASSERT_FALSE(aShares.isEmpty());
  EXPECT_EQ(ui.lineEdit_domain->text(), QStringLiteral("沪深Ａ股"));
  EXPECT_EQ(ui.totalGPNum->text(), QString::number(aShares.size()));
  EXPECT_EQ(codes(d->domainStocks()), codes(aShares));

  // Four top nodes, each named once; the data items by class: the
  // financial figures, then the quote figures.
  ASSERT_EQ(ui.ZBTree->topLevelItemCount(), 4);
  const QStringList tops{"指标选股", "财务选股", "行情选股", "条件选股"};
  // The position of a top node equals the number in its UserRole, 0 to 3, which lets the tests
  // address a top node by either.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ui.ZBTree->topLevelItem(i)->text(0), tops[i]);
    EXPECT_EQ(ui.ZBTree->topLevelItem(i)->data(0, Qt::UserRole).toInt(), i);
  }
  EXPECT_EQ(ui.ZBTree->topLevelItem(1)->childCount(), 35);
  EXPECT_EQ(ui.ZBTree->topLevelItem(1)->child(0)->text(0), QStringLiteral("总股本"));
  EXPECT_EQ(ui.ZBTree->topLevelItem(2)->childCount(), 12);
  EXPECT_EQ(ui.ZBTree->topLevelItem(2)->child(0)->text(0), QStringLiteral("现价"));
  EXPECT_EQ(ui.ZBTree->topLevelItem(2)->child(11)->text(0), QStringLiteral("量比"));
  // Filled again (a formula stored meanwhile), the tree keeps one of each.
  d->FillTree();
  QStringList again;
  for (int i = 0; i < ui.ZBTree->topLevelItemCount(); ++i) again << ui.ZBTree->topLevelItem(i)->text(0);
  EXPECT_EQ(again, tops);
  QTreeWidgetItem* profit = leaf(*d, 1, QStringLiteral("税后利益"));
  ASSERT_NE(profit, nullptr);
  // A data item carries two numbers: its kind in UserRole, 2 here and also the nKind of a
  // condition made from it, and its own id in UserRole + 1.
  EXPECT_EQ(profit->data(0, Qt::UserRole).toInt(), 2);
  EXPECT_EQ(profit->data(0, Qt::UserRole + 1).toInt(), 33);

  // Every listed formula of both sets is a leaf "code name" with its index.
  Orvex::COrvexGlobal& ctx = *context;
  for (short set : {0, 1}) {
    // Set 0 hangs under the first top node and set 1 under the last; the two between them hold the
    // data items.
    const int top = set == 0 ? 0 : 3;
    int listed = 0;
    for (int i = 0; i < ctx.SelfFace()->GetSelfNum(set); ++i) {
      const SelfIndex* f = ctx.SelfFace()->GetIndexInfo(set, i);
      // Entries without a record or with a negative level are left out, yet i goes on counting
      // them. A leaf therefore holds the catalogue index and not its position among the listed
      // formulas.
      if (!f || f->level < 0)
        continue;
      ++listed;
      QTreeWidgetItem* item = leaf(*d, top, i);
      ASSERT_NE(item, nullptr) << set << " " << f->code;
      EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), set);
      // The trailing space makes the whole code match: a leaf "MACD ..." would pass a bare prefix
      // test for "MA" but fails one for "MA ".
      EXPECT_TRUE(item->text(0).startsWith(QString::fromLatin1(f->code) + ' ')) << f->code;
      // Below a group node of kind 10000 + set.
      ASSERT_NE(item->parent(), ui.ZBTree->topLevelItem(top)) << f->code;
      EXPECT_EQ(item->parent()->data(0, Qt::UserRole).toInt(), 10000 + set);
    }
    // Without this an empty catalogue would let the loop above succeed without checking a single
    // leaf.
    EXPECT_GT(listed, 0) << set;
  }
  // The other tests build their conditions on MACD, so its absence is reported here by itself.
  EXPECT_GE(formulaIndex(0, "MACD"), 0);
}

// A group of the user's own named in Latin letters stands in the tree in
// the typeface of its siblings' Han names, once the program has given its
// widgets the skin's family (as it does at start).
TEST_F(SelGpDialog, AUserGroupIsWrittenInItsSiblingsTypeface) {
  // The application font is global to the test process. The destructor puts it back even when an
  // ASSERT leaves the test early, and as the first local it is destroyed last, after the dialog.
  struct RestoreFont {
    QFont font = QApplication::font();
    ~RestoreFont() { QApplication::setFont(font); }
  } restore;
  // The group and the skin's font family must both be in place before the dialog is made, since
  // the dialog fills its tree and takes its font while being built.
  ASSERT_TRUE(AddGroup(0, "MyGroup", 0));
  ASSERT_TRUE(context->skin()->UseSkinFontFamily());
  auto d = makeDialog();
  QTreeWidget* tree = d->form().ZBTree;
  // The typefaces Qt draws a row's text in.
  const auto typefaces = [tree](const QTreeWidgetItem* row) {
    // Laying the text out is what brings in font fallback: when the tree's font lacks a glyph, Qt
    // takes another typeface, and the glyph runs then name the fonts really used. Comparing QFont
    // objects alone would not show this.
    QTextLayout layout(row->text(0), tree->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
      if (!families.contains(run.rawFont().familyName()))
        families << run.rawFont().familyName();
    // Sorted, so that two rows using the same typefaces in a different order compare equal.
    families.sort();
    return families.join(QLatin1Char('|')).toStdString();
  };
  QTreeWidgetItem* indicators = tree->topLevelItem(0);
  const QTreeWidgetItem* mine = nullptr;
  QList<const QTreeWidgetItem*> siblings;
  for (int i = 0; i < indicators->childCount(); ++i) {
    if (indicators->child(i)->text(0) == "MyGroup")
      mine = indicators->child(i);
    else
      siblings << indicators->child(i);
  }
  ASSERT_NE(mine, nullptr);
  // Makes sure there are real siblings to compare with; with an empty list the loop below would
  // prove nothing.
  ASSERT_GT(siblings.size(), 3);
  for (const QTreeWidgetItem* sibling : siblings) {
    EXPECT_EQ(typefaces(mine), typefaces(sibling)) << qPrintable(sibling->text(0));
    // The row must match through the tree's common font and not through a font set on this one
    // item.
    EXPECT_EQ(mine->font(0), sibling->font(0)) << qPrintable(sibling->text(0));
  }
  tree->expandItem(indicators);
  d->show();
  EXPECT_TRUE(screenshots(d.get(), QStringLiteral("condition_picking_user_group")));
}

// Builds one condition of each sort, a formula line against another line and a data item against a
// constant, and follows each from the inputs to its text in the list and to its stored fields.
TEST_F(SelGpDialog, ConditionTextsOfAnIndicatorLineAndADataItem) {
  auto d = makeDialog();
  const Orvex::Ui_CMySelGpDlg& ui = d->form();
  ASSERT_NO_FATAL_FAILURE(indicator(*d, "MACD"));
  EXPECT_FALSE(ui.dateTimeEdit->isHidden());
  EXPECT_EQ(items(*ui.comboBox_proc).size(), 12);
  ASSERT_EQ(items(*ui.comboBox_mainLine).mid(0, 2), (QStringList{"DIF", "DEA"}));
  ui.comboBox_proc->setCurrentIndex(6);  // 上穿
  EXPECT_FALSE(items(*ui.comboBox_ortherline).contains("DIF")) << "the main line is no operand";
  // The operand is picked by its text because its position depends on which main line was left out
  // of the box.
  ui.comboBox_ortherline->setCurrentIndex(ui.comboBox_ortherline->findText("DEA"));
  EXPECT_EQ(add(*d), QString());
  EXPECT_EQ(rows(*ui.list_conditon), (QStringList{"2024-03-01 MACD(12,26,9):DIF上穿DEA"}));
  // scratch() gives the condition built last, so these fields are checked before the next one is
  // added.
  const Orvex::SingleCon& macd = d->scratch();
  EXPECT_EQ(macd.nKind, 0);
  EXPECT_EQ(macd.nCode, formulaIndex(0, "MACD"));
  // The operator is stored as its index in the operator box: 6 was chosen above, 6 is stored.
  EXPECT_EQ(macd.sProc, 6);
  // The date is packed as year * 10000 + month * 100 + day: 2024 * 10000 + 3 * 100 + 1 = 20240301.
  EXPECT_EQ(macd.nDate, 20240301);
  // Both lines are formula outputs (type 1); DIF is output 0 and DEA output 1, in the order the
  // main line box lists them.
  expectLine(macd.mainLine, {1, 0, 0}, "DIF");
  ASSERT_EQ(macd.otherLines.size(), 1);
  expectLine(macd.otherLines[0], {1, 1, 0}, "DEA");

  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), 1, QStringLiteral("10000")));
  EXPECT_TRUE(ui.dateTimeEdit->isHidden()) << "data items take no date of their own";
  EXPECT_EQ(items(*ui.comboBox_proc), (QStringList{"等于", "大于", "小于", "排名为", "排名前", "排名后"}));
  EXPECT_EQ(ui.label_dyna->text(), QStringLiteral("万股"));
  EXPECT_EQ(add(*d), QString());
  EXPECT_EQ(ui.list_conditon->item(1)->text(), QStringLiteral("2024-03-01 总股本大于10000万股"));
  EXPECT_EQ(ui.list_conditon->currentRow(), 1);
  const Orvex::SingleCon& capital = d->scratch();
  EXPECT_EQ(capital.nKind, 2);
  // For a data item nCode is the id FindCustCon looks up, not a catalogue index as it is for a
  // formula; nKind tells the two apart.
  EXPECT_EQ(capital.nCode, Orvex::FindCustCon(capital.nCode)->id);
  EXPECT_EQ(Orvex::FindCustCon(capital.nCode)->name, QStringLiteral("总股本"));
  EXPECT_EQ(capital.sProc, 1);
  expectLine(capital.mainLine, {2, 0, 0}, "item");
  ASSERT_EQ(capital.otherLines.size(), 1);
  // The number is stored as typed. The unit 万股 appears in the text but does not scale the value,
  // so 10000 stays 10000.
  expectLine(capital.otherLines[0], {4, 0, 10000}, "constant");
  // The plan holds copies in list order.
  QStringList texts;
  d->plan().GetListStrings(texts);
  EXPECT_EQ(texts, rows(*ui.list_conditon));
  EXPECT_EQ(d->conditionCount(), 2);
  EXPECT_TRUE(ui.radioButton_and->isEnabled());
  EXPECT_TRUE(ui.radioButton_or->isEnabled());
}

// Runs accepted and refused inputs through one dialog and checks after each that a refusal leaves
// the count, the list and the plan as they were. The conditions pile up, so the order of the cases
// matters.
TEST_F(SelGpDialog, RefusedConditionsChangeNothing) {
  auto d = makeDialog();
  const Orvex::Ui_CMySelGpDlg& ui = d->form();
  struct Case {
    const char* operand;
    int op;
    const char* refusal;  // "" when accepted
    double stored;
  };
  // Each row is operand, operator index, expected message and stored value. The same 5.5 that a
  // comparison could take is refused by 排名前 (4), which wants a whole number of places, while 5
  // passes. The last row repeats the accepted "-5" with operator 1 and is refused as a duplicate,
  // so it must come after it.
  const Case cases[] = {{"1.2.3", 1, "条件设置有误，请重新设置!", 0},
                        {"--5", 1, "条件设置有误，请重新设置!", 0},
                        {"1a", 1, "条件设置有误，请重新设置!", 0},
                        {"", 1, "条件设置有误，请重新设置!", 0},
                        {"-5", 1, "", -5},
                        {"0.5", 2, "", 0.5},
                        {"5.5", 4, "条件设置有误，请重新设置!", 0},
                        {"5", 4, "", 5},
                        {"5-", 0, "", 0},
                        {"-5", 1, "添加条件重复，请重新设置!", 0}};
  int count = 0;
  for (const Case& c : cases) {
    // The item is chosen anew for each case, so that operator and operand do not carry over from
    // the case before.
    ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), c.op, QString::fromUtf8(c.operand)));
    const QString refusal = add(*d, QString::fromUtf8(c.refusal));
    EXPECT_EQ(refusal, QString::fromUtf8(c.refusal)) << c.operand;
    if (refusal.isEmpty()) {
      // The expected count grows with accepted cases alone; four of the ten are accepted, so it
      // leaves the loop as 4.
      ++count;
      ASSERT_FALSE(d->scratch().otherLines.isEmpty());
      EXPECT_DOUBLE_EQ(d->scratch().otherLines[0].dValue, c.stored) << c.operand;
    }
    // The count is kept in three places, the dialog, the list widget and the plan, and the three
    // have to agree after every attempt.
    EXPECT_EQ(d->conditionCount(), count) << c.operand;
    EXPECT_EQ(ui.list_conditon->count(), count) << c.operand;
    EXPECT_EQ(d->plan().m_curPlans.myCons.size(), count) << c.operand;
  }
  EXPECT_TRUE(d->hasRanking()) << "排名前 5 was added";

  // A date that is not before now.
  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), 1, QStringLiteral("77")));
  // The limit is strict: a time equal to now is refused just like one three days ahead.
  ui.dateTimeEdit->setDateTime(now);
  EXPECT_EQ(add(*d, QStringLiteral("时间设置有误，请重新设置!")), QStringLiteral("时间设置有误，请重新设置!"));
  ui.dateTimeEdit->setDateTime(now.addDays(3));
  EXPECT_EQ(add(*d, QStringLiteral("时间设置有误，请重新设置!")), QStringLiteral("时间设置有误，请重新设置!"));
  ui.dateTimeEdit->setDateTime(now.addDays(-3));
  EXPECT_EQ(add(*d), QString());
  // Three days before 2024-03-01 is 27 February, because 2024 has a 29 February.
  EXPECT_EQ(d->scratch().nDate, 20240227);
  ++count;

  // Up to 30; the 31st is refused, after a deletion one more fits.
  for (int i = 0; count < CMySelGpDlg::kMaxConditions; ++i) {
    // A new number each time keeps the conditions from being refused as duplicates. Five are
    // stored at this point, so the loop adds 25 more, with operands 1000 to 1024.
    ui.comboBox_ortherline->setEditText(QString::number(1000 + i));
    ASSERT_EQ(add(*d), QString()) << i;
    ++count;
  }
  // 99999 has not been used yet, so the refusal can come from the limit alone and not from the
  // duplicate check.
  ui.comboBox_ortherline->setEditText(QStringLiteral("99999"));
  EXPECT_EQ(add(*d, QStringLiteral("条件太多，不能再加入!")), QStringLiteral("条件太多，不能再加入!"));
  EXPECT_EQ(d->conditionCount(), 30);
  ui.list_conditon->setCurrentRow(0);
  // The operand 99999 still stands in the box after the deletion, so the next add repeats the very
  // condition just refused and now succeeds.
  ui.delConditionBtn->click();
  EXPECT_EQ(add(*d), QString());
  EXPECT_EQ(d->conditionCount(), 30);
  EXPECT_EQ(ui.list_conditon->count(), 30);
}

// Checks how the entry chosen in the main line box turns into type and index, for a formula that
// lists the prices first and for one that does not, then the operators with no operand and the
// ranking operator. The conditions add up to rows 0 to 4, which the deletion at the end relies on.
TEST_F(SelGpDialog, LinesOfPricedAndPlainFormulasAndTheOperatorsWithoutOperand) {
  auto d = makeDialog();
  const Orvex::Ui_CMySelGpDlg& ui = d->form();
  // A formula drawn over the price chart offers the four prices first.
  const char* pricedCode = nullptr;
  // Tries several codes and takes the first whose draw mode is 1 or 4, so the test does not depend
  // on one particular formula being in the catalogue.
  for (const char* code : {"MA", "BOLL", "EXPMA"}) {
    const int i = formulaIndex(0, code);
    const SelfIndex* f = i >= 0 ? context->SelfFace()->GetIndexInfo(0, i) : nullptr;
    if (f && (f->ndrawmode == 1 || f->ndrawmode == 4)) {
      pricedCode = code;
      break;
    }
  }
  ASSERT_NE(pricedCode, nullptr) << "a shipped formula draws over the price chart";
  ASSERT_NO_FATAL_FAILURE(indicator(*d, pricedCode));
  const QStringList lines = items(*ui.comboBox_mainLine);
  // Four prices and at least one output of the formula itself, which is needed below as entry 4.
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines.mid(0, 4), (QStringList{"最高价", "开盘价", "最低价", "收盘价"}));
  ui.comboBox_mainLine->setCurrentIndex(3);  // 收盘价
  ui.comboBox_proc->setCurrentIndex(1);
  ui.comboBox_ortherline->setEditText(QStringLiteral("0"));
  EXPECT_EQ(add(*d), QString());
  // The chosen entry 3 is a price, so it is stored as type 0 with the same index 3.
  expectLine(d->scratch().mainLine, {0, 3, 0}, "收盘价");
  // value(0) gives a default line when the list is empty, so a missing operand shows up as a
  // failed comparison and not as an access out of range.
  expectLine(d->scratch().otherLines.value(0), {4, 0, 0}, "constant 0");

  // Its first output against 最高价, an entry typed as text.
  ui.comboBox_mainLine->setCurrentIndex(4);
  ui.comboBox_proc->setCurrentIndex(2);
  ui.comboBox_ortherline->setEditText(QStringLiteral("最高价"));
  EXPECT_EQ(add(*d), QString());
  // The outputs follow the four prices in the box, so entry 4 is output 4 - 4 = 0, stored as type
  // 1.
  expectLine(d->scratch().mainLine, {1, 0, 0}, "first output");
  // The typed text is recognised as the name of a price and stored as that line, type 0 and index
  // 0, instead of being refused as a bad number.
  expectLine(d->scratch().otherLines.value(0), {0, 0, 0}, "最高价");

  // 上涨 takes no operand: the box goes and the main line is stored again.
  ui.comboBox_proc->setCurrentIndex(8);
  EXPECT_TRUE(ui.comboBox_ortherline->isHidden());
  EXPECT_EQ(add(*d), QString());
  EXPECT_EQ(d->scratch().sProc, 8);
  expectLine(d->scratch().otherLines.value(0), {1, 0, 0}, "main again");
  EXPECT_TRUE(d->scratch().strText.endsWith(QStringLiteral("上涨"))) << d->scratch().strText.toStdString();

  // A formula that is not drawn over the price: its first output is {1, 0}.
  ASSERT_NO_FATAL_FAILURE(indicator(*d, "MACD"));
  EXPECT_FALSE(items(*ui.comboBox_mainLine).contains("收盘价"));
  ui.comboBox_proc->setCurrentIndex(1);
  ui.comboBox_ortherline->setEditText(QStringLiteral("0"));
  EXPECT_EQ(add(*d), QString());
  // Without prices in front, entry 0 of the box is already output 0, so no offset applies here.
  expectLine(d->scratch().mainLine, {1, 0, 0}, "DIF");

  // A ranking operator: a bare count, the ranking flag, registered.
  EXPECT_FALSE(d->hasRanking());
  ui.comboBox_proc->setCurrentIndex(4);
  // A ranking compares with a number of places, so no lines are offered and the count has to be
  // typed.
  EXPECT_EQ(ui.comboBox_ortherline->count(), 0);
  ui.comboBox_ortherline->setEditText(QStringLiteral("10"));
  EXPECT_EQ(add(*d), QString());
  EXPECT_TRUE(d->hasRanking());
  expectLine(d->scratch().otherLines.value(0), {4, 0, 10}, "count");
  EXPECT_EQ(d->plan().m_iSort, (std::vector<int16_t>{4}));
  // Deleting it clears the flag; the row above becomes current.
  ui.list_conditon->setCurrentRow(4);
  // The button removes the current row. Four conditions were added before the ranking one, so it
  // is row 4, and removing it leaves rows 0 to 3.
  ui.delConditionBtn->click();
  EXPECT_FALSE(d->hasRanking());
  EXPECT_EQ(ui.list_conditon->currentRow(), 3);
  EXPECT_EQ(d->conditionCount(), 4);
}

// Covers clicks on nodes that are not leaves: a top node or no item keeps the earlier choice,
// while a group node replaces it with something no condition can be made of.
TEST_F(SelGpDialog, ATopNodeKeepsTheLeafAndGroupNodesAddNothing) {
  auto d = makeDialog();
  const Orvex::Ui_CMySelGpDlg& ui = d->form();
  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), 1, QStringLiteral("5")));
  EXPECT_EQ(add(*d), QString());
  const int kind = d->selectedKind(), index = d->selectedIndex();
  d->OnTreeItemClicked(ui.ZBTree->topLevelItem(0), 0);
  d->OnTreeItemClicked(nullptr, 0);
  EXPECT_EQ(d->selectedKind(), kind);
  EXPECT_EQ(d->selectedIndex(), index);
  // Choice, operator and operand all survived the two clicks, so adding builds the same condition
  // again. The duplicate message proves this better than the unchanged indexes alone.
  EXPECT_EQ(add(*d, QStringLiteral("添加条件重复，请重新设置!")), QStringLiteral("添加条件重复，请重新设置!"));

  // A group node: nothing to make a condition of.
  QTreeWidgetItem* group = ui.ZBTree->topLevelItem(0)->child(0);
  ASSERT_NE(group, nullptr);
  // Group nodes carry 10000 plus their set in the role where leaves carry their kind, which is how
  // the two are told apart.
  ASSERT_GE(group->data(0, Qt::UserRole).toInt(), 10000);
  d->OnTreeItemClicked(group, 0);
  EXPECT_TRUE(ui.dateTimeEdit->isHidden());
  EXPECT_TRUE(ui.comboBox_ortherline->isHidden());
  EXPECT_EQ(add(*d, QStringLiteral("条件设置有误，请重新设置!")), QStringLiteral("条件设置有误，请重新设置!"));
  EXPECT_EQ(d->conditionCount(), 1);
  // One condition is stored, and with a single one there is nothing to combine.
  EXPECT_FALSE(ui.radioButton_and->isEnabled());

  // The radio buttons follow the choice; deleting to one disables them.
  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), 2, QStringLiteral("9")));
  EXPECT_EQ(add(*d), QString());
  ASSERT_TRUE(ui.radioButton_and->isEnabled());
  ui.radioButton_and->click();
  EXPECT_TRUE(d->allConditions());
  ui.radioButton_or->click();
  EXPECT_FALSE(d->allConditions());
  // Deletes the first of two conditions; the second moves up to row 0 and becomes current, so a
  // further deletion would have a row to act on.
  ui.list_conditon->setCurrentRow(0);
  ui.delConditionBtn->click();
  EXPECT_FALSE(ui.radioButton_and->isEnabled());
  EXPECT_EQ(ui.list_conditon->currentRow(), 0);
  EXPECT_EQ(rows(*ui.list_conditon), (QStringList{"2024-03-01 总股本小于9万股"}));
}

// The note opens for a chosen formula and stays shut with no choice or with a data item. The final
// count of one box covers both silent calls.
TEST_F(SelGpDialog, TheUsageNoteDescribesTheChosenFormula) {
  auto d = makeDialog();
  // Nothing chosen: nothing opens.
  d->OnIndexInfomation();
  ASSERT_NO_FATAL_FAILURE(indicator(*d, "MACD"));
  EXPECT_FALSE(d->form().useExplainBtn->isHidden());
  QString title;
  // The action is queued before the click because the click does not return while the note is
  // open; reject() closes it after the title was read.
  responder->act([&title](QDialog* shown) {
    title = shown->windowTitle();
    shown->reject();
  });
  d->form().useExplainBtn->click();
  EXPECT_EQ(title, QStringLiteral("MACD 指标用法"));
  // A data item has no note.
  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), 1, QStringLiteral("1")));
  EXPECT_TRUE(d->form().useExplainBtn->isHidden());
  d->OnIndexInfomation();
  // One box in the whole test, the MACD note: neither the first call nor the one just made opened
  // another.
  EXPECT_EQ(responder->seen().size(), 1);
}

// An indicator's parameters stand inside the frame of "参数设置", under
// its title.
TEST_F(SelGpDialog, TheParameterSpinBoxesStayInsideTheirGroup) {
  auto d = makeDialog();
  // The dialog is shown first because isVisible() is false for children of a window that is not
  // shown, and the loop below would then skip every spin box.
  d->show();
  ASSERT_NO_FATAL_FAILURE(indicator(*d, "MACD"));
  const QGroupBox* group = d->form().groupBox_param;
  const int title = group->fontMetrics().height();
  // The allowed area is the group's rectangle less 2 pixels for the frame on each side, and less
  // the height of the title plus 2 at the top.
  const QRect inside = group->rect().adjusted(2, title + 2, -2, -2);
  int shown = 0;
  for (const QSpinBox* spin : d->paramPanel()->findChildren<QSpinBox*>()) {
    // The panel may own spin boxes the chosen formula does not use; hidden ones take no part.
    if (!spin->isVisible())
      continue;
    ++shown;
    // A spin box's own position is relative to its parent, so it is mapped into the group's
    // coordinates before the comparison.
    const QRect at(spin->mapTo(group, QPoint(0, 0)), spin->size());
    EXPECT_TRUE(inside.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
  }
  // The count keeps the loop from passing with nothing visible; the three are those shown as 12,
  // 26 and 9 in the condition's text.
  EXPECT_EQ(shown, 3) << "MACD's three parameters";
  EXPECT_TRUE(screenshots(d.get(), QStringLiteral("condition_picking_parameters")));
}

// Every row of the chosen conditions holds its whole text inside the
// list: a long condition takes more lines of its row instead of running
// out of sight, at the dialog's font and at a larger one, in both skins.
TEST_F(SelGpDialog, ConditionRowsHoldTheirWholeTextAtAnyFontInBothSkins) {
  auto d = makeDialog();
  const Orvex::Ui_CMySelGpDlg& ui = d->form();
  ASSERT_NO_FATAL_FAILURE(indicator(*d, "MACD"));
  ui.comboBox_proc->setCurrentIndex(6);
  ui.comboBox_ortherline->setCurrentIndex(ui.comboBox_ortherline->findText("DEA"));
  EXPECT_EQ(add(*d), QString());
  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), 1, QStringLiteral("10000")));
  EXPECT_EQ(add(*d), QString());
  // The twelve-digit operand makes a long text, the case that needs more than one line in its row.
  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("流通股本"), 2, QStringLiteral("123456789012")));
  EXPECT_EQ(add(*d), QString());
  ASSERT_EQ(ui.list_conditon->count(), 3);
  d->show();
  QListWidget* list = ui.list_conditon;
  const QFont shipped = list->font();
  QFont larger = shipped;
  // QFontInfo gives the pixel size really used, while QFont::pixelSize() is -1 for a font set in
  // points. Multiplying before dividing keeps the integer result exact where it can be: 15 * 3 / 2
  // = 22, but 3 / 2 first would give 15 again.
  larger.setPixelSize(QFontInfo(shipped).pixelSize() * 3 / 2);
  for (const char* skin : {"light", "dark"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(QString::fromLatin1(skin)));
    // The style sheet is applied to the dialog after each change of skin, so the rows are measured
    // under the skin being tested.
    context->skin()->setStyleSheet(d.get());
    for (const QFont& font : {shipped, larger}) {
      list->setFont(font);
      // Laid out again once the scroll bars settled for the new rows.
      list->doItemsLayout();
      // Wrapping depends on the width of the viewport, and a scroll bar that appears narrows it.
      // Handling the pending events lets that width settle before the second layout.
      QApplication::processEvents();
      list->doItemsLayout();
      const QRect view = list->viewport()->rect();
      int bottom = -1;
      for (int i = 0; i < list->count(); ++i) {
        QString text = list->item(i)->text();
        const std::string what =
            std::string(skin) + " " + std::to_string(QFontInfo(font).pixelSize()) + "px " + text.toStdString();
        const QRect before = list->visualItemRect(list->item(i));
        EXPECT_GT(before.top(), bottom) << what << " overlaps the row above";
        bottom = before.bottom();
        // visualItemRect() is relative to the viewport and just the visible part is drawn, so the
        // row is scrolled into view before it is measured and rendered.
        list->scrollToItem(list->item(i));
        const QRect row = list->visualItemRect(list->item(i));
        EXPECT_TRUE(view.contains(row)) << what << " does not fit in the list";
        // What the row draws: all of its text, every piece inside the row.
        orvex::testing::RecordingDevice device(view.size());
        list->viewport()->render(&device);
        QString shown;
        for (const auto& r : device.recordsOf(orvex::testing::RecordingDevice::Kind::Text)) {
          // The whole viewport is rendered, so pieces that begin in other rows are passed over.
          if (!row.contains(r.position.toPoint()))
            continue;
          shown += r.text;
          const QRectF ink = orvex::testing::inkBox(r);
          // Half a pixel of tolerance on each side absorbs rounding between the integer row and
          // the fractional ink box.
          EXPECT_TRUE(QRectF(row).adjusted(-0.5, -0.5, 0.5, 0.5).contains(ink))
              << what << ": \"" << r.text.toStdString() << "\" leaves its row";
        }
        // Spaces are ignored on both sides because a wrapped line may drop the space at its break.
        // Elided or clipped text would still differ, as letters would be missing.
        EXPECT_EQ(shown.remove(QLatin1Char(' ')), text.remove(QLatin1Char(' '))) << what;
      }
      // Back to the top, so that the rows of the next font are measured from the same starting
      // position.
      list->scrollToTop();
    }
    // The larger font must not carry over into the next skin's round.
    list->setFont(shipped);
  }
}

// Takes pictures of the dialog with two conditions in the list and the tree fully open; the
// content itself is checked by the other tests.
TEST_F(SelGpDialog, ScreenshotsInBothSkins) {
  auto d = makeDialog();
  ASSERT_NO_FATAL_FAILURE(indicator(*d, "MACD"));
  d->form().comboBox_proc->setCurrentIndex(6);
  d->form().comboBox_ortherline->setCurrentIndex(d->form().comboBox_ortherline->findText("DEA"));
  EXPECT_EQ(add(*d), QString());
  ASSERT_NO_FATAL_FAILURE(dataItem(*d, QStringLiteral("总股本"), 1, QStringLiteral("10000")));
  EXPECT_EQ(add(*d), QString());
  d->form().ZBTree->expandAll();
  d->show();
  EXPECT_TRUE(screenshots(d.get(), QStringLiteral("condition_picking_dialog")));
}

// The plan's formula conditions follow the catalogue: one whose formula
// left it is named at once in the status line and the log and the run
// refuses it; one whose formula moved (a formula before it deleted) keeps
// its formula, not the one now at its old index; the tree lists the set
// anew.
TEST_F(SelGpDialog, FormulaConditionsFollowTheCatalogue) {
  auto d = makeDialog();
  const Orvex::Ui_CMySelGpDlg& ui = d->form();
  // The first pair spells out its type so that the list's element type can be deduced; the second
  // is converted to it. MACD becomes row 0 and KDJ row 1.
  for (const auto& [code, operand] : {std::pair<const char*, const char*>{"MACD", "DEA"}, {"KDJ", "D"}}) {
    ASSERT_NO_FATAL_FAILURE(indicator(*d, code));
    ui.comboBox_proc->setCurrentIndex(6);  // 上穿
    ui.comboBox_ortherline->setCurrentIndex(ui.comboBox_ortherline->findText(operand));
    ASSERT_EQ(add(*d), QString()) << code;
  }
  ASSERT_EQ(d->conditionCount(), 2);
  // The text is kept before the formula goes, since the expected messages below are built from it.
  const QString macdText = ui.list_conditon->item(0)->text();
  ISelfFace* face = context->SelfFace();
  ASSERT_NE(face, nullptr);
  // The set's first formula and MACD go; KDJ moves up.
  const QByteArray first(face->GetIndexInfo(0, 0)->code);
  // Were the first formula MACD or KDJ, the test would delete MACD twice or lose the formula meant
  // to survive.
  ASSERT_NE(first, "KDJ");
  ASSERT_NE(first, "MACD");
  const int kdjBefore = formulaIndex(0, "KDJ");
  ASSERT_TRUE(face->DelOne(0, first.constData()));
  ASSERT_TRUE(face->DelOne(0, "MACD"));
  // The deleted first formula stood before KDJ, so KDJ's index falls by at least one. Without this
  // shift the test could not tell a condition that follows its formula from one that keeps its old
  // index.
  ASSERT_LT(formulaIndex(0, "KDJ"), kdjBefore);

  orvex::testing::LogCapture log;
  // The capture starts before this message, which is what sets off the reaction checked below: the
  // conditions are matched again, the status line and log are written and the tree is filled.
  context->onModuleMessage("FormularNotify", R"({"type":"del","set":0})", "Global");
  const QVector<Orvex::SingleCon>& cons = d->plan().m_curPlans.myCons;
  ASSERT_EQ(cons.size(), 2);
  // The condition stays in the plan with -1 for its formula instead of being removed, so the user
  // can still see which one is affected.
  EXPECT_EQ(cons[0].nCode, -1) << "MACD's condition holds no formula";
  EXPECT_EQ(cons[1].nCode, formulaIndex(0, "KDJ")) << "KDJ's condition follows KDJ";
  EXPECT_EQ(ui.label_status->text(), macdText + "的公式已被删除");
  EXPECT_EQ(log.count("stock picking condition " + macdText + ": its formula is no longer in the catalogue"), 1);
  // Walks the indicator branch level by level and reports whether a node begins with the code and
  // a space. It compares texts and not stored indexes, because those have just changed.
  const auto listed = [&](const QString& code) {
    QList<QTreeWidgetItem*> open{ui.ZBTree->topLevelItem(0)};
    while (!open.isEmpty()) {
      QTreeWidgetItem* item = open.takeFirst();
      if (item->text(0).startsWith(code + ' '))
        return true;
      for (int i = 0; i < item->childCount(); ++i)
        open << item->child(i);
    }
    return false;
  };
  EXPECT_FALSE(listed(QStringLiteral("MACD"))) << "the tree still lists MACD";
  // KDJ, selected last, keeps its parameter panel on its own record.
  ASSERT_NE(d->paramPanel()->formula(), nullptr);
  // Compared by code, since the index the panel was opened with may now belong to another formula.
  EXPECT_STREQ(d->paramPanel()->formula()->code, "KDJ");
  EXPECT_TRUE(listed(QStringLiteral("KDJ")));

  // The run is refused, naming the condition.
  const int seen = responder->seen().size();
  // The refusal box is expected, so its answer is queued before the run button is pressed.
  responder->answer(QMessageBox::Ok);
  ui.executeBtn->click();
  ASSERT_EQ(responder->seen().size(), seen + 1);
  EXPECT_EQ(responder->seen().last().text, macdText + "的公式已被删除");
  // The refusal comes before any picking, so the condition that is still valid yields no results
  // either.
  EXPECT_TRUE(d->resultStocks().isEmpty());
}
