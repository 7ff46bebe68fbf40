/*
 * Prepares a fuzzer before its first input by quieting Qt, creating the application object and
 * filling an empty corpus folder, with whole-file reading and writing for the fuzzers' own files.
 */
#include "quote/comm/fuzz/fuzz_seeds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace orvex::fuzzing {

void silenceMessages() {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

void writeSeeds(int argc, char** argv, const QList<QByteArray>& seeds) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') continue;
    QDir dir(QString::fromLocal8Bit(argv[i]));
    // Only the first argument that is not an option is tried, and a folder with anything in it is
    // left alone.
    if (!dir.exists() || !dir.isEmpty()) return;
    for (int n = 0; n < seeds.size(); ++n) {
      QFile f(dir.filePath(QString("seed-%1").arg(n)));
      if (f.open(QIODevice::WriteOnly)) f.write(seeds[n]);
    }
    return;
  }
}

void startCoreApplication(const char* name) {
  static int argc = 1;
  // Static because QCoreApplication goes on using both for as long as it lives, and it is never
  // deleted here.
  static char* argv[] = {const_cast<char*>(name), nullptr};
  new QCoreApplication(argc, argv);
}

QByteArray readFileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace orvex::fuzzing
