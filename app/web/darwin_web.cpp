/*
 * Page bases drive a web view through three layers: calls go down from the page base through
 * CDarwinWeb to the engine view and its page, and the engine's signals and questions come back up
 * through DarwinWebDelegate. createWebView has to run before loads and scripts have any effect;
 * earlier ones are dropped. The channel and the bridge switch are remembered instead and reach the
 * engine page once it exists. Where the engine cannot start, a label takes the view's place, and
 * loads and scripts stay without effect.
 */
#include "app/web/darwin_web.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWidget>

#include "app/web/url_scheme_handler.h"
#include "app/web/web_engine_start.h"

// ---- CDarwinWebEnginePageBase

CDarwinWebEnginePageBase::CDarwinWebEnginePageBase(QObject* parent)
    : QObject(parent), web_(new CDarwinWeb(this)) {}

CDarwinWebEnginePageBase::~CDarwinWebEnginePageBase() { delete web_; }

void CDarwinWebEnginePageBase::setWebChannel(QWebChannel* channel) {
  if (channel_ == channel)
    return;
  channel_ = channel;
  applyChannel();
}

void CDarwinWebEnginePageBase::setBridgeEnabled(bool enabled) {
  if (bridgeEnabled_ == enabled)
    return;
  bridgeEnabled_ = enabled;
  applyChannel();
}

// Brings the engine page in line with both settings; a null channel detaches the bridge. Without
// an engine page nothing happens here, and createWebView reads the same two values later.
void CDarwinWebEnginePageBase::applyChannel() {
  if (DarwinWebDelegate* d = web_->delegate())
    d->setWebChannel(bridgeEnabled_ ? channel_.data() : nullptr);
}

void CDarwinWebEnginePageBase::resize(QSize size) { web_->resize(size); }

void CDarwinWebEnginePageBase::runJavaScript(const QString& code) { web_->runJavaScript(code); }

QWebEngineProfile* CDarwinWebEnginePageBase::profile() {
  // Off the record: nothing of the pages outlives the process.
  static QPointer<QWebEngineProfile> shared;
  if (!shared && webEngineStatus().canStart) {
    // A child of the application object, so it is deleted along with it; the QPointer then reads
    // null instead of dangling.
    shared = new QWebEngineProfile(QCoreApplication::instance());
    shared->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  }
  return shared;
}

void CDarwinWebEnginePageBase::addJavaScript(const QString& source, bool mainFrameOnly) {
  QWebEngineScript script;
  script.setName(QStringLiteral("wexa_bridge"));
  script.setSourceCode(source);
  // Creation time puts the script ahead of the page's own scripts, and the main world lets those
  // scripts see the objects it defines.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(!mainFrameOnly);
  if (QWebEngineProfile* p = profile())
    p->scripts()->insert(script);
}

void CDarwinWebEnginePageBase::installUrlSchemeHandler(const QString& scheme,
                                                       CWebEngineUrlSchemeHandlerBase* handler) {
  QWebEngineProfile* p = profile();
  if (!p) {
    // Ownership passes in on every path, so a handler that cannot be installed is deleted here
    // rather than leaked.
    delete handler;
    return;
  }
  auto* wrapper = new DarwinWebSchemeHandler(handler, p);
  p->installUrlSchemeHandler(scheme.toUtf8(), wrapper);
}

void CDarwinWebEnginePageBase::removeUrlSchemeHandler(const QString& scheme) {
  if (QWebEngineProfile* p = profile())
    p->removeUrlScheme(scheme.toUtf8());
}

// ---- DarwinWebDelegate

DarwinWebDelegate::DarwinWebDelegate(CDarwinWebEnginePageBase* page, QObject* parent)
    : QWebEnginePage(CDarwinWebEnginePageBase::profile(), parent), page_(page) {
  connect(this, &QWebEnginePage::loadStarted, page, &CDarwinWebEnginePageBase::loadStarted);
  connect(this, &QWebEnginePage::loadProgress, page, &CDarwinWebEnginePageBase::loadProgress);
  connect(this, &QWebEnginePage::loadFinished, page, &CDarwinWebEnginePageBase::loadFinished);
  connect(this, &QWebEnginePage::titleChanged, page, &CDarwinWebEnginePageBase::titleChanged);
  connect(this, &QWebEnginePage::urlChanged, page, &CDarwinWebEnginePageBase::urlChanged);
  connect(this, &QWebEnginePage::windowCloseRequested, page,
          &CDarwinWebEnginePageBase::windowCloseRequested);
  // The status and exit code are dropped. With the page base as context object, the lambda is
  // disconnected when that object is destroyed.
  connect(this, &QWebEnginePage::renderProcessTerminated, page,
          [page](RenderProcessTerminationStatus, int) { emit page->renderProcessTerminated(); });
}

void DarwinWebDelegate::javaScriptAlert(const QUrl& origin, const QString& msg) {
  page_->javaScriptAlert(origin, msg);
}

bool DarwinWebDelegate::javaScriptConfirm(const QUrl& origin, const QString& msg) {
  return page_->javaScriptConfirm(origin, msg);
}

bool DarwinWebDelegate::javaScriptPrompt(const QUrl& origin, const QString& msg,
                                         const QString& defaultValue, QString* result) {
  return page_->javaScriptPrompt(origin, msg, defaultValue, result);
}

bool DarwinWebDelegate::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                                bool isMainFrame) {
  // Kinds without a case below keep this value, so a kind that the page base does not know arrives
  // as Other.
  CDarwinWebEnginePageBase::NavigationType t = CDarwinWebEnginePageBase::NavigationTypeOther;
  switch (type) {
    case NavigationTypeLinkClicked: t = CDarwinWebEnginePageBase::NavigationTypeLinkClicked; break;
    case NavigationTypeTyped: t = CDarwinWebEnginePageBase::NavigationTypeTyped; break;
    case NavigationTypeFormSubmitted:
      t = CDarwinWebEnginePageBase::NavigationTypeFormSubmitted;
      break;
    case NavigationTypeBackForward: t = CDarwinWebEnginePageBase::NavigationTypeBackForward; break;
    case NavigationTypeReload: t = CDarwinWebEnginePageBase::NavigationTypeReload; break;
    default: break;
  }
  return page_->acceptNavigationRequest(url, t, isMainFrame);
}

// The requested window type is ignored: the page base is asked for a tab whatever the script
// wanted. A null answer makes the engine open nothing.
QWebEnginePage* DarwinWebDelegate::createWindow(WebWindowType) {
  CDarwinWebEnginePageBase* other = page_->createWindow(CDarwinWebEnginePageBase::WebBrowserTab);
  if (!other)
    return nullptr;
  // The engine loads the new content into the returned page, so a page base without a view gets
  // one now, with empty geometry until it is resized.
  if (!other->web()->delegate())
    other->web()->createWebView(QRect());
  return other->web()->delegate();
}

void DarwinWebDelegate::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&,
                                                 int, const QString&) {
  // Page scripts' console output stays out of the log (it may carry data).
}

// ---- CDarwinWeb

CDarwinWeb::CDarwinWeb(CDarwinWebEnginePageBase* page) : page_(page) {}

CDarwinWeb::~CDarwinWeb() { releaseWebView(); }

void CDarwinWeb::createWebView(const QRect& rect) {
  releaseWebView();
  if (!webEngineStatus().canStart) {
    auto* message = new QLabel(webEngineUnavailableText(webEngineStatus()));
    message->setObjectName(QStringLiteral("webEngineUnavailable"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setGeometry(rect);
    placeholder_ = message;
    return;
  }
  view_ = new QWebEngineView;
  delegate_ = new DarwinWebDelegate(page_, view_);
  view_->setPage(delegate_);
  view_->setGeometry(rect);
  // Settings made before this view existed found no engine page to go to, so they are applied
  // here.
  if (page_->webChannel() && page_->bridgeEnabled())
    delegate_->setWebChannel(page_->webChannel());
}

void CDarwinWeb::releaseWebView() {
  delete placeholder_;
  placeholder_ = nullptr;
  if (!view_)
    return;
  // Disconnected first, so that stopping the load and tearing down the page send no signals to the
  // page base, which may itself be in its destructor.
  delegate_->disconnect(page_);
  delegate_->triggerAction(QWebEnginePage::Stop);
  // The page goes before its view (the view does not own a page set on it).
  delete delegate_;
  delegate_ = nullptr;
  delete view_;
  view_ = nullptr;
}

// At most one of the two pointers is set, since createWebView releases both before it makes
// either.
QWidget* CDarwinWeb::widget() const {
  if (view_)
    return view_;
  return placeholder_;
}

void CDarwinWeb::setParentView(QObject* parent) {
  QWidget* shown = widget();
  if (!shown)
    return;
  if (auto* w = qobject_cast<QWidget*>(parent)) {
    shown->setParent(w);
    // QWidget::setParent hides the widget, so it has to be shown again.
    shown->show();
  } else {
    shown->setParent(nullptr);
  }
}

void CDarwinWeb::resize(QSize size) {
  if (QWidget* shown = widget())
    shown->resize(size);
}

void CDarwinWeb::setUrl(const QUrl& url) {
  if (!view_ || !url.isValid() || url.isEmpty())
    return;
  view_->load(url);
}

void CDarwinWeb::setHtml(const QString& html, const QUrl& base) {
  if (view_)
    view_->setHtml(html, base);
}

void CDarwinWeb::reload() {
  if (view_)
    view_->reload();
}

void CDarwinWeb::stop() {
  if (view_)
    view_->stop();
}

QUrl CDarwinWeb::url() const { return delegate_ ? delegate_->url() : QUrl(); }

QString CDarwinWeb::title() const { return delegate_ ? delegate_->title() : QString(); }

bool CDarwinWeb::canNavigate(const QUrl& url) {
  static const QStringList handled = {
      QStringLiteral("about"), QStringLiteral("blob"),  QStringLiteral("data"),
      QStringLiteral("file"),  QStringLiteral("http"),  QStringLiteral("https"),
      QStringLiteral("javascript"), QStringLiteral("ws"), QStringLiteral("wss")};
  return handled.contains(url.scheme());
}

void CDarwinWeb::runJavaScript(const QString& code) {
  if (delegate_)
    delegate_->runJavaScript(code);
}
