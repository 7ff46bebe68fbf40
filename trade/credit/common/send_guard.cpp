#include "trade/credit/common/send_guard.h"

#include <QWidget>
#include <QtDebug>

#include "common/controls/trade_interface.h"

CSendGuard::CSendGuard(QObject* parent) : QObject(parent) {}

void CSendGuard::addButton(QWidget* button) {
  if (!button) return;
  buttons_.append(button);
  button->setEnabled(ready());
}

bool CSendGuard::begin(const QString& what) {
  if (!ready()) return false;
  what_ = what;
  setState(State::Sending);
  return true;
}

void CSendGuard::done() {
  if (state_ == State::Sending) setState(State::Ready);
}

void CSendGuard::timedOut() {
  if (state_ != State::Sending) return;
  qInfo().noquote() << "send outcome unknown:" << what_;
  setState(State::Unknown);
}

bool CSendGuard::answered(const QelmTrade::IResponse* answer) {
  if (isTimeOut(answer)) {
    timedOut();
    return true;
  }
  done();
  return false;
}

void CSendGuard::refreshAsked() {
  if (state_ == State::Unknown) setState(State::Checking);
}

void CSendGuard::refreshAnswered(bool listed) {
  if (state_ != State::Checking) return;
  if (listed) qInfo().noquote() << "send lock freed by a refresh:" << what_;
  setState(listed ? State::Ready : State::Unknown);
}

bool CSendGuard::isTimeOut(const QelmTrade::IResponse* answer) {
  return answer && !answer->success() && answer->errorcode() == QelmTrade::kTimedOutCode;
}

void CSendGuard::setState(State state) {
  if (state == state_) return;
  state_ = state;
  for (const QPointer<QWidget>& button : buttons_)
    if (button) button->setEnabled(state_ == State::Ready);
  emit stateChanged(state_);
}
