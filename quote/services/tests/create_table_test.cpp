/*
 * Checks how CreateTable brings a table to a given column list: creating it, leaving it alone when
 * the list is equal, or rebuilding it with the old rows kept. Each test works on its own database
 * file in a temporary directory. Changes go through the connection db, and most results are read
 * back with the sqlite3 tool, which sees only what has been committed to the file. Refused names
 * and failed rebuilds are observed through the text of the exception.
 */
#include <gtest/gtest.h>

#include "quote/services/create_table.h"
#include "testing/sqlite_tool.h"

#include <QTemporaryDir>

#include <system_error>

using namespace Orvex;

namespace {

constexpr const char* kColumns = "[code] text, [price] real";
// Extends kColumns by one column with a default and one without, so a rebuild shows both ways of
// filling old rows.
constexpr const char* kWider = "[code] text, [price] real, [vol] integer default 0, [memo] text";

class CreateTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    db.open(path().toUtf8().constData());
  }
  QString path() const { return dir.filePath("history"); }
  // The sqlite3 tool's view of the file.
  QString sqlite3(const QString& sql) {
    return QString::fromUtf8(orvex::testing::sqliteOutput(path(), sql)).trimmed();
  }
  // Turns the exception into its message so that tests can compare text. The fallback string
  // matches no expected message, so a call that throws nothing fails the comparison.
  std::string thrown(const char* table, const char* columns) {
    try {
      CreateTable(db, table, columns, false);
    } catch (const CSQLite3Exception& e) {
      return e.message();
    }
    return "(nothing thrown)";
  }

  // Declared before db, so db is destroyed first and the directory is removed after it.
  QTemporaryDir dir;
  CSQLite3DB db;
};

}  // namespace

TEST_F(CreateTableTest, CreatesOnceAndLeavesAnEqualListAlone) {
  EXPECT_TRUE(CreateTable(db, "stock", kColumns, false));
  db.execDML("insert into stock values ('600000', 10.5);");
  const QString before = sqlite3("select sql from sqlite_master where name = 'stock';");
  // The names differ from the stored ones in letter case only, which counts as equal; the
  // unchanged schema text shows that the table was not rebuilt.
  EXPECT_TRUE(CreateTable(db, "stock", "[CODE] text, [Price] real", false));
  EXPECT_EQ(sqlite3("select sql from sqlite_master where name = 'stock';"), before);
  EXPECT_EQ(sqlite3("select code, price from stock;"), "600000|10.5");
}

TEST_F(CreateTableTest, AnAddedColumnKeepsTheOldRows) {
  ASSERT_TRUE(db.begin());
  CreateTable(db, "stock", kColumns, false);
  db.execDML("insert into stock values ('600000', 10.5); insert into stock values ('000001', 12.25);");
  ASSERT_TRUE(db.commit());

  ASSERT_TRUE(db.begin());
  EXPECT_TRUE(CreateTable(db, "stock", kWider, false));
  ASSERT_TRUE(db.commit());
  // Old rows take the default 0 in vol and NULL in memo. ifnull makes the NULL visible, since the
  // tool prints it as empty text.
  EXPECT_EQ(sqlite3("select code, price, vol, ifnull(memo, 'NULL') from stock order by code;"),
            "000001|12.25|0|NULL\n600000|10.5|0|NULL");
  EXPECT_EQ(sqlite3(".tables"), "stock");  // no time-suffixed table remains
}

TEST_F(CreateTableTest, ARemovedColumnIsDropped) {
  CreateTable(db, "stock", kWider, false);
  db.execDML("insert into stock (code, price, memo) values ('600000', 10.5, 'x');");
  CreateTable(db, "stock", kColumns, false);
  EXPECT_EQ(sqlite3("select * from stock;"), "600000|10.5");
  EXPECT_EQ(sqlite3("select count(*) from pragma_table_info('stock');"), "2");
}

TEST_F(CreateTableTest, TemporaryTablesAreRebuiltInTheirOwnSchema) {
  CreateTable(db, "scratch", kColumns, true);
  db.execDML("insert into temp.scratch values ('a', 1);");
  EXPECT_TRUE(db.tableExists("scratch", true));
  EXPECT_FALSE(db.tableExists("scratch", false));
  CreateTable(db, "scratch", kWider, true);
  // A temporary table exists only for the connection that made it, so this is asked through db and
  // not through the sqlite3 tool.
  EXPECT_EQ(db.execScalar("select count(*) from temp.scratch where code = 'a' and vol = 0;"), 1);
  EXPECT_EQ(db.execScalar("select count(*) from sqlite_temp_master where type = 'table';"), 1);
}

TEST_F(CreateTableTest, NamesThatAreNotPlainIdentifiersAreRefused) {
  CreateTable(db, "stock", kColumns, false);
  EXPECT_EQ(thrown("stock; drop table stock", kColumns),
            "CPPSQLITE_ERROR[1000]: Invalid identifier: stock; drop table stock");
  // The name is everything between the brackets, so the refused identifier ends before the "]" and
  // the type is not part of it.
  EXPECT_EQ(thrown("stock", "[code] text, [price) select 1; --] real"),
            "CPPSQLITE_ERROR[1000]: Invalid identifier: price) select 1; --");
  EXPECT_EQ(thrown("", kColumns), "CPPSQLITE_ERROR[1000]: Invalid identifier: ");
  // A null table name is reported like an empty one.
  EXPECT_EQ(thrown(nullptr, kColumns), "CPPSQLITE_ERROR[1000]: Invalid identifier: ");
  EXPECT_EQ(sqlite3(".tables"), "stock");
}

TEST_F(CreateTableTest, AFailedRebuildRollsBackWithTheCallersTransaction) {
  CreateTable(db, "stock", kColumns, false);
  db.execDML("insert into stock values ('600000', 10.5);");
  ASSERT_TRUE(db.begin());
  // Old rows cannot fill a new NOT NULL column without a default.
  EXPECT_NE(thrown("stock", "[code] text, [price] real, [must] text not null").find("NOT NULL"),
            std::string::npos);
  // CreateTable leaves the transaction to its caller, so the rollback here is what undoes the
  // partial rebuild and brings back the old table with its row.
  ASSERT_TRUE(db.rollback());
  EXPECT_EQ(sqlite3(".tables"), "stock");
  EXPECT_EQ(sqlite3("select * from stock;"), "600000|10.5");
}
