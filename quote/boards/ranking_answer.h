#pragma once
// The body of the combined-ranking answer (request 1205) as the dispatch
// keeps it: nine lists of 304 bytes, each an i32 count and 20 items of 15
// bytes (i8 market, 6 code characters, f32 latest price, f32 value), and
// the stocks its items name, resolved from the code list.
//
// Plain values; any thread, as long as the quote link's look-ups are.

#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/orvex_global.h>

#include <QByteArray>

namespace Orvex {

class IQuoteLink;

struct RankingItem {
  qint8 setcode = 0;
  char code[7] = {};
  float price = 0;
  float value = 0;
};

class ORVEX_EXPORT RankingLists {
 public:
  static constexpr int kLists = 9;
  static constexpr int kRoom = 20;
  static constexpr int kItemSize = 15;
  static constexpr int kListSize = 4 + kRoom * kItemSize;
  static constexpr int kBodySize = kLists * kListSize;  // 2736

  // Takes a body. A list may hold fewer items than asked (a small domain),
  // and a body may end after the last list it holds: lists it does not
  // reach read as empty. Counts above 20 are held to the room. False when
  // the body does not hold what it states: a negative count, or items a
  // count names that run past the body's end (the lists are read anyway).
  bool read(const char* body, int size);
  // Resolves every counted item: its stock (the link's invalid stock when
  // unknown) and code record (kept as it was when unknown).
  void resolve(const IQuoteLink& link);

  int count(int list) const { return counts_[list]; }
  const RankingItem& item(int list, int row) const { return items_[list][row]; }
  const tagCodeWithMultiNames& stock(int list, int row) const { return stocks_[list][row]; }
  const StkInfo& record(int list, int row) const { return records_[list][row]; }

 private:
  int counts_[kLists] = {};
  RankingItem items_[kLists][kRoom] = {};
  tagCodeWithMultiNames stocks_[kLists][kRoom] = {};
  StkInfo records_[kLists][kRoom] = {};
};

}  // namespace Orvex
