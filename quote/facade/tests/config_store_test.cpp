// The store's folders, load and save order, file transform hook, users and
// built-in tables.
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

#include "quote/facade/tests/config_fixture.h"
#include "testing/log_capture.h"

using namespace configtest;
using orvex::testing::LogCapture;

namespace {

// Masks off the file type, so a regular file's 0100600 becomes 0600. A failed `stat` gives -1,
// which equals no real mode and so fails a comparison.
int modeOf(const QString& path) {
  struct stat st {};
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Lists files, folders and hidden entries by path relative to `root`. QDirIterator promises no
// order, so the list is sorted to make two snapshots comparable; it shows names, not contents.
QStringList treeBelow(const QString& root) {
  QStringList out;
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    out << QDir(root).relativeFilePath(it.next());
  out.sort();
  return out;
}

}  // namespace

using ConfigStore = ConfigFixture;

// Nothing is installed, so the load stops at system.xml. The folder and the four paths are checked
// after that failure because they must be set up before the first file is read.
TEST_F(ConfigStore, EmptyHomeCreatesUserdataAndFailsWithoutSystemXml) {
  LogCapture log;
  EXPECT_FALSE(makeConfig().load());
  EXPECT_TRUE(QFileInfo(userRoot()).isDir());
  EXPECT_TRUE(log.contains(QtDebugMsg, "user root path: " + QDir(userRoot()).absolutePath()));
  EXPECT_TRUE(log.contains(QtWarningMsg, "loadSystemConfig() fail"));
  EXPECT_EQ(config->userConfigPath().absolutePath(), QDir(userRoot()).absolutePath());
  EXPECT_EQ(config->systemConfigPath().absolutePath(), QDir(folders.appFile("config")).absolutePath());
  EXPECT_EQ(config->sampleStrategyPath().absolutePath(),
            QDir(folders.appFile("SampleStrategy")).absolutePath());
  EXPECT_EQ(config->applicationHomePath().absolutePath(), QDir(folders.home()).absolutePath());
}

// The packaged block database is the user's own data: owner read/write only.
TEST_F(ConfigStore, FirstStartSeedsTheBlockDatabaseForTheOwnerOnly) {
  // The block database is not among the three files installed here; the store has to take it from
  // the Qt resource ":/res/block".
  installMinimal();
  LogCapture log;
  ASSERT_TRUE(makeConfig().load());
  const QString block = userRoot() + "/block";
  EXPECT_EQ(readFile(block), readFile(":/res/block"));
  EXPECT_EQ(modeOf(block), 0600);
  EXPECT_TRUE(log.contains(QtDebugMsg, "copy block to: " + block + " true true"));
  // A second start keeps the user's database as it is.
  writeFile(block, "changed by the user");
  // `makeConfig` replaces the store while the folders stay, which makes this a restart over the
  // same home.
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(readFile(block), QByteArray("changed by the user"));
}

TEST_F(ConfigStore, EachStartUpFileIsRequiredButPerUserFilesAreNot) {
  struct Case {
    const char* missing;
    const char* warning;
  } cases[] = {{"config/productid.xml", "loadCampaignConfig() fail"},
               {"config/addr.xml", "loadLocalAddrConfig() fail"}};
  for (const Case& c : cases) {
    // Installs all three files again in each round, since the previous round removed one. Without
    // this the second round would still lack productid.xml and would log the wrong warning.
    installMinimal();
    QFile::remove(folders.appFile(c.missing));
    LogCapture log;
    EXPECT_FALSE(makeConfig().load()) << c.missing;
    EXPECT_TRUE(log.contains(QtWarningMsg, c.warning)) << c.missing;
  }
  installMinimal();
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(config->getCampaignId(), QString("cid"));
  EXPECT_TRUE(config->getAllUser().isEmpty());
  EXPECT_FALSE(homeHas("userdata/custom.xml"));  // loading writes nothing
}

// The shipped installation files are complete: bin/ is a runnable folder.
TEST_F(ConfigStore, LoadsTheShippedInstallationFiles) {
  // The variable is restored before the ASSERT below, because a failing ASSERT leaves the test at
  // once and would keep the shipped folder in the environment for the tests after it.
  const QByteArray previous = qgetenv("ORVEX_APPDIR");
  qputenv("ORVEX_APPDIR", ORVEX_BIN_DIR);
  const bool loaded = makeConfig().load();
  qputenv("ORVEX_APPDIR", previous);
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(config->getAppName().isEmpty());
  EXPECT_FALSE(config->getAllQuoteServerInfo().isEmpty());
  // An empty list would pass this loop unnoticed, which is why the list is checked for entries
  // first.
  for (const Orvex::QuoteServerInfo& s : config->getAllQuoteServerInfo())
    EXPECT_EQ(s.address, QByteArray("127.0.0.1"));
  EXPECT_FALSE(config->getSupportMarket().isEmpty());
  ASSERT_NE(config->getMenuConfig(), nullptr);
  EXPECT_FALSE(config->getMenuConfig()->children.isEmpty());
  EXPECT_FALSE(config->getTimeTrendK().isEmpty());
  EXPECT_FALSE(config->getCampaignId().isEmpty());
  for (const char* name : {"block.xml", "zscfg.xml", "auth.xml"})
    EXPECT_TRUE(QFileInfo::exists(QString(ORVEX_BIN_DIR "/config/") + name)) << name;
  EXPECT_TRUE(config->loadLocalBlock());
  EXPECT_TRUE(config->loadZsCfgConfig());
}

// The order is custom.xml, setting.xml, UserSetting.xml, DrawLineData.xml. A full save comes first
// to show that all four can be written; the second save then meets an obstacle at the second file.
TEST_F(ConfigStore, SaveWritesTheFourUserFilesInOrderAndStopsAtTheFirstFailure) {
  installMinimal();
  ASSERT_TRUE(makeConfig().load());
  ASSERT_TRUE(config->save());
  for (const char* name : {"custom.xml", "setting.xml", "UserSetting.xml", "DrawLineData.xml"})
    EXPECT_TRUE(homeHas(QString("userdata/") + name)) << name;

  // "setting.xml" cannot be written: the later files are not written either.
  for (const char* name : {"setting.xml", "UserSetting.xml", "DrawLineData.xml"})
    QFile::remove(userRoot() + "/" + name);
  // (a link into a folder that does not exist: a folder in the way would
  // be set aside)
  ASSERT_TRUE(QFile::link("/nonexistent-folder/setting.xml", userRoot() + "/setting.xml"));
  // The two later files were removed above, so their absence now shows that the save ended at
  // setting.xml. custom.xml comes before the obstacle and is left from the first save, so it says
  // nothing here.
  EXPECT_FALSE(config->save());
  EXPECT_FALSE(homeHas("userdata/UserSetting.xml"));
  EXPECT_FALSE(homeHas("userdata/DrawLineData.xml"));
}

namespace {

// A transform that keeps files Base64-encoded on disk, recording each call.
struct HookLog {
  // Each call as (decrypt, path), in the order the store made them; true stands for a read.
  QList<QPair<bool, QString>> calls;
  // Owns the bytes behind the pointer the hook returns. The next call overwrites it, so the store
  // must be done with one result before it asks for another.
  QByteArray out;
};
// The hook is a plain function pointer and cannot capture a test's local log, so it finds the log
// here. It must be set before the first hooked read or write.
HookLog* hookLog = nullptr;
// `data` carries no length and is taken up to its first zero byte, which is enough for XML text
// and for Base64.
const char* base64Hook(bool decrypt, const char* data, const char* path) {
  hookLog->calls.append({decrypt, QString::fromUtf8(path)});
  hookLog->out = decrypt ? QByteArray::fromBase64(data) : QByteArray(data).toBase64();
  return hookLog->out.constData();
}

}  // namespace

TEST_F(ConfigStore, HookSeesEveryFileOncePerReadOrWriteWithItsUtf8Path) {
  writeApp("config/system.xml", kSystemXml.toBase64());
  writeApp("config/productid.xml", kProductXml.toBase64());
  writeApp("config/addr.xml", kAddrXml.toBase64());
  const QByteArray user = "用户甲";
  writeHome("userdata/custom.xml",
            ("<config><Login current=\"" + user + "\"><User username=\"" + user +
             "\"/></Login></config>").toBase64());
  for (const char* name : {"DrawLineData.xml", "UserSetting.xml", "setting.xml"})
    writeHome("userdata/" + QString::fromUtf8(user) + "/" + name, QByteArray("<configure/>").toBase64());
  HookLog log;
  hookLog = &log;
  // The hook has to be in place before `load`, since even system.xml is Base64 on disk and would
  // not parse as it stands.
  makeConfig().setEncryptionFunc(&base64Hook);
  ASSERT_TRUE(config->load());
  EXPECT_EQ(config->getAppName(), QString("Test"));

  const QString userDir = userRoot() + "/" + QString::fromUtf8(user);
  QStringList reads;
  for (const auto& call : log.calls) {
    EXPECT_TRUE(call.first);
    reads << call.second;
  }
  // Ten reads: three start-up files, custom.xml, then the current user's three files twice. The
  // first pass goes DrawLineData, UserSetting, setting and the second UserSetting, setting,
  // DrawLineData. The user root's own copies of these three are not read, because custom.xml
  // already names a current user.
  const QStringList expected = {
      folders.appFile("config/system.xml"), folders.appFile("config/productid.xml"),
      folders.appFile("config/addr.xml"),   userRoot() + "/custom.xml",
      userDir + "/DrawLineData.xml",        userDir + "/UserSetting.xml",
      userDir + "/setting.xml",             userDir + "/UserSetting.xml",
      userDir + "/setting.xml",             userDir + "/DrawLineData.xml"};
  EXPECT_EQ(reads, expected);

  // Forgets the reads, so that what follows holds the calls of `save` alone.
  log.calls.clear();
  ASSERT_TRUE(config->save());
  QStringList writes;
  for (const auto& call : log.calls) {
    EXPECT_FALSE(call.first);
    writes << call.second;
  }
  // custom.xml lists all users and stays in the user root; the other three go to the current
  // user's folder.
  EXPECT_EQ(writes, QStringList({userRoot() + "/custom.xml", userDir + "/setting.xml",
                                 userDir + "/UserSetting.xml", userDir + "/DrawLineData.xml"}));
  const QByteArray onDisk = readFile(userRoot() + "/custom.xml");
  // "<" is not in the Base64 alphabet, so finding it would mean the text was written without the
  // hook. The decoded text must start at the root element, with no XML declaration before it.
  EXPECT_FALSE(onDisk.contains("<config"));
  EXPECT_TRUE(QByteArray::fromBase64(onDisk).startsWith("<config>"));
  // The store goes first: `log` is a local of this test, and a hook call after the pointer is
  // cleared would dereference null.
  config.reset();
  hookLog = nullptr;
}

TEST_F(ConfigStore, AddUserMakesAndSeedsTheFolderButNeitherSavesNorSelects) {
  installMinimal();
  // A new user's folder is seeded from the application folder: config/setting.xml becomes
  // setting.xml, and data/strategy is copied with its subfolders to strategy.
  writeApp("config/setting.xml", "<setting><Grid id=\"5\" name=\"seed\"/></setting>");
  writeApp("data/strategy/a/one.txt", "1");
  writeApp("data/strategy/two.txt", "2");
  ASSERT_TRUE(makeConfig().load());
  Orvex::QuoteUserInfo user;
  user.username = "13800000000";
  ASSERT_TRUE(config->addUser(user));
  const QString dir = userRoot() + "/13800000000";
  EXPECT_EQ(readFile(dir + "/setting.xml"), readFile(folders.appFile("config/setting.xml")));
  EXPECT_EQ(modeOf(dir + "/block"), 0600);
  EXPECT_EQ(treeBelow(dir + "/strategy"), QStringList({"a", "a/one.txt", "two.txt"}));
  // The new user is listed but not current, and custom.xml does not exist yet. A caller who wants
  // the user to outlast this run has to save.
  EXPECT_EQ(config->getAllUser(), QStringList({"13800000000"}));
  EXPECT_TRUE(config->getCurrentUserName().isEmpty());
  EXPECT_FALSE(homeHas("userdata/custom.xml"));

  // Adding again replaces the record and keeps the folder's content.
  writeFile(dir + "/setting.xml", "<setting/>");
  user.remember = true;
  ASSERT_TRUE(config->addUser(user));
  EXPECT_EQ(readFile(dir + "/setting.xml"), QByteArray("<setting/>"));
}

// A user name becomes a folder name: names that could leave "userdata" or
// hide the folder are refused before anything is made.
TEST_F(ConfigStore, RefusesUserNamesThatAreNotPlainFolderNames) {
  installMinimal();
  ASSERT_TRUE(makeConfig().load());
  // Taken after the load, which itself creates entries in the home folder; what differs later can
  // come from `addUser` alone.
  const QStringList before = treeBelow(folders.home());
  // The name with a zero byte needs its explicit length of 3; as a C string it would shrink to
  // "a", which is a valid name.
  const QByteArray names[] = {"../x", "..", "a/b", "/abs", "a\\b", ".hidden", "x/../../y",
                              QByteArray("a\0b", 3), ""};
  for (const QByteArray& name : names) {
    Orvex::QuoteUserInfo user;
    user.username = name;
    LogCapture log;
    EXPECT_FALSE(config->addUser(user)) << name.constData();
    // The empty name is refused too, but no warning is required for it.
    EXPECT_TRUE(name.isEmpty() || log.contains(QtWarningMsg, "addUser() refused"));
  }
  EXPECT_TRUE(config->getAllUser().isEmpty());
  EXPECT_EQ(treeBelow(folders.home()), before);
  EXPECT_FALSE(QFileInfo::exists(folders.home() + "/x"));
  // Nor a name of a file the user root holds.
  Orvex::QuoteUserInfo clash;
  // "block" is a well-formed name, yet the load has already put the block database there, and a
  // user folder cannot take the same path.
  clash.username = "block";
  EXPECT_FALSE(config->addUser(clash));
  EXPECT_TRUE(config->getAllUser().isEmpty());
  EXPECT_TRUE(Orvex::CConfig::isValidUserName("13800000000"));
  // Non-ASCII letters and a dot inside the name are allowed; ".hidden" and ".." above fail with a
  // dot in front.
  EXPECT_TRUE(Orvex::CConfig::isValidUserName("张三.li"));
}

// Names read from custom.xml must pass the same rule as those given to `addUser`. One bad entry is
// dropped without failing the load, "ok" is kept, and the `current` that named the dropped user
// selects nobody.
TEST_F(ConfigStore, RefusedUserInCustomXmlCreatesNothingOutsideUserdata) {
  installMinimal();
  writeHome("userdata/custom.xml",
            "<config><Login current=\"../x\"><User username=\"../x\" remember=\"true\"/>"
            "<User username=\"ok\"/></Login></config>");
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(config->getAllUser(), QStringList({"ok"}));
  EXPECT_TRUE(config->getCurrentUserName().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folders.home() + "/x"));
  EXPECT_EQ(QDir(folders.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"userdata"}));
}

// Unlike `setCurrentUser`, which saves the old folder when it switches, selection during the load
// only reads. Writing here would put default settings into the user root before the user changed
// anything.
TEST_F(ConfigStore, SelectingARememberedUserDuringLoadWritesNoFile) {
  installMinimal();
  writeHome("userdata/custom.xml",
            "<config><Login current=\"u1\"><User username=\"u1\"/></Login></config>");
  writeHome("userdata/u1/setting.xml", "<setting><Grid id=\"3\" name=\"mine\"/></setting>");
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(config->getCurrentUserName(), QString("u1"));
  EXPECT_EQ(config->userConfigPath().absolutePath(), QDir(userRoot() + "/u1").absolutePath());
  // Column set 3 exists only in u1's own setting.xml, so this name shows which folder was read.
  EXPECT_EQ(config->getReportGridColumn(3).name, QString("mine"));
  for (const char* name : {"setting.xml", "UserSetting.xml", "DrawLineData.xml"})
    EXPECT_FALSE(homeHas(QString("userdata/") + name)) << name;
  EXPECT_FALSE(homeHas("userdata/u1/DrawLineData.xml"));
}

TEST_F(ConfigStore, SwitchingUsersWritesTheOldFolderAndReadsTheNewOne) {
  installMinimal();
  ASSERT_TRUE(makeConfig().load());
  Orvex::GridColumn root;
  root.name = "root set";
  // Both the column set and the line below are made while no user is selected, so they belong to
  // the user root.
  config->saveReportGridColumn(1, root);
  config->getAllDrawLineData().append(Orvex::newDrawLine());
  Orvex::QuoteUserInfo a;
  a.username = "a";
  ASSERT_TRUE(config->addUser(a));
  // An empty line list in the new folder tells a real read from a leftover: if the switch skipped
  // it, the line added above would still be in memory.
  writeHome("userdata/a/DrawLineData.xml", "<configure><DrawLineData/><DrawLineDataZST/></configure>");

  config->setCurrentUser("a");
  // The old folder must be written before the new one is read, since the read replaces the lines
  // in memory and the unsaved one would be lost.
  EXPECT_TRUE(readHome("userdata/setting.xml").contains("root set"));
  EXPECT_TRUE(readHome("userdata/DrawLineData.xml").contains("<DrawLine "));
  EXPECT_TRUE(config->getAllDrawLineData().isEmpty());
  // The new user's folder lacks "setting.xml": the column sets carry over.
  EXPECT_EQ(config->getReportGridColumn(1).name, QString("root set"));
  EXPECT_EQ(config->userConfigPath().absolutePath(), QDir(userRoot() + "/a").absolutePath());
  EXPECT_TRUE(homeHas("userdata/custom.xml"));
  EXPECT_FALSE(homeHas("userdata/UserSetting.xml"));  // not written by a switch
  // The new folder had no setting.xml before, so the switch also writes there after it has read.
  for (const char* name : {"setting.xml", "UserSetting.xml", "DrawLineData.xml"})
    EXPECT_TRUE(homeHas(QString("userdata/a/") + name)) << name;
  EXPECT_TRUE(readHome("userdata/custom.xml").contains("current=\"a\""));
}

TEST_F(ConfigStore, SelectingAnUnknownUserChangesNothingButSaves) {
  installMinimal();
  ASSERT_TRUE(makeConfig().load());
  config->setCurrentUser("nobody");
  EXPECT_TRUE(config->getCurrentUserName().isEmpty());
  EXPECT_EQ(config->userConfigPath().absolutePath(), QDir(userRoot()).absolutePath());
  // The load wrote none of these files, so all four come from the call with the unknown name.
  for (const char* name : {"custom.xml", "setting.xml", "UserSetting.xml", "DrawLineData.xml"})
    EXPECT_TRUE(homeHas(QString("userdata/") + name)) << name;
}

TEST_F(ConfigStore, RemovingTheCurrentUserReturnsToTheUserRoot) {
  installMinimal();
  writeHome("userdata/custom.xml",
            "<config><Login current=\"u1\"><User username=\"u1\"/><User username=\"u2\"/>"
            "</Login></config>");
  ASSERT_TRUE(makeConfig().load());
  // An unknown name gives false and leaves u1 selected, which the next removal relies on.
  EXPECT_FALSE(config->removeUser("u3"));
  EXPECT_TRUE(config->removeUser("u1"));
  EXPECT_TRUE(config->getCurrentUserName().isEmpty());
  EXPECT_EQ(config->userConfigPath().absolutePath(), QDir(userRoot()).absolutePath());
  EXPECT_EQ(config->getAllUser(), QStringList({"u2"}));
  EXPECT_TRUE(QFileInfo(userRoot() + "/u1").isDir());  // no folder is deleted
  // With nobody selected, the current user is an empty record, not the removed one.
  EXPECT_EQ(config->getCurrentUser().username, QByteArray());
}

TEST_F(ConfigStore, CategoryAndPeriodNames) {
  auto& c = makeConfig();
  // The tables are built in, so they can be filled without `load` and without any installed file.
  c.creatGlobal();
  EXPECT_EQ(c.getGPType().value(9002), QString("自选股"));
  EXPECT_EQ(c.getGPType().value(0), QString::fromUtf8("上证\xEF\xBC\xA1股"));  // full-width A
  EXPECT_EQ(c.getGPType().value(3), QString("深证Ｂ股"));
  EXPECT_EQ(c.getGPType().value(74), QString("科创板"));
  EXPECT_EQ(c.getGPType().value(9999), QString("条件股"));
  // These ids are gaps in the numbering. `value` would give an empty name for a missing id and for
  // a nameless entry alike, so `contains` is asked; the size below then catches any added or lost
  // entry.
  for (int missing : {12, 16, 18, 29})
    EXPECT_FALSE(c.getGPType().contains(missing)) << missing;
  EXPECT_EQ(c.getGPType().size(), 35);
  EXPECT_EQ(c.getPeriodString(Orvex::PERIOD_MIN120), QString("120分钟"));
  EXPECT_EQ(c.getPeriodString(Orvex::PERIOD_MIN1), QString("1分钟"));
  EXPECT_EQ(c.getPeriodString(Orvex::PERIOD_DAY), QString("日线"));
  // A period without a name gives an empty string.
  EXPECT_TRUE(c.getPeriodString(Orvex::PERIOD_TIMESHARE).isEmpty());
}
