#include "app/web/web_content.h"

#include "app/shell/web_pages.h"
#include "app/views/view_container.h"
#include "app/web/web_engine_widget.h"

QWidget* WebContent::createWebView(QWidget* parent, CViewContainer* container) {
  return new CWebEngineWidget(parent, container, false);
}

bool WebContent::configureWebView(QWidget* webView, const QJsonObject& configuration) {
  auto* web = qobject_cast<CWebEngineWidget*>(webView);
  return web && web->loadConfigure(configuration);
}

void WebContent::setWebViewStock(QWidget* webView, const Orvex::tagCodeWithMultiNames& stock) {
  if (auto* web = qobject_cast<CWebEngineWidget*>(webView))
    web->setCurrentStock(stock);
}

void WebContent::install() {
  setPopupWebOpener([](QWidget* parent, const QUrl& url, const QString& title, int w, int h) {
    // The view container of the window the opener belongs to, when it has one.
    CViewContainer* container =
        parent ? parent->window()->findChild<CViewContainer*>() : nullptr;
    PopupWebUrl(parent, container, url, title, w, h);
  });
  setWebPageViewFactory([](QWidget* parent, const QUrl& url) -> QWidget* {
    auto* web = new CWebEngineWidget(parent, nullptr, true);
    web->setObjectName(QStringLiteral("webPage"));
    web->setProperty("url", url);
    web->load(url);
    return web;
  });
}
