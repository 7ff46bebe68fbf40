// The store's user files on a full disk and with something odd in their
// place: every save reports the failure and leaves the old file byte for
// byte; a folder or a file that cannot be read is set aside at the load and
// the defaults stand in for it.
#include <QDir>
#include <QFileInfo>

#include "quote/facade/tests/config_fixture.h"
#include "testing/damaged_store.h"
#include "testing/full_disk.h"
#include "testing/log_capture.h"

using namespace configtest;

namespace {

struct UserFile {
  const char* name;  // in the user root
  std::function<bool(Orvex::CConfig&)> save;
};

const UserFile kUserFiles[] = {
    {"custom.xml", [](Orvex::CConfig& c) { return c.saveUserConfig(); }},
    {"setting.xml", [](Orvex::CConfig& c) { return c.saveUserSettingConfig(); }},
    {"UserSetting.xml", [](Orvex::CConfig& c) { return c.saveKLineZBData(); }},
    {"DrawLineData.xml", [](Orvex::CConfig& c) { return c.saveUserDrawLine(); }},
    {"20240102.xml", [](Orvex::CConfig& c) { return c.saveRemoteBlock(20240102, "<r><b/></r>"); }},
};

class StoreSaves : public ConfigFixture, public ::testing::WithParamInterface<UserFile> {
 protected:
  QString path() const { return userRoot() + "/" + GetParam().name; }
};

TEST_P(StoreSaves, AFullDiskKeepsTheOldFile) {
  installMinimal();
  ASSERT_TRUE(makeConfig().load());
  ASSERT_TRUE(GetParam().save(*config));
  ASSERT_FALSE(readFile(path()).isEmpty());
  config->setAutoConnect(!config->isAutoConnect());
  orvex::testing::LogCapture log;
  EXPECT_TRUE(orvex::testing::refusedOnFullDisk(path(), [&] { return GetParam().save(*config); }));
  EXPECT_TRUE(log.contains(QtWarningMsg, path() + " not written:"));
  // The next save, with room again, writes.
  EXPECT_TRUE(GetParam().save(*config));
}

INSTANTIATE_TEST_SUITE_P(Files, StoreSaves, ::testing::ValuesIn(kUserFiles),
                         [](const ::testing::TestParamInfo<UserFile>& info) {
                           return QString(info.param.name).remove('.').toStdString();
                         });

// What stands in a user file's place when the store loads.
enum class InTheWay { Folder, Unreadable };

class StoreReads : public ConfigFixture, public ::testing::WithParamInterface<std::tuple<const char*, InTheWay>> {};

TEST_P(StoreReads, AreSetAsideAndTheDefaultsUsed) {
  const char* name = std::get<0>(GetParam());
  const QString path = userRoot() + "/" + name;
  installMinimal();
  std::unique_ptr<orvex::testing::UnreadableFile> locked;
  if (std::get<1>(GetParam()) == InTheWay::Folder) {
    ASSERT_TRUE(QDir().mkpath(path + "/inner"));
  } else {
    writeHome(QString("userdata/") + name, "<configure/>");
    locked = std::make_unique<orvex::testing::UnreadableFile>(path);
  }
  orvex::testing::LogCapture log;
  EXPECT_TRUE(makeConfig().load());
  locked.reset();
  const QStringList kept = orvex::testing::keptAside(userRoot(), name);
  ASSERT_EQ(kept.size(), 1) << "nothing set aside";
  EXPECT_TRUE(log.contains(QtWarningMsg, path + " refused:"));
  EXPECT_TRUE(log.contains(QtWarningMsg, kept.first()));
  EXPECT_FALSE(QFileInfo::exists(path));
  EXPECT_TRUE(config->save()) << "the place is free for the next save";
  EXPECT_TRUE(QFileInfo(path).isFile());
}

INSTANTIATE_TEST_SUITE_P(Files, StoreReads,
                         ::testing::Combine(::testing::Values("custom.xml", "setting.xml", "UserSetting.xml",
                                                              "DrawLineData.xml"),
                                            ::testing::Values(InTheWay::Folder, InTheWay::Unreadable)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, InTheWay>>& info) {
                           return QString(std::get<0>(info.param)).remove('.').toStdString() +
                                  (std::get<1>(info.param) == InTheWay::Folder ? "Folder" : "Unreadable");
                         });

// An empty block database holds not even the watch list: the packaged one
// takes its place.
TEST_F(ConfigFixture, AnEmptyBlockFileGetsThePackagedBlocks) {
  installMinimal();
  writeHome("userdata/block", "");
  orvex::testing::LogCapture log;
  ASSERT_TRUE(makeConfig().load());
  EXPECT_EQ(readFile(userRoot() + "/block"), readFile(":/res/block"));
  EXPECT_TRUE(log.contains(QtWarningMsg, "is empty"));
}

}  // namespace
