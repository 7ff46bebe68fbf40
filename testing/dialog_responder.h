#pragma once
// Answers modal dialogs (message boxes included) in tests, one queued
// answer per dialog shown. A modal dialog that appears with no answer
// queued fails the test and is rejected, so a test never hangs on it.
// Answers left unused when the responder dies fail the test too.
// Dialogs with the property "answersItself" set are left to themselves.
//
//   orvex::testing::DialogResponder responder;
//   responder.answer(QMessageBox::Yes);
//   EXPECT_EQ(CMessageBox::question(...), QMessageBox::Yes);
//   EXPECT_EQ(responder.seen().first().text, "...");
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>

#include "testing/dialog_description.h"

class QDialog;

namespace orvex::testing {

class DialogResponder : public QObject {
 public:
  // What a dialog showed when it was answered.
  using Seen = DialogDescription;

  DialogResponder();
  ~DialogResponder() override;

  // The next modal dialog ends with done(result).
  void answer(int result);
  // The next modal dialog is handed to `act` (which must end it).
  void act(std::function<void(QDialog*)> act);
  // From now on a dialog with no answer queued is handed to `act` (which
  // must end it) instead of failing the test; seen() still lists it.
  void actOnAll(std::function<void(QDialog*)> act) { standing_ = std::move(act); }
  int pending() const { return queue_.size(); }
  const QList<Seen>& seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void respond(QDialog* dialog);

  QQueue<std::function<void(QDialog*)>> queue_;
  QList<Seen> seen_;
  std::function<void(QDialog*)> standing_;
};

}  // namespace orvex::testing
