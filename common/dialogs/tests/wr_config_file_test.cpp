// The trade configuration file: layout, round trip, foreign keys and the
// single-key helpers.
#include "common/dialogs/wr_config_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/test_files.h"

using QelmTrade::MyConfig;

namespace {

// Runs WRConfigFile against files in temporary folders and checks both sides of it: the record it
// fills and the text on disk, which a separate QSettings prepares or inspects. sampleRecord and
// expectSame serve the round trip, and sampleRecord also fills records with values that a read
// must replace. The parameterised TradeSettingsSafety cases then feed it sparse, malformed and
// damaged files and look at the three confirmation switches. The last test redirects the
// application folder through an environment variable, which is state shared by the whole process.
const char kFile[] = "wt_config.ini";

// Sets a few fields from each group, among them a negative number, Chinese text and a lone "=",
// which is also the separator of the INI format. A field set here is worth checking only if
// expectSame compares it too.
MyConfig sampleRecord() {
  MyConfig r;
  r.iBuyPriceType = 1;
  r.iSellPriceType = 2;
  r.iBuyQty = 300;
  r.iKcSellPrecent3 = -7;
  r.isBuyInput = 1;
  r.isDefaultView = "委托";
  r.isSkinType = 2;
  r.wtMode = 99;  // not kept in the file
  r.stock = "F1";
  r.credit = "F2";
  r.maccount = "F3";
  r.shortcutStock.sBuy = "F1";
  r.shortcutStock.sSells = "Ctrl+卖";
  r.shortcutCredit.sAllCancle = "Alt+Z";
  r.shortcutCredit.sSells = "=";
  r.sBuy = "B";
  r.sTrade = "T";
  return r;
}

// Compares the fields sampleRecord sets, except wtMode, which the file does not hold. EXPECT lets
// one run report each field that differs.
void expectSame(const MyConfig& a, const MyConfig& b) {
  EXPECT_EQ(a.iBuyPriceType, b.iBuyPriceType);
  EXPECT_EQ(a.iSellPriceType, b.iSellPriceType);
  EXPECT_EQ(a.iBuyQty, b.iBuyQty);
  EXPECT_EQ(a.iKcSellPrecent3, b.iKcSellPrecent3);
  EXPECT_EQ(a.isBuyInput, b.isBuyInput);
  EXPECT_EQ(a.isDefaultView, b.isDefaultView);
  EXPECT_EQ(a.isSkinType, b.isSkinType);
  EXPECT_EQ(a.stock, b.stock);
  EXPECT_EQ(a.credit, b.credit);
  EXPECT_EQ(a.maccount, b.maccount);
  EXPECT_EQ(a.shortcutStock.sBuy, b.shortcutStock.sBuy);
  EXPECT_EQ(a.shortcutStock.sSells, b.shortcutStock.sSells);
  EXPECT_EQ(a.shortcutCredit.sAllCancle, b.shortcutCredit.sAllCancle);
  EXPECT_EQ(a.shortcutCredit.sSells, b.shortcutCredit.sSells);
  EXPECT_EQ(a.sBuy, b.sBuy);
  EXPECT_EQ(a.sTrade, b.sTrade);
}

}  // namespace

TEST(WRConfigFile, WriteCreatesTheSixGroupsAndReadsBack) {
  QTemporaryDir dir;
  WRConfigFile io;
  MyConfig written = sampleRecord();
  ASSERT_TRUE(io.WriteInitFile(kFile, dir.path(), &written));
  ASSERT_TRUE(QFile::exists(dir.filePath(kFile)));

  QSettings raw(dir.filePath(kFile), QSettings::IniFormat);
  QStringList groups = raw.childGroups();
  // Sorted so that the comparison does not depend on the order QSettings lists groups in.
  groups.sort();
  EXPECT_EQ(groups, (QStringList{"DealSetup", "ShortcutCredit", "ShortcutFuncId",
                                 "ShortcutMAccount", "ShortcutStock", "SystemConfig"}));
  raw.beginGroup("ShortcutStock");
  // One key for each string of ShortcutKeys, the unset ones included.
  EXPECT_EQ(raw.childKeys().size(), 13);
  raw.endGroup();
  raw.beginGroup("DealSetup");
  // The 30 integers at the head of MyConfig; a new DealSetup field changes this number.
  EXPECT_EQ(raw.childKeys().size(), 30);
  raw.endGroup();
  EXPECT_EQ(raw.value("DealSetup/iBuyQty").toString(), "300");
  EXPECT_EQ(raw.value("ShortcutStock/sSells").toString(), QStringLiteral("Ctrl+卖"));

  MyConfig read;
  // Neither the initial 0 nor the 99 in the written record, so a read that touched the field would
  // show.
  read.wtMode = 5;
  ASSERT_TRUE(io.ReadConfigInitFile(kFile, dir.path(), &read));
  expectSame(read, written);
  EXPECT_EQ(read.wtMode, 5) << "the field outside the file is not touched";
}

TEST(WRConfigFile, ForeignKeysSurviveAWrite) {
  QTemporaryDir dir;
  {
    // The block ends the life of this QSettings, whose destructor writes the keys out before the
    // class under test opens the file.
    QSettings raw(dir.filePath(kFile), QSettings::IniFormat);
    raw.setValue("DealSetup/iSaveStrategy", 4);
    raw.setValue("SystemConfig/isCanBank", "1");
    raw.setValue("Other/key", "kept");
  }
  WRConfigFile io;
  MyConfig r = sampleRecord();
  // Two of the keys sit inside groups the writer itself fills, so it may neither clear a group nor
  // rewrite the file from the record alone.
  ASSERT_TRUE(io.WriteInitFile(kFile, dir.path(), &r));
  QSettings raw(dir.filePath(kFile), QSettings::IniFormat);
  EXPECT_EQ(raw.value("DealSetup/iSaveStrategy").toInt(), 4);
  EXPECT_EQ(raw.value("SystemConfig/isCanBank").toString(), "1");
  EXPECT_EQ(raw.value("Other/key").toString(), "kept");
}

TEST(WRConfigFile, ReadOverwritesEveryFieldFromSparseFiles) {
  QTemporaryDir dir;
  {
    QSettings raw(dir.filePath(kFile), QSettings::IniFormat);
    raw.setValue("DealSetup/iBuyQty", 100);
    raw.setValue("DealSetup/iSellQty", "abc");
  }
  WRConfigFile io;
  // Starts from a filled record, so a field the read skips would keep its old value, such as 1 in
  // iBuyPriceType where 0 is expected.
  MyConfig r = sampleRecord();
  ASSERT_TRUE(io.ReadConfigInitFile(kFile, dir.path(), &r));
  EXPECT_EQ(r.iBuyQty, 100);
  EXPECT_EQ(r.iSellQty, 0) << "not a number";
  EXPECT_EQ(r.iBuyPriceType, 0);
  EXPECT_EQ(r.iWtPreConfirm, 1) << "a missing switch takes the shipped default";
  EXPECT_EQ(r.isSkinType, 0);
  EXPECT_EQ(r.isDefaultView, "");
  EXPECT_EQ(r.shortcutStock.sSells, "");
  EXPECT_EQ(r.sTrade, "");
}

TEST(WRConfigFile, MissingFileFailsAndGivesTheShippedDefaults) {
  QTemporaryDir dir;
  orvex::testing::LogCapture log;
  WRConfigFile io;
  MyConfig r = sampleRecord();
  // The read reports failure and still fills the record, so a caller that ignores the result gets
  // the confirmations switched on instead of stale values.
  EXPECT_FALSE(io.ReadConfigInitFile(kFile, dir.path(), &r));
  EXPECT_TRUE(log.contains(QtDebugMsg, "trade config path is wrong"));
  EXPECT_EQ(r.iBuyQty, 0);
  EXPECT_EQ(r.shortcutStock.sBuy, "");
  EXPECT_EQ(r.iWtPreConfirm, 1) << "the confirmations stay on";
  EXPECT_EQ(r.iCancleConfirm, 1);
  EXPECT_EQ(r.iWtsucceedConfirm, 1);
  EXPECT_EQ(r.wtMode, 99) << "the field outside the file is not touched";

  // The single-key writer does not create a missing file, unlike WriteInitFile.
  EXPECT_FALSE(io.WriteIniFile("x.ini", dir.path(), "g", "k", "v"));
  EXPECT_FALSE(QFile::exists(dir.filePath("x.ini")));
  EXPECT_FALSE(io.FileExist("x.ini", dir.filePath("missing")));
  EXPECT_TRUE(log.contains(" is not exists"));
}

TEST(WRConfigFile, UnwritablePlaceIsReported) {
  QTemporaryDir dir;
  // A plain file where a folder is needed blocks creation for every user, whereas a permission bit
  // would not stop root.
  QFile blocker(dir.filePath("plain"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  WRConfigFile io;
  MyConfig r = sampleRecord();
  // A folder below a plain file can never be created.
  EXPECT_FALSE(io.WriteInitFile(kFile, dir.filePath("plain/sub"), &r));
}

TEST(WRConfigFile, SingleKeys) {
  QTemporaryDir dir;
  {
    QSettings raw(dir.filePath("a.ini"), QSettings::IniFormat);
    raw.setValue("g/k", "old");
  }
  WRConfigFile io;
  QString value = "untouched";
  EXPECT_TRUE(io.ReadIniFile("a.ini", dir.path(), "g", "k", value));
  EXPECT_EQ(value, "old");
  // A missing key also clears the output, here from "old" to "", so a default put there before the
  // call is lost.
  EXPECT_FALSE(io.ReadIniFile("a.ini", dir.path(), "g", "missing", value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(io.WriteIniFile("a.ini", dir.path(), "g", "k", QStringLiteral("新")));
  EXPECT_TRUE(io.ReadIniFile("a.ini", dir.path(), "g", "k", value));
  EXPECT_EQ(value, QStringLiteral("新"));
}

TEST(WRConfigFile, NativeStoreValue) {
  QTemporaryDir dir;
  const QString path = dir.filePath("login.conf");
  {
    // On Unix the native format is a text file at the given path, which keeps this test inside its
    // temporary folder.
    QSettings native(path, QSettings::NativeFormat);
    native.setValue("server/port", 7709);
  }
  WRConfigFile io;
  // The number was stored as an integer and comes back as text.
  EXPECT_EQ(io.ReadRegedit(path, "server/port"), "7709");
  EXPECT_EQ(io.ReadRegedit(path, "server/missing"), "");
}

// The trade settings as the file holds them, and what the three
// confirmations read as: a file that cannot be settings is set aside and
// every confirmation stays on; a key the user set to 0 stays off.
struct SafetyCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  // "<random>" is a marker as well: the test then fills the file with random bytes.
  QByteArray content;  // "<folder>": a folder in the file's place
  int preConfirm, cancelConfirm, succeedConfirm;
  // True when the file or folder found must be moved away under another name.
  bool setAside;
};

class TradeSettingsSafety : public ::testing::TestWithParam<SafetyCase> {};

TEST_P(TradeSettingsSafety, ConfirmationsStayOnUnlessTurnedOff) {
  const SafetyCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath(kFile);
  if (c.content == "<folder>") {
    ASSERT_TRUE(QDir(dir.path()).mkdir(kFile));
  } else if (c.content == "<random>") {
    orvex::testing::writeFile(path, "x");
    orvex::testing::damageFile(path, orvex::testing::Damage::RandomBytes);
  } else {
    orvex::testing::writeFile(path, c.content);
  }
  // Begins after the file is prepared, so that it holds the messages of the read.
  orvex::testing::LogCapture log;
  WRConfigFile io;
  // A fresh MyConfig has 0 in all three switches, so each 1 expected below has to be put there by
  // the read.
  MyConfig r;
  // The result is not checked; the cases differ only in the switches and in what is left in the
  // folder.
  io.ReadConfigInitFile(kFile, dir.path(), &r);
  EXPECT_EQ(r.iWtPreConfirm, c.preConfirm);
  EXPECT_EQ(r.iCancleConfirm, c.cancelConfirm);
  EXPECT_EQ(r.iWtsucceedConfirm, c.succeedConfirm);
  const QStringList kept = orvex::testing::keptAside(dir.path(), kFile);
  EXPECT_EQ(kept.size(), c.setAside ? 1 : 0) << qPrintable(kept.join(' '));
  if (c.setAside) {
    EXPECT_TRUE(log.contains(QtWarningMsg, kept.value(0))) << "the log names where the file went";
    // The next save writes a sound file in its place.
    EXPECT_TRUE(io.WriteInitFile(kFile, dir.path(), &r));
    MyConfig again;
    EXPECT_TRUE(io.ReadConfigInitFile(kFile, dir.path(), &again));
    EXPECT_EQ(again.iWtPreConfirm, c.preConfirm);
  }
}

// Only a plain 0 turns a switch off; "no", an empty value, "1x", 2 and -1 all read as 1. ZeroBytes
// does contain iWtPreConfirm=0 but still expects 1, since a file with zero bytes is rejected
// whole. Those bytes are appended separately because a QByteArray made from a literal ends at the
// first zero.
INSTANTIATE_TEST_SUITE_P(
    Files, TradeSettingsSafety,
    ::testing::Values(
        SafetyCase{"Empty", "", 1, 1, 1, false},
        SafetyCase{"OtherKeysOnly", "[DealSetup]\niBuyQty=2\n", 1, 1, 1, false},
        SafetyCase{"TurnedOff", "[DealSetup]\niWtPreConfirm=0\niCancleConfirm=0\niWtsucceedConfirm=0\n", 0, 0, 0,
                   false},
        SafetyCase{"NotNumbers", "[DealSetup]\niWtPreConfirm=no\niCancleConfirm=\niWtsucceedConfirm=1x\n", 1, 1, 1,
                   false},
        SafetyCase{"OutOfRange", "[DealSetup]\niWtPreConfirm=2\niCancleConfirm=-1\niWtsucceedConfirm=7\n", 1, 1, 1,
                   false},
        SafetyCase{"Random", "<random>", 1, 1, 1, true},
        SafetyCase{"ZeroBytes", QByteArray("[DealSetup]\niWtPreConfirm=0\n") + QByteArray(2, '\0'), 1, 1, 1, true},
        SafetyCase{"Folder", "<folder>", 1, 1, 1, true}),
    [](const ::testing::TestParamInfo<SafetyCase>& info) { return std::string(info.param.name); });

// The defaults are the application folder's copy of the file, over the
// built-in ones.
TEST(WRConfigFile, DefaultsComeFromTheShippedFile) {
  QTemporaryDir app, home;
  // The shipped copy lies in "wt" below the application folder, while the user's file lies
  // directly in the folder passed to the read.
  orvex::testing::writeFile(app.filePath("wt/wt_config.ini"), "[DealSetup]\niCancleConfirm=0\niBuyQty=3\n");
  const QByteArray before = qgetenv("ORVEX_APPDIR");
  qputenv("ORVEX_APPDIR", QFile::encodeName(app.path()));
  orvex::testing::writeFile(home.filePath(kFile), "[DealSetup]\niSellQty=2\n");
  WRConfigFile io;
  MyConfig r;
  EXPECT_TRUE(io.ReadConfigInitFile(kFile, home.path(), &r));
  // Put back before the values are checked, so that later tests in the process do not read this
  // folder's defaults. An ASSERT placed above this line could return early and skip it.
  qputenv("ORVEX_APPDIR", before);
  // Three layers meet in one record: iSellQty 2 from the user's file, iCancleConfirm 0 and iBuyQty
  // 3 from the shipped one, and iWtPreConfirm 1, which neither names.
  EXPECT_EQ(r.iCancleConfirm, 0);
  EXPECT_EQ(r.iBuyQty, 3);
  EXPECT_EQ(r.iSellQty, 2);
  EXPECT_EQ(r.iWtPreConfirm, 1) << "the built-in default under the shipped file";
}
