// The engine's C interface as other libraries reach it: names found with
// dlsym in the installed library, the stores it makes, and function plug-ins
// taken from the root directory handed to NewSelfFace.

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/text_protection.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "testing/iconv_reference.h"
#include "testing/sqlite_tool.h"
#include "testing/temp_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <dlfcn.h>
#include <vector>

namespace {

// The tests share one engine and one root folder, so what a test registers or writes there remains
// for the tests after it unless it is removed.
class CInterface : public ::testing::Test {
protected:
    // One engine per process: plug-ins load once, from the first root given.
    static void SetUpTestSuite()
    {
        folders = new orvex::testing::TempFolders;
        root = new QTemporaryDir;
        // The plug-in must lie in the root's extern folder before NewSelfFace runs, because that
        // call is what hands the root to the engine.
        QDir(root->path()).mkpath("extern");
        ASSERT_TRUE(QFile::copy(TARVO_PATH, root->path() + "/extern/libtarvo.so"));
        // RTLD_NOLOAD gives a handle only to a library already in the process, so dlsym looks into
        // the same copy that this program is linked against.
        lib = dlopen(CALVEX_PATH, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(lib, nullptr) << dlerror();
        auto newFace = reinterpret_cast<ISelfFace* (*)(const char*)>(dlsym(lib, "NewSelfFace"));
        ASSERT_NE(newFace, nullptr);
        ::testing::internal::CaptureStdout();
        face = newFace(root->path().toLocal8Bit().constData());
        // The capture is ended before the null check, so a failed start does not leave stdout
        // redirected.
        startOutput = new std::string(::testing::internal::GetCapturedStdout());
        ASSERT_NE(face, nullptr);
    }
    static void TearDownTestSuite()
    {
        // The engine is deleted while its library is still open and its root folder still exists.
        reinterpret_cast<void (*)(ISelfFace*)>(dlsym(lib, "DelSelfFace"))(face);
        dlclose(lib);
        delete root;
        delete folders;
        delete startOutput;
    }
    template <typename Fn>
    static Fn entry(const char* name)
    {
        // The compiler cannot check Fn against the real function, so the caller must spell the
        // exact signature. A missing name gives null.
        return reinterpret_cast<Fn>(dlsym(lib, name));
    }

    static orvex::testing::TempFolders* folders;
    static QTemporaryDir* root;
    static void* lib;
    static ISelfFace* face;
    static std::string* startOutput;  // what NewSelfFace printed
};

orvex::testing::TempFolders* CInterface::folders = nullptr;
QTemporaryDir* CInterface::root = nullptr;
void* CInterface::lib = nullptr;
ISelfFace* CInterface::face = nullptr;
std::string* CInterface::startOutput = nullptr;

// The editor's protected form, made with the exported ciphers (GUID key).
std::string memoryForm(std::string plain)
{
    RC5_encrypt("", plain);
    std::string out;
    Base64Encode(plain, out);
    return out;
}

// Undoes memoryForm in the opposite order: Base64 first, then the cipher.
std::string plainOf(const char* memory)
{
    std::string bytes;
    Base64Decode(memory, bytes);
    RC5_decrypt("", bytes);
    return bytes;
}

// Asks the store file directly, so a test sees what was written and not what the engine remembers.
QString sqlite(const QString& db, const QString& command)
{
    return QString::fromUtf8(orvex::testing::sqliteOutput(db, command));
}

TEST_F(CInterface, EveryCEntryPointIsFoundByName)
{
    const char* names[] = {"NewSelfFace", "DelSelfFace", "LoadGruopInfo", "LoadGruopInfoUS", "SetMsgHandle",
                           "GetFuncInfo", "AddNewFunc", "GetGroupInfo", "AddGroup", "DelGroup", "SaveGroup2DB",
                           "WriteParamToDB", "LoadParamToDB", "CreateFormular", "CreateFormularUS",
                           "GetAuthorizeCode", "SetAuthorizeCode", "NewArray", "FreeArray", "Set2InValid",
                           "IsInValid", "GetMacAddress", "ApplicationHomePath", "NewCalcKernel",
                           "DelCalcKernel", "RegisterDataIO", "RegisterFunc"};
    for (const char* name : names)
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    // The library's own linkage: this program links against the names.
    EXPECT_EQ(hhlhash("abc"), 193450027u);
    EXPECT_EQ(Code2Hash(0, "abc"), 2088271611u);
    EXPECT_EQ(GetCompiledCode("MACD"), nullptr);
    // 10 is the answer for a key that belongs to no function group; the groups themselves have the
    // positions 0 to 9.
    EXPECT_EQ(GetFuncGroupNo(0), 10);
    std::string text = "secret", back;
    RC5_encrypt("key", text);
    std::string encoded;
    Base64Encode(text, encoded);
    Base64Decode(encoded, back);
    RC5_decrypt("key", back);
    EXPECT_EQ(back, "secret");
    InitialGlobalVar();
    // Both sides are made canonical, so a symbolic link on the way to the temporary folder does
    // not make equal folders differ.
    EXPECT_EQ(QDir(QString::fromUtf8(ApplicationHomePath())).canonicalPath(),
              QDir(folders->home()).canonicalPath());
}

// On a fresh home the user store is made before its groups are read.
TEST_F(CInterface, AFreshHomeStartsWithoutAStoreFailure)
{
    // The text was captured in SetUpTestSuite, because the engine prints it once at its start,
    // before any test body runs.
    ASSERT_NE(startOutput, nullptr);
    EXPECT_EQ(startOutput->find("LoadGruopInfoUS faild"), std::string::npos) << *startOutput;
    EXPECT_TRUE(QFile::exists(folders->homeFile("userlab.dat")));
}

TEST_F(CInterface, CreateFormularUSMakesTheUserStore)
{
    QTemporaryDir dir;
    auto create = entry<void (*)(const char*, int)>("CreateFormularUS");
    ASSERT_NE(create, nullptr);
    const QString db = dir.path() + "/userlab.dat";
    // The file already exists but is no database, so the tables below can only be found if the
    // call with flag 1 replaced it.
    QFile stale(db);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("not a database");
    stale.close();
    create(dir.path().toLocal8Bit().constData(), 1);
    // The .tables command prints names in padded columns over several lines, so the text is split
    // at any run of white space.
    const QStringList tables = sqlite(db, ".tables").split(QRegExp("\\s+"), Qt::SkipEmptyParts);
    for (const char* t : {"Formular", "ParaInfo", "OutInfo", "FuncInfo", "VBInfo", "GroupInfo", "GroupInfo1",
                          "GroupInfo2", "GroupInfo3", "GroupInfo4", "GroupInfo5"})
        EXPECT_TRUE(tables.contains(t)) << t;
}

// What the message handlers heard: "message|store|kept as".
std::vector<std::string> g_heard;

// Both parameters carry addresses of C strings. They are copied into g_heard at once, so the test
// does not depend on how long the texts live after the call.
int heardHandler(unsigned msg, long wparam, long lparam)
{
    g_heard.push_back(std::to_string(msg) + "|" + reinterpret_cast<const char*>(wparam) + "|" +
                      reinterpret_cast<const char*>(lparam));
    return 1;
}

TEST_F(CInterface, ADamagedUserStoreIsToldToTheMessageHandlers)
{
    QTemporaryDir dir;
    const QString db = dir.path() + "/userlab.dat";
    QFile junk(db);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(3000, 'j'));
    junk.close();
    g_heard.clear();
    // The handler stays registered after this test. It touches only the global g_heard, which
    // outlives every test.
    entry<void (*)(void*)>("SetMsgHandle")(reinterpret_cast<void*>(&heardHandler));
    entry<void (*)(const char*, int)>("CreateFormularUS")(dir.path().toLocal8Bit().constData(), 0);
    // The end of the kept file's name is not known beforehand, hence the pattern. entryList
    // returns bare names, so the folder is put in front again for the comparison below.
    const QStringList kept = QDir(dir.path()).entryList({"userlab.dat.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    ASSERT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(g_heard[0], std::to_string(kMsgUserStoreSetAside) + "|" + db.toStdString() + "|" +
                              (dir.path() + "/" + kept[0]).toStdString());
    // The count can only be read if a new, working store with an empty Formular table took the
    // damaged file's place.
    EXPECT_EQ(sqlite(db, "select count(*) from Formular;"), "0\n");
    // An intact store tells nobody.
    entry<void (*)(const char*, int)>("CreateFormularUS")(dir.path().toLocal8Bit().constData(), 0);
    EXPECT_EQ(g_heard.size(), 1u);
}

TEST_F(CInterface, TheActivationRecordRoundTrips)
{
    auto set = entry<bool (*)(AuthorizeInfo*)>("SetAuthorizeCode");
    auto get = entry<bool (*)(AuthorizeInfo*)>("GetAuthorizeCode");
    ASSERT_TRUE(set && get);
    AuthorizeInfo stored{};
    std::strcpy(stored.Company, "Tavrin");
    std::strcpy(stored.AuthorizeCode, memoryForm("it's a 'pass'").c_str());
    stored.Activate = 1;
    EXPECT_TRUE(set(&stored));

    // Only the company is filled in, as the key to look up, so the values checked next must come
    // from the store.
    AuthorizeInfo read{};
    std::strcpy(read.Company, "Tavrin");
    EXPECT_TRUE(get(&read));
    EXPECT_STREQ(read.AuthorizeCode, stored.AuthorizeCode);
    EXPECT_EQ(plainOf(read.AuthorizeCode), "it's a 'pass'");
    EXPECT_EQ(read.Activate, 1);

    // The store keeps the password enciphered, not as typed.
    const QString db = folders->home() + "/userlab.dat";
    const QString row = sqlite(db, "select Company, AuthorizeCode, Activate from AuthorizeCode;");
    EXPECT_TRUE(row.startsWith("Tavrin|")) << row.toStdString();
    EXPECT_FALSE(row.contains("pass"));

    // A company without a row still gives true, and the caller's fields keep what they held. The
    // return value alone therefore does not tell whether a record was found.
    AuthorizeInfo unknown{};
    std::strcpy(unknown.Company, "Nobody");
    std::strcpy(unknown.AuthorizeCode, "as given");
    unknown.Activate = 7;
    EXPECT_TRUE(get(&unknown));
    EXPECT_STREQ(unknown.AuthorizeCode, "as given");
    EXPECT_EQ(unknown.Activate, 7);

    // A second company is its own row; replacing keeps one row per company.
    stored.Activate = 0;
    EXPECT_TRUE(set(&stored));
    // The earlier row had Activate 1. Had it stayed beside the new one, the result would be 2|1
    // instead of 1|0.
    EXPECT_EQ(sqlite(db, "select count(*), max(Activate) from AuthorizeCode;").trimmed(), "1|0");
}

TEST_F(CInterface, PluginsComeFromTheRootGivenToTheEngine)
{
    auto make = entry<ICalcKernel* (*)()>("NewCalcKernel");
    auto drop = entry<void (*)(ICalcKernel*)>("DelCalcKernel");
    ASSERT_TRUE(make && drop);
    ICalcKernel* k = make();
    ASSERT_TRUE(k->SetFormularScript("M:MA(CLOSE,5);")) << k->GetLastErr();
    std::vector<tag_HISDAT> bars(40);
    for (int i = 0; i < 40; ++i) {
        // The times only need to rise from bar to bar: adding i runs on to 20240140, which is no
        // calendar date.
        bars[size_t(i)].llTime = (20240101LL + i) * 1000000000LL;
        // The closes rise slowly with a five-bar wobble: 10, 12.25, 14.5, 11.75 and 14 come first.
        // Their sum is 62.5, so the average expected at bar 4 is 12.5.
        bars[size_t(i)].dClose = 10 + (i * 7 % 5) + i * 0.25;
    }
    ASSERT_EQ(k->InputData(0, kPeriodDay, 1, "600000", bars.data(), 40, 0, nullptr, nullptr), 40);
    ASSERT_TRUE(k->ReCalc());
    int n = 0;
    OutVarInfo* out = k->GetOutPut(n);
    ASSERT_EQ(n, 1);
    double* values;
    // The leading bytes of pData hold the address of the output series, which is copied out as a
    // pointer.
    std::memcpy(&values, out[0].pData, sizeof values);
    for (int i = 4; i < 40; ++i) {
        double sum = 0;
        for (int j = i - 4; j <= i; ++j)
            sum += bars[size_t(j)].dClose;
        EXPECT_NEAR(values[i], sum / 5, 1e-12) << i;
    }
    // Bar 3 has only four closes behind it, one too few for a five-bar average, so its value is
    // invalid, which is stored as NaN.
    EXPECT_TRUE(std::isnan(values[3]));
    // A kernel from NewCalcKernel goes back through DelCalcKernel, so the library that made it
    // also destroys it.
    drop(k);
}

}  // namespace

// Without groups in the system store the lists are the built-in ones: GBK
// names keyed by the hash of the GBK name, and a function group's key gives
// back its position.
TEST_F(CInterface, BuiltInGroupsAreGbkAndFunctionGroupsAreFoundByKey)
{
    using orvex::testing::iconvBytes;
    // The order matters: the data folder must exist before the store is made in it, and the groups
    // are loaded from that store, which has none, before they are asked for.
    ASSERT_TRUE(QDir(root->path()).mkpath("data"));
    entry<void (*)(const char*, int)>("CreateFormular")(root->path().toLocal8Bit().constData(), 0);
    entry<void (*)()>("LoadGruopInfo")();
    auto groups = entry<FGroupInfo* (*)(short, int*)>("GetGroupInfo");
    int n = 0;
    FGroupInfo* list = groups(0, &n);
    ASSERT_EQ(n, 8);
    // The literals in this source are UTF-8, so they are converted before being compared with the
    // engine's GBK bytes.
    const QByteArray other = iconvBytes("其他", "UTF-8", "GBK");
    EXPECT_EQ(QByteArray(list[7].szgrp), other);
    EXPECT_EQ(list[7].nkey, hhlhash(other.constData()));

    list = groups(6, &n);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(QByteArray(list[1].szgrp), iconvBytes("日期函数", "UTF-8", "GBK"));
    for (int i = 0; i < n; ++i) {
        // Each key is recomputed from the name beside it, then looked up. Together the two checks
        // tie name, key and position to one another.
        EXPECT_EQ(list[i].nkey, hhlhash(list[i].szgrp)) << i;
        EXPECT_EQ(GetFuncGroupNo(list[i].nkey), list[i].subtype) << i;
    }
    EXPECT_EQ(GetFuncGroupNo(hhlhash(iconvBytes("关联财务函数", "UTF-8", "GBK").constData())), 7);
    EXPECT_EQ(GetFuncGroupNo(hhlhash("关联财务函数")), 10);  // the UTF-8 name is another key
    // The root is shared by the suite, so the store made here is removed again.
    QFile::remove(root->path() + "/data/systemlab.dat");
}
