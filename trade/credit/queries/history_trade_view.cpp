/*
 * Turns a page title into one of eight date-range query pages. The title gives a kind number, and
 * the kind decides the caption, the model, the opening start date, the hidden fields and the
 * export parameters. The constructor builds the form, creates the model and joins its grid to the
 * view; from then on queryClicked passes the chosen dates and stock code to the model, whose
 * dataUpdated signal feeds the caption. Two kinds can also send orders, both behind the send guard
 * of their model: reservation cancels from the selection row and extensions from a dialog. A page
 * maker registered at the end creates the pages by name.
 */
#include "trade/credit/queries/history_trade_view.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/controls/common_dlg.h"
#include "trade/credit/common/com_data_model.h"
#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/queries/export_worker.h"
#include "trade/credit/common/grid_delegates.h"
#include "trade/credit/common/grid_view.h"
#include "trade/credit/queries/history_query_models.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/queries/query_delievery_model.h"
#include "trade/credit/queries/query_pre_credit_model.h"
#include "trade/credit/common/credit_query_request.h"
#include "trade/credit/queries/query_reserve_result_model.h"
#include "trade/credit/common/send_guard.h"
#include "trade/credit/common/x_line_edit.h"
#include "trade/credit/common/zo_dialog.h"

namespace {

// The form in which dates reach the model: 5 March 2024 goes out as 20240305, while the date edits
// show it as 2024-03-05.
const QString kDay = QStringLiteral("yyyyMMdd");

// `title` is compared with the page title as it stands and is not translated; `caption` is only
// marked for translation here and looked up through trView when the page is built.
struct Kind {
  const char* title;
  const char* caption;
};
// In the order titles are matched; the kind is the position plus one.
const Kind kKinds[] = {{"历史成交", QT_TRANSLATE_NOOP("CHistoryTradeView", "信用-历史成交")},
                       {"对账单", QT_TRANSLATE_NOOP("CHistoryTradeView", "信用-对账单")},
                       {"历史委托", QT_TRANSLATE_NOOP("CHistoryTradeView", "信用-历史委托")},
                       {"交割单", QT_TRANSLATE_NOOP("CHistoryTradeView", "信用-交割单")},
                       {"展期申请结果", QT_TRANSLATE_NOOP("CHistoryTradeView", "信用-展期申请结果")},
                       {"预约申请查询", QT_TRANSLATE_NOOP("CHistoryTradeView", "信用-预约申请查询")},
                       {"预约结果查询", QT_TRANSLATE_NOOP("CHistoryTradeView", "信用-预约结果查询")},
                       {"预约展期申请查询", QT_TRANSLATE_NOOP("CHistoryTradeView", "信用-预约展期申请查询")}};

// Each value is the position in kKinds plus one, so both lists must keep the same order; an entry
// added to just one would pair titles with the wrong model. 0 stays free for an unknown title, and
// the range test for the export button needs Trades to Deliveries to stay adjacent.
enum PageKind { Trades = 1, Statement, Orders, Deliveries, Extensions, Reservations, ReserveResults, ReserveExtensions };

// Uses the same context as the QT_TRANSLATE_NOOP marks in kKinds; Qt returns the source text when
// no translation is found.
QString trView(const char* text) { return QCoreApplication::translate("CHistoryTradeView", text); }

QLabel* rightLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Creates the widgets with `page` as parent, so Qt deletes them together with it. The full set is
// built for each kind of page; the constructor afterwards hides what the kind does not use.
void Ui_CHistoryTradeView::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("CHistoryTradeView"));
  page->resize(1032, 300);
  page->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(page);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(1);
  verticalLayout->setContentsMargins(1, 1, 1, 1);
  horizontalLayout = new QHBoxLayout();
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  horizontalLayout->setSpacing(6);
  // Returns a plain QWidget*, which is why the calls cast back; each cast must name the very type
  // created inside the call.
  auto named = [page](QWidget* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    w->setFont(CreditGlobal::cjkFont(11));
    return w;
  };
  startDateLbl = static_cast<QLabel*>(named(new QLabel(trView("起始日期"), page), "startDateLbl"));
  startDateDedt = static_cast<QDateEdit*>(named(new QDateEdit(page), "startDateDedt"));
  startDateDedt->setMinimumWidth(105);
  endDateLbl = static_cast<QLabel*>(named(new QLabel(trView("结束日期"), page), "endDateLbl"));
  endDateDedt = static_cast<QDateEdit*>(named(new QDateEdit(page), "endDateDedt"));
  endDateDedt->setMinimumWidth(105);
  stockCodeLbl = static_cast<QLabel*>(named(new QLabel(trView("股票代码"), page), "stockCodeLbl"));
  stockCodeLedt = static_cast<XLineEdit*>(named(new XLineEdit(page, false), "stockCodeLedt"));
  stockCodeLedt->setFixedWidth(120);
  typeCmb = static_cast<QComboBox*>(named(new QComboBox(page), "typeCmb"));
  typeCmb->hide();
  queryBtn = static_cast<QPushButton*>(named(new QPushButton(trView("查询"), page), "queryBtn"));
  sumBtn = static_cast<QPushButton*>(named(new QPushButton(trView("汇总"), page), "sumBtn"));
  sumBtn->hide();
  exportBtn = static_cast<QPushButton*>(named(new QPushButton(trView("批量导出"), page), "exportBtn"));
  // The list type is spelled out because the pointers have different types and a bare braced list
  // could not be deduced. Its order is the order on screen from left to right.
  for (QWidget* w : std::initializer_list<QWidget*>{startDateLbl, startDateDedt, endDateLbl, endDateDedt, stockCodeLbl,
                                                    stockCodeLedt, typeCmb, queryBtn, sumBtn, exportBtn})
    horizontalLayout->addWidget(w);
  // The stretch takes the spare width, so the fields stay together on the left when the page
  // grows.
  horizontalLayout->addStretch(1);
  verticalLayout->addLayout(horizontalLayout);
  historyTradeTable = static_cast<CreditGrid::GridView*>(named(new CreditGrid::GridView(page), "historyTradeTable"));
  historyTradeTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  verticalLayout->addWidget(historyTradeTable);
}

// Compares the whole title, not a part of it: 预约申请查询 is entry 5 and gives 6, 预约展期申请查询 is entry 7
// and gives 8. The table holds UTF-8 bytes, hence fromUtf8.
int CHistoryTradeView::kindOf(const QString& title) {
  for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i)
    if (title == QString::fromUtf8(kKinds[i].title)) return i + 1;
  return 0;
}

QDate CHistoryTradeView::defaultStart(int kind, const QDate& today) {
  // The day is added before the months are taken off, and the order shows at month ends: 28
  // February of a common year becomes 1 March and then 1 September, while the reverse order would
  // give 29 August. On 15 August the result is 16 February.
  if (kind == Reservations) return today.addDays(1).addMonths(-6);
  // A fixed count of 270 calendar days, so the day of the month is not kept as it is with the
  // month steps.
  if (kind == ReserveResults || kind == ReserveExtensions) return today.addDays(-270);
  // Also serves kind 0. On 15 August it gives 16 July, a full month with today included. Qt
  // shortens a day the month lacks: 31 March goes to the last day of February and then to 1 March.
  return today.addMonths(-1).addDays(1);
}

// m_nKind has to be known before the dates, the hidden fields and the model are set up. For kind 0
// the model stays null, so each step here that needs it tests for it first.
CHistoryTradeView::CHistoryTradeView(QelmTrade::ITrade* trade, QString params, const QString& title, bool panel,
                                     QWidget* parent)
    : CCreditPage(trade, params, parent), m_strTitle(title) {
  ui.setupUi(this);
  const QDate today = QDate::currentDate();
  m_nKind = kindOf(title);
  const QDate start = defaultStart(m_nKind, today);
  for (QDateEdit* edit : {ui.startDateDedt, ui.endDateDedt}) {
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    CreditFunc::setCalendarLanguage(edit->calendarWidget());
    CreditFunc::typeIntoSections(edit);
  }
  ui.startDateDedt->setDate(start);
  ui.endDateDedt->setDate(today);
  ui.stockCodeLedt->setProperty("InputType", 3);
  // Kind 1 is entry 0 of the table. Kind 0 has no entry and leaves the caption empty; without the
  // test it would read index -1.
  if (m_nKind > 0) m_strCaption = trView(kKinds[m_nKind - 1].caption);
  // These two kinds offer no stock code. The field is hidden, not removed: queryClicked still
  // reads its text.
  if (m_nKind == Statement || m_nKind == Deliveries) {
    ui.stockCodeLbl->hide();
    ui.stockCodeLedt->hide();
  }
  // Only the history lists have an export function.
  ui.exportBtn->setVisible(m_nKind >= Trades && m_nKind <= Deliveries);
  makeModel();

  if (m_nKind == Reservations && m_pModel) {
    m_pSelectCaption = new CCreditCaption(this, false);
    m_pCancelBtn = new QPushButton(trView("撤单"), m_pSelectCaption);
    m_pSelectAllBtn = new QPushButton(trView("全选"), m_pSelectCaption);
    m_pCancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    m_pSelectAllBtn->setObjectName(QStringLiteral("selectAllBtn"));
    m_pSelectCaption->addLeft(m_pCancelBtn);
    m_pSelectCaption->addLeft(m_pSelectAllBtn);
    m_pSelectCaption->hideRstLbl();
    // Goes in at the top for now; the page caption is inserted at 0 later and pushes this row to
    // second place, above the date fields.
    ui.verticalLayout->insertWidget(0, m_pSelectCaption);
    // The cast holds because makeModel creates exactly this class for Reservations.
    auto* model = static_cast<CQueryPreCreditModel*>(m_pModel);
    connect(ui.historyTradeTable, &CreditGrid::GridView::cellClicked, model, &CQueryPreCreditModel::checkBoxClicked);
    connect(m_pSelectAllBtn, &QPushButton::clicked, this, &CHistoryTradeView::selectAll);
    // The model is the context object of the connection, so Qt drops the connection with the model
    // and the captured pointer is not used after that.
    connect(m_pCancelBtn, &QPushButton::clicked, model, [model] { model->cancelSelected(); });
    model->sendGuard()->addButton(m_pCancelBtn);
  } else if (m_nKind == ReserveResults && m_pModel) {
    // The view reports clicks on other cells too; onCellCliecked sorts out the ones that count.
    connect(ui.historyTradeTable, &CreditGrid::GridView::cellClicked, this, &CHistoryTradeView::onCellCliecked);
  }

  if (m_pModel) {
    // View and grid model are made known to each other before columns are fetched by index below.
    // The destructor takes back the view's side.
    ComDataModel* grid = m_pModel->getGridModel();
    ui.historyTradeTable->setDataModel(grid);
    grid->setView(ui.historyTradeTable);
  }
  ui.historyTradeTable->setAlternatingRowColors(false);
  ui.historyTradeTable->bestFit();
  // Column 0 is drawn as check boxes by the delegate, and checkBoxClicked, connected above,
  // receives the clicks. Column 1 is set to descending order.
  if (m_nKind == Reservations && m_pModel) {
    CreditGrid::GridColumn* check = ui.historyTradeTable->column(0);
    check->setEditorType(CreditGrid::EditorType::DelegateAdapter);
    check->setDelegate(new CheckDelegate(ui.historyTradeTable), 0);
    ui.historyTradeTable->column(1)->setSortOrder(CreditGrid::SortDescending);
  }
  // Gives the model the same range the date edits show, so it already has one before the first
  // click on 查询.
  if (m_pModel) m_pModel->setQueryDate(start.toString(kDay), today.toString(kDay));

  // Both branches create m_pCaption, which the layout and the dataUpdated connection below rely
  // on. A panel gets shorter labels, a narrower code field and a caption without title or refresh
  // button; there RefreshFormInfo has to be called from elsewhere.
  if (panel) {
    m_pCaption = new CCreditCaption(this, false);
    ui.startDateLbl->setText(trView("日期"));
    ui.endDateLbl->setText(trView("至"));
    ui.stockCodeLedt->setFixedWidth(100);
  } else {
    m_pCaption = new CCreditCaption(this, true);
    m_pCaption->setTitle(m_strCaption);
    QPushButton* refresh = m_pCaption->addRefreshBtn();
    connect(refresh, &QPushButton::clicked, this, [this] { RefreshFormInfo(); });
  }
  ui.verticalLayout->insertWidget(0, m_pCaption);

  connect(ui.queryBtn, &QPushButton::clicked, this, &CHistoryTradeView::queryClicked);
  connect(ui.stockCodeLedt, &QLineEdit::textChanged, this, &CHistoryTradeView::textChanged);
  connect(ui.exportBtn, &QPushButton::clicked, this, &CHistoryTradeView::onExportClicked);
  if (m_pModel) connect(m_pModel, &CommonTradeModel::dataUpdated, m_pCaption, &CCreditCaption::setQueryCounts);
}

CHistoryTradeView::~CHistoryTradeView() {
  // The grid lets go of the model's rows before they go.
  ui.historyTradeTable->setDataModel(nullptr);
  // Deleted in this body because the child widgets live on until the base destructor runs, so the
  // model goes while they still exist. An extension dialog still open sees null through its
  // QPointer. Without a model the delete does nothing.
  delete m_pModel;
}

// The static_casts in sendGuard, the constructor and the extension dialog depend on this mapping:
// whoever changes the class for a kind must change the casts for it too. A kind outside the list
// leaves m_pModel null.
void CHistoryTradeView::makeModel() {
  QWidget* parent = this;
  switch (m_nKind) {
    case Trades: m_pModel = new CHistoryTradeModel(m_pTrade, m_pSession, parent); break;
    case Statement: m_pModel = new CQueryAccountStatmentModel(m_pTrade, m_pSession, parent); break;
    case Orders: m_pModel = new CHistoryEntrustModel(m_pTrade, m_pSession, parent); break;
    case Deliveries: m_pModel = new CQueryDelieveryModel(m_pTrade, m_pSession, parent); break;
    case Extensions: m_pModel = new CQueryExtendResultModel(m_pTrade, m_pSession, parent); break;
    case Reservations: m_pModel = new CQueryPreCreditModel(m_pTrade, m_pSession, parent); break;
    case ReserveResults: m_pModel = new CQueryReserveResultModel(m_pTrade, m_pSession, parent); break;
    case ReserveExtensions: m_pModel = new CQueryReserveExtendResultModel(m_pTrade, m_pSession, parent); break;
    default: break;
  }
}

// The range is set before the request starts; in the other order the request would go out with the
// range of the previous query. Edited dates therefore count from the next query on.
void CHistoryTradeView::queryClicked() {
  if (!m_pModel) return;
  m_pModel->setQueryDate(ui.startDateDedt->date().toString(kDay), ui.endDateDedt->date().toString(kDay));
  m_pModel->checkAndRequest(ui.stockCodeLedt->text());
}

void CHistoryTradeView::RefreshFormInfo() {
  if (!m_pModel) return;
  // Asked by the user: requests a time-out left locked may go again.
  if (CSendGuard* guard = sendGuard()) guard->refreshAsked();
  // The model gets the page's current session before the query. With a null session the model is
  // told so and nothing is asked.
  m_pModel->changeSession(m_pSession, false);
  if (m_pSession) queryClicked();
}

// Null on the pages that send nothing, so general code such as RefreshFormInfo must test the
// result. onCellCliecked and the dialog use it untested because they get that far only on
// ReserveResults with a model.
CSendGuard* CHistoryTradeView::sendGuard() const {
  if (m_nKind == Reservations && m_pModel) return static_cast<CQueryPreCreditModel*>(m_pModel)->sendGuard();
  if (m_nKind == ReserveResults && m_pModel) return static_cast<CQueryReserveResultModel*>(m_pModel)->sendGuard();
  return nullptr;
}

// Takes the session away from both page and model. Until the page has a session again,
// RefreshFormInfo stops short of a query.
void CHistoryTradeView::ClearFormInfo() {
  m_pSession = nullptr;
  if (m_pModel) m_pModel->changeSession(nullptr, false);
}

QString CHistoryTradeView::GetElementInfo() { return GetParams(); }

// Passes the page's session to the model at each event of a watched object, so a session replaced
// in the page reaches the model too. The event is not held back: QObject::eventFilter returns
// false.
bool CHistoryTradeView::eventFilter(QObject* watched, QEvent* event) {
  if (m_pModel) m_pModel->changeSession(m_pSession, false);
  return QObject::eventFilter(watched, event);
}

// The button text alone keeps the toggle state here: 全选 changes to 全不选 and back, while the model
// gets the same call both times. In a direct call sender() is null and m_pSelectAllBtn steps in;
// on pages without that button no text changes.
void CHistoryTradeView::selectAll() {
  auto* button = qobject_cast<QPushButton*>(sender());
  if (!button) button = m_pSelectAllBtn;
  if (button) button->setText(button->text() == trView("全不选") ? trView("全选") : trView("全不选"));
  if (m_pModel) m_pModel->selectAll();
}

// Runs at each change of the text and sets the filter at once, whereas the code that goes along
// with a query is read when the query starts.
void CHistoryTradeView::textChanged(const QString& text) {
  if (m_pModel) m_pModel->setFilterStock(text);
}

// Just column 0 opens the dialog, and a row whose cell there is blank offers no extension. The
// kind and model tests must stay first, as the guard is used below without a null test.
void CHistoryTradeView::onCellCliecked(const QModelIndex& index) {
  if (m_nKind != ReserveResults || !m_pModel || !index.isValid() || index.column() != 0) return;
  if (m_pModel->getGridModel()->getData(index.row(), 0).isEmpty()) return;
  // An extension is out, or one timed out: no form for another.
  if (!sendGuard()->ready()) return;
  openExtendDialog(index.row());
}

// Builds a dialog for one row and returns at once, since it is opened with show(). The click
// handler therefore runs long after this function has ended, and the dialog deletes itself on
// closing. Only for ReserveResults with a model; onCellCliecked checks both.
void CHistoryTradeView::openExtendDialog(int row) {
  ComDataModel* grid = m_pModel->getGridModel();
  // Cells are addressed by column number here, in the labels below and in the click handler, so
  // moving a column in the model means changing these numbers. The texts are copies and stay as
  // shown if the row changes.
  const QString code = grid->getData(row, 4), name = grid->getData(row, 5), sno = grid->getData(row, 2);
  auto* dialog = new CCommonDlg(this);
  dialog->setObjectName(QStringLiteral("reserveExtendDlg"));
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(trView("预约展期申请"));
  dialog->resize(350, 350);
  auto* content = new QWidget(dialog);
  auto* layout = new QVBoxLayout(content);
  layout->setSpacing(5);
  // The first stretch belongs to the label, number i + 1 to control i, and a missing one counts as
  // 1. {2, 1, 1} gives the label about half the width and each of two values a quarter.
  auto addRow = [&](const QString& label, QList<QWidget*> controls, QList<int> stretches) {
    auto* line = new QHBoxLayout();
    line->addWidget(rightLabel(label, content), stretches.value(0, 1));
    for (int i = 0; i < controls.size(); ++i) line->addWidget(controls[i], stretches.value(i + 1, 1));
    layout->addLayout(line);
  };
  addRow(trView("证券代码："), {new QLabel(code, content), new QLabel(name, content)}, {2, 1, 1});
  addRow(trView("流水号："), {new QLabel(sno, content)}, {1, 1});
  addRow(trView("起始日："), {new QLabel(grid->getData(row, 9), content)}, {1, 1});
  addRow(trView("原到期日："), {new QLabel(grid->getData(row, 11), content)}, {1, 1});
  auto* days = new QComboBox(content);
  days->setObjectName(QStringLiteral("daysCmb"));
  // Terms outside the list can be typed, such as 21, so the text may be anything; the click
  // handler has to parse it.
  days->setEditable(true);
  days->addItems({"3", "7", "14", "28", "182"});
  addRow(trView("展期期限："), {days}, {1, 1});
  auto* usedRate = new QDoubleSpinBox(content);
  usedRate->setObjectName(QStringLiteral("usedRateSpin"));
  // With Qt's defaults the box runs from 0.00 to 99.99 with two decimals, so this is the smallest
  // step it can show.
  usedRate->setSingleStep(0.01);
  addRow(trView("申请融券费率%："), {usedRate}, {1, 1});
  auto* unusedRate = new QDoubleSpinBox(content);
  unusedRate->setObjectName(QStringLiteral("unusedRateSpin"));
  unusedRate->setSingleStep(0.01);
  addRow(trView("申请管理费率%："), {unusedRate}, {1, 1});
  auto* qty = new QSpinBox(content);
  qty->setObjectName(QStringLiteral("qtySpin"));
  // Without this the box would stop at 99, Qt's default maximum.
  qty->setMaximum(999999999);
  addRow(trView("需求数量："), {qty}, {1, 1});
  layout->addStretch(1);
  auto* extend = new QPushButton(trView("展期"), content);
  extend->setObjectName(QStringLiteral("extendBtn"));
  extend->setFixedWidth(80);
  layout->addWidget(extend, 0, Qt::AlignHCenter);
  // Locked with the page's other sends: it looks and acts so.
  sendGuard()->addButton(extend);
  dialog->setCentralWidget(content);
  // The row may be replaced while the dialog is open: the date is read at
  // the click, the serial number is the one shown.
  QPointer<CommonDateQueryModel> model(m_pModel);
  // Captures by value, because the locals are gone by the time of the click. The guard is asked
  // again, as another send may have started while the dialog was open, and the QPointer tells
  // whether the model still exists.
  connect(extend, &QPushButton::clicked, dialog, [=] {
    if (!model || !sendGuard()->ready()) return;
    const QString date = model->getGridModel()->getData(row, 1);
    // Every value the application sends is checked, then named in the question.
    bool daysRead = false;
    // The tests run in order and the first failure is the one shown, so days and quantity both at
    // 0 report the days. toInt gives 0 for text it cannot read or that overflows, such as 7a, and
    // that fails too.
    const QString error = days->currentText().toInt(&daysRead) <= 0 || !daysRead ? trView("请输入正确的展期期限!")
                          : qty->value() <= 0                                  ? trView("请输入正确的需求数量!")
                                                                               : QString();
    if (!error.isEmpty()) {
      CZoDialog::information(trView("提示"), error, QCoreApplication::translate("CZoDialog", "确定"), dialog);
      return;
    }
    // Each arg belongs to the string right before it, not to the sum. In %2% the last sign is a
    // literal percent: a rate of 8.35 reads 8.35%. The four values are filled in by one call, so a
    // marker inside a value is not replaced again.
    const QString question = trView("是否展期预约流水号为 [%1] 的锁券？").arg(sno) +
                             trView("\n展期期限：%1天\n申请融券费率：%2%\n申请管理费率：%3%\n需求数量：%4")
                                 .arg(days->currentText(), usedRate->text(), unusedRate->text(), qty->text());
    // On 取消 nothing is sent and the dialog stays open with its entries.
    if (!CZoDialog::question(trView("委托确认"), trView("锁券展期"), question, 1,
                             QCoreApplication::translate("CZoDialog", "确定"),
                             QCoreApplication::translate("CZoDialog", "取消")))
      return;
    // The texts sent are read from the same controls the question quoted. The cast holds because
    // this dialog opens on ReserveResults pages alone.
    static_cast<CQueryReserveResultModel*>(model.data())
        ->sendExtendReq(sno, date, days->currentText(), usedRate->text(), unusedRate->text(), qty->text());
  });
  dialog->show();
}

QMap<QString, QString> CHistoryTradeView::exportParameters() const {
  QMap<QString, QString> map;
  map["custid"] = creditquery::custId(m_pSession);
  map["fundid"] = creditquery::creditFundId(m_pSession);
  // The common keys are entered as empty strings, so they are present in the map for each kind.
  // That includes strdate and enddate: the dates chosen on the page do not enter the export.
  for (const char* key : {"qryflag", "count", "poststr", "market", "secuid", "stkcode", "bankcode", "strdate", "enddate"})
    map[QLatin1String(key)] = QString();
  map["title"] = m_strTitle;
  map["columns"] = m_pModel ? m_pModel->getAllColumns().join(QLatin1Char(',')) : QString();
  map["server_columns"] = m_pModel ? m_pModel->getAllServerColumns().join(QLatin1Char(',')) : QString();
  // The four kinds with a function number are the ones whose export button the constructor shows.
  // The others get an empty funcid.
  switch (m_nKind) {
    case Trades: map["funcid"] = QStringLiteral("411513"); break;
    case Statement:
      map["digestid"] = QString();
      map["printflag"] = QStringLiteral("0");
      map["funcid"] = QStringLiteral("411521");
      break;
    case Orders:
      map["ordersno"] = QString();
      map["funcid"] = QStringLiteral("411511");
      break;
    case Deliveries:
      map["bizdate"] = QString();
      map["sno"] = QString();
      map["printflag"] = QStringLiteral("0");
      map["funcid"] = QStringLiteral("411520");
      break;
    default: map["funcid"] = QString(); break;
  }
  return map;
}

void CHistoryTradeView::onExportClicked() { ExportWorker::Export(m_pTrade, exportParameters(), this); }

namespace {

// The constant exists for the call that initialises it: it runs during static initialisation, so
// the page can be created by its name without other code mentioning the class.
const bool registered = credit::registerPageMaker(
    "CHistoryTradeView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow& row) {
      auto* page = new CHistoryTradeView(trade, params, credit::pageArguments(row).value(QStringLiteral("title")),
                                         credit::pageFlag(row, QStringLiteral("panel")));
      // The page frees itself when closed, so a pointer to it must not be used after that.
      page->setAttribute(Qt::WA_DeleteOnClose);
      if (row.after == credit::PageRow::After::WindowTitle) page->setWindowTitle(credit::pageTitle(row));
      return page;
    });

}  // namespace
