// The order stream and its switch strip against the loopback server listed
// as a Level-2 server: answers joined only where they continue the held
// list, chained batches, the page, the visibility rule and the strip's
// messages.
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>

#include <atomic>
#include <mutex>

#include "quote/comm/panel_load.h"
#include "quote/comm/quote_request.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/level2/pt_lv2_order.h"
#include "quote/level2/stock_extern_title_panel.h"
#include "quote/level2/tests/level2_fixture.h"
#include "testing/bus_observer.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::waitUntil;

namespace {

// Order i of the stream: volume i hands, buys and sells placed and cancelled in turn.
OrderDataB order(int i) {
  // Volume equals the index, which lets a test spot a gap or a repeat. Every 60 orders add a
  // minute and the rest are seconds, so order 61 is stamped 09:31:01.120; these are valid clock
  // times while i is below 1800. Side and kind repeat every four orders: buy placed, sell placed,
  // buy cancelled, sell cancelled.
  OrderDataB o{};
  o.time = 20261216093000120LL + i / 60 * 100000LL + i % 60 * 1000LL;
  o.price = 10 + i % 7 * 0.01;
  o.volume = i;
  o.side = i % 2 ? 'S' : 'B';
  o.kind = i % 4 < 2 ? 'A' : 'D';
  return o;
}

}  // namespace

// Scripts the server through three atomics that the request handler shares with the test: the
// start it will answer, how many orders remain, and an optional false count. A test sets them
// first and then makes the panel ask, so the content of each answer is known.
class OrderStream : public level2test::Level2StreamFixture {
 protected:
  void SetUp() override {
    Level2StreamFixture::SetUp();
    // Only the start the test expects is answered, `count` orders from it
    // (at most 50000); other asks (the 500 ms polls) get an empty answer.
    server.onRequest(10038, [this](const QuoteRequestFrame& r) {
      // The index of the first wanted order is a 32-bit integer at offset 34 of the request.
      const int start = level2test::payloadI32(r, 34);
      QVector<OrderDataB> records;
      int claimed = 0;
      if (start == expectedStart.load()) {
        const int n = std::min(50000, count.load());
        for (int i = 0; i < n; ++i)
          records << order(start + i);
        // The count in the body normally matches the records; a positive brokenCount replaces it
        // and leaves the records as they are.
        claimed = brokenCount.load() > 0 ? brokenCount.load() : n;
        // Moves the script on so that a follow-up request is answered too. With 60000 orders the
        // first answer takes 50000, leaving 10000 to be asked for from 50000.
        expectedStart = start + n;
        count = count.load() - n;
      }
      return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, level2test::countedBody(records, claimed))};
    });
  }
  CPTLV2Order& orders(const char* code = "600000", qint16 setcode = 1, int style = 0, QSize size = QSize(300, 400)) {
    Orvex::COrvexWidget& host = addPanel(42, style, size);
    CPTLV2Order& panel = panelOf<CPTLV2Order>(host);
    panel.setPanelAttributeValue(kAttributeStock, stock(setcode, code));
    return panel;
  }
  // Switches the panel on with `held` orders answered.
  void holding(CPTLV2Order& panel, int held) {
    // The script has to be ready before the switch, because switching on starts the read from 0.
    expectedStart = 0;
    count = held;
    // Switching on with the same function again starts a new list, which is how a test brings a
    // list of 130 back to 100.
    panel.onSwitchFunctional(DetailOrder);
    ASSERT_TRUE(waitUntil([&] { return panel.records().size() == held; }));
  }
  // Asks for `n` orders from `start` on the panel's behalf.
  void answer(CPTLV2Order& panel, int start, int n) {
    // The script matches the request, so real records do arrive; if the list stays the same, it is
    // the panel that refused them.
    expectedStart = start;
    count = n;
    CQuoteRequest* request = comm().GetDetailOrder(panel.currentStock(), start);
    ASSERT_NE(request, nullptr);
    std::atomic<bool> done{false};
    QObject::connect(request, &CQuoteRequest::response, &panel, &CPTLV2Order::response);
    // Without a context object this lambda runs directly where the signal is emitted, possibly
    // before a queued delivery to the panel. The short settle at the end gives that delivery time
    // to finish.
    QObject::connect(request, &CQuoteRequest::response, [&done] { done = true; });
    ASSERT_TRUE(comm().SendRequest(request));
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    orvex::testing::settle(10);
  }
  // Relies on order(i) having volume i: a missing, repeated or misplaced record breaks the match
  // at its position. An empty list counts as in order.
  static bool inOrder(const CPTLV2Order& panel) {
    for (int i = 0; i < panel.records().size(); ++i)
      if (panel.records()[i].volume != i)
        return false;
    return true;
  }

  // No request starts at -1, so until a test sets a start the server sends only empty answers.
  std::atomic<int> expectedStart{-1};
  std::atomic<int> count{0};
  std::atomic<int> brokenCount{0};
};

TEST_F(OrderStream, NothingIsAskedWhileSwitchedOff) {
  CPTLV2Order& panel = orders();
  // Longer than the 500 ms poll interval, so a poll running in spite of the switch would be seen.
  orvex::testing::settle(700);
  EXPECT_TRUE(asks(10038).isEmpty());
  EXPECT_FALSE(panels.back()->isVisible());
  holding(panel, 5);
  EXPECT_EQ(level2test::payloadI32(asks(10038).first(), 34), 0);
}

// The panel's own read continues the list; an answer to a request it did
// not make (or no longer awaits) is left aside wherever it starts.
TEST_F(OrderStream, AnswersJoinOnlyWhereTheyContinueTheList) {
  CPTLV2Order& panel = orders();
  // Against 100 held orders, 100 continues exactly, 90 overlaps, 120 leaves a gap and 40 lies
  // wholly inside. Even the exact continuation is refused, because the panel did not ask for it.
  for (int start : {100, 90, 120, 40}) {
    SCOPED_TRACE(start);
    holding(panel, 100);
    answer(panel, start, 30);
    EXPECT_EQ(panel.records().size(), 100);
    EXPECT_TRUE(inOrder(panel));
  }
  holding(panel, 100);
  // The same 30 orders from 100, this time requested by the panel itself, and so they are joined.
  expectedStart = 100;
  count = 30;
  panel.ReadData();
  ASSERT_TRUE(waitUntil([&] { return panel.records().size() == 130; }));
  EXPECT_TRUE(inOrder(panel));
  EXPECT_TRUE(panel.streamLoad().isLoaded());
  // An answer whose count promises more records than its body holds.
  holding(panel, 100);
  // The body claims 31 records and holds 30. The answer is dropped as a whole, so none of the 30
  // valid records is added.
  brokenCount = 31;
  expectedStart = 100;
  count = 30;
  panel.ReadData();
  // The list is not expected to grow, so the end of loading is the only thing to wait for.
  ASSERT_TRUE(waitUntil([&] { return !panel.streamLoad().isLoading(); }));
  EXPECT_EQ(panel.records().size(), 100);
}

TEST_F(OrderStream, FullBatchesAreChained) {
  CPTLV2Order& panel = orders();
  // 60000 is more than the 50000 one answer can hold, so the list can be completed only if a full
  // batch makes the panel ask again.
  holding(panel, 60000);
  // The second batch is asked from where the first ended; under load a
  // 500 ms poll from the start can come between the two.
  QList<int> starts;
  for (const QuoteRequestFrame& f : asks(10038)) starts << level2test::payloadI32(f, 34);
  ASSERT_GE(starts.size(), 2);
  EXPECT_EQ(starts[0], 0);
  EXPECT_TRUE(starts.mid(1).contains(50000)) << starts.size();
  EXPECT_TRUE(inOrder(panel));
}

// At 400 px a column has 20 rows. Two columns make 40, and the title takes one of them in the
// first column only, which leaves 39 records. With 100 held, the latest page starts at 100 - 39 =
// 61.
TEST_F(OrderStream, WidePageHoldsTwoColumnsUnderOneTitleRow) {
  CPTLV2Order& panel = orders("600000", 1, 2, QSize(720, 400));
  EXPECT_EQ(panel.rowsPerColumn(), 20);
  EXPECT_EQ(panel.columnCount(), 2);
  EXPECT_EQ(panel.pageSize(), 39);
  holding(panel, 100);
  EXPECT_EQ(panel.firstRow(), 61);
  orvex::testing::RecordingDevice device(QSize(720, 400));
  {
    // The inner scope ends the painter before the recorded drawing is read.
    QPainter painter(&device);
    panel.paintEvent(painter);
  }
  QVector<QPointF> timesAt;
  QStringList texts;
  for (const auto& r : device.recordsOf(orvex::testing::RecordingDevice::Kind::Text)) {
    texts << r.text;
    if (r.text.startsWith("09:"))
      timesAt << r.position;
  }
  EXPECT_EQ(texts.mid(0, 4), QStringList({"时间", "价格", "金额", "手数"}));
  EXPECT_TRUE(texts[4].startsWith("类"));  // elided in a 39 px field
  ASSERT_EQ(timesAt.size(), 39);
  // Under the title the first column holds records 0 to 18 of the page, so record 19 opens the
  // second column, which starts at half of 720 px.
  EXPECT_GT(timesAt[18].y(), 380);  // the first column's 19th record, on its last row
  EXPECT_LT(timesAt[19].y(), 20);   // the second column starts at the top
  EXPECT_GE(timesAt[19].x(), 360);
  int borders = 0;
  for (const auto& r : device.recordsOf(orvex::testing::RecordingDevice::Kind::Line))
    for (const QLineF& l : r.lines)
      borders += l.x1() == 360 && l.x2() == 360;
  EXPECT_EQ(borders, 1);
  screenshot(*panels.back(), "lv2_order_wide");
}

TEST_F(OrderStream, TypesAndMillisecondsByMarket) {
  // The first order is stamped 120 ms after 09:30. Market 1 shows hundredths, .12, and market 0
  // all three digits, .120.
  for (const auto& [setcode, code, time] :
       {std::tuple<int, const char*, const char*>{1, "600000", "09:30:00.12"}, {0, "000001", "09:30:00.120"}}) {
    CPTLV2Order& panel = orders(code, qint16(setcode), 0, QSize(480, 400));
    // Four orders are enough to have each pairing of side and kind once. Orders 2 and 3 are the
    // cancelled buy and sell, which keep the colours of their sides.
    holding(panel, 4);
    const QVector<level2test::Drawn> drawn = texts(*panels.back());
    const level2test::Drawn* first = BoardFixture::find(drawn, time);
    EXPECT_NE(first, nullptr) << code << textsOnly(drawn).join("|").toStdString();
    const level2test::Drawn* cancel = BoardFixture::find(drawn, "买撤");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->color, color("UP"));
    EXPECT_EQ(BoardFixture::find(drawn, "卖撤")->color, color("DOWN"));
    EXPECT_NE(BoardFixture::find(drawn, "买"), nullptr);
  }
}

TEST_F(OrderStream, BrowsingFreezesThePageUntilItReachesTheEnd) {
  CPTLV2Order& panel = orders();
  holding(panel, 50);
  ASSERT_EQ(panel.pageSize(), 20);
  EXPECT_EQ(panel.firstRow(), 30);
  // Following the latest, the page starts at 50 - 20 = 30. The first page up only stops the
  // following and leaves the page where it is; the second moves it to 10.
  panel.OnPageUp();
  EXPECT_FALSE(panel.followLatest());
  EXPECT_EQ(panel.firstRow(), 30) << "the last page stays in view";
  orvex::testing::RecordingDevice device(QSize(300, 400));
  {
    QPainter painter(&device);
    panel.paintEvent(painter);
  }
  bool veiled = false;
  for (const auto& r : device.recordsOf(orvex::testing::RecordingDevice::Kind::Rect))
    veiled |= r.brush.color().rgb() == color("GRAY").rgb() && r.rect.width() == 300;
  EXPECT_TRUE(veiled);
  panel.OnPageUp();
  EXPECT_EQ(panel.firstRow(), 10);
  // From 10, one page down leads to 30, the last full page, and the next would pass the end.
  panel.OnPageDown();
  panel.OnPageDown();
  EXPECT_TRUE(panel.followLatest()) << "paging down past the end follows again";

  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier), down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  EXPECT_TRUE(panel.keyPressEvent(&up));
  // With nothing selected, Up starts at the newest record, index 49. Down from there has no
  // further record, so it clears the selection to -1 and follows again.
  EXPECT_EQ(panel.selectedRow(), 49);
  EXPECT_TRUE(panel.keyPressEvent(&down));
  EXPECT_TRUE(panel.followLatest());
  EXPECT_EQ(panel.selectedRow(), -1);
}

TEST_F(OrderStream, VisibleOnlyForStocksWithAnOrderStream) {
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("view", "ext"));
  // The subscription takes effect only after a while, and a message sent before that would be lost
  // to the observer.
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "view", "ext"));
  struct Case {
    qint16 setcode;
    const char* code;
    bool visible;
  } cases[] = {{0, "000001", true}, {0, "300059", true}, {1, "600000", true}, {0, "159915", false},
               {1, "000001", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CPTLV2Order& panel = orders(c.code, c.setcode);
    Orvex::COrvexWidget& host = *panels.back();
    // The object name is what the panel reports as sender, and the two groups give the bus address
    // on which it reports.
    host.setObjectName("orders");
    host.setMessageGroup("view");
    host.setInnerGroup("ext");
    // Drops earlier messages, so the first one read below comes from this switch.
    observer.clear();
    panel.onSwitchFunctional(DetailOrder);
    ASSERT_TRUE(observer.waitForCount(1));
    const QJsonObject sent = QJsonDocument::fromJson(observer.messages().first().msg).object();
    // The whole object is compared, so an extra field fails too. A panel that stays hidden still
    // has to report that.
    EXPECT_EQ(sent, QJsonObject({{"cmd", "StockExternVisibleChanged"}, {"visible", c.visible}, {"sender", "orders"}}));
    EXPECT_EQ(host.isVisible(), c.visible);
    if (!c.visible)
      continue;
    observer.clear();
    panel.onSwitchFunctional(Toggle);
    ASSERT_TRUE(observer.waitForCount(1));
    // The default of true makes a missing "visible" field fail the check instead of passing as
    // false.
    EXPECT_FALSE(QJsonDocument::fromJson(observer.messages().first().msg).object().value("visible").toBool(true));
    EXPECT_FALSE(host.isVisible());
  }
}

// The full round trip: the strip sends a function, the order panel shows or hides itself and
// reports that, and only the report turns the strip's arrow.
TEST_F(OrderStream, StripSwitchesThePanelAndFollowsItsAnswer) {
  orvex::testing::BusObserver observer(context->RouterName());
  Orvex::COrvexWidget& stripHost = addPanel(43, 0, QSize(300, 24));
  CStockExternTitlePanel& strip = panelOf<CStockExternTitlePanel>(stripHost);
  orders();
  Orvex::COrvexWidget& orderHost = *panels.back();
  stripHost.setObjectName("strip");
  orderHost.setObjectName("orders");
  // Each host lists the names of the senders it listens to, so both lists and both object names
  // must agree for messages to pass in either direction.
  stripHost.setProperty("__event__", QStringList{"orders"});
  orderHost.setProperty("__event__", QStringList{"strip"});
  for (Orvex::COrvexWidget* h : {&stripHost, &orderHost}) {
    h->setMessageGroup("view");
    h->setInnerGroup("ext");
  }
  // The panels subscribe first: once the later observer hears the bus, so
  // do they.
  ASSERT_TRUE(observer.endpoint().subscribe("view", "ext"));
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "view", "ext"));
  EXPECT_TRUE(stripHost.isVisible()) << "shown on a Level-2 connection";
  EXPECT_EQ(strip.switchBar()->geometry(), QRect(0, 0, 300, 24)) << "the bar covers the strip";
  EXPECT_EQ(strip.arrowItem()->label, "▲");
  // Prepares three orders, since the strip's message will start the panel's first read.
  expectedStart = 0;
  count = 3;

  CSwitchEx& bar = *strip.switchBar();
  // The second argument makes the bar announce the choice, which is what sends the message.
  ASSERT_TRUE(bar.SetCurSel(1, true));  // "逐笔委托"
  Orvex::SwitchItem* detail = bar.GetCurItem();
  ASSERT_TRUE(waitUntil([&] { return strip.arrowItem()->label == "▼"; })) << "the panel said it became visible";
  EXPECT_TRUE(orderHost.isVisible());
  // The arrow is an item of the same bar but acts as a toggle, so choosing it must not displace
  // the current function.
  bar.SetCurSel(strip.arrowItem(), true);
  ASSERT_TRUE(waitUntil([&] { return strip.arrowItem()->label == "▲"; }));
  EXPECT_FALSE(orderHost.isVisible());
  EXPECT_EQ(bar.GetCurItem(), detail) << "the chosen function stays current";

  QList<int> functionals;
  for (const orvex::testing::BusMessage& m : observer.messages()) {
    const QJsonObject o = QJsonDocument::fromJson(m.msg).object();
    if (o.value("cmd") == "SwitchStockExtern") {
      functionals << o.value("functional").toInt();
      EXPECT_EQ(o.value("sender").toString(), "strip");
    }
  }
  // 4 came from choosing the function and 1 from the arrow. The order panel's own reports share
  // the channel, which is why the messages are filtered by command first.
  EXPECT_EQ(functionals, QList<int>({4, 1}));

  // A visibility message from a sender the strip does not list is ignored.
  orvex::testing::BusObserver stranger(context->RouterName());
  // The message asks for the visible state, so if it were accepted the arrow would turn to "▼".
  stranger.endpoint().sendMessage("view", "ext", R"({"cmd":"StockExternVisibleChanged","visible":true,"sender":"x"})");
  orvex::testing::settle(100);
  EXPECT_EQ(strip.arrowItem()->label, "▲");
  screenshot(stripHost, "lv2_order_strip");
}

class StripLevelOne : public level2test::Level2Fixture {};

TEST_F(StripLevelOne, HiddenWithoutLevelTwo) {
  Orvex::COrvexWidget& host = addPanel(43, 0, QSize(300, 24));
  EXPECT_FALSE(host.isVisible());
  // Shown by force, so that the update has something to hide. Unlike the ladder, the strip needs
  // no auto-hide attribute for this.
  host.show();
  CStockExternTitlePanel& strip = panelOf<CStockExternTitlePanel>(host);
  strip.updateVisableState();
  EXPECT_FALSE(host.isVisible());
}
