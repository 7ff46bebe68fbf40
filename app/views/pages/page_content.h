#pragma once
// PageContent: the page-editor half of the view content factory: user
// pages opened alone from a template (CLayoutEditWidget), the user-page
// container (CLayoutEditView) and the main frame's calls into it. The
// program composes it with the web-view half into its
// orvex::views::IViewContentFactory. Widgets given to the calls below must
// be ones it made; others are ignored (null, empty or false results).
// GUI thread only.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

class CViewContainer;
class QEvent;
class QObject;
class QWidget;

class PageContent {
 public:
  // A page built from the user template of `label`; null when there is none.
  QWidget* createEditWidget(const QString& label, const QByteArray& screenGroup,
                            CViewContainer* container);
  QString editWidgetLabel(const QWidget* page) const;
  QWidget* createCustomView(QWidget* parent, CViewContainer* container);
  void loadCustomView(QWidget* customView, const QJsonObject& configuration);
  QJsonObject editWidgetConfigure(const QWidget* page) const;
  QJsonObject customViewConfigure(const QWidget* customView) const;
  // Mouse presses, releases and moves only; true when the page editor took it.
  bool customViewHandleMouse(QWidget* customView, QObject* watched, QEvent* event);
  bool customViewPreEvent(QWidget* customView, QEvent* event);
  void customViewShowToolBox(QWidget* customView, bool show, bool force);
  void customViewLockTrade(QWidget* customView, bool locked);
  // CTemplateManager::loadAll (all) or loadCustom.
  void loadPageTemplates(bool all);
};
