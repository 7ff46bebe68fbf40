#include "app/web/web_settings.h"

#include "app/shell/shell_settings.h"
#include "quote/services/http_fetch.h"

WebSettings& webSettings() {
  static WebSettings settings;
  return settings;
}

void resetWebSettings() { webSettings() = WebSettings(); }

QString urlOrigin(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty())
    return QString();
  QString origin = url.scheme().toLower() + QStringLiteral("://") + url.host().toLower();
  const int port = url.port();
  const bool defaultPort = port == -1 || (url.scheme() == QLatin1String("https") && port == 443) ||
                           (url.scheme() == QLatin1String("http") && port == 80);
  if (!defaultPort)
    origin += QLatin1Char(':') + QString::number(port);
  return origin;
}

bool isBridgeOrigin(const QUrl& url) {
  if (!Orvex::IsSecureWebUrl(url, shellSettings().allowLoopbackHttp))
    return false;
  const QString origin = urlOrigin(url);
  for (const QString& allowed : webSettings().bridgeOrigins) {
    if (allowed.compare(origin, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}
