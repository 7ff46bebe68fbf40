// Trade command strings: values by key, keys with pattern characters, and
// splitting at separators.
#include "trade/session/trade_comm_mng.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// The value starts after the first "key=" that has a bar later on the same line. Only if there is
// none does the rest of the line count: "A=x\nA=2|" gives "2", while "A=x\ny" falls back to "x".
TEST(TradeCommMng, ValuesEndAtTheNextBarOrTheText) {
  const struct {
    const char* text;
    const char* key;
    const char* value;
  } cases[] = {
      {"COMM=CANCEL_ORDER|ID=7", "ID", "7"},
      {"COMM=CANCEL_ORDER|ID=7", "COMM", "CANCEL_ORDER"},
      {"COMM=GET_HIS_ENTRUST|CUSTID=C1|STKCODE=600000|BEGIN=20240101|END=20240131|", "STKCODE", "600000"},
      {"COMM=X|XEND=1|", "END", "1"},  // found inside a longer key
      {"COMM=X|", "ID", ""},
      {"ID=|", "ID", ""},
      {"A=1|A=2|", "A", "1"},
      {"A=x\nA=2|", "A", "2"},  // the bar must follow on the same line
      {"A=x\ny", "A", "x"},
      {"", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CTradeCommMng::getCommVal(c.text, c.key), c.value) << c.text << " / " << c.key;
}

TEST(TradeCommMng, KeysAreNeverReadAsPatterns) {
  // Unescaped, "a.b" would match "axb", "(" would throw and "|" match anywhere.
  EXPECT_EQ(CTradeCommMng::getCommVal("axb=1|a.b=2|", "a.b"), "2");
  EXPECT_EQ(CTradeCommMng::getCommVal("K(=3|", "K("), "3");
  EXPECT_EQ(CTradeCommMng::getCommVal("P=1|", "|"), "");
  EXPECT_EQ(CTradeCommMng::getCommVal("x*+?=4", "x*+?"), "4");
  // As a pattern this key would mean the single letter k, and "k=" does not occur in the text.
  EXPECT_EQ(CTradeCommMng::getCommVal("[k]=5|", "[k]"), "5");
}

// Rebuilds the expected value with std::regex for every pair of text and key, so that the two
// lookups can be compared.
TEST(TradeCommMng, ResultsMatchTheEscapedRegularExpressions) {
  const char* texts[] = {"COMM=A|ID=7", "a=1|b=2|a=3", "x=|=|", "k=v\r|k=w|", "==|=", "b=1\nb=2"};
  const char* keys[] = {"ID", "a", "", "k", "=", "b", "COMM"};
  for (const char* text : texts) {
    for (const char* key : keys) {
      std::string pattern;
      for (const char* p = key; *p; ++p) {
        if (std::string("\\^$.|?*+()[]{}").find(*p) != std::string::npos)
          pattern += '\\';
        pattern += *p;
      }
      std::smatch m;
      // The match results point into this string, so it has to be a named object and not a
      // temporary.
      const std::string t = text;
      std::string expected;
      // The search up to a bar goes first. In "k=v\r|k=w|" the dot does not match the carriage
      // return, so key "k" gives "w".
      if (std::regex_search(t, m, std::regex(pattern + "=(.*?)\\|")) ||
          std::regex_search(t, m, std::regex(pattern + "=(.*)")))
        expected = m[1].str();
      EXPECT_EQ(CTradeCommMng::getCommVal(text, key), expected) << text << " / " << key;
    }
  }
}

// There is one piece more than there are separators: "a|b|" has two bars and gives three pieces.
// An empty separator leaves the text whole.
TEST(TradeCommMng, SplitKeepsEmptyPieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(CTradeCommMng::splitStr("a||b", "|"), (V{"a", "", "b"}));
  EXPECT_EQ(CTradeCommMng::splitStr("a|b", "|"), (V{"a", "b"}));
  EXPECT_EQ(CTradeCommMng::splitStr("a|b|", "|"), (V{"a", "b", ""}));
  EXPECT_EQ(CTradeCommMng::splitStr("", "|"), (V{""}));
  EXPECT_EQ(CTradeCommMng::splitStr("a::b", "::"), (V{"a", "b"}));
  EXPECT_EQ(CTradeCommMng::splitStr("a|b", ""), (V{"a|b"}));
}

// A complete command, one without its order id and plain text all give the same empty result.
TEST(TradeCommMng, ParsingACommandCarriesNothingOut) {
  CTradeCommMng commands;
  EXPECT_EQ(commands.parent(), nullptr);
  EXPECT_EQ(commands.TradeCommParse("COMM=GET_HIS_ENTRUST|CUSTID=1|STKCODE=2|BEGIN=3|END=4|"), "");
  EXPECT_EQ(commands.TradeCommParse("COMM=CANCEL_ORDER|"), "");
  EXPECT_EQ(commands.TradeCommParse("nothing"), "");
}

}  // namespace
