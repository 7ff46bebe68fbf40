#include "testing/host_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <unistd.h>

#include "testing/virtual_desktop.h"
#include "testing/wait.h"

namespace orvex::testing {

HostSession::HostSession(const VirtualDesktop& desktop)
    : environment_(QProcessEnvironment::systemEnvironment()) {
  // What a user's shell gives make run: the test program's own platform
  // and web-engine settings stay with it; only the display is added.
  for (const QString& name : environment_.keys())
    if (name.startsWith(QLatin1String("QT_")) || name.startsWith(QLatin1String("QTWEBENGINE_")))
      environment_.remove(name);
  environment_.insert(QStringLiteral("DISPLAY"), desktop.display());
  // As make run does: leaks at exit are not judged here (the X and GL
  // libraries' own, in modules unloaded by then); those of this code are
  // checked by the offscreen tests.
  environment_.insert(QStringLiteral("ASAN_OPTIONS"),
                      environment_.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
  environment_.insert(QStringLiteral("ORVEX_HOME"), home_.path());
  environment_.insert(QStringLiteral("ORVEX_APPDIR"), QStringLiteral(ORVEX_BIN_DIR));
  environment_.insert(QStringLiteral("ORVEX_UPDATE_URL"),
                      QStringLiteral("https://127.0.0.1:9/update.json"));
  for (const char* peer : {"ORVEX_QUOTE_ADDR", "ORVEX_GATEWAY_ADDR", "ORVEX_MARKETDATA_ADDR"})
    environment_.remove(QString::fromLatin1(peer));
}

namespace {

// A process and everything it started, children first (the run script's
// host and quote server outlive a killed script otherwise).
void killTree(qint64 pid) {
  QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
  if (children.open(QIODevice::ReadOnly))
    for (const QByteArray& child : children.readAll().split(' '))
      if (!child.trimmed().isEmpty()) killTree(child.trimmed().toLongLong());
  ::kill(pid_t(pid), SIGKILL);
}

}  // namespace

HostSession::~HostSession() {
  if (!isRunning()) return;
  killTree(process_.processId());
  process_.waitForFinished(5000);
}

void HostSession::setEnvironment(const QString& name, const QString& value) {
  environment_.insert(name, value);
}

void HostSession::useUserHome(const QString& userHome) {
  environment_.remove(QStringLiteral("ORVEX_HOME"));
  environment_.insert(QStringLiteral("HOME"), userHome);
}

bool HostSession::addToApplicationFolder(const QString& file) {
  const QDir built(QStringLiteral(ORVEX_BIN_DIR));
  const QString folder = scratch_.filePath(QStringLiteral("app"));
  if (!QDir().mkpath(folder)) return false;
  for (const QFileInfo& entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
    const QString link = folder + QLatin1Char('/') + entry.fileName();
    if (!QFileInfo::exists(link) && !QFile::link(entry.absoluteFilePath(), link)) return false;
  }
  const QString placed = folder + QLatin1Char('/') + QFileInfo(file).fileName();
  QFile::remove(placed);
  if (!QFile::link(QFileInfo(file).absoluteFilePath(), placed)) return false;
  environment_.insert(QStringLiteral("ORVEX_APPDIR"), folder);
  return true;
}

bool HostSession::start() { return launch(environment_); }

bool HostSession::startLikeMakeRun() {
  QProcessEnvironment environment = environment_;
  for (const char* peer : {"ORVEX_QUOTE_ADDR", "ORVEX_GATEWAY_ADDR", "ORVEX_MARKETDATA_ADDR"})
    environment.remove(QString::fromLatin1(peer));
  return launch(environment);
}

bool HostSession::launch(const QProcessEnvironment& environment) {
  process_.setProcessEnvironment(environment);
  process_.setProcessChannelMode(QProcess::MergedChannels);
  process_.setStandardOutputFile(scratch_.filePath(QStringLiteral("output.txt")));
  const QStringList script{QStringLiteral("bash"), QStringLiteral(ORVEX_SOURCE_DIR "/scripts/run-host"),
                           QStringLiteral(ORVEX_BIN_DIR)};
  if (dropRootFileRights_ && ::geteuid() == 0)
    process_.start(QStringLiteral("setpriv"),
                   QStringList{QStringLiteral("--bounding-set=-dac_override,-dac_read_search,-fowner"),
                               QStringLiteral("--")} + script);
  else
    process_.start(script.first(), script.mid(1));
  return process_.waitForStarted(kEventMs);
}

bool HostSession::waitForExit(int timeoutMs) {
  return waitUntil([this] { return !isRunning(); }, timeoutMs, 40);
}

QString HostSession::output() const {
  QFile file(scratch_.filePath(QStringLiteral("output.txt")));
  return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString HostSession::log() const {
  const QDir folder(home_.filePath(QStringLiteral("Log")));
  QString text;
  // The program's daily files only: the trade module's market-data client
  // writes its own ("quorin-<date>.log") beside them.
  const QStringList daily{QStringLiteral("\?\?\?\?-\?\?-\?\?.log")};
  for (const QString& name : folder.entryList(daily, QDir::Files, QDir::Name)) {
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::ReadOnly)) text += QString::fromUtf8(file.readAll());
  }
  return text;
}

bool HostSession::waitForLog(const QString& text, int timeoutMs, int from) const {
  return waitUntil([&] { return log().indexOf(text, from) >= 0; }, timeoutMs, 40);
}

}  // namespace orvex::testing
