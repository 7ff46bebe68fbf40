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

class BusProbe : public CBasePanel {
 public:
  using CBasePanel::CBasePanel;
  bool create() override { return true; }
  void paintEvent(QPainter&) override {}
  void show(const tagCodeWithMultiNames& stock) { stock_ = stock; }
};

class PanelOnTheBus : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    connectMarket();
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->setObjectName("h1");
    observer = std::make_unique<BusObserver>(context->RouterName());
    ASSERT_TRUE(observer->endpoint().subscribe("view", QList<QByteArray>{"in", "out"}));
    ASSERT_TRUE(panelstest::waitUntilListening(*observer, context->RouterName(), "view", "in"));
  }
  void TearDown() override {
    observer.reset();
    host.reset();
    PanelFixture::TearDown();
  }
  BusProbe* make(const QByteArray& screen) {
    if (!screen.isEmpty())
      host->setScreenGroup(screen);
    host->setMessageGroup("view");
    host->setInnerGroup("in");
    host->setOuterGroup("out");
    if (!host->createPanel(panelstest::kProbeKind, 0, nullptr))
      return nullptr;
    return static_cast<BusProbe*>(host->panel());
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

  panelstest::PanelKindScope<BusProbe> kind{panelstest::kProbeKind};
  std::unique_ptr<COrvexWidget> host;
  std::unique_ptr<BusObserver> observer;
};

const QString kStockChanged =
    R"({"cmd":"StockChanged","sender":"h1","stock":{"code":"600000","setcode":1}})";

}  // namespace

TEST_F(PanelOnTheBus, ANewPanelHasTheInvalidStockAndNoChangedData) {
  BusProbe* panel = make("screen");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->currentStock().nkey, context->invalidStock().nkey);
  EXPECT_EQ(panel->currentStock().setcode, context->invalidStock().setcode);
  EXPECT_FALSE(panel->dataChanged());
  EXPECT_EQ(panel->innerGroup(), "in");
  EXPECT_EQ(panel->outerGroup(), "out");
}

TEST_F(PanelOnTheBus, TheStockGoesToTheInnerTopicAndOnRequestTheOuterToo) {
  BusProbe* panel = make("screen");
  ASSERT_NE(panel, nullptr);
  panel->show(stock(1, "600000"));

  panel->notifyStockChanged(true);
  ASSERT_TRUE(observer->waitForCount(2));
  EXPECT_EQ(received(), QStringList({"view/in " + kStockChanged, "view/out " + kStockChanged}));

  panel->notifyStockChanged(false);
  EXPECT_EQ(received(), QStringList({"view/in " + kStockChanged}));
}

TEST_F(PanelOnTheBus, WithoutAnInnerGroupNothingIsSentThere) {
  BusProbe* panel = make("screen");
  ASSERT_NE(panel, nullptr);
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
  ASSERT_TRUE(sender.endpoint().sendMessage("view", "out", "{}"));
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return seen.load() == 1; }));
  ASSERT_TRUE(sender.endpoint().sendMessage("view", "in", "{}"));
  orvex::testing::settle(200);
  EXPECT_EQ(seen.load(), 1);
}

TEST_F(PanelOnTheBus, PanelChangedGoesToTheScreenGroupEvenAnEmptyOne) {
  for (const QByteArray& group : {QByteArray("{screen}"), QByteArray()}) {
    ASSERT_TRUE(observer->endpoint().subscribe(group, QByteArray("PanelChanged")));
    ASSERT_TRUE(panelstest::waitUntilListening(*observer, context->RouterName(), group, "PanelChanged"));
  }
  BusProbe* panel = make("{screen}");
  ASSERT_NE(panel, nullptr);
  panel->notifyPanelChanged();
  ASSERT_TRUE(observer->waitForCount(1));
  EXPECT_EQ(received(), QStringList({"{screen}/PanelChanged {}"}));

  host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
  panel = make("");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->screenGroup().isEmpty());
  panel->notifyPanelChanged();
  ASSERT_TRUE(observer->waitForCount(1));
  EXPECT_EQ(received(), QStringList({"/PanelChanged {}"}));
}
