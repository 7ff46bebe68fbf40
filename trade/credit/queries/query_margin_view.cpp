#include "trade/credit/queries/query_margin_view.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

const bool registered = credit::registerPageMaker(
    "CQueryMarginView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) {
      auto* page = new CQueryMarginView(trade, params, credit::pageFlag(row, QStringLiteral("panel")));
      if (row.after == credit::PageRow::After::WindowTitle) page->setWindowTitle(credit::pageTitle(row));
      return page;
    });

}  // namespace

void Ui_CQueryMarginView::setupUi(QWidget* view) {
  view->setObjectName(QStringLiteral("CQueryMarginView"));
  view->resize(650, 411);
  view->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(view);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  marginTable = new QTableWidget(view);
  marginTable->setObjectName(QStringLiteral("marginTable"));
  QFont font = marginTable->font();
  font.setWeight(QFont::Normal);
  font.setItalic(false);
  marginTable->setFont(font);
  marginTable->setStyleSheet(QStringLiteral("font: 14px;"));
  verticalLayout->addWidget(marginTable);
  view->setWindowTitle(QStringLiteral("CQueryMarginView"));
}

CQueryMarginView::CQueryMarginView(QelmTrade::ITrade* trade, QString params, bool panel, QWidget* parent)
    : CCreditPage(trade, params, parent) {
  ui.setupUi(this);
  if (panel) {
    m_caption = new CCreditCaption(this, false);
  } else {
    m_caption = new CCreditCaption(this, true);
    m_caption->setTitle(tr("信用-保证金查询"));
    connect(m_caption->addRefreshBtn(), &QPushButton::clicked, this, &CQueryMarginView::sendQueryMargin);
  }
  ui.verticalLayout->insertWidget(0, m_caption);
  ui.verticalLayout->setContentsMargins(0, 0, 0, 0);
  ui.verticalLayout->setSpacing(0);
  setUpTable();
}

CQueryMarginView::~CQueryMarginView() { delete m_caption; }

void CQueryMarginView::setUpTable() {
  QTableWidget* table = ui.marginTable;
  table->setColumnCount(2);
  table->setRowCount(1);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setColumnWidth(1, 200);
  table->setHorizontalHeaderLabels({tr("项"), tr("值")});
  table->verticalHeader()->setVisible(false);
}

void CQueryMarginView::sendQueryMargin() {
  if (!m_pTrade || !m_pSession) return;
  m_caption->setQueryCounts(-2, QString());
  QelmTrade::IRequest* request = creditquery::prepare(m_pSession, "420911",
                                                      {{"custid", creditquery::custId(m_pSession)},
                                                       {"fundid", creditquery::creditFundId(m_pSession)},
                                                       {"moneytype", QStringLiteral("0")},
                                                       {"market", QStringLiteral("1")},
                                                       {"stkcode", QStringLiteral("600000")},
                                                       {"secuid", QString()}});
  if (!request) return;
  connect(request, &QelmTrade::IRequest::OnResponse, this, &CQueryMarginView::handleQueryMargin,
          Qt::UniqueConnection);
  if (creditquery::handOver(m_pTrade, request, "sendQueryFundReq:") < 1) {
    clearValue();
    m_caption->setQueryCounts(-3, QCoreApplication::translate("CZoDialog", "请求失败!"));
    CZoDialog::requestError();
    return;
  }
  m_caption->setQueryCounts(-2, QString());
}

void CQueryMarginView::clearValue() {
  ui.marginTable->setItem(0, 0, new QTableWidgetItem(tr("保证金余额")));
  ui.marginTable->setItem(0, 1, new QTableWidgetItem(credit::kMissing));
}

void CQueryMarginView::handleQueryMargin(const QelmTrade::IResponse* response) {
  if (!response) return;
  // An answer that did not come or brought no row tells nothing of the
  // value: none stays from an earlier one.
  if (!response->success() || response->GetArraySize() <= 0) clearValue();
  if (!response->success()) {
    if (response->errorcode() == -9999) {
      m_caption->setQueryCounts(-1, QString());
    } else {
      const char* text = response->errmsg();
      m_caption->setQueryCounts(-3, CTranslator::format(QString::fromUtf8(text ? text : "")));
    }
    return;
  }
  const int rows = response->GetArraySize();
  if (rows > 0) {
    ui.marginTable->setItem(0, 0, new QTableWidgetItem(tr("保证金余额")));
    ui.marginTable->setItem(0, 1, new QTableWidgetItem(credit::shownAmount(response, 0, "marginavl")));
  }
  m_caption->setQueryCounts(rows, QString());
}

void CQueryMarginView::RefreshFormInfo() { sendQueryMargin(); }

void CQueryMarginView::ClearFormInfo() {
  delete ui.marginTable->takeItem(0, 0);
  delete ui.marginTable->takeItem(0, 1);
}

QString CQueryMarginView::GetElementInfo() { return GetParams(); }
