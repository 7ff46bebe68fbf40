/*
 * Pins the behaviour of the classifiers in stock_type.h with tables of market, code and expected
 * result. A table row goes either straight to a function as market and text, or through the code()
 * helper into a tagCode record. Kind sets are flattened to lists of bit numbers by bitsOf, so a
 * comparison covers the unwanted kinds as well as the wanted ones. Many rows sit on both sides of
 * a code range's edge, so moving a limit in the classifier should break a neighbouring row. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "quote/services/stock_type.h"

#include <cstring>
#include <memory>
#include <vector>

using namespace Orvex;

namespace {

// Asks HasKind about each number from 0 to 191, so the result is ascending and the expected lists
// in the tables must be ascending too. A kind numbered 192 or higher would go unnoticed here.
std::vector<int> bitsOf(const StockCodeType& kinds) {
  std::vector<int> bits;
  for (int b = 0; b < 192; ++b)
    if (HasKind(kinds, b))
      bits.push_back(b);
  return bits;
}

// Starts with every byte zero, so a test sets just the field it is about. The memset is valid only
// while CurrStockDataEx stays trivially copyable.
CurrStockDataEx zeroQuote() {
  CurrStockDataEx q;
  std::memset(&q, 0, sizeof q);
  return q;
}

// Builds the record form of a market and code. The market is narrowed to int8_t, so table values
// must lie within -128 to 127.
tagCode code(int setcode, const char* text) {
  tagCode c;
  std::memset(&c, 0, sizeof c);
  c.setcode = int8_t(setcode);
  // Copies one byte less than the array holds; with the memset before it the last byte stays NUL,
  // and a longer text is cut rather than left unterminated.
  std::strncpy(c.code, text, sizeof c.code - 1);
  return c;
}

}  // namespace

// An unmatched code in markets 0, 1 and 12 still carries kind 0, as "118000" shows, while the rows
// of markets 2, 3 and -1 expect an empty set. Short codes are matched by the characters they have:
// "30" gets the kinds of "300750", but "3" gets just kind 0. A seventh character changes nothing,
// so "3699990" equals "369999".
TEST(StockType, KindSetsOfCodes) {
  struct Case {
    short market;
    const char* code;
    std::vector<int> bits;
  } cases[] = {
      {1, "688001", {0, 104, 105}}, {1, "600000", {0, 104}},  {0, "300750", {0, 1, 4}},
      {0, "399001", {0, 2}},        {1, "000001", {0, 41}},   {1, "880001", {0, 165}},
      {1, "888880", {0, 160, 165}}, {12, "hxzs01", {0, 172}}, {2, "00700", {}},
      {0, "112345", {0, 15, 19}},   {0, "112800", {0, 15}},   {0, "112900", {0, 15}},
      {0, "118000", {0}},           {0, "118200", {0}},       {0, "118300", {0, 19}},
      {0, "118500", {0, 18, 19}},   {0, "369999", {0, 39, 40}}, {0, "360001", {0, 39}},
      {0, "000001", {0, 1}},        {0, "005001", {0}},       {0, "159915", {0, 6, 8}},
      {0, "150001", {0, 6, 7}},     {0, "104001", {0, 13}},   {0, "109001", {0, 13}},
      {0, "108001", {0}},           {0, "108201", {0, 12}},   {0, "108901", {0, 28}},
      {1, "511010", {0, 94}},       {1, "511380", {0, 93}},   {1, "510050", {0, 92}},
      {1, "588000", {0, 87, 92}},
      {1, "751811", {0, 118}},      {1, "751801", {0, 133}},  {1, "751950", {0, 132}},
      {1, "751970", {0, 135}},      {1, "799999", {0, 159}},  {1, "900901", {0, 161}},
      {1, "122500", {0}},           {1, "122600", {0, 60}},   {1, "100900", {0, 46}},
      {12, "A001", {0, 167}},       {12, "c01", {0, 173}},    {12, "H001", {0}},
      {12, "HXZ", {0}},             {0, "30", {0, 1, 4}},     {0, "3", {0}},
      {0, "3699990", {0, 39, 40}},  {0, "", {0}},             {3, "rb2101", {}},
      {-1, "600000", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bitsOf(GetStockType(c.market, c.code)), c.bits) << c.market << " " << c.code;
  // A null code must be accepted and gives the same set as the empty text does in market 0.
  EXPECT_EQ(bitsOf(GetStockType(0, nullptr)), std::vector<int>{0});
}

TEST(StockType, PrefixesAreNeverReadBeyondTheSixthCharacter) {
  // Exactly six readable bytes: a longer read would leave the buffer.
  auto text = std::make_unique<char[]>(6);
  // Copies the six characters without a terminator, so any routine that looks for the NUL would
  // run off the allocation. A memory checker is what makes such an overrun visible; the
  // expectations by themselves just confirm the kinds.
  std::memcpy(text.get(), "799970", 6);
  EXPECT_EQ(bitsOf(GetStockType(1, text.get())), (std::vector<int>{0, 148}));
  std::memcpy(text.get(), "369999", 6);
  EXPECT_EQ(bitsOf(GetStockType(0, text.get())), (std::vector<int>{0, 39, 40}));
}

// Labels cannot be derived from the kind sets: "005001" in market 0 has no kind but 0 and is still
// labelled as an A share. Neighbours such as "119400" and "119300" fix where a label stops and the
// null result begins.
TEST(StockType, LabelsFollowTheirOwnTable) {
  struct Case {
    short market;
    const char* code;
    const char* label;  // null: the market-name fallback
  } cases[] = {
      {0, "005001", "[A股]"},     {0, "010001", nullptr},      {0, "369999", "[密码服务]"},
      {0, "360001", "[网络投票]"}, {0, "399001", "[指数]"},      {0, "980001", "[指数]"},
      {0, "900001", "[期权]"},     {0, "159915", "[ETF基金]"},   {0, "150001", "[分级基金]"},
      {0, "151001", "[基金]"},     {0, "119400", "[资产债券]"}, {0, "119300", nullptr},
      {0, "118900", "[次级债券]"}, {0, "118300", "[公司债券]"}, {0, "300750", "[创业板]"},
      {1, "688001", "[科创板]"},   {1, "600000", "[A股]"},       {1, "888880", "[标准券]"},
      {1, "880001", "[板块指数]"}, {1, "132001", "[可交换债券]"}, {1, "120001", "[企业债]"},
      {1, "143001", "[公司债]"},   {1, "519001", "[基金]"},      {1, "700001", nullptr},
      {12, "hxzs01", "[海峡指数]"}, {12, "a1", "[艺术主板]"},     {12, "y1", "[邮票收藏]"},
      {12, "Z1", nullptr},         {2, "00700", nullptr},
  };
  for (const Case& c : cases) {
    const char* label = StockTypeLabel(c.market, c.code);
    // EXPECT_STREQ compares the characters, while the other branch needs a plain pointer check.
    // The label is streamed into the message only after that check has failed, so it is not null
    // when printed.
    if (c.label)
      EXPECT_STREQ(label, c.label) << c.market << " " << c.code;
    else
      EXPECT_EQ(label, nullptr) << c.market << " " << c.code << " " << label;
  }
  EXPECT_EQ(StockTypeLabel(0, nullptr), nullptr);
}

// The three answers vary independently: "900901" expects true, false, true, and "399001" false,
// false, true. A change to one group must therefore not be assumed to carry over to the others.
TEST(StockType, GroupTests) {
  struct Case {
    int market;
    const char* code;
    bool cw, bigData, manyDays;
  } cases[] = {
      {1, "600000", true, true, true},   {0, "300750", true, true, true},
      {0, "399001", false, false, true}, {1, "880001", false, false, false},
      {1, "510050", true, false, true},  {1, "900901", true, false, true},
      {2, "00700", false, false, false}, {8, "XAU", false, false, false},
      {5, "m2101", false, false, true},  {1, "688001", true, true, true},
  };
  for (const Case& c : cases) {
    const tagCode stock = code(c.market, c.code);
    EXPECT_EQ(IsHasCw(stock), c.cw) << c.code;
    // The overload taking a kind set must agree with the one taking a record, so it is fed the
    // kinds of the same record.
    EXPECT_EQ(IsHasCw(GetStockType(stock.setcode, stock.code)), c.cw) << c.code;
    EXPECT_EQ(isHasBigData(stock), c.bigData) << c.code;
    EXPECT_EQ(hasManyDayZst(stock), c.manyDays) << c.code;
  }
}

// Covers two overloads with different evidence: the one taking just a quote is tested by its
// status, the one taking a code as well by its prices.
TEST(StockType, ClosedStocks) {
  CurrStockDataEx q = zeroQuote();
  // The list puts open statuses next to the closed ones, for example 7 and 10 around 8 and 9, and
  // 20 beside 21, so a range test in place of the exact values would fail.
  for (int status : {0, 1, 7, 8, 9, 10, 20, 21, 26, 27}) {
    q.status = status;
    EXPECT_EQ(IsStockClosed(q), status == 8 || status == 9 || status == 21 || status == 26);
  }
  q = zeroQuote();
  // A price of 1e-7 must still count as no price, so the comparison with zero needs a tolerance.
  q.nowPrice = 1e-7;
  EXPECT_TRUE(IsStockClosed(code(1, "600000"), q));
  EXPECT_FALSE(IsStockClosed(code(1, "000001"), q));   // an index
  EXPECT_FALSE(IsStockClosed(code(12, "HXZS01"), q));  // an extra index
  EXPECT_FALSE(IsStockClosed(code(1, "A00001"), q));   // an extra index
  // The member pointer runs the same check for the open price and then the current price. Either
  // one alone, at 10.5, is enough to keep the stock from counting as closed.
  for (double CurrStockDataEx::*price : {&CurrStockDataEx::openPrice, &CurrStockDataEx::nowPrice}) {
    CurrStockDataEx p = zeroQuote();
    p.*price = 10.5;
    EXPECT_FALSE(IsStockClosed(code(1, "600000"), p));
  }
  CurrStockDataEx bid = zeroQuote();
  bid.buyPriceArray[0] = 10.0;
  EXPECT_FALSE(IsStockClosed(code(1, "600000"), bid));
  CurrStockDataEx ask = zeroQuote();
  ask.sellPriceArray[0] = 10.0;
  EXPECT_FALSE(IsStockClosed(code(1, "600000"), ask));
  // The first level is cleared before the second is set, so the only price left in the quote is
  // the one that must be ignored.
  ask.sellPriceArray[0] = 0;
  ask.sellPriceArray[1] = 10.0;  // only the best level counts
  EXPECT_TRUE(IsStockClosed(code(1, "600000"), ask));
}

// Table for need_justcjl, followed by the market and domain mappings. The market matters as much
// as the code: "000001" expects false in market 1 and true in market 0. An empty code expects
// true.
TEST(StockType, MarketFacts) {
  struct Volume {
    short market;
    const char* code;
    bool scaled;
  } volumes[] = {{7, "XBSI", false},    {1, "000001", false}, {1, "110001", false},
                 {1, "204001", false},  {1, "751001", false}, {1, "760001", false},
                 {1, "600000", true},   {1, "770001", true},  {0, "100001", false},
                 {0, "131810", false},  {0, "140001", true},  {0, "000001", true},
                 {2, "00700", true},    {1, "", true}};
  for (const Volume& v : volumes)
    EXPECT_EQ(need_justcjl(v.market, v.code), v.scaled) << v.market << " " << v.code;

  // Values outside the usual range, -1 and 300, also count as true, which suggests no more than
  // this: callers must not use the result as a check that a market exists.
  for (short m : {-1, 2, 3, 11, 13, 24, 300})
    EXPECT_TRUE(IsQHMarket(m)) << m;
  for (short m : {0, 1, 12})
    EXPECT_FALSE(IsQHMarket(m)) << m;

  // Markets 2 and 24 map to themselves; 0, 1 and the values outside, 25 and -3, map to 0. The
  // result can thus serve as an index without a negative value for these inputs.
  EXPECT_EQ(BigIndexofSetCode(0), 0);
  EXPECT_EQ(BigIndexofSetCode(1), 0);
  EXPECT_EQ(BigIndexofSetCode(2), 2);
  EXPECT_EQ(BigIndexofSetCode(24), 24);
  EXPECT_EQ(BigIndexofSetCode(25), 0);
  EXPECT_EQ(BigIndexofSetCode(-3), 0);

  // Several domains share a market, 0, 1 and 4 all giving 1, so the mapping cannot be inverted.
  // Domains without an entry, such as 2 or 9002, give 0, the same number as a real market.
  const std::pair<int, short> domains[] = {{0, 1},  {1, 1},  {4, 1},   {19, 7},  {20, 5}, {21, 6},
                                           {22, 4}, {23, 3}, {24, 8},  {25, 15}, {26, 10},
                                           {38, 12}, {80, 24}, {2, 0}, {6, 0},   {9002, 0}, {-1, 0}};
  for (const auto& d : domains)
    EXPECT_EQ(Domain2setcode(d.first), d.second) << d.first;

  // The first member adds a hundred per step to the second: 0 and 6 give 6, 1 and 3 give 103, 3
  // and 3 give 303. A first member of 4 is out of range and gives 0.
  EXPECT_EQ(GetDomain({0, 6, {}}), 6);
  EXPECT_EQ(GetDomain({1, 3, {}}), 103);
  EXPECT_EQ(GetDomain({2, 3, {}}), 203);
  EXPECT_EQ(GetDomain({3, 3, {}}), 303);
  EXPECT_EQ(GetDomain({4, 3, {}}), 0);
  EXPECT_TRUE(CheckDownloadData());
}

TEST(StockType, CaseConversionInPlace) {
  // Must be an array and not a pointer to a literal, because both functions write into the text
  // they are given.
  char text[] = "sh600000.Ab";
  // Compares addresses, not characters: the functions return their own argument, and null comes
  // back as null.
  EXPECT_EQ(strupr(text), text);
  EXPECT_STREQ(text, "SH600000.AB");
  EXPECT_EQ(strlwr(text), text);
  EXPECT_STREQ(text, "sh600000.ab");
  EXPECT_EQ(strupr(nullptr), nullptr);
  EXPECT_EQ(strlwr(nullptr), nullptr);
}

// These functions take the code first and the market second, the reverse of GetStockType. The five
// answers overlap without nesting: "880001" is true for all but testkcb, "999999" only for
// testzs_server, and "990001" only for testzs_other.
TEST(StockType, IndexTests) {
  struct Case {
    short market;
    const char* code;
    bool zs, kcb, server, other, block;
  } cases[] = {
      {1, "000001", true, false, true, false, false},  {1, "880001", true, false, true, true, true},
      {1, "885001", true, false, true, false, true},   {1, "990001", false, false, false, true, false},
      {1, "999999", false, false, true, false, false}, {1, "777001", false, false, true, true, false},
      {1, "778001", false, false, true, true, false},  {1, "688001", false, true, false, false, false},
      {1, "A00001", false, false, true, true, false},  {1, "600000", false, false, false, false, false},
      {0, "399001", true, false, true, false, false},  {0, "000001", false, false, false, false, false},
      {12, "ysxbzs1", false, false, false, true, false},
      {12, "ybkzs1", false, false, false, true, false},
      {7, "xbsi01", false, false, false, true, false}, {2, "HSI", false, false, false, false, false},
      {1, "", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testzs(c.code, c.market), c.zs) << c.market << " " << c.code;
    EXPECT_EQ(testkcb(c.code, c.market), c.kcb) << c.market << " " << c.code;
    EXPECT_EQ(testzs_server(c.code, c.market), c.server) << c.market << " " << c.code;
    EXPECT_EQ(testzs_other(c.code, c.market), c.other) << c.market << " " << c.code;
    EXPECT_EQ(testzs_block(c.code, c.market), c.block) << c.market << " " << c.code;
  }
  // A null code must yield false here, even though market 1 does have matching codes.
  EXPECT_FALSE(testzs(nullptr, 1));
  EXPECT_FALSE(testzs_server(nullptr, 1));
  EXPECT_FALSE(testzs_other(nullptr, 1));
}
