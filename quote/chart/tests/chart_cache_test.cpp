// The chart data cache against the loopback quote server: registration,
// loading in chunks, the adjusted series, clean-up, reset, disconnection
// and expiry, and similar-K spans.
#include <gtest/gtest.h>

#include <climits>

#include "quote/chart/tests/chart_cache_fixture.h"
#include "quote/comm/quote_comm.h"
#include "testing/context_standins.h"
#include "testing/wait.h"

using namespace Orvex;
using namespace charttest;
using orvex::testing::settle;
using orvex::testing::waitUntil;

namespace {

// Each test sets up the simulated market, calls start(), and drives the cache through its public
// calls, then compares the bars it holds, the signals it emitted and the requests the server
// recorded. Signal kind 0 stands for bars. Handlers replaced on the server stay until replaced
// again, so a test that silences the bars has to restore them before it expects data.
class ChartCache : public ChartCacheFixture {
 protected:
  // Gives the start offsets of the recorded bar requests in the order of barAsks(), unanswered
  // ones included, so a repeated offset shows a request sent again.
  QList<qint16> starts() const {
    QList<qint16> out;
    for (const BarAsk& a : barAsks())
      out.append(a.start);
    return out;
  }
  // Registers a key and waits for its first bars.
  void load(short setcode, const char* code, Period period) {
    // Counted from the current total, since signals of earlier loads add up; waiting for a fixed 1
    // would pass at once on the second load of a test.
    const int before = signalCount(0);
    ASSERT_TRUE(cache->AddDataType(setcode, code, period));
    ASSERT_TRUE(waitSignals(0, before + 1));
  }
  // Leaves bar requests unanswered.
  void silenceBars() {
    // An empty answer list still leaves the request in the server's record, so barAsks() counts it
    // while the cache goes on waiting.
    server.onRequest(1366, [](const orvex::testing::QuoteRequestFrame&) {
      return QList<orvex::testing::QuoteAnswerFrame>{};
    });
  }
  // Undoes silenceBars() for later requests; those already swallowed stay unanswered.
  void answerBars() {
    // The handler keeps its own copy of the market pointer instead of reaching through the
    // fixture.
    server.onRequest(1366, [m = market](const orvex::testing::QuoteRequestFrame& r) {
      return QList<orvex::testing::QuoteAnswerFrame>{orvex::testing::answerTo(r, m->bars(1366, r.payload))};
    });
  }
};

}  // namespace

TEST_F(ChartCache, TheContextMakesTheLibrarysCacheLast) {
  EXPECT_TRUE(ContextHooks().newChartCache);
  EXPECT_TRUE(ContextHooks().deleteChartCache);
  start();
  EXPECT_EQ(context->ChartCache(), cache);
  EXPECT_EQ(dynamic_cast<orvex::testing::ChartCacheStandIn*>(cache), nullptr);
  // The context gives up its cache here, so the fixture's cache pointer must not be used after
  // this call.
  context->UnInitialize();
  EXPECT_EQ(context->ChartCache(), nullptr);
}

TEST(ChartCacheRecords, KeptPeriodsAndBreadthGroups) {
  QList<int> kept;
  // The range runs past both ends of the kept periods, so negative values, the gaps 8, 9 and 12 to
  // 20, and everything above 21 are checked as refused.
  for (int p = -2; p <= 40; ++p)
    if (IsChartCachePeriod(p))
      kept.append(p);
  EXPECT_EQ(kept, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 21}));
  EXPECT_EQ(ChartCacheBasePeriod(PERIOD_TIMESHARE), PERIOD_MIN1);
  EXPECT_EQ(ChartCacheBasePeriod(PERIOD_WEEK), PERIOD_WEEK);

  // Market and code must both match: 000300 is group 1 in market 1 but -1 in market 0. The codes
  // one digit short and one digit long rule out prefix matches, and a null code gives -1.
  const struct {
    short setcode;
    const char* code;
    int group;
  } groups[] = {{1, "000016", 0}, {1, "000300", 1}, {0, "399300", 1}, {0, "399905", 2}, {0, "399006", 3},
                {0, "000300", -1}, {1, "399006", -1}, {0, "39900", -1}, {0, "3990060", -1}, {0, nullptr, -1}};
  for (const auto& g : groups)
    EXPECT_EQ(GetGskType(g.setcode, g.code), g.group) << (g.code ? g.code : "null");
}

TEST_F(ChartCache, KeysOrderByPeriodFlagAndStockAndEqualByKey) {
  start();
  const ChartReqKey day = key(1, "600000", PERIOD_DAY);
  EXPECT_EQ(day.stock.nkey, GetNKey(1, "600000"));
  EXPECT_EQ(day.similarK, 0);
  // 600036 is the higher code, yet its key sorts first because the five-minute period is lower
  // than the day period.
  EXPECT_TRUE(key(1, "600036", PERIOD_MIN5) < day);  // the period first
  EXPECT_TRUE(day < key(1, "600000", PERIOD_DAY, true));
  EXPECT_TRUE(key(0, "000001", PERIOD_DAY) < day);  // then market and code
  EXPECT_TRUE(key(1, "000001", PERIOD_DAY) < day);
  // A key must not be less than itself, or lookups in the ordered maps keyed by it would break.
  EXPECT_FALSE(key(1, "600000", PERIOD_DAY) < day);
  EXPECT_TRUE(key(1, "600000", PERIOD_DAY) == day);
  EXPECT_FALSE(key(1, "600000", PERIOD_WEEK) == day);
  // Unlisted stocks and a null code are the invalid stock.
  EXPECT_EQ(key(1, "699999", PERIOD_DAY).stock.nkey, 0);
  EXPECT_EQ(uint8_t(key(1, nullptr, PERIOD_DAY).stock.setcode), 255);
  // The market passed in is dropped for an invalid stock: markets 1 and 0 end in the same key, so
  // such stocks share one key per period and flag.
  EXPECT_TRUE(key(1, nullptr, PERIOD_DAY) == key(0, "699999", PERIOD_DAY));
}

TEST_F(ChartCache, ASecondRegistrationIsAnnouncedAtOnceAndSendsNothing) {
  start();
  load(1, "600000", PERIOD_DAY);
  // The subscription's answer was the first quote: the newest 300 bars.
  // The server has 60, so one more request ends the loading, unannounced.
  ASSERT_TRUE(waitUntil([&] { return barAsks().size() == 2; }));
  // Leaves time for an unwanted third request to show up before the record is read.
  settle(200);
  const QList<BarAsk> asks = barAsks();
  EXPECT_EQ(asks[0].type, 1366);
  EXPECT_EQ(asks[0].setcode, 1);
  EXPECT_EQ(asks[0].code, QByteArray("600000"));
  EXPECT_EQ(asks[0].period, PERIOD_DAY);
  EXPECT_EQ(asks[0].count, 300);
  // The second start equals the number of bars held, 60, where the server has nothing more to
  // give.
  EXPECT_EQ(starts(), QList<qint16>({0, 60}));
  EXPECT_EQ(cachedOf(0), QList<Cached>({{1, "600000", PERIOD_DAY, 0}}));
  expectSameBars(bars(1, "600000", PERIOD_DAY), market->dayBars(stock(1, "600000")));

  EXPECT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY));
  // Checked without waiting: for a series already held, the signal is emitted before AddDataType
  // returns.
  ASSERT_EQ(signalCount(0), 2);
  EXPECT_EQ(cached.last(), (Cached{1, "600000", PERIOD_DAY, 0}));
  settle(300);
  EXPECT_EQ(barAsks().size(), 2);
  // Two registrations of one key, but a single 134 subscription on the server.
  EXPECT_EQ(subscriptions(134, 1, "600000"), 1);
}

TEST_F(ChartCache, TheTimeShareSeriesIsTheOneMinuteSeriesAndOtherPeriodsAreRefused) {
  start();
  load(1, "600000", PERIOD_TIMESHARE);
  // The signal names the one-minute period, not the time-share asked for, so a listener has to
  // compare against the base period.
  EXPECT_EQ(cachedOf(0), QList<Cached>({{1, "600000", PERIOD_MIN1, 0}}));
  EXPECT_TRUE(cache->AddDataType(1, "600000", PERIOD_MIN1));
  EXPECT_EQ(cachedOf(0).size(), 2);
  // The 300 minutes of the first answer already fill the wanted length, so neither registration
  // needs a second request.
  EXPECT_EQ(barAsks().size(), 1);
  EXPECT_EQ(barAsks()[0].period, PERIOD_MIN1);
  const std::vector<AnalyData> minutes = bars(1, "600000", PERIOD_MIN1);
  EXPECT_EQ(minutes.size(), 300u);
  EXPECT_EQ(bars(1, "600000", PERIOD_TIMESHARE).size(), minutes.size());

  for (Period p : {PERIOD_MULTIMIN, PERIOD_MULTIDAY, PERIOD_MIN120, Period(13), Period(22), Period(-1)}) {
    SCOPED_TRACE(int(p));
    // Starts with one element so that the check below proves a refused read empties the caller's
    // vector.
    std::vector<AnalyData> out(1);
    EXPECT_FALSE(cache->AddDataType(1, "600000", p));
    EXPECT_FALSE(cache->DelDataType(1, "600000", p, false));
    EXPECT_FALSE(cache->RequestCacheLength(1, "600000", p, 1000));
    EXPECT_FALSE(cache->RequestCacheLength(1, "600000", CustomPeriod{p, 2, {}}, 1000));
    EXPECT_FALSE(cache->GetCacheData(1, "600000", p, 0, false, out));
    EXPECT_TRUE(out.empty());
  }
  EXPECT_FALSE(cache->AddDataType(-1, "600000", PERIOD_DAY));
  EXPECT_FALSE(cache->AddDataType(-1, "600000", PERIOD_DAY, 20261101, 20261201));
  settle(200);
  EXPECT_EQ(barAsks().size(), 1);
  EXPECT_FALSE(cache->LoadData());
}

TEST_F(ChartCache, UnusedKeysAnswerUntilCleanupUnsubscribesThemInOneCall) {
  start();
  load(1, "600000", PERIOD_DAY);
  load(0, "000001", PERIOD_DAY);
  load(1, "600036", PERIOD_DAY);
  // The second registration raises the user count to two, so the single DelDataType below leaves
  // one user and Cleanup must keep the key.
  EXPECT_TRUE(cache->AddDataType(1, "600036", PERIOD_DAY));  // two users

  EXPECT_TRUE(cache->DelDataType(1, "600000", PERIOD_DAY, false));
  EXPECT_TRUE(cache->DelDataType(0, "000001", PERIOD_DAY, false));
  EXPECT_TRUE(cache->DelDataType(1, "600036", PERIOD_DAY, false));
  EXPECT_FALSE(cache->DelDataType(1, "600519", PERIOD_DAY, false));  // never registered
  // The last argument selects the similar-K key, which is separate from the plain one and was not
  // registered here.
  EXPECT_FALSE(cache->DelDataType(1, "600000", PERIOD_DAY, true));   // no similar-K key
  // Dropping the last user only marks the series as unused; its bars can be read until Cleanup
  // runs.
  EXPECT_FALSE(bars(1, "600000", PERIOD_DAY).empty());
  EXPECT_FALSE(bars(0, "000001", PERIOD_DAY).empty());

  EXPECT_TRUE(cache->Cleanup());
  EXPECT_TRUE(bars(1, "600000", PERIOD_DAY).empty());
  EXPECT_TRUE(bars(0, "000001", PERIOD_DAY).empty());
  EXPECT_FALSE(bars(1, "600036", PERIOD_DAY).empty());
  std::vector<rps_zb> rps;
  EXPECT_FALSE(cache->GetRpsData(1, "600000", PERIOD_DAY, rps));
  ASSERT_TRUE(waitUntil([&] { return subscriptions(135, 1, "600000") == 1; }));
  settle(200);
  // Counts whole 135 frames, whereas subscriptions() looks for one stock: both unused stocks must
  // be named in the same frame, and 600036, still in use, in none.
  int frames = 0;
  for (const orvex::testing::QuoteRequestFrame& r : server.requests())
    frames += r.type == 135 ? 1 : 0;
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(subscriptions(135, 0, "000001"), 1);
  EXPECT_EQ(subscriptions(135, 1, "600036"), 0);
}

TEST_F(ChartCache, ASeriesLoadsInChunksUntilItsLengthOrTheServersEnd) {
  market->dayBarCount = 700;
  start();
  load(1, "600000", PERIOD_DAY);
  settle(200);
  EXPECT_EQ(starts(), QList<qint16>({0}));  // 300 held: the length wanted

  // With 300 bars held, the wanted length of 1000 brings requests at 300, 600 and 700, answered by
  // 300, 100 and 0 bars. The empty answer marks the server's end.
  EXPECT_TRUE(cache->RequestCacheLength(1, "600000", PERIOD_DAY, 1000));
  ASSERT_TRUE(waitUntil([&] { return starts().size() == 4; }));
  settle(300);
  EXPECT_EQ(starts(), QList<qint16>({0, 300, 600, 700}));
  for (const BarAsk& a : barAsks())
    EXPECT_EQ(a.count, 300);
  EXPECT_EQ(signalCount(0), 3);  // the last, empty answer says nothing
  expectSameBars(bars(1, "600000", PERIOD_DAY), market->dayBars(stock(1, "600000")));

  // Once the end is known, none of these calls starts a request: the same length, a shorter one, a
  // negative one, or a key that was not registered.
  EXPECT_FALSE(cache->RequestCacheLength(1, "600000", PERIOD_DAY, 1000));
  EXPECT_FALSE(cache->RequestCacheLength(1, "600000", PERIOD_DAY, 800));
  EXPECT_FALSE(cache->RequestCacheLength(1, "600000", PERIOD_DAY, -1));
  EXPECT_FALSE(cache->RequestCacheLength(1, "600036", PERIOD_DAY, 2000));  // unknown key
  settle(200);
  EXPECT_EQ(starts().size(), 4);
}

// The request's start is 16 bits wide: loading stops before a start would
// wrap. (A Beijing stock: its market asks for no relative strength.)
TEST_F(ChartCache, LoadingNeverSendsAWrappedStart) {
  // More bars than the largest 16-bit start, 32767, so the end of the series lies beyond what a
  // request can address.
  market->dayBarCount = 33000;
  Options options;
  options.recentNum = 8000;
  start(options);
  load(2, "430047", PERIOD_DAY);
  EXPECT_TRUE(cache->RequestCacheLength(2, "430047", PERIOD_DAY, 40000));
  ASSERT_TRUE(waitUntil([&] { return bars(2, "430047", PERIOD_DAY).size() == 33000; }));
  settle(300);
  // The request at 32000 brings the last 1000 bars. The next start would be 33000, which does not
  // fit, so the closing empty request seen in the 700-bar test is not sent here.
  EXPECT_EQ(starts(), QList<qint16>({0, 8000, 16000, 24000, 32000}));
}

// The server adjusts 1370 answers itself; 1366 bars are adjusted here from
// the capital changes the communicator holds. Both agree with the server's
// own ex-rights rule.
class ChartCacheForms : public ChartCache, public ::testing::WithParamInterface<bool> {};

TEST_P(ChartCacheForms, FillTheRawForwardAndBackwardSeries) {
  const orvex::testing::MarketStock spdb = stock(1, "600000");
  orvex::testing::MarketCapitalChange dividend;
  dividend.setcode = 1;
  dividend.code = "600000";
  // Bar 30 of 60 puts days on both sides of the dividend, so each adjustment has bars to change
  // and bars to leave.
  dividend.date = int(market->dayBars(spdb)[30].time);
  dividend.values[0] = 2.5f;  // cash per ten shares
  market->capitalChanges.append(dividend);
  Options options;
  options.localTQ = GetParam();
  start(options);
  load(1, "600000", PERIOD_DAY);
  EXPECT_EQ(barAsks()[0].type, GetParam() ? 1366 : 1370);

  using Adjust = QuoteMarket::Adjust;
  expectSameBars(bars(1, "600000", PERIOD_DAY, 0), market->dayBars(spdb));
  // The adjusted prices are computed separately by cache and market, so they are compared within a
  // tolerance, unlike the raw bars.
  expectSameBars(bars(1, "600000", PERIOD_DAY, 1), market->adjustedBars(spdb, 4, Adjust::Forward), 1e-6);
  expectSameBars(bars(1, "600000", PERIOD_DAY, 2), market->adjustedBars(spdb, 4, Adjust::Backward), 1e-6);
  // Forward adjustment changes the days before the dividend, so the first close must differ;
  // backward adjustment changes those after it, so the last one must. Without these checks, an
  // adjustment that did nothing on both sides would pass.
  EXPECT_NE(bars(1, "600000", PERIOD_DAY, 1)[0].close, bars(1, "600000", PERIOD_DAY, 0)[0].close);
  EXPECT_NE(bars(1, "600000", PERIOD_DAY, 2).back().close, bars(1, "600000", PERIOD_DAY, 0).back().close);
}

INSTANTIATE_TEST_SUITE_P(LocalOrServerAdjusted, ChartCacheForms, ::testing::Bool());

TEST_F(ChartCache, AnExpiredRequestEndsItsPendingMark) {
  // Short limits and no retries let the unanswered request expire within the test's waiting time;
  // they are set before start().
  commSettings().requestTimeout = std::chrono::milliseconds(300);
  commSettings().panelAnswerWait = std::chrono::milliseconds(300);
  commSettings().panelRetries = 0;
  start();
  silenceBars();
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY));
  ASSERT_TRUE(waitUntil([&] { return barAsks().size() == 1; }));
  const ChartReqKey day = key(1, "600000", PERIOD_DAY);
  EXPECT_TRUE(Access::pending(*cache, day));
  EXPECT_TRUE(cache->RequestCacheLength(1, "600000", PERIOD_DAY, 400));  // waits for the pending one
  // Shorter than the 300 ms limit, so the first request is still pending when the count is
  // checked.
  settle(100);
  EXPECT_EQ(barAsks().size(), 1);

  // Expiry only clears the mark: no signal is emitted and no bars appear, and the next request
  // comes from the longer length asked for below.
  ASSERT_TRUE(waitUntil([&] { return !Access::pending(*cache, day); }));
  EXPECT_EQ(signalCount(0), 0);
  EXPECT_TRUE(bars(1, "600000", PERIOD_DAY).empty());
  answerBars();
  EXPECT_TRUE(cache->RequestCacheLength(1, "600000", PERIOD_DAY, 500));
  ASSERT_TRUE(waitUntil([&] { return starts().size() == 3; }));
  // The first 0 is the expired request, the second its repeat because nothing is held yet, and 60
  // the one that finds the server's end.
  EXPECT_EQ(starts(), QList<qint16>({0, 0, 60}));
  EXPECT_EQ(signalCount(0), 1);
}

TEST_F(ChartCache, ALostConnectionLetsAPendingKeyAskAgain) {
  start();
  silenceBars();
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY));
  ASSERT_TRUE(waitUntil([&] { return barAsks().size() == 1; }));
  const ChartReqKey day = key(1, "600000", PERIOD_DAY);
  ASSERT_TRUE(Access::pending(*cache, day));

  server.dropClients();
  // The mark goes with the connection; were it to stay, the key would count as waiting for an
  // answer that cannot come.
  ASSERT_TRUE(waitUntil([&] { return !Access::pending(*cache, day); }));
  // Restored before the new length is requested, so that request is answered.
  answerBars();
  ASSERT_TRUE(waitUntil([&] { return context->communication().IsConnected(); }));
  EXPECT_TRUE(cache->RequestCacheLength(1, "600000", PERIOD_DAY, 500));
  ASSERT_TRUE(waitUntil([&] { return starts().size() == 3; }));
  EXPECT_EQ(starts(), QList<qint16>({0, 0, 60}));
  EXPECT_EQ(bars(1, "600000", PERIOD_DAY).size(), 60u);
}

// After a reconnect the stock's quote may come before the reset: a stock
// whose quote is held loads anew at once, with no quote to come.
TEST_F(ChartCache, AResetLoadsAStockWhoseQuoteIsHeldAtOnce) {
  start();
  load(1, "600000", PERIOD_MIN1);
  ASSERT_TRUE(cache->ResetCache());
  EXPECT_TRUE(bars(1, "600000", PERIOD_MIN1).empty());
  EXPECT_TRUE(bars(1, "600000", PERIOD_MIN1, 1).empty());
  // The reset empties the raw and adjusted series but keeps the key registered, so users need not
  // add it again.
  EXPECT_TRUE(Access::known(*cache, key(1, "600000", PERIOD_MIN1)));
  ASSERT_TRUE(waitSignals(0, 2));
  EXPECT_EQ(starts(), QList<qint16>({0, 0}));
  EXPECT_EQ(bars(1, "600000", PERIOD_MIN1).size(), 300u);

  // The applied quote is the baseline: the next one moves the newest bar.
  orvex::testing::SnapshotMover mover(server, *market, stock(1, "600000"));
  const int before = signalCount(0);
  mover.move(10300, 0, QTime(10, 30, 20));
  ASSERT_TRUE(waitSignals(0, before + 1));
  // No new request: the pushed quote alone changed the newest bar. Prices are moved in
  // thousandths, so 10300 becomes a close of 10.3.
  EXPECT_EQ(starts(), QList<qint16>({0, 0}));
  EXPECT_NEAR(bars(1, "600000", PERIOD_MIN1).back().close, 10.3, 1e-9);
}

// A quote that comes while no request can go out does not use up the
// key's first request: the next quote sends it.
TEST_F(ChartCache, AQuoteWithoutConnectionLeavesTheFirstRequestToTheNext) {
  start();
  context->Disconnect();
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY));
  // Handed to the cache directly, because the server cannot push a quote while disconnected.
  Access::quote(*cache, market->snapshotRecord(stock(1, "600000")));
  // The quote must not be stored as applied, or the next one would count as a mere update and the
  // first load would never be sent.
  EXPECT_FALSE(Access::applied(*cache, key(1, "600000", PERIOD_DAY)));
  EXPECT_FALSE(Access::pending(*cache, key(1, "600000", PERIOD_DAY)));

  // Pushed once the new connection has asked for the markets (the server
  // holds it then).
  const int before = server.requests().size();
  context->Connect("", 1);
  ASSERT_TRUE(waitUntil([&] {
    const QList<orvex::testing::QuoteRequestFrame> seen = server.requests();
    for (int i = before; i < seen.size(); ++i)
      if (seen[i].type == 31)
        return true;
    return false;
  }));
  orvex::testing::SnapshotMover mover(server, *market, stock(1, "600000"));
  mover.move(10300, 0, QTime(10, 30, 20));
  ASSERT_TRUE(waitSignals(0, 1));
  EXPECT_EQ(bars(1, "600000", PERIOD_DAY).size(), 60u);
}

// A similar-K key loads its span with 1367, continued from the last bar
// held while the server says more follow; no bar is held twice.
TEST_F(ChartCache, ASimilarKSpanIsContinuedWithoutDuplicateBars) {
  // Caps an answer at 20 bars, so the span of 46 needs several requests.
  market->spanLimit = 20;
  start();
  const QVector<CodedBar> days = market->dayBars(stock(1, "600000"));
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY, days[10].time, days[55].time));
  ASSERT_TRUE(waitUntil([&] { return bars(1, "600000", PERIOD_DAY, 0, true).size() == 46; }));
  settle(200);
  expectSameBars(bars(1, "600000", PERIOD_DAY, 0, true), days.mid(10, 46));
  // No capital change is set in this market, so the forward-adjusted series equals the raw one.
  expectSameBars(bars(1, "600000", PERIOD_DAY, 1, true), days.mid(10, 46));
  const QList<BarAsk> asks = barAsks();
  ASSERT_EQ(asks.size(), 3);
  // Each continuation starts at the last bar held, which therefore comes twice: bars 10 to 29, 29
  // to 48 and 48 to 55 are 20, 20 and 8 bars, and without the two repeats 46 remain.
  const quint32 froms[] = {days[10].time, days[29].time, days[48].time};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(asks[i].type, 1367);
    EXPECT_EQ(asks[i].from, froms[i]);
    EXPECT_EQ(asks[i].to, days[55].time);
  }
  EXPECT_TRUE(bars(1, "600000", PERIOD_DAY).empty());  // the plain key is another
  const int announced = signalCount(0);
  EXPECT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY, days[10].time, days[55].time));
  EXPECT_EQ(signalCount(0), announced + 1);
  EXPECT_TRUE(cache->DelDataType(1, "600000", PERIOD_DAY, true));
}
