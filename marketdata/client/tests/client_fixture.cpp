#include "marketdata/client/tests/client_fixture.h"

#include <QFile>

#include "testing/wait.h"

namespace quorin_test {

std::string loopbackEntry(quint16 port) { return "127.0.0.1:" + std::to_string(port); }

int threadCount() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  }
  return -1;
}

bool threadCountBackTo(int count) {
  return orvex::testing::waitUntil([&] { return threadCount() == count; });
}

}  // namespace quorin_test
