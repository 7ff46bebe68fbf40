#pragma once
// The web pages' shared settings in one record: the pseudo hosts of the
// dialog and window-command URLs, the origins whose pages get the script
// bridge, the text shared with the web services for access tokens, and the
// clock the tokens read (tests inject one). The defaults are the designed
// values. GUI thread only.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

struct WebSettings {
  // "http://<dialogHost>/dlg..." opens a pop-up web dialog;
  // "http://<windowHost>/ZBCOMM_..." moves, sizes or closes the window.
  QString dialogHost = QStringLiteral("wexa.dialog");
  QString windowHost = QStringLiteral("wexa.window");
  // Origins ("https://host" or "https://host:port") whose pages may use the
  // bridge. An "http://127.0.0.1:<port>" entry counts only while the shell's
  // loopback switch for tests is on (ShellSettings::allowLoopbackHttp).
  QStringList bridgeOrigins = {QStringLiteral("https://www.kervona.com"),
                               QStringLiteral("https://download.kervona.com")};
  // Joined to the user and the minute in access tokens; the web services
  // hold the same text.
  QByteArray tokenText = QByteArrayLiteral("Kv0rQ7mZ3xWp");
  // Local time for access tokens; the current time when empty.
  std::function<QDateTime()> clock;
};

WebSettings& webSettings();
void resetWebSettings();

// "scheme://host[:port]" of a URL, host in lower case; empty for URLs
// without a host.
QString urlOrigin(const QUrl& url);
// Whether a page at `url` may use the bridge.
bool isBridgeOrigin(const QUrl& url);
