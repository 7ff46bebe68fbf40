// A signal to the program host of a session, as a user's desktop or
// terminal sends one when it ends.
#include <QFile>

#include <signal.h>

#include "testing/host_session.h"

namespace orvex::testing {

namespace {

QByteArray commandOf(qint64 pid) {
  QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
  return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
}

}  // namespace

qint64 HostSession::programPid() const {
  if (!isRunning()) return 0;
  const qint64 script = process_.processId();
  QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(script));
  if (!children.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& child : children.readAll().split(' ')) {
    const qint64 pid = child.trimmed().toLongLong();
    if (pid > 0 && commandOf(pid) == "host") return pid;
  }
  return 0;
}

bool HostSession::signalProgram(int signal) const {
  const qint64 pid = programPid();
  return pid > 0 && ::kill(pid_t(pid), signal) == 0;
}

}  // namespace orvex::testing
