#include "app/shell/log_handler.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <atomic>
#include <mutex>

#include "common/platform/apphome.h"

namespace {

const char kPattern[] =
    "[%{time yyyy-MM-dd hh:mm:ss.zzz} "
    "%{if-debug}D%{endif}%{if-info}I%{endif}%{if-warning}W%{endif}"
    "%{if-critical}C%{endif}%{if-fatal}F%{endif}] %{file}:%{line} - %{message}";

// Qt's type numbers are not ordered by severity (info is 4).
int severity(QtMsgType type) {
  switch (type) {
    case QtDebugMsg: return 0;
    case QtInfoMsg: return 1;
    case QtWarningMsg: return 2;
    case QtCriticalMsg: return 3;
    case QtFatalMsg: return 4;
  }
  return 4;
}

std::atomic<int> s_LogLevel{severity(QtCriticalMsg)};
std::atomic<CLogHandler::Clock> s_clock{nullptr};
QtMessageHandler s_DefaltHandler = nullptr;

// The state below is used under the lock only.
std::recursive_mutex& logMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

QDir& logPath() {
  static QDir dir;
  return dir;
}

}  // namespace

void CLogHandler::SetLogLevel(QtMsgType level) { s_LogLevel = severity(level); }

void CLogHandler::SetClock(Clock clock) { s_clock = clock; }

void CLogHandler::Initialize() {
  qSetMessagePattern(QString::fromLatin1(kPattern));
  QDir home(orvex::platform::applicationHomePath());
  home.mkdir(QStringLiteral("Log"));
  {
    // A "Log" that is no folder leaves the path unusable: messages are lost,
    // never written elsewhere.
    std::lock_guard<std::recursive_mutex> hold(logMutex());
    logPath() = QDir(home.filePath(QStringLiteral("Log")));
  }
  const QtMessageHandler previous = qInstallMessageHandler(&CLogHandler::messageHandler);
  if (previous != &CLogHandler::messageHandler)
    s_DefaltHandler = previous;
}

void CLogHandler::Release() {
  const QtMessageHandler previous = qInstallMessageHandler(s_DefaltHandler);
  if (previous != &CLogHandler::messageHandler)
    qInstallMessageHandler(previous);  // not ours: leave it in force
  s_DefaltHandler = nullptr;
}

void CLogHandler::messageHandler(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message) {
  if (severity(type) < s_LogLevel)
    return;
  std::lock_guard<std::recursive_mutex> hold(logMutex());
  const Clock clock = s_clock;
  const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
  QFile file(logPath().absoluteFilePath(now.toString(QStringLiteral("yyyy-MM-dd")) +
                                        QStringLiteral(".log")));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    return;
  QTextStream out(&file);
  // Chinese lines must survive a C locale.
  out.setCodec("UTF-8");
  out << qFormatLogMessage(type, context, message) << '\n';
}
