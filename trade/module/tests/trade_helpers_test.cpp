// Trade helpers: account texts, key filters, the outside password encoder
// (missing, and the stand-in), formatting of any length, the folder copy
// and the product version.
#include "trade/module/trade_helpers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QJsonObject>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>

#include "common/dialogs/product_file.h"
#include "testing/full_disk.h"
#include "testing/log_capture.h"
#include "testing/temp_folders.h"
#include "testing/wait.h"
#include "trade/module/trade_settings.h"

namespace {

using orvex::testing::TempFolders;

TEST(TradeHelpers, HiddenZJMasksTheMiddle) {
  // From five characters on, two stay visible at each end and the length is kept, so ABCDE gives
  // AB*DE. Shorter texts keep the first half, rounded up: three characters keep two, four keep
  // two, and a single one is not masked.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"A", "A"}, {"AB", "A*"}, {"ABC", "AB*"}, {"ABCD", "AB**"}, {"ABCDE", "AB*DE"},
      {"110101199001011234", "11**************34"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(hiddenZJ(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(TradeHelpers, InputTypeByLengthAndFirstCharacters) {
  // Length decides first, then the leading characters where one length has several meanings. Ten
  // characters split on the first one (0, A, C or other), and sixteen on the second, as 65 gives 1
  // but 66 gives 7. The empty text falls to 1, like other short input.
  const std::pair<const char*, const char*> cases[] = {
      {"0123456789", "SZ"},         {"A123456789", "SH"},         {"C123456789", "SHB"},
      {"9123456789", "1"},          {"12345678", "1"},            {"", "1"},
      {"123456789012", "0"},        {"1234567890123", "0"},       {"12345678901234", "OTCQ"},
      {"123456789012345", "7"},     {"6512345678901234", "1"},    {"6612345678901234", "7"},
      {"12345678901234567890", "7"},
  };
  for (const auto& [in, out] : cases)
    EXPECT_EQ(getInputType(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(TradeHelpers, LongAndShortAccountIds) {
  // The id is padded with zeros on the left to twelve places behind the prefix, so abc gets nine
  // zeros. A longer id is neither padded nor cut.
  EXPECT_EQ(getLongCustid("abc", "P"), "P000000000abc");
  EXPECT_EQ(getLongCustid("1234567890123", "P"), "P1234567890123");
  EXPECT_EQ(getLongCustid("", "P"), "");
  EXPECT_EQ(getLongCustid("abc", ""), "");
  // The parts are joined in the reverse of the argument order: 03, then 0001, then the number
  // padded to ten places, 0001234567, which makes 2 + 4 + 10 = 16 characters.
  const QString fund = getLongFundid("1234567", "0001", "03");
  EXPECT_EQ(fund, "0300010001234567");
  EXPECT_EQ(fund.size(), 16);
  EXPECT_EQ(getLongFundid("", "0001", "03"), "");
  EXPECT_EQ(getLongFundid("1", "", "03"), "");
  EXPECT_EQ(getLongFundid("1", "0001", ""), "");
  // Read whole, these sixteen digits would exceed an int, so the leading part has to be cut off
  // before the conversion. The ten places left, 0001234567, lose their zeros as a number. Text
  // that is no int gives 0, not an error.
  EXPECT_EQ(longFundToShort(fund), "1234567");
  EXPECT_EQ(longFundToShort("039999999999"), "0") << "above 2147483647";
  EXPECT_EQ(longFundToShort("2147483647"), "2147483647");
  EXPECT_EQ(longFundToShort("12345abcde"), "0");
  EXPECT_EQ(longFundToShort(""), "0");
}

TEST(TradeHelpers, KeyFiltersFollowTheInputType) {
  QLineEdit edit;
  QSpinBox spin;
  QPushButton button;
  EXPECT_TRUE(IsWidgetEditable(&edit));
  EXPECT_TRUE(IsWidgetEditable(&spin));
  EXPECT_FALSE(IsWidgetEditable(&button));
  EXPECT_FALSE(IsWidgetEditable(nullptr));

  QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
  QKeyEvent period(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, ".");
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QKeyEvent shifted(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
  QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
  // The filter reads the dynamic property InputType from the widget. Without it no key passes,
  // even in an editable field.
  EXPECT_FALSE(IsKeyEventAcceptable(&edit, &digit)) << "no InputType";
  EXPECT_FALSE(IsKeyEventAcceptable(nullptr, &digit));
  EXPECT_FALSE(IsKeyEventAcceptable(&edit, nullptr));
  struct Row {
    int type;
    bool digit, period, letter, shifted, minus;
  };
  // Type 1 takes digits, 2 adds the period, 3 takes digits and letters of both cases, and 4 takes
  // none of these keys. The minus sign is refused by all four.
  const Row rows[] = {{1, true, false, false, false, false},
                      {2, true, true, false, false, false},
                      {3, true, false, true, true, false},
                      {4, false, false, false, false, false}};
  for (const Row& r : rows) {
    edit.setProperty("InputType", r.type);
    EXPECT_EQ(IsKeyEventAcceptable(&edit, &digit), r.digit) << r.type;
    EXPECT_EQ(IsKeyEventAcceptable(&edit, &period), r.period) << r.type;
    EXPECT_EQ(IsKeyEventAcceptable(&edit, &letter), r.letter) << r.type;
    EXPECT_EQ(IsKeyEventAcceptable(&edit, &shifted), r.shifted) << r.type;
    EXPECT_EQ(IsKeyEventAcceptable(&edit, &minus), r.minus) << r.type;
  }
}

TEST(TradeHelpers, FormatReturnsTextsOfAnyLength) {
  EXPECT_EQ(format("%s=%d&", "count", 200), "count=200&");
  EXPECT_EQ(format("%s", ""), "");
  // A buffer of 1024 bytes holds 1023 characters and the terminator, so the first two lengths lie
  // on either side of that edge.
  for (size_t n : {1023u, 1024u, 5000u}) {
    const std::string text(n, 'x');
    EXPECT_EQ(format("%s", text.c_str()), text) << n;
  }
  // The number after the long text shows that the arguments are still read in step when the result
  // is large.
  const std::string tail(3000, 'y');
  EXPECT_EQ(format("%d:%s:%.2f", 7, tail.c_str(), 1.5), "7:" + tail + ":1.50");
}

TEST(TradeHelpers, PasswordsEncodeOnlyWithTheOutsideEncoder) {
  // ORVEX_APPDIR names the folder in which the encoder is looked for. It is kept here and put back
  // at the end, since the environment belongs to the whole process.
  const QByteArray previous = qgetenv("ORVEX_APPDIR");
  qputenv("ORVEX_APPDIR", "/nonexistent-application-folder");
  EXPECT_TRUE(EncodePasswordByPelvox("123456").isEmpty());
  // The failed lookup above must not be remembered, as the same process finds the encoder once the
  // variable changes.
  qputenv("ORVEX_APPDIR", TRADE_OUTSIDE_DIR);
  const QByteArray encoded = EncodePasswordByPelvox("123456");
  // The letter E and eight hexadecimal digits make nine characters, within the limit of eleven
  // checked next.
  EXPECT_EQ(encoded, "E9995B6AA") << "FNV-1a of the Latin-1 bytes";
  EXPECT_LE(encoded.size(), 11);
  EXPECT_EQ(EncodePasswordByPelvox("123456"), encoded);
  EXPECT_NE(EncodePasswordByPelvox("123457"), encoded);

  // The thread form: the signal reaches the owner's thread with the same
  // text (empty without the encoder), then the owner quits the thread.
  const std::pair<const char*, QString> runs[] = {
      {TRADE_OUTSIDE_DIR, QString::fromLatin1(encoded)}, {"/nonexistent-application-folder", QString()}};
  for (const auto& run : runs) {
    qputenv("ORVEX_APPDIR", run.first);
    EncryptedPwd worker("123456");
    // The owner lives in the test's thread, so the queued connection runs the lambda there. The
    // list needs no lock, but this thread has to process events, which happens while waiting.
    QObject owner;
    QStringList texts;
    QObject::connect(&worker, &EncryptedPwd::sendNewPwd, &owner,
                     [&texts](const QString& text) { texts.append(text); }, Qt::QueuedConnection);
    worker.start();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return !texts.isEmpty(); })) << run.first;
    EXPECT_EQ(texts, QStringList{run.second}) << run.first;
    // The worker does not end by itself after the signal. It must be stopped and joined before it
    // goes out of scope, because destroying a running QThread aborts the program.
    worker.quit();
    EXPECT_TRUE(worker.wait(5000));
  }
  qputenv("ORVEX_APPDIR", previous);
}

// Returns void because the fatal ASSERT macros need that. A failure leaves only this helper, not
// the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The marker tells an absent file from an empty one.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(TradeHelpers, CopyDirectoryCoversExistingFilesOnlyWhenAsked) {
  QTemporaryDir root;
  const QString from = root.filePath("from"), to = root.filePath("to");
  ASSERT_TRUE(QDir().mkpath(from + "/sub/deeper"));
  writeFile(from + "/a.txt", "new a");
  writeFile(from + "/sub/b.txt", "new b");
  writeFile(from + "/sub/deeper/c.txt", "new c");
  writeFile(from + "/.hidden", "hidden");

  // The first copy creates the target folder and both levels below it. Hidden files are left out.
  ASSERT_TRUE(copyDirectoryFiles(from, to, false));
  EXPECT_EQ(readFile(to + "/sub/deeper/c.txt"), "new c");
  EXPECT_FALSE(QFile::exists(to + "/.hidden"));

  // One file now differs in the target and one in the source, so the refused copy and the covering
  // copy can be told apart.
  writeFile(to + "/a.txt", "old a");
  writeFile(from + "/sub/b.txt", "newer b");
  EXPECT_FALSE(copyDirectoryFiles(from, to, false));
  EXPECT_EQ(readFile(to + "/a.txt"), "old a") << "nothing lost";
  ASSERT_TRUE(copyDirectoryFiles(from, to, true));
  EXPECT_EQ(readFile(to + "/a.txt"), "new a");
  EXPECT_EQ(readFile(to + "/sub/b.txt"), "newer b");

  // The target folder itself may be absent, but its parent must exist.
  EXPECT_FALSE(copyDirectoryFiles(from, root.filePath("no/such/parent"), true));
}

TEST(TradeHelpers, ProductVersionComesFromTheHomeFolder) {
  // Must come first: it supplies the home folder in which the version is looked up, and that
  // folder starts without a product file.
  TempFolders folders;
  EXPECT_EQ(getStringVersion(), "");
  ASSERT_TRUE(QDir().mkpath(folders.homeFile("config")));
  QJsonObject info;
  info["product_version"] = "v3.0.2";
  ASSERT_TRUE(writeProductFile(folders.homeFile("config/product_info.dat"), info,
                               zocomm::tradeSettings().productInfoKey));
  // The leading v is dropped.
  EXPECT_EQ(getStringVersion(), "3.0.2");
  // Another key: unreadable, so no version.
  ASSERT_TRUE(writeProductFile(folders.homeFile("config/product_info.dat"), info, 42));
  EXPECT_EQ(getStringVersion(), "");
  // A write the disk cannot hold leaves the file as it was.
  info["product_version"] = "v3.0.3";
  EXPECT_TRUE(orvex::testing::refusedOnFullDisk(folders.homeFile("config/product_info.dat"), [&] {
    return writeProductFile(folders.homeFile("config/product_info.dat"), info, 42);
  }));
  EXPECT_EQ(getUserMobileInfo(), "");
  EXPECT_EQ(CreateModuleWidget("a", "b", nullptr), nullptr);
}

}  // namespace
