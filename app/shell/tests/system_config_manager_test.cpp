// The shell's user-interface settings: stored language becomes the locale.
#include "app/shell/system_config_manager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>

#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/non_files.h"
#include "testing/temp_folders.h"

namespace {

// Each test gets a home folder of its own and may change the default locale, which belongs to the
// whole process and is put back in TearDown().
class SystemSettings : public ::testing::Test {
 protected:
  void TearDown() override { QLocale::setDefault(saved); }
  QString settingsFile() const { return folders.homeFile("config/system_settings.ini"); }
  // The QSettings object is local: its destructor writes the file, so the value is on disk when
  // store() returns. The part before the slash becomes the ini section, so "UI/language" is the
  // key "language" in [UI].
  void store(const QString& key, const QVariant& value) {
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
  }

  // A default-constructed QLocale takes the default locale in force at that moment, which is the
  // one from before the test body runs.
  QLocale saved;
  orvex::testing::TempFolders folders;
};

}  // namespace

TEST_F(SystemSettings, StoredLanguageBecomesTheDefaultLocale) {
  const struct {
    const char* stored;  // null: no file
    const char* locale;
  } cases[] = {{nullptr, "zh_CN"}, {"en_US", "en_US"}, {"zh_TW", "zh_TW"},
               {"zh_CN", "zh_CN"}, {"no such", "C"}};
  for (const auto& c : cases) {
    // Each case starts without a file, so the value stored by the case before cannot answer for
    // it.
    QFile::remove(settingsFile());
    if (c.stored) store("UI/language", c.stored);
    // "C" differs from zh_CN, en_US and zh_TW, so in those cases the expected name can come only
    // from changeLanguage(). A stored name that QLocale does not know gives "C" as well.
    QLocale::setDefault(QLocale::c());
    CSystemConfigManager::changeLanguage();
    EXPECT_EQ(QLocale().name(), c.locale) << (c.stored ? c.stored : "(no file)");
  }
}

// The manager is made before the file exists and still returns the values stored later, so values
// must not be fixed at construction. The key works with and without a leading slash: "/UI/scale"
// finds what was stored as "UI/scale".
TEST_F(SystemSettings, ValuesComeFromTheHomeFileOrTheDefault) {
  CSystemConfigManager manager;
  EXPECT_EQ(manager.settingsPath(), settingsFile());
  EXPECT_EQ(manager.getValue("/UI/scale", "100").toString(), "100");
  store("UI/scale", 150);
  store("UI/language", "en_US");
  EXPECT_EQ(manager.getValue("/UI/scale", "100").toString(), "150");
  EXPECT_EQ(manager.getValue("UI/language", "zh_CN").toString(), "en_US");
  EXPECT_EQ(manager.getValue("/UI/missing", 7).toInt(), 7);
}

TEST_F(SystemSettings, AnUnreadableFileReadsAsTheDefaults) {
  ASSERT_TRUE(QDir().mkpath(settingsFile()));  // a folder where the file belongs
  EXPECT_EQ(CSystemConfigManager().getValue("/UI/language", "zh_CN").toString(), "zh_CN");
  // Starts from "C" so that zh_CN afterwards shows that the default language was really applied.
  QLocale::setDefault(QLocale::c());
  CSystemConfigManager::changeLanguage();
  EXPECT_EQ(QLocale().name(), "zh_CN");
}

// A pipe would hold the start before the window and the signal handlers;
// whatever is not a file is set aside and the defaults read, and the
// settings stored afterwards are read again.
TEST_F(SystemSettings, SomethingNotAFileIsSetAsideAndReadsAsTheDefaults) {
  for (const orvex::testing::NonFile kind : orvex::testing::nonFileCases()) {
    SCOPED_TRACE(orvex::testing::nonFileName(kind));
    // Fresh folders for each kind: exactly one entry set aside is expected below, and those of
    // earlier kinds would add to the count.
    orvex::testing::TempFolders own;
    const QString file = own.homeFile("config/system_settings.ini");
    orvex::testing::makeNonFile(file, kind);
    // Made before the manager, so the message is caught whether it comes at construction or at the
    // first read.
    orvex::testing::LogCapture log;
    CSystemConfigManager manager;
    EXPECT_EQ(manager.getValue("/UI/language", "zh_CN").toString(), "zh_CN");
    EXPECT_TRUE(log.contains("system settings " + file + " was a"));
    EXPECT_EQ(orvex::testing::keptAside(own.homeFile("config"), "system_settings.ini").size(), 1);
    // The temporary QSettings is destroyed at the end of the statement and writes the file then,
    // so the next read finds it.
    QSettings(file, QSettings::IniFormat).setValue("UI/language", "en_US");
    EXPECT_EQ(manager.getValue("/UI/language", "zh_CN").toString(), "en_US");
  }
}

TEST_F(SystemSettings, OneManagerForTheProcessCarriesTheRestartRequest) {
  CSystemConfigManager* manager = CSystemConfigManager::instance();
  EXPECT_EQ(CSystemConfigManager::instance(), manager);
  QString reason;
  bool restart = false;
  // The context object of the connection. It is declared after `reason` and `restart` and so is
  // destroyed before them, which cuts the connection while the captured references are still
  // valid; the manager itself outlives the test.
  QObject receiver;
  QObject::connect(manager, &CSystemConfigManager::needRestart, &receiver,
                   [&](QString r, bool again) {
                     reason = r;
                     restart = again;
                   });
  // Sender and receiver are in the same thread, so the lambda has run by the time emit returns.
  emit manager->needRestart("skin", true);
  EXPECT_EQ(reason, "skin");
  EXPECT_TRUE(restart);
}
