// The context's defaults, its command table, Initialize, the formula
// interface, UnInitialize and the visit history.
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>

#include <cstring>
#include <set>
#include <thread>

#include "bus/endpoint.h"
#include "quote/services/context/tests/context_fixture.h"
#include "skin/skin_implement.h"
#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/sqlite_tool.h"
#include "testing/wait.h"

using namespace Orvex;
using contexttest::ContextFixture;

namespace {

// Compares the whole struct, so two values match just when they were zeroed or copied in the same
// way: a stray byte behind a code's terminating null is enough to make it fail.
bool sameBytes(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class Context : public ContextFixture {
 protected:
  // The check is an EXPECT because gtest's ASSERT macros need a function returning void. A failed
  // Initialize is therefore reported with the context's message, and the calling test runs on with
  // the context as it is.
  COrvexGlobal& initialized() {
    COrvexGlobal& ctx = makeContext();
    EXPECT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
    return ctx;
  }
  // Matches by prefix because some entries carry an argument after a colon, as "LoadDB:" is
  // followed by the user folder.
  bool journalHas(const QString& prefix) const {
    for (const QString& call : journal.calls())
      if (call.startsWith(prefix))
        return true;
    return false;
  }
};

}  // namespace

TEST(ProcessContext, BeforeInitialize) {
  COrvexGlobal& ctx = COrvexGlobal::Instance();
  EXPECT_EQ(&ctx, &COrvexGlobal::Instance());
  EXPECT_EQ(ctx.ChartCache(), nullptr);
  EXPECT_EQ(ctx.SelfFace(), nullptr);
  EXPECT_EQ(ctx.endpoint(), nullptr);
  EXPECT_TRUE(ctx.errorMsg().isEmpty());

  // The expected value is built from zeroed memory because sameBytes looks at all the bytes, not
  // just at setcode.
  tagCodeWithMultiNames invalid;
  std::memset(&invalid, 0, sizeof invalid);
  invalid.setcode = int8_t(-1);
  EXPECT_TRUE(sameBytes(ctx.invalidStock(), invalid));
  // The signed -1 is the byte 0xFF, which reads as 255 where the market is taken as unsigned.
  EXPECT_EQ(uint8_t(ctx.invalidStock().setcode), 255);
  EXPECT_EQ(ctx.invalidStock().nkey, 0);
  EXPECT_TRUE(sameBytes(ctx.currentStock(), ctx.invalidStock()));

  EXPECT_EQ(ctx.CommandTable().size(), 145);
  // The lower-case key finds the row stored as "M5", so the search ignores case while the row
  // keeps its spelling.
  const CmdTable* m5 = ctx.CommandTableSearch("m5");
  ASSERT_NE(m5, nullptr);
  EXPECT_STREQ(m5->cmd, "M5");
  EXPECT_EQ(m5->type, 2);
  EXPECT_EQ(m5->param1, 300);
  EXPECT_EQ(m5->param2, 0);
  EXPECT_EQ(m5->param3, 0);
}

TEST_F(Context, DefaultsOfANewContext) {
  COrvexGlobal& ctx = makeContext();
  // Eleven names for sixteen slots: the loop expects slots 11 to 15 to hold an empty name, and its
  // condition keeps the index inside this array.
  const char* favs[] = {"VOL", "MACD", "DMI", "DMA", "FSL", "TRIX", "BRAR", "CR", "VR", "OBV", "ASI"};
  for (int m = 0; m < 25; ++m) {
    EXPECT_EQ(ctx.zbWinNum(m), 3) << m;
    EXPECT_EQ(ctx.zbMain(m).name, QString("MA2")) << m;
    EXPECT_EQ(ctx.zbMain(m).set, 0) << m;
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(ctx.zbFav(m, i).name, QString(i < 11 ? favs[i] : "")) << m << " " << i;
      EXPECT_EQ(ctx.zbFav(m, i).set, 0);
    }
  }
  EXPECT_EQ(ctx.RecentNum(), 300);
  EXPECT_EQ(ctx.ShowNum(), 180);
  EXPECT_EQ(ctx.SkShowNum(), 45);
  EXPECT_EQ(ctx.SkMatchNum(), 60);
  EXPECT_EQ(ctx.HqCalcStartDate(), -1);
  EXPECT_EQ(ctx.HqCalcEndDate(), -1);
  EXPECT_FALSE(ctx.DebugMode());
  EXPECT_FALSE(ctx.GuestMode());
  EXPECT_EQ(ctx.skin(), nullptr);
  EXPECT_TRUE(ctx.RouterName().isEmpty());
  EXPECT_TRUE(ctx.systemIndex().isEmpty());
  EXPECT_TRUE(ctx.visitHistory().isEmpty());
  EXPECT_TRUE(ctx.pytable().isEmpty());
  EXPECT_EQ(ctx.cbInfo().bars, nullptr);
  // The accessors are references into the context.
  ctx.zbFav(24, 15).name = "KDJ";
  ctx.ShowNum() = 200;
  // Group 24, slot 15 is the last one the loops above visit, so the write is tried at the far end
  // of the table.
  EXPECT_EQ(ctx.zbFav(24, 15).name, QString("KDJ"));
  EXPECT_EQ(ctx.ShowNum(), 200);
}

TEST_F(Context, CommandTable) {
  COrvexGlobal& ctx = makeContext();
  const QVector<CmdTable>& rows = ctx.CommandTable();
  ASSERT_EQ(rows.size(), 145);
  // `at` is the row's index, so the samples pin the order of the table as well as its contents.
  // Indices 0 and 144 are its two ends; a row inserted in between shifts the later samples.
  struct Row {
    int at;
    const char* cmd;
    const char* name;
    int type, p1, p2, p3;
  } expected[] = {
      {0, ".2", "报价分析", 1, -1, -1, 0},     {30, ".201", "分类行情(不排名)", 1, -1, 0, 2},
      {62, ".900", "公式管理器", 0, 900, 0, 0}, {64, ".935", "阶段统计", 0, 935, 0, 0},
      {79, "06", "自选股", 1, 9002, 14, 1},     {95, "80", "A股综合排名", 8, 6, 0, 0},
      {127, "DAYN", "N天线", 2, 300, 9, 0},    {144, "ZST", "分时走势", 2, 501, 1, 0},
  };
  for (const Row& r : expected) {
    const CmdTable& row = rows[r.at];
    EXPECT_STREQ(row.cmd, r.cmd) << r.at;
    EXPECT_STREQ(row.name, r.name) << r.at;
    EXPECT_EQ(row.type, r.type) << r.cmd;
    EXPECT_EQ(row.param1, r.p1) << r.cmd;
    EXPECT_EQ(row.param2, r.p2) << r.cmd;
    EXPECT_EQ(row.param3, r.p3) << r.cmd;
  }
  // Every command is found by its text in lower case, as itself.
  std::set<QString> seen;
  for (const CmdTable& row : rows) {
    EXPECT_EQ(row.param4, 0) << row.cmd;
    // insert() reports false for a text already in the set. Upper-casing first makes two commands
    // that differ just in case count as duplicates, since the search could not tell them apart.
    EXPECT_TRUE(seen.insert(QString(row.cmd).toUpper()).second) << row.cmd;
    // Compares addresses, so the search has to return a pointer into the very vector that
    // CommandTable() refers to, not a copy of the row.
    EXPECT_EQ(ctx.CommandTableSearch(QString(row.cmd).toLower()), &row) << row.cmd;
  }
  // The text is not trimmed, and a row is not found by its display name: the last entry is the
  // name of row 0, whose command is ".2".
  for (const char* missing : {"", "M6", " M5", "M5 ", "报价分析"})
    EXPECT_EQ(ctx.CommandTableSearch(QString::fromUtf8(missing)), nullptr) << missing;
}

TEST_F(Context, InitializeInTheDesignedOrder) {
  // The file is empty: its presence alone turns DebugMode() on, as the test without it shows.
  writeApp("admin.ctl", "");
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  COrvexGlobal& ctx = makeContext();
  // The capture has to exist before Initialize runs, or the lines checked at the end would be
  // missed.
  orvex::testing::LogCapture log;
  ASSERT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
  EXPECT_TRUE(ctx.errorMsg().isEmpty());

  // A character with two readings: both must be in the one entry, so loading the second may not
  // replace the first.
  const auto entry = ctx.pytable().constFind(QChar(0x884C));  // 行
  ASSERT_NE(entry, ctx.pytable().constEnd());
  EXPECT_TRUE(entry->spells.contains("xing") && entry->spells.contains("hang"));
  EXPECT_TRUE(ctx.DebugMode());
  ASSERT_NE(ctx.skin(), nullptr);
  // Both sides are made canonical because one folder can be spelled in several ways, for instance
  // through a symbolic link or with a trailing slash.
  EXPECT_EQ(QFileInfo(ctx.RouterName()).canonicalFilePath(),
            QFileInfo(folders.app()).canonicalFilePath());
  ASSERT_NE(ctx.endpoint(), nullptr);
  EXPECT_EQ(QCoreApplication::applicationName(), QString("行情测试"));
  EXPECT_EQ(QCoreApplication::organizationName(), QString("行情测试"));
  EXPECT_EQ(quotes->quoteReceivers(), 1);
  EXPECT_EQ(journal.calls(), QStringList({"LoadDB:" + ctx.config().userConfigPath().absolutePath(),
                                          "chartcache:new"}));
  EXPECT_NE(ctx.ChartCache(), nullptr);
  // The count belongs to the class, not to this context, so a chart cache left over from an
  // earlier test would show here as 2.
  EXPECT_EQ(orvex::testing::ChartCacheStandIn::alive(), 1);

  EXPECT_TRUE(log.contains(QtDebugMsg, "Orvex Initialize @"));
  EXPECT_TRUE(log.contains(QtDebugMsg, "ApplicationHomePath:" + folders.home()));
  EXPECT_TRUE(log.contains(QtDebugMsg, ",module:libcalvex.so"));
}

// Neither admin.ctl nor a skin folder is needed for Initialize to succeed; initialized() itself
// checks the result.
TEST_F(Context, WithoutAdminFileOrSkinsTheLibraryRunsOn) {
  COrvexGlobal& ctx = initialized();
  EXPECT_FALSE(ctx.DebugMode());
  EXPECT_NE(ctx.endpoint(), nullptr);
  EXPECT_NE(ctx.ChartCache(), nullptr);
}

TEST_F(Context, UnreadableConfigurationFailsAndWritesNothing) {
  // The text breaks off inside a start tag, so no XML parser can accept it.
  writeApp("config/system.xml", "<config><Soft name=\"x\"");
  const QByteArray userFile = "<custom><keep/></custom>";
  writeHome("userdata/custom.xml", userFile);
  COrvexGlobal& ctx = makeContext();
  EXPECT_FALSE(ctx.Initialize(nullptr));
  // The refused file is named with the reason.
  EXPECT_TRUE(ctx.errorMsg().startsWith("加载配置文件失败(" + folders.appFile("config/system.xml") + ": line "))
      << qPrintable(ctx.errorMsg());
  EXPECT_TRUE(ctx.errorMsg().endsWith(")")) << qPrintable(ctx.errorMsg());
  // The configuration is read before the cache, so its failure leaves the later steps undone: no
  // load, no chart cache and no receiver on the link.
  EXPECT_FALSE(journalHas("LoadDB"));
  EXPECT_EQ(ctx.ChartCache(), nullptr);
  EXPECT_EQ(quotes->quoteReceivers(), 0);
  // What came before the configuration stays in place.
  EXPECT_NE(ctx.endpoint(), nullptr);
  EXPECT_FALSE(ctx.pytable().isEmpty());

  // Shutting down after the failure leaves the user's files as they were.
  EXPECT_TRUE(ctx.UnInitialize());
  // Compared as text, so even a rewrite with the same meaning would show. UserSetting.xml did not
  // exist before and must not appear either.
  EXPECT_EQ(readHome("userdata/custom.xml"), userFile);
  EXPECT_FALSE(QFileInfo::exists(folders.homeFile("userdata/UserSetting.xml")));
}

// A damaged file of the user's that cannot be set aside (a read-only user
// folder) is left as it is and ends the load: the message names it and
// both reasons.
TEST_F(Context, AUserFileThatCannotBeSetAsideIsNamedWithTheReason) {
  const QByteArray damaged = "<config><Soft skin=\"";
  writeHome("userdata/custom.xml", damaged);
  COrvexGlobal& ctx = makeContext();
  {
    // The inner block ends the guard's life before UnInitialize runs, so the folder is read-only
    // just for the load.
    orvex::testing::ReadOnlyFolder readOnly(folders.homeFile("userdata"));
    EXPECT_FALSE(ctx.Initialize(nullptr));
  }
  const QString message = ctx.errorMsg();
  EXPECT_TRUE(message.startsWith("加载配置文件失败(" + folders.homeFile("userdata/custom.xml") + ": line "))
      << qPrintable(message);
  // The parser's reason comes first and the failed move second. EACCES is what a rename reports in
  // a folder that may not be written; qt_error_string gives its text in whatever language the
  // system uses.
  EXPECT_TRUE(message.endsWith("; it stays where it is: " + qt_error_string(EACCES) + ")")) << qPrintable(message);
  EXPECT_EQ(readHome("userdata/custom.xml"), damaged);
  EXPECT_TRUE(ctx.UnInitialize());
}

TEST_F(Context, CacheLoadFailure) {
  COrvexGlobal& ctx = makeContext();
  // Can be set only after makeContext, since `quotes` points to the link which that context owns.
  quotes->setLoadResult(false);
  EXPECT_FALSE(ctx.Initialize(nullptr));
  EXPECT_EQ(ctx.errorMsg(), QString("加载缓存数据失败"));
  // The configuration has been read and the receiver is connected when the cache load fails; both
  // stay, and the chart cache, which comes later, is not made.
  EXPECT_EQ(ctx.config().getAppName(), QString("行情测试"));
  EXPECT_EQ(quotes->quoteReceivers(), 1);
  EXPECT_EQ(ctx.ChartCache(), nullptr);
  EXPECT_FALSE(journalHas("chartcache:new"));
}

TEST_F(Context, ASecondInitializeKeepsItsEndpointAndSkin) {
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  // A broken configuration stops the first Initialize after the endpoint and the skin are already
  // there, which is the state the second call has to take over.
  writeApp("config/system.xml", "<broken");
  COrvexGlobal& ctx = makeContext();
  EXPECT_FALSE(ctx.Initialize(nullptr));
  LocalCommunication::EndPoint* endpoint = ctx.endpoint();
  OrvexSkin::CSkinImplement* skin = ctx.skin();
  ASSERT_NE(skin, nullptr);
  // The count is taken as a baseline and compared relatively, because the skin may have other
  // holders than this context.
  const int uses = skin->useCount();

  writeApp("config/system.xml", contexttest::kSystemXml);
  ASSERT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
  EXPECT_EQ(ctx.endpoint(), endpoint);
  EXPECT_EQ(ctx.skin(), skin);
  // A second reference taken here would be left behind, as UnInitialize gives back a single one
  // (uses - 1 below).
  EXPECT_EQ(skin->useCount(), uses);
  EXPECT_EQ(quotes->quoteReceivers(), 1);

  ctx.UnInitialize();
  // The pointer is used after the context has let go of the skin, so the test relies on the skin
  // object outliving that.
  EXPECT_EQ(skin->useCount(), uses - 1);
}

TEST_F(Context, ConnectHandsOverTheConfiguredServers) {
  COrvexGlobal& ctx = initialized();
  // Drops the entries made by Initialize, so that the exact list below covers Connect alone.
  journal.clear();
  EXPECT_TRUE(ctx.Connect("user1", 2));
  // The authorization reaches the link before the connection is opened.
  EXPECT_EQ(journal.calls(), QStringList({"SetAuthorize:user1", "Connect:2:127.0.0.1,127.0.0.2"}));
  ASSERT_EQ(quotes->lastServers().size(), 2);
  EXPECT_EQ(quotes->lastServers()[0].port, 7709);
  EXPECT_EQ(quotes->lastServers()[1].type, 2);
  EXPECT_TRUE(ctx.Disconnect());
  EXPECT_EQ(journal.calls().last(), QString("Disconnect"));
  // IsInitialized() reports the state of the link, not that Initialize has run: it is false here
  // after a successful Initialize and follows the fake link's flag.
  EXPECT_FALSE(ctx.IsInitialized());
  quotes->setInitialized(true);
  EXPECT_TRUE(ctx.IsInitialized());
}

TEST_F(Context, CalcInterfaceIsCreatedOnce) {
  COrvexGlobal& ctx = initialized();
  journal.clear();
  ASSERT_TRUE(ctx.InitializeCalcInterface());
  ISelfFace* face = ctx.SelfFace();
  ASSERT_NE(face, nullptr);
  // The second call succeeds without building anything: the same face comes back, and the engine
  // is still created once.
  EXPECT_TRUE(ctx.InitializeCalcInterface());
  EXPECT_EQ(ctx.SelfFace(), face);

  EXPECT_EQ(engine.created, 1);
  // The comparison is exact, so sets 4 to 9 must not be reloaded, and the order counts too.
  const QList<QPair<short, bool>> wholeSets{{0, true}, {1, true}, {2, true}, {3, true}, {10, true}};
  EXPECT_EQ(engine.reloads, wholeSets);
  ASSERT_EQ(engine.registered.size(), 1);
  EXPECT_EQ(engine.registered[0], &contexttest::testDataProvider);
  EXPECT_EQ(editor.initialRoots, QList<QByteArray>{QFile::encodeName(folders.app())});
  // The provider is registered before the first reload, and the editor is told its root folder
  // last.
  EXPECT_EQ(journal.calls(),
            QStringList({"engine:new", "engine:register", "engine:reload:0", "engine:reload:1",
                         "engine:reload:2", "engine:reload:3", "engine:reload:10", "editor:initial"}));
  // The real catalogue answers behind the recorder.
  EXPECT_GE(face->GetSelfNum(0), 0);
}

// The user is told of a damaged store of their own once, with the file
// kept aside named; the block store's notice comes through the link.
TEST_F(Context, ADamagedBlockStoreIsToldWithItsKeptFile) {
  COrvexGlobal& ctx = initialized();
  QSignalSpy told(&ctx, &COrvexGlobal::userStoreSetAside);
  // The signal is raised by hand with invented paths; no such files are needed, because the
  // context just passes the news on. The spy sees it before the next line, without waiting.
  emit quotes->storeSetAside("/home/u/userdata/block", "/home/u/userdata/block.damaged-20240102-030405");
  ASSERT_EQ(told.count(), 1);
  EXPECT_EQ(told[0][0].toString(), "/home/u/userdata/block.damaged-20240102-030405");
  const QString message = told[0][1].toString();
  EXPECT_TRUE(message.contains("自选股和自定义板块")) << qPrintable(message);
  EXPECT_TRUE(message.contains("/home/u/userdata/block.damaged-20240102-030405"));
}

TEST_F(Context, ADamagedFormulaStoreIsToldWhenTheCatalogueIsMade) {
  COrvexGlobal& ctx = initialized();
  const QString store = folders.homeFile("userlab.dat");
  // These bytes are no SQLite database. They are written after Initialize but before
  // InitializeCalcInterface, which is when the store is opened.
  writeHome("userlab.dat", QByteArray(3000, 'x'));
  QSignalSpy told(&ctx, &COrvexGlobal::userStoreSetAside);
  ASSERT_TRUE(ctx.InitializeCalcInterface());
  ASSERT_NE(ctx.SelfFace(), nullptr);
  // The kept file's name is not known beforehand, so it is looked up in the home folder by the
  // store's name.
  const QStringList kept = orvex::testing::keptAside(folders.home(), "userlab.dat");
  ASSERT_EQ(kept.size(), 1);
  ASSERT_EQ(told.count(), 1);
  EXPECT_EQ(told[0][0].toString(), QDir(folders.home()).filePath(kept[0]));
  EXPECT_TRUE(told[0][1].toString().contains("用户公式"));
  EXPECT_TRUE(told[0][1].toString().contains(QDir(folders.home()).filePath(kept[0])));
  // The damaged file is moved aside byte for byte, so the user loses nothing by it.
  EXPECT_EQ(readHome(kept[0]), QByteArray(3000, 'x'));
  // The new store takes the user's next formula.
  EXPECT_EQ(orvex::testing::sqliteOutput(store, "select count(*) from Formular;"), "0\n");
}

TEST_F(Context, CalcInterfaceAskedFromAnotherThreadIsMadeOnTheContextThread) {
  COrvexGlobal& ctx = initialized();
  // The call returns true on the worker although no face exists yet: from another thread, true
  // means that the work was handed over, not that it is done.
  std::thread worker([&] { EXPECT_TRUE(ctx.InitializeCalcInterface()); });
  worker.join();
  EXPECT_EQ(ctx.SelfFace(), nullptr);  // not before the context's thread runs it
  // Creation waits for this thread to run its pending events, so a plain check after join() would
  // fail.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return ctx.SelfFace() != nullptr; }));
  EXPECT_EQ(editor.initialThread, QThread::currentThread());
  EXPECT_EQ(engine.created, 1);
}

TEST_F(Context, UnInitializeInTheDesignedOrder) {
  ASSERT_TRUE(QFile::link(SKIN_PACKAGE_DIR, folders.appFile("skin")));
  COrvexGlobal& ctx = initialized();
  // Gives the shutdown an engine and an editor to close; without it the first two entries expected
  // below would be missing.
  ctx.InitializeCalcInterface();
  OrvexSkin::CSkinImplement* skin = ctx.skin();
  ASSERT_NE(skin, nullptr);
  const int uses = skin->useCount();
  journal.clear();

  EXPECT_TRUE(ctx.UnInitialize());
  // The order is fixed: first the formula engine and editor, then the link, then the chart cache.
  // SaveDB comes last, after the link is disconnected.
  EXPECT_EQ(journal.calls(), QStringList({"engine:delete", "editor:uninitial", "Disconnect",
                                          "chartcache:delete", "SaveDB"}));
  EXPECT_EQ(ctx.SelfFace(), nullptr);
  EXPECT_EQ(ctx.ChartCache(), nullptr);
  EXPECT_EQ(orvex::testing::ChartCacheStandIn::alive(), 0);
  EXPECT_EQ(ctx.endpoint(), nullptr);
  EXPECT_EQ(ctx.skin(), nullptr);
  EXPECT_EQ(skin->useCount(), uses - 1);
  EXPECT_EQ(quotes->quoteReceivers(), 0);
  EXPECT_TRUE(QFileInfo::exists(folders.homeFile("userdata/custom.xml")));
  EXPECT_EQ(engine.deleted, 1);
}

// The settings written ahead of the shutdown are written again by it,
// with what changed in between; none are written after it.
TEST_F(Context, SettingsWrittenAheadAreWrittenAgainByTheShutdownOnly) {
  COrvexGlobal& ctx = initialized();
  // Reads the file anew at each call, so it tells what is on disk at that moment, not what the
  // context holds. PROXY_SYSTEM is written as type 5.
  const auto proxyOf = [this] { return readHome("userdata/custom.xml").contains("<Proxy type=\"5\""); };
  ProxyInfo proxy = ctx.config().getProxyInfo();
  ctx.SaveConfig();
  EXPECT_FALSE(proxyOf());
  proxy.type = PROXY_SYSTEM;
  ctx.config().setProxyInfo(proxy);
  EXPECT_TRUE(ctx.UnInitialize());
  EXPECT_TRUE(proxyOf()) << readHome("userdata/custom.xml").constData();
  // With the file removed, a write by the late SaveConfig would show as the file coming back.
  QFile::remove(folders.homeFile("userdata/custom.xml"));
  ctx.SaveConfig();
  EXPECT_FALSE(QFileInfo::exists(folders.homeFile("userdata/custom.xml")));
}

TEST_F(Context, DestructionFreesWhatUnInitializeDidNotGiveBack) {
  COrvexGlobal& ctx = initialized();
  ctx.InitializeCalcInterface();
  ASSERT_EQ(orvex::testing::ChartCacheStandIn::alive(), 1);
  // Destroys the context without UnInitialize. `ctx` dangles from here on, so the checks use the
  // class's own count and the fixture's recorder, which outlive it.
  context.reset();
  EXPECT_EQ(orvex::testing::ChartCacheStandIn::alive(), 0);
  EXPECT_EQ(engine.deleted, 1);
}

TEST_F(Context, FormulaEditorCalls) {
  COrvexGlobal& ctx = makeContext();
  EXPECT_TRUE(ctx.PopupFormularDlg());
  // The editor's answer is passed through unchanged, and no Initialize is needed for it. Both
  // calls reach the editor, hence two trees.
  editor.treeResult = false;
  EXPECT_FALSE(ctx.PopupFormularDlg());
  EXPECT_EQ(editor.trees, 2);
  ctx.ModifyFormular(2, "MACD");
  ASSERT_EQ(editor.pops.size(), 1);
  EXPECT_EQ(editor.pops[0].first, 2);
  EXPECT_EQ(editor.pops[0].second, QByteArray("MACD"));
  // Without a formula editor nothing opens.
  EXPECT_FALSE(COrvexGlobal::Instance().PopupFormularDlg());
}

TEST_F(Context, VisitHistory) {
  COrvexGlobal& ctx = makeContext();
  const tagCodeWithMultiNames a = quotes->add(1, "600000", "浦发银行");
  const tagCodeWithMultiNames b = quotes->add(0, "000001", "平安银行");
  const tagCodeWithMultiNames c = quotes->add(0, "300750", "宁德时代");
  for (int i = 0; i < 3; ++i)
    ctx.visitStock(a);
  ASSERT_EQ(ctx.visitHistory().size(), 1);
  ctx.visitStock(b);
  // A stock visited again moves to the end instead of being added twice: a, then a b, then b a.
  // The latest visit is last.
  ctx.visitStock(a);
  QVector<tagCodeWithMultiNames> history = ctx.visitHistory();
  ASSERT_EQ(history.size(), 2);
  EXPECT_TRUE(sameBytes(history[0], b));
  EXPECT_TRUE(sameBytes(history[1], a));
  EXPECT_TRUE(sameBytes(ctx.currentStock(), a));

  // Visiting the invalid stock changes neither the history nor the current stock, whereas
  // setCurrentStock below accepts it and so clears the selection.
  ctx.visitStock(ctx.invalidStock());
  EXPECT_EQ(ctx.visitHistory().size(), 2);
  EXPECT_TRUE(sameBytes(ctx.currentStock(), a));

  ctx.setCurrentStock(c);
  EXPECT_TRUE(sameBytes(ctx.currentStock(), c));
  EXPECT_EQ(ctx.visitHistory().size(), 2);
  ctx.setCurrentStock(ctx.invalidStock());
  EXPECT_TRUE(sameBytes(ctx.currentStock(), ctx.invalidStock()));

  // A visit from another thread lands on the context's thread.
  std::thread worker([&] { ctx.visitStock(c); });
  worker.join();
  // join() is not enough, as the visit is carried out by this thread's events. The size grows to 3
  // because c was made current earlier but not visited, so it was not yet in the history.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return ctx.visitHistory().size() == 3; }));
  EXPECT_TRUE(sameBytes(ctx.visitHistory().last(), c));
  EXPECT_TRUE(sameBytes(ctx.currentStock(), c));
}

TEST(ContextDialogs, EachClassIsRegisteredOnce) {
  // The registry is static and outlasts a test, so the first call succeeds only if nothing else in
  // this process has registered QDialog.
  EXPECT_TRUE(COrvexGlobal::registerDialog<QDialog>());
  EXPECT_FALSE(COrvexGlobal::registerDialog<QDialog>());
  EXPECT_FALSE(COrvexGlobal::registerDialogClass(nullptr));
  const QVector<const QMetaObject*>& classes = COrvexGlobal::Instance().layoutDialogClasses();
  EXPECT_EQ(classes.count(&QDialog::staticMetaObject), 1);
  EXPECT_EQ(&classes, &COrvexGlobal::layoutDialogClasses());
}
