// The intraday chart against a quote server that damages its minutes
// answers (1369): asked again and then the day's minutes as a clean answer
// brings them; with every answer damaged the failed state, no line and no
// minute made up from a pushed snapshot.
#include <QPainter>

#include "quote/comm/panel_load.h"
#include "quote/intraday/tests/intraday_fixture.h"
#include "testing/quote_faults.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteFault;
using orvex::testing::QuoteFaultPlan;
using orvex::testing::waitUntil;

namespace {

QByteArray bytesOf(const QVector<MinuteData>& minutes) {
  return QByteArray(reinterpret_cast<const char*>(minutes.constData()), minutes.size() * int(sizeof(MinuteData)));
}

class IntradayFaults : public intradaytest::IntradayFixture, public ::testing::WithParamInterface<QuoteFault> {
 protected:
  void SetUp() override {
    IntradayFixture::SetUp();
    CommSettings& s = commSettings();
    s.panelRetries = 3;
    s.panelRetryPause = std::chrono::milliseconds(20);
    s.panelAnswerWait = std::chrono::milliseconds(400);
  }
  // The chart on 600000 once its minutes load has ended.
  void open(const QuoteFaultPlan& plan) {
    server.setFaults(plan);
    startPanel(2);
    panel->setPanelAttributeValue(6001, stockOf(1, "600000"));
    ASSERT_TRUE(waitUntil([&] { return !panel->minutesLoad().isLoading(); }));
  }
  // The minutes shown once the snapshot the communicator holds (the
  // server's, at its clock) has reached the chart: the answer's minutes and
  // the current one that snapshot opens behind them. Whether a snapshot
  // comes after the answer is up to the link: the reconnect's
  // resubscription brings one that lands before the asked-again answer
  // (nothing loaded yet to add to) or after it, and a second answer of the
  // reconnect may still come and show the answer's minutes alone until the
  // next snapshot. So each load is compared as the next snapshot shows it.
  QByteArray shownWithTheSnapshot() {
    const QTime clock = market->serverClock;
    const int current =
        comm().GetMinuteIdxByMarket(panel->currentStock(), PERIOD_TIMESHARE, short(clock.hour() * 60 + clock.minute())) + 1;
    const CurrStockDataEx held = snapshotOf(1, "600000");
    const QByteArray next(reinterpret_cast<const char*>(&held), int(sizeof held));
    EXPECT_TRUE(waitUntil(
        [&] {
          emit comm().quoteChanged(next);
          return panel->loadedMinutes == current && panel->minutes.size() == current;
        }))
        << "the current minute of the snapshot at " << clock.toString().toStdString() << ": " << current
        << " minutes, shown " << panel->minutes.size();
    return bytesOf(panel->minutes);
  }
  QStringList drawnTexts() {
    orvex::testing::RecordingDevice device(host->size());
    {
      QPainter painter(&device);
      panel->paintEvent(painter);
    }
    QStringList out;
    for (const auto& r : device.recordsOf(orvex::testing::RecordingDevice::Kind::Text))
      out << r.text;
    return out;
  }
};

TEST_P(IntradayFaults, ADamagedMinutesAnswerIsAskedAgainAndTheDayShown) {
  QuoteFaultPlan plan;
  plan.add(1369, GetParam(), 1);
  open(plan);
  EXPECT_TRUE(panel->minutesLoad().isLoaded());
  EXPECT_GE(requestsOf(1369).size(), 2);
  ASSERT_FALSE(panel->minutes.isEmpty());
  const QByteArray taken = shownWithTheSnapshot();
  // A clean load of the same day shows the same minutes.
  panel->OnReadData();
  ASSERT_TRUE(waitUntil([&] { return panel->minutesLoad().isLoaded() && !panel->minutes.isEmpty(); }));
  const QByteArray again = shownWithTheSnapshot();
  EXPECT_EQ(again.size(), taken.size()) << "minutes shown";
  EXPECT_EQ(again, taken);
}

TEST_P(IntradayFaults, EveryMinutesAnswerDamagedDrawsNoLine) {
  if (GetParam() == QuoteFault::Drop)
    GTEST_SKIP() << "a link cut on every answer is the reconnect's matter";
  QuoteFaultPlan plan;
  plan.add(1369, GetParam(), QuoteFaultPlan::kEvery);
  open(plan);
  EXPECT_TRUE(panel->minutesLoad().isFailed());
  EXPECT_EQ(requestsOf(1369).size(), 1 + commSettings().panelRetries);
  EXPECT_TRUE(panel->minutes.isEmpty());
  EXPECT_TRUE(drawnTexts().contains(CPanelLoad::failedText()));
  if (GetParam() == QuoteFault::Empty)
    screenshot(QStringLiteral("failed"));
  // A pushed snapshot makes no minute the server never sent: not before
  // the load that it starts again has an answer, nor after it failed.
  CurrStockDataEx s = snapshotOf(1, "600000");
  s.tickCount += 1;
  s.volume += 500;
  pushSnapshot(s);
  orvex::testing::settle(100);
  ASSERT_TRUE(waitUntil([&] { return !panel->minutesLoad().isLoading(); }));
  EXPECT_TRUE(panel->minutes.isEmpty()) << "no flat line at the previous close";
  EXPECT_EQ(panel->loadedMinutes, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, IntradayFaults, ::testing::ValuesIn(orvex::testing::kQuoteFaults),
                         [](const ::testing::TestParamInfo<QuoteFault>& info) {
                           return std::string(orvex::testing::faultName(info.param));
                         });

}  // namespace
