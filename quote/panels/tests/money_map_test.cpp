// The money map (kind 36): its treemap layouts and node colours, the
// requests and answers over the loopback market, the block map driving a
// linked stock map through the inner group, the mouse, the bar's legend
// and screenshots in both skins.
#include <QDir>
#include <QJsonArray>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include "quote/comm/comm_settings.h"
#include "quote/comm/panel_load.h"
#include "quote/panels/moneymap/money_map_node.h"
#include "quote/panels/moneymap/money_map_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/panels/tests/quote_answer.h"
#include "quote/services/number_format.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::BusObserver;
using orvex::testing::RecordingDevice;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Lets whole lists of rectangles be compared and printed as text. Numbers appear with up to six
// significant digits, which hides tiny floating-point differences between a computed edge and the
// expected one.
QString rectText(const QRectF& r) {
  return QString("(%1,%2,%3,%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// One 2015 answer record: a snapshot of `key` with the prices, and the
// money value as its one extra field.
QByteArray flowRecord(qint64 key, double preClose, double now, double money) {
  CurrStockDataEx quote{};
  quote.nkey = key;
  quote.preClosePrice = preClose;
  quote.nowPrice = now;
  return QByteArray(reinterpret_cast<const char*>(&quote), sizeof quote) + panelstest::bytesOf(money);
}

// A stock map without a domain in a host of 400 x 224 (the treemap
// rectangle, inset, is (5, 5, 390, 190)): it sends nothing.
class MoneyMapLayout : public panelstest::PanelFixture {
 protected:
  // The market is connected before the panel is created. Stock mode is given at creation, because
  // a block map would begin with a domain and ask for data that replaces the nodes set by hand.
  void SetUp() override {
    PanelFixture::SetUp();
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->resize(400, 224);
    connectMarket();
    const PanelAttibutes stockMode{{CMoneyMapPanel::kAttributeBlockMode, false}};
    ASSERT_TRUE(host->createPanel(36, 0, &stockMode));
    map = static_cast<CMoneyMapPanel*>(host->panel());
  }
  // The host was built on the fixture's context, so it has to go before the fixture is torn down.
  void TearDown() override {
    host.reset();
    PanelFixture::TearDown();
  }
  // Lays out nodes of the given amounts and returns their rectangles in the order of nodes(),
  // which is by descending amount and not by insertion. The stock is the same for each node, since
  // amounts alone should matter. The rectangles must come from these calls, even when the type is
  // the one already set, as in the first Fibonacci case.
  QStringList layout(const QList<double>& amounts, CMoneyMapPanel::LayoutType type) {
    map->removeAll();
    for (int i = 0; i < amounts.size(); ++i)
      map->addSubNode(0, amounts[i], stock(1, "600000"));
    map->setLayoutType(type);
    QStringList out;
    for (CMoneyMapNode* node : map->nodes())
      out << rectText(node->m_rect);
    return out;
  }

  std::unique_ptr<COrvexWidget> host;
  CMoneyMapPanel* map = nullptr;
};

TEST_F(MoneyMapLayout, LayoutsPlaceTheNodesAsDesigned) {
  EXPECT_EQ(map->layoutType(), CMoneyMapPanel::Fibonacci);
  // Fibonacci cuts at 0.618 of the width, 390 * 0.618 = 241.02. With three equal nodes, two share
  // that part, 95 and 94 high with a gap of 1, and the third takes the remaining 148.98. Two equal
  // nodes get halves instead. Slice and Squarified follow the amounts: 3 of 4 is 292.5. A zero
  // amount usually means an empty rectangle, but the second of two Fibonacci nodes still gets the
  // rest of the width.
  const struct {
    QList<double> amounts;
    CMoneyMapPanel::LayoutType type;
    QStringList rects;
  } cases[] = {
      {{1, 1}, CMoneyMapPanel::Fibonacci, {"(5,5,195,190)", "(200,5,195,190)"}},
      {{1, 1, 1}, CMoneyMapPanel::Fibonacci, {"(5,5,241.02,95)", "(5,101,241.02,94)", "(246.02,5,148.98,190)"}},
      {{3, 1}, CMoneyMapPanel::Squarified, {"(5,5,292.5,190)", "(297.5,5,97.5,190)"}},
      {{3, 1}, CMoneyMapPanel::Slice, {"(5,5,292.5,190)", "(297.5,5,97.5,190)"}},
      {{10, 0, 0}, CMoneyMapPanel::Fibonacci, {"(5,5,241.02,190)", "(0,0,0,0)", "(0,0,0,0)"}},
      {{10, 0}, CMoneyMapPanel::Fibonacci, {"(5,5,241.02,190)", "(246.02,5,148.98,190)"}},
      {{4, 0}, CMoneyMapPanel::Slice, {"(5,5,390,190)", "(0,0,0,0)"}},
      {{0, 0, 0}, CMoneyMapPanel::Squarified, {"(0,0,0,0)", "(0,0,0,0)", "(0,0,0,0)"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(layout(c.amounts, c.type), c.rects) << c.type << " " << c.rects.join(' ').toStdString();
  // A single node fills the treemap rectangle under each type. The last pass leaves one node of
  // amount 7 in the map, which the totals below read.
  for (auto type : {CMoneyMapPanel::Slice, CMoneyMapPanel::Squarified, CMoneyMapPanel::Fibonacci})
    EXPECT_EQ(layout({7}, type), QStringList{"(5,5,390,190)"}) << type;
  EXPECT_EQ(rectText(map->bar()->geometry()), "(0,200,400,24)");
  // Both ends of the range count, so (0, 0) is the first node alone. An end before the start is an
  // empty range and totals zero.
  EXPECT_DOUBLE_EQ(map->getChildrenTotal(0, 0), 7);
  EXPECT_EQ(map->getChildrenTotal(1, 0), 0);
}

TEST_F(MoneyMapLayout, AGoldenRectangleIsSplitTopToBottom) {
  layout({1, 1}, CMoneyMapPanel::Fibonacci);
  // The two equal nodes from layout() are placed again in rectangles of a chosen shape. A width of
  // 1.618 times the height still stacks them, 50 high each; at 161.9 they stand side by side,
  // 80.95 wide each. The indices are first and last node, both included.
  map->recalcSquarifiedLayout(0, 1, QRectF(0, 0, 161.8, 100));
  EXPECT_EQ(rectText(map->nodes()[0]->m_rect), "(0,0,161.8,50)");
  EXPECT_EQ(rectText(map->nodes()[1]->m_rect), "(0,50,161.8,50)");
  map->recalcFibonacciLayout(0, 1, QRectF(0, 0, 161.9, 100));
  EXPECT_EQ(rectText(map->nodes()[1]->m_rect), "(80.95,0,80.95,100)");
}

TEST_F(MoneyMapLayout, NodesStayInDescendingOrderNewBeforeEqual) {
  map->removeAll();
  const char* codes[] = {"600000", "600036", "601398", "600519"};
  // The two fives test the tie: 601398 arrives after 600000 and is put in front of it. 600519,
  // added last with the largest amount, goes to the very front.
  const double amounts[] = {5, 3, 5, 7};
  for (int i = 0; i < 4; ++i)
    map->addSubNode(0, amounts[i], stock(1, codes[i]));
  QStringList order;
  for (CMoneyMapNode* node : map->nodes())
    order << QString::fromLatin1(node->m_stock.code);
  EXPECT_EQ(order, QStringList({"600519", "601398", "600000", "600036"}));
}

TEST(MoneyMapNode, ColourScales) {
  // Keys run from 1 for the deepest fall to 7 for the strongest rise, with 4 for no change. Stocks
  // reach the ends at 5 percent, blocks already at 0.8. The ends are not symmetric: exactly 5
  // gives 7, but exactly -5 still gives 2, and it takes -5.01 to reach 1. NaN, infinity and
  // changes as small as 1e-7 count as no change.
  const struct {
    double change;
    bool block;
    int key;
  } cases[] = {{5, false, 7},     {4.99, false, 6}, {0.01, false, 5}, {0, false, 4},   {-2, false, 3},
               {-5, false, 2},    {-5.01, false, 1}, {kNaN, false, 4}, {INFINITY, false, 4},
               {0.8, true, 7},    {0.4, true, 6},   {-0.4, true, 3},  {-0.8, true, 2}, {-0.81, true, 1},
               {1e-7, true, 4},   {1e-7, false, 4}};
  for (const auto& c : cases)
    EXPECT_EQ(CMoneyMapNode::colorKey(c.change, c.block), QString("MoneyMapColor%1").arg(c.key))
        << c.change << " " << c.block;
}

TEST_F(MoneyMapLayout, NodeTextsFollowTheRectangleHeight) {
  map->addSubNode(1.234, 12345678, stock(1, "880471"));
  map->addSubNode(kNaN, 5, stock(1, "600000"));
  // The larger amount comes first, so node 0 is the block whichever was added first.
  const CMoneyMapNode& block = *map->nodes()[0];
  const CMoneyMapNode& plain = *map->nodes()[1];
  EXPECT_TRUE(block.m_blockIndex);
  EXPECT_FALSE(plain.m_blockIndex);
  // A line is shown when the height exceeds the lines up to and including it, not when it merely
  // equals them. At 17 a line, the name needs 18, the amount 35 and the change 52; a height of 34
  // still shows the name alone.
  EXPECT_EQ(block.textFor(17, 17), "");
  EXPECT_EQ(block.textFor(18, 17), "银行");
  EXPECT_EQ(block.textFor(34, 17), "银行");
  const QString big = MakeJE4(12345678), small = MakeJE4(5);
  EXPECT_EQ(block.textFor(35, 17), "银行\n" + big);
  EXPECT_EQ(block.textFor(52, 17), "银行\n" + big + "\n1.23%");
  // A change that is not a number is written as two dashes, in the node's text and in its tooltip
  // alike, while name and amount stay.
  EXPECT_EQ(plain.textFor(60, 17), "浦发银行\n" + small + "\n--");
  EXPECT_EQ(block.toolTip(), "银行  " + big + "  1.23%");
  EXPECT_EQ(plain.toolTip(), "浦发银行  " + small + "  --");
}

// A connected map in a shown host "map1" (message group "view", inner
// topic "in", screen group "screen"), and an observer of the inner topic.
class MoneyMap : public panelstest::PanelFixture {
 protected:
  // The market's block list is extended before connecting, so the client meets the full list from
  // the start. The additions are placed by replacing literal text; if that text differs, nothing
  // is inserted and the blocks that later tests use are absent.
  void SetUp() override {
    PanelFixture::SetUp();
    // Industry blocks 2-5 after the market's two, and a system block.
    market->blockXml.replace("  </bigblock>\n  <bigblock code=\"DYBK\"/>",
                             "    <block code=\"880472\" setcode=\"SH\"/><block code=\"880473\" setcode=\"SH\"/>"
                             "<block code=\"880474\" setcode=\"SH\"/>"
                             "<block code=\"880475\" setcode=\"SH\"><SH600028/></block>\n"
                             "  </bigblock>\n  <bigblock code=\"DYBK\"/>");
    for (const char* code : {"880472", "880473", "880474", "880475", "880001"}) {
      orvex::testing::MarketStock block;
      block.setcode = 1;
      block.code = code;
      block.name = QString("板块%1").arg(code);
      block.lastClose = 1000000;
      market->stocks.append(block);
    }
    market->blockXml.replace("<bigblock code=\"SYSTEM\"/>",
                             "<bigblock code=\"SYSTEM\"><block code=\"880001\" setcode=\"SH\"/></bigblock>");
    connectMarket();
    // The observer has to be listening before the first map is made, otherwise messages sent while
    // a map loads could be missed.
    observer = std::make_unique<BusObserver>(context->RouterName());
    ASSERT_TRUE(observer->endpoint().subscribe("view", "in"));
    ASSERT_TRUE(panelstest::waitUntilListening(*observer, context->RouterName(), "view", "in"));
  }
  // The hosts go first, then the observer, then the fixture whose context and router they were
  // built on.
  void TearDown() override {
    hosts.clear();
    observer.reset();
    PanelFixture::TearDown();
  }
  // Creates a map in a shown host. The host's name is what appears as the sender of its messages,
  // and `linked` lists the senders it follows. Names and groups are set before the panel is
  // created. The fixture keeps ownership, so the returned pointer lives until TearDown(); null
  // means that creation failed.
  CMoneyMapPanel* make(const QString& name, bool blockMode, const QStringList& linked = {}) {
    auto host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    host->setObjectName(name);
    host->setProperty("__event__", linked);
    host->setScreenGroup("screen");
    host->setMessageGroup("view");
    host->setInnerGroup("in");
    // Less 24 for the bar and an inset of 5 on each side, this leaves a treemap of 590 x 290, from
    // which the tests take their expected rectangles.
    host->resize(600, 324);
    host->show();
    const PanelAttibutes attributes{{CMoneyMapPanel::kAttributeBlockMode, blockMode}};
    if (!host->createPanel(36, 0, &attributes))
      return nullptr;
    auto* map = static_cast<CMoneyMapPanel*>(host->panel());
    hosts.push_back(std::move(host));
    return map;
  }
  // The 2015 requests the server saw, as "domain,sort,start,count,order,n,field".
  QStringList flowRequests() { return panelstest::requestValues(server, 2015); }
  // What the market ranks for a domain: (code, amount) with amount > 0
  // after the direction's sign.
  QStringList expectedNodes(qint16 domain, bool in) {
    QVector<orvex::testing::MarketStock> stocks = market->domainStocks(domain);
    // Largest amount first for the direction asked: descending flow for inflow, ascending for
    // outflow. Equal flows keep the market's own order.
    std::stable_sort(stocks.begin(), stocks.end(), [&](const auto& a, const auto& b) {
      return in ? market->moneyFlow(a) > market->moneyFlow(b) : market->moneyFlow(a) < market->moneyFlow(b);
    });
    QStringList out;
    for (const auto& s : stocks) {
      // Outflow is shown as a positive amount: a flow of -50 becomes 50, while a flow of 50
      // becomes -50 and is left out.
      const double money = in ? market->moneyFlow(s) : -market->moneyFlow(s);
      if (money >= 0)
        out << QString("%1 %2").arg(QString::fromLatin1(s.code)).arg(money);
    }
    return out;
  }
  // Uses the same "code amount" form as expectedNodes(), so that the two lists compare directly.
  static QStringList nodesOf(const CMoneyMapPanel* map) {
    QStringList out;
    for (const CMoneyMapNode* n : map->nodes())
      out << QString("%1 %2").arg(QString::fromLatin1(n->m_stock.code)).arg(n->m_amount);
    return out;
  }
  // Waits, then takes what has arrived since the last call and clears it, so each call answers for
  // one step of a test. The result is sorted, which frees the comparisons from the order of
  // arrival.
  QStringList received(int ms = 200) {
    orvex::testing::settle(ms);
    QStringList out;
    for (const auto& m : observer->messages())
      out << QString::fromUtf8(m.msg);
    observer->clear();
    out.sort();
    return out;
  }

  std::unique_ptr<BusObserver> observer;
  // Owns the hosts that make() creates, and with them the panels.
  std::vector<std::unique_ptr<COrvexWidget>> hosts;
};

TEST_F(MoneyMap, BlockMapAsksForAllBlocksAndSelectsTheLargestInflow) {
  CMoneyMapPanel* map = make("map1", true);
  ASSERT_TRUE(map);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !map->nodes().isEmpty(); }));
  // Domain 30, sorted by 133, from 0, 30 records, order 1 for inflow, and one extra field, 133
  // again, which carries the money value.
  EXPECT_EQ(flowRequests(), QStringList{"30,133,0,30,1,1,133"});
  EXPECT_EQ(map->domain(), 30);  // block mode starts with all blocks
  EXPECT_EQ(map->refreshTimer()->interval(), 10000);
  EXPECT_TRUE(map->refreshTimer()->isActive());
  const QStringList expected = expectedNodes(30, true);
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(nodesOf(map), expected);
  EXPECT_EQ(QString::fromLatin1(map->currentStock().code), expected.first().section(' ', 0, 0));
  // The first answer has already selected the largest node, so there is nothing left to select.
  EXPECT_FALSE(map->selectFirst());
  for (const CMoneyMapNode* n : map->nodes())
    EXPECT_FALSE(n->m_rect.isEmpty());
}

TEST_F(MoneyMap, OutflowAsksOrderTwoAndNegates) {
  CMoneyMapPanel* map = make("map1", false);
  ASSERT_TRUE(map);
  // Nothing can be waited for when no request is expected, so the test allows some time before it
  // looks.
  orvex::testing::settle(100);
  EXPECT_EQ(flowRequests(), QStringList());  // a stock map waits for its domain
  map->setPanelAttributeValue(CMoneyMapPanel::kAttributeDomain, 6);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !map->nodes().isEmpty(); }));
  map->changeMoneyInOut(false);
  // The server sees the second request before the map has laid out its answer, so the wait needs
  // both the request count and the new nodes.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return flowRequests().size() == 2 && nodesOf(map) == expectedNodes(6, false); }))
      << nodesOf(map).join(';').toStdString();
  EXPECT_EQ(flowRequests(), QStringList({"6,133,0,30,1,1,133", "6,133,0,30,2,1,133"}));
  // Makes sure the two directions really differ. Were they equal, the wait above could pass with
  // the old inflow nodes still in place.
  EXPECT_NE(expectedNodes(6, false), expectedNodes(6, true));
}

// The server answers the map's requests with `body` as `type`.
static void answerFlows(orvex::testing::LoopbackQuoteServer& server, std::shared_ptr<std::pair<qint32, QByteArray>> next,
                        std::shared_ptr<std::mutex> lock) {
  // One handler serves the whole test: it reads the prepared answer anew at each request, so the
  // test can change the answer in between. It holds shared ownership of the pair and the lock, and
  // takes the lock because the test may be writing at that moment.
  server.onRequest(2015, [next, lock](const orvex::testing::QuoteRequestFrame& r) {
    std::lock_guard<std::mutex> hold(*lock);
    orvex::testing::QuoteAnswerFrame a = orvex::testing::answerTo(r, next->second);
    // Overrides the answer's type, so that a case can send a type that does not match the request.
    a.type = next->first;
    return QList<orvex::testing::QuoteAnswerFrame>{a};
  });
}

// flowRecord's records as the server sends a 2015 answer: the snapshots,
// then the money values, after the i16 count and the i32 total length.
static QByteArray serverFlowAnswer(const QList<QByteArray>& records) {
  constexpr int kSnapshot = int(sizeof(CurrStockDataEx));
  // A test record holds snapshot and money side by side, but the answer wants all snapshots first
  // and then all money values. Each record is cut at the snapshot's size and the halves are
  // gathered separately, which keeps their order in step.
  QByteArray snapshots, extras;
  for (const QByteArray& r : records) {
    snapshots += r.left(kSnapshot);
    extras += r.mid(kSnapshot);
  }
  QByteArray body(2, '\0');
  body += panelstest::bytesOf<qint16>(qint16(records.size()));
  // The total includes the header itself: 2 leading bytes, 2 for the count and 4 for this length
  // make the 8.
  body += panelstest::bytesOf<qint32>(qint32(8 + snapshots.size() + extras.size()));
  return body + snapshots + extras;
}

// Bad records are skipped; an answer that is not whole (another type, a
// record cut short, none) is asked again and leaves the map as it was;
// once the tries are spent an empty map shows the failed state.
TEST_F(MoneyMap, WholeAnswersReplaceTheMapAndBadOnesAreAskedAgain) {
  CommSettings& settings = commSettings();
  // Two retries with short waits let a load fail quickly. They are set before the map is created
  // and give three requests for each failing load.
  settings.panelRetries = 2;
  settings.panelRetryPause = std::chrono::milliseconds(20);
  settings.panelAnswerWait = std::chrono::milliseconds(400);
  auto next = std::make_shared<std::pair<qint32, QByteArray>>();
  auto lock = std::make_shared<std::mutex>();
  auto answerWith = [&](qint32 type, const QByteArray& body) {
    std::lock_guard<std::mutex> hold(*lock);
    *next = {type, body};
  };
  answerFlows(server, next, lock);
  const qint64 pufa = stock(1, "600000").nkey, cmb = stock(1, "600036").nkey, icbc = stock(1, "601398").nkey;
  // A NaN amount among three: the other two are laid out.
  answerWith(2015, serverFlowAnswer({flowRecord(pufa, 10, 10.5, 300), flowRecord(cmb, 20, 19, kNaN),
                                     flowRecord(icbc, 5, 5, 100)}));
  CMoneyMapPanel* map = make("map1", false);
  ASSERT_TRUE(map);
  map->setPanelAttributeValue(CMoneyMapPanel::kAttributeDomain, 6);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return map->mapLoad().isLoaded(); }));
  ASSERT_EQ(map->nodes().size(), 2);
  // 590 * 0.618 is 364.62, the Fibonacci cut for two unequal nodes. A split by amount, 300 to 100,
  // would give 442.5. The NaN record takes no space at all.
  EXPECT_EQ(rectText(map->nodes()[0]->m_rect), "(5,5,364.62,290)");
  EXPECT_EQ(rectText(map->nodes()[1]->m_rect), "(369.62,5,225.38,290)");
  // From 10 to 10.5 is a rise of 5 percent.
  EXPECT_NEAR(map->nodes()[0]->m_change, 5, 1e-9);
  EXPECT_EQ(qint64(map->currentStock().nkey), pufa);  // the first answer selects

  QByteArray cut = serverFlowAnswer({flowRecord(icbc, 5, 5, 100), flowRecord(cmb, 20, 19, 50)});
  // Removes half of the last money value, so count and stated length promise more than the body
  // holds. The whole answer is refused, including the first record, which is still complete.
  cut.chop(4);
  const struct {
    const char* name;
    qint32 type;
    QByteArray body;
  } unusable[] = {{"another type", 1728, serverFlowAnswer({flowRecord(icbc, 5, 5, 100)})},
                  {"a record cut short", 2015, cut},
                  {"empty", 2015, {}}};
  for (const auto& c : unusable) {
    SCOPED_TRACE(c.name);
    // Counted per case, since the server's list of requests keeps growing through the test.
    const int before = flowRequests().size();
    answerWith(c.type, c.body);
    map->changeMoneyInOut(true);  // asks to select again
    // From the second row on, the failed state is left over from the row before. The wait
    // therefore depends on changeMoneyInOut() starting a new load at once, even for the direction
    // already set.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return map->mapLoad().isFailed(); }));
    EXPECT_EQ(flowRequests().size(), before + 1 + settings.panelRetries) << "bounded tries";
    EXPECT_EQ(nodesOf(map), QStringList({"600000 300", "601398 100"})) << "the map kept";
    // Asking to select again takes effect with a usable answer; after a failed load the selected
    // stock stays.
    EXPECT_EQ(qint64(map->currentStock().nkey), pufa);
  }

  // A map whose first load fails: the failed state, no rectangle.
  answerWith(2015, cut);
  // Unlike the first map, this one has no earlier nodes to fall back on, so the failure has to
  // show in what it paints.
  CMoneyMapPanel* other = make("map2", false);
  ASSERT_TRUE(other);
  other->setPanelAttributeValue(CMoneyMapPanel::kAttributeDomain, 6);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return other->mapLoad().isFailed(); }));
  EXPECT_TRUE(other->nodes().isEmpty());
  RecordingDevice device(QSize(600, 324));
  QPainter painter(&device);
  other->paintEvent(painter);
  painter.end();
  QStringList drawn;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
    drawn << r.text;
  EXPECT_TRUE(drawn.contains(CPanelLoad::failedText())) << drawn.join('|').toStdString();

  // The next refresh asks again and fills it.
  answerWith(2015, serverFlowAnswer({flowRecord(icbc, 5, 5, 100)}));
  // A failed load is not final: a plain request() starts over and can still fill the map.
  other->request();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return other->mapLoad().isLoaded(); }));
  EXPECT_EQ(nodesOf(other), QStringList{"601398 100"});
}

// A domain with no stocks is answered with no records: the map is loaded
// and empty, not failed, and an earlier map's nodes are gone.
TEST_F(MoneyMap, ADomainWithNoStocksShowsAnEmptyMapNotTheFailedState) {
  // The premise of the test: if the market gave this domain a stock, the map would not be empty.
  ASSERT_TRUE(market->domainStocks(250).isEmpty());
  CMoneyMapPanel* map = make("map1", false);
  ASSERT_TRUE(map);
  map->setPanelAttributeValue(CMoneyMapPanel::kAttributeDomain, 6);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return map->mapLoad().isLoaded(); }));
  ASSERT_FALSE(map->nodes().isEmpty());
  const int before = flowRequests().size();
  map->setPanelAttributeValue(CMoneyMapPanel::kAttributeDomain, 250);
  // Waits for the load to end either way and checks the result afterwards, so a failed load shows
  // up as a wrong state and not as a timeout.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !map->mapLoad().isLoading(); }));
  EXPECT_TRUE(map->mapLoad().isLoaded());
  // An answer with a count of zero is still whole, so none of the retries is used.
  EXPECT_EQ(flowRequests().size(), before + 1) << "asked once";
  EXPECT_TRUE(map->nodes().isEmpty());
  RecordingDevice device(QSize(600, 324));
  QPainter painter(&device);
  map->paintEvent(painter);
  painter.end();
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
    EXPECT_NE(r.text, CPanelLoad::failedText());
}

TEST_F(MoneyMap, ABlockClickDrivesTheLinkedStockMapOnly) {
  CMoneyMapPanel* blocks = make("map1", true);
  CMoneyMapPanel* linked = make("map2", false, {"map1"});
  CMoneyMapPanel* unlinked = make("map3", false);
  ASSERT_TRUE(blocks && linked && unlinked);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !blocks->nodes().isEmpty(); }));
  // Drains the messages sent while the three maps load, so that the next received() holds the
  // click's messages alone.
  received(300);
  blocks->removeAll();
  // Industry block 5 stands for domain 205, that is 200 plus its number, and this is the value the
  // linked map should receive. The map's own nodes are replaced by this one to make the click
  // certain.
  blocks->addSubNode(1, 100, stock(1, "880475"));  // industry block 5
  blocks->clickItem(blocks->nodes().first());
  const QString attribute = R"({"cmd":"AttributeChanged","key":4008,"sender":"map1","value":205})";
  const QStringList got = received();
  EXPECT_TRUE(got.contains(attribute)) << got.join('\n').toStdString();
  EXPECT_EQ(got.filter(QRegularExpression("StockChanged.*map1")).size(), 1);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return linked->domain() == 205; }));
  // This map shares the groups of the other two but follows no sender, so it keeps -1, no domain.
  // It is checked after the linked map has moved, when the message has demonstrably gone out.
  EXPECT_EQ(unlinked->domain(), -1);
  EXPECT_EQ(QString::fromLatin1(blocks->currentStock().code), "880475");
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return nodesOf(linked) == expectedNodes(205, true); }));
  // A system block and a plain stock change the stock only.
  for (const char* code : {"880001", "600000"}) {
    // 880001 looks like a block but is not an industry block, and 600000 is a plain stock. Each
    // sends one message from map1, the change of stock.
    blocks->removeAll();
    blocks->addSubNode(1, 100, stock(1, code));
    blocks->clickItem(blocks->nodes().first());
    const QStringList only = received();
    EXPECT_EQ(only.filter("map1").size(), 1) << code;
    EXPECT_EQ(only.filter("AttributeChanged").size(), 0) << code;
  }
  // A stock map's click sends no attribute either.
  linked->clickItem(linked->nodes().first());
  EXPECT_EQ(received().filter("AttributeChanged"), QStringList());
}

// Counts requests from the first one on to show which settings ask again and which are ignored.
// The steps build on each other: the outflow set before the mode change is what shows that the
// change resets it.
TEST_F(MoneyMap, AttributesChangeModeDomainAndCount) {
  CMoneyMapPanel* map = make("map1", true);
  ASSERT_TRUE(map);
  auto* bar = map->bar();
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return flowRequests().size() == 1; }));
  const int before = 1;
  map->setPanelAttributeValue(CMoneyMapPanel::kAttributeBlockMode, true);  // same mode: nothing
  map->setPanelAttributeValue(CMoneyMapPanel::kAttributeDomain, 205);      // block mode ignores it
  orvex::testing::settle(100);
  EXPECT_EQ(map->bar(), bar);
  EXPECT_EQ(map->domain(), 30);
  EXPECT_EQ(flowRequests().size(), before);
  map->changeMoneyInOut(false);
  map->setPanelAttributeValue(CMoneyMapPanel::kAttributeBlockMode, false);
  // Changing the mode replaces the bar, so it has to be fetched again with bar(), and it puts the
  // direction back to inflow. The domain stays at 30, as the later request shows.
  EXPECT_NE(map->bar(), bar);
  EXPECT_TRUE(map->moneyIn());
  EXPECT_FALSE(map->blockMode());
  map->changeBlockDomain(32);  // stock mode: no block domain
  EXPECT_EQ(map->domain(), 30);
  // The direction menu opens checked on inflow and switches to outflow.
  map->clickMoneyButton(QPoint(100, 300));
  // The call above returns with the menu still open, so it can be found among the host's children
  // and its actions triggered directly.
  auto* menu = hosts.front()->findChild<QMenu*>();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "净流入");
  EXPECT_TRUE(menu->actions()[0]->isChecked());
  EXPECT_FALSE(menu->actions()[1]->isChecked());
  menu->actions()[1]->trigger();
  EXPECT_FALSE(map->moneyIn());
  menu->close();
  map->changeMoneyInOut(true);
  map->setPanelAttributeValue(CMoneyMapPanel::kAttributeCount, 5);
  // Five requests after the first: outflow, the mode change, outflow from the menu, inflow, and
  // the new count. The ignored settings and changeBlockDomain() add none.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return flowRequests().size() == before + 5; }));
  EXPECT_EQ(flowRequests().last(), "30,133,0,5,1,1,133");
}

// The map has no domain, so no answer can replace the two nodes placed by hand. Their equal
// amounts give two halves side by side, whose centres are clearly apart.
TEST_F(MoneyMap, PressAndReleaseMustHitTheSameNode) {
  CMoneyMapPanel* map = make("map1", false);
  ASSERT_TRUE(map);
  map->addSubNode(1, 100, stock(1, "600000"));
  map->addSubNode(1, 100, stock(1, "600036"));
  // The rectangles have to be worked out before their centres are taken; hit testing goes by them
  // as well.
  map->recalcLayout();
  const QPointF a = map->nodes()[0]->m_rect.center(), b = map->nodes()[1]->m_rect.center();
  const tagCodeWithMultiNames before = map->currentStock();
  auto mouse = [](QEvent::Type type, QPointF at) {
    return QMouseEvent(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  };
  // Pressing one node and releasing over the other must leave the stock as it was. The second
  // round presses and releases on the same node and selects it.
  QMouseEvent press = mouse(QEvent::MouseButtonPress, a), release = mouse(QEvent::MouseButtonRelease, b);
  map->mousePressEvent(&press);
  map->mouseReleaseEvent(&release);
  EXPECT_EQ(qint64(map->currentStock().nkey), qint64(before.nkey));
  QMouseEvent again = mouse(QEvent::MouseButtonPress, b);
  map->mousePressEvent(&again);
  map->mouseReleaseEvent(&release);
  EXPECT_EQ(qint64(map->currentStock().nkey), qint64(map->nodes()[1]->m_stock.nkey));
  EXPECT_EQ(map->hitTest(QPointF(-5, -5)), nullptr);
  // Resting on a node arms the tooltip with its text.
  QMouseEvent move(QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  map->mouseMoveEvent(&move);
  EXPECT_TRUE(map->tooltipTimer().isActive());
  EXPECT_EQ(map->tooltipTimer().interval(), 200);
  EXPECT_EQ(map->tooltipText(), map->hitTest(a)->toolTip());
}

// The texts the bar paints at a width.
QStringList barTexts(CMoneyMapPanel::CMoneyMapMenuWidget* bar, int width) {
  bar->resize(width, 24);
  RecordingDevice device(QSize(width, 24));
  bar->render(&device);
  QStringList out;
  for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
    out << r.text;
  return out;
}

TEST_F(MoneyMap, TheLegendNeedsRoom) {
  CMoneyMapPanel* map = make("map1", true);
  ASSERT_TRUE(map);
  auto* bar = map->bar();
  // The buttons' widths are asked for, not assumed, and the cases then count the room that is left
  // beside them.
  const int buttons = bar->moneyButtonWidth() + bar->blockButtonWidth();
  EXPECT_GT(bar->blockButtonWidth(), 0);
  const QString all = barTexts(bar, buttons + 400).join('|');
  EXPECT_TRUE(all.contains("资金流向") && all.contains("板块资金地图") && all.contains("涨跌幅:") &&
              all.contains("0.8%") && all.contains("-0.8%"))
      << all.toStdString();
  // Past 386 the title, past 326 "涨跌幅:", past 300 the scale.
  const struct {
    int rest;
    bool title, label, scale;
  } cases[] = {{387, true, true, true},   {386, false, true, true}, {327, false, true, true},
               {326, false, false, true}, {301, false, false, true}, {300, false, false, false}};
  for (const auto& c : cases) {
    const QString texts = barTexts(bar, buttons + c.rest).join('|');
    EXPECT_EQ(texts.contains("板块资金地图"), c.title) << c.rest;
    EXPECT_EQ(texts.contains("涨"), c.label) << c.rest;  // may be elided in a narrow rectangle
    EXPECT_EQ(texts.contains("-0.4%"), c.scale) << c.rest;
  }
}

TEST_F(MoneyMap, AStockMapWithoutDomainPaintsOnlyItsFrame) {
  CMoneyMapPanel* map = make("map1", false);
  ASSERT_TRUE(map);
  RecordingDevice device(QSize(600, 324));
  QPainter painter(&device);
  map->paintEvent(painter);
  painter.end();
  // No text at all, neither a loading nor a failed state, since this map has never asked for
  // anything. The one line lies at 302 in a host 324 high.
  EXPECT_EQ(device.recordsOf(RecordingDevice::Kind::Text).size(), 0);
  EXPECT_EQ(device.recordsOf(RecordingDevice::Kind::Line).size(), 1);
  EXPECT_EQ(device.recordsOf(RecordingDevice::Kind::Line).first().lines.first().y1(), 324 - 22);
}

TEST_F(MoneyMap, Screenshots) {
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    // Declared before the two hosts, so it is destroyed after them. The hosts are children of the
    // window but are owned by the unique pointers; in the opposite order the window would delete
    // them first and they would be deleted twice.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto block = std::make_unique<COrvexWidget>(*context, &window, nullptr);
    auto stocks = std::make_unique<COrvexWidget>(*context, &window, nullptr);
    block->setObjectName("shotBlocks");
    stocks->setProperty("__event__", QStringList{"shotBlocks"});
    for (COrvexWidget* h : {block.get(), stocks.get()}) {
      h->setMessageGroup("shots");
      h->setInnerGroup("in");
      layout->addWidget(h);
    }
    const PanelAttibutes blockMode{{CMoneyMapPanel::kAttributeBlockMode, true}};
    const PanelAttibutes stockMode{{CMoneyMapPanel::kAttributeBlockMode, false}};
    // The stock map is created first so that it is in place when the block map selects its first
    // block and sends the domain.
    ASSERT_TRUE(stocks->createPanel(36, 0, &stockMode));
    ASSERT_TRUE(block->createPanel(36, 0, &blockMode));
    window.resize(760, 640);
    window.show();
    auto* stockMap = static_cast<CMoneyMapPanel*>(stocks->panel());
    // The stock map is given no domain here, so its nodes appear once the block map's selection
    // has reached it. The wait therefore also tests the link.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return !stockMap->nodes().isEmpty(); })) << skin;
    orvex::testing::settle(100);
    const QImage image = window.grab().toImage();
    ASSERT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/money_map_%1.png").arg(skin)));
    // The largest node shows its colour just inside its corner.
    const QImage one = stocks->grab().toImage();
    const CMoneyMapNode* first = stockMap->nodes().first();
    // Node rectangles are relative to the host, so the pixel is read from the host's own picture;
    // in the window's picture this host lies below the other one.
    const QPoint corner = first->m_rect.topLeft().toPoint() + QPoint(3, 3);
    EXPECT_EQ(QColor(one.pixel(corner)), context->skin()->GetColor(first->colorKey())) << skin;
  }
}

}  // namespace
