/*
 * Reads what a dialog shows through Qt's object tree, and tells an event filter whether the event
 * it got is a modal dialog window being shown.
 */
#include "testing/dialog_description.h"

#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace orvex::testing {

DialogDescription describeDialog(const QDialog* dialog) {
  DialogDescription seen;
  seen.className = QString::fromLatin1(dialog->metaObject()->className());
  seen.title = dialog->windowTitle();
  if (auto* msg = dialog->findChild<QLabel*>("msg")) seen.text = msg->text();
  // isVisibleTo leaves out buttons hidden inside the dialog, yet still lists the rest when the
  // dialog itself is hidden.
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->isVisibleTo(dialog) && !b->text().isEmpty()) seen.buttons << b->text();
  return seen;
}

QDialog* shownModalDialog(QObject* watched, const QEvent* event) {
  if (event->type() != QEvent::Show)
    return nullptr;
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (dialog && dialog->isWindow() &&
      (dialog->isModal() || dialog->windowModality() != Qt::NonModal))
    return dialog;
  return nullptr;
}

}  // namespace orvex::testing
