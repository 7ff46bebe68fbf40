// The security list of the code-chain files, its prefix filter and file
// check, the stock text files and the business-flag table.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

#include "marketdata/client/code_chain.h"
#include "testing/credit_files.h"
#include "testing/log_capture.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/credit_settings.h"

namespace {

using orvex::testing::LogCapture;
using Records = std::vector<quorin::CodeChainRecord>;

// The record starts zeroed, so a text shorter than its field is followed by NULs. The English name
// is the same for all records, as no test looks at it.
quorin::CodeChainRecord record(const char* market, const char* code, const char* name) {
  quorin::CodeChainRecord r{};
  quorin::copyField(r.market, sizeof r.market, market);
  quorin::copyField(r.code, sizeof r.code, code);
  quorin::copyField(r.name, sizeof r.name, name);
  quorin::copyField(r.engName, sizeof r.engName, "NAME");
  return r;
}

QStringList listCodes() {
  QStringList out;
  for (const QStringList& entry : CreditFunc::stockListForTests()) out << entry.at(0);
  return out;
}

// A filter result reads "600000  某股"; cutting at the first space leaves the code.
QStringList codes(const QStringList& texts) {
  QStringList out;
  for (const QString& t : texts) out << t.section(QLatin1Char(' '), 0, 0);
  return out;
}

// CreditFunc keeps its list, file times and timer in static state, so it is reset on both sides of
// each test. The temporary folders are a member and therefore exist before SetUp and outlast
// TearDown.
class CodeChainList : public ::testing::Test {
 protected:
  void SetUp() override {
    CreditFunc::resetForTests();
    ASSERT_TRUE(QDir().mkpath(folders.home() + QStringLiteral("/data")));
  }
  void TearDown() override { CreditFunc::resetForTests(); }

  QString chain(const char* name) const { return folders.home() + QStringLiteral("/data/") + QLatin1String(name); }
  // Writes a well-formed file, then appends the tail as raw bytes to imitate a damaged end. A
  // failed assertion in here leaves only this helper, and the test goes on.
  void write(const char* name, const Records& records, const QByteArray& tail = QByteArray()) const {
    ASSERT_TRUE(quorin::writeCodeChainFile(chain(name).toStdString(), 20240102, records));
    if (tail.isEmpty()) return;
    QFile f(chain(name));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(tail);
  }
  // Qt sets a file time only on an open file. ReadWrite is used because WriteOnly alone would
  // empty the file.
  void setModified(const char* name, const QDateTime& when) const {
    QFile f(chain(name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  // Five records of which four reach the list: the Shanghai 000001 is an index and is dropped. The
  // spaces around one name are there for the trimming check.
  void writeSmallMarket() const {
    write("codechain_sh.dat", {record("SH", "000001", "上证指数"), record("SH", "600000", "浦发银行"),
                               record("SH", "600036", " 招商银行 ")});
    write("codechain_sz.dat", {record("SZ", "000001", "平安银行"), record("SZ", "300750", "宁德时代")});
  }

  orvex::testing::TempFolders folders;
};

TEST_F(CodeChainList, ShanghaiFirstWithoutItsZeroCodesAndEntriesCarryTheirInitials) {
  writeSmallMarket();
  QList<QStringList> mine{{QStringLiteral("keep")}};
  CreditFunc::getStockList(&mine);
  EXPECT_EQ(mine, (QList<QStringList>{{QStringLiteral("keep")}})) << "the argument stays untouched";
  const QList<QStringList> list = CreditFunc::stockListForTests();
  ASSERT_EQ(list.size(), 4);
  // 行 reads xing2 and hang2: one pair of initials each.
  EXPECT_EQ(list[0], (QStringList{"600000", "浦发银行", "PFYX", "pfyx", "PFYH", "pfyh"}));
  EXPECT_EQ(list[1].mid(0, 2), (QStringList{"600036", "招商银行"})) << "the name is trimmed";
  EXPECT_EQ(list[2][0], QStringLiteral("000001")) << "a Shenzhen code starting 0 stays";
  EXPECT_EQ(list[2].size(), 6) << "银行 has two initials variants";
  // The same digits name an index in Shanghai and a share in Shenzhen, so one result, the share,
  // proves that only the index was dropped.
  EXPECT_EQ(CreditFunc::filterByPrefix(QStringLiteral("000001")), QStringList{QStringLiteral("000001  平安银行")});
  EXPECT_TRUE(CreditFunc::instanceForTests());
}

TEST_F(CodeChainList, FullFieldsReadBoundedAndAPartialRecordIsIgnored) {
  quorin::CodeChainRecord full = record("SZ", "", "");
  // Code, name and market are filled to their last byte. A reader that looked for a NUL instead of
  // stopping at the field's size would run on into the next field.
  std::memcpy(full.code, "123456789012", 12);  // no NUL: the name follows
  std::memcpy(full.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32);
  std::memcpy(full.market, "SZSZ", 4);
  // The 50 extra bytes are less than a record and must not become a third entry.
  write("codechain_sz.dat", {full, record("SZ", "000002", "万科A")}, QByteArray(50, 'x'));
  // The comma operator finishes the load before the list is read.
  const QList<QStringList> list = (CreditFunc::loadStockDataFromCodeChain(), CreditFunc::stockListForTests());
  ASSERT_EQ(list.size(), 2) << "whole records only";
  EXPECT_EQ(list[0][0], QStringLiteral("123456789012"));
  EXPECT_EQ(list[0][1], QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
  EXPECT_EQ(list[1].mid(0, 3), (QStringList{"000002", "万科A", "WKA"}));
}

TEST_F(CodeChainList, DamagedFilesLoseNothingOfTheOther) {
  // Shorter than the header, and a record cut short.
  write("codechain_sz.dat", {record("SZ", "000001", "平安银行")});
  QFile cut(chain("codechain_sh.dat"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // Three bytes cannot hold the header, yet the Shenzhen file must still be loaded.
  cut.write("\x01\x02\x03");
  cut.close();
  EXPECT_EQ(codes(CreditFunc::filterByPrefix(QStringLiteral("0"))), QStringList{"000001"});
  // Now the header is whole but no complete record follows it.
  write("codechain_sh.dat", {}, QByteArray(119, '\0'));
  // Both writes may fall within one tick of the file clock, so the time is moved ahead to make the
  // change certain to be noticed.
  setModified("codechain_sh.dat", QDateTime::currentDateTime().addSecs(10));
  LogCapture log;
  CreditFunc::checkFile();
  // The log line proves that a reload took place, so the next result does not come from the list
  // loaded before.
  EXPECT_TRUE(log.contains(QStringLiteral("CreditFunc::checkFile")));
  EXPECT_EQ(codes(CreditFunc::filterByPrefix(QStringLiteral("0"))), QStringList{"000001"});
}

// Codes starting with the prefix come first, at most 20 of them, then the codes holding it further
// in that were met before the 20th. For "60" the scan meets 510600, then 600000 to 600019, and
// stops. So 600020 to 600024, 516000 and 000600 are left out and the result has 21 entries.
TEST_F(CodeChainList, NumericPrefixFillsTheHeadThenInnerMatchesScannedSoFar) {
  Records sh;
  sh.push_back(record("SH", "510600", "上证基金"));  // inner match before the head fills
  for (int i = 0; i < 25; ++i) sh.push_back(record("SH", QByteArray::number(600000 + i).constData(), "某股"));
  sh.push_back(record("SH", "516000", "后到基金"));  // met after the 20th start match
  write("codechain_sh.dat", sh);
  write("codechain_sz.dat", {record("SZ", "000600", "建投能源")});
  const QStringList found = CreditFunc::filterByPrefix(QStringLiteral("60"));
  QStringList expected;
  for (int i = 0; i < 20; ++i) expected << QString::number(600000 + i);
  expected << QStringLiteral("510600");
  EXPECT_EQ(codes(found), expected);
  EXPECT_EQ(found[0], QStringLiteral("600000  某股"));
}

// Letters are compared with the initials regardless of case, start matches before inner ones. For
// "pa" 平安银行 comes first although the Shanghai file is read earlier, because 中国平安 (ZGPA) holds the
// letters only further in.
TEST_F(CodeChainList, LettersMatchTheInitials) {
  // Both characters of 重行 have two readings, which gives 2 × 2 = 4 variants. With so many only the
  // first is compared, so "zx" finds it while "zh" and "ch" do not.
  write("codechain_sh.dat", {record("SH", "600000", "浦发银行"), record("SH", "601318", "中国平安"),
                             record("SH", "600028", "中国石化"), record("SH", "601111", "重行")});
  // Digits and a dot count as a numeric prefix. "6.0" therefore finds the code 106.00 and passes
  // over 999999, whose name begins with those characters.
  write("codechain_sz.dat",
        {record("SZ", "000001", "平安银行"), record("SZ", "999999", "6.0债"), record("SZ", "106.00", "某债")});
  const struct {
    const char* prefix;
    QStringList codes;
  } cases[] = {
      {"pa", {"000001", "601318"}},  // start match, then inner match in ZGPA
      {"PA", {"000001", "601318"}},
      {"zg", {"601318", "600028"}},
      {"payh", {"000001"}},  // first variant
      {"payx", {"000001"}},  // second of exactly two
      {"zx", {"601111"}},    // first of four variants
      {"zh", {}},            // later variants of a name with more than two are not compared
      {"ch", {}},
      {"6.0", {"106.00"}},  // numeric: the codes, never the initials "6.0Z"
      {"qq", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codes(CreditFunc::filterByPrefix(QString::fromLatin1(c.prefix))), c.codes) << c.prefix;
}

// While the user types on, a longer prefix searches the copy kept from the scan before, not the
// current list. A reload in between becomes visible only with the next prefix that does not
// lengthen the last one.
TEST_F(CodeChainList, ALongerPrefixRightAfterAReloadScansTheOldCopy) {
  write("codechain_sh.dat", {record("SH", "600000", "浦发银行")});
  EXPECT_EQ(codes(CreditFunc::filterByPrefix(QStringLiteral("6"))), QStringList{"600000"});
  write("codechain_sh.dat", {record("SH", "600000", "浦发银行"), record("SH", "600001", "新股")});
  setModified("codechain_sh.dat", QDateTime::currentDateTime().addSecs(10));
  CreditFunc::checkFile();
  // Shows that the new list is in place, so the single result below can only come from the kept
  // copy.
  ASSERT_EQ(CreditFunc::stockListForTests().size(), 2);
  EXPECT_EQ(codes(CreditFunc::filterByPrefix(QStringLiteral("60"))), QStringList{"600000"});
  // The same prefix again is not a longer one, so the whole current list is searched and 600001
  // appears.
  EXPECT_EQ(codes(CreditFunc::filterByPrefix(QStringLiteral("60"))), (QStringList{"600000", "600001"}));
}

// The modification time alone decides about a reload, and one changed file causes both to be read
// again.
TEST_F(CodeChainList, ATouchedFileReloadsBothAndAMissingOneOnlyOnce) {
  writeSmallMarket();
  CreditFunc::loadStockDataFromCodeChain();
  const QDateTime shTime = QFileInfo(chain("codechain_sh.dat")).lastModified();
  write("codechain_sh.dat", {record("SH", "600519", "贵州茅台")});
  // Putting the old time back hides the new content from the check, which is how the next lines
  // show that content is not compared.
  setModified("codechain_sh.dat", shTime);  // changed, but its time is as it was
  LogCapture log;
  CreditFunc::checkFile();
  EXPECT_EQ(CreditFunc::stockListForTests().size(), 4) << "no time changed, no reload";
  // Only the Shenzhen file is touched, yet 600519 from the Shanghai file turns up too, as the
  // reload covers both.
  setModified("codechain_sz.dat", QDateTime::currentDateTime().addSecs(30));
  CreditFunc::checkFile();
  EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("CreditFunc::checkFile时间不一致：") + chain("codechain_sz.dat")));
  EXPECT_EQ(listCodes(), (QStringList{"600519", "000001", "300750"})) << "both reloaded";

  ASSERT_TRUE(QFile::remove(chain("codechain_sz.dat")));
  // Cleared so that the counts below start from zero.
  log.clear();
  CreditFunc::checkFile();
  // A file that has vanished counts as one change: its entries go, and the absence is remembered
  // so that later checks stay quiet.
  EXPECT_EQ(log.count(QStringLiteral("CreditFunc::checkFile")), 1);
  EXPECT_EQ(listCodes(), QStringList{"600519"}) << "the Shanghai file alone";
  CreditFunc::checkFile();
  EXPECT_EQ(log.count(QStringLiteral("CreditFunc::checkFile")), 1) << "a file that stays missing reloads nothing";
}

// An empty load is not taken as done. Once the file exists, the next filter call finds it without
// a reset or a checkFile.
TEST_F(CodeChainList, WithoutFilesEveryCallTriesAgain) {
  EXPECT_TRUE(CreditFunc::filterByPrefix(QStringLiteral("60")).isEmpty());
  EXPECT_TRUE(CreditFunc::filterByPrefix(QStringLiteral("6")).isEmpty());
  write("codechain_sz.dat", {record("SZ", "600000", "浦发银行")});
  EXPECT_EQ(codes(CreditFunc::filterByPrefix(QStringLiteral("6"))), QStringList{"600000"});
}

TEST_F(CodeChainList, WithoutTheDataFolderTheHomeIsRead) {
  ASSERT_TRUE(QDir(folders.home() + QStringLiteral("/data")).removeRecursively());
  // The path is built by hand, because chain() points into the data folder just removed.
  ASSERT_TRUE(quorin::writeCodeChainFile((folders.home() + QStringLiteral("/codechain_sz.dat")).toStdString(), 1,
                                         {record("SZ", "000001", "平安银行")}));
  EXPECT_EQ(codes(CreditFunc::filterByPrefix(QStringLiteral("000"))), QStringList{"000001"});
}

// The interval matters at the moment of loading, so it is 20 ms only around that call. It is put
// back before the first fatal assertion, so a failure there cannot leave the short value to other
// tests.
TEST_F(CodeChainList, TheTimerChecksTheFiles) {
  const int designed = credit::creditSettings().codeFileCheckMs;
  EXPECT_EQ(designed, 60000);
  credit::creditSettings().codeFileCheckMs = 20;
  writeSmallMarket();
  CreditFunc::loadStockDataFromCodeChain();
  credit::creditSettings().codeFileCheckMs = designed;
  LogCapture log;
  ASSERT_TRUE(QFile::remove(chain("codechain_sh.dat")));
  // Waiting lets the timer fire. The removed file is the change it finds, and the reload leaves
  // the two Shenzhen entries.
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return log.contains(QStringLiteral("CreditFunc::checkFile")); }));
  EXPECT_EQ(listCodes(), (QStringList{"000001", "300750"}));
}

// Unlike the fixture above, this one creates no folder, so each test decides what exists below the
// home.
class CreditFiles : public ::testing::Test {
 protected:
  void SetUp() override { CreditFunc::resetForTests(); }
  void TearDown() override { CreditFunc::resetForTests(); }
  orvex::testing::TempFolders folders;
};

// A line is a flag, a space and a text that ends at the next space; lines without a space are
// skipped. Of two lines for 01 the later one wins, so 买入 replaces 限价. A one-character flag is
// padded before the lookup: "1" finds 01 and "B" finds 0B, so the line for "1" is not used. An
// empty flag gives "0".
TEST_F(CreditFiles, BusinessFlagTexts) {
  ASSERT_TRUE(orvex::testing::writeBsFlagFile(
      folders.home(), {"01 限价", "0B 卖出 以后的不读", "nospace", "", "01 买入", "1 一位"}));
  const struct {
    const char* flag;
    const char* text;
  } cases[] = {{"", "0"}, {"1", "买入"}, {"01", "买入"}, {"0B", "卖出"}, {"B", "卖出"},
               {"ZZ", "未知类型：ZZ"}, {"nospace", "未知类型：nospace"}};
  for (const auto& c : cases)
    EXPECT_EQ(CreditFunc::parseBSFlag(QString::fromUtf8(c.flag)), QString::fromUtf8(c.text)) << c.flag;
}

// Three calls fail, one without the folder and two without the file, and each starts a load: 1 + 2
// = 3 start lines. The first successful load ends this, and its table is then kept.
TEST_F(CreditFiles, AMissingFlagFileIsTriedAtEveryCall) {
  LogCapture log;
  EXPECT_EQ(CreditFunc::parseBSFlag(QStringLiteral("1")), QStringLiteral("未知类型：01"));
  EXPECT_TRUE(log.contains(QStringLiteral("load file bsflag.txt failed, dir doesn't existed:")));
  ASSERT_TRUE(QDir().mkpath(folders.home() + QStringLiteral("/config")));
  EXPECT_EQ(CreditFunc::parseBSFlag(QStringLiteral("1")), QStringLiteral("未知类型：01"));
  EXPECT_EQ(CreditFunc::parseBSFlag(QStringLiteral("2")), QStringLiteral("未知类型：02"));
  EXPECT_EQ(log.count(QStringLiteral("bsflag.txt文件不存在: ")), 2);
  EXPECT_EQ(log.count(QStringLiteral("start to load bsflag at: ")), 3);
  ASSERT_TRUE(orvex::testing::writeBsFlagFile(folders.home(), {"01 买入"}));
  EXPECT_EQ(CreditFunc::parseBSFlag(QStringLiteral("1")), QStringLiteral("买入"));
  EXPECT_TRUE(log.contains(QStringLiteral("Successfully load bsflag at: ")));
  // Read once: a later change of the file is not seen.
  ASSERT_TRUE(orvex::testing::writeBsFlagFile(folders.home(), {"01 卖出"}));
  EXPECT_EQ(CreditFunc::parseBSFlag(QStringLiteral("1")), QStringLiteral("买入"));
}

// The order is sz_stkinfo, then sh_stkinfo, with sh_stkother at the end, whatever order they were
// written in. The missing sz_stkother is logged and does not stop the rest.
TEST_F(CreditFiles, StockTextFilesInTheirOrderWithoutMarketFilter) {
  using orvex::testing::writeStockTextFile;
  ASSERT_TRUE(writeStockTextFile(folders.home(), "sh_stkother.txt", {{"000001", "上证指数"}}));
  ASSERT_TRUE(writeStockTextFile(folders.home(), "sz_stkinfo.txt",
                                 {{"000001", "平安银行"}, {"000002", "万科A"}, {"300750", "宁德时代"}}, 2));
  // Semicolons and line ends both separate entries. Empty ones and those without a comma, nocomma
  // and 601318, are dropped, which leaves two.
  ASSERT_TRUE(orvex::testing::writeConfigFile(folders.home(), "sh_stkinfo.txt",
                                              "600000,浦发银行;;nocomma;600036,招商银行\n\n601318\n"));
  LogCapture log;
  CreditFunc::loadStockData();
  EXPECT_TRUE(log.contains(QStringLiteral("sz_stkother.txt 文件不存在")));
  QStringList order;
  for (const QStringList& e : CreditFunc::stockListForTests()) order << e[0];
  // 3 + 2 + 1 entries. 000001 stands there twice, since the Shanghai index is kept here, unlike in
  // the code-chain load.
  EXPECT_EQ(order, (QStringList{"000001", "000002", "300750", "600000", "600036", "000001"}));
  // The lower form changes only initials taken from Chinese characters; the A written in the name
  // keeps its case.
  EXPECT_EQ(CreditFunc::stockListForTests()[1].mid(0, 4), (QStringList{"000002", "万科A", "WKA", "wkA"}));
  // Reading again would append and give 12 entries.
  CreditFunc::loadStockData();  // loaded once
  EXPECT_EQ(CreditFunc::stockListForTests().size(), 6);
}

// The missing folder is logged and created, and the list stays empty.
TEST_F(CreditFiles, StockTextFilesWithoutTheirFolder) {
  LogCapture log;
  CreditFunc::loadStockData();
  EXPECT_TRUE(log.contains(QStringLiteral("stkinfo dir doesn't existed!")));
  EXPECT_TRUE(QDir(folders.home() + QStringLiteral("/config")).exists());
  EXPECT_TRUE(CreditFunc::stockListForTests().isEmpty());
}

}  // namespace
