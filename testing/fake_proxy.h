#pragma once
// A fake SOCKS4/SOCKS4A, SOCKS5 or HTTP CONNECT proxy on 127.0.0.1 for
// tests of a client's hand-shakes. It serves one connection at a time: reads
// the client's hand-shake, records it, answers with the scripted replies
// and, when the script grants the tunnel, relays bytes to
// 127.0.0.1:targetPort (whatever host the client asked for; the asked host,
// a name or an IPv4 address, is only recorded). With targetPort 0 a granted
// connection is just held open. A silent proxy accepts and answers nothing.
//
// Its thread is started by the constructor and joined by the destructor.
//
// ProxyProcess runs a real proxy (microsocks, tinyproxy) on 127.0.0.1 from a
// configuration the test writes.

#include "testing/peer_io.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <thread>

#include <QStringList>
#include <QTemporaryDir>

#include "testing/wait.h"

class QProcess;

namespace orvex::testing {

class FakeProxy {
 public:
  enum class Kind { Http, Socks4a, Socks5 };

  struct Script {
    // HTTP: the whole reply; the tunnel opens when its status line holds 200.
    QByteArray httpReply = "HTTP/1.1 200 Connection established\r\n\r\n";
    // SOCKS5: the chosen method, the reply to the user/password step and the
    // reply to the connect request (10 bytes for an IPv4 bound address).
    quint8 socks5Method = 0;
    QByteArray socks5AuthReply = QByteArray("\x01\x00", 2);
    QByteArray socks5Reply = QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10);
    // SOCKS4A: the 8-byte reply; byte 1 = 90 grants.
    QByteArray socks4Reply = QByteArray("\x00\x5a\x00\x00\x00\x00\x00\x00", 8);
    // Accept connections and read them, but answer nothing.
    bool silent = false;

    // Common refusals: SOCKS4 "request rejected" (00 5B) and SOCKS5 "no
    // acceptable method" (255).
    static Script socks4Rejected();
    static Script socks5NoMethod();
    static Script silentProxy();
  };

  // What the last client sent and asked for.
  struct Seen {
    QByteArray handshake;  // every byte before the tunnel
    QString host;
    int port = -1;
    QByteArray user;
    QByteArray password;
    QByteArray methods;  // SOCKS5: the offered methods
  };

  FakeProxy(Kind kind, quint16 targetPort);
  FakeProxy(Kind kind, quint16 targetPort, Script script);
  ~FakeProxy();
  FakeProxy(const FakeProxy&) = delete;
  FakeProxy& operator=(const FakeProxy&) = delete;

  quint16 port() const { return listener_.port(); }
  Seen seen() const;
  // Waits until a client finished its hand-shake (granted or not).
  bool waitForHandshake(int timeoutMs = kEventMs) const;

 private:
  void run();
  bool handshake(int fd);  // true: open the tunnel
  bool http(int fd);
  bool socks5(int fd);
  bool socks4a(int fd);
  void holdSilently(int fd);
  bool read(int fd, void* buffer, size_t n);
  bool readUntilNul(int fd, QByteArray& out);
  void relay(int client);

  Kind kind_;
  quint16 targetPort_;
  Script script_;
  peer::Listener listener_;

  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  Seen seen_;
  int handshakes_ = 0;
  std::thread thread_;
};

// A real proxy program on 127.0.0.1 with a configuration written into a
// temporary folder, stopped (SIGTERM, then SIGKILL) by the destructor.
// Throws when the program is missing or does not listen within 5 s.
class ProxyProcess {
 public:
  // SOCKS5 (microsocks); with a user name the proxy asks for RFC 1929.
  static std::unique_ptr<ProxyProcess> microsocks(const QByteArray& user = QByteArray(),
                                                  const QByteArray& password = QByteArray());
  // HTTP CONNECT (tinyproxy); with a user name it asks for Basic
  // authorisation.
  static std::unique_ptr<ProxyProcess> tinyproxy(const QByteArray& user = QByteArray(),
                                                 const QByteArray& password = QByteArray());
  ~ProxyProcess();
  ProxyProcess(const ProxyProcess&) = delete;
  ProxyProcess& operator=(const ProxyProcess&) = delete;

  quint16 port() const { return port_; }
  // What the program wrote (its log, standard output and error).
  QByteArray output() const;

 private:
  ProxyProcess() = default;
  void start(const QString& program, const QStringList& arguments);

  QTemporaryDir folder_;
  quint16 port_ = 0;
  std::unique_ptr<QProcess> process_;
};

}  // namespace orvex::testing
