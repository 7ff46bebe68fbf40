#pragma once
// A new child widget of a form built in code, with the object name and
// geometry a designer form would give it.

#include <QLatin1String>
#include <QRect>
#include <QWidget>

namespace Orvex::picking {

template <class W>
W* place(QWidget* parent, const char* name, const QRect& at) {
  auto* widget = new W(parent);
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(at);
  return widget;
}

}  // namespace Orvex::picking
