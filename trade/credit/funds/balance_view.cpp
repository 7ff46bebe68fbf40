/*
 * Turns one balance-sheet answer into the texts of four tables. Constant arrays pair each row's
 * label with an answer field, and both setLabels and fillRows walk them, so a row's place in its
 * array is its row in the table. The first query leaves from initHeaders and later ones from
 * RefreshFormInfo; the response handler gives the records to showRecord, which writes the plain
 * rows and then the computed ones. The caption shows how the query stands, so it has to exist
 * before the first query is sent.
 */
#include "trade/credit/funds/balance_view.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

#include "trade/credit/common/credit_caption.h"
#include "trade/credit/common/credit_global.h"
#include "trade/credit/common/credit_numbers.h"
#include "trade/credit/common/page_makers.h"
#include "trade/credit/common/zo_dialog.h"
#include "trade/shell/translator.h"

namespace {

// One row of a table: its label and the answer field it shows ("" for an
// empty row or a computed one).
struct SheetRow {
  // Untranslated source text; setLabels translates it when a page is built, not when the library
  // loads.
  const char* label;
  // Never null: fillRows reads the first character to tell a row without a field.
  const char* field;
};

// Row 16 is the blank line that sets the total in row 17 apart. A row added in the middle moves
// those after it, which is harmless here because showRecord addresses no row of this table by
// number.
const SheetRow kBalanceRows[] = {
    {QT_TRANSLATE_NOOP("BalanceView", "资金余额"), "fundbal"},
    {QT_TRANSLATE_NOOP("BalanceView", "资金可用数"), "fundavl"},
    {QT_TRANSLATE_NOOP("BalanceView", "资金可用冻结数"), "fundavlfrz"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券卖出资金余额"), "dsaleamtbal"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券卖出资金冻结数"), "dsaleamtfrz"},
    {QT_TRANSLATE_NOOP("BalanceView", "担保证券市值"), "gagemktavl"},
    {QT_TRANSLATE_NOOP("BalanceView", "买券还券使用成交"), "creditbuy"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券卖出成交"), "creditsale"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券卖出及买券还券差额"), "creditbuysale"},
    {QT_TRANSLATE_NOOP("BalanceView", "当日累积释放（毛）"), "releseamtunfrz"},
    {QT_TRANSLATE_NOOP("BalanceView", "当日累积释放（息费偿还部分）"), "creditamt"},
    {QT_TRANSLATE_NOOP("BalanceView", "使用融券卖出资金购买货基的昨日存量"), "hbjjbal"},
    {QT_TRANSLATE_NOOP("BalanceView", "使用融券卖出资金当日买入货基冻结"), "hbjjbuy"},
    {QT_TRANSLATE_NOOP("BalanceView", "专用资金货基当日退还"), "hbjjsale"},
    {QT_TRANSLATE_NOOP("BalanceView", "专用资金货基累计占用"), "hbjjamt"},
    {QT_TRANSLATE_NOOP("BalanceView", "专用资金货基剩余占用"), "hbjjremainamt"},
    {"", ""},
    {QT_TRANSLATE_NOOP("BalanceView", "资产合计"), "asset"},
};

// The last row shows the answer's own total, not a sum of the rows above. showRecord reads the
// same field again for the total debt and the net asset.
const SheetRow kMarginRows[] = {
    {QT_TRANSLATE_NOOP("BalanceView", "应付融资款"), "fdealavl"},
    {QT_TRANSLATE_NOOP("BalanceView", "融资息费"), "fundfee"},
    {QT_TRANSLATE_NOOP("BalanceView", "融资逾期息费"), "fundoverduefee"},
    {QT_TRANSLATE_NOOP("BalanceView", "融资逾期罚息"), "fundpunifee"},
    {QT_TRANSLATE_NOOP("BalanceView", "融资管理费"), "fundmanagefee"},
    {QT_TRANSLATE_NOOP("BalanceView", "合计"), "ftotaldebts"},
};

// Row 8 is computed: the total debt.
const SheetRow kShortSellRows[] = {
    {QT_TRANSLATE_NOOP("BalanceView", "应付融券市值"), "dealfmktavl"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券息费"), "stkfee"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券逾期息费"), "stkoverduefee"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券逾期罚息"), "stkpunifee"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券管理费"), "stkmanagefee"},
    {QT_TRANSLATE_NOOP("BalanceView", "合计"), "dtotaldebts"},
    {"", ""},
    {"", ""},
    {QT_TRANSLATE_NOOP("BalanceView", "总负债合计"), ""},
};

// Rows 0 and 17 are computed: the maintenance ratio and the net asset.
const SheetRow kAvailableRows[] = {
    {QT_TRANSLATE_NOOP("BalanceView", "维持担保比例"), ""},
    {QT_TRANSLATE_NOOP("BalanceView", "可取资产"), "funddraw"},
    {QT_TRANSLATE_NOOP("BalanceView", "补仓金额"), "fillamt"},
    {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""},
    {QT_TRANSLATE_NOOP("BalanceView", "授信额度"), "creditbal"},
    {QT_TRANSLATE_NOOP("BalanceView", "授信可用额度"), "creditavl"},
    {QT_TRANSLATE_NOOP("BalanceView", "融资授信额度"), "fcreditbal"},
    {QT_TRANSLATE_NOOP("BalanceView", "融资可用额度"), "fcreditavl"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券授信额度"), "dcreditbal"},
    {QT_TRANSLATE_NOOP("BalanceView", "融券可用额度"), "dcreditavl"},
    {"", ""}, {"", ""},
    {QT_TRANSLATE_NOOP("BalanceView", "净资产"), ""},
};

template <size_t N>
void setLabels(QTableWidget* table, const SheetRow (&rows)[N]) {
  // Rows and column must exist before any cell is written, because QTableWidget does not place an
  // item outside its range.
  table->setColumnCount(1);
  table->setRowCount(int(N));
  QStringList labels;
  for (const SheetRow& row : rows)
    labels << (*row.label ? BalanceView::tr(row.label) : QString());
  // A blank row gets an empty header text too; without a header item Qt would show the row number
  // there.
  table->setVerticalHeaderLabels(labels);
}

// Writes every row that names a field (kMissing where the answer does not
// carry it, or where there is no answer: rsp null); empty rows stay empty.
template <size_t N>
void fillRows(QTableWidget* table, const SheetRow (&rows)[N], const QelmTrade::IResponse* rsp, int record) {
  // A row falls into one of three cases: it names a field, it is blank, or it has a label alone.
  for (size_t r = 0; r < N; ++r) {
    const char* field = rows[r].field;
    QString text;
    if (*field) {
      text = rsp ? credit::shownAmount(rsp, record, field) : credit::kMissing;
    } else if (!*rows[r].label) {
      // Blank rows get an item without text, so the search for missing figures in showRecord
      // passes them over.
      text = QString();
    } else {
      // A label without a field marks a computed row, such as row 8 of kShortSellRows. It is left
      // as it is here, so showRecord has to write it on each pass, or an old figure would stay.
      continue;
    }
    BalanceView::setTableData(table, int(r), text);
  }
}

// The tables are for display alone: being disabled, they take no selection, focus or typing. The
// parent owns the table.
QTableWidget* sheetTable(QWidget* parent, const char* name, const char* style, QSize minimum) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QLatin1String(name));
  table->setMinimumSize(minimum);
  table->setStyleSheet(QLatin1String(style));
  table->setEnabled(false);
  table->setAutoScroll(false);
  return table;
}

// The texts passed in hold one character a line, so the narrow label reads from top to bottom
// beside its table.
QLabel* debtLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setFixedWidth(50);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// The initializer runs while the library's static objects are set up and files the maker under the
// page's name. The value itself is not used; the constant exists to make the call happen.
const bool registered = credit::registerPageMaker(
    "BalanceView", [](QelmTrade::ITrade* trade, const QString& params, const credit::PageRow&) {
      return new BalanceView(trade, params);
    });

}  // namespace

// Builds the widgets without labels or data; initWidget and initHeaders rely on every pointer set
// here.
void Ui_BalanceView::setupUi(QWidget* page) {
  page->setObjectName(QStringLiteral("BalanceView"));
  page->resize(1171, 664);
  page->setFont(CreditGlobal::cjkFont(11));
  verticalLayout = new QVBoxLayout(page);
  scrollArea = new QScrollArea(page);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The contents follow the width of the view until the tables' minimum sizes are reached; from
  // there on the area scrolls.
  scrollArea->setWidgetResizable(true);
  // Made without a parent because setWidget below hands it to the scroll area, which then owns it
  // and the tables in it.
  scrollAreaWidgetContents = new QWidget();
  scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
  scrollAreaWidgetContents->setMaximumHeight(1000);
  horizontalLayout = new QHBoxLayout(scrollAreaWidgetContents);
  horizontalLayout->setSpacing(6);

  // The four tables side by side fit the page docked at 1280 pixels.
  balanceTable = sheetTable(scrollAreaWidgetContents, "balanceTable", "font: 14px;", QSize(380, 690));
  balanceTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  balanceTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  horizontalLayout->addWidget(balanceTable);

  debtLayout = new QVBoxLayout();
  debtLayout->setSpacing(0);
  auto* marginRow = new QHBoxLayout();
  marginDebtLbl = debtLabel(scrollAreaWidgetContents, "marginDebtLbl", BalanceView::tr("融\n资\n负\n债"));
  marginDebtLbl->setStyleSheet(QStringLiteral("font-size:14px;"));
  marginBalanceTable =
      sheetTable(scrollAreaWidgetContents, "marginBalanceTable", "font-size:14px;", QSize(230, 270));
  marginBalanceTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  marginRow->addWidget(marginDebtLbl);
  marginRow->addWidget(marginBalanceTable);
  auto* shortRow = new QHBoxLayout();
  shortSellDebtLbl = debtLabel(scrollAreaWidgetContents, "shortSellDebtLbl", BalanceView::tr("融\n券\n负\n债"));
  shortSellBalanceTable =
      sheetTable(scrollAreaWidgetContents, "shortSellBalanceTable", "font: 14px;", QSize(230, 270));
  shortSellBalanceTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  shortRow->addWidget(shortSellDebtLbl);
  shortRow->addWidget(shortSellBalanceTable);
  // Spare height is shared 6 to 8, as the lending table has nine rows against the six of the
  // financing table.
  debtLayout->addLayout(marginRow, 6);
  debtLayout->addLayout(shortRow, 8);
  debtLayout->addStretch(1);
  horizontalLayout->addLayout(debtLayout);

  availableTable = sheetTable(scrollAreaWidgetContents, "availableTable", "font: 14px;", QSize(230, 300));
  availableTable->setMaximumHeight(10000);
  availableTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  horizontalLayout->addWidget(availableTable);

  scrollArea->setWidget(scrollAreaWidgetContents);
  verticalLayout->addWidget(scrollArea);
}

BalanceView::BalanceView(QelmTrade::ITrade* trade, QString params, QWidget* parent)
    : CCreditPage(trade, params, parent) {
  // The order matters: initWidget fills the widgets setupUi made, and the refresh callback uses
  // the caption initWidget made.
  ui.setupUi(this);
  initWidget();
  followAccountMoves([this] { RefreshFormInfo(); });
}

BalanceView::~BalanceView() = default;

// Puts the caption above the scroll area, then prepares the tables. The caption comes first
// because initHeaders ends by sending a query, and sendQueryBalanceSheetReq writes the query's
// state to it.
void BalanceView::initWidget() {
  m_pCaption = new CCreditCaption(this, true);
  m_pCaption->setTitle(tr("信用-资产负债表"));
  QPushButton* refresh = m_pCaption->addRefreshBtn();
  connect(refresh, &QPushButton::clicked, this, [this] { RefreshFormInfo(); });
  ui.verticalLayout->insertWidget(0, m_pCaption);
  ui.verticalLayout->setContentsMargins(0, 0, 0, 0);
  ui.verticalLayout->setSpacing(0);
  initHeaders();
  for (QTableWidget* table : {ui.balanceTable, ui.marginBalanceTable, ui.shortSellBalanceTable, ui.availableTable}) {
    // With one stretched column the figures take all the width the row labels leave.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Rows keep 30 pixels whatever the font: nine lending rows make 270, the minimum height that
    // table was given, and the 18 fund rows make 540 of at least 690.
    table->verticalHeader()->setDefaultSectionSize(30);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  }
  ui.availableTable->stackUnder(ui.balanceTable);
}

// Gives the tables their rows before the query goes out, so that an answer finds the cells it
// writes to. Calling this again would also send another query.
void BalanceView::initHeaders() {
  setLabels(ui.balanceTable, kBalanceRows);
  setLabels(ui.marginBalanceTable, kMarginRows);
  setLabels(ui.shortSellBalanceTable, kShortSellRows);
  setLabels(ui.availableTable, kAvailableRows);
  for (QTableWidget* table : {ui.balanceTable, ui.marginBalanceTable, ui.shortSellBalanceTable, ui.availableTable}) {
    table->horizontalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setMouseTracking(false);
    table->verticalHeader()->setHighlightSections(false);
  }
  ui.balanceTable->verticalHeader()->setEnabled(false);
  ui.availableTable->setColumnWidth(0, 200);
  sendQueryBalanceSheetReq();
}

// The old figures stay in view while the new query runs; only the caption changes at once.
void BalanceView::RefreshFormInfo() {
  m_pCaption->setQueryCounts(-2, QString());
  sendQueryBalanceSheetReq();
}

// Sends one query for the session's credit account in RMB. Without a trader, a session or a
// prepared request it returns quietly and leaves the tables as they are.
void BalanceView::sendQueryBalanceSheetReq() {
  if (!m_pTrade || !m_pSession) return;
  QelmTrade::IRequest* request = m_pSession->PrepareRequest(CreditGlobal::RTSFuncID::QueryBalanceSheet, 2);
  if (!request) return;
  const QelmTrade::UserInfo* info = m_pSession->GetUserInfo();
  // A copy, so the text behind c_str() lasts through SetParam and the log line below. Without user
  // info the account is sent empty.
  const std::string fundid = info ? info->credit_fundid : std::string();
  request->SetParam(CreditGlobal::RTSKeyField::FUNDID, fundid.c_str(), false);
  request->SetParam(CreditGlobal::RTSKeyField::MONEYTYPE, CreditGlobal::CurrencyType::RMB, false);
  // Connected before the request is sent, so an answer that comes quickly still finds its handler.
  // With this page as receiver, the connection ends when the page is destroyed.
  connect(request, &QelmTrade::IRequest::OnResponse, this, &BalanceView::handleQueryBalanceSheetResp);
  // The request belongs to the trader from here on.
  if (m_pTrade->RequestAsyn(request) < 1) {
    // Not asked: no figures, and the caption says so rather than querying.
    showRecord(nullptr, 0);
    m_pCaption->setQueryCounts(-3, QCoreApplication::translate("CZoDialog", "请求失败!"));
    CZoDialog::requestError();
    return;
  }
  m_pCaption->setQueryCounts(-2, QString());
  qInfo("sendQueryBalanceSheetReq fundid %s", fundid.c_str());
}

// A null answer changes nothing. Otherwise the cells are blanked first where there is nothing to
// show, and the caption then gets either the failure or the record count.
void BalanceView::handleQueryBalanceSheetResp(const QelmTrade::IResponse* rsp) {
  if (!rsp) return;
  // A failed or empty answer tells nothing of the sheet: no old figures
  // stay beside it.
  if (!rsp->success() || rsp->GetArraySize() <= 0) showRecord(nullptr, 0);
  // The error text is read only on failure. A successful answer with no records goes on and ends
  // with a count of 0 beside the missing figures.
  if (!rsp->success()) {
    // This one code gets a caption state of its own, without a text; other failures show the
    // answer's message.
    if (rsp->errorcode() == -9999) {
      m_pCaption->setQueryCounts(-1, QString());
    } else {
      const char* msg = rsp->errmsg();
      // A null message becomes an empty text, because the formatter is given a QString built from
      // it.
      m_pCaption->setQueryCounts(-3, CTranslator::format(QString::fromUtf8(msg ? msg : "")));
    }
    return;
  }
  // An answer that is no array counts as 0 records. Each record writes the same cells, so of two
  // records the figures of the second remain.
  const int records = rsp->is_array() ? rsp->GetArraySize() : 0;
  for (int i = 0; i < records; ++i) showRecord(rsp, i);
  // The figures came: the caption counts the records, as every list's does.
  m_pCaption->setQueryCounts(std::max(records, 0), QString());
}

// Rewrites the cells of all four tables for one record. The plain rows come first and the computed
// ones next, so that the closing search for missing figures sees this record's texts only.
void BalanceView::showRecord(const QelmTrade::IResponse* rsp, int record) {
  fillRows(ui.balanceTable, kBalanceRows, rsp, record);
  fillRows(ui.marginBalanceTable, kMarginRows, rsp, record);
  fillRows(ui.shortSellBalanceTable, kShortSellRows, rsp, record);
  fillRows(ui.availableTable, kAvailableRows, rsp, record);
  // The computed rows need every figure they are made of.
  using credit::Amount;
  const std::optional<Amount> asset = credit::answerNumber(rsp, record, "asset");
  const std::optional<Amount> financing = credit::answerNumber(rsp, record, "ftotaldebts");
  const std::optional<Amount> lending = credit::answerNumber(rsp, record, "dtotaldebts");
  const std::optional<Amount> rate = credit::answerNumber(rsp, record, "marginrate");
  // Both debts or neither: one known debt alone would pass for the total.
  const bool debts = financing && lending;
  // Debts of 300 and 200 show as 500.00. The 8 is the place of the last row in kShortSellRows and
  // has to move with it.
  setTableData(ui.shortSellBalanceTable, 8,
               credit::amountText(debts ? std::optional<Amount>(*financing + *lending) : std::nullopt, 2));
  // The answer carries a ratio, so 1.5 shows as 150.00%. A missing one stays plain kMissing
  // without the percent sign, which also lets the search below find it.
  setTableData(ui.availableTable, 0,
               rate ? credit::amountText(*rate * Amount::ofInteger(100), 2) + QLatin1Char('%') : credit::kMissing);
  // An asset of 1000 with debts of 300 and 200 shows 500.00; a net asset below zero is shown as it
  // is. Row 17 is the last entry of kAvailableRows.
  setTableData(ui.availableTable, 17,
               credit::amountText(asset && debts ? std::optional<Amount>(*asset - *financing - *lending)
                                                 : std::nullopt,
                                  2));
  // Compares the shown texts rather than the answer, so plain and computed rows are covered alike.
  // The log gets the labels of the rows concerned.
  QStringList missing;
  for (QTableWidget* table : {ui.balanceTable, ui.marginBalanceTable, ui.shortSellBalanceTable, ui.availableTable})
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 0) && table->item(r, 0)->text() == credit::kMissing)
        missing << (table->verticalHeaderItem(r) ? table->verticalHeaderItem(r)->text() : QString());
  // Which rows, never the figures.
  qInfo("balance sheet: %d figures missing: %s", int(missing.size()), qUtf8Printable(missing.join(QLatin1Char(','))));
}

void BalanceView::setTableData(QTableWidget* table, int row, QString text) {
  if (!table) return;
  // The table owns the item and deletes the one it replaces, so repeated answers do not pile up
  // items.
  table->setItem(row, 0, new QTableWidgetItem(text));
}
