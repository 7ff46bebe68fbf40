// The grid's context menus: the title's column menu hook, the row menu
// with its category and block submenus, and the switch bar's pop-ups.
#include <QAction>
#include <QLocale>
#include <QMenu>

#include <memory>

#include "quote/comm/quote_comm.h"
#include "quote/facade/block_records.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/grid/report_grid.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

constexpr int kWatchList = 9002;
// Also the limit in userBlockMenu, which lists only blocks with a higher id.
constexpr int kConditionStocks = 9999;

// The market categories, in menu order.
const struct {
  // The table lies outside the class, so each text names the class as its translation context. The
  // tr call in categoryMenu looks it up under that context.
  const char* text;
  int domain;
} kCategories[] = {
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "上证Ａ股"), 0},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "深证Ａ股"), 2},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "沪深Ａ股"), 6},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "沪深Ｂ股"), 7},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "创业板"), 13},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "沪深基金"), 9},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "沪深债券"), 8},
    {QT_TRANSLATE_NOOP("Orvex::CReportGrid", "板块指数"), 30},
};

// The block kinds of the configuration store and their domain bases.
enum BlockKind { Industry, Area, Concept };
// Indexed by BlockKind, so both must keep the same order. A block's domain is its base plus its
// index: concept block 5 becomes 305.
constexpr int kBlockBase[] = {200, 100, 300};

}  // namespace

// Builds the menu for the release point. On a title it opens the column menu instead, and only if
// OnRButtonDown had stored the same column. On a cell the row becomes current first, because the
// entries act on the current row.
bool CReportGrid::OnRButtonUp(QPointF point) {
  if (m_domain == 24 || m_domain == 58)
    return false;
  int row = -1, column = -1;
  const int hit = HitTest(point, row, column);
  if (hit == 2 || hit == 3) {
    if (column == m_curColumn)
      PopColunmMenu(point, column);
    return true;
  }
  if (hit == 1) {
    m_curRow = GetFirstVisibleRow() + row;
    m_curColumn = column;
    notifyCurrentSelectRowChanged(false);
  }
  QMenu menu;
  // Asked after the selection above. A click outside the cells leaves the current row alone, so
  // its entries can still appear if that row is on the page.
  const bool rowPart = currentRowOnPage();
  if (rowPart)
    addRowEntries(&menu);
  menu.addMenu(categoryMenu(&menu));
  QMenu* blocks = menu.addMenu(tr("板块"));
  addDomainEntry(blocks, tr("自选"), kWatchList);
  addDomainEntry(blocks, tr("条件"), kConditionStocks);
  blocks->addMenu(blockMenu(Industry, blocks));
  blocks->addMenu(blockMenu(Area, blocks));
  blocks->addMenu(blockMenu(Concept, blocks));
  blocks->addMenu(userBlockMenu(blocks));
  if (rowPart)
    addWatchEntries(&menu);
  connect(menu.addAction(tr("批量加入板块")), &QAction::triggered, this,
          &CReportGrid::OnAddBlockBatch);
  // The menu lives on the stack, so exec must block here until a choice is made. The submenus have
  // it or one of its children as parent and go with it.
  menu.exec(host()->mapToGlobal(point.toPoint()));
  return true;
}

// Needs a valid m_curRow, which OnRButtonUp checks through currentRowOnPage before calling.
void CReportGrid::addRowEntries(QMenu* menu) {
  QAction* open = menu->addAction(tr("打开"));
  connect(open, &QAction::triggered, this, &CReportGrid::OnRightOpen);
  menu->setDefaultAction(open);
  const tagCodeWithMultiNames& stock = m_rows[m_curRow];
  const bool index = testzs(stock.code, stock.setcode) || testzs_other(stock.code, stock.setcode);
  const auto data = m_rowData.constFind(stock.nkey);
  // A stock without row data gets price 0. The price test below therefore also guarantees that
  // `data` points to an entry when its precision is read.
  const double price =
      data == m_rowData.constEnd() ? 0 : GetNowPrice(data->quote, IsQHMarket(stock.setcode));
  // A row without a price offers no order: a form at price 0 is never right.
  if (!index && price > 0) {
    const int decimals = hasStkInfo_ ? stkInfo_.precise : data->precision;
    const QString text = QString::number(price, 'f', std::max(0, decimals));
    // The text is captured by value, so the order form gets the price shown when the menu was
    // built, even if the quote changes while it is open. The third argument is 1 for buying and 0
    // for selling.
    connect(menu->addAction(tr("闪电买入")), &QAction::triggered, this,
            [this, text] { quickEntrust(text, QStringLiteral("1"), 1, 0, false); });
    connect(menu->addAction(tr("闪电卖出")), &QAction::triggered, this,
            [this, text] { quickEntrust(text, QStringLiteral("1"), 0, 0, false); });
  }
  connect(menu->addAction(tr("F10基本资料")), &QAction::triggered, this, &CReportGrid::OnF10);
}

void CReportGrid::addWatchEntries(QMenu* menu) {
  CQuoteComm* comm = communicator();
  // Without a communicator membership cannot be asked, and the menu offers adding.
  if (comm && comm->IsInZXG(stock_.nkey, -1))
    connect(menu->addAction(tr("删除自选")), &QAction::triggered, this, &CReportGrid::OnDelFromZxg);
  else
    connect(menu->addAction(tr("加入自选")), &QAction::triggered, this, &CReportGrid::OnRightAddZxg);
  connect(menu->addAction(tr("所属板块分析")), &QAction::triggered, this, &CReportGrid::OnInBlock);
  connect(menu->addAction(tr("加入到板块")), &QAction::triggered, this, &CReportGrid::OnRightAddBlock);
  if (IsUserDefined(m_domain))
    connect(menu->addAction(tr("从当前板块中删除")), &QAction::triggered, this,
            &CReportGrid::OnDelFromCurBlock);
  connect(menu->addAction(tr("从板块中删除")), &QAction::triggered, this, &CReportGrid::OnDelFromBlock);
}

// Adds an entry that switches the grid to `domain` and carries a check mark when that domain is
// the one now shown.
void CReportGrid::addDomainEntry(QMenu* menu, const QString& text, int domain) {
  QAction* action = menu->addAction(text);
  action->setCheckable(true);
  action->setChecked(m_domain == domain);
  connect(action, &QAction::triggered, this, [this, domain] { OnSwitchContentAction(domain); });
}

QMenu* CReportGrid::categoryMenu(QWidget* parent) {
  auto* menu = new QMenu(tr("分类股票"), parent);
  for (const auto& category : kCategories)
    addDomainEntry(menu, tr(category.text), category.domain);
  return menu;
}

// `kind` indexes both the titles and kBlockBase, so it must be a BlockKind value. With a null
// parent the caller owns the menu returned, as for categoryMenu.
QMenu* CReportGrid::blockMenu(int kind, QWidget* parent) {
  static const char* const titles[] = {QT_TR_NOOP("行业板块"), QT_TR_NOOP("地域板块"),
                                       QT_TR_NOOP("概念板块")};
  auto* menu = new QMenu(tr(titles[kind]), parent);
  const CConfig& config = context().config();
  const QVector<BlockData>& blocks = kind == Industry ? config.getAllIndustryBlock()
                                     : kind == Area   ? config.getAllAreaBlock()
                                                      : config.getAllConceptBlock();
  for (const BlockData& block : blocks)
    addDomainEntry(menu, GetStockNameByLocale(block.stock, QLocale()), kBlockBase[kind] + block.index);
  return menu;
}

QMenu* CReportGrid::userBlockMenu(QWidget* parent) {
  auto* menu = new QMenu(tr("用户板块"), parent);
  QVector<UserBlock> blocks;
  // Without a communicator the list stays empty and the submenu has no entries.
  if (CQuoteComm* comm = communicator())
    comm->GetBlock(blocks);
  for (const UserBlock& block : blocks) {
    // The watch list, 9002, and the condition stocks, 9999, have fixed entries in OnRButtonUp and
    // would otherwise be able to appear twice.
    if (block.id > kConditionStocks)
      addDomainEntry(menu, userBlockText(block.name), block.id);
  }
  return menu;
}

void CReportGrid::popAboveSwitchItem(QMenu* menu) {
  // Takes ownership before the first return, so the menu is also deleted when there is no switch
  // bar.
  const std::unique_ptr<QMenu> owned(menu);
  if (!m_switch)
    return;
  const QRectF item = m_switch->GetCurItemRect();
  // The menu has not been shown yet, so its height comes from the size hint. An item at 600 and a
  // menu 200 px high give 398, which leaves a 2 px gap.
  const QPoint at(int(item.left()), int(item.top() - menu->sizeHint().height() - 2));
  // exec blocks until the menu closes; only then does `owned` delete it.
  menu->exec(m_switch->mapToGlobal(at));
}

// These four pass no parent, so that popAboveSwitchItem is the menu's only owner.
void CReportGrid::OnMenuClassify() { popAboveSwitchItem(categoryMenu(nullptr)); }
void CReportGrid::OnMenuIndustry() { popAboveSwitchItem(blockMenu(Industry, nullptr)); }
void CReportGrid::OnMenuConcept() { popAboveSwitchItem(blockMenu(Concept, nullptr)); }
void CReportGrid::OnMenuArea() { popAboveSwitchItem(blockMenu(Area, nullptr)); }

}  // namespace Orvex
