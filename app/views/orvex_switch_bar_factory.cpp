/*
 * Adapts the layout builder's switch bar calls to Orvex::CSwitchEx. Bars travel as plain QWidget
 * pointers and are recovered by qobject_cast, so a null or foreign widget gives no action, false
 * or -1. No bar is remembered here; its switches and selection live in the bar itself.
 */
#include "app/views/orvex_switch_bar_factory.h"

#include "quote/facade/widgets/switch_ex.h"

namespace orvex::views {
namespace {

Orvex::CSwitchEx* barOf(QWidget* widget) { return qobject_cast<Orvex::CSwitchEx*>(widget); }

}  // namespace

QWidget* COrvexSwitchBarFactory::createSwitchBar(QWidget* parent, Qt::Orientation orientation,
                                                 const QMargins& margins) {
  auto* bar = context_ ? new Orvex::CSwitchEx(*context_, parent, orientation, margins)
                       : new Orvex::CSwitchEx(parent, orientation, margins);
  // A new bar starts in button mode; another mode takes a later changeMode call.
  bar->changeMode(Orvex::CSwitchEx::ModeButton);
  return bar;
}

bool COrvexSwitchBarFactory::isSwitchBar(const QWidget* widget) const {
  return qobject_cast<const Orvex::CSwitchEx*>(widget) != nullptr;
}

void COrvexSwitchBarFactory::changeMode(QWidget* bar, int mode) {
  // The mode crosses the seam as an int and is cast unchecked, so it must be a SwitchMode value.
  if (Orvex::CSwitchEx* b = barOf(bar))
    b->changeMode(Orvex::CSwitchEx::SwitchMode(mode));
}

void COrvexSwitchBarFactory::setItemSize(QWidget* bar, int extent) {
  if (Orvex::CSwitchEx* b = barOf(bar))
    b->setItemSize(extent);
}

void COrvexSwitchBarFactory::AddNormalSwitch(QWidget* bar, const QString& label, std::function<void()> action,
                                             bool trailing, QMenu* menu) {
  if (Orvex::CSwitchEx* b = barOf(bar))
    b->AddNormalSwitch(label, std::move(action), trailing, menu);
}

bool COrvexSwitchBarFactory::SetCurSel(QWidget* bar, int index, bool invoke) {
  Orvex::CSwitchEx* b = barOf(bar);
  return b && b->SetCurSel(index, invoke);
}

int COrvexSwitchBarFactory::GetCurSel(const QWidget* bar) const {
  // CSwitchEx reads its selection through a non-const call.
  Orvex::CSwitchEx* b = barOf(const_cast<QWidget*>(bar));
  // -1 cannot be mistaken for the first switch, whose index would be 0.
  return b ? b->GetCurSel() : -1;
}

}  // namespace orvex::views
