// The screen-scheme store: files, bookkeeping members, refused names and
// saves that fail half-way.
#include "app/views/screen_schemes.h"

#include <gtest/gtest.h>

#include "testing/damaged_store.h"
#include "testing/test_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include "app/views/json_codec.h"
#include "testing/log_capture.h"

namespace {

// Exercises a store of named screen schemes against real files in two temporary folders, one for
// the system default and one for the user's schemes. The fixture loads the store from the empty
// folders first, since loading tells it where to write. Changes then go through the store to
// scheme.json, and the tests read that file back from disk, as raw bytes or as parsed JSON, to
// compare it with what the store answers from memory. A save that fails answers false but keeps
// the change in memory, so the two can differ until a later write succeeds.
class SchemeStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(system.isValid() && user.isValid());
    // Loading answers true although both folders are empty: absent files are no failure.
    ASSERT_TRUE(store.loadSchemeConfigure(QDir(system.path()), QDir(user.path())));
  }

  QString userFile() const { return QDir(user.path()).filePath("scheme.json"); }
  QByteArray fileBytes() const {
    QFile f(userFile());
    // A file that cannot be opened reads the same as an empty one, so tests that compare bytes
    // before and after save something first.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Text that is no JSON object also comes out as an empty object here. Where that difference
  // matters, a test asks isObject() itself.
  QJsonObject fileObject() const { return QJsonDocument::fromJson(fileBytes()).object(); }
  void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  static QJsonObject scheme(const QString& name, int frames = 0) {
    QJsonArray list;
    // The frames are copies of the built-in default and serve as bulk: scheme("A") and scheme("A",
    // 2) share a name but differ in content, and 20 frames make a file far larger than one without
    // frames.
    for (int i = 0; i < frames; ++i) list.append(CScreenSchemeStore::builtInDefaultScheme());
    return QJsonObject{{"name", name}, {"frames", list}};
  }

  QTemporaryDir system, user;
  CScreenSchemeStore store;
};

}  // namespace

TEST_F(SchemeStore, WithoutFilesTheBuiltInDefaultServes) {
  EXPECT_TRUE(store.allScreenSchemeNames().isEmpty());
  EXPECT_TRUE(store.currentScreenSchemeName().isEmpty());
  const QJsonObject frame = store.defaultScreenScheme();
  // The fallback -1 tells a missing "current" from a stored 0.
  EXPECT_EQ(frame.value("current").toInt(-1), 0);
  const QJsonArray views = frame.value("views").toArray();
  ASSERT_EQ(views.size(), 1);
  const QJsonObject view = views[0].toObject();
  EXPECT_EQ(view.value("class").toString(), "CLayoutView");
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_EQ(ParseViewCommand(view.value("cmd").toObject()), (Orvex::ViewCommand{1, 9002, 14, 1, 0}));
  EXPECT_EQ(view.value("page").toInt(), 1);
  EXPECT_FALSE(QFile::exists(userFile())) << "loading writes nothing";
}

TEST_F(SchemeStore, TheDefaultFileIsTakenOnlyWhenItHoldsAnObject) {
  const QString path = QDir(system.path()).filePath("default_scheme.json");
  // Differs from the built-in default in both checked members: current is 1 instead of 0, and
  // there are no views instead of one.
  write(path, R"({"current": 1, "views": [], "screen": 0})");
  store.loadSchemeConfigure(QDir(system.path()), QDir(user.path()));
  EXPECT_EQ(store.defaultScreenScheme().value("current").toInt(), 1);
  EXPECT_TRUE(store.defaultScreenScheme().value("views").toArray().isEmpty());

  write(path, R"([1, 2])");
  // The array is valid JSON but no object. The store still held the frame with current 1 from the
  // load before, so this also shows that a reload does not carry the old default over.
  store.loadSchemeConfigure(QDir(system.path()), QDir(user.path()));
  EXPECT_EQ(store.defaultScreenScheme(), CScreenSchemeStore::builtInDefaultScheme());
}

TEST_F(SchemeStore, SavingKeepsTheNameListAndTheFile) {
  ASSERT_TRUE(store.saveScreenScheme(scheme("A")));
  // Each scheme is a member of the file's top object under its own name, with "name" still inside
  // it, next to the "names" list that keeps the order.
  EXPECT_EQ(fileObject(), (QJsonObject{{"names", QJsonArray{"A"}}, {"A", scheme("A")}}));
  EXPECT_TRUE(fileBytes().contains("\n    ")) << "written indented";

  ASSERT_TRUE(store.saveScreenScheme(scheme("A", 2)));
  // Saving A a second time replaces its content without listing the name twice.
  EXPECT_EQ(fileObject().value("names").toArray(), QJsonArray{"A"});
  EXPECT_EQ(fileObject().value("A").toObject(), scheme("A", 2));

  ASSERT_TRUE(store.saveScreenScheme(scheme("B")));
  EXPECT_EQ(store.allScreenSchemeNames(), (QStringList{"A", "B"}));
  EXPECT_TRUE(store.currentScreenSchemeName().isEmpty()) << "saving does not make current";
}

TEST_F(SchemeStore, AStoredSchemeRoundTripsThroughTheFile) {
  ASSERT_TRUE(store.saveScreenScheme(scheme("日常", 2)));
  ASSERT_TRUE(store.setCurrentScreenSchemeName("日常"));
  // A second store is loaded from the same folders, so the answers below can only come from the
  // file.
  CScreenSchemeStore again;
  again.loadSchemeConfigure(QDir(system.path()), QDir(user.path()));
  EXPECT_EQ(again.screenScheme("日常"), scheme("日常", 2));
  EXPECT_EQ(again.currentScreenSchemeName(), "日常");
  EXPECT_EQ(again.allScreenSchemeNames(), QStringList{"日常"});
  EXPECT_TRUE(again.screenScheme("other").isEmpty());
}

TEST_F(SchemeStore, CurrentAndDeleteActOnlyOnStoredNames) {
  ASSERT_TRUE(store.saveScreenScheme(scheme("A")));
  const QByteArray before = fileBytes();
  EXPECT_FALSE(store.setCurrentScreenSchemeName("B"));
  EXPECT_FALSE(store.deleteScreenScheme("B"));
  EXPECT_EQ(fileBytes(), before) << "an unknown name leaves the file untouched";

  ASSERT_TRUE(store.setCurrentScreenSchemeName("A"));
  ASSERT_TRUE(store.deleteScreenScheme("A"));
  // Deleting takes out both the member "A" and its entry in "names", and the emptied list stays as
  // an empty array.
  EXPECT_EQ(fileObject(), (QJsonObject{{"names", QJsonArray()}, {"current", "A"}}))
      << "deleting keeps \"current\"";
}

TEST_F(SchemeStore, TheBookkeepingNamesCannotNameASchemeButOtherFilesStillLoad) {
  ASSERT_TRUE(store.saveScreenScheme(scheme("A")));
  ASSERT_TRUE(store.setCurrentScreenSchemeName("A"));
  const QByteArray before = fileBytes();
  orvex::testing::LogCapture log;
  // Schemes and bookkeeping share one JSON object, so a scheme called "names" would overwrite the
  // list of names, and one called "current" the choice made above.
  for (const char* reserved : {"current", "names"}) {
    EXPECT_FALSE(store.saveScreenScheme(scheme(reserved))) << reserved;
    EXPECT_FALSE(store.setCurrentScreenSchemeName(reserved)) << reserved;
    EXPECT_FALSE(store.deleteScreenScheme(reserved)) << reserved;
    EXPECT_TRUE(store.screenScheme(reserved).isEmpty()) << reserved;
  }
  EXPECT_TRUE(log.contains(QtWarningMsg, "reserved"));
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(store.currentScreenSchemeName(), "A");
  EXPECT_EQ(store.allScreenSchemeNames(), QStringList{"A"});
  // Names that merely look alike are ordinary.
  EXPECT_TRUE(store.saveScreenScheme(scheme("Current")));
  // The comparison is exact: a capital letter or a trailing space already makes another key.
  EXPECT_TRUE(store.saveScreenScheme(scheme("names ")));
}

TEST_F(SchemeStore, AFileThatIsNoObjectLoadsEmptyAndIsKeptAside) {
  write(userFile(), "[\"not\", \"schemes\"]");
  orvex::testing::LogCapture log;
  store.loadSchemeConfigure(QDir(system.path()), QDir(user.path()));
  EXPECT_TRUE(store.allScreenSchemeNames().isEmpty());
  const QStringList kept = orvex::testing::keptAside(user.path(), "scheme.json");
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(log.contains(QtWarningMsg, kept.first()));
  // The original bytes survive under the new name, and the warning checked above mentions that
  // name so the user can find the file.
  EXPECT_EQ(orvex::testing::readFile(QDir(user.path()).filePath(kept.first())), QByteArray("[\"not\", \"schemes\"]"));
  ASSERT_TRUE(store.saveScreenScheme(scheme("A")));
  EXPECT_TRUE(QJsonDocument::fromJson(fileBytes()).isObject());
}

TEST_F(SchemeStore, AWriteThatRunsOutOfSpaceLeavesThePreviousFile) {
  ASSERT_TRUE(store.saveScreenScheme(scheme("A")));
  const QByteArray before = fileBytes();

  // Files may not grow past the current one: the next write fails half-way,
  // as on a full disk.
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process. Ignored, it lets the oversized write fail with
  // an error that the store can report, so this has to come before the limit is set.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, which is why the old value can
  // be put back without special rights.
  small.rlim_cur = rlim_t(before.size());
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit is the size of a file holding A without frames, so the same file plus B with 20
  // frames cannot fit. The result is kept for later because the limit covers the whole process,
  // and it is lifted before any check can write output.
  const bool saved20 = store.saveScreenScheme(scheme("B", 20));
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved20);
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(QDir(user.path()).entryList(QDir::Files), QStringList{"scheme.json"})
      << "no temporary file left behind";
  // The change stays in memory and the next write stores it.
  EXPECT_EQ(store.screenScheme("B"), scheme("B", 20));
  ASSERT_TRUE(store.saveSchemeConfigure());
  EXPECT_EQ(fileObject().value("B").toObject(), scheme("B", 20));
}

// Done without the fixture because the user folder must be a path that does not exist. Saving
// fails in two ways here: before loading no folder is known, and after loading the folder is
// missing.
TEST(SchemeStoreFolders, AMissingUserFolderFailsTheWrite) {
  QTemporaryDir dir;
  CScreenSchemeStore store;
  EXPECT_FALSE(store.saveSchemeConfigure()) << "nothing to write before loading";
  store.loadSchemeConfigure(QDir(dir.path()), QDir(dir.filePath("missing")));
  orvex::testing::LogCapture log;
  EXPECT_FALSE(store.saveScreenScheme(QJsonObject{{"name", "A"}}));
  EXPECT_TRUE(log.contains(QtWarningMsg, "cannot write"));
  // As with the full disk, the failed save leaves the scheme in memory.
  EXPECT_EQ(store.allScreenSchemeNames(), QStringList{"A"});
}
