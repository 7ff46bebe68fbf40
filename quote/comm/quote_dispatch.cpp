// The answer dispatch: every answer a connection hands on updates the
// caches, the history store and the start-up chain, and only then reaches
// its request, so a request's `response` always follows the cache update of
// its answer. Answers whose records run past their body are dropped here,
// whatever connection delivered them; an answer completes only a pending
// request of its own type (and, where the answer names its stock, of that
// stock).
#include "quote/comm/answer_layout.h"
#include "quote/comm/comm_settings.h"
#include "quote/comm/quote_comm.h"

#include <QDebug>

#include <cstring>

namespace Orvex {

namespace {

using Clock = std::chrono::steady_clock;

// Reads a T from sub-request `index`, at `offset` bytes into its payload, where offset 0 is the
// request type. A missing sub-request or a field running past payloadLength gives zero: an int16_t
// at offset 2 needs a payload of at least 4 bytes. memcpy is used because the packed fields need
// not be aligned for T.
template <typename T>
T payloadField(CQuoteRequest& request, int index, int offset) {
  T v{};
  const char* sub = request.request(index);
  if (!sub) return v;
  tagReqHeader header;
  std::memcpy(&header, sub, sizeof header);
  if (uint32_t(offset) + sizeof v > header.payloadLength) return v;
  std::memcpy(&v, sub + kRequestHeaderSize + offset, sizeof v);
  return v;
}

// A 32-byte code field as text.
QByteArray codeAt(const char* p) { return QByteArray(p, int(strnlen(p, 32))); }

// The text counterpart of payloadField for 32-byte code fields, empty when the field does not fit
// the payload. The buffer's 33rd byte stays zero, so a code filling all 32 bytes still ends.
QByteArray requestCode(CQuoteRequest& request, int index, int offset) {
  char code[33] = {};
  const char* sub = request.request(index);
  tagReqHeader header;
  std::memcpy(&header, sub, sizeof header);
  if (uint32_t(offset) + 32 <= header.payloadLength) std::memcpy(code, sub + kRequestHeaderSize + offset, 32);
  return QByteArray(code);
}

bool sameStock(short marketA, const QByteArray& codeA, short marketB, const QByteArray& codeB) {
  return marketA == marketB && codeA.compare(codeB, Qt::CaseInsensitive) == 0;
}

}  // namespace

IHistoryStore::~IHistoryStore() = default;

// A replaced store loses this reference while historyLock_ is held. If that was the last one, its
// destructor runs under the lock and must not call back into historyStore, since the mutex is not
// recursive.
void CQuoteComm::setHistoryStore(std::shared_ptr<IHistoryStore> store) {
  std::lock_guard<std::mutex> lock(historyLock_);
  history_ = std::move(store);
}

std::shared_ptr<IHistoryStore> CQuoteComm::historyStore() const {
  {
    std::lock_guard<std::mutex> lock(historyLock_);
    // Returned as a counted copy, so a thread in the middle of a save keeps its store alive when
    // setHistoryStore replaces it.
    if (history_) return history_;
  }
  if (!isHistoryOpen()) return nullptr;
  // The communicator's own store, not owned by the pointer.
  auto* own = const_cast<CQuoteHistory*>(static_cast<const CQuoteHistory*>(this));
  // Built on an empty owner, the pointer is non-null but counts no references and deletes nothing.
  // It is valid only as long as the communicator itself.
  return std::shared_ptr<IHistoryStore>(std::shared_ptr<void>(), own);
}

void CQuoteComm::handleData(IProtocolCommunication*, const tagAnsHeader* answer) {
  if (!answer) return;
  const bool empty = answer->bodyLength == 0 || answer->rawLength == 0;
  // This check must come before anything reads the body: the handlers below cast body offsets to
  // record arrays and trust the counts found there.
  if (!empty && !AnswerRecordsFit(answer)) {
    qWarning("quote answer dropped, its records run past its body: type=%d,syn=%u,len=%u", answer->type,
             answer->requestId, answer->rawLength);
    AnswerDropped(answer->requestId);
    return;
  }
  if (answer->requestId == 0) {
    if (!empty) dispatchPushed(answer);
    return;
  }
  // The reference keeps the request alive to the end of this function, even after FreeRequest has
  // taken it out of the maps. An answer whose request is no longer pending is ignored whole,
  // caches included.
  RequestRef request = GetRequest(answer->requestId);
  if (!request) return;
  // Tested before the step is claimed, so that a mismatched answer leaves both the request pending
  // and the chain's step in place for the right one.
  if (!answersRequest(answer, *request)) {
    qDebug("quote answer for another request dropped: type=%d,syn=%u", answer->type, answer->requestId);
    return;
  }
  // The start-up chain's own request: its answer moves the chain on.
  const std::optional<ChainStep> step = claimStep(answer->requestId);

  // Stays at the epoch when no send time is filed; the report below is then skipped, as the cost
  // would be measured from the clock's start.
  Clock::time_point filed{};
  {
    // The lock covers the lookup only, because FreeRequest further down changes the same maps.
    std::shared_lock<std::shared_mutex> lock(requestLock_);
    auto it = sentTimes_.find(request.get());
    if (it != sentTimes_.end()) filed = it->second;
  }
  const auto cost = Clock::now() - filed;
  if (filed != Clock::time_point{} && cost > commSettings().slowAnswer)
    qDebug("recv quote answer:req=%d,syn=%u,cost=%.3f,len=%u,%u", answer->type, answer->requestId,
           std::chrono::duration<double, std::milli>(cost).count(), answer->rawLength, answer->bodyLength);

  if (empty) {
    // An empty answer still answers its sub-request: its creator hears of
    // it through `response` and reads a header without body.
    tagAnsHeader header = *answer;
    // Either length being zero makes the answer empty, so both are cleared: a header with
    // bodyLength 0 and rawLength 120 would otherwise promise a body that is not there.
    header.bodyLength = 0;
    header.rawLength = 0;
    request->setAnswer(&header);
    if (step) stepFailed(*step, "empty answer");
  } else {
    // Only the code list pages are handed this buffer to fill; for other types it stays empty and
    // the request gets the answer as it came.
    QByteArray rewritten;  // the answer as stored, when the dispatch changed it
    dispatchAnswer(answer, *request, rewritten, step ? &*step : nullptr);
    request->setAnswer(rewritten.isEmpty() ? answer : reinterpret_cast<const tagAnsHeader*>(rewritten.constData()));
  }
  if (request->canResponse()) FreeRequest(request.get());
}

bool CQuoteComm::answersRequest(const tagAnsHeader* answer, CQuoteRequest& request) {
  const int index = int(answer->subIndex);
  // Compared unsigned, so a huge subIndex from the wire is refused here instead of turning into a
  // negative index.
  if (answer->subIndex >= uint32_t(request.requestCount())) return false;
  if (payloadField<int16_t>(request, index, 0) != answer->type) return false;
  // Without a body there is no stock to compare; the matching type and index are enough.
  if (answer->rawLength == 0 || answer->bodyLength == 0) return true;
  const char* body = AnswerBody(answer);
  switch (answer->type) {
    // The request's payload starts with its 2-byte type, which the answer's body lacks, so the
    // same fields lie two bytes further on in the request: market 2 against 0, code 4 against 2.
    case 1367:
      return sameStock(payloadField<int16_t>(request, index, 2), requestCode(request, index, 4),
                       BodyField<int16_t>(answer, 0), codeAt(body + 2));
    case 1805:
    case 1807:
      return sameStock(payloadField<int16_t>(request, index, 4), requestCode(request, index, 6),
                       BodyField<int16_t>(answer, 2), codeAt(body + 4));
    case 1369:
      // The answer's key is read from byte 10, where onMinutes finds the snapshot record.
      return payloadField<int64_t>(request, index, 2) == BodyField<int64_t>(answer, 10);
    default:
      return true;
  }
}

// Other types under request id 0 are ignored, without counting as taken.
void CQuoteComm::dispatchPushed(const tagAnsHeader* answer) {
  if (answer->type != 1728 && answer->type != 134) return;
  updateSnapshots(answer, true);
  PushTaken();
}

void CQuoteComm::updateSnapshots(const tagAnsHeader* answer, bool signal) {
  SnapshotRun run;
  if (!AnswerSnapshots(answer, run)) return;
  const char* first = AnswerBody(answer) + run.first;
  QByteArray quotes;
  quotes.reserve(run.count * int(sizeof(CurrStockDataEx)));
  for (int i = 0; i < run.count; ++i) {
    // Records are stepped by the answer's own stride, but only the leading CurrStockDataEx of each
    // is used. With first 4 and stride 300, record 2 starts 604 bytes into the body, while in
    // `quotes` the records lie close together, so receivers can read it as a plain array.
    const auto* quote = reinterpret_cast<const CurrStockDataEx*>(first + i * run.stride);
    updateSnapshot(*quote);
    quotes.append(reinterpret_cast<const char*>(quote), int(sizeof *quote));
  }
  if (signal) emit quoteChanged(quotes);
}

void CQuoteComm::dispatchAnswer(const tagAnsHeader* answer, CQuoteRequest& request, QByteArray& stored,
                                const ChainStep* step) {
  const char* body = AnswerBody(answer);
  switch (answer->type) {
    case 134:
    case 1727:
    case 1728:
    case 1724:
    case 1725:
    case 1734:
    case 1726:
    case 1729:
    case 2008:
    case 2012:
    case 2015:
      updateSnapshots(answer, true);
      break;
    case 1364: {
      // The body is read as a bare CDPInfo, so the stock comes from the request: market at 2, code
      // at 4.
      const long long key = GetNKey(payloadField<int16_t>(request, 0, 2), requestCode(request, 0, 4).constData());
      setCdp(key, *reinterpret_cast<const CDPInfo*>(body));
      break;
    }
    case 1367: {
      // The code takes bytes 2 to 33, the period follows at 34, and the bars start at 49, right
      // behind the 2-byte count at 47. historyChanged goes out only when the store reports the
      // bars saved.
      const short n = BodyField<int16_t>(answer, 47);
      const short setcode = BodyField<int16_t>(answer, 0);
      const short period = BodyField<int16_t>(answer, 34);
      const QByteArray code = codeAt(body + 2);
      if (auto store = historyStore(); store && n > 0 &&
          store->SaveAnalyData(setcode, code.constData(), period, reinterpret_cast<const AnalyData*>(body + 49), n))
        emit historyChanged(GetNKey(setcode, code.constData()), period);
      break;
    }
    case 1369:
      onMinutes(answer);
      break;
    case 1805:
    case 1807: {
      // Here the count is 32 bits wide: the period is at 0, the market at 2, the code at 4 to 35,
      // the count at 36 and the records from 40.
      const int n = BodyField<int32_t>(answer, 36);
      if (auto store = historyStore(); store && n > 0)
        store->SaveMoneyflowData(BodyField<int16_t>(answer, 2), codeAt(body + 4).constData(),
                                 BodyField<int16_t>(answer, 0), reinterpret_cast<const tagMONEY_FLOW_VOL*>(body + 40),
                                 n);
      break;
    }
    case 2001: {
      // Only a count and the records behind it are read from the body; the stock is again taken
      // from the request.
      const short n = BodyField<int16_t>(answer, 0);
      if (auto store = historyStore(); store && n > 0)
        store->SaveFundData(payloadField<int16_t>(request, 0, 2), requestCode(request, 0, 4).constData(),
                            reinterpret_cast<const FundHisDat*>(body + 2), n);
      break;
    }
    case 31:
      onMarketAnswer(answer, step);
      break;
    case 1106:
    case 1110:
    case 1111:
      onCodeListPage(answer, request, stored, step);
      break;
    case 23:
      onBaseData(answer, step);
      break;
    case 22:
      onCapitalChanges(answer, step);
      break;
    case 1360:
      onBlockText(answer, step);
      break;
    // Other types leave the caches alone and go to their request unchanged.
    default:
      break;
  }
}

void CQuoteComm::onMinutes(const tagAnsHeader* answer) {
  const char* body = AnswerBody(answer);
  const auto* quote = reinterpret_cast<const CurrStockDataEx*>(body + 10);
  tagCodeWithMultiNames stock;
  GetStock(quote->nkey, stock);
  // Cached before the checks below, so the snapshot is kept even when the minutes are refused.
  // Unlike updateSnapshots, this path emits no quoteChanged.
  updateSnapshot(*quote);
  const int perDay = GetMinuteCountByMarket(stock, PERIOD_TIMESHARE);
  // Without a positive day length there is no bound for the count, so the minutes are dropped and
  // the stock's session times logged.
  if (perDay <= 0) {
    short s[8] = {};
    GetStockOpenClose(stock, s);
    qWarning("%s total不对 %d,%d,%d,%d,%d,%d,%d,%d", stock.code, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
    return;
  }
  const short n = BodyField<int16_t>(answer, 0);
  // An oversized answer is refused whole, not cut: with 240 minutes a day, 241 saves nothing. Zero
  // passes and hands on an empty vector.
  if (n < 0 || n > perDay) return;  // more than a day is not kept
  const auto* minutes = reinterpret_cast<const MinuteData*>(body + 10 + sizeof(CurrStockDataEx));
  SaveMinuteData(stock, QVector<MinuteData>(minutes, minutes + n));
}

}  // namespace Orvex
