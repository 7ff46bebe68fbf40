/*
 * A view widget that hands building and state to its CLayoutImplement and adds the handling of
 * user input. preEvent() offers an event to the panels first, then to the key dialog, then to the
 * builder's paging keys, and stops at the first taker. Text typed into the view opens the way to
 * m_pKeyGuy, whose result comes back through keyguyFinished() and goes to the container. Wheel
 * turns page through the stocks in wheelEvent().
 */
#include "app/views/layout_view.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include <utility>

#include "app/views/layout_implement.h"
#include "app/views/view_container.h"
#include "quote/facade/widgets/main_helpers.h"
#include "quote/services/keyguy/key_guy_dialog.h"

using namespace orvex::views;

CLayoutView::CLayoutView(CViewContainer* container)
    : QWidget(nullptr),
      m_pBuilder(new CLayoutImplement(container)),
      m_pContainer(container),
      m_pKeyGuy(new Orvex::CKeyGuyDialog(container->context(), this)) {
  connect(m_pKeyGuy, &Orvex::CKeyGuyDialog::keyguyFinished, this, &CLayoutView::keyguyFinished);
}

// The builder's end raises events that filters (the main frame's) may
// answer by asking this view: from here on it has no type and takes no
// events.
CLayoutView::~CLayoutView() {
  // exchange clears the member before the builder's destructor runs, so a call that comes back
  // during it finds null and gets type -1 or an empty command.
  delete std::exchange(m_pBuilder, nullptr);  // tells the container first
  // Deleting the dialog here also takes it off this widget's child list, so the QWidget destructor
  // does not delete it again.
  delete m_pKeyGuy;
}

int CLayoutView::type() const { return m_pBuilder ? m_pBuilder->type() : -1; }
Orvex::ViewCommand CLayoutView::viewCommand() const {
  return m_pBuilder ? m_pBuilder->viewCommand() : Orvex::ViewCommand{};
}
QJsonObject CLayoutView::viewScheme() const { return m_pBuilder->viewScheme(); }
void CLayoutView::setViewScheme(const QJsonObject& scheme) { m_pBuilder->setViewScheme(scheme); }

QWidget* CLayoutView::panel(PanelType type, PanelStyle style) const {
  return m_pBuilder->panel(type, style);
}
QList<QWidget*> CLayoutView::panels() const { return m_pBuilder->panels(); }
QList<QWidget*> CLayoutView::panels(PanelType type) const { return m_pBuilder->panels(type); }

void CLayoutView::updateTitle() { setWindowTitle(m_pBuilder->title()); }

void CLayoutView::setPanelAttribute(PanelAttibute id, const QJsonValue& value) {
  m_pBuilder->setPanelAttribute(id, value);
  // The builder retitles for a single attribute only when the stock changes; this call refreshes
  // the title for the others as well.
  updateTitle();
}

void CLayoutView::setPanelAttributes(const PanelAttributes& attributes) {
  m_pBuilder->setPanelAttributes(attributes);
  updateTitle();
}

// Moving by 0 places keeps a current stock that is in the range and takes one that is outside it
// to the first stock.
void CLayoutView::activeView() { m_pBuilder->scroll(0); }

bool CLayoutView::offerToPanels(QEvent* event) {
  IPanelFactory* factory = m_pContainer->panelFactory();
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
      // From the focused panel outwards, while the objects are panel hosts.
      for (QObject* o = focusWidget(); o && factory->isHost(o); o = o->parent())
        if (factory->preEvent(static_cast<QWidget*>(o), event)) return true;
      return false;
    default: {
      bool used = false;
      // preEvent stands left of the || so that every panel gets the event; the other way round,
      // the first taker would cut off the rest.
      for (QWidget* p : m_pBuilder->panels()) used = factory->preEvent(p, event) || used;
      return used;
    }
  }
}

bool CLayoutView::preEvent(QEvent* event) {
  if (!m_pBuilder) return false;
  if (offerToPanels(event)) return true;
  return keyguyEvent(event) || m_pBuilder->customerEvent(event);
}

bool CLayoutView::keyguyEvent(QEvent* event) {
  QString text;
  if (event->type() == QEvent::InputMethod) {
    text = static_cast<QInputMethodEvent*>(event)->commitString();
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (Orvex::IsCharFastKey(key)) text = key->text();
  }
  // An input method event that commits nothing, such as one that only changes the composition,
  // ends here and stays unused.
  if (text.isEmpty()) return false;
  m_pKeyGuy->setText(text);
  event->accept();
  return true;
}

void CLayoutView::keyguyFinished(QJsonObject result) { m_pContainer->doKeyguyCommand(this, result); }

void CLayoutView::wheelEvent(QWheelEvent* event) {
  // The base class ignores the event, so a view that does not page lets it travel on to the
  // parent; a paging view accepts it at the end.
  QWidget::wheelEvent(event);
  if (!m_pBuilder->pagesThroughStocks()) return;
  // Eighths of a degree, 15 to a step, truncated toward zero; up goes back.
  const int steps = -event->angleDelta().y() / 15;
  // A delta of 120 gives -8 steps, which with a page size of 4 moves back 32 places; a delta of 10
  // gives 0 steps.
  m_pBuilder->scroll(steps * m_pBuilder->pageSize());
  event->accept();
}
