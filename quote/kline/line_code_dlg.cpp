/*
 * Shows a list of codes found by their drawn lines in two tables, one with all entries and one
 * with those on the watch list, and opens the chart of a double-clicked entry. setCodeList stores
 * the entries and rebuilds both tables, while setDrawLine only stores the lines. A double click in
 * either table leads to an index into the code list; ShowDrawline then replaces that stock's lines
 * in the live configuration and asks the screen group over the bus to switch its view.
 */
#include "quote/kline/line_code_dlg.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstring>

#include "bus/endpoint.h"
#include "quote/facade/chart_records.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/pinyin.h"
#include "quote/services/price_helpers.h"

namespace {

// The layouts create the dialog by class name.
const bool registered = Orvex::COrvexGlobal::registerDialog<Orvex::CLineCodeDlg>();

// An entry's info packs several values: the quotient is the period and the ten-thousands digit the
// candle type. 4010000 means period 4 and candle 1.
constexpr quint32 kPeriodFactor = 1000000;
// The largest info whose period is still 12; from 13000000 on the period column stays empty.
constexpr quint32 kLastPeriodInfo = 12999999;
constexpr int kPointsKind = 25;  // the point fan carries ten more points
constexpr int kCodeChars = 32;

QTableWidget* newTable(QWidget* parent, const char* name) {
  auto* table = new QTableWidget(parent);
  table->setObjectName(QString::fromLatin1(name));
  return table;
}

// Compares up to the terminating zero or 32 characters, so a code that fills its field needs no
// terminator.
bool sameCode(const char* a, const char* b) { return std::strncmp(a, b, kCodeChars) == 0; }

}  // namespace

void Ui_CLineCodeDlg::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("CLineCodeDlg"));
  dialog->resize(481, 503);
  verticalLayout = new QVBoxLayout(dialog);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  tabWidget = new QTabWidget(dialog);
  tabWidget->setObjectName(QStringLiteral("tabWidget"));
  tab = new QWidget();
  tab->setObjectName(QStringLiteral("tab"));
  tabLayout = new QVBoxLayout(tab);
  tabLayout->setContentsMargins(0, 0, 0, 0);
  tableWidget = newTable(tab, "tableWidget");
  tabLayout->addWidget(tableWidget);
  // Added without a title; retranslateUi sets the titles by index, so the order of the two tabs
  // must match it.
  tabWidget->addTab(tab, QString());
  tab2 = new QWidget();
  tab2->setObjectName(QStringLiteral("tab2"));
  tab2Layout = new QVBoxLayout(tab2);
  tab2Layout->setContentsMargins(0, 0, 0, 0);
  tableWidget2 = newTable(tab2, "tableWidget2");
  tab2Layout->addWidget(tableWidget2);
  tabWidget->addTab(tab2, QString());
  verticalLayout->addWidget(tabWidget);
  retranslateUi(dialog);
  // The watch list tab is in front when the dialog opens.
  tabWidget->setCurrentIndex(1);
}

void Ui_CLineCodeDlg::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(QCoreApplication::translate("CLineCodeDlg", "画线结果"));
  tabWidget->setTabText(0, QCoreApplication::translate("CLineCodeDlg", "全部"));
  tabWidget->setTabText(1, QCoreApplication::translate("CLineCodeDlg", "自选"));
}

namespace Orvex {

CLineCodeDlg::CLineCodeDlg(QByteArray screenGroup, QByteArray msgGroup, QWidget* parent)
    : CLineCodeDlg(COrvexGlobal::Instance(), std::move(screenGroup), std::move(msgGroup), parent) {}

CLineCodeDlg::CLineCodeDlg(COrvexGlobal& context, QByteArray screenGroup, QByteArray msgGroup, QWidget* parent)
    : QDialog(parent), context_(context), screenGroup_(std::move(screenGroup)), msgGroup_(std::move(msgGroup)) {
  (void)registered;
  ui_.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  const QStringList headers{tr("编号"), tr("品种代码"), tr("品种名称"), tr("分组"), tr("周期"), tr("阴阳")};
  // Both tables get the same columns because fillRow writes to either.
  for (QTableWidget* table : {ui_.tableWidget, ui_.tableWidget2}) {
    table->setColumnCount(kColumns);
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setDefaultSectionSize(70);
    // Keeps the header from reacting to clicks. The rows of the first table must stay in list
    // order, as the row number is used as the index.
    table->horizontalHeader()->setSectionsClickable(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  // Each table has its own handler, since a row of the first is the index itself while a row of
  // the second must be mapped.
  connect(ui_.tableWidget, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { OnItemDoubleClicked(row, column); });
  connect(ui_.tableWidget2, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { OnItemDoubleClicked2(row, column); });
}

CLineCodeDlg::~CLineCodeDlg() = default;

QTableWidget* CLineCodeDlg::allTable() const { return ui_.tableWidget; }
QTableWidget* CLineCodeDlg::watchTable() const { return ui_.tableWidget2; }
QTabWidget* CLineCodeDlg::tabs() const { return ui_.tabWidget; }

void CLineCodeDlg::setCodeList(std::vector<LineCodeInfo> list) {
  codeList_ = std::move(list);
  RefreshCodeList();
}

// Refreshes nothing, because the lines are read only on a double click; it may be called before or
// after setCodeList.
void CLineCodeDlg::setDrawLine(std::vector<DRAWLINEEX> lines) { lines_ = std::move(lines); }

void CLineCodeDlg::ParseCodeList(QByteArray) {}

// The first column reads "stock-occurrence", with stocks numbered by first appearance: the keys A,
// B, A give 1-1, 2-1 and 1-2. The caller must pass the same list for all rows of one table and an
// empty one for the next table.
void CLineCodeDlg::fillRow(QTableWidget* table, int row, int index, std::vector<std::pair<qint64, int>>& seen) {
  const LineCodeInfo& entry = codeList_[size_t(index)];
  int number = 0;
  int count = 1;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (seen[i].first == entry.key) {
      number = int(i) + 1;
      count = ++seen[i].second;
      break;
    }
  }
  if (number == 0) {
    seen.emplace_back(entry.key, 1);
    number = int(seen.size());
  }
  tagCodeWithMultiNames stock;
  // An unknown stock keeps its row and only lacks the name.
  const QString name = context_.quoteLink().GetStock(entry.key, stock) ? GetStockNameByLocale(stock, QLocale())
                                                                          : QString();
  QString period;
  if (entry.info <= kLastPeriodInfo)
    period = context_.config().getPeriodString(Period(entry.info / kPeriodFactor));
  QString candle;
  switch ((entry.info / 10000) % 10) {
    case 1:
      candle = tr("阳线");
      break;
    case 2:
      candle = tr("阴线");
      break;
    default:
      break;
  }
  // The order must follow the header labels set in the constructor.
  const QString texts[kColumns] = {QStringLiteral("%1-%2").arg(number).arg(count),
                                   QString::fromLatin1(entry.code, int(qstrnlen(entry.code, sizeof entry.code))),
                                   name,
                                   QString::number(entry.info),
                                   period,
                                   candle};
  // The table takes ownership of the items and deletes them when its contents are cleared.
  for (int c = 0; c < kColumns; ++c)
    table->setItem(row, c, new QTableWidgetItem(texts[c]));
}

void CLineCodeDlg::RefreshCodeList() {
  QTableWidget* all = ui_.tableWidget;
  all->clearContents();
  all->setRowCount(int(codeList_.size()));
  std::vector<std::pair<qint64, int>> seen;
  for (int i = 0; i < int(codeList_.size()); ++i)
    fillRow(all, i, i, seen);

  QTableWidget* watch = ui_.tableWidget2;
  watch->clearContents();
  watch->setRowCount(0);
  // Numbering starts again, so the watch table counts only its own rows.
  seen.clear();
  for (int i = 0; i < int(codeList_.size()); ++i) {
    if (!context_.quoteLink().IsInZXG(codeList_[size_t(i)].key, -1))
      continue;
    // The number of matches is not known beforehand, so the table grows by one row per match.
    const int row = watch->rowCount();
    watch->setRowCount(row + 1);
    fillRow(watch, row, i, seen);
    // Remembers the position in the code list: if only the third entry is on the watch list, row 0
    // stores 2.
    watch->item(row, 0)->setData(Qt::UserRole, i);
  }
}

void CLineCodeDlg::OnItemDoubleClicked(int row, int) { ShowDrawline(row); }

void CLineCodeDlg::OnItemDoubleClicked2(int row, int) {
  QTableWidgetItem* first = ui_.tableWidget2->item(row, 0);
  // A cell without an item has no stored index, and the click is ignored.
  if (first)
    ShowDrawline(first->data(Qt::UserRole).toInt());
}

// Replaces the lines of one stock in the live list and then requests the view switch. The stock's
// present lines go whatever their kind or period, even if no received line takes their place.
void CLineCodeDlg::ShowDrawline(int index) {
  if (index < 0 || index >= int(codeList_.size()))
    return;
  const LineCodeInfo& entry = codeList_[size_t(index)];
  QVector<DRAWLINE>& live = context_.config().getAllDrawLineData();
  // Iterates over a copy because removing from the live vector would invalidate the loop. Each
  // visit removes one equal record, so duplicates disappear too.
  const QVector<DRAWLINE> copy = live;
  for (const DRAWLINE& line : copy) {
    if (sameCode(line.Code, entry.code) && line.SetCode == entry.market)
      live.removeOne(line);
  }
  for (const DRAWLINEEX& in : lines_) {
    // Key, market and code must all match; the received list can hold lines of several stocks.
    if (in.key != entry.key || in.market != entry.market || !sameCode(in.code, entry.code))
      continue;
    DRAWLINE line = newDrawLine();
    line.SetCode = in.market;
    std::memcpy(line.Code, in.code, sizeof line.Code);
    std::memcpy(line.acCode, in.acCode, sizeof line.acCode);
    // memcpy takes the bytes as they are, so the terminator is forced here.
    line.acCode[sizeof line.acCode - 1] = 0;
    line.nWay = in.kind;
    line.nPeriod = in.period;
    line.TimeS = in.timeS;
    line.TimeE = in.timeE;
    line.color = in.color;
    line.fPriceS = Round(in.priceS, 2);
    line.fPriceE = Round(in.priceE, 2);
    line.fRatio = Round(in.ratio, 2);
    // Only this kind has the ten extra points, and their prices are copied without the rounding
    // applied above.
    if (in.kind == kPointsKind) {
      for (int i = 0; i < 10; ++i) {
        line.TimeR[i] = in.timeR[i];
        line.fPriceR[i] = in.priceR[i];
      }
    }
    live.append(line);
  }
  tagCodeWithMultiNames stock;
  context_.quoteLink().GetStock(entry.key, stock);
  // param2 is the period taken from the entry, so info 4010000 sends 4.
  const QJsonObject message{{QStringLiteral("type"), 2},
                            {QStringLiteral("param1"), 300},
                            {QStringLiteral("param2"), int(entry.info / kPeriodFactor)},
                            {QStringLiteral("attrs"), QJsonArray{BuildPanelAttibute(6001, BuildStock(stock))}}};
  // Sent after the list has been updated. Without an endpoint the lines are still replaced, but no
  // view is switched.
  if (LocalCommunication::EndPoint* bus = context_.endpoint())
    bus->sendMessage(screenGroup_, "SwitchView", QJsonDocument(message).toJson(QJsonDocument::Compact));
}

}  // namespace Orvex
