// CViewContainerImplement: market views, dialogs, back navigation and
// closing.
#include "app/views/view_container_implement.h"

#include <QDialog>
#include <QJsonObject>

#include "app/views/json_codec.h"
#include "app/views/layout_implement.h"
#include "app/views/layout_view.h"
#include "app/views/orvex_panel_factory.h"
#include "app/views/orvex_switch_bar_factory.h"
#include "app/views/view_container.h"
#include "quote/facade/widgets/main_helpers.h"

using namespace orvex::views;

namespace {

constexpr int kRecentLimit = 10;

// Removes the entries whose value is `widget` or gone; never dereferences.
template <class Map, class Pointer>
void dropEntries(Map& map, const Pointer* widget) {
  // Erasing gives back the next iterator, so the loop steps forward only past an entry it keeps.
  // Entries whose widget is already destroyed read as null and go in the same pass.
  for (auto it = map.begin(); it != map.end();) {
    if (it.value().isNull() || it.value().data() == widget) it = map.erase(it);
    else ++it;
  }
}

}  // namespace

// The raw factory pointers start at the container's own factories. This relies on the header
// declaring m_ownPanels and m_ownSwitchBars before them, since members are initialised in
// declaration order.
CViewContainerImplement::CViewContainerImplement(CViewContainer* container,
                                                 Orvex::COrvexGlobal& context)
    : m_pContainer(container),
      m_context(context),
      m_ownPanels(std::make_unique<COrvexPanelFactory>(&context)),
      m_ownSwitchBars(std::make_unique<COrvexSwitchBarFactory>(&context)),
      m_pPanels(m_ownPanels.get()),
      m_pSwitchBars(m_ownSwitchBars.get()) {}

// Deleting happens in the body, while the indexes still exist, because dying content widgets call
// closeIt, which walks them.
CViewContainerImplement::~CViewContainerImplement() {
  closeAll();
  m_layouts.clear();
}

// Entries of destroyed widgets are dropped first, so the list does not grow with every view opened
// and closed.
void CViewContainerImplement::remember(QWidget* widget) {
  m_listMade.removeAll(QPointer<QWidget>());
  m_listMade.append(widget);
}

void CViewContainerImplement::emitCreated(QWidget* widget, bool front) {
  emit m_pContainer->viewCreated(widget, front);
}

void CViewContainerImplement::emitActivated(QWidget* widget) {
  emit m_pContainer->viewActivated(widget);
}

CLayoutView* CViewContainerImplement::view(int type) const {
  return static_cast<CLayoutView*>(m_mapViews.value(type).data());
}

// Taken by value, so passing an entry of m_listRecent itself is fine although removeAll destroys
// that entry. With A, B, C listed, recording A gives B, C, A.
void CViewContainerImplement::recordCommand(Orvex::ViewCommand command) {
  m_listRecent.removeAll(command);
  m_listRecent.append(command);
  while (m_listRecent.size() > kRecentLimit) m_listRecent.removeFirst();
}

// Loading comes first, so a failed view is deleted before it is announced or indexed. The frame
// then places the view, and only after that does the command shape it. A view opened behind is not
// recorded, so back navigation does not know it yet.
CLayoutView* CViewContainerImplement::openNewView(const Orvex::ViewCommand& command, bool front) {
  auto* view = new CLayoutView(m_pContainer);
  if (!view->builder()->loadView(command.type, m_layouts.getViewLayout(command.type), view)) {
    delete view;
    return nullptr;
  }
  remember(view);
  emitCreated(view, front);
  buildComView(view, command);
  // Replaces the entry of an older open view of the same type; closeAll still reaches that one
  // through m_listMade.
  m_mapViews.insert(command.type, view);
  if (front) {
    recordCommand(command);
    emitActivated(view);
  }
  view->updateTitle();
  return view;
}

CLayoutView* CViewContainerImplement::goToView(const Orvex::ViewCommand& command) {
  CLayoutView* open = view(command.type);
  if (!open) return nullptr;
  buildComView(open, command);
  recordCommand(command);
  emitActivated(open);
  open->updateTitle();
  return open;
}

CLayoutView* CViewContainerImplement::switchToView(const Orvex::ViewCommand& command) {
  if (CLayoutView* open = goToView(command)) return open;
  return openNewView(command, true);
}

CLayoutView* CViewContainerImplement::loadView(const QJsonObject& scheme, bool front) {
  const Orvex::ViewCommand command = ParseViewCommand(scheme.value("cmd").toObject());
  if (CLayoutView* open = view(command.type)) return open;
  CLayoutView* created = openNewView(command, front);
  // The saved state goes on last, over what the command has already set up in openNewView.
  if (created) created->setViewScheme(scheme);
  return created;
}

QDialog* CViewContainerImplement::dialog(int id) const {
  return static_cast<QDialog*>(m_hashDialogs.value(id).data());
}

// Runs on both finished and destroyed, and only compares the address it is given. At destroyed the
// weak pointer already reads null, so a null entry is removed too. If dialog 5 finishes and is
// reopened before the old object dies, the late destroyed signal finds the new dialog and leaves
// it.
void CViewContainerImplement::dialogGone(int id, QObject* dialog) {
  // A newer dialog of the same id keeps its entry.
  const QWidget* indexed = m_hashDialogs.value(id).data();
  if (!indexed || indexed == dialog) m_hashDialogs.remove(id);
}

QDialog* CViewContainerImplement::openDialog(int id, const PanelAttributes& attributes) {
  if (id == kFormulaManager) {
    Orvex::PopupFormularDialog(m_context);
    return nullptr;
  }
  // An open dialog comes back as it is; the attributes passed in are not applied to it.
  if (QDialog* open = dialog(id)) return open;
  auto* builder = new CLayoutImplement(m_pContainer);
  QDialog* created = builder->loadDialog(id, m_layouts.getDialogLayout(id));
  if (!created) {
    delete builder;
    return nullptr;
  }
  remember(created);
  m_hashDialogs.insert(id, created);
  created->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(created, &QDialog::finished, m_pContainer,
                   [this, id, created] { dialogGone(id, created); });
  // Destroyed without finishing (its parent went): forgotten all the same.
  QObject::connect(created, &QObject::destroyed, m_pContainer,
                   [this, id, created] { dialogGone(id, created); });
  builder->setPanelAttributes(attributes);
  return created;
}

bool CViewContainerImplement::isWebView(const QWidget* widget) const {
  // Without this test a null widget would equal an empty m_pF10View and count as a web view.
  if (!widget) return false;
  if (m_pF10View == widget) return true;
  for (const QPointer<QWidget>& w : m_listWebViews)
    if (w == widget) return true;
  return false;
}

// Web views record no command, so the newest command is the view to return to. With A, B recorded,
// going back from a web view asks for B and keeps both; going back from a market view drops B and
// asks for A. A single recorded command leaves a market view nowhere to go.
bool CViewContainerImplement::activatePrev(QWidget* current) {
  // Copies: goToView records the command again, moving list entries.
  if (isWebView(current) && !m_listRecent.isEmpty()) {
    const Orvex::ViewCommand newest = m_listRecent.last();
    goToView(newest);
    return true;
  }
  if (!current || current == m_pCustomView) return false;
  if (!qobject_cast<CLayoutView*>(current)) return false;
  if (m_listRecent.size() < 2) return false;
  m_listRecent.removeLast();
  const Orvex::ViewCommand previous = m_listRecent.last();
  goToView(previous);
  return true;
}

// Addresses are compared, nothing more. Dialogs are not handled here, as dialogGone takes them
// out, and the m_listMade entry simply turns null when the widget is gone.
void CViewContainerImplement::closeIt(QWidget* widget) {
  if (!widget) return;
  dropEntries(m_mapViews, widget);
  dropEntries(m_mapEditWidgets, widget);
  if (m_pF10View == widget) m_pF10View = nullptr;
  for (int i = 0; i < m_listWebViews.size(); ++i) {
    if (m_listWebViews[i] == widget) {
      m_listWebViews.removeAt(i);
      break;
    }
  }
  if (m_pCustomView == widget) m_pCustomView = nullptr;
}

namespace {
// The weak pointers are read one by one: a widget that died along with an earlier one is null by
// then, and deleting null does nothing.
template <class Pointer>
void deleteAll(const QList<Pointer>& widgets) {
  for (const Pointer& w : widgets) delete w.data();
}
}  // namespace

void CViewContainerImplement::closeAll() {
  // Copies: every deleted widget calls closeIt on the way out.
  deleteAll(m_mapViews.values());
  m_mapViews.clear();
  deleteAll(m_mapEditWidgets.values());
  m_mapEditWidgets.clear();
  deleteAll(QList<QPointer<QWidget>>(m_listWebViews));
  m_listWebViews.clear();
  deleteAll(m_hashDialogs.values());
  m_hashDialogs.clear();
  delete m_pCustomView.data();
  m_pCustomView = nullptr;
  delete m_pF10View.data();
  m_pF10View = nullptr;
  // Catches views that lost their index entry to a newer one; those deleted above are already null
  // here.
  deleteAll(QList<QPointer<QWidget>>(m_listMade));
  m_listMade.clear();
  m_listRecent.clear();
}
