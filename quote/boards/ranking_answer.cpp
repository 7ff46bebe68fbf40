/*
 * Unpacks the nine fixed-size lists of a ranking body into items, then looks up the stock behind
 * each counted item; read() has to run before resolve(), which relies on its clamped counts.
 */
#include "quote/boards/ranking_answer.h"

#include <algorithm>
#include <cstring>

#include "quote/services/context/quote_link.h"

namespace Orvex {

bool RankingLists::read(const char* body, int size) {
  // The zero-filled copy lets the loop below run over all nine lists whatever the size: bytes that
  // did not come read as count 0 and empty items.
  QByteArray whole(kBodySize, '\0');
  const int held = body ? std::clamp(size, 0, kBodySize) : 0;
  if (held > 0)
    std::memcpy(whole.data(), body, size_t(held));
  bool holds = true;
  const char* at = whole.constData();
  for (int list = 0; list < kLists; ++list, at += kListSize) {
    qint32 n = 0;
    std::memcpy(&n, at, sizeof n);
    counts_[list] = std::clamp<qint32>(n, 0, kRoom);
    const int start = list * kListSize;
    // A count of 5 in list 1 needs 304 + 4 + 75 = 383 bytes; with 380 held, read() returns false.
    if (start + 4 <= held && (n < 0 || start + 4 + counts_[list] * kItemSize > held))
      holds = false;
    else if (start + 4 > held && start < held)
      holds = false;  // a count cut in two
    for (int row = 0; row < kRoom; ++row) {
      const char* item = at + 4 + row * kItemSize;
      RankingItem& out = items_[list][row];
      out.setcode = qint8(item[0]);
      std::memcpy(out.code, item + 1, 6);
      out.code[6] = '\0';
      std::memcpy(&out.price, item + 7, 4);
      std::memcpy(&out.value, item + 11, 4);
    }
  }
  return holds;
}

void RankingLists::resolve(const IQuoteLink& link) {
  for (int list = 0; list < kLists; ++list)
    for (int row = 0; row < counts_[list]; ++row) {
      const RankingItem& item = items_[list][row];
      tagCodeWithMultiNames& stock = stocks_[list][row];
      link.GetStock(GetNKey(item.setcode, item.code), stock);
      link.GetStockCode(stock, records_[list][row]);
    }
}

}  // namespace Orvex
