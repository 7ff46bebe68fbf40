// Readings and initials of Chinese text, checked against known readings
// and against an independent dictionary (Debian's terra pinyin of Rime).
#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <set>
#include <string>
#include <vector>

#include "testing/iconv_reference.h"
#include "trade/credit/common/hanz2piny.h"

namespace {

using Readings = std::vector<std::string>;

// Drops order and repeats, so it suits comparisons where the order of variants is left open; a
// repeated variant would not show here.
QSet<QString> asSet(const QStringList& list) { return QSet<QString>(list.begin(), list.end()); }

TEST(Hanz2Piny, KnownReadingsAndCharactersOutsideTheTable) {
  const struct {
    char16_t unit;
    Readings readings;
  } cases[] = {
      {0x4E00, {"yi1"}},
      {0x4E0A, {"shang4", "shang3"}},
      {0x4E2D, {"zhong1", "zhong4"}},
      {0x884C, {"xing2", "hang2"}},
      {0x91CD, {"zhong4", "chong2"}},
      {0x9FA5, {"yue4"}},
      {0x590F, {"xia4"}},  // the classical jia3 stays out
      {0x3400, {}},        // an extension-A character
      {u'A', {}},
      {0x4DFF, {}},
      {0x9FA6, {}},
  };
  // Inside the block a character without reading gives one empty string, so the empty lists in
  // these cases mean "outside the table": 0x4DFF and 0x9FA6 sit just before the first and just
  // after the last character.
  for (const auto& c : cases) {
    EXPECT_EQ(Hanz2Piny::toPinyinFromUnicode(c.unit, true), c.readings) << std::hex << int(c.unit);
    EXPECT_EQ(Hanz2Piny::toPinyinFromUnicode(c.unit, false), c.readings) << "tone flag changes nothing";
  }
}

TEST(Hanz2Piny, EveryTableTextIsReadingsWithTones) {
  // Plain letters, or letters around one "u:" or "e^", then a tone digit that must be there.
  // "lu:3" matches as "l", "u:", nothing, "3".
  const QString reading = QStringLiteral("([a-z]+|[a-z]*(u:|e\\^)[a-z]*)[1-5]");
  // One arg() call fills both %1 places, giving one reading followed by any number of others, each
  // after a single space. "shang4 shang3" passes; a double or trailing space fails.
  const QRegularExpression form(QStringLiteral("^%1( %1)*$").arg(reading));
  int empty = 0, several = 0;
  // The char16_t counter can pass kLast and end the loop only because the table stops below
  // 0xFFFF; with that value as kLast it would wrap to 0 and run forever.
  for (char16_t u = Hanz2Piny::kFirst; u <= Hanz2Piny::kLast; ++u) {
    const QString text = QString::fromLatin1(Hanz2Piny::readingText(u));
    if (text.isEmpty()) {
      ++empty;
      continue;
    }
    ASSERT_TRUE(form.match(text).hasMatch()) << std::hex << int(u) << " " << text.toStdString();
    const Readings r = Hanz2Piny::toPinyinFromUnicode(u);
    if (r.size() > 1) ++several;
    // A set keeps one of each reading, so equal sizes prove that the list holds no duplicate.
    EXPECT_EQ(std::set<std::string>(r.begin(), r.end()).size(), r.size()) << "no repeats " << std::hex << int(u);
  }
  // The block from 0x4E00 to 0x9FA5 has 20902 characters, so the limit allows just under three
  // percent without a reading.
  EXPECT_LT(empty, 600);  // almost every character of the block has a reading
  EXPECT_GT(several, 1000);
  EXPECT_EQ(QString::fromLatin1(Hanz2Piny::readingText(0x5415)), QStringLiteral("lu:3"));  // 吕
}

TEST(Hanz2Piny, FirstLetterCombinations) {
  const struct {
    QString text;
    QStringList variants;  // in this order
  } ordered[] = {
      {QStringLiteral("华夏"), {QStringLiteral("hx")}},
      {QString(), {}},
      {QStringLiteral("ST 1"), {QStringLiteral("ST 1")}},
      {QStringLiteral("重行"),  // readings in table order: z c, then x h
       {QStringLiteral("zx"), QStringLiteral("zh"), QStringLiteral("cx"), QStringLiteral("ch")}},
  };
  // The last character varies fastest: 重 gives z, c and 行 gives x, h, hence zx, zh, cx, ch. 华夏
  // must give "hx" alone, which also fails if 夏 regains jia3, since "hj" would be added. A null
  // text gives no variant at all, while text without Chinese characters gives itself.
  for (const auto& c : ordered)
    EXPECT_EQ(Hanz2Piny::getFirstLetter(c.text), c.variants) << c.text.toStdString();

  EXPECT_EQ(asSet(Hanz2Piny::getFirstLetter(QStringLiteral("银行"))),
            (QSet<QString>{QStringLiteral("yx"), QStringLiteral("yh")}));
  // Letters pass through unchanged and do not multiply the variants; the two come from the
  // readings of 行 alone.
  const QStringList ab = Hanz2Piny::getFirstLetter(QStringLiteral("AB行"));
  ASSERT_EQ(ab.size(), 2);
  for (const QString& v : ab) EXPECT_TRUE(v.startsWith(QStringLiteral("AB"))) << v.toStdString();
}

TEST(Hanz2Piny, ACharacterWithoutReadingAddsNul) {
  // Zero stands for "none found yet" and also stops the search loop at the first hit, so the
  // assertion after the loop must come before the value is used.
  char16_t without = 0;
  for (char16_t u = Hanz2Piny::kFirst; u <= Hanz2Piny::kLast && !without; ++u)
    if (!*Hanz2Piny::readingText(u)) without = u;
  ASSERT_NE(without, 0);
  // One empty reading, as opposed to the empty list that a character outside the table gives.
  EXPECT_EQ(Hanz2Piny::toPinyinFromUnicode(without), Readings{""});
  const QString text = QStringLiteral("A") + QChar(without) + QStringLiteral("银");
  // The missing initial becomes a NUL character, so the variant still has one character per input
  // character: three for this text. QString compares by length, so the embedded NUL counts in the
  // comparison.
  EXPECT_EQ(Hanz2Piny::getFirstLetter(text), QStringList{QStringLiteral("A") + QChar(0) + QStringLiteral("y")});
}

// Readings of single characters in Rime's terra pinyin: "v" for u-umlaut,
// tone 5 for the neutral tone.
QHash<QChar, QStringList> terraReadings() {
  QHash<QChar, QStringList> readings;
  QFile file(QStringLiteral("/usr/share/rime-data/terra_pinyin.dict.yaml"));
  // A missing dictionary gives an empty hash and no failure here, so each caller has to assert on
  // the result before relying on it.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return readings;
  QTextStream in(&file);
  // Without this, Qt 5 would decode the file by the locale of the machine running the test.
  in.setCodec("UTF-8");
  bool body = false;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // The line "..." ends the YAML header. It has no tab, so it fails the field count below and is
    // not taken for an entry itself.
    if (line == QLatin1String("...")) body = true;
    const QStringList f = line.split(QLatin1Char('\t'));
    // A size of 1 means one UTF-16 unit: phrases are skipped, and so are characters stored as
    // surrogate pairs, which the char16_t lookup could not take either.
    if (!body || f.size() < 2 || f[0].size() != 1) continue;
    // A character with several readings has several rows, so they are collected instead of
    // replaced.
    readings[f[0][0]].append(f[1]);
  }
  return readings;
}

// Rewrites one of our readings in the dictionary's spelling so that the two compare as strings,
// tone included: "lu:3" becomes "lv3", and "e^" loses its mark.
QString terraForm(const std::string& reading) {
  return QString::fromStdString(reading).replace(QStringLiteral("u:"), QStringLiteral("v"))
      .replace(QStringLiteral("e^"), QStringLiteral("e"));
}

// The 3755 first-level characters of GB2312, decoded by iconv.
QString firstLevelCharacters() {
  QByteArray gb;
  // Rows 16 to 54 have 94 cells each and row 55 has 89: 39 * 94 + 89 = 3755. Adding 160 to row and
  // cell gives the two encoded bytes, starting at B0 A1.
  for (int row = 16; row <= 55; ++row)
    for (int cell = 1; cell <= (row == 55 ? 89 : 94); ++cell) gb += char(row + 160) + QByteArray(1, char(cell + 160));
  return QString::fromUtf8(orvex::testing::iconvBytes(gb, "GB2312", "UTF-8"));
}

TEST(Hanz2Piny, AgreesWithAnIndependentDictionaryOnCommonCharacters) {
  const QHash<QChar, QStringList> terra = terraReadings();
  // A high threshold, because a file that is absent or parsed wrongly would otherwise show up as
  // thousands of false disagreements.
  ASSERT_GT(terra.size(), 20000) << "rime-data-terra-pinyin is installed (scripts/deps.txt)";
  const QString common = firstLevelCharacters();
  ASSERT_EQ(common.size(), 3755);
  int firstKnown = 0, initialShared = 0;
  QStringList differing;
  for (const QChar c : common) {
    const Readings ours = Hanz2Piny::toPinyinFromUnicode(c.unicode());
    // Asserted first, since the code below reads ours[0] and the first letter of each reading.
    ASSERT_FALSE(ours.empty() || ours[0].empty()) << QString(c).toStdString();
    const QStringList theirs = terra.value(c);
    // The stricter of the two measures: our first reading must appear in the dictionary with the
    // same tone. The initials below need only one first letter in common between any two readings.
    if (theirs.contains(terraForm(ours[0]))) ++firstKnown;
    bool shared = false;
    for (const std::string& r : ours)
      for (const QString& t : theirs) shared |= !t.isEmpty() && t[0] == QChar::fromLatin1(r[0]);
    if (shared)
      ++initialShared;
    else
      differing << QString(c);
  }
  // The two dictionaries differ on a handful of rare readings only.
  EXPECT_GE(initialShared, 3755 - 10) << differing.join(QLatin1Char(' ')).toStdString();
  // Integer arithmetic: 3755 * 97 / 100 is 3642, so up to 113 characters may have a first reading
  // the dictionary lacks.
  EXPECT_GE(firstKnown, 3755 * 97 / 100);
}

TEST(Hanz2Piny, SecurityNamesGetTheInitialsTheDictionaryGives) {
  const QHash<QChar, QStringList> terra = terraReadings();
  ASSERT_FALSE(terra.isEmpty());
  const struct {
    const char* name;
    const char* initials;  // one variant every reading agrees on
  } names[] = {{"浦发银行", "pfyh"}, {"平安银行", "payh"}, {"贵州茅台", "gzmt"}, {"招商银行", "zsyh"},
               {"中国石油", "zgsy"}, {"万科A", "wkA"},   {"五粮液", "wly"},   {"宁德时代", "ndsd"}};
  for (const auto& n : names) {
    const QString name = QString::fromUtf8(n.name);
    const QStringList variants = Hanz2Piny::getFirstLetter(name);
    // Only membership is required, since a polyphonic character such as 行 adds further variants;
    // the loop below checks those too.
    EXPECT_TRUE(variants.contains(QString::fromLatin1(n.initials))) << n.name;
    for (const QString& v : variants)
      for (int i = 0; i < name.size(); ++i) {
        // Characters below the Chinese block, such as the A of 万科A, must appear unchanged.
        // Indexing v by i relies on a variant having one character per character of the name.
        if (name[i].unicode() < 0x4E00) {
          EXPECT_EQ(v[i], name[i]);
          continue;
        }
        bool known = false;
        for (const QString& t : terra.value(name[i])) known |= t[0] == v[i];
        EXPECT_TRUE(known) << n.name << " variant " << v.toStdString() << " at " << i;
      }
  }
}

}  // namespace

namespace {

// A name of many polyphonic characters (a damaged file) stays bounded.
TEST(Hanz2Piny, ManyPolyphonicCharactersStayBounded) {
  const QString name(40, QChar(0x884C));  // 行 x 40: 2^40 combinations unbounded
  const QStringList variants = Hanz2Piny::getFirstLetter(name);
  EXPECT_LE(variants.size(), Hanz2Piny::kMaxVariants);
  // The lower bound keeps the limit from being met by giving up early, for example by returning a
  // single variant.
  EXPECT_GE(variants.size(), Hanz2Piny::kMaxVariants / 2);
  // Limiting the number must not lose the variant built from every character's first reading, here
  // xing2.
  EXPECT_EQ(variants.first(), QString(40, QLatin1Char('x')));
  // Each variant has to cover the whole name; stopping at the character where the limit is reached
  // would leave shorter ones.
  for (const QString& v : variants) EXPECT_EQ(v.size(), 40);
  EXPECT_EQ(QSet<QString>(variants.begin(), variants.end()).size(), variants.size());
}

}  // namespace
