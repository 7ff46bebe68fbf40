/*
 * Exercises the SQLite wrapper from the codec up to live queries. The first tests need no
 * database: they encode bytes into SQL-friendly text and back, and pin the exact wording of
 * exceptions. The fixture tests then work on a temporary database file holding one table, t, which
 * is created anew for each test. Expected failures pass through thrownMessage, so error code and
 * text are compared as one string.
 */
#include <gtest/gtest.h>

#include "formula/compiler/sqlite_binary.h"
#include "formula/compiler/sqlite_db.h"

#include <sqlite3.h>

#include <QTemporaryDir>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The output size is the upper bound for this encoding: 254 input bytes get 254 * 257 / 254 + 3 =
// 260. The buffer starts as 0xAA, so a zero at out[n] proves that the encoder wrote its own
// terminator. The returned length n leaves that terminator out.
std::string encode(const std::vector<unsigned char>& in)
{
    std::vector<unsigned char> out(in.size() * 257 / 254 + 3, 0xAA);
    int n = sqlite3_encode_binary(in.data(), int(in.size()), out.data());
    EXPECT_EQ(out[size_t(n)], 0);
    return std::string(reinterpret_cast<const char*>(out.data()), size_t(n));
}

// Returns a marker text when the call completes, so a missing exception shows up as a failed
// comparison. Exceptions of other types pass through and fail the test in gtest.
std::string thrownMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const SQLite3Exception& e) {
        return e.message();
    }
    return "(nothing thrown)";
}

class SqliteLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
        ASSERT_TRUE(dir.isValid());
        db.open(path().c_str());
        db.execDML("create table t (id integer primary key, name text, value real, data blob);");
    }
    std::string path() const { return dir.filePath("t.db").toStdString(); }

    // Members are destroyed in reverse order, so db goes before dir removes the folder that holds
    // its file.
    QTemporaryDir dir;
    SQLite3DB db;
};

}  // namespace

TEST(SqliteBinary, EncodingEdgeCases)
{
    EXPECT_EQ(encode({}), "x");
    // The first byte of the text is an offset subtracted from the data. With offset 1, the byte 0
    // becomes 0 - 1 = 255 modulo 256.
    EXPECT_EQ(encode({0}), std::string("\x01\xff", 2));

    std::vector<unsigned char> every(256);
    for (int i = 0; i < 256; ++i)
        every[size_t(i)] = static_cast<unsigned char>(i);
    std::string text = encode(every);
    // One offset byte, 256 data bytes and three escapes. Each byte value occurs once, so whatever
    // the offset, exactly three shifted bytes land on 0, 1 and the quote (39).
    EXPECT_EQ(text.size(), 1u + 256u + 3u);
    // Without quotes or zero bytes the text can stand between single quotes in a C string of SQL.
    EXPECT_EQ(text.find('\''), std::string::npos);
    EXPECT_EQ(text.find('\0'), std::string::npos);

    std::vector<unsigned char> back(every.size());
    EXPECT_EQ(sqlite3_decode_binary(reinterpret_cast<const unsigned char*>(text.c_str()), back.data()), 256);
    EXPECT_EQ(back, every);
}

TEST(SqliteBinary, RandomBytesRoundTripInPlaceAndStayWithinTheBuffer)
{
    std::mt19937 rng(7);
    for (int len : {1, 2, 39, 254, 255, 1000, 4096}) {
        std::vector<unsigned char> in(static_cast<size_t>(len));
        for (auto& b : in)
            b = static_cast<unsigned char>(rng() % 4);  // few values: many escapes
        std::string text = encode(in);
        // The extra 1 counts the terminator, which must fit inside the bound as well.
        EXPECT_LE(text.size() + 1, in.size() * 257 / 254 + 3);
        std::vector<unsigned char> buf(text.begin(), text.end());
        buf.push_back(0);
        // Source and target are the same buffer. That works because decoding drops the offset byte
        // and shrinks escapes, so writing never overtakes reading.
        int n = sqlite3_decode_binary(buf.data(), buf.data());
        ASSERT_EQ(n, len);
        EXPECT_TRUE(std::equal(in.begin(), in.end(), buf.begin()));
    }
}

TEST(SqliteBinary, ValueConvertsOnDemandAndRefusesMalformedText)
{
    SQLite3Binary fresh;
    EXPECT_EQ(fresh.getEncoded(), nullptr);

    const unsigned char bytes[] = {0, 1, 39, 200, 0};
    SQLite3Binary value;
    value.setBinary(bytes, 5);
    // Only the raw bytes were set, so this call has to produce the encoded form. The zeros at both
    // ends and the 39 need the length and the escapes to survive.
    std::string encoded = reinterpret_cast<const char*>(value.getEncoded());
    SQLite3Binary back;
    back.setEncoded(reinterpret_cast<const unsigned char*>(encoded.c_str()));
    ASSERT_EQ(back.getBinaryLength(), 5);
    EXPECT_EQ(memcmp(back.getBinary(), bytes, 5), 0);

    // In both texts 'a' is the offset and 1 starts an escape. The first follows it with 4, which
    // is no escape code (those are 1, 2 and 40); the second ends in the middle of the escape.
    for (const char* bad : {"a\x01\x04", "a\x01"}) {
        SQLite3Binary broken;
        broken.setEncoded(reinterpret_cast<const unsigned char*>(bad));
        EXPECT_EQ(thrownMessage([&] { broken.getBinary(); }), "CPPSQLITE_ERROR[1000]: Cannot decode binary");
    }
}

TEST(SqliteException, NamesCodesAndFormatsMessages)
{
    EXPECT_STREQ(SQLite3Exception::errorCodeAsString(0), "SQLITE_OK");
    EXPECT_STREQ(SQLite3Exception::errorCodeAsString(14), "SQLITE_CANTOPEN");
    EXPECT_STREQ(SQLite3Exception::errorCodeAsString(25), "SQLITE_RANGE");
    EXPECT_STREQ(SQLite3Exception::errorCodeAsString(101), "SQLITE_DONE");
    EXPECT_STREQ(SQLite3Exception::errorCodeAsString(1000), "CPPSQLITE_ERROR");
    EXPECT_STREQ(SQLite3Exception::errorCodeAsString(26), "UNKNOWN_ERROR");
    // A null message leaves nothing after the colon.
    EXPECT_STREQ(SQLite3Exception(5, static_cast<const char*>(nullptr)).message(), "SQLITE_BUSY[5]: ");
    char* owned = sqlite3_mprintf("%s", "from sqlite");
    SQLite3Exception e(1, owned, true);  // frees the text; LeakSanitizer checks
    EXPECT_STREQ(e.message(), "SQLITE_ERROR[1]: from sqlite");
    EXPECT_EQ(e.code(), 1);
}

TEST(SqliteDb, OpeningAFolderFailsWithCantOpen)
{
    QTemporaryDir dir;
    SQLite3DB db;
    // Refused before SQLite sees it, with the reason.
    EXPECT_EQ(thrownMessage([&] { db.open(dir.path().toStdString().c_str()); }),
              "SQLITE_CANTOPEN[14]: not a plain file");
    // A failed open leaves the object closed, so later calls report that state.
    EXPECT_EQ(thrownMessage([&] { db.execDML("select 1;"); }), "CPPSQLITE_ERROR[1000]: Database not open");
}

TEST_F(SqliteLayerTest, StatementsBindTextVerbatimAndReportChanges)
{
    SQLite3Statement ins = db.compileStatement("insert into t (name, value, data) values (?, ?, ?);");
    const std::string tricky = "it's \"quoted\"; drop table t; --";
    // Zero bytes at both ends show that the blob is bound by its length, not as a C string.
    const unsigned char blob[] = {0, 'a', 0};
    for (int i = 0; i < 3; ++i) {
        ins.bind(1, tricky.c_str());
        ins.bind(2, 1.5 * i);
        ins.bind(3, blob, 3);
        EXPECT_EQ(ins.execDML(), 1);
    }
    // SQLite keeps bound values when a statement is reset, so each parameter is set to null
    // explicitly.
    ins.bindNull(1);
    ins.bindNull(2);
    ins.bindNull(3);
    EXPECT_EQ(ins.execDML(), 1);
    EXPECT_EQ(db.lastRowId(), 4);
    EXPECT_EQ(db.execScalar("select count(*) from t where name is not null;"), 3);

    SQLite3Query q = db.execQuery("select name, value, data from t order by id;");
    EXPECT_STREQ(q.getStringField("name"), tricky.c_str());
    int len = 0;
    const void* got = q.getBlobField(2, len);
    ASSERT_EQ(len, 3);
    EXPECT_EQ(memcmp(got, blob, 3), 0);
    // The query already stands on its first row, so three steps reach the fourth, the row of
    // nulls.
    for (int i = 0; i < 3; ++i)
        q.nextRow();
    EXPECT_TRUE(q.fieldIsNull(0));
    // A null field yields the caller's default instead of 0 or an empty string.
    EXPECT_EQ(q.getIntField("value", -7), -7);
    EXPECT_DOUBLE_EQ(q.getFloatField(1, 2.5), 2.5);
    EXPECT_STREQ(q.getStringField(0, "none"), "none");
    q.nextRow();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(db.execDML("delete from t where name is null;"), 1);
}

TEST_F(SqliteLayerTest, MisuseThrowsTheLayersTexts)
{
    db.execDML("insert into t (name) values ('a');");
    SQLite3Query q = db.execQuery("select name from t;");
    EXPECT_EQ(q.fieldIndex("name"), 0);
    // Field names are matched with their case.
    EXPECT_EQ(thrownMessage([&] { q.fieldIndex("NAME"); }), "CPPSQLITE_ERROR[1000]: Invalid field name requested");
    EXPECT_EQ(thrownMessage([&] { q.fieldValue(1); }), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
    EXPECT_EQ(thrownMessage([&] { q.fieldValue(-1); }), "CPPSQLITE_ERROR[1000]: Invalid field index requested");

    // The move hands over the statement with its current row; the source is left empty and throws
    // when used.
    SQLite3Query moved = std::move(q);
    EXPECT_STREQ(moved.fieldValue(0), "a");
    EXPECT_EQ(thrownMessage([&] { q.eof(); }), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");

    // The condition 0 selects no row, and a scalar query needs one.
    EXPECT_EQ(thrownMessage([&] { db.execScalar("select id from t where 0;"); }),
              "CPPSQLITE_ERROR[1000]: Invalid scalar query");
    EXPECT_EQ(thrownMessage([&] { db.execDML("insert into nowhere values (1);"); }),
              "SQLITE_ERROR[1]: no such table: nowhere");
    // rfind with position 0 tests for a prefix, leaving the rest of SQLite's own wording open.
    EXPECT_EQ(thrownMessage([&] { db.compileStatement("selec 1;"); }).rfind("SQLITE_ERROR[1]: ", 0), 0u);
}

TEST_F(SqliteLayerTest, TablesHoldTheWholeResult)
{
    db.execDML("insert into t (name, value) values ('a', 1), (NULL, 2);");
    SQLite3Table table = db.getTable("select name, value from t order by id;");
    EXPECT_EQ(table.numRows(), 2);
    EXPECT_EQ(table.numFields(), 2);
    EXPECT_STREQ(table.fieldName(1), "value");
    // A new table stands on row 0 without a call to setRow.
    EXPECT_STREQ(table.fieldValue("name"), "a");
    table.setRow(1);
    // SQL NULL comes back as a null pointer here, while getStringField replaces it with the
    // default.
    EXPECT_EQ(table.fieldValue(0), nullptr);
    EXPECT_STREQ(table.getStringField(0, "dflt"), "dflt");
    EXPECT_EQ(table.getIntField("value"), 2);
    EXPECT_EQ(thrownMessage([&] { table.setRow(2); }), "CPPSQLITE_ERROR[1000]: Invalid row index requested");
    SQLite3Table other = std::move(table);
    EXPECT_EQ(thrownMessage([&] { table.numRows(); }), "CPPSQLITE_ERROR[1000]: Null Results pointer");
    other.finalize();
    EXPECT_EQ(thrownMessage([&] { other.numRows(); }), "CPPSQLITE_ERROR[1000]: Null Results pointer");
}

TEST_F(SqliteLayerTest, TableExistsTakesTheNameAsAParameter)
{
    EXPECT_TRUE(db.tableExists("t"));
    // Spliced into the SQL text, this name would make the condition true; as a bound value it is
    // just a name that no table has.
    EXPECT_FALSE(db.tableExists("T' or '1'='1"));
    EXPECT_FALSE(db.tableExists("missing"));
}

TEST(SqliteBuffer, FormatsWithSqliteAndQuotes)
{
    SQLite3Buffer buf;
    // %Q is SQLite's own format: it adds the outer quotes and doubles the inner one.
    EXPECT_STREQ(buf.format("%d-%Q", 7, "it's"), "7-'it''s'");
    buf.clear();
    EXPECT_EQ(buf.text(), nullptr);
}
