// The variant, stock and view-command JSON forms.
#include "app/views/json_codec.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QLocale>
#include <QMap>

#include <cmath>
#include <cstring>
#include <limits>

#include "quote/facade/widgets/main_helpers.h"
#include "testing/process_code_list.h"

using Orvex::ViewCommand;

namespace {

// Through JSON text, as the files and bus messages carry it.
QVariant roundTrip(const QVariant& v) {
  // The value goes inside an array because a JSON document holds an array or an object at the top.
  // The array also stores an undefined value as null, which is how an unsupported type ends up
  // after this trip.
  QJsonArray holder{BuildVariant(v)};
  const QJsonArray back = QJsonDocument::fromJson(QJsonDocument(holder).toJson()).array();
  return ParseVariant(back.at(0));
}

// Text that does not parse yields an empty object rather than an error, so a typo in a literal
// shows up as a mismatch in the comparison.
QJsonObject object(const char* json) { return QJsonDocument::fromJson(json).object(); }

}  // namespace

// A plain JSON number reads back as a double, so an int needs the wrapper to keep its type: tag 2
// is QMetaType::Int. Text may write 7.0 as 7, and the missing tag still makes it a double.
TEST(VariantJson, IntIsTaggedAndDoubleIsAPlainNumber) {
  EXPECT_EQ(BuildVariant(7), QJsonValue(object(R"({"__variant_type__": 2, "value": 7})")));
  const QVariant i = roundTrip(7);
  EXPECT_EQ(i.userType(), QMetaType::Int);
  EXPECT_EQ(i.toInt(), 7);

  EXPECT_EQ(BuildVariant(7.0), QJsonValue(7.0));
  const QVariant d = roundTrip(7.0);
  EXPECT_EQ(d.userType(), QMetaType::Double);
  EXPECT_EQ(d.toDouble(), 7.0);
}

TEST(VariantJson, EveryScalarKindComesBackWithItsType) {
  // long and unsigned long have their own metatype ids beside qint64 and quint64, even where the
  // widths match, so they are listed separately and must come back under their own ids.
  const QVariant cases[] = {
      QVariant(true),
      QVariant(-5),
      QVariant::fromValue(quint32(4000000000u)),
      QVariant::fromValue(qint64(-123456789012LL)),
      QVariant::fromValue(quint64(1234567890123ULL)),
      QVariant::fromValue(long(-77)),
      QVariant::fromValue(static_cast<unsigned long>(88)),
      QVariant(QStringLiteral("文本")),
      QVariant(2.25),
      QVariant::fromValue(nullptr),
  };
  for (const QVariant& v : cases) {
    const QVariant back = roundTrip(v);
    // The type is checked apart from the value because QVariant equality converts between numeric
    // types: QVariant(7) equals QVariant(7.0), so a lost tag would pass the next check.
    EXPECT_EQ(back.userType(), v.userType()) << v.typeName();
    EXPECT_EQ(back, v) << v.typeName();
  }
}

// A double holds any float exactly, so 0.1f survives a trip through a JSON number. It must still
// be narrowed to Float on reading, since 0.1f and the double 0.1 differ.
TEST(VariantJson, FloatComesBackAsTheNearestSinglePrecisionValue) {
  const QVariant back = roundTrip(QVariant(0.1f));
  ASSERT_EQ(back.userType(), QMetaType::Float);
  EXPECT_EQ(back.toFloat(), 0.1f);
}

TEST(VariantJson, SixtyFourBitValuesBeyondTwoTo53SurviveAsText) {
  // The value is 9007199254740993. As a double it would round to 9007199254740992, so a codec that
  // wrote it as a number would come back one short.
  const qint64 big = (qint64(1) << 53) + 1;  // a double cannot hold it
  // The limits lie on both sides of zero and include quint64 values above the qint64 maximum,
  // which a reader going through signed conversion would lose. The long entries count as 64-bit
  // values here.
  const struct {
    QVariant value;
  } cases[] = {
      {QVariant::fromValue(big)},
      {QVariant::fromValue(-big)},
      {QVariant::fromValue(std::numeric_limits<qint64>::max())},
      {QVariant::fromValue(std::numeric_limits<qint64>::min())},
      {QVariant::fromValue(quint64(1) << 63)},
      {QVariant::fromValue(std::numeric_limits<quint64>::max())},
      {QVariant::fromValue(long(big))},
      {QVariant::fromValue(static_cast<unsigned long>(std::numeric_limits<quint64>::max()))},
  };
  for (const auto& c : cases) {
    const QJsonObject written = BuildVariant(c.value).toObject();
    // The written form is checked as well as the trip, because some of these values, such as 2^63,
    // are exact doubles and would not show the difference by themselves.
    EXPECT_TRUE(written.value("value").isString()) << c.value.toString().toStdString();
    const QVariant back = roundTrip(c.value);
    EXPECT_EQ(back.userType(), c.value.userType());
    EXPECT_EQ(back, c.value) << c.value.toString().toStdString();
  }
  // Up to 2^53 the value stays a number.
  EXPECT_TRUE(BuildVariant(QVariant::fromValue(qint64(1) << 53)).toObject().value("value").isDouble());
}

TEST(VariantJson, TaggedNumbersAreRoundedOrRefused) {
  // Builds the wrapper by hand, so that ParseVariant can be given values that do not fit their
  // tag, such as a fraction under an integer type.
  auto tagged = [](int type, QJsonValue value) {
    QJsonObject o;
    o.insert("__variant_type__", type);
    o.insert("value", value);
    return ParseVariant(o);
  };
  // Int is the strict one: a fraction or an out-of-range number gives 0. The wider types and UInt
  // round halves away from zero instead, so 2.5 becomes 3 and -2.5 becomes -3.
  EXPECT_EQ(tagged(QMetaType::Int, 2.5), QVariant(0)) << "not an int";
  EXPECT_EQ(tagged(QMetaType::Int, 3e10), QVariant(0)) << "out of range";
  EXPECT_EQ(tagged(QMetaType::UInt, 2.5), QVariant::fromValue(quint32(3)));
  EXPECT_EQ(tagged(QMetaType::LongLong, 2.5), QVariant::fromValue(qint64(3)));
  EXPECT_EQ(tagged(QMetaType::LongLong, -2.5), QVariant::fromValue(qint64(-3)));
  EXPECT_EQ(tagged(QMetaType::Long, -2.5), QVariant::fromValue(long(-3)));
  EXPECT_EQ(tagged(QMetaType::ULong, 2.5), QVariant::fromValue(static_cast<unsigned long>(3)));
  // 4294967298 is 2^32 + 2, so dropping the high bits leaves 2. LongLong differs: it clamps 1e300
  // to its maximum.
  EXPECT_EQ(tagged(QMetaType::UInt, 4294967298.0), QVariant::fromValue(quint32(2)))
      << "UInt keeps the low 32 bits";
  EXPECT_EQ(tagged(QMetaType::LongLong, QStringLiteral("12x")), QVariant::fromValue(qint64(0)))
      << "text that is no number";
  EXPECT_EQ(tagged(QMetaType::LongLong, 1e300), QVariant::fromValue(std::numeric_limits<qint64>::max()))
      << "saturates instead of overflowing";
}

TEST(VariantJson, ListsMapsAndUntaggedObjects) {
  // The string list type is not kept. The elements come back as strings, but inside a
  // QVariantList, so callers must not test for QStringList after reading.
  const QVariant list = roundTrip(QStringList{"a", "b"});
  EXPECT_EQ(list.userType(), QMetaType::QVariantList);
  EXPECT_EQ(list, QVariant(QVariantList{"a", "b"}));

  EXPECT_EQ(ParseVariant(QJsonValue(5)).userType(), QMetaType::Double);
  // Without a tag an object is read as a map, and its bare 1 becomes the double 1.0.
  const QVariant untagged = ParseVariant(object(R"({"a": 1})"));
  EXPECT_EQ(untagged.userType(), QMetaType::QVariantMap);
  EXPECT_EQ(untagged.toMap().value("a"), QVariant(1.0));

  // Tags that select no wrapper form do not make reading fail. The object is read as a map and the
  // tag entry is removed, leaving just "x".
  for (int tag : {0, 1, 6, 9, 39, -4}) {
    QJsonObject o{{"__variant_type__", tag}, {"x", true}};
    const QVariant v = ParseVariant(o);
    EXPECT_EQ(v.userType(), QMetaType::QVariantMap) << tag;
    EXPECT_EQ(v.toMap(), (QVariantMap{{"x", true}})) << tag;
  }
}

// BuildVariant gives undefined for a type it cannot write. Objects lose that key, while lists keep
// a null in its place so that later elements do not change index.
TEST(VariantJson, UnsupportedTypesAreLeftOutOfObjectsAndNullInLists) {
  QVariantMap map{{"bytes", QByteArray("x")}, {"n", 1}};
  const QJsonObject writtenMap = BuildVariant(map).toObject();
  EXPECT_FALSE(writtenMap.contains("bytes"));
  EXPECT_TRUE(writtenMap.contains("n"));

  QVariantHash hash{{"bytes", QByteArray("x")}};
  EXPECT_FALSE(BuildVariant(hash).toObject().contains("bytes"));

  // Element 0 becomes null and 2 stays at index 1. Reading the null gives a Nullptr variant, which
  // differs from the invalid variant that undefined gives below.
  const QVariantList back = roundTrip(QVariantList{QByteArray("x"), 2}).toList();
  ASSERT_EQ(back.size(), 2);
  EXPECT_EQ(back[0].userType(), QMetaType::Nullptr);
  EXPECT_EQ(back[1], QVariant(2));

  EXPECT_TRUE(BuildVariant(QByteArray("x")).isUndefined());
  EXPECT_FALSE(ParseVariant(QJsonValue(QJsonValue::Undefined)).isValid());
}

TEST(VariantJson, EmptyMapsAndHashesKeepTheirKind) {
  // With no entries, {} could not tell a map from a hash, so the tag stands alone: 8 is
  // QVariantMap and 28 is QVariantHash in QMetaType.
  EXPECT_EQ(BuildVariant(QVariantMap()), QJsonValue(object(R"({"__variant_type__": 8})")));
  EXPECT_EQ(BuildVariant(QVariantHash()), QJsonValue(object(R"({"__variant_type__": 28})")));
  const QVariant map = roundTrip(QVariantMap());
  EXPECT_EQ(map.userType(), QMetaType::QVariantMap);
  EXPECT_TRUE(map.toMap().isEmpty());
  const QVariant hash = roundTrip(QVariantHash());
  EXPECT_EQ(hash.userType(), QMetaType::QVariantHash);
  EXPECT_TRUE(hash.toHash().isEmpty());
}

TEST(VariantJson, AnEntryNamedLikeTheTagReplacesItAndIsDroppedOnReading) {
  // Entries share one JSON object with the tag, so a key of the same name overwrites it. A
  // caller's hash then loses both that entry and its kind, while "a" still returns as 1.
  const QVariantHash hash{{"__variant_type__", QStringLiteral("x")}, {"a", 1}};
  const QJsonObject written = BuildVariant(hash).toObject();
  EXPECT_EQ(written.value("__variant_type__"), QJsonValue("x"));
  const QVariant back = ParseVariant(written);
  EXPECT_EQ(back.userType(), QMetaType::QVariantMap) << "the tag is gone, so it reads as a map";
  EXPECT_EQ(back.toMap(), (QVariantMap{{"a", 1}}));
}

TEST(VariantJson, NestedValuesKeepEveryType) {
  // The same hash is put in the list twice, and each copy must carry its own tags: without them
  // the hash would read as a map and both 3 and 9 as doubles.
  QVariantHash inner{{"i", 3}, {"u", QVariant::fromValue(quint32(9))}};
  QVariantMap outer{{"list", QVariantList{QVariant(inner), QVariant(inner)}},
                    {"key", QVariant::fromValue(qint64(0x100B60CA74B4E972LL))}};
  // The map's "key" entry is larger than 2^53, so it also takes the text form while nested inside
  // a map.
  const QVariant back = roundTrip(outer);
  ASSERT_EQ(back.userType(), QMetaType::QVariantMap);
  const QVariantList list = back.toMap().value("list").toList();
  ASSERT_EQ(list.size(), 2);
  for (const QVariant& v : list) {
    ASSERT_EQ(v.userType(), QMetaType::QVariantHash);
    EXPECT_EQ(v.toHash().value("i").userType(), QMetaType::Int);
    EXPECT_EQ(v.toHash().value("u").userType(), QMetaType::UInt);
  }
  EXPECT_EQ(back, QVariant(outer));
}

class StockJson : public ::testing::Test {
 protected:
  // The parsing calls are never handed this object, yet they find what is added to it, so it acts
  // through process-wide state. A new fixture is made for each test, which keeps one test's stocks
  // out of the next.
  orvex::testing::ProcessCodeList directory;
};

TEST_F(StockJson, BuildWritesMarketAndCodeOnly) {
  // A null code pointer is accepted and written as an empty string, the same code the invalid
  // record gives.
  EXPECT_EQ(BuildStock(1, nullptr), object(R"({"setcode": 1, "code": ""})"));
  EXPECT_EQ(BuildStock(0, "000001"), object(R"({"setcode": 0, "code": "000001"})"));
  EXPECT_EQ(BuildStock(Orvex::invalidStockRecord()), object(R"({"setcode": -1, "code": ""})"));

  Orvex::tagCodeWithMultiNames full = Orvex::invalidStockRecord();
  full.setcode = 1;
  // All 32 bytes are filled, so the writer must stop at the field's size instead of searching for
  // a terminator. The expected code is exactly 32 letters.
  std::memset(full.code, 'A', sizeof full.code);  // no room for a NUL
  std::strcpy(full.name, "名");
  full.nkey = 42;
  const QJsonArray array = BuildStockArray(QVector<Orvex::tagCodeWithMultiNames>{full});
  ASSERT_EQ(array.size(), 1);
  EXPECT_EQ(array[0].toObject(), (QJsonObject{{"setcode", 1}, {"code", QString(32, 'A')}}));
  // The same stock in the record type without the extra names must give identical JSON, which
  // shows that name and nkey take no part in the output.
  const Orvex::tagCodeWithNkey keyed = full;
  EXPECT_EQ(BuildStockArray(QVector<Orvex::tagCodeWithNkey>{keyed}), array);
}

TEST_F(StockJson, ParseLooksTheStockUpInTheCodeList) {
  // The key returned here is what parsing must produce; the object's own nkey of 5 and name "x"
  // are ignored.
  const qint64 key = directory.add(1, "600000", QStringLiteral("浦发银行"));
  directory.add(0, "000001", QStringLiteral("平安银行"));
  Orvex::tagCodeWithMultiNames s;
  ::ParseStock(object(R"({"setcode": 1, "code": "600000", "nkey": 5, "name": "x"})"), s);
  EXPECT_EQ(s.nkey, key);
  EXPECT_STREQ(s.name, "浦发银行") << "the list's names, not the object's";

  ::ParseStock(object(R"({"code": "000001"})"), s);
  EXPECT_STREQ(s.code, "000001") << "no setcode looks in market 0";
  EXPECT_EQ(s.setcode, 0);

  // 600000 is listed for market 1, so the 1.5 case would succeed if the fraction were cut to 1. It
  // must count as invalid instead.
  const char* invalid[] = {R"({"setcode": -1, "code": "600000"})", R"({"setcode": 1, "code": ""})",
                           R"({"setcode": 1})", R"({"setcode": 1, "code": "999999"})",
                           R"({"setcode": 1.5, "code": "600000"})"};
  for (const char* json : invalid) {
    // A nonzero key is planted before each call, so a failed parse that left the record untouched
    // would be noticed.
    s.nkey = 77;
    EXPECT_EQ(::ParseStock(object(json), s).nkey, 0) << json;
    EXPECT_EQ(s.setcode, -1) << json;
  }
}

TEST_F(StockJson, ParseArrayKeepsOneRecordPerElement) {
  directory.add(1, "600000", QStringLiteral("浦发银行"));
  const QJsonArray array = QJsonDocument::fromJson(
      R"([{"setcode": 1, "code": "600000"}, {"setcode": 1, "code": "999999"}, 5,
          {"setcode": 1, "code": "600000"}])").array();
  // The unknown code and the bare 5 both become invalid records instead of being skipped, so index
  // i of the result still belongs to index i of the array.
  const auto stocks = ParseStockArray(array);
  ASSERT_EQ(stocks.size(), 4);
  EXPECT_STREQ(stocks[0].code, "600000");
  EXPECT_EQ(stocks[1].nkey, 0);
  EXPECT_EQ(stocks[2].nkey, 0);
  EXPECT_STREQ(stocks[3].code, "600000");
}

TEST(StockLookup, WithoutACodeListEveryStockIsInvalid) {
  // The list stays without entries. A failed lookup returns false and still overwrites the output
  // with the invalid record, so callers can read s either way.
  orvex::testing::ProcessCodeList empty;
  Orvex::tagCodeWithMultiNames s;
  EXPECT_FALSE(Orvex::GetStock(1, "600000", s));
  EXPECT_EQ(s.nkey, 0);
  EXPECT_EQ(s.setcode, -1);
}

TEST(StockNames, TheDefaultLocaleChoosesTheName) {
  Orvex::tagCodeWithMultiNames s = Orvex::invalidStockRecord();
  s.setcode = 1;
  std::strcpy(s.code, "600000");
  std::strcpy(s.name, "浦发银行");
  std::strcpy(s.englishName, "SPD Bank");
  std::strcpy(s.traditionalName, "浦發銀行");
  s.nkey = 9;
  // A default-constructed QLocale copies the current default. That default is process-wide, so it
  // is put back at the end to keep later tests from seeing en_US.
  const QLocale saved;
  const struct {
    const char* locale;
    const char* expected;
  } cases[] = {{"zh_TW", "浦發銀行"}, {"zh_HK", "浦發銀行"}, {"zh_CN", "浦发银行"}, {"en_US", "SPD Bank"}};
  for (const auto& c : cases) {
    QLocale::setDefault(QLocale(c.locale));
    EXPECT_EQ(GetStockNameByLocale(s), QString::fromUtf8(c.expected)) << c.locale;
    // The invalid record has no names at all, and the result must be a null string, not just an
    // empty one, under each locale.
    EXPECT_TRUE(GetStockNameByLocale(Orvex::invalidStockRecord()).isNull()) << c.locale;
  }
  QLocale::setDefault(saved);
}

TEST(StockRecords, ANamedRecordEqualsAKeyedRecordByKeyAlone) {
  Orvex::tagCodeWithMultiNames named = Orvex::invalidStockRecord();
  Orvex::tagCodeWithNkey keyed = Orvex::invalidStockRecord();
  // The keys match while the codes differ, so equality here rests on nkey; changing one key to 13
  // is enough to break it.
  named.nkey = keyed.nkey = 12;
  std::strcpy(named.code, "600000");
  std::strcpy(keyed.code, "000001");
  EXPECT_TRUE(named == keyed);
  keyed.nkey = 13;
  EXPECT_TRUE(named != keyed);
}

TEST(ViewCommandJson, RoundTripsAndReadsMissingMembersAsZero) {
  const ViewCommand c{1, 9002, 14, -1, 7};
  const QJsonObject o = BuildViewCommand(c);
  EXPECT_EQ(o, object(R"({"type": 1, "param1": 9002, "param2": 14, "param3": -1, "param4": 7})"));
  EXPECT_EQ(ParseViewCommand(o), c);

  // Starting from fives proves that each member is overwritten. The fraction 1.5, the string "3"
  // and the two absent members all become 0; none is rounded or converted.
  ViewCommand out{5, 5, 5, 5, 5};
  ParseViewCommand(object(R"({"type": 2, "param1": 1.5, "param2": "3"})"), out);
  EXPECT_EQ(out, (ViewCommand{2, 0, 0, 0, 0}));
}

// The order is not numeric: on a little-endian machine 256 sorts before 1. It only has to be
// consistent, so that the command can serve as a QMap key.
TEST(ViewCommandOrder, ComparesTheMemoryImageByteByByte) {
  const ViewCommand one{1}, big{256}, minus{-1};
  EXPECT_NE(one, big);
  EXPECT_TRUE(big < one) << "bytes 00 01 00 00 before 01 00 00 00";
  EXPECT_FALSE(one < big);
  EXPECT_TRUE(one < minus) << "-1 is ff ff ff ff";
  EXPECT_FALSE(one < one);

  // These two differ in the last member alone, so the comparison has to run through the whole
  // struct before it decides.
  const ViewCommand a{2, 0, 0, 0, 1}, b{2, 0, 0, 0, 2};
  EXPECT_NE(a, b);
  EXPECT_TRUE(a < b);
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a) < 0, a < b);

  // The key given twice keeps its later value, so four entries leave three. Iteration follows the
  // byte order: 256, then 1, then -1.
  QMap<ViewCommand, int> menu{{one, 1}, {big, 2}, {minus, 3}, {one, 4}};
  EXPECT_EQ(menu.size(), 3);
  EXPECT_EQ(menu.firstKey(), big);
  EXPECT_EQ(menu.value(one), 4);
}
