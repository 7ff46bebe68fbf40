// Every file a run reads or writes, with a folder, a named pipe, a socket
// or a link to a device in its place: the reader never opens it and never
// waits on it. Where the thing can be moved it is set aside (kept whole
// beside the path); in a folder the reader cannot change (a user who is
// not root, a read-only folder) it stays where it is, the reader goes on
// as if the file were missing, and the log says so. Each case runs in a
// child process with a bound, so a reader held by a pipe fails the case
// instead of the run.
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "app/shell/system_config_manager.h"
#include "app/shell/system_files.h"
#include "common/dialogs/wr_config_file.h"
#include "common/platform/file_kind.h"
#include "common/platform/user_file.h"
#include "marketdata/client/market_api.h"
#include "testing/damaged_store.h"
#include "testing/log_capture.h"
#include "testing/non_files.h"
#include "testing/temp_folders.h"
#include "testing/test_files.h"
#include "testing/wait.h"
#include "trade/gateway/mv_key_settings.h"
#include "trade/login/login_settings_dialog.h"
#include "trade/login/saved_logins.h"
#include "trade/module/event_sync.h"
#include "trade/module/hq_mng.h"

namespace {

using orvex::testing::NonFile;
using orvex::testing::TempFolders;

struct Reader {
  const char* name;
  const char* relative;  // inside the home
  std::function<void(const TempFolders&)> read;
};

// What a run reads, each at the path it reads.
const Reader kReaders[] = {
    {"code chain SH", "data/codechain_sh.dat",
     [](const TempFolders&) { HQAPI::CMarketApi::CreateCMarketApi()->Init(nullptr); }},
    {"code chain SZ", "data/codechain_sz.dat",
     [](const TempFolders&) { HQAPI::CMarketApi::CreateCMarketApi()->Init(nullptr); }},
    {"user settings kept at start", "rts/conf/mv_local.ini",
     [](const TempFolders& folders) {
       orvex::testing::writeFile(folders.appFile("rts/conf/mv_local.ini"), "[Main]\nUnitID=1\n");
       copyDirectoryFiles(folders.appFile("rts"), folders.homeFile("rts"), true);
     }},
    {"login settings of the gear", "rts/conf/mv_local.ini",
     [](const TempFolders&) {
       LoginSettings dialog;
       QString value;
       dialog.ReadIniFile(QStringLiteral("Main"), QStringLiteral("UnitID"), value);
     }},
    {"saved logins", "wt/mv_myyyb.ini",
     [](const TempFolders&) {
       QString text;
       zocore::SavedLoginFile().readList(text);
     }},
    {"gateway keys", "rts/conf/mv_local.ini",
     [](const TempFolders& folders) {
       zocomm::GatewaySettings settings;
       zocomm::mv2018_load_key_settings(QFile::encodeName(folders.homeFile("rts/conf/mv_local.ini")).constData(),
                                        settings);
     }},
    {"quote servers' proxy", "rts/conf/mv_local.ini",
     [](const TempFolders&) { HqMng::GetInstance()->initHqMng(); }},
    {"trade event queue", "config/event_sync.dat",
     [](const TempFolders&) { CZoEventSync().loadFromFile(); }},
    {"trade settings", "wt/wt_config.ini",
     [](const TempFolders& folders) {
       QelmTrade::MyConfig record{};
       WRConfigFile().ReadConfigInitFile(QStringLiteral("wt_config.ini"), folders.homeFile("wt"), &record);
     }},
    {"system settings", "config/system_settings.ini",
     [](const TempFolders&) { CSystemConfigManager().getValue(QStringLiteral("UI/language"), QString()); }},
    {"a shipped list's home copy", "wt/mv_service.ini",
     [](const TempFolders& folders) {
       orvex::testing::writeFile(folders.appFile("wt/mv_service.ini"), "[a]\nb=1\n");
       orvex::platform::homeFileToRead(QStringLiteral("wt/mv_service.ini"), "service list");
     }},
};

enum class Folder { Writable, ReadOnly };

using Case = std::tuple<int, NonFile, Folder>;

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  const auto [reader, kind, folder] = info.param;
  std::string name = kReaders[reader].name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + "_" + orvex::testing::nonFileName(kind) +
         (folder == Folder::ReadOnly ? "_ReadOnlyFolder" : "_AsRoot");
}

class OddFileTest : public ::testing::TestWithParam<Case> {};

// Exit codes of the child.
constexpr int kDone = 0;
constexpr int kNotSaid = 3;  // the reader ended, and the log did not say what was left alone

TEST_P(OddFileTest, IsNeverOpenedAndSetAsideWhereItCanBe) {
  const auto [index, kind, folder] = GetParam();
  const Reader& reader = kReaders[index];
  TempFolders folders;
  const QString path = folders.homeFile(QString::fromLatin1(reader.relative));
  orvex::testing::makeNonFile(path, kind);
  const QString dir = QFileInfo(path).absolutePath();
  const QString name = QFileInfo(path).fileName();

  const int result = orvex::testing::resultWithin(orvex::testing::kEventMs, [&] {
    orvex::testing::LogCapture log;
    std::unique_ptr<orvex::testing::ReadOnlyFolder> locked;
    if (folder == Folder::ReadOnly) locked = std::make_unique<orvex::testing::ReadOnlyFolder>(dir);
    reader.read(folders);
    // Where it stays, the log says it is left unopened.
    const bool said = folder == Folder::Writable || (log.contains(path) && log.contains("it is not opened"));
    return said ? kDone : kNotSaid;
  });
  ASSERT_NE(result, -1) << reader.name << ": the reader waited on " << qPrintable(path);
  EXPECT_EQ(result, kDone) << reader.name << ": nothing said of " << qPrintable(path);

  const QStringList kept = orvex::testing::keptAside(dir, name);
  if (folder == Folder::ReadOnly) {
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_NE(orvex::platform::pathKind(path), orvex::platform::PathKind::Missing) << "it stays where it is";
    return;
  }
  ASSERT_EQ(kept.size(), 1) << reader.name << ": " << qPrintable(path) << " was not set aside";
  const QString aside = QDir(dir).filePath(kept.first());
  switch (kind) {
    case NonFile::Folder: EXPECT_EQ(orvex::testing::readFile(aside + "/inner"), "kept"); break;
    case NonFile::Pipe: EXPECT_TRUE(orvex::testing::isPipe(aside)); break;
    case NonFile::Socket: EXPECT_EQ(orvex::platform::describePathKind(aside), "a socket"); break;
    case NonFile::LinkToDevice: EXPECT_EQ(QFileInfo(aside).symLinkTarget(), "/dev/zero"); break;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, OddFileTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kReaders))),
                                            ::testing::ValuesIn(orvex::testing::nonFileCases()),
                                            ::testing::Values(Folder::Writable, Folder::ReadOnly)),
                         caseName);

}  // namespace
