#pragma once
// Custom URL schemes of the web pages, over Qt WebEngine's scheme handlers:
//   "krvo"     the same URL over https (redirected; plain http is never used),
//   "krvossl"  a file under the application folder holding Base64 text,
//              answered decoded as "text/html",
//   "krvofile" a file under the application folder, answered as "text/html".
// File paths are resolved (".", "..", symbolic links) before the check that
// they stay inside the application folder; anything else counts as missing.
//
// RegisterWebSchemes must run before the QApplication is made (Qt WebEngine
// fixes its schemes at start-up); the handlers are installed later into the
// shared profile (CDarwinWebEnginePageBase::installUrlSchemeHandler).
// GUI thread only.

#include <QByteArray>
#include <QPointer>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QIODevice;
class QWebEngineUrlRequestJob;

// The three schemes, lower case.
extern const char* const kWebSchemes[3];
// Registers the schemes with Qt WebEngine (once per process).
void RegisterWebSchemes();

// A request of a page for a custom-scheme URL. Answering acts only while
// the engine still waits for the answer; later answers are dropped.
class CDarwinRequestJob {
 public:
  enum Error { NoError = 0, UrlNotFound, UrlInvalid, RequestAborted, RequestDenied, RequestFailed };

  explicit CDarwinRequestJob(QWebEngineUrlRequestJob* job);
  virtual ~CDarwinRequestJob() = default;

  virtual QUrl requestUrl() const;
  virtual QByteArray requestMethod() const;
  // Answers with the device's content; the device goes in every case.
  virtual void reply(const QByteArray& contentType, QIODevice* device);
  virtual void fail(Error error);
  // The engine fetches `url` in place of the request.
  virtual void redirect(const QUrl& url);

 private:
  QPointer<QWebEngineUrlRequestJob> job_;
};

class CWebEngineUrlSchemeHandlerBase {
 public:
  virtual ~CWebEngineUrlSchemeHandlerBase() = default;
  virtual void requestStarted(CDarwinRequestJob* job) = 0;
};

// The system's handling of the three schemes.
class CWebEngineUrlSchemeHandler : public CWebEngineUrlSchemeHandlerBase {
 public:
  void requestStarted(CDarwinRequestJob* job) override;
  // The file a "krvossl"/"krvofile" URL names, resolved; empty when it is
  // missing or outside the application folder.
  static QString resolveFile(const QUrl& url);
};

// Connects Qt WebEngine's requests to a handler, which it owns.
class DarwinWebSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  DarwinWebSchemeHandler(CWebEngineUrlSchemeHandlerBase* handler, QObject* parent);
  ~DarwinWebSchemeHandler() override;
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  CWebEngineUrlSchemeHandlerBase* handler_;
};
