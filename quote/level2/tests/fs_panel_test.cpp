// The per-minute table against the loopback market: today's minutes and a
// past day's, the last minute kept current from pushed snapshots (minutes
// without a snapshot filled in, no last price, volumes that went back),
// late answers for a stock the panel has left, the page in blocks, keys
// and clicks.
#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "quote/comm/dorv_communication.h"
#include "quote/facade/period.h"
#include "quote/level2/pt_fs_panel.h"
#include "quote/level2/tests/level2_fixture.h"
#include "quote/services/number_format.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::waitUntil;

// Checks the per-minute panel end to end: each test builds a panel in a host, gives it a stock,
// waits until rows arrive from the loopback server, then compares rows, selection, requests or
// drawn text with what the market holds. Answers arrive asynchronously, so nothing about the rows
// may be read before that wait. Pushed snapshots come from a mover that changes the market's price
// and volume at a chosen clock time. Where the expectation is that nothing changes, a test first
// waits for proof that the message arrived or lets a fixed time pass.
class MinuteTable : public level2test::Level2Fixture {
 protected:
  // The default height is 51 pixels of title and headers plus ten lines of 20. At the default
  // width of 1000 style 2 fits two blocks side by side, so a page is 20 rows. The cast behind
  // panelOf is unchecked, so kind 10 must stay the kind that creates a CPTFSPanel.
  CPTFSPanel& table(int style = 2, QSize size = QSize(1000, 51 + 20 * 10)) {
    return panelOf<CPTFSPanel>(addPanel(10, style, size));
  }
  COrvexWidget& hostOf(const CPTFSPanel& panel) const { return *static_cast<COrvexWidget*>(panel.host()); }
  const orvex::testing::MarketStock& marketStock(const char* code) const { return *market->find(1, code); }
  // Minutes count from midnight: 575 gives 09:35:20. A value of 1440 or more would make an invalid
  // time.
  static QTime clockAt(int minute, int second = 20) { return QTime(minute / 60, minute % 60, second); }
};

TEST_F(MinuteTable, TodaysMinutesLoadWithTheLatestInViewAndSelected) {
  CPTFSPanel& panel = table();
  ASSERT_EQ(panel.pageRows(), 20) << "two blocks of ten lines";
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  ASSERT_TRUE(waitUntil([&] { return panel.rowCount() > 0; }));
  const auto expected = market->dayMinutes(marketStock("600000"), market->tradingDate);
  ASSERT_EQ(panel.rowCount(), expected.size());
  EXPECT_EQ(int64_t(panel.minutes().last().minute), int64_t(expected.last().minute));
  // The market keeps prices in thousandths, the panel in whole units, so 10250 there is 10.25
  // here.
  EXPECT_DOUBLE_EQ(double(panel.minutes().first().price), double(expected.first().price) / 1000.0);
  // The page is scrolled to the end. The selection counts from the top of the page, not from the
  // first minute, so the latest row is 19 whatever the row count.
  EXPECT_EQ(panel.firstVisible(), panel.rowCount() - 20);
  EXPECT_EQ(panel.selectedRow(), 19);
  CurrStockDataEx cached{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(panel.currentStock().nkey, cached));
  EXPECT_EQ(panel.lastVolume(), cached.volume);
  ASSERT_EQ(asks(1369).size(), 1);
  // The payload starts with the eight-byte stock key, which puts the day count at offset 8.
  EXPECT_EQ(level2test::payloadI32(asks(1369).first(), 8), 1) << "one day";

  const QStringList drawn = textsOnly(texts(hostOf(panel)));
  ASSERT_FALSE(drawn.isEmpty());
  EXPECT_TRUE(drawn.first().startsWith(QStringLiteral("600000 浦发银行"))) << drawn.first().toStdString();
  EXPECT_TRUE(drawn.join(QString()).contains(QStringLiteral("PageUp:上翻 PageDown:下翻")));
  EXPECT_EQ(drawn.count(QStringLiteral("幅度(%)")), 2) << "one header row per block";
  EXPECT_TRUE(drawn.contains(GetCPTTimeStr(int64_t(panel.minutes().last().minute)))) << drawn.join("|").toStdString();
}

TEST_F(MinuteTable, PushedSnapshotsUpdateTheLastMinuteAndFillTheGaps) {
  const tagCodeWithMultiNames s = stock(1, "600000");
  orvex::testing::SnapshotMover mover(server, *market, marketStock("600000"));
  CPTFSPanel& panel = table();
  panel.setPanelAttributeValue(kAttributeStock, s);
  ASSERT_TRUE(waitUntil([&] { return panel.rowCount() > 0; }));
  // Pushed once the subscription's own answer is in, which would otherwise
  // overwrite the pushed snapshot with the market's older one.
  ASSERT_TRUE(waitForAsks(134, 1));
  // The wait above only shows that the server has seen the request; this leaves time for its
  // answer to reach the cache before anything is pushed.
  orvex::testing::settle(300);
  const int rows = panel.rowCount();
  const MinuteData before = panel.minutes().last();
  // The index of a minute counts from one: with 100 rows the last minute gives 100.
  // GetMinuteByMarket below counts from zero, so passing the old row count there names the first
  // minute after the old last row.
  ASSERT_EQ(comm().GetMinuteIdxByMarket(s, PERIOD_TIMESHARE, int64_t(before.minute)), rows);

  // The minute of the last row: updated in place.
  mover.move(10330, 300, clockAt(before.minute));
  // The mover takes thousandths and a change in volume: 10330 becomes 10.33, and 300 is added to
  // what the minute already had.
  ASSERT_TRUE(waitUntil([&] { return double(panel.minutes().last().price) == 10.33; }));
  EXPECT_EQ(panel.rowCount(), rows);
  EXPECT_EQ(int64_t(panel.minutes().last().volume), int64_t(before.volume) + 300);
  EXPECT_EQ(int64_t(panel.minutes().last().buyVol), 100 + 200 + 300 + 400 + 500) << "the ten bid volumes";

  // Two minutes on: one empty minute, then the snapshot's.
  mover.move(10340, 50, clockAt(before.minute + 2));
  ASSERT_TRUE(waitUntil([&] { return panel.rowCount() == rows + 2; }));
  // The old row count is the index of the first new row. The empty minute carries the price before
  // it, 10.33, with no volume, and the snapshot's minute gets only the growth of 50 since the
  // previous push.
  const MinuteData gap = panel.minutes()[rows], now = panel.minutes()[rows + 1];
  EXPECT_EQ(int64_t(gap.minute), comm().GetMinuteByMarket(s, PERIOD_MIN1, short(rows)));
  EXPECT_EQ(int64_t(now.minute), comm().GetMinuteByMarket(s, PERIOD_MIN1, short(rows + 1)));
  EXPECT_EQ(int64_t(gap.volume), 0);
  EXPECT_DOUBLE_EQ(double(gap.price), 10.33);
  EXPECT_EQ(int64_t(now.volume), 50);
  EXPECT_DOUBLE_EQ(double(now.price), 10.34);

  // No last price: the minute keeps the price of the one before.
  mover.move(0, 10, clockAt(before.minute + 2, 50));
  // The same minute grows from 50 to 60. Its price falls back to the 10.33 of the empty minute
  // before it, and does not stay at the 10.34 it had itself.
  ASSERT_TRUE(waitUntil([&] { return int64_t(panel.minutes().last().volume) == 60; }));
  EXPECT_DOUBLE_EQ(double(panel.minutes().last().price), 10.33);

  // A minute already passed, and a volume that went back: nothing added.
  mover.move(10350, 70, clockAt(before.minute));
  mover.move(10350, -500, clockAt(before.minute + 2, 55));
  ASSERT_TRUE(waitUntil([&] { return double(panel.minutes().last().price) == 10.35; }));
  EXPECT_EQ(panel.rowCount(), rows + 2);
  EXPECT_EQ(int64_t(panel.minutes().last().volume), 60);
  // The passed minute keeps the volume it had after the first push, so the 70 pushed with its
  // clock time went neither there nor to the last row.
  EXPECT_EQ(int64_t(panel.minutes()[rows - 1].volume), int64_t(before.volume) + 300);
  mover.move(10350, 20, clockAt(before.minute + 2, 58));
  // The total that went back becomes the new base, so the next 20 count in full: 60 + 20 = 80.
  // Measured against the earlier, higher total, this push would show no growth and the row would
  // stay at 60.
  ASSERT_TRUE(waitUntil([&] { return int64_t(panel.minutes().last().volume) == 80; })) << "growth from the lower volume";
}

TEST_F(MinuteTable, APastDayColoursAgainstItsOwnReferenceAndStaysPut) {
  const tagCodeWithMultiNames s = stock(1, "600000");
  orvex::testing::SnapshotMover mover(server, *market, marketStock("600000"));
  CPTFSPanel& panel = table();
  const QDate day = market->earlierDays(1).first();
  // The date is set before the stock, so the first request is already for the past day. With the
  // opposite order today's minutes would be asked for first and the check for no 1369 request
  // would fail.
  panel.OnSetDate(day.toString("yyyyMMdd").toInt());
  panel.setPanelAttributeValue(kAttributeStock, s);
  ASSERT_TRUE(waitUntil([&] { return panel.rowCount() > 0; }));
  EXPECT_EQ(panel.rowCount(), market->dayMinutes(marketStock("600000"), day).size());
  EXPECT_FLOAT_EQ(float(panel.referencePrice()), 10.25f);
  // A past day has no running volume to measure pushes against, and -1 marks that.
  EXPECT_EQ(panel.lastVolume(), -1);
  EXPECT_TRUE(asks(1369).isEmpty());
  const QVector<MinuteData> held = panel.minutes();
  mover.move(10330, 300, clockAt(held.last().minute + 5));
  // Waiting for the shared cache proves that the push arrived. Without it the unchanged table
  // could simply mean that nothing had been delivered yet.
  ASSERT_TRUE(waitUntil([&] {
    CurrStockDataEx cached{};
    return comm().GetCurrStockDataEx(s.nkey, cached) && cached.nowPrice == 10.33;
  }));
  orvex::testing::settle(50);
  EXPECT_EQ(panel.rowCount(), held.size());
  EXPECT_EQ(double(panel.minutes().last().price), double(held.last().price));
  EXPECT_TRUE(textsOnly(texts(hostOf(panel))).first().startsWith(QStringLiteral("600000 浦发银行")));
}

TEST_F(MinuteTable, AnAnswerForTheStockLeftBehindNeverFillsTheTable) {
  const qint64 left = stock(1, "600036").nkey;
  // Replaces the server's answer to 1369 so that only the first stock's minutes come 400 ms late,
  // after those of the second stock. The key is copied out of the first eight payload bytes to
  // tell the two requests apart.
  server.onRequest(1369, [m = market, left](const QuoteRequestFrame& r) {
    QuoteAnswerFrame a = orvex::testing::answerTo(r, m->minutesAnswer(r.payload));
    qint64 key = 0;
    std::memcpy(&key, r.payload.constData(), sizeof key);
    if (key == left)
      a.delayMs = 400;
    return QList<QuoteAnswerFrame>{a};
  });
  CPTFSPanel& panel = table();
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600036"));
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600519"));
  ASSERT_TRUE(waitUntil([&] { return panel.rowCount() > 0; }));
  // Prices tell the stocks apart: only the minutes of 600519 are above 1000.
  ASSERT_GT(double(panel.minutes().last().price), 1000) << "the minutes of 600519";
  ASSERT_TRUE(waitForAsks(1369, 2));
  // Longer than the 400 ms delay, so the late answer has had time to arrive before the table is
  // checked again.
  orvex::testing::settle(600);
  EXPECT_GT(double(panel.minutes().last().price), 1000) << "not replaced by those of 600036";
}

// Asking again (a refresh, a market start-up, the same date) keeps the
// one push subscription the panel holds; a past day holds none.
TEST_F(MinuteTable, ThePanelHoldsOnePushSubscriptionOfTodaysStock) {
  auto* link = dynamic_cast<CDorvCommunication*>(comm().GetDefaultCommunication(1).get());
  ASSERT_NE(link, nullptr);
  const qint64 first = stock(1, "600000").nkey, second = stock(1, "600036").nkey;
  CPTFSPanel& panel = table();
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  EXPECT_EQ(link->subscriberCount(first), 1);
  // Three ways of asking again for the same stock and day; date 0 means today. A subscription
  // added without leaving the old one would raise the count above one.
  panel.RequestData();
  panel.onMarketInit();
  panel.OnSetDate(0);
  EXPECT_EQ(link->subscriberCount(first), 1);
  EXPECT_EQ(panel.subscribedKey(), first);

  panel.OnSetDate(market->earlierDays(1).first().toString("yyyyMMdd").toInt());
  EXPECT_EQ(link->subscriberCount(first), 0) << "a past day follows no pushes";
  // Changing the stock while a past day is shown must not subscribe; the return to today below
  // does it, for the stock then current.
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600036"));
  EXPECT_EQ(link->subscriberCount(second), 0);
  panel.OnSetDate(0);
  EXPECT_EQ(link->subscriberCount(second), 1);
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  EXPECT_EQ(link->subscriberCount(second), 0);
  EXPECT_EQ(link->subscriberCount(first), 1);

  // Destroys the hosts and their panels, so the panel reference must not be used after this line.
  panels.clear();
  EXPECT_EQ(link->subscriberCount(first), 0) << "the closed panel leaves its subscription";
}

TEST_F(MinuteTable, KeysMoveOneRowAndThePageKeysAreAlwaysTaken) {
  CPTFSPanel& panel = table(1, QSize(300, 100));  // five rows
  COrvexWidget& host = hostOf(panel);
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  ASSERT_TRUE(waitUntil([&] { return panel.rowCount() > 0; }));
  ASSERT_EQ(panel.pageRows(), 5);
  ASSERT_EQ(panel.selectedRow(), 4);
  host.show();
  QApplication::setActiveWindow(&host);
  host.setFocus();
  ASSERT_TRUE(waitUntil([&] { return host.hasFocus(); }));

  // Nothing can move below the last row, so the key handler reports false, while preEvent still
  // claims the key.
  QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  EXPECT_FALSE(panel.keyPressEvent(&pageDown)) << "on the last row";
  EXPECT_TRUE(panel.preEvent(&pageDown)) << "still taken from the host";
  QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  EXPECT_TRUE(panel.keyPressEvent(&pageUp));
  EXPECT_EQ(panel.selectedRow(), 3) << "one row, not a page";
  // Three steps take the selection from 3 to 0, the top line. The next one cannot move it further
  // and scrolls the page by one row instead.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(panel.ProcessKeyDown(Qt::Key_Up));
  const int first = panel.firstVisible();
  EXPECT_TRUE(panel.ProcessKeyDown(Qt::Key_Up));
  EXPECT_EQ(panel.firstVisible(), first - 1) << "the top row scrolls";
  QKeyEvent other(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  EXPECT_FALSE(panel.keyPressEvent(&other));
  EXPECT_FALSE(panel.preEvent(&other));
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(panel.mouseDoubleClickEvent(&twice)) << "no double-click action";
}

TEST_F(MinuteTable, TheLargeLayoutPagesClicksAndDrawsInTheSameBlocks) {
  struct Case {
    int width;
    int blocks;
  };
  // The widths sit around the point where a second block fits: 985 still gives one, 990 gives two.
  // Each case adds a new panel, and the earlier ones live on until the test ends.
  for (const Case c : {Case{400, 1}, Case{985, 1}, Case{990, 2}, Case{1500, 3}}) {
    SCOPED_TRACE(c.width);
    CPTFSPanel& panel = table(2, QSize(c.width, 51 + 20 * 10));
    EXPECT_EQ(panel.pageRows(), 10 * c.blocks);
    panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
    ASSERT_TRUE(waitUntil([&] { return panel.rowCount() > 0; }));
    const QVector<level2test::Drawn> drawn = texts(hostOf(panel));
    int times = 0;
    double right = 0;
    // Each row draws one time such as 09:35, five characters with a colon in the middle, so
    // counting these texts counts the drawn rows.
    for (const auto& d : drawn)
      if (d.text.size() == 5 && d.text[2] == ':') {
        ++times;
        right = std::max(right, d.at.x());
      }
    EXPECT_EQ(times, 10 * c.blocks) << "every row of the page is drawn";
    EXPECT_LT(right, c.width);
    // Title and headers select nothing; line 3 of the last block is its row.
    EXPECT_TRUE(panel.LButtonDown(QPointF(5, 30)));
    // The click is taken although it hits no row, and it clears the selection made on loading.
    EXPECT_EQ(panel.selectedRow(), -1);
    EXPECT_TRUE(panel.LButtonDown(QPointF(c.width - 5, 51 + 20 * 3 + 5)));
    EXPECT_EQ(panel.selectedRow(), 10 * (c.blocks - 1) + 3);
  }
}

TEST_F(MinuteTable, AnIndexShowsItsAmount) {
  CPTFSPanel& panel = table();
  const tagCodeWithMultiNames s = stock(1, "000001");
  panel.setPanelAttributeValue(kAttributeStock, s);
  ASSERT_TRUE(waitUntil([&] { return panel.rowCount() > 0; }));
  CurrStockDataEx cached{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(s.nkey, cached));
  // For an index the panel keeps amounts in units of ten thousand, so the drawn cell below is
  // compared after multiplying by 10000 again.
  EXPECT_DOUBLE_EQ(panel.lastVolume(), cached.amount / 10000);
  const QStringList drawn = textsOnly(texts(hostOf(panel)));
  EXPECT_TRUE(drawn.contains(QStringLiteral("成交额")));
  EXPECT_FALSE(drawn.contains(QStringLiteral("成交量")));
  EXPECT_TRUE(drawn.contains(MakeJE3(double(int64_t(panel.minutes().last().volume)) * 10000)));
}

// Headers and cells fit their columns at the default fonts: no text over
// another, none cut, none past the panel; columns without room are left out.
TEST_F(MinuteTable, TheLargeLayoutsTextsFitTheirColumns) {
  struct Case {
    const char* code;
    qint16 setcode;
    int width;
    // False for a width that cannot hold every column; the title is then left out of the check
    // too.
    bool allHeaders;
  } cases[] = {{"600000", 1, 1000, true}, {"600000", 1, 600, true}, {"000001", 1, 990, true},
               {"000001", 1, 496, true}, {"600000", 1, 150, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.width);
    CPTFSPanel& panel = table(2, QSize(c.width, 51 + 20 * 10));
    panel.setPanelAttributeValue(kAttributeStock, stock(c.setcode, c.code));
    ASSERT_TRUE(waitUntil([&] { return panel.rowCount() > 0; }));
    auto records = paintRecords(hostOf(panel));
    // A panel narrower than its title: only the table is looked at.
    if (!c.allHeaders)
      records.erase(std::remove_if(records.begin(), records.end(), [](const auto& r) { return orvex::testing::inkBox(r).top() < 25; }),
                    records.end());
    // Looks for overlapping, cut or outside texts in the recorded paint, so the result depends on
    // the fonts in use.
    const QStringList faults = orvex::testing::textFaults(records, QRectF(0, 0, c.width, 51 + 20 * 10));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    QStringList drawn;
    for (const auto& r : records)
      drawn << r.text;
    EXPECT_EQ(drawn.contains(QStringLiteral("幅度(%)")), c.allHeaders);
    // The time column must remain even at 150 pixels, where the change column is dropped.
    EXPECT_TRUE(drawn.contains(QStringLiteral("时间")));
  }
}

TEST_F(MinuteTable, ScreenshotsOfBothLayoutsInBothSkins) {
  for (const QString& skin : {QStringLiteral("dark"), QStringLiteral("light")}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    for (const int style : {2, 1}) {
      CPTFSPanel& panel = style == 2 ? table(2, QSize(1000, 400)) : table(1, QSize(300, 400));
      panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
      ASSERT_TRUE(waitUntil([&] { return panel.rowCount() > 0; }));
      // Moves the selection off the last row, so that the picture shows it inside the page.
      panel.ProcessKeyDown(Qt::Key_Up);
      screenshot(hostOf(panel), QStringLiteral("per_minute_%1_%2").arg(style == 2 ? "large" : "compact", skin));
    }
  }
}
