// CViewContainer: the facade; every operation forwards to the implementation.
#include "app/views/view_container.h"

#include <QDialog>

#include "app/views/layout_view.h"
#include "app/views/view_container_implement.h"
#include "quote/services/context/orvex_context.h"

using namespace orvex::views;

// Uses the process-wide context; the other constructor lets a caller, such as a test, supply its
// own.
CViewContainer::CViewContainer(QObject* parent)
    : CViewContainer(Orvex::COrvexGlobal::Instance(), parent) {}

CViewContainer::CViewContainer(Orvex::COrvexGlobal& context, QObject* parent)
    : QObject(parent), m_pImpl(std::make_unique<CViewContainerImplement>(this, context)) {}

// The order matters: closing widgets can call back into closeIt, which needs the implementation
// and its records to be alive.
CViewContainer::~CViewContainer() {
  // Closed while the implementation still answers the closing widgets.
  m_pImpl->closeAll();
  // reset() clears the pointer before it deletes the object, so a widget that dies during that
  // deletion and calls closeIt finds null and returns.
  m_pImpl.reset();
}

// The factory is borrowed, so the caller keeps it alive while it is set. Null brings back the
// built-in factory instead of leaving none.
void CViewContainer::setPanelFactory(IPanelFactory* factory) {
  m_pImpl->m_pPanels = factory ? factory : m_pImpl->m_ownPanels.get();
}
void CViewContainer::setSwitchBarFactory(ISwitchBarFactory* factory) {
  m_pImpl->m_pSwitchBars = factory ? factory : m_pImpl->m_ownSwitchBars.get();
}
// Unlike the panel and switch bar factories, this one has no built-in replacement: null stays
// null, and contentFactory() then returns null.
void CViewContainer::setContentFactory(IViewContentFactory* factory) { m_pImpl->m_pContent = factory; }
IViewContentFactory* CViewContainer::contentFactory() const { return m_pImpl->m_pContent; }

void CViewContainer::setViewHost(QWidget* host) { m_pImpl->m_pViewHost = host; }
QWidget* CViewContainer::viewHost() const { return m_pImpl->m_pViewHost; }
void CViewContainer::setScreenGroup(QByteArray group) { m_pImpl->m_baScreenGroup = group; }
QByteArray CViewContainer::screenGroup() const { return m_pImpl->m_baScreenGroup; }

bool CViewContainer::loadConfigure() {
  // Open views go before the layouts they were built from are replaced. They are gone even if the
  // load then fails and returns false.
  closeAll();
  const Orvex::CConfig& config = context().config();
  return m_pImpl->m_layouts.load(config.systemConfigPath(), config.userConfigPath());
}

CLayoutView* CViewContainer::openNewView(const Orvex::ViewCommand& command, bool front) {
  return m_pImpl->openNewView(command, front);
}
CLayoutView* CViewContainer::goToView(const Orvex::ViewCommand& command) {
  return m_pImpl->goToView(command);
}
CLayoutView* CViewContainer::switchToView(const Orvex::ViewCommand& command) {
  return m_pImpl->switchToView(command);
}
CLayoutView* CViewContainer::loadView(QJsonObject scheme, bool front) {
  return m_pImpl->loadView(scheme, front);
}

QWidget* CViewContainer::openNewEditWidget(QString label, bool front) {
  return m_pImpl->openNewEditWidget(label, front);
}
QWidget* CViewContainer::goToEditWidget(QString label) { return m_pImpl->goToEditWidget(label); }
QWidget* CViewContainer::switchToEditWidget(QString label) {
  return m_pImpl->switchToEditWidget(label);
}
QWidget* CViewContainer::loadEditWidget(QJsonObject scheme, bool front) {
  return m_pImpl->loadEditWidget(scheme, front);
}

QWidget* CViewContainer::switchToCustomView(QJsonObject configuration, bool front) {
  return m_pImpl->switchToCustomView(configuration, front);
}
QWidget* CViewContainer::currentCustomView() const { return m_pImpl->m_pCustomView; }
QWidget* CViewContainer::openWebView(QJsonObject configuration, bool front) {
  return m_pImpl->openWebView(configuration, front);
}
QWidget* CViewContainer::switchToF10(bool front) { return m_pImpl->switchToF10(front); }
QWidget* CViewContainer::currentF10() const { return m_pImpl->m_pF10View; }
QDialog* CViewContainer::openDialog(int id, const PanelAttributes& attributes) {
  return m_pImpl->openDialog(id, attributes);
}

// Only announces the view; raising it is up to whoever is connected to the signal. The view is not
// checked, and true does not mean that anything was raised.
bool CViewContainer::activateCurrent(QWidget* view) {
  emit viewActivated(view);
  return true;
}
bool CViewContainer::activateNext(QWidget*) { return false; }
bool CViewContainer::activatePrev(QWidget* view) { return m_pImpl->activatePrev(view); }
void CViewContainer::closeIt(QWidget* view) {
  // The check serves widgets destroyed while the container itself is going down, when the
  // implementation has already been released.
  if (m_pImpl) m_pImpl->closeIt(view);
}
// Has no null check, unlike closeIt, so it may run only while the implementation exists; the
// destructor calls closeAll before releasing it.
void CViewContainer::closeAll() { m_pImpl->closeAll(); }
void CViewContainer::doKeyguyCommand(QWidget* from, QJsonObject result) {
  m_pImpl->doKeyguyCommand(from, result);
}

// Reads from the same two configuration paths as loadConfigure but closes nothing here, so it does
// not depend on views being shut first.
bool CViewContainer::loadSchemeConfigure() {
  const Orvex::CConfig& config = context().config();
  return m_pImpl->m_schemes.loadSchemeConfigure(config.systemConfigPath(), config.userConfigPath());
}
QStringList CViewContainer::allScreenSchemeNames() const {
  return m_pImpl->m_schemes.allScreenSchemeNames();
}
QString CViewContainer::currentScreenSchemeName() const {
  return m_pImpl->m_schemes.currentScreenSchemeName();
}
bool CViewContainer::setCurrentScreenSchemeName(const QString& name) {
  return m_pImpl->m_schemes.setCurrentScreenSchemeName(name);
}
QJsonObject CViewContainer::screenScheme(const QString& name) const {
  return m_pImpl->m_schemes.screenScheme(name);
}
QJsonObject CViewContainer::defaultScreenScheme() const {
  return m_pImpl->m_schemes.defaultScreenScheme();
}
bool CViewContainer::saveScreenScheme(const QJsonObject& scheme) {
  return m_pImpl->m_schemes.saveScreenScheme(scheme);
}
bool CViewContainer::deleteScreenScheme(const QString& name) {
  return m_pImpl->m_schemes.deleteScreenScheme(name);
}

CLayoutView* CViewContainer::view(int type) const { return m_pImpl->view(type); }
QList<CLayoutView*> CViewContainer::views() const {
  QList<CLayoutView*> out;
  // An entry whose view has been destroyed reads as null and is skipped, so the result can be
  // shorter than the map. The cast is unchecked, so only CLayoutView objects may be put into this
  // map.
  for (const QPointer<QWidget>& v : m_pImpl->m_mapViews)
    if (v) out.append(static_cast<CLayoutView*>(v.data()));
  return out;
}
QWidget* CViewContainer::editWidget(const QString& label) const { return m_pImpl->editWidget(label); }
QList<QWidget*> CViewContainer::webViews() const { return m_pImpl->webViews(); }
QDialog* CViewContainer::dialog(int id) const { return m_pImpl->dialog(id); }
QList<Orvex::ViewCommand> CViewContainer::recentCommands() const { return m_pImpl->m_listRecent; }

// Null when the container has no parent or its parent is not a widget, so callers have to allow
// for that.
QWidget* CViewContainer::mainFrame() const { return qobject_cast<QWidget*>(parent()); }
// Writes nothing itself: it emits schemeChanged, and a connected listener does the saving. Without
// a listener the call has no effect.
void CViewContainer::saveCurrentScheme() { emit schemeChanged(); }
// After setPanelFactory(nullptr) this returns the built-in factory, not null.
IPanelFactory* CViewContainer::panelFactory() const { return m_pImpl->m_pPanels; }
ISwitchBarFactory* CViewContainer::switchBarFactory() const { return m_pImpl->m_pSwitchBars; }
Orvex::COrvexGlobal& CViewContainer::context() const { return m_pImpl->m_context; }
