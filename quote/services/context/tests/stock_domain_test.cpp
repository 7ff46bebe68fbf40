// Stock domains over a small code list, blocks and user blocks.
#include <QSet>

#include "quote/services/context/stock_domain.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/log_capture.h"

using namespace Orvex;
using Stocks = QVector<tagCodeWithMultiNames>;

namespace {

// Checks which stocks the numeric domains select from a small code list, a block document and two
// user blocks. Domains::SetUp loads all three into a context, filter() runs FilterCode on it, and
// names() turns the records into short texts that are compared in order. Output lists start with a
// sentinel record, which separates a domain that selects nothing and empties the list from one
// that leaves the list alone. The expected results follow from this shared data, so a code or
// block added to it can change several tests at once.
const char kBlocks[] = R"(<root>
  <bigblock code="DYBK">
    <block code="880100" setcode="SH"><SH600000/><SZ000001/></block>
    <block code="880101" setcode="SH"><SZ300750/></block>
  </bigblock>
  <bigblock code="HYBK">
    <block code="880200" setcode="SH"><SH600000/></block>
    <block code="880201" setcode="SH"><SZ000001/><SZ300750/></block>
  </bigblock>
  <bigblock code="CONCEPT">
    <block code="880300" setcode="SH"><SH688001/></block>
    <block code="880301" setcode="SH"><SH600000/><SH688001/></block>
  </bigblock>
  <bigblock code="SYSTEM">
    <block code="880400" setcode="SH"><SH600000/></block>
  </bigblock>
</root>)";

// The market is part of the text because 000001 exists in markets 0 and 1. Markets 0 to 2 get
// letters, others their number and a colon, so A001 of market 12 reads 12:A001.
QString name(const tagCodeWithMultiNames& s) {
  static const char* markets[] = {"SZ", "SH", "HK"};
  const QString market =
      s.setcode >= 0 && s.setcode <= 2 ? markets[s.setcode] : QString::number(s.setcode) + ":";
  return market + QString::fromLatin1(s.code);
}

// Order and duplicates are kept, so comparing the result checks both.
QStringList names(const Stocks& stocks) {
  QStringList out;
  for (const tagCodeWithMultiNames& s : stocks)
    out << name(s);
  return out;
}

// A list that a call must leave alone or replace.
Stocks sentinel() {
  tagCodeWithMultiNames s = invalidStockRecord();
  // No stock in the test data has market 99, so this record cannot be mistaken for a selected one.
  s.setcode = 99;
  return {s};
}

tagCode code(int setcode, const char* text) {
  tagCode c;
  // The zero fill also supplies the terminator, since the copy below stops one byte short of the
  // field.
  std::memset(&c, 0, sizeof c);
  c.setcode = int8_t(setcode);
  std::strncpy(c.code, text, sizeof c.code - 1);
  return c;
}

class Domains : public contexttest::ContextFixture {
 protected:
  // Sets up codes first, then the context, then the blocks. The block document has to be saved
  // before loadQuoteConfig() so that the load finds it. A failed assertion here keeps the test
  // body from running.
  void SetUp() override {
    COrvexGlobal& ctx = makeContext();
    for (const char* c :
         {"000001", "030001", "128001", "159915", "200001", "300750", "399001", "399006"})
      quotes->add(0, c);
    for (const char* c : {"000001", "110001", "510050", "600000", "688001", "880100", "880101",
                          "880200", "880201", "880300", "880301", "880400", "900901"})
      quotes->add(1, c);
    quotes->add(2, "00700");
    quotes->add(7, "XBSI01");
    quotes->add(12, "A001");
    quotes->add(12, "B001");
    // User block 9002 lists market 1 before market 0, the reverse of the code list's order, so a
    // test can see whose order is used. Block 10000 names 999999, which is deliberately not among
    // the codes added above.
    quotes->addUserBlock(9002, {GetNKey(1, "600000"), GetNKey(0, "000001")});
    quotes->addUserBlock(10000, {GetNKey(0, "300750"), GetNKey(1, "999999")});
    ASSERT_TRUE(ctx.Initialize(nullptr)) << qPrintable(ctx.errorMsg());
    ASSERT_TRUE(ctx.config().saveRemoteBlock(20240102, kBlocks));
    ASSERT_TRUE(ctx.config().loadQuoteConfig());
  }
  QStringList filter(int domain) {
    // The preset shows whether FilterCode replaced the list or never touched it.
    Stocks out = sentinel();
    FilterCode(*context, domain, out);
    return names(out);
  }
};

}  // namespace

TEST_F(Domains, KindMasks) {
  // Market 0 comes before market 1, and within a market the codes keep the order in which SetUp
  // added them.
  const QStringList aShares = {"SZ000001", "SZ300750", "SH600000", "SH688001"};
  // The block codes 880100 to 880400 count as indices too.
  const QStringList indices = {"SZ399001", "SZ399006", "SH000001", "SH880100", "SH880101",
                               "SH880200", "SH880201", "SH880300", "SH880301", "SH880400"};
  // Some domains are unions with market 0 first: 6 is 2 followed by 0, 7 is 3 followed by 1, and 8
  // is 5 followed by 4. Others repeat a result under a second number, as 1505 does for 0. Domains
  // 41, 9007 and 9008 expect an empty list, meaning that the sentinel is removed.
  const struct {
    int domain;
    QStringList codes;
  } cases[] = {
      {0, {"SH600000", "SH688001"}}, {1505, {"SH600000", "SH688001"}}, {1, {"SH900901"}},
      {2, {"SZ000001", "SZ300750"}}, {1506, {"SZ000001", "SZ300750"}}, {3, {"SZ200001"}},
      {4, {"SH110001"}},             {5, {"SZ128001"}},                {6, aShares},
      {70, aShares},                 {73, aShares},                    {1502, aShares},
      {1503, aShares},               {7, {"SZ200001", "SH900901"}},    {8, {"SZ128001", "SH110001"}},
      {9, {"SZ159915", "SH510050"}}, {11, indices},                    {13, {"SZ300750"}},
      {17, {"SZ030001"}},            {28, {"SZ128001", "SH110001"}},   {39, {"12:A001"}},
      {40, {"12:B001"}},             {41, {}},                         {74, {"SH688001"}},
      {75, {"SZ159915", "SH510050"}}, {9007, {}},                      {9008, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(filter(c.domain), c.codes) << c.domain;
}

TEST_F(Domains, WholeMarketsAndDomainsWithoutSelection) {
  // All 8 codes of market 0 and all 13 of market 1, whatever their kind; markets 2, 7 and 12 stay
  // out.
  EXPECT_EQ(filter(10), QStringList({"SZ000001", "SZ030001", "SZ128001", "SZ159915", "SZ200001",
                                     "SZ300750", "SZ399001", "SZ399006", "SH000001", "SH110001",
                                     "SH510050", "SH600000", "SH688001", "SH880100", "SH880101",
                                     "SH880200", "SH880201", "SH880300", "SH880301", "SH880400",
                                     "SH900901"}));
  EXPECT_EQ(filter(58), QStringList({"HK00700"}));
  EXPECT_EQ(filter(19), QStringList({"7:XBSI01"}));
  EXPECT_EQ(filter(1501), QStringList({"7:XBSI01"}));
  EXPECT_EQ(filter(38), QStringList({"12:A001", "12:B001"}));
  // Domain 20 empties the list, while the numbers in the loop below leave the caller's content in
  // place. Callers that reuse a list depend on that difference.
  EXPECT_EQ(filter(20), QStringList());
  for (int untouched : {12, 14, 15, 16, 18, 25, 27, 29, 45, 53, 57, 99, 4000, 4005, 4010, -1, -300})
    EXPECT_EQ(filter(untouched), names(sentinel())) << untouched;
}

TEST_F(Domains, BlockRecordsAndMembers) {
  // Compared as a set, so the order between block categories is left open; within one category the
  // lists below do fix it.
  const QStringList all = filter(30);
  EXPECT_EQ(QSet<QString>(all.begin(), all.end()),
            QSet<QString>({"SH880100", "SH880101", "SH880200", "SH880201", "SH880300", "SH880301",
                           "SH880400"}));
  EXPECT_EQ(filter(34).size(), 7);
  EXPECT_EQ(filter(1504).size(), 7);
  for (int d : {31, 35, 1507})
    EXPECT_EQ(filter(d), QStringList({"SH880100", "SH880101"})) << d;
  for (int d : {32, 36, 1508})
    EXPECT_EQ(filter(d), QStringList({"SH880200", "SH880201"})) << d;
  for (int d : {33, 37, 1509})
    EXPECT_EQ(filter(d), QStringList({"SH880300", "SH880301"})) << d;
  EXPECT_EQ(filter(9001), QStringList({"SH880400"}));

  // The hundreds choose the category and the rest is a position counted from zero: 201 is the
  // second HYBK block, 880201. Members come in the order of the block document, so SH600000
  // precedes SZ000001 here. Position 102 is past the end and gives an empty list.
  EXPECT_EQ(filter(100), QStringList({"SH600000", "SZ000001"}));
  EXPECT_EQ(filter(101), QStringList({"SZ300750"}));
  EXPECT_EQ(filter(102), QStringList());
  EXPECT_EQ(filter(201), QStringList({"SZ000001", "SZ300750"}));
  EXPECT_EQ(filter(300), QStringList({"SH688001"}));
  EXPECT_EQ(filter(301), QStringList({"SH600000", "SH688001"}));
  // 1301 gives the same members as 301, but 1300 gives none, unlike 300.
  EXPECT_EQ(filter(1301), QStringList({"SH600000", "SH688001"}));
  EXPECT_EQ(filter(1300), QStringList());
  EXPECT_EQ(filter(2300), QStringList());

  Stocks out = sentinel();
  // The return value is the number of stocks selected. The same list is passed on from call to
  // call, so its being empty after the last one shows that a position past the end clears earlier
  // results.
  EXPECT_EQ(FiltDYCode(*context, 1, out), 1);
  EXPECT_EQ(FiltHYCode(*context, 1, out), 2);
  EXPECT_EQ(FiltConceptCode(*context, 5, out), 0);
  EXPECT_TRUE(out.isEmpty());
  out = sentinel();
  EXPECT_EQ(FiltDYCode(*context, -1, out), 0);
  EXPECT_TRUE(out.isEmpty());
}

// A block whose own entry the loaded code list lacks would be a nameless
// row of "板块指数": left out once the list is loaded, and logged once.
TEST_F(Domains, BlockEntriesOutsideTheCodeListAreLeftOut) {
  // Adds block 880999 to the SYSTEM category; SetUp put no such code in the code list.
  QByteArray blocks(kBlocks);
  blocks.replace("<block code=\"880400\" setcode=\"SH\"><SH600000/></block>",
                 "<block code=\"880400\" setcode=\"SH\"><SH600000/></block>"
                 "<block code=\"880999\" setcode=\"SH\"><SH600000/></block>");
  ASSERT_TRUE(context->config().saveRemoteBlock(20240103, blocks.constData()));
  ASSERT_TRUE(context->config().loadQuoteConfig());
  EXPECT_EQ(filter(30).size(), 8) << "before the code list is loaded nothing is known to be missing";
  // From here on the code list counts as loaded, and the size drops from 8 to 7.
  quotes->setInitialized(true);
  orvex::testing::LogCapture log;
  // The second pass shows that the entry stays left out even when nothing more is logged.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(filter(30).size(), 7) << pass;
    EXPECT_FALSE(filter(34).contains("SH880999")) << pass;
    EXPECT_EQ(filter(9001), QStringList({"SH880400"})) << pass;
  }
  // Six filter calls skipped the entry, three in each pass, but it is logged once.
  EXPECT_EQ(log.count("block list: stock"), 1) << "the entry, once";
}

TEST_F(Domains, UserBlocks) {
  // The block's own order is kept, so market 1 comes first here, unlike in the kind domains.
  EXPECT_EQ(filter(9002), QStringList({"SH600000", "SZ000001"}));
  EXPECT_EQ(filter(10000), QStringList({"SZ300750"}));  // a member not in the code list is left out
  // A number without a user block empties the list instead of leaving it alone.
  EXPECT_EQ(filter(9999), QStringList());
  EXPECT_EQ(filter(12345), QStringList());
}

TEST_F(Domains, Selectors) {
  // With kind 0 the index is itself a domain number, so {0, 12} leaves the list untouched just as
  // filter(12) does. For the block kinds it is a position from zero: {2, 1} gives the members of
  // 880201 and {3, 1} those of 880301. A position that is negative or past the end empties the
  // list.
  const struct {
    GpDomain_Struct domain;
    QStringList codes;
  } cases[] = {
      {{0, 13, {}}, {"SZ300750"}},         {{1, 0, {}}, {"SH600000", "SZ000001"}},
      {{2, 1, {}}, {"SZ000001", "SZ300750"}}, {{3, 1, {}}, {"SH600000", "SH688001"}},
      {{4, 0, {}}, {"SH600000", "SZ000001"}}, {{9, 1, {}}, {"SZ300750"}},
      {{4, 2, {}}, {}},                    {{4, -1, {}}, {}},
      {{1, 9, {}}, {}},                    {{0, 12, {}}, names(sentinel())},
  };
  for (const auto& c : cases) {
    Stocks out = sentinel();
    GetDomainGP(*context, c.domain, out);
    EXPECT_EQ(names(out), c.codes) << c.domain.kind << " " << c.domain.index;
  }

  // Results are joined in order without removing duplicates: domain 13 gives SZ300750, then block
  // 880201 gives SZ000001 and SZ300750 again. The last entry selects nothing and must not disturb
  // what is already collected.
  const GpDomain_Struct two[] = {{0, 13, {}}, {2, 1, {}}, {0, 12, {}}};
  Stocks out = sentinel();
  FiltMulGpDomain(*context, two, 3, out);
  EXPECT_EQ(names(out), QStringList({"SZ300750", "SZ000001", "SZ300750"}));
  out = sentinel();
  FiltMulGpDomain(*context, two, 0, out);
  EXPECT_TRUE(out.isEmpty());
  out = sentinel();
  // A null array is accepted even with a count of 2, and clears the list like a count of 0.
  FiltMulGpDomain(*context, nullptr, 2, out);
  EXPECT_TRUE(out.isEmpty());
}

TEST_F(Domains, CoveredSecuritiesOfAnIndex) {
  // Market and code both matter: 000002 counts 3 in market 1 but 0 in market 0. Code 999999 counts
  // like 000001, and 999998 like 000002. The whole code must match, so 0000011 gives 0, as does an
  // ordinary stock such as 600000.
  const struct {
    int market;
    const char* code;
    int count;
  } cases[] = {
      {1, "000001", 4}, {1, "999999", 4}, {1, "000010", 4}, {1, "000002", 3}, {1, "999998", 3},
      {1, "000003", 1}, {1, "000011", 1}, {0, "399001", 4}, {0, "399106", 4}, {0, "399002", 2},
      {0, "399003", 1}, {0, "399305", 1}, {0, "399006", 1}, {0, "000002", 0}, {1, "600000", 0},
      {1, "0000011", 0}, {2, "HSI", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetZsGPNum(*context, code(c.market, c.code)), c.count) << c.market << " " << c.code;
}

TEST_F(Domains, KindLabelsFallBackToTheMarketName) {
  // The label comes from market and code alone: 005001 is not in the code list and still gets one.
  EXPECT_EQ(GetStockTypeString(*context, 0, "005001"), QString("[A股]"));
  // 688001 is also selected as an A share by domain 6, but the narrower label wins.
  EXPECT_EQ(GetStockTypeString(*context, 1, "688001"), QString("[科创板]"));
  EXPECT_EQ(GetStockTypeString(*context, 0, "010001"), QString("[深圳]"));
  EXPECT_EQ(GetStockTypeString(*context, 1, "700001"), QString("[上海]"));
  // Market 3 yields no name here, which leaves the brackets empty.
  EXPECT_EQ(GetStockTypeString(*context, 3, "rb2101"), QString("[]"));
}
