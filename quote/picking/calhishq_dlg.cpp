// CCalHisHqDlg: construction, the range choice, the block search and the run.
#include "quote/picking/calhishq_dlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <ctime>
#include <random>

#include "bus/endpoint.h"
#include "common/dialogs/message_box.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/block_records.h"
#include "quote/facade/config.h"
#include "quote/picking/download_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/panel_json.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"

namespace Orvex {

namespace {

const bool registered = COrvexGlobal::registerDialog<CCalHisHqDlg>();

// The market categories of range kind 0, in the order offered.
constexpr int kCategories[] = {6, 0, 2, 7, 13, 9, 8, 28, 9002, 9999};
// Must be one of kCategories: findData would otherwise return -1 and leave the combo box with no
// choice.
constexpr int kDefaultCategory = 6;

// Splits the number by integer division: 20190115 gives 2019, then 201901 % 100 = 1, then 15.
// Digits that form no date give an invalid QDate, which Init tests for.
QDate dateOf(int yyyymmdd) { return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }

}  // namespace

CCalHisHqDlg::CCalHisHqDlg(QByteArray screenGroup, QByteArray msgGroup, QWidget* parent)
    : CCalHisHqDlg(COrvexGlobal::Instance(), std::move(screenGroup), std::move(msgGroup), parent) {}

CCalHisHqDlg::CCalHisHqDlg(COrvexGlobal& context, QByteArray screenGroup, QByteArray msgGroup, QWidget* parent)
    : QDialog(parent), context_(context), screenGroup_(std::move(screenGroup)), msgGroup_(std::move(msgGroup)) {
  Q_UNUSED(registered);
  ui.setupUi(this);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // kind_ starts at -1, so this first call is not taken for a repeat and fills the category list.
  OnClickRadioStockOrBlock(0);
  sortColumn_ = kSortZf;
  ui.lineEdit_find->setAttribute(Qt::WA_InputMethodEnabled, true);
  connect(ui.radioButton_stock, &QRadioButton::clicked, this, [this] { OnClickRadioStockOrBlock(0); });
  connect(ui.radioButton_block, &QRadioButton::clicked, this, [this] { OnClickRadioStockOrBlock(1); });
  connect(ui.radioButton_ex, &QRadioButton::clicked, this, [this] { OnClickRadioStockOrBlock(2); });
  connect(ui.radioButton_zf, &QRadioButton::clicked, this, [this] { OnChangeSortId(kSortZf); });
  connect(ui.radioButton_hsl, &QRadioButton::clicked, this, [this] { OnChangeSortId(kSortHsl); });
  connect(ui.radioButton_amount, &QRadioButton::clicked, this, [this] { OnChangeSortId(kSortVol); });
  connect(ui.radioButton_zhenf, &QRadioButton::clicked, this, [this] { OnChangeSortId(kSortZef); });
  connect(ui.lineEdit_find, &QLineEdit::textEdited, this, &CCalHisHqDlg::FuzzyQuery);
  connect(ui.pushButton_start, &QPushButton::clicked, this, &CCalHisHqDlg::OnClickStart);
  connect(ui.pushButton_cancel, &QPushButton::clicked, this, &CCalHisHqDlg::OnClickCancel);
  if (OrvexSkin::CSkinImplement* skin = context_.skin())
    skin->setStyleSheet(this);
  Init();
}

CCalHisHqDlg::~CCalHisHqDlg() = default;

CQuoteComm* CCalHisHqDlg::communicator() const { return context_.quoteLink().communicator(); }

// Without a valid server date the end field keeps the date it shows, at first the form's default.
// The start is always counted from the end field: an end of 2019-01-01 gives 2018-12-17.
void CCalHisHqDlg::Init() {
  const int server = communicator() ? communicator()->GetServerDate() : 0;
  const QDate end = server > 0 ? dateOf(server) : QDate();
  if (end.isValid())
    ui.dateEdit_end->setDate(end);
  ui.dateEdit_start->setDate(ui.dateEdit_end->date().addDays(-15));
  // setChecked does not emit clicked, so the handlers connected in the constructor do not run
  // here; the constructor has already set the matching range kind and sort column.
  ui.radioButton_zf->setChecked(true);
  ui.radioButton_stock->setChecked(true);
  ui.progressBar->setFormat(QStringLiteral("%p%"));
  ui.progressBar->setValue(0);
}

// A click on the kind already chosen returns before the list is cleared, so the user's current
// choice survives it.
void CCalHisHqDlg::OnClickRadioStockOrBlock(int kind) {
  if (kind == kind_)
    return;
  ui.comboBox_find->clear();
  kind_ = kind;
  if (kind == 0) {
    const QHash<int, QString>& names = context_.config().getGPType();
    // The text matters beyond display: rangeStocks finds the category again by comparing names, so
    // of two equal names the first in kCategories would win. The id stored with each item serves
    // findData below.
    for (int id : kCategories)
      ui.comboBox_find->addItem(names.value(id), id);
    ui.comboBox_find->setCurrentIndex(ui.comboBox_find->findData(kDefaultCategory));
    ui.label_find->hide();
    ui.lineEdit_find->hide();
  } else if (kind == 1) {
    ui.label_find->show();
    ui.lineEdit_find->show();
    listBlocks(context_.config().getAllIndustryBlock());
    ui.comboBox_find->setCurrentIndex(0);
  } else {
    ui.label_find->hide();
    ui.lineEdit_find->hide();
  }
}

void CCalHisHqDlg::OnChangeSortId(int column) { sortColumn_ = column; }

// The first item added to an empty combo box becomes the current one, so after a search the first
// match is already chosen for StartCal. A search without matches leaves the box empty, which
// StartCal refuses.
void CCalHisHqDlg::listBlocks(const QVector<BlockData>& blocks) {
  ui.comboBox_find->clear();
  const QLocale locale;
  for (const BlockData& block : blocks)
    ui.comboBox_find->addItem(GetStockNameByLocale(block.stock, locale));
}

void CCalHisHqDlg::listBlocks(const QList<BlockData*>& blocks) {
  ui.comboBox_find->clear();
  const QLocale locale;
  for (const BlockData* block : blocks)
    ui.comboBox_find->addItem(GetStockNameByLocale(block->stock, locale));
}

// Connected to textEdited, so it runs for the user's typing and not for setText. A category word,
// with or without its suffix, lists that whole category; other text, an empty one included, goes
// to the general match.
void CCalHisHqDlg::FuzzyQuery(const QString& text) {
  const CConfig& config = context_.config();
  if (text == tr("行业") || text == tr("行业板块"))
    listBlocks(config.getAllIndustryBlock());
  else if (text == tr("概念") || text == tr("概念板块"))
    listBlocks(config.getAllConceptBlock());
  else if (text == tr("地域") || text == tr("地域板块"))
    listBlocks(config.getAllAreaBlock());
  else if (text == tr("系统") || text == tr("系统板块"))
    listBlocks(config.getAllSystemBlock());
  else
    listBlocks(config.matchAllBlockData(text));
}

void CCalHisHqDlg::OnClickStart() {
  if (running_) {
    ui.pushButton_start->setText(tr("开始"));
    running_ = 0;
    return;
  }
  ui.pushButton_start->setText(tr("停止"));
  // Set before the call, because StartCal may return early through refuse or idle, which put the
  // flag back to 0.
  running_ = 1;
  StartCal();
}

void CCalHisHqDlg::OnClickCancel() { finishDialog(); }

// A modal dialog goes through reject so that exec returns to its caller. A completed run therefore
// reports Rejected there too; its outcome travels in the bus message and result().
void CCalHisHqDlg::finishDialog() {
  if (isModal())
    reject();
  else
    close();
}

// Undoes what OnClickStart set, so that the next click starts a run.
void CCalHisHqDlg::idle() {
  ui.pushButton_start->setText(tr("开始"));
  running_ = 0;
}

void CCalHisHqDlg::refuse(const QString& text, bool withOk) {
  if (withOk)
    CMessageBox::message(this, QMessageBox::Information, text, QMessageBox::Ok);
  else
    CMessageBox::message(this, QMessageBox::Information, text);
  idle();
}

// Takes the seed as an argument, so equal input gives equal picks: seed 1 with n = 10 draws 48271,
// 182605794 and 1291394886, hence indices 1, 4 and 6. Picks may repeat. Below three stocks only
// the first pick is kept, and n of 0 or less gives none.
QVector<int> CCalHisHqDlg::sampleIndices(uint32_t seed, int n) {
  QVector<int> out;
  if (n <= 0)
    return out;
  std::minstd_rand generator(seed);
  for (int i = 0; i < 3; ++i)
    out << int(generator() % uint32_t(n));
  if (n < 3)
    out.resize(1);
  return out;
}

// The end never passes today: an end 30 days back gives exactly today, an older one an earlier
// date, and an end 29 days back or less, or in the future, is set to today.
void CCalHisHqDlg::downloadRange(const QDate& start, const QDate& end, const QDate& today, QDate& from,
                                 QDate& to) {
  from = start.addDays(-30);
  to = end.daysTo(today) > 29 ? end.addDays(30) : today;
}

// Turns the combo box text back into stocks, a display name and the domain number for the result
// view. A category name that matches nothing leaves the id at -1 and the list empty, so the result
// is false, as it is for an unknown block.
bool CCalHisHqDlg::rangeStocks(QVector<tagCodeWithMultiNames>& stocks, QString& name, int& domain) const {
  const QString text = ui.comboBox_find->currentText();
  domain = 0;
  if (kind_ == 0) {
    int id = -1;
    const QHash<int, QString>& names = context_.config().getGPType();
    for (int category : kCategories) {
      if (names.value(category) == text) {
        id = category;
        break;
      }
    }
    if (id >= 0)
      FilterCode(context_, id, stocks);
    name = text;
    domain = id;
  } else if (kind_ == 1) {
    const BlockData* block = context_.config().findBlockData(text);
    if (!block)
      return false;
    stocks = block->members;
    name = GetStockNameByLocale(block->stock, QLocale());
    // Each of the three known categories has its own band of a hundred: category 2 with index 5
    // gives 105, category 1 with the same index 205.
    switch (block->category) {
      case 1: domain = 200 + block->index; break;
      case 2: domain = 100 + block->index; break;
      case 3: domain = 300 + block->index; break;
      default: domain = 0; break;
    }
  }
  return !stocks.isEmpty();
}

// Tests a sample of at most three stocks rather than all, and one failure is enough for false. The
// dates are all long and go end before start, as in TestGetSectionsData, so a swapped pair would
// still compile.
bool CCalHisHqDlg::dataPresent(const QVector<tagCodeWithMultiNames>& stocks, long ref, long end, long start,
                               long today) {
  const uint32_t seed = seed_ ? seed_() : uint32_t(std::time(nullptr) % 2147483647);
  for (int index : sampleIndices(seed, stocks.size())) {
    std::vector<AnalyData> bars;
    if (!TestGetSectionsData(stocks[index], ref, end, start, today, bars))
      return false;
  }
  return true;
}

bool CCalHisHqDlg::offerDownload(const QVector<tagCodeWithMultiNames>& stocks, const QString& name) {
  const int answer = CMessageBox::message(this, QMessageBox::Warning, tr("本周期的本地数据不全，是否下载数据？"),
                                          QMessageBox::Yes | QMessageBox::No);
  if (answer != QMessageBox::Yes)
    return false;
  CDownloadDlg download(context_, screenGroup_, msgGroup_, nullptr);
  QDate from, to;
  downloadRange(ui.dateEdit_start->date(), ui.dateEdit_end->date(), QDate::currentDate(), from, to);
  download.SetStartAndEndDate(from, to);
  // Two flags, because a cancelled download has ended without being done; only downloadFinished
  // makes the result true.
  bool done = false;
  bool ended = false;
  // Connected before DoConditionSelect, which can end the download before it returns. Hiding the
  // dialog also ends its exec loop, so control comes back to this method.
  connect(&download, &CDownloadDlg::downloadFinished, &download, [&] {
    done = ended = true;
    download.hide();
  });
  connect(&download, &CDownloadDlg::cancleDownload, &download, [&] {
    done = false;
    ended = true;
    download.hide();
  });
  download.DoConditionSelect(stocks, name, true, false);
  // A download that ended before the dialog showed needs no event loop.
  if (!ended && download.isDownloading())
    download.exec();
  return done;
}

void CCalHisHqDlg::StartCal() {
  CQuoteComm* comm = communicator();
  if (!comm || !comm->IsConnected()) {
    refuse(tr("请先连接行情主站!"), false);
    return;
  }
  if (ui.comboBox_find->currentText().isEmpty()) {
    refuse(tr("统计板块不能为空"), true);
    return;
  }
  const QDate startDate = ui.dateEdit_start->date();
  const QDate endDate = ui.dateEdit_end->date();
  if (!(startDate < endDate)) {
    refuse(tr("开始时间不能大于等于结束时间"), true);
    return;
  }
  const long start = hisstat::DateNumber(startDate);
  const long end = hisstat::DateNumber(endDate);
  // Ten calendar days before the start, so that a bar from before the span can serve as reference
  // across a weekend: a start of 2019-01-15 looks back to 20190105.
  const long reference = hisstat::DateNumber(startDate.addDays(-10));
  const long today = hisstat::DateNumber(QDate::currentDate());

  QVector<tagCodeWithMultiNames> stocks;
  QString name;
  int domain = 0;
  if (!rangeStocks(stocks, name, domain)) {
    finishDialog();
    return;
  }

  const int n = stocks.size();
  ui.progressBar->setFormat(tr("正在计算%p%..."));
  ui.progressBar->setRange(0, n);
  ui.progressBar->setValue(0);
  // The download is offered only when the sample fails. Nothing is sampled again afterwards;
  // stocks still without bars are passed over in the loop below.
  if (!dataPresent(stocks, reference, end, start, today) && !offerDownload(stocks, name)) {
    idle();
    return;
  }

  TJInfo info;
  info.name = name;
  info.start = startDate;
  info.end = endDate;
  for (int i = 0; i < n; ++i) {
    const tagCodeWithMultiNames& stock = stocks[i];
    // A new vector for each stock, since TestGetSectionsData appends to it and GetTJResult removes
    // its first bar.
    std::vector<AnalyData> bars;
    if (TestGetSectionsData(stock, reference, end, start, today, bars)) {
      TJStock record = hisstat::FreshRecord();
      GetTJResult(stock, bars, record);
      info.stocks.insert(stock.nkey, record);
    }
    // Advances for skipped stocks too, so the bar ends at n. repaint draws at once, where update
    // would wait for an event loop that does not run during the loop.
    ui.progressBar->setValue(i + 1);
    ui.progressBar->repaint();
  }
  ui.progressBar->setFormat(tr("计算完毕!"));
  result_ = info;

  // param1 is the domain from rangeStocks and param2 the chosen sort column: category 6 with the
  // default sorting sends 6 and 360.
  const QJsonObject message{
      {QStringLiteral("type"), kViewType},
      {QStringLiteral("param1"), domain},
      {QStringLiteral("param2"), sortColumn_},
      {QStringLiteral("param3"), 1},
      {QStringLiteral("param4"), kColumnSet},
      {QStringLiteral("attrs"), QJsonArray{BuildPanelAttibute(PanelAttibute(kAttribute), BuildTJInfo(info))}}};
  if (LocalCommunication::EndPoint* bus = context_.endpoint())
    bus->sendMessage(screenGroup_, QByteArrayLiteral("SwitchView"),
                     QJsonDocument(message).toJson(QJsonDocument::Compact));
  finishDialog();
}

}  // namespace Orvex
