/*
 * Builds the page of the day's trades and drives its queries through m_model, whose grid model
 * supplies the rows of the table. A static initializer registers a maker, so the page can be
 * created by name from a parameter string and a page row. A refresh restarts the query, and
 * reaching the end of the scroll bar asks for more. Model and grid refer to each other from the
 * constructor on, so the destructor has to separate them before the members go.
 */
#include "trade/credit/orders/trade_today_view.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/common/page_makers.h"

namespace {

// The variable exists for its initializer, which registers the maker during static initialization,
// before a page can be asked for by name.
const bool registered = credit::registerPageMaker(
    "CTradeTodayView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) -> CZoTradePage* {
      auto* page = new CTradeTodayView(trade, params, nullptr, credit::pageFlag(row, QStringLiteral("embedded")),
                                       credit::pageFlag(row, QStringLiteral("panel")));
      if (row.after == credit::PageRow::After::WindowTitle) page->setWindowTitle(credit::pageTitle(row));
      return page;
    });

}  // namespace

void Ui_CTradeTodayView::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("CTradeTodayView"));
  page->setWindowTitle(QStringLiteral("CTradeTodayView"));
  page->resize(869, 390);
  page->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(page);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(6);
  verticalLayout->setContentsMargins(1, 1, 1, 1);
  tradeTable = new CreditGrid::GridView(page);
  tradeTable->setObjectName(QStringLiteral("tradeTable"));
  tradeTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  verticalLayout->addWidget(tradeTable, 1);
}

CTradeTodayView::CTradeTodayView(QelmTrade::ITrade* trade, QString params, QWidget* parent, bool embedded, bool panel)
    : CCreditPage(trade, params, parent) {
  ui.setupUi(this);
  // The panel flag wins: with both flags set the model is built as not embedded, though the
  // caption is still left out below.
  m_model = std::make_unique<CTradeTodayModel>(trade, m_pSession, this, panel ? false : embedded);
  if (!panel && !embedded) {
    m_caption = new CCreditCaption(this, true);
    m_caption->setTitle(tr("信用-当日成交"));
    QPushButton* refresh = m_caption->addRefreshBtn();
    connect(refresh, &QPushButton::clicked, this, [this] { RefreshFormInfo(); });
    ui.verticalLayout->insertWidget(0, m_caption);
    connect(m_model.get(), &CommonTradeModel::dataUpdated, m_caption, &CCreditCaption::setQueryCounts);
  }
  CreditGrid::GridView* grid = ui.tradeTable;
  grid->setDataModel(m_model->getGridModel());
  m_model->getGridModel()->setView(grid);
  grid->setAlternatingRowColors(false);
  m_pVScrollBar = grid->verticalScrollBar();
  connect(m_pVScrollBar, &QScrollBar::valueChanged, this, &CTradeTodayView::scrollBarChanged);
}

CTradeTodayView::~CTradeTodayView() {
  // The grid lets go of the rows before the model deletes them.
  m_pVScrollBar->disconnect(this);
  ui.tradeTable->setDataModel(nullptr);
}

void CTradeTodayView::RefreshFormInfo() {
  m_model->resetQuery();
  // The session is handed over again here because ClearFormInfo may have left the model without
  // one.
  m_model->changeSession(m_pSession, true);
  m_model->sendQueryTradeReq();
}

void CTradeTodayView::ClearFormInfo() {
  m_pSession = nullptr;
  m_model->changeSession(nullptr, false);
}

int CTradeTodayView::getTableCount() const { return m_model->getGridModel()->m_rowCount; }

void CTradeTodayView::scrollBarChanged(int value) {
  // With few rows the maximum is 0, so a return of the bar to 0 counts as the end too.
  if (value == m_pVScrollBar->maximum()) m_model->sendQueryTradeReq();
}
