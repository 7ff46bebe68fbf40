// Attribute dispatch: which overload each id reaches with which converted
// value, and the JSON readers behind it (stocks looked up in the code list,
// list entries, formulas, similar-K records, interval statistics, fonts).
#include "quote/facade/host/panel_attribute.h"

#include <QJsonArray>
#include <QJsonObject>

#include "common/platform/credential_store.h"
#include "quote/facade/host/tests/host_fixture.h"
#include "quote/services/context/panel_json.h"
#include "testing/fake_self_face.h"

using namespace Orvex;

namespace {

QJsonObject stock(int setcode, const char* code) { return {{"setcode", setcode}, {"code", code}}; }

// Keeps typed copies of the record values it receives.
class CapturePanel : public CBasePanel {
  Q_OBJECT
 public:
  using CBasePanel::CBasePanel;
  bool create() override { return true; }
  void paintEvent(QPainter&) override {}
  using CBasePanel::setPanelAttributeValue;
  // Overriding some overloads would hide the base's others from name lookup, which is why the
  // using declaration above is needed. It has to stay when overloads are added here.
  void setPanelAttributeValue(PanelAttibute id, const tagCodeWithMultiNames& v) override {
    ids << id;
    stock = v;
  }
  void setPanelAttributeValue(PanelAttibute id, const QVector<tagCodeWithMultiNames>& v) override {
    ids << id;
    stocks = v;
  }
  void setPanelAttributeValue(PanelAttibute id, const QVector<StrategyPool_listnKey>& v) override {
    ids << id;
    pool = v;
  }
  void setPanelAttributeValue(PanelAttibute id, const QVector<CXQNtagExnKey>& v) override {
    ids << id;
    cxqn = v;
  }
  void setPanelAttributeValue(PanelAttibute id, const QVector<JHJJtagExnKey>& v) override {
    ids << id;
    jhjj = v;
  }
  void setPanelAttributeValue(PanelAttibute id, const QVector<ZTZYtagExnKey>& v) override {
    ids << id;
    ztzy = v;
  }
  // The record comes by pointer, so it is copied during the call. The tests can then read it
  // without depending on how long the sender keeps it.
  void setPanelAttributeValue(PanelAttibute id, SKMatchData* v) override {
    ids << id;
    match = *v;
  }
  void setPanelAttributeValue(PanelAttibute id, SKForeData* v) override {
    ids << id;
    forecast = *v;
  }
  void setPanelAttributeValue(PanelAttibute id, const TJInfo* v) override {
    ids << id;
    statistics = *v;
  }

  // One entry per captured call, in order of arrival and across the overloads above, so a test can
  // also notice a delivery that was repeated or went to the wrong id.
  QVector<int> ids;
  // Starts zeroed, so a check for -1 or a real key cannot pass on leftover memory.
  tagCodeWithMultiNames stock{};
  QVector<tagCodeWithMultiNames> stocks;
  QVector<StrategyPool_listnKey> pool;
  QVector<CXQNtagExnKey> cxqn;
  QVector<JHJJtagExnKey> jhjj;
  QVector<ZTZYtagExnKey> ztzy;
  SKMatchData match{};
  SKForeData forecast{};
  TJInfo statistics;
};

class AttributeDispatch : public hosttest::HostFixture {
 protected:
  void SetUp() override {
    // Must run first: it prepares the context that the host is constructed with.
    HostFixture::SetUp();
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    // Built directly instead of through createPanel, so no group, attribute or create call
    // precedes what a test sends.
    capture = new CapturePanel(host.get());
  }
  // Goes to the dispatcher without passing the host's setter, so nothing is stored and only the
  // conversion is under test.
  void send(PanelAttibute id, const QJsonValue& value) {
    _setPanelAttribute(*context, capture, id, value);
  }

  std::unique_ptr<COrvexWidget> host;
  CapturePanel* capture = nullptr;  // owned by the host
};

}  // namespace

// Every id range against the stand-in, which records the overload's kind
// and the converted value; an invalid expectation means "not delivered".
TEST_F(AttributeDispatch, EachIdReachesTheOverloadOfItsKind) {
  struct Case {
    PanelAttibute id;
    QJsonValue value;
    // Null when the id must reach no overload. The loop decides by this field and does not look at
    // expected in that case.
    const char* kind;
    QVariant expected;
  };
  const QJsonObject font{{"family", "Noto Sans CJK SC"}, {"size", 14}, {"weight", 75},
                         {"italic", true}};
  // The rows sit on the edges of the ranges: 3018 is a bool and 3019 nothing, 4000 to 4035 are
  // integers with 3999 and 4036 outside, 5008 is a string and 5009 nothing. Wrong types are still
  // delivered, as defaults: "yes" gives false, "7" and 2.5 give 0, text as a colour gives black.
  // In a list each element keeps its place, so the 5 between two stocks becomes the invalid stock
  // "-1:".
  const Case cases[] = {
      {1000, 0x123456, "colour", QColor(0x12, 0x34, 0x56)},
      {1001, double(0xFF123456u), "colour", QColor(0x12, 0x34, 0x56)},
      {1000, "red", "colour", QColor(Qt::black)},
      {1000, -5, "colour", QColor(Qt::black)},
      {2000, font, "font", QFont("Noto Sans CJK SC", 14, 75, true)},
      {2001, QJsonObject(), "font", QFont(QString(), 0, 0, false)},
      {3000, true, "bool", true},
      {3018, "yes", "bool", false},
      {3019, true, nullptr, QVariant()},
      {4000, 7, "int", 7},
      {4035, "7", "int", 0},
      {4004, 2.5, "int", 0},
      {3999, 7, nullptr, QVariant()},
      {4036, 7, nullptr, QVariant()},
      {5000, "标题", "string", QString("标题")},
      {5008, 5, "string", QString()},
      {5009, "x", nullptr, QVariant()},
      {6001, stock(1, "600000"), "stock", QString("1:600000")},
      {6001, QJsonObject{{"code", "600000"}}, "stock", QString("-1:")},
      {6001, QJsonObject{{"setcode", "1"}, {"code", "600000"}}, "stock", QString("-1:")},
      {6001, stock(1, "999999"), "stock", QString("-1:")},
      {6002, stock(0, "000001"), "stock", QString("0:000001")},
      {6003, QJsonArray{stock(1, "600000"), 5, stock(0, "000001")}, "stocks",
       QString("1:600000,-1:,0:000001")},
      {6004, QJsonArray(), "stocks", QString()},
      {6013, QJsonArray{stock(1, "600519")}, "stocks", QString("1:600519")},
      {6009, QJsonArray{stock(1, "600000")}, "cxqn", QString("1:600000")},
      {6010, QJsonArray{stock(1, "600000")}, "jhjj", QString("1:600000")},
      {6011, QJsonArray{stock(0, "000001")}, "jhjj", QString("0:000001")},
      {6012, QJsonArray{stock(1, "600000")}, "ztzy", QString("1:600000")},
      {6014, QJsonArray{stock(1, "600000")}, "pool", QString("1:600000")},
      {6007, QJsonObject{{"code", stock(1, "600000")}}, "skmatch", QString("1:600000,-1:")},
      {6008, QJsonArray{QJsonArray{1.5}}, "skfore", QString("1.5")},
      {6015, QJsonObject{{"name", "阶段"}}, "tjinfo", QString("阶段:0")},
      {6005, QJsonObject{{"set", 0}, {"code", "MACD"}}, nullptr, QVariant()},  // no catalogue
      {6016, QJsonArray{stock(1, "600000")}, nullptr, QVariant()},
      {0, 1, nullptr, QVariant()},
  };
  ASSERT_TRUE(host->createPanel(1, 0, nullptr));
  auto* panel = standIn(*host);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Deliveries pile up over the whole table, so each row is judged by the growth since this
    // point.
    const int before = panel->deliveries().size();
    _setPanelAttribute(*context, panel, c.id, c.value);
    if (!c.kind) {
      EXPECT_EQ(panel->deliveries().size(), before);
      continue;
    }
    ASSERT_EQ(panel->deliveries().size(), before + 1);
    const auto& d = panel->deliveries().last();
    EXPECT_EQ(d.id, c.id);
    EXPECT_EQ(d.kind, QString(c.kind));
    EXPECT_EQ(d.value, c.expected) << qPrintable(d.value.toString());
  }
}

TEST_F(AttributeDispatch, AStockIsTheCodeListsRecord) {
  QJsonObject sent = stock(1, "600000");
  // The name and key sent along are deliberately wrong. Only market and code are used for the
  // lookup, and the other fields come from the code list's own record.
  sent.insert("name", "not this");
  sent.insert("nkey", 42);
  send(6001, sent);
  // The unary plus passes a copy of the field, because the EXPECT macros take their arguments by
  // reference. It also turns small integer types into int, so failures print as numbers.
  EXPECT_EQ(+capture->stock.nkey, pufa.nkey);
  EXPECT_STREQ(capture->stock.name, "浦发银行");
  EXPECT_EQ(capture->ids, QVector<int>({6001}));

  // An empty code finds nothing, and the panel is told so with an invalid record: market -1 and
  // key 0. The stock from the previous send does not linger.
  send(6001, stock(1, ""));
  EXPECT_EQ(+capture->stock.setcode, -1);
  EXPECT_EQ(+capture->stock.nkey, 0);
}

TEST_F(AttributeDispatch, ListEntriesCarryTheirOwnFields) {
  send(6009, QJsonArray{QJsonObject{{"setcode", 1}, {"code", "600000"}, {"days", 3}, {"fex", 1.25}},
                        "not an object"});
  // The text element is not skipped: it becomes an invalid entry with zeroed fields, so positions
  // in the list still match the JSON.
  ASSERT_EQ(capture->cxqn.size(), 2);
  EXPECT_EQ(+capture->cxqn[0].nkey, pufa.nkey);
  EXPECT_EQ(+capture->cxqn[0].days, 3);
  EXPECT_EQ(+capture->cxqn[0].fex, 1.25);
  EXPECT_EQ(+capture->cxqn[1].setcode, -1);
  EXPECT_EQ(+capture->cxqn[1].days, 0);

  // 2^53 + 1 survives as text; a number is not read.
  send(6011, QJsonArray{QJsonObject{{"setcode", 0}, {"code", "000001"},
                                    {"selecttime", "9007199254740993"}, {"fState", 2}},
                        QJsonObject{{"setcode", 0}, {"code", "000001"}, {"selecttime", 20240102}},
                        QJsonObject{{"selecttime", "12x"}}});
  ASSERT_EQ(capture->jhjj.size(), 3);
  // A JSON number is held as a double, which cannot represent 2^53 + 1 and would yield
  // 9007199254740992. Hence times are passed as text.
  EXPECT_EQ(+capture->jhjj[0].selecttime, 9007199254740993LL);
  EXPECT_EQ(+capture->jhjj[0].fState, 2.0);
  EXPECT_EQ(+capture->jhjj[1].selecttime, 0);
  // The text must be a number as a whole: "12x" gives 0, not 12.
  EXPECT_EQ(+capture->jhjj[2].selecttime, 0);

  send(6012, QJsonArray{QJsonObject{{"setcode", 1}, {"code", "600519"}, {"selecttime", "7"},
                                    {"selectprice", 1700.5}, {"selectzaf", 0.01},
                                    {"fivezaf", 0.1}}});
  ASSERT_EQ(capture->ztzy.size(), 1);
  EXPECT_EQ(+capture->ztzy[0].nkey, moutai.nkey);
  EXPECT_EQ(+capture->ztzy[0].selectprice, 1700.5);
  EXPECT_EQ(+capture->ztzy[0].fivezaf, 0.1);

  send(6014, QJsonArray{QJsonObject{{"setcode", 1}, {"code", "600000"}, {"selecttime", "-3"},
                                    {"selectprice", 9.5}, {"fivedayszaf", -0.02}}});
  ASSERT_EQ(capture->pool.size(), 1);
  // Times are signed, so the minus sign has to survive the conversion.
  EXPECT_EQ(+capture->pool[0].selecttime, -3);
  // selectzaf was not sent for this entry and reads as zero, without disturbing the fields next to
  // it.
  EXPECT_EQ(+capture->pool[0].selectzaf, 0.0);
  EXPECT_EQ(+capture->pool[0].fivedayszaf, -0.02);
  // One id per send: a list arrives in a single call, however many entries it has.
  EXPECT_EQ(capture->ids, QVector<int>({6009, 6011, 6012, 6014}));
}

TEST_F(AttributeDispatch, SimilarKRecords) {
  // The three date pairs differ from one another, for example 20230101 against 20230102 for the
  // two start dates, so a field filled from the wrong key would show.
  send(6007, QJsonObject{{"code", stock(1, "600000")}, {"match_code", stock(0, "000001")},
                         {"match_start", 20230101}, {"match_end", 20230301}, {"match", 0.93},
                         {"start", 20240101}, {"end", 20240301}, {"origin_start", 20230102},
                         {"origin_end", 20230401}, {"rate", 0.5}, {"zaf", 0.07}});
  EXPECT_STREQ(capture->match.code.code, "600000");
  EXPECT_STREQ(capture->match.match_code.code, "000001");
  EXPECT_EQ(+capture->match.match_end, 20230301);
  EXPECT_EQ(+capture->match.match, 0.93);
  EXPECT_EQ(+capture->match.origin_end, 20230401);
  EXPECT_EQ(+capture->match.zaf, 0.07);

  // Four rows of 20 fill 3 x 15; a short row leaves zeros.
  QJsonArray rows;
  // Each value encodes its position as row * 100 + column, so 109 can only be row 1, column 9. Row
  // 1 stops there, having just 10 entries. Row 3 and columns 15 to 19 have no place in the array
  // and must be dropped, not written past its end.
  for (int r = 0; r < 4; ++r) {
    QJsonArray row;
    for (int c = 0; c < (r == 1 ? 10 : 20); ++c)
      row.append(r * 100 + c);
    rows.append(row);
  }
  send(6008, rows);
  EXPECT_EQ(+capture->forecast.data[0][14], 14.0);
  EXPECT_EQ(+capture->forecast.data[1][9], 109.0);
  EXPECT_EQ(+capture->forecast.data[1][10], 0.0);
  EXPECT_EQ(+capture->forecast.data[2][0], 200.0);
}

TEST_F(AttributeDispatch, IntervalStatistics) {
  const QJsonObject first{{"name", "浦发"}, {"close", 10.5}, {"zf", "+1.00 +10%"}, {"sun", 3}};
  const QJsonObject second{{"name", "浦发"}, {"close", 11.0}, {"eq", 2.5}};
  // Carries one readable date and one unreadable one, and three entries for two keys.
  send(6015, QJsonObject{{"name", "区间统计"},
                         {"start", "Mon Jan 6 2020"},
                         {"end", "not a date"},
                         {"tjmap", QJsonArray{QJsonObject{{"key", "123"}, {"value", first}},
                                              QJsonObject{{"key", "-7"}, {"value", first}},
                                              QJsonObject{{"key", "123"}, {"value", second}}}}});
  // Const, so the lookups by key below only read and cannot add an entry that would falsify the
  // map.
  const TJInfo& t = capture->statistics;
  EXPECT_EQ(t.name, QString("区间统计"));
  EXPECT_EQ(t.start, QDate(2020, 1, 6));
  // A date that cannot be read comes out as an invalid QDate, and the rest of the record is still
  // filled in.
  EXPECT_FALSE(t.end.isValid());
  // The keys are texts converted to integers, negative ones included: 123, -7 and 123 again make
  // two stocks.
  ASSERT_EQ(t.stocks.size(), 2);
  EXPECT_EQ(t.stocks[123].close, 11.0) << "the later entry wins";
  EXPECT_TRUE(t.stocks[123].zf.isEmpty()) << "each entry is read whole";
  EXPECT_EQ(t.stocks[123].eq, 0) << "a non-integral number is no integer";
  EXPECT_EQ(t.stocks[-7].sun, 3);
  EXPECT_EQ(t.stocks[-7].zf, QString("+1.00 +10%"));
}

TEST_F(AttributeDispatch, FormulasComeFromTheCatalogue) {
  // Lives on the test's stack and is declared before the context that borrows it, so it is
  // destroyed after that context. For the same reason the hook for deleting a face does nothing.
  orvex::testing::FakeSelfFace face;
  face.add(0, "MACD");
  COrvexGlobal::Parts parts;
  parts.quotes = std::make_unique<orvex::testing::FakeQuoteLink>();
  parts.credentials = orvex::platform::createMemoryCredentialStore();
  parts.hooks.newSelfFace = [&face](const char*) -> ISelfFace* { return &face; };
  parts.hooks.delSelfFace = [](ISelfFace*) {};
  parts.hooks.registerDataIO = {};
  // A second context is needed because the fixture's own has no catalogue, as the formula row in
  // the table test relies on.
  COrvexGlobal withCatalogue(std::move(parts));
  // The hooks are consulted here. Until this has succeeded there is no catalogue to look formulas
  // up in.
  ASSERT_TRUE(withCatalogue.InitializeCalcInterface());
  ASSERT_EQ(withCatalogue.SelfFace(), &face);

  // The host still uses the fixture's context and only supplies a panel. The catalogue comes from
  // the context passed to the dispatcher.
  ASSERT_TRUE(host->createPanel(8, 0, nullptr));
  CStandInPanel* panel = standIn(*host);
  // Written in lower case on purpose: the lookup ignores case, and the formula delivered is the
  // catalogue's "MACD".
  const QJsonObject known{{"set", 0}, {"code", "macd"}, {"region", 1}};
  _setPanelAttribute(withCatalogue, panel, 6005, known);
  ASSERT_EQ(panel->deliveries().size(), 1);
  EXPECT_EQ(panel->deliveries()[0].id, 6005);
  EXPECT_EQ(panel->deliveries()[0].value.toString(), QString("MACD"));
  // Not in the catalogue, or another set: nothing arrives.
  _setPanelAttribute(withCatalogue, panel, 6005, QJsonObject{{"set", 0}, {"code", "KDJ"}});
  _setPanelAttribute(withCatalogue, panel, 6005, QJsonObject{{"set", 1}, {"code", "MACD"}});
  // Still the one from before. Unlike a stock, an unknown formula is not replaced by an invalid
  // record: the panel hears nothing and keeps what it had.
  EXPECT_EQ(panel->deliveries().size(), 1);
}

TEST_F(AttributeDispatch, StockArraysAndTheNarrowReaders) {
  // The null in the middle must yield an invalid stock at index 1, so that the third element stays
  // at index 2.
  const QJsonArray array{stock(1, "600519"), QJsonValue(), stock(0, "000001")};
  const auto stocks = ParseStockArray<tagCodeWithMultiNames>(*context, array);
  ASSERT_EQ(stocks.size(), 3);
  EXPECT_EQ(+stocks[0].nkey, moutai.nkey);
  EXPECT_EQ(+stocks[1].setcode, -1);
  EXPECT_EQ(+stocks[2].nkey, pingan.nkey);
  EXPECT_TRUE(ParseStockArray<tagCodeWithMultiNames>(*context, QJsonArray()).isEmpty());

  // The narrower record types have readers of their own, which fill just the fields the type has.
  tagCode narrow{};
  ParseStock(*context, stock(1, "600000"), narrow);
  EXPECT_EQ(+narrow.setcode, 1);
  EXPECT_STREQ(narrow.code, "600000");
  tagCodeWithNkey keyed{};
  ParseStock(*context, stock(1, "600000"), keyed);
  EXPECT_EQ(+keyed.nkey, pufa.nkey);
  // Reuses the record that still holds 600000: reading an object without a stock has to overwrite
  // the old key and market, not leave them standing.
  ParseStock(*context, QJsonObject(), keyed);
  EXPECT_EQ(+keyed.nkey, 0);
  EXPECT_EQ(+keyed.setcode, -1);
}

TEST_F(AttributeDispatch, FontsFromTheirObject) {
  const QFont f = ParseFont({{"family", "Noto Sans CJK SC"}, {"size", 9}, {"weight", 63}});
  EXPECT_EQ(f.family(), QString("Noto Sans CJK SC"));
  EXPECT_EQ(f.pointSize(), 9);
  EXPECT_EQ(f.weight(), 63);
  // A key that is absent counts as false here.
  EXPECT_FALSE(f.italic());
  // Absent keys give an empty family, size 0 and weight 0, not the application's default font.
  EXPECT_EQ(ParseFont({{"italic", true}}), QFont(QString(), 0, 0, true));
}

#include "panel_attribute_test.moc"
