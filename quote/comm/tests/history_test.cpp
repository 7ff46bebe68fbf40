// The local history store: its schema and rows as the sqlite3 tool sees
// them, every store and read, combining into longer periods, transactions
// of several threads on the one connection, bar reads beside them, and the
// stock text files.
#include <gtest/gtest.h>

#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/comm_test_access.h"
#include "quote/comm/tests/comm_test_support.h"
#include "quote/comm/tests/test_stocks.h"
#include "quote/services/combine_analy.h"
#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/sqlite_tool.h"
#include "testing/test_files.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <cstring>
#include <thread>

using namespace Orvex;
using commtest::stockOf;
using orvex::testing::Damage;
using orvex::testing::damageFile;
using orvex::testing::keptAside;
using orvex::testing::LogCapture;
using orvex::testing::readFile;
using orvex::testing::writeFile;

namespace {

// Opens the history store's database to the test.
class TestComm : public CQuoteComm {
 public:
  // Lets a test open a transaction on the very connection that the stores use, which is how the
  // waiting and rollback cases below are set up.
  CSQLite3DB& db() { return historyDb; }
};

// A packed minute bar time.
uint32_t packed(int date, int minute) {
  // The top 5 bits hold the year since 2004, the next 11 month and day, the low 16 the minute.
  // 20211210 at minute 575 is 17 << 27 | 1210 << 16 | 575 = 2361000511. The year must lie in 2004
  // to 2035, and the unsigned casts matter because 17 << 27 does not fit a signed 32-bit int.
  return (uint32_t(date / 10000 - 2004) << 27) | (uint32_t(date % 10000) << 16) | uint32_t(minute);
}

// Every price follows from close, so a combined bar can be worked out by hand: close 10 gives open
// 9.5, high 11 and low 9, with an amount of 1000 at the default volume.
AnalyData bar(uint32_t time, double close, double volume = 100) {
  AnalyData b;
  // Bars are compared as raw bytes in several tests, so any byte not assigned below has to be a
  // known zero.
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  b.time = time;
  b.open = close - 0.5;
  b.high = close + 1;
  b.low = close - 1;
  b.close = close;
  b.amount = close * volume;
  b.volume = volume;
  b.count = 1;
  b.reference = close;
  return b;
}

// Meant for day bars, whose time is the plain number yyyymmdd; packed minute times would come out
// as meaningless integers.
std::vector<int> datesOf(const std::vector<AnalyData>& bars) {
  std::vector<int> out;
  for (const AnalyData& b : bars) out.push_back(int(b.time));
  return out;
}

// Each test works on a real store in its own temporary folder. Results are checked from two sides,
// through the reads of the communicator and through the separate sqlite3 tool.
class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    HostMoreInfo markets[2] = {};
    // Section bounds in minutes of the day: 570 to 690 is 9:30 to 11:30 and 780 to 900 is 13:00 to
    // 15:00. The unused pairs stay zero.
    const short day[8] = {570, 690, 780, 900, 0, 0, 0, 0};
    for (int i = 0; i < 2; ++i) {
      markets[i].market = int16_t(i);
      std::memcpy(markets[i].sections, day, sizeof day);
    }
    // The server clock stands at 15 December 2021, 10:00. The tick test relies on this date when
    // it asks for day 0.
    markets[0].da_year = 2021;
    markets[0].da_mon = 12;
    markets[0].da_day = 15;
    markets[0].ti_hour = 10;
    comm.updateMarkets(markets, 2, {0, 1});
    comm.setServerClock(markets[0]);
    // Creates the files history and block in the folder, and every test starts with both open.
    ASSERT_TRUE(comm.LoadDB(QDir(folder.path())));
  }
  void TearDown() override {
    CommTestAccess::releaseAll(comm);
    commtest::flushDeletes();
  }
  QString path() const { return QDir(folder.path()).filePath("history"); }
  // The one file set aside beside the store.
  QString keptPath() const {
    const QStringList kept = keptAside(folder.path(), "history");
    // If there is not exactly one kept file, the result is a text such as "(2 kept)". It matches
    // no path, so the check that uses it fails and shows the count.
    return kept.size() == 1 ? QDir(folder.path()).filePath(kept[0]) : QString("(%1 kept)").arg(kept.size());
  }
  // What the sqlite3 tool prints for `sql` on the history file.
  QString tool(const QString& sql) const {
    // The tool has its own connection to the file, so it sees committed rows only; a row found
    // this way proves that the store committed. Trimming drops the final newline, so single values
    // compare directly.
    return QString::fromUtf8(orvex::testing::sqliteOutput(path(), sql)).trimmed();
  }

  commtest::QuickSettings quick;
  // Declared before comm, so the communicator and its open files are gone before the folder is
  // removed.
  QTemporaryDir folder;
  TestComm comm;
};

class DamagedHistory : public HistoryTest, public ::testing::WithParamInterface<Damage> {
 protected:
  // The store with some bars, closed and damaged.
  QByteArray damagedStore() {
    std::vector<AnalyData> bars;
    for (int i = 0; i < 200; ++i) bars.push_back(bar(uint32_t(20200101 + i), 10 + i));
    EXPECT_TRUE(comm.SaveAnalyData(1, "600000", 4, bars));
    // The store is closed before it is damaged, so the file is complete on disk and no open
    // connection can write over the damage. The damaged bytes are returned for comparison with the
    // file set aside.
    EXPECT_TRUE(comm.CloseAllDB());
    return damageFile(path(), GetParam());
  }
};

}  // namespace

TEST_F(HistoryTest, TheSchemaHoldsTwelveTablesEachWithItsCode2Index) {
  const QString schema = tool(".schema");
  const QStringList tables = {"kline_min1", "kline_min5", "kline_day", "kline_week", "kline_mon", "kline_season",
                              "kline_year", "tick", "zst", "his_fund", "moneyflow_day", "moneyflow_min1"};
  EXPECT_EQ(schema.count("CREATE TABLE"), 12) << qPrintable(schema);
  // Besides: the bar tables' index for reading a stock's bars in time order.
  EXPECT_EQ(schema.count("CREATE INDEX"), 12 + 7);
  for (const QString& t : tables) {
    // SQLite keeps the text of a create statement as it was written, so each way of quoting the
    // table name is accepted.
    EXPECT_TRUE(schema.contains(QString("CREATE TABLE %1(").arg(t)) || schema.contains(QString("CREATE TABLE %1 (").arg(t)) ||
                schema.contains(QString("CREATE TABLE \"%1\"").arg(t)) || schema.contains(QString("CREATE TABLE [%1]").arg(t)))
        << qPrintable(t);
    EXPECT_TRUE(schema.contains(QString("CREATE INDEX index_%1_code2 on %1(code2)").arg(t))) << qPrintable(t);
    // Compares two truth values, so the test fails if a kline_ table lacks the index and also if
    // another table has it.
    EXPECT_EQ(schema.contains(QString("CREATE INDEX index_%1_stock_time on %1(setcode,code2,time)").arg(t)),
              t.startsWith("kline_"))
        << qPrintable(t);
  }
  // With this clause a row whose four key columns are already present replaces the old row instead
  // of failing the insert.
  EXPECT_TRUE(schema.contains("primary key(setcode,code,date,offset) on conflict replace"));
  EXPECT_EQ(tool("select count(*) from sqlite_master where type='index' and name like 'index_%_code2'"), "12");

  // The user blocks' database opens beside it.
  EXPECT_TRUE(comm.IsBlockDBOpen());
  EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath("block")));
  // Opening again keeps the tables and adds no second index.
  EXPECT_TRUE(comm.CloseAllDB());
  EXPECT_FALSE(comm.isHistoryOpen());
  EXPECT_FALSE(comm.IsBlockDBOpen());
  ASSERT_TRUE(comm.LoadDB(QDir(folder.path())));
  // Part of the damage check may still be running after LoadDB returns, and the absence of a kept
  // file means something only once it has ended.
  comm.waitForHistoryCheck();
  EXPECT_EQ(tool(".schema"), schema);
  EXPECT_TRUE(keptAside(folder.path(), "history").isEmpty()) << "an intact store stays";
}

TEST_P(DamagedHistory, IsKeptAsideWithOneWarningAndStartsEmpty) {
  // The return value is the content of the file after the damage, against which the kept file is
  // compared byte by byte.
  const QByteArray damaged = damagedStore();
  QSignalSpy told(&comm, &CQuoteComm::storeSetAside);
  LogCapture log;
  ASSERT_TRUE(comm.LoadDB(QDir(folder.path())));
  EXPECT_TRUE(comm.IsBlockDBOpen());
  comm.waitForHistoryCheck();  // damage that opening does not read is the check's to find
  const QString kept = keptPath();
  EXPECT_EQ(readFile(kept), damaged);
  // Damage can be met on opening or by the later check, but either way it gives a single warning.
  EXPECT_EQ(log.count("was damaged"), 1);
  EXPECT_TRUE(log.contains(QtWarningMsg, "history store " + path() + " was damaged"));
  EXPECT_TRUE(log.contains(QtWarningMsg, "kept as " + kept));
  EXPECT_EQ(told.count(), 0) << "a cache is recreated without telling the user";

  // The new store is empty and takes bars.
  EXPECT_EQ(tool("select count(*) from kline_day"), "0");
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211210, 10)}));
  EXPECT_EQ(tool("select count(*) from kline_day where code2='600000'"), "1");
  EXPECT_EQ(tool("pragma quick_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedHistory, ::testing::ValuesIn(orvex::testing::damageCases()),
                         orvex::testing::damageCaseName);

// The open connection sees the damaged header at its next statement.
TEST_F(HistoryTest, AStoreThatMeetsTheDamageGoesToTheNewFile) {
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211209, 9)}));
  // The store is still open here: the file changes underneath the connection, unlike in the cases
  // above, where it was closed first.
  const QByteArray damaged = damageFile(path(), Damage::RandomBytes);
  LogCapture log;
  // The save has to succeed in spite of the damage. The store sets the file aside, opens a new one
  // and writes the bar there.
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211210, 10)}));
  EXPECT_EQ(readFile(keptPath()), damaged);
  EXPECT_EQ(log.count("was damaged"), 1);
  // The one row is the bar of 10 December. The bar of 9 December was in the damaged file and is
  // not carried over.
  EXPECT_EQ(tool("select count(*) from kline_day"), "1");
  std::vector<AnalyData> out;
  comm.GetRawAnalyData(stockOf(1, "600000"), 4, out);
  EXPECT_EQ(datesOf(out), std::vector<int>{20211210});
}

TEST_F(HistoryTest, ThreadsThatMeetTheDamageTogetherSetItAsideOnce) {
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211209, 9)}));
  damageFile(path(), Damage::RandomBytes);
  LogCapture log;
  std::vector<std::thread> threads;
  std::atomic<int> stored{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      // Every thread writes its own code, 600000 to 600003, so no save replaces the row of another
      // and four successes must leave four rows.
      const QByteArray code = "60000" + QByteArray::number(t);
      if (comm.SaveAnalyData(1, code.constData(), 4, std::vector<AnalyData>{bar(20211210, t)})) ++stored;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(stored.load(), 4);
  // A second setting aside would take away the new store together with the rows that other threads
  // had already written to it.
  EXPECT_EQ(keptAside(folder.path(), "history").size(), 1);
  EXPECT_EQ(log.count("was damaged"), 1);
  EXPECT_EQ(tool("select count(*) from kline_day"), "4");
}

TEST_F(HistoryTest, AReadOnlyFolderFailsTheLoadNamingFileAndReason) {
  QTemporaryDir other;
  const QString history = QDir(other.path()).filePath("history");
  LogCapture log;
  {
    // The inner block limits the restriction to the load, so the folder can be written again for
    // the damaged file further down.
    orvex::testing::ReadOnlyFolder readOnly(other.path());
    EXPECT_FALSE(comm.LoadDB(QDir(other.path())));
  }
  // The store that SetUp opened in the first folder is not kept as a fallback: after a failed load
  // nothing is open.
  EXPECT_FALSE(comm.isHistoryOpen());
  EXPECT_FALSE(comm.IsBlockDBOpen());
  EXPECT_TRUE(log.contains(QtCriticalMsg, "cannot open history store " + history + ": "));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "unable to open database file"));
  // A failed load leaves no empty database or helper file behind.
  EXPECT_TRUE(QDir(other.path()).entryList(QDir::Files).isEmpty());
  std::vector<AnalyData> out;
  comm.GetRawAnalyData(stockOf(1, "600000"), 4, out);
  EXPECT_TRUE(out.empty());
  // With no store open a read gives an empty result and a save reports false; neither one opens a
  // file by itself.
  EXPECT_FALSE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211210, 10)}));

  // A damaged store there stays as it is.
  writeFile(history, QByteArray(4096, 'x'));
  {
    orvex::testing::ReadOnlyFolder readOnly(other.path());
    EXPECT_FALSE(comm.LoadDB(QDir(other.path())));
  }
  // Setting a file aside means changing its folder, which is refused here, so the load fails and
  // names that reason.
  EXPECT_TRUE(log.contains(QtCriticalMsg, "Permission denied"));
  EXPECT_EQ(readFile(history), QByteArray(4096, 'x'));
  EXPECT_TRUE(keptAside(other.path(), "history").isEmpty());
}

// A store made before the bar tables had their read index gains it when it
// opens: a stock's bars then come in time order without a sort, and read
// the same as the sqlite3 tool reads them from the old file.
TEST_F(HistoryTest, AnOldStoreGainsTheReadIndexAndReadsTheSameBars) {
  struct Stored {
    short setcode;
    const char* code;
    short period;
    std::vector<AnalyData> bars;
  };
  // The bars are saved out of time order, so a read that returned rows in the order of insertion
  // would not match.
  std::vector<AnalyData> days, otherDays, fives, mixed;
  for (int d : {20211210, 20211206, 20211216, 20211208, 20211213, 20211207, 20211217, 20211209})
    days.push_back(bar(uint32_t(d), d % 100));
  for (int d : {20211214, 20211203, 20211215})
    otherDays.push_back(bar(uint32_t(d), d % 100 + 0.25));
  for (int m : {600, 575, 590, 580})
    fives.push_back(bar(packed(20211210, m), m / 10.0));
  const Stored stored[] = {{1, "600000", 4, days},
                           {0, "600000", 4, otherDays},  // the same code in the other market
                           {1, "600001", 4, otherDays},
                           {1, "AB12", 4, {bar(20211215, 1), bar(20211201, 2)}},
                           {1, "ab12", 4, {bar(20211208, 3)}},  // code2 holds both
                           {1, "600000", 0, fives}};
  for (const Stored& s : stored)
    ASSERT_TRUE(comm.SaveAnalyData(s.setcode, s.code, s.period, s.bars));
  // Closed first, so the tool can alter the schema without meeting the open connection.
  ASSERT_TRUE(comm.CloseAllDB());

  // The store as it was made before: the code2 indexes only.
  QString drop;
  for (const char* t : {"kline_min1", "kline_min5", "kline_day", "kline_week", "kline_mon", "kline_season", "kline_year"})
    drop += QString("drop index index_%1_stock_time;").arg(t);
  ASSERT_EQ(tool(drop), "");
  ASSERT_EQ(tool("select count(*) from sqlite_master where type='index' and name like '%_stock_time'"), "0");
  const QString read = "select data from kline_day where setcode=1 and code2='600000' order by time asc";
  // SQLite names a temporary B-tree in its plan when no index delivers the wanted order. This
  // confirms that the old state was really recreated.
  EXPECT_TRUE(tool("explain query plan " + read).contains("TEMP B-TREE FOR ORDER BY")) << "the old read sorts";
  // What each read gives, in the tool's reading of the old file.
  struct Read {
    short setcode;
    const char* code;
    short period;
    const char* table;
    int from, to;  // a section of days; 0: all
    QString expected;
  };
  // Mixed case Ab12 must find the bars of both AB12 and ab12. The last entry reads a section,
  // which goes through a different function below.
  std::vector<Read> reads = {{1, "600000", 4, "kline_day", 0, 0, {}},
                             {0, "600000", 4, "kline_day", 0, 0, {}},
                             {1, "600001", 4, "kline_day", 0, 0, {}},
                             {1, "Ab12", 4, "kline_day", 0, 0, {}},
                             {1, "600000", 0, "kline_min5", 0, 0, {}},
                             {1, "600000", 4, "kline_day", 20211207, 20211213, {}}};
  for (Read& r : reads) {
    // Lowers the code because code2 holds the lower-case form, as the reads of the store must do
    // too.
    QString where = QString("setcode=%1 and code2='%2'").arg(r.setcode).arg(QString(r.code).toLower());
    if (r.from)
      where += QString(" and time>=%1 and time<=%2")
                   .arg(static_cast<long long>(Date2Time_t(r.from)))
                   .arg(static_cast<long long>(Date2Time_t(r.to)));
    // The inner query sorts and the outer one joins the blobs, so the whole result of a read
    // becomes a single hex string that fixes both content and order.
    r.expected = tool(QString("select group_concat(hex(data), '') from (select data from %1 where %2 order by time)")
                          .arg(r.table, where));
    // An empty expectation would be met by a read that finds nothing, so each case must have rows.
    ASSERT_FALSE(r.expected.isEmpty()) << r.code;
  }

  ASSERT_TRUE(comm.LoadDB(QDir(folder.path())));
  comm.waitForHistoryCheck();
  EXPECT_EQ(tool("select count(*) from sqlite_master where type='index' and name like '%_stock_time'"), "7");
  // The plan is now one search by market and code with no sort step, because time is the third
  // column of the index. The text compared is the wording of the sqlite3 tool, so another release
  // of it may phrase the line differently.
  EXPECT_EQ(tool("explain query plan " + read),
            "QUERY PLAN\n`--SEARCH kline_day USING INDEX index_kline_day_stock_time (setcode=? AND code2=?)");
  for (const Read& r : reads) {
    std::vector<AnalyData> out;
    if (r.from)
      comm.GetSectionRawAnalyData(stockOf(r.setcode, r.code), r.period, out, r.from, r.to);
    else
      comm.GetRawAnalyData(stockOf(r.setcode, r.code), r.period, out);
    // Views the bars as raw memory, which works because the store keeps each one as an unchanged
    // copy of its 80 bytes.
    const QByteArray bytes(reinterpret_cast<const char*>(out.data()), int(out.size() * sizeof(AnalyData)));
    // SQLite writes hex in upper case and Qt in lower case, hence the conversion.
    EXPECT_EQ(QString(bytes.toHex().toUpper()), r.expected) << r.code << " " << r.period << " " << r.from;
  }
  // In time order, and the rows stay as they were.
  std::vector<AnalyData> out;
  comm.GetRawAnalyData(stockOf(1, "ab12"), 4, out);
  // The middle bar was saved under ab12 and the outer two under AB12: the order by time runs
  // across both spellings.
  EXPECT_EQ(datesOf(out), (std::vector<int>{20211201, 20211208, 20211215}));
  // 8 bars of 600000, 3 of the same code in market 0, 3 of 600001, 2 of AB12 and 1 of ab12 make
  // 17.
  EXPECT_EQ(tool("select count(*) from kline_day"), "17");
  EXPECT_TRUE(keptAside(folder.path(), "history").isEmpty());

  // Opening again adds nothing.
  const QString schema = tool(".schema");
  ASSERT_TRUE(comm.CloseAllDB());
  ASSERT_TRUE(comm.LoadDB(QDir(folder.path())));
  EXPECT_EQ(tool(".schema"), schema);
}

TEST_F(HistoryTest, TheSameBarSavedTwiceIsOneRow) {
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211210, 10)}));
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211210, 12)}));
  // Market, code and time are the same, so the second save replaces the first, and the close read
  // back is 12 and not 10.
  EXPECT_EQ(tool("select count(*) from kline_day"), "1");
  std::vector<AnalyData> out;
  comm.GetRawAnalyData(stockOf(1, "600000"), 4, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(+out[0].close, 12.0);
  // Stored byte for byte, keyed by local midnight, code2 in lower case.
  const AnalyData later = bar(20211210, 12);
  EXPECT_EQ(tool("select hex(data) from kline_day"),
            QByteArray(reinterpret_cast<const char*>(&later), 80).toHex().toUpper());
  EXPECT_EQ(tool("select time from kline_day").toLongLong(), static_cast<long long>(Date2Time_t(20211210)));
  // Periods without a table store nothing and say true.
  EXPECT_TRUE(comm.SaveAnalyData(1, "600000", 1, std::vector<AnalyData>{bar(20211210, 10)}));
  EXPECT_TRUE(comm.SaveAnalyData(1, "600000", 5, std::vector<AnalyData>{bar(20211210, 10)}));
  EXPECT_EQ(tool("select count(*) from kline_day"), "1");
  // Period 0 is the one kept in kline_min5, so the bar of period 1 was not put there as a
  // substitute.
  EXPECT_EQ(tool("select count(*) from kline_min5"), "0");
}

TEST_F(HistoryTest, CodesAreBoundAndMatchedIgnoringCase) {
  // The quote would end a text literal if the code were pasted into the statement. Bound as a
  // value, it is stored letter for letter, and the table is still there for the next queries.
  const char* nasty = "Ab'); drop table kline_day;--";
  ASSERT_TRUE(comm.SaveAnalyData(1, nasty, 4, std::vector<AnalyData>{bar(20211210, 10)}));
  EXPECT_EQ(tool("select code from kline_day"), QString(nasty));
  EXPECT_EQ(tool("select code2 from kline_day"), QString(nasty).toLower());
  ASSERT_TRUE(comm.SaveAnalyData(0, "ab", 4, std::vector<AnalyData>{bar(20211209, 9)}));
  std::vector<AnalyData> out;
  comm.GetRawAnalyData(stockOf(0, "AB"), 4, out);
  EXPECT_EQ(datesOf(out), std::vector<int>{20211209});
  // The same text in upper case also goes through the read, which must bind the code as well and
  // lower it before comparing.
  comm.GetRawAnalyData(stockOf(1, "AB'); DROP TABLE kline_day;--"), 4, out);
  EXPECT_EQ(datesOf(out), std::vector<int>{20211210});
  comm.GetRawAnalyData(stockOf(1, "ab"), 4, out);  // another market
  EXPECT_TRUE(out.empty());
}

TEST_F(HistoryTest, BarsOfAPeriodComeFromItsBaseTable) {
  const tagCodeWithNkey s = stockOf(1, "600000");
  // Two weeks of day bars: Mon 6 Dec to Fri 17 Dec 2021.
  std::vector<AnalyData> days;
  for (int d : {20211206, 20211207, 20211208, 20211209, 20211210, 20211213, 20211214, 20211215, 20211216,
                20211217})
    days.push_back(bar(uint32_t(d), d % 100));
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 4, days));
  std::vector<AnalyData> fives = {bar(packed(20211210, 575), 1), bar(packed(20211210, 580), 2)};
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 0, fives));

  std::vector<AnalyData> out;
  // Weeks have no stored bars here; they are combined from kline_day on reading. The first week
  // has closes 6 to 10, so its open is 5.5, its high 10 + 1, its low 6 - 1 and its volume 5 * 100.
  comm.GetAnalyData(s, 5, out, 1);
  ASSERT_EQ(out.size(), 2u);  // one bar a week
  EXPECT_EQ(+out[0].time, 20211210u);
  EXPECT_EQ(+out[0].open, 6 - 0.5);
  EXPECT_EQ(+out[0].close, 10.0);
  EXPECT_EQ(+out[0].high, 11.0);
  EXPECT_EQ(+out[0].low, 5.0);
  EXPECT_EQ(+out[0].volume, 500.0);
  EXPECT_EQ(+out[1].close, 17.0);

  comm.GetAnalyData(s, 0, out, 1);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(std::memcmp(&out[0], &fives[0], 80), 0);  // as stored
  // The vector still holds two bars from the read before, so an empty one shows that a period that
  // cannot be served clears the output.
  for (short period : {12, 21, 13, -1}) {
    comm.GetAnalyData(s, period, out, 1);
    EXPECT_TRUE(out.empty()) << period;
  }

  // The newest bars into an array.
  AnalyData newest[3];
  // The array form takes the newest bars but returns them oldest first: of the ten days these are
  // the 15th, 16th and 17th.
  EXPECT_EQ(comm.GetAnalyData(s, 4, newest, 3, 1), 3);
  EXPECT_EQ(+newest[0].time, 20211215u);
  EXPECT_EQ(+newest[2].time, 20211217u);
  EXPECT_EQ(comm.GetAnalyData(s, 4, newest, 0, 1), 0);

  // Sections include both boundary days; combining works on them too.
  comm.GetSectionRawAnalyData(s, 4, out, 20211207, 20211213);
  // Both ends have a stored bar and both are returned; the 11th and 12th are a weekend.
  EXPECT_EQ(datesOf(out), (std::vector<int>{20211207, 20211208, 20211209, 20211210, 20211213}));
  comm.GetAnalyData(s, 5, out, 20211207, 20211213, 1);
  // Only the bars inside the section are combined, so both weeks are partial: the first ends on
  // the 10th, and the second consists of the 13th alone.
  EXPECT_EQ(datesOf(out), (std::vector<int>{20211210, 20211213}));
}

TEST_F(HistoryTest, TheArrayFormEndsAnOpenMinuteAtThreeOClock) {
  // Minute 0xFFFF marks a bar whose minute is still open. It is placed first, so the order read
  // back must come from the time and not from the position.
  AnalyData bars[2] = {bar(packed(20211210, 0xFFFF), 1), bar(packed(20211210, 575), 2)};
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 7, bars, 2, nullptr));
  // This form corrects the bars of the caller in place, before they are stored: 900 is 15:00 in
  // minutes of the day.
  EXPECT_EQ(+bars[0].time, packed(20211210, 900));
  std::vector<AnalyData> out;
  comm.GetRawAnalyData(stockOf(1, "600000"), 7, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(+out[0].time, packed(20211210, 575));  // ordered by time
  EXPECT_EQ(+out[1].time, packed(20211210, 900));
}

TEST_F(HistoryTest, DayMoneyFlowGetsItsDateFromThePackedTime) {
  tagMONEY_FLOW_VOL r{};
  // The three parts of a record carry their own time each, and all are set so that they describe
  // the same day.
  r.amounts.time = r.counts.time = r.volumes.time = packed(20211210, 0);
  r.amounts.amounts[0] = 1.5f;
  r.counts.amounts[0] = 2.5f;
  r.volumes.amounts[0] = 3.5f;
  const tagMONEY_FLOW_VOL original = r;
  // The dispatch's form leaves the answer's records alone.
  ASSERT_TRUE(comm.SaveMoneyflowData(1, "600000", 4, &original, 1));
  EXPECT_EQ(+original.amounts.time, packed(20211210, 0));
  EXPECT_EQ(tool("select time from moneyflow_day").toLongLong(), static_cast<long long>(Date2Time_t(20211210)));
  std::vector<tagMONEY_FLOW> out;
  comm.GetRawMoneyFlowData(stockOf(1, "600000"), 4, out);
  ASSERT_EQ(out.size(), 1u);
  // The time comes back as yyyymmdd and not in the packed form it was sent in.
  EXPECT_EQ(+out[0].time, 20211210u);
  EXPECT_EQ(+out[0].amounts[0], 1.5f);
  // Amounts, counts and volumes are stored together in one row. Each of the three reads picks its
  // own part, told apart here by 1.5, 2.5 and 3.5.
  comm.GetRawMoneyFlowDataVol(stockOf(1, "600000"), 4, out);
  EXPECT_EQ(+out.at(0).amounts[0], 2.5f);
  comm.GetRawTickCountData(stockOf(1, "600000"), 4, out);
  EXPECT_EQ(+out.at(0).amounts[0], 3.5f);
  // The array form rewrites in place; a second day joins it in its week.
  tagMONEY_FLOW_VOL next = r;
  next.amounts.time = next.counts.time = next.volumes.time = packed(20211209, 0);
  ASSERT_TRUE(comm.SaveMoneyflowData(1, "600000", 4, &next, 1, nullptr));
  EXPECT_EQ(+next.amounts.time, 20211209u);
  comm.GetMoneyFlowData(stockOf(1, "600000"), 5, out);
  ASSERT_EQ(out.size(), 1u);
  // 9 and 10 December fall in the same week, so period 5 adds their amounts: 1.5 + 1.5 = 3.
  EXPECT_EQ(+out[0].amounts[0], 3.0f);
  EXPECT_TRUE(comm.SaveMoneyflowData(1, "600000", 1, &next, 1, nullptr));  // no table: nothing, true
  EXPECT_EQ(tool("select count(*) from moneyflow_min1"), "0");
}

TEST_F(HistoryTest, FundHistoryIsReadByDateRange) {
  std::vector<FundHisDat> funds(3);
  for (int i = 0; i < 3; ++i) {
    std::memset(&funds[size_t(i)], 0, sizeof(FundHisDat));
    funds[size_t(i)].date = uint32_t(20211208 + i);
    // Marks the records a, b and c by date, so a check can see which one came first.
    funds[size_t(i)].values[0] = char('a' + i);
  }
  ASSERT_TRUE(comm.SaveFundData(1, "510050", funds.data(), 3));
  std::vector<FundHisDat> out;
  tagCode fund{1, "510050"};
  comm.GetHisFundData(fund, out, -1, 20211208);
  // A start of -1 reads everything: all three dates come back although the end given is the
  // earliest of them.
  EXPECT_EQ(out.size(), 3u);
  comm.GetHisFundData(fund, out, 20211209, -1);
  ASSERT_EQ(out.size(), 2u);
  // An end of -1 leaves the range open, and the result begins at the start date, in ascending
  // order.
  EXPECT_EQ(out[0].values[0], 'b');
  comm.GetHisFundData(fund, out, 20211208, 20211209);
  EXPECT_EQ(out.size(), 2u);
}

TEST_F(HistoryTest, TicksComeBackChunkByChunkNewestOffsetFirst) {
  // Makes n ticks with consecutive minutes from first, so the minute alone shows which chunk a
  // tick came from and its place in it.
  auto ticks = [](int first, int n) {
    std::vector<TickData_new> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      std::memset(&v[size_t(i)], 0, sizeof(TickData_new));
      v[size_t(i)].minute = int16_t(first + i);
    }
    return v;
  };
  // The last two arguments are the day and the offset of the chunk. The chunk with offset 2 is
  // saved before the one with offset 1, but it is the offset that decides the order on reading.
  ASSERT_TRUE(comm.SaveTickData(1, "600000", ticks(600, 2), 20211215, 2));
  ASSERT_TRUE(comm.SaveTickData(1, "600000", ticks(570, 3), 20211215, 1));
  ASSERT_TRUE(comm.SaveTickData(1, "600000", ticks(580, 1), 20211214, 1));
  std::vector<TickData_new> out;
  comm.GetTickData(tagCode{1, "600000"}, out, 0);  // the server's date
  // The chunks of the 15th hold 2 and 3 ticks. Offset 2 comes first, so index 0 is minute 600 and
  // index 2 is the start of the other chunk, in which the ticks keep their order.
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(+out[0].minute, 600);
  EXPECT_EQ(+out[2].minute, 570);
  comm.GetTickData(tagCode{1, "600000"}, out, 20211214);
  EXPECT_EQ(out.size(), 1u);
}

TEST_F(HistoryTest, DownloadedDayBarsAreStoredPerStock) {
  // Stocks and bar lists are matched by position, so both must have the same length. The empty
  // list in the middle adds no rows and must not shift the third list onto the wrong stock: 2 + 0
  // + 1 = 3.
  ASSERT_TRUE(comm.SaveDownloadData({tagCode{1, "600000"}, tagCode{0, "000001"}, tagCode{1, "600036"}},
                                    {{bar(20211209, 1), bar(20211210, 2)}, {}, {bar(20211210, 3)}}));
  EXPECT_EQ(tool("select count(*) from kline_day"), "3");
  std::vector<AnalyData> out;
  comm.GetRawAnalyData(stockOf(1, "600036"), 4, out);
  EXPECT_EQ(datesOf(out), std::vector<int>{20211210});
}

TEST_F(HistoryTest, AnswerBarsReachTheStoreOnceItIsOpen) {
  auto* request = new CQuoteRequest(0);
  // 48 bytes after the header hold the type, the market and the code, with the rest left for
  // fields this test does not set.
  char* sub = request->addRequest(48);
  const int16_t type = 1367, market = 1;
  std::memcpy(sub + kRequestHeaderSize, &type, 2);
  std::memcpy(sub + kRequestHeaderSize + 2, &market, 2);
  std::strcpy(sub + kRequestHeaderSize + 4, "600000");
  CommTestAccess::file(comm, request);
  // The fixed part of the answer is 49 bytes: market at 0, code at 2, period at 34 and count at
  // 47. The bars follow directly.
  QByteArray body(49, '\0');
  std::memcpy(body.data(), &market, 2);
  std::strcpy(body.data() + 2, "600000");
  const int16_t period = 4, n = 2;
  std::memcpy(body.data() + 34, &period, 2);
  std::memcpy(body.data() + 47, &n, 2);
  for (const AnalyData& b : {bar(20211209, 1), bar(20211210, 2)})
    body += QByteArray(reinterpret_cast<const char*>(&b), 80);
  // A named variable, because handleData is given a pointer into its buffer, which must stay alive
  // during the call.
  const QByteArray answer = commtest::frame(request->requestId(), 0, 1367, body).encode();
  comm.handleData(nullptr, reinterpret_cast<const tagAnsHeader*>(answer.constData()));
  std::vector<AnalyData> out;
  comm.GetRawAnalyData(stockOf(1, "600000"), 4, out);
  EXPECT_EQ(datesOf(out), (std::vector<int>{20211209, 20211210}));
}

TEST_F(HistoryTest, AConcurrentWriteWaitsAndNothingIsLost) {
  // Another thread's transaction is open on the connection.
  std::atomic<bool> begun{false}, release{false};
  std::thread holder([&] {
    comm.db().begin();
    comm.db().execDML("insert into zst(setcode,code,date,close,data,code2) values(1,'x',1,1,x'00','x')");
    // Set only after the insert, so the other threads start when the transaction is certainly open
    // and has a row of its own.
    begun = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    comm.db().rollback();
  });
  while (!begun) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::atomic<int> done{0};
  std::thread bars([&] {
    if (comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211210, 10)})) ++done;
  });
  std::thread ticks([&] {
    if (comm.SaveTickData(1, "600000", std::vector<TickData_new>(2), 20211215, 1)) ++done;
  });
  // Gives both saves time to reach the open transaction. On a slow machine they may not have got
  // there yet, but the check below then still holds, so the delay cannot cause a false failure.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(done.load(), 0);  // both wait for the open transaction
  release = true;
  holder.join();
  bars.join();
  ticks.join();
  EXPECT_EQ(done.load(), 2);
  // The rolled-back transaction took nothing of theirs with it.
  EXPECT_EQ(tool("select count(*) from zst"), "0");
  EXPECT_EQ(tool("select count(*) from kline_day"), "1");
  // The two ticks saved together make one row, since a chunk is stored as a whole.
  EXPECT_EQ(tool("select count(*) from tick"), "1");
}

TEST_F(HistoryTest, AStoreWithinTheThreadsOwnTransactionFailsAndLeavesItAlone) {
  ASSERT_TRUE(comm.db().begin());
  LogCapture log;
  // The save cannot wait here as it does for another thread: the transaction belongs to this very
  // thread, which would wait for itself for ever. It reports failure instead.
  EXPECT_FALSE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211210, 10)}));
  EXPECT_TRUE(log.contains(QtCriticalMsg, "system error:"));
  comm.db().execDML("insert into zst(setcode,code,date,close,data,code2) values(1,'x',1,1,x'00','x')");
  // The commit succeeds and keeps the zst row, so the failed save neither ended nor rolled back
  // the transaction of the caller.
  EXPECT_TRUE(comm.db().commit());
  EXPECT_EQ(tool("select count(*) from zst"), "1");
  EXPECT_EQ(tool("select count(*) from kline_day"), "0");
}

TEST_F(HistoryTest, ManyThreadsStoreAndReadAtOnce) {
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      const QByteArray code = "60000" + QByteArray::number(t);
      for (int i = 0; i < 20; ++i) {
        if (!comm.SaveAnalyData(1, code.constData(), 4, std::vector<AnalyData>{bar(uint32_t(20211201 + i), i)}))
          ++failures;
        std::vector<AnalyData> out;
        comm.GetRawAnalyData(stockOf(1, code.constData()), 4, out);
        // Each thread has its own code, so after save number i it must read exactly i + 1 bars:
        // its own commit is visible at once and nothing of the other threads is mixed in.
        if (int(out.size()) != i + 1) ++failures;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  // 4 threads with 20 different days each.
  EXPECT_EQ(tool("select count(*) from kline_day"), "80");
}

// Bar reads run on connections of their own: another thread's open write
// neither holds them up nor shows before it commits, and a reopened store
// is read from its new file.
TEST_F(HistoryTest, BarReadsPassAnOpenWriteAndFollowTheReopenedFile) {
  const tagCodeWithNkey s = stockOf(1, "600000");
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211209, 9)}));
  std::atomic<bool> begun{false}, readDone{false}, released{false};
  std::thread holder([&] {
    comm.db().begin();
    comm.db().execDML("insert into kline_day(setcode,code,time,data,code2) "
                      "values(1,'600000',1639065600,zeroblob(80),'600000')");
    begun = true;
    // The wait ends as soon as the read is done and otherwise after 10000 rounds. A read that is
    // held up therefore fails the check on released and does not hang the test.
    for (int i = 0; i < 10000 && !readDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    released = true;
    comm.db().rollback();
  });
  while (!begun) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::vector<AnalyData> out;
  comm.GetRawAnalyData(s, 4, out);
  EXPECT_FALSE(released.load()) << "the read waited for the write";
  readDone = true;
  holder.join();
  // The row of the open transaction is missing from the result, so the read saw committed data
  // only.
  EXPECT_EQ(datesOf(out), std::vector<int>{20211209});

  ASSERT_TRUE(comm.CloseHistoryDB());
  // The reading connections must not outlive the store: once it is closed, the old file may no
  // longer be read through them.
  comm.GetRawAnalyData(s, 4, out);
  EXPECT_TRUE(out.empty());
  QTemporaryDir other;
  ASSERT_TRUE(comm.OpenHistoryDB(QDir(other.path())));
  ASSERT_TRUE(comm.SaveAnalyData(1, "600000", 4, std::vector<AnalyData>{bar(20211215, 15)}));
  comm.GetRawAnalyData(s, 4, out);
  // The bar of 9 December was in the first file, so its absence shows that the reads moved to the
  // new file together with the writes.
  EXPECT_EQ(datesOf(out), std::vector<int>{20211215});
  comm.GetSectionRawAnalyData(s, 4, out, 20211201, 20211231);
  EXPECT_EQ(datesOf(out), std::vector<int>{20211215});
}

TEST_F(HistoryTest, StockTextFilesSortTheSharesFromTheRest) {
  // Caches one stock with its three names. They are copied with strcpy, so each must fit its field
  // along with the terminating zero.
  auto entry = [&](short market, const char* code, const char* name, const char* english) {
    CQuoteCaches::CodeEntry e = commtest::codeEntry(market, code, 0);
    std::strcpy(e.stock.name, name);
    std::strcpy(e.stock.traditionalName, name);
    std::strcpy(e.stock.englishName, english);
    comm.storeCodeEntry(e);
  };
  entry(1, "600000", "浦发银行", "SPDB");
  entry(1, "000001", "上证指数", "SSE");
  entry(0, "000001", "平安银行", "PAB");
  entry(2, "830799", "北交所股", "BJ");
  // The entries were put in one by one; the lists built from them have to be brought up to date
  // before the files are written.
  comm.rebuildLists();

  QTemporaryDir texts;
  comm.WriteStockTxt();  // no folder configured: nothing
  EXPECT_TRUE(QDir(texts.path()).entryList(QDir::Files).isEmpty());
  quick.config().setStockTextFolder(texts.path());
  comm.WriteStockTxt();
  auto read = [&](const char* name) {
    QFile f(QDir(texts.path()).filePath(name));
    // The marker text keeps a file that was not written apart from one that is there but empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  // Each file starts with the UTF-8 byte order mark. An entry is code, name, traditional name and
  // English name, closed by a semicolon.
  EXPECT_EQ(read("sh_stkinfo.txt"), QByteArray("\xEF\xBB\xBF") + "600000,浦发银行,浦发银行,SPDB;");
  // The code 000001 is an index in market 1 and a share in market 0, so the sorting has to look at
  // the market as well as the code.
  EXPECT_EQ(read("sh_stkother.txt"), QByteArray("\xEF\xBB\xBF") + "000001,上证指数,上证指数,SSE;");
  EXPECT_EQ(read("sz_stkinfo.txt"), QByteArray("\xEF\xBB\xBF") + "000001,平安银行,平安银行,PAB;");
  // A group without entries still gets its file, holding the byte order mark alone.
  EXPECT_EQ(read("sz_stkother.txt"), QByteArray("\xEF\xBB\xBF"));
  // The stock of market 2 belongs in none of the four files, since they cover markets 0 and 1.
  for (const char* name : {"sh_stkinfo.txt", "sh_stkother.txt", "sz_stkinfo.txt", "sz_stkother.txt"})
    EXPECT_FALSE(read(name).contains("830799"));
}

namespace {

// Trading hours for the combining tests: none are needed for day periods.
struct NoHours {
  int GetMinuteIdxByMarket(const tagCodeWithNkey&, Period, short) const { return -1; }
  int GetMinuteByMarket(const tagCodeWithNkey&, Period, short) const { return 0; }
  int GetMinuteByMarket(const tagCodeWithNkey&, const CustomPeriod&, short) const { return 0; }
};

// Closes run 1, 2, 3 and so on with a volume of 100 each. The dates are made by adding to the
// number, so first + n - 1 must stay within the month.
std::vector<AnalyData> daysFrom(int first, int n) {
  std::vector<AnalyData> bars;
  for (int i = 0; i < n; ++i) bars.push_back(bar(uint32_t(first + i), i + 1));
  return bars;
}

}  // namespace

TEST(CombineAnaly, TheSecondPassKeepsTheNewestBarWhole) {
  const tagCodeWithNkey s = stockOf(1, "600000");
  struct Case {
    Period period;
    int step, bars;
    std::vector<int> sizes;  // source bars per combined bar, oldest first
  };
  // Groups are counted back from the newest bar, so an incomplete group falls on the oldest: 5
  // bars in steps of 2 give 1, 2, 2, and 7 in steps of 3 give 1, 3, 3. No bars give no groups.
  for (const Case& c : {Case{PERIOD_DAY, 2, 5, {1, 2, 2}}, Case{PERIOD_DAY, 2, 4, {2, 2}},
                        Case{PERIOD_MULTIDAY, 3, 7, {1, 3, 3}}, Case{PERIOD_DAY, 1, 4, {1, 1, 1, 1}},
                        Case{PERIOD_DAY, 3, 0, {}}}) {
    SCOPED_TRACE(testing::Message() << c.period << "/" << c.step << "/" << c.bars);
    std::vector<AnalyData> bars = daysFrom(20211201, c.bars);
    // Counting comes first because the next call overwrites the source. Both have to agree, as the
    // count tells a caller how much room the result takes.
    EXPECT_EQ(CombineAnalyCountWith(NoHours(), s, bars.begin(), bars.end(), c.period, c.step), int(c.sizes.size()));
    // Output goes to the start of the same vector. This works because a combined bar is never
    // written beyond the source bars it was made from.
    const int n = CombineAnalyWith(NoHours(), s, bars.begin(), bars.end(), bars.begin(), c.period, c.step);
    ASSERT_EQ(n, int(c.sizes.size()));
    int source = 0;
    for (int i = 0; i < n; ++i) {
      // The running total is the number of the last source bar in the group. Sizes 1, 2, 2 give 1,
      // 3, 5, hence the dates 1, 3 and 5 December and the same numbers as closes.
      source += c.sizes[size_t(i)];
      EXPECT_EQ(+bars[size_t(i)].time, uint32_t(20211200 + source));  // the time of its last bar
      EXPECT_EQ(+bars[size_t(i)].volume, 100.0 * c.sizes[size_t(i)]);
      EXPECT_EQ(+bars[size_t(i)].close, double(source));
    }
  }
}

TEST(CombineAnaly, FuturesAddCountsIndicesKeepTheirReference) {
  AnalyData a = bar(20211201, 10), b = bar(20211202, 12);
  a.count = 3;
  b.count = 4;
  // Each of the three cases works on a copy of a, so the merges do not build on one another.
  AnalyData plain = a;
  // The second bar is merged into the first; the flags stand for futures and index. Open stays
  // that of the first bar, high is the larger of 11 and 13, and low the smaller of 9 and 11.
  _UpdateAnalyData(plain, b, false, false);
  EXPECT_EQ(+plain.count, 3);
  // bar sets the reference to the close, so 12 comes from the later bar and 10 from the earlier
  // one.
  EXPECT_EQ(+plain.reference, 12.0);
  EXPECT_EQ(+plain.open, a.open);
  EXPECT_EQ(+plain.high, 13.0);
  EXPECT_EQ(+plain.low, 9.0);
  AnalyData futures = a;
  _UpdateAnalyData(futures, b, true, false);
  // For futures the counts are added, 3 + 4, and the reference stays that of the first bar.
  EXPECT_EQ(+futures.count, 7);
  EXPECT_EQ(+futures.reference, 10.0);
  AnalyData index = a;
  _UpdateAnalyData(index, b, false, true);
  EXPECT_EQ(+index.reference, 10.0);
}
