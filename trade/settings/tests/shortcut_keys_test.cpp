// The shortcut-key tables: capture, the stock and credit checks, the
// fixed global table, filling and saving.
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "common/dialogs/trade_config.h"
#include "trade/settings/table_line_edit.h"
#include "trade/settings/tests/deal_setup_fixture.h"

namespace dealsetup_test {
namespace {

// Drives the shortcut tables of the settings widget with key events and reads the outcome in four
// places: the editor in column 1, the status in column 2, the widget's key list and its validity
// map. The record is prepared before open(), and what WriteAllParm saved is then read back from
// the file. The helpers do no checking of their own, so the cell asked for has to exist and column
// 1 has to hold a CTableLineEdit.
CTableLineEdit* editor(QTableWidget* table, int row) {
  return static_cast<CTableLineEdit*>(table->cellWidget(row, 1));
}

QString status(QTableWidget* table, int row) { return table->item(row, 2)->text(); }
QColor statusColour(QTableWidget* table, int row) {
  return table->item(row, 2)->foreground().color();
}

// Skips the row under test and compares the rest; row -1 matches no index, so then the whole table
// is compared.
bool othersEnabled(QTableWidget* table, int row, bool on) {
  for (int r = 0; r < table->rowCount(); ++r)
    if (r != row && editor(table, r)->isEnabled() != on) return false;
  return true;
}

class ShortcutKeys : public DealSetupTest {
 protected:
  // The keys go into the record before a test calls open(). Rows 4 and 5 of the stock table get no
  // key here, and later tests expect them to start empty.
  void SetUp() override {
    DealSetupTest::SetUp();
    QelmTrade::MyConfig& c = *trade.GetConfig();
    c.shortcutStock.sBuy = "F1";
    c.shortcutStock.sSell = "F2";
    c.shortcutStock.sCancel = "F3";
    c.shortcutCredit.sBuy = "Ctrl+1";
    c.shortcutCredit.sSell = "Ctrl+2";
  }
};

TEST_F(ShortcutKeys, TablesAreShapedAndFilledFromTheRecord) {
  CDealSetupWidget& w = open();
  const auto& f = w.form();
  const struct {
    QTableWidget* table;
    int rows;
  } tables[] = {{f.tableWidget_shortcut, 13}, {f.tableWidget_credit, 13}, {f.tableWidget_whole, 2}};
  for (const auto& t : tables) {
    EXPECT_EQ(t.table->rowCount(), t.rows);
    EXPECT_EQ(t.table->columnCount(), 3);
    EXPECT_EQ(t.table->horizontalHeaderItem(1)->text(), "键位设定");
    EXPECT_EQ(t.table->horizontalHeader()->height(), 37);
    EXPECT_EQ(t.table->rowHeight(0), 37);
    EXPECT_TRUE(t.table->verticalHeader()->isHidden());
    EXPECT_EQ(status(t.table, 0), "正常");
    EXPECT_FALSE(t.table->item(0, 0)->flags() & Qt::ItemIsEditable);
  }
  EXPECT_EQ(f.tableWidget_shortcut->item(12, 0)->text(), "批量下单-卖出");
  EXPECT_EQ(editor(f.tableWidget_shortcut, 0)->text(), "F1");
  EXPECT_EQ(editor(f.tableWidget_shortcut, 2)->text(), "F3") << "row 2 is 撤单, sCancel";
  EXPECT_EQ(editor(f.tableWidget_credit, 1)->text(), "Ctrl+2");
  EXPECT_TRUE(editor(f.tableWidget_shortcut, 0)->styleSheet().contains("border:0px"));
  // One entry for each row of the stock table, indexed by row.
  EXPECT_EQ(w.shortCutList().size(), 13);
}

TEST_F(ShortcutKeys, CaptureIgnoresModifiersAloneMetaAndUnknownKeys) {
  CDealSetupWidget& w = open();
  CTableLineEdit* e = editor(w.form().tableWidget_shortcut, 5);
  QSignalSpy spy(e, &CTableLineEdit::signal_editFinished);
  const struct {
    int key;
    Qt::KeyboardModifiers held;
  } ignored[] = {{Qt::Key_Shift, Qt::ShiftModifier},  {Qt::Key_Control, Qt::ControlModifier},
                 {Qt::Key_Alt, Qt::AltModifier},      {Qt::Key_Meta, Qt::MetaModifier},
                 {Qt::Key_F7, Qt::MetaModifier},      {Qt::Key_A, Qt::MetaModifier | Qt::ShiftModifier},
                 {Qt::Key_unknown, Qt::NoModifier}};
  for (const auto& k : ignored) {
    // The event is built by hand so that key and modifiers reach the editor exactly as listed.
    // sendEvent returns after delivery, so the spy can be read straight after the loop.
    QKeyEvent press(QEvent::KeyPress, k.key, k.held);
    QCoreApplication::sendEvent(e, &press);
  }
  EXPECT_EQ(spy.count(), 0);
  EXPECT_EQ(e->text(), "");
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers held;
    // The modifiers added to the key code give the combined integer that QKeySequence takes, so
    // Qt::SHIFT + Qt::Key_F1 reads as Shift+F1.
    int code;
  } cases[] = {{Qt::Key_F1, Qt::ShiftModifier, Qt::SHIFT + Qt::Key_F1},
               {Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, Qt::CTRL + Qt::ALT + Qt::Key_B},
               {Qt::Key_F9, Qt::NoModifier, Qt::Key_F9}};
  for (const auto& c : cases) {
    QTest::keyClick(e, c.key, c.held);
    const QString expected = QKeySequence(c.code).toString(QKeySequence::NativeText);
    EXPECT_EQ(e->text(), expected);
    // An ASSERT, because last() on an empty spy is not allowed.
    ASSERT_FALSE(spy.isEmpty());
    // The signal carries the row first and the key text second.
    EXPECT_EQ(spy.last().at(0).toInt(), 5);
    EXPECT_EQ(spy.last().at(1).toString(), expected);
  }
  // The three captures went to the same row, each replacing the one before, so F9 remains.
  EXPECT_EQ(w.shortCutList().at(5), QKeySequence(Qt::Key_F9).toString(QKeySequence::NativeText));
}

TEST_F(ShortcutKeys, GlobalKeysAreRefusedInTheStockTable) {
  CDealSetupWidget& w = open();
  QTableWidget* table = w.form().tableWidget_shortcut;
  // F12 is typed while the refusal of F5 still stands: the refused row stays enabled and is judged
  // anew at each key.
  for (Qt::Key key : {Qt::Key_F5, Qt::Key_F12}) {
    QTest::keyClick(editor(table, 4), key);
    const QString text = QKeySequence(key).toString();
    EXPECT_EQ(status(table, 4), text + "为全局快捷键！");
    EXPECT_EQ(statusColour(table, 4), QColor(Qt::red));
    EXPECT_EQ(editor(table, 4)->styleSheet(), "color:red");
    EXPECT_TRUE(othersEnabled(table, 4, false));
    EXPECT_EQ(w.shortCutList().at(4), "") << "the list keeps the earlier key";
    // The default of true makes a missing entry fail the check, so a false must really have been
    // stored.
    EXPECT_FALSE(w.checkMap().value("stcokShortcut", true));
  }
  // The answer is arranged before the save, because a refused save asks for it through a message
  // box.
  responder.answer(QMessageBox::Ok);
  w.WriteAllParm();
  EXPECT_FALSE(configWritten());
  // An acceptable key in the same row lifts the refusal and unlocks the others, after which the
  // same save goes through.
  QTest::keyClick(editor(table, 4), Qt::Key_F8);
  EXPECT_EQ(status(table, 4), "正常");
  EXPECT_TRUE(othersEnabled(table, 4, true));
  w.WriteAllParm();
  EXPECT_EQ(written("ShortcutStock/sPosition").toString(), "F8");
}

TEST_F(ShortcutKeys, DuplicateKeyMarksTheRowAndLocksTheOthers) {
  CDealSetupWidget& w = open();
  QTableWidget* table = w.form().tableWidget_shortcut;
  // SetUp gave F1 to row 0, so the same key in row 1 collides, and the status names the row that
  // holds it.
  QTest::keyClick(editor(table, 1), Qt::Key_F1);
  EXPECT_EQ(status(table, 1), "与买入股票重复");
  EXPECT_EQ(statusColour(table, 1), QColor(Qt::red));
  EXPECT_TRUE(othersEnabled(table, 1, false));
  QTest::keyClick(editor(table, 0), Qt::Key_F11);
  EXPECT_EQ(editor(table, 0)->text(), "F1") << "a disabled row takes no key";
  // F6 is held by no other row, which clears the mark and enables the rest again.
  QTest::keyClick(editor(table, 1), Qt::Key_F6);
  EXPECT_EQ(status(table, 1), "正常");
  EXPECT_EQ(statusColour(table, 1), QColor("green"));
  EXPECT_EQ(editor(table, 1)->styleSheet(), "color:green");
  EXPECT_TRUE(othersEnabled(table, 1, true));
  EXPECT_TRUE(w.checkMap().value("stcokShortcut"));
}

TEST_F(ShortcutKeys, CreditTableAcceptsGlobalKeysAndIgnoresAnUnchangedKey) {
  CDealSetupWidget& w = open();
  QTableWidget* table = w.form().tableWidget_credit;
  QTest::keyClick(editor(table, 0), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(editor(table, 0)->styleSheet(), "border:0px;") << "the key the row holds changes nothing";
  // No entry at all, rather than a true one: a repeated key ends before the check that would store
  // a result.
  EXPECT_FALSE(w.checkMap().contains("creditShortcut"));
  // F5 is refused in the stock table but taken here. Row 3 then holds it, which is why row 4
  // collides just below.
  QTest::keyClick(editor(table, 3), Qt::Key_F5);
  EXPECT_EQ(status(table, 3), "正常");
  EXPECT_TRUE(w.checkMap().value("creditShortcut"));
  QTest::keyClick(editor(table, 4), Qt::Key_F5);
  EXPECT_EQ(status(table, 4), "与查询重复");
  EXPECT_TRUE(othersEnabled(table, 4, false));
  EXPECT_FALSE(w.checkMap().value("creditShortcut", true));
  EXPECT_TRUE(othersEnabled(w.form().tableWidget_shortcut, -1, true)) << "the stock table is apart";
}

TEST_F(ShortcutKeys, EmptyKeyShowsNoneAndIsSavedSo) {
  CDealSetupWidget& w = open();
  CTableLineEdit* e = editor(w.form().tableWidget_shortcut, 0);
  // Emitted directly to hand over an empty key for row 0. The editor and the saved file then show
  // 空, while the key list holds an empty string.
  emit e->signal_editFinished(0, QString());
  EXPECT_EQ(e->text(), "空");
  EXPECT_EQ(w.shortCutList().at(0), "");
  w.WriteAllParm();
  EXPECT_EQ(written("ShortcutStock/sBuy").toString(), "空");
  EXPECT_EQ(written("ShortcutStock/sSell").toString(), "F2");
  EXPECT_EQ(written("ShortcutCredit/sBuy").toString(), "Ctrl+1");
}

TEST_F(ShortcutKeys, GlobalTableIsFixedAndNotSaved) {
  CDealSetupWidget& w = open();
  QTableWidget* table = w.form().tableWidget_whole;
  const char* const keys[] = {"F5", "F12"};
  for (int row = 0; row < 2; ++row) {
    CTableLineEdit* e = editor(table, row);
    EXPECT_EQ(e->text(), keys[row]);
    EXPECT_FALSE(e->isEnabled());
    EXPECT_EQ(e->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(e, Qt::Key_F3);
    EXPECT_EQ(e->text(), keys[row]);
  }
  EXPECT_EQ(table->item(1, 0)->text(), "显示/隐藏交易模块");
  w.WriteAllParm();
  QSettings file(configPath(), QSettings::IniFormat);
  // Looks at the value under each name in the file, so F12 would be found wherever it had been
  // stored.
  for (const QString& key : file.allKeys()) EXPECT_NE(file.value(key).toString(), "F12") << key.toStdString();
}

}  // namespace
}  // namespace dealsetup_test
