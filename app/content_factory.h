/*
 * Forwards the calls of the view content interface to one of two members: web view calls go to
 * m_web, while edit widget, custom view and page template calls go to m_pages. It adds no checks
 * and no state, so arguments and results pass through unchanged. main() keeps the one object on
 * its stack and registers its address with setFrameContentFactory() before CMainFrame::Startup();
 * shutdown() registers nullptr there before main() returns and the object goes away.
 */
#pragma once
// The program's view content factory: web views from the web module and
// user pages from the page editor, for every main frame's view container.
// GUI thread only.

#include "app/views/pages/page_content.h"
#include "app/views/view_content_factory.h"
#include "app/web/web_content.h"

class HostContentFactory : public orvex::views::IViewContentFactory {
 public:
  QWidget* createWebView(QWidget* parent, CViewContainer* container) override {
    return m_web.createWebView(parent, container);
  }
  bool configureWebView(QWidget* webView, const QJsonObject& configuration) override {
    return m_web.configureWebView(webView, configuration);
  }
  void setWebViewStock(QWidget* webView, const Orvex::tagCodeWithMultiNames& stock) override {
    m_web.setWebViewStock(webView, stock);
  }
  QWidget* createEditWidget(const QString& label, const QByteArray& screenGroup,
                            CViewContainer* container) override {
    return m_pages.createEditWidget(label, screenGroup, container);
  }
  QString editWidgetLabel(const QWidget* page) const override {
    return m_pages.editWidgetLabel(page);
  }
  QWidget* createCustomView(QWidget* parent, CViewContainer* container) override {
    return m_pages.createCustomView(parent, container);
  }
  void loadCustomView(QWidget* customView, const QJsonObject& configuration) override {
    m_pages.loadCustomView(customView, configuration);
  }
  // In a const method m_pages is const too, so the PageContent method called here has to be const
  // as well.
  QJsonObject editWidgetConfigure(const QWidget* page) const override {
    return m_pages.editWidgetConfigure(page);
  }
  QJsonObject customViewConfigure(const QWidget* customView) const override {
    return m_pages.customViewConfigure(customView);
  }
  bool customViewHandleMouse(QWidget* customView, QObject* watched, QEvent* event) override {
    return m_pages.customViewHandleMouse(customView, watched, event);
  }
  bool customViewPreEvent(QWidget* customView, QEvent* event) override {
    return m_pages.customViewPreEvent(customView, event);
  }
  void customViewShowToolBox(QWidget* customView, bool show, bool force) override {
    m_pages.customViewShowToolBox(customView, show, force);
  }
  void customViewLockTrade(QWidget* customView, bool locked) override {
    m_pages.customViewLockTrade(customView, locked);
  }
  void loadPageTemplates(bool all) override { m_pages.loadPageTemplates(all); }

 private:
  // Both are held by value and live exactly as long as the factory; m_pages, declared second, is
  // destroyed first.
  WebContent m_web;
  PageContent m_pages;
};
