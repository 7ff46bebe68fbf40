/*
 * Holds the process's one settings record, the struct's defaults overlaid with two environment
 * variables, and judges server URLs against it.
 */
#include "app/shell/shell_settings.h"

#include <QUrl>

namespace {

ShellSettings defaults() {
  ShellSettings s;
  const QString manifest = qEnvironmentVariable("ORVEX_UPDATE_URL");
  if (!manifest.isEmpty())
    s.updateManifestUrl = manifest;
  s.allowLoopbackHttp = qEnvironmentVariable("ORVEX_SHELL_LOOPBACK_HTTP") == QLatin1String("1");
  return s;
}

}  // namespace

ShellSettings& shellSettings() {
  static ShellSettings settings = defaults();
  return settings;
}

// Assigns into the same object, so references already taken stay valid; the environment is read
// again.
void resetShellSettings() { shellSettings() = defaults(); }

bool isTrustedServerUrl(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
    return false;
  const QString scheme = url.scheme().toLower();
  const ShellSettings& s = shellSettings();
  if (s.allowLoopbackHttp && url.host() == QLatin1String("127.0.0.1"))
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
  // The whole host is compared: a subdomain of a listed host does not match.
  return scheme == QLatin1String("https") &&
         s.trustedWebHosts.contains(url.host(), Qt::CaseInsensitive);
}
