#pragma once
// CSendGuard: the send buttons of one form whose requests change the
// account (orders, cancels, transfers, repayments, collateral moves,
// reservations and their cancels, extensions, subscriptions). While its
// request is out the form sends nothing more; the answer frees it, and so
// does a request that could not be sent. A time-out (or the session's
// answer for a lost link) leaves the outcome open, since the gateway may
// have carried the request out: the form then stays locked until a refresh
// asked since has been answered, so that no press repeats a request that
// may have gone through. Edits of the form free nothing; the page's own
// query after the time-out is no refresh of the user's either.
//
//   guard->begin("420411") ... guard->answered(rsp)      // Unknown on a time-out
//   page refresh: guard->refreshAsked(), then its query's answer:
//   guard->refreshAnswered(listed) (or follow(model) once, for a model
//   reporting with dataUpdated)
//
// The buttons are not owned (a deleted one is skipped). The log says when
// an outcome becomes unknown and when a refresh frees the form, with the
// name given to begin. GUI thread only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace QelmTrade {
class IResponse;
}

class CSendGuard : public QObject {
  Q_OBJECT
 public:
  // Checking: a refresh is out after an unknown outcome.
  enum class State { Ready, Sending, Unknown, Checking };

  explicit CSendGuard(QObject* parent = nullptr);

  // Buttons that are off while the form may not send.
  void addButton(QWidget* button);

  // True when the form may send, and Sending from then on; false while a
  // request is out or its outcome is unknown. `what` names the request in
  // the log (its function id).
  bool begin(const QString& what = QString());
  // The request could not be sent, or its answer came: Ready.
  void done();
  // Its answer was the session's time-out: Unknown.
  void timedOut();
  // The answer's outcome: timedOut for the session's time-out, else done.
  // True when it timed out.
  bool answered(const QelmTrade::IResponse* answer);
  // The page's refresh went out: an unknown outcome waits for its answer.
  void refreshAsked();
  // The refresh's answer: listed (rows or figures came) frees the form;
  // a failure, time-out or refusal leaves the outcome unknown.
  void refreshAnswered(bool listed);
  // refreshAnswered from a model's dataUpdated(count, text): a count of 0
  // or more is listed, -1 and -3 are not, -2 (querying) is no answer.
  template <class Model>
  void follow(Model* model) {
    connect(model, &Model::dataUpdated, this, [this](int count, const QString&) {
      if (count != -2) refreshAnswered(count >= 0);
    });
  }

  State state() const { return state_; }
  bool ready() const { return state_ == State::Ready; }
  // The outcome of the last request is not known yet (also while checking).
  bool unknown() const { return state_ == State::Unknown || state_ == State::Checking; }

  static bool isTimeOut(const QelmTrade::IResponse* answer);

 signals:
  void stateChanged(CSendGuard::State state);

 private:
  void setState(State state);

  QList<QPointer<QWidget>> buttons_;
  State state_ = State::Ready;
  QString what_;
};
