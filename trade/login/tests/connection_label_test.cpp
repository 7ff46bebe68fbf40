// The connection indicator against the real trader and the loopback
// gateway, with the link state scripted through the recording trader.
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>

#include <mutex>

#include "testing/wait.h"
#include "trade/login/connection_label.h"
#include "trade/login/login_trader.h"
#include "trade/login/tests/login_fixture.h"
#include "trade/module/pc_info.h"

namespace {

using orvex::testing::GatewayAccount;
using orvex::testing::GatewayAccountData;

class Indicator : public logintest::LoginFixture {
 protected:
  ~Indicator() override {
    std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
    PcInfo::m_pcIip.clear();
    PcInfo::m_pcPort.clear();
  }
  // The states the owner received, in order.
  void watch(ConnectionLabel& label) {
    QObject::connect(&label, &ConnectionLabel::connectionStateChanged, &receiver,
                     [this](bool connected) { states << connected; });
  }
  void answerAddress(int failures) {
    auto left = std::make_shared<int>(failures);
    gateway->account().setHandler("801", [left](const QJsonObject&, GatewayAccountData&) {
      GatewayAccount::Reply r;
      if ((*left)-- > 0) {
        r.code = -801;
        r.msg = QStringLiteral("暂不可用");
        return r;
      }
      r.data.append(QJsonObject{{"WanIP", "1.2.3.4"}, {"WanPort", "5555"}});
      return r;
    });
  }
  QString internetAddress() {
    std::lock_guard<std::mutex> lock(PcInfo::fieldLock());
    return PcInfo::m_pcIip;
  }
  QObject receiver;
  QList<bool> states;
};

TEST_F(Indicator, ReadyLinkReportsOnceAndAsksForTheAddressOnce) {
  start();
  answerAddress(0);
  ConnectionLabel label(nullptr);
  watch(label);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !internetAddress().isEmpty(); }));
  orvex::testing::settle(100);
  EXPECT_EQ(states, QList<bool>{true});
  EXPECT_EQ(received("801"), 1);
  EXPECT_EQ(internetAddress(), "1.2.3.4");
  EXPECT_TRUE(PcInfo::setPcInfo().startsWith("PC;IIP=1.2.3.4;IPORT=5555;")) << PcInfo::setPcInfo().toStdString();
}

TEST_F(Indicator, LostAndBackReportsEachChangeWithoutAskingAgain) {
  start();
  ConnectionLabel label(nullptr);
  watch(label);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return states.size() == 1; }));
  recorder->status = 1;
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return states.size() == 2; }));
  recorder->status = 0;
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return states.size() == 3; }));
  orvex::testing::settle(50);
  EXPECT_EQ(states, (QList<bool>{true, false, true}));
  EXPECT_EQ(recorder->count("801"), 1);
}

TEST_F(Indicator, FailedAnswerAsksAgainAtTheNextReadyPoll) {
  start();
  answerAddress(1);
  ConnectionLabel label(nullptr);
  watch(label);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !internetAddress().isEmpty(); }));
  EXPECT_EQ(received("801"), 2);
  EXPECT_EQ(states, QList<bool>{true});
}

TEST_F(Indicator, OwnerConnectingLateStillGetsTheFirstState) {
  start();
  recorder->status = 1;
  ConnectionLabel label(nullptr);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return recorder->statusCalls > 5; }));
  watch(label);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !states.isEmpty(); }));
  orvex::testing::settle(30);
  EXPECT_EQ(states, QList<bool>{false});
  EXPECT_EQ(recorder->count("801"), 0) << "no link, no address query";
}

// A client that never started is no link to wait for: said once, and a
// link that comes after all is reported as ever.
TEST_F(Indicator, ClientThatNeverStartedIsReportedOnceAsSuch) {
  start();
  recorder->status = 2;
  ConnectionLabel label(nullptr);
  watch(label);
  int notStarted = 0;
  QObject::connect(&label, &ConnectionLabel::gatewayNotStarted, &receiver, [&] { ++notStarted; });
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return notStarted == 1; }));
  const int calls = recorder->statusCalls;
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return recorder->statusCalls > calls + 3; }));
  orvex::testing::settle(30);
  EXPECT_EQ(notStarted, 1);
  EXPECT_TRUE(states.isEmpty()) << "not reported as a link being sought";
  recorder->status = 0;
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return states.size() == 1; }));
  EXPECT_EQ(states, QList<bool>{true});
  EXPECT_EQ(notStarted, 1);
}

TEST_F(Indicator, WithoutTraderNothingIsReported) {
  ConnectionLabel label(nullptr);
  watch(label);
  orvex::testing::settle(60);
  EXPECT_TRUE(states.isEmpty());
}

// The label of a dialog polls while the dialog shows: a dialog set aside
// (hidden, never deleted, as at the end of the program) reads no trader
// that may be gone by then; shown again it polls again and reports no
// state twice.
TEST_F(Indicator, PollsOnlyWhileItsDialogShows) {
  start();
  recorder->status = 0;
  QDialog dialog;
  auto* label = new ConnectionLabel(&dialog);
  watch(*label);
  dialog.show();
  const auto pollsGrow = [&] {
    const int before = recorder->statusCalls;
    return orvex::testing::waitUntil([&] { return recorder->statusCalls > before + 2; });
  };
  ASSERT_TRUE(pollsGrow());
  dialog.hide();
  const int hidden = recorder->statusCalls;
  orvex::testing::settle(100);  // twenty pauses between polls
  EXPECT_EQ(recorder->statusCalls, hidden);
  dialog.show();
  EXPECT_TRUE(pollsGrow());
  orvex::testing::settle(50);
  EXPECT_EQ(states, QList<bool>{true});
}

TEST_F(Indicator, DestroyedRightAwayReturnsWithinAPoll) {
  start();
  for (int i = 0; i < 20; ++i) {
    QElapsedTimer clock;
    clock.start();
    { ConnectionLabel label(nullptr); }
    EXPECT_LT(clock.elapsed(), 500);
  }
}

TEST_F(Indicator, AnswerAfterTheIndicatorIsGoneIsDropped) {
  orvex::testing::GatewayServer::Knobs knobs;
  start(knobs);
  gateway->setKnobs([] {
    orvex::testing::GatewayServer::Knobs k;
    k.delayMs = 150;
    return k;
  }());
  {
    ConnectionLabel label(nullptr);
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return recorder->count("801") == 1; }));
  }
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return received("801") == 1; }));
  orvex::testing::settle(300);
  EXPECT_TRUE(internetAddress().isEmpty());
}

TEST_F(Indicator, ShutdownWithTheAddressQueryOutstandingDoesNotWait) {
  orvex::testing::GatewayServer::Knobs knobs;
  knobs.drop = true;
  start(knobs);
  ConnectionLabel label(nullptr);
  watch(label);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return received("801") == 1; }));
  // The trader answers what is outstanding from its time-out thread and
  // joins it; the answer reaches the indicator later, on this thread.
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(trader()->Uninit());
  EXPECT_LT(clock.elapsed(), 3000);
  orvex::testing::settle(20);
  EXPECT_TRUE(internetAddress().isEmpty());
}

}  // namespace
