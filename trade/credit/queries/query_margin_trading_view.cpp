#include "trade/credit/queries/query_margin_trading_view.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/page_makers.h"

namespace {
const bool registered = credit::registerPageMaker(
    "CQueryMarginTradingView",
    [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) -> CZoTradePage* {
      return new CQueryMarginTradingView(trade, params, nullptr, credit::pageFlag(row, QStringLiteral("withExtension")));
    });
}  // namespace

CQueryMarginTradingView::CQueryMarginTradingView(QelmTrade::ITrade* trade, QString params, QWidget*,
                                                 bool withSelection)
    : CContractListView(trade, params, withSelection, QT_TRANSLATE_NOOP("CContractListView", "融资情况查询")) {
  setUp(std::make_unique<CQueryMarginTradingModel>(trade, m_pSession, this, withSelection));
  connect(getTableView()->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &CQueryMarginTradingView::tableScrollChanged);
  connect(getTableView(), &CreditGrid::GridView::cellClicked, this, &CQueryMarginTradingView::onCellCliecked);
}

void CQueryMarginTradingView::onCellCliecked(const QModelIndex& index) {
  if (!index.isValid()) return;
  ComDataModel* grid = model()->getGridModel();
  if (model()->getColumnNameByIndex(index.column()) == QStringLiteral("选择")) {
    const QModelIndex tick = grid->index(index.row(), index.column());
    grid->setData(tick, flipped(grid->getData(index.row(), index.column())), Qt::EditRole);
  }
  emit snoChosed(orderNumber(index.row()));
}

void CQueryMarginTradingView::setMargin() {
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
}
