// The client log: its day file, logger names across midnight, line layout,
// levels, and the GBK conversion against iconv.
#include "marketdata/client/tests/client_fixture.h"

#include "testing/iconv_reference.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quorin_test {
namespace {

using orvex::testing::readFile;

// Tests the log by moving a shared clock offset where a real midnight would be needed, then
// reading the day files back. A test writes through the current logger, drops any logger pointer
// it holds, calls Logger::Release and only then opens the files, so nothing is still being
// written. The conversion test at the end needs neither clock nor folders and runs without the
// fixture.
class LoggerTest : public ClientTest {
 protected:
  // The day file for the settings' clock moved `days` forward.
  QString dayFile(int days, const QString& home = QString()) const {
    // Counts from the real date and ignores the moved clock, so dayFile(0) names the first day's
    // file whatever offset is set.
    const QString date = QDate::currentDate().addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    return QDir(home.isEmpty() ? folders.home() : home).filePath(QStringLiteral("Log/quorin-%1.log").arg(date));
  }
  // Sets the offset and does not add to it: 1 gives 86400 seconds, 2 gives 172800, and a call with
  // 1 after one with 2 turns the clock back a day.
  void moveClockDays(int days) { clockOffsetSeconds() = days * 86400LL; }
  // Asks for the logger on every call because a new day brings a new logger object. The text is
  // passed as an argument, so braces in it are not read as a format.
  static void line(const char* text) { Logger::GetInstance()->GetLogger()->info("{}", text); }
};

TEST_F(LoggerTest, FirstUseOpensTheDaysFileWithTheFirstLoggerAndTheLineLayout) {
  // Nothing may have been logged before this point, since the test shows that the folder appears
  // with the first use and not earlier.
  ASSERT_FALSE(QFileInfo::exists(folders.homeFile(QStringLiteral("Log"))));
  auto log = Logger::GetInstance()->GetLogger();
  EXPECT_EQ(log->name(), "spdlog1");
  EXPECT_EQ(spdlog::get("spdlog1"), log);
  log->info("first line {}", 1);
  log->warn("second line");
  // A pointer kept here would hold the logger alive past Release, while the test reads its file.
  log.reset();
  Logger::Release();

  const QList<QByteArray> lines = readFile(dayFile(0)).split('\n');
  ASSERT_GE(lines.size(), 2);
  // The level is padded to five characters and never cut: "info" gets one leading space, "warning"
  // keeps all seven letters.
  const QRegularExpression info(
      QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[thread \d+\] \[ info\] first line 1$)"));
  const QRegularExpression warn(
      QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[thread \d+\] \[warning\] second line$)"));
  EXPECT_TRUE(info.match(QString::fromUtf8(lines[0])).hasMatch()) << lines[0].constData();
  EXPECT_TRUE(warn.match(QString::fromUtf8(lines[1])).hasMatch()) << lines[1].constData();
  // The line's own time is the day of the file.
  EXPECT_TRUE(lines[0].startsWith("[" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8()));
}

TEST_F(LoggerTest, EachNewDayOpensItsFileUnderTheNextLoggerAndAClockGoingBackStays) {
  line("day zero");
  EXPECT_EQ(Logger::GetInstance()->GetLogger()->name(), "spdlog1");

  moveClockDays(1);
  line("day one");
  EXPECT_EQ(Logger::GetInstance()->GetLogger()->name(), "spdlog2");
  // spdlog keeps loggers in one registry and refuses a name already in use, so each day takes the
  // next number and gives the old name back.
  EXPECT_EQ(spdlog::get("spdlog1"), nullptr) << "the previous day's name is dropped";
  EXPECT_NE(spdlog::get("spdlog2"), nullptr);

  moveClockDays(2);
  line("day two");
  EXPECT_EQ(Logger::GetInstance()->GetLogger()->name(), "spdlog3");

  moveClockDays(1);  // the clock goes back: the file stays
  line("back to day one");
  EXPECT_EQ(Logger::GetInstance()->GetLogger()->name(), "spdlog3");
  Logger::Release();

  EXPECT_TRUE(readFile(dayFile(0)).contains("day zero"));
  EXPECT_FALSE(readFile(dayFile(0)).contains("day one"));
  // The bracket ties the text to the start of the message. Without it, "back to day one" would
  // match as well if the log had returned to this file.
  EXPECT_TRUE(readFile(dayFile(1)).contains("] day one"));
  const QByteArray two = readFile(dayFile(2));
  EXPECT_TRUE(two.contains("day two"));
  EXPECT_TRUE(two.contains("back to day one"));
}

TEST_F(LoggerTest, LevelsFilterLinesAndTheChosenLevelOutlivesMidnight) {
  Logger::GetInstance()->SetLogLevel(4);
  auto log = Logger::GetInstance()->GetLogger();
  log->info("info at four");
  log->error("error at four");
  // The level was set only once, on the first day's logger. The second day's logger must take it
  // over: info is dropped and critical passes.
  moveClockDays(1);
  Logger::GetInstance()->GetLogger()->info("info next day");
  Logger::GetInstance()->GetLogger()->critical("critical next day");
  // spdlog filters twice, in the logger and again in the sink. Level 0 opens the logger to trace,
  // but the file's sink has a limit of its own.
  Logger::GetInstance()->SetLogLevel(0);
  Logger::GetInstance()->GetLogger()->trace("trace at zero");
  Logger::GetInstance()->GetLogger()->debug("debug at zero");
  log.reset();
  Logger::Release();

  const QByteArray first = readFile(dayFile(0));
  EXPECT_FALSE(first.contains("info at four"));
  EXPECT_TRUE(first.contains("[error] error at four"));
  const QByteArray second = readFile(dayFile(1));
  EXPECT_FALSE(second.contains("info next day"));
  EXPECT_TRUE(second.contains("critical next day"));
  EXPECT_FALSE(second.contains("trace at zero")) << "the file takes debug and up only";
  EXPECT_TRUE(second.contains("[debug] debug at zero"));
}

TEST_F(LoggerTest, ReleaseStartsANewInstanceWithTheFirstNameAgain) {
  line("before");
  moveClockDays(1);
  line("moved");
  EXPECT_EQ(Logger::GetInstance()->GetLogger()->name(), "spdlog2");
  Logger::Release();
  EXPECT_EQ(spdlog::get("spdlog2"), nullptr);
  // Release starts the numbering again but leaves the clock alone. It is still a day ahead, so the
  // new spdlog1 writes to the file of day one.
  EXPECT_EQ(Logger::GetInstance()->GetLogger()->name(), "spdlog1");
  line("after release");
  Logger::Release();
  EXPECT_TRUE(readFile(dayFile(1)).contains("after release"));
}

// The home folder's name is UTF-8 and so is the file name: a Chinese home
// keeps its log.
TEST_F(LoggerTest, AHomeWithChineseCharactersKeepsItsLog) {
  const QString home = folders.homeFile(QStringLiteral("用户 数据"));
  // Must be set before the first line is logged, because the path is fixed when the file is
  // opened.
  qputenv("ORVEX_HOME", home.toUtf8());
  line("中文目录");
  Logger::Release();
  EXPECT_TRUE(readFile(dayFile(0, home)).contains("中文目录"));
}

TEST_F(LoggerTest, AFileThatCannotBeOpenedLeavesALineOnStandardOutputOnly) {
  // A plain file takes the name of the folder, so no day file can be created below it. Its content
  // is compared at the end to show that the logger did not overwrite it.
  orvex::testing::writeFile(folders.homeFile(QStringLiteral("Log")), "a file where the folder should be");
  ::testing::internal::CaptureStdout();
  line("goes nowhere");
  Logger::Release();
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("src/logger:"), std::string::npos) << out;
  EXPECT_NE(out.find(" error: "), std::string::npos) << out;
  EXPECT_EQ(readFile(folders.homeFile(QStringLiteral("Log"))), "a file where the folder should be");
}

TEST(Utf8ToGbk, MatchesIconvAndDropsWhatGbkLacks) {
  const std::string chinese = "中文";
  // Fixed bytes come first, two for each character, so that the converter and the iconv reference
  // cannot both be wrong in the same way unnoticed.
  EXPECT_EQ(QByteArray::fromStdString(UTF8toGBK(chinese)), QByteArray("\xD6\xD0\xCE\xC4"));
  EXPECT_EQ(QByteArray::fromStdString(UTF8toGBK(chinese)),
            orvex::testing::iconvBytes(QByteArray::fromStdString(chinese), "UTF-8", "GBK"));
  const std::string mixed = "行情 quotes 600000，涨停";
  EXPECT_EQ(QByteArray::fromStdString(UTF8toGBK(mixed)),
            orvex::testing::iconvBytes(QByteArray::fromStdString(mixed), "UTF-8", "GBK"));
  EXPECT_EQ(UTF8toGBK("plain ASCII 123"), "plain ASCII 123");
  // The four bytes of the emoji vanish together and leave no replacement character. The literal is
  // split because "b" is a hexadecimal digit and would be taken into the \x80 escape.
  EXPECT_EQ(UTF8toGBK("a\xF0\x9F\x98\x80" "b"), "ab") << "an emoji has no GBK form";
  EXPECT_EQ(UTF8toGBK(""), "");
}

}  // namespace
}  // namespace quorin_test
