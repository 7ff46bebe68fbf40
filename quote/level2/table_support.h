#pragma once
// What the price-volume and per-minute tables share: the stored first
// answer of a request with its body, the look at what sub-request 0 asked
// for (market, code as the builder cut it, numbers), so a late answer for a
// stock or date the panel has left is recognised, and the paging of the
// selected row. GUI thread only.

#include <quote/comm/answer_layout.h>
#include <quote/comm/quote_request.h>
#include <quote/comm/stock_code.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Orvex {

// Answer 0 of a request: its type and the body bytes actually stored.
struct StoredAnswer {
  int type = 0;
  const char* body = nullptr;
  long long length = 0;
};

inline bool FirstAnswer(CQuoteRequest& request, StoredAnswer& out) {
  const char* answer = request.answer(0);
  const int bytes = request.answerSize(0);
  if (!answer || bytes < kAnswerHeaderSize)
    return false;
  const auto* header = reinterpret_cast<const tagAnsHeader*>(answer);
  out.type = StoredAnswerType(answer, bytes);
  out.body = AnswerBody(header);
  out.length = std::max<long long>(0, std::min<long long>(header->rawLength, bytes - kAnswerHeaderSize));
  return true;
}

// A little-endian field of sub-request 0 at byte `at` (0 without one).
template <typename T>
T SubRequestField(CQuoteRequest& request, int at) {
  T v{};
  if (const char* sub = request.requestCount() > 0 ? request.request(0) : nullptr)
    std::memcpy(&v, sub + at, sizeof v);
  return v;
}

// Whether sub-request 0 names `stock`: the market as an i8 or i16 at
// `marketAt`, the code at `codeAt` in a field of `codeMax` bytes (the
// stock's code cut to that length, as the request builder cut it).
inline bool SubRequestNames(CQuoteRequest& request, int marketAt, bool wideMarket, int codeAt, int codeMax,
                            const tagCode& stock) {
  const char* sub = request.requestCount() > 0 ? request.request(0) : nullptr;
  if (!sub)
    return false;
  const int market = wideMarket ? SubRequestField<int16_t>(request, marketAt) : SubRequestField<int8_t>(request, marketAt);
  if (market != stock.setcode)
    return false;
  const size_t own = std::min(strnlen(stock.code, sizeof stock.code), size_t(codeMax));
  const size_t asked = strnlen(sub + codeAt, size_t(codeMax));
  return own == asked && std::memcmp(sub + codeAt, stock.code, own) == 0;
}

// Keeps the selected row on the page and the page within `count` rows.
inline void FitPage(int& first, int& selected, int pageRows, int count) {
  if (selected >= pageRows)
    selected = pageRows - 1;
  if (count < pageRows)
    first = 0;
  else if (first + pageRows > count)
    first = count - pageRows;
}

// One row up or down, moving the page at its edge; false at the table's end.
inline bool StepRowUp(int& first, int& selected) {
  if (selected > 0)
    --selected;
  else if (first > 0)
    --first;
  else
    return false;
  return true;
}

inline bool StepRowDown(int& first, int& selected, int pageRows, int count) {
  if (first + selected + 1 >= count)
    return false;
  if (selected + 1 < pageRows)
    ++selected;
  else
    ++first;
  return true;
}

}  // namespace Orvex
