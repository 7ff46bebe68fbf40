// First letters and syllables of GB2312 characters; GB codes checked
// against iconv.
#include <gtest/gtest.h>

#include <QTextCodec>

#include "testing/iconv_reference.h"
#include "trade/credit/common/chinese_letter_helper.h"
#include "trade/credit/common/hanz2piny.h"

namespace {

// The lead byte times 256 plus the trail byte: 啊 is B0 A1, so 176 * 256 + 161 = 45217. The casts
// matter where char is signed, since both bytes would otherwise count as negative. Anything that
// does not encode to exactly two bytes gives -1.
int gbCodeOf(const char* utf8) {
  const QByteArray gb = orvex::testing::iconvBytes(QByteArray(utf8), "UTF-8", "GB2312");
  return gb.size() == 2 ? static_cast<unsigned char>(gb[0]) * 256 + static_cast<unsigned char>(gb[1]) : -1;
}

TEST(ChineseLetterHelper, ConvertByGbCode) {
  // The codes sit on the edges: 45217 and 55289 are the first and last that have a letter, with
  // '\0' on either side. ASCII up to 127 comes back as itself; 128 and negative codes give '\0'.
  const struct {
    int code;
    char letter;
  } cases[] = {{45217, 'A'}, {52217, 'S'}, {53688, 'X'}, {55289, 'Z'}, {55290, '\0'}, {65, 'A'},
               {0, '\0'},    {45216, '\0'}, {127, 127},   {128, '\0'},   {-5, '\0'},   {47614, 'H'}};
  for (const auto& c : cases) EXPECT_EQ(ChineseLetterHelper::Convert(c.code), c.letter) << c.code;
  EXPECT_EQ(gbCodeOf("啊"), 45217);
  // The arguments are the lower bound, the upper bound and the value, and the upper bound belongs
  // to the range.
  EXPECT_TRUE(ChineseLetterHelper::In(L'a', L'c', L'c'));
  EXPECT_FALSE(ChineseLetterHelper::In(L'a', L'c', L'd'));
}

// Each letter's range runs from its first to its last character, as iconv
// encodes them.
TEST(ChineseLetterHelper, LetterRangesMatchTheirCharactersInIconv) {
  // I, U and V are missing because no pinyin syllable begins with them.
  const struct {
    char letter;
    const char* first;
    const char* last;
  } ranges[] = {{'A', "啊", "澳"}, {'B', "芭", "怖"}, {'C', "擦", "错"}, {'D', "搭", "堕"}, {'E', "蛾", "贰"},
                {'F', "发", "咐"}, {'G', "噶", "过"}, {'H', "哈", "祸"}, {'J', "击", "骏"}, {'K', "喀", "阔"},
                {'L', "垃", "络"}, {'M', "妈", "穆"}, {'N', "拿", "诺"}, {'O', "哦", "沤"}, {'P', "啪", "瀑"},
                {'Q', "期", "群"}, {'R', "然", "弱"}, {'S', "撒", "所"}, {'T', "塌", "唾"}, {'W', "挖", "误"},
                {'X', "昔", "迅"}, {'Y', "压", "孕"}, {'Z', "匝", "座"}};
  char before = '\0';
  for (const auto& r : ranges) {
    const int first = gbCodeOf(r.first), last = gbCodeOf(r.last);
    EXPECT_EQ(ChineseLetterHelper::Convert(first), r.letter) << r.first;
    EXPECT_EQ(ChineseLetterHelper::Convert(last), r.letter) << r.last;
    // The code just below a range must still give the letter of the range before it, or '\0'
    // before A. This shows that neighbouring ranges touch without a gap or an overlap.
    EXPECT_EQ(ChineseLetterHelper::Convert(first - 1), before) << "before " << r.first;
    before = r.letter;
  }
  EXPECT_EQ(ChineseLetterHelper::Convert(gbCodeOf("座") + 1), '\0');
}

TEST(ChineseLetterHelper, SyllablesByRowCellCode) {
  // These codes are row * 100 + cell, not the byte codes Convert takes: 1601 is row 16, cell 1.
  // Row 55 ends at cell 89, so 5590 has no syllable, and 5601 begins the second level, where some
  // characters such as 5602 have none.
  const struct {
    int code;
    const char* syllable;
  } cases[] = {{1601, "A"},    {1602, "A"},    {1603, "AI"},  {1615, "AI"},  {1616, "AN"},  {1625, "ANG"},
               {1628, "AO"},   {1637, "BA"},   {1654, "BA"},  {5280, "ZE"},  {5283, "ZE"},  {5582, "ZUO"},
               {5589, "ZUO"},  {5590, ""},     {5601, "CHU"}, {5602, ""},    {5603, "WU"},  {5604, "GAI"},
               {5605, "NIAN"}, {5612, "E"},    {6325, "A"},   {6328, "M"},   {6437, "N"},   {8794, "ZHA"},
               {8795, ""},     {1600, ""},     {0, ""},       {5695, ""},    {-1, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(ChineseLetterHelper::GetPinyin(c.code), QString::fromLatin1(c.syllable)) << c.code;
}

// Every first-level character, decoded by iconv: its syllable is one of its
// readings, and its first letter is the syllable's.
TEST(ChineseLetterHelper, FirstLevelSyllablesAgreeWithTheReadingsAndLetters) {
  QByteArray gb;
  QList<int> rowCells;
  // Rows 16 to 54 are full with 94 cells and row 55 has 89, which makes 39 * 94 + 89 = 3755
  // characters.
  for (int row = 16; row <= 55; ++row)
    for (int cell = 1; cell <= (row == 55 ? 89 : 94); ++cell) {
      gb += char(row + 160);
      gb += char(cell + 160);
      rowCells << row * 100 + cell;
    }
  const QString characters = QString::fromUtf8(orvex::testing::iconvBytes(gb, "GB2312", "UTF-8"));
  // Every character is one QChar, so a matching size keeps characters[i] in step with rowCells[i];
  // the loop below relies on it.
  ASSERT_EQ(characters.size(), 3755);
  int agreeing = 0;
  for (int i = 0; i < rowCells.size(); ++i) {
    const int rowCell = rowCells[i];
    const QString syllable = ChineseLetterHelper::GetPinyin(rowCell);
    ASSERT_FALSE(syllable.isEmpty()) << rowCell;
    // Turns a row-cell code into the byte code: 1601 becomes (16 + 160) * 256 + 1 + 160 = 45217.
    const int code = (rowCell / 100 + 160) * 256 + rowCell % 100 + 160;
    EXPECT_EQ(QLatin1Char(ChineseLetterHelper::Convert(code)), syllable[0]) << rowCell;
    for (const std::string& r : Hanz2Piny::toPinyinFromUnicode(characters[i].unicode())) {
      // Brings a reading into the form GetPinyin uses: the last character, its tone, is cut off,
      // and ü written as "u:" becomes V, so a reading like lu:4 compares as LV.
      QString plain = QString::fromStdString(r).chopped(1).toUpper();
      plain.replace(QStringLiteral("U:"), QStringLiteral("V")).remove(QLatin1Char('^'));
      if (plain == syllable) {
        // Leaving at the first match counts a character once, even when several of its readings
        // differ only in tone.
        ++agreeing;
        break;
      }
    }
  }
  // Up to ten characters may have a syllable outside their readings; the first-letter check above
  // allows no exception.
  EXPECT_GE(agreeing, 3755 - 10);
}

class LocalCodePage : public ::testing::Test {
 protected:
  // The locale codec is global to the process. Setting null brings back the default, and TearDown
  // runs even when an ASSERT ended the test early.
  void TearDown() override { QTextCodec::setCodecForLocale(nullptr); }
};

TEST_F(LocalCodePage, Utf8GivesNothingForChineseText) {
  QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
  EXPECT_EQ(ChineseLetterHelper::GetFirstLetters(QStringLiteral("浦发银行")), QString());
  EXPECT_EQ(ChineseLetterHelper::GetFirstLetters(QStringLiteral("ST浦发7")), QStringLiteral("ST7"));
  EXPECT_EQ(ChineseLetterHelper::GetFirstLetter(QStringLiteral("浦发")), QString());
  EXPECT_EQ(ChineseLetterHelper::GetFirstLetter(QStringLiteral("a浦")), QStringLiteral("a"));
  // GetPinyins drops the Latin letter as well, whereas GetFirstLetters keeps ASCII as it stands.
  EXPECT_EQ(ChineseLetterHelper::GetPinyins(QStringLiteral("浦发A")), QString());
}

TEST_F(LocalCodePage, GbCodePageGivesLettersAndSyllables) {
  QTextCodec* gb = QTextCodec::codecForName("GB2312");
  // Checked first because a null codec would quietly restore the default one and the comparisons
  // below would then run under the wrong code page.
  ASSERT_TRUE(gb);
  QTextCodec::setCodecForLocale(gb);
  EXPECT_EQ(ChineseLetterHelper::GetFirstLetters(QStringLiteral("浦发银行")), QStringLiteral("PFYX"))
      << "GB2312 files 行 under xing";
  EXPECT_EQ(ChineseLetterHelper::GetFirstLetters(QStringLiteral("ST浦发")), QStringLiteral("STPF"));
  EXPECT_EQ(ChineseLetterHelper::GetFirstLetter(QStringLiteral("浦发")), QStringLiteral("P"));
  EXPECT_EQ(ChineseLetterHelper::GetFirstLetter(QString()), QString());
  EXPECT_EQ(ChineseLetterHelper::GetPinyins(QStringLiteral("浦发A银行")), QStringLiteral("PUFAYINXING"));
  // Second-level characters have no letter range; their syllables come per code.
  EXPECT_EQ(ChineseLetterHelper::GetFirstLetters(QStringLiteral("亍")), QString());
  // 亍 is 5601 with the syllable CHU and 丌 is 5602 with none, so the second character adds nothing
  // to the text.
  EXPECT_EQ(ChineseLetterHelper::GetPinyins(QStringLiteral("亍丌")), QStringLiteral("CHU"));
}

}  // namespace
