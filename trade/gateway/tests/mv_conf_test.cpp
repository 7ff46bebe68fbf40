#include "trade/gateway/mv_conf.h"

#include "trade/gateway/mv_conf_parser.h"
#include "trade/gateway/mv_info.h"
#include "trade/gateway/mv_ini_reader.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/tests/work_dir.h"
#include "testing/damaged_store.h"
#include "testing/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace zocomm {
namespace {

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string value(const char* file, const char* section, const char* key) {
  const char* v = MV_mvconf(file, section, key);
  return v ? v : "<null>";
}

class ConfCache : public ::testing::Test {
 protected:
  void SetUp() override { mvconfResetForTesting(); }
  void TearDown() override { mvconfResetForTesting(); }
  testref::WorkDir dir_;
};

TEST_F(ConfCache, ParsesEntriesAsDesigned) {
  std::string v1023(1023, 'v'), v1024(1024, 'w');
  writeFile("rts/conf/a.ini",
            "top=ignored\n"
            "[ Main ]\n"
            "k = v ; comment\n"
            "\tspaced\t=\t x y \n"
            "long=" + v1023 + "\n"
            "longer=" + v1024 + "\n"
            "noequals\n"
            "empty=\n"
            "  [indented] = skipped\n"
            "[]\n"
            "lost=after empty header\n"
            "[Second]\n"
            "k=2#hash comment\n"
            "last=no newline");
  EXPECT_EQ(MV_load_mvconf("rts/conf/a.ini"), 5);
  EXPECT_EQ(value("rts/conf/a.ini", "Main", "k"), "v");
  EXPECT_EQ(value("rts/conf/a.ini", "Main", "spaced"), "x y");
  EXPECT_EQ(value("rts/conf/a.ini", "Main", "long"), v1023);
  EXPECT_EQ(value("rts/conf/a.ini", "Main", "longer"), "<null>");
  EXPECT_EQ(value("rts/conf/a.ini", "Main", "empty"), "<null>");
  EXPECT_EQ(value("rts/conf/a.ini", "Main", "lost"), "<null>");
  EXPECT_EQ(value("rts/conf/a.ini", "Second", "k"), "2");
  EXPECT_EQ(value("rts/conf/a.ini", "Second", "last"), "no newline");
  EXPECT_EQ(value("rts/conf/a.ini", "main", "k"), "<null>");  // case-sensitive
}

TEST_F(ConfCache, ListFileLoadsUntilTheFirstGap) {
  writeFile(kMvConfListFile,
            "[0]\nfilename=rts/conf/zero.ini\n[1]\nfilename=rts/conf/one.ini\n"
            "[3]\nfilename=rts/conf/three.ini\n");
  writeFile("rts/conf/zero.ini", "[s]\nk=0\n");
  writeFile("rts/conf/one.ini", "[s]\nk=1\n");
  writeFile("rts/conf/three.ini", "[s]\nk=3\n");
  EXPECT_EQ(MV_load_allconf(), 0);
  EXPECT_EQ(value("rts/conf/zero.ini", "s", "k"), "0");
  EXPECT_EQ(value("rts/conf/one.ini", "s", "k"), "1");
  EXPECT_EQ(value("rts/conf/three.ini", "s", "k"), "<null>");
  // Filled once: a second call changes nothing.
  writeFile("rts/conf/zero.ini", "[s]\nk=changed\n");
  EXPECT_EQ(MV_load_allconf(), 0);
  EXPECT_EQ(value("rts/conf/zero.ini", "s", "k"), "0");
}

TEST_F(ConfCache, MissingOrEmptyListFileFails) {
  EXPECT_EQ(MV_load_allconf(), -1);
  writeFile(kMvConfListFile, "; nothing\n");
  mvconfResetForTesting();
  EXPECT_EQ(MV_load_allconf(), -1);
}

TEST_F(ConfCache, UnknownNamesTakeFileEntriesUntilTheTableIsFull) {
  writeFile("rts/conf/real.ini", "[s]\nk=v\n");
  for (int i = 0; i < kMvConfFiles; ++i) {
    std::string name = "never-" + std::to_string(i);
    EXPECT_EQ(MV_mvconf(name.c_str(), "s", "k"), nullptr);
  }
  EXPECT_EQ(find_mvconf_file_index("rts/conf/real.ini"), -1);
  EXPECT_EQ(MV_load_mvconf("rts/conf/real.ini"), -1);
}

TEST_F(ConfCache, NumbersAndReverseLookup) {
  writeFile("rts/conf/n.ini",
            "[n]\nletters=abc\nhuge=99999999999999999999\nwide=5000000000\nport=8080x\n"
            "[Line1]\nLine.0=10.0.0.1:8080\n[Line2]\nLine.0=10.0.0.2:8080\nOther.0=10.0.0.3\n");
  ASSERT_GT(MV_load_mvconf("rts/conf/n.ini"), 0);
  struct Case {
    const char* key;
    long value;
  } cases[] = {{"letters", 0}, {"huge", 0}, {"wide", 705032704}, {"port", 8080}, {"absent", 0}};
  for (const Case& c : cases) EXPECT_EQ(MV_mvconf_long("rts/conf/n.ini", "n", c.key), c.value) << c.key;
  std::string log;
  char stamp[16];
  time_t now = time(nullptr);
  strftime(stamp, sizeof stamp, "%Y%m%d", localtime(&now));
  std::ifstream in(std::string("rts/mvlog/") + stamp + ".txt");
  std::getline(in, log, '\0');
  EXPECT_NE(log.find("strtol error"), std::string::npos);

  const char* section = MV_mvconf_section("rts/conf/n.ini", "Line.", "10.0.0.2");
  ASSERT_NE(section, nullptr);
  EXPECT_STREQ(section, "Line2");
  EXPECT_EQ(MV_mvconf_section("rts/conf/n.ini", "Line.", "10.0.0.3"), nullptr);
  EXPECT_EQ(MV_mvconf_section("rts/conf/n.ini", "Line.", "10.0.0"), nullptr);
}

TEST_F(ConfCache, AddUsesTheSpareItemsOfTheFile) {
  writeFile("rts/conf/a.ini", "[s]\nk=v\n");
  writeFile("rts/conf/b.ini", "[s]\nk=b\n");
  ASSERT_EQ(MV_load_mvconf("rts/conf/a.ini"), 1);
  ASSERT_EQ(MV_load_mvconf("rts/conf/b.ini"), 1);
  int added = 0;
  while (MV_add_mvconf("rts/conf/a.ini", "extra", std::to_string(added).c_str(), "x") == 0) ++added;
  // The next file's first entry starts on the last item of this range.
  EXPECT_EQ(added, kMvConfSpare - 1);
  EXPECT_EQ(value("rts/conf/a.ini", "extra", "86"), "x");
  EXPECT_EQ(value("rts/conf/b.ini", "s", "k"), "b");
  EXPECT_EQ(value("rts/conf/a.ini", "s", "k"), "v");
}

TEST_F(ConfCache, ReloadUpdatesInPlaceAndKeepsRemovedEntries) {
  writeFile(kMvConfListFile, "[0]\nfilename=rts/conf/a.ini\n");
  writeFile("rts/conf/a.ini", "[s]\nk=old\ngone=still\n");
  ASSERT_EQ(MV_load_allconf(), 0);
  char* pointer = MV_mvconf("rts/conf/a.ini", "s", "k");
  writeFile("rts/conf/a.ini", "[s]\nk=new\nfresh=1\n");
  EXPECT_EQ(MV_reload_allconf(), 0);
  EXPECT_STREQ(pointer, "new");
  EXPECT_EQ(MV_mvconf("rts/conf/a.ini", "s", "k"), pointer);
  EXPECT_EQ(value("rts/conf/a.ini", "s", "fresh"), "1");
  EXPECT_EQ(value("rts/conf/a.ini", "s", "gone"), "still");
  EXPECT_EQ(MV_reload_mvconf("rts/conf/a.ini"), 2);
  EXPECT_EQ(MV_reload_mvconf("rts/conf/missing.ini"), -1);
}

TEST_F(ConfCache, ReadersNeverSeeAHalfWrittenValue) {
  writeFile(kMvConfListFile, "[0]\nfilename=rts/conf/a.ini\n");
  const std::string a(1000, 'a'), b(600, 'b');
  writeFile("rts/conf/a.ini", "[s]\nk=" + a + "\n");
  ASSERT_EQ(MV_load_allconf(), 0);
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0}, reads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t)
    readers.emplace_back([&] {
      char out[1024];
      while (!stop) {
        if (MV_mvconf_copy("rts/conf/a.ini", "s", "k", out, sizeof out) != 0 ||
            (out != a && out != b))
          ++torn;
        ++reads;
      }
    });
  for (int i = 0; i < 200; ++i) {
    writeFile("rts/conf/a.ini", "[s]\nk=" + (i % 2 ? a : b) + "\n");
    ASSERT_EQ(MV_reload_allconf(), 0);
  }
  stop = true;
  for (std::thread& t : readers) t.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(torn.load(), 0);
}

TEST(InfoFiles, WriteAppendsLinesAndReadStopsShort) {
  testref::WorkDir dir;
  EXPECT_EQ(MV_W_Info("info.txt", "0123456789"), 0);
  EXPECT_EQ(MV_W_Info("info.txt", ""), 0);
  EXPECT_EQ(MV_W_Info("info.txt", "abcdefghi"), 0);
  char buffer[64];
  EXPECT_EQ(MV_R_Info("info.txt", buffer, sizeof buffer), 21);
  EXPECT_STREQ(buffer, "0123456789\nabcdefghi\n");
  EXPECT_EQ(MV_R_Info("info.txt", buffer, 10), 8);
  EXPECT_STREQ(buffer, "01234567");
  EXPECT_EQ(MV_R_Info("missing.txt", buffer, 10), -1);
  EXPECT_EQ(MV_W_Info("no/such/dir/x", "t"), -1);
}

// Every reader of the gateway's files, given a folder or a file it may not
// read where a file should be: an error at once, never a loop that waits
// for an end of file that a failed read never reaches.
struct OddFile {
  const char* name;
  int (*read)(const char* path);
};

int readKey(const char* path) {
  char text[512] = {};
  return GetKeyValue(path, "Main", "UnitID", "c", text);
}
int loadIntoCache(const char* path) { return MV_load_mvconf(path) < 0 ? -1 : 0; }
int reloadIntoCache(const char* path) { return MV_reload_mvconf(path) < 0 ? -1 : 0; }
int readInfo(const char* path) {
  char text[64] = {};
  return MV_R_Info(path, text, sizeof text) < 0 ? -1 : 0;
}
int digestFile(const char* path) {
  unsigned char digest[32];
  return mv2018_sm3_file_fopen(path, digest) != 0 ? -1 : 0;
}

class GatewayReaders : public ::testing::TestWithParam<OddFile> {
 protected:
  void SetUp() override { mvconfResetForTesting(); }
  void TearDown() override { mvconfResetForTesting(); }
  // The reader's result in a child process; -2 when it did not end.
  int resultFor(const std::string& path) {
    const int result = orvex::testing::resultWithin(orvex::testing::kEventMs, [&] { return GetParam().read(path.c_str()) < 0 ? 1 : 0; });
    return result < 0 ? -2 : -result;
  }
  testref::WorkDir dir_;
};

TEST_P(GatewayReaders, AFolderIsAnErrorAtOnce) {
  ASSERT_TRUE(QDir().mkpath("rts/conf/mv_local.ini"));
  EXPECT_EQ(resultFor("rts/conf/mv_local.ini"), -1);
}

TEST_P(GatewayReaders, AnUnreadableFileIsAnErrorAtOnce) {
  writeFile("rts/conf/mv_local.ini", "[Main]\nUnitID=KRVOPC\n");
  orvex::testing::UnreadableFile locked(QStringLiteral("rts/conf/mv_local.ini"));
  EXPECT_EQ(resultFor("rts/conf/mv_local.ini"), -1);
}

INSTANTIATE_TEST_SUITE_P(Readers, GatewayReaders,
                         ::testing::Values(OddFile{"Key", readKey}, OddFile{"Load", loadIntoCache},
                                           OddFile{"Reload", reloadIntoCache}, OddFile{"Info", readInfo},
                                           OddFile{"Digest", digestFile}),
                         [](const ::testing::TestParamInfo<OddFile>& info) { return std::string(info.param.name); });

// A read that fails half-way (here at once: the stream is a folder's)
// ends the line loops with an error instead of spinning.
TEST(GatewayReadErrors, LineLoopsStopAtAFailedRead) {
  testref::WorkDir dir;
  ASSERT_TRUE(QDir().mkpath("folder"));
  const auto failing = [] { return fopen("folder", "r"); };
  EXPECT_EQ(orvex::testing::resultWithin(orvex::testing::kEventMs, [&] {
              FILE* f = failing();
              return f && FindSection("Main", f) == -1 ? 0 : 1;
            }),
            0);
  EXPECT_EQ(orvex::testing::resultWithin(orvex::testing::kEventMs, [&] {
              FILE* f = failing();
              return f && !parseConfFile(f, [](const char*, const char*, const char*) {
                return ConfParseAction::Continue;
              })
                         ? 0
                         : 1;
            }),
            0);
}

}  // namespace
}  // namespace zocomm
