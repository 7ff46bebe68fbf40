#pragma once
// CLogHandler: one Qt message handler for the whole process. It appends
// each message, formatted by one fixed pattern, to the day's file
// "<home>/Log/<yyyy-MM-dd>.log" (UTF-8, one line per message), opening and
// closing the file for every message so the day changes at the first
// message after midnight. Messages come from any thread; the writes are
// serialised, and a message logged from inside the handler does not lock
// its thread out. A message is written when it is at least as severe as the
// level (debug < info < warning < critical < fatal). A pipe, socket,
// device or folder at the day file's name is set aside (keepAside) with a
// line saying so; when the "Log" folder cannot be made or the day's file
// cannot be opened, the message goes to the standard error.
//
// Set the level and Initialize before other threads start; Release last.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

class CLogHandler {
 public:
  // The least severe type written; critical until set.
  static void SetLogLevel(QtMsgType level);
  // Sets the line pattern, points the handler at the "Log" folder of the
  // home folder (created when missing) and installs it.
  static void Initialize();
  // Puts back the handler in force before Initialize (Qt's default output
  // in the program).
  static void Release();
  static void messageHandler(QtMsgType type, const QMessageLogContext& context,
                             const QString& message);

  // The clock that names the day's file; null gives the local time.
  using Clock = QDateTime (*)();
  static void SetClock(Clock clock);
};
