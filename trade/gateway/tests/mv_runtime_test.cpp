/*
 * Exercises the INI reader, the bit, clock, random, sleep and lock helpers, the log writer and the
 * working directory calls. Tests that touch files create a WorkDir first, because they use
 * relative paths such as k.ini or rts/mvlog. Tests whose results depend on the time replace the
 * clock in the shared gatewaySettings() before calling the code, so dates and log file names can
 * be compared with fixed texts. Expected values are written out as literals, which makes the
 * return codes and text formats here part of the contract.
 */
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_runtime.h"

#include "trade/gateway/tests/work_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zocomm {
namespace {

void writeFile(const std::string& path, const std::string& text) {
  // The temporary stream is destroyed at the end of this statement, so the text is flushed and
  // closed before the code under test opens the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // A missing file and an empty one both end up as "", so a comparison with expected text fails
  // instead of crashing.
  s << in.rdbuf();
  return s.str();
}

// Builds a time from local calendar fields, so formatting it back as local time gives the same
// digits in whatever zone the test runs. tm counts years from 1900 and months from 0: 2025, 1, 7
// is stored as 125, 0, 7. The -1 lets mktime work out daylight saving itself.
time_t localTime(int year, int month, int day, int hour, int minute, int second) {
  struct tm parts {};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_isdst = -1;
  return mktime(&parts);
}

TEST(IniReader, GetLineCutsCommentsTabsAndLongLines) {
  testref::WorkDir dir;
  writeFile("l.txt", "a\tb;rest\nabcdefgh\n#all comment\nlast");
  FILE* f = fopen("l.txt", "r");
  ASSERT_TRUE(f);
  // Six bytes hold five characters and the terminator. "abcdefgh" therefore comes back as "abcde",
  // and the next call returns the comment line as length 0, which shows that "fgh" was dropped and
  // not delivered as a line of its own.
  char buffer[6];
  EXPECT_EQ(GetLine(buffer, sizeof buffer, f), 3);
  EXPECT_STREQ(buffer, "a b");
  EXPECT_EQ(GetLine(buffer, sizeof buffer, f), 5);
  EXPECT_STREQ(buffer, "abcde");
  EXPECT_EQ(GetLine(buffer, sizeof buffer, f), 0);
  EXPECT_EQ(GetLine(buffer, sizeof buffer, f), 4);
  EXPECT_STREQ(buffer, "last");
  EXPECT_EQ(GetLine(buffer, 1, f), 0);
  EXPECT_STREQ(buffer, "");
  fclose(f);
}

TEST(IniReader, KeysSectionsAndTypes) {
  testref::WorkDir dir;
  writeFile("k.ini",
            "top = t\n"
            "[ 0 ]\n"
            "file_name=x\n"
            "k = v ; note\n"
            "file = right\n"
            "[01]\n"
            "short = 70000\n"
            "huge = 99999999999999999999\n"
            "int = -42\n"
            "float = 1.5\n"
            "double = 2.25\n"
            "[after]\n"
            "k = other\n");
  char text[512];
  EXPECT_EQ(GetKeyValue("k.ini", "0", "k", "c", text), 0);
  EXPECT_STREQ(text, "v");
  // file_name stands before file in the section, so a reader that compared just the first letters
  // of a key would stop at the wrong line.
  EXPECT_EQ(GetKeyValue("k.ini", "0", "file", "c", text), 0);
  EXPECT_STREQ(text, "right");
  EXPECT_EQ(GetKeyValue("k.ini", nullptr, "top", "c", text), 0);
  EXPECT_STREQ(text, "t");
  EXPECT_EQ(GetKeyValue("k.ini", nullptr, "k", "c", text), -1);  // stops at the first header
  // With a last argument of 0 the call still succeeds, but the text comes back empty instead of
  // "v".
  EXPECT_EQ(mv2018_ini_get_key_value("k.ini", "0", "k", "c", text, 0), 0);
  EXPECT_STREQ(text, "");

  // [01] is not the section 0; ask for it by its own name.
  int16_t s = 0;
  EXPECT_EQ(GetKeyValue("k.ini", "01", "short", "s", &s), 0);
  // A value too wide for 16 bits wraps: 70000 - 65536 = 4464.
  EXPECT_EQ(s, 4464);
  // Twenty nines do not fit 64 bits either. This is an error, not a wrap, and the target keeps its
  // earlier 4464.
  EXPECT_EQ(GetKeyValue("k.ini", "01", "huge", "s", &s), -1);
  EXPECT_EQ(s, 4464);
  int32_t i = 0;
  EXPECT_EQ(GetKeyValue("k.ini", "01", "int", "i", &i), 0);
  EXPECT_EQ(i, -42);
  float f = 0;
  EXPECT_EQ(GetKeyValue("k.ini", "01", "float", "f", &f), 0);
  EXPECT_FLOAT_EQ(f, 1.5f);
  double d = 0;
  EXPECT_EQ(GetKeyValue("k.ini", "01", "double", "d", &d), 0);
  EXPECT_DOUBLE_EQ(d, 2.25);
  // The key exists, so the failure comes from the unknown type letter x.
  EXPECT_EQ(GetKeyValue("k.ini", "01", "int", "x", &i), -1);
  EXPECT_EQ(GetKeyValue("k.ini", "01", "missing", "c", text), -1);
  EXPECT_EQ(GetKeyValue("k.ini", "nope", "k", "c", text), -1);
  EXPECT_EQ(GetKeyValue("missing.ini", "0", "k", "c", text), -1);
}

TEST(IniReader, SectionHeaderMatching) {
  testref::WorkDir dir;
  writeFile("s.ini", "[01]\n[ 0 ]\nk=v\n");
  FILE* f = fopen("s.ini", "r");
  ASSERT_TRUE(f);
  // Blanks inside the brackets are ignored, but [01] does not match "0". The stream is left just
  // behind the header, so the next GetLine reads the section's first entry.
  EXPECT_EQ(FindSection("0", f), 0);
  char line[16];
  GetLine(line, sizeof line, f);
  EXPECT_STREQ(line, "k=v");
  EXPECT_EQ(FindSection("1", f), -1);
  EXPECT_EQ(FindSection("", f), -1);
  fclose(f);
}

TEST(IniReader, Trimming) {
  char a[] = " \t x y \r ";
  EXPECT_STREQ(TrimSpace(a), "x y");
  char b[] = "   ";
  EXPECT_STREQ(TrimRightSpace(b), "");
  char c[] = "\tz";
  EXPECT_STREQ(FirstChar(c), "z");
}

TEST(Runtime, Bits) {
  // Bits are counted from 0 at the low end and both bounds are included: bits 7 to 4 of 0xABCD are
  // the digit C.
  EXPECT_EQ(mv2018_get_int_bit_i_j(0xABCD, 7, 4), 0xCu);
  EXPECT_EQ(mv2018_get_int_bit_i_j(0xABCD, 31, 0), 0xABCDu);
  // A high bound below the low one, or a bound above 31, is answered with all ones.
  EXPECT_EQ(mv2018_get_int_bit_i_j(0xABCD, 3, 4), 0xFFFFFFFFu);
  EXPECT_EQ(mv2018_get_int_bit_i_j(0xABCD, 32, 4), 0xFFFFFFFFu);
  EXPECT_EQ(mv2018_set_int_bit_i_j(0xFFFFFFFF, 7, 4, 0x20), 0xFFFFFF9Fu | 0x20);
  EXPECT_EQ(mv2018_int_bit_n(0x8, 3), 1u);
  EXPECT_EQ(mv2018_int_bit_n(0x8, 32), 255u);
  uint32_t v = 0;
  EXPECT_EQ(mv2018_set_int_bit_n(&v, 31, 1), 0);
  EXPECT_EQ(v, 0x80000000u);
  EXPECT_EQ(set_int_bit_n(&v, 31, 0), 0);
  EXPECT_EQ(v, 0x80000000u);  // a 0 changes nothing
  EXPECT_EQ(mv2018_set_int_bit_n(&v, 3, 2), -1);
  EXPECT_EQ(mv2018_set_int_bit_n(&v, 32, 1), -1);
}

TEST(Runtime, PackedClockValue) {
  struct tm tuesday {};
  tuesday.tm_wday = 2;
  tuesday.tm_hour = 14;
  tuesday.tm_min = 5;
  tuesday.tm_sec = 7;
  // The digits read 44 15 17 123: minute 5 and second 7 appear with 10 added, so they keep two
  // digits, and the last three are the 123 passed in. The Sunday fallback below lowers the leading
  // 44 to 24.
  EXPECT_EQ(mv2018_pack_clock(tuesday, 123), 441517123u);
  tuesday.tm_wday = 9;  // out of range counts as Sunday
  EXPECT_EQ(mv2018_pack_clock(tuesday, 0), 241517000u);
}

TEST(Runtime, DateTexts) {
  testref::WorkDir dir;
  // Every field but the year has one digit, so a missing leading zero would show. This day is a
  // Tuesday, hence weekday 2.
  gatewaySettings().clock = [] { return localTime(2025, 1, 7, 9, 3, 4); };
  char text[32];
  CurDate(text);
  EXPECT_STREQ(text, "20250107");
  CurTime(text);
  EXPECT_STREQ(text, "09:03:04");
  CDate(text);
  EXPECT_STREQ(text, "2025-01-07");
  DateTime(text);
  EXPECT_STREQ(text, "20250107 09:03:04");
  EXPECT_EQ(now_wday(), 2);
}

TEST(Runtime, RandomBytesKeepShortTailsNonZero) {
  EXPECT_EQ(mv2018_rand_bytes(nullptr, 4), -1);
  for (int length : {1, 3, 7, 33}) {
    std::string buffer(static_cast<size_t>(length), '\0');
    // One zero byte in 256 would be normal for random data. The four lengths give 8 tail bytes a
    // round, 400 in all, so a generator that let zeros through would fail about four runs in five.
    for (int round = 0; round < 50; ++round) {
      ASSERT_EQ(mv2018_rand_bytes(reinterpret_cast<unsigned char*>(&buffer[0]), length), 0);
      // The tail is what remains after whole groups of four: 3 bytes of 7, 1 byte of 33, and the
      // entire buffer when it is shorter than four. Zeros elsewhere are allowed.
      int tail = length < 4 ? length : length % 4;
      for (int i = length - tail; i < length; ++i) EXPECT_NE(buffer[static_cast<size_t>(i)], 0);
    }
  }
  for (int i = 0; i < 100; ++i) EXPECT_GE(mv2018_rand(), 0);
}

// The fractions are large, so that what a loaded machine adds to a sleep
// stays well below them.
TEST(Runtime, WholeSecondSleeps) {
  auto start = std::chrono::steady_clock::now();
  // Less than a second is cut to no sleep at all, and 1900000 below is cut to one second.
  s_sleep_us(999999);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  start = std::chrono::steady_clock::now();
  s_sleep_us(1900000);
  auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(1000));
  EXPECT_LT(elapsed, std::chrono::milliseconds(1800));
}

TEST(Runtime, Locks) {
  mv2018_mutex_t lock;
  EXPECT_EQ(mv2018_lock_init(&lock, "m"), 0);
  EXPECT_EQ(mv2018_lock_lock(&lock), 0);
  EXPECT_EQ(mv2018_lock_unlock(&lock), 0);
  EXPECT_EQ(mv2018_lock_free(&lock), 0);
  EXPECT_EQ(mv2018_lock_lock(nullptr), -1);
  EXPECT_EQ(mv2018_lock_init(nullptr, "m"), -1);
}

TEST(Log, FileNamesFollowTheMode) {
  testref::WorkDir dir;
  gatewaySettings().clock = [] { return localTime(2025, 1, 15, 10, 30, 0); };
  struct Case {
    int mode;
    const char* file;
  } cases[] = {{LOG_FILE_PER_MONTH, "rts/mvlog/202501.txt"},
               {LOG_FILE_PER_DAY, "rts/mvlog/20250115.txt"},
               {LOG_FILE_PER_HOUR, "rts/mvlog/2025011510.txt"},
               {LOG_FILE_PER_MINUTE, "rts/mvlog/202501151030.txt"},
               {9, "rts/mvlog/20250115.txt"}};
  for (const Case& c : cases) {
    int fd = init_log_file_handle(c.mode);
    ASSERT_GE(fd, 0) << c.mode;
    // The descriptor belongs to the caller, who has to close it.
    close(fd);
    struct stat info {};
    ASSERT_EQ(stat(c.file, &info), 0) << c.file;
    EXPECT_EQ(info.st_mode & 0777, 0600u) << c.file;
  }
}

TEST(Log, LinesCarryTimeModuleAndNumber) {
  testref::WorkDir dir;
  gatewaySettings().clock = [] { return localTime(2025, 3, 2, 8, 9, 10); };
  EXPECT_EQ(write_log("sm3", 77, "size:%d\n", 5), 0);
  EXPECT_EQ(write_log("conf", 8, "second\n"), 0);
  // The second call adds to the file instead of replacing it, and the line breaks come from the
  // callers' formats.
  EXPECT_EQ(readFile("rts/mvlog/20250302.txt"),
            "[2025-03-02 08:09:10] [file:sm3 line:77] size:5\n"
            "[2025-03-02 08:09:10] [file:conf line:8] second\n");
  std::string tooLong(4001, 'x');
  EXPECT_EQ(write_log("sm3", 1, "%s", tooLong.c_str()), -1);
  EXPECT_EQ(write_log_cmd("to stdout only %d\n", 1), 0);
}

TEST(Log, MissingFolderFails) {
  testref::WorkDir dir;
  // rmdir removes empty folders only, so this has to run before anything is logged. The log code
  // does not create the folder again.
  ASSERT_EQ(rmdir("rts/mvlog"), 0);
  EXPECT_EQ(init_log_file_handle(LOG_FILE_PER_DAY), -1);
  EXPECT_EQ(write_log("sm3", 1, "x\n"), -1);
}

TEST(WorkingDirectory, SetAndCheck) {
  testref::WorkDir dir;
  EXPECT_EQ(set_current_wk_dir(nullptr), -36);
  EXPECT_EQ(set_current_wk_dir(""), -36);
  EXPECT_EQ(set_current_wk_dir("no-such-folder"), -43);
  char path[256];
  EXPECT_EQ(get_current_wk_dir(path, sizeof path), 0);
  EXPECT_EQ(get_current_wk_dir(path, 1), -22);
  EXPECT_EQ(init_run_environment_path(), 0);
  EXPECT_EQ(set_current_wk_dir("rts"), 0);
  char inside[256];
  ASSERT_EQ(get_current_wk_dir(inside, sizeof inside), 0);
  // path was read before init_run_environment_path, so this also shows that the call left the
  // working directory where it was.
  EXPECT_EQ(std::string(inside), std::string(path) + "/rts");
}

}  // namespace
}  // namespace zocomm
