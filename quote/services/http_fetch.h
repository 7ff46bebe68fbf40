#pragma once
// The quote-analysis library's one blocking HTTP request, and the test of
// URLs that may carry personal data.
//
// GetFileByUrl sends one request with a network access manager of its own
// (fresh access cache: no connection, credential or cookie is shared with
// other calls; the application-wide proxy applies) and waits in a local
// event loop on the calling thread, which keeps processing its other events
// meanwhile: callers must expect re-entry from their own event handlers.
// Redirects are not followed. True only for a finished answer with status
// 200: `out` then holds the whole body and `replyHeaders`, when given, has
// every answer header stored under its name (entries of other names stay).
// On false (invalid URL, network error, time-out, any other status) `out`
// and `replyHeaders` are unchanged. Nothing is logged.

#include <QByteArray>
#include <QMap>
#include <QUrl>

#include <chrono>

#include "quote/orvex_global.h"

namespace Orvex {

using HttpHeaderMap = QMap<QByteArray, QByteArray>;

// A time-out of 0 or less waits until the reply finishes.
ORVEX_EXPORT bool GetFileByUrl(const QUrl& url, QByteArray& out, int timeoutSeconds = 5,
                               const HttpHeaderMap& headers = HttpHeaderMap(),
                               const QByteArray& method = QByteArrayLiteral("GET"),
                               const QByteArray& body = QByteArray(),
                               HttpHeaderMap* replyHeaders = nullptr);
// The same with the time-out in milliseconds, for callers whose wait lives
// in a settings record.
ORVEX_EXPORT bool GetFileByUrl(const QUrl& url, QByteArray& out, std::chrono::milliseconds timeout,
                               const HttpHeaderMap& headers = HttpHeaderMap(),
                               const QByteArray& method = QByteArrayLiteral("GET"),
                               const QByteArray& body = QByteArray(),
                               HttpHeaderMap* replyHeaders = nullptr);

// Whether a URL may carry user names, phone numbers or passwords: https with
// a host; plain http only to the host 127.0.0.1 when `allowLoopbackHttp`
// (a switch for tests, kept in the caller's settings record).
ORVEX_EXPORT bool IsSecureWebUrl(const QUrl& url, bool allowLoopbackHttp);

}  // namespace Orvex
