// Panel attributes read from layout "attr" elements (the quote library's
// reader, which the layout builder uses).
#include "quote/services/context/panel_xml.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/views/layout_xml.h"
#include "app/views/tests/layout_fixture.h"

using orvex::views::tests::parseXml;

namespace {

struct Result {
  bool ok;
  int key;
  QJsonValue value;
};

Result read(const char* xml) {
  auto doc = parseXml(xml);
  Result r{false, -99, QJsonValue(QJsonValue::Null)};
  r.ok = Orvex::ParsePanelAttibute(doc->RootElement(), r.key, r.value);
  return r;
}

QJsonValue json(const char* text) {
  return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

}  // namespace

TEST(PanelAttributeXml, EachKeyRangeReadsItsValue) {
  const struct {
    const char* xml;
    int key;
    const char* value;
  } cases[] = {
      {R"(<attr key="1000" color="0x123456"/>)", 1000, "1193046"},
      {R"(<attr key="1001" color="010"/>)", 1001, "8"},
      {R"(<attr key="2000" family="Noto Sans CJK SC" pt="12" weight="75" italic="1"/>)", 2000,
       R"({"family": "Noto Sans CJK SC", "size": 12, "weight": 75, "italic": true})"},
      {R"(<attr key="2001" family="Mono"/>)", 2001,
       R"({"family": "Mono", "size": -1, "weight": -1, "italic": false})"},
      {R"(<attr key="3005" value="FALSE"/>)", 3005, "false"},
      {R"(<attr key="3018" value="no"/>)", 3018, "true"},
      {R"(<attr key="4012" value="0x10"/>)", 4012, "16"},
      {R"(<attr key="5008" value="文字"/>)", 5008, "\"文字\""},
      {R"(<attr key="6001" setcode="257" code="600000"/>)", 6001, R"({"setcode": 1, "code": "600000"})"},
      {R"(<attr key="6003"><stock setcode="1" code="600000"/><stock code="1"/><stock setcode="1" code=""/><other setcode="0" code="2"/></attr>)",
       6003, R"([{"setcode": 1, "code": "600000"}])"},
      {R"(<attr key="6004"><stock setcode="0" code="000001"/></attr>)", 6004,
       R"([{"setcode": 0, "code": "000001"}])"},
      {R"(<attr key="6003"><stock code="1"/></attr>)", 6003, "[]"},
      {R"(<attr key="6005" code="MACD" nset="0" region="1"/>)", 6005,
       R"({"set": 0, "code": "MACD", "region": 1})"},
      {R"(<attr key="6002" value="x"/>)", 6002, "null"},
      {R"(<attr key="6006"/>)", 6006, "null"},
      {R"(<attr key="7000" value="1"/>)", 7000, "null"},
  };
  for (const auto& c : cases) {
    const Result r = read(c.xml);
    EXPECT_TRUE(r.ok) << c.xml;
    EXPECT_EQ(r.key, c.key) << c.xml;
    EXPECT_EQ(r.value, json(c.value)) << c.xml;
  }
}

TEST(PanelAttributeXml, MissingRequiredAttributesFail) {
  const char* cases[] = {
      R"(<attr key="1000"/>)",
      R"(<attr key="2000" pt="9"/>)",
      R"(<attr key="3000"/>)",
      R"(<attr key="4000"/>)",
      R"(<attr key="5000"/>)",
      R"(<attr key="6001" setcode="1" code=""/>)",
      R"(<attr key="6001" code="600000"/>)",
      R"(<attr key="6005" code="MACD" nset="0"/>)",
      R"(<attr key="6005" code="" nset="0" region="1"/>)",
  };
  for (const char* xml : cases) {
    const Result r = read(xml);
    EXPECT_FALSE(r.ok) << xml;
    EXPECT_NE(r.key, -99) << "the key is stored once read: " << xml;
  }
  const Result noKey = read(R"(<attr value="1"/>)");
  EXPECT_FALSE(noKey.ok);
  EXPECT_EQ(noKey.key, -99) << "the key is untouched";
}

TEST(LayoutXmlValues, IntegersAndBooleans) {
  using orvex::views::parseBool;
  using orvex::views::parseInt;
  EXPECT_EQ(parseInt("0x1F"), 31);
  EXPECT_EQ(parseInt("017"), 15);
  EXPECT_EQ(parseInt("-12abc"), -12);
  EXPECT_EQ(parseInt("abc"), 0);
  EXPECT_EQ(parseInt("99999999999"), INT_MAX);
  EXPECT_EQ(parseInt(nullptr), 0);
  for (const char* f : {"", "0", "false", "FaLsE"}) EXPECT_FALSE(parseBool(f)) << f;
  for (const char* t : {"1", "true", "no", "00", " false"}) EXPECT_TRUE(parseBool(t)) << t;
}
