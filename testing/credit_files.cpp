/*
 * Writes text files into the "config" folder of a home folder; the two text writers build the
 * whole content in memory and leave the disk work to writeConfigFile.
 */
#include "testing/credit_files.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace orvex::testing {

bool writeConfigFile(const QString& home, const QString& name, const QByteArray& bytes) {
  const QString folder = home + QStringLiteral("/config");
  if (!QDir().mkpath(folder)) return false;
  QFile file(folder + QLatin1Char('/') + name);
  // Truncating drops old content, so a shorter text leaves no old tail. A partial write counts as
  // failure.
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool writeBsFlagFile(const QString& home, const QStringList& lines) {
  QByteArray bytes;
  for (const QString& line : lines) bytes += line.toUtf8() + '\n';
  return writeConfigFile(home, QStringLiteral("bsflag.txt"), bytes);
}

bool writeStockTextFile(const QString& home, const QString& name, const QList<CodeAndName>& entries,
                        int perLine) {
  QByteArray bytes;
  for (int i = 0; i < entries.size(); ++i) {
    bytes += (entries[i].first + QLatin1Char(',') + entries[i].second).toUtf8();
    // Five entries at three per line give lines of three and two. `perLine` must not be 0, as it
    // divides here.
    const bool lineEnds = (i + 1) % perLine == 0 || i + 1 == entries.size();
    bytes += lineEnds ? '\n' : ';';
  }
  return writeConfigFile(home, name, bytes);
}

}  // namespace orvex::testing
