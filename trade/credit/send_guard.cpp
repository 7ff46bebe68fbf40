/*
 * Keeps a form's send buttons in step with a three-state lock. begin moves Ready to Sending, and
 * the answer leads back to Ready or, after a time-out, to Unknown, which an edit or a refresh
 * ends.
 */
#include "trade/credit/send_guard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include "common/controls/trade_interface.h"

CSendGuard::CSendGuard(QObject* parent) : QObject(parent) {}

void CSendGuard::addButton(QWidget* button) {
  if (!button) return;
  buttons_.append(button);
  // A button added while a request is out starts disabled.
  button->setEnabled(ready());
}

void CSendGuard::watch(QLineEdit* field) {
  if (field) connect(field, &QLineEdit::textEdited, this, &CSendGuard::changed);
}

void CSendGuard::watch(QComboBox* field) {
  if (field) connect(field, QOverload<int>::of(&QComboBox::activated), this, &CSendGuard::changed);
}

void CSendGuard::watch(QAbstractSpinBox* field) {
  // The spin box's own line edit: its textEdited comes from typing only.
  if (QLineEdit* edit = field ? field->findChild<QLineEdit*>() : nullptr)
    connect(edit, &QLineEdit::textEdited, this, &CSendGuard::changed);
}

bool CSendGuard::begin() {
  if (!ready()) return false;
  setState(State::Sending);
  return true;
}

void CSendGuard::done() { setState(State::Ready); }

void CSendGuard::timedOut() { setState(State::Unknown); }

bool CSendGuard::answered(const QelmTrade::IResponse* answer) {
  if (isTimeOut(answer)) {
    timedOut();
    return true;
  }
  // Every answer but a time-out frees the form, refusals and null included.
  done();
  return false;
}

void CSendGuard::refreshed() {
  // Ignored while Sending: a list answered meanwhile must not free the form.
  if (state_ == State::Unknown) setState(State::Ready);
}

void CSendGuard::changed() {
  if (state_ == State::Unknown) setState(State::Ready);
}

bool CSendGuard::isTimeOut(const QelmTrade::IResponse* answer) {
  return answer && !answer->success() && answer->errorcode() == QelmTrade::kTimedOutCode;
}

void CSendGuard::setState(State state) {
  if (state == state_) return;
  // Stored before the buttons and the signal, so slots already see the new state.
  state_ = state;
  for (const QPointer<QWidget>& button : buttons_)
    if (button) button->setEnabled(state_ == State::Ready);
  emit stateChanged(state_);
}
