#include "testing/rights_peer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QSslConfiguration>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <stdexcept>

#include "testing/tls_identity.h"
#include "testing/wait.h"

namespace orvex::testing {

struct RightsServicePeer::Session {
  QWebSocket* socket = nullptr;
  int index = 0;
  QString path;
  QString id;  // set by an accepted login
  Account account;
  QString token;
};

RightsServicePeer::RightsServicePeer(Transport transport) {
  clock_.start();
  thread_.start();
  anchor_ = new QObject;
  anchor_->moveToThread(&thread_);
  TlsIdentity identity;
  if (transport == Transport::Tls) {
    identity = makeSelfSignedIdentity();
    certificate_ = identity.certificate;
  }
  runOnPeer([&] {
    const auto mode = transport == Transport::Tls ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode;
    server_ = new QWebSocketServer(QStringLiteral("orvex rights peer"), mode, anchor_);
    if (transport == Transport::Tls) {
      QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
      tls.setLocalCertificate(identity.certificate);
      tls.setPrivateKey(identity.key);
      tls.setPeerVerifyMode(QSslSocket::VerifyNone);
      server_->setSslConfiguration(tls);
    }
    QObject::connect(server_, &QWebSocketServer::newConnection, anchor_, [this] { accept(); });
    if (server_->listen(QHostAddress::LocalHost, 0))
      port_ = server_->serverPort();
  });
  if (port_ == 0) {
    runOnPeer([this] { delete anchor_; });
    thread_.quit();
    thread_.wait();
    throw std::runtime_error("rights peer: listen failed");
  }
}

RightsServicePeer::~RightsServicePeer() {
  runOnPeer([this] {
    for (Session* s : qAsConst(sessions_))
      QObject::disconnect(s->socket, nullptr, anchor_, nullptr);
    qDeleteAll(sessions_);
    sessions_.clear();
    delete anchor_;  // the server and every socket
  });
  thread_.quit();
  thread_.wait();
}

void RightsServicePeer::runOnPeer(const std::function<void()>& work) const {
  QMetaObject::invokeMethod(anchor_, work, Qt::BlockingQueuedConnection);
}

QString RightsServicePeer::url(const QString& path) const {
  const char* scheme = certificate_.isNull() ? "ws" : "wss";
  return QStringLiteral("%1://127.0.0.1:%2%3").arg(QLatin1String(scheme)).arg(port_).arg(path);
}

void RightsServicePeer::accept() {
  while (QWebSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(anchor_);
    auto* s = new Session;
    s->socket = socket;
    s->path = socket->requestUrl().path(QUrl::FullyEncoded);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      s->index = ++accepted_;
      ++open_;
      paths_.append(s->path);
    }
    sessions_.append(s);
    QObject::connect(socket, &QWebSocket::textMessageReceived, anchor_,
                     [this, socket](const QString& text) { received(socket, text); });
    QObject::connect(socket, &QWebSocket::disconnected, anchor_, [this, socket] {
      Session* gone = session(socket);
      sessions_.removeOne(gone);
      delete gone;
      socket->deleteLater();
      std::lock_guard<std::mutex> lock(mutex_);
      --open_;
    });
  }
}

RightsServicePeer::Session* RightsServicePeer::session(QWebSocket* socket) {
  for (Session* s : qAsConst(sessions_)) {
    if (s->socket == socket)
      return s;
  }
  return nullptr;
}

void RightsServicePeer::received(QWebSocket* socket, const QString& text) {
  Session* s = session(socket);
  if (!s)
    return;
  Command c;
  c.connection = s->index;
  c.path = s->path;
  c.frame = text.toUtf8();
  const auto decoded = QByteArray::fromBase64Encoding(
      c.frame, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (decoded)
    c.json = *decoded;
  c.object = QJsonDocument::fromJson(c.json).object();
  c.atMs = clock_.elapsed();
  Responder responder;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.append(c);
    responder = responder_;
  }
  if (!responder) {
    answerBuiltIn(*s, c);
    return;
  }
  const QByteArray json = responder(c);
  if (!json.isEmpty())
    send(socket, json);
}

void RightsServicePeer::answerBuiltIn(Session& s, const Command& c) {
  std::unique_lock<std::mutex> lock(mutex_);
  const QString cmd = c.cmd();
  if (cmd == QLatin1String("login")) {
    const QString id = c.object.value(QStringLiteral("id")).toString();
    const QString pwd = c.object.value(QStringLiteral("pwd")).toString();
    if (mode_ == Mode::Silent)
      return;
    if (mode_ == Mode::DropOnLogin) {
      lock.unlock();
      s.socket->abort();
      return;
    }
    // A session signs in again under the nickname it was given.
    QString key = id;
    for (auto it = accounts_.cbegin(); it != accounts_.cend() && !accounts_.contains(id); ++it) {
      if (it->nickname == id)
        key = it.key();
    }
    const bool known = accounts_.isEmpty() || accounts_.contains(key);
    const Account account = accounts_.value(key);
    const QByteArray digest = QCryptographicHash::hash(account.password.toUtf8(), QCryptographicHash::Md5).toHex();
    const bool passwordOk = account.password.isNull() || pwd == QLatin1String(digest);
    if (mode_ == Mode::Refuse || !known || !passwordOk) {
      const QJsonObject answer = sessionAnswer(s, false, refusalReason_);
      lock.unlock();
      send(s.socket, QJsonDocument(answer).toJson(QJsonDocument::Compact));
      return;
    }
    s.id = id;
    s.account = account;
    s.token = QStringLiteral("tok-%1").arg(++tokens_);
    const QJsonObject answer = sessionAnswer(s, true, QString());
    lock.unlock();
    send(s.socket, QJsonDocument(answer).toJson(QJsonDocument::Compact));
  } else if (cmd == QLatin1String("unique") || cmd == QLatin1String("logout")) {
    if (mode_ == Mode::Silent)
      return;
    const bool unique = cmd == QLatin1String("unique");
    const QJsonObject answer = unique ? sessionAnswer(s, uniqueAccept_, uniqueReason_)
                                      : sessionAnswer(s, false, QStringLiteral("已退出登录"));
    lock.unlock();
    send(s.socket, QJsonDocument(answer).toJson(QJsonDocument::Compact));
  }
}

QJsonObject RightsServicePeer::sessionAnswer(const Session& s, bool result, const QString& reason) const {
  return answerJson(s.id, s.account, s.token, result, reason);
}

QJsonObject RightsServicePeer::answerJson(const QString& id, const Account& a, const QString& token, bool result,
                                          const QString& reason) {
  QJsonObject o{{"result", result ? "1" : "0"},
                {"reason", reason},
                {"nickname", a.nickname.isNull() ? id : a.nickname},
                {"name", id.isEmpty() ? QString() : a.name},
                {"usertype", "1"},
                {"online", token},
                {"startdate", a.startDate},
                {"enddate", a.endDate},
                {"info", a.info},
                {"lvl", a.level},
                {"customid", ""},
                {"mobile", ""}};
  if (!a.checkUnique.isNull())
    o.insert(QStringLiteral("check_unique"), a.checkUnique);
  return o;
}

QByteArray RightsServicePeer::frameText(const QByteArray& json, bool percentEncoded) {
  const QByteArray text = json.toBase64();
  return percentEncoded ? QUrl::toPercentEncoding(QString::fromLatin1(text)) : text;
}

void RightsServicePeer::send(QWebSocket* socket, const QByteArray& json) {
  bool percent;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    percent = percentEncoded_;
  }
  const QByteArray text = frameText(json, percent);
  socket->sendTextMessage(QString::fromLatin1(text));
  socket->flush();
}

void RightsServicePeer::addAccount(const QString& id, const Account& account) {
  std::lock_guard<std::mutex> lock(mutex_);
  accounts_.insert(id, account);
}

void RightsServicePeer::setMode(Mode mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  mode_ = mode;
}

void RightsServicePeer::setRefusalReason(const QString& reason) {
  std::lock_guard<std::mutex> lock(mutex_);
  refusalReason_ = reason;
}

void RightsServicePeer::setUniqueAnswer(bool accept, const QString& reason) {
  std::lock_guard<std::mutex> lock(mutex_);
  uniqueAccept_ = accept;
  uniqueReason_ = reason;
}

void RightsServicePeer::setPercentEncodedAnswers(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  percentEncoded_ = on;
}

void RightsServicePeer::setResponder(Responder responder) {
  std::lock_guard<std::mutex> lock(mutex_);
  responder_ = std::move(responder);
}

void RightsServicePeer::kickOut(const QString& reason) {
  runOnPeer([&] {
    for (Session* s : qAsConst(sessions_)) {
      if (!s->id.isEmpty())
        send(s->socket, QJsonDocument(sessionAnswer(*s, false, reason)).toJson(QJsonDocument::Compact));
    }
  });
}

void RightsServicePeer::dropConnections() {
  runOnPeer([this] {
    const QList<Session*> all = sessions_;
    for (Session* s : all)
      s->socket->abort();
  });
}

void RightsServicePeer::sendFrame(const QByteArray& text) {
  runOnPeer([&] {
    for (Session* s : qAsConst(sessions_)) {
      s->socket->sendTextMessage(QString::fromUtf8(text));
      s->socket->flush();
    }
  });
}

void RightsServicePeer::stopListening() {
  runOnPeer([this] { server_->close(); });
}

bool RightsServicePeer::resumeListening() {
  bool ok = false;
  runOnPeer([&] { ok = server_->listen(QHostAddress::LocalHost, port_); });
  return ok;
}

QList<RightsServicePeer::Command> RightsServicePeer::commands(const QString& cmd) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (cmd.isEmpty())
    return commands_;
  QList<Command> out;
  for (const Command& c : commands_) {
    if (c.cmd() == cmd)
      out.append(c);
  }
  return out;
}

int RightsServicePeer::connectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return accepted_;
}

int RightsServicePeer::openConnections() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_;
}

QStringList RightsServicePeer::paths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paths_;
}

bool RightsServicePeer::waitForCommands(const QString& cmd, int n, int timeoutMs) const {
  return waitUntil([&] { return commands(cmd).size() >= n; }, timeoutMs);
}

bool RightsServicePeer::waitForConnections(int n, int timeoutMs) const {
  return waitUntil([&] { return connectionCount() >= n; }, timeoutMs);
}

}  // namespace orvex::testing
