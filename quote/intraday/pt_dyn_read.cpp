// Requests and answers of the intraday chart: today's minutes (one day or
// several), the history day, lead values, call-auction records and the
// overlays' minutes; their repairs and the volume ratio.
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

#include "quote/chart/chart_data_cache.h"
#include "quote/comm/answer_layout.h"
#include "quote/comm/answer_unpack.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/intraday/pt_dyn_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

// Answer bodies are copied byte for byte into these structures, so their sizes are part of the
// wire format. A changed or newly padded field would shift every record after the first, and the
// asserts below stop the build instead.
constexpr int kHeader = int(sizeof(tagAnsHeader));
constexpr int kSnapshot = int(sizeof(CurrStockDataEx));
constexpr int kMinute = int(sizeof(MinuteData));
static_assert(kHeader == 37 && kSnapshot == 1904 && kMinute == 76, "answer layouts");
static_assert(sizeof(AuctionDataBEx) == 36, "AuctionDataBEx is 36 bytes");

// The one bar count seen by the process's intraday charts at the last
// cached-bars answer.
int sharedBarCount = 0;

// Copies the value out because fields sit at unaligned offsets, such as the double at byte 2 of a
// minutes answer, where a cast pointer would not be valid. It checks no bounds: callers compare
// the length first.
template <typename T>
T field(const char* body, long long offset) {
  T v;
  std::memcpy(&v, body + offset, sizeof v);
  return v;
}

// `count` records of `size` bytes from `from` lie inside a body of
// `length` bytes.
bool fits(long long length, long long from, long long count, long long size) {
  // A negative count fails, so callers pass -1 for a body too short to hold its count. Testing
  // `from` first keeps the subtraction from going negative, and the product is formed in 64 bits.
  // Two minutes after a 1914-byte prefix need 1914 + 2 * 76 = 2066 bytes.
  return count >= 0 && from <= length && count * size <= length - from;
}

// The caller must have checked the source with `fits`, or otherwise know that n records are there.
// An n of 0 gives an empty vector without touching the source.
template <typename T>
QVector<T> records(const char* from, int n) {
  QVector<T> out(n);
  if (n > 0)
    std::memcpy(static_cast<void*>(out.data()), from, size_t(n) * sizeof(T));
  return out;
}

}  // namespace

// One pass of the load cycle, steered by answersExpected: while it is false the pass sends
// requests, and once `response` has set it the pass takes the given answer. Both ways end in the
// same repairs and scales, which do nothing while there are no minutes, as right after a fresh
// request. False means no stock is set or the answer was not taken.
bool CPTDynPanel::ReadData(const tagAnsHeader* answer) {
  if (stock_.setcode < 0)
    return false;
  std::fill(volumeRatio.begin(), volumeRatio.end(), 0.0);
  if (!multiDay)
    loadedMinutes = 0;
  else if (panelStyle() != 1 && showDate_ == 0)
    wholeDayAxis = true;
  CQuoteComm* comm = communicator();
  if (comm)
    dayMinutesCopy = comm->GetMinuteCountByMarket(stock_, PERIOD_TIMESHARE);
  CheckLeadLine();
  const int loadedBefore = loadedMinutes;
  if (!showsToday()) {
    if (answersExpected) {
      if (!historyAnswer(answer))
        return false;
    } else {
      sendHistoryRequest();
    }
    postProcess(loadedBefore);
    return true;
  }
  if (answersExpected) {
    if (!todayAnswer(answer))
      return false;  // nothing new: the chart keeps what it had
  } else {
    sendRequests();
  }
  todayCommon();
  postProcess(loadedBefore);
  return true;
}

// Takes ownership of the request: one that cannot be sent is deleted here, so the caller must not
// touch it after false.
bool CPTDynPanel::send(CQuoteRequest* request) {
  CQuoteComm* comm = communicator();
  if (!request || !comm) {
    delete request;
    return false;
  }
  connect(request, &CQuoteRequest::response, this, &CPTDynPanel::response);
  // Drops the entry when a request dies unanswered, so pendingAnswers does not count it and a
  // later request at the same address does not meet a stale key. The pointer serves as a map key
  // here and is not dereferenced.
  connect(request, &QObject::destroyed, this, [this, request] { sent_.remove(request); });
  // Recorded before sending, so that the stock and date are already known should the answer arrive
  // before SendRequest returns.
  sent_.insert(request, Sent{stock_.nkey, showDate_});
  if (comm->SendRequest(request))
    return true;
  sent_.remove(request);
  delete request;
  return false;
}

// The loader gets a builder rather than a request because each try needs a new one: `send` deletes
// a request that fails. A null result tells the loader that nothing was sent.
void CPTDynPanel::loadMinutes(std::function<CQuoteRequest*()> make) {
  minutesLoad_->start([this, make = std::move(make)]() -> CQuoteRequest* {
    CQuoteRequest* request = make();
    return request && send(request) ? request : nullptr;
  });
}

void CPTDynPanel::sendHistoryRequest() {
  CQuoteComm* comm = communicator();
  if (!comm || !comm->IsConnected())
    return;
  // Stock and date are copied into the builder, so a repeated try asks for the same day even if
  // the panel's members have changed since.
  const tagCodeWithMultiNames stock = stock_;
  const int date = showDate_;
  loadMinutes([comm, stock, date] { return comm->GetHisMinuteData(stock, date); });
}

void CPTDynPanel::sendRequests() {
  CQuoteComm* comm = communicator();
  if (!comm || !comm->IsConnected())
    return;
  // The count includes today: four previous days ask for five.
  const int days = multiDay ? previousDays + 1 : 1;
  const long long key = stock_.nkey;
  // The stock's own minutes go through the loader and can be asked again; the lead values and
  // overlays below are plain requests sent once.
  loadMinutes([comm, key, days] { return comm->GetMinuteData(key, days); });
  if (isFutures_ || leadLine || (isIndex_ && panelStyle() == 8))
    send(comm->GetLead(stock_));
  for (const tagCodeWithMultiNames& overlay : overlays)
    send(comm->GetMinuteData(overlay.nkey, days));
}

// The body is a 16-bit count, the reference price as a float at byte 2, and the minutes from byte
// 6, so 240 minutes need 6 + 240 * 76 = 18246 bytes. The count is checked before any member is
// written, so a rejected answer leaves minutes and reference price alone.
bool CPTDynPanel::historyAnswer(const tagAnsHeader* answer) {
  if (!answer || answer->type != 4068)
    return false;
  const char* body = AnswerBody(answer);
  const long long length = answer->rawLength;
  const int n = length >= 6 ? field<int16_t>(body, 0) : -1;
  qDebug("Rsp GetHisMinuteData-----------------------------------------RSP count:%d\n", n);
  if (!fits(length, 6, n, kMinute) || n > kDayMinutes) {
    qWarning("intraday chart: history minutes answer of %lld bytes does not hold %d minutes; dropped", length, n);
    return false;
  }
  minutes = records<MinuteData>(body + 6, n);
  referencePrice_ = field<float>(body, 2);
  loadedMinutes = n;
  minutesReceived = true;
  return true;
}

bool CPTDynPanel::todayAnswer(const tagAnsHeader* answer) {
  if (!answer)
    return false;
  const char* body = AnswerBody(answer);
  const long long length = answer->rawLength;
  switch (answer->type) {
    case 1362:
      return leadAnswer(body, length);
    case 1369:
      return minutesAnswer(body, length);
    case 10018:
    case 10029: {
      // Both record kinds follow a 32-bit count, but they differ in size and go to separate
      // vectors.
      const long long size = answer->type == 10018 ? long(sizeof(AuctionDataB)) : long(sizeof(AuctionDataBEx));
      const int n = length >= 4 ? field<int32_t>(body, 0) : -1;
      if (!fits(length, 4, n, size)) {
        qWarning("intraday chart: auction answer %d of %lld bytes does not hold %d records; dropped", answer->type,
                 length, n);
        return false;
      }
      // An answer without records is refused, so it does not wipe auction records already held.
      if (n < 1)
        return false;
      if (answer->type == 10018)
        auction = records<AuctionDataB>(body + 4, n);
      else
        auctionEx = records<AuctionDataBEx>(body + 4, n);
      return true;
    }
    default:
      return false;
  }
}

// Lead values can arrive before or after the minutes. With minutes present they are merged at
// once, limited to the minutes held: 240 values for 100 minutes fill 100. Without minutes they
// wait in parkedLead until singleDayAnswer merges them.
bool CPTDynPanel::leadAnswer(const char* body, long long length) {
  const int n = length >= 2 ? field<int16_t>(body, 0) : 0;
  if (n < 1)
    return false;
  const QByteArray code = codeOf(stock_);
  int pos = 0;
  if (!minutes.isEmpty()) {
    QVector<MinuteData> copy = minutes;  // a short body leaves the minutes as they were
    const short count = short(std::min(n, int(copy.size())));
    if (!VolInStock_rtn(body + 2, body + length, copy.data(), code.constData(), stock_.setcode, count, pos))
      return false;
    minutes = copy;
    return true;
  }
  QVector<MinuteData> parked(n);
  if (!VolInStock_rtn(body + 2, body + length, parked.data(), code.constData(), stock_.setcode, short(n), pos)) {
    qWarning("intraday chart: lead answer ends before its %d values; dropped", n);
    return false;
  }
  parkedLead = parked;
  return true;
}

// The body holds a 16-bit count, the reference price at byte 2, a full snapshot at byte 10 whose
// first eight bytes are the stock key, and the minutes from byte 1914. The key decides the target:
// the current stock's minutes, or those of an overlay still in the list. An overlay's answer
// leaves minutesReceived untouched.
bool CPTDynPanel::minutesAnswer(const char* body, long long length) {
  constexpr long long kRecords = 10 + kSnapshot;
  const int n = length >= kRecords ? field<int16_t>(body, 0) : -1;
  if (!fits(length, kRecords, n, kMinute)) {
    qWarning("intraday chart: minutes answer of %lld bytes does not hold %d minutes; dropped", length, n);
    return false;
  }
  const double reference = field<double>(body, 2);
  const int64_t key = field<int64_t>(body, 10);
  if (key != stock_.nkey) {
    auto it = std::find_if(overlays.cbegin(), overlays.cend(),
                           [key](const tagCodeWithMultiNames& s) { return s.nkey == key; });
    if (it == overlays.cend()) {
      qWarning("break nkey %lld", static_cast<long long>(key));
      return false;
    }
    overlayMinutes[key] = records<MinuteData>(body + kRecords, std::min(n, int(kDayMinutes)));
    return true;
  }
  if (multiDay) {
    CQuoteComm* comm = communicator();
    const int perDay = comm ? comm->GetMinuteCountByMarket(stock_, PERIOD_TIMESHARE) : 0;
    minutesReceived = multiDayAnswer(body + kRecords, n, reference, perDay);
    return minutesReceived;
  }
  std::memcpy(static_cast<void*>(&snapshot_), body + 10, size_t(kSnapshot));
  minutesReceived = singleDayAnswer(body + kRecords, n, reference);
  return minutesReceived;
}

// Splits one run of minutes, oldest first, into earlier days of exactly perDay minutes and a
// remainder that is today. The caller has checked that n records are there.
bool CPTDynPanel::multiDayAnswer(const char* from, int n, double reference, int perDay) {
  // perDay is a divisor and also the number of minutes copied into a 1440-entry slot, so both
  // bounds matter. It is 0 when there is no communicator.
  if (perDay < 1 || perDay > kDayMinutes) {
    qWarning("intraday chart: %d minutes a day do not fit the day arrays; multi-day answer dropped", perDay);
    return false;
  }
  std::fill(dayMinutes.begin(), dayMinutes.end(), MinuteData{});
  std::fill(std::begin(dayReference), std::end(dayReference), 0.0);
  std::fill(std::begin(dayDate), std::end(dayDate), int64_t(0));
  if (n < 1) {
    minutes.clear();
    return true;
  }
  // Subtracting one keeps a complete last day as today: with 240 a day, 480 minutes give one
  // earlier day and 240 for today, while 481 give two earlier days and one minute for today.
  int days = (n - 1) / perDay;
  // Only the newest earlier days fit the arrays: older ones are skipped.
  const int skipped = std::max(0, days - (kMaxDays - 1));
  days -= skipped;
  const auto* all = reinterpret_cast<const MinuteData*>(from);
  std::vector<MinuteData> in(static_cast<size_t>(n));
  std::memcpy(static_cast<void*>(in.data()), all, size_t(n) * sizeof(MinuteData));
  const MinuteData* first = in.data() + size_t(skipped) * perDay;
  for (int d = 0; d < days; ++d) {
    const MinuteData* day = first + size_t(d) * perDay;
    dayDate[d] = day[0].date;
    // A day's reference is the last price of the day before it. The oldest day in the answer has
    // none before it and uses the answer's reference; when days were skipped, the minute in front
    // of the first kept day exists and is read.
    dayReference[d] = d == 0 && skipped == 0 ? reference : (first + size_t(d) * perDay - 1)->price;
    // Slots are 1440 entries apart whatever perDay is, so day 2 starts at entry 2880 and the rest
    // of a shorter day stays zeroed.
    std::copy(day, day + perDay, dayMinutes.begin() + ptrdiff_t(d) * kDayMinutes);
  }
  // For example, 3000 minutes at 240 a day make 12 earlier days: 3 are skipped, 9 kept, and 3000 -
  // 12 * 240 = 120 belong to today.
  const int today = n - (skipped + days) * perDay;
  minutes = QVector<MinuteData>(first + size_t(days) * perDay, first + size_t(days) * perDay + today);
  return true;
}

bool CPTDynPanel::singleDayAnswer(const char* from, int n, double reference) {
  referencePrice_ = reference;
  if (n > minutesPerDay) {
    qWarning("intraday chart: %d minutes are more than one day's %d; dropped", n, minutesPerDay);
    return false;
  }
  minutes = records<MinuteData>(from, std::min(n, minutesPerDay));
  if (CQuoteComm* comm = communicator())
    firstMinute = short(comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, 0));
  const bool traded = !minutes.isEmpty() && minutes[0].volume > 0 && snapshot_.openPrice > 0;
  // The opening price counts once the first minute has volume; before that the seed is the
  // settlement price for futures and the previous close for other stocks.
  const double seed = traded ? snapshot_.openPrice : isFutures_ ? snapshot_.settle : snapshot_.preClosePrice;
  openingSeed[0] = openingSeed[1] = seed;
  // Merges lead values that came before the minutes; the shorter of the two lists sets the limit.
  const int lead = std::min(parkedLead.size(), minutes.size());
  for (int i = 0; i < lead; ++i)
    minutes[i].lead = parkedLead[i].lead;
  return true;
}

void CPTDynPanel::todayCommon() {
  CQuoteComm* comm = communicator();
  if (comm)
    comm->GetStockOpenClose(stock_, sections);
  CostDistributionInfo& chip = context().cbInfo();
  chip.bars = nullptr;
  chip.barCount = 0;
  chip.startDate = chip.endDate = comm ? comm->GetMarketOpenDate(market_) : 0;
  chip.startMinute = sections[0];
  chip.endMinute = sections[3];
  chip.finalCounter = 0;
  if (!minutes.isEmpty())
    repair();
}

// Fills gaps in one forward pass, so a run of blanks takes the last good value: prices 10, 0, 0
// become 10, 10, 10. It needs at least one minute, as the first is repaired from the quote and the
// reference price, having nothing before it.
void CPTDynPanel::repair() {
  CurrStockDataEx quote{};
  CQuoteComm* comm = communicator();
  if (comm)
    comm->GetCurrStockDataEx(stock_.nkey, quote);
  const double previous = isFutures_ ? quote.settle : quote.preClosePrice;
  const auto barMinute = [&](int i) {
    return int16_t(comm ? comm->GetMinuteByMarket(stock_, PERIOD_TIMESHARE, short(i)) : 0);
  };
  MinuteData& first = minutes[0];
  if (first.average < 0.001)
    first.average = previous;
  if (first.price < 0.001) {
    first.minute = barMinute(0);
    first.price = first.average = referencePrice_;
  }
  for (int i = 1; i < minutes.size(); ++i) {
    MinuteData& m = minutes[i];
    const MinuteData& before = minutes[i - 1];
    if (m.price < 0.001) {
      const int64_t date = m.date;
      // A minute without a price is rebuilt whole: only its date survives, and its volume becomes
      // zero, so no leftover field is taken for trading.
      m = MinuteData{};
      m.date = date;
      m.minute = barMinute(i);
      m.price = before.price;
      m.average = before.average;
    }
    if (m.average < 0.001)
      m.average = before.average;
    if (isFutures_ && m.holdVol < 1)
      m.holdVol = before.holdVol;
    // An index average beyond four times the reference is treated as damaged: with a reference of
    // 3000, anything above 12000 takes the previous minute's average.
    if (isIndex_ && m.average > 4 * referencePrice_)
      m.average = before.average;
  }
  // A limit the snapshot does not know (0) bounds nothing.
  if (auctionView) {
    for (int i = 1; i < auctionEx.size(); ++i) {
      const double p = auctionEx[i].price;
      if ((quote.limitUpPrice > 0 && p > quote.limitUpPrice) || (quote.limitDownPrice > 0 && p < quote.limitDownPrice))
        auctionEx[i].price = auctionEx[i - 1].price;
    }
  }
}

void CPTDynPanel::postProcess(int loadedBefore) {
  if (minutes.isEmpty())
    return;
  if (minutes[0].average < 0.001)
    minutes[0].average = stkInfo_.close;
  const int n = std::min(int(minutes.size()), kRatioSize);
  if (isIndex_) {
    for (int i = 0; i < std::min(loadedBefore, n); ++i)
      volumeRatio[size_t(i)] = minutes[i].lead;
  } else if (stkInfo_.volBase > 0) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      // The ratio is the mean volume per minute so far over the base volume: volumes 100 and 300
      // with a base of 100 give 1.0, then 2.0.
      sum += double(minutes[i].volume);
      volumeRatio[size_t(i)] = sum / (i + 1) / stkInfo_.volBase;
    }
  }
  loadedMinutes = itemCount = visibleCount = minutes.size();
  if (multiDay) {
    // Earlier days count as full days: 100 minutes today and four earlier days of 240 make 1060
    // items, while lastItem is 1199, the final slot of a complete today.
    itemCount = visibleCount = loadedMinutes + minutesPerDay * previousDays;
    lastItem = minutesPerDay * previousDays + minutesPerDay - 1;
  }
  if (visibleCount <= totalItems) {
    FillRegionData();
    CalcIt();
    CalcAllGS();
    startRepaint();
    host()->update();
  }
}

// Must run as a slot of the request's signal, since `sender` supplies the request.
void CPTDynPanel::response() {
  auto* request = qobject_cast<CQuoteRequest*>(sender());
  if (!request || request->answerSize(0) < kHeader)
    return;
  const auto* answer = reinterpret_cast<const tagAnsHeader*>(request->answer(0));
  // Asked before the entry is removed, because a request without an entry counts as current and
  // the stock and date check would be lost.
  const bool current = answerIsCurrent(request);
  sent_.remove(request);
  switch (answer->type) {
    case 1366:
    case 1367:
    case 1370: {
      std::vector<AnalyData> cached;
      if (CChartDataCache* cache = context().ChartCache())
        cache->GetCacheData(stock_.setcode, codeOf(stock_).constData(), period, adjustMode, false, cached);
      // The bar count alone tells whether the cache changed; an equal count leaves the chart as it
      // is.
      if (int(cached.size()) != sharedBarCount) {
        sharedBarCount = int(cached.size());
        ReadData(nullptr);
        host()->update();
      }
      return;
    }
    case 1362:
    case 1369:
    case 10018:
    case 10029:
    case 4068: {
      if (!current) {
        qWarning("intraday chart: answer %d to a request for another stock or date; dropped", answer->type);
        return;
      }
      const bool owned = minutesLoad_->owns(request);
      answersExpected = true;
      const bool taken = ReadData(answer);
      // Only the loader's own request settles the load. Lead, auction and overlay answers pass
      // through the same path without ending or repeating it.
      if (owned) {
        if (taken)
          minutesLoad_->succeeded();
        else
          minutesLoad_->failed(answer->rawLength == 0 ? "empty answer" : "unusable answer");
      }
      // Repaints even when the answer was refused, so that a changed load state becomes visible.
      if (answer->type == 4068 || owned)
        host()->update();
      return;
    }
    default:
      return;
  }
}

bool CPTDynPanel::answerIsCurrent(CQuoteRequest* request) const {
  auto it = sent_.constFind(request);
  return it == sent_.cend() || (it->key == stock_.nkey && it->date == showDate_);
}

// Starts a fresh load. The flag and the minutes must be reset before ReadData: the flag makes it
// send requests, and empty minutes make an early lead answer wait in parkedLead.
void CPTDynPanel::OnReadData() {
  answersExpected = false;
  minutes.clear();
  minutesReceived = false;
  ReadData(nullptr);
  UpdateCacheRequestLength();
  OnCalCandPaint();
}

void CPTDynPanel::FillRegionData() {
  itemCount = std::min(shownMinutes(), totalItems);
  if (!bars || itemCount <= 0)
    return;
  std::vector<AnalyData> cached;
  CChartDataCache* cache = context().ChartCache();
  if (!cache || !cache->GetCacheData(stock_.setcode, codeOf(stock_).constData(), period, adjustMode, false, cached))
    return;
  const int have = int(cached.size());
  // Bars are aligned to the right so the newest sits in the last item: for 240 items, 300 cached
  // bars give their last 240, while 200 fill items 40 to 239 and leave the first 40 untouched.
  if (have >= itemCount)
    std::copy(cached.end() - itemCount, cached.end(), bars);
  else
    std::copy(cached.begin(), cached.end(), bars + (itemCount - have));
  startRepaint();
  host()->update();
}

int CPTDynPanel::GetPosInfo(int x, int) {
  CQuoteComm* comm = communicator();
  return comm ? comm->GetMinuteIdxByMarket(stock_, PERIOD_TIMESHARE, short(GetTimeFromX(x))) : -1;
}

// Indexes below previousDays name an earlier day; any other index gives the chosen history date,
// which is 0 when none is set.
int CPTDynPanel::GetDate(int i) const { return i >= 0 && i < previousDays ? int(dayDate[i]) : showDate_; }

}  // namespace Orvex
