// Answers and pushes of the market-data service into the API's records:
// the dispatch by function id, the joined time-chart and price-volume
// answers, and the timed market-information and code-chain answers that
// keep the code-chain files current.
#include "marketdata/client/client_impl.h"
#include "marketdata/client/client_log.h"
#include "marketdata/client/market_api_imp.h"
#include "marketdata/client/market_convert.h"
#include "marketdata/client/marketdata_settings.h"
#include "marketdata/schema/PBAuctionData.pb.h"
#include "marketdata/schema/PBCurrStockDataEx.pb.h"
#include "marketdata/schema/PBDeepMarketData.pb.h"
#include "marketdata/schema/PBFbbAns.pb.h"
#include "marketdata/schema/PBFjbAnsData.pb.h"
#include "marketdata/schema/PBHostmoreData.pb.h"
#include "marketdata/schema/PBKLine.pb.h"
#include "marketdata/schema/PBLastPrice.pb.h"
#include "marketdata/schema/PBStkInfo.pb.h"
#include "marketdata/schema/PBSubHq.pb.h"
#include "marketdata/schema/PBTimeChart.pb.h"
#include "marketdata/schema/PBkcbAns.pb.h"
#include "marketdata/schema/RequestParam.pb.h"

#include <cstring>
#include <ctime>

using quorin::AnswerBuffer;

// The branches share this one log tag, so their lines are found under cb_message whichever method
// wrote them. The ## drops the comma when a call passes no arguments after the format.
#define CB_INFO(format, ...) QUORIN_INFO("CMarketApiImp::cb_message", format, ##__VA_ARGS__)
#define CB_ERROR(format, ...) QUORIN_ERROR("CMarketApiImp::cb_message", format, ##__VA_ARGS__)

namespace {

// The payload read as a zero-terminated text.
std::string payloadText(const char* data, unsigned int size) {
  // strnlen stops at the first NUL or at `size`, so a payload without a NUL is not read past its
  // end. Null data gives an empty text. For a binary payload the result may be only its first few
  // bytes.
  return data ? std::string(data, strnlen(data, size)) : std::string();
}

// ParseFromArray takes a signed length, so a size above INT32_MAX is refused before the cast could
// turn it negative. Callers treat that like any other payload that does not parse.
template <class Message>
bool parse(Message& message, const char* data, unsigned int size) {
  return size <= unsigned(INT32_MAX) && message.ParseFromArray(data, int(size));
}

// Measures processor time of the process and not elapsed time, so time spent blocked does not
// count.
double processorSeconds(std::clock_t since) { return double(std::clock() - since) / CLOCKS_PER_SEC; }

}  // namespace

// The records belong to the calling branch and are freed when it returns, so the pointer is good
// only during the callback. `count` is 1 for a single record or an answer that carries its own row
// count, and the number of rows for the bare arrays of last prices and market information.
void CMarketApiImp::deliver(HQAPI::BUSITYPE type, int requestId, const void* records, unsigned short count) {
  m_pSpi->OnNtyMarketData(type, requestId, records, count);
}

// Picks the branch by function id; requests the facade sent for itself are told apart from the
// user's only inside onMarketInfo and onCodeChain, by request id.
void CMarketApiImp::cb_message(int requestId, int funcId, int errCode, const char* data, unsigned int size) {
  if (requestId != 0) {
    CB_INFO("requestid={},func_id={},err_code={} begin...", requestId, funcId, errCode);
    if (funcId == 0) CB_INFO("msg={}", UTF8toGBK(payloadText(data, size)));
  }
  // Runs for pushes and ignored ids too, so arriving traffic drives the clean-up. It comes before
  // the switch so that this message cannot be joined to a part that has already outlived the
  // time-out.
  dropStaleAssemblies();
  switch (funcId) {
    case 10001:
    case 10002:
    case 10003:
    case 10004:
    case 10005:
    case 20001:
      onPush(requestId, funcId, data, size);
      break;
    case 41002:
    case 41008:
    case 41010:
    case 11004:
      onPlainAnswer(requestId, funcId, errCode, data, size);
      break;
    case 41001:
    case 41009:
      onJoinedMain(requestId, funcId, errCode, data, size);
      break;
    case 41007:
      onSnapshots(requestId, errCode, data, size);
      break;
    case 61002:
      onCodeChain(requestId, errCode, data, size);
      break;
    case 61003:
      onMarketInfo(requestId, errCode, data, size);
      break;
    default:  // 11001-11003, given-up requests (-1) and anything unknown
      break;
  }
}

// ---- B. Pushes --------------------------------------------------------------

void CMarketApiImp::onPush(int requestId, int funcId, const char* data, unsigned int size) {
  // A push that does not parse is logged and dropped; the spi gets neither a record nor an OnError
  // for it.
  switch (funcId) {
    case 10001: {
      station::message::SubHq m;
      if (!parse(m, data, size)) {
        CB_INFO("requestid={} Snapshot convert to pb failed!  msg={} len={}", requestId, payloadText(data, size), size);
        return;
      }
      // The braces zero the record, which toSnapshot needs for closing NULs and unused slots. A
      // single fixed-size record can live on the stack, as the callback ends before it does.
      HQAPI::ST_HQSnapshotField record{};
      quorin::toSnapshot(m, record);
      deliver(HQAPI::BUSI_SNAPSHOT, requestId, &record, 1);
      return;
    }
    case 10002: {
      station::message::PBDeepMarketData m;
      if (!parse(m, data, size)) {
        CB_INFO("requestid={} DeepMarket convert to pb failed!  msg={} len={}", requestId, payloadText(data, size),
                size);
        return;
      }
      HQAPI::ST_HQStockDataField record{};
      // The decimal count is not taken from the message but worked out by GetDecimal from market
      // and code.
      quorin::toDeepMarket(m, GetDecimal(m.market(), m.stkcode()), record);
      deliver(HQAPI::BUSI_DEEPMARKET, requestId, &record, 1);
      return;
    }
    case 10003: {
      station::message::PBLastPrice m;
      if (!parse(m, data, size)) {
        CB_INFO("requestid={} Last price convert to pb failed!  msg={} len={}", requestId, payloadText(data, size),
                size);
        return;
      }
      const int n = m.entrys_size();
      // An empty list causes no callback, unlike the query answers below, which are delivered with
      // a count of 0.
      if (n < 1) return;
      // A header of 0 makes this a bare array of records; the number of rows reaches the spi
      // through the callback's count alone.
      AnswerBuffer buffer(0, sizeof(HQAPI::ST_HQLastPriceField), std::size_t(n));
      auto* records = buffer.as<HQAPI::ST_HQLastPriceField>();
      for (int i = 0; i < n; ++i) quorin::toLastPrice(m.entrys(i), records[i]);
      deliver(HQAPI::BUSI_LASTPRICE, requestId, records, static_cast<unsigned short>(n));
      return;
    }
    case 10004: {
      repository::message::PBKcbDataEx m;
      if (!parse(m, data, size)) {
        CB_INFO("requestid={} KCBData convert to pb failed!  msg={} len={}", requestId, payloadText(data, size), size);
        return;
      }
      // kcb_ans holds its single row inside the struct, so no extra rows are allocated. The
      // stockdataex_ans of 10005 keeps its rows behind the header and needs room for one.
      AnswerBuffer buffer(sizeof(HQAPI::kcb_ans), 0, 0);
      auto* answer = buffer.as<HQAPI::kcb_ans>();
      answer->count = 1;
      // GetHashKey also enters the pair into the key tables, so the key in the record can be
      // turned back into its market and code later.
      quorin::toKcb(m, GetHashKey(m.market(), m.stkcode()), answer->row);
      deliver(HQAPI::BUSI_KCB, requestId, answer, 1);
      return;
    }
    case 10005: {
      repository::message::CurrStockDataEx m;
      if (!parse(m, data, size)) {
        CB_INFO("requestid={} CurrStockDataEx convert to pb failed!  len={}", requestId, size);
        return;
      }
      AnswerBuffer buffer(sizeof(HQAPI::stockdataex_ans), sizeof(HQAPI::ST_HQStockDataExField), 1);
      auto* answer = buffer.as<HQAPI::stockdataex_ans>();
      answer->count = 1;
      quorin::toStockDataEx(m, GetHashKey(m.market(), m.stkcode()), answer->rows[0]);
      deliver(HQAPI::BUSI_STOCKDATAEX, requestId, answer, 1);
      return;
    }
    default: {  // 20001: logged only
      station::message::KLine m;
      if (!parse(m, data, size)) {
        CB_INFO("requestid={} KLine convert to pb failed!  msg={} len={}", requestId, payloadText(data, size), size);
        return;
      }
      Logger::GetInstance()->GetLogger()->info(quorin::klineText(m));
      return;
    }
  }
}

// ---- C. Plain answers --------------------------------------------------------

void CMarketApiImp::onPlainAnswer(int requestId, int funcId, int errCode, const char* data, unsigned int size) {
  // The text is taken before parsing because it serves twice: as the service's message when
  // errCode is set, and in the log line when the payload does not parse.
  const std::string text = payloadText(data, size);
  if (errCode != 0) {
    // Each case sets the type, and the default stands for 11004, the one id left of those
    // cb_message sends here.
    HQAPI::BUSITYPE type;
    switch (funcId) {
      case 41002:
        CB_INFO("requestid={} HisTimeChart error! errorcode={} msg={} len={}", requestId, errCode, UTF8toGBK(text),
                size);
        type = HQAPI::BUSI_HISTIMECHART;
        break;
      case 41008:
        CB_INFO("requestid={} Auction error! errorcode={} msg=[{}] len={}", requestId, errCode, UTF8toGBK(text), size);
        type = HQAPI::BUSI_AUCTION;
        break;
      case 41010:
        CB_INFO("requestid={} Fbb error! errorcode={} msg={} len={}", requestId, errCode, UTF8toGBK(text), size);
        type = HQAPI::BUSI_FBB;
        break;
      default:
        CB_INFO("requestid={} KCB error! errorcode={} msg={} len={}", requestId, errCode, UTF8toGBK(text), size);
        type = HQAPI::BUSI_KCB;
        break;
    }
    // The spi gets the text as it came from the service; only the log line is converted to GBK.
    m_pSpi->OnError(type, requestId, errCode, text);
    return;
  }
  // A successful 11004 answer ends without a callback. BUSI_KCB records reach the spi through the
  // 10004 push.
  if (funcId == 11004) return;

  if (funcId == 41002) {
    station::message::TimeChart m;
    if (!parse(m, data, size)) {
      CB_INFO("requestid={} HisTimeChart convert to pb failed!  msg={} len={}", requestId, text, size);
      return;
    }
    const int n = m.timechatrow_size();
    // Header and rows share one block, with the rows right behind the header. With n 0 the header
    // alone is delivered, so the user still learns that the query ended.
    AnswerBuffer buffer(sizeof(HQAPI::histimechart_ans), sizeof(HQAPI::ST_HQMinuteField), std::size_t(n));
    auto* answer = buffer.as<HQAPI::histimechart_ans>();
    answer->count = static_cast<uint16_t>(n);
    for (int i = 0; i < n; ++i) quorin::toMinute(m.timechatrow(i), answer->rows[i]);
    deliver(HQAPI::BUSI_HISTIMECHART, requestId, answer, 1);
  } else if (funcId == 41008) {
    repository::message::AuctionData m;
    if (!parse(m, data, size)) {
      CB_INFO("requestid={} Auction convert to pb failed!  msg={} len={}", requestId, text, size);
      return;
    }
    const int n = m.entrys_size();
    AnswerBuffer buffer(sizeof(HQAPI::auction_ans), sizeof(HQAPI::ST_HQAuctionField), std::size_t(n));
    auto* answer = buffer.as<HQAPI::auction_ans>();
    answer->count = n;
    for (int i = 0; i < n; ++i) quorin::toAuction(m.entrys(i), answer->rows[i]);
    deliver(HQAPI::BUSI_AUCTION, requestId, answer, 1);
  } else {  // 41010
    repository::message::PBFbbAns m;
    if (!parse(m, data, size)) {
      CB_INFO("requestid={} Fbb convert to pb failed! msg={} len={}", requestId, text, size);
      return;
    }
    const int n = m.entrys_size();
    AnswerBuffer buffer(sizeof(HQAPI::fbb_ans), sizeof(HQAPI::ST_HQTickField), std::size_t(n));
    auto* answer = buffer.as<HQAPI::fbb_ans>();
    answer->count = static_cast<uint16_t>(n);
    for (int i = 0; i < n; ++i) quorin::toTick(m.entrys(i), answer->rows[i]);
    // The next page of this security continues from the answer's key.
    const std::string security = n > 0 ? m.entrys(0).market() + m.entrys(0).stkcode() : std::string();
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // Stored before the callback, so a request made from inside it already finds the new key.
      // The inner block ends the lock first, as such a request may need the same mutex.
      m_mapLastTickKey[security] = m.lasttickkey();
    }
    deliver(HQAPI::BUSI_FBB, requestId, answer, 1);
  }
}

// ---- D. Joined answers ---------------------------------------------------------

namespace {

// The snapshot part of a buffer of either joined kind.
HQAPI::ST_HQStockDataExField& snapshotOf(AnswerBuffer& buffer, bool timeChart) {
  // The snapshot sits in the fixed header of both kinds, so this also works on a buffer without
  // rows. `timeChart` must be the value the buffer was built with, since as<T>() checks nothing.
  return timeChart ? buffer.as<HQAPI::combzst_nday_ans>()->snapshot : buffer.as<HQAPI::fjb_ans>()->snapshot;
}

// With 0 rows this makes a holder for a snapshot that came before its main part; the real row
// count is not known until that part arrives.
std::unique_ptr<AnswerBuffer> joinedBuffer(bool timeChart, std::size_t rows) {
  return timeChart ? std::make_unique<AnswerBuffer>(sizeof(HQAPI::combzst_nday_ans), sizeof(HQAPI::ST_HQMinuteField),
                                                    rows)
                   : std::make_unique<AnswerBuffer>(sizeof(HQAPI::fjb_ans), sizeof(HQAPI::ST_HQPriceVolField), rows);
}

}  // namespace

// Takes m_mutex itself, and std::mutex is not recursive, so it must be called without the lock.
// Erasing an id that is not in the map does nothing.
void CMarketApiImp::forgetAssociation(int32_t mainId) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_mapAssociated.erase(mainId);
}

// A part whose other part never comes (given up, or lost behind an error)
// is dropped, without a callback, once older than the request time-out.
void CMarketApiImp::dropStaleAssemblies() {
  // The usual case is that nothing waits, and then neither the settings nor the clock are touched.
  // Both tables are used without m_mutex, which holds only as long as cb_message runs one call at
  // a time.
  if (m_mapTimeChart.empty() && m_mapFjb.empty()) return;
  const fmdc::MarketDataSettings& settings = fmdc::marketDataSettings();
  // With m_nRequestTimeout at 300 and requestSecond at one second, a part begun exactly 300
  // seconds ago stays and an older one goes.
  const auto oldest = settings.clock() - m_nRequestTimeout * settings.requestSecond;
  for (AssemblyTable* table : {&m_mapTimeChart, &m_mapFjb}) {
    for (auto it = table->begin(); it != table->end();) {
      if (it->second.since >= oldest) {
        ++it;
        continue;
      }
      // Copied out because the erase below destroys the entry, while the id is still needed to
      // drop the association.
      const int32_t mainId = it->first;
      QUORIN_INFO("CMarketApiImp::cb_message", "requestid={} associated data never came, dropped", mainId);
      // erase returns the following entry, so this path must not advance the iterator as well.
      it = table->erase(it);
      forgetAssociation(mainId);
    }
  }
}

// Handles the rows of a time-chart or price-volume query. The two parts may come in either order:
// the first waits in the table under the main request id, and the second completes the record and
// delivers it.
void CMarketApiImp::onJoinedMain(int requestId, int funcId, int errCode, const char* data, unsigned int size) {
  const bool timeChart = funcId == 41001;
  const HQAPI::BUSITYPE type = timeChart ? HQAPI::BUSI_TIMECHART : HQAPI::BUSI_FJB;
  AssemblyTable& table = timeChart ? m_mapTimeChart : m_mapFjb;
  const std::string text = payloadText(data, size);
  if (errCode != 0) {
    if (timeChart)
      CB_INFO("requestid={} TimeChart error! errorcode={} msg={} msg2={} len={}", requestId, errCode, UTF8toGBK(text),
              text, size);
    else
      CB_INFO("requestid={} Fjb error!errorcode={} msg={} len={}", requestId, errCode, UTF8toGBK(text), size);
    m_pSpi->OnError(type, requestId, errCode, text);
    // The association is dropped only when the snapshot was already waiting. Otherwise it stays,
    // so that a later snapshot is still known as part of this query and not delivered as a plain
    // one; it then ages out in dropStaleAssemblies.
    if (table.erase(requestId)) forgetAssociation(requestId);
    return;
  }

  std::unique_ptr<AnswerBuffer> buffer;
  if (timeChart) {
    station::message::TimeChart m;
    // Without usable rows nothing is stored or delivered, and a snapshot already waiting stays
    // until it is stale.
    if (!parse(m, data, size)) {
      CB_INFO("requestid={} TimeChart convert to pb failed!  msg={} len={}", requestId, text, size);
      return;
    }
    const int n = m.timechatrow_size();
    buffer = joinedBuffer(true, std::size_t(n));
    auto* answer = buffer->as<HQAPI::combzst_nday_ans>();
    answer->count = static_cast<uint16_t>(n);
    // The previous close of the whole chart is taken from its first row; the test keeps an empty
    // chart from reading a row that is not there.
    answer->preClose = n > 0 ? m.timechatrow(0).preclose() : 0;
    for (int i = 0; i < n; ++i) quorin::toMinute(m.timechatrow(i), answer->rows[i]);
  } else {
    repository::message::PBFjbAns m;
    if (!parse(m, data, size)) {
      CB_INFO("requestid={} Fjb convert to pb failed!  msg={} len={}", requestId, text, size);
      return;
    }
    const int n = m.entrys_size();
    buffer = joinedBuffer(false, std::size_t(n));
    auto* answer = buffer->as<HQAPI::fjb_ans>();
    answer->count = static_cast<uint16_t>(n);
    for (int i = 0; i < n; ++i) quorin::toPriceVol(m.entrys(i), answer->rows[i]);
  }

  const auto held = table.find(requestId);
  if (held != table.end()) {  // the snapshot came first
    // The snapshot moves into the new buffer and not the rows into the old one, because a buffer
    // made for an early snapshot has no room for rows. This copy must come before the erase, which
    // frees the old buffer.
    snapshotOf(*buffer, timeChart) = snapshotOf(*held->second.buffer, timeChart);
    table.erase(held);
    forgetAssociation(requestId);
    deliver(type, requestId, buffer->bytes.get(), 1);
    return;
  }
  // The waiting time counts from this moment, read from the same clock that dropStaleAssemblies
  // compares with.
  table[requestId] = Assembly{std::move(buffer), fmdc::marketDataSettings().clock()};
  if (!timeChart) CB_INFO("requestid={} receive Fjb data,wait associated data;", requestId);
}

void CMarketApiImp::onSnapshots(int requestId, int errCode, const char* data, unsigned int size) {
  // m_mapAssociated goes from main id to the pair of snapshot id and main function, so finding the
  // main id of a snapshot takes a walk over the map. -1 remains when no joined query asked for it.
  int32_t mainId = -1;
  int32_t mainFunc = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& [main, associated] : m_mapAssociated)
      if (associated.first == requestId) {
        mainId = main;
        mainFunc = associated.second;
      }
  }
  const std::string text = payloadText(data, size);
  // The association holds the number of the request, 40001 for a time chart, whereas onJoinedMain
  // tests the number of the answer, 41001. Any other value selects the price-volume table.
  const bool timeChart = mainFunc == 40001;
  AssemblyTable& table = timeChart ? m_mapTimeChart : m_mapFjb;
  if (errCode != 0) {
    // A main part that waits for this snapshot waits no longer.
    if (mainId != -1 && table.erase(mainId)) forgetAssociation(mainId);
    CB_INFO("requestid={} OriginRequestID={} SingleDepthMD error! errorcode:{} errmsg:{}", requestId, mainId, errCode,
            UTF8toGBK(text));
    // The error carries the snapshot's own request id and BUSI_SINGLEDEPTHMD, also when the
    // snapshot belonged to a joined query.
    m_pSpi->OnError(HQAPI::BUSI_SINGLEDEPTHMD, requestId, errCode, text);
    return;
  }
  repository::message::CurrStockDataExList m;
  if (!parse(m, data, size)) {
    CB_INFO("requestid={} CurrStockDataExList convert to pb failed!  msg={} len={}", requestId, text, size);
    return;
  }

  if (mainId == -1) {  // a plain BUSI_SINGLEDEPTHMD query
    // One row per security in the list; an empty list still gives a callback, with a count of 0.
    const int n = m.entrys_size();
    AnswerBuffer buffer(sizeof(HQAPI::stockdataex_ans), sizeof(HQAPI::ST_HQStockDataExField), std::size_t(n));
    auto* answer = buffer.as<HQAPI::stockdataex_ans>();
    answer->count = static_cast<uint16_t>(n);
    for (int i = 0; i < n; ++i) {
      const auto& entry = m.entrys(i);
      quorin::toStockDataEx(entry, GetHashKey(entry.market(), entry.stkcode()), answer->rows[i]);
    }
    deliver(HQAPI::BUSI_SINGLEDEPTHMD, requestId, answer, 1);
    return;
  }

  // The snapshot part of a joined answer: an empty list leaves it zero.
  const auto held = table.find(mainId);
  // True when the main part came first. Its buffer then has the rows already, and the snapshot is
  // written straight into its header.
  const bool waiting = held != table.end();
  std::unique_ptr<AnswerBuffer> fresh;
  // `fresh` must be declared outside this expression, as it owns the buffer that `target` refers
  // to when nothing waits.
  AnswerBuffer& target = waiting ? *held->second.buffer : *(fresh = joinedBuffer(timeChart, 0));
  if (m.entrys_size() > 0) {
    const auto& entry = m.entrys(0);
    quorin::toStockDataEx(entry, GetHashKey(entry.market(), entry.stkcode()), snapshotOf(target, timeChart));
  }
  if (!waiting) {
    // Moving the unique_ptr hands over ownership and leaves the buffer where it is, so the filled
    // snapshot goes into the table uncopied.
    table[mainId] = Assembly{std::move(fresh), fmdc::marketDataSettings().clock()};
    return;
  }
  // Taken out of the table first, because the erase destroys the entry and the record must live
  // until the callback returns.
  std::unique_ptr<AnswerBuffer> done = std::move(held->second.buffer);
  table.erase(held);
  forgetAssociation(mainId);
  // Delivered under the main request id, the same id onJoinedMain uses, so the user sees one
  // answer whichever part came last.
  deliver(timeChart ? HQAPI::BUSI_TIMECHART : HQAPI::BUSI_FJB, mainId, done->bytes.get(), 1);
}

// ---- E. Market information and code chain ---------------------------------------

ST_TimedTask* CMarketApiImp::timedTaskOf(int requestId) {
  // A task's set holds the id of its market-information query and also those of the code-chain
  // queries that followed from it. The pointer leads into m_mapTimedTask and may be used only
  // while m_mutex stays held.
  for (auto& [id, task] : m_mapTimedTask)
    if (task.requestIds.count(uint32_t(requestId))) return &task;
  return nullptr;
}

void CMarketApiImp::onMarketInfo(int requestId, int errCode, const char* data, unsigned int size) {
  const std::string text = payloadText(data, size);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // An id found in a task's set marks a query the facade sent for itself; its answer updates the
    // task and the spi hears nothing of it, not even an error.
    ST_TimedTask* task = timedTaskOf(requestId);
    if (task) {
      if (errCode != 0) {
        CB_INFO("Timed Task MarketInfo query error! errorcode={} msg={} len={}", errCode, UTF8toGBK(text), size);
        return;
      }
      repository::message::HostmoreList m;
      if (!parse(m, data, size)) {
        CB_INFO("Timed Task MarketInfo convert to pb failed! requestid={} msg={} len={}", requestId, text, size);
        return;
      }
      for (const auto& entry : m.entrys()) {
        // The texts "09" and "35" give 100 * 9 + 35 = 935. The value is overwritten per entry, so
        // the last entry of the list decides the task's clock and m_nServerTime.
        const uint32_t hhmm =
            uint32_t(100 * quorin::leadingNumber(entry.ti_hour()) + quorin::leadingNumber(entry.ti_min()));
        task->hhmm = hhmm;
        m_nServerTime = int16_t(uint16_t(hhmm));
        // Date and time are packed into one number that can be compared at once: infdate 5 and
        // infhms 93000 give 5000093000. The factor leaves nine digits for the time part.
        const uint64_t stamp = uint64_t(uint32_t(entry.infdate())) * 1000000000ULL + uint32_t(entry.infhms());
        const char* markets = nullptr;
        // Index 0 stands for SZ and 1 for SH in the stamp arrays. The new stamp is kept only as
        // pending and m_chainStamp is not touched here, so a code-chain query that fails does not
        // make the old chain look current.
        if (entry.market() == "SZ" && stamp != m_chainStamp[0]) {
          markets = "SZ,";
          m_pendingStamp[0] = stamp;
        } else if (entry.market() == "SH" && stamp != m_chainStamp[1]) {
          markets = "SH,";
          m_pendingStamp[1] = stamp;
        }
        if (!markets) continue;
        station::message::RequestParam param;
        (*param.mutable_param())["market"] = markets;
        (*param.mutable_param())["startxh"] = "0";
        std::string bytes;
        if (!param.SerializeToString(&bytes)) {
          CB_ERROR("PB serialize error.");
          return;
        }
        // The request goes out with m_mutex held, and this thread is the one that handles answers,
        // so the id is in the set before onCodeChain can look for it.
        const int32_t id = m_pFmdcClient->async_request(60002, bytes);
        CB_INFO("Hash of CodeChain  Has changed,begin to requst market={},requestid={}", markets, id);
        // -1 means that no request went out, so there is no id to remember. The return also leaves
        // the remaining entries unexamined.
        if (id == -1) {
          CB_INFO("call sync_request error...");
          return;
        }
        task->requestIds.insert(uint32_t(id));
      }
      // The query's own id is finished with, while the code-chain ids added above stay in the set
      // for onCodeChain to recognise.
      task->requestIds.erase(uint32_t(requestId));
      return;
    }
  }
  // From here on the answer belongs to a query of the user. The lock has ended with the block
  // above, so both callbacks below run without it.
  if (errCode != 0) {
    CB_INFO("requestid={} MarketInfo error! errorcode={} msg={} len={}", requestId, errCode, UTF8toGBK(text), size);
    m_pSpi->OnError(HQAPI::BUSI_MARKETINFO, requestId, errCode, text);
    return;
  }
  repository::message::HostmoreList m;
  if (!parse(m, data, size)) {
    CB_INFO("requestid={} MarketInfo convert to pb failed!  msg={} len={}", requestId, text, size);
    return;
  }
  const int n = m.entrys_size();
  AnswerBuffer buffer(0, sizeof(HQAPI::ST_HQMarketInfoField), std::size_t(n));
  auto* records = buffer.as<HQAPI::ST_HQMarketInfoField>();
  // A market text that is not in the table gives the number -1 in the record; the row is still
  // delivered.
  for (int i = 0; i < n; ++i) quorin::toMarketInfo(m.entrys(i), getMarketCode(m.entrys(i).market()), records[i]);
  deliver(HQAPI::BUSI_MARKETINFO, requestId, records, static_cast<unsigned short>(n));
}

// A timed answer is merged into m_mapCodeChain and written out, while a user's answer becomes one
// codechain_ans. The request id decides between them, as in onMarketInfo.
void CMarketApiImp::onCodeChain(int requestId, int errCode, const char* data, unsigned int size) {
  const std::clock_t begun = std::clock();
  const std::string text = payloadText(data, size);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (timedTaskOf(requestId)) {
      if (errCode != 0) {
        CB_INFO("requestid={} Timed Task req CodeChain error! errorcode={} msg={} len={}", requestId, errCode,
                UTF8toGBK(text), size);
        return;
      }
      repository::message::PBCodeAns m;
      if (!parse(m, data, size)) {
        CB_INFO("requestid={} CodeChain convert to pb failed!  msg={} len={}", requestId, text, size);
        return;
      }
      // Returning here leaves the table, the receive flags and the files as they were, so an empty
      // timed answer cannot replace a good code chain.
      if (m.entrys_size() == 0) {
        CB_INFO("requestid={} CodeChain there is nothing!! len={}", requestId, size);
        return;
      }
      for (const auto& entry : m.entrys()) {
        // toStkInfo fills in no market, so the market's text is carried beside the row.
        std::pair<HQAPI::StkInfoWithMultiNames, std::string> row{HQAPI::StkInfoWithMultiNames{}, entry.market()};
        // GetHashKey takes m_keyMutex while m_mutex is held. Code that needs both must keep this
        // order, or two threads could each wait for the other. The false selects the code table's
        // form, with the name as received and the sections not padded.
        quorin::toStkInfo(entry, GetHashKey(entry.market(), entry.stkcode()), false, row.first);
        if (entry.market() == "SZ") m_bChainRecv[0] = true;
        if (entry.market() == "SH") m_bChainRecv[1] = true;
        // Keyed by market and code together, so equal codes of two markets stay apart. A code that
        // comes again replaces its earlier row, and rows absent from this answer are kept.
        m_mapCodeChain[entry.market() + entry.stkcode()] = row;
      }
      CB_INFO("CodeChain before write times={}s", processorSeconds(begun));
      // Called inside the locked block because WriteCodeChain expects m_mutex to be held already
      // and works on the table just merged.
      WriteCodeChain();
      return;
    }
  }
  if (errCode != 0) {
    CB_INFO("requestid={} CodeChain error! errorcode={} msg={} len={}", requestId, errCode, UTF8toGBK(text), size);
    m_pSpi->OnError(HQAPI::BUSI_CODECHAIN, requestId, errCode, text);
    return;
  }
  repository::message::PBCodeAns m;
  if (!parse(m, data, size)) {
    CB_INFO("requestid={} CodeChain convert to pb failed!  msg={} len={}", requestId, text, size);
    return;
  }
  const int n = m.entrys_size();
  // Only logged: unlike the timed branch, a user's query with an empty result is still answered,
  // with a count of 0.
  if (n == 0) CB_INFO("requestid={} CodeChain there is nothing!! len={}", requestId, size);
  AnswerBuffer buffer(sizeof(HQAPI::codechain_ans), sizeof(HQAPI::StkInfoWithMultiNames), std::size_t(n));
  auto* answer = buffer.as<HQAPI::codechain_ans>();
  answer->count = static_cast<uint16_t>(n);
  for (int i = 0; i < n; ++i) {
    const auto& entry = m.entrys(i);
    // The true selects the answer form: name in GBK and the trading sections padded to eight.
    quorin::toStkInfo(entry, GetHashKey(entry.market(), entry.stkcode()), true, answer->rows[i]);
  }
  // An answer with request id 0 gives no callback, but the loop above has already entered its
  // codes into the key tables.
  if (requestId != 0) deliver(HQAPI::BUSI_CODECHAIN, requestId, answer, 1);
}
