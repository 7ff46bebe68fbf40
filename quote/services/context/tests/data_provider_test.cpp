// The formula data provider over a context's quote communicator: bars from
// the local history as the engine's records, ex-rights adjustment, today's
// bar from the snapshot, today's minutes, share capital, the snapshot and
// facts records, money flow, sections, local RPS files and coverage tests.
#include "quote/services/context/data_provider.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>
#include <cstring>

#include "formula/kernel/calc_environ.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/tests/context_fixture.h"
#include "quote/services/stock_type.h"
#include "testing/log_capture.h"

using namespace Orvex;

namespace {

// A bar's time is its date times this factor, which leaves nine digits for the time of day as
// HHMMSSmmm: 20211215 at 09:32 becomes 20211215093200000. Day bars leave those digits at zero.
constexpr long long kDate = 1000000000LL;

// Derives the whole bar from the close, so that tests can foretell its fields: a close of 12 gives
// open 12, high 13, low 11 and amount 1200 at volume 100. The rest, the rising and falling counts
// among them, stays zero.
AnalyData dayBar(int date, double close) {
  AnalyData b;
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  b.time = uint32_t(date);
  b.open = close;
  b.high = close + 1;
  b.low = close - 1;
  b.close = close;
  b.amount = close * 100;
  b.volume = 100;
  b.reference = close;
  return b;
}

// Calls the provider as the engine would, with room for n bars. The vector has one element more,
// so that its pointer is valid for n = 0 too. It is then cut to the number returned, and a
// negative result gives an empty vector.
std::vector<tag_HISDAT> fetch(const char* code, short market, short kind, int n, int64_t from = 0,
                              int64_t to = 0, char adjust = 0) {
  std::vector<tag_HISDAT> out(size_t(std::max(n, 0)) + 1);
  std::memset(static_cast<void*>(out.data()), 0, out.size() * sizeof(tag_HISDAT));
  const int got = CalcCallBackFunc(code, market, kind, out.data(), n, from, to, adjust, nullptr);
  out.resize(size_t(std::max(got, 0)));
  return out;
}

std::vector<double> closes(const std::vector<tag_HISDAT>& bars) {
  std::vector<double> out;
  for (const tag_HISDAT& b : bars)
    out.push_back(b.dClose);
  return out;
}

// The division drops the time of day, so bars within one day yield the same date.
std::vector<int> dates(const std::vector<tag_HISDAT>& bars) {
  std::vector<int> out;
  for (const tag_HISDAT& b : bars)
    out.push_back(int(b.llTime / kDate));
  return out;
}

// Copies the bytes instead of casting the pointer, because the records are packed: offsets such as
// 100, 140 and 372 are not multiples of 8, where a double or int64_t would be misaligned.
template <typename T>
T at(const void* record, int offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
  return v;
}

class Provider : public contexttest::ContextFixture {
 protected:
  // Builds the market by hand, without a server: the context is initialized first, then come the
  // market records and the clock, then the codes and the lists made from them, and last the
  // provider is pointed at this context.
  void SetUp() override {
    ctx = &makeContextWithCommunicator();
    ASSERT_TRUE(ctx->Initialize(nullptr)) << qPrintable(ctx->errorMsg());
    comm = &ctx->communication();
    HostMoreInfo markets[2] = {};
    // Trading sessions in minutes after midnight: 570 to 690 is 09:30 to 11:30, and 780 to 900 is
    // 13:00 to 15:00. The zeros mark unused sessions.
    const short day[8] = {570, 690, 780, 900, 0, 0, 0, 0};
    for (int i = 0; i < 2; ++i) {
      markets[i].market = int16_t(i);
      std::memcpy(markets[i].sections, day, sizeof day);
      // Makes 15 December 2021 the trading date, so "today" in these tests does not depend on the
      // machine's clock.
      markets[i].infdate = 20211215;
      markets[i].da_year = 2021;
      markets[i].da_mon = 12;
      markets[i].da_day = 15;
      markets[i].ti_hour = 10;
    }
    comm->updateMarkets(markets, 2, {0, 1});
    comm->setServerClock(markets[0]);
    for (const char* code : {"600000", "000001", "880380"})
      addStock(1, code);
    // Has to follow the codes stored above, since the lists are built from the stored entries.
    comm->rebuildLists();
    // The provider is a plain function without a context argument, so its source is set for the
    // whole process.
    SetCalcDataSource(ctx);
  }
  // Runs before the fixture is destroyed, so the provider lets go of the context while it still
  // exists.
  void TearDown() override { ClearCalcDataSource(ctx); }

  // Stores a code as the server's list would deliver it. The stock and its record must carry the
  // same nkey. The unit of 100 turns hands into shares, and the fraction in volBase lets the facts
  // test see how it is converted.
  void addStock(short market, const char* code, int unit = 100) {
    CQuoteCaches::CodeEntry e;
    e.stock.setcode = int8_t(market);
    std::strcpy(e.stock.code, code);
    std::strcpy(e.stock.name, "名称");
    std::strcpy(e.stock.englishName, "Name");
    e.stock.nkey = GetNKey(market, code);
    e.kinds = GetStockType(market, code);
    e.record.nkey = e.stock.nkey;
    e.record.precise = 2;
    e.record.unit = unit;
    e.record.volBase = 12.75;
    comm->storeCodeEntry(e);
  }
  static tagCodeWithNkey stockOf(short market, const char* code) {
    tagCodeWithNkey s{};
    s.setcode = int8_t(market);
    std::strcpy(s.code, code);
    s.nkey = GetNKey(market, code);
    return s;
  }
  // Stores day bars (kind 4) in market 1, oldest first. The ASSERT leaves just this helper, so
  // after a failed save the calling test still goes on.
  void storeDays(const char* code, std::initializer_list<std::pair<int, double>> bars) {
    std::vector<AnalyData> v;
    for (const auto& [date, close] : bars)
      v.push_back(dayBar(date, close));
    ASSERT_TRUE(comm->SaveAnalyData(1, code, 4, v));
  }
  // Sets the snapshot of a stock in market 1. The volume is in hands, which is why the amount is
  // multiplied by 100. Fields not given here, such as the bids, stay zero.
  void quote(const char* code, double open, double high, double low, double now, double preClose,
             double volume, int status = 0) {
    CurrStockDataEx q{};
    q.nkey = GetNKey(1, code);
    q.status = status;
    q.openPrice = open;
    q.highPrice = high;
    q.lowPrice = low;
    q.nowPrice = now;
    q.preClosePrice = preClose;
    q.volume = volume;
    q.amount = volume * now * 100;
    ASSERT_TRUE(comm->updateSnapshot(q));
  }

  COrvexGlobal* ctx = nullptr;
  CQuoteComm* comm = nullptr;
};

}  // namespace

TEST_F(Provider, BarsComeAsTheEnginesRecords) {
  storeDays("600000", {{20211208, 10}, {20211209, 11}, {20211210, 12}});
  // A null buffer with a count of -1 asks how many bars there are, without copying them.
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 4, nullptr, -1, 0, 0, 0, nullptr), 3);
  std::vector<tag_HISDAT> out(4);
  // The pattern shows which bytes the provider writes: fReserved1 is set to zero, while llReserved
  // keeps its 0x55 bytes.
  std::memset(static_cast<void*>(out.data()), 0x55, out.size() * sizeof(tag_HISDAT));
  // There is room for four bars but three are stored; the result is the number written, not the
  // number asked for.
  ASSERT_EQ(CalcCallBackFunc("600000", 1, 4, out.data(), 4, 0, 0, 0, nullptr), 3);
  EXPECT_EQ(out[0].llTime, 20211208 * kDate);
  EXPECT_EQ(out[2].dOpen, 12);
  EXPECT_EQ(out[2].dHigh, 13);
  EXPECT_EQ(out[2].dLow, 11);
  EXPECT_EQ(out[2].dAmount, 1200);
  EXPECT_EQ(out[2].dVolume, 100);
  EXPECT_EQ(out[2].dRefValue, 12);
  EXPECT_EQ(out[2].nAdvance, 0);
  EXPECT_EQ(out[2].fReserved1, 0.0f);
  EXPECT_EQ(out[2].llReserved, 0x5555555555555555LL);  // not written
  // The newest n when fewer are asked.
  EXPECT_EQ(closes(fetch("600000", 1, 4, 2)), (std::vector<double>{11, 12}));
  EXPECT_TRUE(fetch("600000", 1, 4, 0).empty());

  // A server-computed index carries its rising and falling counts.
  AnalyData index = dayBar(20211210, 3500);
  // The two counts are set apart from dayBar, which leaves them zero, so the values read back must
  // come from the stored bar.
  index.advancing = 700;
  index.declining = 300;
  ASSERT_TRUE(comm->SaveAnalyData(1, "000001", 4, std::vector<AnalyData>{index}));
  const std::vector<tag_HISDAT> bars = fetch("000001", 1, 4, 5);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].nAdvance, 700);
  EXPECT_EQ(bars[0].nDecline, 300);
}

TEST_F(Provider, ATenForTenBonusHalvesForwardAndDoublesBackward) {
  storeDays("600000",
            {{20211206, 20}, {20211207, 20}, {20211208, 20}, {20211209, 20}, {20211210, 20}});
  CWDATA bonus{};
  // The change takes effect with the bar of this day: the 6th and 7th lie before it, and the 8th
  // already trades at the new price.
  bonus.date = 20211208;
  bonus.type = 1;
  bonus.B03 = 10;  // ten bonus shares per ten
  ASSERT_TRUE(comm->setCapitalChanges(GetNKey(1, "600000"), &bonus, 1));

  EXPECT_EQ(closes(fetch("600000", 1, 4, 10, 0, 0, 0)), (std::vector<double>{20, 20, 20, 20, 20}));
  // Forward adjustment keeps the newest prices and scales the older ones: ten new shares for ten
  // old ones halve the price, so 20 becomes 10, the high 21 becomes 10.5 and the low 19 becomes
  // 9.5.
  const std::vector<tag_HISDAT> forward = fetch("600000", 1, 4, 10, 0, 0, 1);
  EXPECT_EQ(closes(forward), (std::vector<double>{10, 10, 20, 20, 20}));
  EXPECT_EQ(forward[0].dHigh, 10.5);
  EXPECT_EQ(forward[0].dLow, 9.5);
  EXPECT_EQ(forward[0].dRefValue, 10);
  // Backward adjustment keeps the oldest prices instead and doubles those from the 8th on: 20
  // becomes 40 and the high 21 becomes 42.
  const std::vector<tag_HISDAT> backward = fetch("600000", 1, 4, 10, 0, 0, 2);
  EXPECT_EQ(closes(backward), (std::vector<double>{20, 20, 40, 40, 40}));
  EXPECT_EQ(backward[4].dHigh, 42);

  // Cash of 1.23 per ten: forward prices rounded to cents.
  bonus.B03 = 0;
  // 1.23 per ten shares is 0.123 a share: 20 - 0.123 = 19.877, which rounds to 19.88.
  bonus.B01 = 1.23f;
  // Replaces the stored list of changes. If it were added to the bonus above, the older prices
  // would be halved as well.
  ASSERT_TRUE(comm->setCapitalChanges(GetNKey(1, "600000"), &bonus, 1));
  EXPECT_EQ(closes(fetch("600000", 1, 4, 10, 0, 0, 1)),
            (std::vector<double>{19.88, 19.88, 20, 20, 20}));
}

TEST_F(Provider, TodaysBarComesFromTheSnapshot) {
  storeDays("600000", {{20211210, 10}, {20211213, 10.2}, {20211214, 10.3}});
  quote("600000", 10.1, 10.6, 9.9, 10.4, 10.3, 500);
  std::vector<tag_HISDAT> bars = fetch("600000", 1, 4, 10);
  // Three stored bars and one made from the snapshot, dated with the trading date that SetUp gave
  // the market.
  ASSERT_EQ(dates(bars), (std::vector<int>{20211210, 20211213, 20211214, 20211215}));
  const tag_HISDAT& today = bars.back();
  EXPECT_EQ(today.dOpen, 10.1);
  EXPECT_EQ(today.dHigh, 10.6);
  EXPECT_EQ(today.dLow, 9.9);
  EXPECT_EQ(today.dClose, 10.4);
  // 500 hands times the unit of 100 that addStock stored.
  EXPECT_EQ(today.dVolume, 50000);  // hands times the trading unit
  EXPECT_EQ(today.dRefValue, 10.3);
  // With as many bars asked as are stored the oldest gives way.
  EXPECT_EQ(dates(fetch("600000", 1, 4, 3)), (std::vector<int>{20211213, 20211214, 20211215}));
  // Only day requests; not for a range that ends before the trading date.
  EXPECT_EQ(fetch("600000", 1, 5, 10).size(), 2u);
  // The range is given in the engine's time form and ends on the 14th, a day before the trading
  // date, so the snapshot adds nothing.
  EXPECT_EQ(dates(fetch("600000", 1, 4, 10, 20211201 * kDate, 20211214 * kDate)),
            (std::vector<int>{20211210, 20211213, 20211214}));

  // A bar dated today is updated instead.
  storeDays("600000", {{20211215, 10.2}});
  bars = fetch("600000", 1, 4, 10);
  // Still four bars: the 15th is now stored itself, so the snapshot is merged into it rather than
  // added behind it.
  ASSERT_EQ(bars.size(), 4u);
  // The stored bar runs from 9.2 to 11.2 and the snapshot from 9.9 to 10.6. High and low take the
  // wider values; open and close come from the snapshot.
  EXPECT_EQ(bars.back().dHigh, 11.2);  // the stored bar's high stays the larger
  EXPECT_EQ(bars.back().dLow, 9.2);
  EXPECT_EQ(bars.back().dOpen, 10.1);
  EXPECT_EQ(bars.back().dClose, 10.4);

  // A suspended stock gets no bar of today.
  quote("600000", 10.1, 10.6, 9.9, 10.4, 10.3, 500, 8);
  // Status 8 marks the stock as suspended. The bar of the 15th is then the stored one, untouched,
  // with its close of 10.2 instead of the snapshot's 10.4.
  bars = fetch("600000", 1, 4, 10);
  EXPECT_EQ(bars.back().dClose, 10.2);
}

TEST_F(Provider, LongerPeriodsAndRangesCombineTheLocalDays) {
  storeDays("600000", {{20211206, 1},
                       {20211207, 2},
                       {20211208, 3},
                       {20211209, 4},
                       {20211210, 5},
                       {20211213, 6},
                       {20211214, 7}});
  // Kind 5 asks for weeks. No weeks are stored; they are combined from the seven days, which fall
  // into the week of Monday the 6th and that of Monday the 13th.
  const std::vector<tag_HISDAT> weeks = fetch("600000", 1, 5, 10);
  ASSERT_EQ(weeks.size(), 2u);
  // A week is dated with its last bar, Friday the 10th. It opens with the first day's 1, closes
  // with the last day's 5 and adds up the volumes, 5 x 100 = 500.
  EXPECT_EQ(weeks[0].llTime, 20211210 * kDate);
  EXPECT_EQ(weeks[0].dOpen, 1);
  EXPECT_EQ(weeks[0].dClose, 5);
  EXPECT_EQ(weeks[0].dVolume, 500);
  EXPECT_EQ(weeks[1].dClose, 7);
  // A day range of one week leaves the later days out.
  EXPECT_EQ(dates(fetch("600000", 1, 4, 10, 20211206 * kDate, 20211210 * kDate)),
            (std::vector<int>{20211206, 20211207, 20211208, 20211209, 20211210}));
}

TEST_F(Provider, TodaysMinutesComeAsBarsInTheEnginesLayout) {
  QVector<MinuteData> minutes(3);
  for (int i = 0; i < 3; ++i) {
    std::memset(static_cast<void*>(&minutes[i]), 0, sizeof(MinuteData));
    minutes[i].date = 20211215;
    // Minutes are counted from midnight: 571 is 09:31, so the three records are 09:31, 09:32 and
    // 09:33.
    minutes[i].minute = int16_t(571 + i);
    minutes[i].price = 10 + i;
    minutes[i].average = 9.5 + i;
    minutes[i].volume = 100 * (i + 1);
    minutes[i].amount = 1000 * (i + 1);
  }
  ASSERT_TRUE(comm->SaveMinuteData(stockOf(1, "600000"), minutes));
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 21, nullptr, -1, 0, 0, 0, nullptr), 3);
  // Room for two of the three minutes: the newest two come, so bars[0] is 09:32.
  std::vector<tag_HISDAT> bars(2);
  ASSERT_EQ(CalcCallBackFunc("600000", 1, 21, bars.data(), 2, 0, 0, 0, nullptr), 2);
  static_assert(sizeof(tag_HISDAT) == 88, "the engine's bar");
  EXPECT_EQ(bars[0].llTime, 20211215LL * kDate + 9 * 10000000LL + 32 * 100000LL);  // 09:32
  // A minute has a single price, so open, high and close all take it: 10 + 1 = 11 for the second
  // record.
  EXPECT_EQ(bars[0].dOpen, 11);
  EXPECT_EQ(bars[0].dHigh, 11);
  EXPECT_EQ(bars[0].dClose, 11);
  // The reference field carries the minute's average price, 9.5 + 1 = 10.5.
  EXPECT_EQ(bars[0].dRefValue, 10.5);
  // The volume of the third minute, 100 x 3, is passed on as stored and is not multiplied by the
  // trading unit.
  EXPECT_EQ(bars[1].dVolume, 300);
  EXPECT_EQ(bars[1].dAmount, 3000);
}

TEST_F(Provider, ShareCapitalIsScaledToShares) {
  BaseInfo base{};
  const float floating = 1000, total = 2000;
  // `values` begins at byte 33 of the record, so an offset of 16 into it is byte 49.
  std::memcpy(base.values, &floating, 4);    // byte 33
  std::memcpy(base.values + 16, &total, 4);  // byte 49
  ASSERT_TRUE(comm->setBaseInfo(GetNKey(1, "600000"), base));
  ASSERT_TRUE(comm->setBaseInfo(GetNKey(1, "880380"), base));
  double pair[2] = {};
  // Without a list of dates in the last argument the one date is taken from `from`. The pair comes
  // as total first, then floating, both scaled by 10000.
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 103, pair, 1, 20211210 * kDate, 0, 0, nullptr), 1);
  EXPECT_EQ(pair[0], 2000 * 10000.0);
  EXPECT_EQ(pair[1], 1000 * 10000.0);
  // An index-like code: a hundredth.
  int64_t days[2] = {20211206, 20211210};
  double pairs[4] = {};
  // Two dates fill two pairs, four doubles in all, and the result is still 1: it reports success,
  // not a number of pairs.
  EXPECT_EQ(CalcCallBackFunc("880380", 1, 103, pairs, 2, 0, 0, 0, days), 1);
  EXPECT_EQ(pairs[2], 2000 * 100.0);
  EXPECT_EQ(pairs[3], 1000 * 100.0);
  // A change of share capital in the dates' range.
  CWDATA change{};
  // The 8th lies between the two dates asked for. B04 comes out as the total and B03 as the
  // floating capital, scaled like the base record's values.
  change.date = 20211208;
  change.type = 5;
  change.B03 = 1500;
  change.B04 = 3000;
  ASSERT_TRUE(comm->setCapitalChanges(GetNKey(1, "600000"), &change, 1));
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 103, pairs, 2, 0, 0, 0, days), 1);
  EXPECT_EQ(pairs[0], 3000 * 10000.0);
  EXPECT_EQ(pairs[1], 1500 * 10000.0);
  EXPECT_EQ(CalcCallBackFunc("", 1, 103, pairs, 2, 0, 0, 0, days), 0);
}

TEST_F(Provider, SnapshotAndFactsRecordsTakeTheirDesignedOffsets) {
  quote("600000", 10.1, 10.6, 9.9, 10.4, 10.3, 500);
  char record[480];
  // Filled so that bytes the provider leaves alone can be told from those it sets to zero; the
  // first eight are left alone.
  std::memset(record, 0x55, sizeof record);
  ASSERT_EQ(CalcCallBackFunc("600000", 1, 104, record, 1, 0, 0, 0, nullptr), 1);
  EXPECT_EQ(at<double>(record, 8), 10.3);
  EXPECT_EQ(at<double>(record, 16), 10.1);
  EXPECT_EQ(at<double>(record, 24), 10.6);
  EXPECT_EQ(at<double>(record, 40), 10.4);
  // Here the volume stays in hands, unlike in today's day bar, where it is multiplied by the unit.
  EXPECT_EQ(at<double>(record, 48), 500);
  EXPECT_EQ(at<int64_t>(record, 100), 0);
  EXPECT_EQ(at<double>(record, 112), 0);  // the best bid
  EXPECT_EQ(at<int64_t>(record, 0), 0x5555555555555555LL);

  BaseInfo base{};
  const float values[] = {500, 0, 0, 0, 1000};  // bytes 33 (floating), 49 (total)
  std::memcpy(base.values, &values[0], 4);
  std::memcpy(base.values + 16, &values[4], 4);
  const float profit = 250, zero = 0;
  // The field numbers count from the start of the record, so byte 153 lies at 153 - 33 = 120 in
  // `values`.
  std::memcpy(base.values + 153 - 33, &profit, 4);  // float(153)
  std::memcpy(base.values + 165 - 33, &zero, 4);    // float(165): no divisor
  ASSERT_TRUE(comm->setBaseInfo(GetNKey(1, "600000"), base));
  CDPInfo cdp{};
  cdp.values[0] = 1.5;
  cdp.values[4] = 5.5;
  // All bits set is -1 in a signed byte; the facts record widens it with its sign, so -1 is
  // expected at offset 88.
  cdp.flag = 0xFF;
  ASSERT_TRUE(comm->setCdp(GetNKey(1, "600000"), cdp));
  char facts[424] = {};
  // A default-constructed QLocale holds the present default. It is put back after the call,
  // because the default is shared by the whole process. The Chinese setting makes the record carry
  // the Chinese one of the two names.
  const QLocale locale;
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  ASSERT_EQ(CalcCallBackFunc("600000", 1, 105, facts, 1, 0, 0, 0, nullptr), 1);
  QLocale::setDefault(locale);
  EXPECT_STREQ(facts, "名称");
  EXPECT_EQ(at<int64_t>(facts, 32), 100);
  // The base volume of 12.75 is cut to the whole number 12, not rounded.
  EXPECT_EQ(at<int64_t>(facts, 40), 12);
  EXPECT_EQ(at<double>(facts, 48), 1.5);
  EXPECT_EQ(at<double>(facts, 80), 5.5);
  EXPECT_EQ(at<int64_t>(facts, 88), -1);
  EXPECT_EQ(at<double>(facts, 120), 500);
  EXPECT_EQ(at<double>(facts, 140), 1000 * 10000.0);
  const double perShareProfit = at<double>(facts, 388);
  EXPECT_EQ(perShareProfit, 0);  // no divisor: 0, not infinity
  EXPECT_FALSE(std::isinf(at<double>(facts, 372)));
}

TEST_F(Provider, RequestsWithoutAStockOrOfAnotherKind) {
  char buffer[64] = {};
  struct Case {
    const char* code;
    short market, kind;
    int result;
  };
  // Bars without a code or with a negative market give -1, while kinds 106 and 120 answer 0
  // without a stock. An unknown kind such as 999 gives 0 as well.
  for (const Case& c :
       {Case{nullptr, 1, 4, -1}, Case{"600000", -1, 4, -1}, Case{nullptr, 1, 106, 0},
        Case{nullptr, -1, 120, 0}, Case{"600000", 1, 123, -1}, Case{"600000", 1, 124, -1},
        Case{"600000", 1, 113, 0}, Case{"600000", 1, 999, 0}, Case{"600000", 1, 310, 0}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(CalcCallBackFunc(c.code, c.market, c.kind, buffer, 1, 0, 0, 0, nullptr), c.result);
  }
  storeDays("600000", {{20211210, 10}});
  // Without a source the provider answers 0 although the bar is still stored; setting the source
  // again brings it back.
  ClearCalcDataSource(ctx);
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 4, nullptr, -1, 0, 0, 0, nullptr), 0);
  SetCalcDataSource(ctx);
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 4, nullptr, -1, 0, 0, 0, nullptr), 1);
  short sections[8] = {};
  // Kind 303 fills in the market's sessions even with a count of 0. The third value is the
  // afternoon opening from SetUp, 780 or 13:00.
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 303, sections, 0, 0, 0, 0, nullptr), 1);
  EXPECT_EQ(sections[2], 780);
}

TEST_F(Provider, MoneyFlowFollowsTheAskingEnvironmentsPeriod) {
  std::vector<tagMONEY_FLOW_VOL> flows(3);
  for (int i = 0; i < 3; ++i) {
    std::memset(&flows[size_t(i)], 0, sizeof(tagMONEY_FLOW_VOL));
    // The time is packed: the years since 2004 from bit 27 up, and month and day as one number
    // from bit 16. For 6 December 2021 that is 17 and 1206.
    const uint32_t t = (uint32_t(2021 - 2004) << 27) | (uint32_t(1206 + i) << 16);
    flows[size_t(i)].amounts.time = flows[size_t(i)].counts.time = flows[size_t(i)].volumes.time =
        t;
    flows[size_t(i)].amounts.amounts[0] = float(i + 1);
    flows[size_t(i)].counts.amounts[0] = float(10 * (i + 1));
  }
  ASSERT_TRUE(comm->SaveMoneyflowData(1, "600000", 4, flows.data(), 3, nullptr));
  ICalcEnviron env;
  // The provider learns the period from the environment passed as its last argument; the kind just
  // chooses between amounts (164) and counts (165).
  env.nPeriod = 4;
  tagMONEY_FLOW out[2] = {};
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 164, out, 2, 0, 0, 0, &env), 2);
  // The newest two of three records come, so the first is the 7th, with its packed time turned
  // into a plain yyyymmdd date.
  EXPECT_EQ(out[0].time, 20211207u);
  EXPECT_EQ(out[1].amounts[0], 3.0f);
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 165, out, 2, 0, 0, 0, &env), 2);
  EXPECT_EQ(out[1].amounts[0], 30.0f);
  // The three days lie in one week, so one record remains, with the amounts added up: 1 + 2 + 3 =
  // 6.
  env.nPeriod = 5;  // the week of the three days
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 164, out, 2, 0, 0, 0, &env), 1);
  EXPECT_EQ(out[0].amounts[0], 6.0f);
}

TEST_F(Provider, RelativeStrengthFilesTakeOnlyPlainCodes) {
  const QString file = ctx->config().userConfigPath().filePath("rps/20/SH600000.dat");
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A record takes 12 bytes, so 30 bytes hold two and leave 6 over, which are dropped.
  f.write(QByteArray(30, 'r'));  // two records and a partial one
  f.close();
  std::vector<RpsFileRecord> out;
  GetRpsData("600000", 1, 20, 0, out);
  EXPECT_EQ(out.size(), 2u);
  // `out` still holds two records from the call before, so this also shows that it is emptied when
  // no file is found.
  GetRpsData("600000", 1, 20, 1, out);  // the moving-average folder has none
  EXPECT_TRUE(out.empty());
  // Markets outside 0-24 are named as market 0.
  const QString sz = ctx->config().userConfigPath().filePath("rpsMA/5/SZ000001.dat");
  QDir().mkpath(QFileInfo(sz).absolutePath());
  QFile g(sz);
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(QByteArray(12, 's'));
  g.close();
  // Market 300 is out of range and is looked up with the "SZ" prefix, so the file written above is
  // found.
  GetRpsData("000001", 300, 5, 1, out);
  EXPECT_EQ(out.size(), 1u);
  orvex::testing::LogCapture log;
  // The code becomes part of a file name, so separators, blanks and an empty text are refused
  // before a file is looked for. Each of the four refusals logs one line.
  for (const char* code : {"../20/SH600000", "60 0000", "", "a/b"}) {
    GetRpsData(code, 1, 20, 0, out);
    EXPECT_TRUE(out.empty()) << code;
  }
  EXPECT_EQ(log.count("GetRpsData: refused"), 4);
}

TEST_F(Provider, LocalCoverageExcusesOnlyWeekendGaps) {
  // Monday 6 to Friday 10 December 2021.
  storeDays("600000", {{20211206, 1}, {20211207, 1}, {20211208, 1}, {20211209, 1}, {20211210, 1}});
  const tagCodeWithNkey s = stockOf(1, "600000");
  struct Case {
    int from, to;
    bool covered;
  };
  // The bars run from Monday to Friday. Starting on the Saturday or Sunday before, or ending on
  // the weekend after, misses no trading day; Friday the 3rd and Monday the 13th are weekdays
  // without a bar, so those ranges are not covered.
  for (const Case& c :
       {Case{20211206, 20211210, true}, Case{20211205, 20211210, true},  // from a Sunday
        Case{20211204, 20211210, true},                                  // from a Saturday
        Case{20211203, 20211210, false}, Case{20211206, 20211211, true},
        Case{20211206, 20211212, true}, Case{20211206, 20211213, false}}) {
    SCOPED_TRACE(testing::Message() << c.from << "-" << c.to);
    // The end of the range is passed before its start, the reverse of the order in TestLocalKLine
    // below.
    EXPECT_EQ(TestGetSectionsData(s, 20211101, c.to, c.from, 20211231), c.covered);
  }
  EXPECT_TRUE(TestLocalKLine(s, 20211206, 20211210));
  // A Sunday ending a month before bars from the 1st: the gap is no day.
  storeDays("600036", {{20211101, 1}, {20211102, 1}});
  EXPECT_FALSE(TestGetSectionsData(stockOf(1, "600036"), 20211001, 20211102, 20211031, 20211231));
  // No bars are stored for this stock, so nothing covers the range.
  EXPECT_FALSE(TestGetSectionsData(stockOf(1, "601398"), 20211001, 20211102, 20211031, 20211231));

  std::vector<AnalyData> bars = {dayBar(20211201, 1), dayBar(20211202, 1), dayBar(20211206, 1)};
  // The result is the index of the bar with that date, or -1 if there is none, be it a gap between
  // bars (the 3rd) or a day behind the last one (the 7th).
  EXPECT_EQ(IsDayWork(20211202, bars), 1);
  EXPECT_EQ(IsDayWork(20211203, bars), -1);
  EXPECT_EQ(IsDayWork(20211207, bars), -1);
}

TEST(ProviderHelpers, SmallFunctions) {
  for (short set : {0, 1, 10})
    EXPECT_TRUE(isDrawFormular(set));
  for (short set : {2, 3, 9, 11, -1})
    EXPECT_FALSE(isDrawFormular(set));
  double values[3] = {1, 1, 1};
  // Fills the first two elements and returns the value; the third keeps its 1. With a count of 0
  // the value is returned and nothing is written, so values[0] is still 7 afterwards.
  EXPECT_EQ(SetDoubleArray(values, 7, 2), 7);
  EXPECT_EQ(values[1], 7);
  EXPECT_EQ(values[2], 1);
  EXPECT_EQ(SetDoubleArray(values, 9, 0), 9);
  EXPECT_EQ(values[0], 7);
  EXPECT_EQ(GetFundBCode(tagCode{1, "150018"}), nullptr);
  // Hooks that nobody has adjusted carry the real provider; the fixture's contexts register
  // testDataProvider in its place.
  EXPECT_EQ(ContextHooks().dataProvider, &CalcCallBackFunc);
}
