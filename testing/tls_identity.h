#pragma once
// A fresh self-signed certificate and its key, for TLS peers in tests.

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

namespace orvex::testing {

struct TlsIdentity {
  QSslCertificate certificate;
  QSslKey key;
};

// An EC P-256 key and a certificate valid from an hour ago for a day whose
// subject alternative name is `altName` ("IP:127.0.0.1", "DNS:localhost").
TlsIdentity makeSelfSignedIdentity(const QString& altName = QStringLiteral("IP:127.0.0.1"));

}  // namespace orvex::testing
