#pragma once
// Quote records: the real-time snapshot, bars, minutes, ticks and the
// server's code-list, base-data, capital-change and market records. Packed
// little-endian layouts copied raw between threads, libraries, signals and
// stored blobs; sizes, offsets and reserved bytes are binding. Prices are
// doubles in currency units unless a field says otherwise.

#include <quote/comm/stock_code.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orvex {

#pragma pack(push, 1)

// One entry of a best-price order queue.
struct OrderQueueItem {
  double volume;
  int32_t state;
};

// The real-time snapshot of one stock (1904 bytes). nkey 0 marks an unused
// record, which is never written into a cache.
struct CurrStockDataEx {
  int64_t nkey;
  int32_t source;
  int32_t status;      // trading status code
  int64_t quoteTime;   // QuoteTime, YYYYMMDDhhmmssmmm
  int32_t inOutFlag;   // direction of the last trade, 0 to 3
  int32_t tickCount;
  double preClosePrice;
  double openPrice;
  double highPrice;
  double lowPrice;
  double nowPrice;
  double zengsu;       // rise speed, percent
  double average;
  double priceDiff;
  double limitUpPrice;
  double limitDownPrice;
  double extPrice1;    // futures-type markets
  double extPrice2;
  double settle;       // futures-type markets: previous settlement
  double extPrice3;
  double dynamicPE;
  double volume;
  double nowVol;
  double amount;
  double nowAmount;
  double inSide;
  double outSide;
  double preOpenInterest;
  double openInterest;
  double extValue;
  double totalBuyVolume;
  double totalSellVolume;
  double buyAveragePrice;
  double sellAveragePrice;
  int32_t buyPriceCount;
  int32_t buyTickCount;
  int32_t sellPriceCount;
  int32_t sellTickCount;
  double buyPriceArray[10];   // best first
  double buyVolumeArray[10];
  double sellPriceArray[10];  // best first
  double sellVolumeArray[10];
  int32_t buyOrderCount;
  int32_t buyQueueCount;      // entries used, at most 50
  OrderQueueItem buyQueue[50];
  int32_t sellOrderCount;
  int32_t sellQueueCount;
  OrderQueueItem sellQueue[50];
  char reserved[56];
  double preYield;
  double yieldIndex;
  double lead;                // indices
  int32_t indexUpCount;
  int32_t indexLevelCount;
  int32_t indexDownCount;
  int32_t extFlag;            // the u16 that ends the extended compact snapshot
};

// A snapshot followed by server-computed values carried as sent (2058 bytes).
struct CurrStockAndCalcData {
  CurrStockDataEx data;
  char calc[154];
};

// One bar (80 bytes). A default bar reads 0x7A in every byte, the marker of
// a bar that was never set; a bar of 80 bytes 0xFF is invalid.
struct AnalyData {
  AnalyData() { std::memset(static_cast<void*>(this), 0x7A, sizeof *this); }

  uint32_t time;  // yyyymmdd for day periods, a long_short for minutes
  char reserved1[4];
  double open;
  double high;
  double low;
  double close;
  double amount;
  double volume;  // in shares
  int32_t count;
  char reserved2[4];
  double reference;   // futures-type markets: settlement price
  int16_t advancing;  // indices
  int16_t declining;
  char reserved3[4];
};

// One time-share minute (76 bytes).
struct MinuteData {
  int64_t date;    // yyyymmdd
  int16_t minute;  // hour * 60 + minute
  char reserved[2];
  double price;
  double average;
  int64_t volume;
  double amount;
  int64_t buyVol;
  int64_t sellVol;
  int64_t holdVol;  // open interest
  double lead;      // indices
};

// One trade tick (26 bytes). nowPrice is in integer units (see the unpacker).
struct TickData_new {
  int16_t minute;
  int16_t milSec;  // seconds * 1000 + milliseconds within the minute
  double nowPrice;
  double nowVol;
  int32_t volInStockDif;
  uint16_t inOutFlag;
};

// A stock's code-list record as the server sends it (260 bytes).
struct StkInfo {
  char stkcode[32];
  char name[32];  // GBK from the server, UTF-8 once cached
  int32_t unit;
  double volBase;
  int16_t precise;  // price decimals
  char reserved1[2];
  double close;
  char reserved2[8];
  double tick;
  int64_t nkey;
  int16_t fz[8];  // up to four trading sections: open and close minute
  int16_t baseVersion;
  int16_t capitalVersion;
  char reserved3[128];
};

// The record of code-list answer 1111 (324 bytes).
struct StkInfoEx {
  StkInfo info;
  char engName[32];
  char engAbbr[32];
};

// A stock's base (financial) data, values carried as received (169 bytes).
// The readers take the four-byte numbers at their byte offsets in the
// record: share counts in 10,000 shares, amounts in thousands of yuan.
struct BaseInfo {
  int8_t setcode;
  char code[32];
  char values[136];

  float circulatingA() const { return floatAt(33); }  // the floating share capital
  int32_t reportDate() const { return numberAt<int32_t>(41); }  // yyyymmdd
  float totalShares() const { return floatAt(49); }
  float circulatingB() const { return floatAt(65); }
  float circulatingH() const { return floatAt(69); }
  float totalAssets() const { return floatAt(77); }
  float currentLiabilities() const { return floatAt(97); }
  float capitalReserve() const { return floatAt(105); }
  float shareholdersEquity() const { return floatAt(109); }
  float mainIncome() const { return floatAt(113); }
  float mainProfit() const { return floatAt(117); }
  float investmentIncome() const { return floatAt(129); }
  float netProfit() const { return floatAt(153); }
  float undistributedProfit() const { return floatAt(157); }
  float netAssetsPerShare() const { return floatAt(161); }
  float reportMonths() const { return floatAt(165); }  // 3, 6, 9 or 12

 private:
  template <typename T>
  T numberAt(int offset) const {
    T v;
    std::memcpy(&v, values + (offset - 33), sizeof v);
    return v;
  }
  float floatAt(int offset) const { return numberAt<float>(offset); }
};

// One capital-change record (29 bytes).
struct CWDATA {
  char reserved[8];
  int32_t date;  // yyyymmdd
  uint8_t type;
  float B01;
  float B02;
  float B03;
  float B04;
};

// CDP pivot values, all prices (65 bytes).
struct CDPInfo {
  double values[5];
  uint8_t flag;
  double more[3];
};

// One row of a price-volume table (20 bytes); price in integer units.
struct PriceVolTable {
  double price;
  int32_t volume;
  int32_t inVol;
  int32_t outVol;
};

struct PRICE_VOLSTRUCT {
  double price;
  int32_t volume;
};

// A tick with its three best levels (119 bytes).
struct TICK_BSP {
  int16_t time;
  char reserved1[2];
  double price;
  double volume;
  int32_t count;
  double buyPrice[3];
  int32_t buyVolume[3];
  double sellPrice[3];
  int32_t sellVolume[3];
  uint8_t flag;
  char reserved2[22];
};

struct simhq_Info {
  double values[3];
  double basePrice;
  int32_t count;
  double last;
};

// Money flow of one period (36 bytes).
struct tagMONEY_FLOW {
  uint32_t time;  // as in AnalyData
  float amounts[8];
};

// Amounts, trade counts and volumes of one period (108 bytes).
struct tagMONEY_FLOW_VOL {
  tagMONEY_FLOW amounts;
  tagMONEY_FLOW counts;
  tagMONEY_FLOW volumes;
};

struct FundHisDat {
  uint32_t date;
  char values[30];
};

// One market record of answer 31 (219 bytes).
struct HostMoreInfo {
  uint8_t errflag;
  int16_t market;
  int16_t da_year;
  uint8_t da_day;
  uint8_t da_mon;  // 1 to 12
  uint8_t ti_min;
  uint8_t ti_hour;
  uint8_t ti_hund;
  uint8_t ti_sec;
  int16_t sections[8];  // open and close minute; unused ones have open == close
  int16_t qt;           // stocks in the market's code list
  char reserved[14];
  uint8_t byesterday;   // non-zero: no trading today
  int32_t infdate;      // trading date, yyyymmdd
  int32_t infhms;
  char remainder[167];
};

// One auction record (36 bytes).
struct AuctionDataBEx {
  int64_t time;  // QuoteTime
  double price;
  double matchedVolume;
  double unmatchedVolume;
  int32_t flag;  // bit 0: the unmatched volume is on the buy side; bit 1: none is unmatched
};

// One after-hours (fixed-price) trade record of a STAR-market stock (900
// bytes), as the answer of type 10032 lists them in time order.
struct KCBDataEx {
  int64_t nkey;
  int64_t time;  // QuoteTime
  uint32_t status;
  int32_t tickCount;  // rises with every trade of the day
  double price;
  double amount;
  double volume;  // cumulative after-hours volume
  char reserved1[8];
  double curVolume;  // this record's trade
  double bidVolume;  // Level-1
  double askVolume;
  uint32_t side;      // 0 bid, 1 ask
  double l2Volume;    // shares
  uint32_t orderCount;
  int32_t queueCount;
  double queue[100];  // queue entry volumes, shares
};

// One day of a strategy's one-key stock-pick profit (12 bytes), as the
// answer of type 20105 lists them.
struct StrategyOnekey_Profit {
  int32_t date;  // yyyymmdd
  double profit;  // daily return, a fraction
};

// One day of a strategy against the CSI 300 index (20 bytes); returns are
// fractions.
struct StrategyBS_Profit {
  int32_t date;  // yyyymmdd
  double strategyProfit;
  double indexProfit;
};

// One level-2 order of the order-by-order stream (34 bytes), as answer
// 10038 lists them.
struct OrderDataB {
  char reserved[8];
  int64_t time;  // QuoteTime
  double price;
  double volume;  // hands
  char side;      // 'B' buy, 'S' sell
  char kind;      // 'A' placed, 'D' cancelled
};

// One price level of a Level-2 book (20 bytes), as answer 1730 lists them,
// best level first.
struct PKData {
  double price;
  double volume;       // total ordered at the price
  int32_t orderCount;  // orders at the price
};

#pragma pack(pop)

static_assert(sizeof(PKData) == 20 && offsetof(PKData, volume) == 8 && offsetof(PKData, orderCount) == 16,
              "PKData layout");
static_assert(sizeof(OrderQueueItem) == 12, "OrderQueueItem layout");
static_assert(sizeof(CurrStockDataEx) == 1904, "CurrStockDataEx layout");
static_assert(offsetof(CurrStockDataEx, source) == 8 && offsetof(CurrStockDataEx, status) == 12 &&
                  offsetof(CurrStockDataEx, quoteTime) == 16 &&
                  offsetof(CurrStockDataEx, inOutFlag) == 24 &&
                  offsetof(CurrStockDataEx, preClosePrice) == 32 &&
                  offsetof(CurrStockDataEx, nowPrice) == 64 &&
                  offsetof(CurrStockDataEx, limitUpPrice) == 96 &&
                  offsetof(CurrStockDataEx, settle) == 128 &&
                  offsetof(CurrStockDataEx, volume) == 152 &&
                  offsetof(CurrStockDataEx, preOpenInterest) == 200 &&
                  offsetof(CurrStockDataEx, totalBuyVolume) == 224 &&
                  offsetof(CurrStockDataEx, buyPriceCount) == 256 &&
                  offsetof(CurrStockDataEx, sellTickCount) == 268 &&
                  offsetof(CurrStockDataEx, buyPriceArray) == 272 &&
                  offsetof(CurrStockDataEx, buyVolumeArray) == 352 &&
                  offsetof(CurrStockDataEx, sellPriceArray) == 432 &&
                  offsetof(CurrStockDataEx, sellVolumeArray) == 512 &&
                  offsetof(CurrStockDataEx, buyOrderCount) == 592 &&
                  offsetof(CurrStockDataEx, buyQueueCount) == 596 &&
                  offsetof(CurrStockDataEx, buyQueue) == 600 &&
                  offsetof(CurrStockDataEx, sellOrderCount) == 1200 &&
                  offsetof(CurrStockDataEx, sellQueue) == 1208 &&
                  offsetof(CurrStockDataEx, reserved) == 1808 &&
                  offsetof(CurrStockDataEx, preYield) == 1864 &&
                  offsetof(CurrStockDataEx, yieldIndex) == 1872 &&
                  offsetof(CurrStockDataEx, lead) == 1880 &&
                  offsetof(CurrStockDataEx, indexUpCount) == 1888 &&
                  offsetof(CurrStockDataEx, indexDownCount) == 1896 &&
                  offsetof(CurrStockDataEx, extFlag) == 1900,
              "CurrStockDataEx offsets");
static_assert(sizeof(CurrStockAndCalcData) == 2058, "CurrStockAndCalcData layout");
static_assert(sizeof(AnalyData) == 80 && offsetof(AnalyData, open) == 8 &&
                  offsetof(AnalyData, close) == 32 && offsetof(AnalyData, volume) == 48 &&
                  offsetof(AnalyData, count) == 56 && offsetof(AnalyData, reference) == 64 &&
                  offsetof(AnalyData, advancing) == 72 && offsetof(AnalyData, declining) == 74,
              "AnalyData layout");
static_assert(sizeof(MinuteData) == 76 && offsetof(MinuteData, minute) == 8 &&
                  offsetof(MinuteData, price) == 12 && offsetof(MinuteData, average) == 20 &&
                  offsetof(MinuteData, volume) == 28 && offsetof(MinuteData, amount) == 36 &&
                  offsetof(MinuteData, buyVol) == 44 && offsetof(MinuteData, sellVol) == 52 &&
                  offsetof(MinuteData, holdVol) == 60 && offsetof(MinuteData, lead) == 68,
              "MinuteData layout");
static_assert(sizeof(TickData_new) == 26 && offsetof(TickData_new, nowPrice) == 4 &&
                  offsetof(TickData_new, nowVol) == 12 &&
                  offsetof(TickData_new, volInStockDif) == 20 &&
                  offsetof(TickData_new, inOutFlag) == 24,
              "TickData_new layout");
static_assert(sizeof(StkInfo) == 260 && offsetof(StkInfo, name) == 32 &&
                  offsetof(StkInfo, unit) == 64 && offsetof(StkInfo, volBase) == 68 &&
                  offsetof(StkInfo, precise) == 76 && offsetof(StkInfo, close) == 80 &&
                  offsetof(StkInfo, tick) == 96 && offsetof(StkInfo, nkey) == 104 &&
                  offsetof(StkInfo, fz) == 112 && offsetof(StkInfo, baseVersion) == 128 &&
                  offsetof(StkInfo, capitalVersion) == 130 && offsetof(StkInfo, reserved3) == 132,
              "StkInfo layout");
static_assert(sizeof(StkInfoEx) == 324 && offsetof(StkInfoEx, engName) == 260 &&
                  offsetof(StkInfoEx, engAbbr) == 292,
              "StkInfoEx layout");
static_assert(sizeof(BaseInfo) == 169 && offsetof(BaseInfo, values) == 33, "BaseInfo layout");
static_assert(sizeof(AuctionDataBEx) == 36 && offsetof(AuctionDataBEx, price) == 8 &&
                  offsetof(AuctionDataBEx, matchedVolume) == 16 &&
                  offsetof(AuctionDataBEx, unmatchedVolume) == 24 && offsetof(AuctionDataBEx, flag) == 32,
              "AuctionDataBEx layout");
static_assert(sizeof(CWDATA) == 29 && offsetof(CWDATA, date) == 8 && offsetof(CWDATA, type) == 12 &&
                  offsetof(CWDATA, B01) == 13 && offsetof(CWDATA, B04) == 25,
              "CWDATA layout");
static_assert(sizeof(CDPInfo) == 65 && offsetof(CDPInfo, flag) == 40 && offsetof(CDPInfo, more) == 41,
              "CDPInfo layout");
static_assert(sizeof(PriceVolTable) == 20 && offsetof(PriceVolTable, outVol) == 16,
              "PriceVolTable layout");
static_assert(sizeof(PRICE_VOLSTRUCT) == 12, "PRICE_VOLSTRUCT layout");
static_assert(sizeof(TICK_BSP) == 119 && offsetof(TICK_BSP, price) == 4 &&
                  offsetof(TICK_BSP, count) == 20 && offsetof(TICK_BSP, buyPrice) == 24 &&
                  offsetof(TICK_BSP, buyVolume) == 48 && offsetof(TICK_BSP, sellPrice) == 60 &&
                  offsetof(TICK_BSP, sellVolume) == 84 && offsetof(TICK_BSP, flag) == 96,
              "TICK_BSP layout");
static_assert(sizeof(simhq_Info) == 44 && offsetof(simhq_Info, basePrice) == 24 &&
                  offsetof(simhq_Info, count) == 32 && offsetof(simhq_Info, last) == 36,
              "simhq_Info layout");
static_assert(sizeof(tagMONEY_FLOW) == 36 && sizeof(tagMONEY_FLOW_VOL) == 108, "money flow layout");
static_assert(sizeof(FundHisDat) == 34, "FundHisDat layout");
static_assert(sizeof(HostMoreInfo) == 219 && offsetof(HostMoreInfo, market) == 1 &&
                  offsetof(HostMoreInfo, da_year) == 3 && offsetof(HostMoreInfo, da_day) == 5 &&
                  offsetof(HostMoreInfo, da_mon) == 6 && offsetof(HostMoreInfo, ti_min) == 7 &&
                  offsetof(HostMoreInfo, ti_hour) == 8 && offsetof(HostMoreInfo, ti_hund) == 9 &&
                  offsetof(HostMoreInfo, ti_sec) == 10 && offsetof(HostMoreInfo, sections) == 11 &&
                  offsetof(HostMoreInfo, qt) == 27 && offsetof(HostMoreInfo, byesterday) == 43 &&
                  offsetof(HostMoreInfo, infdate) == 44 && offsetof(HostMoreInfo, infhms) == 48 &&
                  offsetof(HostMoreInfo, remainder) == 52,
              "HostMoreInfo layout");

static_assert(sizeof(OrderDataB) == 34 && offsetof(OrderDataB, time) == 8 && offsetof(OrderDataB, price) == 16 &&
                  offsetof(OrderDataB, volume) == 24 && offsetof(OrderDataB, side) == 32 &&
                  offsetof(OrderDataB, kind) == 33,
              "OrderDataB layout");
static_assert(sizeof(KCBDataEx) == 900 && offsetof(KCBDataEx, time) == 8 &&
                  offsetof(KCBDataEx, status) == 16 && offsetof(KCBDataEx, tickCount) == 20 &&
                  offsetof(KCBDataEx, price) == 24 && offsetof(KCBDataEx, amount) == 32 &&
                  offsetof(KCBDataEx, volume) == 40 && offsetof(KCBDataEx, curVolume) == 56 &&
                  offsetof(KCBDataEx, bidVolume) == 64 && offsetof(KCBDataEx, askVolume) == 72 &&
                  offsetof(KCBDataEx, side) == 80 && offsetof(KCBDataEx, l2Volume) == 84 &&
                  offsetof(KCBDataEx, orderCount) == 92 && offsetof(KCBDataEx, queueCount) == 96 &&
                  offsetof(KCBDataEx, queue) == 100,
              "KCBDataEx layout");
static_assert(sizeof(StrategyOnekey_Profit) == 12 && offsetof(StrategyOnekey_Profit, profit) == 4,
              "StrategyOnekey_Profit layout");
static_assert(sizeof(StrategyBS_Profit) == 20 && offsetof(StrategyBS_Profit, strategyProfit) == 4 &&
                  offsetof(StrategyBS_Profit, indexProfit) == 12,
              "StrategyBS_Profit layout");

// Futures-type markets: 3 to 11, 15 and 16.
inline bool IsFuturesMarket(int setcode) {
  return (setcode >= 3 && setcode <= 11) || setcode == 15 || setcode == 16;
}

}  // namespace Orvex
