// The road of a request through the trader: ids, the table of sent
// requests, the cache short cut, sending, answers from the gateway and the
// LTS client, time-outs and the shut-down answers.
#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "trade/gateway/gateway_c_api.h"
#include "trade/gateway/mv_codepage.h"
#include "trade/module/trade_mng.h"
#include "trade/module/trade_settings.h"
#include "trade/session/log_copy.h"
#include "trade/session/rts_do.h"
#include "trade/session/rts_request.h"
#include "trade/session/rts_response.h"
#include "trade/session/rts_trader.h"
#include "trade/session/timer_worker.h"
#include "trade/session/trader_cache.h"

namespace {

const char kKindOne[] = R"({"type":1})";
const char kTimeoutText[] = R"({"code":-9999,"success":false,"msg":"RTS Time out!"})";
const char kShutdownText[] = R"({"code":-9999,"success":false,"msg":"network error!"})";

// Where an answer comes from: the gateway (its text may be cached) or
// elsewhere (the cache itself, the LTS client, the session).
constexpr int kFromGateway = 0;
constexpr int kUncached = 6;
constexpr int kCacheSeconds = 2;

std::string kindText(int type) { return "{\"type\":" + std::to_string(type) + "}"; }

const std::string& requestText(const CRtsRequest& request) {
  return *static_cast<const std::string*>(request.GetRequest());
}

std::string logCopy(const CRtsRequest& request) { return zocomm::requestLogCopy(requestText(request)); }

std::string funcidOf(const CRtsRequest& request) {
  const char* funcid = request.GetStringParam("funcid", "");
  return funcid ? funcid : "";
}

std::string cacheKeyOf(const CRtsRequest& request) {
  const char* custid = request.GetStringParam("custid", "");
  return zocomm::cacheKey(custid ? custid : "", request.GetRequestBody());
}

void deleteWhenAuto(CRtsRequest* request) {
  if (request->IsAutoDelete()) request->deleteLater();
}

// Attaches the answer and emits OnResponse on the request's own thread, and
// only then schedules an auto-delete request's deletion: the receivers
// there have all returned by then, whatever event loop they ran meanwhile
// (a modal box), so the answer each was given lives as long as its
// handler. A deletion posted from the delivering thread instead would run
// in the first loop of the request's thread, a handler's nested one too.
// From another thread the delivery is posted (an answer whose request
// goes first goes with the posted call); on the request's own thread (a
// kept answer, a synchronous request) it happens at once. The auto-delete
// flag is read first: a request its owner keeps may be deleted by the
// owner as soon as the answer is out, so it is not touched after the
// emission.
void deliver(CRtsRequest* request, CRtsResponse* answer) {
  auto held = std::make_shared<std::unique_ptr<CRtsResponse>>(answer);
  const auto attach = [request, held] {
    const bool autoDelete = request->IsAutoDelete();
    request->SetResponse(held->release());
    if (autoDelete) request->deleteLater();
  };
  if (request->thread() == QThread::currentThread())
    attach();
  else
    QMetaObject::invokeMethod(request, attach, Qt::QueuedConnection);
}

// Every answer from the gateway is GBK, whether or not its id text names a
// filed request.
std::string utf8FromGbk(const void* body, int length) {
  if (!body || length <= 0) return std::string();
  std::string out(3 * static_cast<size_t>(length) + 1, '\0');
  const int written = zocomm::mv2018_gbk_to_utf8_lenient(static_cast<const unsigned char*>(body), length,
                                                         out.data(), static_cast<int>(out.size()));
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

}  // namespace

int CRtsTrader::InitReqBase(CRtsRequest* request) {
  const char* text = request->GetStringParam("synid", "-1");
  char* end = nullptr;
  long long id = std::strtoll(text ? text : "", &end, 10);
  if (!text || !*text || *end != '\0') id = -1;
  if (id == -1) {
    id = CTradeMng::GetInstance()->GetSynID();
    request->SetParam("synid", std::to_string(id).c_str(), true);
  }
  return static_cast<int>(id);
}

void CRtsTrader::AddSentRequest(uint64_t id, CRtsRequest* request) {
  request->MarkSendTime();
  Lock lock(tableLock_);
  sent_[id] = request;
}

CRtsRequest* CRtsTrader::RemoveSentRequest(uint64_t id) {
  Lock lock(tableLock_);
  auto found = sent_.find(id);
  if (found == sent_.end()) return nullptr;
  CRtsRequest* request = found->second;
  sent_.erase(found);
  return request;
}

CRtsRequest* CRtsTrader::GetRequest(uint64_t id) {
  Lock lock(tableLock_);
  auto found = sent_.find(id);
  return found == sent_.end() ? nullptr : found->second;
}

size_t CRtsTrader::sentCount() {
  Lock lock(tableLock_);
  return sent_.size();
}

void CRtsTrader::CleanAllRequest() {
  Lock lock(tableLock_);
  for (auto& entry : sent_) deleteWhenAuto(entry.second);
  sent_.clear();
}

int CRtsTrader::RequestAsyn(QelmTrade::IRequest* base) {
  auto* request = dynamic_cast<CRtsRequest*>(base);
  if (!request) return -1;
  QByteArray service = request->property("RTS_TYPE").toString().toLatin1();
  const int id = InitReqBase(request);
  std::string text = requestText(*request);
  AddSentRequest(static_cast<uint64_t>(id), request);
  qDebug("CRtsTrader RequestAsyn: %s", logCopy(*request).c_str());
  zocomm::TraderCache& cache = zocomm::traderCache();
  std::string cached;
  if (cache.needCache(funcidOf(*request)) && cache.getCache(cacheKeyOf(*request), cached)) {
    auto* answer = new CRtsResponse(cached, kKindOne);
    answer->setSyn(static_cast<uint64_t>(id));
    ProcessPack(answer, std::string(), kUncached);
    return id;
  }
  if (RtsDo::requestAsyn(service.data(), text.data(), static_cast<int>(text.size())) < 0) {
    if (CRtsRequest* taken = RemoveSentRequest(static_cast<uint64_t>(id))) deleteWhenAuto(taken);
    return -1;
  }
  return id;
}

bool CRtsTrader::Request(QelmTrade::IRequest* base) {
  auto* request = dynamic_cast<CRtsRequest*>(base);
  if (!request) return false;
  InitReqBase(request);
  std::string text = requestText(*request);
  QByteArray service = request->property("RTS_TYPE").toString().toLatin1();
  const int type = request->property("SERVER_TYPE").toInt();
  qDebug("CRtsTrader Request: %s", logCopy(*request).c_str());
  std::string answerText;
  if (RtsDo::request(service.data(), text.data(), static_cast<int>(text.size()), answerText) < 0) {
    deleteWhenAuto(request);
    return false;
  }
  auto* answer = new CRtsResponse(answerText, kindText(type));
  const bool ok = answer->success();
  deliver(request, answer);
  return ok;
}

int CRtsTrader::LtsRequestAsyn(QelmTrade::IRequest* base) {
  auto* request = dynamic_cast<CRtsRequest*>(base);
  if (!request || request->property("RTS_TYPE").toString() != QLatin1String("LTS") ||
      !LtsDo::lts_async_request)
    return -1;
  std::string text = requestText(*request);
  qDebug("CRtsTrader RequestAsyn: %s", logCopy(*request).c_str());
  char service[] = "LTS";
  const int id = LtsDo::requestAsyn(service, text.data(), static_cast<int>(text.size()));
  if (id < 0) return -1;
  AddSentRequest(static_cast<uint64_t>(id), request);
  return id;
}

void CRtsTrader::ProcessPack(CRtsResponse* answer, const std::string& text, int origin) {
  CRtsRequest* request = RemoveSentRequest(answer->syn());
  if (!request) {
    delete answer;  // late, twice, or another client's
    return;
  }
  if (origin != kUncached && !text.empty()) {
    zocomm::TraderCache& cache = zocomm::traderCache();
    if (cache.needCache(funcidOf(*request))) cache.setCache(cacheKeyOf(*request), text, kCacheSeconds);
  }
  deliver(request, answer);
}

int CRtsTrader::AsynRequestCallback(intptr_t, void* body, int length, char* idText, int, char*, int,
                                    char*, int, int, void*) {
  CRtsTrader* trader = m_pFTrade;
  if (!trader) return 0;
  const uint64_t id = std::strtoull(idText ? idText : "", nullptr, 10);
  if (length == MV_ANSWER_TOO_LARGE) {
    qInfo("CRtsTrader answer too large: %llu", static_cast<unsigned long long>(id));
    trader->ProcessPack(new CRtsResponse(CRtsResponse::tooLargeText(id), kKindOne), std::string(), kUncached);
    return 0;
  }
  if (length == MV_ERROR_ANSWER) {
    qInfo("CRtsTrader error answer: %llu", static_cast<unsigned long long>(id));
    const char* gbk = static_cast<const char*>(body);
    const std::string text = gbk ? utf8FromGbk(body, static_cast<int>(std::strlen(gbk))) : std::string();
    trader->ProcessPack(new CRtsResponse(CRtsResponse::errorAnswerText(id, text), kKindOne), std::string(),
                        kUncached);
    return 0;
  }
  const std::string text = utf8FromGbk(body, length);
  bool filed = false;
  int type = 0;
  {
    // Read while filed: a filed request is never deleted.
    Lock lock(trader->tableLock_);
    auto found = trader->sent_.find(id);
    if (found != trader->sent_.end()) {
      filed = true;
      type = found->second->property("SERVER_TYPE").toInt();
    }
  }
  if (filed)
    trader->ProcessPack(new CRtsResponse(text, kindText(type)), text, kFromGateway);
  else
    trader->ProcessPack(new CRtsResponse(text, kKindOne), text, kUncached);
  return 0;
}

void CRtsTrader::Lts_MessageCallback(long long id, unsigned, int status, char* data, unsigned length) {
  CRtsTrader* trader = m_pFTrade;
  if (!trader || status != 0) return;
  auto* answer = new CRtsResponse(std::string(data ? data : "", data ? length : 0), kindText(6));
  answer->setSyn(static_cast<uint64_t>(id));
  trader->ProcessPack(answer, std::string(), kUncached);
}

void CRtsTrader::Lts_EventCallback(int code, char* text) {
  qDebug("CRtsTrader Lts_EventCallback: %d %s", code, text ? text : "");
}

void CRtsTrader::answerAll(std::map<uint64_t, CRtsRequest*> requests, const char* line, const char* text) {
  for (auto& [id, request] : requests) {
    qDebug(line, logCopy(*request).c_str());
    deliver(request, new CRtsResponse(text, kKindOne));
  }
}

int CRtsTrader::checkTimeouts() {
  std::vector<std::pair<uint64_t, int64_t>> snapshot;
  {
    Lock lock(tableLock_);
    snapshot.reserve(sent_.size());
    for (const auto& [id, request] : sent_) snapshot.emplace_back(id, request->SendTime());
  }
  if (snapshot.empty()) return 0;
  const int64_t limit = zocomm::tradeSettings().requestTimeoutMs * 1000000;
  const int64_t now = zocomm::tradeClockNanos();
  std::map<uint64_t, CRtsRequest*> late;
  for (const auto& [id, sentAt] : snapshot)
    if (now - sentAt > limit)
      if (CRtsRequest* request = RemoveSentRequest(id)) late[id] = request;
  const int answered = static_cast<int>(late.size());
  answerAll(std::move(late), "CRtsTrader Time out: %s", kTimeoutText);
  return answered;
}

void CRtsTrader::checkTimeoutProc() {
  const int passMs = zocomm::tradeSettings().timeoutPassMs;
  while (!stop_.load()) {
    checkTimeouts();
    std::unique_lock<std::mutex> pause(pauseMutex_);
    pause_.wait_for(pause, std::chrono::milliseconds(passMs), [this] { return stop_.load(); });
  }
  std::map<uint64_t, CRtsRequest*> left;
  {
    Lock lock(tableLock_);
    left.swap(sent_);
  }
  answerAll(std::move(left), "CRtsTrader network error: %s", kShutdownText);
  timeoutFinished_.store(true);
}

// Receivers on the stopping thread may be reached queued (or blocking
// queued) by the time-out thread's last answers: their calls are served
// while it is joined, so it never waits on us and they are answered before
// Uninit returns.
void CRtsTrader::stopThreads() {
  if (worker_) {
    worker_->quit();
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
  }
  {
    std::lock_guard<std::mutex> pause(pauseMutex_);
    stop_.store(true);
  }
  pause_.notify_all();
  if (timeoutThread_.joinable()) {
    while (!timeoutFinished_.load()) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    timeoutThread_.join();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  }
  CleanAllRequest();
}
