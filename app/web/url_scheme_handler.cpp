#include "app/web/url_scheme_handler.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"

const char* const kWebSchemes[3] = {"krvo", "krvossl", "krvofile"};

void RegisterWebSchemes() {
  static bool done = false;
  if (done)
    return;
  done = true;
  for (const char* name : kWebSchemes) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Pages fetch from these schemes with XMLHttpRequest as well.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

CDarwinRequestJob::CDarwinRequestJob(QWebEngineUrlRequestJob* job) : job_(job) {}

QUrl CDarwinRequestJob::requestUrl() const { return job_ ? job_->requestUrl() : QUrl(); }

QByteArray CDarwinRequestJob::requestMethod() const {
  return job_ ? job_->requestMethod() : QByteArray();
}

void CDarwinRequestJob::reply(const QByteArray& contentType, QIODevice* device) {
  if (!job_) {
    if (device)
      device->deleteLater();
    return;
  }
  // The engine reads the device after this call; it goes with the job.
  device->setParent(job_);
  job_->reply(contentType, device);
}

void CDarwinRequestJob::fail(Error error) {
  if (!job_)
    return;
  QWebEngineUrlRequestJob::Error e = QWebEngineUrlRequestJob::RequestFailed;
  switch (error) {
    case UrlNotFound: e = QWebEngineUrlRequestJob::UrlNotFound; break;
    case UrlInvalid: e = QWebEngineUrlRequestJob::UrlInvalid; break;
    case RequestAborted: e = QWebEngineUrlRequestJob::RequestAborted; break;
    case RequestDenied: e = QWebEngineUrlRequestJob::RequestDenied; break;
    default: e = QWebEngineUrlRequestJob::RequestFailed; break;
  }
  job_->fail(e);
}

void CDarwinRequestJob::redirect(const QUrl& url) {
  if (job_)
    job_->redirect(url);
}

QString CWebEngineUrlSchemeHandler::resolveFile(const QUrl& url) {
  const QString appDir = QFileInfo(orvex::platform::applicationDirPath()).canonicalFilePath();
  if (appDir.isEmpty())
    return QString();
  QString path = url.path(QUrl::FullyDecoded);
  if (QDir::isRelativePath(path))
    path = QDir(appDir).filePath(path);
  // Resolves ".", ".." and symbolic links; empty for a missing file.
  const QString file = QFileInfo(path).canonicalFilePath();
  if (file.isEmpty() || !file.startsWith(appDir + QLatin1Char('/')) || !QFileInfo(file).isFile())
    return QString();
  return file;
}

void CWebEngineUrlSchemeHandler::requestStarted(CDarwinRequestJob* job) {
  const QUrl url = job->requestUrl();
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("krvo")) {
    QUrl target = url;
    target.setScheme(QStringLiteral("https"));
    job->redirect(target);
    return;
  }
  const bool base64 = scheme == QLatin1String("krvossl");
  if (!base64 && scheme != QLatin1String("krvofile")) {
    job->fail(CDarwinRequestJob::RequestAborted);
    return;
  }
  const QString path = resolveFile(url);
  if (path.isEmpty()) {
    job->fail(CDarwinRequestJob::UrlNotFound);
    return;
  }
  QFile file(path);
  if (!orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "page file")) {
    job->fail(CDarwinRequestJob::RequestDenied);
    return;
  }
  QByteArray bytes = file.readAll();
  if (base64)
    bytes = QByteArray::fromBase64(bytes);
  if (bytes.isEmpty()) {
    job->fail(CDarwinRequestJob::RequestDenied);
    return;
  }
  auto* buffer = new QBuffer;
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  job->reply(QByteArrayLiteral("text/html"), buffer);
}

DarwinWebSchemeHandler::DarwinWebSchemeHandler(CWebEngineUrlSchemeHandlerBase* handler,
                                               QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), handler_(handler) {}

DarwinWebSchemeHandler::~DarwinWebSchemeHandler() { delete handler_; }

void DarwinWebSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  CDarwinRequestJob handle(job);
  handler_->requestStarted(&handle);
}
