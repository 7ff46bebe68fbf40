// CDownloadDlg: the run of a download, one request at a time, and its end.
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QtDebug>

#include <algorithm>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "quote/comm/answer_layout.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/config.h"
#include "quote/picking/download_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/quote_time.h"

namespace Orvex {

namespace {

// The period argument of GetAnalyData has its own numbering, apart from Phase: 5-minute bars are
// period 0 but phase 2.
constexpr short kDayPeriod = 4;
constexpr short kMin5Period = 0;
constexpr short kMin1Period = 7;
constexpr int kBarsType = 1367;
// The answer 1367: market, code, period, the range's end, the more-data
// flag, the bar count, then the bars.
constexpr int kEchoPeriod = 34;
// Offsets count from the body behind tagAnsHeader, and the fields are packed: the 4-byte end at 42
// runs up to the flag at 46, and the 2-byte count at 47 up to the first bar at 49.
constexpr int kEchoEnd = 42;
constexpr int kMoreFlag = 46;
constexpr int kBarCount = 47;
constexpr int kBarsAt = 49;
constexpr int kBarSize = 80;
constexpr unsigned char kMoreData = 255;
constexpr int kFirstYear = 2004;
constexpr int kLastMinute = 1439;

int monthDay(const QDate& date) { return date.month() * 100 + date.day(); }

// Keeps the year offset in minuteTime from going negative. The whole date is replaced, so
// 2003-12-31 becomes 2004-01-01.
QDate floored(const QDate& date) {
  return date.year() < kFirstYear ? QDate(kFirstYear, 1, 1) : date;
}

}  // namespace

// Packs the minute into the low 16 bits, month * 100 + day into the next 11 and the years since
// 2004 into the top 5, so later times compare greater. 2024-03-15 09:30 gives 570, 315 and 20,
// which is 2704998970. Five bits cover the years 2004 to 2035.
quint32 CDownloadDlg::minuteTime(const QDate& date, int minuteOfDay) {
  const QDate d = floored(date);
  return quint32(minuteOfDay & 0xFFFF) | (quint32(monthDay(d) & 0x7FF) << 16) |
         (quint32((d.year() - kFirstYear) & 0x1F) << 27);
}

// Takes the inputs from the form, refuses a reversed range or an empty choice with a warning, then
// enters the first wanted phase and lets nextStep send its first request.
void CDownloadDlg::onStart() {
  start_ = ui.startDate->dateTime();
  end_ = ui.endDate->dateTime();
  if (end_ < start_) {
    CMessageBox::message(this, QMessageBox::Warning, tr("请选择合理的时间范围!"));
    return;
  }
  wanted_[kDay] = ui.checkBox_day->isChecked();
  wanted_[kSnapshot] = ui.checkBox_hq->isChecked();
  wanted_[kMin5] = ui.checkBox_5min->isChecked();
  wanted_[kMin1] = ui.checkBox_1min->isChecked();
  if (!std::any_of(std::begin(wanted_), std::end(wanted_), [](bool w) { return w; })) {
    CMessageBox::message(this, QMessageBox::Warning, tr("至少需要选择一个周期进行下载!"));
    return;
  }
  // nextStep advances before it requests, so -1 makes it begin with stock 0.
  index_ = -1;
  ui.progressBar->setRange(0, stocks_.size());
  if (wanted_[kDay]) {
    phase_ = kDay;
    // In the day phase the range holds plain date numbers; the minute phases replace them with
    // packed minute times.
    from_ = quint32(GetTimeLong(start_.date()));
    to_ = quint32(GetTimeLong(end_.date()));
  } else if (wanted_[kSnapshot]) {
    phase_ = kSnapshot;
  } else {
    phase_ = wanted_[kMin5] ? kMin5 : kMin1;
    setUpMinuteRange();
  }
  // An empty stock list makes nextStep return false, and no download begins. onResponse drops
  // answers while downloading_ is false, so this relies on answers arriving queued, not from
  // within the send.
  downloading_ = nextStep();
  updateInputs();
  if (downloading_)
    qInfo("download started:stocks=%d,day=%d,snapshot=%d,min5=%d,min1=%d", int(stocks_.size()), int(wanted_[kDay]),
          int(wanted_[kSnapshot]), int(wanted_[kMin5]), int(wanted_[kMin1]));
}

// The long_short form counts years from 2004: earlier dates start there.
void CDownloadDlg::setUpMinuteRange() {
  // The floored dates are written back to the members because showBarStatus prints them; the date
  // edits keep what the user chose.
  start_.setDate(floored(start_.date()));
  end_.setDate(floored(end_.date()));
  from_ = minuteTime(start_.date(), 0);
  to_ = minuteTime(end_.date(), kLastMinute);
}

// Moves to the next stock or batch and requests it, passing over phases that are unwanted or used
// up; false means nothing is left. With 200 stocks the snapshot phase requests from 0, 80 and 160
// (the last batch has 40), then 240 lies past the end and the next phase starts at 0.
bool CDownloadDlg::nextStep() {
  const int old = index_;
  index_ = old + 1;
  if (phase_ == kSnapshot && index_ > 0)
    index_ = old + kSnapshotBatch;
  if (phase_ > kMin1)
    return false;
  for (;;) {
    if (index_ < stocks_.size()) {
      if (phase_ == kDay && wanted_[kDay]) {
        requestBars(stocks_[index_], from_, to_, kDayPeriod);
        return true;
      }
      if (phase_ == kMin5 && wanted_[kMin5]) {
        requestBars(stocks_[index_], from_, to_, kMin5Period);
        return true;
      }
      if (phase_ == kMin1 && wanted_[kMin1]) {
        requestBars(stocks_[index_], from_, to_, kMin1Period);
        return true;
      }
      if (phase_ == kSnapshot && wanted_[kSnapshot]) {
        requestSnapshots(index_, std::min<int>(stocks_.size() - index_, kSnapshotBatch));
        return true;
      }
    }
    index_ = 0;
    ++phase_;
    // Needed when the run comes from the day phase, whose from_ and to_ are in another format.
    // Repeating it for the second minute phase gives the same range.
    if (phase_ == kMin5 || phase_ == kMin1)
      setUpMinuteRange();
    if (phase_ > kMin1)
      return false;
  }
}

void CDownloadDlg::requestBars(const tagCode& stock, quint32 from, quint32 to, short period) {
  // The paging check in onBars compares bars of one stock and period only, so each new request
  // starts it afresh.
  lastPageBar_ = 0;
  CQuoteComm* comm = communicator();
  send(comm ? comm->GetAnalyData(stock, long_short(from), long_short(to), period, 1) : nullptr);
  showBarStatus();
  ui.progressBar->setValue(index_);
}

void CDownloadDlg::requestSnapshots(int first, int count) {
  QVector<tagCode> codes;
  codes.reserve(count);
  for (int i = first; i < first + count; ++i)
    codes.append(stocks_[i]);
  CQuoteComm* comm = communicator();
  send(comm ? comm->GetMultiQuote(short(codes.size()), codes.constData()) : nullptr);
  ui.label_state->setText(tr("正在下载实时行情(%1/%2)...").arg(first).arg(stocks_.size()));
  ui.progressBar->setValue(first);
}

// Makes `request` the only one whose answer counts. If SendRequest returns false, the request
// still belongs to this method and is deleted here.
void CDownloadDlg::send(CQuoteRequest* request) {
  if (!request)
    return;
  // The connection and the awaited id are set before sending, so that an answer finds both in
  // place.
  connect(request, &CQuoteRequest::response, this, &CDownloadDlg::onResponse);
  inFlight_ = request->requestId();
  if (!communicator()->SendRequest(request))
    delete request;
}

void CDownloadDlg::showBarStatus() {
  const QString name = GetStockNameByLocale(stocks_[index_], QLocale());
  const int count = stocks_.size();
  if (phase_ == kDay) {
    ui.label_state->setText(tr("正在下载%1  %2-%3日线数据(%4/%5)...")
                                .arg(name, 32)
                                .arg(from_, 8, 10, QChar('0'))
                                .arg(to_, 8, 10, QChar('0'))
                                .arg(index_)
                                .arg(count));
    return;
  }
  // The minute phases print start_ and end_, because from_ and to_ are packed and unreadable
  // there. Year and month-day are padded to four digits each: 2024 and 0315.
  const QDate s = start_.date(), e = end_.date();
  ui.label_state->setText(tr("正在下载%1  %2%3-%4%5 %6分钟线数据(%7/%8)...")
                              .arg(name, 32)
                              .arg(s.year(), 4, 10, QChar('0'))
                              .arg(monthDay(s), 4, 10, QChar('0'))
                              .arg(e.year(), 4, 10, QChar('0'))
                              .arg(monthDay(e), 4, 10, QChar('0'))
                              .arg(phase_ == kMin5 ? 5 : 1)
                              .arg(index_)
                              .arg(count));
}

void CDownloadDlg::onResponse() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  // Drops late answers, such as one to a request sent before the user cancelled and started again.
  if (!downloading_ || !request || request->requestId() != inFlight_)
    return;
  const auto* answer = reinterpret_cast<const tagAnsHeader*>(request->answer(0));
  const int size = request->answerSize(0);
  // The communicator answers a request that got no usable answer with an
  // empty one: the download cannot go on from it.
  if (!answer || size < int(sizeof(tagAnsHeader)) || answer->rawLength == 0) {
    stop(tr("等待服务器应答超时,下载中止!"));
    return;
  }
  switch (answer->type) {
    case kBarsType:
      onBars(answer, size);
      return;
    // Nothing in these answers is needed to go on, so the run simply takes its next step.
    case 1724:
    case 1728:
      advance();
      return;
    default:
      return;
  }
}

void CDownloadDlg::onBars(const tagAnsHeader* answer, int size) {
  const int body = size - int(sizeof(tagAnsHeader));
  if (body < kBarsAt) {
    stop(tr("等待服务器应答超时,下载中止!"));
    return;
  }
  const auto more = BodyField<unsigned char>(answer, kMoreFlag);
  // The count is held to what the body can contain: a body of 299 bytes has room for (299 - 49) /
  // 80 = 3 bars, whatever the answer claims. A negative count becomes 0.
  const int count = std::clamp<int>(BodyField<int16_t>(answer, kBarCount), 0, (body - kBarsAt) / kBarSize);
  // A flagged page goes on from its last bar, as long as the pages advance.
  if (more == kMoreData && count > 0) {
    // A bar begins with its time; with 3 bars the last one is read at 49 + 2 * 80 = 209.
    const auto last = BodyField<quint32>(answer, kBarsAt + (count - 1) * kBarSize);
    // Without this test a server repeating the same page would keep the download on one stock
    // forever.
    if (last > lastPageBar_) {
      lastPageBar_ = last;
      tagCode stock{};
      stock.setcode = int8_t(BodyField<int16_t>(answer, 0));
      const char* code = AnswerBody(answer) + 2;
      // The structure was zeroed and at most size - 1 bytes are copied, so the code stays
      // terminated.
      std::memcpy(stock.code, code, qstrnlen(code, sizeof stock.code - 1));
      CQuoteComm* comm = communicator();
      // Range end and period come from the answer itself. This does not go through requestBars,
      // which would reset lastPageBar_ and defeat the test above.
      send(comm ? comm->GetAnalyData(stock, long_short(last), long_short(BodyField<quint32>(answer, kEchoEnd)),
                                     BodyField<int16_t>(answer, kEchoPeriod), 1)
                : nullptr);
      return;
    }
  }
  advance();
}

void CDownloadDlg::advance() {
  if (!nextStep())
    finish();
}

void CDownloadDlg::finish() {
  ui.label_state->setText(tr("下载完毕!"));
  // During the run the bar shows the index of the current stock, which stays below the maximum.
  ui.progressBar->setValue(ui.progressBar->maximum());
  downloading_ = false;
  qInfo("download finished:stocks=%d", int(stocks_.size()));
  updateInputs();
  // The dates come from the edits, since start_ and end_ may have been raised to 2004 by the
  // minute phases. Only a run with day K-lines records them.
  if (wanted_[kDay] && recordDates_) {
    CConfig& config = context_.config();
    config.setLastDownloadDate(GetTimeLong(ui.endDate->date()));
    config.setLastDownloadStartDate(GetTimeLong(ui.startDate->date()));
  }
  if (conditionMode_)
    emit downloadFinished();
  else
    CMessageBox::message(this, QMessageBox::Information, tr("下载完毕!"));
}

// Ends a run early. The request in flight is not withdrawn; its answer is ignored once
// downloading_ is false. This can also be reached with no download running, in which case nothing
// is logged.
void CDownloadDlg::stop(const QString& status) {
  if (downloading_)
    qInfo().noquote() << "download stopped:" + status;
  ui.label_state->setText(status);
  downloading_ = false;
  updateInputs();
}

void CDownloadDlg::onCancel() {
  if (CMessageBox::message(this, QMessageBox::Warning, tr("是否取消下载!"), QMessageBox::Yes | QMessageBox::No) !=
      QMessageBox::Yes)
    return;
  stop(tr("用户取消下载"));
  ui.progressBar->setValue(0);
  emit cancleDownload();
}

void CDownloadDlg::onDisconnected() { stop(tr("服务器断开连接!")); }

}  // namespace Orvex
