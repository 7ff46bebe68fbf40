#pragma once
// A rights service on 127.0.0.1 (ephemeral port) for tests and local runs.
// It runs on its own thread, started by the constructor and joined by the
// destructor. Commands arrive as URL-safe Base64 of JSON; answers go out as
// standard Base64 of JSON with every value a string ("result", "reason",
// "nickname", "name", "usertype", "online", "startdate", "enddate", "info",
// "lvl", "customid", "check_unique", "mobile"). "login" is answered from the
// account table, "unique" with the session's values and "logout" with
// result "0". Knobs make it stay silent, refuse, kick out or drop.
// All functions may be called from any thread.

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QString>
#include <QThread>

#include <functional>
#include <mutex>

#include "testing/wait.h"

class QObject;
class QWebSocket;
class QWebSocketServer;

namespace orvex::testing {

class RightsServicePeer {
 public:
  enum class Transport { Plain, Tls };
  enum class Mode {
    Answer,       // answer every command
    Silent,       // accept connections, answer nothing
    Refuse,       // answer "login" with result "0" and the refusal reason
    DropOnLogin,  // drop the connection as soon as "login" arrives
  };

  struct Account {
    QString password;  // null: any password is accepted
    QString nickname;  // null: the account id
    QString name = QStringLiteral("测试用户");
    QString info = QStringLiteral("1,2024-01-01,2099-12-31");
    QString level = QStringLiteral("2");
    QString startDate = QStringLiteral("2024-01-01 09:30:00");
    QString endDate = QStringLiteral("2099-12-31 15:00:00");
    QString checkUnique = QStringLiteral("60");  // null: the member is left out
  };

  // The JSON of a session answer for account `id` (empty before a login)
  // with its token, and the text of the frame that carries it.
  static QJsonObject answerJson(const QString& id, const Account& account, const QString& token, bool result,
                                const QString& reason);
  static QByteArray frameText(const QByteArray& json, bool percentEncoded);

  struct Command {
    int connection = 0;  // 1 for the first connection accepted, and so on
    QString path;        // request path of that connection, percent-encoded
    QByteArray frame;    // the frame's text as received
    QByteArray json;     // decoded JSON text (empty when not URL-safe Base64)
    QJsonObject object;
    qint64 atMs = 0;     // since the peer started
    QString cmd() const { return object.value(QStringLiteral("cmd")).toString(); }
  };
  // Replaces the built-in answer: returns the JSON text to send (Base64 is
  // applied by the peer), or nothing to stay silent. Runs on the peer thread.
  using Responder = std::function<QByteArray(const Command&)>;

  explicit RightsServicePeer(Transport transport = Transport::Plain);
  ~RightsServicePeer();
  RightsServicePeer(const RightsServicePeer&) = delete;
  RightsServicePeer& operator=(const RightsServicePeer&) = delete;

  quint16 port() const { return port_; }
  // "ws://127.0.0.1:<port><path>" ("wss://" with TLS): a server entry.
  QString url(const QString& path = QStringLiteral("/auth/")) const;
  // The self-signed certificate of a TLS peer (valid for 127.0.0.1).
  QSslCertificate certificate() const { return certificate_; }

  // Without any account, every id and password is accepted. An account
  // also signs in under its nickname (as a client does after a drop).
  void addAccount(const QString& id, const Account& account);
  void setMode(Mode mode);
  void setRefusalReason(const QString& reason);
  // How "unique" is answered: accepted, or result "0" with the reason.
  void setUniqueAnswer(bool accept, const QString& reason = QString());
  void setPercentEncodedAnswers(bool on);
  void setResponder(Responder responder);

  // Ends every signed-in session: an answer with result "0" and the reason.
  void kickOut(const QString& reason);
  // Aborts every open connection.
  void dropConnections();
  // Sends a frame text as it is to every open connection.
  void sendFrame(const QByteArray& text);
  // Stops accepting connections, and accepts again on the same port.
  void stopListening();
  bool resumeListening();

  QList<Command> commands(const QString& cmd = QString()) const;
  int connectionCount() const;  // accepted so far
  int openConnections() const;
  QStringList paths() const;    // request path of every connection, in order
  qint64 elapsedMs() const { return clock_.elapsed(); }
  // Wait (running the caller's events) until the condition holds.
  bool waitForCommands(const QString& cmd, int n, int timeoutMs = kEventMs) const;
  bool waitForConnections(int n, int timeoutMs = kEventMs) const;

 private:
  struct Session;
  void runOnPeer(const std::function<void()>& work) const;
  void accept();
  void received(QWebSocket* socket, const QString& text);
  void answerBuiltIn(Session& session, const Command& command);
  QJsonObject sessionAnswer(const Session& session, bool result, const QString& reason) const;
  void send(QWebSocket* socket, const QByteArray& json);
  Session* session(QWebSocket* socket);

  QElapsedTimer clock_;
  QThread thread_;
  QObject* anchor_ = nullptr;           // lives on thread_, owns the server objects
  QWebSocketServer* server_ = nullptr;  // peer thread only
  QList<Session*> sessions_;            // peer thread only
  quint16 port_ = 0;
  QSslCertificate certificate_;

  mutable std::mutex mutex_;  // guards everything below
  QMap<QString, Account> accounts_;
  Mode mode_ = Mode::Answer;
  QString refusalReason_ = QStringLiteral("用户名或密码错误");
  bool uniqueAccept_ = true;
  QString uniqueReason_;
  bool percentEncoded_ = false;
  Responder responder_;
  QList<Command> commands_;
  QStringList paths_;
  int accepted_ = 0;
  int open_ = 0;
  int tokens_ = 0;
};

}  // namespace orvex::testing
