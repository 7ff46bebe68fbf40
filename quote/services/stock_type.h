#pragma once
// What kind of security a code is: the 192-bit kind set of a market and code
// (GetStockType), the tests built on it, the index tests and a few per-market
// facts. Pure functions of their arguments, any thread; none keeps state.
// The domain selections over the code list and the blocks are in
// quote/services/context/stock_domain.h.
//
// Markets: 0 Shenzhen, 1 Shanghai, 2 Hong Kong, 3 to 11 futures, commodity,
// precious-metal and foreign-exchange markets, 12 the art and collectibles
// exchange, more up to 24. Kind rules are defined for codes of six decimal
// digits on markets 0 and 1; at most six characters are read.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QString>

#include <initializer_list>

namespace Orvex {

// A built-in domain id as FilterCode understands it (0 "上证Ａ股", 6 "沪深Ａ股",
// 9002 the watch list, ...; the names are the configuration's).
using DomainIndex = int;

// A stock domain selector. kind: 0 a built-in domain (index is its id), 1
// an area block, 2 an industry block, 3 a concept block (index is the
// position in that block list), any other value a user block (index is the
// position in the user-block list). The name is for display only.
struct GpDomain_Struct {
  qint16 kind = 0;
  qint16 index = 0;
  QString name;
};

// The kind set: bit 0 for every code of markets 0, 1 and 12, plus the bits
// whose prefix rules match the code; empty for every other market.
ORVEX_EXPORT StockCodeType GetStockType(short setcode, const char* code);
// The kind set with bit n set for each listed n (n below 192).
ORVEX_EXPORT StockCodeType StockKinds(std::initializer_list<int> bits);
// Bits first to last, inclusive, added to `kinds`.
ORVEX_EXPORT StockCodeType& AddKindRange(StockCodeType& kinds, int first, int last);
ORVEX_EXPORT bool HasKind(const StockCodeType& kinds, int bit);

// The untranslated bracketed kind label ("[A股]", "[科创板]", ...) of a market
// and code; null when the label table has none (the caller then shows the
// market's configured name).
ORVEX_EXPORT const char* StockTypeLabel(short setcode, const char* code);

// Whether the security has company financial data.
ORVEX_EXPORT bool IsHasCw(const StockCodeType& kinds);
ORVEX_EXPORT bool IsHasCw(const tagCode& stock);
// Shenzhen or Shanghai A shares.
ORVEX_EXPORT bool isHasBigData(const tagCode& stock);
// Whether the multi-day time-share view applies.
ORVEX_EXPORT bool hasManyDayZst(const tagCode& stock);
// Suspended by the snapshot's status (8, 9, 21 or 26).
ORVEX_EXPORT bool IsStockClosed(const CurrStockDataEx& quote);
// No index, and open, last, best bid and best ask all zero.
ORVEX_EXPORT bool IsStockClosed(const tagCode& stock, const CurrStockDataEx& quote);
// Whether the volume must be scaled by the trading unit.
ORVEX_EXPORT bool need_justcjl(short setcode, const char* code);
// Futures-type market: every market but 0, 1 and 12.
ORVEX_EXPORT bool IsQHMarket(short setcode);
// The market slot of the per-market settings: 2 to 24 themselves, else 0.
ORVEX_EXPORT short BigIndexofSetCode(short setcode);
// The market of a built-in domain; 0 for domains without one.
ORVEX_EXPORT short Domain2setcode(DomainIndex domain);
// The domain id of a selector: kind 0 the index, kinds 1, 2, 3 the index
// plus 100, 200, 300; 0 for a user block.
ORVEX_EXPORT int GetDomain(const GpDomain_Struct& domain);
ORVEX_EXPORT bool CheckDownloadData();
// In-place case conversion of a NUL-terminated byte string; null stays null.
ORVEX_EXPORT char* strupr(char* text);
ORVEX_EXPORT char* strlwr(char* text);

// Index tests of the quote answers. testzs: an index by its kind bits (2,
// 41 or 165); testkcb: a STAR-market stock; testzs_server: an index whose
// values the server computes; testzs_other: an extra index; testzs_block: a
// block index. A null code is none of these.
ORVEX_EXPORT bool testzs(const char* code, short setcode);
ORVEX_EXPORT bool testkcb(const char* code, short setcode);
ORVEX_EXPORT bool testzs_server(const char* code, short setcode);
ORVEX_EXPORT bool testzs_other(const char* code, short setcode);
ORVEX_EXPORT bool testzs_block(const char* code, short setcode);

}  // namespace Orvex
