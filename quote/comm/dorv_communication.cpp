/*
 * Runs one quote link on its own receive thread. Each cycle ranks the servers, connects to the
 * best one, announces the link and then reads answers until it fails, after which the next cycle
 * starts if automatic switching is on. Requests go out on the callers' threads through
 * `sendRequest`, which files a stock key under the request id for answers that do not name their
 * stock; preprocessing takes the key back when the answer arrives. `stop_` and closing the socket
 * end the thread, and separate locks guard the keys and the chosen server.
 */
#include "quote/comm/dorv_communication.h"

#include "quote/comm/answer_reader.h"
#include "quote/comm/comm_config.h"
#include "quote/comm/comm_settings.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/stock_code.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <climits>
#include <cstring>
#include <system_error>

namespace Orvex {

namespace {

// Handler texts are translated, then handed on as UTF-8.
QByteArray trText(const char* text) {
  // Returns an owning array. Where a caller passes its `constData()` straight into a call, the
  // temporary lives until that call returns.
  return QCoreApplication::translate("Orvex::CDorvCommunication", text).toUtf8();
}

constexpr int32_t kUnsubscribeType = 135;

const char* const kTimeout = QT_TRANSLATE_NOOP("Orvex::CDorvCommunication", "连接服务器超时");
const char* const kDegenerated =
    QT_TRANSLATE_NOOP("Orvex::CDorvCommunication", "Level2行情源全部不可用，退化到Level1");

template <typename T>
T readAt(const char* p, int offset) {
  // Copied because fields in a payload may lie at unaligned offsets; the caller checks the length.
  T v;
  std::memcpy(&v, p + offset, sizeof v);
  return v;
}

// Answers of these request types do not name their stock: the key is filed
// under the request id. Offsets count from the start of the payload.
long long stockKeyOfRequest(const char* payload, uint32_t length) {
  int marketAt = 2;
  bool wideMarket = true;
  int codeAt = 4;
  // Needs at least 2 payload bytes, which `sendRequest` has checked. A result of 0 means that no
  // key is to be filed.
  switch (readAt<int16_t>(payload, 0)) {
    case 1364: case 1366: case 1370: case 4069:
      break;
    case 4024: case 4070:
      marketAt = 6;
      codeAt = 8;
      break;
    case 4068:
      marketAt = 6;
      wideMarket = false;
      codeAt = 7;
      break;
    default:
      return 0;
  }
  // The code field is 32 bytes, so type 1370 needs 4 + 32 = 36 bytes, type 4024 needs 40 and type
  // 4068, with its one-byte market, 39. Anything shorter files no key.
  if (length < uint32_t(codeAt) + 32) return 0;
  const short market = wideMarket ? readAt<int16_t>(payload, marketAt) : readAt<int8_t>(payload, marketAt);
  // The extra byte keeps a code that fills all 32 bytes NUL-terminated.
  char code[33] = {};
  std::memcpy(code, payload + codeAt, 32);
  return GetNKey(market, code);
}

}  // namespace

namespace {

const CQuoteCaches* cachesOf(IProtocolHandler* handler) {
  // A handler that is not a CQuoteComm yields null, so the connection also works with a plain
  // handler; `comm_` is tested for the same reason.
  auto* comm = dynamic_cast<CQuoteComm*>(handler);
  return comm ? static_cast<const CQuoteCaches*>(comm) : nullptr;
}

}  // namespace

CDorvCommunication::CDorvCommunication(int level, IProtocolHandler* handler, std::vector<ServerResult> servers,
                                       const CQuoteCaches* caches)
    : handler_(handler),
      servers_(std::move(servers)),
      preprocess_(caches ? caches : cachesOf(handler),
                  [this](uint32_t id, long long& key) { return stockKeyOf(id, key, true); }) {
  this->level = level;
  comm_ = dynamic_cast<CQuoteComm*>(handler);
  auto* pushTimer = new QTimer(this);
  connect(pushTimer, &QTimer::timeout, this, [this] { SubFromPushSrv(true); });
  pushTimer->start(int(commSettings().pushStateInterval.count()));
  try {
    // Started last, when the members it uses are set. If the system refuses a thread, the object
    // stays usable but never connects, and `sendRequest` keeps returning false.
    recvThread_ = std::thread([this] { recvThreadProc(); });
  } catch (const std::system_error&) {
    qWarning("quote connection of level %d has no receive thread", level);
  }
}

CDorvCommunication::~CDorvCommunication() {
  // No push callback may reach a connection being taken down.
  StopPush();
  // The flag is set before the socket closes, so the receive thread woken by the close sees the
  // stop and leaves instead of starting another cycle.
  stop_.stop();
  socket_.Close();  // shuts the link down first, which wakes a blocked read
  if (recvThread_.joinable()) recvThread_.join();
}

bool CDorvCommunication::sendRequest(const tagReqHeader* subRequest) {
  if (!subRequest || !connected_) return false;
  const uint32_t length = subRequest->payloadLength;
  // The payload must hold its type field, and header plus payload must fit the int that SendExact
  // takes.
  if (length < sizeof(int16_t) || length > uint32_t(INT_MAX - kRequestHeaderSize)) return false;
  const char* payload = reinterpret_cast<const char*>(subRequest) + kRequestHeaderSize;
  const uint32_t id = subRequest->requestId;
  const long long key = stockKeyOfRequest(payload, length);
  if (key) {
    std::lock_guard<std::recursive_mutex> lock(keyLock_);
    // Filed before sending, because the answer can arrive on the receive thread before SendExact
    // returns. A failed send takes the entry out again, as no answer will collect it.
    stockKeys_[id] = key;
  }
  if (socket_.SendExact(subRequest, kRequestHeaderSize + int(length))) return true;
  if (key) {
    std::lock_guard<std::recursive_mutex> lock(keyLock_);
    stockKeys_.erase(id);
  }
  return false;
}

// With `take` the entry is removed as it is read, so a second lookup of the same id fails.
bool CDorvCommunication::stockKeyOf(uint32_t requestId, long long& key, bool take) {
  std::lock_guard<std::recursive_mutex> lock(keyLock_);
  auto it = stockKeys_.find(requestId);
  if (it == stockKeys_.end()) return false;
  key = it->second;
  if (take) stockKeys_.erase(it);
  return true;
}

// The reference is good on the calling thread until its next call, which overwrites the copy even
// when made on another connection.
const QuoteServerInfo& CDorvCommunication::serverInfo() const {
  // The list is re-sorted on the receive thread: callers get a copy of
  // their own, kept per thread.
  thread_local QuoteServerInfo copy;
  std::lock_guard<std::mutex> lock(chosenLock_);
  copy = chosen_;
  return copy;
}

void CDorvCommunication::setChosen(const ServerResult& server) {
  std::lock_guard<std::mutex> lock(chosenLock_);
  chosen_ = server;
}

void CDorvCommunication::processPackage(const tagAnsHeader* answer) {
  switch (answer->type) {
    case kMonitorType:
      onMonitor(answer);
      break;
    case kUnsubscribeType:
      break;
    default:
      // A null result means the answer could not be used; the communicator is told its request id
      // so the request does not go on waiting. This branch returns, so the hand-over at the end
      // serves only monitor and unsubscribe answers.
      if (const tagAnsHeader* out = preprocess_.process(answer)) {
        confirmTcpKeys(out);
        handler_->handleData(this, out);
      } else if (comm_) {
        comm_->AnswerDropped(answer->requestId);
      }
      return;
  }
  // The heartbeat and unsubscriptions are requests of the communicator too.
  if (answer->requestId != 0) handler_->handleData(this, answer);
}

void CDorvCommunication::onMonitor(const tagAnsHeader* answer) {
  // The `ready` byte is read only if the body reaches past its offset; a body of exactly that many
  // bytes stops just short of it.
  if (answer->rawLength <= offsetof(monitorinfo, ready)) return;
  const int ready = uint8_t(reinterpret_cast<const char*>(answer)[kAnswerHeaderSize + offsetof(monitorinfo, ready)]);
  int port = 0;
  const std::string peer = socket_.GetPeerName(port);
  qWarning("HQHost ip=%s,port=%d, ready=%d", peer.c_str(), port, ready);
  if (ready) return;
  // Cleared before the close so that `sendRequest` refuses new requests from here on.
  connected_ = false;
  socket_.Close();
  handler_->onDisconnected(this, "server is broken");
}

void CDorvCommunication::recvThreadProc() {
  if (servers_.empty()) return;
  bool lost = false;
  // The cycle runs before the switching flag is tested, so one attempt is made even with switching
  // off. `lost` lives outside the loop because a cycle must know whether an earlier one had a
  // link.
  while (runCycle(lost) == Cycle::Next && !stop_.stopped() &&
         commConfig()->isAutoSwitchServer()) {
  }
  handler_->onConnectionDegeneration(this);
}

CDorvCommunication::Cycle CDorvCommunication::runCycle(bool& lost) {
  // A copy, so one cycle works with the same pauses throughout.
  const CommSettings settings = commSettings();
  qDebug("sortBestServer:type=%d start", level);
  sortBestServer(servers_, settings.probeWait, &stop_);
  if (stop_.stopped()) return Cycle::Leave;
  const ServerResult best = servers_.front();
  setChosen(best);
  qDebug().noquote() << QString("sortBestServer:type = %1, ip = %2, port = %3, ready = %4")
                            .arg(level).arg(QString::fromUtf8(best.address)).arg(best.port)
                            .arg(int(best.ready));
  if (!best.ready) {
    qWarning("all server are broken: type=%d", level);
    // Reported once per lost link. When a level 2 link drops, `lost` becomes true; the next cycle
    // without a ready server reports and clears it, and later ones only pause until a new link has
    // come and gone.
    if (lost && level == 2) {
      qWarning().noquote() << QString::fromUtf8(trText(kDegenerated));
      handler_->onConnectionDegeneration(this);
      lost = false;
    }
    stop_.waitFor(settings.noServerPause);
    return Cycle::Next;
  }
  if (!socket_.Create()) {
    stop_.waitFor(settings.noSocketPause);
    return Cycle::Next;
  }
  // A stop that came before Create found no socket to close.
  if (stop_.stopped()) return Cycle::Leave;
  if (!connectTo(best)) {
    socket_.Close();
    handler_->onDisconnected(this, trText(kTimeout).constData());
    qDebug().noquote() << QString("连接行情服务器:%1:%2超时").arg(QString::fromUtf8(best.address)).arg(best.port);
    return Cycle::Next;
  }
  onLinkUp(best);
  // A fresh reader for each link, so no partial answer from the previous one is carried over.
  CAnswerReader reader;
  readLoop(reader);
  connected_ = false;
  qDebug("disconnect to ip=%s,port=%d!", best.address.constData(), best.port);
  lost = true;
  return Cycle::Next;
}

bool CDorvCommunication::connectTo(const ServerResult& server) {
  // Read at each attempt, so changed proxy settings apply from the next connect on.
  const SocketProxy proxy = ToSocketProxy(commConfig()->getProxyInfo());
  return socket_.ConnectProxy(server.address.constData(), server.port, proxy,
                              commSettings().connectSeconds);
}

void CDorvCommunication::onLinkUp(const ServerResult& server) {
  qDebug("connect to ip=%s,port=%d success!", server.address.constData(), server.port);
  // Set before `onConnected`, so requests the handler sends from that call pass the check in
  // `sendRequest`.
  connected_ = true;
  const CommSettings& settings = commSettings();
  socket_.SetKeepAlive(settings.keepAliveIdleSeconds, settings.keepAliveIntervalSeconds);
  handler_->onConnected(this);
  if (level == 2) {
    // Level 2 serves now: the level-1 link's push subscriptions end.
    if (comm_)
      if (auto level1 = comm_->GetDefaultCommunication(1)) level1->pushUnSubscribeAll();
    qDebug().noquote() << QString("连上Level2行情服务器:%1:%2").arg(QString::fromUtf8(server.address)).arg(server.port);
  }
  // The new server learns every subscription.
  ConnectPush(server);
  repend();
  SubFromPushSrv();
}

void CDorvCommunication::readLoop(CAnswerReader& reader) {
  CSocketAnswerSource source(socket_);
  while (!stop_.stopped()) {
    const CAnswerReader::Result result = reader.next(source);
    if (result == CAnswerReader::Result::Answer) {
      processPackage(reader.answer());
    } else if (result == CAnswerReader::Result::HeaderOnly) {
      // Without a body there is nothing to preprocess, so the header goes straight to the handler.
      handler_->handleData(this, reader.answer());
    } else if (CAnswerReader::keepsLink(result)) {
      handler_->onError(this, trText(CAnswerReader::errorText(result)).constData());
      if (comm_) comm_->AnswerDropped(reader.lastRequestId());
    } else {
      socket_.Close();
      const QByteArray text = trText(CAnswerReader::errorText(result));
      handler_->onDisconnected(this, text.constData());
      qDebug().noquote() << QString::fromUtf8(text);
      return;
    }
  }
}

}  // namespace Orvex
