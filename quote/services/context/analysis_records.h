#pragma once
// Records of the strategy, big-data and analysis tools that travel between
// panels as attribute values and in bus messages. The list entries and the
// similar-K records are packed layouts (they also arrive in answers); the
// interval statistics are in-memory records.

#include <quote/comm/stock_code.h>

#include <QDate>
#include <QMap>
#include <QString>

#include <cstdint>

namespace Orvex {

#pragma pack(push, 1)

// Big-data lists: "new highs" (CXQN), "auction verdicts" (JHJJ), "limit-up
// follow-ups" (ZTZY); selection times are QuoteTime values.
struct CXQNtagEx {
  tagCode stock;
  int32_t days;
  double fex;
};
struct CXQNtagExnKey : tagCodeWithNkey {
  int32_t days;
  double fex;
};

struct JHJJtagEx {
  tagCode stock;
  int64_t selecttime;
  double fState;
};
struct JHJJtagExnKey : tagCodeWithNkey {
  int64_t selecttime;
  double fState;
};

struct ZTZYtagEx {
  tagCode stock;
  int64_t selecttime;
  double selectprice;
  double selectzaf;
  double fivezaf;
};
struct ZTZYtagExnKey : tagCodeWithNkey {
  int64_t selecttime;
  double selectprice;
  double selectzaf;
  double fivezaf;
};

// One stock of a strategy's sub-pool; changes are fractions.
struct StrategyPool_list {
  tagCode stock;
  int64_t selecttime;
  double selectprice;
  double selectzaf;
  double fivedayszaf;
};
struct StrategyPool_listnKey : tagCodeWithNkey {
  int64_t selecttime;
  double selectprice;
  double selectzaf;
  double fivedayszaf;
};

// One similar-K match; dates are yyyymmdd.
struct SKMatchData {
  tagCode code;
  tagCode match_code;
  int32_t match_start;
  int32_t match_end;
  double match;
  int32_t start;
  int32_t end;
  int32_t origin_start;
  int32_t origin_end;
  double rate;
  double zaf;
};

// A similar-K forecast: three series of 15 values.
struct SKForeData {
  double data[3][15];
};

#pragma pack(pop)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(CXQNtagEx) == 45 && offsetof(CXQNtagEx, fex) == 37, "CXQNtagEx layout");
static_assert(sizeof(CXQNtagExnKey) == 60 && offsetof(CXQNtagExnKey, days) == 48,
              "CXQNtagExnKey layout");
static_assert(sizeof(JHJJtagEx) == 49 && offsetof(JHJJtagEx, fState) == 41, "JHJJtagEx layout");
static_assert(sizeof(JHJJtagExnKey) == 64 && offsetof(JHJJtagExnKey, fState) == 56,
              "JHJJtagExnKey layout");
static_assert(sizeof(ZTZYtagEx) == 65 && offsetof(ZTZYtagEx, fivezaf) == 57, "ZTZYtagEx layout");
static_assert(sizeof(ZTZYtagExnKey) == 80 && offsetof(ZTZYtagExnKey, fivezaf) == 72,
              "ZTZYtagExnKey layout");
static_assert(sizeof(StrategyPool_list) == 65 && offsetof(StrategyPool_list, selecttime) == 33 &&
                  offsetof(StrategyPool_list, selectprice) == 41 &&
                  offsetof(StrategyPool_list, selectzaf) == 49 &&
                  offsetof(StrategyPool_list, fivedayszaf) == 57,
              "StrategyPool_list layout");
static_assert(sizeof(StrategyPool_listnKey) == 80 &&
                  offsetof(StrategyPool_listnKey, selecttime) == 48,
              "StrategyPool_listnKey layout");
static_assert(sizeof(SKMatchData) == 114 && offsetof(SKMatchData, match_start) == 66 &&
                  offsetof(SKMatchData, match) == 74 && offsetof(SKMatchData, start) == 82 &&
                  offsetof(SKMatchData, rate) == 98 && offsetof(SKMatchData, zaf) == 106,
              "SKMatchData layout");
#pragma GCC diagnostic pop
static_assert(sizeof(SKForeData) == 360, "SKForeData layout");

// Interval statistics of one stock over a date span.
struct TJStock {
  QString name;
  double pre_close = 0;
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
  double vol = 0;
  double amount = 0;
  double average = 0;
  QString zf;  // change and percent change as text
  double zdv = 0;
  double zdf = 0;
  QString zef;  // range and its percent as text
  double zefv = 0;
  double zeff = 0;
  double hsl = 0;
  int32_t even = 0;
  int32_t sun = 0;
  int32_t shade = 0;
  int32_t inc = 0;
  int32_t dec = 0;
  int32_t eq = 0;
};

// One history calculation: its settings and the statistics by stock key.
struct TJInfo {
  QString name;
  QDate start;
  QDate end;
  QMap<qint64, TJStock> stocks;
};

}  // namespace Orvex
