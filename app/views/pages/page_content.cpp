/*
 * Makes the page editor's two kinds of widgets and forwards the main frame's calls to them.
 * Callers hold the results as plain QWidget pointers, so a call that takes one back first casts it
 * to its concrete class and gives a neutral result when the cast fails. A new page is filled from
 * the template store at once, while a container is created empty and filled later through
 * loadCustomView. The object has no state of its own; templates live in the CTemplateManager
 * singleton.
 */
#include "app/views/pages/page_content.h"

#include <QMouseEvent>

#include "app/views/pages/layout_edit_view.h"
#include "app/views/pages/layout_edit_widget.h"
#include "app/views/pages/template_manager.h"

namespace {

// qobject_cast gives null both for a null pointer and for an object of another class, so one test
// of the result covers both cases in the callers.
CLayoutEditView* viewOf(QWidget* widget) { return qobject_cast<CLayoutEditView*>(widget); }
const CLayoutEditView* viewOf(const QWidget* widget) {
  return qobject_cast<const CLayoutEditView*>(widget);
}
const CLayoutEditWidget* pageOf(const QWidget* widget) {
  return qobject_cast<const CLayoutEditWidget*>(widget);
}

}  // namespace

QWidget* PageContent::createEditWidget(const QString& label, const QByteArray& screenGroup,
                                       CViewContainer* container) {
  CTemplateManager* store = CTemplateManager::getInstance();
  // The label is checked before anything is allocated, so an unknown label leaves no half-built
  // page behind.
  if (!store->existLabel(label))
    return nullptr;
  // The screen group goes in at construction, ahead of load(), because CPanelEditor reads it from
  // the page when it creates a panel.
  auto* page = new CLayoutEditWidget(screenGroup, container);
  page->load(store->getConfigByLabel(label));
  return page;
}

QString PageContent::editWidgetLabel(const QWidget* page) const {
  const CLayoutEditWidget* p = pageOf(page);
  return p ? p->label() : QString();
}

QWidget* PageContent::createCustomView(QWidget* parent, CViewContainer* container) {
  return new CLayoutEditView(container, parent);
}

void PageContent::loadCustomView(QWidget* customView, const QJsonObject& configuration) {
  if (CLayoutEditView* view = viewOf(customView))
    view->load(configuration);
}

QJsonObject PageContent::editWidgetConfigure(const QWidget* page) const {
  const CLayoutEditWidget* p = pageOf(page);
  return p ? p->configure() : QJsonObject();
}

QJsonObject PageContent::customViewConfigure(const QWidget* customView) const {
  const CLayoutEditView* view = viewOf(customView);
  return view ? view->configure() : QJsonObject();
}

bool PageContent::customViewHandleMouse(QWidget* customView, QObject* watched, QEvent* event) {
  CLayoutEditView* view = viewOf(customView);
  if (!view || !event)
    return false;
  // The type is tested before the cast: only these three types are certain to be QMouseEvent
  // objects. Other types report false, so the caller goes on handling them.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      return view->handleMouseEvent(watched, static_cast<QMouseEvent*>(event));
    default:
      return false;
  }
}

bool PageContent::customViewPreEvent(QWidget* customView, QEvent* event) {
  CLayoutEditView* view = viewOf(customView);
  // The short circuit makes a foreign widget answer false, the same as an event the view did not
  // take.
  return view && view->preEvent(event);
}

void PageContent::customViewShowToolBox(QWidget* customView, bool show, bool force) {
  if (CLayoutEditView* view = viewOf(customView))
    view->showToolBox(show, force);
}

void PageContent::customViewLockTrade(QWidget* customView, bool locked) {
  CLayoutEditView* view = viewOf(customView);
  if (!view)
    return;
  // Locking and unlocking are separate calls on the view, which covers its trade panels as a
  // whole.
  if (locked)
    view->lockAllTrade();
  else
    view->unlockAllTrade();
}

void PageContent::loadPageTemplates(bool all) {
  CTemplateManager* store = CTemplateManager::getInstance();
  if (all)
    store->loadAll();
  else
    store->loadCustom();
}
