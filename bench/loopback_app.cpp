#include "bench/loopback_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <chrono>

namespace orvex::bench {

void makeLoopbackAppFolder(const QString& bin, const QString& app, quint16 port) {
  for (const QString& part : QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    if (part != "config")
      QFile::link(bin + "/" + part, app + "/" + part);
  }
  QDir(app).mkpath("config");
  for (const QString& part : QDir(bin + "/config").entryList(QDir::Files)) {
    if (part != "system.xml")
      QFile::link(bin + "/config/" + part, app + "/config/" + part);
  }
  QFile system(app + "/config/system.xml");
  system.open(QIODevice::WriteOnly);
  system.write("<config><Soft name=\"bench\"><Market setcode=\"0\" id=\"SZ\" name=\"SZ\"/>"
               "<Market setcode=\"1\" id=\"SH\" name=\"SH\"/></Soft><QServer><Server name=\"local\" "
               "address=\"127.0.0.1\" port=\"" + QByteArray::number(port) +
               "\" type=\"1\"/></QServer></config>");
}

bool waitFor(const std::function<bool()>& done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end)
      return false;
    QCoreApplication::processEvents();
    QThread::usleep(100);
  }
  return true;
}

}  // namespace orvex::bench
