/*
 * Sets up the short-selling contract page around its model and routes its scroll and click events.
 * Scrolling goes on to the base class, while a click either flips a tick or emits snoChosed.
 */
#include "trade/credit/queries/query_short_selling_view.h"

#include <QScrollBar>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/page_makers.h"

namespace {
// The initializer runs during static initialization, so the page can be made by name without any
// explicit call.
const bool registered = credit::registerPageMaker(
    "CQueryShortSellingView",
    [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) -> CZoTradePage* {
      return new CQueryShortSellingView(trade, params, nullptr, credit::pageFlag(row, QStringLiteral("withExtension")));
    });
}  // namespace

CQueryShortSellingView::CQueryShortSellingView(QelmTrade::ITrade* trade, QString params, QWidget*,
                                               bool withSelection)
    : CContractListView(trade, params, withSelection, QT_TRANSLATE_NOOP("CContractListView", "融券情况查询")) {
  setUp(std::make_unique<CQueryShortSellingModel>(trade, m_pSession, this, withSelection));
  connect(getTableView()->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &CQueryShortSellingView::scrollBarChanged);
  connect(getTableView(), &CreditGrid::GridView::cellClicked, this, &CQueryShortSellingView::onCellCliecked);
}

void CQueryShortSellingView::onCellCliecked(const QModelIndex& index) {
  if (!index.isValid()) return;
  ComDataModel* grid = model()->getGridModel();
  // Both tests are needed: without the selection column, column 0 holds the contract date, and a
  // click on it must report the order number like any other cell.
  if (index.column() == 0 && model()->getColumnNameByIndex(0) == QStringLiteral("选择")) {
    grid->setData(index.row(), 0, flipped(grid->getData(index.row(), 0)));
    grid->updateGrid();
    return;
  }
  emit snoChosed(orderNumber(index.row()));
}
