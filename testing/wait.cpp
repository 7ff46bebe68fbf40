#include "testing/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace orvex::testing {

bool waitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    const qint64 asked = timer.elapsed();
    if (done()) return true;
    if (timer.elapsed() >= timeoutMs) return done();
    do {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(1);
    } while (timer.elapsed() - asked < pollMs);
  }
}

void settle(int ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
}

}  // namespace orvex::testing
