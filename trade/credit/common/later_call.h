#pragma once
// A call a while later on a timer the owner owns: the timer goes with the
// owner, before the library's code goes at shutdown, where a pending
// QTimer::singleShot would outlive both. GUI thread only.

#include <QObject>
#include <QTimer>

#include <utility>

namespace credit {

template <class Call>
void callLater(QObject* owner, int ms, Call call) {
  auto* timer = new QTimer(owner);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, owner, [timer, call = std::move(call)] {
    timer->deleteLater();
    call();
  });
  timer->start(ms);
}

}  // namespace credit
