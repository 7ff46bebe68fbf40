/*
 * Checks how the platform code tells a plain file from whatever else can stand at a path, and what
 * its writers, readers and open calls do when they meet something else. The kind of obstacle is
 * the test parameter and the writers sit in one table, so the tests in the middle bring each
 * writer together with each obstacle. What is expected depends on the place: below the home
 * folders the obstacle is renamed and the write goes on, elsewhere it is refused and left alone.
 * Obstacles and folders are real ones on disk, made afresh because a successful write changes what
 * stands there.
 */
#include "common/platform/file_kind.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "common/platform/user_file.h"
#include "testing/damaged_store.h"
#include "testing/non_files.h"
#include "testing/temp_folders.h"
#include "testing/test_files.h"
#include "testing/wait.h"

namespace {

using orvex::platform::PathKind;
using orvex::testing::NonFile;

TEST(FileKindTest, NamesWhatStandsAtAPath) {
  QTemporaryDir dir;
  orvex::testing::writeFile(dir.filePath("file"), "x");
  // Both link targets are relative, so they are resolved from the link's own folder: "to-file"
  // reaches the file beside it, and "to-nothing" names an entry that is not made at all.
  ASSERT_EQ(::symlink("file", QFile::encodeName(dir.filePath("to-file")).constData()), 0);
  ASSERT_EQ(::symlink("gone", QFile::encodeName(dir.filePath("to-nothing")).constData()), 0);
  const struct {
    const char* name;
    NonFile kind;
    PathKind want;
    const char* said;
  } made[] = {{"folder", NonFile::Folder, PathKind::Folder, "a folder"},
              {"pipe", NonFile::Pipe, PathKind::Special, "a named pipe"},
              {"socket", NonFile::Socket, PathKind::Special, "a socket"},
              {"device", NonFile::LinkToDevice, PathKind::Special, "a device"}};
  for (const auto& m : made) {
    SCOPED_TRACE(m.name);
    orvex::testing::makeNonFile(dir.filePath(m.name), m.kind);
    // The device row is really a link to a device. The expected Special shows that the kind is
    // that of the link's end, not of the link itself.
    EXPECT_EQ(orvex::platform::pathKind(dir.filePath(m.name)), m.want);
    EXPECT_EQ(orvex::platform::describePathKind(dir.filePath(m.name)), m.said);
  }
  EXPECT_EQ(orvex::platform::pathKind(dir.filePath("file")), PathKind::File);
  EXPECT_EQ(orvex::platform::pathKind(dir.filePath("to-file")), PathKind::File);
  EXPECT_EQ(orvex::platform::pathKind(dir.filePath("to-nothing")), PathKind::Missing);
  EXPECT_EQ(orvex::platform::pathKind(dir.filePath("missing")), PathKind::Missing);
  // A path that runs through a plain file fails in the system with ENOTDIR, not ENOENT. It must
  // count as missing all the same.
  EXPECT_EQ(orvex::platform::pathKind(dir.filePath("file/below")), PathKind::Missing);
  // Only something in the way gets a description; for a plain file the text is empty.
  EXPECT_TRUE(orvex::platform::describePathKind(dir.filePath("file")).isEmpty());
}

// Every writer of user files, over each thing that can stand in the way:
// it is moved aside whole (a pipe stays a pipe, a folder keeps its file),
// never opened, and the new file takes the path.
using Writer = std::function<bool(const QString& path, QString* error)>;

// Each entry does a whole save in one call, which lets the tests treat three interfaces alike. The
// saved bytes differ (the settings writer leaves a key and its value, the others the bare text),
// but "new" occurs in all of them, so the tests search for it instead of comparing the whole file.
const struct {
  const char* name;
  Writer write;
} kWriters[] = {
    {"writeUserFile", [](const QString& p, QString* e) { return orvex::platform::writeUserFile(p, "new", e); }},
    {"UserFileStream",
     [](const QString& p, QString* e) {
       // The chain stops at the first step that fails, so the error left for the caller is that
       // step's. A stream not committed by then goes out of scope here.
       orvex::platform::UserFileStream stream;
       return stream.open(p, e) && stream.write("new", e) && stream.commit(e);
     }},
    {"editUserSettings",
     [](const QString& p, QString* e) {
       return orvex::platform::editUserSettings(p, [](QSettings& s) { s.setValue("k", "new"); }, e);
     }},
};

class InTheWayTest : public ::testing::TestWithParam<NonFile> {};

TEST_P(InTheWayTest, EveryWriterSetsItAsideInTheHomeAndWrites) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    // Fresh folders for each writer: the one before left a plain file at the target and an item
    // set aside, and the count of exactly one below would no longer hold.
    orvex::testing::TempFolders folders;
    const QString target = folders.homeFile("userdata/file");
    orvex::testing::makeNonFile(target, GetParam());
    QString error;
    ASSERT_TRUE(writer.write(target, &error)) << qPrintable(error);
    EXPECT_EQ(orvex::platform::pathKind(target), PathKind::File);
    EXPECT_TRUE(orvex::testing::readFile(target).contains("new"));
    const QStringList kept = orvex::testing::keptAside(folders.homeFile("userdata"), "file");
    ASSERT_EQ(kept.size(), 1);
    const QString aside = folders.homeFile("userdata/" + kept.first());
    // Each kind is recognised by what it must not lose in the move: the folder its inner file, the
    // pipe and the socket their type, the link its target. For the link this also shows that the
    // link was moved and not followed.
    switch (GetParam()) {
      case NonFile::Folder: EXPECT_EQ(orvex::testing::readFile(aside + "/inner"), "kept"); break;
      case NonFile::Pipe: EXPECT_TRUE(orvex::testing::isPipe(aside)); break;
      case NonFile::Socket: EXPECT_EQ(orvex::platform::describePathKind(aside), "a socket"); break;
      case NonFile::LinkToDevice: EXPECT_EQ(QFileInfo(aside).symLinkTarget(), "/dev/zero"); break;
    }
  }
}

// Outside the home (an export to a folder the user chose) nothing of the
// user's is moved: the write is refused at once.
TEST_P(InTheWayTest, OutsideTheHomeEveryWriterRefusesIt) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    orvex::testing::TempFolders folders;
    // The target's folder is made on its own and not through homeFile(), which puts it outside the
    // home.
    QTemporaryDir dir;
    const QString target = dir.filePath("file");
    orvex::testing::makeNonFile(target, GetParam());
    QString error;
    EXPECT_FALSE(writer.write(target, &error));
    EXPECT_FALSE(error.isEmpty());
    // "Not a plain file" fits all four kinds, where the exact kind would need a case for each. It
    // fails if a writer replaced the obstacle.
    EXPECT_NE(orvex::platform::pathKind(target), PathKind::File);
    EXPECT_TRUE(orvex::testing::keptAside(dir.path(), "file").isEmpty());
  }
}

// Readers refuse it at once without opening it; nothing moves.
TEST_P(InTheWayTest, ReadersRefuseItWithoutWaiting) {
  QTemporaryDir dir;
  const QString target = dir.filePath("file.ini");
  // Opening a pipe for reading blocks until a writer comes, and none does here. A reader that
  // opened the path before looking at its kind would hang on that parameter.
  orvex::testing::makeNonFile(target, GetParam());
  QByteArray bytes;
  QString error;
  EXPECT_EQ(orvex::platform::readUserFile(target, &bytes, &error), orvex::platform::UserFileRead::NotAFile);
  EXPECT_FALSE(orvex::platform::settingsDamage(target).isEmpty());
  EXPECT_TRUE(orvex::testing::keptAside(dir.path(), "file.ini").isEmpty());
}

// What cannot be moved stays, and the write says so with nothing written.
TEST_P(InTheWayTest, WhatCannotBeMovedStaysAndTheWriteFails) {
  orvex::testing::TempFolders folders;
  const QDir dir(folders.homeFile("userdata"));
  const QString target = dir.filePath("file");
  // One obstacle serves all the writers here, unlike in the tests above: each write must fail and
  // leave it in place for the next.
  orvex::testing::makeNonFile(target, GetParam());
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    QString error;
    {
      // Renaming an entry needs write permission on the folder that holds it, and this takes it
      // away. The inner scope gives it back before the checks and the next writer.
      orvex::testing::ReadOnlyFolder locked(dir.path());
      EXPECT_FALSE(writer.write(target, &error));
    }
    EXPECT_EQ(error, "not a plain file");
    EXPECT_NE(orvex::platform::pathKind(target), PathKind::File);
    // QDir::System is needed for the listing to show pipes, sockets and devices; without it the
    // list would be empty for those kinds. A single entry also proves that no temporary file was
    // left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"file"});
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, InTheWayTest, ::testing::ValuesIn(orvex::testing::nonFileCases()),
                         orvex::testing::nonFileCaseName);

// A file the program ships is read from the home while the user's copy can
// be read there, else from the application folder; never from a folder or
// pipe in the copy's place (set aside, as at every open).
TEST(FileKindTest, AShippedFileIsReadWhereTheHomeCopyCannotBe) {
  // Closed means that a good copy exists but its folder cannot be entered, so the copy is out of
  // reach without being damaged or in the way.
  enum class Own { Copy, None, Folder, Pipe, Closed };
  const struct {
    const char* name;
    Own own;
    bool shipped;
    const char* want;  // "home", "app" or ""
  } cases[] = {
      {"the user's copy", Own::Copy, true, "home"},
      {"the user's copy, nothing shipped", Own::Copy, false, "home"},
      {"no copy", Own::None, true, "app"},
      {"a folder in the copy's place", Own::Folder, true, "app"},
      {"a pipe in the copy's place", Own::Pipe, true, "app"},
      {"a copy in a folder that cannot be entered", Own::Closed, true, "app"},
      {"neither", Own::None, false, ""},
      {"a folder in the copy's place, nothing shipped", Own::Folder, false, ""},
  };
  for (const auto& c : cases) {
    orvex::testing::TempFolders folders;
    // Both folders exist in every case, so the cases differ only in what stands inside them.
    QDir().mkpath(folders.homeFile("wt"));
    QDir().mkpath(folders.appFile("wt"));
    const QString own = folders.homeFile("wt/list.ini");
    if (c.own == Own::Copy || c.own == Own::Closed) orvex::testing::writeFile(own, "own");
    if (c.own == Own::Folder) orvex::testing::makeNonFile(own, NonFile::Folder);
    if (c.own == Own::Pipe) orvex::testing::makeNonFile(own, NonFile::Pipe);
    if (c.shipped) orvex::testing::writeFile(folders.appFile("wt/list.ini"), "shipped");
    QString got;
    {
      // The pointer lets one case alone close the folder, and the end of the block opens it again.
      // The checks below look at the copy through that folder and would fail while it is closed.
      std::unique_ptr<orvex::testing::ClosedFolder> closed;
      if (c.own == Own::Closed) closed = std::make_unique<orvex::testing::ClosedFolder>(folders.homeFile("wt"));
      got = orvex::platform::homeFileToRead(QStringLiteral("wt/list.ini"), "test list");
    }
    // Turns the table's word into a path: "app" becomes the shipped file's path, and "" an empty
    // string, which is what the lookup must return when neither place has a file.
    const QString want = QString::fromLatin1(c.want) == "home" ? own
                         : QString::fromLatin1(c.want) == "app" ? folders.appFile("wt/list.ini")
                                                                : QString();
    EXPECT_EQ(got, want) << c.name;
    // The obstacle is moved even when there is nothing to fall back on: the last row expects an
    // empty result and still a free path.
    if (c.own == Own::Folder || c.own == Own::Pipe) {
      EXPECT_EQ(orvex::platform::pathKind(own), PathKind::Missing) << c.name << ": set aside";
    }
    if (c.own == Own::Copy || c.own == Own::Closed) {
      EXPECT_EQ(orvex::testing::readFile(own), QByteArray("own")) << c.name << ": the user's copy stays";
    }
  }
}

// After the lookup a plain file opens in every mode as QFile and fopen
// open it; a missing one says ENOENT, a resource opens as a resource, and
// a pipe in a folder that is not the program's is neither moved nor
// waited on.
TEST(OpenPlainFile, OpensPlainFilesInEveryModeAndRefusesTheRest) {
  orvex::testing::TempFolders folders;
  const QString path = folders.homeFile("userdata/plain.txt");
  orvex::testing::writeFile(path, "old");
  {
    QFile file(path);
    ASSERT_TRUE(orvex::platform::openPlainFile(file, QIODevice::ReadOnly, "test"));
    EXPECT_EQ(file.readAll(), "old");
  }
  {
    // Each QFile has a block of its own because closing it flushes its buffer; read back earlier,
    // the file might still lack the bytes.
    QFile file(path);
    ASSERT_TRUE(orvex::platform::openPlainFile(file, QIODevice::WriteOnly | QIODevice::Append, "test"));
    file.write("+more");
  }
  EXPECT_EQ(orvex::testing::readFile(path), "old+more");
  {
    QFile file(path);
    ASSERT_TRUE(orvex::platform::openPlainFile(file, QIODevice::WriteOnly, "test"));
    file.write("new");
  }
  EXPECT_EQ(orvex::testing::readFile(path), "new") << "write-only truncates, as QFile does";
  const QByteArray made = QFile::encodeName(folders.homeFile("userdata/made.bin"));
  std::FILE* stream = orvex::platform::openPlainFile(made.constData(), "w+b", "test");
  ASSERT_NE(stream, nullptr);
  std::fputs("abc", stream);
  std::fclose(stream);
  stream = orvex::platform::openPlainFile(made.constData(), "rb", "test");
  ASSERT_NE(stream, nullptr);
  // Eight zeroed bytes receive three, so the rest ends the string for the comparison below.
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, stream), 3u);
  std::fclose(stream);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(orvex::platform::openPlainFile(folders.homeFile("userdata/missing").toUtf8().constData(), "rb", "test"),
            nullptr);
  // errno is read straight after the failed open, before another call can overwrite it.
  EXPECT_EQ(errno, ENOENT);
  QFile resource(QStringLiteral(":/no/such/resource"));
  EXPECT_FALSE(orvex::platform::openPlainFile(resource, QIODevice::ReadOnly, "test"));

  // In a folder that is not the program's (the temporary folder moved
  // elsewhere) nothing is moved, and nothing is opened either.
  QTemporaryDir elsewhere;
  const QString pipe = elsewhere.filePath("pipe");
  orvex::testing::makeNonFile(pipe, NonFile::Pipe);
  const int result = orvex::testing::resultWithin(orvex::testing::kEventMs, [&] {
    ::setenv("TMPDIR", QFile::encodeName(folders.homeFile("tmp")).constData(), 1);
    QFile file(pipe);
    // Three outcomes in one number: 1 the pipe was opened, 0 it was refused with ENOENT, 2 it was
    // refused for another reason. Only 0 passes, so a refusal with the wrong errno is caught as
    // well.
    return orvex::platform::openPlainFile(file, QIODevice::ReadWrite, "test") ? 1 : errno == ENOENT ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(orvex::testing::isPipe(pipe));
}

}  // namespace
