/*
 * Checks small independent helpers: three hashes, rounding and near-zero tests, the sortable
 * relevance key, the editable-widget test and the directory copy. The hash and key tests pin exact
 * values, so a change in the arithmetic or layout shows at once. The rounding test also compares
 * against the standard library over pseudo-random numbers, and the copy test works on real files
 * in a temporary directory.
 */
#include <gtest/gtest.h>

#include "quote/services/hash_helpers.h"
#include "quote/services/small_helpers.h"
#include "testing/test_files.h"

#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <random>

using namespace Orvex;

namespace {

using orvex::testing::readFile;
using orvex::testing::writeFile;

}  // namespace

TEST(Hashes, FactorHashTakesBytesAsSigned) {
  EXPECT_EQ(GenHash("", 0, 131), 0u);
  // As a signed byte 0xFF is -1, which becomes 0xFFFFFFFF in 32 unsigned bits; read as unsigned it
  // would give 255.
  EXPECT_EQ(GenHash("\xff", 1, 131), 0xFFFFFFFFu);
  EXPECT_EQ(GenHash("ab", 2, 31), unsigned('a') * 31u + unsigned('b'));
}

TEST(Hashes, SixtyFourBitHashTakesBytesAsUnsigned) {
  unsigned char abc[] = "abc";
  unsigned char high[] = {0xFF, 1, 2};
  EXPECT_EQ(GenHash64(abc, 0), 0u);
  EXPECT_EQ(GenHash64(abc, 3), 0x17862001998F2ull);
  EXPECT_EQ(GenHash64(high, 3), 0x3BD600042C67Cull);
}

TEST(Hashes, TextHashIgnoresLetterCase) {
  unsigned char lower[] = "abc", upper[] = "ABC", empty[] = "", code[] = "sh600000", CODE[] = "SH600000";
  EXPECT_EQ(String2Hash(lower), String2Hash(upper));
  // Start at 5381, then multiply by 33 and add each letter in upper case: 177638 after A, 5862120
  // after B, 193450027 after C. Empty text leaves the start value.
  EXPECT_EQ(String2Hash(lower), 193450027u);
  EXPECT_EQ(String2Hash(code), String2Hash(CODE));
  EXPECT_EQ(String2Hash(empty), 5381u);
}

TEST(Numbers, RoundingHalvesToEvenLikeTheFloatingPointUnit) {
  const struct {
    double x;
    int64_t rounded;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.3, 0}, {-0.5, 0}, {-0.0, 0}, {0.49999, 0},
               {1234567.5, 1234568}, {-7.51, -8}};
  for (const auto& c : cases) EXPECT_EQ(double2int64(c.x), c.rounded) << c.x;
  // nearbyint follows the current rounding mode, so the comparison below holds only in
  // round-to-nearest.
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> any(-std::ldexp(1.0, 50), std::ldexp(1.0, 50));
  for (int i = 0; i < 10000; ++i) {
    // Even rounds build an exact half, which random values would hardly ever hit. Below 2^50 a
    // double still has room for the .5, so the sum is exact.
    const double x = i % 2 ? any(rng) : std::floor(any(rng)) + 0.5;
    ASSERT_EQ(double2int64(x), int64_t(std::nearbyint(x))) << x;
  }
  EXPECT_TRUE(IsLessZero(0.0009));
  // The limit itself is no longer near zero; any negative number counts as below it.
  EXPECT_FALSE(IsLessZero(0.001));
  EXPECT_TRUE(IsLessZero(-5));
  EXPECT_TRUE(IsLessZero(0));
}

TEST(RelateKey, PadsRelevanceSetCodeAndCode) {
  // Relevance is padded to 8 digits, the set code to 4 and the code with spaces to 32 characters,
  // here 6 plus 26.
  EXPECT_EQ(ParseRelateString(12, "600000", 201), "00000012-0201-600000" + QString(26, ' '));
  tagCodeWithRelate match;
  std::memset(&match, 0, sizeof match);
  match.setcode = 1;
  std::strcpy(match.code, "600000");
  match.relate = 12;
  // The set code 1 of the record appears as 201 in the key.
  EXPECT_EQ(ParseRelateString(match), ParseRelateString(12, "600000", 201));
  const QString longCode(40, 'x');
  EXPECT_TRUE(ParseRelateString(1, longCode, 0).endsWith(longCode));  // never cut
  // The zero padding makes text order follow the numbers: unpadded, "10" would sort before "2". On
  // equal relevance the set code decides before the code does.
  EXPECT_LT(ParseRelateString(2, "B", 200), ParseRelateString(10, "A", 200));
  EXPECT_LT(ParseRelateString(2, "Z", 200), ParseRelateString(2, "A", 201));
}

TEST(WidgetHelpers, EditableWidgetsTakeTypedText) {
  QSpinBox spin;
  QLineEdit line;
  QTextBrowser browser;  // derives from QTextEdit
  QPlainTextEdit plain;
  QKeySequenceEdit keys;
  QPushButton button;
  QLabel label;
  // A QTextBrowser is read-only by default and still counts, so the answer depends on the widget's
  // class, not on its read-only state.
  for (QWidget* w : std::initializer_list<QWidget*>{&spin, &line, &browser, &plain, &keys})
    EXPECT_TRUE(IsWidgetEditable(w)) << w->metaObject()->className();
  EXPECT_FALSE(IsWidgetEditable(&button));
  EXPECT_FALSE(IsWidgetEditable(&label));
  EXPECT_FALSE(IsWidgetEditable(nullptr));
}

TEST(FileHelpers, CopyDirKeepsExistingFilesAndCopiesTheRest) {
  QTemporaryDir root;
  const QString src = root.filePath("src");
  const QString dst = root.filePath("dst/deeper");
  QDir().mkpath(src + "/sub");
  writeFile(src + "/a.txt", "new a");
  // Qt directory listings leave out dot files unless asked for hidden entries, so this file shows
  // that the copy asks for them.
  writeFile(src + "/.hidden", "h");
  writeFile(src + "/sub/b.txt", "b");
  QFile::setPermissions(src + "/sub/b.txt", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QDir().mkpath(dst);
  writeFile(dst + "/a.txt", "old a");

  // With true, a file that already exists is skipped and does not make the copy fail; with false,
  // as below, it does.
  EXPECT_TRUE(copyDir(src, dst, true));
  EXPECT_EQ(readFile(dst + "/a.txt"), "old a");
  EXPECT_EQ(readFile(dst + "/.hidden"), "h");
  EXPECT_EQ(readFile(dst + "/sub/b.txt"), "b");
  EXPECT_TRUE(QFile::permissions(dst + "/sub/b.txt") & QFile::ExeOwner);

  EXPECT_FALSE(copyDir(src, dst, false));  // everything exists already
  EXPECT_FALSE(copyDir(root.filePath("missing"), dst, false));
  EXPECT_TRUE(QFile::exists(src + "/a.txt"));  // nothing removed
}
