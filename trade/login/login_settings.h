#pragma once
// Settings of the login side with their designed defaults. Set before a
// sign-on or an indicator starts; read, never written, while they run.

#include <QByteArray>
#include <QString>

namespace zocore {

struct LoginSideSettings {
  // DES key (8 bytes) of the terminal text in the broker's web query; the
  // web service is given the same key.
  QByteArray webDesKey = QByteArrayLiteral("3D91B5E2");
  // The client's access word of the trade-password query (four upper-case
  // letters, fixed by the service).
  QString accessKey = QStringLiteral("KRVO");
  // The connection indicator's poll interval.
  int connectionPollMs = 5;
};

LoginSideSettings& loginSideSettings();
// Back to the defaults (tests).
void resetLoginSideSettings();

}  // namespace zocore
