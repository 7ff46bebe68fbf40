#pragma once
// The web engine behind the system's pages, kept behind a small page
// interface: CDarwinWebEnginePageBase (load and title signals, the five page
// decisions left to a subclass, the page's web channel) over CDarwinWeb,
// which owns one QWebEngineView with its engine page (DarwinWebDelegate,
// which hands the engine's questions to the page base).
//
// Every view shares one off-the-record profile (cookies, storage and caches
// in memory, for the process's lifetime) holding the user scripts and URL
// scheme handlers added through the statics; additions reach every view.
//
// The web channel reaches page scripts through the engine's own transport
// ("qt.webChannelTransport"), and only while the page base has the bridge
// switched on (setBridgeEnabled): pages without it never see the channel.
// GUI thread only.

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>

class CDarwinWeb;
class CWebEngineUrlSchemeHandlerBase;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

class CDarwinWebEnginePageBase : public QObject {
  Q_OBJECT
 public:
  enum NavigationType {
    NavigationTypeLinkClicked = 0,
    NavigationTypeTyped = 1,
    NavigationTypeFormSubmitted = 2,
    NavigationTypeBackForward = 3,
    NavigationTypeReload = 4,
    NavigationTypeOther = 5,
  };
  enum WebWindowType {
    WebBrowserWindow = 0,
    WebBrowserTab = 1,
    WebDialog = 2,
    WebBrowserBackgroundTab = 3,
  };

  explicit CDarwinWebEnginePageBase(QObject* parent = nullptr);
  ~CDarwinWebEnginePageBase() override;

  CDarwinWeb* web() const { return web_; }
  // The channel the page's bridge uses; it reaches scripts only while the
  // bridge is on.
  void setWebChannel(QWebChannel* channel);
  QWebChannel* webChannel() const { return channel_; }
  void setBridgeEnabled(bool enabled);
  bool bridgeEnabled() const { return bridgeEnabled_; }
  void resize(QSize size);
  // Result dropped.
  void runJavaScript(const QString& code);

  // Into the shared profile; a user script runs at document creation.
  // The statics do nothing while the web engine cannot start (profile()
  // is then null).
  static void addJavaScript(const QString& source, bool mainFrameOnly);
  // The profile owns the handler from now on.
  static void installUrlSchemeHandler(const QString& scheme, CWebEngineUrlSchemeHandlerBase* handler);
  static void removeUrlSchemeHandler(const QString& scheme);
  static QWebEngineProfile* profile();

  virtual void javaScriptAlert(const QUrl& url, const QString& msg) = 0;
  virtual bool javaScriptConfirm(const QUrl& url, const QString& msg) = 0;
  virtual bool javaScriptPrompt(const QUrl& url, const QString& msg, const QString& defaultValue,
                                QString* result) = 0;
  virtual bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) = 0;
  virtual CDarwinWebEnginePageBase* createWindow(WebWindowType type) = 0;

 signals:
  void loadStarted();
  void loadProgress(int progress);
  void loadFinished(bool ok);
  void windowCloseRequested();
  void windowFocusRequested(bool focus);
  void titleChanged(QString title);
  void urlChanged(QUrl url);
  void renderProcessTerminated();

 private:
  void applyChannel();
  CDarwinWeb* web_;
  QPointer<QWebChannel> channel_;
  bool bridgeEnabled_ = false;
};

// The engine page of one view: asks the page base.
class DarwinWebDelegate : public QWebEnginePage {
  Q_OBJECT
 public:
  DarwinWebDelegate(CDarwinWebEnginePageBase* page, QObject* parent);

 protected:
  void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                        const QString& defaultValue, QString* result) override;
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;

 private:
  CDarwinWebEnginePageBase* page_;
};

class CDarwinWeb {
 public:
  explicit CDarwinWeb(CDarwinWebEnginePageBase* page);
  ~CDarwinWeb();
  CDarwinWeb(const CDarwinWeb&) = delete;
  CDarwinWeb& operator=(const CDarwinWeb&) = delete;

  // A new view (the old one goes) with that geometry. When the web engine
  // cannot start, a message takes the view's place and view() stays null.
  void createWebView(const QRect& rect);
  void releaseWebView();
  // A widget becomes the view's parent; anything else takes it out.
  void setParentView(QObject* parent);
  void resize(QSize size);
  // Invalid URLs are ignored.
  void setUrl(const QUrl& url);
  void setHtml(const QString& html, const QUrl& base);
  void reload();
  void stop();
  QUrl url() const;
  QString title() const;
  // Whether the engine itself handles the URL's scheme.
  static bool canNavigate(const QUrl& url);
  void runJavaScript(const QString& code);

  QWebEngineView* view() const { return view_; }
  // The view, or the message in its place.
  QWidget* widget() const;
  DarwinWebDelegate* delegate() const { return delegate_; }

 private:
  CDarwinWebEnginePageBase* page_;
  DarwinWebDelegate* delegate_ = nullptr;
  QWebEngineView* view_ = nullptr;
  QWidget* placeholder_ = nullptr;
};
