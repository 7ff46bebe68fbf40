/*
 * A plain TCP front takes each client and relays its bytes to an inner WebSocket server, so the
 * upgrade request can be recorded, refused or ignored, and pings and closes can be dropped before
 * QWebSocket would handle them. Messages that reach the inner server go through received() to
 * reply(), which looks up an answerer by function id. The sockets and links are used only on
 * thread_, through anchor_; public methods get there with runOnServer. Settings, records and
 * counters are shared between threads under mutex_.
 */
#include "testing/marketdata_server.h"

#include "marketdata/schema/RequestData.pb.h"
#include "marketdata/schema/ResponseData.pb.h"
#include "testing/wait.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtEndian>

#include <stdexcept>

namespace orvex::testing {

namespace {

// Limit for a head whose blank line has not come yet; beyond it the connection is aborted.
constexpr int kMaxRequestHead = 64 * 1024;
constexpr quint8 kOpClose = 0x8;
constexpr quint8 kOpPing = 0x9;

QByteArray envelope(qint32 funcid, const QByteArray& reqid, const MarketDataServer::Answer& answer) {
  station::message::ResponseData out;
  out.set_errorcode(answer.errorcode);
  out.set_funcid(funcid);
  out.set_data(answer.data.toStdString());
  out.set_reqid(reqid.toStdString());
  out.set_errormsg(answer.errormsg.toStdString());
  return QByteArray::fromStdString(out.SerializeAsString());
}

MarketDataServer::Upgrade parseUpgrade(const QByteArray& request) {
  MarketDataServer::Upgrade u;
  u.request = request;
  // Expects a head that ends with the blank line, which is why four bytes are cut without a check.
  // Header names keep the form the client sent, and values are trimmed.
  const QList<QByteArray> lines = request.left(request.size() - 4).split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  u.method = first.value(0);
  u.target = first.value(1);
  u.version = first.value(2);
  for (int i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
    const int colon = line.indexOf(':');
    if (colon > 0) u.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
  }
  return u;
}

// Length of the first whole frame in `bytes` (RFC 6455 framing), 0 while
// incomplete.
qint64 frameLength(const QByteArray& bytes) {
  if (bytes.size() < 2) return 0;
  const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
  qint64 header = 2;
  // The low seven bits hold the length itself up to 125; 126 and 127 announce a 16-bit or 64-bit
  // length after them. A masked frame with 200 payload bytes has 126 here, so its whole length is
  // 2 + 2 + 4 + 200 = 208.
  quint64 payload = b[1] & 0x7f;
  if (payload == 126) {
    header += 2;
    if (bytes.size() < header) return 0;
    payload = qFromBigEndian<quint16>(b + 2);
  } else if (payload == 127) {
    header += 8;
    if (bytes.size() < header) return 0;
    payload = qFromBigEndian<quint64>(b + 2);
  }
  if (b[1] & 0x80) header += 4;
  const qint64 whole = header + qint64(payload);
  return bytes.size() >= whole ? whole : 0;
}

}  // namespace

QByteArray MarketDataServer::Upgrade::header(const QByteArray& name) const {
  for (const auto& h : headers) {
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
  }
  return QByteArray();
}

// One client connection of the front. Made in acceptFront and freed by dropLink, or by the
// destructor for those still open.
struct MarketDataServer::Link {
  int index = 0;
  QTcpSocket* client = nullptr;
  QPointer<QTcpSocket> upstream;   // to the WebSocket server, once passed on
  QByteArray head;                 // the upgrade request so far
  bool upgraded = false;
  QByteArray frames;               // the client's frames not yet passed on
};

MarketDataServer::MarketDataServer(quint16 port) {
  clock_.start();
  thread_.start();
  // Made without a parent on the calling thread, then moved, so that work invoked on it runs on
  // the server thread. The servers are created inside that work because a child must live in its
  // parent's thread.
  anchor_ = new QObject;
  anchor_->moveToThread(&thread_);
  runOnServer([&] {
    sessions_ = new QWebSocketServer(QStringLiteral("orvex market-data service"), QWebSocketServer::NonSecureMode,
                                     anchor_);
    front_ = new QTcpServer(anchor_);
    QObject::connect(sessions_, &QWebSocketServer::newConnection, anchor_, [this] { acceptSession(); });
    QObject::connect(front_, &QTcpServer::newConnection, anchor_, [this] { acceptFront(); });
    // The inner server takes a free port and the front the one asked for, where 0 also means a
    // free one. port_ is set only when both listen.
    if (sessions_->listen(QHostAddress::LocalHost, 0) && front_->listen(QHostAddress::LocalHost, port))
      port_ = front_->serverPort();
  });
  if (port_ == 0) {
    // Must precede quit(): the blocking call needs the thread's event loop to be running.
    runOnServer([this] { delete anchor_; });
    thread_.quit();
    thread_.wait();
    throw std::runtime_error("market-data server: listen failed");
  }
}

MarketDataServer::~MarketDataServer() {
  runOnServer([this] {
    // No handler may run while the sockets go.
    for (QObject* child : anchor_->children()) QObject::disconnect(child, nullptr, anchor_, nullptr);
    // With the handlers disconnected, destroying the client sockets can't call dropLink and free a
    // link a second time.
    qDeleteAll(links_);
    links_.clear();
    sockets_.clear();
    delete anchor_;  // the servers and every socket
  });
  thread_.quit();
  thread_.wait();
}

void MarketDataServer::runOnServer(const std::function<void()>& work) const {
  // Returns once the work is done, so it may capture the caller's locals by reference. It must be
  // called from another thread: from an answerer, which runs on the server thread, it would wait
  // for itself. The caller must not hold mutex_ if the work needs it.
  QMetaObject::invokeMethod(anchor_, work, Qt::BlockingQueuedConnection);
}

QString MarketDataServer::entry() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

void MarketDataServer::acceptFront() {
  while (QTcpSocket* socket = front_->nextPendingConnection()) {
    // Makes the socket a direct child of anchor_, where the destructor looks for the ones to
    // disconnect.
    socket->setParent(anchor_);
    auto* link = new Link;
    link->client = socket;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      link->index = ++accepted_;
    }
    links_.append(link);
    QObject::connect(socket, &QTcpSocket::readyRead, anchor_, [this, link] { fromClient(link); });
    QObject::connect(socket, &QTcpSocket::disconnected, anchor_, [this, link] { dropLink(link); });
  }
}

void MarketDataServer::fromClient(Link* link) {
  const QByteArray bytes = link->client->readAll();
  if (link->upgraded) {
    link->frames += bytes;
    forwardFrames(link);
    return;
  }
  // The head may arrive in several pieces, so it is searched again after each read.
  link->head += bytes;
  const int end = link->head.indexOf("\r\n\r\n");
  if (end < 0) {
    // abort() signals the disconnect at once, and dropLink then deletes the link; it must not be
    // touched afterwards.
    if (link->head.size() > kMaxRequestHead) link->client->abort();
    return;
  }
  // Bytes behind the blank line are frames already. They are copied out before the head is cut.
  link->frames = link->head.mid(end + 4);
  link->head.truncate(end + 4);
  link->upgraded = true;
  upgradeComplete(link);
}

void MarketDataServer::upgradeComplete(Link* link) {
  Upgrade upgrade = parseUpgrade(link->head);
  upgrade.connection = link->index;
  bool refuse, silent;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the decision, so refused and silent upgrades are counted as well. Refusing
    // wins when both settings are on.
    upgrades_.append(upgrade);
    refuse = refuse_;
    silent = silent_;
  }
  if (refuse) {
    link->client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    link->client->disconnectFromHost();
    return;
  }
  // The client stays connected without an upstream, and frames it sends just gather in the link.
  if (silent) return;
  link->upstream = new QTcpSocket(anchor_);
  // The two handlers that use this may run after dropLink has deleted the link, so they hold a
  // guarded client pointer instead of the link.
  QPointer<QTcpSocket> client = link->client;
  QTcpSocket* upstream = link->upstream;
  QObject::connect(upstream, &QTcpSocket::connected, anchor_, [this, link, upstream] {
    // The head is passed on unchanged and first, since the inner server does the real handshake.
    // Frames that came early follow it.
    upstream->write(link->head);
    forwardFrames(link);
  });
  QObject::connect(upstream, &QTcpSocket::readyRead, anchor_, [client, upstream] {
    if (client) client->write(upstream->readAll());
  });
  QObject::connect(upstream, &QTcpSocket::disconnected, anchor_, [client, upstream] {
    if (client) client->disconnectFromHost();
    upstream->deleteLater();
  });
  upstream->connectToHost(QHostAddress::LocalHost, sessions_->serverPort());
}

void MarketDataServer::forwardFrames(Link* link) {
  // Nothing is lost here: the frames wait in the link until the connected handler calls again.
  if (!link->upstream || link->upstream->state() != QAbstractSocket::ConnectedState) return;
  QByteArray out;
  // Ends at the first incomplete frame, whose bytes stay for the next read. Whole frames are kept
  // or dropped, so the stream to the inner server stays well formed.
  while (const qint64 n = frameLength(link->frames)) {
    const quint8 opcode = quint8(link->frames[0]) & 0x0f;
    bool drop;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Counted even when the ping is then dropped.
      if (opcode == kOpPing) ++pings_;
      drop = (opcode == kOpPing && ignorePings_) || (opcode == kOpClose && neverClose_);
    }
    if (!drop) out += link->frames.left(int(n));
    link->frames.remove(0, int(n));
  }
  if (!out.isEmpty()) link->upstream->write(out);
}

void MarketDataServer::dropLink(Link* link) {
  links_.removeOne(link);
  if (link->upstream) {
    // The connected handler uses the link, so it must be cut off before the link is deleted. The
    // other upstream handlers stay and clean the upstream up.
    QObject::disconnect(link->upstream, &QTcpSocket::connected, anchor_, nullptr);
    link->upstream->disconnectFromHost();
  }
  link->client->deleteLater();
  delete link;
}

void MarketDataServer::acceptSession() {
  while (QWebSocket* socket = sessions_->nextPendingConnection()) {
    socket->setParent(anchor_);
    int index = 0;
    for (const Link* link : qAsConst(links_)) {
      // The inner server sees the relay's socket as its peer, so the upstream's local port tells
      // which client this session belongs to. Without a match the index is 0.
      if (link->upstream && link->upstream->localPort() == socket->peerPort()) index = link->index;
    }
    sockets_.insert(socket, index);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++open_;
    }
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, anchor_,
                     [this, socket](const QByteArray& message) { received(socket, message); });
    QObject::connect(socket, &QWebSocket::textMessageReceived, anchor_,
                     [this, socket](const QString& message) { received(socket, message.toUtf8()); });
    QObject::connect(socket, &QWebSocket::disconnected, anchor_, [this, socket] {
      // Out of the map before the socket is deleted, so later pushes don't reach it.
      sockets_.remove(socket);
      socket->deleteLater();
      std::lock_guard<std::mutex> lock(mutex_);
      --open_;
    });
  }
}

int MarketDataServer::connectionOf(QWebSocket* socket) const { return sockets_.value(socket); }

void MarketDataServer::received(QWebSocket* socket, const QByteArray& message) {
  Request request;
  request.connection = connectionOf(socket);
  request.raw = message;
  request.atMs = clock_.elapsed();
  station::message::RequestData in;
  // A message that doesn't parse is still recorded with its raw bytes and goes through the same
  // delay and reply steps.
  request.envelope = in.ParseFromArray(message.constData(), message.size());
  if (request.envelope) {
    request.funcid = in.funcid();
    request.param = QByteArray::fromStdString(in.requestparam());
    request.reqid = QByteArray::fromStdString(in.reqid());
  }
  int delay;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.append(request);
    // A delay set for the function replaces the general one: with 50 in general and 200 for one
    // function, that function waits 200 ms and the others 50.
    delay = functionDelayMs_.value(request.funcid, delayMs_);
  }
  if (delay < 0) return;  // never
  if (delay == 0) {
    reply(socket, request);
    return;
  }
  // The session may end during the delay; the guarded pointer is then null and the reply is
  // skipped.
  QPointer<QWebSocket> target = socket;
  QTimer::singleShot(delay, anchor_, [this, target, request] {
    if (target) reply(target, request);
  });
}

void MarketDataServer::reply(QWebSocket* socket, const Request& request) {
  Reply mode;
  Answerer answerer;
  {
    // Mode and answerer are read when the reply is due, not when the request came, so a change
    // during the delay applies. The answerer is copied and runs unlocked, so it may call methods
    // that take mutex_.
    std::lock_guard<std::mutex> lock(mutex_);
    mode = reply_;
    answerer = answers_.value(request.funcid);
  }
  if (mode == Reply::Never) return;
  if (mode == Reply::NotEnvelope) {
    socket->sendBinaryMessage(QByteArray("\xff\xff\xff\xff", 4));  // a truncated field tag
    return;
  }
  // A function without an answerer gets error code -1 and a text naming it.
  const Answer answer =
      answerer ? answerer(request) : Answer{-1, QByteArray(), "no answer for function " + QByteArray::number(request.funcid)};
  // Shifts the id so that it differs from the request's: "42" becomes "1000042", and an id that
  // isn't a number becomes "1000000".
  const QByteArray reqid =
      mode == Reply::UnknownReqid ? QByteArray::number(request.reqid.toLongLong() + 1000000) : request.reqid;
  // A function id of 0 in the answer means the request's own. Pushes follow on the same session,
  // with an empty request id.
  socket->sendBinaryMessage(envelope(answer.funcid ? answer.funcid : request.funcid, reqid, answer));
  for (const auto& [funcid, data] : answer.pushes) socket->sendBinaryMessage(envelope(funcid, QByteArray(), Answer{0, data}));
}

void MarketDataServer::setAnswer(qint32 funcid, const Answer& answer) {
  setAnswerer(funcid, [answer](const Request&) { return answer; });
}

void MarketDataServer::setAnswerer(qint32 funcid, Answerer answerer) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Replaces an earlier answerer for the same function.
  answers_.insert(funcid, std::move(answerer));
}

template <class T>
void MarketDataServer::setLocked(T& field, T value) {
  std::lock_guard<std::mutex> lock(mutex_);
  field = value;
}

void MarketDataServer::setReply(Reply reply) { setLocked(reply_, reply); }
// 0 answers at once, a negative value leaves requests unanswered.
void MarketDataServer::setAnswerDelay(int ms) { setLocked(delayMs_, ms); }

void MarketDataServer::setFunctionDelay(qint32 funcid, int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  // 0 returns the function to the general delay; it does not make it answer at once while that
  // delay is set.
  if (ms == 0)
    functionDelayMs_.remove(funcid);
  else
    functionDelayMs_.insert(funcid, ms);
}
void MarketDataServer::setRefuse(bool on) { setLocked(refuse_, on); }
void MarketDataServer::setSilent(bool on) { setLocked(silent_, on); }
void MarketDataServer::setIgnorePings(bool on) { setLocked(ignorePings_, on); }
void MarketDataServer::setNeverClose(bool on) { setLocked(neverClose_, on); }

void MarketDataServer::push(qint32 funcid, const QByteArray& data, const QByteArray& reqid, qint32 errorcode,
                            const QByteArray& errormsg) {
  // Goes to every session open at that moment; with none open, nothing is sent.
  sendRaw(envelope(funcid, reqid, Answer{errorcode, data, errormsg}));
}

void MarketDataServer::pushBurst(qint32 funcid, const QByteArray& data, int count) {
  // Built once and sent in a single run on the server thread, so no reply or other push comes
  // between the messages.
  const QByteArray bytes = envelope(funcid, QByteArray(), Answer{0, data});
  runOnServer([this, bytes, count] {
    for (QWebSocket* socket : sockets_.keys()) {
      for (int i = 0; i < count; ++i) socket->sendBinaryMessage(bytes);
    }
  });
}

void MarketDataServer::sendRaw(const QByteArray& bytes) {
  runOnServer([this, bytes] {
    for (QWebSocket* socket : sockets_.keys()) socket->sendBinaryMessage(bytes);
  });
}

void MarketDataServer::closeSessions(bool withHandshake) {
  runOnServer([this, withHandshake] {
    if (withHandshake) {
      // A close may end the session at once, which drops it from sockets_.
      for (QWebSocket* socket : sockets_.keys()) socket->close();
      return;
    }
    // Drops the TCP connections without a close frame, including clients that have no session yet.
    // The loop needs its own copy of the list because each abort removes a link from links_.
    for (Link* link : QList<Link*>(links_)) link->client->abort();
  });
}

QList<MarketDataServer::Upgrade> MarketDataServer::upgrades() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return upgrades_;
}

QList<MarketDataServer::Request> MarketDataServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

int MarketDataServer::connections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counts every connection the front took, refused and silent ones included, and doesn't fall
  // when they close.
  return accepted_;
}

int MarketDataServer::openSessions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

int MarketDataServer::pings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pings_;
}

bool MarketDataServer::waitForUpgrades(int n, int timeoutMs) const {
  // Compares with the total since the server was made, so a test that wants a further upgrade must
  // ask for one more than it has seen.
  return waitUntil([&] { return upgrades().size() >= n; }, timeoutMs);
}

bool MarketDataServer::waitForRequests(int n, int timeoutMs) const {
  return waitUntil([&] { return requests().size() >= n; }, timeoutMs);
}

bool MarketDataServer::waitForSessions(int n, int timeoutMs) const {
  // Unlike the other counts waited for, this one falls when sessions end.
  return waitUntil([&] { return openSessions() >= n; }, timeoutMs);
}

bool MarketDataServer::waitForPings(int n, int timeoutMs) const {
  return waitUntil([&] { return pings() >= n; }, timeoutMs);
}

}  // namespace orvex::testing
