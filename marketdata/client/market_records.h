#pragma once
// Records of the market-data API: the request arguments `Request` reads and
// the records `CMarketSpi::OnNtyMarketData` hands over, one layout per
// business type. They cross the library boundary and the trade side reads
// them by position: 1-byte packing, host byte order, every field at the
// offset asserted below. Records and answer buffers are zero-filled before
// they are filled; texts keep their last byte 0.
//
// The answer buffers end in a row array whose length is their count field
// (`rows[]`): read them through the pointer handed over, never copy them by
// value.

#include <cstddef>
#include <cstdint>

namespace HQAPI {

#pragma pack(push, 1)

// ---- Request arguments (`CMarketApi::Request`) ----------------------------
// `op` leads every record; only `kcb_req` reads it. `setcode` is a market
// number (0 SZ, 1 SH, 2 HK, ...); code fields are NUL-terminated texts.

struct codechain_req {
  int16_t op;
  int16_t setcode;
  int16_t startxh;  // first row, 0 for the first page
};

struct marketinfo_req {
  int16_t op;
  int16_t setcode;
};

struct singledepth_item {
  int8_t setcode;
  char code[32];
};

struct singledepth_req {
  int16_t op;
  int16_t count;  // items that follow
  singledepth_item items[];
};

struct auction_req {
  int16_t op;
  int16_t setcode;
  char code[32];
};

struct timechart_req {
  int16_t op;
  uint64_t key;  // stock key
  int32_t days;
};

struct histimechart_req {
  int16_t op;
  int32_t date;  // YYYYMMDD
  int8_t setcode;
  char code[32];
};

struct fjb_req {
  int16_t op;
  int16_t setcode;
  char code[32];
};

struct fbb_req {
  int16_t op;
  int16_t setcode;
  char code[32];
  int16_t startxh;  // first tick; 0 starts the paging anew
  int16_t num;
};

struct kcb_req {
  int16_t op;  // 1 del, 2 reset, 3 delall, otherwise add
  int16_t setcode;
  char code[32];
};

// ---- Records handed to OnNtyMarketData --------------------------------------

// Order book (BUSI_DEEPMARKET); prices × 10000.
struct ST_HQStockDataField {
  char market[4];
  char code[12];
  char reserved1[20];
  int32_t decimal;
  char reserved2[4];
  int32_t lastPrice;
  char reserved3[16];
  int32_t preClose;
  int32_t open;
  char reserved4[8];
  int32_t askPrice[10];
  int64_t askVol[10];
  int32_t bidPrice[10];
  int64_t bidVol[10];
  char reserved5[28];
};

// Last price (BUSI_LASTPRICE); `count` of them end to end.
struct ST_HQLastPriceField {
  char market[4];
  char code[12];
  int32_t lastPrice;  // × 10000
};

// Quote snapshot (BUSI_SNAPSHOT).
struct ST_HQSnapshotField {
  char market[4];
  char code[12];
  int32_t status;
  char reserved1[8];
  int32_t inOut;
  int32_t tickId;
  int32_t tickIdMatch;
  double preClose, open, high, low, latest;
  double rise1m, rise2m, rise3m, rise4m, rise5m;
  double avgPrice, priceDiff, upLimit, downLimit, preSettle, settle;
  int64_t ttlVol, vol;
  double ttlAmt, amt;
  int64_t inside, outside, preHoldVol, holdVol, volDiff, ttlBuyVol, ttlSellVol;
  double avgBuyPrice, avgSellPrice;
  int32_t buyPriceCount, sellPriceCount, buyOrderCount, sellOrderCount;
  double buyPrices[10];
  int64_t buyVol[10];
  double sellPrices[10];
  int64_t sellVol[10];
  int64_t buyQueue[50];
  int64_t sellQueue[50];
  double fundPreNet, fundNet;
  int32_t indexUpCount, indexLevelCount, indexDownCount;
};

// One entry of an order queue.
struct ST_HQQueueItem {
  double vol;  // in hundreds
  int32_t state;
};

// Extended snapshot; volumes in hundreds.
struct ST_HQStockDataExField {
  uint64_t key;
  int32_t source;
  int32_t status;
  int64_t quoteTime;
  int32_t inOutFlag;
  int32_t tickCount;
  double preClose, open, high, low, now;
  double zengsu;
  double avgPrice;
  double priceDiff, limitUp, limitDown;
  char reserved1[32];
  double preSettle;
  double volume, nowVol;
  double amount, nowAmount;
  double inside, outside;
  char reserved2[24];
  double totalBuyVol, totalSellVol;
  double buyAvgPrice, sellAvgPrice;
  int32_t buyPriceCount, buyTickCount, sellPriceCount, sellTickCount;
  double buyPrice[10];
  double buyVol[10];
  double sellPrice[10];
  double sellVol[10];
  char reserved3[4];
  int32_t buyQueueCount;
  ST_HQQueueItem buyQueue[50];
  char reserved4[4];
  int32_t sellQueueCount;
  ST_HQQueueItem sellQueue[50];
  char reserved5[56];
  double preYield, yieldIndex, lead;
  int32_t indexUpCount, indexLevelCount, indexDownCount;
  char reserved6[4];
};

// BUSI_SINGLEDEPTHMD and BUSI_STOCKDATAEX.
struct stockdataex_ans {
  uint16_t count;
  ST_HQStockDataExField rows[];
};

// One intraday minute; volumes in hundreds.
struct ST_HQMinuteField {
  int64_t date;
  int16_t minute;
  int16_t ctrl;
  double latest;
  double avgPrice;
  int64_t vol;
  double amount;
  int64_t insideVol;
  int64_t outsideVol;
  char reserved[8];
  double lead;
};

// BUSI_TIMECHART: the rows joined with the security's extended snapshot.
struct combzst_nday_ans {
  uint16_t count;
  double preClose;  // of the first row; 0 without rows
  ST_HQStockDataExField snapshot;
  ST_HQMinuteField rows[];
};

// BUSI_HISTIMECHART.
struct histimechart_ans {
  uint16_t count;
  char reserved[4];
  ST_HQMinuteField rows[];
};

// Security information: a row of `codechain_ans` (name in GBK) and the
// value of the client's code table (name in UTF-8).
struct StkInfoWithMultiNames {
  char code[32];
  char name[32];
  int32_t unit;
  double volBase;
  int16_t precise;
  char reserved1[2];
  double close;
  char reserved2[8];
  double tick;
  uint64_t key;
  int16_t fz[8];
  int16_t baseVersion;     // always 1
  int16_t capitalVersion;  // always 1
  char reserved3[128];
  char engName[32];
  char engAbbr[32];
};

// BUSI_CODECHAIN.
struct codechain_ans {
  uint16_t count;
  StkInfoWithMultiNames rows[];
};

// Market information of one market (BUSI_MARKETINFO, `count` end to end).
struct ST_HQMarketInfoField {
  char errFlag;
  int16_t market;
  int16_t year;
  int8_t day;
  int8_t month;
  uint8_t minute;
  uint8_t hour;
  uint8_t hund;
  uint8_t second;
  int16_t common[8];
  int16_t qt;
  char reserved1[14];
  int8_t yesterday;
  int32_t infDate;
  int32_t infHms;
  char reserved2[167];
};

struct ST_HQAuctionField {
  int64_t time;
  double nowPrice;
  double nowVol;     // in hundreds
  double unsuitVol;  // in hundreds
  int32_t unsuitBS;
};

// BUSI_AUCTION.
struct auction_ans {
  int32_t count;
  ST_HQAuctionField rows[];
};

struct ST_HQPriceVolField {
  double price;  // × 1000
  int32_t vol;   // in hundreds
  int32_t inVol;
  int32_t outVol;
};

// BUSI_FJB: the rows joined with the security's extended snapshot.
struct fjb_ans {
  uint16_t count;
  ST_HQStockDataExField snapshot;
  ST_HQPriceVolField rows[];
};

struct ST_HQTickField {
  int16_t minute;
  int16_t msec;
  double price;  // × 1000
  double vol;    // in hundreds
  int32_t volInStock;
  int16_t inOutFlag;
};

// BUSI_FBB.
struct fbb_ans {
  uint16_t count;
  ST_HQTickField rows[];
};

// STAR-market after-hours data.
struct ST_HQKcbField {
  uint64_t key;
  int64_t time;
  int32_t status;
  int32_t tickCount;
  double price;
  double amount, vol;
  double nowAmount, nowVol;
  double buyVol, sellVol;
  int32_t bsDirect;
  double volume;
  int32_t orderNum;
  int32_t orderNo;
  double orderVol[100];  // narrowed to 16 bits, as designed
};

// BUSI_KCB.
struct kcb_ans {
  int32_t count;  // always 1
  ST_HQKcbField row;
};

#pragma pack(pop)

// ---- The layouts ------------------------------------------------------------

static_assert(sizeof(codechain_req) == 6 && offsetof(codechain_req, startxh) == 4);
static_assert(sizeof(marketinfo_req) == 4);
static_assert(sizeof(singledepth_item) == 33 && offsetof(singledepth_item, code) == 1);
static_assert(sizeof(singledepth_req) == 4 && offsetof(singledepth_req, items) == 4);
static_assert(sizeof(auction_req) == 36 && offsetof(auction_req, code) == 4);
static_assert(sizeof(timechart_req) == 14 && offsetof(timechart_req, key) == 2 && offsetof(timechart_req, days) == 10);
static_assert(sizeof(histimechart_req) == 39 && offsetof(histimechart_req, date) == 2 &&
              offsetof(histimechart_req, setcode) == 6 && offsetof(histimechart_req, code) == 7);
static_assert(sizeof(fjb_req) == 36 && offsetof(fjb_req, code) == 4);
static_assert(sizeof(fbb_req) == 40 && offsetof(fbb_req, code) == 4 && offsetof(fbb_req, startxh) == 36 &&
              offsetof(fbb_req, num) == 38);
static_assert(sizeof(kcb_req) == 36 && offsetof(kcb_req, code) == 4);

static_assert(sizeof(ST_HQStockDataField) == 348);
static_assert(offsetof(ST_HQStockDataField, code) == 4 && offsetof(ST_HQStockDataField, decimal) == 36 &&
              offsetof(ST_HQStockDataField, lastPrice) == 44 && offsetof(ST_HQStockDataField, preClose) == 64 &&
              offsetof(ST_HQStockDataField, open) == 68 && offsetof(ST_HQStockDataField, askPrice) == 80 &&
              offsetof(ST_HQStockDataField, askVol) == 120 && offsetof(ST_HQStockDataField, bidPrice) == 200 &&
              offsetof(ST_HQStockDataField, bidVol) == 240 && offsetof(ST_HQStockDataField, reserved5) == 320);

static_assert(sizeof(ST_HQLastPriceField) == 20 && offsetof(ST_HQLastPriceField, lastPrice) == 16);

static_assert(sizeof(ST_HQSnapshotField) == 1436);
static_assert(offsetof(ST_HQSnapshotField, status) == 16 && offsetof(ST_HQSnapshotField, inOut) == 28 &&
              offsetof(ST_HQSnapshotField, tickIdMatch) == 36 && offsetof(ST_HQSnapshotField, preClose) == 40 &&
              offsetof(ST_HQSnapshotField, rise1m) == 80 && offsetof(ST_HQSnapshotField, avgPrice) == 120 &&
              offsetof(ST_HQSnapshotField, ttlVol) == 168 && offsetof(ST_HQSnapshotField, ttlAmt) == 184 &&
              offsetof(ST_HQSnapshotField, inside) == 200 && offsetof(ST_HQSnapshotField, avgBuyPrice) == 256 &&
              offsetof(ST_HQSnapshotField, buyPriceCount) == 272 && offsetof(ST_HQSnapshotField, buyPrices) == 288 &&
              offsetof(ST_HQSnapshotField, buyVol) == 368 && offsetof(ST_HQSnapshotField, sellPrices) == 448 &&
              offsetof(ST_HQSnapshotField, sellVol) == 528 && offsetof(ST_HQSnapshotField, buyQueue) == 608 &&
              offsetof(ST_HQSnapshotField, sellQueue) == 1008 && offsetof(ST_HQSnapshotField, fundPreNet) == 1408 &&
              offsetof(ST_HQSnapshotField, indexUpCount) == 1424);

static_assert(sizeof(ST_HQQueueItem) == 12 && offsetof(ST_HQQueueItem, state) == 8);

static_assert(sizeof(ST_HQStockDataExField) == 1904);
static_assert(offsetof(ST_HQStockDataExField, source) == 8 && offsetof(ST_HQStockDataExField, quoteTime) == 16 &&
              offsetof(ST_HQStockDataExField, inOutFlag) == 24 && offsetof(ST_HQStockDataExField, tickCount) == 28 &&
              offsetof(ST_HQStockDataExField, preClose) == 32 && offsetof(ST_HQStockDataExField, now) == 64 &&
              offsetof(ST_HQStockDataExField, zengsu) == 72 && offsetof(ST_HQStockDataExField, avgPrice) == 80 &&
              offsetof(ST_HQStockDataExField, priceDiff) == 88 && offsetof(ST_HQStockDataExField, reserved1) == 112 &&
              offsetof(ST_HQStockDataExField, preSettle) == 144 && offsetof(ST_HQStockDataExField, volume) == 152 &&
              offsetof(ST_HQStockDataExField, amount) == 168 && offsetof(ST_HQStockDataExField, inside) == 184 &&
              offsetof(ST_HQStockDataExField, reserved2) == 200 &&
              offsetof(ST_HQStockDataExField, totalBuyVol) == 224 &&
              offsetof(ST_HQStockDataExField, buyAvgPrice) == 240 &&
              offsetof(ST_HQStockDataExField, buyPriceCount) == 256 &&
              offsetof(ST_HQStockDataExField, buyPrice) == 272 && offsetof(ST_HQStockDataExField, buyVol) == 352 &&
              offsetof(ST_HQStockDataExField, sellPrice) == 432 && offsetof(ST_HQStockDataExField, sellVol) == 512 &&
              offsetof(ST_HQStockDataExField, buyQueueCount) == 596 &&
              offsetof(ST_HQStockDataExField, buyQueue) == 600 &&
              offsetof(ST_HQStockDataExField, sellQueueCount) == 1204 &&
              offsetof(ST_HQStockDataExField, sellQueue) == 1208 &&
              offsetof(ST_HQStockDataExField, reserved5) == 1808 &&
              offsetof(ST_HQStockDataExField, preYield) == 1864 &&
              offsetof(ST_HQStockDataExField, indexUpCount) == 1888 &&
              offsetof(ST_HQStockDataExField, reserved6) == 1900);
static_assert(sizeof(stockdataex_ans) == 2 && offsetof(stockdataex_ans, rows) == 2);

static_assert(sizeof(ST_HQMinuteField) == 76);
static_assert(offsetof(ST_HQMinuteField, minute) == 8 && offsetof(ST_HQMinuteField, ctrl) == 10 &&
              offsetof(ST_HQMinuteField, latest) == 12 && offsetof(ST_HQMinuteField, avgPrice) == 20 &&
              offsetof(ST_HQMinuteField, vol) == 28 && offsetof(ST_HQMinuteField, amount) == 36 &&
              offsetof(ST_HQMinuteField, insideVol) == 44 && offsetof(ST_HQMinuteField, outsideVol) == 52 &&
              offsetof(ST_HQMinuteField, reserved) == 60 && offsetof(ST_HQMinuteField, lead) == 68);
static_assert(sizeof(combzst_nday_ans) == 1914 && offsetof(combzst_nday_ans, preClose) == 2 &&
              offsetof(combzst_nday_ans, snapshot) == 10 && offsetof(combzst_nday_ans, rows) == 1914);
static_assert(sizeof(histimechart_ans) == 6 && offsetof(histimechart_ans, rows) == 6);

static_assert(sizeof(StkInfoWithMultiNames) == 324);
static_assert(offsetof(StkInfoWithMultiNames, name) == 32 && offsetof(StkInfoWithMultiNames, unit) == 64 &&
              offsetof(StkInfoWithMultiNames, volBase) == 68 && offsetof(StkInfoWithMultiNames, precise) == 76 &&
              offsetof(StkInfoWithMultiNames, close) == 80 && offsetof(StkInfoWithMultiNames, tick) == 96 &&
              offsetof(StkInfoWithMultiNames, key) == 104 && offsetof(StkInfoWithMultiNames, fz) == 112 &&
              offsetof(StkInfoWithMultiNames, baseVersion) == 128 &&
              offsetof(StkInfoWithMultiNames, capitalVersion) == 130 &&
              offsetof(StkInfoWithMultiNames, reserved3) == 132 && offsetof(StkInfoWithMultiNames, engName) == 260 &&
              offsetof(StkInfoWithMultiNames, engAbbr) == 292);
static_assert(sizeof(codechain_ans) == 2 && offsetof(codechain_ans, rows) == 2);

static_assert(sizeof(ST_HQMarketInfoField) == 219);
static_assert(offsetof(ST_HQMarketInfoField, market) == 1 && offsetof(ST_HQMarketInfoField, year) == 3 &&
              offsetof(ST_HQMarketInfoField, day) == 5 && offsetof(ST_HQMarketInfoField, month) == 6 &&
              offsetof(ST_HQMarketInfoField, minute) == 7 && offsetof(ST_HQMarketInfoField, hour) == 8 &&
              offsetof(ST_HQMarketInfoField, hund) == 9 && offsetof(ST_HQMarketInfoField, second) == 10 &&
              offsetof(ST_HQMarketInfoField, common) == 11 && offsetof(ST_HQMarketInfoField, qt) == 27 &&
              offsetof(ST_HQMarketInfoField, yesterday) == 43 && offsetof(ST_HQMarketInfoField, infDate) == 44 &&
              offsetof(ST_HQMarketInfoField, infHms) == 48 && offsetof(ST_HQMarketInfoField, reserved2) == 52);

static_assert(sizeof(ST_HQAuctionField) == 36 && offsetof(ST_HQAuctionField, unsuitBS) == 32);
static_assert(sizeof(auction_ans) == 4 && offsetof(auction_ans, rows) == 4);

static_assert(sizeof(ST_HQPriceVolField) == 20 && offsetof(ST_HQPriceVolField, vol) == 8 &&
              offsetof(ST_HQPriceVolField, outVol) == 16);
static_assert(sizeof(fjb_ans) == 1906 && offsetof(fjb_ans, snapshot) == 2 && offsetof(fjb_ans, rows) == 1906);

static_assert(sizeof(ST_HQTickField) == 26 && offsetof(ST_HQTickField, price) == 4 &&
              offsetof(ST_HQTickField, vol) == 12 && offsetof(ST_HQTickField, volInStock) == 20 &&
              offsetof(ST_HQTickField, inOutFlag) == 24);
static_assert(sizeof(fbb_ans) == 2 && offsetof(fbb_ans, rows) == 2);

static_assert(sizeof(ST_HQKcbField) == 900);
static_assert(offsetof(ST_HQKcbField, time) == 8 && offsetof(ST_HQKcbField, status) == 16 &&
              offsetof(ST_HQKcbField, tickCount) == 20 && offsetof(ST_HQKcbField, price) == 24 &&
              offsetof(ST_HQKcbField, amount) == 32 && offsetof(ST_HQKcbField, nowAmount) == 48 &&
              offsetof(ST_HQKcbField, buyVol) == 64 && offsetof(ST_HQKcbField, bsDirect) == 80 &&
              offsetof(ST_HQKcbField, volume) == 84 && offsetof(ST_HQKcbField, orderNum) == 92 &&
              offsetof(ST_HQKcbField, orderNo) == 96 && offsetof(ST_HQKcbField, orderVol) == 100);
static_assert(sizeof(kcb_ans) == 904 && offsetof(kcb_ans, row) == 4);

}  // namespace HQAPI
