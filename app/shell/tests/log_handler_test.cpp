// The process-wide log handler: line format, level, daily files, threads.
#include "app/shell/log_handler.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <unistd.h>

#include <cstdio>

#include <thread>
#include <vector>

#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/non_files.h"
#include "testing/temp_folders.h"

namespace {

// The groups are the time with milliseconds, the level letter, the source file, its line number
// and the message.
const QRegularExpression kLine(
    R"(^\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}) ([DIWCF])\] (.*):(\d+) - (.*)$)");

// The time that fixedClock returns. A test moves the handler's clock by assigning it between two
// messages.
QDateTime s_now;
QDateTime fixedClock() { return s_now; }

// Gives each test its own home folder. The handler, its clock and its level are process-wide, so
// TearDown resets all three for the next test.
class LogHandler : public ::testing::Test {
 protected:
  void TearDown() override {
    CLogHandler::Release();
    CLogHandler::SetClock(nullptr);
    CLogHandler::SetLogLevel(QtInfoMsg);
  }
  void start(QtMsgType level) {
    CLogHandler::SetLogLevel(level);
    CLogHandler::Initialize();
  }
  QString todayFile() const {
    return folders.homeFile("Log/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
  }
  // Returns the lines without their newlines, or an empty list if the file cannot be opened. Text
  // ending in a newline splits into one extra empty item, which is removed: "a\nb\n" gives two
  // lines. The check is an EXPECT because a fatal assertion cannot be used in a function that
  // returns a value.
  static QStringList lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    EXPECT_TRUE(all.isEmpty() || all.endsWith('\n')) << "last line whole";
    QStringList list = QString::fromUtf8(all).split('\n');
    list.removeLast();
    return list;
  }

  orvex::testing::TempFolders folders;
};

}  // namespace

TEST_F(LogHandler, InfoAppendsOneLineInTheFixedFormat) {
  QDir(folders.home()).mkdir("Log");
  {
    // A line already in the day's file has to survive, which shows that the handler appends and
    // does not truncate.
    QFile old(todayFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier line\n");
  }
  start(QtInfoMsg);
  // One millisecond of slack on either side, because the stamp in the file is cut to whole
  // milliseconds.
  const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
  qInfo("x");
  qInfo() << "count" << 3 << QStringLiteral("程序启动");
  // A context without a source file or line is written as "unknown:0".
  CLogHandler::messageHandler(QtInfoMsg, QMessageLogContext(), "no context");
  const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

  const QStringList got = lines(todayFile());
  ASSERT_EQ(got.size(), 4) << got.join('|').toStdString();
  EXPECT_EQ(got[0], "earlier line");
  const QRegularExpressionMatch first = kLine.match(got[1]);
  ASSERT_TRUE(first.hasMatch()) << got[1].toStdString();
  const QDateTime stamp = QDateTime::fromString(first.captured(1), "yyyy-MM-dd hh:mm:ss.zzz");
  EXPECT_TRUE(stamp >= before && stamp <= after) << first.captured(1).toStdString();
  EXPECT_EQ(first.captured(2), "I");
  EXPECT_EQ(first.captured(5), "x");
  // Qt's debug stream: blanks between items, strings quoted; UTF-8 on disk.
  EXPECT_TRUE(got[2].endsWith(QStringLiteral(" - count 3 \"程序启动\""))) << got[2].toStdString();
  EXPECT_TRUE(got[3].endsWith("I] unknown:0 - no context")) << got[3].toStdString();
}

TEST_F(LogHandler, LevelLetsTheLevelAndEverythingMoreSevereThrough) {
  struct Case {
    QtMsgType level;
    QString letters;  // of debug, info, warning, critical, fatal written
  };
  // Listed by severity, which is not the order of Qt's enum values: QtInfoMsg is numerically the
  // highest, above QtFatalMsg. A plain numeric comparison in the handler would fail these cases.
  const Case cases[] = {{QtDebugMsg, "DIWCF"}, {QtInfoMsg, "IWCF"}, {QtWarningMsg, "WCF"},
                        {QtCriticalMsg, "CF"}, {QtFatalMsg, "F"}};
  const QtMsgType types[] = {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg, QtFatalMsg};
  for (const Case& c : cases) {
    // Starts every case without the lines of the one before, since the handler appends.
    QFile::remove(todayFile());
    start(c.level);
    // Through Qt where it returns; fatal would abort, so it goes straight in.
    qDebug("m");
    qInfo("m");
    qWarning("load wtdll failed: m");
    qCritical("m");
    CLogHandler::messageHandler(types[4], QMessageLogContext(), "m");
    CLogHandler::Release();
    // One letter per written line, in the order sent: at the warning level the five messages leave
    // "WCF".
    QString letters;
    for (const QString& line : lines(todayFile())) {
      const QRegularExpressionMatch m = kLine.match(line);
      ASSERT_TRUE(m.hasMatch()) << line.toStdString();
      letters += m.captured(2);
    }
    EXPECT_EQ(letters, c.letters) << "level " << c.level;
  }
}

TEST_F(LogHandler, MessagesOnBothSidesOfMidnightLandInTwoFiles) {
  start(QtInfoMsg);
  // The clock is replaced after the start, so the file has to be chosen by the time of each
  // message and not by the day on which the handler was initialised.
  CLogHandler::SetClock(&fixedClock);
  // The last millisecond of 31 May. The next message is stamped one millisecond later, in June.
  s_now = QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59, 999));
  qInfo("before midnight");
  s_now = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
  qInfo("after midnight");
  const QStringList may = lines(folders.homeFile("Log/2024-05-31.log"));
  const QStringList june = lines(folders.homeFile("Log/2024-06-01.log"));
  ASSERT_EQ(may.size(), 1);
  ASSERT_EQ(june.size(), 1);
  EXPECT_TRUE(may[0].endsWith(" - before midnight"));
  EXPECT_TRUE(june[0].endsWith(" - after midnight"));
}

TEST_F(LogHandler, FourThreadsLeaveEveryLineWhole) {
  start(QtInfoMsg);
  constexpr int kThreads = 4;
  constexpr int kLines = 10000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) qInfo("thread %d line %d of a longer text", t, i);
    });
  // All writers have finished before the file is read, so the total must be exactly 40000 lines.
  for (auto& thread : threads) thread.join();

  const QStringList got = lines(todayFile());
  ASSERT_EQ(got.size(), kThreads * kLines);
  const QRegularExpression body(R"(^thread (\d) line (\d+) of a longer text$)");
  // The line number expected next from each thread. Lines of different threads may mix, but within
  // one thread they have to count up from 0 without a gap.
  int next[kThreads] = {};
  for (const QString& line : got) {
    // The outer pattern strips the time, level and source, and the inner one then checks the whole
    // message. Two lines run together would fail to match.
    const QRegularExpressionMatch m = body.match(kLine.match(line).captured(5));
    ASSERT_TRUE(m.hasMatch()) << line.toStdString();
    const int t = m.captured(1).toInt();
    // The pattern admits any digit, so the bound is checked before t is used as an index.
    ASSERT_LT(t, kThreads);
    // Each thread's lines arrive whole and in its own order.
    ASSERT_EQ(m.captured(2).toInt(), next[t]++) << line.toStdString();
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines);
}

TEST_F(LogHandler, LoggingFromInsideTheHandlerDoesNotLockItsThreadOut) {
  start(QtInfoMsg);
  // Ends the recursion after one level. It is static so that the clock, a lambda without captures,
  // can use it.
  static bool nested = false;
  CLogHandler::SetClock([] {
    if (!nested) {
      nested = true;
      // (Qt sends a qInfo from inside a handler to stderr; code reached
      // from the handler may still call it directly.)
      CLogHandler::messageHandler(QtInfoMsg, QMessageLogContext(), "from inside");
    }
    return QDateTime::currentDateTime();
  });
  // Writing this message asks for the time, which sends the nested message through the handler
  // first. The nested call asks for the time again, finds the flag set and completes, so "from
  // inside" lands ahead of "outside". A plain lock held around the clock call would hang here.
  qInfo("outside");
  const QStringList got = lines(todayFile());
  ASSERT_EQ(got.size(), 2);
  EXPECT_TRUE(got[0].endsWith(" - from inside"));
  EXPECT_TRUE(got[1].endsWith(" - outside"));
}

// What reaches the standard error (file descriptor 2) while it lives.
class StandardErrorCapture {
 public:
  StandardErrorCapture() : saved_(::dup(2)) {
    file_.open();
    // Text buffered earlier is flushed to the real standard error before the descriptor is
    // redirected.
    std::fflush(stderr);
    ::dup2(file_.handle(), 2);
  }
  ~StandardErrorCapture() { restore(); }
  // Ends the capture and then reads the temporary file by name, so nothing written later is
  // included.
  QString text() {
    restore();
    QFile read(file_.fileName());
    return read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString();
  }

 private:
  // Puts the saved descriptor back once. The value -1 marks that as done, so the destructor does
  // nothing after text() was called. The flush comes first, while descriptor 2 still leads to the
  // temporary file, so that buffered output is not lost from it.
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  QTemporaryFile file_;
  int saved_;
};

TEST_F(LogHandler, WithoutAFolderForTheLogMessagesGoToTheStandardError) {
  start(QtInfoMsg);
  EXPECT_TRUE(QFileInfo(folders.homeFile("Log")).isDir());
  CLogHandler::Release();

  // Becomes the home folder for the second start. A plain file named Log in it keeps a folder of
  // that name from being made.
  orvex::testing::TempFolders blocked;
  {
    QFile file(blocked.homeFile("Log"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
  }
  QString said;
  {
    // In place before the start, so that the complaint about the folder is caught too. The block
    // ends before the checks, whose own output then goes to the real standard error.
    StandardErrorCapture capture;
    start(QtInfoMsg);
    qInfo("first line");
    qWarning("second line");
    said = capture.text();
  }
  EXPECT_TRUE(said.contains("log folder " + blocked.homeFile("Log") + " cannot be made")) << qPrintable(said);
  EXPECT_TRUE(said.contains(QRegularExpression(R"(I\] .*:\d+ - first line\n)"))) << qPrintable(said);
  EXPECT_TRUE(said.contains(QRegularExpression(R"(W\] .*:\d+ - second line\n)"))) << qPrintable(said);
  // The failed start must neither add anything to the home folder nor touch the file in the way.
  EXPECT_EQ(QDir(blocked.home()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            QStringList({"Log"}));
  QFile file(blocked.homeFile("Log"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "not a folder");
}

TEST_F(LogHandler, AReadOnlyHomeSendsTheLogToTheStandardError) {
  QString said;
  {
    // Declared before the capture, so the standard error is restored first and the folder is
    // unlocked after it.
    orvex::testing::ReadOnlyFolder locked(folders.home());
    StandardErrorCapture capture;
    start(QtInfoMsg);
    qInfo("nowhere else");
    said = capture.text();
  }
  EXPECT_TRUE(said.contains("cannot be made")) << qPrintable(said);
  EXPECT_TRUE(said.contains(" - nowhere else\n")) << qPrintable(said);
  EXPECT_FALSE(QFileInfo::exists(folders.homeFile("Log")));
}

// Opening a pipe at the day's file would hold every thread that logs.
TEST_F(LogHandler, SomethingNotAFileAtTheDayFileIsSetAside) {
  for (const orvex::testing::NonFile kind : orvex::testing::nonFileCases()) {
    SCOPED_TRACE(orvex::testing::nonFileName(kind));
    // A new home for each kind, so the count of files set aside at the end covers this kind alone.
    orvex::testing::TempFolders own;
    const QString day = own.homeFile("Log/" + QDate::currentDate().toString("yyyy-MM-dd") + ".log");
    orvex::testing::makeNonFile(day, kind);
    start(QtInfoMsg);
    qInfo("after it");
    CLogHandler::Release();
    const QStringList got = lines(day);
    ASSERT_EQ(got.size(), 2);
    // The new file opens with a line saying what was found in its place, and the message that
    // followed is kept as well.
    EXPECT_TRUE(got[0].contains(" - log file " + day + " was a")) << qPrintable(got[0]);
    EXPECT_TRUE(got[1].endsWith(" - after it"));
    EXPECT_EQ(orvex::testing::keptAside(own.homeFile("Log"), QFileInfo(day).fileName()).size(), 1);
  }
}

TEST_F(LogHandler, ReleasePutsBackTheHandlerInForceBefore) {
  // Installed before the log handler, so it is the one that Release has to bring back.
  orvex::testing::LogCapture capture;
  start(QtInfoMsg);
  qInfo("to the file");
  EXPECT_FALSE(capture.contains("to the file"));
  CLogHandler::Release();
  qInfo("after release");
  EXPECT_TRUE(capture.contains("after release"));
  const QStringList got = lines(todayFile());
  // The message sent after Release reached the capture and must not appear in the file.
  ASSERT_EQ(got.size(), 1);
  EXPECT_TRUE(got[0].endsWith(" - to the file"));
}
