// The containing-blocks dialog, and the block dialogs as the quote list
// grid and the single-stock panels open them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>
#include <QMouseEvent>

#include "quote/boards/block_actions.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/panels/base/base_panel.h"
#include "quote/picking/in_block_dlg.h"
#include "quote/picking/tests/block_dlg_fixture.h"
#include "quote/services/context/dialog_opener.h"
#include "testing/bus_observer.h"

using namespace Orvex;

namespace {

// Opens the dialog that lists the blocks holding a stock, alone and from the grid and a
// single-stock panel, and follows the chosen row to its effect. doubleClickRow() picks a row with
// synthetic mouse events, the dialog turns the row into a stored block's id or an industry domain,
// and the caller acts on it: the grid shows that block, the panel sends it on the bus as a
// SwitchView message. Reactions must be queued on the responder before the call that opens the
// dialog, since that call returns after it has closed.
void doubleClickRow(QTableWidget* table, int row) {
  QTableWidgetItem* item = table->item(row, 0);
  // ASSERT_NE leaves just this helper; the calling lambda runs on, and its dialog has then had no
  // double click.
  ASSERT_NE(item, nullptr) << row;
  QApplication::processEvents();  // the header lays its sections out late
  const QPoint at = table->visualItemRect(item).center();
  // What a real double click brings: press, release, double click, release.
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    // The buttons argument holds what is down after the event, hence none for a release. The
    // events go to the viewport, in whose coordinates visualItemRect() answers.
    const bool down = type != QEvent::MouseButtonRelease;
    QMouseEvent event(type, at, table->viewport()->mapToGlobal(at), Qt::LeftButton,
                      down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(table->viewport(), &event);
  }
}

QStringList column(const QTableWidget* table, int c) {
  QStringList out;
  for (int r = 0; r < table->rowCount(); ++r)
    out << table->item(r, c)->text();
  return out;
}

// Five industry blocks, 600900 in the fifth (index 4).
void moreIndustries(orvex::testing::QuoteMarket& m) {
  for (const char* code : {"880401", "880402", "880403"}) {
    orvex::testing::MarketStock s;
    s.setcode = 1;
    s.code = code;
    s.name = QStringLiteral("行业%1").arg(QLatin1String(code).right(1));
    s.lastClose = 1000000;
    s.decimals = 2;
    m.stocks.append(s);
  }
  // replace() does nothing when the text is not found, so this literal has to match the market's
  // XML to the letter. The three blocks go in behind 880380; two blocks plus three give the five
  // that the industry test asserts.
  m.blockXml.replace(QStringLiteral("<block code=\"880380\" setcode=\"SH\"><SH600519/><SZ000858/></block>"),
                     QStringLiteral("<block code=\"880380\" setcode=\"SH\"><SH600519/><SZ000858/></block>"
                                    "<block code=\"880401\" setcode=\"SH\"><SH600028/></block>"
                                    "<block code=\"880402\" setcode=\"SH\"><SH600104/></block>"
                                    "<block code=\"880403\" setcode=\"SH\"><SH600900/><SH601857/></block>"));
}

class InBlockTest : public blocktest::BlockDialogFixture {
 protected:
  void SetUp() override {
    // Set before the base SetUp(), so that the adjustment is in place when the market is prepared.
    adjustMarket = moreIndustries;
    BlockDialogFixture::SetUp();
  }
};

TEST_F(InBlockTest, ConfiguredBlocksComeFirstThenTheUserBlocks) {
  const tagCodeWithMultiNames held = stock(1, "600036");  // in the industry block 银行
  const QVector<tagCodeWithMultiNames> others = someStocks(4).mid(1);
  const int a = comm().CreateBlock("银行股", "yhg");
  const int b = comm().CreateBlock("高股息", "ggx");
  ASSERT_TRUE(comm().AddZXG(others.constData(), others.size(), a));
  // held joins b before a, yet a is listed first: the user blocks follow their ids, not the order
  // of adding. With the three others, a then counts four members.
  ASSERT_TRUE(comm().AddZXG(&held, 1, b));
  ASSERT_TRUE(comm().AddZXG(&held, 1, a));

  CInBlockDlg dialog(held, host.get());
  EXPECT_EQ(dialog.windowTitle(), "招商银行 600036所属板块");
  const QVector<INBLOCKINFO>& entries = dialog.GetInBlockInfo();
  ASSERT_EQ(dialog.GetInBlockCount(), 3);
  const QTableWidget* table = dialog.form().tableWidget;
  EXPECT_EQ(column(table, 0), QStringList({"银行", "银行股", "高股息"}));
  EXPECT_EQ(column(table, 1), QStringList({"4", "4", "1"}));
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "板块名称");
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "品种数");
  // A configured block has number 0 and is known by its code. A user block carries its id in
  // number, 255 as setcode and its abbreviation where the code stands.
  EXPECT_EQ(entries[0].number, 0);
  EXPECT_EQ(QString::fromLatin1(entries[0].block.code), "880471");
  EXPECT_EQ(entries[1].number, a);
  // The cast lets 255 compare equal even if the field is a signed char, which would read as -1.
  EXPECT_EQ(uint8_t(entries[1].block.setcode), 255);
  EXPECT_EQ(QString::fromLatin1(entries[1].block.code), "yhg");
  EXPECT_EQ(entries[1].block.nkey, 0);
  EXPECT_EQ(QString::fromUtf8(entries[2].block.traditionalName), "高股息");
  EXPECT_EQ(dialog.GetCurSelBlock(), -1);
  EXPECT_EQ(dialog.selectedBlock(), -1);

  // GetCurSelBlock() gives the row, 2, while selectedBlock() gives the id of the block in that
  // row; both are -1 until a row is chosen.
  responder->act([](QDialog* d) { doubleClickRow(d->findChild<QTableWidget*>(QStringLiteral("tableWidget")), 2); });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  ASSERT_EQ(dialog.GetCurSelBlock(), 2);
  EXPECT_EQ(dialog.selectedBlock(), b);
  EXPECT_EQ(entries[dialog.GetCurSelBlock()].number, b);

  // The store's named lists count too: 600000 is in the packaged watch
  // list, which is chosen as its id.
  CInBlockDlg watched(stock(1, "600000"), host.get());
  EXPECT_EQ(column(watched.form().tableWidget, 0), QStringList({"银行", "自选股"}));
  responder->act([](QDialog* d) { doubleClickRow(d->findChild<QTableWidget*>(QStringLiteral("tableWidget")), 1); });
  EXPECT_EQ(watched.exec(), QDialog::Accepted);
  EXPECT_EQ(watched.selectedBlock(), kWatchListBlock);
}

TEST_F(InBlockTest, AnIndustryBlockIsChosenAsItsDomain) {
  const tagCodeWithMultiNames dianli = stock(1, "600900");
  ASSERT_EQ(context->config().getAllIndustryBlock().size(), 5);
  CDialogOpener opener("Orvex::CInBlockDlg");
  responder->act([](QDialog* d) {
    auto* table = d->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    EXPECT_EQ(column(table, 0), QStringList({"行业3"})) << "built from the property when shown";
    EXPECT_EQ(column(table, 1), QStringList({"2"}));
    doubleClickRow(table, 0);
  });
  EXPECT_EQ(opener.exec({{"stock", QVariant::fromValue(dianli)}}, host.get()), QDialog::Accepted);
  // 行业3 has index 4 in the industry list and comes out as 204, not as the number 0 that a
  // configured entry carries. A change in the count or order of the industry blocks would move
  // this value.
  EXPECT_EQ(opener.result("selectedBlock").toInt(), 204);

  // Closed without a choice: -1.
  responder->answer(QDialog::Rejected);
  EXPECT_EQ(opener.exec({{"stock", QVariant::fromValue(dianli)}}, host.get()), QDialog::Rejected);
  EXPECT_EQ(opener.result("selectedBlock").toInt(), -1);
}

TEST_F(InBlockTest, CountsAboveThirtyTwoThousandAreShownWhole) {
  const tagCodeWithMultiNames held = someStocks(1)[0];
  // 40000 is above 32767, the largest signed 16-bit number, so a count cut to 16 bits would come
  // out wrong. These 39999 copies and held itself make up the total.
  QVector<tagCodeWithMultiNames> many(39999, held);
  for (int i = 0; i < many.size(); ++i) {
    // Each copy gets its own code and key, so that the store counts it as a separate stock. The
    // codes run from 900000 to 939998, six digits throughout.
    qstrncpy(many[i].code, QByteArray::number(900000 + i).constData(), sizeof many[i].code);
    many[i].setcode = 0;
    many[i].nkey = 7000000 + i;
  }
  const int id = comm().CreateBlock("大块", "dk");
  ASSERT_TRUE(comm().AddZXG(many.constData(), many.size(), id));
  ASSERT_TRUE(comm().AddZXG(&held, 1, id));
  CInBlockDlg dialog(held, host.get());
  ASSERT_EQ(dialog.GetInBlockCount(), 2);  // 银行 and the big block
  EXPECT_EQ(dialog.GetInBlockInfo()[1].count, 40000);
  EXPECT_EQ(dialog.form().tableWidget->item(1, 1)->text(), "40000");
}

TEST_F(InBlockTest, Screenshots) {
  const tagCodeWithMultiNames held = stock(1, "600036");
  for (const auto& [name, abbreviation] : {std::pair{"银行股", "yhg"}, std::pair{"高股息", "ggx"}}) {
    const int id = comm().CreateBlock(name, abbreviation);
    ASSERT_GT(id, kPickResultBlock);
    ASSERT_TRUE(comm().AddZXG(&held, 1, id));
  }
  CInBlockDlg dialog(held, host.get());
  EXPECT_TRUE(screenshots(&dialog, "picking_in_block"));
}

// The grid opens the real dialogs from its row menu.
class GridCallers : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    ASSERT_TRUE(load(gridtest::columnSet(8500, {0, 1, 6, 9, 14})));
    panel->setRect(QRectF(0, 0, 600, 228));
    panel->SetDomain(6);
    responder = std::make_unique<orvex::testing::DialogResponder>();
  }
  void TearDown() override {
    // The responder goes first, so it is gone before the grid it served is taken down.
    responder.reset();
    GridFixture::TearDown();
  }
  // Finds the first row with this code, without comparing the market; -1 when no row has it, which
  // has to be ruled out before the value is used as the current row.
  int rowOf(const char* code) const {
    for (int i = 0; i < panel->m_rows.size(); ++i) {
      if (qstrcmp(panel->m_rows[i].code, code) == 0)
        return i;
    }
    return -1;
  }
  std::unique_ptr<orvex::testing::DialogResponder> responder;
};

TEST_F(GridCallers, TheChosenContainingBlockIsShown) {
  const tagCodeWithMultiNames maotai = stock(1, "600519");
  const tagCodeWithMultiNames zhaoshang = stock(1, "600036");
  const int id = comm().CreateBlock("自选二", "zx2");
  ASSERT_TRUE(comm().AddZXG(&maotai, 1, id));
  ASSERT_TRUE(comm().AddZXG(&zhaoshang, 1, id));
  panel->m_curRow = rowOf("600036");
  ASSERT_GE(panel->m_curRow, 0);
  responder->act([](QDialog* d) {
    auto* table = d->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_EQ(table->rowCount(), 2);
    doubleClickRow(table, 1);
  });
  panel->OnInBlock();
  EXPECT_EQ(panel->GetDomain(), id);
  QStringList codes;
  for (const tagCodeWithMultiNames& s : panel->m_rows)
    codes << s.code;
  // The rows follow the order of adding; sorted by code, 600036 would come first.
  EXPECT_EQ(codes, QStringList({"600519", "600036"}));

  // Batch removal from the shown block reloads it.
  responder->answer(QMessageBox::Yes);  // all rows of the grid
  // Two questions and a dialog come up in turn: the Yes above is for the question about the rows,
  // this action for the batch dialog, and the Yes queued inside it for the confirmation of the
  // removal.
  responder->act([this](QDialog* d) {
    auto* table = d->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    table->item(0, 0)->setCheckState(Qt::Checked);
    responder->answer(QMessageBox::Yes);
    blocktest::press(d, "pushButton_BatchDel");
  });
  panel->OnAddBlockBatch();
  EXPECT_EQ(panel->m_rows.size(), 1);
  EXPECT_FALSE(comm().IsInZXG(maotai.nkey, id));
}

// A single-stock panel sends the chosen block as the view to show.
class PanelCallers : public panelstest::HostedPanelFixture<panelstest::BareProbe<CBasePanel>> {};

TEST_F(PanelCallers, TheChosenBlockIdIsSentAsTheView) {
  const tagCodeWithMultiNames held = stock(1, "600036");
  const int id = comm().CreateBlock("看板", "kb");
  ASSERT_TRUE(comm().AddZXG(&held, 1, id));
  // Names the channel the panel sends to, so the observer has to subscribe to the same one.
  host->setScreenGroup("screen-7");
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen-7", "SwitchView"));
  // A subscription may take effect with a delay, so the test waits until the observer is reached;
  // a message sent earlier could be missed.
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen-7", "SwitchView"));

  orvex::testing::DialogResponder responder;
  responder.act([](QDialog* d) {
    auto* table = d->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), "看板");
    doubleClickRow(table, 1);
  });
  OpenInBlockDialog(*panel, held);
  ASSERT_TRUE(observer.waitForCount(1));
  EXPECT_EQ(QJsonDocument::fromJson(observer.messages().first().msg).object().value("param1").toInt(), id);

  // Adding and removal through the panel's entries.
  const int other = comm().CreateBlock("另一", "ly");
  responder.act([other](QDialog* d) {
    auto* list = d->findChild<QListWidget*>(QStringLiteral("listWidget"));
    // The two fixed lists and 看板 come first, so row 3 is the block just made.
    list->setCurrentRow(3);
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toInt(), other);
    blocktest::press(d, "pushButton_ok");
  });
  OpenAddToBlockDialog(*panel, held);
  EXPECT_TRUE(comm().IsInZXG(held.nkey, other));
  responder.act([](QDialog* d) {
    auto* table = d->findChild<QTableWidget*>(QStringLiteral("tableWidget"));
    // The two rows are 看板 and 另一; the industry block 银行 is not listed here. No answer is queued
    // for a question, since this dialog removes without asking.
    ASSERT_EQ(table->rowCount(), 2);
    table->item(0, 0)->setCheckState(Qt::Checked);
    blocktest::press(d, "pushButton_BatchDel");
  });
  OpenDelFromBlockDialog(*panel, held);
  EXPECT_FALSE(comm().IsInZXG(held.nkey, id));
  EXPECT_TRUE(comm().IsInZXG(held.nkey, other));
}

}  // namespace
