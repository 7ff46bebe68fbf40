// CViewContainerImplement: user pages, the user-page container, web views,
// the company-information view and the keyboard wizard's choices.
#include <QCoreApplication>
#include <QDialog>

#include "app/views/json_codec.h"
#include "app/views/layout_view.h"
#include "app/views/view_container.h"
#include "app/views/view_container_implement.h"
#include "app/views/view_content_factory.h"
#include "app/views/widget_helpers.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/context/orvex_context.h"

using namespace orvex::views;

namespace {

constexpr PanelAttibute kFormula = 6005;

}  // namespace

QWidget* CViewContainerImplement::editWidget(const QString& label) const {
  return m_mapEditWidgets.value(label);
}

QList<QWidget*> CViewContainerImplement::webViews() const {
  QList<QWidget*> out;
  for (const QPointer<QWidget>& w : m_listWebViews)
    if (w) out.append(w);
  return out;
}

QWidget* CViewContainerImplement::openNewEditWidget(const QString& label, bool front) {
  if (!m_pContent) return nullptr;
  QWidget* page = m_pContent->createEditWidget(label, m_baScreenGroup, m_pContainer);
  if (!page) return nullptr;
  emitCreated(page, front);
  // The key is the label the page reports, not the argument, so later look-ups have to use the
  // reported one.
  m_mapEditWidgets.insert(m_pContent->editWidgetLabel(page), page);
  if (front) emitActivated(page);
  return page;
}

// Pages are not entered in m_listRecent, so activatePrev does not lead back to one.
QWidget* CViewContainerImplement::goToEditWidget(const QString& label) {
  QWidget* page = editWidget(label);
  if (page) emitActivated(page);
  return page;
}

QWidget* CViewContainerImplement::switchToEditWidget(const QString& label) {
  if (QWidget* page = goToEditWidget(label)) return page;
  return openNewEditWidget(label, true);
}

// An open page of that label is returned as it stands, without activation even when `front` is
// set.
QWidget* CViewContainerImplement::loadEditWidget(const QJsonObject& scheme, bool front) {
  const QString label = scheme.value("label").toString();
  if (QWidget* page = editWidget(label)) return page;
  return openNewEditWidget(label, front);
}

// One container widget is made and then reused; its configuration is loaded again on every call.
// The parent is null when the container's own parent is not a widget. The pointer is stored before
// viewCreated goes out, so code run by that signal can already find the widget.
QWidget* CViewContainerImplement::switchToCustomView(const QJsonObject& configuration, bool front) {
  if (!m_pContent) return nullptr;
  if (!m_pCustomView) {
    QWidget* view = m_pContent->createCustomView(qobject_cast<QWidget*>(m_pContainer->parent()),
                                                 m_pContainer);
    if (!view) return nullptr;
    m_pCustomView = view;
    emitCreated(view, front);
  }
  m_pContent->loadCustomView(m_pCustomView, configuration);
  if (front) emitActivated(m_pCustomView);
  return m_pCustomView;
}

// Makes a new web view on each call, unlike switchToF10. An empty configuration leaves the view
// unloaded, and the result of configureWebView does not decide whether the view opens.
QWidget* CViewContainerImplement::openWebView(const QJsonObject& configuration, bool front) {
  if (!m_pContent) return nullptr;
  QWidget* web = m_pContent->createWebView(m_pViewHost, m_pContainer);
  if (!web) return nullptr;
  if (!configuration.isEmpty()) m_pContent->configureWebView(web, configuration);
  m_listWebViews.append(web);
  emitCreated(web, front);
  if (front) emitActivated(web);
  return web;
}

QWidget* CViewContainerImplement::switchToF10(bool front) {
  // Asked on every call: without a configured address the result is null, even if the view is
  // already open.
  if (m_context.config().getWebFunction(QStringLiteral("F10")).url.isEmpty()) return nullptr;
  if (!m_pContent) return nullptr;
  if (!m_pF10View) {
    QWidget* web = m_pContent->createWebView(m_pViewHost, m_pContainer);
    if (!web) return nullptr;
    m_pF10View = web;
    emitCreated(web, front);
  }
  // The page is configured again each time, also for a view already open. The window title is set
  // afterwards because configuring a web view sets a title of its own.
  m_pContent->configureWebView(m_pF10View, QJsonObject{{"web", "F10"}});
  const Orvex::tagCodeWithMultiNames& stock = Orvex::CurrentVisitStock(m_context);
  m_pF10View->setWindowTitle(QCoreApplication::translate("CViewContainer", "个股资料-%1(%2)")
                                 .arg(QString::fromUtf8(stock.code), GetStockNameByLocale(stock)));
  emitActivated(m_pF10View);
  return m_pF10View;
}

// Keyboard wizard ----------------------------------------------------------

void CViewContainerImplement::keyguyFunction(const QJsonObject& result) {
  const Orvex::ViewCommand chosen = ParseViewCommand(result);
  QWidget* frame = m_pContainer->mainFrame();
  switch (chosen.type) {
    case 0:
      // openDialog only builds, so the dialog is run modally here. It deletes itself on close, so
      // the pointer must not be used after exec. The formula manager also yields null, having
      // already run, and is therefore kept out of the notice.
      if (QDialog* dialog = openDialog(chosen.param1, {}))
        dialog->exec();
      else if (chosen.param1 != kFormulaManager)
        NoticeNothingOpened(frame, commandName(result));
      return;
    case 6:
      if (!switchToF10(true)) NoticeNoF10Page(frame);
      return;
    // Only the first parameter of the choice is kept; the remaining ones are set to zero.
    case 16:
      if (!switchToView(Orvex::ViewCommand{16, chosen.param1, 0, 0, 0}))
        NoticeNothingOpened(frame, commandName(result));
      return;
    default: {
      // A type 2 view is opened by its command alone, which names no stock here, so the currently
      // visited stock is handed to it afterwards.
      CLayoutView* view = switchToView(chosen);
      if (!view)
        NoticeNothingOpened(frame, commandName(result));
      else if (chosen.type == 2)
        view->setPanelAttribute(kAttributeStock,
                                Orvex::BuildStock(Orvex::CurrentVisitStock(m_context)));
    }
  }
}

// The wizard's name of a command row ("盘后数据下载"), else its text.
QString CViewContainerImplement::commandName(const QJsonObject& result) const {
  const QString cmd = result.value("cmd").toString();
  // The name is a fixed-size array; the bounded length stops at its end when no terminator is
  // found.
  if (const Orvex::CmdTable* row = m_context.CommandTableSearch(cmd))
    return QString::fromUtf8(row->name, int(qstrnlen(row->name, sizeof row->name)));
  return cmd;
}

// The source widget decides where the stock goes. The F10 view reloads in place and is tested
// first, since the cast below would turn a web view away. Market views of type 5, 18 and 29 also
// take it in place; other market views lead to the type 2 view. A null source, a plain web view or
// a user page changes nothing.
void CViewContainerImplement::keyguyStock(QWidget* from, const QJsonObject& result) {
  Orvex::tagCodeWithMultiNames stock;
  ::ParseStock(m_context, result, stock);
  if (from && from == m_pF10View) {
    if (m_pContent) m_pContent->setWebViewStock(from, stock);
    return;
  }
  auto* market = qobject_cast<CLayoutView*>(from);
  if (!market || from == m_pCustomView) return;
  const int type = market->type();
  if (type == 5 || type == 18 || type == 29) {
    market->setPanelAttribute(kAttributeStock, result);
    return;
  }
  if (CLayoutView* view = switchToView(Orvex::ViewCommand{2, 0, 0, 0, 0}))
    view->setPanelAttribute(kAttributeStock, result);
}

// Dispatches on content_type; a missing value reads as 0 and, like an unknown one, does nothing.
void CViewContainerImplement::doKeyguyCommand(QWidget* from, const QJsonObject& result) {
  switch (jsonToInt(result.value("content_type"), 0)) {
    case 1:
      keyguyFunction(result);
      return;
    case 2:
      // The view is switched first because the formula is delivered as an attribute to the view
      // that results; when none opens, nothing is set.
      if (CLayoutView* view = switchToView(Orvex::ViewCommand{2, 300, -1, 0, 0}))
        view->setPanelAttribute(kFormula, result);
      return;
    case 3:
      keyguyStock(from, result);
      return;
    case 4:
      // The list is chosen by whichType, 0 when absent: a value of 3 gives the command {1, 3, 14,
      // 2, 0}.
      switchToView(Orvex::ViewCommand{1, jsonToInt(result.value("whichType"), 0), 14, 2, 0});
      return;
    default:
      return;
  }
}
