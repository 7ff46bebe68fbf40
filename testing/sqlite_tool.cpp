/*
 * Runs the sqlite3 command-line program once per call and turns its outcome into bytes.
 */
#include "testing/sqlite_tool.h"

#include <QProcess>

namespace orvex::testing {

QByteArray sqliteOutput(const QString& path, const QString& sql) {
  QProcess p;
  p.start("sqlite3", {"-batch", "-cmd", ".timeout 2000", path, sql});
  // Also false when the program cannot be started, so that case gives the same text.
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    return "(sqlite3 did not finish)";
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return "(sqlite3 failed: " + p.readAllStandardError().trimmed() + ")";
  return p.readAllStandardOutput();
}

}  // namespace orvex::testing
