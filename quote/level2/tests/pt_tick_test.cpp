// The trade list against the loopback quote server: pages of 40 merged in
// front of the held ticks, the after-hours trades of STAR-market stocks,
// live ticks from snapshots, paging and view switching, and the layouts.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>

#include "quote/comm/quote_request.h"
#include "quote/level2/pt_lv2_tick.h"
#include "quote/level2/pt_tick.h"
#include "quote/level2/tests/level2_fixture.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"

using namespace Orvex;
using level2test::WireTick;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::waitUntil;

namespace {

// `n` trades one second apart from minute `minute`, 10.00 up by a cent each.
QVector<WireTick> run(int minute, int n, int firstSecond = 0) {
  // Fields go minute, milliseconds within the minute, price in cents, volume, flag. Seconds past
  // 59 carry into the minute: run(600, 2, 59) gives 600 at 59000 ms, then 601 at 0 ms. run(600,
  // 40) ends at 39000 ms with price 1039, volume 139 and flag 1.
  QVector<WireTick> out;
  for (int i = 0; i < n; ++i) {
    const int s = firstSecond + i;
    out.append({minute + s / 60, (s % 60) * 1000, 1000 + i, 100 + i, i % 2});
  }
  return out;
}

}  // namespace

// Fixture whose 4069 answers are played from a queue, in the order the requests arrive. A test
// queues a body before the step that sends the request; a request that finds the queue empty gets
// no answer frame.
class TickList : public level2test::Level2Fixture {
 protected:
  void SetUp() override {
    Level2Fixture::SetUp();
    // 4069 answers come from a script, one body per request.
    server.onRequest(4069, [this](const QuoteRequestFrame& r) {
      // The same lock is taken in queue(), so a test can add bodies while the server handles
      // requests.
      std::lock_guard<std::mutex> lock(scriptLock);
      if (script.empty())
        return QList<QuoteAnswerFrame>{};
      // Copied before the pop, because front() is a reference to the element that pop_front()
      // destroys.
      QByteArray body = script.front();
      script.pop_front();
      return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
    });
  }
  void queue(const QByteArray& body) {
    std::lock_guard<std::mutex> lock(scriptLock);
    script.push_back(body);
  }
  // A large list of 600000 with its first page answered.
  // The large form loads at once; the compact one on the stock's first
  // pushed snapshot.
  CPTTick& loaded(const QVector<WireTick>& first, int style = 2, QSize size = QSize(300, 400)) {
    // Queued before the stock is set, since setting it on the large form already sends the
    // request.
    queue(level2test::tickAnswer(first));
    Orvex::COrvexWidget& host = addPanel(5, style, size);
    CPTTick& list = panelOf<CPTTick>(host);
    list.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
    if (style != 2) {
      // EXPECT rather than ASSERT throughout this helper: gtest's fatal assertions return without
      // a value, which a function returning a reference can't do.
      EXPECT_FALSE(list.requestPending());
      CurrStockDataEx s{};
      EXPECT_TRUE(comm().GetCurrStockDataEx(list.currentStock().nkey, s));
      // A snapshot reaches the panel as the raw bytes of one CurrStockDataEx. This is the compact
      // form's first, so it sets off the page request that the body queued above answers.
      list.quoteChanged(QByteArray(reinterpret_cast<const char*>(&s), sizeof s));
    }
    // Both conditions are needed: no request pending may also hold before one is sent, and the
    // count shows that the answer has been merged.
    EXPECT_TRUE(waitUntil([&] { return !list.requestPending() && list.tickCount() == first.size(); }));
    return list;
  }

  std::mutex scriptLock;
  std::deque<QByteArray> script;
};

TEST_F(TickList, PagesMergeInFrontAndTrimTheOverlap) {
  CPTTick& list = loaded(run(600, 40));
  ASSERT_EQ(list.tickCount(), 40);
  EXPECT_FALSE(list.allLoaded()) << "a full page of 40 may have older ticks behind it";
  EXPECT_EQ(list.ticks().first().minute, 600);
  EXPECT_DOUBLE_EQ(list.ticks().first().nowPrice, 10000);  // 10.00 in thousandths
  // The view starts at the newest ticks, so the first visible index is what is left over after one
  // screenful, or 0 when all 40 fit.
  EXPECT_EQ(list.firstVisible(), std::max(0, 40 - list.capacity()));

  // 37 older trades, then one of another kind at exactly the first held
  // tick's time and two after it: the last three are dropped.
  QVector<WireTick> older = run(590, 37);
  // Price 2000 and volumes 7 to 9 differ from the held first tick (price 1000, volume 100), so the
  // checks below can tell which copy survived the merge.
  older.append({600, 0, 2000, 7, 1});
  older.append({600, 500, 2000, 8, 1});
  older.append({600, 1000, 2000, 9, 1});
  queue(level2test::tickAnswer(older));
  list.OnPageUp();
  ASSERT_TRUE(waitUntil([&] { return !list.requestPending(); }));
  // 37 older trades kept plus the 40 held. The answer itself carried 40 trades, a full page, so
  // the list isn't taken as completely loaded although three of them were dropped.
  EXPECT_EQ(list.tickCount(), 77);
  EXPECT_FALSE(list.allLoaded());
  EXPECT_EQ(list.ticks()[36].minute, 590);
  EXPECT_EQ(list.ticks()[37].minute, 600);
  EXPECT_DOUBLE_EQ(list.ticks()[37].nowVol, 100) << "the held first tick stays, the copy is dropped";
  const QList<QuoteRequestFrame> pages = asks(4069);
  ASSERT_EQ(pages.size(), 2);
  // The 16-bit field at offset 34 is the start position counted back from the newest tick, and the
  // one at 36 is the number of ticks asked for.
  EXPECT_EQ(level2test::payloadI16(pages[0], 34), 0);
  EXPECT_EQ(level2test::payloadI16(pages[1], 34), 40) << "the second page starts after the 40 held";
  EXPECT_EQ(level2test::payloadI16(pages[1], 36), 40);

  // Paging stays on the held ticks until it reaches the oldest; there the
  // next, empty answer ends the paging back.
  queue(level2test::tickAnswer({}));
  list.OnPageUp();
  // The merge moved the tick that was at index 0 to index 37, so one page up from there lands a
  // screenful before 37, still within the held ticks.
  EXPECT_EQ(list.firstVisible(), 37 - list.capacity());
  EXPECT_FALSE(list.requestPending());
  list.OnPageUp();
  EXPECT_EQ(list.firstVisible(), 0);
  ASSERT_TRUE(waitUntil([&] { return list.allLoaded(); }));
  EXPECT_EQ(list.tickCount(), 77);
  list.OnPageUp();
  // A request that must not be sent can't be waited for, so a stray one gets 50 ms to show up. The
  // three expected are the first page, the overlapping page and the empty one.
  orvex::testing::settle(50);
  EXPECT_EQ(asks(4069).size(), 3) << "no request once every tick is loaded";
}

TEST_F(TickList, AnswersForAnotherStockAreDropped) {
  CPTTick& list = loaded(run(600, 10));
  // Built by hand and wired to the list's own slot, this stands for an answer still under way when
  // the panel has turned to a different stock.
  CQuoteRequest* late = comm().GetTickData(stock(0, "000001"), 0, 40);
  ASSERT_NE(late, nullptr);
  queue(level2test::tickAnswer(run(500, 5)));
  // Connected before sending, or a quick answer could be missed.
  QObject::connect(late, &CQuoteRequest::response, &list, &CPTTick::response);
  std::atomic<bool> done{false};
  // A lambda connected without a receiver object runs directly in the emitting thread, hence the
  // atomic flag. A delivery queued to the list may come later than the flag, which the settle
  // below allows for.
  QObject::connect(late, &CQuoteRequest::response, [&done] { done = true; });
  ASSERT_TRUE(comm().SendRequest(late));
  ASSERT_TRUE(waitUntil([&] { return done.load(); }));
  orvex::testing::settle(20);
  EXPECT_EQ(list.tickCount(), 10);
  // Trades from minute 500 would have gone in front, so an unchanged first tick shows that none
  // were merged.
  EXPECT_EQ(list.ticks().first().minute, 600);
}

TEST_F(TickList, AfterHoursTradesReplaceTheEarlierOnes) {
  std::atomic<int> round{0};
  // Each 10032 request moves the round on, whoever sends it: the first gets four records, later
  // ones get the single record with sequence number 4.
  server.onRequest(10032, [&round](const QuoteRequestFrame& r) {
    auto record = [](qint32 seq, double afterVolume, double tickVolume, qint64 hhmmssmmm, double price = 24.3) {
      KCBDataEx k{};
      k.nkey = orvex::testing::QuoteMarket::stockKey(1, "688001");
      // The time is yyyymmdd followed by hhmmssmmm in one number: 151003250 is 15:10:03.250. The
      // LL suffix keeps the multiplication in 64 bits, as the product is about 2 x 10^16.
      k.time = 20261216LL * 1000000000 + hhmmssmmm;
      k.tickCount = seq;
      k.price = price;
      k.volume = afterVolume;
      k.curVolume = tickVolume;
      return k;
    };
    QVector<KCBDataEx> records;
    if (round++ == 0)
      records = {record(1, 100, 100, 151003250), record(1, 200, 100, 151004000), record(2, 0, 50, 151005000),
                 record(3, 300, 100, 151006000, 1.001)};
    else
      records = {record(4, 400, 70, 152000000)};
    return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, level2test::countedBody(records, records.size()))};
  });
  queue(level2test::tickAnswer(run(890, 5)));
  Orvex::COrvexWidget& host = addPanel(5, 2);
  CPTTick& list = panelOf<CPTTick>(host);
  list.setPanelAttributeValue(kAttributeStock, stock(1, "688001"));
  ASSERT_TRUE(waitUntil([&] { return list.tickCount() == 5; }));
  EXPECT_TRUE(list.afterHoursTimer()->isActive()) << "STAR-market stocks poll their after-hours trades";

  // Sends an after-hours request straight away instead of waiting for the timer. A failing ASSERT
  // in here leaves only the lambda, and the test goes on after the call.
  auto ask = [&](const tagCodeWithMultiNames& s) {
    CQuoteRequest* request = comm().GetKcbDataEx(s);
    ASSERT_NE(request, nullptr);
    std::atomic<bool> done{false};
    QObject::connect(request, &CQuoteRequest::response, &list, &CPTTick::response);
    QObject::connect(request, &CQuoteRequest::response, [&done] { done = true; });
    ASSERT_TRUE(comm().SendRequest(request));
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    orvex::testing::settle(10);
  };
  ask(stock(1, "688001"));
  // Five ordinary ticks plus two of the four records: the second repeats sequence number 1 and the
  // third has an after-hours volume of 0.
  ASSERT_EQ(list.tickCount(), 7) << "a repeated sequence number and a zero after-hours volume are skipped";
  const TickData_new& first = list.ticks()[5];
  // 15:10 is 15 x 60 + 10 = 910, and 3.250 s is 3250 ms within that minute. Milliseconds run up to
  // 59999, too much for a signed 16-bit value, so milSec is read as unsigned.
  EXPECT_EQ(first.minute, 910);
  EXPECT_EQ(uint16_t(first.milSec), 3250);
  EXPECT_EQ(first.inOutFlag, 3);
  EXPECT_DOUBLE_EQ(first.nowPrice, 24300);
  EXPECT_DOUBLE_EQ(first.nowVol, 100);
  EXPECT_EQ(list.ticks()[6].minute, 910);
  // Index 6 is the record with sequence number 3. Its price check below has to be exact:
  // EXPECT_DOUBLE_EQ accepts values within 4 units in the last place and would let
  // 1000.9999999999999 pass as 1001.
  EXPECT_EQ(uint16_t(list.ticks()[6].milSec), 6000);
  // Whole thousandths: 1.001 x 1000 is 1000.9999999999999 as a double.
  EXPECT_EQ(list.ticks()[6].nowPrice, 1001.0);

  ask(stock(1, "688001"));
  ASSERT_EQ(list.tickCount(), 6) << "a new answer replaces every earlier after-hours trade";
  EXPECT_EQ(list.ticks()[5].minute, 920);
  // The tick's volume is the record's curVolume of 70, not its running volume of 400.
  EXPECT_DOUBLE_EQ(list.ticks()[5].nowVol, 70);

  // A late answer asked for another stock adds nothing to this one's list.
  ask(stock(1, "600000"));
  EXPECT_EQ(list.tickCount(), 6);
}

TEST_F(TickList, LiveTicksComeFromSnapshotsThatMoveOn) {
  CPTTick& list = loaded(run(600, 3));
  CurrStockDataEx s{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(stock(1, "600000").nkey, s));
  // A non-zero opening price marks continuous trading; the auction case further down sets it to 0.
  s.openPrice = 10;
  s.nowPrice = 10.05;
  // A live tick's volume is the growth of the snapshot's total over baseTotal(), here 500, and the
  // base then moves up by the same amount.
  s.volume = list.baseTotal() + 500;
  s.inOutFlag = 1;
  // The snapshot is captured by reference, so fields changed between pushes stay changed for the
  // later ones; only time and trade count are set per push.
  auto push = [&](qint64 hhmmssmmm, int tickCount) {
    s.quoteTime = 20261216LL * 1000000000 + hhmmssmmm;
    s.tickCount = tickCount;
    list.quoteChanged(QByteArray(reinterpret_cast<const char*>(&s), sizeof s));
  };
  const double base = list.baseTotal();
  const int counted = list.lastTickCount();

  push(100002000, counted + 1);  // 10:00:02, the newest tick's own time
  ASSERT_EQ(list.tickCount(), 4) << "a snapshot at the newest tick's time is appended";
  EXPECT_EQ(list.ticks().last().minute, 600);
  EXPECT_EQ(uint16_t(list.ticks().last().milSec), 2000);
  EXPECT_DOUBLE_EQ(list.ticks().last().nowPrice, 10050);
  EXPECT_DOUBLE_EQ(list.ticks().last().nowVol, 500);
  EXPECT_EQ(list.ticks().last().inOutFlag, 1);
  EXPECT_DOUBLE_EQ(list.baseTotal(), base + 500);

  // The trade count has grown here, so the earlier time alone keeps the tick out.
  push(100001000, counted + 2);
  EXPECT_EQ(list.tickCount(), 4) << "an earlier snapshot builds no tick";
  // The time moves on but the count repeats that of the push before, so this time the count is
  // what is tested.
  push(100003000, counted + 2);
  EXPECT_EQ(list.tickCount(), 4) << "a trade count that did not grow builds no tick";

  // The call auction: no direction, the first bid's volume, the total kept.
  s.openPrice = 0;
  // The total volume is left as it was, so 4321 can only come from the first bid. The base must
  // not move by it, as the last check shows.
  s.buyVolumeArray[0] = 4321;
  push(100004000, counted + 3);
  ASSERT_EQ(list.tickCount(), 5);
  EXPECT_EQ(list.ticks().last().inOutFlag, 2);
  EXPECT_DOUBLE_EQ(list.ticks().last().nowVol, 4321);
  EXPECT_DOUBLE_EQ(list.baseTotal(), base + 500);
}

TEST_F(TickList, IndexTicksCarryTheAmountWithoutDirection) {
  queue(level2test::tickAnswer(run(600, 2)));
  Orvex::COrvexWidget& host = addPanel(5, 2);
  CPTTick& list = panelOf<CPTTick>(host);
  // In market 1 code 000001 is an index, while in market 0 it is a stock, so the first argument
  // matters.
  list.setPanelAttributeValue(kAttributeStock, stock(1, "000001"));
  ASSERT_TRUE(waitUntil([&] { return list.tickCount() == 2; }));
  CurrStockDataEx s{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(stock(1, "000001").nkey, s));
  const double base = list.baseTotal();
  // For an index the running total is the traded amount instead of the volume, and a live tick
  // carries the growth of that amount.
  EXPECT_DOUBLE_EQ(base, s.amount);
  s.amount += 1.5e6;
  s.quoteTime = 20261216103000000LL;
  s.tickCount = list.lastTickCount() + 1;
  list.quoteChanged(QByteArray(reinterpret_cast<const char*>(&s), sizeof s));
  ASSERT_EQ(list.tickCount(), 3);
  EXPECT_EQ(list.ticks().last().inOutFlag, 2);
  EXPECT_DOUBLE_EQ(list.ticks().last().nowVol, 1.5e6);
}

TEST_F(TickList, KeysPagesAndClicksMoveTheSelection) {
  CPTTick& list = loaded(run(600, 40), 0);
  ASSERT_EQ(list.capacity(), 20);  // 400 px of 20 px rows
  EXPECT_EQ(list.cursorRow(), -1);
  // 40 ticks less 20 rows: the newest tick sits on the last row.
  EXPECT_EQ(list.firstVisible(), 20);

  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  EXPECT_TRUE(list.keyPressEvent(&up));
  // cursorRow() counts from the top of the screen, so the tick's index in the list is the sum of
  // both. 39 is the newest of 40.
  EXPECT_EQ(list.firstVisible() + list.cursorRow(), 39) << "Up first selects the newest tick";
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  EXPECT_FALSE(list.keyPressEvent(&left));

  // A click on the third row selects it.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 45), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // y = 45 with 20 px rows gives row 45 / 20 = 2, counted from zero.
  EXPECT_TRUE(list.mousePressEvent(&press));
  EXPECT_EQ(list.cursorRow(), 2);

  // Up on the first position at the oldest loaded tick asks for older ones
  // once and keeps the same ticks on screen when they come.
  list.OnPageUp();
  EXPECT_EQ(list.firstVisible(), 0);
  QKeyEvent up2(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  // Two presses take the selection from row 2 to row 0. The older page is queued only afterwards,
  // because the third press is the one that asks for it.
  list.keyPressEvent(&up2);
  list.keyPressEvent(&up2);
  EXPECT_EQ(list.cursorRow(), 0);
  queue(level2test::tickAnswer(run(590, 5)));
  list.keyPressEvent(&up2);
  ASSERT_TRUE(waitUntil([&] { return list.tickCount() == 45; }));
  // Five ticks came in front, so the one that was at index 0 is now at 5 and the view moves with
  // it. Five is less than a page of 40, so the list also counts as fully loaded.
  EXPECT_EQ(list.firstVisible(), 5) << "the selected tick stays in view";
  EXPECT_TRUE(list.allLoaded());
  // Pages from index 5 to 0, clamped at the oldest tick, with the selection still on row 0.
  list.OnPageUp();
  list.keyPressEvent(&up2);
  EXPECT_EQ(list.cursorRow(), -1) << "at the very first tick with every tick loaded Up clears the selection";

  // A resize that cuts the page below the selection keeps the tick on the last row.
  list.keyPressEvent(&up2);
  const int selected = list.firstVisible() + list.cursorRow();
  ASSERT_EQ(selected, 44);
  QResizeEvent smaller(QSize(300, 100), QSize(300, 400));
  list.resizeEvent(&smaller);
  // 100 px hold 5 rows, so row 19 no longer exists. The selection goes to row 4 and the view to
  // index 40, and 40 + 4 is still tick 44.
  EXPECT_EQ(list.cursorRow(), 4);
  EXPECT_EQ(list.firstVisible() + list.cursorRow(), selected);
}

TEST_F(TickList, DoubleClickAsksForTheViewOfItsForm) {
  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  // The clicks wait until the subscription is live, or the message could go out before anyone
  // listens.
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  for (int style : {2, 0}) {
    Orvex::COrvexWidget& host = addPanel(5, style);
    CPTTick& list = panelOf<CPTTick>(host);
    list.setScreenGroup("screen");
    QMouseEvent right(QEvent::MouseButtonDblClick, QPointF(5, 80), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // The right button's double click is reported as handled although it sends nothing. It comes
    // first, so a message from it would show up in the count below.
    EXPECT_TRUE(list.mouseDoubleClickEvent(&right));
    QMouseEvent left(QEvent::MouseButtonDblClick, QPointF(5, 80), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(list.mouseDoubleClickEvent(&left));
    ASSERT_TRUE(observer.waitForCount(1));
    const QJsonObject sent = QJsonDocument::fromJson(observer.messages().first().msg).object();
    EXPECT_EQ(sent, QJsonObject({{"type", 2}, {"param1", style == 2 ? 501 : 502}, {"attrs", QJsonArray()}}));
    orvex::testing::settle(20);
    EXPECT_EQ(observer.messages().size(), 1) << "another button sends nothing";
    // Cleared so that the wait for one message in the next round doesn't count this one.
    observer.clear();
  }
}

TEST_F(TickList, LayoutsShowZeroVolumesAndGroupMinutes) {
  // A zero-volume trade at 10:00:01, one with flag 3, as after-hours trades have, at 10:00:02, and
  // one in the next minute. Two ticks share minute 600, which the grouping check needs.
  QVector<WireTick> ticks = {{600, 1000, 1000, 0, 0}, {600, 2000, 1001, 300, 3}, {601, 0, 1002, 200, 1}};
  CPTTick& list = loaded(ticks, 0);
  Orvex::COrvexWidget& host = *panels.back();
  struct Case {
    int style;
    QString zero;
    bool markP;
  } cases[] = {{0, "0", true}, {1, "0", true}, {2, "--", true}, {3, "--", false}};
  for (const Case& c : cases) {
    useStockInfoStyle(c.style);
    // The layout is worked out again after the style change and before the texts are read.
    list.CalcIt();
    const QStringList drawn = textsOnly(texts(host));
    SCOPED_TRACE(c.style);
    // contains() on a string list compares whole entries, so "0" isn't found inside "300", nor
    // "10:00" inside "10:00:01".
    EXPECT_TRUE(drawn.contains(c.zero)) << drawn.join('|').toStdString();
    EXPECT_EQ(drawn.contains("P"), c.markP);
    EXPECT_TRUE(drawn.contains("300"));
    if (c.style == 1) {
      EXPECT_TRUE(drawn.contains("10:00:01"));
    }
    if (c.style == 3) {
      // Minutes shown once, seconds below them, under the strip.
      EXPECT_EQ(drawn.mid(0, 1), QStringList{"分时成交"});
      EXPECT_TRUE(drawn.contains("10:00"));
      EXPECT_TRUE(drawn.contains(":02"));
      EXPECT_TRUE(drawn.contains("10:01"));
      EXPECT_EQ(drawn.count("10:00"), 1);
    }
  }
  // Taken after the loop, so it shows the last case, style 3.
  screenshot(host, "tick_list_yrk");
}

TEST_F(TickList, LargeFormShowsTitleAndHeadersEvenWithoutTicks) {
  queue(level2test::tickAnswer({}));
  Orvex::COrvexWidget& host = addPanel(5, 2, QSize(720, 400));
  CPTTick& list = panelOf<CPTTick>(host);
  list.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  ASSERT_TRUE(waitUntil([&] { return !list.requestPending(); }));
  EXPECT_EQ(list.columnCount(), 3);
  // 338 px are left for rows of 30 px, which makes 11 whole rows.
  EXPECT_EQ(list.rowsPerColumn(), (400 - 62) / 30);
  const QStringList drawn = textsOnly(texts(host));
  EXPECT_EQ(drawn.first(), "浦发银行 600000 每笔成交明细");
  EXPECT_EQ(drawn.count("时间"), 3);
  EXPECT_EQ(drawn.count("成交量"), 3);
}

TEST_F(TickList, ScreenshotsOfBothForms) {
  for (const QString& skin : {QStringLiteral("dark"), QStringLiteral("light")}) {
    // The skin is changed before the panels of this round are created.
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    CPTTick& large = loaded(run(600, 40), 2, QSize(720, 400));
    // Up selects the newest tick so that the picture shows a selection. The temporary event lives
    // until the end of the full expression, which covers the call.
    large.keyPressEvent(std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier).get());
    // panels.back() is the large panel only until the next loaded() adds the compact one.
    screenshot(*panels.back(), "tick_list_large_" + skin);
    loaded(run(600, 40), 0, QSize(300, 400));
    screenshot(*panels.back(), "tick_list_compact_" + skin);
    EXPECT_EQ(large.cursorRow() + large.firstVisible(), 39);
  }
}

// The panels read the loopback market's own pages, written from the
// protocol's layout apart from the client.
class TickListOnTheMarket : public level2test::Level2Fixture {};

TEST_F(TickListOnTheMarket, TodayAndAPastDayMatchTheMarketsTrades) {
  const orvex::testing::MarketStock* s = market->find(1, "600000");
  ASSERT_NE(s, nullptr);
  const QVector<orvex::testing::QuoteMarket::Trade> today = market->dayTrades(*s, market->tradingDate);
  // With more than 40 trades the first page is full, and the index today.size() - 40 + i below
  // can't go negative.
  ASSERT_GT(today.size(), 40);
  Orvex::COrvexWidget& host = addPanel(5, 2, QSize(720, 400));
  CPTTick& list = panelOf<CPTTick>(host);
  list.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  ASSERT_TRUE(waitUntil([&] { return list.tickCount() == 40; }));
  for (int i = 0; i < 40; ++i) {
    const auto& want = today[today.size() - 40 + i];
    const TickData_new& got = list.ticks()[i];
    ASSERT_EQ(got.minute, want.minute) << i;
    EXPECT_EQ(uint16_t(got.milSec), want.second * 1000);
    // The page carries prices in whole cents, so the market's thousandths are cut by integer
    // division: 10057 becomes 10050.
    EXPECT_DOUBLE_EQ(got.nowPrice, double(want.price / 10 * 10));
    EXPECT_DOUBLE_EQ(got.nowVol, double(want.volume));
    EXPECT_EQ(got.inOutFlag, want.flag);
  }

  const QDate past = market->earlierDays(1).first();
  // The date is passed as one yyyymmdd number, 15 December 2026 being 20261215, and has to be set
  // before RequestData() asks for that day.
  list.OnSetDate(past.year() * 10000 + past.month() * 100 + past.day());
  list.RequestData();
  // Today's list already has 40 ticks, so the count alone would be met at once; the pending
  // request has to finish too.
  ASSERT_TRUE(waitUntil([&] { return list.tickCount() == 40 && !list.requestPending(); }));
  const auto whole = market->dayTrades(*s, past);
  EXPECT_EQ(list.ticks().last().minute, whole.last().minute);
  // A past day is fetched with request 4070, not with the 4069 used for today.
  EXPECT_EQ(asks(4070).size(), 1);
  const QStringList drawn = textsOnly(texts(host));
  EXPECT_TRUE(drawn.contains(QString::number(whole.last().volume)));
}

class TradeStreamOnTheMarket : public level2test::Level2StreamFixture {};

TEST_F(TradeStreamOnTheMarket, StreamsMatchTheMarketsTrades) {
  const orvex::testing::MarketStock* s = market->find(0, "000001");
  ASSERT_NE(s, nullptr);
  const auto trades = market->dayTrades(*s, market->tradingDate);
  Orvex::COrvexWidget& host = addPanel(6, 0);
  CPTLV2Tick& stream = panelOf<CPTLV2Tick>(host);
  stream.setPanelAttributeValue(kAttributeStock, stock(0, "000001"));
  // The stream holds the whole day's trades, not a page of 40. Its prices are in currency units,
  // so the market's thousandths are divided by 1000 below.
  ASSERT_TRUE(waitUntil([&] { return stream.tickCount() == trades.size(); }));
  EXPECT_DOUBLE_EQ(stream.ticks().last().price, trades.last().price / 1000.0);
  EXPECT_DOUBLE_EQ(stream.ticks().last().volume, double(trades.last().volume));
  orvex::testing::settle(600);
  EXPECT_EQ(stream.tickCount(), trades.size()) << "polls add nothing to a whole stream";
}

TEST_F(TickList, StockChangesFollowTheLinkGroupsRule) {
  CPTTick& list = loaded(run(600, 3));
  Orvex::COrvexWidget& host = *panels.back();
  // The senders the panel follows on its inner group; a message from "board" counts there, one
  // from "chart" doesn't.
  host.setProperty("__event__", QStringList{"board"});
  host.setMessageGroup("view");
  host.setInnerGroup("in");
  host.setOuterGroup("out");
  orvex::testing::BusObserver sender(context->RouterName());
  const QByteArray to000002 =
      R"({"cmd":"StockChanged","stock":{"setcode":0,"code":"000002"},"sender":"chart"})";
  // Wait until the panel hears the bus at all: an outer message is always followed.
  ASSERT_TRUE(waitUntil([&] {
    // Sent again in each round, because a message sent before the panel listens is lost. Repeating
    // it is harmless, as it names the same stock.
    sender.endpoint().sendMessage("view", "out", R"({"cmd":"StockChanged","stock":{"setcode":1,"code":"600036"},"sender":"x"})");
    orvex::testing::settle(20);
    return QByteArray(list.currentStock().code) == "600036";
  }));
  sender.endpoint().sendMessage("view", "in", to000002);
  sender.endpoint().sendMessage("view", "in", "not json");
  // Neither message may have an effect, so there is nothing to wait for; the pause gives them time
  // to arrive before the stock is checked.
  orvex::testing::settle(100);
  EXPECT_EQ(QByteArray(list.currentStock().code), "600036") << "an unlisted sender on the inner group is ignored";
  // replace() works on this copy and leaves the original message as it was. Only the sender's name
  // differs, so the sender alone decides whether the change is followed.
  QByteArray listed = to000002;
  listed.replace("\"chart\"", "\"board\"");
  sender.endpoint().sendMessage("view", "in", listed);
  EXPECT_TRUE(waitUntil([&] { return QByteArray(list.currentStock().code) == "000002"; }));
}
