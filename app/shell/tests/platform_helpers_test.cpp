// The exported platform helpers and the home folder they report.
#include "app/shell/platform_helpers.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <climits>

#include "common/platform/apphome.h"
#include "testing/damaged_store.h"
#include "testing/temp_folders.h"

using orvex::platform::findHomeFolder;

namespace {

// The ASSERT ends only this helper, not the calling test, which runs on with the failure recorded.
// The bytes reach the disk when the QFile closes in its destructor.
void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write("in the way");
}

// Points the standard data folders into a temporary folder while it lives.
class DataHome {
 public:
  // Members are set in the order they are declared, so the old value is read before the body
  // overwrites the variable. A separate flag is needed because qgetenv gives an empty array both
  // for an unset variable and for an empty one.
  DataHome() : old_(qgetenv("XDG_DATA_HOME")), had_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
  }
  // An unset variable is unset again rather than left empty. This body runs before dir_ is
  // destroyed, so the variable no longer names the temporary folder when that is removed.
  ~DataHome() {
    if (had_) qputenv("XDG_DATA_HOME", old_); else qunsetenv("XDG_DATA_HOME");
  }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QByteArray old_;
  bool had_;
};

}  // namespace

TEST(HomeFolder, HiddenFolderNamedAfterTheBundleIsCreatedInTheHome) {
  QTemporaryDir home;
  const QString path = findHomeFolder(home.path());
  const QFileInfo info(path);
  EXPECT_TRUE(info.isDir());
  EXPECT_EQ(info.absolutePath(), QDir(home.path()).absolutePath());
  EXPECT_TRUE(info.fileName().startsWith('.'));
  // A size over 1 rules out a bare dot as the folder name.
  EXPECT_GT(info.fileName().size(), 1);
  EXPECT_EQ(findHomeFolder(home.path()), path) << "an existing folder is taken as it is";
}

TEST(HomeFolder, ThingsInTheWayPutOneMoreDotOnTheLastComponentOnly) {
  QTemporaryDir probe;
  // The name is learned from a run in an empty home, so the test holds no copy of it. It starts
  // with a dot already, so the expected fallback has two.
  const QString name = QFileInfo(findHomeFolder(probe.path())).fileName();

  QTemporaryDir fileHome;
  touch(QDir(fileHome.path()).filePath(name));
  EXPECT_EQ(findHomeFolder(fileHome.path()), QDir(fileHome.path()).filePath("." + name));

  QTemporaryDir linkHome;
  // The link's target is never created, so a plain exists check, which follows links, would call
  // the name free although the entry blocks a new folder.
  ASSERT_TRUE(QFile::link(QDir(linkHome.path()).filePath("gone"),
                          QDir(linkHome.path()).filePath(name)));
  EXPECT_EQ(findHomeFolder(linkHome.path()), QDir(linkHome.path()).filePath("." + name));
}

TEST(HomeFolder, TriesAreBoundedThenTheStandardDataFolderServes) {
  QTemporaryDir probe;
  const QString name = QFileInfo(findHomeFolder(probe.path())).fileName();
  // This must come before the location is asked for, as Qt reads the variable at each call. The
  // assertion below stops the test before findHomeFolder could create a folder in the real user's
  // data folder.
  DataHome data;
  const QString standard = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  ASSERT_TRUE(standard.startsWith(data.path())) << standard.toStdString();

  QTemporaryDir home;
  QString blocked = name;
  // Each turn blocks one name and then adds a dot, so after the loop blocked holds the first name
  // without a file. With three tries and ".x", the files are ".x", "..x" and "...x", and "....x"
  // stays free for the check that nothing was created there.
  for (int i = 0; i < orvex::platform::kHomeFolderTries; ++i, blocked.prepend('.'))
    touch(QDir(home.path()).filePath(blocked));
  EXPECT_EQ(findHomeFolder(home.path()), standard);
  EXPECT_TRUE(QFileInfo(standard).isDir());
  EXPECT_FALSE(QFileInfo::exists(QDir(home.path()).filePath(blocked))) << "no further tries";

  // A home that is no folder goes the same way.
  EXPECT_EQ(findHomeFolder(QDir(home.path()).filePath(name)), standard);
  // A null home must not be taken as a relative path, which would put the folder into the working
  // directory.
  EXPECT_EQ(findHomeFolder(QString()), standard);
}

// A home that cannot be used is named with the reason, never replaced by
// another folder beside it.
TEST(HomeFolder, AFolderThatCannotServeIsTheHomeWithItsReason) {
  QTemporaryDir probe;
  const QString name = QFileInfo(findHomeFolder(probe.path())).fileName();
  // The expected reason is built from the errno value by Qt itself, so the test does not depend on
  // the system's wording.
  const QString denied = qt_error_string(EACCES);
  // Hidden is needed because the program's folder starts with a dot; System adds entries such as
  // broken links, so that nothing left behind escapes the list.
  const auto names = [](const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  };

  QTemporaryDir usable;
  // The old text shows that a successful call clears the output instead of leaving it alone.
  QString problem = "stale";
  EXPECT_EQ(findHomeFolder(usable.path(), &problem), QDir(usable.path()).filePath(name));
  EXPECT_TRUE(problem.isEmpty()) << qPrintable(problem);
  EXPECT_TRUE(names(QDir(usable.path()).filePath(name)).isEmpty()) << "the probe leaves nothing";

  struct Case {
    const char* what;
    bool homeExists;  // the program's folder is there already
  } cases[] = {{"a read-only home folder", true}, {"a read-only user's home, first start", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir home;
    const QString path = QDir(home.path()).filePath(name);
    if (c.homeExists) {
      ASSERT_TRUE(QDir().mkpath(path));
    }
    // With the folder present, the folder itself is locked and the failure comes from writing in
    // it. Without it, its parent is locked and the failure comes from creating it.
    const QString locked = c.homeExists ? path : home.path();
    // The result is declared outside the block so that the guard lives only during the call. The
    // checks and the removal of the temporary home come after it has ended.
    QString found;
    {
      orvex::testing::ReadOnlyFolder readOnly(locked);
      found = findHomeFolder(home.path(), &problem);
    }
    // The path is expected even in the second case, where the folder could not be made; only the
    // problem text tells the caller that it is unusable.
    EXPECT_EQ(found, path);
    EXPECT_EQ(problem.toStdString(), denied.toStdString());
    EXPECT_EQ(names(home.path()), c.homeExists ? QStringList{name} : QStringList{}) << "no second home";
    if (c.homeExists) {
      EXPECT_TRUE(names(path).isEmpty());
    }
  }

  // A file in the way still moves the name on, and that home serves.
  QTemporaryDir fileHome;
  touch(QDir(fileHome.path()).filePath(name));
  // The problem still holds the denial from the last case above, so an empty text here proves that
  // it was reset.
  EXPECT_EQ(findHomeFolder(fileHome.path(), &problem), QDir(fileHome.path()).filePath("." + name));
  EXPECT_TRUE(problem.isEmpty()) << qPrintable(problem);
}

TEST(PlatformHelpers, AnOverriddenHomeIsCheckedToo) {
  orvex::testing::TempFolders folders;
  EXPECT_TRUE(orvex::platform::applicationHomeProblem().isEmpty());
  {
    orvex::testing::ReadOnlyFolder readOnly(folders.home());
    EXPECT_EQ(orvex::platform::applicationHomeProblem().toStdString(), qt_error_string(EACCES).toStdString());
  }
  const QString file = folders.homeFile("plain");
  touch(file);
  // A path that runs through a plain file fails with ENOTDIR, a different reason from the denied
  // access above. The variable is set back afterwards because the environment outlives this check.
  qputenv("ORVEX_HOME", QFile::encodeName(file + "/below"));
  EXPECT_EQ(orvex::platform::applicationHomeProblem().toStdString(), qt_error_string(ENOTDIR).toStdString());
  qputenv("ORVEX_HOME", QFile::encodeName(folders.home()));
}

TEST(PlatformHelpers, ApplicationHomePathIsTheHomeFolderAndStaysPut) {
  orvex::testing::TempFolders folders;
  const char* first = ApplicationHomePath();
  EXPECT_EQ(QString::fromUtf8(first), folders.home());
  // Both sides are const char pointers, so this compares addresses and not text: a caller may keep
  // the pointer across calls.
  EXPECT_EQ(ApplicationHomePath(), first) << "same text, same pointer";
}

TEST(PlatformHelpers, VersionNumbers) {
  // The number is major * 1000000 + minor * 10000 + patch, so 3.1.25 gives 3000000 + 10000 + 25 =
  // 3010025. A part that is no number counts as 0, which leaves 10002 for v3.1.2, and a fourth
  // part is ignored. Short texts lose their last part: 3.1 gives 3000000 and 3 gives 0. Results
  // too large for an int stop at INT_MAX.
  const struct {
    const char* text;
    int number;
  } cases[] = {
      {"3.1.25", 3010025}, {"3.1", 3000000},   {"3", 0},           {"", 0},
      {"3.0.2", 3000002},  {"10.2.3", 10020003}, {"3.1.25.7", 3010025}, {"3.x.5", 3000005},
      {"v3.1.2", 10002},   {" 3.1.2", 3010002}, {"-1.0.0", -1000000}, {"99999.1.1", INT_MAX},
      {"3.99999999999.0", INT_MAX},
  };
  for (const auto& c : cases)
    EXPECT_EQ(orvex::shell::versionNumber(c.text), c.number) << c.text;

  const QString version = QString::fromUtf8(GetMainExecutableVersion());
  EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+$)").match(version).hasMatch())
      << version.toStdString();
  EXPECT_EQ(GetMainExecutableVersionNum(), orvex::shell::versionNumber(version));
  // The pattern above would also accept 0.0.0, which this rules out.
  EXPECT_GT(GetMainExecutableVersionNum(), 0);
}

TEST(PlatformHelpers, SystemUuidIsTheMachineId) {
  QByteArray id;
  // The first file that opens decides, even if it is empty; the second is read only when the first
  // cannot be opened.
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      id = file.readAll().trimmed();
      break;
    }
  }
  const QByteArray uuid = GetSystemUuid();
  if (id.isEmpty()) {
    // A null and an empty QByteArray compare equal, so either form of no id passes.
    EXPECT_EQ(uuid, QByteArray());
    return;
  }
  EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                  .match(QString::fromLatin1(uuid))
                  .hasMatch())
      << uuid.constData();
  EXPECT_EQ(QByteArray(uuid).replace('-', QByteArray()), id.toUpper());
  EXPECT_EQ(GetSystemUuid(), GetSystemUuid());
}

TEST(PlatformHelpers, DiskIdIsTheFirstHardwareAddressPhysicalFirst) {
  // The kernel's own list: interfaces with a device first, each kind by name.
  QDir net("/sys/class/net");
  QByteArray expected;
  // Two passes over the sorted names put every interface with a device entry before those without
  // one. Once an address is found, the remaining names are skipped.
  for (bool device : {true, false}) {
    for (const QString& name : net.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      if (QFileInfo::exists(net.filePath(name + "/device")) != device || !expected.isEmpty())
        continue;
      QFile flags(net.filePath(name + "/flags")), address(net.filePath(name + "/address"));
      if (!flags.open(QIODevice::ReadOnly) || !address.open(QIODevice::ReadOnly)) continue;
      // Base 0 lets toInt follow the 0x prefix of the kernel's text: "0x9" becomes 9, and 9 & 8 is
      // not zero, so that interface is passed over.
      if (flags.readAll().trimmed().toInt(nullptr, 0) & 0x8) continue;  // IFF_LOOPBACK
      const QByteArray text = address.readAll().trimmed().replace(':', QByteArray()).toUpper();
      // Without its colons an address of six bytes has 12 digits, which drops interfaces with
      // longer or empty addresses. Twelve zeros mean that no address is set.
      if (text.size() == 12 && text.count('0') != 12) expected = text;
    }
  }
  EXPECT_EQ(QByteArray(GetDiskId()), expected);
  EXPECT_EQ(GetDiskId(), GetDiskId());
}

TEST(PlatformHelpers, HidingTheCaptionBarMakesTheWindowFrameless) {
  QWidget window;
  auto* inner = new QWidget(&window);
  window.resize(200, 100);
  window.show();
  // The id of a child widget is passed, yet the flags are checked on its top-level window. Qt
  // hides a visible widget when its window flags change, so the helper has to show it again.
  hideWindowCaptionBar(reinterpret_cast<void*>(inner->winId()));
  EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(window.isVisible()) << "shown again after the new flags";

  QWidget hidden;
  // Asking for winId creates the native window without showing it, and the helper must not show a
  // window that was hidden before.
  hideWindowCaptionBar(reinterpret_cast<void*>(hidden.winId()));
  EXPECT_TRUE(hidden.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(hidden.isVisible());

  // Neither a null handle nor an id that belongs to no widget may crash; returning is all that is
  // tested here.
  hideWindowCaptionBar(nullptr);
  hideWindowCaptionBar(reinterpret_cast<void*>(quintptr(0xdeadbeef)));
}

TEST(PlatformHelpers, TheSixFunctionsAreExportedByName) {
  const struct {
    const char* name;
    void* address;
  } exports[] = {
      {"ApplicationHomePath", reinterpret_cast<void*>(&ApplicationHomePath)},
      {"hideWindowCaptionBar", reinterpret_cast<void*>(&hideWindowCaptionBar)},
      {"GetMainExecutableVersion", reinterpret_cast<void*>(&GetMainExecutableVersion)},
      {"GetMainExecutableVersionNum", reinterpret_cast<void*>(&GetMainExecutableVersionNum)},
      {"GetDiskId", reinterpret_cast<void*>(&GetDiskId)},
      {"GetSystemUuid", reinterpret_cast<void*>(&GetSystemUuid)},
  };
  // dlsym finds a function only under its exact name in the dynamic symbol table, so a mangled or
  // hidden symbol gives null here and fails the comparison.
  for (const auto& e : exports) EXPECT_EQ(dlsym(RTLD_DEFAULT, e.name), e.address) << e.name;
}
