#pragma once
// A small HTTPS server on 127.0.0.1 with an ephemeral port and a fresh
// self-signed identity (testing/tls_identity.h), for tests of web views
// that load only https. It runs on the thread that made it (the GUI thread
// of a test, whose waits process events), answers every GET with 200 and
// the page given, and records the request paths. The certificate in PEM
// is there for a client that pins it.

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>

#include "testing/tls_identity.h"

namespace orvex::testing {

class LoopbackHttpsServer : public QTcpServer {
 public:
  explicit LoopbackHttpsServer(QByteArray page);

  // "https://127.0.0.1:<port>" followed by `path`.
  QString url(const QString& path) const;
  QByteArray certificatePem() const { return identity_.certificate.toPem(); }
  QStringList paths() const { return paths_; }

 protected:
  void incomingConnection(qintptr socket) override;

 private:
  TlsIdentity identity_;
  QByteArray page_;
  QStringList paths_;
};

}  // namespace orvex::testing
