// The batch dialog and the removal-from-blocks dialog over the real block
// database.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "quote/picking/batch_dlg.h"
#include "quote/picking/block_gp_del.h"
#include "quote/picking/tests/block_dlg_fixture.h"
#include "quote/services/context/dialog_opener.h"

using namespace Orvex;
using blocktest::press;

namespace {

// Tests the two dialogs that change which blocks hold a stock: one takes a list of stocks and adds
// or removes the ticked ones, the other takes one stock and removes it from the ticked blocks.
// Both keep the choice as check states in column 0, which a selection sets as well. A dialog built
// directly needs its setters first and then Init(); one opened through CDialogOpener gets the
// values as properties and fills its table when shown. Batch adding opens the add dialog on top,
// so the reaction to that one is queued from inside the first.
class MembershipTest : public blocktest::BlockDialogFixture {
 protected:
  static QList<int> ticked(const QTableWidget* table) {
    QList<int> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
      if (table->item(r, 0)->checkState() == Qt::Checked)
        rows << r;
    }
    return rows;
  }
  static void selectRows(QTableWidget* table, std::initializer_list<int> rows) {
    // Gathers the ranges and applies them in a single call, so the dialog sees one change of
    // selection that replaces the former one. Each range spans both columns, as a selected row
    // would.
    QItemSelection selection;
    for (int r : rows)
      selection.select(table->model()->index(r, 0), table->model()->index(r, 1));
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  }
  static QStringList column(const QTableWidget* table, int c) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
      out << table->item(r, c)->text();
    return out;
  }
  static QStringList codes(const QVector<tagCodeWithMultiNames>& stocks) {
    QStringList out;
    for (const tagCodeWithMultiNames& s : stocks)
      out << QString::fromLatin1(s.code);
    return out;
  }
};

TEST_F(MembershipTest, BatchTableListsTheStocksUnticked) {
  const QVector<tagCodeWithMultiNames> s = someStocks(5);
  CBatchDlg dialog(host.get());
  dialog.SetStocks(s);
  dialog.SetBlockId(6);
  dialog.Init();
  const Ui_CBatchDlg& ui = dialog.form();
  EXPECT_EQ(dialog.windowTitle(), "批量操作");
  EXPECT_EQ(column(ui.tableWidget, 0), codes(s));
  EXPECT_EQ(column(ui.tableWidget, 1).first(), QString::fromUtf8(s[0].name));
  EXPECT_TRUE(ticked(ui.tableWidget).isEmpty());
  EXPECT_EQ(ui.tableWidget->horizontalHeaderItem(0)->text(), "品种代码");
  EXPECT_EQ(ui.tableWidget->horizontalHeaderItem(1)->text(), "品种名称");
  EXPECT_EQ(ui.tableWidget->editTriggers(), QAbstractItemView::NoEditTriggers);

  // Selections tick and never clear; "全不选" and "全选".
  selectRows(ui.tableWidget, {0, 2, 3});
  EXPECT_EQ(ticked(ui.tableWidget), QList<int>({0, 2, 3}));
  // The new selection drops rows 0, 2 and 3, but their ticks stay and row 4 joins them.
  selectRows(ui.tableWidget, {4});
  EXPECT_EQ(ticked(ui.tableWidget), QList<int>({0, 2, 3, 4}));
  ui.pushButton_SelNone->click();
  EXPECT_TRUE(ticked(ui.tableWidget).isEmpty());
  ui.pushButton_SelAll->click();
  EXPECT_EQ(ticked(ui.tableWidget).size(), 5);
  // A list from the clipboard counts its stocks in the title.
  dialog.SetSource(1);
  // Init() is run again so that the title is built anew; with source 1 it counts the five stocks.
  dialog.Init();
  EXPECT_EQ(dialog.windowTitle(), "从剪贴板监控到5只品种信息");
}

TEST_F(MembershipTest, BatchFromAListThatIsNoBlockAddsButCannotRemove) {
  const int id = comm().CreateBlock("批量", "pl");
  const QVector<tagCodeWithMultiNames> s = someStocks(4);
  CDialogOpener opener("Orvex::CBatchDlg");
  responder->act([&](QDialog* d) {
    auto* table = d->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    auto* del = d->findChild<QPushButton*>(QStringLiteral("pushButton_BatchDel"));
    // Domain 1 is no user block, so there is nothing to remove from and the button gets a style of
    // its own.
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(del->styleSheet(), "color:000;border-color:000");
    EXPECT_EQ(table->rowCount(), 4) << "built from the properties when shown";
    // Nothing ticked: neither button does anything.
    press(d, "pushButton_BatchAdd");
    // Were a button to act with nothing ticked, it would close the dialog or open another one.
    press(d, "pushButton_BatchDel");
    EXPECT_TRUE(d->isVisible());
    // Row 3 is ticked before row 1, while the block ends with s[1], s[3]: the table's order
    // decides, not the order of ticking.
    table->item(3, 0)->setCheckState(Qt::Checked);
    table->item(1, 0)->setCheckState(Qt::Checked);
    // The add dialog gets the ticked stocks in row order.
    responder->act([id](QDialog* add) {
      auto* list = add->findChild<QListWidget*>(QStringLiteral("listWidget"));
      // The first row behind the two fixed lists.
      list->setCurrentRow(2);
      EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toInt(), id);
      press(add, "pushButton_ok");
    });
    press(d, "pushButton_BatchAdd");
  });
  EXPECT_EQ(opener.exec({{"stocks", QVariant::fromValue(s)}, {"source", 0}, {"domain", 1}}, host.get()),
            QDialog::Accepted);
  EXPECT_EQ(memberCodes(id), QStringList({s[1].code, s[3].code}));
  // Adding to another block leaves the list the dialog was opened from as it was, so changed stays
  // false.
  EXPECT_FALSE(opener.result("changed").toBool());

  // "关闭" rejects.
  responder->act([](QDialog* d) { press(d, "pushButton_Cancel"); });
  EXPECT_EQ(opener.exec({{"stocks", QVariant::fromValue(s)}, {"domain", 1}}, host.get()), QDialog::Rejected);
}

TEST_F(MembershipTest, BatchRemovalAsksFirst) {
  // Takes the first user id, so the block under test gets 10001.
  comm().CreateBlock("前一个", "qyg");
  const int id = comm().CreateBlock("来源", "ly");
  ASSERT_EQ(id, 10001);
  const QVector<tagCodeWithMultiNames> s = someStocks(4);
  ASSERT_TRUE(comm().AddZXG(s.constData(), 4, id));
  // Set up after the stocks are in, so it records the removal and not the adding.
  QSignalSpy changes(&comm(), &CQuoteComm::zxgChanged);

  struct Case {
    int answer;
    QStringList left;
    bool changed;
    int result;
  };
  // The order matters, as both cases use the same block: No leaves the four stocks for the second
  // round, in which Yes removes rows 0 and 2. A result of -1 stands for a dialog that stayed open
  // and was then cancelled.
  const Case cases[] = {
      {QMessageBox::No, codes(s), false, -1},
      {QMessageBox::Yes, {s[1].code, s[3].code}, true, QDialog::Accepted},
  };
  for (const Case& c : cases) {
    CDialogOpener opener("Orvex::CBatchDlg");
    responder->act([&](QDialog* d) {
      auto* table = d->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
      EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("pushButton_BatchDel"))->isEnabled());
      table->item(0, 0)->setCheckState(Qt::Checked);
      table->item(2, 0)->setCheckState(Qt::Checked);
      responder->answer(c.answer);
      press(d, "pushButton_BatchDel");
      EXPECT_EQ(responder->seen().last().text, "你确定从当前板块中删除这些品种吗？");
      // After Yes the dialog has closed itself; after No it is still open and would keep exec()
      // from returning.
      if (d->isVisible())
        press(d, "pushButton_Cancel");
    });
    const int result = opener.exec({{"stocks", QVariant::fromValue(s)}, {"source", 0}, {"domain", id}},
                                   host.get());
    EXPECT_EQ(result, c.result == -1 ? int(QDialog::Rejected) : c.result);
    EXPECT_EQ(memberCodes(id), c.left);
    EXPECT_EQ(opener.result("changed").toBool(), c.changed);
  }
  // Two stocks are removed with one signal carrying the block id; a signal for each stock would
  // give 2.
  ASSERT_EQ(changes.size(), 1) << "one announcement for the removal";
  EXPECT_EQ(changes[0][0].toInt(), id);
}

TEST_F(MembershipTest, RemovalListsTheUserBlocksHoldingTheStock) {
  const tagCodeWithMultiNames stock = someStocks(1)[0];
  const int a = comm().CreateBlock("甲块", "jk");
  const int b = comm().CreateBlock("乙块", "yk");
  const int c = comm().CreateBlock("丙块", "bk");
  for (int id : {a, b, c})
    ASSERT_TRUE(comm().AddZXG(&stock, 1, id));
  // b still exists but no longer holds the stock, so the list has to go by members and pass from a
  // to c.
  comm().DeleteZXG(stock.nkey, b);

  CDialogOpener opener("Orvex::CBlockGPDel");
  responder->act([&](QDialog* d) {
    auto* table = d->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    EXPECT_EQ(column(table, 0), QStringList({"jk", "bk"}));
    EXPECT_EQ(column(table, 1), QStringList({"甲块", "丙块"}));
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "板块简称");
    EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("label"))->text().isEmpty());
    selectRows(table, {1});
    EXPECT_EQ(ticked(table), QList<int>({1}));
    // No answer is queued, as this dialog removes without asking, unlike the batch dialog.
    press(d, "pushButton_BatchDel");
  });
  EXPECT_EQ(opener.exec({{"stock", QVariant::fromValue(stock)}}, host.get()), QDialog::Accepted);
  EXPECT_TRUE(comm().IsInZXG(stock.nkey, a));
  EXPECT_FALSE(comm().IsInZXG(stock.nkey, c));

  // Nothing ticked: rejected, nothing removed.
  responder->act([](QDialog* d) { press(d, "pushButton_BatchDel"); });
  EXPECT_EQ(opener.exec({{"stock", QVariant::fromValue(stock)}}, host.get()), QDialog::Rejected);
  EXPECT_TRUE(comm().IsInZXG(stock.nkey, a));

  // "全选中" removes it from every block.
  CBlockGPDel all(host.get());
  all.SetStock(stock);
  all.Init();
  // The stock has left b and c by now, so a is the one row left.
  ASSERT_EQ(all.rowCount(), 1);
  all.form().pushButton_SelAll->click();
  all.form().pushButton_BatchDel->click();
  EXPECT_EQ(all.result(), QDialog::Accepted);
  EXPECT_FALSE(comm().IsInZXG(stock.nkey, a));
}

TEST_F(MembershipTest, AStockInNoBlockGetsTheNotice) {
  const tagCodeWithMultiNames lonely = someStocks(1)[0];
  // An empty user block exists, so the notice comes from the stock's membership and not from a
  // lack of blocks.
  comm().CreateBlock("空的", "kd");
  CDialogOpener opener("Orvex::CBlockGPDel");
  responder->act([](QDialog* d) {
    EXPECT_EQ(d->findChild<QTableWidget*>(QStringLiteral("tableWidget"))->rowCount(), 0);
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("label"))->text(), "该品种不属于任何自定义版块!");
    auto* del = d->findChild<QPushButton*>(QStringLiteral("pushButton_BatchDel"));
    EXPECT_FALSE(del->isEnabled());
    del->click();
    EXPECT_TRUE(d->isVisible()) << "a disabled button does nothing";
    press(d, "pushButton_Cancel");
  });
  EXPECT_EQ(opener.exec({{"stock", QVariant::fromValue(lonely)}}, host.get()), QDialog::Rejected);

  // The named lists of the store count as well: the packaged watch list
  // holds 600000.
  CBlockGPDel watched(host.get());
  watched.SetStock(stock(1, "600000"));
  watched.Init();
  ASSERT_EQ(watched.rowCount(), 1);
  EXPECT_EQ(watched.form().tableWidget->item(0, 1)->text(), "自选股");
  // The block id sits in Qt::UserRole of column 0, the same cell that holds the tick.
  EXPECT_EQ(watched.form().tableWidget->item(0, 0)->data(Qt::UserRole).toInt(), kWatchListBlock);
}

TEST_F(MembershipTest, Screenshots) {
  const QVector<tagCodeWithMultiNames> s = someStocks(6);
  CBatchDlg batch(host.get());
  batch.SetStocks(s);
  // Block 1 is no user block, so the picture has the removal button disabled.
  batch.SetBlockId(1);
  batch.Init();
  batch.form().tableWidget->item(1, 0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(screenshots(&batch, "picking_batch"));

  for (const auto& [name, abbreviation] : {std::pair{"成长股", "czg"}, std::pair{"高股息", "ggx"}}) {
    const int id = comm().CreateBlock(name, abbreviation);
    ASSERT_GT(id, kPickResultBlock);
    ASSERT_TRUE(comm().AddZXG(&s[0], 1, id));
  }
  CBlockGPDel del(host.get());
  del.SetStock(s[0]);
  del.Init();
  EXPECT_TRUE(screenshots(&del, "picking_block_gp_del"));
  CBlockGPDel none(host.get());
  // s[1] was added to no block, so this picture has an empty table with the notice.
  none.SetStock(s[1]);
  none.Init();
  EXPECT_TRUE(screenshots(&none, "picking_block_gp_del_empty"));
}

}  // namespace
