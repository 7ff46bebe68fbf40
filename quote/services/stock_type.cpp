#include "quote/services/stock_type.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "formula/kernel/quote_time.h"
#include "quote/services/code_prefix.h"
#include "quote/services/stock_type_rules.h"

namespace Orvex {

namespace {

using detail::MatchCodePrefix;
using detail::StartsWithNoCase;

constexpr int kKindBits = 192;

void setKind(StockCodeType& kinds, int bit) {
  if (bit >= 0 && bit < kKindBits)
    kinds.words[bit / 64] |= 1ull << (bit % 64);
}

// The art and collectibles exchange: the first letter decides, and the
// strait index codes beginning "HXZS".
void addArtKinds(const char* code, StockCodeType& kinds) {
  if (StartsWithNoCase(code, "HXZS"))
    setKind(kinds, 172);
  switch (std::toupper(static_cast<unsigned char>(code[0]))) {
    case 'A': setKind(kinds, 167); break;
    case 'B': setKind(kinds, 168); break;
    case 'Y': setKind(kinds, 169); break;
    case 'Q': setKind(kinds, 170); break;
    case 'P': setKind(kinds, 171); break;
    case 'C': setKind(kinds, 173); break;
    default: break;
  }
}

const char* artLabel(const char* code) {
  if (StartsWithNoCase(code, "HXZS"))
    return QT_TRANSLATE_NOOP("QObject", "[海峡指数]");
  switch (std::toupper(static_cast<unsigned char>(code[0]))) {
    case 'A': return QT_TRANSLATE_NOOP("QObject", "[艺术主板]");
    case 'B': return QT_TRANSLATE_NOOP("QObject", "[艺术新版]");
    case 'C': return QT_TRANSLATE_NOOP("QObject", "[茶产权版]");
    case 'P': return QT_TRANSLATE_NOOP("QObject", "[配售转让]");
    case 'Q': return QT_TRANSLATE_NOOP("QObject", "[钱币收藏]");
    case 'Y': return QT_TRANSLATE_NOOP("QObject", "[邮票收藏]");
    default: return nullptr;
  }
}

// The prefix rules of one market, split into single prefixes and filed by
// their first character (always a literal), so a code meets only the
// prefixes that can match it. Built once, on first use.
struct PrefixIndex {
  struct Entry {
    int bit;
    const char* label;
    std::string prefix;
  };
  std::vector<Entry> byFirst[128];

  void add(int bit, const char* label, const char* prefixes) {
    for (std::string& p : detail::SplitCodePrefixes(prefixes))
      byFirst[static_cast<unsigned char>(p[0]) & 127].push_back({bit, label, std::move(p)});
  }
  const std::vector<Entry>& candidates(const char* code) const {
    return byFirst[static_cast<unsigned char>(code[0]) & 127];
  }
};

template <class Rule, class Add>
std::array<PrefixIndex, 2> buildIndex(detail::RuleTable<Rule> (*rules)(short), Add add) {
  std::array<PrefixIndex, 2> markets;
  for (short market : {0, 1})
    for (const Rule& rule : rules(market))
      add(markets[market], rule);
  return markets;
}

// Markets 0 and 1 only.
const PrefixIndex& kindIndex(short setcode) {
  static const std::array<PrefixIndex, 2> markets =
      buildIndex(&detail::KindRules, [](PrefixIndex& m, const detail::KindRule& r) {
        m.add(r.bit, nullptr, r.prefixes);
      });
  return markets[setcode];
}

const PrefixIndex& labelIndex(short setcode) {
  static const std::array<PrefixIndex, 2> markets =
      buildIndex(&detail::LabelRules, [](PrefixIndex& m, const detail::LabelRule& r) {
        m.add(0, r.label, r.prefixes);
      });
  return markets[setcode];
}

bool beginsWith(const char* code, const char* prefix) {
  return code && std::strncmp(code, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

StockCodeType StockKinds(std::initializer_list<int> bits) {
  StockCodeType kinds{{0, 0, 0}};
  for (int bit : bits)
    setKind(kinds, bit);
  return kinds;
}

StockCodeType& AddKindRange(StockCodeType& kinds, int first, int last) {
  for (int bit = first; bit <= last; ++bit)
    setKind(kinds, bit);
  return kinds;
}

bool HasKind(const StockCodeType& kinds, int bit) {
  return bit >= 0 && bit < kKindBits && (kinds.words[bit / 64] >> (bit % 64)) & 1;
}

StockCodeType GetStockType(short setcode, const char* code) {
  StockCodeType kinds{{0, 0, 0}};
  if (setcode != 0 && setcode != 1 && setcode != 12)
    return kinds;
  setKind(kinds, 0);
  if (!code)
    return kinds;
  if (setcode == 12) {
    addArtKinds(code, kinds);
    return kinds;
  }
  for (const PrefixIndex::Entry& e : kindIndex(setcode).candidates(code)) {
    if (MatchCodePrefix(code, e.prefix.c_str()))
      setKind(kinds, e.bit);
  }
  return kinds;
}

const char* StockTypeLabel(short setcode, const char* code) {
  if (!code)
    return nullptr;
  if (setcode == 12)
    return artLabel(code);
  if (setcode != 0 && setcode != 1)
    return nullptr;
  for (const PrefixIndex::Entry& e : labelIndex(setcode).candidates(code)) {
    if (MatchCodePrefix(code, e.prefix.c_str()))
      return e.label;
  }
  return nullptr;
}

bool IsHasCw(const StockCodeType& kinds) {
  StockCodeType mask = StockKinds({1, 104, 105, 106, 161});
  AddKindRange(mask, 4, 10);
  AddKindRange(mask, 87, 96);
  return kinds.intersects(mask);
}

bool IsHasCw(const tagCode& stock) { return IsHasCw(GetStockType(stock.setcode, stock.code)); }

bool isHasBigData(const tagCode& stock) {
  const StockCodeType kinds = GetStockType(stock.setcode, stock.code);
  return HasKind(kinds, 1) || HasKind(kinds, 104);
}

bool hasManyDayZst(const tagCode& stock) {
  if (stock.setcode == 0 || stock.setcode == 1)
    return !HasKind(GetStockType(stock.setcode, stock.code), 165);
  return stock.setcode != 2 && stock.setcode != 8;
}

bool IsStockClosed(const CurrStockDataEx& quote) {
  return quote.status == 8 || quote.status == 9 || quote.status == 21 || quote.status == 26;
}

bool IsStockClosed(const tagCode& stock, const CurrStockDataEx& quote) {
  if (testzs(stock.code, stock.setcode) || testzs_other(stock.code, stock.setcode))
    return false;
  return IsDoubleZero(quote.openPrice) && IsDoubleZero(quote.nowPrice) &&
         IsDoubleZero(quote.buyPriceArray[0]) && IsDoubleZero(quote.sellPriceArray[0]);
}

bool need_justcjl(short setcode, const char* code) {
  if (setcode == 7)
    return false;
  if (setcode == 1)
    return !MatchCodePrefix(code, "0,1,2,75,76");
  if (setcode == 0)
    return !MatchCodePrefix(code, "10,11,12,13");
  return true;
}

bool IsQHMarket(short setcode) {
  const auto id = static_cast<unsigned short>(setcode);
  return id != 0 && id != 1 && id != 12;
}

short BigIndexofSetCode(short setcode) { return setcode >= 2 && setcode <= 24 ? setcode : 0; }

short Domain2setcode(DomainIndex domain) {
  switch (domain) {
    case 0: case 1: case 4: return 1;
    case 19: return 7;
    case 20: return 5;
    case 21: return 6;
    case 22: return 4;
    case 23: return 3;
    case 24: return 8;
    case 25: return 15;
    case 26: return 10;
    case 38: return 12;
    case 80: return 24;
    default: return 0;
  }
}

int GetDomain(const GpDomain_Struct& domain) {
  switch (domain.kind) {
    case 0: return domain.index;
    case 1: return domain.index + 100;
    case 2: return domain.index + 200;
    case 3: return domain.index + 300;
    default: return 0;
  }
}

bool CheckDownloadData() { return true; }

char* strupr(char* text) {
  for (char* p = text; p && *p; ++p)
    *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return text;
}

char* strlwr(char* text) {
  for (char* p = text; p && *p; ++p)
    *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return text;
}

bool testzs(const char* code, short setcode) {
  if (!code)
    return false;
  return GetStockType(setcode, code).intersects(StockKinds({2, 41, 165}));
}

bool testkcb(const char* code, short setcode) { return setcode == 1 && beginsWith(code, "688"); }

bool testzs_server(const char* code, short setcode) {
  if (setcode == 0)
    return beginsWith(code, "399");
  if (setcode == 1)
    return MatchCodePrefix(code, "000,88,777,778,779") ||
           (code && std::strncmp(code, "990", 3) > 0);
  return false;
}

bool testzs_other(const char* code, short setcode) {
  if (!code)
    return false;
  if (setcode == 12)
    return StartsWithNoCase(code, "HXZS") || StartsWithNoCase(code, "YBKZS") ||
           StartsWithNoCase(code, "YSXBZS");
  if (setcode == 7)
    return StartsWithNoCase(code, "XBSI");
  if (setcode == 1)
    return (code[0] && !std::isdigit(static_cast<unsigned char>(code[0]))) ||
           MatchCodePrefix(code, "77[789],88[0-4],99[0-4]");
  return false;
}

bool testzs_block(const char* code, short setcode) {
  return setcode == 1 && MatchCodePrefix(code, "88[0-9]");
}

}  // namespace Orvex
