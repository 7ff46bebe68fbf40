#pragma once
// What a dialog shows, as tests check it: its class, title, the text of its
// label named "msg" (message boxes) and the texts of its visible text
// buttons, in order. Shared by the in-process dialog responder and the
// dialog answerer plug-in for programs under test.

#include <QString>
#include <QStringList>

class QDialog;
class QEvent;
class QObject;

namespace orvex::testing {

struct DialogDescription {
  QString className;
  QString title;
  QString text;         // the label named "msg", when there is one
  QStringList buttons;  // texts of the visible text buttons, in order
};

DialogDescription describeDialog(const QDialog* dialog);

// The dialog when `event` shows a modal dialog window, else null.
QDialog* shownModalDialog(QObject* watched, const QEvent* event);

}  // namespace orvex::testing
