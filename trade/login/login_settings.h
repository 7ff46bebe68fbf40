#pragma once
// Settings of the login side with their designed defaults. Set before a
// sign-on or an indicator starts; read, never written, while they run.

#include <QByteArray>
#include <QString>

#include <functional>

#ifndef ORVEX_MOBILE_FALLBACK_KEY
#define ORVEX_MOBILE_FALLBACK_KEY "7B4E1A92"
#endif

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
  // The key of the mobile login's memory file when the machine has no
  // usable MAC text (exactly 8 characters; a build setting).
  QByteArray mobileFallbackKey = QByteArrayLiteral(ORVEX_MOBILE_FALLBACK_KEY);
  // The machine's MAC and local IPv4 texts for the mobile login; unset: the
  // terminal information's (tests set fixed ones).
  std::function<QString()> macText;
  std::function<QString()> localIpText;
};

LoginSideSettings& loginSideSettings();
// Back to the defaults (tests).
void resetLoginSideSettings();

}  // namespace zocore
