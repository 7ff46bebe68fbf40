// The communicator's side of pushed quotes: the subscriptions counted per
// subscriber, each held stock carried by one connection, and the relays
// the push channel calls with decoded data.
#include "quote/comm/quote_comm.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace Orvex {

namespace {

constexpr int kMinuteAnswerHead = 4;  // i16 n, i16 n again

bool subscribeOn(const CQuoteComm::Connection& connection, const QVector<long long>& keys, bool subscribe) {
  return subscribe ? connection->pushSubscribe(keys.constData(), keys.size())
                   : connection->pushUnSubscribe(keys.constData(), keys.size());
}

bool anyKey(const QVector<long long>& keys) {
  return std::any_of(keys.begin(), keys.end(), [](long long key) { return key != 0; });
}

}  // namespace

bool CQuoteComm::PushSubscribe(const QObject* subscriber, QVector<long long> keys) {
  return pushChange(subscriber, keys, true);
}

bool CQuoteComm::PushSubscribe(const QObject* subscriber, long long key) {
  return pushChange(subscriber, {key}, true);
}

bool CQuoteComm::PushUnSubscribe(const QObject* subscriber, QVector<long long> keys) {
  return pushChange(subscriber, keys, false);
}

bool CQuoteComm::PushUnSubscribe(const QObject* subscriber, long long key) {
  return pushChange(subscriber, {key}, false);
}

void CQuoteComm::PushUnSubscribeAll(const QObject* subscriber) {
  std::lock_guard<std::recursive_mutex> lock(pushLock_);
  const CPushHolds::Change change = holds_.releaseAll(subscriber);
  watchSubscriber(subscriber);
  endPush(change.last);
}

int CQuoteComm::PushHolders(long long key) const {
  std::lock_guard<std::recursive_mutex> lock(pushLock_);
  return holds_.holders(key);
}

QVector<long long> CQuoteComm::PushSubscribedKeys() const {
  std::lock_guard<std::recursive_mutex> lock(pushLock_);
  return holds_.keys();
}

// The common path of subscribing and unsubscribing. A null subscriber, or keys that are all 0,
// gives false with nothing changed. Otherwise a hold is recorded even when there is no connection
// yet, and followDefaultConnection places it later.
bool CQuoteComm::pushChange(const QObject* subscriber, const QVector<long long>& keys, bool subscribe) {
  if (!subscriber || !anyKey(keys))
    return false;
  QVector<long long> joined;
  bool taken = true;
  {
    std::lock_guard<std::recursive_mutex> lock(pushLock_);
    const CPushHolds::Change change = subscribe ? holds_.hold(subscriber, keys) : holds_.release(subscriber, keys);
    watchSubscriber(subscriber);
    // One of the two lists is always empty, since hold fills no last and release no first.
    // placePush returns true for an empty list, so endPush is reached on every release.
    taken = placePush(change.first) && endPush(change.last);
    joined = change.joined;
  }
  // Called after the lock's scope ends, because PushHQ emits a signal and directly connected slots
  // would otherwise run under this lock.
  sendHeldSnapshots(joined);
  return taken;
}

// A subscriber's holds end with it, whatever its destructor remembered.
void CQuoteComm::watchSubscriber(const QObject* subscriber) {
  // Keeps one destroyed connection for a subscriber with holds and none for one without, so it has
  // to run after each change of holds_.
  const auto watch = watched_.find(subscriber);
  const bool holds = holds_.holdsAny(subscriber);
  if (watch != watched_.end() && !holds) {
    disconnect(watch->second);
    watched_.erase(watch);
  } else if (watch == watched_.end() && holds) {
    // Direct, so the holds are gone before the destructor ends and the address can belong to a new
    // object.
    watched_[subscriber] = connect(
        subscriber, &QObject::destroyed, this, [this, subscriber] { PushUnSubscribeAll(subscriber); },
        Qt::DirectConnection);
  }
}

bool CQuoteComm::placePush(const QVector<long long>& keys) {
  if (keys.isEmpty())
    return true;
  // The plug-in comes first and takes the whole list or nothing; its refusal sends the same keys
  // to a default connection.
  if (Connection plugin = GetCurrentCommunication(); plugin && subscribeOn(plugin, keys, true)) {
    for (long long key : keys)
      carriers_[key] = plugin;
    return true;
  }
  Connection target = GetDefaultCommunication(0);
  if (!target)
    target = GetDefaultCommunication(1);
  if (!target)
    return false;  // held until Connect makes a connection
  // Recorded before the call and whatever it returns, so a later endPush knows where to send the
  // unsubscription.
  for (long long key : keys)
    carriers_[key] = target;
  return subscribeOn(target, keys, true);
}

bool CQuoteComm::endPush(const QVector<long long>& keys) {
  // Grouped so that each connection gets one call with all its ending keys.
  std::map<Connection, QVector<long long>> byCarrier;
  for (long long key : keys) {
    const auto carrier = carriers_.find(key);
    if (carrier == carriers_.end())
      continue;  // never reached a connection
    byCarrier[carrier->second].append(key);
    carriers_.erase(carrier);
  }
  bool ended = true;
  for (const auto& [connection, ending] : byCarrier)
    ended = subscribeOn(connection, ending, false) && ended;
  return ended;
}

// After a link came or went: stocks waiting for a connection are placed,
// and those of a built-in connection that no longer serves move to the
// one that does. The plug-in keeps what it took.
void CQuoteComm::followDefaultConnection() {
  if (stopped_)
    return;
  std::lock_guard<std::recursive_mutex> lock(pushLock_);
  const Connection target = GetDefaultCommunication(0);
  const Connection plugin = GetCurrentCommunication();
  QVector<long long> waiting;
  std::map<Connection, QVector<long long>> leaving;
  // Sorts the held keys: one without a carrier waits, one on a connection that is neither the
  // target nor the plug-in leaves, and without a target nothing moves.
  for (long long key : holds_.keys()) {
    const auto carrier = carriers_.find(key);
    if (carrier == carriers_.end())
      waiting.append(key);
    else if (target && carrier->second != target && carrier->second != plugin)
      leaving[carrier->second].append(key);
  }
  for (const auto& [connection, keys] : leaving) {
    subscribeOn(connection, keys, false);
    for (long long key : keys)
      carriers_[key] = target;
    subscribeOn(target, keys, true);
  }
  placePush(waiting);
}

// No subscription goes out for joined keys, so their cached snapshots are sent at once through
// PushHQ. Every listener of quoteChanged receives them, not just the subscriber that joined.
void CQuoteComm::sendHeldSnapshots(const QVector<long long>& joined) {
  QVector<CurrStockDataEx> cached;
  for (long long key : joined) {
    CurrStockDataEx quote;
    if (GetCurrStockDataEx(key, quote))
      cached.append(quote);
  }
  if (!cached.isEmpty())
    PushHQ(cached);
}

void CQuoteComm::PushHQ(QVector<CurrStockDataEx> quotes) {
  if (quotes.isEmpty()) return;
  // The cache is updated before the signal, so a slot that reads it does not find the older
  // quotes.
  for (const CurrStockDataEx& quote : quotes) updateSnapshot(quote);  // one lock per snapshot
  emit quoteChanged(QByteArray(reinterpret_cast<const char*>(quotes.constData()),
                               quotes.size() * int(sizeof(CurrStockDataEx))));
}

void CQuoteComm::PushTick(const Push_TickB* ticks, int n) {
  if (!ticks || n <= 0) return;
  // The constructor copies the bytes, which the signal needs: the ticks may lie in a decode buffer
  // that the next packet overwrites.
  emit tickChanged(QByteArray(reinterpret_cast<const char*>(ticks), n * int(sizeof(Push_TickB))));
}

void CQuoteComm::PushMinute(const combzst_req* req, const combzst_ans* ans, int codedLength) {
  if (!req || !ans || ans->count <= 0 || codedLength < 0) return;
  const int n = ans->count;
  tagCodeWithNkey stock{};
  // The high byte is cut off: a market of 0x0102 gives setcode 2.
  stock.setcode = uint8_t(req->market & 0xFF);
  std::memcpy(stock.code, req->code, sizeof req->code);
  stock.nkey = GetNKey(stock.setcode, stock.code);

  QVector<MinuteData> minutes(n);
  std::memset(static_cast<void*>(minutes.data()), 0, sizeof(MinuteData) * size_t(n));
  const char* coded = reinterpret_cast<const char*>(ans) + sizeof *ans;
  int pos = 0;
  if (!MinuteData_rtn(coded, coded + codedLength, minutes.data(), char(GetPrecise(stock)), stock.code,
                      stock.setcode, short(n), pos)) {
    // Fewer coded minutes than the count: nothing of it is trusted.
    qInfo("UDP ZST minutes short:n=%d,len=%d", n, codedLength);
    return;
  }
  // The minute comes from the record's position in the packet and replaces whatever the decoder
  // put there.
  for (int i = 0; i < n; ++i)
    minutes[i].minute = int16_t(GetMinuteByMarket(stock, PERIOD_TIMESHARE, short(i)));
  // Cached before the request is looked up, so a packet whose request is gone still updates the
  // minutes.
  SaveMinuteData(stock, minutes);

  RequestRef request = GetRequest(req->requestId);
  if (!request || request->requestCount() < 1) return;
  int16_t asked = 0;
  // The type is the first field of the payload, behind the sub-request's header, and is copied as
  // it may be unaligned.
  std::memcpy(&asked, request->request(0) + kRequestHeaderSize, sizeof asked);
  if (asked != req->type) return;  // the id names another request now

  // Builds a plain answer: header, the count twice, then the records. For 240 minutes the body is
  // 4 + 240 * sizeof(MinuteData) bytes, and both header lengths are equal because nothing is
  // compressed.
  const int body = kMinuteAnswerHead + int(sizeof(MinuteData)) * n;
  QByteArray answer(kAnswerHeaderSize + body, '\0');
  tagAnsHeader header{};
  header.bodyLength = uint32_t(body);
  header.rawLength = uint32_t(body);
  header.requestId = req->requestId;
  header.subIndex = 0;
  header.type = req->type;
  std::memcpy(answer.data(), &header, sizeof header);
  const int16_t count = int16_t(n);
  std::memcpy(answer.data() + kAnswerHeaderSize, &count, sizeof count);
  std::memcpy(answer.data() + kAnswerHeaderSize + 2, &count, sizeof count);
  std::memcpy(answer.data() + kAnswerHeaderSize + kMinuteAnswerHead, minutes.constData(),
              sizeof(MinuteData) * size_t(n));
  request->setAnswer(reinterpret_cast<const tagAnsHeader*>(answer.constData()));
  if (request->canResponse()) FreeRequest(request.get());
}

}  // namespace Orvex
