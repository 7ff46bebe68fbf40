#pragma once
// The prefix tables behind GetStockType and StockTypeLabel (prefix syntax:
// code_prefix.h). Internal to the library.

namespace Orvex::detail {

// Kind bit `bit` for codes with one of the prefixes.
struct KindRule {
  int bit;
  const char* prefixes;
};

// Label for codes with one of the prefixes; the first matching rule wins.
struct LabelRule {
  const char* prefixes;
  const char* label;
};

template <class Rule>
struct RuleTable {
  const Rule* rules;
  int count;
  const Rule* begin() const { return rules; }
  const Rule* end() const { return rules + count; }
};

// Markets 0 and 1; empty tables for every other market.
RuleTable<KindRule> KindRules(short setcode);
RuleTable<LabelRule> LabelRules(short setcode);

}  // namespace Orvex::detail
