#pragma once
// CSendGuard: the send buttons of one form whose requests change the
// account (orders, cancels, transfers, repayments, collateral moves,
// reservations, subscriptions). While its request is out the form sends
// nothing more; the answer frees it, and so does a request that could not
// be sent. A time-out leaves the outcome open, since the gateway may have
// carried the request out: the form then stays locked until the user
// changes one of its watched fields or the page's query has answered again
// (refreshed), so that one more press never repeats a request that may
// have gone through.
//
// The buttons and fields are not owned (a deleted one is skipped). Only
// user edits of the fields count, never the page's own changes. GUI thread
// only.

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QAbstractSpinBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace QelmTrade {
class IResponse;
}

class CSendGuard : public QObject {
  Q_OBJECT
 public:
  enum class State { Ready, Sending, Unknown };

  explicit CSendGuard(QObject* parent = nullptr);

  // Buttons that are off while the form may not send.
  void addButton(QWidget* button);
  // Fields whose user edits free a form whose outcome is unknown.
  void watch(QLineEdit* field);
  void watch(QComboBox* field);
  void watch(QAbstractSpinBox* field);

  // True when the form may send, and Sending from then on; false while a
  // request is out or its outcome is unknown.
  bool begin();
  // The request could not be sent, or its answer came: Ready.
  void done();
  // Its answer was the session's time-out: Unknown until refreshed or a
  // change.
  void timedOut();
  // The answer's outcome: timedOut for the session's time-out, else done.
  // True when it timed out.
  bool answered(const QelmTrade::IResponse* answer);
  // The page's query has answered since: the outcome shows there.
  void refreshed();
  // A user edit of the form.
  void changed();

  State state() const { return state_; }
  bool ready() const { return state_ == State::Ready; }

  static bool isTimeOut(const QelmTrade::IResponse* answer);

 signals:
  void stateChanged(CSendGuard::State state);

 private:
  void setState(State state);

  QList<QPointer<QWidget>> buttons_;
  State state_ = State::Ready;
};
