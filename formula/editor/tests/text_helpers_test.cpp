// GBK, the name key, RC5 over byte arrays with the protected form, and the
// splitters, each as a table of cases with outside references where they
// exist (iconv, the published RC5 vector, Qt's Base64).
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "formula/compiler/formula_hash.h"
#include "formula/compiler/text_protection.h"
#include "formula/editor/formular_global.h"
#include "formula/editor/text_helpers.h"
#include "formula/kernel/engine_c_api.h"
#include "testing/iconv_reference.h"

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The argument is taken by value, so data() gives a writable copy. Only a pointer is passed on,
// without a length, so the bytes must not contain a zero.
uint32_t hashOf(QByteArray bytes) {
  return String2Hash(reinterpret_cast<unsigned char*>(bytes.data()));
}

TEST(Gbk, ConvertsBothWaysLikeIconv) {
  const QString other = QString::fromUtf8("其他");
  EXPECT_EQ(toGBK(other), hex("C6E4CBFB"));
  EXPECT_EQ(toGBK(other), orvex::testing::iconvBytes(other.toUtf8(), "UTF-8", "GBK"));
  for (const char* text : {"平滑异同平均线", "MACD 指标", "组合条件", ""}) {
    const QString s = QString::fromUtf8(text);
    const QByteArray gbk = toGBK(s);
    // The iconv result is an independent reference; a round trip alone would also pass if both
    // directions shared the same mistake. The empty text takes the same path.
    EXPECT_EQ(gbk, orvex::testing::iconvBytes(s.toUtf8(), "UTF-8", "GBK")) << text;
    EXPECT_EQ(fromGBK(gbk.constData()), s) << text;
  }
  EXPECT_EQ(fromGBK(nullptr), QString());
  EXPECT_EQ(toGBK(QString()).size(), 0);
  // Without a terminating zero, the call that takes a size must stop after four bytes by itself.
  const char field[4] = {'\xC6', '\xE4', '\xCB', '\xFB'};  // a full field, no NUL
  EXPECT_EQ(fromGBK(field, sizeof field), other);
}

TEST(String2Hash, IsTheStoresNameKey) {
  EXPECT_EQ(hashOf(""), 5381u);
  EXPECT_EQ(String2Hash(nullptr), 5381u);
  // The same value in decimal and in hexadecimal; the snapshot test uses the second form.
  EXPECT_EQ(hashOf(hex("C6E4CBFB")), 2093844373u);
  EXPECT_EQ(hashOf(hex("C6E4CBFB")), 0x7CCD8795u);
  EXPECT_EQ(hashOf("macd"), hashOf("MACD"));
  EXPECT_NE(hashOf("MACD1"), hashOf("MACD"));
  QRandomGenerator random(105);
  for (int i = 0; i < 1000; ++i) {
    // Lengths run from 1 to 40 and bytes from 1 to 255. Zero is left out because both functions
    // would take it as the end of the name. The fixed seed repeats the same names in each run.
    QByteArray name(1 + int(random.bounded(40)), '\0');
    for (char& c : name) c = char(1 + random.bounded(255));
    ASSERT_EQ(hashOf(name), hhlhash(name.constData())) << name.toHex().constData();
  }
}

TEST(Rc5, PadsEnciphersAndRestores) {
  const std::string key = "{6C3E4B2A-1F0D-4E8B-9A7C-5D2E1F0A9B8C}";
  struct Case {
    int size;
    int enciphered;
  };
  // The padding fills up to the next multiple of 8 and adds a whole block when the size is one
  // already: (size / 8 + 1) * 8. So 7 gives 8, 8 gives 16 and 1000 gives 1008.
  for (const Case c : {Case{1, 8}, Case{7, 8}, Case{8, 16}, Case{12, 16}, Case{16, 24},
                       Case{1000, 1008}}) {
    QByteArray data(c.size, '\0');
    // Neighbouring bytes differ (1, 8, 15, ...), so swapped or shifted bytes would show after the
    // round trip.
    for (int i = 0; i < c.size; ++i) data[i] = char(i * 7 + 1);
    const QByteArray plain = data;
    RC5_encrypt(key, data);
    ASSERT_EQ(data.size(), c.enciphered) << c.size;
    EXPECT_NE(data.left(plain.size()), plain);
    RC5_decrypt(key, data);
    EXPECT_EQ(data, plain) << c.size;
  }
  // The byte-string forms of the store agree.
  QByteArray text("formula source");
  std::string reference(text.constData(), size_t(text.size()));
  RC5_encrypt(key, text);
  ::RC5_encrypt(key, reference);
  EXPECT_EQ(text, QByteArray(reference.data(), int(reference.size())));
}

TEST(Rc5, EdgeCases) {
  const std::string key = "secret";
  QByteArray empty;
  // An empty input gets no padding block, unlike any other size in the table above.
  RC5_encrypt(key, empty);
  EXPECT_TRUE(empty.isEmpty());
  QByteArray twelve("abcdefghijkl");
  RC5_decrypt(key, twelve);
  EXPECT_EQ(twelve, QByteArray("abcdefghijkl")) << "not a multiple of 8: unchanged";

  QByteArray data("password");
  RC5_encrypt(key, data);
  QByteArray wrong = data;
  RC5_decrypt("other key", wrong);
  EXPECT_TRUE(wrong.isEmpty()) << "a wrong key gives no valid pad";
  QByteArray damaged = data;
  // The eight letters became two blocks, and the change hits the second, which holds the padding.
  // What remains depends on the pad value that comes out, so just the upper bound is checked.
  damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x5A);
  RC5_decrypt(key, damaged);
  EXPECT_LE(damaged.size(), 16);
}

TEST(Rc5, EmptyKeyIsTheKeyText) {
  // The context's key text is the store's (NewArray(0)) once initialised.
  const std::string keyText = static_cast<const char*>(NewArray(0));
  ASSERT_EQ(keyText.size(), 38u);
  QByteArray a("abc"), b("abc");
  RC5_encrypt("", a);
  RC5_encrypt(keyText, b);
  // Equal cipher bytes show that both calls worked with the same key. The round trip below would
  // pass with any fixed key.
  EXPECT_EQ(a, b);
  RC5_decrypt("", a);
  EXPECT_EQ(a, QByteArray("abc"));
}

TEST(Rc5, PublishedVector) {
  // RC5-32/16/16, key 00..0F, plaintext 00..07.
  const QByteArray keyBytes = hex("000102030405060708090A0B0C0D0E0F");
  QByteArray data = hex("0001020304050607");
  // The key begins with a zero byte, so it is built with an explicit length; as a C string it
  // would be empty.
  RC5_encrypt(std::string(keyBytes.constData(), size_t(keyBytes.size())), data);
  ASSERT_EQ(data.size(), 16);
  // The second block is padding and not part of the vector. That the first one matches also shows
  // that nothing is mixed into it before enciphering.
  EXPECT_EQ(data.left(8).toHex().toUpper(), QByteArray("3E2E95357027D896"));
}

TEST(ProtectedForm, LengthsAndBase64) {
  const char* key = "{6C3E4B2A-1F0D-4E8B-9A7C-5D2E1F0A9B8C}";
  struct Case {
    int from, to, length;
  };
  // The length follows from the padded size, with the = signs dropped. 1 to 7 bytes become 8, in
  // Base64 12 characters less one, 11. 8 to 15 become 16, 24 less two, 22. 16 to 23 become 24,
  // which needs no filler and gives 32.
  for (const Case c : {Case{1, 7, 11}, Case{8, 15, 22}, Case{16, 23, 32}, Case{80, 87, 118},
                       Case{88, 95, 128}, Case{136, 143, 192}}) {
    for (int n = c.from; n <= c.to; ++n) {
      const QByteArray plain(n, 'p');
      const QByteArray form = protectedForm(plain, key);
      ASSERT_EQ(form.size(), c.length) << n;
      QByteArray cipher = plain;
      RC5_encrypt(key, cipher);
      EXPECT_EQ(form, cipher.toBase64(QByteArray::OmitTrailingEquals)) << n;
      EXPECT_FALSE(form.contains('='));
      std::string memory;
      Base64Encode(std::string(cipher.constData(), size_t(cipher.size())), memory);
      EXPECT_EQ(form.toStdString(), memory) << "the store's Base64 agrees";
    }
  }
}

using Fields = std::vector<std::string>;

TEST(Splitters, TableOfCases) {
  struct Case {
    const char* text;
    Fields old, array, ex;
  };
  // The old splitter drops all empty fields. GetStringArray does too, but returns the whole text
  // when no field is left, as with ",,". The Ex form keeps empty fields except one after the last
  // separator: "a,,b," gives a, empty, b.
  const Case cases[] = {
      {"a,,b,", {"a", "b"}, {"a", "b"}, {"a", "", "b"}},
      {",a", {"a"}, {"a"}, {"", "a"}},
      {"", {}, {""}, {""}},
      {"abc", {"abc"}, {"abc"}, {"abc"}},
      {",,", {}, {",,"}, {"", ""}},
      {"a,b", {"a", "b"}, {"a", "b"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    // The leftover entry shows that the output is replaced and not appended to.
    Fields fields{"stale"};
    EXPECT_EQ(GetStringArrayOld(fields, c.text, ','), int(c.old.size())) << c.text;
    EXPECT_EQ(fields, c.old) << c.text;
    EXPECT_EQ(GetStringArray(fields, c.text, ','), int(c.array.size())) << c.text;
    EXPECT_EQ(fields, c.array) << c.text;
    EXPECT_EQ(GetStringArrayEx(fields, c.text, ','), int(c.ex.size())) << c.text;
    EXPECT_EQ(fields, c.ex) << c.text;
    unsigned char comma = ',';
    EXPECT_EQ(GetStringArrayExMore(fields, c.text, &comma, 1), int(c.ex.size())) << c.text;
    EXPECT_EQ(fields, c.ex) << c.text;
  }
}

TEST(Splitters, SeveralSeparatorsAndHighBytes) {
  Fields fields;
  unsigned char seps[] = {';', '|', 0xA1};
  // The literal is split before d, which would otherwise be read as part of the hex escape. The
  // byte 0xA1 is negative in a signed char, so the match works only if both sides are compared as
  // unsigned.
  EXPECT_EQ(GetStringArrayExMore(fields, "a;b||c\xA1" "d", seps, 3), 5);
  EXPECT_EQ(fields, (Fields{"a", "b", "", "c", "d"}));
  EXPECT_EQ(GetStringArrayExMore(fields, "a;b|c", seps, 1), 2) << "only the first count bytes";
  EXPECT_EQ(fields, (Fields{"a", "b|c"}));
  EXPECT_EQ(GetStringArray(fields, "x\xA1y", 0xA1), 2);
}

TEST(Splitters, LongTextsGiveNoField) {
  Fields fields{"stale"};
  const std::string limit(32767, 'a');
  EXPECT_EQ(GetStringArray(fields, limit.c_str(), ','), 1);
  // The longest accepted text has 32767 bytes. Both texts of the loop have 32768, one of them with
  // a separator at the very end, so it is the length of the whole text that counts and not that of
  // a field.
  const std::string longText = std::string(32767, 'a') + ",";
  for (const std::string& text : {longText, std::string(32768, 'a')}) {
    fields = {"stale"};
    EXPECT_EQ(GetStringArray(fields, text.c_str(), ','), 0);
    EXPECT_TRUE(fields.empty());
    fields = {"stale"};
    EXPECT_EQ(GetStringArrayEx(fields, text.c_str(), ','), 0);
    EXPECT_TRUE(fields.empty());
    unsigned char comma = ',';
    EXPECT_EQ(GetStringArrayExMore(fields, text.c_str(), &comma, 1), 0);
  }
  // The old splitter still finds the one long field here and drops the empty one after the comma.
  EXPECT_EQ(GetStringArrayOld(fields, longText.c_str(), ','), 1) << "no limit";
  EXPECT_EQ(GetStringArray(fields, nullptr, ','), 0);
}

}  // namespace
