/*
 * Watches the application's events for modal dialogs being shown and answers each one from a zero
 * timer. Tests queue their answers before the dialog opens. When the timer fires, the dialog is
 * recorded, then handled by the next queued answer, else by the standing action, else as a test
 * failure.
 */
#include "testing/dialog_responder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QVariant>

namespace orvex::testing {

DialogResponder::DialogResponder() { QCoreApplication::instance()->installEventFilter(this); }

DialogResponder::~DialogResponder() {
  QCoreApplication::instance()->removeEventFilter(this);
  EXPECT_TRUE(queue_.isEmpty()) << queue_.size() << " dialog answer(s) never used";
}

void DialogResponder::answer(int result) {
  queue_.enqueue([result](QDialog* dialog) { dialog->done(result); });
}

void DialogResponder::act(std::function<void(QDialog*)> act) { queue_.enqueue(std::move(act)); }

bool DialogResponder::eventFilter(QObject* watched, QEvent* event) {
  QDialog* dialog = shownModalDialog(watched, event);
  // Stand-ins (testing/recording_dialog.h) answer themselves.
  if (dialog && !dialog->property("answersItself").toBool()) {
    // A dialog deleted before the timer fires is skipped and uses up no answer.
    QPointer<QDialog> guard(dialog);
    // Answer from the dialog's own event loop, once it runs.
    QTimer::singleShot(0, this, [this, guard] {
      if (guard) respond(guard);
    });
  }
  return QObject::eventFilter(watched, event);
}

void DialogResponder::respond(QDialog* dialog) {
  const Seen seen = describeDialog(dialog);
  seen_.append(seen);
  if (queue_.isEmpty() && standing_) {
    standing_(dialog);
    return;
  }
  if (queue_.isEmpty()) {
    ADD_FAILURE() << "unexpected dialog " << seen.className.toStdString() << ": "
                  << seen.text.toStdString();
    dialog->reject();
    return;
  }
  // The answer leaves the queue before it runs, so a dialog opened by that action takes the next
  // one.
  queue_.dequeue()(dialog);
}

}  // namespace orvex::testing
