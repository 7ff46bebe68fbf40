#pragma once
// What the view container needs of the contents that other folders build:
// web views (CWebEngineWidget, with the company-information view among
// them), user pages (CLayoutEditWidget, built from a page template) and the
// user-page container (CLayoutEditView), and the main frame's calls into
// the page editor (schemes, mouse filtering, tool box, trade lock). The
// program installs one factory
// on every container once those folders exist; without one, the container's
// web-view and user-page operations give null.
//
// Every widget made here tells the container from its destructor
// (CViewContainer::closeIt). GUI thread only.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include "quote/comm/stock_code.h"

class CViewContainer;
class QEvent;
class QObject;
class QWidget;

namespace orvex::views {

class IViewContentFactory {
 public:
  virtual ~IViewContentFactory() = default;

  // A web view bound to `container`, child of `parent`, whose pages' new
  // windows open as further web views of the container; null when none
  // can be made.
  virtual QWidget* createWebView(QWidget* parent, CViewContainer* container) = 0;
  // Loads the web function "web", else the "url", then sets "title".
  virtual bool configureWebView(QWidget* webView, const QJsonObject& configuration) = 0;
  // Makes the stock current and reloads the page for it.
  virtual void setWebViewStock(QWidget* webView, const Orvex::tagCodeWithMultiNames& stock) = 0;

  // A user page built from the page template of `label`, in the screen
  // group; null when no template has that label.
  virtual QWidget* createEditWidget(const QString& label, const QByteArray& screenGroup,
                                    CViewContainer* container) = 0;
  // The label a page reports after loading.
  virtual QString editWidgetLabel(const QWidget* page) const = 0;

  // The user-page container, child of `parent` (may be null).
  virtual QWidget* createCustomView(QWidget* parent, CViewContainer* container) = 0;
  virtual void loadCustomView(QWidget* customView, const QJsonObject& configuration) = 0;

  // The main frame's calls into the page editor. `page` is a widget made
  // by createEditWidget, `customView` one made by createCustomView.
  // CLayoutEditWidget::configure and CLayoutEditView::configure (without
  // "class"; the frame adds it).
  virtual QJsonObject editWidgetConfigure(const QWidget* page) const = 0;
  virtual QJsonObject customViewConfigure(const QWidget* customView) const = 0;
  // CLayoutEditView::handleMouseEvent: true when the page editor took a
  // mouse press, release or move; the frame then filters the event out.
  virtual bool customViewHandleMouse(QWidget* customView, QObject* watched, QEvent* event) = 0;
  // CLayoutEditView::preEvent: a key or input-method event taken by the
  // page shown or its keyboard wizard.
  virtual bool customViewPreEvent(QWidget* customView, QEvent* event) = 0;
  // CLayoutEditView::showToolBox.
  virtual void customViewShowToolBox(QWidget* customView, bool show, bool force) = 0;
  // CLayoutEditView::lockAllTrade (true) or unlockAllTrade (false).
  virtual void customViewLockTrade(QWidget* customView, bool locked) = 0;
  // The page templates: system and user ones (all), or the current
  // user's again after the user changed.
  virtual void loadPageTemplates(bool all) = 0;
};

}  // namespace orvex::views
