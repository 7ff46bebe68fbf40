// The order-history store: boards, order-page keys, paths, the file as
// QSettings reads it, and an instance made before the file was named.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "testing/log_capture.h"
#include "testing/non_files.h"
#include "trade/credit/common/ini_manager.h"

namespace {

// Gives each test its own temporary folder and a store made anew. IniManager is one shared
// instance with one shared path, so without the reset on both sides values would leak from test to
// test.
class IniManagerTest : public ::testing::Test {
 protected:
  // The path the credit module's one set-up gave is put back afterwards:
  // later tests of the program see the module as it set itself up.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Saved before the reset, which drops the path together with the instance; read afterwards it
    // would be lost.
    previous = IniManager::filePath();
    IniManager::resetForTests();
  }
  void TearDown() override {
    // Reset first, so that the instance tied to this test's folder is gone before the old path is
    // set again and the next use makes a new one.
    IniManager::resetForTests();
    IniManager::setFilePath(previous);
  }
  QString previous;
  QString file() const { return dir.filePath("config/history_data.ini"); }
  IniManager* open() {
    // The path must be set before instance(), because making the instance is what reads the file.
    IniManager::setFilePath(file());
    return IniManager::instance();
  }

  QTemporaryDir dir;
};

TEST_F(IniManagerTest, BoardsByMarketAndSubmarket) {
  struct Case {
    const char *market, *submarket, *board;
  } const cases[] = {
      {"D", "1KSH", "KCB"}, {"1", "0KSH", "KCB"}, {"1", "0001", "ZB"}, {"D", "", "ZB"},
      {"H", "0037", "CYB"}, {"2", "0003", "CYB"}, {"2", "0001", "ZXB"}, {"H", "1KSH", "ZXB"},
      {"3", "0003", "DEFAULT"}, {"", "1KSH", "DEFAULT"}, {"d", "1KSH", "DEFAULT"},
  };
  // The market decides first and the submarket within it: "1KSH" is KCB under "D", ZXB under "H"
  // and DEFAULT without a market. Matching is case-sensitive, so "d" is not "D".
  for (const Case& c : cases)
    EXPECT_EQ(IniManager::getMktKey(c.market, c.submarket), c.board) << c.market << " " << c.submarket;
}

TEST_F(IniManagerTest, TheLastBusinessFlagIsKeptPerBoardAndPage) {
  IniManager* ini = open();
  // The numbers and the flag form the key: S for 1 or B for 0, then the second number, then R for
  // true or P for false. So 1, 1, true on board CYB is stored as CYB/S1R.
  ini->updateEntrustMode("2", "0003", "0a", 1, 1, true);
  EXPECT_EQ(ini->getLastEntrustModeByMkt("2", "0003", 1, 1, true), "0a");
  EXPECT_EQ(ini->getLastEntrustModeByMkt("2", "0003", 1, 1, false), "") << "key S1P";
  EXPECT_EQ(ini->getLastEntrustModeByMkt("2", "0003", 0, 1, true), "") << "key B1R";
  EXPECT_EQ(ini->getLastEntrustModeByMkt("H", "0037", 1, 1, true), "0a") << "same board";
  // A separate QSettings looks at what was stored, not at what the instance remembers.
  QSettings settings(file(), QSettings::IniFormat);
  EXPECT_EQ(settings.value("CYB/S1R").toString(), "0a");
  // The reads above that found nothing must not have left groups or entries behind.
  EXPECT_EQ(settings.childGroups(), QStringList{"CYB"});
}

TEST_F(IniManagerTest, ABoardNeverWrittenReadsEmptyAndAddsNoGroup) {
  IniManager* ini = open();
  EXPECT_EQ(ini->getLastEntrustModeByMkt("1", "1KSH", 0, 0, true), "");
  // An unrelated write makes the store save itself; had the read above created an entry for its
  // board, a second group would now appear.
  ini->updateValue("/other/tooltip", "x");
  EXPECT_EQ(QSettings(file(), QSettings::IniFormat).childGroups(), QStringList{"other"});
}

TEST_F(IniManagerTest, AppendJoinsWithCommasAndPathsMayLeadWithASlash) {
  IniManager* ini = open();
  ini->appendValue("/other/tooltip", "a");
  ini->appendValue("/other/tooltip", "b");
  // The first append finds no value and stores "a" without a leading comma; only the second one
  // joins.
  EXPECT_EQ(ini->getValue("/other/tooltip"), "a,b");
  EXPECT_EQ(ini->getValue("other/tooltip"), "a,b");
  EXPECT_EQ(QSettings(file(), QSettings::IniFormat).value("other/tooltip").toString(), "a,b");
  EXPECT_TRUE(ini->getValue("other/none").isNull());
  // A path without a slash names no group, so it reads as null, and the update below stores
  // nothing.
  EXPECT_TRUE(ini->getValue("tooltip").isNull()) << "no key part";
  ini->updateValue("tooltip", "lost");
  EXPECT_TRUE(QSettings(file(), QSettings::IniFormat).value("tooltip").isNull());
}

// The file is read at the first use; keys the store does not hold stay
// in the file when it writes.
TEST_F(IniManagerTest, TheFileIsReadOnceAndKeysItDoesNotKnowSurvive) {
  {
    // The inner block matters: the QSettings destructor writes the file, so the values are on disk
    // before the store first reads it.
    QSettings settings(file(), QSettings::IniFormat);
    settings.setValue("ZB/B0R", "0B");
    settings.setValue("loose", "kept");
    settings.setValue("other/tooltip", QString::fromUtf8("提示"));
  }
  IniManager* ini = open();
  EXPECT_EQ(ini->getLastEntrustModeByMkt("1", "0001", 0, 0, true), "0B");
  EXPECT_EQ(ini->getValue("other/tooltip"), QString::fromUtf8("提示"));
  ini->updateEntrustMode("1", "0001", "0S", 1, 2, true);
  QSettings settings(file(), QSettings::IniFormat);
  EXPECT_EQ(settings.value("loose").toString(), "kept");
  EXPECT_EQ(settings.value("ZB/B0R").toString(), "0B");
  EXPECT_EQ(settings.value("ZB/S2R").toString(), "0S");
  QFile raw(file());
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  // These are the UTF-8 bytes of 提, the first character of the value, so finding them would mean
  // the text was written raw.
  EXPECT_FALSE(raw.readAll().contains("\xe6\x8f\x90")) << "non-ASCII as escapes";
}

TEST_F(IniManagerTest, AnInstanceMadeBeforeThePathStaysEmptyUntilAWrite) {
  {
    QSettings settings(file(), QSettings::IniFormat);
    settings.setValue("ZB/B0R", "0B");
  }
  // Must exist before instance() is called, since the warning comes while the instance is being
  // made.
  orvex::testing::LogCapture log;
  IniManager* ini = IniManager::instance();
  EXPECT_TRUE(log.contains(QtWarningMsg, "IniManager: ini file not set!"));
  IniManager::setFilePath(file());
  EXPECT_EQ(IniManager::instance(), ini);
  EXPECT_EQ(ini->getLastEntrustModeByMkt("1", "0001", 0, 0, true), "") << "not loaded by setFilePath";
  // The write merges with the file instead of replacing it: ZB/B0R, never loaded until now,
  // survives and becomes visible to the instance.
  ini->updateValue("other/tooltip", "a");
  EXPECT_EQ(ini->getLastEntrustModeByMkt("1", "0001", 0, 0, true), "0B") << "read back after the write";
  EXPECT_EQ(ini->getValue("other/tooltip"), "a");
}

}  // namespace

// A pipe, socket, device or folder at the store's path is set aside before
// it is read; the store starts empty and writes a plain file.
class IniManagerNonFile : public IniManagerTest, public ::testing::WithParamInterface<orvex::testing::NonFile> {};

TEST_P(IniManagerNonFile, IsSetAsideAndTheStoreStartsEmpty) {
  // Placed before open(), so that the store meets the pipe, socket, device or folder at its very
  // first read.
  orvex::testing::makeNonFile(file(), GetParam());
  IniManager* ini = open();
  EXPECT_FALSE(orvex::testing::isPipe(file()));
  EXPECT_EQ(ini->getLastEntrustModeByMkt("2", "0003", 1, 1, true), "");
  ini->updateEntrustMode("2", "0003", "0a", 1, 1, true);
  // Checked after a write, because setting the old entry aside only frees the name; the update is
  // what creates the plain file.
  EXPECT_TRUE(QFileInfo(file()).isFile());
  EXPECT_EQ(QSettings(file(), QSettings::IniFormat).value("CYB/S1R").toString(), "0a");
}

INSTANTIATE_TEST_SUITE_P(Kinds, IniManagerNonFile, ::testing::ValuesIn(orvex::testing::nonFileCases()),
                         orvex::testing::nonFileCaseName);
