// CMySelGpDlg: the stock-picking run into block 9999, the download it
// offers first, and the index bars it fetches when it opens.
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtDebug>

#include <cstring>

#include "bus/endpoint.h"
#include "common/dialogs/message_box.h"
#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/config.h"
#include "quote/picking/download_dlg.h"
#include "quote/picking/my_sel_gp_dlg.h"
#include "quote/services/context/data_provider.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_domain.h"
#include "quote/services/quote_time.h"
#include "quote/strategy/my_strategy.h"
#include "quote/services/context/block_changes.h"

namespace Orvex {

namespace {

constexpr int kBarsType = 1367;
constexpr short kDayPeriod = 4;
constexpr quint32 kIndexFrom = 20000101;
constexpr int kSpanDays = 366;
// The answer 1367: market, code, period, the range's end, the more-data
// flag, the bar count, then the bars.
constexpr int kEchoPeriod = 34;
// Offsets count from the end of tagAnsHeader, without padding: four bytes of range end at 42, a
// flag byte at 46, a two-byte count at 47, the bars at 49.
constexpr int kEchoEnd = 42;
constexpr int kMoreFlag = 46;
constexpr int kBarCount = 47;
constexpr int kBarsAt = 49;
constexpr int kBarSize = 80;
constexpr unsigned char kMoreData = 255;

int yyyymmdd(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

// The combo box rows a run may use; -1, no selection, is refused with the others.
bool localPeriod(int p) { return p == 4 || p == 5 || p == 6 || p == 9; }

}  // namespace

CQuoteComm* CMySelGpDlg::communicator() const { return context_.quoteLink().communicator(); }

void CMySelGpDlg::OnExecute() { CarryoutToBlock(0); }

// GetDomain returns one more than the ids tested here: a return of 7 is id 6. One matching entry
// of kind 0 is enough; with no domains the answer is false.
bool CMySelGpDlg::needDownloadBG() {
  for (const GpDomain_Struct& d : domains_) {
    const int id = GetDomain(d) - 1;
    if (d.kind == 0 && (id == 0 || id == 2 || id == 6 || id == 9))
      return true;
  }
  return false;
}

// True unless the user cancelled inside the download dialog.
bool CMySelGpDlg::offerDownload() {
  CQuoteComm* comm = communicator();
  const int last = context_.config().getLastDownloadDate();
  int trading = comm->GetMarketOpenDate(1);
  if (!comm->IsMarketOpend(1))
    trading = GetBackDate(trading);
  CDownloadDlg download(context_, screenGroup_, msgGroup_, nullptr);
  bool cancelled = false;
  bool ended = false;
  // Connected before DoConditionSelect, because a download can end inside that call; without the
  // flag, exec would then open a dialog whose end has already been signalled.
  connect(&download, &CDownloadDlg::downloadFinished, &download, [&] {
    ended = true;
    download.accept();
  });
  connect(&download, &CDownloadDlg::cancleDownload, &download, [&] {
    ended = cancelled = true;
    download.reject();
  });
  // The question comes up only if the plan needs a download and the last one is older than the
  // trading date. After a No, the other branch hands the dialog the chosen stocks.
  const bool history = plan_->needDownload() && last < trading &&
                       CMessageBox::question(this, QMessageBox::Question, tr("本周期的本地数据不全，是否下载数据?")) ==
                           QMessageBox::Yes;
  if (history) {
    QVector<tagCodeWithMultiNames> stocks;
    const bool all = needDownloadBG();
    FilterCode(context_, all ? 10 : 6, stocks);
    download.DoConditionSelect(stocks, all ? tr("所有品种") : tr("沪深A股"), true, true);
  } else {
    download.DoConditionSelect(domainStocks_, ui.lineEdit_domain->text(), false, false);
  }
  // A download that ended before the dialog showed needs no event loop.
  if (!ended && download.isDownloading())
    download.exec();
  return !cancelled;
}

void CMySelGpDlg::CarryoutToBlock(int) {
  if (ConditionNum < 1) {
    CMessageBox::message(this, QMessageBox::Critical, tr("请设定选股条件!"));
    return;
  }
  const QStringList without = plan_->conditionsWithoutFormula();
  if (!without.isEmpty()) {
    CMessageBox::message(this, QMessageBox::Critical, tr("%1的公式已被删除").arg(without.first()));
    return;
  }
  const int p = ui.comboBox_period->currentIndex();
  if (!localPeriod(p)) {
    CMessageBox::message(this, QMessageBox::Critical, tr("本周期的本地数据不全,无法选股!"));
    return;
  }
  CQuoteComm* comm = communicator();
  if (comm && comm->IsConnected() && !offerDownload())
    return;
  plan_->SetIsAndRatio(allFlag_);
  // Refreshed here so that runPlan gets the current stocks; the empty check after it guarantees a
  // total of at least 1, by which showShare divides.
  refreshDomainStocks();
  if (domainStocks_.isEmpty()) {
    CMessageBox::message(this, QMessageBox::Information, tr("请选定选品种!"));
    return;
  }
  runPlan(p);
}

// 3 of 40 reads "3/7.5%". The total must not be 0.
void CMySelGpDlg::showShare(int picked, int total) {
  ui.selectedGPNum->setText(QString::asprintf("%d/%.1f%%", picked, picked * 100.0 / total));
}

// Prepares the plan, tests stock by stock and leaves through finishRun whether the loop ends or is
// stopped, because that calls UnInitAllData to match InitAllData.
void CMySelGpDlg::runPlan(int period) {
  const int n = domainStocks_.size();
  ui.totalGPNum->setText(QString::number(n));
  if (sortFlag_)
    ui.selectedGPNum->clear();
  else
    ui.selectedGPNum->setText(QStringLiteral("0"));
  ui.progressBar->setRange(0, n);
  ui.progressBar->setValue(0);
  idle_ = false;
  running_ = true;
  DisableOther();
  ui.closeBtn->setFocus();
  ui.label_status->setText(tr("正在进行选股,请稍等... "));

  results_.clear();
  calcEnd_ = plan_->ParseCalcDate();
  calcStart_ = calcEnd_.addDays(-kSpanDays);
  plan_->InputCalcDataTime(yyyymmdd(calcStart_.date()), yyyymmdd(calcEnd_.date()), period);
  plan_->CalcEndGap();
  plan_->InitAllData();
  plan_->ParseType();
  qInfo("stock picking started:stocks=%d,conditions=%d", n, ConditionNum);

  int picked = 0;
  for (int i = 0; i < n; ++i) {
    // Events are handled only here, so a stop, seen as running_ turned false, takes effect at the
    // next multiple of kEventsEvery. The pass at i = 0 lets the status text appear before the
    // first calculation.
    if (i % kEventsEvery == 0) {
      QCoreApplication::processEvents();
      if (!running_) {
        ui.progressBar->setValue(0);
        ui.selectedGPNum->clear();
        ui.label_status->clear();
        break;
      }
    }
    plan_->SetCurGpIndex(domainStocks_[i]);
    if (plan_->GetMyAnalData() && plan_->CalcMyPlan()) {
      results_.append(domainStocks_[i]);
      ++picked;
      if (!sortFlag_)
        showShare(picked, n);
    }
    ui.progressBar->setValue(i + 1);
  }
  // If GetConsInfo is true, the loop's picks are filtered, and with none there is nothing to do.
  // If it is false, the picks are not counted: FiltSortRes gets a count of 0 with allFlag_, else
  // the whole domain list. Its first argument is the reverse of allFlag_ throughout.
  if (running_ && sortFlag_) {
    const bool others = plan_->GetConsInfo();
    if (others && picked > 0) {
      plan_->FiltSortRes(!allFlag_, n, picked, results_);
      showShare(results_.size(), n);
    } else if (!others) {
      if (allFlag_) {
        plan_->FiltSortRes(0, n, 0, results_);
      } else {
        results_ = domainStocks_;
        plan_->FiltSortRes(1, n, n, results_);
      }
      showShare(results_.size(), n);
    }
  }
  finishRun(n);
}

void CMySelGpDlg::finishRun(int total) {
  if (running_) {
    CQuoteComm* comm = communicator();
    // The result block is emptied even when nothing was picked, so that no stocks of an earlier
    // run remain. A stopped run leaves the block as it was.
    if (comm)
      comm->DeleteZXG(kResultBlock);
    ui.label_status->setText(tr("选股完毕. "));
    running_ = false;
    if (!results_.isEmpty() && comm) {
      addStocksToBlock(comm, results_.constData(), results_.size(), kResultBlock, this);
      const QJsonObject command{{QStringLiteral("type"), kViewType},
                                {QStringLiteral("param1"), kResultBlock},
                                {QStringLiteral("param2"), 0},
                                {QStringLiteral("param3"), 1}};
      if (LocalCommunication::EndPoint* bus = context_.endpoint())
        bus->sendMessage(screenGroup_, QByteArrayLiteral("SwitchView"),
                         QJsonDocument(command).toJson(QJsonDocument::Compact));
    }
    qInfo("stock picking finished:stocks=%d,picked=%d", total, int(results_.size()));
  } else {
    qInfo("stock picking stopped:stocks=%d", total);
  }
  plan_->UnInitAllData();
  EnableOther();
  idle_ = true;
  if (closeAfterRun_) {
    closeAfterRun_ = false;
    // Closes through the event loop, after runPlan and its callers have returned, rather than in
    // the middle of them.
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

void CMySelGpDlg::requestIndexBars(short setcode, const char* code, quint32 from, quint32 to, short period) {
  CQuoteComm* comm = communicator();
  tagCode stock{};
  stock.setcode = int8_t(setcode);
  std::strncpy(stock.code, code, sizeof stock.code - 1);
  CQuoteRequest* request = comm ? comm->GetAnalyData(stock, long_short(from), long_short(to), period, 1) : nullptr;
  if (!request)
    return;
  // Connected before sending so that no answer can be missed. If SendRequest fails, the request is
  // still owned here and is deleted.
  connect(request, &CQuoteRequest::response, this, &CMySelGpDlg::response);
  if (!comm->SendRequest(request))
    delete request;
}

void CMySelGpDlg::downloadZSKLineData() {
  CQuoteComm* comm = communicator();
  if (!comm)
    return;
  const int server = comm->GetServerDate();
  struct Index {
    short setcode;
    const char* code;
  };
  for (const Index& index : {Index{1, "000001"}, Index{0, "399001"}}) {
    tagCodeWithNkey stock{};
    if (!comm->GetStock(comm->GetNKey(index.setcode, index.code), stock))
      continue;
    if (TestLocalKLine(stock, int(kIndexFrom), server))
      continue;
    // Forgets the paging mark of an earlier fetch; otherwise the first page, starting from 2000
    // again, could look like one that does not advance and stop the paging.
    lastPage_.remove(QByteArray(index.code));
    requestIndexBars(index.setcode, index.code, kIndexFrom, quint32(server), kDayPeriod);
  }
}

// Reads just the paging fields of an answer and asks for the next page from the last bar's date.
// Sizes are checked before fields, as a short answer would be read past its end.
void CMySelGpDlg::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request)
    return;
  const auto* answer = reinterpret_cast<const tagAnsHeader*>(request->answer(0));
  const int size = request->answerSize(0);
  if (!answer || size < int(sizeof(tagAnsHeader)) || answer->type != kBarsType)
    return;
  const int body = size - int(sizeof(tagAnsHeader));
  if (body < kBarsAt || BodyField<unsigned char>(answer, kMoreFlag) != kMoreData)
    return;
  // The count is held to the bars that fit: a body of 8049 bytes has room for (8049 - 49) / 80 =
  // 100, so a stated 120 becomes 100 and a negative count 0.
  const int count = std::clamp<int>(BodyField<int16_t>(answer, kBarCount), 0, (body - kBarsAt) / kBarSize);
  // A flagged page without bars, or one whose last bar does not advance,
  // ends the paging.
  if (count < 1)
    return;
  const auto last = BodyField<quint32>(answer, kBarsAt + (count - 1) * kBarSize);
  // Offset 2 follows the two-byte market. The code may fill its 32 bytes without a null, which is
  // why its length is bounded; 2 + 32 leads up to kEchoPeriod.
  const char* codeAt = AnswerBody(answer) + 2;
  const QByteArray code(codeAt, int(qstrnlen(codeAt, 32)));
  if (lastPage_.contains(code) && last <= lastPage_.value(code))
    return;
  lastPage_.insert(code, last);
  requestIndexBars(BodyField<int16_t>(answer, 0), code.constData(), last, BodyField<quint32>(answer, kEchoEnd),
                   BodyField<int16_t>(answer, kEchoPeriod));
}

}  // namespace Orvex
