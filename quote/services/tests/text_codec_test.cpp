/*
 * Checks the GBK, UTF-8 and wide-string conversions against the iconv reference helper and against
 * a few byte strings written out by hand. The literals keep the two sides from agreeing on the
 * same mistake. Remaining tests fix the edges: embedded NULs, null input, code points above 0xFFFF
 * and characters GBK lacks.
 */
#include <gtest/gtest.h>

#include "quote/services/text_codec.h"
#include "testing/iconv_reference.h"

using namespace Orvex;

namespace {

using orvex::testing::iconvBytes;

// Passes the size explicitly, so an embedded NUL would show up as a difference instead of cutting
// the text.
std::string bytes(const QByteArray& b) {
  return std::string(b.constData(), size_t(b.size()));
}

}  // namespace

TEST(TextCodec, QuoteTextsConvertToGbkAsIconvDoes) {
  EXPECT_EQ(toGbkString(std::string("行情")), "\xD0\xD0\xC7\xE9");
  EXPECT_EQ(toGBK(QStringLiteral("行情")), QByteArray("\xD0\xD0\xC7\xE9"));
  for (const char* text : {"行情", "行情分析系统", "平安银行 000001", "上证Ａ股", "沪深300走势",
                           "萬科Ａ", "ABC-xyz_123", "（增强）：—…"}) {
    const QByteArray reference = iconvBytes(text, "UTF-8", "GBK");
    EXPECT_EQ(toGbkString(std::string(text)), bytes(reference)) << text;
    EXPECT_EQ(toGBK(QString::fromUtf8(text)), reference) << text;
    // Goes back from the reference bytes, so each sample is checked in both directions.
    EXPECT_EQ(toUtf8String(bytes(reference)), std::string(text)) << text;
    EXPECT_EQ(fromGBK(reference.constData()), QString::fromUtf8(text)) << text;
  }
}

TEST(TextCodec, GbkBytesDecodeAsIconvDoes) {
  // Every two-byte GBK code of the first rows of the GB2312 hanzi area.
  QByteArray gbk;
  // Three lead bytes with 94 trail bytes each make 282 codes, decoded in one call.
  for (int lead = 0xB0; lead <= 0xB2; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) gbk += char(lead), gbk += char(trail);
  EXPECT_EQ(toUtf8String(bytes(gbk)), bytes(iconvBytes(gbk, "GBK", "UTF-8")));
}

TEST(TextCodec, ByteStringsEndAtTheirFirstNul) {
  // The length is given because a plain literal would already end at its NUL. The UTF-8 case below
  // counts 3 + 1 + 3 = 7 bytes.
  EXPECT_EQ(toUtf8String(std::string("\xD0\xD0\0\xC7\xE9", 5)), "行");
  EXPECT_EQ(toGbkString(std::string("行\0情", 7)), "\xD0\xD0");
  EXPECT_EQ(toUtf8String(std::string()), "");
  EXPECT_TRUE(fromGBK(nullptr).isNull());
}

TEST(TextCodec, WideStringsHoldCodePoints) {
  EXPECT_EQ(toUtf8String(std::wstring(L"行情")), "行情");
  // One element can hold 0x1F600 only where wchar_t is 32 bits wide.
  EXPECT_EQ(toUtf8String(std::wstring(1, wchar_t(0x1F600))), "\xF0\x9F\x98\x80");
  EXPECT_EQ(toGbkString(std::wstring(L"行情")), "\xD0\xD0\xC7\xE9");
}

TEST(TextCodec, CharactersGbkLacksBecomeTheReplacementCharacter) {
  // The literal is split because "b" is a hex digit and would be read as part of the \x80 escape.
  const std::string out = toGbkString(std::string("a\xF0\x9F\x98\x80" "b"));
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out.front(), 'a');
  EXPECT_EQ(out.back(), 'b');
  EXPECT_EQ(out.find('\0'), std::string::npos);
  EXPECT_NE(toUtf8String(out), "a\xF0\x9F\x98\x80" "b");
}

TEST(TextCodec, UpperCaseFoldsOnlyAscii) {
  EXPECT_EQ(toUpper("sh600000.x"), "SH600000.X");
  EXPECT_EQ(toUpper("\xE8\xA1\x8C" "ab"), "\xE8\xA1\x8C" "AB");
  EXPECT_EQ(toUpper(std::string("a\0b", 3)), std::string("A\0B", 3));
}
