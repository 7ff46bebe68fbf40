// The row menu with its category and block submenus, the switch bar's
// pop-ups, the block dialogs opened by class name and the watch list.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "quote/facade/block_records.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/grid/tests/grid_fixture.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "testing/block_dialog_standins.h"
#include "testing/bus_observer.h"
#include "testing/log_capture.h"
#include "testing/dialog_responder.h"
#include "testing/full_disk.h"
#include "testing/menu_responder.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using namespace Orvex;
using gridtest::columnSet;
using orvex::testing::DialogResponder;
using orvex::testing::MenuResponder;
using orvex::testing::RecordingDialog;

namespace {

// These two submenus do not depend on a row. They stay when the current row is off the page and
// the entries for a stock are gone.
const QStringList kSubmenus = {"分类股票", "板块"};

// The menus and dialogs under test wait for an answer, so each test sets up its responder before
// it triggers them. The row menu is opened by real right clicks sent to the host. The selection
// and the scroll offset are often set directly on the panel, to reach a state without the clicks
// that lead to it.
class MenuTest : public gridtest::GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    orvex::testing::registerBlockDialogStandIns();
    RecordingDialog::reset();
    ASSERT_TRUE(load(columnSet(8500, {0, 1, 6, 9, 14})));
    panel->setRect(QRectF(0, 0, 600, 228));  // 10 rows on a page
    panel->SetDomain(6);
    all = panel->GetAllGP();
    ASSERT_GE(all.size(), 12);
    panel->FillCurrentPage(false);  // the page's snapshots, as an answer brings them
  }
  void TearDown() override {
    // Presets and recorded openings are static and outlive the fixture. Clearing them here keeps
    // them from reaching the next test.
    RecordingDialog::reset();
    GridFixture::TearDown();
  }

  // The middle of visible row `row`, in column 1.
  static QPointF cell(int row) { return QPointF(90, 28 + 20 * row + 10); }
  // The press reports the right button as held and the release reports none, as Qt does. The menu
  // is answered before this returns, which is why rowMenu can look at the result straight
  // afterwards.
  void rightClick(QPointF at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, host->mapToGlobal(at.toPoint()), Qt::RightButton,
                        type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                        Qt::NoModifier);
      QApplication::sendEvent(host.get(), &event);
    }
  }
  // The row menu over visible row `row`, answered with `path` (closed
  // without a choice when empty).
  MenuResponder::Menu rowMenu(QPointF at, const QStringList& path = {}) {
    // The answer has to be in place before the click, because the menu is open and waiting while
    // the click is still being handled.
    MenuResponder menus;
    path.isEmpty() ? menus.close() : menus.choose(path);
    rightClick(at);
    EXPECT_EQ(menus.seen().size(), 1);
    // If no menu was seen, value(0) gives an empty one. The failure is then recorded by the line
    // above and the caller's checks still run.
    return menus.seen().value(0);
  }
  // A non-index stock of domain 6 with a price, on row `row` of the page.
  int pricedRow() {
    // The search stays within the ten rows of the page, since only those had their snapshots
    // filled during set-up.
    for (int i = 0; i < 10; ++i) {
      const CReportGrid::RowData_t& data = panel->m_rowData[all[i].nkey];
      if (data.quote.nowPrice > 0)
        return i;
    }
    // ADD_FAILURE is used because the fatal assertions need a function that returns void. Row 0 is
    // returned so that the test can go on after the recorded failure.
    ADD_FAILURE() << "no row with a price";
    return 0;
  }
  QStringList codesOf(const QVector<tagCodeWithMultiNames>& stocks) const {
    QStringList out;
    for (const tagCodeWithMultiNames& s : stocks)
      out << QString::fromLatin1(s.code);
    return out;
  }
  // The database file behind the blocks and the watch list, for tests that change it from outside.
  QString blockFile() const {
    return QDir(context->config().userConfigPath()).absoluteFilePath(QStringLiteral("block"));
  }

  QVector<tagCodeWithMultiNames> all;
};

TEST_F(MenuTest, RowMenuEntriesFollowTheRowAndTheDomain) {
  // The order entries appear only for a row with a price, so the full menu has to be opened on
  // such a row.
  const int row = pricedRow();
  const MenuResponder::Menu full = rowMenu(cell(row));
  EXPECT_EQ(full.texts(), QStringList({"打开", "闪电买入", "闪电卖出", "F10基本资料", "分类股票", "板块",
                                       "加入自选", "所属板块分析", "加入到板块", "从板块中删除",
                                       "批量加入板块"}));
  EXPECT_TRUE(full.find({"打开"})->isDefault);
  EXPECT_EQ(panel->m_curRow, row);
  const MenuResponder::Entry* categories = full.find({"分类股票"});
  ASSERT_NE(categories, nullptr);
  QStringList names;
  for (const MenuResponder::Entry& e : categories->submenu) {
    names << e.text;
    EXPECT_TRUE(e.checkable);
    // Exactly one category is checked, the one that belongs to the current domain 6.
    EXPECT_EQ(e.checked, e.text == "沪深Ａ股") << e.text.toStdString();
  }
  EXPECT_EQ(names, QStringList({"上证Ａ股", "深证Ａ股", "沪深Ａ股", "沪深Ｂ股", "创业板", "沪深基金",
                                "沪深债券", "板块指数"}));
  QStringList blocks;
  for (const MenuResponder::Entry& e : full.find({"板块"})->submenu)
    blocks << e.text;
  EXPECT_EQ(blocks, QStringList({"自选", "条件", "行业板块", "地域板块", "概念板块", "用户板块"}));

  // A right click right of the columns keeps the current row.
  EXPECT_EQ(rowMenu({700, 50}).texts(), full.texts());
  // Scrolled off the page: only the lists and the batch entry.
  panel->m_curRow = 0;
  // The offset hides rows 0 and 1, and with them the current row 0. The click at x 700 hits no
  // column, so it does not choose a visible row instead.
  panel->m_vOffset = -40;
  EXPECT_EQ(rowMenu({700, 50}).texts(), kSubmenus + QStringList{"批量加入板块"});

  // In a user-defined domain the row can leave the current block.
  showWatchList(all.mid(0, 3));
  panel->FillCurrentPage(false);
  const QStringList watched = rowMenu(cell(1)).texts();
  EXPECT_TRUE(watched.contains("从当前板块中删除"));
  EXPECT_TRUE(watched.contains("删除自选")) << "the row's stock is in the watch list";
}

TEST_F(MenuTest, TitlesAndSomeDomainsOpenNoRowMenu) {
  // Only the title's column menu is answered: a row menu would fail the test.
  MenuResponder menus;
  menus.close();
  rightClick({150, 10});
  ASSERT_EQ(menus.seen().size(), 1);
  EXPECT_EQ(menus.seen()[0].texts().value(0), "新增指标列");
  // The point at x 150 is over column 2, so a press remembered on column 1 does not match the
  // release. The event is still taken, but no menu opens.
  panel->m_curColumn = 1;
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 10), host->mapToGlobal(QPoint(150, 10)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  EXPECT_TRUE(panel->mouseReleaseEvent(&release)) << "released over another column than pressed";
  for (int domain : {24, 58}) {
    panel->SetDomain(domain);
    panel->m_curRow = 0;
    QMouseEvent up(QEvent::MouseButtonRelease, cell(0), host->mapToGlobal(cell(0).toPoint()),
                   Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    // The panel is called directly to see its answer: in these domains the release is not taken at
    // all, unlike the one over the title above.
    EXPECT_FALSE(panel->mouseReleaseEvent(&up)) << domain;
  }
  // The single menu is the column menu from the start, so none of the three later releases has
  // opened another.
  EXPECT_EQ(menus.seen().size(), 1);
}

TEST_F(MenuTest, NoOrderEntriesForAnIndexOrARowWithoutAPrice) {
  const tagCodeWithMultiNames index = stock(1, "000001");
  ASSERT_EQ(QString::fromUtf8(index.name), "上证指数");
  // The explicit list puts the index on row 0, all[0] on row 1 and all[1] on row 2, which are the
  // rows clicked below.
  panel->SetDomain({index, all[0], all[1]}, 9011);
  panel->FillCurrentPage(false);
  // The index has a price here. This shows that its order entries are left out because it is an
  // index and not for want of a price.
  ASSERT_GT(panel->m_rowData[index.nkey].quote.nowPrice, 0);
  const QStringList indexMenu = rowMenu(cell(0)).texts();
  EXPECT_FALSE(indexMenu.contains("闪电买入"));
  EXPECT_FALSE(indexMenu.contains("闪电卖出"));
  EXPECT_TRUE(indexMenu.contains("F10基本资料"));
  // A row whose snapshot has no price yet.
  panel->m_rowData[all[1].nkey].quote = CurrStockDataEx{};
  const QStringList unpriced = rowMenu(cell(2)).texts();
  EXPECT_FALSE(unpriced.contains("闪电买入"));
  EXPECT_TRUE(unpriced.contains("打开"));
}

TEST_F(MenuTest, QuickOrderCarriesTheRowPriceAndOneUnit) {
  const int row = pricedRow();
  ASSERT_TRUE(host->setScreenGroup("screen"));
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("Global", "Trade"));
  // The order goes out as soon as the entry is chosen, so the observer must be listening by then
  // or the message would be lost.
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "Global", "Trade"));
  rowMenu(cell(row), {"闪电卖出"});
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject sent = QJsonDocument::fromJson(observer.messages().first().msg).object();
  const CReportGrid::RowData_t& data = panel->m_rowData[all[row].nkey];
  EXPECT_EQ(sent.value("cmd").toString(), "Entrust");
  EXPECT_EQ(sent.value("code").toString(), QString::fromLatin1(all[row].code));
  // Price and volume travel as strings. The price is written with the row's own number of
  // decimals, so a precision of 2 gives a text like 10.50 and not 10.5.
  EXPECT_EQ(sent.value("price").toString(),
            QString::number(GetNowPrice(data.quote, false), 'f', data.precision));
  EXPECT_EQ(sent.value("vol").toString(), "1");
  // The chosen entry was 闪电卖出, and the order carries 0 for that side.
  EXPECT_EQ(sent.value("bs").toInt(), 0);
}

TEST_F(MenuTest, ListsSwitchTheDomain) {
  const QVector<BlockData>& industries = context->config().getAllIndustryBlock();
  const QVector<BlockData>& concepts = context->config().getAllConceptBlock();
  ASSERT_GE(industries.size(), 2);
  ASSERT_GE(concepts.size(), 1);
  struct Case {
    QStringList path;
    int domain;
  } cases[] = {
      {{"分类股票", "创业板"}, 13},
      {{"板块", "自选"}, 9002},
      {{"板块", "行业板块", GetStockNameByLocale(industries[1].stock, QLocale())}, 200 + industries[1].index},
      {{"板块", "概念板块", GetStockNameByLocale(concepts[0].stock, QLocale())}, 300 + concepts[0].index},
  };
  // The domain of an industry block is 200 plus its index, not plus its place in the list. This
  // assertion pins the value to 201, which the block dialog test also uses.
  ASSERT_EQ(industries[1].index, 1);
  for (const Case& c : cases) {
    // Starting each case from domain 6 makes sure that the new domain comes from the choice and
    // not from the case before.
    panel->SetDomain(6);
    panel->m_curRow = 0;
    rowMenu(cell(0), c.path);
    EXPECT_EQ(panel->GetDomain(), c.domain) << c.path.join('/').toStdString();
  }
  // The checked entry is the current domain's.
  const MenuResponder::Menu menu = rowMenu({700, 50});
  const MenuResponder::Entry* concept = menu.find(cases[3].path);
  // The last case has left the first concept block as the domain, so its entry, two submenus deep,
  // must be the checked one.
  ASSERT_NE(concept, nullptr);
  EXPECT_TRUE(concept->checked);
  EXPECT_FALSE(menu.find({"板块", "自选"})->checked);
}

TEST_F(MenuTest, UserBlocksAreThoseAboveTheConditionStocks) {
  const int mine = comm().CreateBlock("我的板块", "wdbk");
  const int low = comm().CreateBlock("低号板块", "dhbk");
  ASSERT_GT(mine, 0);
  ASSERT_GT(low, 0);
  // The ids are changed in the file itself because CreateBlock hands out its own. The count at the
  // end proves that both updates found their row, and the tool prints it with a line break. The
  // next menu has to show the new ids, so its list cannot come from an earlier reading.
  EXPECT_EQ(orvex::testing::sqliteOutput(
                blockFile(), QStringLiteral("update block set id=10001 where id=%1;"
                                            "update block set id=9500 where id=%2;"
                                            "select count(*) from block where id in (9500,10001);")
                                 .arg(mine)
                                 .arg(low)),
            "2\n");
  const MenuResponder::Menu menu = rowMenu({700, 50}, {"板块", "用户板块", "我的板块"});
  QStringList users;
  for (const MenuResponder::Entry& e : menu.find({"板块", "用户板块"})->submenu)
    users << e.text;
  EXPECT_TRUE(users.contains("我的板块"));
  EXPECT_FALSE(users.contains("低号板块")) << "9500 is no user block";
  // For a user block the domain is the block's id itself, without an offset as for industry and
  // concept blocks.
  EXPECT_EQ(panel->GetDomain(), 10001);
}

TEST_F(MenuTest, OpenAndF10SwitchTheScreen) {
  ASSERT_TRUE(host->setScreenGroup("screen"));
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  rowMenu(cell(3), {"F10基本资料"});
  ASSERT_TRUE(observer.waitForCount(1));
  // The F10 message names no stock. The receiver can learn it only from the context, so the
  // context's current stock is checked as well.
  EXPECT_EQ(observer.messages().first().msg, R"({"type":6})");
  EXPECT_EQ(QString::fromLatin1(context->currentStock().code), QString::fromLatin1(all[3].code));
  rowMenu(cell(2), {"打开"});
  ASSERT_TRUE(observer.waitForCount(2));
  const QJsonObject open = QJsonDocument::fromJson(observer.messages().last().msg).object();
  EXPECT_EQ(open.value("type").toInt(), 2);
  EXPECT_EQ(open.value("attrs").toArray()[0].toObject().value("value").toObject().value("code").toString(),
            QString::fromLatin1(all[2].code));
  // The second attribute carries the whole list of the domain. Set-up made sure of at least 12
  // stocks, so a list of just the page's ten rows would fail here.
  EXPECT_EQ(open.value("attrs").toArray()[1].toObject().value("value").toArray().size(), all.size());
}

TEST_F(MenuTest, WatchListEntriesAddAndRemove) {
  rowMenu(cell(4), {"加入自选"});
  EXPECT_TRUE(comm().IsInZXG(all[4].nkey, -1));
  // The entry depends on the state: once the stock is in the watch list, the menu offers 删除自选 in
  // place of 加入自选. Choosing it by name would fail if the first step had not worked.
  EXPECT_TRUE(rowMenu(cell(4), {"删除自选"}).texts().contains("删除自选"));
  EXPECT_FALSE(comm().IsInZXG(all[4].nkey, -1));
  // A selection goes in one stock at a time, each once.
  ASSERT_TRUE(comm().AddZXG(&all[1], 1, -1));
  panel->m_multiSelect = true;
  panel->m_multiSel = {all[1], all[2], all[3]};
  panel->OnRightAddZxg();
  QVector<tagCodeWithMultiNames> watch;
  comm().GetZXG(9002, watch);
  // The stock all[1] was in the list already. It keeps its place and is not entered a second time,
  // and the other two follow in the order of the selection.
  EXPECT_EQ(codesOf(watch), codesOf({all[1], all[2], all[3]}));
  panel->m_multiSel = {all[2], all[5]};
  panel->OnDelFromZxg();
  comm().GetZXG(9002, watch);
  // The stock all[5] was not in the watch list. Asking for its removal does no harm to the others,
  // and only all[2] goes.
  EXPECT_EQ(codesOf(watch), codesOf({all[1], all[3]}));
}

// 加入自选 that the store cannot keep (a full disk) says so with the
// reason; the database file stays as it was.
TEST_F(MenuTest, AddingToTheWatchListOnAFullDiskSaysSo) {
  const QString block = context->config().userConfigPath().absoluteFilePath("block");
  ASSERT_TRUE(QFileInfo::exists(block));
  // The message box appears while the menu's choice is still being carried out, so its answer must
  // be ready before the click.
  DialogResponder responder;
  responder.answer(QMessageBox::Ok);
  // Both the choice and the look-up afterwards run while there is no room. The look-up tells
  // whether the stock got in despite the error.
  EXPECT_TRUE(orvex::testing::refusedOnFullDisk(block, [&] {
    rowMenu(cell(4), {"加入自选"});
    return comm().IsInZXG(all[4].nkey, -1);
  }));
  ASSERT_EQ(responder.seen().size(), 1);
  EXPECT_TRUE(responder.seen().first().text.startsWith(QStringLiteral("加入自选失败：")))
      << qPrintable(responder.seen().first().text);
  EXPECT_GT(responder.seen().first().text.size(), QStringLiteral("加入自选失败：").size()) << "with the reason";
  rowMenu(cell(4), {"加入自选"});
  EXPECT_TRUE(comm().IsInZXG(all[4].nkey, -1)) << "with room again it goes in";
}

TEST_F(MenuTest, DealZxgAddsRemovesAndToggles) {
  panel->m_curRow = 2;
  // The current row was set directly on the member, so the change has to be announced by hand
  // before DealZxg can work on that stock.
  panel->notifyCurrentSelectRowChanged(false);
  const qint64 key = all[2].nkey;
  struct Step {
    int type;
    bool in;
  } steps[] = {{2, true}, {2, false}, {1, true}, {1, true}, {0, false}, {0, false}, {7, false}};
  // Type 2 toggles, type 1 adds and type 0 removes. Types 1 and 0 come twice to show that
  // repeating them changes nothing, and the unknown type 7 leaves the stock out.
  for (const Step& s : steps) {
    panel->DealZxg(s.type);
    EXPECT_EQ(comm().IsInZXG(key, -1), s.in) << "type " << s.type;
  }
  // In the watch list the stock leaves the rows and the current row goes.
  showWatchList({all[0], all[2]});
  panel->m_curRow = 1;
  panel->notifyCurrentSelectRowChanged(false);
  // Type 1 added the stock while a market was shown. With the watch list itself on the screen the
  // same call takes it out, so the effect depends on the domain as well as on the type.
  panel->DealZxg(1);
  EXPECT_EQ(codesOf(panel->GetAllGP()), codesOf({all[0]}));
  EXPECT_FALSE(comm().IsInZXG(key, -1));
  // The removed stock was the current one, so no row is current afterwards instead of the
  // selection moving to a neighbour.
  EXPECT_EQ(panel->m_curRow, -1);
}

TEST_F(MenuTest, DealZxgWithASelection) {
  panel->m_multiSelect = true;
  panel->m_multiSel = {all[1], all[3]};
  panel->DealZxg(0);  // outside the watch list a selection is added, whatever the type
  QVector<tagCodeWithMultiNames> watch;
  comm().GetZXG(9002, watch);
  EXPECT_EQ(codesOf(watch), codesOf({all[1], all[3]}));
  ASSERT_TRUE(comm().AddZXG(&all[5], 1, -1));
  panel->SetDomain(9002);
  // The three rows are all[1] and all[3] from the selection and all[5] added directly. Taking out
  // all[1] and all[5] must leave all[3] in the store and in the rows alike.
  ASSERT_EQ(panel->GetTotalRow(), 3);
  panel->m_multiSelect = true;
  panel->m_multiSel = {all[1], all[5]};
  panel->DealZxg(1);
  comm().GetZXG(9002, watch);
  EXPECT_EQ(codesOf(watch), codesOf({all[3]}));
  EXPECT_EQ(codesOf(panel->GetAllGP()), codesOf({all[3]}));
  panel->m_multiSel.clear();
  panel->DealZxg(2);
  comm().GetZXG(9002, watch);
  EXPECT_EQ(codesOf(watch), codesOf({all[3]})) << "an empty selection changes nothing";
}

TEST_F(MenuTest, BatchDialogGetsAllRowsOrThePage) {
  QVector<tagCodeWithMultiNames> many;
  for (int i = 0; i < 25; ++i)
    many << all[i % all.size()];
  panel->SetDomain(many, 9011);
  panel->m_vOffset = -400;  // the last page: rows 20 to 24
  struct Case {
    int answer;
    int first, count;  // -1: no dialog
  } cases[] = {{QMessageBox::No, 20, 5}, {QMessageBox::Yes, 0, 25}, {QDialog::Rejected, -1, 0}};
  // The answer decides what is handed on: Yes takes all 25 rows, No takes the visible ones, and
  // closing the question opens no dialog. At offset -400 the first visible row is 400 / 20 = 20. A
  // page would hold ten rows, but the list ends after five, so the count must be cut there.
  for (const Case& c : cases) {
    RecordingDialog::reset();
    // No preset is made for the rejected case, since no dialog may open there.
    if (c.first >= 0)
      RecordingDialog::preset("Orvex::CBatchDlg", QDialog::Accepted);
    DialogResponder responder;
    responder.answer(c.answer);
    rowMenu({700, 50}, {"批量加入板块"});
    ASSERT_EQ(responder.seen().size(), 1);
    EXPECT_EQ(responder.seen().first().text,
              "选择批量操作方式：\n 选择【是】操作本报表中的所有品种 \n 选择【否】仅操作本屏品种");
    if (c.first < 0) {
      EXPECT_TRUE(RecordingDialog::openings().isEmpty());
      continue;
    }
    ASSERT_EQ(RecordingDialog::openings().size(), 1);
    const RecordingDialog::Opening& opened = RecordingDialog::openings().first();
    EXPECT_EQ(opened.className, "Orvex::CBatchDlg");
    EXPECT_EQ(codesOf(opened.inputs.value("stocks").value<QVector<tagCodeWithMultiNames>>()),
              codesOf(many.mid(c.first, c.count)));
    EXPECT_EQ(opened.inputs.value("source").toInt(), 0);
    EXPECT_EQ(opened.inputs.value("domain").toInt(), 9011);
  }
}

TEST_F(MenuTest, BlockDialogsByClassName) {
  // Membership: the chosen block is shown; no choice switches nothing.
  RecordingDialog::preset("Orvex::CInBlockDlg", QDialog::Accepted, {{"selectedBlock", 201}});
  rowMenu(cell(1), {"所属板块分析"});
  EXPECT_EQ(panel->GetDomain(), 201);
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  EXPECT_EQ(RecordingDialog::openings()[0].inputs.value("stock").value<tagCodeWithMultiNames>().nkey,
            all[1].nkey);
  panel->SetDomain(6);
  // An accepted dialog can still bring no block, either as -1 or by leaving the result out. Both
  // must keep domain 6 and must not be taken for a block number.
  for (const QVariantMap& results : {QVariantMap{{"selectedBlock", -1}}, QVariantMap{}}) {
    RecordingDialog::preset("Orvex::CInBlockDlg", QDialog::Accepted, results);
    rowMenu(cell(1), {"所属板块分析"});
    EXPECT_EQ(panel->GetDomain(), 6);
  }
  // Here a valid block is given but the dialog was rejected, so the exit code has to be looked at
  // before the result.
  RecordingDialog::preset("Orvex::CInBlockDlg", QDialog::Rejected, {{"selectedBlock", 201}});
  rowMenu(cell(1), {"所属板块分析"});
  EXPECT_EQ(panel->GetDomain(), 6);

  // Adding to a block takes the selection.
  panel->m_multiSelect = true;
  panel->m_multiSel = {all[2], all[4]};
  // The openings recorded so far are dropped, so the count of one below refers to this dialog
  // alone.
  RecordingDialog::reset();
  RecordingDialog::preset("Orvex::CGetBlockDlg", QDialog::Accepted);
  rowMenu(cell(3), {"加入到板块"});
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  // The menu was opened on row 3, which is not selected. The dialog still gets the two selected
  // stocks and not the clicked one.
  EXPECT_EQ(codesOf(RecordingDialog::openings()[0].inputs.value("stocks").value<QVector<tagCodeWithMultiNames>>()),
            codesOf({all[2], all[4]}));

  // Removal from blocks shows the domain again when accepted.
  RecordingDialog::preset("Orvex::CBlockGPDel", QDialog::Accepted);
  // The offset serves as a marker: showing the domain again puts it back to 0, while a panel that
  // was left alone would stay at -20.
  panel->m_vOffset = -20;
  rowMenu(cell(2), {"从板块中删除"});
  EXPECT_EQ(panel->m_vOffset, 0) << "the domain shown again";
}

TEST_F(MenuTest, AnUnlistedDialogClassOpensNothing) {
  orvex::testing::LogCapture log;
  CDialogOpener opener("Orvex::CNoSuchDlg");
  // The result -1 differs from both QDialog::Rejected, which is 0, and QDialog::Accepted, which is
  // 1. A caller can tell a dialog that did not open from one that was closed.
  EXPECT_EQ(opener.exec({{"stock", QVariant::fromValue(all[0])}}), -1);
  EXPECT_FALSE(opener.result("selectedBlock").isValid());
  EXPECT_EQ(log.count("Orvex::CNoSuchDlg"), 1);
  EXPECT_EQ(CDialogOpener::find("Orvex::CBatchDlg"), &Orvex::CBatchDlg::staticMetaObject);
  // A class without the (QWidget*) constructor is not built.
  COrvexGlobal::registerDialogClass(&QDialog::staticMetaObject);
  // The class is registered, so its name is found, but the object cannot be built through the
  // meta-object. The caller gets a null pointer and one log entry.
  EXPECT_EQ(CDialogOpener("QDialog").create({}), nullptr);
  EXPECT_EQ(log.count("QDialog"), 1);
}

TEST_F(MenuTest, SwitchBarPopUpsOpenAboveTheCurrentItem) {
  panel->createSwitch(0);
  host->resize(800, 300);
  host->show();
  // The expected place is worked out in global coordinates, so the host has to be on the screen
  // before the bar's position is read.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host->isVisible(); }));
  panel->setRect(QRectF(0, 0, 800, 300));
  QPoint shownAt, expected;
  MenuResponder menus;
  // The position can only be read while the menu is open. It is kept in variables and compared
  // after the menu has closed.
  menus.inspect([&](QMenu* menu) {
    const QRectF item = panel->switchBar()->GetCurItemRect();
    // The menu stands above the bar's current item: its top is the item's top less the menu's
    // height and a gap of 2 px.
    expected = panel->switchBar()->mapToGlobal(
        QPoint(int(item.left()), int(item.top() - menu->sizeHint().height() - 2)));
    shownAt = menu->pos();
  });
  menus.choose({"创业板"});
  panel->OnMenuClassify();
  EXPECT_EQ(panel->GetDomain(), 13);
  ASSERT_EQ(menus.seen().size(), 1);
  EXPECT_EQ(menus.seen().first().texts().size(), 8);
  EXPECT_EQ(shownAt, expected);
  // The next pop-up gets its own answer before it is opened, this time without a choice, so the
  // domain must still be the 13 chosen above.
  menus.close();
  panel->OnMenuIndustry();
  ASSERT_EQ(menus.seen().size(), 2);
  QStringList names;
  for (const BlockData& b : context->config().getAllIndustryBlock())
    names << GetStockNameByLocale(b.stock, QLocale());
  EXPECT_EQ(menus.seen().last().texts(), names);
  EXPECT_EQ(panel->GetDomain(), 13) << "closed without a choice";
}

TEST_F(MenuTest, ScreenshotOfTheRowMenu) {
  // Saving an image does not create folders, so the directory has to exist before the last step.
  QDir().mkpath(SCREENSHOT_DIR);
  showWatchList(all.mid(0, 8));
  host->resize(600, 260);
  // The picture is painted in screen coordinates on a canvas of 900 by 560. With the host at the
  // origin, the host and its menus fall inside it.
  host->move(0, 0);
  host->show();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return host->isVisible(); }));
  panel->setRect(QRectF(0, 0, 600, 260));
  panel->FillCurrentPage(false);
  QImage shot;
  MenuResponder menus;
  // The block submenu open; host and menus drawn where they are on screen.
  menus.inspect([&](QMenu* menu) {
    QMenu* blocks = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() != "板块")
        continue;
      // The submenu is opened by hand at the right edge of its entry, since no real mouse hovers
      // over it. Its first entry is made active so that the picture shows the highlight.
      menu->setActiveAction(action);
      blocks = action->menu();
      blocks->popup(menu->mapToGlobal(menu->actionGeometry(action).topRight()));
      blocks->setActiveAction(blocks->actions().value(0));
    }
    // The menus need a moment in the event loop to be laid out and painted before they are
    // grabbed.
    orvex::testing::settle(100);
    shot = QImage(900, 560, QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawPixmap(host->mapToGlobal(QPoint()), host->grab());
    painter.drawPixmap(menu->pos(), menu->grab());
    if (blocks)
      painter.drawPixmap(blocks->pos(), blocks->grab());
  });
  menus.close();
  rightClick(cell(2));
  // The image stays null if the inspection did not run, that is, if no menu opened.
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(shot.save(SCREENSHOT_DIR "/report_grid_row_menu.png"));
}

}  // namespace
