/*
 * Exercises the SQLite wrapper on real database files: error texts, scalar and row queries,
 * prepared statements, transactions, closing and backup. For each fixture test a new database with
 * an empty stock table is made in a temporary folder, and thrown() turns an expected failure into
 * a code and a message to compare. The transaction tests bring in second threads because a begin
 * belongs to the thread that made it and holds others back until it ends. Many message checks
 * compare the whole text, so a change of wording in the wrapper shows up here.
 */
#include <gtest/gtest.h>

#include "common/sqlite/sqlite3_db.h"
#include "testing/full_disk.h"
#include "testing/wait.h"

#include <sqlite3.h>

#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <string>
#include <system_error>
#include <thread>

using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

// The defaults describe a call that threw nothing; -1 matches none of the codes expected below, so
// a missing exception fails the comparison.
struct Thrown {
  int code = -1;
  std::string message = "(nothing thrown)";
};

// Catches CSQLite3Exception alone; another type, such as the std::system_error of a nested begin,
// passes through to the test.
Thrown thrown(const std::function<void()>& call) {
  try {
    call();
  } catch (const CSQLite3Exception& e) {
    return {e.code(), e.message()};
  }
  return {};
}

class Sqlite3DbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its folder.
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(db.open(path().c_str()), 0);
    db.execDML("create table stock (id integer primary key, code text unique, price real, data blob);");
  }
  std::string path() const { return dir.filePath("quote.db").toStdString(); }
  int rows() { return db.execScalar("select count(*) from stock;"); }

  // Declared before db so that db is destroyed first, while the folder with its file still exists.
  QTemporaryDir dir;
  CSQLite3DB db;
};

}  // namespace

TEST(Sqlite3Exception, NamesCodesAndKeepsTheWholeText) {
  EXPECT_STREQ(CSQLite3Exception::errorCodeAsString(0), "SQLITE_OK");
  EXPECT_STREQ(CSQLite3Exception::errorCodeAsString(25), "SQLITE_RANGE");
  // 25 is the last code of the low range with a name; SQLite's 26, SQLITE_NOTADB, has none here.
  EXPECT_STREQ(CSQLite3Exception::errorCodeAsString(26), "UNKNOWN_ERROR");
  EXPECT_STREQ(CSQLite3Exception::errorCodeAsString(100), "SQLITE_ROW");
  // An extended code, 10 + 256 = 266, is looked up whole and not cut down to its primary code
  // SQLITE_IOERR.
  EXPECT_STREQ(CSQLite3Exception::errorCodeAsString(SQLITE_IOERR_READ), "UNKNOWN_ERROR");
  EXPECT_STREQ(CSQLite3Exception(1, "no such table: stock").message(),
               "SQLITE_ERROR[1]: no such table: stock");
  EXPECT_STREQ(CSQLite3Exception(5, nullptr).message(), "SQLITE_BUSY[5]: ");
  CSQLite3Exception owned(1, sqlite3_mprintf("%s", "from sqlite"), true);  // LeakSanitizer checks the free
  // Owner and copy both live to the end of the test, so a buffer released by each of them would be
  // freed twice.
  CSQLite3Exception copy = owned;
  EXPECT_STREQ(copy.message(), "SQLITE_ERROR[1]: from sqlite");
}

TEST(Sqlite3Db, FailedOpenLeavesTheHandleClosed) {
  QTemporaryDir dir;
  CSQLite3DB db;
  // The path is that of an existing folder, which SQLite cannot open as a database file.
  Thrown t = thrown([&] { db.open(dir.path().toStdString().c_str()); });
  EXPECT_EQ(t.code, SQLITE_CANTOPEN);
  EXPECT_EQ(t.message.rfind("SQLITE_CANTOPEN[14]: ", 0), 0u) << t.message;
  EXPECT_FALSE(db.isDbOpen());
  EXPECT_EQ(thrown([&] { db.execDML("select 1;"); }).message,
            "CPPSQLITE_ERROR[1000]: Database not open");
  EXPECT_EQ(db.lastErrorMsg(), nullptr);
}

TEST_F(Sqlite3DbTest, ScalarQueriesNeedARow) {
  // The table is empty, so the select yields no row, and that is an error; a row holding NULL, as
  // below, counts as 0.
  EXPECT_EQ(thrown([&] { db.execScalar("select id from stock;"); }).message,
            "CPPSQLITE_ERROR[1000]: Invalid scalar query");
  // Text is converted as far as it is a number: the space is skipped and reading stops at "a",
  // which leaves 42.
  EXPECT_EQ(db.execScalar("select ' 42abc';"), 42);
  EXPECT_EQ(db.execScalar("select NULL;"), 0);
  EXPECT_EQ(thrown([&] { db.execQuery("select * from nowhere;"); }).message,
            "SQLITE_ERROR[1]: no such table: nowhere");
}

TEST_F(Sqlite3DbTest, ExecDmlRunsEveryStatementAndCountsTheLast) {
  // Three rows are inserted, then two ('b' and 'c') updated; the result is the 2 of the last
  // statement, not the sum 5. The trailing blanks must not count as a further statement.
  EXPECT_EQ(db.execDML("insert into stock (code) values ('a'), ('b'), ('c');"
                       "  update stock set price = 1 where code <> 'a';  "),
            2);
  EXPECT_EQ(rows(), 3);
  // The update leaves the row id of the last insert as it was.
  EXPECT_EQ(db.lastRowId(), 3);
}

TEST_F(Sqlite3DbTest, AConstraintFailureThrowsAndLeavesNothingOpen) {
  db.execDML("insert into stock (code) values ('600000');");
  Thrown t = thrown([&] { db.execDML("insert into stock (code) values ('600000');"); });
  EXPECT_EQ(t.code, SQLITE_CONSTRAINT);
  EXPECT_NE(t.message.find("UNIQUE constraint failed: stock.code"), std::string::npos) << t.message;
  // SQLite refuses to close a connection with a live statement, so a clean close shows that the
  // failed insert's statement was finalized.
  EXPECT_NO_THROW(db.close());
  EXPECT_FALSE(db.isDbOpen());
}

TEST_F(Sqlite3DbTest, ABusyDatabaseFailsTheChangeInsteadOfDroppingIt) {
  CSQLite3DB other;
  other.open(path().c_str());
  // The second connection holds the whole file, so the insert below can only wait out its 20 ms
  // and fail.
  other.execDML("begin exclusive;");
  db.setBusyTimeout(20);
  EXPECT_EQ(thrown([&] { db.execDML("insert into stock (code) values ('x');"); }).code, SQLITE_BUSY);
  other.execDML("rollback;");
  db.execDML("insert into stock (code) values ('x');");
  // One row, not two: the insert refused as busy was not carried out later.
  EXPECT_EQ(rows(), 1);
}

TEST_F(Sqlite3DbTest, TableAndIndexNamesAreBoundAndTempIsSeparate) {
  db.execDML("create index stock_code on stock(code); create temp table scratch (x);");
  EXPECT_TRUE(db.tableExists("stock"));
  EXPECT_FALSE(db.tableExists("stock", true));
  EXPECT_TRUE(db.tableExists("scratch", true));
  EXPECT_FALSE(db.tableExists("scratch"));
  EXPECT_FALSE(db.tableExists("missing"));
  // Pasted into the SQL text this name would make the condition true for every row; bound as a
  // value it is a name that matches nothing.
  EXPECT_FALSE(db.tableExists("x' or '1'='1"));
  EXPECT_FALSE(db.tableExists(nullptr));
  EXPECT_TRUE(db.indexExists("stock_code"));
  EXPECT_FALSE(db.indexExists("stock"));
}

TEST_F(Sqlite3DbTest, FieldsByNameIgnoreCaseAndGettersTakeDefaultsForNull) {
  db.execDML("insert into stock (code, price) values ('12abc', NULL);");
  CSQLite3Query q = db.execQuery("select id, code, price, data from stock;");
  EXPECT_EQ(q.fieldIndex("CODE"), 1);
  EXPECT_TRUE(q.fieldExists("Price"));
  EXPECT_FALSE(q.fieldExists(nullptr));
  EXPECT_FALSE(q.fieldExists("volume"));
  EXPECT_EQ(thrown([&] { q.fieldIndex("volume"); }).message,
            "CPPSQLITE_ERROR[1000]: Invalid field name requested");
  // Four columns have the indexes 0 to 3, so 4 is the first one out of range.
  EXPECT_EQ(thrown([&] { q.fieldName(4); }).message,
            "CPPSQLITE_ERROR[1000]: Invalid field index requested");
  EXPECT_EQ(q.getIntField("price", -7), -7);
  // The default stands in for NULL only; '12abc' is a value and converts to its leading digits.
  EXPECT_EQ(q.getIntField("code", -7), 12);
  EXPECT_EQ(q.getInt64Field(0, -1), 1);
  EXPECT_DOUBLE_EQ(q.getFloatField("price", 2.5), 2.5);
  EXPECT_STREQ(q.getStringField("price", "none"), "none");
  // The value's type is NULL, while the declared type still comes from the column's definition.
  EXPECT_EQ(q.fieldDataType(2), SQLITE_NULL);
  EXPECT_STRCASEEQ(q.fieldDeclType(2), "real");
  // Starts at 99 to show that a NULL blob sets the length to 0.
  int len = 99;
  EXPECT_EQ(q.getBlobField("data", len), nullptr);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(q.nextRow(), SQLITE_DONE);
  EXPECT_TRUE(q.eof());
}

TEST_F(Sqlite3DbTest, MovingAQueryLeavesTheSourceEmpty) {
  db.execDML("insert into stock (code) values ('a'), ('b');");
  CSQLite3Query q = db.execQuery("select code from stock order by id;");
  CSQLite3Query moved = std::move(q);
  EXPECT_EQ(thrown([&] { q.eof(); }).message, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
  // The move keeps the position: the first row, fetched by execQuery, is still the current one.
  EXPECT_STREQ(moved.fieldValue(0), "a");
  EXPECT_EQ(moved.nextRow(), SQLITE_ROW);
  EXPECT_STREQ(moved.fieldValue("code"), "b");
}

TEST_F(Sqlite3DbTest, StatementsBindRunAgainAndLendTheirQueries) {
  CSQLite3Statement ins = db.compileStatement("insert into stock (code, price, data) values (?, ?, ?);");
  const std::string tricky = "it's; drop table stock; --";
  // The leading zero byte shows that the length given counts, not a terminator.
  const unsigned char blob[] = {0, 0x7A, 0xFF};
  ins.bind(1, tricky.c_str());
  ins.bind(2, 10.5);
  ins.bind(3, blob, 3);
  // A successful execDML ends with a reset, which the next binds need: SQLite refuses to bind
  // while a run has not been reset.
  EXPECT_EQ(ins.execDML(), 1);
  ins.bind(1, "second", 3);  // only "sec"
  ins.bind(2, 7LL);
  ins.bindNull(3);
  EXPECT_EQ(ins.execDML(), 1);
  // Parameters count from 1 and the insert has three, so both 0 and 4 are out of range.
  EXPECT_EQ(thrown([&] { ins.bind(0, 1); }).message.rfind("SQLITE_RANGE[25]: ", 0), 0u);
  EXPECT_EQ(thrown([&] { ins.bind(4, 1); }).code, SQLITE_RANGE);

  CSQLite3Statement sel = db.compileStatement("select code, data from stock where price > ? order by id;");
  // Both prices, 10.5 and 7, lie above 5, so the two rows come back in id order.
  sel.bind(1, 5);
  {
    CSQLite3Query q = sel.execQuery();
    EXPECT_EQ(q.fieldValue(0), tricky);
    int len = 0;
    const void* got = q.getBlobField(1, len);
    ASSERT_EQ(len, 3);
    EXPECT_EQ(memcmp(got, blob, 3), 0);
  }  // the query borrowed the statement
  // execQuery steps without a reset of its own, so going back to the first row has to be asked
  // for.
  sel.reset();
  CSQLite3Query again = sel.execQuery();
  EXPECT_EQ(again.fieldValue(0), tricky);
  EXPECT_EQ(again.nextRow(), SQLITE_ROW);
  EXPECT_STREQ(again.fieldValue(0), "sec");

  CSQLite3Statement select = db.compileStatement("select 1;");
  // The select steps to a row instead of to its end; the reset finds no error, so SQLITE_ROW
  // itself becomes the code.
  EXPECT_EQ(thrown([&] { select.execDML(); }).code, SQLITE_ROW);
  CSQLite3Statement empty;
  EXPECT_EQ(thrown([&] { empty.execDML(); }).message, "CPPSQLITE_ERROR[1000]: Database not open");
}

TEST_F(Sqlite3DbTest, NestedBeginThrowsAndKeepsTheFirstTransaction) {
  // Ending a transaction that was not begun returns false and does not throw.
  EXPECT_FALSE(db.commit());
  EXPECT_TRUE(db.begin());
  db.execDML("insert into stock (code) values ('a');");
  try {
    db.begin();
    ADD_FAILURE() << "second begin returned";
  } catch (const std::system_error& e) {
    // Waiting for a lock that the calling thread itself holds could never end, so the nested begin
    // is refused at once.
    EXPECT_EQ(e.code(), std::errc::resource_deadlock_would_occur);
  }
  EXPECT_TRUE(db.commit());
  EXPECT_EQ(rows(), 1);
  EXPECT_FALSE(db.rollback());
}

TEST_F(Sqlite3DbTest, ASecondThreadsBeginWaitsForTheFirstCommit) {
  ASSERT_TRUE(db.begin());
  std::atomic<bool> began{false};
  // -1 means that the other thread has not tried its commit yet; the wait below ends on 0 or 1.
  std::atomic<int> foreignCommit{-1};
  std::thread other([&] {
    foreignCommit = db.commit() ? 1 : 0;  // not the holder: false, nothing ends
    db.begin();
    began = true;
    db.execDML("insert into stock (code) values ('second');");
    db.commit();
  });
  ASSERT_TRUE(waitUntil([&] { return foreignCommit.load() >= 0; }));
  EXPECT_EQ(foreignCommit.load(), 0);
  // The pause gives a begin that does not wait the time to show itself.
  settle(50);
  EXPECT_FALSE(began.load());
  db.execDML("insert into stock (code) values ('first');");
  EXPECT_TRUE(db.commit());
  other.join();
  EXPECT_TRUE(began.load());
  EXPECT_EQ(rows(), 2);
}

TEST_F(Sqlite3DbTest, ABeginWaitsNoLongerThanTheBusyTimeout) {
  db.setBusyTimeout(30);
  ASSERT_TRUE(db.begin());
  Thrown t;
  // A begin on the holder's own thread would be refused as nested, so the timeout needs a second
  // thread.
  std::thread other([&] { t = thrown([&] { db.begin(); }); });
  other.join();
  EXPECT_EQ(t.code, SQLITE_BUSY);
  // The other thread's timeout has left this transaction in place.
  EXPECT_TRUE(db.rollback());
}

// A commit the disk cannot hold fails; SQLite has then rolled back on its
// own, so the transaction is over: the rollback finds nothing to end and the
// next begin (on the same thread) works.
TEST_F(Sqlite3DbTest, ACommitOnAFullDiskEndsTheTransaction) {
  db.execDML("insert into stock (code) values ('kept');");
  ASSERT_TRUE(db.begin());
  // Each row holds 500 random bytes as 1000 hex digits, so the commit has about 200 KB of text to
  // bring to disk.
  for (int i = 0; i < 200; ++i) db.execDML("insert into stock (code) values (hex(randomblob(500)));");
  Thrown t;
  {
    orvex::testing::FullDisk full(4096);
    t = thrown([&] { db.commit(); });
  }
  EXPECT_NE(t.code, -1) << "the commit failed: " << t.message;
  // Whether this returns or throws is left open; the begin below shows that no transaction is
  // left.
  thrown([&] { db.rollback(); });
  ASSERT_TRUE(db.begin()) << "the lock was released";
  EXPECT_TRUE(db.rollback());
  EXPECT_EQ(rows(), 1);
}

TEST_F(Sqlite3DbTest, ClosingInsideATransactionRollsItBack) {
  db.execDML("insert into stock (code) values ('kept');");
  ASSERT_TRUE(db.begin());
  db.execDML("insert into stock (code) values ('lost');");
  db.close();
  db.open(path().c_str());
  // Only 'kept' was committed before the close; 'lost' went with the open transaction.
  EXPECT_EQ(rows(), 1);
  EXPECT_TRUE(db.begin());  // the lock was released by close
  EXPECT_TRUE(db.rollback());
}

TEST_F(Sqlite3DbTest, CloseWithALiveStatementFailsAndCanBeRetried) {
  CSQLite3Statement stmt = db.compileStatement("select 1;");
  EXPECT_EQ(thrown([&] { db.close(); }).code, SQLITE_BUSY);
  EXPECT_TRUE(db.isDbOpen());
  stmt.finalize();
  EXPECT_NO_THROW(db.close());
}

TEST_F(Sqlite3DbTest, BackupCopiesTheMainSchema) {
  db.execDML("insert into stock (code, price) values ('600000', 10.5);");
  CSQLite3DB target;
  EXPECT_FALSE(db.backup(target));  // target not open
  target.open(dir.filePath("copy.db").toStdString().c_str());
  // A backup replaces the target's content instead of merging into it, so this table must be gone
  // afterwards.
  target.execDML("create table old (x);");
  EXPECT_TRUE(db.backup(target));
  EXPECT_FALSE(target.tableExists("old"));
  EXPECT_EQ(target.execScalar("select count(*) from stock where code = '600000';"), 1);
}
