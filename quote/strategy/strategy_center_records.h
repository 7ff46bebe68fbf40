#pragma once
// Records of the strategy service's answers to the strategy centre, the
// stock pools and the holdings grid (requests 20100-20102, 20107,
// 20111-20113): packed little-endian layouts copied from the answer body
// as they stand. Texts inside them need not end in a zero: read them with
// fieldText, never as C strings.

#include <quote/comm/stock_code.h>

#include <QByteArray>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quote/comm/answer_layout.h"
#include "quote/comm/wire_protocol.h"

namespace Orvex {

#pragma pack(push, 1)

// One strategy of the list (144 bytes); levels and rises are fractions.
struct StrategyBS_List_AnsInfo {
  char id[64];
  char name[32];  // UTF-8
  double stopProfit;  // 0: none
  double stopLoss;    // 0: none
  double strategyRise;
  double todayRise;
  double successRate;
  int32_t pickDate;  // yyyymmdd
  int32_t pickCount;
};

// Success statistics of one holding horizon (20 bytes).
struct StrategyBS_Success_Ans {
  int32_t days;  // average days until the highest rise
  double averageReturn;
  double successRate;
};

// One sub-pool of a stock pool (100 bytes).
struct StrategyPool_Head {
  char id[64];
  char name[32];  // UTF-8
  int32_t count;
};

// One stock of the pools panel's sorted working list (80 bytes).
struct StrategyPool_Resultlist {
  uint8_t setcode;
  char code[71];
  double rise;  // today's, a fraction; NaN when unknown
};

// Today's position changes (66 bytes).
struct StrategyBS_Jrtc_Ans {
  tagCode stock;
  uint8_t direction;  // non-zero: moved in
  int64_t time;       // QuoteTime
  double price;
  double upPrice;
  double downPrice;
};

// Current positions (73 bytes).
struct StrategyBS_Dqcc_Ans {
  tagCode stock;
  int64_t time;  // QuoteTime
  double price;
  double basePrice;
  double upPrice;
  double downPrice;
};

// The strategy's best stocks (81 bytes); ratios are fractions.
struct StrategyBS_Clng_Ans {
  tagCode stock;
  int64_t firstTime;  // QuoteTime
  double firstPrice;
  int64_t secondTime;  // QuoteTime
  double secondPrice;
  double firstRatio;
  double secondRatio;
};

#pragma pack(pop)

static_assert(sizeof(StrategyBS_List_AnsInfo) == 144 && offsetof(StrategyBS_List_AnsInfo, stopProfit) == 96 &&
                  offsetof(StrategyBS_List_AnsInfo, pickDate) == 136,
              "StrategyBS_List_AnsInfo layout");
static_assert(sizeof(StrategyBS_Success_Ans) == 20 && offsetof(StrategyBS_Success_Ans, successRate) == 12,
              "StrategyBS_Success_Ans layout");
static_assert(sizeof(StrategyPool_Head) == 100 && offsetof(StrategyPool_Head, count) == 96,
              "StrategyPool_Head layout");
static_assert(sizeof(StrategyPool_Resultlist) == 80 && offsetof(StrategyPool_Resultlist, rise) == 72,
              "StrategyPool_Resultlist layout");
static_assert(sizeof(StrategyBS_Jrtc_Ans) == 66 && offsetof(StrategyBS_Jrtc_Ans, time) == 34 &&
                  offsetof(StrategyBS_Jrtc_Ans, downPrice) == 58,
              "StrategyBS_Jrtc_Ans layout");
static_assert(sizeof(StrategyBS_Dqcc_Ans) == 73 && offsetof(StrategyBS_Dqcc_Ans, basePrice) == 49,
              "StrategyBS_Dqcc_Ans layout");
static_assert(sizeof(StrategyBS_Clng_Ans) == 81 && offsetof(StrategyBS_Clng_Ans, secondTime) == 49 &&
                  offsetof(StrategyBS_Clng_Ans, secondRatio) == 73,
              "StrategyBS_Clng_Ans layout");

// The bytes of a text field up to its first zero, never past the field.
template <std::size_t N>
QByteArray fieldBytes(const char (&field)[N]) {
  return QByteArray(field, int(strnlen(field, N)));
}
template <std::size_t N>
QString fieldText(const char (&field)[N]) {
  return QString::fromUtf8(fieldBytes(field));
}

// The body length of a stored answer (header and body, `bytes` long): its
// header's, never more than was stored.
inline long long StoredAnswerBody(const char* answer, int bytes) {
  if (!answer || bytes < kAnswerHeaderSize)
    return 0;
  tagAnsHeader header;
  std::memcpy(&header, answer, sizeof header);
  return std::min<long long>(header.rawLength, bytes - kAnswerHeaderSize);
}

// The records of a stored answer of `type` whose body is a count and that
// many records, as far as they lie wholly inside the body; empty for
// another type.
template <class Record>
QVector<Record> CountedAnswer(const char* answer, int bytes, int type) {
  QVector<Record> out;
  if (StoredAnswerType(answer, bytes) != type)
    return out;
  const int count = AnswerCountedRecords(answer, bytes, int(sizeof(Record)));
  out.reserve(count);
  for (int i = 0; i < count; ++i)
    out.append(CountedRecord<Record>(answer, i));
  return out;
}

}  // namespace Orvex
