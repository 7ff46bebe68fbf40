/*
 * Checks how Chinese names become Latin search keys. A text table maps each character to its
 * traditional form and its spellings; GetSpell combines the spellings of a name's characters into
 * full forms followed by initials, and GetStockSpell puts the stock's code and names in front of
 * them. Most tests use a small table parsed from memory, so the expected lists can be worked out
 * by hand, and one loads the table from the program's resources. The order of the spellings in the
 * table decides the order of the results, so it is part of what is compared. The last test covers
 * which stored name is shown for a locale.
 */
#include <gtest/gtest.h>

#include "quote/services/pinyin.h"

#include <QBuffer>

#include <cstring>

using namespace Orvex;

namespace {

// Parses a table from text in memory with the same reader that takes any device. The data has to
// be set before the buffer is opened, because QBuffer ignores setData while open.
PinyinTable tableOf(const QByteArray& text) {
  QBuffer buffer;
  buffer.setData(text);
  buffer.open(QIODevice::ReadOnly);
  PinyinTable table;
  ReadPinyinTable(buffer, table);
  return table;
}

// Built at the first call and shared by the tests as a constant. The code in front is the
// simplified character and the second field its traditional form: 0x94f6 is 银, listed with 銀.
const PinyinTable& smallTable() {
  static const PinyinTable table = tableOf(
      "0x884c 行 xing,hang\r\n"
      "0x94f6 銀 yin\r\n"
      "0x5e73 平 ping\r\n"
      "0x5b89 安 an\r\n"
      "0x8457 著 zhao,zhuo,zhe\r\n"
      "0x4e50 樂 le,yue\r\n");
  return table;
}

// The record is zeroed first, so fields not set here have a known value. strncpy writes no end
// mark when a text fills its field, so the texts passed in must be shorter than the fields.
tagCodeWithMultiNames stock(const char* code, int64_t key, const char* name, const char* english,
                            const char* traditional) {
  tagCodeWithMultiNames s;
  std::memset(&s, 0, sizeof s);
  s.setcode = 0;
  std::strncpy(s.code, code, sizeof s.code);
  s.nkey = key;
  std::strncpy(s.name, name, sizeof s.name);
  std::strncpy(s.englishName, english, sizeof s.englishName);
  std::strncpy(s.traditionalName, traditional, sizeof s.traditionalName);
  return s;
}

}  // namespace

// Two of the seven lines' characters survive: 0x4e07 and 0x4e0d. A bad line is skipped without
// stopping the reader, and a repeated character adds its spellings after the earlier ones instead
// of replacing them.
TEST(PinyinTable, ReadsThreeFieldLinesAndSkipsTheRest) {
  const PinyinTable table = tableOf(
      "0x4e07 萬 wan,mo\r\n"
      "0x4e0a 上\r\n"                  // two fields
      "0x4e0b 下 xia extra\r\n"        // four fields
      "zz 乙 yi\r\n"                   // not hexadecimal
      "0x20000 𠀀 he\r\n"              // beyond 16 bits
      "4e0d 不 bu\r\n"                 // without the prefix
      "0x4e07 萬 wan2\r\n");           // repeated: spellings added
  ASSERT_EQ(table.size(), 2);
  const ChineseSpell& wan = table[QChar(0x4e07)];
  EXPECT_EQ(wan.ch, QChar(0x4e07));
  EXPECT_EQ(wan.traditional, QStringLiteral("萬"));
  EXPECT_EQ(wan.spells, QStringList({"wan", "mo", "wan2"}));
  EXPECT_EQ(table[QChar(0x4e0d)].spells, QStringList({"bu"}));
  // A copy, because loading needs a table it may change. A failed load returns false and leaves
  // the entries in place.
  PinyinTable untouched = table;
  EXPECT_FALSE(LoadPinyinTable("/nonexistent/py.dat", untouched));
  EXPECT_EQ(untouched.size(), 2);
}

TEST(PinyinTable, TheShippedTableSpellsCommonNames) {
  PinyinTable table;
  ASSERT_TRUE(LoadPinyinTable(":/res/py.dat", table));
  EXPECT_GT(table.size(), 20000);
  EXPECT_EQ(table[QChar(0x4e07)].traditional, QStringLiteral("萬"));
  EXPECT_EQ(table[QChar(0x4e07)].spells, QStringList({"wan", "mo"}));
  EXPECT_TRUE(table[QChar(0x884c)].spells.contains("hang"));
  const QStringList spells = GetSpell(table, QStringLiteral("平安银行"));
  EXPECT_TRUE(spells.contains("pinganyinhang"));
  EXPECT_TRUE(spells.contains("payh"));
  EXPECT_EQ(spells.first(), "pinganyinxing");  // the common reading of 行 first
  EXPECT_EQ(toTraditional(table, QStringLiteral("万科A")), QStringLiteral("萬科A"));
  // Walks the whole table: a spelling must be non-empty, lower case and plain ASCII. The last part
  // holds because Latin-1 and UTF-8 bytes agree for a text only when all its characters are below
  // 0x80.
  for (auto it = table.cbegin(); it != table.cend(); ++it)
    for (const QString& s : it->spells)
      ASSERT_TRUE(!s.isEmpty() && s == s.toLower() && s.toLatin1() == s.toUtf8()) << s.toStdString();
}

// Full forms come first, then initials, both in table order. Letters stand for themselves in lower
// case, so A行B gives a + xing + b and a + hang + b, then axb and ahb.
TEST(Pinyin, SpellsEveryCombinationThenEveryInitial) {
  const PinyinTable& t = smallTable();
  EXPECT_EQ(GetSpell(t, QStringLiteral("A行B")), QStringList({"axingb", "ahangb", "axb", "ahb"}));
  EXPECT_EQ(GetFirstLetterSpell(t, QStringLiteral("A行B")), QStringList({"axb", "ahb"}));
  // Two of three spellings share an initial: three full forms, two initials.
  EXPECT_EQ(GetSpell(t, QStringLiteral("平著")),
            QStringList({"pingzhao", "pingzhuo", "pingzhe", "pz"}));
  // A polyphonic first character keeps its duplicate initials.
  EXPECT_EQ(GetFirstLetterSpell(t, QStringLiteral("著")), QStringList({"z", "z", "z"}));
  EXPECT_EQ(GetSpell(t, QString()), QStringList());
}

// An unknown character at the start gives an empty list, while one further on, or a tab, is left
// out and the rest is still spelled.
TEST(Pinyin, UnknownCharactersEndOrAreSkipped) {
  const PinyinTable& t = smallTable();
  EXPECT_TRUE(GetSpell(t, QStringLiteral("中平安")).isEmpty());
  EXPECT_EQ(GetSpell(t, QStringLiteral("平中安")), QStringList({"pingan", "pa"}));
  EXPECT_EQ(GetSpell(t, QStringLiteral("平\t安")), QStringList({"pingan", "pa"}));
  // The old entry shows that the output is cleared even when the character has no spelling.
  QStringList out{"stale"};
  _GetSpell(t, QChar('\t'), out);
  EXPECT_TRUE(out.isEmpty());
  _GetSpell(t, QChar('A'), out);
  EXPECT_EQ(out, QStringList({"a"}));
  _GetSpell(t, QChar(0xE9), out);  // Latin-1 is not printable in the C locale
  EXPECT_TRUE(out.isEmpty());
  _GetSpell(t, QChar(0x884c), out);
  EXPECT_EQ(out, QStringList({"xing", "hang"}));
}

// Ten characters with three spellings each would give 3^10 combinations, so full forms and
// initials are each cut at the limit.
TEST(Pinyin, VariantsPerNameAreCapped) {
  QByteArray lines;
  QString name;
  // Builds one table line per character, such as 0x4e00 with a0,b0,c0 for i = 0. All three
  // spellings carry the index, so a result shows which character each part came from.
  for (int i = 0; i < 10; ++i) {
    const ushort c = ushort(0x4e00 + i);
    lines += QString("0x%1 %2 a%3,b%3,c%3\r\n").arg(c, 0, 16).arg(QChar(c)).arg(i).toUtf8();
    name += QChar(c);
  }
  const PinyinTable t = tableOf(lines);
  const QStringList spells = GetSpell(t, name);  // uncapped: 59,049 of each
  ASSERT_EQ(spells.size(), 2 * kMaxSpellVariants);
  EXPECT_EQ(spells.first(), "a0a1a2a3a4a5a6a7a8a9");
  // The initials start right after the capped full forms, at the index equal to the cap.
  EXPECT_EQ(spells[kMaxSpellVariants], "aaaaaaaaaa");
  EXPECT_EQ(GetFirstLetterSpell(t, name).size(), kMaxSpellVariants);
  // A cap passed by the caller counts for each half separately: 5 full forms and 5 initials.
  EXPECT_EQ(GetSpell(t, name, 5).size(), 10);
}

// The keys come in a fixed order: code, the three names, full spellings, initials. Conversion to
// traditional goes character by character, and one that is not a key in the table stays as it is.
// That is why 快樂 is unchanged: the key is the simplified 乐.
TEST(Pinyin, StockSearchKeysAndTraditionalNames) {
  const PinyinTable& t = smallTable();
  const tagCodeWithMultiNames s = stock("000001", 42, "平安银行", "PAB", "平安銀行");
  EXPECT_EQ(GetStockSpell(t, s), QStringList({"000001", QStringLiteral("平安银行"), "PAB",
                                              QStringLiteral("平安銀行"), "pinganyinxing",
                                              "pinganyinhang", "payx", "payh"}));
  EXPECT_EQ(toTraditional(t, QStringLiteral("ABC")), QStringLiteral("ABC"));
  EXPECT_EQ(toTraditional(t, QStringLiteral("银行")), QStringLiteral("銀行"));
  EXPECT_EQ(toTraditional(t, QStringLiteral("中国")), QStringLiteral("中国"));  // not in the table
  EXPECT_EQ(toTraditional(t, QStringLiteral("快樂")), QStringLiteral("快樂"));
  EXPECT_EQ(toTraditional(t, QStringLiteral("行乐")), QStringLiteral("行樂"));
}

TEST(Pinyin, DisplayNamesFollowTheLocale) {
  const tagCodeWithMultiNames s = stock("000001", 42, "平安银行", "Ping An Bank", "");
  EXPECT_EQ(GetStockNameByLocale(s, QLocale(QLocale::Chinese, QLocale::China)), QStringLiteral("平安银行"));
  // These regions take the traditional name. It is empty in this record, and the result stays
  // empty instead of falling back to the simplified name.
  for (QLocale::Country c : {QLocale::Taiwan, QLocale::HongKong, QLocale::Macau, QLocale::Singapore})
    EXPECT_EQ(GetStockNameByLocale(s, QLocale(QLocale::Chinese, c)), QString()) << c;
  EXPECT_EQ(GetStockNameByLocale(s, QLocale(QLocale::English, QLocale::UnitedStates)), "Ping An Bank");

  // A negative setcode marks the record as invalid. The result is then a null string, even though
  // all three names are filled.
  tagCodeWithMultiNames invalid = stock("", 0, "x", "y", "z");
  invalid.setcode = -1;
  for (const QLocale& l : {QLocale(QLocale::Chinese, QLocale::China), QLocale(QLocale::English)})
    EXPECT_TRUE(GetStockNameByLocale(invalid, l).isNull());

  // With no end mark in the field, the reader has to stop at the field's size. It must return
  // exactly the 32 characters and not run on into the next member.
  tagCodeWithMultiNames full = stock("1", 1, "", "", "");
  std::memset(full.name, 'n', sizeof full.name);  // 32 bytes without NUL
  EXPECT_EQ(GetStockNameByLocale(full, QLocale(QLocale::Chinese, QLocale::China)), QString(32, 'n'));
}
