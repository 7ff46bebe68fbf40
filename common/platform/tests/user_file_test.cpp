/*
 * Exercises saving, streaming, settings edits, reads and setting aside on real files, with many of
 * the failures brought about on purpose. The rule behind the save tests is that a save either
 * replaces the whole file or leaves the old one as it was, gives a reason and drops its temporary
 * file. The fixture hands each test an empty folder, whose listing after a save shows leftovers
 * that the return value would not. Size limits cut a write at a chosen byte, while a small real
 * disk and read-only folders serve where the exact error text counts.
 */
#include "common/platform/user_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "testing/damaged_store.h"
#include "testing/full_disk.h"
#include "testing/small_disk.h"
#include "testing/test_files.h"

namespace {

using orvex::platform::editUserSettings;
using orvex::platform::readUserFile;
using orvex::platform::UserFileOptions;
using orvex::platform::UserFileRead;
using orvex::platform::UserFileStream;
using orvex::platform::writeUserFile;
using orvex::testing::readFile;
using orvex::testing::refusedOnFullDisk;
using orvex::testing::writeFile;

// Gives the mode of what the path leads to, since stat() follows links. A failed stat() leaves the
// zeroed struct, and the resulting 0 equals none of the modes the tests expect.
mode_t modeOf(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky:
  // 0100640 becomes 0640.
  return st.st_mode & 07777;
}

// A new fixture is built for each test, so the folder starts empty and goes with the test.
class UserFileTest : public ::testing::Test {
 protected:
  QString path(const QString& name = QStringLiteral("file")) const { return dir_.filePath(name); }
  // Hidden entries are listed too, or a temporary file whose name starts with a dot would go
  // unnoticed.
  QStringList entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  QTemporaryDir dir_;
};

TEST_F(UserFileTest, ReplacesTheFileAndKeepsItsPermissions) {
  writeFile(path(), "old");
  // 0640 is not what a new file gets under the common umask of 022 (0644), so finding it after the
  // save shows that the mode was carried over.
  ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
  QString error;
  EXPECT_TRUE(writeUserFile(path(), "new content", &error)) << qPrintable(error);
  EXPECT_EQ(readFile(path()), "new content");
  EXPECT_EQ(modeOf(path()), 0640u);
  EXPECT_EQ(entries(), QStringList{"file"}) << "no temporary file left";
}

TEST_F(UserFileTest, NewFilesFollowTheUmaskOrAreOwnerOnly) {
  // The umask belongs to the whole process, so it is put back before the checks. With 022 a new
  // file gets 0666 less 022, which is 0644; the owner-only one must be 0600 whatever the umask.
  const mode_t mask = ::umask(022);
  EXPECT_TRUE(writeUserFile(path("plain"), "a"));
  UserFileOptions secret;
  secret.ownerOnly = true;
  EXPECT_TRUE(writeUserFile(path("secret"), "b", nullptr, secret));
  ::umask(mask);
  EXPECT_EQ(modeOf(path("plain")), 0644u);
  EXPECT_EQ(modeOf(path("secret")), 0600u);
}

TEST_F(UserFileTest, WritesThroughALinkToItsTarget) {
  writeFile(path("target"), "old");
  ASSERT_TRUE(QFile::link(path("target"), path("link")));
  EXPECT_TRUE(writeUserFile(path("link"), "new"));
  // Renaming a new file over the link's own name would turn the link into a plain file and leave
  // the target old. The two checks together rule that out.
  EXPECT_TRUE(QFileInfo(path("link")).isSymLink());
  EXPECT_EQ(readFile(path("target")), "new");
}

// A full disk at the first byte, and one that fills half-way through.
struct FullDiskCase {
  const char* name;
  QByteArray old;    // empty: no file before
  QByteArray bytes;  // what the save writes
  bool durable;
  rlim_t room;       // bytes a file may hold
};

// The fixture supplies the folder, and the interface only the parameter. TestWithParam would bring
// in a second ::testing::Test base.
class UserFileFullDisk : public UserFileTest, public ::testing::WithParamInterface<FullDiskCase> {};

TEST_P(UserFileFullDisk, LeavesTheOldFileAndSaysWhy) {
  const FullDiskCase& c = GetParam();
  // Without old content no file is made, so the save starts from a free path.
  if (!c.old.isEmpty())
    writeFile(path(), c.old);
  QString error;
  UserFileOptions options;
  options.durable = c.durable;
  // The lambda fills `error` by reference, which keeps the reason at hand for the check after the
  // disk has room again.
  EXPECT_TRUE(refusedOnFullDisk(path(), [&] { return writeUserFile(path(), c.bytes, &error, options); }, c.room));
  EXPECT_FALSE(error.isEmpty());
}

// Room 0 fails at the first byte; 100000 lets half of the 200000 bytes through, so a part is
// already written when the save fails. The case with durable false shows that a save without that
// option keeps the old file just as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserFileFullDisk,
    ::testing::Values(FullDiskCase{"NewFile", {}, "content", true, 0},
                      FullDiskCase{"Replaced", "old content kept", QByteArray(200000, 'x'), true, 0},
                      FullDiskCase{"ReplacedCache", "old content kept", QByteArray(200000, 'x'), false, 0},
                      FullDiskCase{"FullHalfWay", "old content kept", QByteArray(200000, 'x'), true, 100000}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

// The limit counts bytes, and a save of none never reaches it, so it must succeed even with no
// room.
TEST_F(UserFileTest, AnEmptyFileNeedsNoRoom) {
  writeFile(path(), "old");
  orvex::testing::FullDisk full;
  EXPECT_TRUE(writeUserFile(path(), QByteArray()));
}

TEST_F(UserFileTest, AFolderInTheWayIsNotReplaced) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("file"));
  writeFile(path("file/inner"), "kept");
  QString error;
  EXPECT_FALSE(writeUserFile(path(), "new", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(readFile(path("file/inner")), "kept");
  // The folder is not set aside either, as the obstacles below the home are: its name is still the
  // only entry.
  EXPECT_EQ(entries(), QStringList{"file"});
}

TEST_F(UserFileTest, AMissingFolderFails) {
  QString error;
  EXPECT_FALSE(writeUserFile(path("missing/file"), "new", &error));
  EXPECT_FALSE(error.isEmpty());
  // The failed save must not have made the folder on its way.
  EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

// A file written in steps over an old one: the old file stays byte for
// byte until the commit, whatever ends the stream before it.
struct StreamCase {
  // One way a stream can end. RLIM_INFINITY as the room means no limit, so such a case ends as its
  // own steps decide.
  const char* name;
  rlim_t room;  // bytes a file may hold
  // The steps after open(); true when the file was committed.
  std::function<bool(UserFileStream&, const QString& path, QString* error)> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the bytes of the struct.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

const QByteArray kOld = "old,export\n";
// Two chunks make 120000 bytes, so a room of 100000 takes the first whole and fails within the
// second.
const QByteArray kChunk(60000, 'x');

class UserFileStreamCases : public UserFileTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(UserFileStreamCases, ReplacesTheFileOnlyAtTheCommit) {
  const StreamCase& c = GetParam();
  writeFile(path(), kOld);
  ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
  QString error;
  bool committed = false;
  {
    // Declared before the stream, the limit outlives it: whatever the stream cleans up in its
    // destructor still happens on the full disk. The checks after the block run without the limit.
    orvex::testing::FullDisk full(c.room);
    UserFileStream stream;
    // The open must succeed even with no room at all; lack of space may show only at a write or
    // the commit.
    ASSERT_TRUE(stream.open(path(), &error)) << qPrintable(error);
    committed = c.steps(stream, path(), &error);
    EXPECT_FALSE(stream.isOpen()) << "closed after the commit, a failure or an abandon";
  }
  EXPECT_EQ(entries(), QStringList{"file"}) << "no temporary file left";
  EXPECT_EQ(modeOf(path()), 0640u);
  if (committed) {
    // Exactly 120000 bytes: neither the old content nor bytes of an earlier open may be mixed in.
    EXPECT_EQ(readFile(path()), kChunk + kChunk);
  } else {
    EXPECT_EQ(readFile(path()), kOld);
    // The abandoned case also ends without a commit, but by the caller's choice, so no reason is
    // asked of it.
    if (c.room != RLIM_INFINITY) {
      EXPECT_FALSE(error.isEmpty()) << "a full disk says why";
    }
  }
}

// The steps of several cases. A failed first chunk skips the second, and a failed chunk skips the
// commit; the old file is compared in either case, just before the commit would replace it.
bool writeTwoChunksAndCommit(UserFileStream& s, const QString& path, QString* error) {
  const bool written = s.write(kChunk, error) && s.write(kChunk, error);
  EXPECT_EQ(readFile(path), kOld) << "the old file until the commit";
  return written && s.commit(error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserFileStreamCases,
    ::testing::Values(
        StreamCase{"Committed", RLIM_INFINITY,
                   [](UserFileStream& s, const QString& path, QString* error) {
                     const bool ok = writeTwoChunksAndCommit(s, path, error);
                     EXPECT_TRUE(ok) << qPrintable(*error);
                     return ok;
                   }},
        StreamCase{"FullAtTheFirstByte", 0, writeTwoChunksAndCommit},
        StreamCase{"FullHalfWay", 100000, writeTwoChunksAndCommit},
        StreamCase{"Abandoned", RLIM_INFINITY,
                   [](UserFileStream& s, const QString& path, QString* error) {
                     EXPECT_TRUE(s.write(kChunk, error));
                     s.abandon();
                     // After an abandon the stream must refuse and not quietly begin a new file;
                     // the commit likewise has nothing to put in place.
                     EXPECT_FALSE(s.write(kChunk, error)) << "nothing to write to after an abandon";
                     EXPECT_FALSE(s.commit(error));
                     EXPECT_EQ(readFile(path), kOld);
                     return false;
                   }},
        StreamCase{"Reopened", RLIM_INFINITY,
                   [](UserFileStream& s, const QString& path, QString* error) {
                     // A second open drops the first file, written so far.
                     EXPECT_TRUE(s.write("dropped", error));
                     // The bytes written before this must not reach the result, and the file that
                     // held them must be gone: the caller then finds exactly two chunks and one
                     // entry.
                     EXPECT_TRUE(s.open(path, error));
                     return writeTwoChunksAndCommit(s, path, error);
                   }}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

TEST_F(UserFileTest, AStreamDestroyedBeforeItsCommitLeavesTheOldFile) {
  writeFile(path(), kOld);
  {
    UserFileStream stream;
    ASSERT_TRUE(stream.open(path()));
    ASSERT_TRUE(stream.write(kChunk));
    // Makes sure there is something to clean up. Without a second file at this point, the single
    // entry after the block would prove nothing.
    ASSERT_EQ(entries().size(), 2) << "the new file beside the old one";
  }
  EXPECT_EQ(entries(), QStringList{"file"});
  EXPECT_EQ(readFile(path()), kOld);
}

TEST_F(UserFileTest, AStreamWritesThroughALinkToItsTarget) {
  writeFile(path("target"), kOld);
  ASSERT_TRUE(QFile::link(path("target"), path("link")));
  UserFileStream stream;
  ASSERT_TRUE(stream.open(path("link")));
  ASSERT_TRUE(stream.write(kChunk));
  ASSERT_TRUE(stream.commit());
  EXPECT_TRUE(QFileInfo(path("link")).isSymLink());
  EXPECT_EQ(readFile(path("target")), kChunk);
}

// A folder at the target, there at the open or made before the commit, is
// never replaced and says so.
TEST_F(UserFileTest, AStreamNeverReplacesAFolder) {
  // Each moment gets its own folder and stream, since the first round leaves a folder at the
  // target that the second must not find at its open.
  for (const bool atOpen : {true, false}) {
    SCOPED_TRACE(atOpen ? "at the open" : "before the commit");
    QTemporaryDir dir;
    const QString target = dir.filePath("file");
    UserFileStream stream;
    QString error;
    if (atOpen) {
      // Nothing else makes the folder: writeFile() creates it together with the inner file.
      writeFile(target + "/inner", "kept");
      EXPECT_FALSE(stream.open(target, &error));
      // At the open the reason is known exactly, EISDIR. At the commit below, any reason will do
      // as long as there is one.
      EXPECT_EQ(error, qt_error_string(EISDIR));
    } else {
      ASSERT_TRUE(stream.open(target, &error));
      ASSERT_TRUE(stream.write(kChunk, &error));
      // The folder appears after the bytes are written, so a check made only at the open would
      // miss it.
      writeFile(target + "/inner", "kept");
      EXPECT_FALSE(stream.commit(&error));
      EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(stream.isOpen());
    EXPECT_EQ(readFile(target + "/inner"), "kept");
    // The new file written beside the target must be gone as well after the failed commit.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"file"});
  }
}

TEST_F(UserFileTest, SettingsKeepTheKeysNotEdited) {
  writeFile(path("a.ini"), "[Other]\nkept=1\n[Main]\nold=2\n");
  QString error;
  EXPECT_TRUE(editUserSettings(path("a.ini"), [](QSettings& s) { s.setValue("Main/new", 3); }, &error))
      << qPrintable(error);
  const QSettings read(path("a.ini"), QSettings::IniFormat);
  EXPECT_EQ(read.value("Other/kept").toInt(), 1);
  EXPECT_EQ(read.value("Main/old").toInt(), 2);
  EXPECT_EQ(read.value("Main/new").toInt(), 3);
  // Neither a working copy nor a lock file of QSettings may stay beside the settings.
  EXPECT_EQ(entries(), QStringList{"a.ini"});
}

// An old file with a line QSettings cannot read still takes the edit (the
// line goes, as QSettings drops it).
TEST_F(UserFileTest, SettingsOverAnOddLineAreWritten) {
  // The first section header lacks its closing bracket. The checks ask only for the keys of the
  // sound section, the old one and the new one, and claim nothing about "kept".
  writeFile(path("a.ini"), "[Main\nkept=1\n[Other]\nx=2\n");
  QString error;
  EXPECT_TRUE(editUserSettings(path("a.ini"), [](QSettings& s) { s.setValue("Other/y", 3); }, &error))
      << qPrintable(error);
  const QSettings read(path("a.ini"), QSettings::IniFormat);
  EXPECT_EQ(read.value("Other/x").toInt(), 2);
  EXPECT_EQ(read.value("Other/y").toInt(), 3);
}

// Room for the copy of the old file, not for the new one: Qt's own save
// stops half-way and says nothing; the read-back sees it.
TEST_F(UserFileTest, SettingsCutByAFullDiskAreRefused) {
  const QByteArray old = "[Main]\nkept=old value\n";
  writeFile(path("a.ini"), old);
  QString error;
  // Two hundred values of 40 characters come to more than 8000 bytes, against a limit of 22, the
  // size of the old file. The copy just fits and the edited settings cannot.
  const auto edit = [](QSettings& s) {
    for (int i = 0; i < 200; ++i) s.setValue(QStringLiteral("Main/key%1").arg(i), QString(40, 'v'));
  };
  // Starts as true, so the check below passes only if the call itself returned false.
  bool saved = true;
  {
    orvex::testing::FullDisk full(rlim_t(old.size()));
    saved = editUserSettings(path("a.ini"), edit, &error);
  }
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(readFile(path("a.ini")), old);
  EXPECT_EQ(entries(), QStringList{"a.ini"});
}

TEST_F(UserFileTest, SettingsOnAFullDisk) {
  writeFile(path("a.ini"), "[Main]\nkept=1\n");
  // The edit changes the very key the old file holds, so a save that got through in part would
  // show in the old content.
  EXPECT_TRUE(refusedOnFullDisk(path("a.ini"), [&] {
    return editUserSettings(path("a.ini"), [](QSettings& s) { s.setValue("Main/kept", 2); });
  }));
}

TEST_F(UserFileTest, SettingsNeverReplaceAFolder) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("a.ini"));
  QString error;
  EXPECT_FALSE(editUserSettings(path("a.ini"), [](QSettings& s) { s.setValue("k", 1); }, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(QFileInfo(path("a.ini")).isDir());
  EXPECT_EQ(entries(), QStringList{"a.ini"});
}

TEST_F(UserFileTest, ReadsTellWhatIsInTheWay) {
  writeFile(path("file"), "bytes");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  // The buffer starts with other bytes, so the first read must replace them and not append.
  QByteArray bytes = "stale";
  QString error;
  EXPECT_EQ(readUserFile(path("file"), &bytes, &error), UserFileRead::Read);
  EXPECT_EQ(bytes, "bytes");
  EXPECT_EQ(readUserFile(path("missing"), &bytes, &error), UserFileRead::Missing);
  // The read before left "bytes" in the buffer, so it is empty only if the missing file cleared
  // it. A caller that ignores the result does not get the previous file's content.
  EXPECT_TRUE(bytes.isEmpty());
  EXPECT_EQ(readUserFile(path("folder"), &bytes, &error), UserFileRead::NotAFile);
  // The limit of 4 is one less than the file's 5 bytes. The outcome is a refusal with an empty
  // buffer, not the first 4 bytes.
  EXPECT_EQ(readUserFile(path("file"), &bytes, &error, 4), UserFileRead::TooLarge);
  EXPECT_TRUE(bytes.isEmpty());
  {
    orvex::testing::UnreadableFile locked(path("file"));
    // Cleared because an earlier read may have left a text here, which would satisfy the check on
    // its own.
    error.clear();
    EXPECT_EQ(readUserFile(path("file"), &bytes, &error), UserFileRead::Failed);
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST_F(UserFileTest, KeepsAsideFilesAndFolders) {
  writeFile(path("file"), "damaged");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
  const QString file = orvex::platform::keepAside(path("file"));
  const QString folder = orvex::platform::keepAside(path("folder"));
  // The comma operator writes the file anew before it is set aside again; the first one has moved
  // away by then. The second must get a name of its own, or it would overwrite the first.
  const QString second = (writeFile(path("file"), "again"), orvex::platform::keepAside(path("file")));
  EXPECT_TRUE(orvex::testing::isKeptAsideName(QFileInfo(file).fileName(), "file"));
  EXPECT_TRUE(orvex::testing::isKeptAsideName(QFileInfo(folder).fileName(), "folder"));
  EXPECT_NE(second, file);
  EXPECT_EQ(readFile(file), "damaged");
  EXPECT_EQ(readFile(second), "again");
  EXPECT_TRUE(QFileInfo(folder).isDir());
  QString error;
  // An empty path is the sign of failure, and a missing file is one.
  EXPECT_TRUE(orvex::platform::keepAside(path("missing"), &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace

// Every writer of user files names the system's own reason for a failed
// save: a full disk, a folder that refuses new files, and a folder that
// could not be made because the one above refuses it. The old file stays.
TEST(UserFileReasons, EveryWriterNamesTheTrueReason) {
  using Write = std::function<bool(const QString& folder, QString* error)>;
  // Declared ahead of the table because two writers capture it by reference; it must live as long
  // as they do.
  const auto settings = [](QSettings& s) { s.setValue("Main/key", QString(300, 'v')); };
  const struct Writer {
    const char* name;
    Write write;
  } writers[] = {
      {"writeUserFile", [](const QString& folder, QString* error) {
         return writeUserFile(folder + "/file", QByteArray(3000, 'x'), error);
       }},
      {"UserFileStream", [](const QString& folder, QString* error) {
         UserFileStream stream;
         return stream.open(folder + "/file", error) && stream.write(QByteArray(3000, 'x'), error) &&
                stream.commit(error);
       }},
      {"editUserSettings", [&](const QString& folder, QString* error) {
         return editUserSettings(folder + "/file", settings, error);
       }},
      {"editUserSettings over a file", [&](const QString& folder, QString* error) {
         // Edits the file that is already there, while the entry above has to create one. Both
         // must name the same reason.
         return editUserSettings(folder + "/old.ini", settings, error);
       }},
      {"keepUnsavedWork", [](const QString& folder, QString* error) {
         const auto write = [](const QString& path, QString* why) { return writeUserFile(path, "kept", why); };
         // keepUnsavedWork() returns the path it used, empty on failure, so the result is turned
         // into the table's true for success. The inner writer passes its reason up through `why`.
         return !orvex::platform::keepUnsavedWork({folder}, "work", ".txt", write, "work", error).isEmpty();
       }},
  };
  enum class Ground { FullDisk, ReadOnlyFolder, ReadOnlyAbove };
  // Each condition fixes one errno for all the writers. In the last one the target's folder is
  // absent as well, but the reason wanted is the refusal from above, EACCES, not the ENOENT of the
  // absent folder.
  const struct Condition {
    const char* name;
    Ground ground;
    int reason;
  } conditions[] = {{"a full disk", Ground::FullDisk, ENOSPC},
                    {"a read-only folder", Ground::ReadOnlyFolder, EACCES},
                    {"its folder missing under a read-only one", Ground::ReadOnlyAbove, EACCES}};
  for (const Condition& c : conditions) {
    for (const Writer& w : writers) {
      SCOPED_TRACE(std::string(c.name) + ", " + w.name);
      QTemporaryDir dir;
      const QString disk = dir.filePath("disk");
      // Declared after the temporary folder, so it is destroyed first, while the folder it stands
      // in still exists.
      std::unique_ptr<orvex::testing::SmallDisk> small;
      if (c.ground == Ground::FullDisk) {
        small = std::make_unique<orvex::testing::SmallDisk>(disk, 64);
        // Where the small disk cannot be mounted, this leaves the whole test and not just the
        // round.
        if (!small->isMounted()) GTEST_SKIP() << qPrintable(small->error());
      }
      ASSERT_TRUE(QDir().mkpath(disk));
      // The old file has to be written before the disk is filled or the folder locked; afterwards
      // there would be no room or no permission for it.
      writeFile(disk + "/old.ini", "[Main]\nold=1\n");
      const QString folder = c.ground == Ground::ReadOnlyAbove ? disk + "/below" : disk;
      if (c.ground == Ground::FullDisk) {
        ASSERT_TRUE(small->fill());
      }
      // Taken after the filling, so that whatever fills the disk is in both listings and only what
      // the writer leaves makes a difference.
      const QStringList before = QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      QString error;
      bool written = true;
      {
        // The lock covers the write alone: the folder is writable again for the checks and for its
        // removal.
        std::unique_ptr<orvex::testing::ReadOnlyFolder> readOnly;
        if (c.ground != Ground::FullDisk) readOnly = std::make_unique<orvex::testing::ReadOnlyFolder>(disk);
        written = w.write(folder, &error);
      }
      EXPECT_FALSE(written);
      // Compared as std::string so that a mismatch prints as readable text. The whole text must
      // equal the system's, with nothing added around it.
      EXPECT_EQ(error.toStdString(), qt_error_string(c.reason).toStdString());
      EXPECT_EQ(readFile(disk + "/old.ini"), "[Main]\nold=1\n");
      // In the last condition this also shows that the folder "below" was not made.
      EXPECT_EQ(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
  }
}

// Kept work is its owner's alone wherever it lands, the shared temporary
// folder included, whatever way the caller writes it: the formula editor's
// (writeUserFile asked for an owner-only file), the stock picker's plan
// (writeUserFile with the defaults), a stream, a plain QFile, and a writer
// that renames a file of its own over the path. Under a permissive umask
// too; a name taken goes to "-2", the other file untouched.
TEST(KeptWork, IsTheOwnersAloneWhoeverWritesIt) {
  using Write = std::function<bool(const QString& path, QString* error)>;
  // Both option sets are captured by reference in the table, so they stand before it and live to
  // the end of the test.
  UserFileOptions ownerOnly;
  ownerOnly.ownerOnly = true;
  UserFileOptions copy;
  copy.durable = false;
  const struct Writer {
    const char* name;
    Write write;
  } writers[] = {
      {"the formula editor's", [&](const QString& p, QString* e) { return writeUserFile(p, "kept", e, ownerOnly); }},
      {"the stock picker's plan", [](const QString& p, QString* e) { return writeUserFile(p, "kept", e); }},
      {"a copy not flushed", [&](const QString& p, QString* e) { return writeUserFile(p, "kept", e, copy); }},
      {"a stream", [](const QString& p, QString* e) {
         UserFileStream stream;
         return stream.open(p, e) && stream.write("kept", e) && stream.commit(e);
       }},
      {"a plain QFile", [](const QString& p, QString*) {
         QFile file(p);
         // A plain QFile creates with 0666 less the umask, so with a umask of 0 the file would be
         // open to everyone if the writer alone decided. Four is the number of bytes in "kept".
         return file.open(QIODevice::WriteOnly) && file.write("kept") == 4;
       }},
      {"a file renamed over it", [](const QString& p, QString*) {
         const QString mine = p + ".new";
         writeFile(mine, "kept");
         ::chmod(QFile::encodeName(mine).constData(), 0644);
         // The rename puts another file, with mode 0644, in the place of whatever stood at the
         // path, so permissions set there beforehand are lost. The 0600 expected below can only
         // come from a step after the writer.
         return ::rename(QFile::encodeName(mine).constData(), QFile::encodeName(p).constData()) == 0;
       }},
  };
  const struct Place {
    const char* name;
    bool firstRefuses;  // the first folder is read-only: the second takes it
  } places[] = {{"the first folder", false}, {"the temporary folder after a refusal", true}};
  // Setting a umask is the only way umask() tells the old one; the 0 itself is replaced at the
  // start of each round.
  const mode_t oldMask = ::umask(0);
  // Without further care new files would get 0644 under the first mask and 0666 under the second.
  // With two places and six writers this makes 24 rounds.
  for (const mode_t mask : {mode_t(022), mode_t(0)}) {
    ::umask(mask);
    for (const Place& place : places) {
      for (const Writer& w : writers) {
        // The mask appears in decimal: 022 reads as 18 in a failure message.
        SCOPED_TRACE(std::string(place.name) + ", " + w.name + ", umask " + std::to_string(mask));
        QTemporaryDir first, temp;
        // Takes the first name in the temporary folder beforehand. It matters when the first
        // folder refuses: the work must then go to "work-2.txt" and leave this file's content
        // alone.
        writeFile(temp.filePath("work.txt"), "someone else's");
        QString path, error;
        {
          std::unique_ptr<orvex::testing::ReadOnlyFolder> readOnly;
          if (place.firstRefuses) readOnly = std::make_unique<orvex::testing::ReadOnlyFolder>(first.path());
          // The folders are tried in the order given, so the temporary one is used only after the
          // first has refused.
          path = orvex::platform::keepUnsavedWork({first.path(), temp.path()}, "work", ".txt", w.write, "work", &error);
        }
        ASSERT_FALSE(path.isEmpty()) << qPrintable(error);
        EXPECT_EQ(QFileInfo(path).path(), place.firstRefuses ? temp.path() : first.path());
        EXPECT_EQ(QFileInfo(path).fileName(), place.firstRefuses ? "work-2.txt" : "work.txt");
        EXPECT_EQ(readFile(path), "kept");
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(readFile(temp.filePath("work.txt")), "someone else's");
        // Counts files of all names, which also catches the renaming writer's ".new" file or a
        // file reserved under the wanted name.
        EXPECT_TRUE(QDir(first.path()).entryList(QDir::Files | QDir::Hidden).size() == (place.firstRefuses ? 0 : 1))
            << "nothing left behind";
      }
    }
  }
  ::umask(oldMask);
}

// A write that fails leaves no file of the name it was given behind.
TEST(KeptWork, AFailedWriteLeavesNothing) {
  QTemporaryDir first, second;
  // This writer creates nothing itself, so a file found afterwards would be one keepUnsavedWork()
  // made under the name before calling it.
  const auto refuse = [](const QString&, QString* e) {
    *e = QStringLiteral("refused");
    return false;
  };
  QString error;
  EXPECT_TRUE(orvex::platform::keepUnsavedWork({first.path(), second.path()}, "work", ".txt", refuse, "work", &error)
                  .isEmpty());
  // Both folders were refused by the writer, and its own words must come through unchanged.
  EXPECT_EQ(error, QStringLiteral("refused"));
  // Both folders are checked, since a leftover could stay in the first while the second is being
  // tried.
  EXPECT_TRUE(QDir(first.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
  EXPECT_TRUE(QDir(second.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}
