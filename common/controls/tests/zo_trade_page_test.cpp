// The trade page base: sessions, topic subscriptions and the refresh throttle.
#include "common/controls/zo_trade_page.h"
#include "common/platform/apphome.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "bus/endpoint.h"
#include "testing/fake_trade.h"
#include "testing/wait.h"

namespace {

// Checks the trade page base through a subclass that counts refreshes and clears and exposes the
// session pointer. A page finds its session by customer id, taken from its JSON parameters or from
// setCurrCustId. Topic tests send messages from a second end point to the page's own, and the
// throttle runs on a clock the test moves by hand.
class CountingPage : public CZoTradePage {
 public:
  using CZoTradePage::CZoTradePage;
  void RefreshFormInfo() override { ++refreshed; }
  void ClearFormInfo() override { ++cleared; }
  QelmTrade::ILoginSession* session() const { return m_pSession; }
  int refreshed = 0;
  int cleared = 0;
};

}  // namespace

TEST(ZoTradePage, SessionFromParamsAndCustomerChanges) {
  orvex::testing::FakeTrade trader;
  QelmTrade::ILoginSession* c1 = trader.login("C1");
  CountingPage page(&trader, R"({"custid":"C1"})");
  EXPECT_EQ(page.session(), c1);
  // The id in the parameters finds the session but does not become the current customer.
  EXPECT_EQ(page.getCurrCustId(), "");
  EXPECT_EQ(page.GetParams(), R"({"custid":"C1"})");

  // Nobody is logged in as C9, so the page is cleared, not refreshed, and loses its session.
  page.setCurrCustId("C9");
  EXPECT_EQ(page.cleared, 1);
  EXPECT_EQ(page.session(), nullptr);
  page.setCurrCustId("C1");
  EXPECT_EQ(page.refreshed, 1);
  EXPECT_EQ(page.session(), c1);
  EXPECT_EQ(page.getCurrCustId(), "C1");

  page.close();
  page.setCurrCustId("C1");
  EXPECT_EQ(page.cleared, 2) << "a closed page has no trader";
}

TEST(ZoTradePage, ParamsThatAreNoObjectGiveNoSession) {
  orvex::testing::FakeTrade trader;
  // A login under the empty id makes a look-up with an empty id succeed. A null session thus shows
  // that unusable parameters, a numeric custid among them, do not turn into one.
  trader.login("");
  for (const char* params : {"", "not json", "[1,2]", R"({"custid":5})"}) {
    CountingPage page(&trader, params);
    EXPECT_EQ(page.session(), nullptr) << params;
  }
  CountingPage orphan(nullptr, R"({"custid":"C1"})");
  orphan.setCurrCustId("C1");
  EXPECT_EQ(orphan.cleared, 1);
}

TEST(ZoTradePage, GroupTopicSubscribesOnce) {
  CountingPage page(nullptr, "{}");
  page.setMessageGroup("G");
  EXPECT_TRUE(page.setGroupTopic("T"));
  // Setting the same topic again succeeds but must not subscribe twice.
  EXPECT_TRUE(page.setGroupTopic("T"));
  EXPECT_EQ(page.getGroupTopic(), "T");
  QSignalSpy received(page.getLEndPoint(), &LocalCommunication::EndPoint::messageReceived);

  LocalCommunication::EndPoint sender;
  ASSERT_TRUE(sender.connect(orvex::platform::applicationDirPath()));
  ASSERT_TRUE(sender.sendMessage("G", "T", "hello"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return received.count() >= 1; }));
  // Leaves time for a second copy to arrive before the count is checked.
  orvex::testing::settle(200);
  EXPECT_EQ(received.count(), 1);
  EXPECT_EQ(received.at(0).at(1).toByteArray(), "hello");
}

TEST(ZoTradePage, SameTopicTwiceInOneGroupFailsTheSecondSetter) {
  CountingPage page(nullptr, "{}");
  page.setMessageGroup("G2");
  EXPECT_TRUE(page.setMultiTopic("M"));
  // The other setter already holds M in this group, so this one fails and its topic stays empty.
  EXPECT_FALSE(page.setGroupTopic("M"));
  EXPECT_EQ(page.getGroupTopic(), "");
}

TEST(ZoTradePage, RefreshThrottle) {
  CountingPage page(nullptr, "{}");
  qint64 now = 1'700'000'000;
  page.setClock([&] { return now; });
  EXPECT_TRUE(page.RefreshTimeOut());
  // The clock moves on after each refused call and stands at 11 when the loop ends. Refused calls
  // do not restart the wait: the last one was only 1 s before the call that passes.
  for (int step = 0; step <= 10; ++step, ++now) EXPECT_FALSE(page.RefreshTimeOut()) << step;
  EXPECT_TRUE(page.RefreshTimeOut()) << "11 s later";
  EXPECT_FALSE(page.RefreshTimeOut());
}

TEST(ZoTradePage, TopicsFollowTheMessageGroupOfEachCall) {
  CountingPage page(nullptr, "{}");
  LocalCommunication::EndPoint sender;
  ASSERT_TRUE(sender.connect(orvex::platform::applicationDirPath()));
  QSignalSpy received(page.getLEndPoint(), &LocalCommunication::EndPoint::messageReceived);

  page.setMessageGroup("OLD");
  ASSERT_TRUE(page.setGroupTopic("T"));
  page.setMessageGroup("NEW");
  // NEW has no subscription to T yet, so nothing is removed and the page then listens in both
  // groups.
  ASSERT_TRUE(page.setGroupTopic("T"));  // the unsubscribe goes to NEW
  ASSERT_TRUE(sender.sendMessage("OLD", "T", "old"));
  ASSERT_TRUE(sender.sendMessage("NEW", "T", "new"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return received.count() >= 2; }));
  orvex::testing::settle(100);
  EXPECT_EQ(received.count(), 2) << "the OLD subscription stays";
}
