#pragma once
// The rights client behind IAuthInterFace. It owns one WebSocket and its
// timers (no Qt parents) and lives on the thread that created it; every
// handler runs there from that thread's event loop. `login` waits in a
// nested event loop; a second call made meanwhile returns false at once.

#include <QAbstractSocket>
#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

#include "rights/auth_frames.h"
#include "rights/auth_interface.h"

class QTimer;
class QUrl;
class QWebSocket;

class CAuthImplement : public QObject, public IAuthInterFace {
  Q_OBJECT

 public:
  CAuthImplement();
  ~CAuthImplement() override;

  // Reads group "Auth" of the INI file (UTF-8 path; null: "auth.ini" in the
  // application folder). True when it names at least one server.
  bool loadConfig(const char* path);

  bool login(const char* id, const char* password, const char* campaignId, const char* customId,
             const char** error) override;
  bool logout() override;
  bool unique() override;
  const char* error() override;
  const char* nickname() override;
  const char* token() override;
  int32_t level() override;
  const char* rightInfo() override;
  int64_t registerDate() override;
  int64_t expiredDate() override;

  // Inspection, for tests and diagnostics.
  const QStringList& servers() const { return m_servers; }
  int passwordType() const { return m_passwordType; }
  const QString& accountId() const { return m_accountId; }
  const QString& mac() const { return m_mac; }
  const QString& cpuId() const { return m_cpuId; }
  bool heartbeatRunning() const;
  int heartbeatIntervalMs() const;
  QAbstractSocket::SocketState socketState() const;

 private:
  void connected();
  void disconnected();
  void textMessageReceived(const QString& message);
  void heartbeat();

  bool acceptsAddress(const QUrl& url) const;
  void prepareTls();
  bool awaitAnswer(const QUrl& url);
  void openSocket(const QUrl& url);
  void closeSocket();
  void scheduleReopen(int delayMs);
  void reopen();
  void startHeartbeat();
  void sendCommand(const orvex::rights::CommandMembers& members);
  void applyAnswer(const orvex::rights::AuthAnswer& answer);
  QString serverLabel() const;

  QString m_accountId;
  // Only the digest is kept; the password itself is never stored.
  QByteArray m_passwordDigest;
  QString m_mac;
  QString m_cpuId;
  QString m_diskId;
  QString m_campaignId;
  std::atomic<bool> m_online{false};
  std::atomic<int32_t> m_level{0};
  std::atomic<int32_t> m_heartbeatSeconds{0};
  QByteArray m_error;
  QByteArray m_name;
  QByteArray m_token;
  QString m_onlineToken;
  QByteArray m_rightInfo;
  QDateTime m_startDate;
  QDateTime m_endDate;
  QStringList m_servers;
  std::atomic<int32_t> m_passwordType{0};
  std::unique_ptr<QWebSocket> m_socket;
  std::atomic<bool> m_wasConnected{false};
  std::unique_ptr<QTimer> m_heartbeat;
  std::unique_ptr<QTimer> m_reconnect;
  QElapsedTimer m_lastOpen;
  bool m_inLogin = false;
};
