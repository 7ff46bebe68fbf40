#include "quote/boards/ranking_answer.h"

#include <algorithm>
#include <cstring>

#include "quote/services/context/quote_link.h"

namespace Orvex {

void RankingLists::read(const char* body, int size) {
  QByteArray whole(kBodySize, '\0');
  if (body && size > 0)
    std::memcpy(whole.data(), body, size_t(std::min(size, kBodySize)));
  const char* at = whole.constData();
  for (int list = 0; list < kLists; ++list, at += kListSize) {
    qint32 n = 0;
    std::memcpy(&n, at, sizeof n);
    counts_[list] = std::clamp<qint32>(n, 0, kRoom);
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
