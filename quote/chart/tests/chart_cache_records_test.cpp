// Relative-strength and breadth records: fetched over the span of the bars
// from the loopback server, answers handed to the cache directly in blocks
// of their exact size, and the formula data provider reading them for the
// relative-strength function.
#include <gtest/gtest.h>

#include <cstring>

#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "quote/chart/tests/chart_cache_fixture.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/data_provider.h"
#include "testing/exact_bytes.h"
#include "testing/wait.h"

using namespace Orvex;
using namespace charttest;

namespace {

constexpr long long kDateScale = 1000000000LL;

template <typename T>
QByteArray le(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), sizeof v);
}

class ChartRecords : public ChartCacheFixture {
 protected:
  // Answers a request of the cache's kind with `body`, the answer in a
  // block of exactly its size; the request is this test's.
  void answer(CQuoteRequest* request, qint32 type, const QByteArray& body) {
    ASSERT_NE(request, nullptr);
    Access::listen(*cache, request);
    orvex::testing::QuoteAnswerFrame frame;
    frame.type = type;
    frame.requestId = request->requestId();
    frame.body = body;
    const orvex::testing::ExactBytes bytes(frame.encode());
    request->setAnswer(bytes.as<tagAnsHeader>());
    delete request;
  }
  CQuoteRequest* rpsRequest() {
    return context->communication().GetStrategyRPS(tagCode{1, "600000"}, PERIOD_DAY, 0, 0);
  }
  CQuoteRequest* gskRequest(int group) { return context->communication().GetStrategyGSK(0, 0, group); }
  static QByteArray rps(long long date, double first) {
    rps_zb r{};
    r.time = date * kDateScale;
    for (int i = 0; i < 20; ++i)
      r.value[i] = first + i;
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
  }
  static QByteArray gsk(long long date, int first) {
    market_gsk r{};
    r.time = date * kDateScale;
    for (int i = 0; i < 16; ++i)
      r.value[i] = first + i;
    return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
  }
  static QByteArray bytesOf(const std::vector<rps_zb>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size() * sizeof(rps_zb)));
  }
  static QByteArray bytesOf(const std::vector<market_gsk>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size() * sizeof(market_gsk)));
  }
};

}  // namespace

TEST_F(ChartRecords, DayBarsBringTheRelativeStrengthOfTheirSpan) {
  start();
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY));
  ASSERT_TRUE(waitSignals(1, 1));
  EXPECT_EQ(cachedOf(1), QList<Cached>({{1, "600000", PERIOD_DAY, 1}}));
  const orvex::testing::MarketStock& spdb = stock(1, "600000");
  QByteArray expected;
  for (const CodedBar& b : market->dayBars(spdb))
    expected += market->rpsRecord(spdb, int(b.time));
  std::vector<rps_zb> out;
  ASSERT_TRUE(cache->GetRpsData(1, "600000", PERIOD_DAY, out));
  EXPECT_EQ(bytesOf(out), expected);
  // The record key keeps the period as given: none under the time-share.
  EXPECT_FALSE(cache->GetRpsData(1, "600000", PERIOD_TIMESHARE, out));
  EXPECT_TRUE(out.empty());
  // Minute bars ask for none.
  ASSERT_TRUE(cache->AddDataType(1, "600036", PERIOD_MIN5));
  ASSERT_TRUE(waitSignals(0, 2));
  orvex::testing::settle(300);
  int asked = 0;
  for (const orvex::testing::QuoteRequestFrame& r : server.requests())
    asked += r.type == 20201 ? 1 : 0;
  EXPECT_EQ(asked, 1);
}

TEST_F(ChartRecords, AnIndexOfABreadthGroupBringsItsRecords) {
  start();
  ASSERT_TRUE(cache->AddDataType(0, "399006", PERIOD_DAY));
  ASSERT_TRUE(waitSignals(2, 1));
  EXPECT_EQ(cachedOf(2), QList<Cached>({{-1, "", 3, 2}}));
  QByteArray expected;
  for (const CodedBar& b : market->dayBars(stock(0, "399006")))
    expected += QuoteMarket::gskRecord(3, int(b.time));
  std::vector<market_gsk> out;
  ASSERT_TRUE(cache->GetGskData(0, "399006", out));
  EXPECT_EQ(bytesOf(out), expected);
  // A stock outside the groups leaves the caller's vector alone.
  std::vector<market_gsk> kept(2);
  EXPECT_FALSE(cache->GetGskData(1, "600000", kept));
  EXPECT_EQ(kept.size(), 2u);
  EXPECT_FALSE(cache->GetGskData(1, "000016", kept));  // a group with nothing cached
  EXPECT_EQ(kept.size(), 2u);
}

TEST_F(ChartRecords, ARecordForAHeldDayReplacesIt) {
  start();
  answer(rpsRequest(), 20201, le<int32_t>(1) + le<int32_t>(0) + le<int32_t>(2) + rps(20261201, 1) + rps(20261202, 2));
  answer(rpsRequest(), 20201, le<int32_t>(1) + le<int32_t>(0) + le<int32_t>(1) + rps(20261202, 50));
  std::vector<rps_zb> out;
  ASSERT_TRUE(cache->GetRpsData(1, "600000", PERIOD_DAY, out));
  EXPECT_EQ(bytesOf(out), rps(20261201, 1) + rps(20261202, 50));
  EXPECT_EQ(cachedOf(1).size(), 2);

  // No values, or no records: nothing happens.
  answer(rpsRequest(), 20201, le<int32_t>(0) + le<int32_t>(1) + rps(20261203, 3));
  answer(rpsRequest(), 20201, le<int32_t>(1) + le<int32_t>(0) + le<int32_t>(0));
  EXPECT_EQ(cachedOf(1).size(), 2);
}

TEST_F(ChartRecords, OverlappingBreadthAnswersKeepEveryRecordInTimeOrder) {
  start();
  answer(gskRequest(3), 20202, le<int32_t>(3) + gsk(20261203, 30) + gsk(20261201, 10) + gsk(20261202, 20));
  answer(gskRequest(3), 20202, le<int32_t>(2) + gsk(20261204, 40) + gsk(20261202, 21));
  answer(gskRequest(3), 20202, le<int32_t>(0));
  std::vector<market_gsk> out;
  ASSERT_TRUE(cache->GetGskData(0, "399006", out));
  EXPECT_EQ(bytesOf(out), gsk(20261201, 10) + gsk(20261202, 20) + gsk(20261202, 21) + gsk(20261203, 30) +
                              gsk(20261204, 40));
  EXPECT_EQ(cachedOf(2), QList<Cached>({{-1, "", 3, 2}, {-1, "", 3, 2}}));
  EXPECT_FALSE(cache->GetGskData(0, "399300", out));  // group 1
}

// Counts that claim more than the body holds: the records it does hold
// are taken, nothing past the body is read.
TEST_F(ChartRecords, CountsBeyondTheBodyAreReadOnlyWithinIt) {
  start();
  answer(rpsRequest(), 20201, le<int32_t>(1) + le<int32_t>(0) + le<int32_t>(3) + rps(20261201, 1));
  answer(rpsRequest(), 20201, le<int32_t>(1000) + le<int32_t>(0) + le<int32_t>(1) + rps(20261202, 2));
  answer(rpsRequest(), 20201, le<int32_t>(1));
  std::vector<rps_zb> held;
  ASSERT_TRUE(cache->GetRpsData(1, "600000", PERIOD_DAY, held));
  EXPECT_EQ(bytesOf(held), rps(20261201, 1));

  answer(gskRequest(2), 20202, le<int32_t>(5) + gsk(20261201, 1) + gsk(20261202, 2));
  answer(gskRequest(2), 20202, le<int32_t>(1) + QByteArray(71, '\0'));
  std::vector<market_gsk> breadth;
  ASSERT_TRUE(cache->GetGskData(0, "399905", breadth));
  EXPECT_EQ(bytesOf(breadth), gsk(20261201, 1) + gsk(20261202, 2));

  // A bar answer no load of the cache awaits is not taken.
  CQuoteRequest* bars = context->communication().GetAnalyData(tagCode{1, "600036"}, short(0), short(300), short(PERIOD_DAY), short(1));
  AnalyData bar;
  bar.time = 20261201;
  answer(bars, 1366, le<int16_t>(1) + QByteArray(reinterpret_cast<const char*>(&bar), sizeof bar));
  EXPECT_TRUE(this->bars(1, "600036", PERIOD_DAY).empty());
}

TEST_F(ChartRecords, TheDataProviderServesTheCachesRecords) {
  start();
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY));
  ASSERT_TRUE(cache->AddDataType(0, "399006", PERIOD_DAY));
  ASSERT_TRUE(waitSignals(1, 1));
  ASSERT_TRUE(waitSignals(2, 1));
  int32_t day = 4, week = 5;
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 310, nullptr, -1, 0, 0, 0, &day), 60);
  std::vector<rps_zb> rps(10);
  ASSERT_EQ(CalcCallBackFunc("600000", 1, 310, rps.data(), 10, 0, 0, 0, &day), 10);
  std::vector<rps_zb> held;
  cache->GetRpsData(1, "600000", PERIOD_DAY, held);
  EXPECT_EQ(std::memcmp(rps.data(), held.data() + 50, 10 * sizeof(rps_zb)), 0);  // the newest
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 311, rps.data(), 10, 0, 0, 0, &day), 10);
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 310, rps.data(), 10, 0, 0, 0, &week), 0);
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 311, rps.data(), 10, 0, 0, 0, nullptr), 0);
  std::vector<market_gsk> gsk(100);
  EXPECT_EQ(CalcCallBackFunc("399006", 0, 312, gsk.data(), 100, 0, 0, 0, nullptr), 60);
  EXPECT_EQ(CalcCallBackFunc("600000", 1, 312, gsk.data(), 100, 0, 0, 0, nullptr), 0);
}

// The relative-strength function of the system formulas, computed over
// the cached day bars from the loopback server's 20201 records. (The
// formula engine hands its plug-ins the data callback only while its first
// catalogue lives: this test runs in a process of its own.)
TEST_F(ChartRecords, TheRelativeStrengthFunctionComputesFromTheServersRecords) {
  start();
  ASSERT_TRUE(cache->AddDataType(1, "600000", PERIOD_DAY));
  ASSERT_TRUE(waitSignals(1, 1));
  std::vector<AnalyData> days = bars(1, "600000", PERIOD_DAY);
  const int n = int(days.size());
  std::vector<tag_HISDAT> input(static_cast<size_t>(n));
  ASSERT_TRUE(RawData2CalcData("600000", 1, 4, days.data(), input.data(), n, 0));

  RegisterDataIO(&CalcCallBackFunc);
  ICalcKernel* k = NewCalcKernel();
  ASSERT_TRUE(k->SetFormularScript("R:RPS(3);")) << k->GetLastErr();
  ASSERT_EQ(k->InputData(0, kPeriodDay, 1, "600000", input.data(), n, 0, nullptr, nullptr), n);
  ASSERT_TRUE(k->ReCalc());
  int outputs = 0;
  OutVarInfo* out = k->GetOutPut(outputs);
  ASSERT_EQ(outputs, 1);
  double* values = nullptr;
  std::memcpy(&values, out[0].pData, sizeof values);
  ASSERT_NE(values, nullptr);
  const orvex::testing::MarketStock& spdb = stock(1, "600000");
  for (int i = 0; i < n; ++i) {
    double expected = 0;
    std::memcpy(&expected, market->rpsRecord(spdb, int(days[size_t(i)].time)).constData() + 8 + 3 * 8,
                sizeof expected);
    EXPECT_EQ(values[i], expected) << i;
  }
  DelCalcKernel(k);
}
