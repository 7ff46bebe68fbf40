// CDownloadDlg: construction, categories, the stock list and the inputs.
#include "quote/picking/download_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVariant>

#include <algorithm>

#include "common/dialogs/message_box.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/config.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/quote_time.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

// Lets the user assemble a list of securities, a date range and the kinds of data to download.
// stocks_ holds the list and the table mirrors it row for row, so code that changes stocks_ also
// has to bring the table in line. A category, the stock chooser or DoConditionSelect supplies the
// stocks, and updateInputs locks or frees the inputs according to downloading_. DoConditionSelect
// sets conditionMode_ first, which silences the category handler, and then starts the download
// itself.
const bool registered = COrvexGlobal::registerDialog<CDownloadDlg>();

// Used when the configuration holds no last download date or one that is not a real date.
constexpr int kDefaultStartDate = 20181231;
// The Shanghai and Shenzhen A shares: kinds 1 and 104.
const StockCodeType kAShares{{2, uint64_t(1) << 40, 0}};

// Splits the decimal digits: 20181231 / 10000 is 2018, 201812 % 100 is 12 and 20181231 % 100 is
// 31. Impossible digits give an invalid QDate, which setUpDates tests for.
QDate dateOf(int yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }

}  // namespace

CDownloadDlg::CDownloadDlg(QByteArray screenGroup, QByteArray msgGroup, QWidget* parent)
    : CDownloadDlg(COrvexGlobal::Instance(), std::move(screenGroup), std::move(msgGroup), parent) {}

CDownloadDlg::CDownloadDlg(COrvexGlobal& context, QByteArray screenGroup, QByteArray msgGroup,
                           QWidget* parent)
    : QDialog(parent), context_(context), screenGroup_(std::move(screenGroup)), msgGroup_(std::move(msgGroup)) {
  // Registration happens during static initialisation, before main; this line merely marks the
  // variable as used.
  Q_UNUSED(registered);
  ui.setupUi(this);
  // Frameless once the form is built: the caption bar took its title and
  // close button from the dialog's own flags.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  ui.radioButton_money->hide();
  ui.pushButton_cancel->hide();
  const QString format = tr("yyyy年MM月dd日");
  ui.startDate->setDisplayFormat(format);
  ui.endDate->setDisplayFormat(format);
  // The dates are set before their signals are connected, so onDateChanged cannot warn about a
  // range that is only half set.
  setUpDates();
  connect(ui.startDate, &QDateEdit::dateTimeChanged, this, &CDownloadDlg::onDateChanged);
  connect(ui.endDate, &QDateEdit::dateTimeChanged, this, &CDownloadDlg::onDateChanged);
  // Adding the first entry moves the combo box from index -1 to 0; onCategory is connected further
  // down and does not see it.
  fillCategories();
  setUpTable();
  ui.checkBox_day->setChecked(true);
  ui.checkBox_hq->setChecked(false);
  ui.checkBox_5min->setChecked(false);
  ui.checkBox_1min->setChecked(false);
  ui.radioButton_kline->setChecked(true);
  ui.progressBar->setValue(0);
  ui.startDate->setCalendarPopup(true);
  ui.endDate->setCalendarPopup(true);
  // Starting stays disabled until onCategory has put stocks in the list.
  ui.pushButton_ok->setEnabled(false);
  ui.pushButton_add->setEnabled(false);
  ui.pushButton_del->setEnabled(false);
  ui.pushButton_clear->setEnabled(false);
  connect(ui.pushButton_ok, &QPushButton::clicked, this, &CDownloadDlg::onStart);
  connect(ui.pushButton_cancel, &QPushButton::clicked, this, &CDownloadDlg::onCancel);
  connect(ui.pushButton_add, &QPushButton::clicked, this, &CDownloadDlg::onAdd);
  connect(ui.pushButton_del, &QPushButton::clicked, this, &CDownloadDlg::onRemove);
  connect(ui.pushButton_clear, &QPushButton::clicked, this, &CDownloadDlg::onClear);
  // clicked is emitted for user clicks but not by setChecked, so setting the button in code does
  // not reset the check boxes.
  connect(ui.radioButton_kline, &QRadioButton::clicked, this, &CDownloadDlg::onKLine);
  connect(ui.comboBox_type, qOverload<int>(&QComboBox::currentIndexChanged), this, &CDownloadDlg::onCategory);
  if (CQuoteComm* comm = communicator())
    connect(comm, &CQuoteComm::disconnected, this, &CDownloadDlg::onDisconnected);
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
  // Comes last because it reads downloading_ and the K-line button set above.
  updateInputs();
}

CDownloadDlg::~CDownloadDlg() {
  // Cuts the link before the members are destroyed; the base class would do so only afterwards,
  // when onDisconnected could already meet a half-destroyed dialog.
  if (CQuoteComm* comm = communicator())
    QObject::disconnect(comm, nullptr, this, nullptr);
  downloading_ = false;
  ui.codelist->setRowCount(0);
  stocks_.clear();
}

// May be null, so each user tests it. It is looked up on every call and not stored.
CQuoteComm* CDownloadDlg::communicator() const { return context_.quoteLink().communicator(); }

// The end is the first market's trading date; while it is not known (or no
// market is configured) the server date, else today.
void CDownloadDlg::setUpDates() {
  const CConfig& config = context_.config();
  lastDownloadDate_ = config.getLastDownloadDate();
  const int startDate = lastDownloadDate_ > 0 ? lastDownloadDate_ : kDefaultStartDate;
  QDate start = dateOf(startDate);
  if (!start.isValid())
    start = dateOf(kDefaultStartDate);
  QDate end = QDate::currentDate();
  if (CQuoteComm* comm = communicator()) {
    const QVector<short>& markets = config.getSupportMarket();
    // -1 stands for no configured market and, like any value up to 0, leads to the server date.
    const int open = markets.isEmpty() ? -1 : comm->GetMarketOpenDate(markets.first());
    const int date = open > 0 ? open : comm->GetServerDate();
    if (date > 0 && dateOf(date).isValid())
      end = dateOf(date);
  }
  // A stored start later than the end is pulled back to it, leaving a range of one day.
  if (end < start)
    start = end;
  ui.startDate->setDateTime(QDateTime(start, QTime(0, 0)));
  ui.endDate->setDateTime(QDateTime(end, QTime(0, 0)));
}

// The order of the entries is a contract with onCategory, which works by index. With n markets: 0
// is the prompt, 1 all markets, 2 to n + 1 the single markets, n + 2 the A shares and n + 3 the
// user's own choice. A new entry here shifts the indexes tested there.
void CDownloadDlg::fillCategories() {
  const CConfig& config = context_.config();
  ui.comboBox_type->addItem(tr("请选择分类"));
  ui.comboBox_type->addItem(tr("所有市场"));
  for (short market : config.getSupportMarket())
    ui.comboBox_type->addItem(config.GetMarketName(market));
  ui.comboBox_type->addItem(tr("沪深A股"));
  ui.comboBox_type->addItem(tr("自定义"));
}

void CDownloadDlg::setUpTable() {
  QTableWidget* table = ui.codelist;
  table->setColumnCount(2);
  table->setHorizontalHeaderLabels({tr("品种代码"), tr("品种名称")});
  table->horizontalHeader()->setDefaultSectionSize(80);
  table->horizontalHeader()->setSectionsClickable(false);
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->setDefaultSectionSize(20);
  table->verticalHeader()->hide();
  table->setFrameShape(QFrame::NoFrame);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Edits in a cell would not reach stocks_, so the table is read-only.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void CDownloadDlg::refillTable() {
  QTableWidget* table = ui.codelist;
  table->setUpdatesEnabled(false);
  // Dropping to zero rows first deletes the old items and clears the current row.
  table->setRowCount(0);
  table->setRowCount(stocks_.size());
  const QLocale locale;
  for (int row = 0; row < stocks_.size(); ++row) {
    const tagCodeWithMultiNames& stock = stocks_[row];
    // The length is bounded by the array size, so a code that fills the whole array without a
    // terminating zero is still read correctly.
    const QString code = QString::fromLatin1(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
    table->setItem(row, 0, new QTableWidgetItem(code));
    table->setItem(row, 1, new QTableWidgetItem(GetStockNameByLocale(stock, locale)));
  }
  table->setUpdatesEnabled(true);
}

void CDownloadDlg::updateInputs() {
  const bool idle = !downloading_;
  const bool kline = ui.radioButton_kline->isChecked();
  ui.startDate->setEnabled(idle);
  ui.endDate->setEnabled(idle);
  ui.comboBox_type->setEnabled(idle);
  ui.checkBox_day->setEnabled(idle);
  ui.checkBox_1min->setEnabled(idle);
  ui.radioButton_kline->setEnabled(idle);
  // These two need the K-line button as well as an idle dialog. onKLine repeats the button's half
  // of the rule on a click, which can only happen while idle.
  ui.checkBox_hq->setEnabled(idle && kline);
  ui.checkBox_5min->setEnabled(idle && kline);
  // Start and cancel are never shown together: exactly one of them matches the state.
  ui.pushButton_ok->setVisible(idle);
  ui.pushButton_cancel->setVisible(!idle);
}

// The chooser of the analysis tools, by class name: plain stocks, several.
bool CDownloadDlg::chooseStocks(QVector<tagCodeWithMultiNames>& out) {
  CDialogOpener opener("Orvex::CSelectGPDlg");
  const QVariantMap inputs{{QStringLiteral("purpose"), 0}, {QStringLiteral("multiSelect"), true}};
  if (opener.exec(inputs, this) != QDialog::Accepted)
    return false;
  // out is written only after acceptance, so a cancelled chooser leaves the caller's vector alone.
  // A result of another type converts to an empty vector.
  out = opener.result("selectedStocks").value<QVector<tagCodeWithMultiNames>>();
  return true;
}

void CDownloadDlg::onCategory(int index) {
  // DoConditionSelect selects an entry of its own, and its stocks must not be replaced by a
  // category's.
  if (conditionMode_)
    return;
  category_ = index;
  ui.pushButton_add->setEnabled(false);
  ui.pushButton_del->setEnabled(false);
  ui.pushButton_clear->setEnabled(false);
  const QVector<short>& markets = context_.config().getSupportMarket();
  const int n = markets.size();
  const IQuoteLink& link = context_.quoteLink();
  QVector<tagCodeWithMultiNames> found;
  if (index == 1) {
    link.GetAllStockCode(found);
  } else if (index >= 2 && index < n + 2) {
    // The two leading entries are skipped: index 4 is markets[2], the third market.
    link.FilterStockCode(markets[index - 2], found);
  } else if (index == n + 2) {
    link.FilterStockCode(kAShares, found);
  } else if (index == n + 3) {
    // On cancel the former list stays and the edit buttons remain disabled.
    if (!chooseStocks(found))
      return;
    ui.pushButton_add->setEnabled(true);
    ui.pushButton_del->setEnabled(true);
    ui.pushButton_clear->setEnabled(true);
  }
  // A category without stocks leaves the list as it was.
  if (found.isEmpty())
    return;
  stocks_ = found;
  refillTable();
  ui.pushButton_ok->setEnabled(true);
}

void CDownloadDlg::onAdd() {
  QVector<tagCodeWithMultiNames> chosen;
  if (!chooseStocks(chosen))
    return;
  for (const tagCodeWithMultiNames& stock : chosen) {
    // The test runs over the growing list, so repeats within the new choice are dropped too: with
    // A listed, choosing A, B, B adds a single B.
    const bool listed = std::any_of(stocks_.cbegin(), stocks_.cend(),
                                    [&](const tagCodeWithMultiNames& s) { return s.nkey == stock.nkey; });
    if (!listed)
      stocks_.append(stock);
  }
  refillTable();
}

void CDownloadDlg::onRemove() {
  // currentRow is -1 when no row is current. Otherwise it is also the index in stocks_, since
  // refillTable writes the rows in that order.
  const int row = ui.codelist->currentRow();
  if (row < 0 || row >= stocks_.size())
    return;
  stocks_.remove(row);
  refillTable();
}

void CDownloadDlg::onClear() {
  stocks_.clear();
  ui.codelist->setRowCount(0);
}

void CDownloadDlg::onKLine() {
  ui.checkBox_day->setChecked(true);
  ui.checkBox_hq->setChecked(false);
  ui.checkBox_5min->setChecked(false);
  ui.checkBox_1min->setChecked(false);
  const bool kline = ui.radioButton_kline->isChecked();
  ui.checkBox_hq->setEnabled(kline);
  ui.checkBox_5min->setEnabled(kline);
}

// Runs for either field and copies both, so start_ and end_ always come from the same moment.
// Equal values pass as a range of one day.
void CDownloadDlg::onDateChanged() {
  start_ = ui.startDate->dateTime();
  end_ = ui.endDate->dateTime();
  if (end_ < start_)
    CMessageBox::message(this, QMessageBox::Warning, tr("请选择正确的日期范围!"));
}

// Changing a field emits its signal, and through onDateChanged start_ and end_ follow.
void CDownloadDlg::SetStartAndEndDate(const QDate& start, const QDate& end) {
  ui.startDate->setDateTime(QDateTime(start, QTime(0, 0)));
  ui.endDate->setDateTime(QDateTime(end, QTime(0, 0)));
}

void CDownloadDlg::DoConditionSelect(const QVector<tagCodeWithMultiNames>& stocks, const QString& name,
                                     bool withHistory, bool recordDates) {
  // Must precede setCurrentIndex below, which would otherwise run onCategory with the new index.
  conditionMode_ = true;
  recordDates_ = recordDates;
  snapshotOnly_ = !withHistory;
  stocks_ = stocks;
  listName_ = name;
  ui.checkBox_hq->setChecked(true);
  // Daily bars are requested only with history; the quote box above is ticked in both cases.
  ui.checkBox_day->setChecked(!snapshotOnly_);
  if (snapshotOnly_)
    setWindowTitle(tr("刷新当前行情数据"));
  ui.comboBox_type->addItem(name);
  // The entry just added is the last one. With 3 markets the box held 7 entries, so the new index
  // is 7.
  ui.comboBox_type->setCurrentIndex(ui.comboBox_type->count() - 1);
  refillTable();
  // Starts without a press of the button, so the list, the flags and the check boxes have to be
  // final by now.
  onStart();
}

}  // namespace Orvex
