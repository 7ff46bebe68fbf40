// The start-up as a user meets it when the quote server sends damaged
// market answers: one corrupt answer is asked again and the main frame
// opens; answers that stay corrupt end three start-ups in a row and the
// start-up window asks whether to try again.
#include <QElapsedTimer>

#include <optional>

#include "testing/host_flow.h"
#include "testing/quote_faults.h"
#include "testing/wait.h"

using orvex::testing::HostFlow;
using orvex::testing::QuoteFault;
using orvex::testing::QuoteFaultPlan;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::VirtualDesktop;

namespace {

constexpr qint16 kMarketRequest = 31;
// The start-up chain's defaults: a step is sent up to four times, two
// seconds apart, each waiting at most 15 s for its answer.
constexpr int kAttempts = 4;
constexpr int kPauseMs = 2000;
constexpr int kStepTimeoutMs = 15000;
// Three start-ups fail before the question.
constexpr int kFailedStartUps = 3;
constexpr int kFailedStartUpsMs =
    kFailedStartUps * (kAttempts * kStepTimeoutMs + (kAttempts - 1) * kPauseMs);
const QString kFailedStartUpLog = QStringLiteral("quote start-up failed: req=31 unanswered after 4 attempts");

int marketAsks(const orvex::testing::LoopbackQuoteServer& server) {
  int n = 0;
  for (const QuoteRequestFrame& r : server.requests()) n += r.type == kMarketRequest;
  return n;
}

// A question's buttons 是 (0) and 否 (1): 80 wide and 6 apart inside 32 px
// of frame and margin, the space left split evenly before, between and
// after them; their middle 30 px above the bottom edge.
QPoint questionButton(const VirtualDesktop::Window& question, int index) {
  const QRect& g = question.geometry;
  const int spare = (g.width() - 2 * 32 - 2 * 80 - 6) / 3;
  return g.topLeft() + QPoint(32 + spare + 40 + index * (80 + 6 + spare), g.height() - 30);
}

}  // namespace

class StartUpAgainstDamage : public HostFlow {
 protected:
  void damageMarketAnswers(int first) {
    QuoteFaultPlan plan;
    plan.add(kMarketRequest, QuoteFault::Corrupt, first);
    quoteServer()->setFaults(plan);
  }

  // The start-up window: the program's title, smaller than the frame.
  std::optional<VirtualDesktop::Window> waitForStartUpWindow() {
    return desktop.waitForWindow(mainFrameTitle(), kStartMs);
  }

  // The question over the start-up window (same title, another window).
  std::optional<VirtualDesktop::Window> waitForQuestion(unsigned long startUpWindow,
                                                       int timeoutMs) {
    std::optional<VirtualDesktop::Window> question;
    orvex::testing::waitUntil(
        [&] {
          for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
            if (w.id != startUpWindow) question = w;
          return question.has_value();
        },
        timeoutMs, 100);
    return question;
  }

  bool waitForNoQuestion(unsigned long startUpWindow, int timeoutMs) {
    return orvex::testing::waitUntil(
        [&] {
          for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
            if (w.id != startUpWindow) return false;
          return true;
        },
        timeoutMs, 100);
  }
};

TEST_F(StartUpAgainstDamage, ACorruptFirstMarketAnswerIsAskedAgainAndTheFrameOpens) {
  damageMarketAnswers(1);
  const VirtualDesktop::Window frame = startToMainFrame();
  ASSERT_FALSE(frame.geometry.isEmpty());
  EXPECT_EQ(quoteServer()->damagedAnswers(kMarketRequest), 1);
  EXPECT_GE(marketAsks(*quoteServer()), 2) << "the damaged answer was asked for again";
  EXPECT_FALSE(host.log().contains(QStringLiteral("quote start-up failed"))) << qPrintable(host.log());
  desktop.waitForStill(frame.geometry, 500, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_startup_after_corrupt_31")).isEmpty());
}

// Three failed start-ups of four market requests each, two seconds apart
// within a start-up: the question comes after at least 18 s of pauses and
// within the chains' bound; "是" runs three more, "否" ends the program.
TEST_F(StartUpAgainstDamage, EveryMarketAnswerCorruptAsksAfterThreeFailedStartUps) {
  damageMarketAnswers(QuoteFaultPlan::kEvery);
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(host.start());
  const auto startUp = waitForStartUpWindow();
  ASSERT_TRUE(startUp) << qPrintable(host.output());

  auto question = waitForQuestion(startUp->id, kStartMs + kFailedStartUpsMs);
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows()) << qPrintable(host.log());
  EXPECT_GE(clock.elapsed(), kFailedStartUps * (kAttempts - 1) * kPauseMs);
  EXPECT_EQ(marketAsks(*quoteServer()), kFailedStartUps * kAttempts);
  EXPECT_EQ(host.log().count(kFailedStartUpLog), kFailedStartUps) << qPrintable(host.log());
  for (const VirtualDesktop::Window& w : desktop.windows(mainFrameTitle()))
    EXPECT_LT(w.geometry.width(), 1024) << "no main frame " << qPrintable(desktop.describeWindows());
  desktop.waitForStill(question->geometry, 300, kReactMs);
  EXPECT_FALSE(desktop.saveScreenshot(QStringLiteral("e2e_startup_retry_question"), question->geometry)
                   .isEmpty());
  desktop.saveScreenshot(QStringLiteral("e2e_startup_retry_question_screen"));

  ASSERT_TRUE(desktop.click(questionButton(*question, 0)));  // 是
  ASSERT_TRUE(waitForNoQuestion(startUp->id, kReactMs)) << qPrintable(desktop.describeWindows());
  question = waitForQuestion(startUp->id, kFailedStartUpsMs);
  ASSERT_TRUE(question) << qPrintable(desktop.describeWindows()) << qPrintable(host.log());
  EXPECT_EQ(marketAsks(*quoteServer()), 2 * kFailedStartUps * kAttempts) << "three more start-ups";
  EXPECT_TRUE(host.isRunning());

  desktop.waitForStill(question->geometry, 300, kReactMs);
  ASSERT_TRUE(desktop.click(questionButton(*question, 1)));  // 否
  ASSERT_TRUE(host.waitForExit(kReactMs)) << qPrintable(host.output());
  EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(host.exitCode(), 0) << qPrintable(host.output());
  EXPECT_EQ(host.log().count(kFailedStartUpLog), 2 * kFailedStartUps);
}
