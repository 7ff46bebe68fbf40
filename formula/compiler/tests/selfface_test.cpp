/*
 * Drives CSelfFace through the life of a formula: a scratch record is filled, tested or added,
 * then saved, renamed, deleted and reloaded. A formula lives in three places that have to agree,
 * namely the record table g_aGSIndex, the index g_aSIdxMap with its compiled code, and the rows of
 * the user store. Tests therefore change one through the face and check the others, often by
 * clearing the tables and calling ReLoad as a new process would. Failure tests make the store
 * refuse writes and then check that memory was not moved ahead of it.
 */
#include "formula/compiler/tests/formula_test_support.h"

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/selfface.h"
#include "testing/kernel_standin.h"
#include "testing/test_files.h"

#include <QFile>

#include <memory>
#include <sys/stat.h>

using namespace calvex;

using namespace formula_test;
using orvex::testing::kernelStandInStats;
using orvex::testing::readFile;

namespace {

// These messages are compared as they stand in the source, without gbkOf, unlike the group names
// of the store, which are GBK.
const char kEmptyCode[] = "测试失败，公式名不能为空!";
const char kDuplicate[] = "公式名重复，测试失败!";
const char kTestOk[] = "公式测试正常.....OK !";
const char kCompileError[] = "Unknown variable: ERROR\r\n";

class SelfFaceTest : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        orvex::testing::installKernelStandIn();
        ASSERT_TRUE(CreateFormular(g_szRootDir.c_str(), false));
        ASSERT_TRUE(CreateFormularUS(g_szUserDir.c_str(), false));
        face = std::make_unique<CSelfFace>();
    }
    void TearDown() override
    {
        // The face is destroyed before the kernel count is read, so a kernel it made and did not
        // release shows up in the test that caused it. A test may have reset the face already; a
        // second reset does nothing.
        face.reset();
        EXPECT_EQ(kernelStandInStats().liveKernels, 0);
        FolderFixture::TearDown();
    }

    // The editor's road: CreateNew, SetSrc, then SubNew (or TestNew).
    SelfIndex* prepare(short set, const char* code, const std::string& plain, const std::string& password = "")
    {
        // The record returned is a scratch record outside the catalogue: setting its code adds no
        // entry, which happens in SubNew or ImportNew. Source and password must be put in memory
        // form here, whereas SetInfo takes its text plain.
        SelfIndex* rec = face->CreateNew();
        rec->nset = set;
        copyField(rec->code, sizeof(rec->code), code);
        copyField(rec->passwd, sizeof(rec->passwd), toMemoryForm(password).c_str());
        face->SetSrc(rec, toMemoryForm(plain).c_str(), nullptr);
        return rec;
    }
    bool add(short set, const char* code, const std::string& plain)
    {
        prepare(set, code, plain);
        return face->SubNew(set, code);
    }
    std::string sourceOf(short set, const char* code)
    {
        // Goes through GetIt, so it also checks that the formula can be found. A missing record or
        // source gives "(none)", which a test can tell from an empty source.
        SelfIndex* rec = face->GetIt(set, code);
        return rec && rec->source ? fromMemoryForm(rec->source) : "(none)";
    }
    QString storeRows(const QString& where)
    {
        // The inner select sorts the codes before group_concat joins them, so the result does not
        // depend on insertion order. With no matching row the aggregate is NULL, which the tool
        // prints as an empty text.
        return sqliteTool(userStore(), "select group_concat(code, ' ') from (select code from Formular where " +
                                           where + " order by code);");
    }

    std::unique_ptr<CSelfFace> face;
};

void makeReadOnly(const QString& path)
{
    // Two barriers are set. Byte 18 of an SQLite file is its write version, and a value above 2
    // makes SQLite open the file for reading only, which holds even where the permission bits are
    // ignored, as for root. The header must be changed before chmod takes away the right to write.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(18));
    f.write("\x03", 1);
    f.close();
    chmod(path.toLocal8Bit().constData(), 0444);
}

}  // namespace

TEST_F(SelfFaceTest, LookupsHandleEmptySetsBadSetsAndCase)
{
    EXPECT_EQ(face->GetIt(0, "MA"), nullptr);
    // A null code yields the start of the set's table even when the set is empty, so the pointer
    // does not prove that a record exists; GetSelfNum gives the count. A set out of range yields
    // null instead.
    EXPECT_EQ(face->GetIt(0, static_cast<const char*>(nullptr)), &g_aGSIndex[0][0]);
    EXPECT_EQ(face->GetIt(11, "MA"), nullptr);
    EXPECT_EQ(face->GetIt(-1, static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(face->GetSelfNum(11), 0);

    ASSERT_TRUE(add(0, "MACD", "M;"));
    ASSERT_TRUE(add(0, "KDJ", "K;"));
    SelfIndex* macd = face->GetIt(0, "macd");
    ASSERT_NE(macd, nullptr);
    EXPECT_STREQ(macd->code, "MACD");
    EXPECT_EQ(face->GetIt(0, Code2Hash(0, "macd")), macd);
    EXPECT_EQ(face->GetIt(1, "MACD"), nullptr);
    char kdj[] = "kdj";
    // Positions follow the order of adding: MACD is 0 and KDJ is 1, so 2 is the first index past
    // the end.
    EXPECT_EQ(face->GetIndexNo(0, kdj), 1);
    char none[] = "none";
    EXPECT_EQ(face->GetIndexNo(0, none), -1);
    EXPECT_EQ(face->GetIndexInfo(0, 1), face->GetIt(0, "KDJ"));
    EXPECT_EQ(face->GetIndexInfo(0, 2), nullptr);
    EXPECT_EQ(face->GetIndexInfo(0, -1), nullptr);
    EXPECT_EQ(face->GetSelfNum(0), 2);
}

TEST_F(SelfFaceTest, TestNewReportsEachOutcome)
{
    EXPECT_FALSE(face->TestNew(0, ""));
    EXPECT_STREQ(face->GetLastErr(), kEmptyCode);
    // Set 7 is refused without a message of its own, so the text left by the previous call
    // remains.
    EXPECT_FALSE(face->TestNew(7, "ANY"));
    EXPECT_STREQ(face->GetLastErr(), kEmptyCode);  // unchanged

    prepare(0, "BAD", "X:ERROR;");
    EXPECT_FALSE(face->TestNew(0, "BAD"));
    EXPECT_STREQ(face->GetLastErr(), kCompileError);

    prepare(0, "GOOD", "X:1;");
    EXPECT_TRUE(face->TestNew(0, "GOOD"));
    EXPECT_STREQ(face->GetLastErr(), kTestOk);
    EXPECT_EQ(face->GetSelfNum(0), 0);  // testing adds nothing

    ASSERT_TRUE(face->SubNew(0, "GOOD"));
    prepare(0, "good", "X:2;");
    EXPECT_FALSE(face->TestNew(0, "good"));
    EXPECT_STREQ(face->GetLastErr(), kDuplicate);
    // TestNew compiles before it looks for a duplicate: with a taken code and a bad source the
    // compile error is reported, not the duplicate. ImportNew checks in the other order.
    prepare(0, "good", "X:ERROR;");
    EXPECT_FALSE(face->TestNew(0, "good"));
    EXPECT_STREQ(face->GetLastErr(), kCompileError);
}

TEST_F(SelfFaceTest, SubNewStoresTheFormulaAndItsParametersForTheNextStart)
{
    // The apostrophes in code and name would break a statement that pasted them in unescaped, so
    // the formula has to survive both the write and the reload.
    SelfIndex* rec = prepare(0, "O'MA", "PARAM N 1 100 12\nMA:MA(CLOSE,N);", "pw");
    copyField(rec->name, sizeof(rec->name), "moving 'average'");
    face->SetInfo(rec, "info text");
    ASSERT_TRUE(face->SubNew(0, "O'MA"));
    SelfIndex* live = face->GetIt(0, "o'ma");
    ASSERT_NE(live, nullptr);
    // SubNew copies the scratch record into the table; later changes have to go to the record that
    // GetIt returns, not to rec.
    EXPECT_NE(live, rec);
    // The unary plus passes EXPECT_EQ a copied value. The macro takes its arguments by reference,
    // which a packed or bit-field member does not allow.
    EXPECT_EQ(+live->hash, Code2Hash(0, "O'MA"));
    EXPECT_STREQ(live->introdue, "info text");
    int n = 0;
    EXPECT_NE(g_aSIdxMap[0]["O'MA"].GetCompiled(n), nullptr);
    EXPECT_EQ(+live->compiledLen, n);

    EXPECT_EQ(storeRows("nset=0"), "O'MA");
    // With room for 0 parameters and a null array the call just counts: the single PARAM line
    // gives 1.
    EXPECT_EQ(LoadParamToDB(0, "O'MA", 0, nullptr), 1);

    // A fresh process: the record comes back from the user store.
    clearFormulaTables();
    ASSERT_TRUE(face->ReLoad(0, nullptr));
    ASSERT_EQ(face->GetSelfNum(0), 1);
    EXPECT_STREQ(face->GetIt(0, "O'MA")->name, "moving 'average'");
    EXPECT_EQ(sourceOf(0, "O'MA"), "PARAM N 1 100 12\nMA:MA(CLOSE,N);");
    EXPECT_EQ(fromMemoryForm(face->GetIt(0, "O'MA")->passwd), "pw");
    EXPECT_STREQ(face->GetIt(0, "O'MA")->introdue, "info text");
}

TEST_F(SelfFaceTest, AFullSetRefusesNewFormulas)
{
    SelfIndex filler;
    memset(&filler, 0, sizeof(filler));
    // Fillers go straight into the table and not into the store. The store therefore stays empty,
    // and a row found there afterwards could come only from the refused formula.
    for (int i = 0; i < kMaxSelfPerSet; ++i) {
        snprintf(filler.code, sizeof(filler.code), "F%d", i);
        ASSERT_NE(appendRecord(1, filler), nullptr);
    }
    EXPECT_FALSE(add(1, "ONE_MORE", "X;"));
    EXPECT_EQ(face->GetSelfNum(1), kMaxSelfPerSet);
    EXPECT_EQ(storeRows("1"), "");

    SelfIndex* rec = prepare(1, "IMPORTED", "X;");
    EXPECT_FALSE(face->ImportNew(rec, false));
    EXPECT_EQ(face->GetSelfNum(1), kMaxSelfPerSet);
}

TEST_F(SelfFaceTest, DeletingFromTheMiddleKeepsTheOthersReachable)
{
    for (const char* code : {"A", "B", "C", "D"})
        ASSERT_TRUE(add(2, code, std::string("src of ") + code));
    ASSERT_TRUE(face->DelOne(2, "b"));
    EXPECT_EQ(face->GetSelfNum(2), 3);
    EXPECT_EQ(face->GetIt(2, "B"), nullptr);
    for (const char* code : {"A", "C", "D"}) {
        EXPECT_EQ(sourceOf(2, code), std::string("src of ") + code);
        // Removing a record from the table can move those behind it, so the index entries have to
        // follow. An entry still pointing to an old place would reach another formula or none.
        EXPECT_EQ(g_aSIdxMap[2][code].Record(), face->GetIt(2, code)) << code;
    }
    EXPECT_EQ(storeRows("nset=2"), "A C D");
    EXPECT_FALSE(face->DelOne(2, "B"));
    EXPECT_FALSE(face->DelOne(6, "A"));
}

TEST_F(SelfFaceTest, RenamingThroughSaveItMovesTheStoredRows)
{
    ASSERT_TRUE(add(0, "OLD", "PARAM P 0 9 1\nX:P;"));
    SelfIndex* rec = face->GetIt(0, "OLD");
    // The code is changed in the live record first, so the old code survives just as the last
    // argument of SetSrc and SaveIt. SaveIt needs it to remove the old formula and parameter rows;
    // without it both OLD and NEW would remain stored.
    copyField(rec->code, sizeof(rec->code), "NEW");
    face->SetSrc(rec, toMemoryForm("PARAM Q 0 9 2\nX:Q;").c_str(), "OLD");
    EXPECT_TRUE(face->SaveIt(0, "NEW", "OLD"));
    EXPECT_EQ(storeRows("nset=0"), "NEW");
    EXPECT_EQ(LoadParamToDB(0, "OLD", 0, nullptr), 0);
    ParamInfoEx p{};
    ASSERT_EQ(LoadParamToDB(0, "NEW", 1, &p), 1);
    EXPECT_STREQ(p.szCode, "Q");
    EXPECT_EQ(g_aSIdxMap[0].count("OLD"), 0u);
    // A code that is not in the catalogue counts as nothing to save, and the call succeeds.
    EXPECT_TRUE(face->SaveIt(0, "MISSING", nullptr));
}

// Storing a formula again (its information text, a new source) keeps the
// current values the user gave its parameters; a parameter new to the
// source starts from its default.
TEST_F(SelfFaceTest, SavingAFormulaAgainKeepsTheUsersParameterValues)
{
    ASSERT_TRUE(add(0, "KEPT", "PARAM N 1 99 5\nPARAM M 1 99 10\nX:N+M;"));
    ParamInfoEx p[2] = {};
    ASSERT_EQ(LoadParamToDB(0, "KEPT", 2, p), 2);
    p[0].dValue = 7;
    // The value list is changed as well as the current value, so that the ",7.000," found in pmval
    // below proves that the list was stored too.
    p[0].dValues[4] = 7;
    p[1].dValue = 12;
    ASSERT_TRUE(WriteParamToDB(0, "KEPT", {&p[0], &p[1]}));
    const auto values = [this] {
        return sqliteTool(userStore(), "select group_concat(pcode || '=' || pval || '/' || pdef || ' ' || pmval, ' ') "
                                       "from ParaInfo where code='KEPT';");
    };
    const QString stored = values();
    const QString listN = sqliteTool(userStore(), "select pmval from ParaInfo where pcode='N';");
    ASSERT_TRUE(listN.contains(",7.000,")) << listN.toStdString();
    // The whole file is kept for comparison, because rewriting the same values would not show in a
    // query.
    const QByteArray before = readFile(userStore());

    EXPECT_TRUE(face->SaveIt(0, "KEPT", nullptr));
    EXPECT_TRUE(readFile(userStore()) == before) << "nothing changed, nothing written";
    EXPECT_EQ(values(), stored);

    // A new source: N keeps 7 and its list, K (new) has its default; the
    // name compares without regard to case.
    SelfIndex* rec = face->GetIt(0, "KEPT");
    face->SetSrc(rec, toMemoryForm("PARAM n 1 99 6\nPARAM K 1 9 3\nX:n+K;").c_str(), nullptr);
    EXPECT_TRUE(face->SaveIt(0, "KEPT", nullptr));
    // N had value 7 and default 5. The new source gives n default 6, so the row becomes 7/6: the
    // user's value stays and the default follows the source. M is no longer declared and loses its
    // row, and K starts at its default, 3/3.
    EXPECT_EQ(sqliteTool(userStore(), "select group_concat(pcode || '=' || pval || '/' || pdef, ' ') from ParaInfo;"),
              "n=7.000000/6.000000 K=3.000000/3.000000");
    EXPECT_EQ(sqliteTool(userStore(), "select pmval from ParaInfo where pcode='n';"), listN);
}

TEST_F(SelfFaceTest, StoreFailuresAreReportedAndLeaveMemoryAlone)
{
    ASSERT_TRUE(add(0, "KEEP", "X;"));
    makeReadOnly(userStore());
    // Stored as it is: nothing to write, so nothing to refuse.
    EXPECT_TRUE(face->SaveIt(0, "KEEP", nullptr));
    EXPECT_TRUE(face->SaveIt(0, nullptr, nullptr));

    SelfIndex* rec = face->GetIt(0, "KEEP");
    const SelfIndex before = *rec;
    // Changing the date makes the record differ from its stored row, so the saves now have
    // something to write and meet the refusal. With equal contents they succeeded above. The date
    // is put back before the deletion is tried.
    rec->date = 20240102;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(face->SaveIt(0, "KEEP", nullptr));
    EXPECT_FALSE(face->SaveIt(0, nullptr, nullptr));
    rec->date = before.date;
    EXPECT_FALSE(face->DelOne(0, "KEEP"));
    EXPECT_FALSE(face->SaveComboxFormular("COMBO", "n", "src", "", "new group"));
    std::string out = ::testing::internal::GetCapturedStdout();

    std::string path = userStore().toStdString();
    EXPECT_NE(out.find("SaveOneSelfIndex faild,path=" + path + ",error=SQLITE_READONLY[8]: "), std::string::npos)
        << out;
    EXPECT_NE(out.find("SaveSelfToDB faild,path=" + path + ",error="), std::string::npos);
    EXPECT_NE(out.find("DelOneSelfIndexUS faild,path=" + path + ",error="), std::string::npos);
    EXPECT_EQ(face->GetSelfNum(0), 1);
    EXPECT_EQ(sourceOf(0, "KEEP"), "X;");
    // The refused formula asked for a group that did not exist, so the group must not stay in
    // memory either.
    EXPECT_TRUE(g_aGroup[10].empty());
    EXPECT_EQ(g_aSIdxMap[10].count("COMBO"), 0u);
}

// The compiled code the catalogue keeps for a formula (the stand-in keeps
// the plain text).
std::string compiledOf(short set, const char* code)
{
    // Uses find and not operator[], which would insert an empty entry and spoil the tests that
    // count entries. The length comes back through n, so the code is taken as bytes and not up to
    // a terminator.
    auto it = g_aSIdxMap[set].find(code);
    int n = 0;
    const char* bytes = it == g_aSIdxMap[set].end() ? nullptr : it->second.GetCompiled(n);
    return bytes ? std::string(bytes, size_t(n)) : "(none)";
}

// A new formula is tested on the scratch record: whatever its code, no
// catalogued formula takes its source, information text or compiled code,
// in memory, in a later write of the whole set or after a reload.
TEST_F(SelfFaceTest, ANewFormulaUnderATakenCodeChangesNoCataloguedFormula)
{
    ASSERT_TRUE(add(1, "TST1", "X:1;"));
    SelfIndex* held = face->GetIt(1, "TST1");
    face->SetInfo(held, "说明");
    ASSERT_TRUE(face->SaveIt(1, "TST1", nullptr));
    const std::string compiled = compiledOf(1, "TST1");
    // The three codes are the same formula to GetIt, which ignores case. The last has a source
    // that does not compile, so its message is the compile error although the code is taken as
    // well.
    const struct {
        const char* code;
        const char* source;
        const char* message;
    } tries[] = {{"TST1", "W:LOW;", kDuplicate}, {"tst1", "W:LOW;", kDuplicate}, {"Tst1", "X:ERROR;", kCompileError}};
    for (const auto& t : tries) {
        SelfIndex* rec = prepare(1, t.code, t.source);
        face->SetInfo(rec, "scratch");
        EXPECT_FALSE(face->TestNew(1, t.code)) << t.code;
        EXPECT_STREQ(face->GetLastErr(), t.message) << t.code;
        EXPECT_FALSE(face->SubNew(1, t.code)) << t.code;
        EXPECT_EQ(sourceOf(1, "TST1"), "X:1;") << t.code;
        EXPECT_STREQ(face->GetIt(1, "TST1")->introdue, "说明") << t.code;
        EXPECT_EQ(compiledOf(1, "TST1"), compiled) << t.code;
        // The index compares keys exactly, unlike GetIt: tst1 and Tst1 would be separate entries,
        // so a count of 0 shows that the failed attempt left none behind.
        EXPECT_EQ(g_aSIdxMap[1].count(t.code), strcmp(t.code, "TST1") == 0 ? 1u : 0u) << "no entry of " << t.code;
    }
    EXPECT_EQ(face->GetSelfNum(1), 1);
    // A null code writes the whole set. Had the scratch texts slipped into the catalogued record,
    // this would carry them into the store and the reload below would bring them back.
    EXPECT_TRUE(face->SaveIt(1, nullptr, nullptr));
    clearFormulaTables();
    ASSERT_TRUE(face->ReLoad(1, nullptr));
    EXPECT_EQ(sourceOf(1, "TST1"), "X:1;") << "after a reload";
    EXPECT_STREQ(face->GetIt(1, "TST1")->introdue, "说明");
}

// SetSrc and SetInfo change only the record they are given: the scratch
// record's texts stay its own, and a stray copy of a catalogued formula
// cannot reach that formula's buffers.
TEST_F(SelfFaceTest, TextsGoOnlyToTheRecordGiven)
{
    ASSERT_TRUE(add(2, "KEEP", "X:1;"));
    // Copying the struct copies its pointers too, so copy and the live record share one source
    // buffer at this point. SetSrc and SetInfo must give the copy other buffers rather than write
    // into or free the shared ones.
    SelfIndex copy = *face->GetIt(2, "KEEP");
    face->SetSrc(&copy, toMemoryForm("X:2;").c_str(), nullptr);
    face->SetInfo(&copy, "stray");
    EXPECT_EQ(sourceOf(2, "KEEP"), "X:1;");
    EXPECT_EQ(g_aSIdxMap[2]["KEEP"].Record(), face->GetIt(2, "KEEP"));
    EXPECT_STRNE(face->GetIt(2, "KEEP")->introdue ? face->GetIt(2, "KEEP")->introdue : "", "stray");

    // A new code the scratch record takes is not an entry until it is added.
    SelfIndex* rec = prepare(2, "FRESH", "X:3;");
    face->SetInfo(rec, "新的");
    EXPECT_EQ(g_aSIdxMap[2].count("FRESH"), 0u);
    EXPECT_EQ(fromMemoryForm(rec->source), "X:3;") << "the scratch record reads its own source";
    ASSERT_TRUE(face->SubNew(2, "FRESH"));
    EXPECT_EQ(sourceOf(2, "FRESH"), "X:3;");
    EXPECT_STREQ(face->GetIt(2, "FRESH")->introdue, "新的");
    EXPECT_EQ(compiledOf(2, "FRESH"), "X:3;");
    clearFormulaTables();
    ASSERT_TRUE(face->ReLoad(2, nullptr));
    EXPECT_STREQ(face->GetIt(2, "FRESH")->introdue, "新的") << "stored with it";
}

// A store that refuses a write leaves memory as it was: a new formula is
// taken out again, and a changed one keeps its compiled code.
TEST_F(SelfFaceTest, ARefusedWriteAddsNothingAndCompilesNothing)
{
    ASSERT_TRUE(add(3, "OLD", "X:1;"));
    const std::string compiled = compiledOf(3, "OLD");
    makeReadOnly(userStore());
    ::testing::internal::CaptureStdout();
    prepare(3, "NEWONE", "X:2;");
    EXPECT_FALSE(face->SubNew(3, "NEWONE"));
    SelfIndex* old = face->GetIt(3, "OLD");
    // The new source is already in the live record when SaveIt fails. Compiled code has to be
    // replaced after a successful write, or memory would run X:9; while the store still holds
    // X:1;.
    face->SetSrc(old, toMemoryForm("X:9;").c_str(), nullptr);
    EXPECT_FALSE(face->SaveIt(3, "OLD", nullptr));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(face->GetSelfNum(3), 1);
    EXPECT_EQ(face->GetIt(3, "NEWONE"), nullptr);
    EXPECT_EQ(g_aSIdxMap[3].count("NEWONE"), 0u);
    EXPECT_EQ(compiledOf(3, "OLD"), compiled) << "compiled only once stored";
    EXPECT_EQ(storeRows("nset=3"), "OLD");
}

TEST_F(SelfFaceTest, ReLoadAddsEachFormulaOnceAndNothingFromAFailedRead)
{
    ASSERT_TRUE(add(3, "K1", "a;"));
    ASSERT_TRUE(add(3, "K2", "b;"));
    clearFormulaTables();
    ASSERT_TRUE(face->ReLoad(3, nullptr));
    // The second load finds K1 and K2 in memory and must not append them again, so the count stays
    // 2. ReLoad also loads the groups, which is why the eight defaults appear although set 3 was
    // asked for.
    ASSERT_TRUE(face->ReLoad(3, nullptr));
    EXPECT_EQ(face->GetSelfNum(3), 2);
    EXPECT_EQ(g_aGroup[0].size(), 8u);  // default indicator groups

    // A damaged row after good ones: the read fails and adds nothing.
    sqliteTool(userStore(), "insert into Formular (nset, code, other) values (4, 'A', 'x');"
                            "insert into Formular (nset, code, other) values (4, 'B', char(97, 1, 4));");
    ::testing::internal::CaptureStdout();
    // Row A is readable and B is not. A must not be kept from the half-finished read, so records
    // can enter the catalogue only once the whole read has succeeded.
    EXPECT_FALSE(face->ReLoad(4, "any"));
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("LoadDBSelfIndexUS faild,path="), std::string::npos);
    EXPECT_EQ(face->GetSelfNum(4), 0);
    EXPECT_EQ(face->GetIt(4, "A"), nullptr);
    // This lookup may itself create the entry, so what counts is that the entry has no record, not
    // that it is absent.
    EXPECT_EQ(g_aSIdxMap[4]["A"].Record(), nullptr);
}

TEST_F(SelfFaceTest, ImportChecksDuplicatesBeforeCompilingAndHonoursNoSave)
{
    ASSERT_TRUE(add(0, "DUP", "x;"));
    SelfIndex* rec = prepare(0, "dup", "X:ERROR;");
    EXPECT_FALSE(face->ImportNew(rec, false));
    EXPECT_STREQ(face->GetLastErr(), kDuplicate);

    rec = prepare(0, "TEMP", "t;");
    ASSERT_TRUE(face->ImportNew(rec, true));
    EXPECT_STREQ(face->GetLastErr(), kTestOk);
    EXPECT_EQ(+face->GetIt(0, "TEMP")->noSave, 1);
    rec = prepare(0, "KEPT", "k;");
    ASSERT_TRUE(face->ImportNew(rec, false));
    // TEMP was imported with noSave and stays in memory alone. Importing KEPT afterwards must not
    // write it along.
    EXPECT_EQ(storeRows("nset=0"), "DUP KEPT");
    EXPECT_EQ(sourceOf(0, "TEMP"), "t;");

    rec = prepare(0, "", "k;");
    EXPECT_FALSE(face->ImportNew(rec, false));
    EXPECT_STREQ(face->GetLastErr(), kEmptyCode);
    EXPECT_FALSE(face->ImportNew(nullptr, false));
}

TEST_F(SelfFaceTest, CombinedConditionsAreStoredWithTheirGroupAndSeenAfterReLoad)
{
    // The group is put in memory only, with subtype 4. EXISTING finds it because group keys ignore
    // case, while "fresh" is new and gets 4 + 1 = 5. Both end up in the store, so the group list
    // is written with the formula.
    g_aGroup[10].emplace_back(10, 4, hhlhash("existing"), "existing");
    ASSERT_TRUE(face->SaveComboxFormular("C1", "first", "COND1;", "pw", "EXISTING"));
    ASSERT_TRUE(face->SaveComboxFormular("C2", "second", "COND2;", "", "fresh"));
    ASSERT_EQ(g_aGroup[10].size(), 2u);
    EXPECT_EQ(+g_aGroup[10][1].subtype, 5);
    // Saving a combined condition goes to the store and leaves the catalogue alone; ReLoad is
    // needed before GetIt finds it.
    EXPECT_EQ(face->GetSelfNum(10), 0);
    EXPECT_EQ(sqliteTool(userStore(), "select group_concat(szgrp || ':' || subtype, ' ') from GroupInfo where gtype=10;"),
              "existing:4 fresh:5");

    ASSERT_TRUE(face->ReLoad(10, "C1"));
    ASSERT_EQ(face->GetSelfNum(10), 2);
    EXPECT_EQ(sourceOf(10, "C1"), "COND1;");
    EXPECT_EQ(fromMemoryForm(face->GetIt(10, "C1")->passwd), "pw");
    EXPECT_EQ(+face->GetIt(10, "C1")->ngrp, hhlhash("existing"));
    EXPECT_EQ(+face->GetIt(10, "C2")->ngrp, hhlhash("fresh"));
}

TEST_F(SelfFaceTest, DataCallbackIsRegisteredOnceAndRefreshedAfterwards)
{
    auto fn = [](const char*, short, short, void*, int, int64_t, int64_t, char, void*) { return 0; };
    face->RegisterDataIO(fn);
    // The second call with the same function refreshes without registering again, so two calls
    // make one registration and two refreshes. Destroying the face releases the registration once.
    face->RegisterDataIO(fn);
    EXPECT_EQ(kernelStandInStats().registerCalls, 1);
    EXPECT_EQ(kernelStandInStats().refreshCalls, 2);
    face.reset();
    EXPECT_EQ(kernelStandInStats().releaseCalls, 1);
}

TEST_F(SelfFaceTest, DoubleArraysHoldSixPerItemPlusThreeHundred)
{
    double* p = face->AllocDouble(0);
    ASSERT_NE(p, nullptr);
    // No items still give 6 * 0 + 300 = 300 doubles, so 299 is the last valid index. Ten items
    // give 360, and the write below goes to 359.
    p[299] = 1;  // the sanitizer checks the bound
    face->FreeDouble(p);
    p = face->AllocDouble(10);
    p[359] = 1;
    face->FreeDouble(p);
    face->FreeDouble(nullptr);
    EXPECT_EQ(face->AllocDouble(-1), nullptr);
    face->SetUserLevel(3, nullptr);
    EXPECT_EQ(g_nLevel, 3);
}
