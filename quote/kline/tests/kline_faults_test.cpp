// The K-line chart against a quote server that damages its bar answers
// (1366): asked again and then the server's bars; with every answer
// damaged the failed state and no bar.
#include <QDir>
#include <QImage>
#include <QPainter>

#include "quote/comm/panel_load.h"
#include "quote/kline/tests/kline_fixture.h"
#include "testing/quote_faults.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteFault;
using orvex::testing::QuoteFaultPlan;
using orvex::testing::waitUntil;

namespace {

// Runs each test once for every fault in kQuoteFaults, with retries set up so that a panel gives
// up quickly.
class KLineFaults : public klinetest::KLineFixture, public ::testing::WithParamInterface<QuoteFault> {
 protected:
  void SetUp() override {
    KLineFixture::SetUp();
    CommSettings& s = commSettings();
    // With three retries, a request that is never answered costs about 4 x 400 ms of waiting plus
    // 3 x 20 ms of pause, roughly 1.7 s, before the chart can fail.
    s.panelRetries = 3;
    s.panelRetryPause = std::chrono::milliseconds(20);
    s.panelAnswerWait = std::chrono::milliseconds(400);
  }
  // The faults are in place before the chart asks for bars, so the very first answer can be
  // damaged. The chart is shown without waiting, because in the failing case no bar ever arrives.
  void open(QuoteFault fault, int first) {
    QuoteFaultPlan plan;
    plan.add(1366, fault, first);
    server.setFaults(plan);
    startMarket();
    make(2);
    ASSERT_EQ(kline->period, PERIOD_DAY);
    show(1, "600000", false);
  }
  // Counts requests from position 0 only, so that asking for a later page is not taken for a
  // retry.
  int firstPageAsks() const {
    int n = 0;
    for (const charttest::BarAsk& a : barAsks())
      n += a.type == 1366 && a.start == 0 ? 1 : 0;
    return n;
  }
  QStringList drawnTexts() {
    orvex::testing::RecordingDevice device(QSize(1000, 600));
    {
      // The inner scope ends the painter before the device's records are read.
      QPainter painter(&device);
      kline->paintEvent(painter);
    }
    QStringList out;
    for (const auto& r : device.recordsOf(orvex::testing::RecordingDevice::Kind::Text))
      out << r.text;
    return out;
  }
};

TEST_P(KLineFaults, ADamagedBarAnswerIsAskedAgainAndTheBarsShown) {
  open(GetParam(), 1);
  const QVector<orvex::testing::CodedBar> want = market->dayBars(stock(1, "600000"));
  ASSERT_TRUE(waitUntil([&] { return bars(1, "600000", PERIOD_DAY).size() == size_t(want.size()); }));
  charttest::expectSameBars(bars(1, "600000", PERIOD_DAY), want);
  EXPECT_GE(firstPageAsks(), 2) << "the damaged first page asked again";
  ASSERT_TRUE(waitUntil([&] { return kline->itemCount > 0; }));
  EXPECT_FALSE(kline->barsFailed());
}

TEST_P(KLineFaults, EveryBarAnswerDamagedShowsTheFailedStateAndNoBar) {
  if (GetParam() == QuoteFault::Drop)
    GTEST_SKIP() << "a link cut on every answer is the reconnect's matter";
  open(GetParam(), QuoteFaultPlan::kEvery);
  ASSERT_TRUE(waitUntil([&] { return kline->barsFailed(); }));
  // One first request plus three retries, so exactly 4: neither giving up early nor asking on
  // after the failure.
  EXPECT_EQ(firstPageAsks(), 1 + commSettings().panelRetries);
  EXPECT_TRUE(bars(1, "600000", PERIOD_DAY).empty());
  EXPECT_EQ(kline->itemCount, 0) << "no bar from an empty series";
  EXPECT_TRUE(drawnTexts().contains(CPanelLoad::failedText()));
  // The picture is written for one fault only, as every run would save to the same file name.
  if (GetParam() == QuoteFault::Corrupt) {
    QImage image(1000, 600, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    kline->paintEvent(p);
    // Painting has to end before the image is saved.
    p.end();
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/kline_failed.png")));
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, KLineFaults, ::testing::ValuesIn(orvex::testing::kQuoteFaults),
                         [](const ::testing::TestParamInfo<QuoteFault>& info) {
                           // The name becomes part of the test's name, so it has to be unique and
                           // made of letters, digits or underscores.
                           return std::string(orvex::testing::faultName(info.param));
                         });

}  // namespace
