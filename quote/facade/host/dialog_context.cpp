/*
 * Walks up from a widget to the nearest enclosing COrvexWidget and returns its context, or the
 * process-wide one if none.
 */
#include "quote/facade/host/dialog_context.h"

#include <QWidget>

#include "quote/facade/host/orvex_widget.h"
#include "quote/services/context/orvex_context.h"

namespace Orvex {

COrvexGlobal& contextFor(QWidget* parent) {
  for (QWidget* w = parent; w; w = w->parentWidget()) {
    if (auto* host = qobject_cast<COrvexWidget*>(w))
      return host->context();
  }
  return COrvexGlobal::Instance();
}

}  // namespace Orvex
