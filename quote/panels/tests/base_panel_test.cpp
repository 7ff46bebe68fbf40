// The panel base on the bus: the stock announcement on the inner and outer
// topics, sending without a group, the panel-changed notice; and the
// state a new panel starts with.
#include <QJsonObject>

#include <atomic>

#include "quote/panels/base/base_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::BusObserver;

namespace {

class BusProbe : public panelstest::BareProbe<CBasePanel> {
 public:
  using BareProbe::BareProbe;
  void show(const tagCodeWithMultiNames& stock) { stock_ = stock; }
};

// A probe on host "h1" in message group "view" with inner topic "in" and
// outer topic "out", no screen group; an observer of both topics.
class PanelOnTheBus : public panelstest::HostedPanelFixture<BusProbe> {
 protected:
  void SetUp() override {
    HostedPanelFixture::SetUp();
    host->setObjectName("h1");
    host->setMessageGroup("view");
    host->setInnerGroup("in");
    host->setOuterGroup("out");
    observer = std::make_unique<BusObserver>(context->RouterName());
    ASSERT_TRUE(observer->endpoint().subscribe("view", QList<QByteArray>{"in", "out"}));
    ASSERT_TRUE(panelstest::waitUntilListening(*observer, context->RouterName(), "view", "in"));
  }
  void TearDown() override {
    observer.reset();
    HostedPanelFixture::TearDown();
  }
  // The messages that came in `ms`, as "group/topic msg".
  QStringList received(int ms = 200) {
    orvex::testing::settle(ms);
    QStringList out;
    for (const auto& m : observer->messages())
      out << QString::fromUtf8(m.group + "/" + m.topic + " " + m.msg);
    observer->clear();
    out.sort();  // the bus keeps no order between topics
    return out;
  }

  std::unique_ptr<BusObserver> observer;
};

const QString kStockChanged =
    R"({"cmd":"StockChanged","sender":"h1","stock":{"code":"600000","setcode":1}})";

}  // namespace

TEST_F(PanelOnTheBus, ANewPanelHasTheInvalidStockAndNoChangedData) {
  EXPECT_EQ(panel->currentStock().nkey, context->invalidStock().nkey);
  EXPECT_EQ(panel->currentStock().setcode, context->invalidStock().setcode);
  EXPECT_FALSE(panel->dataChanged());
  EXPECT_EQ(panel->messageGroup(), "view");
  EXPECT_EQ(panel->innerGroup(), "in");
  EXPECT_EQ(panel->outerGroup(), "out");
}

TEST_F(PanelOnTheBus, TheStockGoesToTheInnerTopicAndOnRequestTheOuterToo) {
  panel->show(stock(1, "600000"));
  panel->notifyStockChanged(true);
  ASSERT_TRUE(observer->waitForCount(2));
  EXPECT_EQ(received(), QStringList({"view/in " + kStockChanged, "view/out " + kStockChanged}));

  panel->notifyStockChanged(false);
  EXPECT_EQ(received(), QStringList({"view/in " + kStockChanged}));
}

TEST_F(PanelOnTheBus, WithoutAnInnerGroupNothingIsSentThere) {
  EXPECT_FALSE(panel->setInnerGroup(""));
  EXPECT_TRUE(panel->innerGroup().isEmpty());

  panel->sendInnerMsg(QJsonObject{{"cmd", "first"}});
  panel->sendOuterMsg(QJsonObject{{"cmd", "second"}});
  ASSERT_TRUE(observer->waitForCount(1));
  EXPECT_EQ(received(), QStringList({R"(view/out {"cmd":"second"})"}));

  // The old topic is no longer the panel's: messages there do not reach it.
  BusObserver sender(context->RouterName());
  std::atomic<int> seen{0};
  QObject::connect(&panel->endpoint(), &LocalCommunication::EndPoint::messageReceived,
                   &panel->endpoint(), [&seen] { ++seen; }, Qt::DirectConnection);
  ASSERT_TRUE(orvex::testing::waitUntil([&] {
    sender.endpoint().sendMessage("view", "out", "{}");
    return seen.load() > 0;
  }));
  orvex::testing::settle(100);
  const int before = seen.load();
  ASSERT_TRUE(sender.endpoint().sendMessage("view", "in", "{}"));
  orvex::testing::settle(200);
  EXPECT_EQ(seen.load(), before);
}

TEST_F(PanelOnTheBus, PanelChangedGoesToTheScreenGroupEvenAnEmptyOne) {
  for (const QByteArray& group : {QByteArray("{screen}"), QByteArray()}) {
    ASSERT_TRUE(observer->endpoint().subscribe(group, QByteArray("PanelChanged")));
    ASSERT_TRUE(panelstest::waitUntilListening(*observer, context->RouterName(), group, "PanelChanged"));
  }
  EXPECT_TRUE(panel->screenGroup().isEmpty());
  panel->notifyPanelChanged();
  ASSERT_TRUE(observer->waitForCount(1));
  EXPECT_EQ(received(), QStringList({"/PanelChanged {}"}));

  host->setScreenGroup("{screen}");
  panel->notifyPanelChanged();
  ASSERT_TRUE(observer->waitForCount(1));
  EXPECT_EQ(received(), QStringList({"{screen}/PanelChanged {}"}));
}
