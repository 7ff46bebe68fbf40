/*
 * Bounded waits for tests: two loops keep the calling thread's Qt events running while time
 * passes, and a third function runs work in a forked child that can be killed when it hangs.
 */
#include "testing/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvex::testing {

bool waitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    // Taken before asking, so a slow condition uses up its own poll interval; the do loop still
    // processes events once.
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

int resultWithin(int timeoutMs, const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  // _exit skips the exit handlers and stdio buffers inherited from the parent; the mask keeps
  // eight bits, so 256 returns as 0.
  if (child == 0) ::_exit(work() & 0xFF);
  QElapsedTimer timer;
  timer.start();
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0 || timer.elapsed() >= timeoutMs) break;
    QThread::msleep(2);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

}  // namespace orvex::testing
