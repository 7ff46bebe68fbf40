// Live bars: quotes the loopback server pushes extend and patch the newest
// bars of loaded series, one table row per behaviour.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "quote/chart/tests/chart_cache_fixture.h"
#include "quote/comm/quote_comm.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace Orvex;
using namespace charttest;
using orvex::testing::settle;
using orvex::testing::SnapshotMover;

namespace {

// The date live bars must carry, whatever day the test runs on.
constexpr int kToday = 20261216;

// In minute bars the low 16 bits of the time hold the minute of the day: 630 is 10:30.
int minuteOf(const AnalyData& bar) { return int(bar.time & 0xFFFF); }
// Above the minute come 11 bits of month * 100 + day, then the years since 2004. For 2026-12-16
// these are 1216 and 22, giving 220000 + 20040000 + 1216 = 20261216. Day bars hold the plain date
// instead and must not go through here.
int dateOf(const AnalyData& bar) { return int(bar.time >> 27) * 10000 + 20040000 + int(bar.time >> 16 & 0x7FF); }

struct Move {
  qint64 price;  // thousandths
  // Traded volume the move adds, in lots: 3 lots raise a bar by 300 shares.
  qint64 volume;
  QTime clock;
};

// What a row sees: the series before and after its moves, the snapshot
// last pushed, the log and the announcements of the moves.
struct Seen {
  // `before` and `after` are unadjusted reads, `forward` uses adjust 1 and `backward` adjust 2.
  std::vector<AnalyData> before, after, forward, backward, backwardBefore;
  QByteArray snapshot;
  int announced = 0;
  const orvex::testing::LogCapture* log = nullptr;
};

// `market` runs before the context starts and so shapes the loaded history; `prepare` runs once
// the series is loaded. `check` judges the result after all moves have settled.
struct LiveCase {
  const char* name;
  const char* code;
  Period period;
  std::function<void(QuoteMarket&)> market;
  QList<Move> moves;
  std::function<void(const Seen&)> check;
  bool repush = false;  // the last record pushed once more, unmoved
  std::function<void(SnapshotMover&)> prepare = nullptr;  // before the first move
};

// Copies the bytes because a double inside the snapshot need not be aligned. The rows read the
// open at 40, the high at 48, the low at 56, the volume in lots at 152 and the amount at 168.
double field(const QByteArray& snapshot, int offset) {
  double v = 0;
  std::memcpy(&v, snapshot.constData() + offset, sizeof v);
  return v;
}

const LiveCase kCases[] = {
    {"OneMinuteFillsUpToTheQuotesMinute", "600000", PERIOD_MIN1, nullptr,
     {{10330, 0, QTime(10, 32, 10)}},
     [](const Seen& s) {
       ASSERT_EQ(minuteOf(s.before.back()), 630);
       // Bars are named by the minute they end in. The series ends at 630 and a quote at 10:32:10
       // falls into the minute ending at 633, so 631, 632 and 633 are added.
       ASSERT_EQ(s.after.size(), s.before.size() + 3);
       for (int i = 0; i < 3; ++i) {
         SCOPED_TRACE(i);
         const AnalyData& bar = s.after[s.before.size() + size_t(i)];
         EXPECT_EQ(minuteOf(bar), 631 + i);
         EXPECT_EQ(dateOf(bar), kToday);
         EXPECT_EQ(bar.open, 10.33);
         EXPECT_EQ(bar.volume, 0);
         EXPECT_EQ(bar.amount, 0);
         // Fillers keep the last close; the newest is patched to the quote.
         EXPECT_EQ(bar.close, i < 2 ? s.before.back().close : 10.33);
         EXPECT_EQ(bar.high, 10.33);
         EXPECT_EQ(bar.low, 10.33);
       }
       // The forward series follows; the backward one shows no live bar.
       ASSERT_EQ(s.forward.size(), s.after.size());
       EXPECT_EQ(s.forward.back().time, s.after.back().time);
       EXPECT_EQ(s.backward.size(), s.before.size());
       EXPECT_EQ(s.backward.back().time, s.backwardBefore.back().time);
       EXPECT_EQ(s.announced, 1);
     }},
    {"FiveMinutesStartANewDayWithItsMorning", "600000", PERIOD_MIN5,
     [](QuoteMarket& m) { m.serverClock = QTime(9, 0); },
     {{10330, 0, QTime(9, 47, 30)}},
     [](const Seen& s) {
       // With the server's clock at 9:00 the loaded series still ends at 15:00 (900) of an earlier
       // day.
       EXPECT_EQ(minuteOf(s.before.back()), 900);
       EXPECT_NE(dateOf(s.before.back()), kToday);
       // Index 47 is the last of a day's 48 five-minute bars. The quote at 9:47:30 counts as
       // minute 588, which lies in the bar ending at 590, index 3, so the bars 575, 580, 585 and
       // 590 are added.
       EXPECT_TRUE(s.log->contains(QtDebugMsg, "K线维护跨天: 最后一根K线分钟:900,idx:47,当前分钟:588,end_idx:3"));
       ASSERT_EQ(s.after.size(), s.before.size() + 4);
       for (int i = 0; i < 4; ++i) {
         EXPECT_EQ(minuteOf(s.after[s.before.size() + size_t(i)]), 575 + 5 * i);
         EXPECT_EQ(dateOf(s.after[s.before.size() + size_t(i)]), kToday);
       }
       EXPECT_EQ(s.after.back().close, 10.33);
     }},
    {"FifteenMinutesOnlyPatchTheLastBar", "600000", PERIOD_MIN15, nullptr,
     {{99990, 0, QTime(10, 44, 0)}},
     [](const Seen& s) {
       ASSERT_EQ(s.after.size(), s.before.size());
       EXPECT_EQ(s.after.back().time, s.before.back().time);
       // 99.99 lies above the bar's range, so close and high move to it while open and low must
       // stay.
       EXPECT_EQ(s.after.back().close, 99.99);
       EXPECT_EQ(s.after.back().high, 99.99);
       EXPECT_EQ(s.after.back().low, s.before.back().low);
       EXPECT_EQ(s.after.back().open, s.before.back().open);
     }},
    {"TheSameTickTwicePatchesOnce", "600000", PERIOD_MIN15, nullptr,
     {{10330, 0, QTime(10, 31, 0)}},
     [](const Seen& s) { EXPECT_EQ(s.announced, 1); },
     true},
    {"AQuoteWithoutLastPriceChangesNothing", "600000", PERIOD_MIN15, nullptr,
     {{0, 5, QTime(10, 31, 0)}},
     [](const Seen& s) {
       // The move also carries 5 lots, and without a price these must not reach the bar either.
       EXPECT_EQ(s.announced, 0);
       EXPECT_EQ(s.after.back().close, s.before.back().close);
       EXPECT_EQ(s.after.back().volume, s.before.back().volume);
     }},
    {"VolumeInLotsCountsShares", "600000", PERIOD_MIN15, nullptr,
     {{10330, 0, QTime(10, 31, 0)}, {10340, 3, QTime(10, 31, 20)}},
     [](const Seen& s) {
       // The first move adds no volume; the second brings 3 lots, hence 300 shares and an amount
       // of 300 * 10.34 = 3102.
       EXPECT_EQ(s.after.back().volume, s.before.back().volume + 300);
       EXPECT_NEAR(s.after.back().amount, s.before.back().amount + 3 * 100 * 10.34, 1e-3);
       EXPECT_EQ(s.after.back().close, 10.34);
       EXPECT_EQ(s.announced, 2);
     }},
    {"ADayBarOpensOnTheNewTradingDate", "600000", PERIOD_DAY, nullptr,
     {{10330, 0, QTime(10, 31, 0)}},
     [](const Seen& s) {
       ASSERT_EQ(s.after.size(), s.before.size() + 1);
       const AnalyData& bar = s.after.back();
       EXPECT_EQ(int(bar.time), kToday);
       // A new day bar takes the day's own figures from the snapshot, not just the price of the
       // move that opened it.
       EXPECT_EQ(bar.open, field(s.snapshot, 40));
       EXPECT_EQ(bar.high, field(s.snapshot, 48));
       EXPECT_EQ(bar.low, field(s.snapshot, 56));
       EXPECT_EQ(bar.close, 10.33);
       EXPECT_EQ(bar.volume, field(s.snapshot, 152) * 100);  // lots of 100
       EXPECT_EQ(bar.amount, field(s.snapshot, 168));
       EXPECT_EQ(bar.count, 0);
       EXPECT_EQ(bar.reference, 0);
       EXPECT_EQ(s.forward.size(), s.after.size());
     }},
    {"ADayBarWithAZeroPriceIsLoggedNotAdded", "600998", PERIOD_DAY,
     [](QuoteMarket& m) {
       orvex::testing::MarketStock penny;
       penny.setcode = 1;
       penny.code = "600998";
       penny.name = QString::fromUtf8("一分钱");
       // Thousandths again: a last close of 0.01, the same price as the move below.
       penny.lastClose = 10;
       m.stocks.append(penny);
       // Before the open: the quote the series starts from has no trades, so
       // the first live quote, with its zero low, takes its place.
       m.serverClock = QTime(9, 0);
     },
     {{10, 0, QTime(10, 31, 0)}},
     [](const Seen& s) {
       EXPECT_EQ(s.after.size(), s.before.size());
       EXPECT_EQ(s.announced, 0);
       // Confirms that the zero set by `prepare` is in the pushed record; otherwise the row would
       // not test the rejection.
       ASSERT_EQ(field(s.snapshot, 56), 0.0);
       const QString line = QString::asprintf(
           "CChartDataCache::UpdateData Data Error:[data.Open:%.2f],[data.High:%.2f],[data.Low:0.00],"
           "[data.Close:0.01]",
           field(s.snapshot, 40), field(s.snapshot, 48));
       EXPECT_TRUE(s.log->contains(QtDebugMsg, line)) << qPrintable(line);
     },
     false,
     [](SnapshotMover& m) { m.setField(56, 0.0); }},  // the quote's low is 0
};

class LiveBars : public ChartCacheFixture, public ::testing::WithParamInterface<LiveCase> {};

}  // namespace

TEST_P(LiveBars, Row) {
  const LiveCase& row = GetParam();
  if (row.market)
    row.market(*market);
  start();
  ASSERT_TRUE(cache->AddDataType(1, row.code, row.period));
  ASSERT_TRUE(waitSignals(0, 1));
  settle(200);  // the last, empty chunk of a short series
  Seen seen;
  seen.before = bars(1, row.code, row.period);
  seen.backwardBefore = bars(1, row.code, row.period, 2);
  ASSERT_FALSE(seen.before.empty());
  orvex::testing::LogCapture log;
  seen.log = &log;
  // Loading has already announced the series, so this number is subtracted later to leave the
  // signals of the moves.
  const int announced = signalCount(0);

  SnapshotMover mover(server, *market, stock(1, row.code));
  if (row.prepare)
    row.prepare(mover);
  for (const Move& m : row.moves) {
    seen.snapshot = mover.move(m.price, m.volume, m.clock);
    // Every move reaches the communicator's snapshot before the next.
    ASSERT_TRUE(orvex::testing::waitUntil([&] {
      CurrStockDataEx q{};
      context->communication().GetCurrStockDataEx(GetNKey(1, row.code), q);
      int32_t tick = 0;
      std::memcpy(&tick, seen.snapshot.constData() + 28, sizeof tick);
      return q.tickCount == tick;
    }));
    // The wait above covers the communicator alone; this pause leaves time for the cache to apply
    // the quote.
    settle(50);
  }
  // A repeated record has the same tick number, so there is nothing to wait for but the pause that
  // follows.
  if (row.repush)
    mover.push();
  settle(300);
  seen.announced = signalCount(0) - announced;
  seen.after = bars(1, row.code, row.period);
  seen.forward = bars(1, row.code, row.period, 1);
  seen.backward = bars(1, row.code, row.period, 2);
  // Runs while the log capture is still alive, since `seen.log` points at the local object.
  row.check(seen);
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Quotes, LiveBars, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LiveCase>& info) { return std::string(info.param.name); });
