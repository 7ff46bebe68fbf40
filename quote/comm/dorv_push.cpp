// The built-in connection's push subscriptions: counting, the push-state
// step that chooses between the push channel and TCP subscriptions, the
// push library's handle and callback, and the confirmation of TCP
// subscriptions by the answers that carry their snapshots.
#include "quote/comm/answer_layout.h"
#include "quote/comm/comm_config.h"
#include "quote/comm/dorv_communication.h"
#include "quote/comm/quote_comm.h"

#include <QDebug>
#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>
#include <cstring>

namespace Orvex {

namespace {

constexpr int kStateConnected = 2;
constexpr int16_t kSubscribeType = 134;
constexpr int16_t kUnsubscribeType = 135;
// A TCP subscription counts its keys in 16 bits.
constexpr int kMaxTcpKeys = 32767;

// Keys come out in ascending order, because the map is sorted by key.
QVector<long long> keysOf(const std::map<long long, int>& set) {
  QVector<long long> keys;
  keys.reserve(int(set.size()));
  for (const auto& entry : set) keys.append(entry.first);
  return keys;
}

// Each key starts at 0, the mark takeTcpPending reads as not sent yet; the subscriber counts are
// not carried over.
std::map<long long, int> pendingCopy(const std::map<long long, int>& subscribers) {
  std::map<long long, int> copy;
  for (const auto& entry : subscribers) copy.emplace(entry.first, 0);
  return copy;
}

}  // namespace

// Hands decoded packets to the communicator, confirming the keys of the
// snapshots on the push channel first.
class CDorvCommunication::PushSink : public IPushSink {
 public:
  explicit PushSink(CDorvCommunication& owner) : owner_(owner) {}
  void pushQuotes(QVector<CurrStockDataEx>& quotes) override {
    if (quotes.isEmpty()) return;
    {
      // The lock covers only the erasing and is released before PushHQ, so the communicator never
      // runs under the push lock here.
      QWriteLocker lock(&owner_.pushLock_);
      for (const CurrStockDataEx& quote : quotes) owner_.pushPending_.erase(quote.nkey);
    }
    owner_.comm_->PushHQ(quotes);
  }
  void pushMinutes(const combzst_req* req, const combzst_ans* ans, int codedLength) override {
    owner_.comm_->PushMinute(req, ans, codedLength);
  }
  void pushTicks(const Push_TickB* ticks, int n) override { owner_.comm_->PushTick(ticks, n); }

 private:
  CDorvCommunication& owner_;
};

// A key repeated within one call counts each time: a new key given twice is added with count 1,
// then found and raised to 2. Only a key not counted before enters the two pending sets, so a
// known one causes no traffic to the server.
bool CDorvCommunication::pushSubscribe(const long long* keys, int n) {
  if (!keys || n < 1) return false;
  QVector<CurrStockDataEx> cached;
  bool added = false;
  {
    QWriteLocker lock(&pushLock_);
    for (int i = 0; i < n; ++i) {
      auto it = subscribers_.find(keys[i]);
      if (it != subscribers_.end()) {
        ++it->second;
        CurrStockDataEx quote;
        if (comm_ && comm_->GetCurrStockDataEx(keys[i], quote)) cached.append(quote);
        continue;
      }
      subscribers_[keys[i]] = 1;
      pushPending_[keys[i]] = 0;
      tcpPending_[keys[i]] = 0;
      added = true;
    }
  }
  if (!cached.isEmpty()) {
    qDebug("CDorvCommunication::pushSubscribe() %d", cached.size());
    comm_->PushHQ(cached);
  }
  // With known keys only there is nothing to send, and the call succeeds without a push-state
  // step.
  return added ? SubFromPushSrv() : true;
}

bool CDorvCommunication::pushUnSubscribe(const long long* keys, int n) {
  if (!keys || n < 1) return false;
  QVector<long long> ended;
  {
    QWriteLocker lock(&pushLock_);
    for (int i = 0; i < n; ++i) {
      auto it = subscribers_.find(keys[i]);
      // A count of 2 drops to 1 and the key stays subscribed. A count of 1, or a key never
      // counted, falls through to the erasing, which does nothing for an absent key, and is still
      // sent as an unsubscription.
      if (it != subscribers_.end() && it->second > 1) {
        --it->second;
        continue;
      }
      subscribers_.erase(keys[i]);
      pushPending_.erase(keys[i]);
      tcpPending_.erase(keys[i]);
      ended.append(keys[i]);
    }
  }
  return UnSubFromPushSrv(ended);
}

bool CDorvCommunication::pushUnSubscribeAll() {
  QVector<long long> ended;
  {
    QWriteLocker lock(&pushLock_);
    ended = keysOf(subscribers_);
    subscribers_.clear();
    pushPending_.clear();
    tcpPending_.clear();
  }
  // Sent after the lock is released, as the exact list of keys; with no subscribers the list is
  // empty and the result is true.
  return UnSubFromPushSrv(ended);
}

QVector<long long> CDorvCommunication::subscribedKeys() const {
  QReadLocker lock(&pushLock_);
  return keysOf(subscribers_);
}

QVector<long long> CDorvCommunication::pushPendingKeys() const {
  QReadLocker lock(&pushLock_);
  return keysOf(pushPending_);
}

QVector<long long> CDorvCommunication::tcpPendingKeys() const {
  QReadLocker lock(&pushLock_);
  return keysOf(tcpPending_);
}

int CDorvCommunication::subscriberCount(long long key) const {
  QReadLocker lock(&pushLock_);
  auto it = subscribers_.find(key);
  return it == subscribers_.end() ? 0 : it->second;
}

// Makes every subscribed key unconfirmed and unsent on both channels, so confirmations received
// earlier no longer count.
void CDorvCommunication::repend() {
  QWriteLocker lock(&pushLock_);
  pushPending_ = pendingCopy(subscribers_);
  tcpPending_ = pushPending_;
}

void CDorvCommunication::ConnectPush(const QuoteServerInfo& server) {
  if (!commConfig()->isOpenPush()) return;
  // Must come before handleUse_ is taken below: DisconnectPush locks the same mutex, which is not
  // recursive.
  DisconnectPush();
  if (!pushLibrary_.load()) return;  // tried again on the next connection
  std::unique_lock<std::shared_mutex> use(handleUse_);
  // Checked under the lock StopPush sets it under. Either the handle is made first and StopPush
  // then closes it, or the flag is seen here and no handle is made.
  if (pushStopped_) return;
  QWriteLocker lock(&pushLock_);
  void* handle = pushLibrary_.create(server.pushAddress.constData(), server.pushPort, 0, 0);
  if (!handle) return;
  // Stored before the callback is registered, since _PushClientPack drops packets whose handle is
  // not the stored one.
  pushHandle_ = handle;
  pushLibrary_.registerFunc(handle, &CDorvCommunication::_PushClientPack, this);
}

void CDorvCommunication::DisconnectPush() {
  void* old = nullptr;
  {
    std::unique_lock<std::shared_mutex> use(handleUse_);
    // The exchange gives the old handle to one caller only, so two threads disconnecting at once
    // cannot close it twice.
    old = pushHandle_.exchange(nullptr);
  }
  // Closed outside every lock: closing waits for a callback in progress,
  // which may itself wait for the push lock.
  if (old) pushLibrary_.close(old);
  pushConnected_ = false;
}

void CDorvCommunication::StopPush() {
  {
    std::unique_lock<std::shared_mutex> use(handleUse_);
    pushStopped_ = true;
  }
  DisconnectPush();
}

void CDorvCommunication::reportPushState() {
  if (comm_) emit comm_->pushServerStateUpdate();
}

// The library takes the length in bytes, so 3 keys are passed as 24. Only the low byte of its
// result tells success: 0x100 counts as a failure.
bool CDorvCommunication::subscribeOnPush(int kind, const QVector<long long>& keys) {
  std::shared_lock<std::shared_mutex> use(handleUse_);
  void* handle = pushHandle_;
  if (!handle || keys.isEmpty()) return false;
  const int result = pushLibrary_.subscribe(handle, kind, keys.constData(), 8 * keys.size());
  return (result & 0xFF) != 0;
}

bool CDorvCommunication::SubFromPushSrv(bool again) {
  // Stays -1 when push is off or there is no handle, which matches neither test below and leads to
  // the TCP path.
  int state = -1;
  if (commConfig()->isOpenPush()) {
    std::shared_lock<std::shared_mutex> use(handleUse_);
    if (void* handle = pushHandle_) state = pushLibrary_.state(handle);
  }
  if (state == 5 || state == 6) {
    // The push channel is gone: every key goes to TCP once more.
    pushConnected_ = false;
    reportPushState();
    repend();
  } else if (state == kStateConnected) {
    pushConnected_ = true;
    reportPushState();
    // Ends the subscriptions on the TCP side, as the push channel carries the keys from here on.
    // The marks in tcpPending_ stay until repend resets them.
    TCPUnsubAll();
    const QVector<long long> pending = pushPendingKeys();
    return pending.isEmpty() ? true : subscribeOnPush(level == 2 ? 144 : 134, pending);
  }
  // Without a link they would wait in the queue and go out all at once:
  // the link's coming up sends them.
  if (!connected_) return false;
  const QVector<long long> tcp = takeTcpPending(again);
  return !tcp.isEmpty() && TCPSubOrUnsub(tcp, true);
}

// Picking and marking happen under one write lock, so two steps running at once do not both take a
// key as unsent. With marks A:0 and B:1, a plain step takes A, and one with `again` takes both. A
// failed send does not reset the mark; such a key waits for `again` or repend.
QVector<long long> CDorvCommunication::takeTcpPending(bool again) {
  QVector<long long> keys;
  QWriteLocker lock(&pushLock_);
  for (auto& entry : tcpPending_) {
    if (entry.second != 0 && !again) continue;
    entry.second = 1;  // sent, awaiting its snapshot
    keys.append(entry.first);
  }
  return keys;
}

bool CDorvCommunication::UnSubFromPushSrv(const QVector<long long>& keys) {
  if (keys.isEmpty()) return true;
  if (pushConnected_) return subscribeOnPush(level == 2 ? 145 : 135, keys);
  return TCPSubOrUnsub(keys, false);
}

// The payload is a 2-byte type, a 2-byte count and 8 bytes per key, hence 4 + 8 * n. 40000 keys go
// as two requests, of 32767 and 7233. A request that is refused makes the result false, but the
// remaining ones are still tried.
bool CDorvCommunication::TCPSubOrUnsub(const QVector<long long>& keys, bool subscribe) {
  if (!comm_ || keys.isEmpty()) return false;
  bool queued = true;
  for (int from = 0; from < keys.size(); from += kMaxTcpKeys) {
    const int16_t n = int16_t(std::min(kMaxTcpKeys, keys.size() - from));
    auto* request = new CQuoteRequest(level);
    char* sub = request->addRequest(4 + 8 * n);
    if (!sub) {
      delete request;
      return false;
    }
    const int16_t type = subscribe ? kSubscribeType : kUnsubscribeType;
    std::memcpy(sub + kRequestHeaderSize, &type, sizeof type);
    std::memcpy(sub + kRequestHeaderSize + 2, &n, sizeof n);
    std::memcpy(sub + kRequestHeaderSize + 4, keys.constData() + from, 8 * size_t(n));
    // A queued request belongs to the communicator; a refused one is still ours to delete.
    if (!comm_->SendRequest(request)) {
      delete request;
      queued = false;
    }
  }
  return queued;
}

bool CDorvCommunication::TCPUnsubAll() {
  if (!comm_) return false;
  auto* request = new CQuoteRequest(level);
  char* sub = request->addRequest(4);
  const int16_t type = kUnsubscribeType;
  // A count of -1 with no keys after it stands for all of them; a key list always has a count of
  // at least 1.
  const int16_t all = -1;
  std::memcpy(sub + kRequestHeaderSize, &type, sizeof type);
  std::memcpy(sub + kRequestHeaderSize + 2, &all, sizeof all);
  if (comm_->SendRequest(request)) return true;
  delete request;
  return false;
}

void CDorvCommunication::_PushClientPack(void* handle, unsigned char kind, const char* data, int length, void* user) {
  auto* self = static_cast<CDorvCommunication*>(user);
  // Only the current handle of the connection that serves now.
  if (!self || !handle || handle != self->pushHandle_.load()) return;
  if (!self->comm_ || !self->comm_->IsDefaultCommunication(self)) return;
  self->PushClientPack(kind, data, length);
}

void CDorvCommunication::PushClientPack(unsigned char kind, const char* data, int length) {
  PushSink sink(*this);
  // The sink confirms and hands on the contents during decoding; the result only feeds the
  // communicator's tally.
  if (DecodePushPacket(kind, data, length, comm_, sink))
    comm_->PushTaken();
  else
    comm_->PushDropped();
}

void CDorvCommunication::confirmTcpKeys(const tagAnsHeader* answer) {
  // Types 1727 and 1728 confirm a subscription only with request id 0; with another id they answer
  // a request.
  if (answer->type != 134 && !((answer->type == 1727 || answer->type == 1728) && answer->requestId == 0)) return;
  SnapshotRun run;
  if (!AnswerSnapshots(answer, run)) return;
  QWriteLocker lock(&pushLock_);
  for (int i = 0; i < run.count; ++i) {
    const long long at = run.first + run.stride * i;
    // An entry must lie wholly inside the body. With first 4, stride 100 and a length of 250,
    // entries end at 104, 204 and 304: two keys are confirmed and the third stops the loop.
    if (at + run.stride > static_cast<long long>(answer->rawLength)) return;
    tcpPending_.erase(BodyField<int64_t>(answer, at));
  }
}

}  // namespace Orvex
