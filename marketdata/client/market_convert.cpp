/*
 * Copies parsed protobuf messages of the service into the fixed-layout records handed to the API's
 * user, one function per message kind. Texts pass through copyText, repeated fields through
 * COPY_FIRST, and wide integers through low32 or low16 where the record's field is narrower. Those
 * helpers write only what the message holds, so closing NULs and unused array slots come from the
 * zero fill of the caller's record or of AnswerBuffer. No state is kept between calls, so the
 * converters can run in any order.
 */
#include "marketdata/client/market_convert.h"

#include "common/numbers/scaled_price.h"
#include "marketdata/client/logger.h"
#include "marketdata/schema/PBAuctionData.pb.h"
#include "marketdata/schema/PBCurrStockDataEx.pb.h"
#include "marketdata/schema/PBDeepMarketData.pb.h"
#include "marketdata/schema/PBFbbAns.pb.h"
#include "marketdata/schema/PBFjbAnsData.pb.h"
#include "marketdata/schema/PBHostmoreData.pb.h"
#include "marketdata/schema/PBKLine.pb.h"
#include "marketdata/schema/PBLastPrice.pb.h"
#include "marketdata/schema/PBStkInfo.pb.h"
#include "marketdata/schema/PBSubHq.pb.h"
#include "marketdata/schema/PBTimeChart.pb.h"
#include "marketdata/schema/PBkcbAns.pb.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorin {

namespace {

// The low 32 or 16 bits of a wider integer, as a signed value.
int32_t low32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }
// The cut keeps the low bits and does not clamp: 65535 becomes -1 and 65536 becomes 0.
int16_t low16(int64_t v) { return int16_t(uint16_t(uint64_t(v))); }

// The first min(n, N) values of a repeated field through `convert` into a
// packed record's array (written element by element: no reference to a
// packed member is ever formed). Gives the number copied.
#define COPY_FIRST(array, field, convert)                                                  \
  [&] {                                                                                    \
    const int n_ = std::min<int>((field).size(), int(sizeof(array) / sizeof((array)[0]))); \
    for (int i_ = 0; i_ < n_; ++i_) (array)[i_] = convert((field).Get(i_));               \
    return n_;                                                                             \
  }()

// Identity for the `convert` argument of COPY_FIRST, for arrays whose wire values need no scaling.
// The explicit template argument also fixes the type each value is converted to.
template <class T>
T same(T v) {
  return v;
}

}  // namespace

// An empty optional from scaledPrice32 becomes 0. The largest price that still fits is
// 214748.3647, so 300000 gives 0 and not a wrapped or clamped number.
int32_t priceTimes10000(double value) { return orvex::numbers::scaledPrice32(value, 4).value_or(0); }

double priceTimes1000(double value) {
  // The rounded count is preferred because the plain product can fall just beside a whole number.
  // Without a count the raw product is returned, so NaN stays NaN and an infinity stays infinite.
  const std::optional<int64_t> count = orvex::numbers::scaledPrice(value, 3);
  return count ? double(*count) : value * 1000;
}

// The base is fixed at 10, so a zero-padded "08" reads as 8 and is not taken for octal. Reading
// stops at the first character that is no digit: "12ab" gives 12.
long long leadingNumber(const std::string& text) {
  // Saturates beyond 64 bits; 0 when there is no number.
  return std::strtoll(text.c_str(), nullptr, 10);
}

// The width counts bytes and must be at least 1, since width - 1 is unsigned and would wrap at 0.
void copyText(char* field, std::size_t width, const std::string& text) {
  // No NUL is written here; the last byte stays the 0 of the zero-filled record. With width 8, the
  // text "123456789" leaves "1234567" and that 0.
  std::memcpy(field, text.data(), std::min(width - 1, text.size()));
}

// The trailing () zeroes the array, which the converters depend on. With no rows only the header
// is allocated, and a total of 0 bytes still gives a pointer that is not null.
AnswerBuffer::AnswerBuffer(std::size_t header, std::size_t rowSize, std::size_t rows)
    : bytes(new char[header + rowSize * rows]()), size(header + rowSize * rows) {}

// Prices become integers in ten-thousandths here and in toLastPrice, while the other converters
// keep doubles. Each side's levels are cut to the array length on their own, and levels absent
// from the message stay 0.
void toDeepMarket(const station::message::PBDeepMarketData& m, int decimal, HQAPI::ST_HQStockDataField& out) {
  copyText(out.market, sizeof out.market, m.market());
  copyText(out.code, sizeof out.code, m.stkcode());
  out.decimal = decimal;
  out.lastPrice = priceTimes10000(m.lastprice());
  out.preClose = priceTimes10000(m.preclose());
  out.open = priceTimes10000(m.open());
  COPY_FIRST(out.askPrice, m.askpriceentry(), priceTimes10000);
  COPY_FIRST(out.askVol, m.askvolentry(), same<int64_t>);
  COPY_FIRST(out.bidPrice, m.bidpriceentry(), priceTimes10000);
  COPY_FIRST(out.bidVol, m.bidvolentry(), same<int64_t>);
}

void toLastPrice(const station::message::MDEntryLastPrice& m, HQAPI::ST_HQLastPriceField& out) {
  copyText(out.market, sizeof out.market, m.market());
  copyText(out.code, sizeof out.code, m.stkcode());
  out.lastPrice = priceTimes10000(m.lastprice());
}

// Prices and volumes go over unscaled, unlike in toStockDataEx, where volumes are divided by 100.
// Only the four price and order counts are narrowed, to their low 32 bits.
void toSnapshot(const station::message::SubHq& m, HQAPI::ST_HQSnapshotField& out) {
  copyText(out.market, sizeof out.market, m.market());
  copyText(out.code, sizeof out.code, m.stkcode());
  out.status = m.status();
  out.inOut = m.inout();
  out.tickId = m.tickid();
  out.tickIdMatch = m.tickid_match();
  out.preClose = m.preclose();
  out.open = m.open();
  out.high = m.high();
  out.low = m.low();
  out.latest = m.latest();
  out.rise1m = m.rise1m();
  out.rise2m = m.rise2m();
  out.rise3m = m.rise3m();
  out.rise4m = m.rise4m();
  out.rise5m = m.rise5m();
  out.avgPrice = m.avgprice();
  out.priceDiff = m.pricediff();
  out.upLimit = m.uplimit();
  out.downLimit = m.downlimit();
  out.preSettle = m.presettle();
  out.settle = m.settle();
  out.ttlVol = m.ttlvol();
  out.vol = m.vol();
  out.ttlAmt = m.ttlamt();
  out.amt = m.amt();
  out.inside = m.inside();
  out.outside = m.outside();
  out.preHoldVol = m.preholdvol();
  out.holdVol = m.holdvol();
  out.volDiff = m.voldiff();
  out.ttlBuyVol = m.ttlbuyvol();
  out.ttlSellVol = m.ttlsellvol();
  out.avgBuyPrice = m.avgbuyprice();
  out.avgSellPrice = m.avgsellprice();
  out.buyPriceCount = low32(m.buypricecount());
  out.sellPriceCount = low32(m.sellpricecount());
  out.buyOrderCount = low32(m.buyordercount());
  out.sellOrderCount = low32(m.sellordercount());
  COPY_FIRST(out.buyPrices, m.buyprices(), same<double>);
  COPY_FIRST(out.buyVol, m.buyvol(), same<int64_t>);
  COPY_FIRST(out.sellPrices, m.sellprices(), same<double>);
  COPY_FIRST(out.sellVol, m.sellvol(), same<int64_t>);
  // The queues too take ten entries at most; slots 11 to 50 stay 0.
  for (int i = 0; i < std::min(m.buyqueue_size(), 10); ++i) out.buyQueue[i] = m.buyqueue(i);
  for (int i = 0; i < std::min(m.sellqueue_size(), 10); ++i) out.sellQueue[i] = m.sellqueue(i);
  out.fundPreNet = m.fundprenet();
  out.fundNet = m.fundnet();
  out.indexUpCount = m.indexupcount();
  out.indexLevelCount = m.indexlevelcount();
  out.indexDownCount = m.indexdowncount();
}

// Volumes leave here in hundreds while amounts and prices keep their wire unit, so a value
// computed from both must use the message's volume and not the record's.
void toStockDataEx(const repository::message::CurrStockDataEx& m, uint64_t key, HQAPI::ST_HQStockDataExField& out) {
  out.key = key;
  out.source = m.source();
  out.status = m.status();
  out.quoteTime = m.quotetime();
  out.inOutFlag = m.inoutflag();
  out.tickCount = low32(m.tickcount());
  out.preClose = m.precloseprice();
  out.open = m.openprice();
  out.high = m.highprice();
  out.low = m.lowprice();
  out.now = m.nowprice();
  out.zengsu = m.zengsu();
  const double volume = m.volume();
  // The average uses the undivided volume: an amount of 102900 over 10000 gives 10.29. A volume
  // within a ten-millionth of zero gives 0, where the division would give NaN or an infinity.
  out.avgPrice = volume > -0.0000001 && volume < 0.0000001 ? 0 : m.amount() / volume;
  out.priceDiff = m.pricediff();
  out.limitUp = m.limitupprice();
  out.limitDown = m.limitdownprice();
  out.volume = volume / 100;
  out.nowVol = m.nowvol() / 100;
  out.amount = m.amount();
  out.nowAmount = m.nowamount();
  out.inside = m.inside() / 100;
  out.outside = m.outside() / 100;
  out.totalBuyVol = m.totalbuyvolume() / 100;
  out.totalSellVol = m.totalsellvolume() / 100;
  out.buyAvgPrice = m.buyaverageprice();
  out.sellAvgPrice = m.sellaverageprice();
  out.buyPriceCount = low32(m.buypricecount());
  out.buyTickCount = low32(m.buytickcount());
  out.sellPriceCount = low32(m.sellpricecount());
  out.sellTickCount = low32(m.selltickcount());
  // Integer division comes before the conversion to double, so a level's volume is a whole number
  // of hundreds: 250 gives 2 and 99 gives 0.
  auto hundreds = [](int64_t v) { return double(v / 100); };
  COPY_FIRST(out.buyPrice, m.buypricearray(), same<double>);
  COPY_FIRST(out.buyVol, m.buyvolumearray(), hundreds);
  COPY_FIRST(out.sellPrice, m.sellpricearray(), same<double>);
  COPY_FIRST(out.sellVol, m.sellvolumearray(), hundreds);
  auto queue = [](const repository::message::PBBSData& e) { return HQAPI::ST_HQQueueItem{e.vol() / 100, e.state()}; };
  // The count is the number of entries copied, not the number sent, so a reader looping up to it
  // stays inside the array even when the message holds more.
  out.buyQueueCount = COPY_FIRST(out.buyQueue, m.buyqueue().entrys(), queue);
  out.sellQueueCount = COPY_FIRST(out.sellQueue, m.sellqueue().entrys(), queue);
  out.preYield = m.preyield();
  out.yieldIndex = m.yieldindex();
  out.lead = m.lead();
  out.indexUpCount = m.indexupcount();
  out.indexLevelCount = m.indexlevelcount();
  out.indexDownCount = m.indexdowncount();
}

// Volumes are divided by 100 as in toStockDataEx; the amount is not. Minute and ctrl keep their
// low 16 bits.
void toMinute(const station::message::TimeChart_TimeChatRow& m, HQAPI::ST_HQMinuteField& out) {
  out.date = m.date();
  out.minute = low16(m.minute());
  out.ctrl = low16(m.ctrl());
  out.latest = m.latest();
  out.avgPrice = m.avg();
  out.vol = m.vol() / 100;
  out.amount = m.amt();
  out.insideVol = m.insidevol() / 100;
  out.outsideVol = m.outsidevol() / 100;
  out.lead = m.lead();
}

void toStkInfo(const repository::message::StkInfo& m, uint64_t key, bool answerForm,
               HQAPI::StkInfoWithMultiNames& out) {
  copyText(out.code, sizeof out.code, m.stkcode());
  // Only the answer form converts the name to GBK; the code table keeps the bytes as they came.
  // Either way the cut to the field's width happens after the conversion.
  copyText(out.name, sizeof out.name, answerForm ? UTF8toGBK(m.name()) : m.name());
  out.unit = m.unit();
  out.volBase = m.volbase();
  out.precise = low16(m.precise());
  out.close = m.close();
  out.tick = m.tick();
  out.key = key;
  // With the values 570, 690, 780 and 900 n is 4, and the answer form then fills slots 4 to 7 with
  // 900. An empty list leaves the slots 0, and the test for n > 0 keeps fz[n - 1] from reading
  // before the array.
  const int n = COPY_FIRST(out.fz, m.fz(), low16);
  if (answerForm && n > 0)
    for (int i = n; i < 8; ++i) out.fz[i] = out.fz[n - 1];
  out.baseVersion = 1;
  out.capitalVersion = 1;
  copyText(out.engName, sizeof out.engName, m.engname());
  copyText(out.engAbbr, sizeof out.engAbbr, m.engabbr());
}

void toMarketInfo(const repository::message::HostmoreAns& m, int16_t market, HQAPI::ST_HQMarketInfoField& out) {
  // The flag is the first character of the text itself, not a number parsed from it; an empty text
  // gives 0.
  out.errFlag = m.errflag().empty() ? 0 : m.errflag()[0];
  out.market = market;
  out.year = low16(m.da_year());
  // The date and time parts arrive as texts, so "07" becomes 7 and a part without digits becomes
  // 0, before the cut to 8 bits.
  out.day = int8_t(leadingNumber(m.da_day()));
  out.month = int8_t(leadingNumber(m.da_mon()));
  out.minute = uint8_t(leadingNumber(m.ti_min()));
  out.hour = uint8_t(leadingNumber(m.ti_hour()));
  out.hund = uint8_t(leadingNumber(m.ti_hund()));
  out.second = uint8_t(leadingNumber(m.ti_sec()));
  // A leading 0 is skipped; the slots after the last value repeat it.
  const int skip = m.common_size() > 0 && m.common(0) == 0 ? 1 : 0;
  // The values 0, 570, 690 give skip 1 and n 2, so the slots read 570, 690 and then 690 six times.
  // Skipping first lets a list of nine with a leading 0 still fill all eight slots. A lone 0 gives
  // n 0 and leaves them 0.
  const int n = std::min(m.common_size() - skip, 8);
  for (int i = 0; i < n; ++i) out.common[i] = low16(m.common(i + skip));
  if (n > 0)
    for (int i = n; i < 8; ++i) out.common[i] = out.common[n - 1];
  out.qt = low16(m.qt());
  out.yesterday = int8_t(leadingNumber(m.byesterday()));
  out.infDate = m.infdate();
  out.infHms = m.infhms();
}

// Both volumes are divided by 100, the price is copied unscaled.
void toAuction(const repository::message::AuctionRow& m, HQAPI::ST_HQAuctionField& out) {
  out.time = m.time();
  out.nowPrice = m.nowprice();
  out.nowVol = m.nowvol() / 100;
  out.unsuitVol = m.unsuitvol() / 100;
  out.unsuitBS = m.unsuitbs();
}

void toPriceVol(const repository::message::PBPriceVolTable& m, HQAPI::ST_HQPriceVolField& out) {
  // The price becomes a count of thousandths, held in a double, as in toTick.
  out.price = priceTimes1000(m.price());
  // Dividing before the cut to 32 bits keeps volumes up to 214748364799 intact; the other order
  // would wrap them from 2147483648 on.
  out.vol = low32(m.volume() / 100);
  out.inVol = low32(m.invol() / 100);
  out.outVol = low32(m.outvol() / 100);
}

void toTick(const repository::message::PBTickData& m, HQAPI::ST_HQTickField& out) {
  out.minute = low16(m.minute());
  out.msec = low16(m.milsec());
  out.price = priceTimes1000(m.nowprice());
  // Converted to double before the division, so a fraction survives: 250 gives 2.5, where the
  // levels of toStockDataEx would give 2.
  out.vol = double(m.nowvol()) / 100;
  out.volInStock = low32(m.volinstockdif());
  out.inOutFlag = low16(m.inoutflag());
}

// Volumes and amounts stay in the wire's unit here; nothing is divided by 100.
void toKcb(const repository::message::PBKcbDataEx& m, uint64_t key, HQAPI::ST_HQKcbField& out) {
  out.key = key;
  out.time = m.time();
  out.status = m.status();
  out.tickCount = low32(m.tickcount());
  out.price = m.price();
  out.amount = m.amt();
  out.vol = m.vol();
  out.nowAmount = m.nowamt();
  out.nowVol = m.nowvol();
  out.buyVol = m.buyvol();
  out.sellVol = m.sellvol();
  out.bsDirect = m.bsdirect();
  out.volume = m.volume();
  out.orderNum = low32(m.ordernum());
  out.orderNo = low32(m.orderno());
  // Narrowed to 16 bits as designed: 40000 arrives as -25536.
  COPY_FIRST(out.orderVol, m.ordervolarray(), [](int64_t v) { return double(low16(v)); });
}

// One "name:value" line per field, each closed by \r\n, the last one included.
std::string klineText(const station::message::KLine& m) {
  auto g = [](double v) {
    char text[32];
    // %g keeps six significant digits, so 1234567 prints as 1.23457e+06 while vol and holdvol
    // print in full through to_string. The longest %g text is far shorter than 32 bytes.
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  return "stkcode:" + m.stkcode() + "\r\ndate:" + std::to_string(m.date()) + "\r\nopen:" + g(m.open()) +
         "\r\nhigh:" + g(m.high()) + "\r\nlow:" + g(m.low()) + "\r\nclose:" + g(m.close()) +
         "\r\npreclose:" + g(m.preclose()) + "\r\namt:" + g(m.amt()) + "\r\nvol:" + std::to_string(m.vol()) +
         "\r\nholdvol:" + std::to_string(m.holdvol()) + "\r\n";
}

}  // namespace quorin
