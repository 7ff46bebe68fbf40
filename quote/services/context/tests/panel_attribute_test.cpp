// Panel attributes, fonts and tagged variants in their JSON and XML forms.
#include <tinyxml.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <memory>

#include "quote/services/context/panel_json.h"
#include "quote/services/context/panel_xml.h"
#include "quote/services/context/tests/context_fixture.h"

using namespace Orvex;

namespace {

// Checks the converters for panel attributes, fonts and variants against expected results written
// out as literal text. json() turns an expected value into a QJsonValue, XML input goes through
// parse() and read(), and XML output through PanelXml::write() and print(). The XML writer takes a
// context because it looks stocks up, so its tests run on a fixture with a registered stock, while
// the reader needs just the element. Round-trip tests feed the writer's text to the reader, so a
// change of format on one side has to be matched on the other.
QJsonValue json(const char* text) {
  return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// The element of an XML text (kept alive by the returned document).
std::unique_ptr<TiXmlDocument> parse(const char* xml) {
  auto doc = std::make_unique<TiXmlDocument>();
  // The test texts carry no XML declaration, so the encoding is passed in for the Chinese
  // attribute values.
  doc->Parse(xml, nullptr, TIXML_ENCODING_UTF8);
  return doc;
}

// The element as printed, attributes in writing order.
std::string print(const TiXmlElement& e) {
  TiXmlPrinter printer;
  // Stream printing drops the indentation and line breaks, so the result compares with a one-line
  // literal.
  printer.SetStreamPrinting();
  e.Accept(&printer);
  return printer.CStr();
}

// Everything one ParsePanelAttibute call gives back: its return value and both output arguments.
struct Read {
  bool ok;
  PanelAttibute id;
  QJsonValue value;
};

Read read(const char* xml) {
  const auto doc = parse(xml);
  // The id -99 and the Null value are presets that no test input contains, so a test can tell an
  // output that was stored from one left untouched.
  Read r{false, -99, QJsonValue(QJsonValue::Null)};
  r.ok = ParsePanelAttibute(doc->RootElement(), r.id, r.value);
  return r;
}

// Fixture for the tests that write XML. The stock 600000 of market 1 has to be registered, because
// key 6001 is checked against the known stocks when written.
class PanelXml : public contexttest::ContextFixture {
 protected:
  void SetUp() override {
    makeContext();
    quotes->add(1, "600000", "浦发银行");
  }
  std::string write(PanelAttibute id, const QJsonValue& value) {
    TiXmlElement e("attr");
    // A failed build does not stop the test, so the caller's comparison still shows what was
    // written.
    EXPECT_TRUE(BuildPanelAttibute(*context, &e, id, value));
    return print(e);
  }
};

}  // namespace

TEST(PanelJson, AttributeListsAndFonts) {
  EXPECT_EQ(BuildPanelAttibute(6001, QJsonObject{{"setcode", 1}, {"code", "600000"}}),
            json(R"({"key": 6001, "value": {"setcode": 1, "code": "600000"}})").toObject());

  // QHash has no fixed order, so the array is checked by its size and by parsing it back, not
  // element by element.
  QHash<PanelAttibute, QJsonValue> attributes{{3000, true}, {5001, "名称"}};
  const QJsonArray array = BuildPanelAttibutes(attributes);
  ASSERT_EQ(array.size(), 2);
  EXPECT_EQ(ParsePanelAttibutes(array), attributes);

  const auto parsed = ParsePanelAttibutes(
      json(R"([{"key": 4001, "value": 1}, {"key": 4001, "value": 2}, {"value": "no key"},
               {"key": 1.5, "value": "half"}, "not an object", {"key": 4002}])")
          .toArray());
  EXPECT_EQ(parsed.value(4001), QJsonValue(2)) << "the later element wins";
  // A missing key would yield a default QJsonValue, which is Null. Undefined therefore proves that
  // an entry with key 0 is stored: it comes from "not an object", which has neither key nor value
  // and replaces what earlier elements left there.
  EXPECT_EQ(parsed.value(0), QJsonValue(QJsonValue::Undefined)) << "the last element without a key";
  EXPECT_TRUE(parsed.contains(4002));
  EXPECT_TRUE(parsed.value(4002).isUndefined());
  // The three keys are 0, 4001 and 4002; the key 1.5 adds none of its own.
  EXPECT_EQ(parsed.size(), 3);

  QFont oblique("Noto Sans CJK SC", 12, QFont::Bold);
  // The JSON form has one italic flag, and QFont::italic() is true for an oblique font too.
  // Oblique is therefore written as true and cannot be told from italic afterwards, which is why
  // italic() is compared below and not the style.
  oblique.setStyle(QFont::StyleOblique);
  const QJsonObject f = BuildFont(oblique);
  EXPECT_EQ(f, (QJsonObject{{"family", "Noto Sans CJK SC"},
                            {"size", 12},
                            {"weight", int(QFont::Bold)},
                            {"italic", true}}));
  const QFont back = ParseFont(f);
  EXPECT_EQ(back.family(), oblique.family());
  EXPECT_EQ(back.pointSize(), 12);
  EXPECT_EQ(back.weight(), int(QFont::Bold));
  EXPECT_TRUE(back.italic());
  EXPECT_FALSE(BuildFont(QFont("Mono", 9)).value("italic").toBool());
}

TEST_F(PanelXml, EachRangeReadsItsValue) {
  // The key's range decides which attributes are read. Numbers may carry a C prefix: 0x123456
  // gives 1193046 and 010 is octal 8. A flag is false for "FALSE" and for empty text, yet true for
  // "no". Setcode 257 keeps its low eight bits, 257 - 256 = 1. In a stock list, entries without a
  // setcode, with an empty code or with another element name are dropped, so a list may end up as
  // [] and still succeed.
  const struct {
    const char* xml;
    PanelAttibute id;
    // JSON text for json(), so a string needs its own inner quotes.
    const char* value;
  } cases[] = {
      {R"(<attr key="1000" color="0x123456"/>)", 1000, "1193046"},
      {R"(<attr key="1001" color="010"/>)", 1001, "8"},
      {R"(<attr key="2000" family="Noto Sans CJK SC" pt="12" weight="75" italic="true"/>)", 2000,
       R"({"family": "Noto Sans CJK SC", "size": 12, "weight": 75, "italic": true})"},
      {R"(<attr key="2000" family="Noto Sans CJK SC" pt="12" weight="75" italic="1"/>)", 2000,
       R"({"family": "Noto Sans CJK SC", "size": 12, "weight": 75, "italic": true})"},
      {R"(<attr key="2001" family="Mono"/>)", 2001,
       R"({"family": "Mono", "size": -1, "weight": -1, "italic": false})"},
      {R"(<attr key="3000" value="FALSE"/>)", 3000, "false"},
      {R"(<attr key="3005" value="FALSE"/>)", 3005, "false"},
      {R"(<attr key="3018" value="no"/>)", 3018, "true"},
      {R"(<attr key="3001" value=""/>)", 3001, "false"},
      {R"(<attr key="4035" value="-7"/>)", 4035, "-7"},
      {R"(<attr key="4012" value="0x10"/>)", 4012, "16"},
      {R"(<attr key="5000" value="文字"/>)", 5000, "\"文字\""},
      {R"(<attr key="5008" value="文字"/>)", 5008, "\"文字\""},
      {R"(<attr key="6001" setcode="257" code="600000"/>)", 6001,
       R"({"setcode": 1, "code": "600000"})"},
      {R"(<attr key="6003"><stock setcode="1" code="600000"/><stock code="2"/>)"
       R"(<stock setcode="0" code=""/><x setcode="0" code="3"/></attr>)",
       6003, R"([{"setcode": 1, "code": "600000"}])"},
      {R"(<attr key="6003"><stock setcode="1" code="600000"/><stock code="1"/>)"
       R"(<stock setcode="1" code=""/><other setcode="0" code="2"/></attr>)",
       6003, R"([{"setcode": 1, "code": "600000"}])"},
      {R"(<attr key="6004"><stock setcode="0" code="000001"/></attr>)", 6004,
       R"([{"setcode": 0, "code": "000001"}])"},
      {R"(<attr key="6003"><stock code="1"/></attr>)", 6003, "[]"},
      {R"(<attr key="6005" code="MACD" nset="0" region="1"/>)", 6005,
       R"({"set": 0, "code": "MACD", "region": 1})"},
      {R"(<attr key="6002" value="x"/>)", 6002, "null"},
      {R"(<attr key="6006"/>)", 6006, "null"},
      {R"(<attr key="6018"/>)", 6018, "null"},
      {R"(<attr key="7000" value="1"/>)", 7000, "null"},
  };
  for (const auto& c : cases) {
    const Read r = read(c.xml);
    // Keys 6002, 6006, 6018 and 7000 succeed as well but yield Null, so success alone does not
    // mean that a value was found.
    EXPECT_TRUE(r.ok) << c.xml;
    EXPECT_EQ(r.id, c.id) << c.xml;
    EXPECT_EQ(r.value, json(c.value)) << c.xml;
  }
  // A code filling the whole field is cut to it.
  const Read longCode =
      read(R"(<attr key="6001" setcode="0" code="0123456789012345678901234567890123456789"/>)");
  // The input has 40 digits, of which the first 32 remain.
  EXPECT_EQ(longCode.value.toObject().value("code").toString(), "01234567890123456789012345678901");
}

TEST_F(PanelXml, MissingAttributesFail) {
  // A single stock under 6001 is stricter than a list entry: an empty code or a missing setcode
  // fails the whole attribute, where a 6003 list just skips the entry. Key 6005 likewise needs a
  // code that is not empty and a region.
  for (const char* xml :
       {R"(<attr key="1000"/>)", R"(<attr key="2000" pt="9"/>)", R"(<attr key="3000"/>)",
        R"(<attr key="4000"/>)", R"(<attr key="5000"/>)",
        R"(<attr key="6001" setcode="1" code=""/>)", R"(<attr key="6001" code="600000"/>)",
        R"(<attr key="6005" code="MACD" nset="0"/>)",
        R"(<attr key="6005" code="" nset="0" region="1"/>)"}) {
    const Read r = read(xml);
    EXPECT_FALSE(r.ok) << xml;
    EXPECT_NE(r.id, -99) << "the id is stored once read: " << xml;
    EXPECT_TRUE(r.value.isNull()) << xml;
  }
  const Read noKey = read(R"(<attr value="1"/>)");
  EXPECT_FALSE(noKey.ok);
  EXPECT_EQ(noKey.id, -99) << "the id is untouched";
}

TEST_F(PanelXml, WritingEachRange) {
  // Colours are written in decimal, though the reader takes hexadecimal too: 0x123456 becomes
  // 1193046.
  EXPECT_EQ(write(1000, 0x123456), R"(<attr key="1000" color="1193046" />)");
  // A value that is not a number is written as 0 and still counts as success.
  EXPECT_EQ(write(1001, "red"), R"(<attr key="1001" color="0" />)");
  EXPECT_EQ(write(2000, json(R"({"family": "宋体", "size": 9, "weight": 50, "italic": true})")),
            R"(<attr key="2000" family="宋体" pt="9" weight="50" italic="true" />)");
  // Fields missing from the JSON are written as 0, whereas the reader reports a missing pt or
  // weight as -1.
  EXPECT_EQ(write(2001, QJsonObject()),
            R"(<attr key="2001" family="" pt="0" weight="0" italic="false" />)");
  EXPECT_EQ(write(3005, true), R"(<attr key="3005" value="true" />)");
  EXPECT_EQ(write(4001, 42), R"(<attr key="4001" value="42" />)");
  EXPECT_EQ(write(5002, "名"), R"(<attr key="5002" value="名" />)");
  EXPECT_EQ(write(6001, json(R"({"setcode": 1, "code": "600000"})")),
            R"(<attr key="6001" setcode="1" code="600000" />)");
  EXPECT_EQ(write(6001, json(R"({"setcode": 1, "code": "999999"})")),
            R"(<attr key="6001" setcode="-1" code="" />)")
      << "an unknown stock is written as the invalid stock";
  // Unlike the single stock of 6001, list entries are not looked up: 999999 stays as it is, and an
  // entry without a setcode gets 0.
  EXPECT_EQ(
      write(6004, json(R"([{"setcode": 0, "code": "999999"}, {"code": "x"}])")),
      R"(<attr key="6004"><stock setcode="0" code="999999" />)"
      R"(<stock setcode="0" code="x" /></attr>)")
      << "lists are written as given";
  // The field called "set" in JSON is the attribute nset in XML.
  EXPECT_EQ(write(6005, json(R"({"set": 2, "code": "KDJ", "region": 3})")),
            R"(<attr key="6005" nset="2" code="KDJ" region="3" />)");
  // For these keys the value is dropped and just the key is written, yet the call succeeds.
  for (PanelAttibute id : {6002, 6006, 6015, 7000})
    EXPECT_EQ(write(id, "anything"), "<attr key=\"" + std::to_string(id) + "\" />");
}

TEST_F(PanelXml, WrittenAttributesReadBack) {
  // Paired by index with ids below. The stock for 6001 must be the registered one, since an
  // unknown stock is written with an empty code, which the reader refuses. The string holds an
  // ampersand and angle brackets to exercise escaping.
  const QJsonValue values[] = {
      QJsonValue(0xABCDEF),
      json(R"({"family": "Mono", "size": 11, "weight": 63, "italic": false})"),
      QJsonValue(false),
      QJsonValue(-3),
      QJsonValue("文 & <x>"),
      json(R"({"setcode": 1, "code": "600000"})"),
      json(R"([{"setcode": 1, "code": "600000"}, {"setcode": 0, "code": "000001"}])"),
      json(R"({"set": 1, "code": "MA", "region": 0})")};
  const PanelAttibute ids[] = {1000, 2001, 3010, 4020, 5008, 6001, 6003, 6005};
  // Eight is the length of both arrays; a pair added to them needs this bound raised.
  for (int i = 0; i < 8; ++i) {
    const std::string xml = write(ids[i], values[i]);
    const Read r = read(xml.c_str());
    EXPECT_TRUE(r.ok) << xml;
    EXPECT_EQ(r.id, ids[i]);
    EXPECT_EQ(r.value, values[i]) << xml;
  }
}

TEST(VariantXml, EachTypeRoundTrips) {
  // The numbers sit where a wrong conversion shows: 4000000000 exceeds a signed 32-bit int,
  // -9007199254740993 is one past what a double holds exactly, and 18446744073709551615 is the
  // largest 64-bit unsigned value.
  const QVariant values[] = {QVariant(true),
                             QVariant(-42),
                             QVariant(4000000000u),
                             QVariant(qint64(-9007199254740993LL)),
                             QVariant(quint64(18446744073709551615ULL)),
                             QVariant(2.5),
                             QVariant(QChar(0x4E2D)),
                             QVariant(QString::fromUtf8("文字 & \"引号\"")),
                             QVariant(QByteArray("raw bytes")),
                             QVariant(QUrl("https://example.com/a?b=1"))};
  for (const QVariant& v : values) {
    TiXmlElement e("var");
    ASSERT_TRUE(BuildVariantAttribute(&e, "名", v)) << v.typeName();
    // The type attribute is the decimal Qt meta-type id, so the stored text depends on Qt's
    // numbering, such as 2 for int and 17 for QUrl.
    EXPECT_EQ(QByteArray(e.Attribute("type")).toInt(), v.userType());
    const std::string xml = print(e);
    EXPECT_EQ(xml.find("<var value="), 0u) << "value, name, type in that order: " << xml;
    const auto doc = parse(xml.c_str());
    QString name;
    QVariant back;
    ASSERT_TRUE(ParseVariantAttribute(doc->RootElement(), name, back)) << xml;
    EXPECT_EQ(name, QString::fromUtf8("名"));
    // QVariant's equality converts between numeric types, so an int 2 equals a double 2.0; the
    // type needs its own check.
    EXPECT_EQ(back.userType(), v.userType()) << xml;
    EXPECT_EQ(back, v) << xml;
  }
}

TEST(VariantXml, TextFormsAndRefusals) {
  TiXmlElement tiny("var");
  ASSERT_TRUE(BuildVariantAttribute(&tiny, "t", QVariant(-0.0000004)));
  // Doubles are written with six decimals, so a magnitude below 0.0000005 loses its digits and
  // keeps only its sign. It reads back as negative zero, which compares equal to 0.0.
  EXPECT_STREQ(tiny.Attribute("value"), "-0.000000");
  QString name;
  QVariant back;
  ASSERT_TRUE(ParseVariantAttribute(&tiny, name, back));
  EXPECT_EQ(back.toDouble(), 0.0);

  TiXmlElement list("var");
  EXPECT_FALSE(BuildVariantAttribute(&list, "l", QVariantList{1, 2}));
  EXPECT_EQ(list.FirstAttribute(), nullptr) << "nothing written";

  // Stays "keep" through all three refusals below: an unsupported type, a missing value and a
  // missing name.
  QVariant untouched("keep");
  name.clear();
  const auto typed = parse(R"(<var value="1" name="n" type="9"/>)");
  EXPECT_FALSE(ParseVariantAttribute(typed->RootElement(), name, untouched));
  EXPECT_EQ(name, "n") << "the name is read first";
  EXPECT_EQ(untouched, QVariant("keep"));
  const auto noValue = parse(R"(<var name="n" type="2"/>)");
  EXPECT_FALSE(ParseVariantAttribute(noValue->RootElement(), name, untouched));
  const auto noName = parse(R"(<var value="1" type="2"/>)");
  EXPECT_FALSE(ParseVariantAttribute(noName->RootElement(), name, untouched));
  EXPECT_EQ(untouched, QVariant("keep"));

  // Integers take the same 0x prefix as panel attributes do.
  const auto hex = parse(R"(<var value="0x10" name="h" type="2"/>)");
  ASSERT_TRUE(ParseVariantAttribute(hex->RootElement(), name, back));
  EXPECT_EQ(back, QVariant(16));
  const auto url = parse(R"(<var value="example.com/x" name="u" type="17"/>)");
  ASSERT_TRUE(ParseVariantAttribute(url->RootElement(), name, back));
  EXPECT_EQ(back.toUrl(), QUrl("http://example.com/x")) << "read as user input";
}
