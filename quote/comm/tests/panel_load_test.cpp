// The panels' rule for loading by request (CPanelLoad: bounded tries with a
// pause, a time-out, late answers of earlier attempts not taken), a dropped
// answer ending its request at once, and the counts of dropped pushes and
// answers with their log lines and the degraded state.
#include <gtest/gtest.h>

#include "quote/comm/drop_tally.h"
#include "quote/comm/panel_load.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/comm_test_access.h"
#include "quote/comm/tests/comm_test_support.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

#include <QList>

#include <memory>

using namespace Orvex;
using orvex::testing::LogCapture;
using orvex::testing::waitUntil;
using Clock = std::chrono::steady_clock;

namespace {

class PanelLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CommSettings& s = commSettings();
    s.panelRetries = 2;
    s.panelRetryPause = std::chrono::milliseconds(10);
    s.panelAnswerWait = std::chrono::milliseconds(150);
  }
  void TearDown() override {
    qDeleteAll(made);
    commtest::flushDeletes();
  }
  // Each attempt makes a request nobody answers, or none when `refuse`.
  CPanelLoad::Send sender() {
    return [this]() -> CQuoteRequest* {
      if (refuse)
        return nullptr;
      auto* r = new CQuoteRequest(0);
      r->addRequest(2);
      made.append(r);
      return r;
    };
  }
  void ends(CPanelLoad& load) {
    QObject::connect(&load, &CPanelLoad::finished, [this](bool ok) { finished.push_back(ok); });
  }

  commtest::QuickSettings quick;
  QList<CQuoteRequest*> made;
  bool refuse = false;
  std::vector<bool> finished;
};

TEST_F(PanelLoadTest, FailedAttemptsAreSentAgainUntilTheTriesAreSpent) {
  struct Case {
    const char* name;
    bool refuse;   // no request could be made
    bool answer;   // each attempt gets an unusable answer; else none comes
  } cases[] = {{"unusable answers", false, true}, {"no answers", false, false}, {"nothing sent", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    finished.clear();
    refuse = c.refuse;
    CPanelLoad load;
    ends(load);
    load.start(sender());
    const int total = 1 + commSettings().panelRetries;
    // The owner judges every answer it owns as unusable.
    while (c.answer && load.isLoading()) {
      ASSERT_TRUE(waitUntil([&] { return !made.isEmpty() && load.owns(made.last()); }));
      load.failed("unusable");
    }
    ASSERT_TRUE(waitUntil([&] { return load.isFailed(); }));
    EXPECT_EQ(load.attempts(), total);
    EXPECT_EQ(finished, std::vector<bool>{false});
    if (!c.refuse) {
      EXPECT_EQ(made.size(), total);
    }
    qDeleteAll(made);
    made.clear();
  }
}

TEST_F(PanelLoadTest, OnlyTheCurrentAttemptsAnswerIsOwned) {
  CPanelLoad load;
  ends(load);
  load.start(sender());
  ASSERT_EQ(made.size(), 1);
  CQuoteRequest* first = made[0];
  EXPECT_TRUE(load.owns(first));
  load.failed("empty answer");
  EXPECT_FALSE(load.owns(first)) << "after the failure it is late";
  ASSERT_TRUE(waitUntil([&] { return made.size() == 2; }));
  EXPECT_FALSE(load.owns(first));
  EXPECT_TRUE(load.owns(made[1]));
  EXPECT_FALSE(load.owns(nullptr));
  load.succeeded();
  EXPECT_TRUE(load.isLoaded());
  EXPECT_FALSE(load.owns(made[1])) << "a loaded load takes no more answers";
  // A new load starts its count afresh; stop forgets it.
  load.start(sender());
  EXPECT_EQ(load.attempts(), 1);
  load.stop();
  EXPECT_EQ(load.state(), CPanelLoad::State::Idle);
  orvex::testing::settle(250);
  EXPECT_EQ(made.size(), 3) << "a stopped load sends nothing";
  EXPECT_EQ(finished, std::vector<bool>{true});
}

// A request whose answer the connection dropped ends at once with an empty
// answer, so its owner hears of it, and the drop is counted.
TEST_F(PanelLoadTest, ADroppedAnswerEndsItsRequestAtOnce) {
  CQuoteComm comm;
  auto* request = new CQuoteRequest(0);
  char* sub = request->addRequest(2);
  const int16_t type = 4069;
  std::memcpy(sub + kRequestHeaderSize, &type, 2);
  const uint32_t id = request->requestId();
  bool heard = false;
  QByteArray slot;
  QObject::connect(request, &CQuoteRequest::response, [&] {
    heard = true;
    slot = QByteArray(request->answer(0), request->answerSize(0));
  });
  CommTestAccess::file(comm, request);
  ASSERT_EQ(comm.pendingCount(), 1);
  comm.AnswerDropped(id);
  EXPECT_TRUE(heard);
  EXPECT_EQ(comm.pendingCount(), 0);
  ASSERT_EQ(slot.size(), kAnswerHeaderSize) << "a header without body";
  tagAnsHeader header;
  std::memcpy(&header, slot.constData(), sizeof header);
  const int answeredType = header.type;
  const uint32_t rawLength = header.rawLength;
  EXPECT_EQ(answeredType, 4069);
  EXPECT_EQ(rawLength, 0u);
  EXPECT_EQ(comm.drops().total(CDropTally::Answer), 1);
  // A second drop of the same id finds nothing pending.
  comm.AnswerDropped(id);
  EXPECT_EQ(comm.drops().total(CDropTally::Answer), 2);
  commtest::flushDeletes();
}

TEST(DropTally, LogsOncePerKindPerPeriodWithTheCount) {
  commtest::QuickSettings quick;
  commSettings().dropLogPeriod = std::chrono::seconds(60);
  LogCapture log;
  CDropTally tally;
  const Clock::time_point t0 = Clock::now();
  tally.dropped(CDropTally::Answer, t0);
  EXPECT_EQ(log.count("quote answers dropped as damaged: 1 in the last 60 s"), 1);
  for (int i = 1; i <= 4; ++i) tally.dropped(CDropTally::Answer, t0 + std::chrono::seconds(i));
  tally.dropped(CDropTally::Push, t0 + std::chrono::seconds(5));
  tally.flush(t0 + std::chrono::seconds(30));
  EXPECT_EQ(log.count("quote answers dropped"), 1) << "nothing more within the minute";
  EXPECT_EQ(log.count("quote pushes dropped as damaged: 1 in the last 60 s"), 1) << "a kind of its own";
  tally.flush(t0 + std::chrono::seconds(61));
  EXPECT_EQ(log.count("quote answers dropped as damaged: 4 in the last 60 s"), 1);
  tally.flush(t0 + std::chrono::seconds(200));
  EXPECT_EQ(log.count("quote answers dropped"), 2) << "no line without a drop";
  EXPECT_EQ(tally.total(CDropTally::Answer), 5);
  EXPECT_EQ(tally.total(CDropTally::Push), 1);
}

TEST(DropTally, PushesFailingInARowDegradeTheLinkUntilOneIsTaken) {
  commtest::QuickSettings quick;
  commSettings().pushDegradedDrops = 3;
  CDropTally tally;
  EXPECT_FALSE(tally.dropped(CDropTally::Push));
  EXPECT_FALSE(tally.dropped(CDropTally::Push));
  EXPECT_FALSE(tally.pushTaken()) << "one taken whole starts the run again";
  EXPECT_FALSE(tally.dropped(CDropTally::Push));
  EXPECT_FALSE(tally.dropped(CDropTally::Answer)) << "answers do not count for the pushes";
  EXPECT_FALSE(tally.dropped(CDropTally::Push));
  EXPECT_FALSE(tally.degraded());
  EXPECT_TRUE(tally.dropped(CDropTally::Push)) << "the third in a row changes the state";
  EXPECT_TRUE(tally.degraded());
  EXPECT_FALSE(tally.dropped(CDropTally::Push));
  EXPECT_TRUE(tally.pushTaken());
  EXPECT_FALSE(tally.degraded());
}

}  // namespace
