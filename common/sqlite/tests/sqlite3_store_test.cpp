// The set-aside rule for damaged stores, checked on disk and with the
// sqlite3 tool.
#include <gtest/gtest.h>

#include "common/sqlite/sqlite3_store.h"
#include "testing/damaged_store.h"
#include "testing/sqlite_tool.h"
#include "testing/test_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

using orvex::testing::Damage;
using orvex::testing::damageFile;
using orvex::testing::isKeptAsideName;
using orvex::testing::keptAside;
using orvex::testing::readFile;
using orvex::testing::ReadOnlyFolder;
using orvex::testing::sqliteOutput;
using orvex::testing::writeFile;

namespace {

// A store of one table; a fresh one is seeded with the row "seeded".
class StoreFiles {
 public:
  // Sets up the recipe used by the tests. The seed captures `this` to count its calls, so the
  // recipe must not outlive the object.
  StoreFiles() {
    recipe.seed = [this](const std::string& path) {
      // Counted before the work starts, so a seed that fails would count too.
      ++seeds;
      CSQLite3DB db;
      db.open(path.c_str());
      db.execDML("create table t (v text); insert into t values ('seeded');");
    };
    // Runs at every open, hence the look for the table first. The table it makes is empty, which
    // tells a store created from nothing from one that was seeded.
    recipe.prepare = [](CSQLite3DB& db) {
      if (!db.tableExists("t"))
        db.execDML("create table t (v text);");
    };
  }

  QString folder() const { return dir.path(); }
  QString path() const { return dir.filePath("store"); }
  std::string spath() const { return path().toStdString(); }
  QByteArray tool(const QString& sql) const { return sqliteOutput(path(), sql).trimmed(); }

  // An intact store of several pages.
  void fill() {
    // Local, so that no connection stays open when a test goes on to damage the file.
    CSQLite3DB db;
    ASSERT_TRUE(OpenSQLite3Store(db, spath(), recipe).open);
    db.execDML("create table pad (n integer, text blob);");
    // 400 rows of 200 random bytes come to about 80 KB. Most of these pages are not read by
    // opening or prepare, which the tests of the quick check rely on.
    db.execDML(
        "with recursive c(n) as (select 1 union all select n + 1 from c where n < 400) "
        "insert into pad select n, randomblob(200) from c;");
    // The mark of the old content: it must survive in an intact store and be missing from a fresh
    // one.
    db.execDML("insert into t values ('kept');");
  }

  QTemporaryDir dir;
  CSQLite3StoreRecipe recipe;
  int seeds = 0;
};

// Joins gtest's parameter with the store's files, so each damage case works in a folder of its
// own.
class DamagedStoreTest : public ::testing::TestWithParam<Damage>, public StoreFiles {};

}  // namespace

TEST_P(DamagedStoreTest, IsSetAsideByteForByteAndMadeAfresh) {
  fill();
  const QByteArray damaged = damageFile(path(), GetParam());
  CSQLite3DB db;
  const CSQLite3StoreOutcome out = OpenSQLite3Store(db, spath(), recipe);

  ASSERT_TRUE(out.open) << out.reason;
  ASSERT_TRUE(out.recreated());
  EXPECT_FALSE(out.reason.empty());
  const QStringList kept = keptAside(folder(), "store");
  ASSERT_EQ(kept.size(), 1);
  EXPECT_TRUE(isKeptAsideName(kept[0], "store")) << qPrintable(kept[0]);
  EXPECT_EQ(QDir(folder()).filePath(kept[0]).toStdString(), out.keptAs);
  // The set-aside file must hold exactly the bytes it had after the damage; neither the check nor
  // the move may alter it.
  EXPECT_EQ(readFile(QString::fromStdString(out.keptAs)), damaged);
  EXPECT_EQ(seeds, 1);

  db.execDML("insert into t values ('new');");
  // Closed first, so the tool reads a store that this connection has finished with.
  db.close();
  EXPECT_EQ(tool("pragma quick_check;"), "ok");
  // "kept" is missing: a fresh store starts from the seed, and nothing is carried over from the
  // damaged file.
  EXPECT_EQ(tool("select group_concat(v, ' ') from t;"), "seeded new");
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest, ::testing::ValuesIn(orvex::testing::damageCases()),
                         orvex::testing::damageCaseName);

TEST(Sqlite3Store, AnIntactStoreIsNeverMoved) {
  StoreFiles files;
  files.fill();
  const QByteArray before = readFile(files.path());
  // The second round opens a store that has already been through one open and must find it just as
  // intact.
  for (int i = 0; i < 2; ++i) {
    CSQLite3DB db;
    const CSQLite3StoreOutcome out = OpenSQLite3Store(db, files.spath(), files.recipe);
    EXPECT_TRUE(out.open);
    EXPECT_FALSE(out.recreated());
    EXPECT_TRUE(out.reason.empty());
  }
  EXPECT_TRUE(keptAside(files.folder(), "store").isEmpty());
  // Equal bytes show that the check, the open and a prepare that finds its table write nothing to
  // the file.
  EXPECT_EQ(readFile(files.path()), before);
  EXPECT_EQ(files.seeds, 0);
  EXPECT_EQ(files.tool("select v from t;"), "kept");
}

// A folder in the store's place (with or without a check at open) is in
// the way as a damaged file is: moved aside whole, and the store seeded.
TEST(Sqlite3Store, AFolderInItsPlaceIsSetAsideAndTheStoreMadeAfresh) {
  // The file type is looked at before the quick check, so the outcome must be the same with and
  // without it.
  for (const bool check : {true, false}) {
    SCOPED_TRACE(check ? "checked" : "unchecked");
    StoreFiles files;
    // The inner folder shows that the content goes along: a rename moves the folder with all it
    // holds.
    ASSERT_TRUE(QDir().mkpath(files.path() + "/inner"));
    CSQLite3DB db;
    const CSQLite3StoreOutcome out = OpenSQLite3Store(db, files.spath(), files.recipe, check);
    ASSERT_TRUE(out.open) << out.reason;
    EXPECT_TRUE(out.recreated());
    EXPECT_EQ(out.reason, "not a plain file");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(out.keptAs) + "/inner").isDir());
    EXPECT_EQ(files.seeds, 1);
    db.close();
    EXPECT_EQ(files.tool("select v from t;"), "seeded");
  }
}

TEST(Sqlite3Store, AMissingStoreIsCreatedWithoutSeed) {
  StoreFiles files;
  CSQLite3DB db;
  const CSQLite3StoreOutcome out = OpenSQLite3Store(db, files.spath(), files.recipe);
  EXPECT_TRUE(out.open);
  EXPECT_FALSE(out.recreated());
  // A missing file is no damage: SQLite creates an empty database and prepare adds the table. The
  // seed is kept for replacing a damaged store.
  EXPECT_EQ(files.seeds, 0);
  db.close();
  EXPECT_EQ(files.tool("select count(*) from t;"), "0");
}

TEST(Sqlite3Store, SideFilesGoAsideWithTheirStore) {
  StoreFiles files;
  files.fill();
  const QByteArray damaged = damageFile(files.path(), Damage::RandomBytes);
  // A journal that is not hot (first byte zero) and a write-ahead log of a
  // store that is not in WAL mode: SQLite leaves both alone.
  const QByteArray journal = QByteArray(1, '\0') + "journal bytes";
  const QByteArray wal = "wal bytes";
  writeFile(files.path() + "-journal", journal);
  writeFile(files.path() + "-wal", wal);

  CSQLite3DB db;
  // There is no -shm file here, so the move also has to pass over a side file that does not exist.
  const CSQLite3StoreOutcome out = OpenSQLite3Store(db, files.spath(), files.recipe);
  ASSERT_TRUE(out.open) << out.reason;
  db.close();
  const QString kept = QString::fromStdString(out.keptAs);
  EXPECT_EQ(readFile(kept), damaged);
  EXPECT_EQ(readFile(kept + "-journal"), journal);
  EXPECT_EQ(readFile(kept + "-wal"), wal);
  // Left in place, the old side files would stand beside the fresh store under the names SQLite
  // uses for its own.
  EXPECT_FALSE(QFile::exists(files.path() + "-journal"));
  EXPECT_FALSE(QFile::exists(files.path() + "-wal"));
  EXPECT_EQ(files.tool("select v from t;"), "seeded");
}

TEST(Sqlite3Store, ATakenNameGetsANumber) {
  StoreFiles files;
  files.fill();
  damageFile(files.path(), Damage::RandomBytes);
  // Names of this second and the next are taken (one by a side file only),
  // whichever second the store is set aside in.
  const QDateTime now = QDateTime::currentDateTime();
  // For each second the plain name is taken, and "-2" as well because of its -wal file, so the
  // search goes on from 1 and 2 to 3.
  for (const QDateTime& t : {now, now.addSecs(1)}) {
    const QString base = files.path() + ".damaged-" + t.toString("yyyyMMdd-HHmmss");
    writeFile(base, "older");
    writeFile(base + "-2-wal", "older");
  }
  CSQLite3DB db;
  const CSQLite3StoreOutcome out = OpenSQLite3Store(db, files.spath(), files.recipe);
  ASSERT_TRUE(out.open) << out.reason;
  const QString kept = QFileInfo(QString::fromStdString(out.keptAs)).fileName();
  EXPECT_TRUE(isKeptAsideName(kept, "store"));
  EXPECT_TRUE(kept.endsWith("-3")) << qPrintable(kept);
  // The listing also holds the older names made above; their content must not have been
  // overwritten.
  for (const QString& older : keptAside(files.folder(), "store")) {
    if (older != kept) {
      EXPECT_EQ(readFile(QDir(files.folder()).filePath(older)), "older");
    }
  }
}

TEST(Sqlite3Store, AReadOnlyFolderMovesNothing) {
  StoreFiles files;
  files.fill();
  const QByteArray damaged = damageFile(files.path(), Damage::CutToHalf);
  CSQLite3StoreOutcome out;
  {
    // Renaming a file needs write permission on its folder, so the very first move fails and there
    // is nothing to put back.
    ReadOnlyFolder readOnly(files.folder());
    CSQLite3DB db;
    out = OpenSQLite3Store(db, files.spath(), files.recipe);
    EXPECT_FALSE(db.isDbOpen());
  }
  EXPECT_FALSE(out.open);
  EXPECT_FALSE(out.recreated());
  EXPECT_NE(out.reason.find("Permission denied"), std::string::npos) << out.reason;
  // The reason names the path that could not be moved, followed by the damage in brackets.
  EXPECT_NE(out.reason.find(files.spath()), std::string::npos) << out.reason;
  EXPECT_EQ(readFile(files.path()), damaged);
  EXPECT_TRUE(keptAside(files.folder(), "store").isEmpty());
  // The move comes before the seed, so a failed move means that no fresh store was begun.
  EXPECT_EQ(files.seeds, 0);
}

TEST(Sqlite3Store, AReadOnlyFolderCannotTakeANewStore) {
  StoreFiles files;
  CSQLite3StoreOutcome out;
  {
    ReadOnlyFolder readOnly(files.folder());
    CSQLite3DB db;
    // With no file there the quick check is skipped, and the open fails to create one. That is
    // SQLITE_CANTOPEN, which does not count as damage.
    out = OpenSQLite3Store(db, files.spath(), files.recipe);
  }
  EXPECT_FALSE(out.open);
  EXPECT_NE(out.reason.find("unable to open database file"), std::string::npos) << out.reason;
  EXPECT_FALSE(QFile::exists(files.path()));
}

TEST(Sqlite3Store, AFreshStoreThatCannotBeMadePutsTheDamagedOneBack) {
  StoreFiles files;
  files.fill();
  const QByteArray damaged = damageFile(files.path(), Damage::DamagedPages);
  // Leaves a half-made file behind and then fails, so the way back has something to clear.
  files.recipe.seed = [](const std::string& path) {
    writeFile(QString::fromStdString(path), "half");
    throw CSQLite3Exception(SQLITE_FULL, "no space");
  };
  CSQLite3DB db;
  const CSQLite3StoreOutcome out = OpenSQLite3Store(db, files.spath(), files.recipe);
  EXPECT_FALSE(out.open);
  // The path of the set-aside file is reported only on success; here that file is back in its
  // place.
  EXPECT_FALSE(out.recreated());
  EXPECT_NE(out.reason.find("no space"), std::string::npos) << out.reason;
  // Moving the damaged file back replaces the "half" file, since a rename takes the place of an
  // existing file.
  EXPECT_EQ(readFile(files.path()), damaged);
  EXPECT_TRUE(keptAside(files.folder(), "store").isEmpty());
}

TEST(Sqlite3Store, DamageMetInUseIsSetAsideOtherFailuresAreNot) {
  StoreFiles files;
  files.fill();
  CSQLite3DB db;
  ASSERT_TRUE(OpenSQLite3Store(db, files.spath(), files.recipe).open);
  try {
    // A missing table is SQLITE_ERROR, a fault of the statement and not of the file.
    db.execDML("insert into missing values (1);");
    FAIL() << "no failure";
  } catch (const CSQLite3Exception& e) {
    EXPECT_FALSE(IsSQLite3Damage(e));
    const CSQLite3StoreOutcome out = RecreateDamagedSQLite3Store(db, files.spath(), files.recipe, e);
    EXPECT_FALSE(out.open);
    EXPECT_TRUE(out.reason.empty());
  }
  // The error was no damage, so the call returned before it closed anything.
  EXPECT_TRUE(db.isDbOpen());
  db.close();

  const QByteArray damaged = damageFile(files.path(), Damage::RandomBytes);
  // SQLite does not read the file when it opens it, so even random bytes open without an error;
  // the first statement meets them.
  ASSERT_EQ(db.open(files.spath().c_str()), 0);
  try {
    db.execDML("insert into t values ('lost');");
    FAIL() << "no failure";
  } catch (const CSQLite3Exception& e) {
    EXPECT_TRUE(IsSQLite3Damage(e)) << e.message();
    // db is still open on the damaged file here; it is closed before the file is moved.
    const CSQLite3StoreOutcome out = RecreateDamagedSQLite3Store(db, files.spath(), files.recipe, e);
    ASSERT_TRUE(out.open) << out.reason;
    EXPECT_EQ(readFile(QString::fromStdString(out.keptAs)), damaged);
  }
  // The same db object is now connected to the fresh store and can be used without another open.
  db.execDML("insert into t values ('again');");
  db.close();
  EXPECT_EQ(files.tool("select group_concat(v, ' ') from t;"), "seeded again");
}

TEST(Sqlite3Store, TheQuickCheckFindsDamageThatOpeningDoesNot) {
  StoreFiles files;
  files.fill();
  damageFile(files.path(), Damage::DamagedPages);
  {
    CSQLite3DB db;
    // With the check off, the damaged pages go unnoticed because neither the open nor prepare
    // reads them.
    const CSQLite3StoreOutcome out = OpenSQLite3Store(db, files.spath(), files.recipe, false);
    EXPECT_TRUE(out.open);
    EXPECT_FALSE(out.recreated());
  }
  // A new connection after the block above, so the file is not still open there when it is moved.
  CSQLite3DB db;
  const CSQLite3StoreOutcome out = OpenSQLite3Store(db, files.spath(), files.recipe);
  EXPECT_TRUE(out.recreated());
  EXPECT_EQ(out.reason.rfind("quick_check: ", 0), 0u) << out.reason;
}

TEST(Sqlite3Store, ACheckBesideTheStoreReportsDamageOnceAndIntactFilesNever) {
  StoreFiles files;
  files.fill();
  // Declared before the checks, so it still exists when their destructors wait for the thread that
  // writes to it.
  std::vector<std::string> heard;
  {
    CSQLite3StoreCheck check(files.spath(), [&](const CSQLite3Exception& e) { heard.push_back(e.message()); });
    // The callback runs on the check's thread; the join in here is what lets the test read `heard`
    // without a lock.
    check.wait();
  }
  EXPECT_TRUE(heard.empty());

  damageFile(files.path(), Damage::DamagedPages);
  CSQLite3DB db;
  ASSERT_TRUE(OpenSQLite3Store(db, files.spath(), files.recipe, false).open) << "opening reads no damaged page";
  // Runs while db has the store open, on a connection of its own.
  CSQLite3StoreCheck check(files.spath(), [&](const CSQLite3Exception& e) {
    EXPECT_TRUE(IsSQLite3Damage(e));
    heard.push_back(e.message());
  });
  check.wait();
  ASSERT_EQ(heard.size(), 1u);
  // A verdict other than "ok" is wrapped as SQLITE_CORRUPT (11), which puts the code's name in
  // front of the "quick_check: " text.
  EXPECT_EQ(heard[0].rfind("SQLITE_CORRUPT[11]: quick_check: ", 0), 0u) << heard[0];
  EXPECT_TRUE(keptAside(files.folder(), "store").isEmpty()) << "the store decides what to set aside";
}

TEST(Sqlite3Store, ACheckOfAMissingFileSaysNothing) {
  StoreFiles files;
  bool heard = false;
  // The check opens the file without the flag to create it, so a missing one fails with
  // SQLITE_CANTOPEN. That is no damage, so nothing is reported and no file appears.
  CSQLite3StoreCheck check(files.spath(), [&](const CSQLite3Exception&) { heard = true; });
  check.wait();
  EXPECT_FALSE(heard);
  EXPECT_FALSE(QFile::exists(files.path()));
}
