// The compact forms against the test side's coder: numbers, snapshots,
// minutes, ticks, price rows, bars and CDP values; every unpacker stops at
// the end of its bytes; the answer buffer; Base64 against the base64 tool.
#include <gtest/gtest.h>

#include "quote/comm/answer_unpack.h"
#include "quote/comm/base64.h"
#include "quote/comm/wire_protocol.h"
#include "testing/compact_coder.h"
#include "testing/exact_bytes.h"
#include "testing/time_zone.h"

#include <QMap>
#include <QProcess>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

using namespace Orvex;
using namespace orvex::testing;

namespace {

// Checks the decoders of the compact answer forms by feeding them coded bytes and comparing the
// fields with numbers worked out by hand. Most record decoders share one calling pattern: begin
// and end pointers, a place for the result and a position counter that a successful call advances
// by the bytes it used. Facts supplies the two inputs that are not in the bytes, a stock's
// decimals and the server time; tests that pass null in its place expect two decimals. The last
// tests cover the growing answer buffer and Base64, which use none of this.
struct Facts : IQuoteFacts {
  // A stock not in the map has two decimals, so a test enters only those that differ.
  short GetPrecise(const tagCodeWithNkey& s) const override { return decimals.value(s.nkey, 2); }
  long long GetServerTime() const override { return time; }
  QMap<long long, short> decimals;
  long long time = 0;
};

using Exact = ExactBytes;

TEST(BufToDouble, DecodesTheVariableLengthNumber) {
  // In the first byte bit 7 says that another byte follows, bit 6 is the sign and the low six bits
  // are the value; later bytes add seven bits each. So 81 01 is 1 + 1 * 64 = 65, C0 02 is -(0 + 2
  // * 64) = -128, and BF 7F is 63 + 127 * 64 = 8191.
  struct Case {
    QByteArray bytes;
    double value;
    short used;
  } cases[] = {
      {QByteArray("\x05", 1), 5, 1},
      {QByteArray("\x45", 1), -5, 1},
      {QByteArray("\x81\x01", 2), 65, 2},
      {QByteArray("\xC0\x02", 2), -128, 2},
      {QByteArray("\xBF\x7F", 2), 8191, 2},
      {QByteArray("\x3F\x99", 2), 63, 1},  // stops at the first byte without bit 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.toHex().constData());
    const Exact e(c.bytes);
    double out = 99;
    EXPECT_EQ(BufToDouble(out, e.begin(), e.end()), c.used);
    EXPECT_EQ(out, c.value);
  }
  // Only the sign bit is set. As -0.0 equals 0.0 in a comparison, signbit is needed to tell the
  // two apart.
  const Exact zero(QByteArray("\x40", 1));
  double out = 1;
  EXPECT_EQ(BufToDouble(out, zero.begin(), zero.end()), 1);
  EXPECT_EQ(out, 0.0);
  EXPECT_TRUE(std::signbit(out));  // a negative zero

  // A number that does not end before the end of the bytes.
  const Exact cut(QByteArray("\x81\x81", 2));
  // Preset to a value other than 0 to show that a failed read clears the result as well as
  // reporting no bytes used.
  out = 7;
  EXPECT_EQ(BufToDouble(out, cut.begin(), cut.end()), 0);
  EXPECT_EQ(out, 0.0);
}

TEST(BufToDouble, ReadsBackWhatTheCoderWrites) {
  // 63 is the largest value of one byte and 8191 the largest of two, so 64 and 8192 each need one
  // byte more. The largest, 2 to the power 50, still fits a double exactly, which allows the plain
  // comparison.
  for (qint64 v :
       {0LL, 1LL, -1LL, 63LL, 64LL, -64LL, 8191LL, 8192LL, 1000000LL, -123456789LL, 1LL << 40, -(1LL << 50)}) {
    const QByteArray bytes = compactNumber(v);
    const Exact e(bytes);
    double out = 0;
    EXPECT_EQ(BufToDouble(out, e.begin(), e.end()), bytes.size()) << v;
    EXPECT_EQ(out, double(v)) << v;
  }
}

// Prices are given in full, in hundredths for a stock of two decimals. The fields all differ from
// zero and mostly from each other, so that a decoder mixing up two neighbours is noticed.
CodedSnapshot plainSnapshot(qint8 setcode, const char* code) {
  CodedSnapshot s;
  s.setcode = setcode;
  s.code = code;
  s.tickCount = 4321;
  s.now = 1025;
  s.preClose = 1000;
  s.open = 1010;
  s.high = 1040;
  s.low = 990;
  s.limitUp = 1100;
  s.limitDown = 900;
  s.volume = 123456;
  s.nowVolume = 300;
  s.amount = 9876543.5;
  s.inSide = 60000;
  s.outSide = 63456;
  s.priceDiff = -7;
  s.yieldHundredths = 250;
  for (int i = 0; i < 5; ++i) s.levels[i] = {1024 - i, 1026 + i, 100LL * (i + 1), 200LL * (i + 1)};
  s.flags = 0x0006;
  s.zengsuHundredths = -125;
  s.extraFlags = 0xBEEF;
  return s;
}

TEST(SnapshotUnpacker, PlainStocksTakePricesAsDifferencesFromTheLastPrice) {
  // The quote time is the server time written as local date and time digits, so the zone has to be
  // fixed for the expected number to hold on every machine.
  FixedTimeZone zone;
  Facts facts;
  facts.time = 1765852200;  // 2025-12-16 10:30:00 in the fixed zone
  const Exact e(codedSnapshot(plainSnapshot(1, "600000")));
  CurrStockDataEx q{};
  // Starting at 3 shows that the decoder adds the bytes it used to the counter and does not
  // overwrite it.
  int pos = 3;
  ASSERT_TRUE(CurrStockData_rtn(e.begin(), e.end(), &q, pos, true, true, &facts));
  EXPECT_EQ(pos, 3 + e.size());
  EXPECT_EQ(+q.nkey, GetNKey(1, "600000"));
  EXPECT_EQ(+q.quoteTime, 20251216103000000LL);
  EXPECT_EQ(+q.tickCount, 4321);
  EXPECT_DOUBLE_EQ(+q.nowPrice, 10.25);
  EXPECT_DOUBLE_EQ(+q.preClosePrice, 10.00);
  EXPECT_DOUBLE_EQ(+q.openPrice, 10.10);
  EXPECT_DOUBLE_EQ(+q.highPrice, 10.40);
  EXPECT_DOUBLE_EQ(+q.lowPrice, 9.90);
  EXPECT_DOUBLE_EQ(+q.limitUpPrice, 11.00);
  EXPECT_DOUBLE_EQ(+q.limitDownPrice, 9.00);
  EXPECT_EQ(+q.volume, 123456);
  EXPECT_EQ(+q.nowVol, 300);
  EXPECT_EQ(+q.amount, 9876543.5);
  EXPECT_EQ(+q.inSide, 60000);
  EXPECT_EQ(+q.outSide, 63456);
  EXPECT_DOUBLE_EQ(+q.priceDiff, -0.07);
  EXPECT_DOUBLE_EQ(+q.yieldIndex, 2.5);
  EXPECT_EQ(+q.buyPriceCount, 5);
  EXPECT_EQ(+q.sellPriceCount, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(+q.buyPriceArray[i], (1024 - i) / 100.0) << i;
    EXPECT_DOUBLE_EQ(+q.sellPriceArray[i], (1026 + i) / 100.0) << i;
    EXPECT_EQ(+q.buyVolumeArray[i], 100 * (i + 1)) << i;
    EXPECT_EQ(+q.sellVolumeArray[i], 200 * (i + 1)) << i;
  }
  // Of the coded flags 0x0006 only the 2 arrives here.
  EXPECT_EQ(+q.inOutFlag, 2);
  EXPECT_EQ(+q.lead, 0);
}

TEST(SnapshotUnpacker, DecimalsScaleBelowThreeAsTwo) {
  // The same bytes for stocks of 0, 2, 3 and 4 decimals.
  const QByteArray bytes = codedSnapshot(plainSnapshot(1, "510050"));
  // The bytes do not change between the rounds; only the decimals filed under this key do. The
  // price 1025 is divided by 100 for 0 and 2 decimals, by 1000 for 3 and by 10000 for 4.
  const long long key = GetNKey(1, "510050");
  for (auto [decimals, price] : {std::pair{0, 10.25}, {2, 10.25}, {3, 1.025}, {4, 0.1025}}) {
    Facts facts;
    facts.decimals[key] = short(decimals);
    const Exact e(bytes);
    CurrStockDataEx q{};
    int pos = 0;
    ASSERT_TRUE(CurrStockData_rtn(e.begin(), e.end(), &q, pos, true, true, &facts));
    EXPECT_DOUBLE_EQ(+q.nowPrice, price) << decimals;
  }
}

TEST(SnapshotUnpacker, ServerComputedIndicesCarryTheLeadAndScaledLevels) {
  const Exact e(codedSnapshot(plainSnapshot(1, "000001")));
  CurrStockDataEx q{};
  int pos = 0;
  ASSERT_TRUE(CurrStockData_rtn(e.begin(), e.end(), &q, pos, true, true, nullptr));
  // The slot that holds the lower limit of a plain stock is read differently for an index. Its
  // coded difference, 900 - 1025 = -125, becomes a lead of -1.25, and the limit itself stays 0.
  EXPECT_DOUBLE_EQ(+q.lead, (900 - 1025) / 100.0);  // the seventh value, over 100
  EXPECT_EQ(+q.limitDownPrice, 0);
  // For an index the last price is added to the yield, 2.5 + 10.25, where the plain stock keeps
  // 2.5.
  EXPECT_DOUBLE_EQ(+q.yieldIndex, 250 / 100.0 + 10.25);
  // These levels are no prices: the raw difference from the last price is multiplied by 10000,
  // giving -10000 here and 20000 for the second ask. The third ask follows the usual division by
  // 100.
  EXPECT_EQ(+q.buyPriceArray[0], (1024 - 1025) * 10000.0);
  EXPECT_EQ(+q.sellPriceArray[1], (1027 - 1025) * 10000.0);
  EXPECT_DOUBLE_EQ(+q.sellPriceArray[2], (1028 - 1025) / 100.0);  // level 3's ask: over the scale
}

TEST(SnapshotUnpacker, FuturesMarketsCarryOpenInterestAndTheExtension) {
  CompactWriter w;
  QByteArray code("rb2101");
  // The code field has a fixed width of 32 bytes, so the numbers behind it are found only if it is
  // padded in full.
  code.append(QByteArray(32 - code.size(), '\0'));
  w.raw<qint8>(5).bytes(code).raw<quint16>(7);
  // now, preclose, open, high, low, limit up, limit down, volume, last volume
  w.number(4000).number(-50).number(-20).number(30).number(-40).number(400).number(-400).number(900).number(3);
  w.raw<double>(1.5e7).number(450).number(450).number(2);
  // open interest, bid, ask, previous open interest, previous yield
  w.number(88000).number(-1).number(1).number(87000).number(10);
  // Bid and ask volumes alternate, level by level: 10 and 20, 11 and 21, 12 and 22.
  for (int i = 0; i < 3; ++i) w.number(10 + i).number(20 + i);
  // extension: price 1, price 2, two volumes, price 3, settlement, two volumes
  w.number(5).number(6).number(31).number(32).number(7).number(8).number(41).number(42);
  w.raw<quint16>(1);
  const Exact e(w.data());
  CurrStockDataEx q{};
  int pos = 0;
  ASSERT_TRUE(CurrStockData_rtn(e.begin(), e.end(), &q, pos, true, true, nullptr));
  EXPECT_EQ(pos, e.size());
  EXPECT_DOUBLE_EQ(+q.nowPrice, 40.00);
  EXPECT_EQ(+q.openInterest, 88000);
  EXPECT_EQ(+q.preOpenInterest, 87000);
  EXPECT_DOUBLE_EQ(+q.buyPriceArray[0], 39.99);
  EXPECT_DOUBLE_EQ(+q.sellPriceArray[0], 40.01);
  // Unlike the bid and ask, which are relative to the last price of 40.00, this value is relative
  // to the previous close.
  EXPECT_DOUBLE_EQ(+q.preYield, 39.50 + 0.10);  // from the previous close
  EXPECT_EQ(+q.buyVolumeArray[2], 12);
  EXPECT_EQ(+q.sellVolumeArray[2], 22);
  EXPECT_DOUBLE_EQ(+q.extPrice1, 40.05);
  EXPECT_DOUBLE_EQ(+q.extPrice2, 40.06);
  EXPECT_DOUBLE_EQ(+q.extPrice3, 40.07);
  EXPECT_DOUBLE_EQ(+q.settle, 40.08);
  // The extension's four volumes go to levels four and five, bid pair first: 31 and 32 to the buy
  // side, 41 and 42 to the sell side. That is why the level count is 5 although three levels are
  // coded in the main part.
  EXPECT_EQ(+q.buyVolumeArray[3], 31);
  EXPECT_EQ(+q.sellVolumeArray[4], 42);
  EXPECT_EQ(+q.buyPriceCount, 5);
  EXPECT_EQ(+q.inOutFlag, 1);
}

TEST(SnapshotUnpacker, TheExtendedFormEndsWithRiseSpeedAndFlags) {
  const QByteArray bytes = codedSnapshotEx(plainSnapshot(0, "000001"));
  const Exact e(bytes);
  CurrStockDataEx q{};
  int pos = 0;
  ASSERT_TRUE(CurrStockDataEx_rtn(e.begin(), e.end(), &q, pos, true, nullptr));
  EXPECT_EQ(pos, e.size());
  // The speed arrives in hundredths: -125 gives -1.25.
  EXPECT_DOUBLE_EQ(+q.zengsu, -1.25);
  EXPECT_EQ(+q.extFlag, 0xBEEF);
  EXPECT_DOUBLE_EQ(+q.nowPrice, 10.25);
}

TEST(MinuteUnpacker, AveragesRunFromThePreviousAverage) {
  // Prices 10.00, 10.05, 9.95; average deltas in thousandths of a unit.
  const QVector<CodedMinute> minutes = {{0, 1000, 2000, 150, 15000}, {0, 5, -1000, 40, 4020}, {0, -10, 500, 70, 6965}};
  const Exact e(codedMinutes(minutes, false));
  MinuteData out[3] = {};
  int pos = 0;
  ASSERT_TRUE(MinuteData_rtn(e.begin(), e.end(), out, 2, "600000", 1, 3, pos));
  EXPECT_EQ(pos, e.size());
  EXPECT_DOUBLE_EQ(+out[0].price, 10.00);
  // A delta of 2000 thousandths of 0.01 is 0.02. The next averages go on from here, 10.02 - 0.01 =
  // 10.01 and then 10.01 + 0.005, so one wrong average shifts those behind it.
  EXPECT_DOUBLE_EQ(+out[0].average, 10.00 + 0.02);  // the first from its own price
  EXPECT_DOUBLE_EQ(+out[1].price, 10.05);
  EXPECT_DOUBLE_EQ(+out[1].average, 10.02 - 0.01);  // later ones from the previous average
  EXPECT_DOUBLE_EQ(+out[2].price, 9.95);
  EXPECT_DOUBLE_EQ(+out[2].average, 10.01 + 0.005);
  EXPECT_EQ(+out[1].volume, 40);
  EXPECT_EQ(+out[2].amount, 6965);

  // A server-computed index counts volume in hundreds.
  MinuteData index[3] = {};
  // The counter is reset because the same bytes are decoded a second time; only the stock differs,
  // and a volume of 150 becomes 15000.
  pos = 0;
  ASSERT_TRUE(MinuteData_rtn(e.begin(), e.end(), index, 2, "399001", 0, 3, pos));
  EXPECT_EQ(+index[0].volume, 15000);
}

TEST(MinuteUnpacker, TheTimedFormTakesDateAndMinuteFromItsQuoteTime) {
  // The digits are year, month, day, hour, minute, second and milliseconds. So 093100000 is 9 * 60
  // + 31 = minute 571, and 113000000 is 690.
  const QVector<CodedMinute> minutes = {{20261216093100000LL, 1000, 0, 1, 1}, {20261216113000000LL, 1, 0, 1, 1}};
  const Exact e(codedMinutes(minutes, true));
  MinuteData out[2] = {};
  int pos = 0;
  ASSERT_TRUE(MinuteDataWithWexaTime_rtn(e.begin(), e.end(), out, 2, "600000", 1, 2, pos));
  EXPECT_EQ(+out[0].date, 20261216);
  EXPECT_EQ(+out[0].minute, 571);
  EXPECT_EQ(+out[1].minute, 690);
  EXPECT_DOUBLE_EQ(+out[1].price, 10.01);
}

TEST(PriceRowUnpacker, PricesAreThousandthsUpToTwoDecimals) {
  CompactWriter w;
  // Two rows of price, volume and two part volumes. The second price is a step of 2 from the
  // first, 1234 + 2 = 1236, which two decimals turn into 12360 and three leave as it is.
  w.number(1234).number(10).number(4).number(6).number(2).number(7).number(3).number(4);
  const Exact e(w.data());
  for (auto [decimals, first, second] : {std::tuple{2, 12340.0, 12360.0}, {3, 1234.0, 1236.0}}) {
    PriceVolTable rows[2] = {};
    int pos = 0;
    ASSERT_TRUE(PriceVolTable_rtn(e.begin(), e.end(), rows, char(decimals), 2, pos));
    EXPECT_EQ(+rows[0].price, first) << decimals;
    EXPECT_EQ(+rows[1].price, second) << decimals;  // from the running base
    EXPECT_EQ(+rows[0].volume, 10);
    EXPECT_EQ(+rows[1].outVol, 4);
  }
}

TEST(TickUnpacker, TicksRunFromTheirBaseAndCountOnlyWhenAsked) {
  // The count is an extra number within each tick, so the bytes differ as well as the flag.
  // Decoding with the wrong flag would take it for part of the next field and leave pos short of
  // the end or past it.
  const QVector<CodedTick> ticks = {{570, 3000, 10250, 500, -3, 1}, {571, 12500, -20, 100, 5, 2}};
  for (bool withCount : {false, true}) {
    const Exact e(codedTicks(ticks, withCount));
    TickData_new out[2] = {};
    int pos = 0;
    ASSERT_TRUE(TickData_rtn(e.begin(), e.end(), out, 2, 2, pos, withCount));
    EXPECT_EQ(pos, e.size());
    EXPECT_EQ(+out[0].minute, 570);
    EXPECT_EQ(+out[0].milSec, 3000);
    EXPECT_EQ(+out[0].nowPrice, 102500);
    EXPECT_EQ(+out[1].nowPrice, 102300);
    EXPECT_EQ(+out[1].nowVol, 100);
    EXPECT_EQ(+out[1].volInStockDif, withCount ? 5 : 0);
    EXPECT_EQ(+out[1].inOutFlag, 2);
  }
}

TEST(BarUnpacker, BarsChainFromThePreviousClose) {
  // Values are date, open, close, high, low, volume and amount, with prices in thousandths. The
  // second open, 10150, lies 50 below the first close of 10200, so a decoder that lost the
  // previous close would not arrive at 10.15.
  QVector<CodedBar> bars(2);
  bars[0] = {20261214, 10000, 10200, 10300, 9900, 5000, 51000.f, 12, 34, 0};
  bars[1] = {20261215, 10150, 10100, 10250, 10050, 6000, 61000.f, 56, 78, 0};
  struct Case {
    short setcode;
    const char* code;
    BarKind kind;
  } cases[] = {{1, "600000", BarKind::Plain}, {0, "399001", BarKind::ServerIndex}, {5, "rb2101", BarKind::Futures}};
  // Set for all three kinds, although only the futures bars are expected to bring it back; for a
  // plain stock the field has to be 0.
  bars[0].reference = 9990;
  bars[1].reference = 10180;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const Exact e(codedBars(bars, c.kind));
    AnalyData out[2];
    int pos = 0;
    ASSERT_TRUE(AnalyData_rtn4(c.setcode, c.code, e.begin(), e.end(), out, 2, pos));
    EXPECT_EQ(pos, e.size());
    EXPECT_EQ(+out[1].time, 20261215u);
    EXPECT_DOUBLE_EQ(+out[0].open, 10.0);
    EXPECT_DOUBLE_EQ(+out[0].close, 10.2);
    EXPECT_DOUBLE_EQ(+out[0].high, 10.3);
    EXPECT_DOUBLE_EQ(+out[0].low, 9.9);
    EXPECT_DOUBLE_EQ(+out[1].open, 10.15);
    EXPECT_DOUBLE_EQ(+out[1].close, 10.1);
    EXPECT_EQ(+out[1].volume, 6000);
    EXPECT_EQ(+out[1].amount, 61000);
    if (c.kind == BarKind::ServerIndex) {
      EXPECT_EQ(+out[1].advancing, 56);
      EXPECT_EQ(+out[1].declining, 78);
    } else if (c.kind == BarKind::Futures) {
      EXPECT_DOUBLE_EQ(+out[1].reference, 10.18);
    } else {
      EXPECT_EQ(+out[1].reference, 0);
    }
  }
}

TEST(CdpUnpacker, EachValueStandsAlone) {
  CompactWriter w;
  // The five numbers are close together but are not chained: each is divided by 100 by itself, so
  // 990 gives 9.90 whatever came before. The byte between the two groups is a raw flag, not a
  // compact number.
  for (int v : {1000, 1010, 990, 1020, 980}) w.number(v);
  w.raw<quint8>(9);
  for (int v : {1005, 995, -5}) w.number(v);
  const Exact e(w.data());
  CDPInfo cdp{};
  ASSERT_TRUE(CdpStruc_rtn(e.begin(), e.end(), 2, cdp));
  EXPECT_DOUBLE_EQ(+cdp.values[0], 10.00);
  EXPECT_DOUBLE_EQ(+cdp.values[4], 9.80);
  EXPECT_EQ(+cdp.flag, 9);
  EXPECT_DOUBLE_EQ(+cdp.more[2], -0.05);
}

// Every unpacker, given its bytes cut one short of what it needs (and every
// other length), reports the end without reading past it and leaves the
// position counter alone.
TEST(Unpackers, StopAtTheEndOfTheirBytes) {
  using Run = std::function<bool(const char*, const char*, int&)>;
  // The lambdas below write into these shared results, whose contents are not looked at; only the
  // return value and the counter are checked. The arrays have to hold the record counts passed in
  // the calls.
  CurrStockDataEx q;
  MinuteData minutes[3];
  PriceVolTable rows[2];
  TickData_new ticks[2];
  AnalyData bars[2];
  CDPInfo cdp;
  PRICE_VOLSTRUCT big[2];
  TICK_BSP bsp[1];
  tagCodeWithNkey stock;
  simhq_Info sim;
  // Built by hand: a 2-byte minute, fifteen numbers of one byte each and a closing flag byte, so
  // every cut of this row falls at a field boundary or inside the minute.
  CompactWriter bsp1;
  bsp1.raw<quint16>(570);
  for (int i = 0; i < 15; ++i) bsp1.number(i + 1);
  bsp1.raw<quint8>(1);
  CompactWriter simhq;
  simhq.raw<qint8>(1)
      .bytes(QByteArray("600000").leftJustified(32, '\0'))
      .number(1000)
      .number(1)
      .number(2)
      .number(3)
      .number(4)
      .raw<float>(1.5f);
  const QVector<CodedBar> twoBars(2);
  struct Case {
    const char* name;
    QByteArray bytes;
    Run run;
  } cases[] = {
      {"snapshot", codedSnapshot(plainSnapshot(1, "600000")),
       [&](const char* b, const char* e, int& pos) { return CurrStockData_rtn(b, e, &q, pos, true, true, nullptr); }},
      {"snapshot ex", codedSnapshotEx(plainSnapshot(1, "600000")),
       [&](const char* b, const char* e, int& pos) { return CurrStockDataEx_rtn(b, e, &q, pos, true, nullptr); }},
      {"minutes", codedMinutes({{0, 1, 2, 3, 4}, {0, 5, 6, 7, 8}, {0, 9, 10, 11, 12}}, false),
       [&](const char* b, const char* e, int& pos) { return MinuteData_rtn(b, e, minutes, 2, "600000", 1, 3, pos); }},
      {"timed minutes", codedMinutes({{1, 1, 2, 3, 4}, {2, 5, 6, 7, 8}, {3, 9, 10, 11, 12}}, true),
       [&](const char* b, const char* e, int& pos) {
         return MinuteDataWithWexaTime_rtn(b, e, minutes, 2, "600000", 1, 3, pos);
       }},
      {"buy and sell volumes",
       compactNumber(1) + compactNumber(2) + compactNumber(3) + compactNumber(400) + compactNumber(5) +
           compactNumber(6),
       [&](const char* b, const char* e, int& pos) { return MmldStruc_rtn(b, e, minutes, 3, pos); }},
      {"open interest", compactNumber(1) + compactNumber(20000) + compactNumber(3),
       [&](const char* b, const char* e, int& pos) { return VolInStock_rtn(b, e, minutes, "600000", 1, 3, pos); }},
      {"price rows", compactNumber(1000) + QByteArray(3, '\x01') + compactNumber(5) + QByteArray(3, '\x02'),
       [&](const char* b, const char* e, int& pos) { return PriceVolTable_rtn(b, e, rows, 2, 2, pos); }},
      {"ticks", codedTicks({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, true),
       [&](const char* b, const char* e, int& pos) { return TickData_rtn(b, e, ticks, 2, 2, pos, true); }},
      {"bars", codedBars(twoBars, BarKind::Plain),
       [&](const char* b, const char* e, int& pos) { return AnalyData_rtn4(1, "600000", b, e, bars, 2, pos); }},
      {"index bars", codedBars(twoBars, BarKind::ServerIndex),
       [&](const char* b, const char* e, int& pos) { return AnalyData_rtn4(0, "399001", b, e, bars, 2, pos); }},
      {"cdp", QByteArray(5, '\x01') + QByteArray(1, '\x09') + QByteArray(3, '\x02'),
       [&](const char* b, const char* e, int&) { return CdpStruc_rtn(b, e, 2, cdp); }},
      {"big orders", QByteArray(4, '\x03'),
       [&](const char* b, const char* e, int& pos) { return BigBspData_rtn(b, e, big, 2, 2, pos); }},
      {"ticks with levels", bsp1.data(),
       [&](const char* b, const char* e, int& pos) { return Bsp1Data_rtn(b, e, bsp, 2, 1, pos); }},
      {"simple quote", simhq.data(),
       [&](const char* b, const char* e, int& pos) { return simhq_rtn(b, e, stock, sim, pos, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Exact whole(c.bytes);
    int pos = 5;
    ASSERT_TRUE(c.run(whole.begin(), whole.end(), pos));
    // CdpStruc_rtn takes no position counter, so pos keeps its 5 for that row.
    if (std::string(c.name) != "cdp") {
      EXPECT_EQ(pos, 5 + c.bytes.size());
    }
    // Starts with no bytes at all. The full length succeeded above, so a failure here is due to
    // the cut.
    for (int length = 0; length < c.bytes.size(); ++length) {
      const Exact cut(c.bytes.left(length));
      int before = 5;
      EXPECT_FALSE(c.run(cut.begin(), cut.end(), before)) << length;
      // An unfinished record must not move the counter, even if several of its fields, or whole
      // records before it, were already read.
      EXPECT_EQ(before, 5) << length;
    }
  }
}

TEST(Unpackers, NoCountFillsNothing) {
  MinuteData m{};
  m.price = 3;
  int pos = 0;
  // Null pointers are passed on purpose: a count of zero or less has to return success before the
  // bytes or the output are touched.
  EXPECT_TRUE(MinuteData_rtn(nullptr, nullptr, &m, 2, "600000", 1, 0, pos));
  EXPECT_TRUE(TickData_rtn(nullptr, nullptr, nullptr, 2, -4, pos, true));
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(+m.price, 3);
}

TEST(Unpackers, HugeValuesSaturateInsteadOfOverflowing) {
  // A volume far past the 32-bit range, rounded into a 32-bit field.
  const Exact e(compactNumber(1) + compactNumber(1LL << 50) + compactNumber(-(1LL << 50)) + compactNumber(0));
  // Volume gets 2 to the power 50 and inVol its negative. Converting a double outside the range of
  // a 32-bit integer is undefined in C++, so the value has to be clamped before the conversion.
  PriceVolTable row{};
  int pos = 0;
  ASSERT_TRUE(PriceVolTable_rtn(e.begin(), e.end(), &row, 2, 1, pos));
  EXPECT_EQ(+row.volume, INT32_MAX);
  EXPECT_EQ(+row.inVol, INT32_MIN);
}

TEST(ResizeBuff, GrowsWritesBothLengthsAndNeverShrinks) {
  QByteArray buffer;
  tagAnsHeader* h = ResizeBuff(buffer, 100);
  EXPECT_EQ(buffer.size(), kAnswerHeaderSize + 100);
  EXPECT_EQ(+h->bodyLength, 100u);
  EXPECT_EQ(+h->rawLength, 100u);
  EXPECT_EQ(buffer.count('\0'), buffer.size() - 2);  // zero but the two lengths' low bytes
  std::memset(buffer.data() + kAnswerHeaderSize, 'x', 100);
  // A smaller request changes the two lengths but keeps the block, so the body length has to be
  // taken from the header and not from the size of the buffer.
  h = ResizeBuff(buffer, 10);
  EXPECT_EQ(buffer.size(), kAnswerHeaderSize + 100);
  EXPECT_EQ(+h->rawLength, 10u);
  // The copy shares its block with buffer until one of them is written to. ResizeBuff writes the
  // lengths into the block, so without detaching, the holder of the copy would see its header
  // change.
  const QByteArray shared = buffer;
  ResizeBuff(buffer, 20);
  EXPECT_NE(shared.constData(), buffer.constData());  // detached
}

QByteArray base64Tool(const QByteArray& data) {
  QProcess tool;
  // -w0 turns off the tool's line breaks, which Base64Encode does not write.
  tool.start("base64", {"-w0"});
  if (!tool.waitForStarted(5000)) return QByteArray();
  tool.write(data);
  // The tool reads until the end of its input; with the channel left open it would not finish and
  // the wait would run out.
  tool.closeWriteChannel();
  tool.waitForFinished(5000);
  return tool.readAllStandardOutput();
}

TEST(Base64, MatchesTheBase64Tool) {
  // Sizes 1 to 5 cover the three remainders of a division by 3, hence two pads, one and none. The
  // explicit length of 5 keeps the leading zero byte, which would otherwise end the text.
  for (const QByteArray& data : {QByteArray("f"), QByteArray("fo"), QByteArray("foo"), QByteArray("foob"),
                                 QByteArray("\x00\xff\x80\x7f\x10", 5), QByteArray(257, '\xA5')}) {
    const QByteArray expected = base64Tool(data);
    // An empty result means the tool did not start or gave nothing, and there is nothing to
    // compare with.
    ASSERT_FALSE(expected.isEmpty());
    // Four characters for every three bytes begun, plus the NUL: 5 bytes need 4 * 2 + 1 = 9. The x
    // filling makes a missing NUL show when the text is read back as a C string.
    QByteArray text(int(4 * ((data.size() + 2) / 3) + 1), 'x');
    EXPECT_EQ(Base64Encode(text.data(), data.constData(), size_t(data.size())), size_t(expected.size()));
    EXPECT_EQ(QByteArray(text.constData()), expected);
    QByteArray bytes(expected.size() + 1, 'x');
    ASSERT_EQ(Base64Decode(bytes.data(), expected.constData(), size_t(expected.size())), size_t(data.size()));
    EXPECT_EQ(bytes.left(data.size()), data);
    EXPECT_EQ(bytes[data.size()], '\0');
  }
}

TEST(Base64, TrailingPadsAndBadCharacters) {
  char out[16];
  EXPECT_EQ(Base64Decode(out, "Zm9v====", 8), 3u);
  EXPECT_STREQ(out, "foo");
  // A character outside the alphabet voids the whole text, including the part before it, and
  // leaves an empty string.
  EXPECT_EQ(Base64Decode(out, "Zm 9v", 5), 0u);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(Base64Decode(out, "====", 4), 0u);
  EXPECT_EQ(Base64Decode(out, "Zm9vY", 5), 4u);  // a lone last character gives its six bits
  // Y is number 24 of the alphabet, and its six bits become the upper ones of the byte: 24 * 4 =
  // 96.
  EXPECT_EQ(uint8_t(out[3]), uint8_t('Y' - 'A') << 2);
}

}  // namespace
