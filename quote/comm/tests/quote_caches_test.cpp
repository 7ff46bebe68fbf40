// The stock and market caches: lookups of unknown stocks, lists and their
// orders, the keyboard-wizard search, capital changes, clearing; and the
// trading hours computed from market records, code records and futures
// items.
#include <gtest/gtest.h>

#include "quote/comm/comm_config.h"
#include "quote/comm/quote_caches.h"
#include "quote/comm/tests/test_stocks.h"
#include "quote/services/stock_type.h"
#include "testing/quote_market.h"
#include "testing/time_zone.h"

#include <array>
#include <cstring>
#include <memory>

using namespace Orvex;
using commtest::stockOf;

namespace {

using Sections = std::array<short, 8>;
// Minutes from midnight in open/close pairs: 9:30–11:30 and 13:00–15:00, which makes 120 + 120 =
// 240 trading minutes. Zero pairs are unused.
const Sections kDay = {570, 690, 780, 900, 0, 0, 0, 0};

// Without `keys` a stock is searchable by its code and name. Without `own` its sections stay all
// zero, which the hours lookups take as having none, so its market's sections apply.
CQuoteCaches::CodeEntry entry(short market, const char* code, const char* name, QStringList keys = {},
                              const Sections& own = {}) {
  CQuoteCaches::CodeEntry e = commtest::codeEntry(market, code);
  std::strncpy(e.stock.name, name, sizeof e.stock.name - 1);
  e.searchKeys = keys.isEmpty() ? QStringList{code, QString::fromUtf8(name)} : keys;
  std::strncpy(e.record.stkcode, code, sizeof e.record.stkcode);
  // The size copied is that of the record's field, so `Sections` must stay at least as large as
  // `fz`.
  std::memcpy(e.record.fz, own.data(), sizeof e.record.fz);
  return e;
}

// `date` and `stamp` are parameters because a change in a market's record is what makes its code
// list stale. The count in `qt` is what GetStockNum gives for one market, even when none of its
// stocks is stored.
HostMoreInfo marketRecord(short market, const Sections& s, int date = 20261216, int stamp = 93000) {
  HostMoreInfo r{};
  r.market = market;
  std::memcpy(r.sections, s.data(), sizeof r.sections);
  r.qt = 3;
  r.infdate = date;
  r.infhms = stamp;
  return r;
}

class CachesTest : public ::testing::Test {
 protected:
  // Storing an entry is enough for a lookup by key, but the ordered lists need rebuildLists()
  // afterwards. The two futures codes differ in case on purpose, to test an order that ignores it.
  void SetUp() override {
    caches.storeCodeEntry(entry(1, "600000", "浦发银行", {"600000", "浦发银行", "", "浦發銀行", "pfyh", "PFYH"}));
    caches.storeCodeEntry(entry(1, "600519", "贵州茅台", {"600519", "贵州茅台", "", "貴州茅臺", "gzmt"}));
    caches.storeCodeEntry(entry(0, "000001", "平安银行", {"000001", "平安银行", "", "", "payh"}));
    caches.storeCodeEntry(entry(0, "399001", "深证成指"));
    caches.storeCodeEntry(entry(5, "rb2101", "螺纹2101"));
    caches.storeCodeEntry(entry(5, "RB2105", "螺纹2105"));
    caches.rebuildLists();
  }
  CQuoteCaches caches;
};

TEST_F(CachesTest, UnknownStocksAreReportedByTheResult) {
  const tagCodeWithNkey unknown = stockOf(1, "688999");
  EXPECT_EQ(caches.GetPrecise(unknown), 2);
  // A failed GetStock overwrites its output with market -1 and key 0, while a failed GetStockCode
  // leaves the caller's record as it was; the 'x' filling makes that visible. The unary plus
  // passes a copy of a packed field, since the macros take references.
  tagCodeWithMultiNames s;
  EXPECT_FALSE(caches.GetStock(unknown.nkey, s));
  EXPECT_EQ(+s.setcode, -1);
  EXPECT_EQ(+s.nkey, 0);
  StkInfo info;
  std::memset(&info, 'x', sizeof info);
  EXPECT_FALSE(caches.GetStockCode(unknown, info));
  EXPECT_EQ(+info.stkcode[0], 'x');
  // Starts with three elements, so an empty result proves that the call cleared the vector.
  QVector<MinuteData> minutes(3);
  caches.GetMinuteData(unknown, minutes);
  EXPECT_TRUE(minutes.isEmpty());
  CurrStockDataEx q;
  const tagCodeWithMultiNames invalid = invalidStockRecord();
  // The cast selects the overload that looks up by market and code instead of by key.
  EXPECT_FALSE(caches.GetCurrStockDataEx(static_cast<const tagCode&>(invalid), q));
  EXPECT_EQ(caches.GetStockNum(7), 0);
  // Market -1 asks for the total over all markets, here the six stored entries.
  EXPECT_EQ(caches.GetStockNum(-1), 6);
}

TEST_F(CachesTest, ListsFollowMarketThenCodeIgnoringCase) {
  QVector<tagCodeWithNkey> all;
  caches.GetAllStockCode(all);
  QStringList codes;
  for (const auto& s : all) codes << QString("%1:%2").arg(s.setcode).arg(s.code);
  // A comparison by bytes would put "RB2105" before "rb2101", because 'R' sorts below 'r'.
  EXPECT_EQ(codes, (QStringList{"0:000001", "0:399001", "1:600000", "1:600519", "5:rb2101", "5:RB2105"}));

  QVector<tagCodeWithMultiNames> market;
  // FilterStockCode is overloaded on its first argument: a short is a market, a QString a code
  // looked for in every market. A bare int or literal could pick another overload, hence the
  // explicit types.
  caches.FilterStockCode(short(1), market);
  ASSERT_EQ(market.size(), 2);
  EXPECT_STREQ(market[1].name, "贵州茅台");

  QVector<tagCodeWithMultiNames> same;
  caches.FilterStockCode(QString("000001"), same);
  ASSERT_EQ(same.size(), 1);
  tagCodeWithMultiNames first;
  // Given a single record instead of a vector, the code filter returns one match and tells by its
  // result whether there was any; a miss resets the record to market -1.
  EXPECT_TRUE(caches.FilterStockCode(QString("600519"), first));
  EXPECT_EQ(+first.nkey, GetNKey(1, "600519"));
  EXPECT_FALSE(caches.FilterStockCode(QString("600001"), first));
  EXPECT_EQ(+first.setcode, -1);
}

TEST_F(CachesTest, KindFilters) {
  // An empty kind set matches nothing, and the element already in `out` has to go as well.
  QVector<tagCodeWithNkey> out(1);
  caches.FilterStockCode(StockCodeType{}, out);
  EXPECT_TRUE(out.isEmpty());
  // Every stock with a kind (futures contracts have none).
  caches.FilterStockCode(StockCodeType::all, out);
  EXPECT_EQ(out.size(), 4);
  caches.FilterStockCode(GetStockType(0, "399001"), out);
  QStringList codes;
  for (const auto& s : out) codes << QString("%1:%2").arg(s.setcode).arg(s.code);
  EXPECT_EQ(codes, (QStringList{"0:000001", "0:399001", "1:600000", "1:600519"}));  // all share kind 0
  // A futures contract finds its whole market; a Shanghai stock the stocks
  // sharing one of its kinds.
  caches.FilterStockCode(stockOf(5, "rb2101"), out);
  EXPECT_EQ(out.size(), 2);
  caches.FilterStockCode(stockOf(1, "600000"), out);
  EXPECT_EQ(out.size(), 4);
}

TEST_F(CachesTest, TheSearchFindsTextInAnyKeyInKeyOrder) {
  QVector<tagCodeWithRelate> found;
  // "00" stands at 1 in 600000 and 600519, at 0 in 000001 and at 3 in 399001. These positions
  // become `relate`, but the results are not sorted by them.
  caches.MatchStockCode("00", StockCodeType::all, found);
  QStringList hits;
  for (const auto& m : found) hits << QString("%1@%2").arg(m.code).arg(m.relate);
  // Stock-key order, not code order; relevance is where the text stood.
  QVector<tagCodeWithNkey> byKey{stockOf(1, "600000"), stockOf(1, "600519"), stockOf(0, "000001"),
                                 stockOf(0, "399001")};
  std::sort(byKey.begin(), byKey.end(), [](auto& a, auto& b) { return a.nkey < b.nkey; });
  QStringList expected;
  for (const auto& s : byKey) expected << QString("%1@%2").arg(s.code).arg(QString(s.code).indexOf("00"));
  EXPECT_EQ(hits, expected);

  caches.MatchStockCode("Pf", StockCodeType::all, found);  // a pinyin key, any case
  ASSERT_EQ(found.size(), 1);
  EXPECT_STREQ(found[0].code, "600000");
  EXPECT_EQ(+found[0].relate, 0);
  caches.MatchStockCode("00", StockCodeType{}, found);
  EXPECT_TRUE(found.isEmpty());
  // The position counts characters, not UTF-8 bytes: 茅台 starts at 2 in 贵州茅台, where a byte offset
  // would be 6.
  caches.MatchStockCode("茅台", GetStockType(1, "600519"), found);
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(+found[0].relate, 2);
}

// Changes are kept in the order given, and a smaller request takes them from the end: of the dates
// 20260101 to 20260105, asking for three yields 03, 04 and 05, still ascending. A larger request
// returns the five there are, and an unknown stock can neither store nor return any.
TEST_F(CachesTest, CapitalChangesKeepTheLastOnes) {
  CWDATA five[5] = {};
  for (int i = 0; i < 5; ++i) five[i].date = 20260101 + i;
  ASSERT_TRUE(caches.setCapitalChanges(GetNKey(1, "600000"), five, 5));
  CWDATA out[10] = {};
  EXPECT_EQ(caches.GetGpCwData(stockOf(1, "600000"), out, 3), 3);
  EXPECT_EQ(+out[0].date, 20260103);
  EXPECT_EQ(+out[2].date, 20260105);
  EXPECT_EQ(caches.GetGpCwData(stockOf(1, "600000"), out, 10), 5);
  EXPECT_EQ(caches.GetGpCwData(stockOf(1, "688999"), out, 10), 0);
  EXPECT_FALSE(caches.setCapitalChanges(GetNKey(1, "688999"), five, 5));
}

TEST_F(CachesTest, SnapshotsOfUnknownOrUnusedRecordsChangeNothing) {
  CurrStockDataEx q{};
  q.nowPrice = 10.5;
  EXPECT_FALSE(caches.updateSnapshot(q));  // key 0
  // An update for a key without an entry is refused instead of creating one, so the total must
  // still be six afterwards.
  q.nkey = GetNKey(1, "688999");
  EXPECT_FALSE(caches.updateSnapshot(q));
  EXPECT_EQ(caches.GetStockNum(-1), 6);  // no entry made
  q.nkey = GetNKey(1, "600000");
  EXPECT_TRUE(caches.updateSnapshot(q));
  CurrStockDataEx back{};
  ASSERT_TRUE(caches.GetCurrStockDataEx(static_cast<long long>(q.nkey), back));
  EXPECT_EQ(+back.nowPrice, 10.5);
  caches.clearSnapshots();
  // `back` still holds 10.5 from the read before, so the zero shows that this call wrote the
  // cleared price into it.
  caches.GetCurrStockDataEx(static_cast<long long>(q.nkey), back);
  EXPECT_EQ(+back.nowPrice, 0);
}

TEST_F(CachesTest, PendingStocksGoWhenTheirMarketIsComplete) {
  // The order is mark, store, remove. Marking covers both contracts of market 5, storing RB2105
  // again takes its mark away, and removePending() drops what is still marked, which is rb2101
  // alone.
  caches.markPending(5);
  caches.storeCodeEntry(entry(5, "RB2105", "螺纹2105"));  // listed again
  EXPECT_EQ(caches.removePending(), 1);
  tagCodeWithMultiNames s;
  EXPECT_FALSE(caches.GetStock(GetNKey(5, "rb2101"), s));
  EXPECT_TRUE(caches.GetStock(GetNKey(5, "RB2105"), s));
}

TEST_F(CachesTest, ClearingEmptiesEveryCacheAndList) {
  // A market record is put in first, so that IsMarketOpend(1) turning false shows that clearing
  // reaches the market cache and not just the stocks.
  const HostMoreInfo r = marketRecord(1, kDay);
  caches.updateMarkets(&r, 1, {1});
  EXPECT_TRUE(caches.ClearDB());
  QVector<tagCodeWithMultiNames> all(2);
  caches.GetAllStockCode(all);
  EXPECT_TRUE(all.isEmpty());
  caches.FilterStockCode(short(1), all);
  EXPECT_TRUE(all.isEmpty());
  tagCodeWithMultiNames s;
  EXPECT_FALSE(caches.GetStock(GetNKey(1, "600000"), s));
  EXPECT_EQ(caches.GetStockNum(-1), 0);
  EXPECT_FALSE(caches.IsMarketOpend(1));
}

TEST(MarketRecords, OnlySupportedMarketsAndChangedStampsCount) {
  CQuoteCaches caches;
  const HostMoreInfo records[] = {marketRecord(0, kDay), marketRecord(1, kDay), marketRecord(7, kDay)};
  // The set names the supported markets, so the record for market 7 is dropped. The result tells
  // whether any supported market's record changed, which is why the same records return false the
  // second time.
  EXPECT_TRUE(caches.updateMarkets(records, 3, {0, 1}));
  EXPECT_FALSE(caches.IsMarketOpend(7));
  EXPECT_EQ(caches.GetMarketOpenDate(7), -1);
  EXPECT_EQ(caches.GetStockNum(1), 3);
  EXPECT_FALSE(caches.updateMarkets(records, 3, {0, 1}));  // the same again
  short market = -1;
  int count = 0;
  // A market is stale from a change of its record until stampMarket() is called for it. Both are
  // stale here and are handed out one at a time, market 0 first; asking again without stamping
  // would give the same market.
  ASSERT_TRUE(caches.staleMarket(market, count));
  EXPECT_EQ(market, 0);
  caches.stampMarket(0);
  ASSERT_TRUE(caches.staleMarket(market, count));
  EXPECT_EQ(market, 1);
  caches.stampMarket(1);
  EXPECT_FALSE(caches.staleMarket(market, count));
  // The time stamp is the same as before and the date alone differs, which is enough to make
  // market 1 stale again.
  const HostMoreInfo nextDay = marketRecord(1, kDay, 20261217);
  EXPECT_TRUE(caches.updateMarkets(&nextDay, 1, {0, 1}));
  ASSERT_TRUE(caches.staleMarket(market, count));
  EXPECT_EQ(market, 1);
}

// The server computes the same stock keys as the client.
TEST(StockKeys, TheLoopbackMarketAgreesWithTheClient) {
  // Entries are found by GetNKey, so an answer keyed by any other rule would match no entry and
  // its data would be dropped.
  for (const auto& s : orvex::testing::QuoteMarket::standard().stocks)
    EXPECT_EQ(orvex::testing::QuoteMarket::stockKey(s.setcode, s.code), GetNKey(s.setcode, s.code.constData()))
        << s.code.constData();
}

class HoursTest : public ::testing::Test {
 protected:
  // Market 5 trades 21:00–2:30, 9:00–10:15, 10:30–11:30 and 13:30–15:00; its first pair closes at
  // a smaller number than it opens because it crosses midnight. Stock 600001 has sections of its
  // own, 10:00–11:00, followed by pairs of zero length.
  void SetUp() override {
    setCommConfig(config);
    const HostMoreInfo records[] = {marketRecord(1, kDay), marketRecord(5, {1260, 150, 540, 615, 630, 690, 810, 900})};
    caches.updateMarkets(records, 2, {1, 5});
    caches.storeCodeEntry(entry(1, "600000", "浦发银行"));
    caches.storeCodeEntry(entry(1, "600001", "own", {}, {600, 660, 660, 660, 660, 660, 660, 660}));
  }
  // The configuration is set for the whole process, so it has to be taken away or later tests
  // would see this fixture's items.
  void TearDown() override { setCommConfig(nullptr); }

  std::shared_ptr<CCommConfigValues> config = std::make_shared<CCommConfigValues>();
  CQuoteCaches caches;
  const tagCodeWithNkey stock = stockOf(1, "600000");
};

TEST_F(HoursTest, MarketsNotCachedKnowNothing) {
  // Filled with ones to show that a failed lookup leaves the caller's array alone.
  short s[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_FALSE(caches.GetMarketOpenClose(3, s));
  EXPECT_EQ(s[0], 1);
  EXPECT_FALSE(caches.IsMarketOpend(3));
  EXPECT_EQ(caches.GetMarketOpenDate(3), -1);
  EXPECT_TRUE(caches.IsMarketOpend(1));
  EXPECT_EQ(caches.GetMarketOpenDate(1), 20261216);
  const tagCodeWithNkey nowhere = stockOf(3, "ab1");
  // With no hours known a bar's end is 0 and an index -1. A 0 is also the valid end of a bar at
  // midnight, as in NightSectionsWrapAtMidnight, so the value alone does not tell the two apart. A
  // day bar needs no hours and still counts as 1.
  EXPECT_EQ(caches.GetMinuteByMarket(nowhere, PERIOD_MIN5, 0), 0);
  EXPECT_EQ(caches.GetStandMinute(nowhere, 600), -1);
  EXPECT_EQ(caches.GetMinuteIdxByMarket(nowhere, PERIOD_MIN5, 600), -1);
  EXPECT_EQ(caches.GetMinuteCountByMarket(nowhere, PERIOD_MIN5), 0);
  EXPECT_EQ(caches.GetMinuteCountByMarket(nowhere, PERIOD_DAY), 1);
}

TEST_F(HoursTest, BarEndsAndCountsOfADay) {
  // An intraday bar is named by its end, and bars run on across the lunch break: five-minute bar
  // 23 ends at 570 + 24 * 5 = 690 and bar 24 at 780 + 5 = 785. Day and week bars give the opening
  // minute whatever the number, and bar 99 lies beyond the day's 48 and gives 0.
  struct Case {
    Period period;
    short n;
    int minute;
  } ends[] = {{PERIOD_MIN5, 0, 575},  {PERIOD_MIN5, 23, 690}, {PERIOD_MIN5, 24, 785}, {PERIOD_TIMESHARE, 0, 571},
              {PERIOD_MIN60, 3, 900}, {PERIOD_DAY, 5, 570},   {PERIOD_WEEK, 0, 570},  {PERIOD_MIN5, 99, 0}};
  for (const Case& c : ends)
    EXPECT_EQ(caches.GetMinuteByMarket(stock, c.period, c.n), c.minute) << c.period << "/" << c.n;
  EXPECT_EQ(caches.GetMinuteCountByMarket(stock, PERIOD_MIN5), 48);
  EXPECT_EQ(caches.GetMinuteCountByMarket(stock, PERIOD_MIN1), 240);
  EXPECT_EQ(caches.GetMinuteCountByMarket(stock, PERIOD_TIMESHARE), 240);
  EXPECT_EQ(caches.GetMinuteCountByMarket(stock, PERIOD_DAY), 1);

  // Two five-minute base bars make one bar, so the day has 240 / 10 = 24. Unlike the built-in
  // periods, a custom one gives a bar's start: bar 11 starts at 570 + 110 = 680 and bar 12 after
  // lunch at 780.
  CustomPeriod tenMinutes;
  tenMinutes.period = 0;
  tenMinutes.factor = 2;
  EXPECT_EQ(caches.GetMinuteByMarket(stock, tenMinutes, 0), 570);
  EXPECT_EQ(caches.GetMinuteByMarket(stock, tenMinutes, 11), 680);
  EXPECT_EQ(caches.GetMinuteByMarket(stock, tenMinutes, 12), 780);
  EXPECT_EQ(caches.GetMinuteCountByMarket(stock, tenMinutes), 24);
  CustomPeriod quarters;
  quarters.period = 1;
  quarters.factor = 1;
  EXPECT_EQ(caches.GetMinuteCountByMarket(stock, quarters), 1);
  for (short t : {500, 575, 700, 899}) EXPECT_EQ(caches.GetMinuteIdxByMarket(stock, quarters, t), 0) << t;
  // A time on a boundary belongs to the bar that ends there: the bars end at 580, 590 and 600, so
  // 600 falls in bar 2.
  EXPECT_EQ(caches.GetMinuteIdxByMarket(stock, tenMinutes, 600), 2);
  CustomPeriod unset;  // no factor: one base bar a bar
  unset.period = 0;
  EXPECT_EQ(caches.GetMinuteCountByMarket(stock, unset), 48);
}

TEST_F(HoursTest, WallClockMinutesAndBarIndexes) {
  // Inside a section the running minute is shown by its end, so 600 gives 601. Before the opening
  // the first minute's end is shown, during lunch the morning's close, and a closing minute stays
  // itself.
  for (auto [t, shown] : {std::pair{540, 571}, {600, 601}, {690, 690}, {720, 690}, {780, 781}, {900, 900}})
    EXPECT_EQ(caches.GetStandMinute(stock, short(t)), shown) << t;
  // Minute bars are matched by their end and time-share points by their start: 600 closes
  // five-minute bar 5 but opens time-share point 30. A close has no point starting at it, so 690
  // joins 689 in point 119. A five-minute lookup before the opening gives the last bar, 47.
  struct Case {
    Period period;
    short t;
    int index;
  } indexes[] = {{PERIOD_MIN5, 600, 5},        {PERIOD_MIN1, 571, 0},        {PERIOD_TIMESHARE, 570, 0},
                 {PERIOD_TIMESHARE, 600, 30},  {PERIOD_TIMESHARE, 689, 119}, {PERIOD_TIMESHARE, 690, 119},
                 {PERIOD_TIMESHARE, 780, 120}, {PERIOD_MIN5, 500, 47},       {PERIOD_DAY, 600, 0}};
  for (const Case& c : indexes)
    EXPECT_EQ(caches.GetMinuteIdxByMarket(stock, c.period, c.t), c.index) << c.period << "@" << c.t;
  short open = 0, close = 0;
  // The section around the given minute is returned: 800 lies in 780–900, while 720 falls in the
  // lunch break and finds none.
  ASSERT_TRUE(caches.GetMinuteSelection(stock, open, close, 800));
  EXPECT_EQ(open, 780);
  EXPECT_EQ(close, 900);
  EXPECT_FALSE(caches.GetMinuteSelection(stock, open, close, 720));
}

TEST_F(HoursTest, AStocksOwnSectionsComeBeforeItsMarkets) {
  short s[8];
  ASSERT_TRUE(caches.GetStockOpenClose(stockOf(1, "600001"), s));
  EXPECT_EQ(s[0], 600);
  EXPECT_EQ(s[1], 660);
  ASSERT_TRUE(caches.GetStockOpenClose(stock, s));  // a record without sections
  EXPECT_EQ(s[1], 690);
  ASSERT_TRUE(caches.GetStockOpenClose(stockOf(1, "688999"), s));  // not cached
  EXPECT_EQ(s[2], 780);
}

TEST_F(HoursTest, FuturesContractsTakeTheirProductsSections) {
  // The item is for the product "RB" and is found for "rb2101", so the contract's digits and the
  // case do not count. The contract has no entry in this fixture, which shows that none is needed.
  QHMarketConfigItem item;
  item.code.setcode = 5;
  std::strcpy(item.code.code, "RB");
  item.times = {540, 600, 630};
  config->setQHConfig(item);
  short s[8];
  ASSERT_TRUE(caches.GetStockOpenClose(stockOf(5, "rb2101"), s));
  // The item gives three times for eight places; the last one, 630, fills the rest, so the later
  // pairs have zero length.
  EXPECT_EQ(Sections({s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]}),
            Sections({540, 600, 630, 630, 630, 630, 630, 630}));
  // A product without an item takes its market's, here with night trading.
  ASSERT_TRUE(caches.GetStockOpenClose(stockOf(5, "ag2102"), s));
  EXPECT_EQ(s[0], 1260);
}

TEST_F(HoursTest, NightSectionsWrapAtMidnight) {
  // The night section lasts 1440 - 1260 + 150 = 330 minutes. Bar 179 ends at 1260 + 180 = 1440,
  // which is written as minute 0, and bar 329 at 150. Minute 541 is the first end after the 9:00
  // opening and so gets index 330.
  const tagCodeWithNkey night = stockOf(5, "ag2102");
  EXPECT_EQ(caches.GetMinuteCountByMarket(night, PERIOD_MIN1), 330 + 75 + 60 + 90);
  EXPECT_EQ(caches.GetMinuteByMarket(night, PERIOD_MIN1, 0), 1261);
  EXPECT_EQ(caches.GetMinuteByMarket(night, PERIOD_MIN1, 179), 0);
  EXPECT_EQ(caches.GetMinuteByMarket(night, PERIOD_MIN1, 329), 150);
  EXPECT_EQ(caches.GetMinuteIdxByMarket(night, PERIOD_MIN1, 0), 179);
  EXPECT_EQ(caches.GetMinuteIdxByMarket(night, PERIOD_MIN1, 541), 330);
  EXPECT_EQ(caches.GetStandMinute(night, 30), 31);
}

TEST(ServerClock, TheMarketAnswersClockAndDate) {
  // Clock fields carry no time zone, so the expected UTC seconds hold only with the local zone
  // pinned.
  orvex::testing::FixedTimeZone zone;
  CQuoteCaches caches;
  EXPECT_EQ(caches.GetServerTime(), 0);
  HostMoreInfo r{};
  r.da_year = 2021;
  r.da_mon = 12;
  r.da_day = 9;
  r.ti_hour = 14;
  r.ti_min = 59;
  r.ti_sec = 58;
  caches.setServerClock(r);
  EXPECT_EQ(caches.GetServerDate(), 20211209);
  const long long t = caches.GetServerTime();
  EXPECT_GE(t, 1639033198LL);  // 2021-12-09 14:59:58 eight hours east of UTC
  // The clock runs on from the moment it was set, so up to two seconds are allowed for the test
  // itself.
  EXPECT_LE(t, 1639033198LL + 2);
}

}  // namespace
