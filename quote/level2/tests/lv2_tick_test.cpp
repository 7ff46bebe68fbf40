// The Level-2 trade stream against the loopback server listed as a Level-2
// server: chained chunks, overlapping polls, pushed trades placed by their
// own stream index, answers that do not fit their body, and the page.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <atomic>
#include <memory>

#include "quote/comm/quote_request.h"
#include "quote/level2/pt_lv2_tick.h"
#include "quote/level2/tests/level2_fixture.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::waitUntil;

namespace {

// Trade i of the stream: volume i, a price that changes every few trades.
TickDataB streamTrade(int i) {
  // One trade per millisecond from 9:30:00 on, the minute wrapping after 30. Trade 61234 falls on
  // 9:31:01.234 at 10.01, since 61234 / 3 % 5 is 1. The volume doubles as the trade's index, which
  // inOrder() relies on.
  return level2test::trade(9, 30 + i / 60000 % 30, i / 1000 % 60, i % 1000, 10 + (i / 3) % 5 * 0.01, i, i % 2);
}

}  // namespace

// The handler looks at `length` and `brokenCount` on each request, so a test makes the stream grow
// or breaks its answers by setting them between polls. With `length` at 0 the server has no
// trades, and what a panel holds then comes from push() alone.
class TradeStream : public level2test::Level2StreamFixture {
 protected:
  void SetUp() override {
    Level2StreamFixture::SetUp();
    // Answers from the start index: up to 50000 trades of a stream of
    // `length`; `brokenCount` > 0 claims more records than are sent.
    server.onRequest(1732, [this](const QuoteRequestFrame& r) {
      const int start = level2test::payloadI32(r, 34);
      // A start past the end would give a negative count; it becomes an empty answer. Start 100000
      // in a stream of 120000 gives 20000 trades, below the cap.
      const int n = std::max(0, std::min(50000, length.load() - start));
      QVector<TickDataB> records;
      records.reserve(n);
      for (int i = 0; i < n; ++i)
        records.append(streamTrade(start + i));
      const int claimed = brokenCount.load() > 0 ? brokenCount.load() : n;
      return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, level2test::countedBody(records, claimed))};
    });
  }
  CPTLV2Tick& stream(int style = 0, QSize size = QSize(300, 400)) {
    Orvex::COrvexWidget& host = addPanel(6, style, size);
    CPTLV2Tick& panel = panelOf<CPTLV2Tick>(host);
    panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
    return panel;
  }
  // Goes straight into the communicator, past the server; the tests read the panel's count right
  // after it without waiting.
  void push(const QVector<Push_TickB>& batch) { comm().PushTick(batch.constData(), batch.size()); }
  static Push_TickB pushed(qint64 key, int index) {
    Push_TickB p{};
    p.stockKey = key;
    p.streamIndex = index;
    p.tick = streamTrade(index);
    return p;
  }
  // Every held trade sits at its own stream index.
  static bool inOrder(const CPTLV2Tick& panel) {
    // An empty panel passes too, so the tests check tickCount() as well.
    for (int i = 0; i < panel.ticks().size(); ++i)
      if (panel.ticks()[i].volume != i)
        return false;
    return true;
  }

  // Atomic because the server's handler reads these while the test writes them.
  std::atomic<int> length{0};
  std::atomic<int> brokenCount{0};
};

TEST_F(TradeStream, FullChunksAreChainedBackToBack) {
  ASSERT_EQ(comm().QuoteType(), 2);
  length = 120000;
  CPTLV2Tick& panel = stream();
  ASSERT_TRUE(panel.requestTimer()->isActive());
  // Without the polls only the chaining can ask for the later chunks.
  const_cast<QTimer*>(panel.requestTimer())->stop();
  ASSERT_TRUE(waitUntil([&] { return panel.tickCount() == 120000; }));
  // Gives a needless fourth request time to show up before they are counted.
  orvex::testing::settle(50);
  const QList<QuoteRequestFrame> asked = asks(1732);
  // Two full chunks of 50000 each lead to another request; the third holds 20000 and ends the
  // chain.
  ASSERT_EQ(asked.size(), 3);
  EXPECT_EQ(level2test::payloadI32(asked[0], 34), 0);
  EXPECT_EQ(level2test::payloadI32(asked[1], 34), 50000);
  EXPECT_EQ(level2test::payloadI32(asked[2], 34), 100000);
  EXPECT_TRUE(inOrder(panel));
  // After loading, the page stands at the newest trades.
  EXPECT_EQ(panel.firstVisible(), 120000 - panel.capacity());
}

TEST_F(TradeStream, OverlappingPollsAddOnlyWhatIsNew) {
  length = 1000;
  CPTLV2Tick& panel = stream();
  ASSERT_TRUE(waitUntil([&] { return panel.tickCount() == 1000; }));
  length = 1030;
  const int before = asks(1732).size();
  // No events run between the two calls, so both polls leave while 1000 trades are held, and their
  // answers carry the same 30 new ones. Appending both blindly would give 1060.
  panel.ReadData();
  panel.ReadData();
  ASSERT_TRUE(waitForAsks(1732, before + 2));
  orvex::testing::settle(100);
  EXPECT_EQ(panel.tickCount(), 1030);
  EXPECT_TRUE(inOrder(panel));
}

TEST_F(TradeStream, AnswersThatDoNotFitTheirBodyAreDropped) {
  length = 10;
  brokenCount = 11;  // 4 + 41 x 11 bytes promised, 4 + 41 x 10 sent
  CPTLV2Tick& panel = stream();
  ASSERT_TRUE(waitForAsks(1732, 1));
  orvex::testing::settle(100);
  // The whole answer is refused: not even the ten records that did arrive are kept.
  EXPECT_EQ(panel.tickCount(), 0);
  brokenCount = 0;
  ASSERT_TRUE(waitUntil([&] { return panel.tickCount() == 10; })) << "the next poll reads the stream whole";
}

TEST_F(TradeStream, PushedTradesGoByTheirOwnStreamIndex) {
  length = 1000;
  CPTLV2Tick& panel = stream();
  ASSERT_TRUE(waitUntil([&] { return panel.tickCount() == 1000; }));
  const qint64 own = panel.currentStock().nkey;
  const qint64 other = stock(1, "600036").nkey;

  // A batch that starts with another stock's trade at the same index.
  push({pushed(other, 1000), pushed(own, 1000), pushed(own, 1001)});
  // The foreign trade is skipped although its index would fit, and the two that follow it in the
  // batch are still taken.
  EXPECT_EQ(panel.tickCount(), 1002);
  // A lost packet: 1002 never comes, 1003 waits for the poll.
  push({pushed(own, 1003)});
  EXPECT_EQ(panel.tickCount(), 1002);
  // Two packets swapped: the later one is left to the poll.
  push({pushed(own, 1003)});
  push({pushed(own, 1002)});
  // Trade 1002 fits the end and is appended. The 1003 pushed before it was not kept aside, so the
  // count stops at 1003.
  EXPECT_EQ(panel.tickCount(), 1003);
  EXPECT_TRUE(inOrder(panel));

  // Up to here the polls could not help: the server's stream ended at 1000, before the panel's own
  // end. Now it covers 1003 to 1009.
  length = 1010;
  ASSERT_TRUE(waitUntil([&] { return panel.tickCount() == 1010; })) << "the poll closes the gap";
  EXPECT_TRUE(inOrder(panel));
}

TEST_F(TradeStream, TradesOfOneSecondShowTheirOrdinals) {
  CPTLV2Tick& panel = stream();
  auto show = [&](const QVector<TickDataB>& trades, int first) {
    // Empties the panel, so the batch can start at stream index 0 again.
    panel.onMarketInit();
    Push_TickB p{};
    QVector<Push_TickB> batch;
    for (int i = 0; i < trades.size(); ++i) {
      p.stockKey = panel.currentStock().nkey;
      p.streamIndex = i;
      p.tick = trades[i];
      batch << p;
    }
    push(batch);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // A fresh page stands at the end, 44 - 20 = 24 for the longer batch, and is moved up key by
    // key. The guard ends the loop if the wanted row is never reached.
    for (int guard = 0; panel.firstVisible() != first && guard < 200; ++guard)
      panel.keyPressEvent(&up);
    QStringList times;
    const QVector<level2test::Drawn> drawn = texts(*panels.back());
    for (const level2test::Drawn& d : drawn)
      if (d.at.x() < 80)
        times << d.text;
    return times;
  };
  using level2test::trade;
  EXPECT_EQ(show({trade(9, 30, 1, 0, 10, 1), trade(9, 30, 1, 10, 10, 1), trade(9, 30, 1, 20, 10, 1),
                  trade(9, 30, 2, 0, 10, 1)},
                 0),
            QStringList({"09:30:01", "2", "3", "09:30:02"}));

  // A page starting at the third of four trades of one second.
  QVector<TickDataB> many;
  // Four trades share 09:30:01, then forty have a second each, which is more than one page.
  for (int i = 0; i < 4; ++i)
    many << trade(9, 30, 1, i, 10, 1);
  for (int i = 0; i < 40; ++i)
    many << trade(9, 31, i, 0, 10, 1);
  const int capacity = panel.capacity();
  ASSERT_EQ(capacity, 20);
  const QStringList times = show(many, 2);
  EXPECT_EQ(panel.firstVisible(), 2);
  // The top row shows the full time although it is the third trade of its second. The next one is
  // "4", not "2": ordinals count from the second's first trade, even when that lies above the
  // page.
  EXPECT_EQ(times.mid(0, 3), QStringList({"09:30:01", "4", "09:31:00"}));
}

TEST_F(TradeStream, ArrowsMarksAndZeroPrices) {
  CPTLV2Tick& panel = stream(2, QSize(720, 400));
  Push_TickB p{};
  p.stockKey = panel.currentStock().nkey;
  // The last argument picks the letter: 0 gives B, 1 gives S and 2 gives P, while 3 adds to none
  // of these counts. The zero volume and the zero price sit in different trades, so each accounts
  // for one "--".
  const TickDataB trades[] = {level2test::trade(9, 30, 0, 0, 10.00, 100, 0), level2test::trade(9, 30, 1, 0, 10.00, 0, 1),
                              level2test::trade(9, 30, 2, 0, 10.05, 200, 2), level2test::trade(9, 30, 3, 0, 0, 300, 3),
                              level2test::trade(9, 30, 4, 0, 10.01, 1.25, 0)};
  for (int i = 0; i < 5; ++i) {
    p.streamIndex = i;
    p.tick = trades[i];
    push({p});
  }
  ASSERT_EQ(panel.tickCount(), 5);
  orvex::testing::RecordingDevice device(QSize(720, 400));
  {
    // The painter lives in its own scope, so painting has ended before the records are read.
    QPainter painter(&device);
    panel.paintEvent(painter);
  }
  QStringList drawn;
  for (const auto& r : device.recordsOf(orvex::testing::RecordingDevice::Kind::Text))
    drawn << r.text;
  EXPECT_EQ(drawn.first(), "浦发银行 600000 逐笔成交明细");
  EXPECT_EQ(drawn.count("--"), 2) << "a zero volume and a zero price";
  EXPECT_TRUE(drawn.contains("1.25")) << "general notation, no trailing zeros";
  EXPECT_EQ(drawn.count("B"), 2);
  EXPECT_EQ(drawn.count("S"), 1);
  EXPECT_EQ(drawn.count("P"), 1);
  // Up arrows at 10.05 and at 10.01 (after the zero price); none for the
  // first trade, the equal price or the zero price itself.
  EXPECT_EQ(device.recordsOf(orvex::testing::RecordingDevice::Kind::Image).size(), 2);
  screenshot(*panels.back(), "lv2_tick_large");
}

TEST_F(TradeStream, DoubleClickOpensTheViewOnLevelTwoOnly) {
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  // A message sent before the subscription is live would be lost, so the double click has to wait
  // for it.
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  CPTLV2Tick& panel = stream(0);
  panel.setScreenGroup("screen");
  QMouseEvent left(QEvent::MouseButtonDblClick, QPointF(5, 80), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(panel.mouseDoubleClickEvent(&left));
  ASSERT_TRUE(observer.waitForCount(1));
  // Unlike a message that names a stock, this one carries an empty attribute list.
  EXPECT_EQ(QJsonDocument::fromJson(observer.messages().first().msg).object(),
            QJsonObject({{"type", 2}, {"param1", 504}, {"attrs", QJsonArray()}}));
}

// The same panel on a connection whose QuoteType() is 1, where the stream is not available.
class TradeStreamLevelOne : public level2test::Level2Fixture {};

TEST_F(TradeStreamLevelOne, ShowsNoStreamAndSendsNothing) {
  ASSERT_EQ(comm().QuoteType(), 1);
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  Orvex::COrvexWidget& host = addPanel(6, 2, QSize(720, 400));
  CPTLV2Tick& panel = panelOf<CPTLV2Tick>(host);
  panel.setScreenGroup("screen");
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  EXPECT_EQ(textsOnly(texts(host)), QStringList{"无逐笔数据"}) << "no title and no headers";
  QMouseEvent left(QEvent::MouseButtonDblClick, QPointF(5, 80), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // The double click still counts as handled, although nothing is sent.
  EXPECT_TRUE(panel.mouseDoubleClickEvent(&left));
  // Leaves time for a stray message to arrive; without the wait an empty list would prove little.
  orvex::testing::settle(50);
  EXPECT_TRUE(observer.messages().isEmpty());
}
