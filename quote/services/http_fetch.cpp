/*
 * Fetches a URL synchronously by running a local event loop until the reply finishes or the timer
 * fires. Other events of the calling thread are handled meanwhile, so callers must expect
 * re-entry. Only status 200 without a network error counts as success, and the outputs are written
 * only then.
 */
#include "quote/services/http_fetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace Orvex {

bool GetFileByUrl(const QUrl& url, QByteArray& out, int timeoutSeconds,
                  const HttpHeaderMap& headers, const QByteArray& method, const QByteArray& body,
                  HttpHeaderMap* replyHeaders) {
  // Negative seconds become 0, and 0 starts no timer, so the call waits until the reply finishes.
  return GetFileByUrl(url, out, std::chrono::seconds(timeoutSeconds > 0 ? timeoutSeconds : 0),
                      headers, method, body, replyHeaders);
}

bool GetFileByUrl(const QUrl& url, QByteArray& out, std::chrono::milliseconds timeout,
                  const HttpHeaderMap& headers, const QByteArray& method, const QByteArray& body,
                  HttpHeaderMap* replyHeaders) {
  if (url.isEmpty() || !url.isValid())
    return false;
  QNetworkAccessManager manager;
  manager.clearAccessCache();
  QNetworkRequest request(url);
  // Redirects are not followed: a 302 arrives as the final status and makes the fetch fail.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
    request.setRawHeader(it.key(), it.value());
  // Declared after the manager, so released before it.
  const std::unique_ptr<QNetworkReply> reply(manager.sendCustomRequest(request, method, body));

  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  if (timeout.count() > 0)
    timer.start(int(std::min<qint64>(timeout.count(), std::numeric_limits<int>::max())));
  if (!reply->isFinished())
    loop.exec();

  // Still unfinished here means the timer ended the loop.
  if (!reply->isFinished()) {
    reply->abort();
    return false;
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status != 200 || reply->error() != QNetworkReply::NoError)
    return false;
  out = reply->readAll();
  if (replyHeaders) {
    for (const auto& header : reply->rawHeaderPairs())
      replyHeaders->insert(header.first, header.second);
  }
  return true;
}

bool IsSecureWebUrl(const QUrl& url, bool allowLoopbackHttp) {
  if (!url.isValid() || url.host().isEmpty())
    return false;
  if (url.scheme() == QLatin1String("https"))
    return true;
  // Only the literal address matches; the name localhost is refused over plain http.
  return allowLoopbackHttp && url.scheme() == QLatin1String("http") &&
         url.host() == QLatin1String("127.0.0.1");
}

}  // namespace Orvex
