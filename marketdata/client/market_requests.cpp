// Subscriptions, one-shot queries, and the timed market-information query
// that keeps the code chain current.
#include "marketdata/client/client_impl.h"
#include "marketdata/client/client_log.h"
#include "marketdata/client/market_api_imp.h"
#include "marketdata/client/marketdata_settings.h"
#include "marketdata/schema/RequestParam.pb.h"

#include <cstdio>
#include <cstring>

namespace {

using HQAPI::BUSITYPE;

constexpr int32_t kFuncSingleDepth = 40007;
constexpr int32_t kFuncMarketInfo = 60003;

int32_t subscriptionFunction(BUSITYPE type) {
  switch (type) {
    case HQAPI::BUSI_DEEPMARKET:
      return 10002;
    case HQAPI::BUSI_LASTPRICE:
      return 10003;
    case HQAPI::BUSI_SNAPSHOT:
      return 10001;
    case HQAPI::BUSI_STOCKDATAEX:
      return 10005;
    default:
      return 0;
  }
}

int32_t queryFunction(BUSITYPE type) {
  static const int32_t ids[] = {60002, 60003, 40007, 40008, 40001, 40002, 40009, 40010, 10004};
  return ids[type - HQAPI::BUSI_CODECHAIN];
}

// The type word of an operation (`op` read as a subscription operation).
const char* typeWord(int op) {
  switch (op) {
    case HQAPI::OP_DEL:
      return "del";
    case HQAPI::OP_RESET:
      return "reset";
    case HQAPI::OP_DELALL:
      return "delall";
    default:
      return "add";
  }
}

const char* subscribeWord(int op) {
  switch (op) {
    case HQAPI::OP_DEL:
      return "unsubscribe";
    case HQAPI::OP_RESET:
      return "resubscribe";
    case HQAPI::OP_DELALL:
      return "unsubscribe All";
    default:
      return "subscribe";
  }
}

const char* kcbWord(int op) {
  switch (op) {
    case HQAPI::OP_DEL:
      return "cancel subscribe";
    case HQAPI::OP_RESET:
      return "resubscribe";
    case HQAPI::OP_DELALL:
      return "cancel all subscribe";
    default:
      return "subscribe";
  }
}

// A NUL-terminated code field of a request record, read within its width.
std::string codeField(const char (&code)[32]) { return std::string(code, strnlen(code, sizeof code)); }

// Market and code joined, cut to 18 characters.
std::string joined(const std::string& market, const std::string& code) { return (market + code).substr(0, 18); }

// "stkcode" for a text longer than 3 characters, else "market".
void putCodes(station::message::RequestParam& param, const std::string& codes) {
  (*param.mutable_param())[codes.size() > 3 ? "stkcode" : "market"] = codes;
}

}  // namespace

int CMarketApiImp::SubscribeMarketData(HQAPI::BUSITYPE type, HQAPI::OPTYPE op, const char* codes) {
  if (!m_bRegister) return -1;
  if (!codes || !*codes) return -1;
  const int32_t funcId = subscriptionFunction(type);
  station::message::RequestParam param;
  param.set_type(typeWord(op));
  putCodes(param, codes);
  std::string bytes;
  if (!param.SerializeToString(&bytes)) {
    QUORIN_ERROR("CMarketApiImp::SubscribeMarketData", "PB serialize error.");
    return -1;
  }
  const int32_t id = m_pFmdcClient->async_request(funcId, bytes);
  if (id == -1) {
    QUORIN_INFO("CMarketApiImp::SubscribeMarketData", "requestid={} call sync_request error...", id);
    return -1;
  }
  QUORIN_INFO("CMarketApiImp::SubscribeMarketData", "requestid={} {} {} end...ok!", id, subscribeWord(op), codes);
  return 0;
}

int CMarketApiImp::SubscribeMarketData(HQAPI::BUSITYPE type, HQAPI::OPTYPE op, long long key) {
  std::string text;
  if (!codeOfKey(uint64_t(key), text)) {
    QUORIN_ERROR("CMarketApiImp::SubscribeMarketData", "nkey={} error.", key);
    return -1;
  }
  return SubscribeMarketData(type, op, text.c_str());
}

int CMarketApiImp::Request(HQAPI::BUSITYPE type, const void* argument, int& requestId) {
  if (!m_bRegister || !argument) return -1;
  char description[8193] = {};
  if (type < HQAPI::BUSI_CODECHAIN || type > HQAPI::BUSI_KCB) {
    QUORIN_INFO("CMarketApiImp::Request", "wrong busitype, error!!!");
    return -1;
  }
  const int32_t funcId = queryFunction(type);
  station::message::RequestParam param;
  auto& map = *param.mutable_param();
  std::string associatedCode;  // BUSI_TIMECHART: the security of its snapshot request
  switch (type) {
    case HQAPI::BUSI_CODECHAIN: {
      const auto& r = *static_cast<const HQAPI::codechain_req*>(argument);
      const std::string market = getMarketCode(r.setcode);
      char startxh[9];
      std::snprintf(startxh, sizeof startxh, "%d", r.startxh);
      map["market"] = market;
      map["startxh"] = startxh;
      std::snprintf(description, sizeof description, "type=CodeChain fundid=%d param:setcode=%s startxh=%d", funcId,
                    market.c_str(), r.startxh);
      break;
    }
    case HQAPI::BUSI_MARKETINFO: {
      const auto& r = *static_cast<const HQAPI::marketinfo_req*>(argument);
      const std::string market = getMarketCode(r.setcode);
      map["market"] = market;
      std::snprintf(description, sizeof description, "type=MarketInfo fundid=%d param:market=%s setcode=%d", funcId,
                    market.c_str(), r.setcode);
      break;
    }
    case HQAPI::BUSI_SINGLEDEPTHMD: {
      const auto& r = *static_cast<const HQAPI::singledepth_req*>(argument);
      std::string codes;
      for (int i = 0; i < r.count; ++i) {
        const HQAPI::singledepth_item& item = r.items[i];
        codes += (getMarketCode(item.setcode) + codeField(item.code) + ",").substr(0, 28);
      }
      putCodes(param, codes);
      std::snprintf(description, sizeof description, "type=SingleDepthMD fundid=%d param: code=%s", funcId,
                    codes.c_str());
      break;
    }
    case HQAPI::BUSI_AUCTION: {
      const auto& r = *static_cast<const HQAPI::auction_req*>(argument);
      const std::string market = getMarketCode(r.setcode);
      map["stkcode"] = joined(market, codeField(r.code));
      std::snprintf(description, sizeof description, "type=Auction fundid=%d param: setcode=%s,code=%s", funcId,
                    market.c_str(), codeField(r.code).c_str());
      break;
    }
    case HQAPI::BUSI_TIMECHART: {
      const auto& r = *static_cast<const HQAPI::timechart_req*>(argument);
      if (!codeOfKey(r.key, associatedCode)) {
        QUORIN_ERROR("CMarketApiImp::Request", "TimeChart funcid={} param error! nkey={} error.", funcId,
                     uint64_t(r.key));
        return -1;
      }
      map["stkcode"] = associatedCode;
      map["days"] = std::to_string(r.days);
      std::snprintf(description, sizeof description, "type=TimeChart fundid=%d param: stkcode=%s,days=%d", funcId,
                    associatedCode.c_str(), int(r.days));
      break;
    }
    case HQAPI::BUSI_HISTIMECHART: {
      const auto& r = *static_cast<const HQAPI::histimechart_req*>(argument);
      const std::string market = getMarketCode(r.setcode);
      map["stkcode"] = joined(market, codeField(r.code));
      map["date"] = std::to_string(r.date);
      std::snprintf(description, sizeof description, "type=HisTimeChart fundid=%d param: stkcode=%s,code=%s,ldate=%d",
                    funcId, market.c_str(), codeField(r.code).c_str(), int(r.date));
      break;
    }
    case HQAPI::BUSI_FJB: {
      const auto& r = *static_cast<const HQAPI::fjb_req*>(argument);
      const std::string market = getMarketCode(r.setcode);
      map["stkcode"] = joined(market, codeField(r.code));
      std::snprintf(description, sizeof description, "type=Fjb fundid=%d param: stkcode=%s,code=%s", funcId,
                    market.c_str(), codeField(r.code).c_str());
      break;
    }
    case HQAPI::BUSI_FBB: {
      const auto& r = *static_cast<const HQAPI::fbb_req*>(argument);
      const std::string market = getMarketCode(r.setcode);
      const std::string security = joined(market, codeField(r.code));
      int64_t lastKey = 0;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (r.startxh != 0)
          lastKey = m_mapLastTickKey[security];
        else
          m_mapLastTickKey[security] = 0;
      }
      map["stkcode"] = security;
      map["startxh"] = std::to_string(r.startxh);
      map["num"] = std::to_string(r.num);
      map["lasttickkey"] = std::to_string(lastKey);
      std::snprintf(description, sizeof description,
                    "type=Fbb fundid=%d param: stkcode=%s,code=%s,startxh=%d,num=%d", funcId, market.c_str(),
                    codeField(r.code).c_str(), r.startxh, r.num);
      break;
    }
    default: {  // BUSI_KCB
      const auto& r = *static_cast<const HQAPI::kcb_req*>(argument);
      const std::string market = getMarketCode(r.setcode);
      // `op` read unsigned: only 1, 2 and 3 are not "add".
      const int op = uint16_t(r.op);
      param.set_type(typeWord(op));
      map["stkcode"] = joined(market, codeField(r.code));
      std::snprintf(description, sizeof description, "type=KCB fundid=%d param: stkcode=%s,code=%s,op=%d,%s",
                    funcId, market.c_str(), codeField(r.code).c_str(), r.op, kcbWord(op));
      break;
    }
  }
  std::string bytes;
  if (!param.SerializeToString(&bytes)) {
    QUORIN_ERROR("CMarketApiImp::Request", "PB serialize error!!  param: {}", description);
    return -1;
  }

  // A time chart and a price-volume table come with the security's
  // extended snapshot, asked first. Both go out and are filed under
  // m_mutex: an answer looks its request up under the same lock, so even a
  // snapshot answered at once finds the pair.
  const bool joined = type == HQAPI::BUSI_TIMECHART || type == HQAPI::BUSI_FJB;
  std::string snapshotBytes = bytes;
  if (type == HQAPI::BUSI_TIMECHART) {
    station::message::RequestParam snapshot;
    (*snapshot.mutable_param())["stkcode"] = associatedCode;
    if (!snapshot.SerializeToString(&snapshotBytes)) {
      QUORIN_ERROR("CMarketApiImp::Request", "PB serialize error!!  param: {}", description);
      return -1;
    }
  }
  std::unique_lock<std::mutex> lock(m_mutex, std::defer_lock);
  int32_t associatedId = -1;
  if (joined) {
    lock.lock();
    associatedId = m_pFmdcClient->async_request(kFuncSingleDepth, snapshotBytes);
    if (associatedId == -1) {
      lock.unlock();
      QUORIN_INFO("CMarketApiImp::Request", "call sync_request funcid{} error...", kFuncSingleDepth);
      return -1;
    }
  }
  requestId = m_pFmdcClient->async_request(funcId, bytes);
  if (requestId == -1) {
    if (lock.owns_lock()) lock.unlock();
    QUORIN_INFO("CMarketApiImp::Request", "call sync_request error!! {}", description);
    return -1;
  }
  if (!joined) {
    QUORIN_INFO("CMarketApiImp::Request", "call requestid={} {} end...ok", requestId, description);
    return 0;
  }
  m_mapAssociated[requestId] = {associatedId, funcId};
  lock.unlock();
  QUORIN_INFO("CMarketApiImp::Request", "call requestid={} associatedReuestid={} {} end...ok", requestId, associatedId,
              description);
  return 0;
}

// ---- Timed market-information query ---------------------------------------------

void CMarketApiImp::InitQuery() {
  QUORIN_INFO("CMarketApiImp::InitQuery", "Register Timed Query Task,begin...");
  station::message::RequestParam param;
  (*param.mutable_param())["market"] = "SZ,SH";
  std::string bytes;
  if (!param.SerializeToString(&bytes)) {
    QUORIN_ERROR("CMarketApiImp::InitQuery", "PB serialize error.");
    return;
  }
  const int32_t id = m_pFmdcClient->async_request(kFuncMarketInfo, bytes);
  if (id == -1) {
    QUORIN_INFO("CMarketApiImp::InitQuery", "InitQuery MarketInfo funcid{} error...", kFuncMarketInfo);
    return;
  }
  QUORIN_INFO("CMarketApiImp::InitQuery", "InitQuery MarketInfo requestid={} funcid={}", id, kFuncMarketInfo);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto task = m_mapTimedTask.find(TIMED_CODECHAIN);
    if (task != m_mapTimedTask.end()) {
      task->second.requestIds.insert(uint32_t(id));
      // The old expiry stays. A wait still pending (no disconnect came
      // between two connections) is cancelled first, so one chain runs.
      boost::asio::steady_timer& timer = *m_timers[TIMED_CODECHAIN];
      timer.cancel();
      timer.async_wait([this](const boost::system::error_code& ec) { timed_request_tasks(TIMED_CODECHAIN, ec); });
    } else {
      ST_TimedTask created;
      created.funcId = kFuncMarketInfo;
      created.interval = fmdc::marketDataSettings().timedQueryInterval;
      created.request = bytes;
      created.requestIds = {uint32_t(id)};
      m_mapTimedTask.emplace(TIMED_CODECHAIN, std::move(created));
      m_timers[TIMED_CODECHAIN] = std::make_unique<boost::asio::steady_timer>(m_ioContext);
      m_lastTimedInterval = fmdc::marketDataSettings().timedQueryInterval;
      armTimer(TIMED_CODECHAIN);
    }
  }
  QUORIN_INFO("CMarketApiImp::InitQuery", "Register Timed Query Task,end");
}

// With m_mutex held: the next run `m_lastTimedInterval` seconds from now.
void CMarketApiImp::armTimer(TimedTaskID id) {
  boost::asio::steady_timer& timer = *m_timers[id];
  timer.expires_after(m_lastTimedInterval * fmdc::marketDataSettings().timedQuerySecond);
  timer.async_wait([this, id](const boost::system::error_code& ec) { timed_request_tasks(id, ec); });
}

uint32_t CMarketApiImp::nextTimedInterval(int16_t serverTime, const ST_TimedTask& task, TimedTaskID id) {
  const fmdc::MarketDataSettings& settings = fmdc::marketDataSettings();
  const uint32_t base = settings.timedQueryInterval;
  if (id != TIMED_CODECHAIN) return base;
  if (serverTime == 0 || (task.hhmm >= 800 && task.hhmm <= 905)) return task.interval >= base ? task.interval : base;
  const uint32_t span = settings.timedQueryRandomSpan ? settings.timedQueryRandomSpan : 1;
  return settings.timedQueryRandomBase + settings.timedQueryDraw(uint32_t(settings.nowSeconds())) % span;
}

void CMarketApiImp::timed_request_tasks(const TimedTaskID& id, const boost::system::error_code& result) {
  if (result == boost::asio::error::operation_aborted) {
    QUORIN_INFO("CMarketApiImp::timed_req_codechain", "timed_req_codechain has been canceled.{}", result.message());
    return;
  }
  QUORIN_LOG(debug, "CMarketApiImp::timed_request_tasks", "timed_req_tasks call.");
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto it = m_mapTimedTask.find(id);
  if (it == m_mapTimedTask.end()) return;
  ST_TimedTask& task = it->second;
  m_lastTimedInterval = nextTimedInterval(m_nServerTime, task, id);
  const int32_t requestId = m_pFmdcClient->async_request(task.funcId, task.request);
  if (requestId != -1) {
    task.requestIds.insert(uint32_t(requestId));
    QUORIN_INFO("CMarketApiImp::timed_request_tasks", "call sync_request requestid={} funcid={}", requestId,
                task.funcId);
  }
  armTimer(id);
}
