// The file helpers: INI groups of the configuration folder, the table
// export (checked with iconv) and the outside encoder "DllEncode".
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibrary>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "testing/dialog_responder.h"
#include "testing/iconv_reference.h"
#include "testing/non_files.h"
#include "testing/temp_folders.h"
#include "trade/credit/common/credit_func.h"
#include "trade/credit/common/func.h"

namespace {

using orvex::testing::DialogResponder;
using orvex::testing::iconvBytes;
using orvex::testing::TempFolders;

// The marker keeps a file that cannot be opened apart from one that is empty, so a comparison with
// expected bytes fails visibly.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The first read finds no file and returns a hash without entries, leaving an empty file behind.
// The second read finds that file and returns an entry for each key asked for.
TEST(IniGroups, AMissingFileIsMadeEmptyAndWrittenValuesReadBack) {
  TempFolders folders;
  const QString path = folders.homeFile("config/trade_view.ini");
  EXPECT_TRUE(ReadIniFile("trade_view.ini", "Bank", {"last", "count"}).isEmpty());
  ASSERT_TRUE(QFile::exists(path));
  EXPECT_EQ(QFileInfo(path).size(), 0);
  const QHash<QString, QString> empty = ReadIniFile("trade_view.ini", "Bank", {"last", "count"});
  EXPECT_EQ(empty, (QHash<QString, QString>{{"last", ""}, {"count", ""}}));

  {
    // The block ends the QSettings object, whose destructor writes the values to disk before the
    // helpers open the same file. "stay" lies in the group written next and "keep" in another one;
    // both must survive that write.
    QSettings other(path, QSettings::IniFormat);
    other.setValue("Other/keep", "1");
    other.setValue("Bank/stay", "yes");
  }
  // A space in the key and "=" and ";" in the value have meaning in INI syntax, so they come back
  // unchanged only if they are escaped on the way out.
  WriteIniFile("trade_view.ini", "Bank", {{"last", QStringLiteral("工商银行")}, {"count", "3"}, {"odd key", "a=b;c"}});
  const QHash<QString, QString> read = ReadIniFile("trade_view.ini", "Bank", {"count", "last", "odd key", "stay", "none"});
  EXPECT_EQ(read.value("last"), QStringLiteral("工商银行"));
  EXPECT_EQ(read.value("count"), "3");
  EXPECT_EQ(read.value("odd key"), "a=b;c");
  EXPECT_EQ(read.value("stay"), "yes");
  EXPECT_EQ(read.value("none"), "");
  // Five keys asked for, five entries returned: "none" is in the hash although the file does not
  // have it.
  EXPECT_EQ(read.size(), 5);
  EXPECT_EQ(ReadIniFile("trade_view.ini", "Other", {"keep"}).value("keep"), "1");

  // Writing into a file not there yet makes it.
  WriteIniFile("fresh.ini", "G", {{"k", "v"}});
  EXPECT_EQ(ReadIniFile("fresh.ini", "G", {"k"}).value("k"), "v");
}

// A table of two customers and a queue of dialog answers. SaveExcelFile blocks in its dialogs, so
// each test queues the answers first, in the order the dialogs will appear.
class TableExport : public ::testing::Test {
 protected:
  void SetUp() override {
    table.setColumnCount(2);
    table.setRowCount(2);
    table.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("客户姓名")));
    table.setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("资金账号")));
    table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("王喆")));
    table.setItem(0, 1, new QTableWidgetItem("120000889"));
    table.setItem(1, 0, new QTableWidgetItem(QStringLiteral("李珺")));
    table.setItem(1, 1, new QTableWidgetItem("120000890"));
  }
  // The next save dialog answers `path` (checking what it proposes).
  void answer(const QString& path) {
    // An ASSERT in here leaves only the lambda, not the test. accept() is protected in
    // QFileDialog, hence the call by name through the meta-object.
    responder.act([path](QDialog* d) {
      auto* files = qobject_cast<QFileDialog*>(d);
      ASSERT_NE(files, nullptr);
      EXPECT_EQ(files->windowTitle(), QStringLiteral("另存为"));
      EXPECT_TRUE(files->selectedFiles().value(0).endsWith("/proposed.csv"));
      EXPECT_EQ(files->nameFilters().value(0), QStringLiteral("csv文件 (*.csv)"));
      files->selectFile(path);
      QMetaObject::invokeMethod(files, "accept");
    });
  }
  // The same for a file that exists: the dialog asks before replacing it.
  void answerReplacing(const QString& path) {
    // Order matters: the file dialog takes the first answer, and the question about replacing,
    // raised while that dialog is accepting, takes the second.
    answer(path);
    responder.act([](QDialog* d) {
      auto* box = qobject_cast<QMessageBox*>(d);
      ASSERT_NE(box, nullptr);
      box->button(QMessageBox::Yes)->click();
    });
  }
  QString proposed() const { return dir.filePath("proposed.csv"); }

  QTemporaryDir dir;
  QTableWidget table;
  DialogResponder responder;
};

// The layout is the title lines, two line breaks, then the headers with a comma after each one.
// Every row starts with a line break, and each cell is a tab, the text and a comma. Hiding column
// 1 leaves "\n\t王喆," of the first row.
TEST_F(TableExport, TheLayoutInGb18030WithTheHiddenColumnLeftOut) {
  const QString path = dir.filePath("out.csv");
  answer(path);
  SaveExcelFile(nullptr, &table, {1}, {}, proposed());
  const QByteArray bytes = readAll(path);
  const QString expected = QStringLiteral("\n\n客户姓名,\n\t王喆,\n\t李珺,");
  EXPECT_EQ(QString::fromUtf8(iconvBytes(bytes, "GB18030", "UTF-8")), expected);
  EXPECT_EQ(bytes, iconvBytes(expected.toUtf8(), "UTF-8", "GB18030"));
  // Characters of GB2312 keep their GB2312 bytes.
  EXPECT_TRUE(bytes.contains(iconvBytes(QStringLiteral("客户姓名").toUtf8(), "UTF-8", "GB2312")));
  // 喆 and 珺 are outside GB2312, so an encoder limited to that set would have put a replacement
  // character here.
  EXPECT_FALSE(bytes.contains('?'));

  // out.csv exists from the first export, so this one goes through the question about replacing.
  // Each title takes a line of its own, ahead of the same two line breaks.
  answerReplacing(path);
  SaveExcelFile(nullptr, &table, {}, {QStringLiteral("对账单"), "2024-01-31"}, proposed());
  EXPECT_EQ(QString::fromUtf8(iconvBytes(readAll(path), "GB18030", "UTF-8")),
            QStringLiteral("对账单\n2024-01-31\n\n\n客户姓名,资金账号,\n\t王喆,\t120000889,\n\t李珺,\t120000890,"));
}

TEST_F(TableExport, CancellingWritesNothingAndAFailedWriteKeepsTheEarlierFile) {
  const QString path = dir.filePath("out.csv");
  responder.act([](QDialog* d) { d->reject(); });
  SaveExcelFile(nullptr, &table, {}, {}, proposed());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

  const QByteArray earlier = "earlier export\n\t1,";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(earlier);
  }
  // The file-size limit stands for a full disk.
  for (int i = 0; i < 200; ++i) table.insertRow(0);
  // The limit holds for the whole process, so the old value is kept. Only the soft limit is
  // lowered, since an unprivileged process could not raise the hard one again. 64 bytes are far
  // less than the 200 added rows need.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 64;
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that the
  // export can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  answerReplacing(path);
  // Third answer in the queue, for the message about the failed export.
  responder.answer(QMessageBox::Ok);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveExcelFile(nullptr, &table, {}, {}, proposed());
  // Put back before anything else is checked, so that no other file the process writes meets the
  // limit.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  ASSERT_FALSE(responder.seen().isEmpty());
  EXPECT_TRUE(responder.seen().last().text.startsWith(QStringLiteral("导出失败："))) << qPrintable(responder.seen().last().text);
  EXPECT_EQ(readAll(path), earlier);
  // The single entry also shows that the failed write left no partial file beside the earlier
  // export.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.csv"});

  // A name that exists is replaced by a complete write.
  answerReplacing(path);
  SaveExcelFile(nullptr, &table, {0}, {}, proposed());
  const QString written = QString::fromUtf8(iconvBytes(readAll(path), "GB18030", "UTF-8"));
  // The rows were inserted at the top, so the export begins with blank cells and ends with the
  // last customer's account.
  EXPECT_TRUE(written.startsWith(QStringLiteral("\n\n资金账号,\n\t,"))) << written.toStdString();
  EXPECT_TRUE(written.endsWith("\n\t120000890,"));
}

// The landed stand-in's answer: "E" and the FNV-1a hash of the password.
QByteArray standinEncoding(const QByteArray& password) {
  quint32 hash = 2166136261u;
  // The cast keeps bytes from 0x80 up from being sign-extended, which would change the upper bits
  // of the hash.
  for (const char c : password) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  // Always eight hex digits: a hash of 0x1A2B gives "E00001A2B".
  return "E" + QByteArray::number(hash, 16).toUpper().rightJustified(8, '0');
}

// Puts ORVEX_APPDIR back after each test, since the variable belongs to the process and not to the
// test.
class DllEncoder : public ::testing::Test {
 protected:
  void SetUp() override { app_ = qgetenv("ORVEX_APPDIR"); }
  void TearDown() override { qputenv("ORVEX_APPDIR", app_); }
  QByteArray app_;
};

TEST_F(DllEncoder, TheApplicationFoldersEncoderTrimmedOrNothing) {
  // The folder is changed between calls within one test, so these checks hold only while the
  // encoder looks the variable up at each call.
  qputenv("ORVEX_APPDIR", TRADE_OUTSIDE_DIR);
  EXPECT_EQ(EncodePasswordByPelvox("123456"), standinEncoding("123456"));
  EXPECT_EQ(EncodePasswordByPelvox("abc"), standinEncoding("abc"));
  EXPECT_EQ(EncodePasswordByPelvox(""), "E");
  qputenv("ORVEX_APPDIR", TRADE_OUTSIDE_DIR "/padded");
  EXPECT_EQ(EncodePasswordByPelvox("123456"), standinEncoding("123456"));

  QTemporaryDir folder;
  qputenv("ORVEX_APPDIR", folder.path().toUtf8());
  EXPECT_TRUE(EncodePasswordByPelvox("123456").isEmpty());
  // A library of that name without "encode".
  ASSERT_TRUE(QFile::copy(TRADE_OUTSIDE_DIR "/libpelvox1.so", folder.filePath("libDllEncode.so")));
  // A library that is found but lacks the function ends like a missing one, in an empty result.
  EXPECT_TRUE(EncodePasswordByPelvox("123456").isEmpty());
}

// Libraries of both names on the loader's search path are never taken:
// the child starts with that search path and an empty application folder.
TEST_F(DllEncoder, EncodersElsewhereOnTheSearchPathAreNotLoaded) {
  // In this style the child process runs the test program anew. The loader reads LD_LIBRARY_PATH
  // when a program starts, so a merely forked child would not search the folder set below.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  QTemporaryDir empty;
  qputenv("ORVEX_APPDIR", empty.path().toUtf8());
  qputenv("LD_LIBRARY_PATH", TRADE_OUTSIDE_DIR);
  // The exit code names the check that failed: 1 for DllEncode, 2 for pelvox1, 3 if the search
  // path did not offer them. Without the third check the first two would also pass with a wrong
  // path. It comes last, so that neither library is loaded while the helpers are tried.
  EXPECT_EXIT(
      {
        const bool dll = EncodePasswordByPelvox("123456").isEmpty();
        const bool pelvox = CreditFunc::encodePassword("123456").isEmpty();
        // The search path does offer both, by bare name.
        const bool offered = QLibrary("DllEncode").load() && QLibrary("pelvox1").load();
        std::_Exit(!dll ? 1 : !pelvox ? 2 : !offered ? 3 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  qunsetenv("LD_LIBRARY_PATH");
}

}  // namespace

// A pipe, socket, device or folder where a page's INI file belongs is set
// aside before QSettings reads (a pipe would hold the page there), and the
// file is made afresh.
class IniGroupsNonFile : public ::testing::TestWithParam<orvex::testing::NonFile> {};

// The read must return, leave a regular file of size 0 at the path, and let a later write and read
// work as on a fresh folder.
TEST_P(IniGroupsNonFile, IsSetAsideAndTheFileMadeAfresh) {
  TempFolders folders;
  const QString path = folders.homeFile("config/trade_view.ini");
  orvex::testing::makeNonFile(path, GetParam());
  EXPECT_TRUE(ReadIniFile("trade_view.ini", "Bank", {"last"}).isEmpty());
  EXPECT_TRUE(QFileInfo(path).isFile() && !orvex::testing::isPipe(path));
  EXPECT_EQ(QFileInfo(path).size(), 0);
  WriteIniFile("trade_view.ini", "Bank", {{"last", "3"}});
  EXPECT_EQ(ReadIniFile("trade_view.ini", "Bank", {"last"}).value("last"), "3");
}

INSTANTIATE_TEST_SUITE_P(Kinds, IniGroupsNonFile, ::testing::ValuesIn(orvex::testing::nonFileCases()),
                         orvex::testing::nonFileCaseName);
