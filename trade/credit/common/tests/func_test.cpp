// The exported free helpers: code texts, months against the trade module
// and the calendar, the default range, number texts, password strength,
// markets, the grid accessors, business flags and stock files.
#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QStandardItemModel>

#include "testing/credit_files.h"
#include "testing/log_capture.h"
#include "testing/temp_folders.h"
#include "trade/credit/common/credit_dates.h"
#include "trade/credit/common/func.h"
#include "trade/credit/common/grid_view.h"
#include "trade/module/month_dates.h"

namespace {

// The exported helpers (by value) and the trade module's rules (by
// reference) are both in scope; these name each one.
QString (*const creditNextMonth)(QString) = &NextMonth;
// A plain call with a QString fits the by-value and the by-reference overload equally well and
// does not compile; the type of the pointer picks one of them.
QString (*const creditMonthLastDay)(QString) = &GetMonthLastDay;
QString (*const moduleMonthLastDay)(const QString&) = &GetMonthLastDay;

using orvex::testing::LogCapture;
using orvex::testing::TempFolders;

// The fallback for an unknown code differs between helpers and callers see it: an empty text for
// markets and entrust states, "null" for order and transfer states, "Bz" for currencies, and the
// code itself for bank actions.
TEST(FreeHelpers, CodeTextsAndTheirFallbacks) {
  EXPECT_EQ(GetMarketName(""), "");
  EXPECT_EQ(GetMarketName("X"), "");
  EXPECT_EQ(GetMarketName("S"), QStringLiteral("深港通"));
  EXPECT_EQ(GetMarketName("A"), QStringLiteral("非交易所债券"));
  EXPECT_EQ(GetMarketName("5"), QStringLiteral("沪港通"));
  EXPECT_EQ(GetEntrustStatus(0), QStringLiteral("已报"));
  EXPECT_EQ(GetEntrustStatus(5), QStringLiteral("废单"));
  EXPECT_EQ(GetEntrustStatus(6), "");
  EXPECT_EQ(GetEntrustStatus(-1), "");
  EXPECT_EQ(GetOrderStatus("1"), QStringLiteral("正报"));
  EXPECT_EQ(GetOrderStatus("B"), QStringLiteral("正报"));
  EXPECT_EQ(GetOrderStatus("N"), QStringLiteral("固收废单"));
  EXPECT_EQ(GetOrderStatus("O"), "null");
  EXPECT_EQ(GetOrderStatus("b"), "null");
  EXPECT_EQ(GetAccountStatus("0"), QStringLiteral("正常"));
  EXPECT_EQ(GetAccountStatus(""), QStringLiteral("异常"));
  EXPECT_EQ(GetBzName(1), QStringLiteral("美元"));
  EXPECT_EQ(GetBzName(3), "Bz");
  EXPECT_EQ(BzGetMoneyType(QStringLiteral("港币")), "2");
  EXPECT_EQ(BzGetMoneyType("HKD"), "null");
  EXPECT_EQ(GetTransferStatus(0), QStringLiteral("未报"));
  EXPECT_EQ(GetTransferStatus(8), QStringLiteral("调整为失败"));
  EXPECT_EQ(GetTransferStatus(9), "null");
  EXPECT_EQ(GetTransferStatus(-1), "null");
  EXPECT_EQ(GetBankTranid("K"), QStringLiteral("绑定"));
  EXPECT_EQ(GetBankTranid("Z"), "Z");
  EXPECT_EQ(GetTransferPlanStatus("4"), QStringLiteral("终止"));
  EXPECT_EQ(GetTransferPlanStatus("0"), "null");
  EXPECT_TRUE(TradeCanCancel(QStringLiteral("已报")));
  EXPECT_FALSE(TradeCanCancel(QStringLiteral("部成已撤")));
  // The end of the text decides: "YXZG" stays as it is, but once the text ends in YX the earlier
  // pair changes too, as "YXZGYX" shows.
  EXPECT_EQ(LastYxToYh("ZGYX"), "ZGYH");
  EXPECT_EQ(LastYxToYh("YXZGYX"), "YHZGYH");
  EXPECT_EQ(LastYxToYh("YXZG"), "YXZG");
  EXPECT_EQ(ConvertMarketToHost("2"), 0);
  EXPECT_EQ(ConvertMarketToHost("1"), 1);
  EXPECT_EQ(ConvertMarketToHost(""), -1);
  EXPECT_EQ(ConvertMarketFromHost(1), "1");
  EXPECT_EQ(ConvertMarketFromHost(0), "2");
  EXPECT_EQ(ConvertMarketFromHost(2), "");
  // Unlike ConvertMarketToHost, which reports an unknown market as -1, this one falls back to
  // "SH".
  EXPECT_EQ(ConvertMarketToHost2("2"), "SZ");
  EXPECT_EQ(ConvertMarketToHost2("1"), "SH");
  EXPECT_EQ(ConvertMarketToHost2(""), "SH");
}

// CheckMonth cuts a range at the end of its first month. 20240115 to 20240310 stops at 20240131,
// while 20240105 to 20240120 stays within one month and keeps its own end. A reversed range
// returns its end as well, and February 2023 against March 2024 shows that the year counts. A
// month outside 1 to 12 is not refused but gives day 00.
TEST(FreeHelpers, MonthsOfARange) {
  const struct {
    const char* start;
    const char* end;
    const char* chunkEnd;
  } checks[] = {{"20240115", "20240310", "20240131"}, {"20231215", "20240110", "20231231"},
                {"20240105", "20240120", "20240120"}, {"20240310", "20240115", "20240115"},
                {"20240201", "20240301", "20240229"}, {"20230201", "20240301", "20230228"},
                {"20240115", "20240115", "20240115"}, {"20241315", "20250110", "20241300"},
                {"20240015", "20240110", "20240000"}};
  for (const auto& c : checks) EXPECT_EQ(CheckMonth(c.start, c.end), c.chunkEnd) << c.start << " " << c.end;
  // The result is the first day of the month before, with the year stepping back in January.
  EXPECT_EQ(LastMonth("20240115"), "20231201");
  EXPECT_EQ(LastMonth("20240315"), "20240201");
  EXPECT_EQ(creditNextMonth("20241231"), "20250101");
  EXPECT_EQ(GetMonthFirstDay("20240229"), "20240201");
  EXPECT_EQ(creditMonthLastDay("20241310"), "20241301");
  // The result is -1 for another page of the same range, 1 for going on to the next month and 0
  // for being done. A count of 200 gives -1 whatever the dates are. Otherwise a start before the
  // end gives 1, and an equal or later start gives 0.
  EXPECT_EQ(ChooseNextPageAndNextMonth(200, "20240101", "20240131"), -1);
  EXPECT_EQ(ChooseNextPageAndNextMonth(200, "20240131", "20240101"), -1);
  EXPECT_EQ(ChooseNextPageAndNextMonth(199, "20240101", "20240131"), 1);
  EXPECT_EQ(ChooseNextPageAndNextMonth(0, "20240131", "20240131"), 0);
  EXPECT_EQ(ChooseNextPageAndNextMonth(201, "20240201", "20240131"), 0);
  EXPECT_EQ(ChooseNextPageAndNextMonth2(200, "20240101", "20240131"), -1);
  EXPECT_EQ(ChooseNextPageAndNextMonth2(3, "20240101", "20240131"), 1);
}

// The last day of every month of 1899 to 2101 agrees with the trade
// module's rule and with QDate's calendar, and the leap years with `cal`.
TEST(FreeHelpers, MonthEndsAgreeWithTheTradeModuleAndTheCalendar) {
  // The span holds 1900 and 2100, which are no leap years, and 2000, which is one, so the century
  // rules are covered along with the rule of four.
  for (int year = 1899; year <= 2101; ++year)
    for (int month = 1; month <= 12; ++month) {
      // Year 2024 and month 2 give 20240000 + 200 + 10, the text "20240210".
      const QString date = QString::number(year * 10000 + month * 100 + 10);
      const QString last = creditMonthLastDay(date);
      ASSERT_EQ(last, moduleMonthLastDay(date)) << date.toStdString();
      ASSERT_EQ(last.right(2).toInt(), QDate(year, month, 1).daysInMonth()) << date.toStdString();
      // The range ends on January 1 of the next year, always in a later month than `date`, so
      // CheckMonth has to answer with the month's own end.
      ASSERT_EQ(CheckMonth(date, QString::number((year + 1) * 10000 + 101)), last) << date.toStdString();
    }
  EXPECT_EQ(creditMonthLastDay("20240210"), "20240229");
  EXPECT_EQ(creditMonthLastDay("19000210"), "19000228");
  EXPECT_EQ(creditMonthLastDay("20000210"), "20000229");
  for (const char* year : {"1900", "2000", "2024"}) {
    // An outside program as a third opinion on February. If it does not finish, the test counts as
    // skipped, although the comparisons above have already run.
    QProcess cal;
    cal.start("cal", {"2", year});
    if (!cal.waitForFinished(5000)) GTEST_SKIP() << "no cal";
    // simplified() turns line breaks and padding into single spaces, which makes the last word of
    // the calendar the last day of the month.
    const QString month = QString::fromUtf8(cal.readAllStandardOutput()).simplified();
    const int lastDay = month.section(' ', -1).toInt();
    EXPECT_EQ(creditMonthLastDay(QString(year) + "0210").right(2).toInt(), lastDay) << year;
  }
}

// Fixes the clock the date helpers read. The override is global, so TearDown removes it; otherwise
// the tests that follow would run on the last date set here.
class ClockedHelpers : public ::testing::Test {
 protected:
  void TearDown() override { credit::setClockForTests({}); }
  void today(const char* date) {
    // An afternoon time with milliseconds, so that a helper which forgets to cut back to midnight
    // is noticed.
    const QDateTime at(QDate::fromString(date, "yyyyMMdd"), QTime(15, 42, 7, 250));
    credit::setClockForTests([at] { return at; });
  }
};

// A day the next month lacks becomes that month's last day: 20240131 ends on 20240229 and 20230131
// on 20230228. The last day of a month is not carried to the last day of the next, since 20230430
// ends on 20230530. The start is the first of the current month, and both ends lie at midnight.
TEST_F(ClockedHelpers, TheDefaultRangeRunsFromTheMonthsStartToAMonthAhead) {
  const struct {
    const char* today;
    const char* end;
  } cases[] = {{"20240131", "20240229"}, {"20230131", "20230228"}, {"20240129", "20240229"},
               {"20240128", "20240228"}, {"20230331", "20230430"}, {"20230531", "20230630"},
               {"20230831", "20230930"}, {"20231031", "20231130"}, {"20230731", "20230831"},
               {"20231215", "20240115"}, {"20231231", "20240130"}, {"20230430", "20230530"},
               {"20240229", "20240329"}};
  for (const auto& c : cases) {
    today(c.today);
    const QDateTime end = InitEndTime();
    EXPECT_EQ(end.date().toString("yyyyMMdd"), c.end) << c.today;
    EXPECT_EQ(end.time(), QTime(0, 0)) << c.today;
    EXPECT_EQ(end.timeSpec(), Qt::LocalTime);
    const QDateTime start = InitStartTime();
    const QDate day = QDate::fromString(c.today, "yyyyMMdd");
    EXPECT_EQ(start.date(), QDate(day.year(), day.month(), 1)) << c.today;
    EXPECT_EQ(start.date().day(), 1);
    EXPECT_EQ(start.time(), QTime(0, 0));
  }
}

TEST(FreeHelpers, NumberTexts) {
  // Groups of three are counted in the whole part only. Sign and decimals pass through, and the
  // sign does not count as a digit: "-999.5" gets no comma.
  EXPECT_EQ(MoneyDigitalFormat("-9876543.21"), "-9,876,543.21");
  EXPECT_EQ(MoneyDigitalFormat("999"), "999");
  EXPECT_EQ(MoneyDigitalFormat("1000"), "1,000");
  EXPECT_EQ(MoneyDigitalFormat("123456.7"), "123,456.7");
  EXPECT_EQ(MoneyDigitalFormat("1234567890"), "1,234,567,890");
  EXPECT_EQ(MoneyDigitalFormat("-999.5"), "-999.5");
  EXPECT_EQ(MoneyDigitalFormat(""), "");
  // Nine digits are hour, minute, second and milliseconds, of which two places are shown. Seven or
  // eight digits carry hundredths, and seven lack the hour's leading zero: "9301512" reads as
  // 09:30:15.12. Five digits give a zero time, while ten digits, an hour of 25 or letters give
  // "0".
  EXPECT_EQ(OpertimeFormat("093015120"), "09:30:15.12");
  EXPECT_EQ(OpertimeFormat("9301512"), "09:30:15.12");
  EXPECT_EQ(OpertimeFormat("14250300"), "14:25:03.00");
  EXPECT_EQ(OpertimeFormat("12345"), "00:00:00.00");
  EXPECT_EQ(OpertimeFormat(""), "00:00:00.00");
  EXPECT_EQ(OpertimeFormat("0930151200"), "0");
  EXPECT_EQ(OpertimeFormat("256015120"), "0");
  EXPECT_EQ(OpertimeFormat("ab3015120"), "0");
  // Digits are cut, not rounded: "12.3456" gives 12.34 and "-0.999" gives -0.9. Missing places are
  // not filled up, and with 0 places the point stays, as in "12.".
  EXPECT_EQ(HandleStrDecimal("12.3456", 2), "12.34");
  EXPECT_EQ(HandleStrDecimal("12.3", 2), "12.3");
  EXPECT_EQ(HandleStrDecimal("12.34", 2), "12.34");
  EXPECT_EQ(HandleStrDecimal("12.5", 0), "12.");
  EXPECT_EQ(HandleStrDecimal("12", 0), "12");
  EXPECT_EQ(HandleStrDecimal("-0.999", 1), "-0.9");
  EXPECT_EQ(ErrorPriceResult(".5"), "0.5");
  EXPECT_EQ(ErrorPriceResult("-.25"), "-0.25");
  EXPECT_EQ(ErrorPriceResult(""), "0.00");
  EXPECT_TRUE(StringIsPureDigital(""));
  EXPECT_TRUE(StringIsPureDigital("0123"));
  EXPECT_FALSE(StringIsPureDigital("12.5"));
  EXPECT_FALSE(StringIsPureDigital(QStringLiteral("一二")));
}

// True means accepted, whatever the name suggests. The refused rows with several characters have
// neighbours at one constant distance, in either direction and without regard to case: 13579 goes
// by twos, 121212 goes up and down by one, 111111 stands still. One odd step is enough to pass, as
// the final 9 to 1 in 135791. A single character is refused too.
TEST(FreeHelpers, TooSimplePasswordsAreRefused) {
  const struct {
    const char* password;
    bool accepted;
  } cases[] = {{"123456", false}, {"654321", false}, {"121212", false}, {"898989", false},
               {"111111", false}, {"135791", true},  {"13579", false},  {"975310", true},
               {"86420", false},  {"abcdef", false}, {"AbCdEf", false}, {"a", false},
               {"1", false},      {"", true},        {"139428", true},  {"205817", true},
               {"11", false},     {"12", false},     {"1a2b3c", true},  {"147036", true}};
  for (const auto& c : cases) EXPECT_EQ(CheckPasswordIsToSimple(c.password), c.accepted) << c.password;
}

TEST(FreeHelpers, TheGridsTableViewAndItsColumns) {
  QWidget plain;
  // A widget that is no grid and a null pointer both give null, so callers can pass what they have
  // and check the result once.
  EXPECT_EQ(GetGridTableView(&plain), nullptr);
  EXPECT_EQ(GetGridTableView(nullptr), nullptr);
  EXPECT_EQ(GetGridTableColumn(&plain, 0), nullptr);
  CreditGrid::GridView grid;
  EXPECT_EQ(GetGridTableView(&grid), &grid);
  EXPECT_EQ(GetGridTableColumn(&grid, 0), nullptr);  // no model yet
  QStandardItemModel model(2, 3);
  model.setHorizontalHeaderLabels({"代码", "名称", "价格"});
  grid.setDataModel(&model);
  CreditGrid::GridColumn* column = GetGridTableColumn(&grid, 1);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->index(), 1);
  EXPECT_EQ(column->caption(), QStringLiteral("名称"));
  // The same column object comes back on a second call, so a caller may compare the pointers.
  EXPECT_EQ(GetGridTableColumn(&grid, 1), column);
  EXPECT_EQ(GetGridTableColumn(&grid, 3), nullptr);
  EXPECT_EQ(GetGridTableColumn(&grid, -1), nullptr);
}

// g_mapBsFlag is global and doubles as the mark that the file has been read. It is cleared on both
// sides, so that no test sees the flags of another one.
class FlagFiles : public ::testing::Test {
 protected:
  void SetUp() override { g_mapBsFlag.clear(); }
  void TearDown() override { g_mapBsFlag.clear(); }
  TempFolders folders;
};

// Two states of the map are told apart. While the file is missing the map stays empty and each
// call looks for the file again. Once it has been read, the map answers alone, and a code it
// lacked is stored as its own text.
TEST_F(FlagFiles, WithoutTheFileCodesComeBackAndTheFileIsLookedForAgain) {
  EXPECT_EQ(getBsflag("0B"), "0B");
  EXPECT_TRUE(g_mapBsFlag.isEmpty());
  EXPECT_TRUE(QFileInfo(folders.homeFile("config")).isDir());
  EXPECT_EQ(getBsflag("0S"), "0S");
  // A line is split at spaces and the second part is the text, so "限价" is dropped; the blank line
  // is skipped.
  ASSERT_TRUE(orvex::testing::writeBsFlagFile(folders.home(), {"0B 买入", "", "0S 卖出 限价", "0B 普通买入"}));
  EXPECT_EQ(getBsflag("0B"), QStringLiteral("普通买入"));  // the later line wins
  EXPECT_EQ(getBsflag("0S"), QStringLiteral("卖出"));
  EXPECT_EQ(getBsflag("1B"), "1B");
  EXPECT_TRUE(g_mapBsFlag.contains("1B"));
  // Read once: a changed file is not read again.
  ASSERT_TRUE(orvex::testing::writeBsFlagFile(folders.home(), {"0B 融资买入"}));
  EXPECT_EQ(getBsflag("0B"), QStringLiteral("普通买入"));
  EXPECT_EQ(getBsflag("B"), "B");  // not padded
}

TEST_F(FlagFiles, TheOneLineFlagFileGivesItsText) {
  ASSERT_TRUE(orvex::testing::writeBsFlagFile(folders.home(), {"0B 买入"}));
  EXPECT_EQ(getBsflag("0B"), QStringLiteral("买入"));
  EXPECT_EQ(getBsflag("0S"), "0S");
  EXPECT_EQ(getBsflag(""), "");
}

TEST_F(FlagFiles, StockFilesGiveOneTextPerEntryWithInitials) {
  using orvex::testing::CodeAndName;
  ASSERT_TRUE(orvex::testing::writeStockTextFile(
      folders.home(), "sz_stkinfo.txt", {{"000001", "平安银行"}, {"000002", "万科Ａ"}}, 2));
  ASSERT_TRUE(orvex::testing::writeStockTextFile(folders.home(), "sh_stkinfo.txt",
                                                 {{"601988", "中国银行"}, {"600000", "浦发银行"}}, 1));
  ASSERT_TRUE(orvex::testing::writeConfigFile(folders.home(), "sh_stkother.txt",
                                              "510050,;;600036,招商银行,extra\n\n;;\n"));
  // The entry already in the list shows that ReadStkFile appends and does not clear what the
  // caller has.
  QStringList list{"kept"};
  ReadStkFile(list, folders.homeFile("config/sz_stkinfo.txt"));
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list.at(0), "kept");
  EXPECT_EQ(list.at(1), QStringLiteral("000001   平安银行,PAYH"));
  EXPECT_TRUE(list.at(2).startsWith(QStringLiteral("000002   万科Ａ,WK"))) << list.at(2).toStdString();

  // Capturing starts after the direct read, so the counts below belong to GetSkInfo alone.
  LogCapture log;
  const QStringList all = GetSkInfo();
  ASSERT_GE(all.size(), 5);
  EXPECT_EQ(all.at(0), QStringLiteral("000001   平安银行,PAYH"));
  EXPECT_EQ(all.at(2), QStringLiteral("601988   中国银行,ZGYH"));  // YX made YH
  EXPECT_EQ(all.at(3), QStringLiteral("600000   浦发银行,PFYH"));
  EXPECT_EQ(all.last(), QStringLiteral("600036   招商银行,ZSYH"));
  // Two entries from the sz file, two from sh_stkinfo and one from sh_stkother, in that order.
  // 510050 has no name to take initials from, so it is logged once and left out; the blank pieces
  // between semicolons are passed over without a log line.
  EXPECT_EQ(all.size(), 5);
  EXPECT_EQ(log.count("hanzi2piny returns 0 length when temp :510050,"), 1);
  EXPECT_EQ(log.count("hanzi2piny returns 0 length"), 1);
  // A missing file leaves the list untouched.
  ReadStkFile(list, folders.homeFile("config/missing.txt"));
  EXPECT_EQ(list.size(), 3);
}

}  // namespace

namespace {

// The library's dynamic symbol table, demangled (binutils' nm).
QStringList exportedNames() {
  QProcess nm;
  nm.start("nm", {"-DC", "--defined-only", ORVEX_BIN_DIR "/libcredit.so"});
  // Any failure gives an empty list, which the test has to refuse: the checks for hidden names
  // would pass on it without having looked at anything.
  if (!nm.waitForFinished(30000) || nm.exitCode() != 0) return {};
  QStringList names;
  // A line holds address, type letter and name. Taking everything from the third part on keeps
  // names with spaces whole, such as "CheckMonth(QString, QString)".
  for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
    names << line.section(' ', 2);
  return names;
}

TEST(FreeHelpers, TheLibraryExportsTheHelpersAndNoCarriedCopy) {
  const QStringList names = exportedNames();
  ASSERT_FALSE(names.isEmpty());
  // The names must match nm's demangled spelling to the letter, with "QString const&" for a const
  // reference. A changed parameter type therefore fails here as a missing export.
  for (const char* name :
       {"g_mapBsFlag", "NextMonth(QString)", "GetMonthLastDay(QString)", "CheckMonth(QString, QString)",
        "InitEndTime()", "getBsflag(QString)", "ReadStkFile(QStringList&, QString)", "NumberToBigChinese(int)",
        "CheckPasswordIsToSimple(QString const&)", "ChooseNextPageAndNextMonth(int const&, QString const&, QString const&)",
        "GetGridTableView(QWidget*)", "ReadIniFile(QString, QString, QStringList)",
        "SaveExcelFile(QWidget*, QTableWidget*, QList<int>, QList<QString>, QString)",
        "EncodePasswordByPelvox(QString)"})
    EXPECT_TRUE(names.contains(name)) << name;
  // These functions serve the library from within. Exported, they could be bound to a function of
  // the same name in another library loaded into the process.
  for (const char* hidden : {"NextMonth(QString const&)", "GetMonthLastDay(QString const&)",
                             "encodeWithDllEncode(QString const&, int)", "credit::chineseNumeral(int)"})
    EXPECT_FALSE(names.contains(hidden)) << hidden;
}

}  // namespace
