/*
 * Asks a web manifest for the newest version and sends the user to a download page when the
 * installed one is older. checkUpdateMac fetches, parses, reads the local version, decides, asks
 * the user and opens the page, in that order, and returns false at the first step that does not
 * lead on. fetchManifest waits in a nested event loop, so its caller gets a plain result.
 * decideUpdate uses neither network nor dialog, only its arguments and the settings.
 */
#include "app/shell/update_check.h"

#include <QDebug>
#include <QDesktopServices>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "app/shell/product_info.h"
#include "app/shell/shell_settings.h"
#include "app/shell/update_notice.h"
#include "quote/services/http_fetch.h"

namespace {

const char kUserAgent[] =
    "(Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/84.0.4147.89 Safari/537.36";

// The manifest's body when it answered 200 within the wait; else nothing.
bool fetchManifest(const QUrl& url, QByteArray& body) {
  if (!Orvex::IsSecureWebUrl(url, shellSettings().allowLoopbackHttp))
    return false;
  QNetworkAccessManager manager;
  QNetworkRequest request(url);
  // Redirects are followed, but not from https down to http.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(kUserAgent));
  QNetworkReply* reply = manager.get(request);
  QEventLoop loop;
  QTimer wait;
  wait.setSingleShot(true);
  QObject::connect(&wait, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  wait.start(shellSettings().updateWaitMs);
  // If the reply had already finished, its signal would not come again and the loop would run
  // until the timeout.
  if (!reply->isFinished())
    loop.exec();
  // After a timeout the reply is unfinished; after a failed connection it is finished but has no
  // status, which reads as 0. Both give false.
  const bool ok = reply->isFinished() &&
                  reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
  if (ok)
    body = reply->readAll();
  // Ends a transfer still running after the timeout; on a finished reply it does nothing.
  reply->abort();
  delete reply;
  return ok;
}

}  // namespace

// With Version 12 and MinVersion 10, a local 9 gives update and force, a local 11 only update. A
// field that is missing or not a number reads as 0, so an empty manifest asks for nothing.
UpdateDecision decideUpdate(const QJsonObject& manifest, int local) {
  UpdateDecision d;
  d.remote = manifest.value(QStringLiteral("Version")).toInt();
  d.minimum = manifest.value(QStringLiteral("MinVersion")).toInt();
  d.shown = manifest.value(QStringLiteral("VersionString")).toString();
  d.update = d.remote > local;
  d.force = local < d.minimum;
  const QString page = manifest.value(QStringLiteral("downpageUrl")).toString();
  d.page = isTrustedServerUrl(page) ? page : shellSettings().downloadPageUrl;
  return d;
}

bool checkUpdateMac() {
  qDebug() << "检查更新";
  const QUrl url(shellSettings().updateManifestUrl);
  QByteArray body;
  if (!fetchManifest(url, body)) {
    qInfo().noquote() << "fail to download update file! " + url.toString();
    return false;
  }
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
  if (error.error != QJsonParseError::NoError) {
    // The body itself stays out of the log.
    qInfo().noquote() << "update json is not correct!" << error.errorString()
                      << "bytes:" << body.size();
    return false;
  }
  const QString version = getStringVersion();
  const int local = productVersionNumber(version);
  // A negative number marks a version text that could not be read.
  if (local < 0) {
    qInfo().noquote() << "error str_version" << version;
    return false;
  }
  // JSON that is no object gives an empty one here, hence remote 0 and no update.
  const UpdateDecision d = decideUpdate(doc.object(), local);
  if (!d.update) {
    qInfo().noquote() << QStringLiteral("无需更新CDN:%1 Local:%2").arg(d.remote).arg(local);
    return false;
  }
  CUpdateNotice notice(d.force);
  notice.setUpdateVersion(d.shown);
  if (notice.exec() != QDialog::Accepted) {
    qDebug().noquote() << QStringLiteral("用户跳过更新。CDN:%1 Local:%2").arg(d.remote).arg(local);
    return false;
  }
  qDebug().noquote() << "download page:" << d.page;
  QDesktopServices::openUrl(QUrl(d.page));
  return true;
}
