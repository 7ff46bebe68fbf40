/*
 * Accepts TLS connections through Qt's event loop, gathers each request up to its blank line,
 * notes the path and sends the fixed page. Everything runs on the owner's thread without locks, so
 * that thread must process events for a client to get an answer.
 */
#include "testing/loopback_https.h"

#include <QSslSocket>

namespace orvex::testing {

LoopbackHttpsServer::LoopbackHttpsServer(QByteArray page)
    : identity_(makeSelfSignedIdentity()), page_(std::move(page)) {
  listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttpsServer::url(const QString& path) const {
  return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void LoopbackHttpsServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QSslSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  // The certificate and key must be in place before the handshake starts at the end of this
  // method.
  socket->setLocalCertificate(identity_.certificate);
  socket->setPrivateKey(identity_.key);
  // Shared with the handler below, which keeps the partial request alive between reads.
  auto buffer = std::make_shared<QByteArray>();
  connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
    buffer->append(socket->readAll());
    const int end = buffer->indexOf("\r\n\r\n");
    if (end < 0) return;
    const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
    paths_ << QString::fromLatin1(line.value(1));
    buffer->clear();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(page_.size()) + "\r\n\r\n" + page_);
    // Closes only after the pending answer has been written.
    socket->disconnectFromHost();
  });
  connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, QOverload<const QList<QSslError>&>::of(&QSslSocket::sslErrors), socket,
          [socket](const QList<QSslError>&) { socket->ignoreSslErrors(); });
  socket->startServerEncryption();
}

}  // namespace orvex::testing
