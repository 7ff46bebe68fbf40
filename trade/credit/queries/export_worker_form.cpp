// The export dialog's two pages: the query page and the column page.
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "trade/credit/common/credit_global.h"
#include "trade/credit/queries/export_worker.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/common/credit_func.h"

namespace {

QLabel* makeLabel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

QPushButton* button(QWidget* parent, const char* name, int minWidth) {
  auto* b = new QPushButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setMinimumWidth(minWidth);
  return b;
}

QComboBox* combo(QWidget* parent, const char* name, int entries) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setMinimumWidth(110);
  for (int i = 0; i < entries; ++i) c->addItem(QString());
  return c;
}

QDateEdit* dateEdit(QWidget* parent, const char* name, int minWidth) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(QLatin1String(name));
  d->setMinimumWidth(minWidth);
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  CreditFunc::typeIntoSections(d);
  return d;
}

QHBoxLayout* row() {
  auto* r = new QHBoxLayout();
  r->setSpacing(6);
  return r;
}

QString tr(const char* text) { return QCoreApplication::translate("ExportWorker", text); }

}  // namespace

void Ui_ExportWorker::setupUi(QWidget* worker) {
  worker->setObjectName(QStringLiteral("ExportWorker"));
  worker->resize(580, 350);
  worker->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(worker);
  verticalLayout->setSpacing(6);
  verticalLayout->setContentsMargins(9, 9, 9, 9);
  stackedWidget = new QStackedWidget(worker);
  stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
  verticalLayout->addWidget(stackedWidget);
  page = new QWidget();
  page->setObjectName(QStringLiteral("page"));
  page_2 = new QWidget();
  page_2->setObjectName(QStringLiteral("page_2"));
  setupQueryPage();
  setupColumnPage();
  stackedWidget->addWidget(page);
  stackedWidget->addWidget(page_2);
  stackedWidget->setCurrentIndex(0);
  retranslateUi(worker);
}

void Ui_ExportWorker::setupQueryPage() {
  auto* column = new QVBoxLayout(page);
  column->setSpacing(6);
  column->setContentsMargins(0, 0, 0, 0);

  QHBoxLayout* first = row();
  titleLbl = makeLabel(page, "titleLbl");
  titleLbl->setMaximumHeight(30);
  titleLbl->setTextFormat(Qt::PlainText);
  label_3 = makeLabel(page, "label_3");
  first->addWidget(titleLbl);
  first->addStretch();
  first->addWidget(label_3);
  column->addLayout(first);

  QHBoxLayout* second = row();
  startDateLbl = makeLabel(page, "startDateLbl");
  startDateDedt = dateEdit(page, "startDateDedt", 110);
  endDateLbl = makeLabel(page, "endDateLbl");
  endDateDedt = dateEdit(page, "endDateDedt", 105);
  stockCodeLbl = makeLabel(page, "stockCodeLbl");
  stockCodeLedt = new XLineEdit(page, false);
  stockCodeLedt->setObjectName(QStringLiteral("stockCodeLedt"));
  stockCodeLedt->setMinimumWidth(130);
  stockCodeLedt->setMaximumWidth(150);
  maxCountLbl = makeLabel(page, "maxCountLbl");
  maxCountSpbox = new QSpinBox(page);
  maxCountSpbox->setObjectName(QStringLiteral("maxCountSpbox"));
  maxCountSpbox->setMinimumWidth(80);
  maxCountSpbox->setRange(0, 200000);
  maxCountSpbox->setValue(50000);
  maxCountSpbox->setSingleStep(500);
  maxCountSpbox->setSpecialValueText(QString());
  for (QWidget* w : {static_cast<QWidget*>(startDateLbl), static_cast<QWidget*>(startDateDedt),
                     static_cast<QWidget*>(endDateLbl), static_cast<QWidget*>(endDateDedt),
                     static_cast<QWidget*>(stockCodeLbl), static_cast<QWidget*>(stockCodeLedt),
                     static_cast<QWidget*>(maxCountLbl), static_cast<QWidget*>(maxCountSpbox)})
    second->addWidget(w);
  second->addStretch();
  column->addLayout(second);

  QHBoxLayout* third = row();
  marketLbl = makeLabel(page, "marketLbl");
  marketCbx = combo(page, "marketCbx", 3);
  secuidLbl = makeLabel(page, "secuidLbl");
  secuidCbx = combo(page, "secuidCbx", 1);
  dateOrderLbl = makeLabel(page, "dateOrderLbl");
  queryorder_cbx = combo(page, "queryorder_cbx", 2);
  customBtn = button(page, "customBtn", 0);
  for (QWidget* w : {static_cast<QWidget*>(marketLbl), static_cast<QWidget*>(marketCbx),
                     static_cast<QWidget*>(secuidLbl), static_cast<QWidget*>(secuidCbx),
                     static_cast<QWidget*>(dateOrderLbl), static_cast<QWidget*>(queryorder_cbx),
                     static_cast<QWidget*>(customBtn)})
    third->addWidget(w);
  third->addStretch();
  column->addLayout(third);

  errorMsgTb = new QTextBrowser(page);
  errorMsgTb->setObjectName(QStringLiteral("errorMsgTb"));
  errorMsgTb->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
  column->addWidget(errorMsgTb);

  QHBoxLayout* counts = row();
  cntLbl = makeLabel(page, "cntLbl");
  cntShowLbl = makeLabel(page, "cntShowLbl");
  counts->addWidget(cntLbl);
  counts->addWidget(cntShowLbl);
  counts->addStretch();
  column->addLayout(counts);

  datePb = new QProgressBar(page);
  datePb->setObjectName(QStringLiteral("datePb"));
  datePb->setValue(0);
  column->addWidget(datePb);

  QHBoxLayout* last = row();
  exportBtn = button(page, "exportBtn", 75);
  last->addStretch();
  last->addWidget(exportBtn);
  column->addLayout(last);
}

void Ui_ExportWorker::setupColumnPage() {
  auto* column = new QVBoxLayout(page_2);
  column->setSpacing(6);
  column->setContentsMargins(0, 0, 0, 0);
  label = makeLabel(page_2, "label");
  column->addWidget(label);

  QHBoxLayout* lists = row();
  auto* left = new QVBoxLayout();
  label_2 = makeLabel(page_2, "label_2");
  label_2->setAlignment(Qt::AlignCenter);
  excludeList = new QListWidget(page_2);
  excludeList->setObjectName(QStringLiteral("excludeList"));
  left->addWidget(label_2);
  left->addWidget(excludeList);
  lists->addLayout(left);

  auto* middle = new QVBoxLayout();
  addBtn = button(page_2, "addBtn", 75);
  deleteBtn = button(page_2, "deleteBtn", 75);
  upBtn = button(page_2, "upBtn", 75);
  downBtn = button(page_2, "downBtn", 75);
  middle->addStretch();
  for (QPushButton* b : {addBtn, deleteBtn, upBtn, downBtn}) middle->addWidget(b);
  middle->addStretch();
  lists->addLayout(middle);

  auto* right = new QVBoxLayout();
  label_4 = makeLabel(page_2, "label_4");
  label_4->setAlignment(Qt::AlignCenter);
  includeList = new QListWidget(page_2);
  includeList->setObjectName(QStringLiteral("includeList"));
  right->addWidget(label_4);
  right->addWidget(includeList);
  lists->addLayout(right);
  column->addLayout(lists);

  QHBoxLayout* last = row();
  confirmBtn = button(page_2, "confirmBtn", 0);
  last->addStretch();
  last->addWidget(confirmBtn);
  column->addLayout(last);
}

void Ui_ExportWorker::retranslateUi(QWidget* worker) {
  worker->setWindowTitle(tr("数据批量导出"));
  titleLbl->setText(tr("历史成交"));
  label_3->setText(tr("注意：数据导出仅支持最近两年的历史数据"));
  startDateLbl->setText(tr("起始日期"));
  endDateLbl->setText(tr("结束日期"));
  stockCodeLbl->setText(tr("股票代码"));
  stockCodeLedt->setPlaceholderText(tr("不限"));
  maxCountLbl->setText(tr("最大数量"));
  marketLbl->setText(tr("交易市场"));
  marketCbx->setItemText(0, tr("不限"));
  marketCbx->setItemText(1, tr("上海"));
  marketCbx->setItemText(2, tr("深圳"));
  secuidLbl->setText(tr("股东代码"));
  secuidCbx->setItemText(0, tr("不限"));
  dateOrderLbl->setText(tr("时间顺序"));
  queryorder_cbx->setItemText(0, tr("由近至远"));
  queryorder_cbx->setItemText(1, tr("由远至近"));
  customBtn->setText(tr("自定义导出列"));
  cntLbl->setText(tr("已请求数量"));
  exportBtn->setText(tr("导出"));
  label->setText(tr("自定义导出列"));
  label_2->setText(tr("不导出的列"));
  label_4->setText(tr("导出的列"));
  addBtn->setText(tr("右移"));
  deleteBtn->setText(tr("左移"));
  upBtn->setText(tr("上移"));
  downBtn->setText(tr("下移"));
  confirmBtn->setText(tr("确定"));
}
