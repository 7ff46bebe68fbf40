#include "app/shell/log_handler.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"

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

// No usable "Log" folder: lines go to the standard error.
bool& toStandardError() {
  static bool on = false;
  return on;
}

void writeStandardError(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
  std::fflush(stderr);
}

// The day's file ready for appending; a pipe, socket, device or folder at
// its name (opening a pipe would hold every thread that logs) is set aside
// first, and the note of it is the first line written.
// Every line comes here: one look at the name while nothing is in the way.
bool openDayFile(QFile& file, QString* note) {
  using orvex::platform::PathKind;
  const QString name = file.fileName();
  const PathKind kind = orvex::platform::pathKind(name);
  if (kind == PathKind::Folder || kind == PathKind::Special) {
    const QString was = orvex::platform::describePathKind(name);
    QString kept, error;
    if (!orvex::platform::clearForFile(name, &kept, &error))
      return false;
    if (!kept.isEmpty())
      *note = QStringLiteral("log file %1 was %2; kept as %3").arg(name, was, kept);
    if (orvex::platform::pathKind(name) == PathKind::Special)
      return false;
  }
  return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

}  // namespace

void CLogHandler::SetLogLevel(QtMsgType level) { s_LogLevel = severity(level); }

void CLogHandler::SetClock(Clock clock) { s_clock = clock; }

void CLogHandler::Initialize() {
  qSetMessagePattern(QString::fromLatin1(kPattern));
  const QString folder = QDir(orvex::platform::applicationHomePath()).filePath(QStringLiteral("Log"));
  const bool made = QDir().mkpath(folder);
  {
    std::lock_guard<std::recursive_mutex> hold(logMutex());
    logPath() = QDir(folder);
    toStandardError() = !made;
  }
  if (!made)
    writeStandardError(QStringLiteral("log folder %1 cannot be made; the log goes to the standard error")
                           .arg(folder));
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
  const QString line = qFormatLogMessage(type, context, message);
  QFile file(logPath().absoluteFilePath(now.toString(QStringLiteral("yyyy-MM-dd")) +
                                        QStringLiteral(".log")));
  QString note;
  if (toStandardError() || !openDayFile(file, &note)) {
    writeStandardError(line);
    return;
  }
  QTextStream out(&file);
  // Chinese lines must survive a C locale.
  out.setCodec("UTF-8");
  if (!note.isEmpty())
    out << qFormatLogMessage(QtWarningMsg, context, note) << '\n';
  out << line << '\n';
}
