/*
 * Stands in for the panel factory by keeping records instead of building real panels. createHost
 * makes a plain widget and an entry for it; createPanel then fills that entry, and later calls
 * find it again by the host pointer. Attribute changes and events are accepted only once a panel
 * has been created, and are noted in the entry for tests to check. Switch bars are simple widgets
 * holding their items, the current index and the actions, which a test can click.
 */
#include "testing/fake_panel_factory.h"

namespace orvex::testing {

QStringList FakeSwitchBar::labels() const {
  QStringList out;
  for (const Item& item : items) out.append(item.label);
  return out;
}

bool FakeSwitchBar::click(int index) {
  if (index < 0 || index >= items.size()) return false;
  // Set before the action runs, so an action that asks for the selection sees the new index. An
  // item without an action is still selected.
  current = index;
  if (items[index].action) items[index].action();
  return true;
}

QWidget* FakePanelFactory::createHost(QWidget* parent, QWidget* hostView) {
  Panel p;
  p.host = new QWidget(parent);
  p.hostView = hostView;
  panels.append(p);
  return p.host;
}

// The result points into panels, so don't hold it across createHost, which appends to that list
// and may move its entries.
FakePanelFactory::Panel* FakePanelFactory::find(const QWidget* host) {
  for (Panel& p : panels)
    if (p.host == host) return &p;
  return nullptr;
}

const FakePanelFactory::Panel* FakePanelFactory::panel(const QWidget* host) const {
  // The cast only lets both lookups share one loop; find() changes nothing.
  return const_cast<FakePanelFactory*>(this)->find(host);
}

bool FakePanelFactory::createPanel(QWidget* host, orvex::views::PanelType type,
                                   orvex::views::PanelStyle style,
                                   const orvex::views::PanelAttributes* attributes) {
  Panel* p = find(host);
  if (!p) return false;
  // Refused attempts count too, but not calls for an unknown host.
  ++p->createCalls;
  p->type = type;
  p->style = style;
  p->attributesGiven = attributes != nullptr;
  p->attributes = attributes ? *attributes : orvex::views::PanelAttributes();
  // A refused type keeps the requested type, style and attributes in the entry for tests to read,
  // while created stays false and current is emptied. The type and style getters then answer 0,
  // and attribute changes and events are turned down.
  p->created = !refusedTypes.contains(type);
  p->current = p->created ? p->attributes : orvex::views::PanelAttributes();
  return p->created;
}

bool FakePanelFactory::isHost(const QObject* object) const {
  // Without the first test, a null object would match an entry whose host is null.
  for (const Panel& p : panels)
    if (p.host && p.host == object) return true;
  return false;
}

orvex::views::PanelType FakePanelFactory::panelType(const QWidget* host) const {
  const Panel* p = panel(host);
  return p && p->created ? p->type : 0;
}

orvex::views::PanelStyle FakePanelFactory::panelStyle(const QWidget* host) const {
  const Panel* p = panel(host);
  return p && p->created ? p->style : 0;
}

QJsonValue FakePanelFactory::panelAttribute(const QWidget* host,
                                            orvex::views::PanelAttibute id) const {
  const Panel* p = panel(host);
  // Needs no check of created, because a refused panel has no current attributes.
  return p ? p->current.value(id) : QJsonValue(QJsonValue::Null);
}

orvex::views::PanelAttributes FakePanelFactory::panelAttributes(const QWidget* host) const {
  const Panel* p = panel(host);
  return p ? p->current : orvex::views::PanelAttributes();
}

bool FakePanelFactory::setPanelAttribute(QWidget* host, orvex::views::PanelAttibute id,
                                         const QJsonValue& value) {
  Panel* p = find(host);
  if (!p || !p->created) return false;
  // current holds the latest value for each id, while delivered keeps every change in order:
  // setting one id twice leaves one value there and two entries here. Attributes passed to
  // createPanel go into current but not into delivered.
  p->current.insert(id, value);
  p->delivered.append({id, value});
  return true;
}

bool FakePanelFactory::setPanelAttributes(QWidget* host,
                                          const orvex::views::PanelAttributes& attributes) {
  Panel* p = find(host);
  if (!p || !p->created) return false;
  // Recorded one by one, just as separate setPanelAttribute calls would be. An empty set changes
  // nothing and still succeeds.
  for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
    p->current.insert(it.key(), it.value());
    p->delivered.append({it.key(), it.value()});
  }
  return true;
}

bool FakePanelFactory::preEvent(QWidget* host, QEvent* event) {
  Panel* p = find(host);
  if (!p || !p->created) return false;
  // Counted whether or not the event is then taken; with no takesEvents handler set, the answer is
  // false.
  ++p->preEvents;
  return takesEvents && takesEvents(host, event);
}

void FakePanelFactory::setScreenGroup(QWidget* host, const QByteArray& group) {
  // Kept as a property on the host itself, so this works without a panel, and tests read it back
  // from the widget.
  host->setProperty("__screen_group__", group);
}
void FakePanelFactory::setMessageGroup(QWidget* host, const QByteArray& group) {
  host->setProperty("__message_group__", group);
}
void FakePanelFactory::setInnerGroup(QWidget* host, const QByteArray& group) {
  host->setProperty("__inner_group__", group);
}

QWidget* FakePanelFactory::createSwitchBar(QWidget* parent, Qt::Orientation orientation,
                                           const QMargins& margins) {
  auto* bar = new FakeSwitchBar(parent, orientation, margins);
  bars.append(bar);
  return bar;
}

bool FakePanelFactory::isSwitchBar(const QWidget* widget) const {
  return qobject_cast<const FakeSwitchBar*>(widget) != nullptr;
}

void FakePanelFactory::changeMode(QWidget* bar, int mode) {
  // A widget that is not a FakeSwitchBar is silently ignored, here and in the next two setters.
  if (auto* b = qobject_cast<FakeSwitchBar*>(bar)) b->mode = mode;
}

void FakePanelFactory::setItemSize(QWidget* bar, int extent) {
  if (auto* b = qobject_cast<FakeSwitchBar*>(bar)) b->itemSize = extent;
}

void FakePanelFactory::AddNormalSwitch(QWidget* bar, const QString& label,
                                       std::function<void()> action, bool trailing, QMenu*) {
  if (auto* b = qobject_cast<FakeSwitchBar*>(bar)) b->items.append({label, std::move(action), trailing});
}

bool FakePanelFactory::SetCurSel(QWidget* bar, int index, bool invoke) {
  auto* b = qobject_cast<FakeSwitchBar*>(bar);
  // An index of -1 is refused as well, so the selection can't be cleared this way.
  if (!b || index < 0 || index >= b->items.size()) return false;
  // Only this path runs the item's action; without invoke just the index moves.
  if (invoke) return b->click(index);
  b->current = index;
  return true;
}

int FakePanelFactory::GetCurSel(const QWidget* bar) const {
  auto* b = qobject_cast<const FakeSwitchBar*>(bar);
  return b ? b->current : -1;
}

}  // namespace orvex::testing
