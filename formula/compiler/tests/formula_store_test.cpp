/*
 * Runs the SQLite-backed formula, parameter and group stores through saving, loading, deleting,
 * refused writes and damaged files. Tests start from a user store created by the fixture, call the
 * store functions, and check the result from two sides: in the file itself, mostly through the
 * sqlite3 tool, and in the shared tables g_aGSIndex, g_nGSIndex and g_aGroup that the loaders
 * fill. Sources and passwords pass between three forms: plain text in the tests, memory form in
 * the records and storage form in the file. The tests of damaged stores also register a notice
 * that collects in g_told what was set aside and where.
 */
#include "formula/compiler/tests/formula_test_support.h"

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/group_store.h"
#include "formula/compiler/protection_keys.h"
#include "formula/compiler/sqlite_db.h"
#include "formula/compiler/store_failure.h"
#include "formula/compiler/store_codec.h"
#include "formula/compiler/user_store.h"
#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/test_files.h"

#include <QFile>

#include <functional>

#include <sys/stat.h>

using namespace calvex;

using namespace formula_test;
using orvex::testing::Damage;
using orvex::testing::damageFile;
using orvex::testing::keptAside;
using orvex::testing::readFile;
using orvex::testing::writeFile;

namespace {

// What the user-store notice was told, in order: "path|kept as".
std::vector<std::string> g_told;

// Registered as a plain function pointer, so it has no fixture object to write to and collects
// into the global g_told.
void recordNotice(const char* path, const char* keptAs)
{
    g_told.push_back(std::string(path) + "|" + keptAs);
}

// Gives each test a created user store and the helpers to save a plain source and read one back.
class FormulaStoreTest : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
        // store.
        ASSERT_TRUE(CreateFormularUS(g_szUserDir.c_str(), false));
    }

    // Saves rec with the given plain source and information text.
    bool save(SelfIndex rec, const std::string& plainSource, const char* info = nullptr)
    {
        // rec is a copy, so pointing it at these local buffers leaves the caller's record alone.
        // The buffers live until SaveOneSelfIndex has returned. An empty memory form is passed as
        // a null source.
        std::string memory = toMemoryForm(plainSource);
        rec.source = memory.empty() ? nullptr : &memory[0];
        std::string infoText = info ? info : "";
        // A null info stays null, while "" becomes a pointer to an empty text, so both cases can
        // be saved.
        rec.introdue = info ? &infoText[0] : nullptr;
        return SaveOneSelfIndex(&rec);
    }

    // A null record, a null source and an empty source all come back as "", so this cannot tell
    // them apart.
    std::string plainSourceOf(const SelfIndex* rec) { return rec && rec->source ? fromMemoryForm(rec->source) : ""; }

    // The one file set aside beside the user store.
    QString keptPath() const
    {
        const QStringList kept = keptAside(user.path(), "userlab.dat");
        // With no file or several set aside, the result is a text such as "(0 kept)" instead of a
        // path, which puts the count into the message of a failed comparison.
        return kept.size() == 1 ? user.filePath(kept[0]) : QString("(%1 kept)").arg(kept.size());
    }
};

// Records what the user-store notice is told.
class UserStoreNotices : public FormulaStoreTest {
protected:
    void SetUp() override
    {
        // The base creates the store before the notice is registered, so that creation cannot add
        // an entry. g_told is global and is cleared of what earlier tests left in it.
        FormulaStoreTest::SetUp();
        g_told.clear();
        SetUserStoreNotice(&recordNotice);
    }
    void TearDown() override
    {
        // Taken off before the base tears down, so no later test reports into g_told by accident.
        SetUserStoreNotice(nullptr);
        FormulaStoreTest::TearDown();
    }
};

// Joins the notice fixture with a Damage parameter, so one test body runs once for each kind of
// damage.
class DamagedUserStore : public UserStoreNotices, public ::testing::WithParamInterface<Damage> {};

// The store's byte 18 (write version) above 2 makes SQLite open it read-only,
// even for root; the mode bits cover ordinary users.
void makeReadOnly(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(18));
    f.write("\x03", 1);
    // QFile buffers its writes, so closing here puts the changed byte on disk before the mode bits
    // change.
    f.close();
    chmod(path.toLocal8Bit().constData(), 0444);
}

}  // namespace

TEST_F(FormulaStoreTest, CreatingTheUserStoreMakesEveryTableReadableByTheSqliteTool)
{
    // Ordering by rowid lists the tables as they were entered in sqlite_master, so the expected
    // text pins their order as well as their names. The filter drops SQLite's own internal tables.
    QString tables = sqliteTool(userStore(),
                                "select group_concat(name, ' ') from (select name from sqlite_master "
                                "where type='table' and name not like 'sqlite_%' order by rowid);");
    EXPECT_EQ(tables, "Formular ParaInfo OutInfo FuncInfo VBInfo GroupInfo GroupInfo1 GroupInfo2 "
                      "GroupInfo3 GroupInfo4 GroupInfo5");
    struct stat st {};
    ASSERT_EQ(stat(userStore().toLocal8Bit().constData(), &st), 0);
    // The mask removes the file type bits from st_mode. What remains must be read and write for
    // the owner and nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A second creation keeps what is there; recreate starts empty.
    sqliteTool(userStore(), "insert into Formular (nset, code) values (0, 'KEEP');");
    EXPECT_TRUE(CreateFormularUS(g_szUserDir.c_str(), false));
    EXPECT_EQ(sqliteTool(userStore(), "select count(*) from Formular;"), "1");
    EXPECT_TRUE(CreateFormularUS(g_szUserDir.c_str(), true));
    EXPECT_EQ(sqliteTool(userStore(), "select count(*) from Formular;"), "0");
}

TEST_F(FormulaStoreTest, RecordRoundTripsThroughTheUserStore)
{
    // The record carries its group only as a hash in ngrp. This entry ties that hash to the name
    // expected in the szgrp column.
    g_aGroup[0].emplace_back(0, 0, hhlhash("趋势型"), "趋势型");
    SelfIndex rec = makeRecord(0, "O'NEIL", "pw'1");
    copyField(rec.name, sizeof(rec.name), "name with 'quotes'");
    copyField(rec.author, sizeof(rec.author), "auth");
    rec.level = 3;
    rec.userlevel = 5;
    rec.expiredate = 20301231;
    rec.date = 20261216;
    rec.ngrp = hhlhash("趋势型");
    rec.ndrawmode = 0x41;
    // Two bytes far apart in the array, so a value cut short on its way through the store would
    // show.
    rec.reserved1[0] = 9;
    rec.reserved1[147] = 7;
    rec.amtlimit = 12.3456;
    rec.vollimit = 400;
    rec.fHuaDian = 0.25;
    rec.timevalid = -3;
    // Single quotes, double quotes, braces and a CR LF pair must all survive both the SQL text and
    // the change of form.
    const std::string source = "X:CLOSE;{'comment'}\r\nY:=\"text\";";
    ASSERT_TRUE(save(rec, source, "information"));

    // The sqlite3 tool sees the quoted code and the group name unchanged, and
    // the status in GBK like every store text.
    EXPECT_EQ(sqliteTool(userStore(), "select code || '|' || szgrp from Formular;"), "O'NEIL|趋势型");
    EXPECT_EQ(sqliteToolBytes(userStore(), "select status from Formular;").toStdString(), gbkOf("编译成功"));

    ASSERT_TRUE(LoadDBSelfIndexUS(0));
    ASSERT_EQ(g_nGSIndex[0], 1);
    const SelfIndex& got = g_aGSIndex[0][0];
    EXPECT_STREQ(got.code, "O'NEIL");
    EXPECT_STREQ(got.name, "name with 'quotes'");
    EXPECT_STREQ(got.author, "auth");
    // The unary plus hands EXPECT_EQ a promoted copy, so no reference is bound to the field itself
    // and small integers print as numbers.
    EXPECT_EQ(+got.level, 3);
    EXPECT_EQ(+got.userlevel, 5);
    EXPECT_EQ(+got.expiredate, 20301231u);
    EXPECT_EQ(+got.date, 20261216u);
    EXPECT_EQ(+got.ngrp, hhlhash("趋势型"));
    EXPECT_EQ(+got.ndrawmode, 0x41);
    EXPECT_EQ(+got.ndelstatus, kStatusUser);
    EXPECT_EQ(+got.reserved1[0], 9);
    EXPECT_EQ(+got.reserved1[147], 7);
    // The limit is kept to three decimals: 12.3456 was saved and 12.346 comes back. The 0.25 in
    // fHuaDian below is unchanged.
    EXPECT_DOUBLE_EQ(got.amtlimit, 12.346);
    EXPECT_EQ(+got.vollimit, 400u);
    EXPECT_DOUBLE_EQ(got.fHuaDian, 0.25);
    EXPECT_EQ(+got.timevalid, -3);
    EXPECT_EQ(+got.hash, Code2Hash(0, "O'NEIL"));
    EXPECT_STREQ(got.passwd, rec.passwd);
    // The password is held in memory form like the source, so it is compared once as it stands and
    // once turned back to plain text.
    EXPECT_EQ(fromMemoryForm(got.passwd), "pw'1");
    EXPECT_EQ(plainSourceOf(&got), source);
    ASSERT_TRUE(got.introdue != nullptr);
    EXPECT_STREQ(got.introdue, "information");
}

// A password is stored under the storage key alone, and its formula's source under the storage key
// followed by the password. Without a password the column is empty and the source uses the bare
// storage key.
TEST_F(FormulaStoreTest, SourcesAreStoredUnderTheStorageKeyAndThePassword)
{
    const std::string& key = protectionKeys().storageKey;
    ASSERT_TRUE(save(makeRecord(1, "WITHPW", "secret"), "A:1;"));
    ASSERT_TRUE(save(makeRecord(1, "NOPW"), "B:2;"));

    SQLite3DB db;
    db.open(userStore().toStdString().c_str());
    SQLite3Query q = db.execQuery("select code, passwd, source from Formular order by code;");
    EXPECT_STREQ(q.getStringField(0), "NOPW");
    EXPECT_STREQ(q.getStringField(1), "");
    EXPECT_EQ(fromStorageForm(key, q.getStringField(2)), "B:2;");
    q.nextRow();
    EXPECT_STREQ(q.getStringField(0), "WITHPW");
    EXPECT_EQ(fromStorageForm(key, q.getStringField(1)), "secret");
    EXPECT_EQ(fromStorageForm(key + "secret", q.getStringField(2)), "A:1;");
    // The statement is finalized before the close because SQLite does not fully close a connection
    // that still has an open statement.
    q.finalize();
    db.close();

    ASSERT_TRUE(LoadDBSelfIndexUS(1));
    ASSERT_EQ(g_nGSIndex[1], 2);
    // NOPW was saved second but is expected at index 0, ahead of WITHPW. Both sources come back
    // plain, so the loader must have picked the right key for each row.
    EXPECT_EQ(plainSourceOf(&g_aGSIndex[1][0]), "B:2;");
    EXPECT_STREQ(g_aGSIndex[1][0].passwd, "");
    EXPECT_EQ(plainSourceOf(&g_aGSIndex[1][1]), "A:1;");
}

TEST_F(FormulaStoreTest, SystemFormulaWinsOverAUserFormulaOfTheSameCode)
{
    ASSERT_TRUE(CreateFormular(g_szRootDir.c_str(), false));
    {
        SQLite3DB db;
        db.open(systemStore().toStdString().c_str());
        SelfIndex sys = makeRecord(0, "MACD");
        std::string memory = toMemoryForm("SYSTEM;");
        sys.source = &memory[0];
        // Written straight through the open handle to the system store, since SaveOneSelfIndex
        // writes to the user store.
        WriteSelfIndexToDB(db, sys);
    }
    // The lower-case code must still count as a clash with the system's MACD.
    ASSERT_TRUE(save(makeRecord(0, "macd"), "USER;"));
    ASSERT_TRUE(save(makeRecord(0, "KDJ"), "KDJ;"));

    // The order matters: the system formulas go in first, and the user load then adds only codes
    // not yet present. Of the three saved formulas MACD and KDJ remain, and the user's macd is
    // dropped.
    ASSERT_TRUE(LoadDBSelfIndex(0));
    ASSERT_TRUE(LoadDBSelfIndexUS(0));
    ASSERT_EQ(g_nGSIndex[0], 2);
    EXPECT_STREQ(g_aGSIndex[0][0].code, "MACD");
    // Only the system bit is tested, so other status bits may be set beside it.
    EXPECT_EQ(g_aGSIndex[0][0].ndelstatus & kStatusSystem, kStatusSystem);
    EXPECT_EQ(plainSourceOf(&g_aGSIndex[0][0]), "SYSTEM;");
    EXPECT_STREQ(g_aGSIndex[0][1].code, "KDJ");
    // Loading again adds nothing.
    ASSERT_TRUE(LoadDBSelfIndexUS(0));
    EXPECT_EQ(g_nGSIndex[0], 2);
}

TEST_F(FormulaStoreTest, SystemAndNoSaveRecordsAreNeverWritten)
{
    SelfIndex sys = makeRecord(0, "SYS");
    sys.ndelstatus = kStatusSystem;
    SelfIndex imported = makeRecord(0, "IMP");
    imported.noSave = 1;
    // The three refusals have separate causes: the system status, the noSave mark and a null
    // record. Each returns false, and the count below shows that no row was left behind.
    EXPECT_FALSE(SaveOneSelfIndex(&sys));
    EXPECT_FALSE(SaveOneSelfIndex(&imported));
    EXPECT_FALSE(SaveOneSelfIndex(nullptr));
    EXPECT_EQ(sqliteTool(userStore(), "select count(*) from Formular;"), "0");
}

TEST_F(FormulaStoreTest, ShortOrMissingColumnsStillSetTheirFields)
{
    // The row leaves most columns null, gives other a single character and holds ngrp as text. The
    // load must still succeed, with ngrp read as the number 123 and the fields without data set to
    // zero.
    sqliteTool(userStore(),
               "insert into Formular (nset, code, name, ngrp, other, source) values "
               "(2, 'SHORT', 'n', '123', 'x', '');");
    ASSERT_TRUE(LoadDBSelfIndexUS(2));
    ASSERT_EQ(g_nGSIndex[2], 1);
    const SelfIndex& got = g_aGSIndex[2][0];
    EXPECT_EQ(+got.ngrp, 123u);
    EXPECT_EQ(+got.ndrawmode, 0);
    // The row says nothing of a status, yet the loaded record is marked as a user formula.
    EXPECT_EQ(+got.ndelstatus, kStatusUser);
    EXPECT_EQ(+got.reserved1[0], 0);
    EXPECT_EQ(plainSourceOf(&got), "");
}

TEST_F(FormulaStoreTest, OverlongAndMalformedRowsAreCheckedBeforeUse)
{
    std::string longCode(300, 'C');
    std::string longName(300, 'N');
    // The second placeholder appears twice, so name and author get the same 300 characters. They
    // are cut to different lengths, 49 and 99, as each field has its own size and keeps room for
    // the terminator.
    QString sql = QString("insert into Formular (nset, code, name, author, other) values "
                          "(3, '%1', '%2', '%2', 'x');").arg(longCode.c_str(), longName.c_str());
    sqliteTool(userStore(), sql);
    ASSERT_TRUE(LoadDBSelfIndexUS(3));
    ASSERT_EQ(g_nGSIndex[3], 1);
    EXPECT_EQ(strlen(g_aGSIndex[3][0].code), 99u);
    EXPECT_EQ(strlen(g_aGSIndex[3][0].name), 49u);
    EXPECT_EQ(strlen(g_aGSIndex[3][0].author), 99u);

    // A malformed encoding stops the load with a printed failure.
    sqliteTool(userStore(), "insert into Formular (nset, code, other) values (4, 'A', 'x');"
                            "insert into Formular (nset, code, other) values (4, 'B', char(97, 1, 4));");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadDBSelfIndexUS(4));
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("LoadDBSelfIndexUS faild,path=" + userStore().toStdString() +
                       ",error=CPPSQLITE_ERROR[1000]: Cannot decode binary\n"),
              std::string::npos);
    // Row A was read before row B failed and stays in the table, so a false result does not mean
    // that the set is empty.
    EXPECT_EQ(g_nGSIndex[4], 1);
}

TEST_F(FormulaStoreTest, LoadingStopsAtTheSetsCapacity)
{
    // The recursive query makes F0001 to F1005. The last slot must hold F1000, so the five rows
    // beyond the capacity are left out and the load still returns true.
    sqliteTool(userStore(), "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1005) "
                            "insert into Formular (nset, code, other) select 5, printf('F%04d', i), 'x' from n;");
    ASSERT_TRUE(LoadDBSelfIndexUS(5));
    EXPECT_EQ(g_nGSIndex[5], kMaxSelfPerSet);
    EXPECT_STREQ(g_aGSIndex[5][kMaxSelfPerSet - 1].code, "F1000");
}

TEST_F(FormulaStoreTest, ReadOnlyStoreMakesTheSaveFailWithAPrintedReason)
{
    makeReadOnly(userStore());
    SelfIndex rec = makeRecord(0, "RO");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(SaveOneSelfIndex(&rec));
    // RO was never stored, so there is no row to delete, but the call must still report the
    // read-only store instead of success.
    EXPECT_FALSE(DelOneSelfIndexUS(&rec));
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string path = userStore().toStdString();
    EXPECT_NE(out.find("SaveOneSelfIndex faild,path=" + path + ",error=SQLITE_READONLY[8]: "), std::string::npos)
        << out;
    EXPECT_NE(out.find("DelOneSelfIndexUS faild,path=" + path + ",error=SQLITE_READONLY[8]: "), std::string::npos);
}

// A refused write tells why, to the caller and in the log.
TEST_F(FormulaStoreTest, AFailedWriteKeepsItsReasonAndIsLogged)
{
    SelfIndex rec = makeRecord(0, "RO");
    // Saved while the store is still writable, so the later failure comes from updating a formula
    // that is already there.
    ASSERT_TRUE(save(rec, "S;"));
    makeReadOnly(userStore());
    orvex::testing::LogCapture log;
    ClearStoreFailure();
    EXPECT_TRUE(LastStoreFailure().empty());
    ::testing::internal::CaptureStdout();
    // Gives the writer something new to store. A record equal to its stored row returns true
    // without a write, and then there would be no failure to look at.
    rec.date = 20240101;
    EXPECT_FALSE(SaveOneSelfIndex(&rec));
    ::testing::internal::GetCapturedStdout();
    const StoreFailure failure = LastStoreFailure();
    EXPECT_EQ(failure.function, "SaveOneSelfIndex");
    EXPECT_EQ(failure.path, userStore().toStdString());
    EXPECT_EQ(failure.code, 8);  // SQLITE_READONLY
    // rfind with position 0 can match only at the start, so a result of 0 means that the message
    // begins with this text.
    EXPECT_EQ(failure.message.rfind("SQLITE_READONLY[8]: ", 0), 0u) << failure.message;
    EXPECT_TRUE(log.contains(QtWarningMsg, "SaveOneSelfIndex faild,path=" + userStore() + ",error=SQLITE_READONLY[8]"))
        << (log.lines().isEmpty() ? QString() : log.lines().last().text).toStdString();
    ClearStoreFailure();
    EXPECT_TRUE(LastStoreFailure().empty());
}

// Every writer of the user store, given what it stored already, leaves the
// file as it was; given one value changed, it writes.
TEST_F(FormulaStoreTest, WritingWhatIsStoredAlreadyLeavesTheFileAsItWas)
{
    // SaveSelfToDB takes a set number and no record, so its formula has to be in the in-memory
    // table first.
    ASSERT_NE(appendRecord(2, makeRecord(2, "KEPT")), nullptr);
    ParamInfoEx p{};
    copyField(p.szCode, sizeof(p.szCode), "N");
    p.dValue = 5;
    p.dMax = 100;
    g_aGroup[3] = {FGroupInfo(3, 1, hhlhash("mine"), "mine"), FGroupInfo(3, 0, hhlhash("yours"), "yours")};
    SelfIndex rec = makeRecord(0, "SAME");
    // The lambdas hold rec and p by reference, so what change alters is what the next write sends.
    // The cases share one store and run in order: the last one starts with the group that the case
    // before it renamed. In the parameter case the null entry is skipped and p is written twice,
    // which gives two rows with 7.000000.
    const struct {
        const char* writer;
        std::function<bool()> write;
        std::function<void()> change;
        const char* read;  // the changed value, through the sqlite3 tool
        const char* after;
    } cases[] = {
        {"SaveOneSelfIndex", [&] { return save(rec, "S;", "info"); }, [&] { rec.userlevel = 3; },
         "select userlevel from Formular where code='SAME';", "3"},
        {"SaveSelfToDB", [] { return SaveSelfToDB(2); }, [] { g_aGSIndex[2][0].expiredate = 20301231; },
         "select expiredate from Formular where code='KEPT';", "20301231"},
        {"WriteParamToDB", [&] { return WriteParamToDB(1, "SAME", {&p, nullptr, &p}); }, [&] { p.dValue = 7; },
         "select group_concat(pval, ' ') from ParaInfo where code='SAME';", "7.000000 7.000000"},
        {"SaveGroupDBUS", [] { return SaveGroupDBUS(3); }, [] { copyField(g_aGroup[3][1].szgrp, 255, "theirs"); },
         "select group_concat(szgrp, ' ') from GroupInfo3;", "mine theirs"},
        {"SaveGroup2DB", [] { return SaveGroup2DB(3, 0); }, [] { g_aGroup[3][0].subtype = 4; },
         "select group_concat(subtype, ' ') from GroupInfo3;", "4 0"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.write()) << c.writer;
        // Taken after the first write. The second write must leave these exact bytes, and the
        // write after the change must not.
        const QByteArray stored = readFile(userStore());
        EXPECT_TRUE(c.write()) << c.writer;
        EXPECT_TRUE(readFile(userStore()) == stored) << c.writer << ": rewritten unchanged";
        c.change();
        EXPECT_TRUE(c.write()) << c.writer;
        EXPECT_FALSE(readFile(userStore()) == stored) << c.writer << ": the change not written";
        EXPECT_EQ(sqliteTool(userStore(), c.read), c.after) << c.writer;
    }

    // A stray row beside the ones written is no longer "the same rows".
    sqliteTool(userStore(), "insert into ParaInfo (nset, code, pcode) values (1, 'SAME', 'STRAY');");
    ASSERT_TRUE(WriteParamToDB(1, "SAME", {&p, nullptr, &p}));
    // The two rows and the stray made three. The writer saw the difference and replaced them all,
    // which leaves its own two.
    EXPECT_EQ(sqliteTool(userStore(), "select count(*) from ParaInfo where code='SAME';"), "2");

    // On a store that refuses writes, an unchanged write has nothing to do.
    makeReadOnly(userStore());
    EXPECT_TRUE(WriteParamToDB(1, "SAME", {&p, nullptr, &p}));
    EXPECT_TRUE(SaveSelfToDB(2));
}

TEST_F(FormulaStoreTest, DeletingAFormulaRemovesItsRowsAndParameters)
{
    SelfIndex rec = makeRecord(0, "DEL");
    ASSERT_TRUE(save(rec, "S;"));
    ParamInfoEx p{};
    copyField(p.szCode, sizeof(p.szCode), "N");
    ASSERT_TRUE(WriteParamToDB(0, "DEL", {&p}));
    ASSERT_TRUE(DelOneSelfIndexUS(&rec));
    // The sum is 0 only when both tables are empty. DelOneSelfIndexUS is the only delete called,
    // so it must take the formula's parameters with it.
    EXPECT_EQ(sqliteTool(userStore(), "select (select count(*) from Formular) + (select count(*) from ParaInfo);"),
              "0");
}

TEST_F(FormulaStoreTest, ParametersRoundTripWithAllCandidateValues)
{
    ParamInfoEx a{}, b{};
    // The quote in the code checks that parameter texts are escaped on their way into the SQL.
    copyField(a.szCode, sizeof(a.szCode), "N'1");
    copyField(a.szIntro, sizeof(a.szIntro), "days");
    a.dMin = 1;
    a.dMax = 250;
    a.dValue = 12;
    a.dDefault = 12;
    a.dStep = 0.5;
    a.cType = '1';
    for (int i = 0; i < 50; ++i)
        a.dValues[i] = i * 1.25;
    copyField(b.szCode, sizeof(b.szCode), "M");
    b.cType = '0';
    ASSERT_TRUE(WriteParamToDB(0, "MA", {&a, &b}));
    // Writing again replaces the rows.
    ASSERT_TRUE(WriteParamToDB(0, "MA", {&a, &b}));

    // Parameter display names are GBK.
    EXPECT_EQ(sqliteToolBytes(userStore(), "select group_concat(pname || ':' || ptype || ':' || pval, ' ') "
                                           "from ParaInfo;")
                  .toStdString(),
              gbkOf("参数1:1:12.000000 参数2:0:0.000000"));
    // With a null buffer the call only counts the matching rows, here 2. With a buffer but room
    // for 0 entries it returns 0, and so does a code without parameters.
    EXPECT_EQ(LoadParamToDB(0, "MA", 10, nullptr), 2);
    EXPECT_EQ(LoadParamToDB(0, "MA", 0, &a), 0);
    EXPECT_EQ(LoadParamToDB(0, "other", 10, nullptr), 0);

    // There is room for three but only two rows exist, so the result is the number of rows read
    // and not the size of the buffer.
    ParamInfoEx out[3]{};
    ASSERT_EQ(LoadParamToDB(0, "MA", 3, out), 2);
    EXPECT_STREQ(out[0].szCode, "N'1");
    EXPECT_DOUBLE_EQ(out[0].dMin, 1);
    EXPECT_DOUBLE_EQ(out[0].dMax, 250);
    EXPECT_DOUBLE_EQ(out[0].dValue, 12);
    EXPECT_DOUBLE_EQ(out[0].dDefault, 12);
    EXPECT_DOUBLE_EQ(out[0].dStep, 0.5);
    for (int i = 0; i < 50; ++i)
        EXPECT_DOUBLE_EQ(out[0].dValues[i], i * 1.25) << i;
    EXPECT_STREQ(out[0].szIntro, "");  // not read back
    EXPECT_STREQ(out[1].szCode, "M");
}

TEST_F(FormulaStoreTest, StoredParameterTextsAreCutToTheirFields)
{
    std::string longName(100, 'p');
    std::string values;
    // Builds 80 values from 0.5 to 79.5 for an array of 50. The first 50 fill it, so the last
    // place gets 49.5 and the other 30 are dropped.
    for (int i = 0; i < 80; ++i)
        values += std::to_string(i) + ".5,";
    sqliteTool(userStore(), QString("insert into ParaInfo (nset, code, pcode, pmval) values (0, 'L', '%1', '%2');")
                                .arg(longName.c_str(), values.c_str()));
    ParamInfoEx out{};
    // A mark in the last place, so a load that stops short of it leaves -1 there and fails the
    // check below.
    out.dValues[49] = -1;
    ASSERT_EQ(LoadParamToDB(0, "L", 1, &out), 1);
    EXPECT_EQ(strlen(out.szCode), sizeof(out.szCode) - 1);
    EXPECT_DOUBLE_EQ(out.dValues[0], 0.5);
    EXPECT_DOUBLE_EQ(out.dValues[49], 49.5);
}

TEST_F(FormulaStoreTest, StorageKeyComesFromTheSettingsRecord)
{
    const ProtectionKeys defaults;
    ProtectionKeys changed;
    changed.storageKey = "another storage key";
    setProtectionKeys(changed);
    // The result is kept and asserted only after the default keys are back. An assertion here
    // would return on failure and leave the changed key in place for later tests.
    bool saved = save(makeRecord(0, "KEYED"), "K;");
    setProtectionKeys(defaults);
    SQLite3DB db;
    db.open(userStore().toStdString().c_str());
    SQLite3Query q = db.execQuery("select source from Formular;");
    std::string stored = q.getStringField(0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(fromStorageForm("another storage key", stored.c_str()), "K;");
    // The default key must not open the text, which shows that the save used the changed key.
    EXPECT_NE(fromStorageForm(defaults.storageKey, stored.c_str()), "K;");
}

TEST_F(FormulaStoreTest, NameOnlyGroupListsReplaceOrFallBackToDefaults)
{
    ASSERT_TRUE(CreateFormular(g_szRootDir.c_str(), false));
    ASSERT_TRUE(LoadDBGroup(0));
    // The user store holds no groups of its own here, and the system store was only just created,
    // so these eight are the defaults.
    EXPECT_EQ(g_aGroup[0].size(), 8u);
    // The subtypes 7 and 8 are there to be lost: the name-only save must leave that column null.
    g_aGroup[3] = {FGroupInfo(3, 7, hhlhash("k1"), "k1"), FGroupInfo(3, 8, hhlhash("k2"), "k2")};
    ASSERT_TRUE(SaveGroupDBUS(3));
    // In SQL, joining text to null gives null, and group_concat leaves nulls out. Without ifnull
    // both rows would vanish from the result.
    EXPECT_EQ(sqliteTool(userStore(), "select group_concat(szgrp || ':' || ifnull(subtype, 'null'), ' ') from GroupInfo3;"),
              "k1:null k2:null");
    g_aGroup[3].clear();
    ASSERT_TRUE(LoadDBGroupUS(3));
    ASSERT_EQ(g_aGroup[3].size(), 2u);
    // The stored name is k2 while the expected key is that of K2, so letter case must make no
    // difference to the key.
    EXPECT_EQ(+g_aGroup[3][1].nkey, hhlhash("K2"));
}

TEST_P(DamagedUserStore, IsKeptAsideAndAnEmptyPrivateStoreTakesItsPlace)
{
    ASSERT_TRUE(save(makeRecord(0, "MINE"), "X:CLOSE;"));
    // Returns the bytes of the file as damaged, so the copy set aside can be compared with them
    // byte for byte.
    const QByteArray damaged = damageFile(userStore(), GetParam());
    ::testing::internal::CaptureStdout();
    // The call does not ask for a fresh store, so only the damage can be the reason for replacing
    // the file.
    ASSERT_TRUE(CreateFormularUS(g_szUserDir.c_str(), false));
    const std::string out = ::testing::internal::GetCapturedStdout();

    const QString kept = keptPath();
    EXPECT_EQ(readFile(kept), damaged);
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_EQ(g_told[0], userStore().toStdString() + "|" + kept.toStdString());
    EXPECT_NE(out.find("user store " + userStore().toStdString() + " was damaged ("), std::string::npos) << out;
    struct stat st {};
    ASSERT_EQ(stat(userStore().toLocal8Bit().constData(), &st), 0);
    // The replacement is a new file and must be private to its owner again.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Empty, with every table, and it keeps a saved formula.
    EXPECT_EQ(sqliteTool(userStore(), "select count(*) from Formular;"), "0");
    ASSERT_TRUE(save(makeRecord(0, "NEW"), "Y:OPEN;"));
    EXPECT_EQ(sqliteTool(userStore(), "select code from Formular;"), "NEW");
    EXPECT_EQ(sqliteTool(userStore(), "pragma quick_check;"), "ok");
    ASSERT_TRUE(CreateFormularUS(g_szUserDir.c_str(), false));
    EXPECT_EQ(g_told.size(), 1u) << "an intact store is never set aside";
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedUserStore, ::testing::ValuesIn(orvex::testing::damageCases()),
                         orvex::testing::damageCaseName);

// Each save opens the store anew and meets a damaged header at once.
TEST_F(UserStoreNotices, AWriteThatMeetsTheDamageKeepsWhatMemoryHolds)
{
    ASSERT_TRUE(save(makeRecord(0, "OLD1"), "A;"));
    ASSERT_TRUE(save(makeRecord(2, "OLD2"), "B;"));
    // Both formulas and the group must be in memory before the damage, because the new store can
    // be filled only from there.
    ASSERT_TRUE(LoadDBSelfIndexUS(0));
    ASSERT_TRUE(LoadDBSelfIndexUS(2));
    ASSERT_TRUE(AddGroup(3, "mygroup", 4));
    const QByteArray damaged = damageFile(userStore(), Damage::RandomBytes);

    ::testing::internal::CaptureStdout();
    // This save meets the damage, sets the file aside and goes on in a new store. The result is
    // checked after the capture ends, since a failed ASSERT_TRUE returns at once and would leave
    // stdout captured.
    const bool saved = save(makeRecord(0, "NEW"), "C;");
    ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(saved);
    EXPECT_EQ(readFile(keptPath()), damaged);
    EXPECT_EQ(g_told.size(), 1u);
    // NEW comes from this save, while OLD1 and OLD2 come from memory. OLD2 belongs to another set,
    // so more than the set being saved is written back.
    EXPECT_EQ(sqliteTool(userStore(), "select group_concat(nset || ':' || code, ' ') from "
                                      "(select nset, code from Formular order by nset, code);"),
              "0:NEW 0:OLD1 2:OLD2");
    EXPECT_EQ(sqliteTool(userStore(), "select szgrp from GroupInfo3 where gtype=3;"), "mygroup");

    // The loader skips codes that are already in memory, so the tables are emptied to make sure
    // that the source below really comes from the new file.
    clearFormulaTables();
    ASSERT_TRUE(LoadDBSelfIndexUS(0));
    ASSERT_EQ(g_nGSIndex[0], 2);
    EXPECT_EQ(plainSourceOf(&g_aGSIndex[0][1]), "A;");
}

TEST_F(FormulaStoreTest, ADamagedStoreInAReadOnlyFolderStaysWhereItIs)
{
    // 3000 equal bytes carry no SQLite header, so the file cannot be opened as a database.
    writeFile(userStore(), QByteArray(3000, 'x'));
    ::testing::internal::CaptureStdout();
    {
        // Renaming a file needs write access to its folder, so the damaged store cannot be moved
        // away. The creation must then fail and not overwrite it.
        orvex::testing::ReadOnlyFolder readOnly(user.path());
        EXPECT_FALSE(CreateFormularUS(g_szUserDir.c_str(), false));
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("CreateFormularUS faild,path=" + userStore().toStdString() + ",error=cannot move"),
              std::string::npos)
        << out;
    EXPECT_EQ(readFile(userStore()), QByteArray(3000, 'x'));
    EXPECT_TRUE(keptAside(user.path(), "userlab.dat").isEmpty());
}
