#include "testing/fake_panel_factory.h"

namespace orvex::testing {

QStringList FakeSwitchBar::labels() const {
  QStringList out;
  for (const Item& item : items) out.append(item.label);
  return out;
}

bool FakeSwitchBar::click(int index) {
  if (index < 0 || index >= items.size()) return false;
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

FakePanelFactory::Panel* FakePanelFactory::find(const QWidget* host) {
  for (Panel& p : panels)
    if (p.host == host) return &p;
  return nullptr;
}

const FakePanelFactory::Panel* FakePanelFactory::panel(const QWidget* host) const {
  return const_cast<FakePanelFactory*>(this)->find(host);
}

bool FakePanelFactory::createPanel(QWidget* host, orvex::views::PanelType type,
                                   orvex::views::PanelStyle style,
                                   const orvex::views::PanelAttributes* attributes) {
  Panel* p = find(host);
  if (!p) return false;
  ++p->createCalls;
  p->type = type;
  p->style = style;
  p->attributesGiven = attributes != nullptr;
  p->attributes = attributes ? *attributes : orvex::views::PanelAttributes();
  p->created = !refusedTypes.contains(type);
  return p->created;
}

void FakePanelFactory::setScreenGroup(QWidget* host, const QByteArray& group) {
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
  if (!b || index < 0 || index >= b->items.size()) return false;
  if (invoke) return b->click(index);
  b->current = index;
  return true;
}

}  // namespace orvex::testing
