#include "trade/credit/common/select_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "common/controls/caption_bar.h"
#include "skin/skin.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/x_table_model.h"
#include "trade/credit/common/zo_dialog.h"

void Ui_XSelectDialog::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("XSelectDialog"));
  dialog->resize(652, 302);
  dialog->setFont(CreditGlobal::cjkFont(11));
  dialog->setWindowTitle(QStringLiteral("XSelectDialog"));
  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout_2->setSpacing(6);
  verticalLayout_2->setContentsMargins(1, 1, 1, 1);
  widget = new CCaptionBar(dialog);
  verticalLayout_2->addWidget(widget);
  notifyInfoLbl = new QLabel(dialog);
  notifyInfoLbl->setObjectName(QStringLiteral("notifyInfoLbl"));
  notifyInfoLbl->setTextFormat(Qt::PlainText);
  // Clear of the dialog's left edge, as the message of the other boxes.
  notifyInfoLbl->setContentsMargins(10, 4, 10, 0);
  verticalLayout_2->addWidget(notifyInfoLbl);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setSpacing(6);
  tableView = new QTableView(dialog);
  tableView->setObjectName(QStringLiteral("tableView"));
  tableView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  verticalLayout->addWidget(tableView);
  verticalLayout_2->addLayout(verticalLayout);
  verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed));
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setSpacing(6);
  confirmBtn = new QPushButton(QStringLiteral("确定"), dialog);
  confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
  rejectBtn = new QPushButton(QStringLiteral("取消"), dialog);
  rejectBtn->setObjectName(QStringLiteral("rejectBtn"));
  confirmBtn->setMinimumWidth(50);
  rejectBtn->setMinimumWidth(50);
  horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  horizontalLayout->addWidget(confirmBtn);
  horizontalLayout->addWidget(rejectBtn);
  horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  verticalLayout_2->addLayout(horizontalLayout);
}

XSelectDialog::XSelectDialog(bool showReject, QWidget* parent) : QDialog(parent), m_check(new CheckDelegate(this)) {
  ui.setupUi(this);
  if (!showReject) ui.rejectBtn->hide();
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  m_model = std::make_unique<XTableModel>(m_headers, &m_rows);
  m_model->setSingleSelect(true);
  QTableView* table = ui.tableView;
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setObjectName(QStringLiteral("select"));
  table->setSortingEnabled(false);
  table->setItemDelegateForColumn(0, m_check);
  table->setModel(m_model.get());
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  table->resizeColumnsToContents();
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &XSelectDialog::rowChanged);
  connect(ui.confirmBtn, &QPushButton::clicked, this, &XSelectDialog::onConfirmClicked);
  connect(ui.rejectBtn, &QPushButton::clicked, this, &XSelectDialog::onRejectClicked);
  connect(this, &QWidget::windowTitleChanged, ui.widget, &CCaptionBar::setTitle);
  setWindowTitle(tr("选择证券代码"));
  setNotifyInfo(tr("您输入的代码与其他证券重复，请您选择要操作的证券名称和市场："));
  QVector<QString> defaults{QStringLiteral("选择:check"), QStringLiteral("证券代码:string"),
                            QStringLiteral("证券名称:string"), QStringLiteral("市场:string")};
  setHeaders(defaults);
}

XSelectDialog::~XSelectDialog() = default;

void XSelectDialog::setHeaders(QVector<QString>& headers) {
  m_headers = headers;
  m_model->setHeaders(m_headers);
}

void XSelectDialog::setData(QVector<QVector<QString>>& rows) {
  m_rows = rows;
  if (!m_rows.isEmpty() && !m_rows.first().isEmpty()) m_rows.first()[0] = CreditGlobal::CHECK_STATE::ON;
  m_model->updateData();
  m_chosen = -1;
}

void XSelectDialog::setNotifyInfo(const QString& text) { ui.notifyInfoLbl->setText(text); }

int XSelectDialog::getValue() {
  if (m_chosen < 0) m_chosen = 0;
  return m_chosen;
}

void XSelectDialog::rowChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (!current.isValid() || !previous.isValid()) return;
  if (previous.row() < m_rows.size() && !m_rows[previous.row()].isEmpty())
    m_rows[previous.row()][0] = CreditGlobal::CHECK_STATE::OFF;
  if (current.row() < m_rows.size() && !m_rows[current.row()].isEmpty())
    m_rows[current.row()][0] = CreditGlobal::CHECK_STATE::ON;
  m_model->updateData();
}

void XSelectDialog::onConfirmClicked() {
  m_chosen = m_model->getCheckRow(0);
  if (checkExitState()) close();
}

void XSelectDialog::onRejectClicked() { close(); }

bool XSelectDialog::checkExitState() {
  if (m_chosen >= 0) return true;
  CZoDialog::information(tr("提示"), tr("请选择一个股票代码"), tr("确定"), this);
  return false;
}

void XSelectDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  OrvexSkin::CSkin* skin = OrvexSkin::CSkin::Instance();
  skin->fillRect(painter, rect(), QStringLiteral("PopupClient"));
  skin->drawRect(painter, rect(), QStringLiteral("PopupBorder"), Qt::SolidLine, 1);
}

void XSelectDialog::closeEvent(QCloseEvent* event) {
  if (checkExitState())
    event->accept();
  else
    event->ignore();
}
