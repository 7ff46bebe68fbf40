// The bid/ask board's frame against the loopback quote server: the level
// count, the levels a right click offers with the quick orders they send,
// queue choice and scrolling, visibility by quote level, the after-hours
// substitution, the detail view and the block and watch-list entries.
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>

#include "common/dialogs/image_button.h"
#include "quote/boards/tests/mm_fixture.h"
#include "quote/comm/comm_settings.h"
#include "quote/services/context/analy_time.h"
#include "quote/services/context/dialog_opener.h"
#include "quote/services/context/orvex_context.h"
#include "testing/block_dialog_standins.h"
#include "testing/bus_observer.h"
#include "testing/log_capture.h"
#include "testing/menu_responder.h"
#include "testing/wait.h"

using namespace Orvex;
using boardstest::fillBook;
using boardstest::MMProbe;
using orvex::testing::MenuResponder;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::RecordingDialog;
using orvex::testing::waitUntil;

namespace {

// The body is a 4-byte record count of 1 followed by the raw struct. Queue entry i holds 100 * (i
// + 1) shares, so after division into lots the drawn number names the entry: the 50th reads 50.
// Only the chosen side's volume is set (55 for side 0, 66 for side 1), and entries goes in as
// given, so a test can announce more than the board reads.
QByteArray afterHoursBody(qint64 key, quint32 side, double price, double l2Volume, int entries) {
  KCBDataEx r{};
  r.nkey = key;
  r.side = side;
  r.price = price;
  r.l2Volume = l2Volume;
  r.orderCount = 7;
  r.queueCount = entries;
  for (int i = 0; i < 100; ++i)
    r.queue[i] = 100.0 * (i + 1);
  r.bidVolume = side == 0 ? 55 : 0;
  r.askVolume = side == 1 ? 66 : 0;
  const qint32 count = 1;
  return QByteArray(reinterpret_cast<const char*>(&count), 4) + QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
}

}  // namespace

// Calls the board's handlers directly with hand-made events, so their return values can be
// checked.
class MMFrame : public boardstest::MMFixture {
 protected:
  void rightClick(MMProbe& b, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, b.host()->mapToGlobal(at.toPoint()), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    EXPECT_FALSE(b.mousePressEvent(&press));
  }
  void leftClick(MMProbe& b, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, b.host()->mapToGlobal(at.toPoint()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(b.mousePressEvent(&press));
  }
  // The wheel by `notches` (positive: up); whether the board took it.
  bool wheel(MMProbe& b, int notches, bool& accepted) {
    // One notch is an angle delta of 120, which the scroll test sees as 8 rows.
    QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt creates the event accepted; clearing that first makes a true afterwards the handler's own
    // doing. The return value is separate: it tells whether a row moved.
    e.setAccepted(false);
    const bool changed = b.wheelEvent(&e);
    accepted = e.isAccepted();
    return changed;
  }
  // The first message on `group`/`topic` that `act` makes the board send.
  QJsonObject sent(const QByteArray& group, const QByteArray& topic, const std::function<void()>& act,
                   int waitMs = 3000) {
    orvex::testing::BusObserver observer(context->RouterName());
    EXPECT_TRUE(observer.endpoint().subscribe(group, topic));
    // act may run only once the subscription is live, or its message could pass unseen.
    EXPECT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), group, topic));
    act();
    // A timeout gives an empty object, which tests with a short waitMs use to show that nothing
    // was sent.
    if (!observer.waitForCount(1, waitMs))
      return {};
    return QJsonDocument::fromJson(observer.messages().first().msg).object();
  }
};

TEST_F(MMFrame, TheLevelCountKeepsToTheStyleAndTheMarket) {
  struct Case {
    int style;
    bool futures;
    int value;
    int levels;
  };
  // Values below 1 become 1 and values above the style's limit become the limit: 12 gives 5 in
  // styles 0 and 5 but 10 in style 7. With the futures flag, styles 0 and 5 end at 1 for 3 and 12
  // alike, while style 7 still gives 10.
  const Case cases[] = {{0, false, 0, 1},  {0, false, -3, 1}, {0, false, 3, 3},   {0, false, 12, 5},
                        {5, false, 12, 5}, {7, false, 12, 10}, {7, false, -3, 1}, {0, true, 3, 1},
                        {5, true, 12, 1},  {7, true, 12, 10}};
  for (const Case& c : cases) {
    MMProbe& b = mm(addMM(c.style));
    EXPECT_EQ(b.levelCount(), c.style == 7 ? 10 : 5) << "made by create";
    b.isFutures_ = c.futures;
    b.setPanelAttributeValue(4033, c.value);
    EXPECT_EQ(b.levelCount(), c.levels) << c.style << " " << c.futures << " " << c.value;
    b.setPanelAttributeValue(4034, 2);  // another id: nothing
    EXPECT_EQ(b.levelCount(), c.levels);
  }
}

TEST_F(MMFrame, ARightClickOffersTheLevelUnderThePointer) {
  struct Case {
    const char* what;
    int style;
    int infoStyle;
    bool futures;
    QSize size;
    QPointF at;
    bool found;
    bool ask;
    int index;
  };
  // Asks run from the farthest level down to level 1, then bids from level 1 on. In the small
  // layout y = 30 is row (30 - 20) / 20 = 0, ask index 4, and y = 130 is row 5, bid index 0. In
  // two columns a row is 140 / 7 = 20, so y = 50 is row 2, index 1. For futures a row is (115 - 5)
  // / 11 = 10, and y = 112 lies past the eleventh row's end at 110.
  const Case cases[] = {
      // Small layout, n = 5, rows of 20 below a 20-pixel header.
      {"small header", 0, 0, false, {300, 220}, {150, 10}, false, false, 0},
      {"small ask 5", 0, 0, false, {300, 220}, {150, 30}, true, true, 4},
      {"small ask 1", 0, 0, false, {300, 220}, {150, 110}, true, true, 0},
      {"small bid 1", 0, 0, false, {300, 220}, {150, 130}, true, false, 0},
      {"small bid 5", 0, 0, false, {300, 220}, {150, 210}, true, false, 4},
      {"QVR ask 1", 0, 1, false, {300, 220}, {150, 110}, true, true, 0},
      // YRK has no header: its rows count from the top.
      {"YRK ask 5", 0, 3, false, {300, 220}, {150, 10}, true, true, 4},
      {"YRK bid 1", 0, 3, false, {300, 220}, {150, 105}, true, false, 0},
      {"YRK empty foot", 0, 3, false, {300, 220}, {150, 215}, false, false, 0},
      // Two columns: rows of H / 7, asks left, bids right.
      {"two-column ask 1", 5, 0, false, {300, 140}, {50, 30}, true, true, 0},
      {"two-column bid 2", 5, 0, false, {300, 140}, {250, 50}, true, false, 1},
      {"two-column footer", 5, 0, false, {300, 140}, {50, 130}, false, false, 0},
      // Level-2 layout on a Level-1 connection: nothing.
      {"big on Level-1", 7, 0, false, {300, 600}, {150, 50}, false, false, 0},
      // Futures: rows of (H - 5) / 11.
      {"futures ask 5", 0, 0, true, {300, 115}, {150, 15}, true, true, 4},
      {"futures bid 1", 0, 0, true, {300, 115}, {150, 65}, true, false, 0},
      {"futures spare foot", 0, 0, true, {300, 115}, {150, 112}, false, false, 0},
  };
  for (const Case& c : cases) {
    useStockInfoStyle(c.infoStyle);
    MMProbe& b = showMM(c.style, "600000", c.size);
    b.isFutures_ = c.futures;
    CPTMMPanel::Level level;
    ASSERT_EQ(b.levelAt(c.at, level), c.found) << c.what;
    if (!c.found)
      continue;
    EXPECT_EQ(level.ask, c.ask) << c.what;
    EXPECT_EQ(level.index, c.index) << c.what;
  }
  // An index offers no level.
  useStockInfoStyle(0);
  MMProbe& index = showMM(0, "000001");
  // The point tested next is ask 5 for a stock in this layout, so the miss comes from the index
  // flag.
  index.isIndex_ = true;
  CPTMMPanel::Level level;
  EXPECT_FALSE(index.levelAt(QPointF(150, 30), level));
}

TEST_F(MMFrame, QuickOrdersSendTheClickedLevelToTheTradeSide) {
  MMProbe& b = showMM(0, "600000");
  b.setObjectName("mm");
  fillBook(b.snapshot_);
  // The first two entries are the quick orders; full.mid(2) is the menu without them.
  const QStringList full = {"闪电买入", "闪电卖出", "所属板块", "加入到板块", "从板块中删除", "加入到自选股"};
  struct Case {
    double y;
    const char* entry;
    const char* price;
    const char* volume;
    int bs;
  };
  // A bid row offers the buy and an ask row the sell. y = 130 is bid 1, 9.99 with 210, sent with
  // bs 1; y = 30 is ask 5, 10.05 with 500, sent with bs 0. Price and volume travel as strings.
  for (const Case& c : {Case{130, "闪电买入", "9.99", "210", 1}, Case{30, "闪电卖出", "10.05", "500", 0}}) {
    MenuResponder menus;
    menus.choose({c.entry});
    const QJsonObject m = sent("Global", "Trade", [&] { rightClick(b, QPointF(150, c.y)); });
    ASSERT_EQ(menus.seen().size(), 1);
    EXPECT_EQ(menus.seen()[0].texts(), full);
    EXPECT_EQ(m.value("cmd").toString(), "Entrust");
    EXPECT_EQ(m.value("price").toString(), c.price);
    EXPECT_EQ(m.value("vol").toString(), c.volume);
    EXPECT_EQ(m.value("bs").toInt(), c.bs);
    EXPECT_EQ(m.value("flag").toInt(), 0);
    EXPECT_EQ(m.value("fill").toBool(), true);
    EXPECT_EQ(m.value("code").toString(), "600000");
    EXPECT_EQ(m.value("sender").toString(), "mm");
  }
  // A level without a price offers no quick order; neither does the header.
  b.snapshot_.buyPriceArray[0] = 0;
  // 130 is bid 1 again, now priced 0, and 10 lies in the header; the other four entries stay.
  for (double y : {130.0, 10.0}) {
    MenuResponder menus;
    menus.close();
    rightClick(b, QPointF(150, y));
    ASSERT_EQ(menus.seen().size(), 1);
    EXPECT_EQ(menus.seen()[0].texts(), full.mid(2)) << y;
  }
  // A stock in the watch list offers its removal.
  comm().AddZXG(&b.currentStock(), 1, -1);
  MenuResponder menus;
  menus.choose({"从自选股中删除"});
  rightClick(b, QPointF(150, 10));
  EXPECT_FALSE(comm().IsInZXG(b.currentStock().nkey, -1));
  // The menu shows the adding or the removing entry by present membership, so the removal just
  // made brings this one back.
  menus.choose({"加入到自选股"});
  rightClick(b, QPointF(150, 10));
  EXPECT_TRUE(comm().IsInZXG(b.currentStock().nkey, -1));
}

TEST_F(MMFrame, AWheelWithoutAQueueClickIsPassedOn) {
  MMProbe& b = showMM(7, "600000", QSize(300, 900));
  // Enough entries to scroll, so the refusal comes from the missing queue choice and not from a
  // short queue.
  b.snapshot_.buyQueueCount = 40;
  bool accepted = true;
  EXPECT_FALSE(wheel(b, -1, accepted));
  EXPECT_FALSE(accepted);
  // A click above the queues chooses none.
  leftClick(b, QPointF(100, 100));
  EXPECT_EQ(b.focusIn(), 0);
  EXPECT_FALSE(wheel(b, -1, accepted));
  EXPECT_FALSE(accepted);
}

TEST_F(MMFrame, QueuesScrollNoFurtherThanTheirEntries) {
  // n = 10: the queues start below 485; H = 885 puts the middle at 685.
  MMProbe& b = showMM(7, "600000", QSize(300, 885));
  // 600 lies between the queues' start and the middle and picks 1; 800 lies below the middle and
  // picks 2, the bid queue, whose row the wheel then moves.
  leftClick(b, QPointF(100, 600));
  EXPECT_EQ(b.focusIn(), 1);
  leftClick(b, QPointF(100, 800));
  ASSERT_EQ(b.focusIn(), 2);
  struct Case {
    int entries;
    int lastRow;
  };
  // The expected last row equals entries / 4 - 2 in whole numbers, with entries held to 0..50 and
  // the result not below 0. 11 gives 2 - 2 = 0, 12 gives 1, 20 gives 3 and 50 gives 12 - 2 = 10;
  // 60 counts as 50, and -4 as an empty queue.
  for (const Case c : {Case{11, 0}, Case{12, 1}, Case{20, 3}, Case{50, 10}, Case{60, 10}, Case{-4, 0}}) {
    b.snapshot_.buyQueueCount = c.entries;
    b.m_nBuyQueueRow = 0;
    bool accepted = false;
    // A hundred notches overshoot each limit here. The result tells whether the row moved, while
    // the event counts as taken even with nothing to scroll, because a queue has been chosen.
    EXPECT_EQ(wheel(b, -100, accepted), c.lastRow > 0) << c.entries;
    EXPECT_TRUE(accepted);
    EXPECT_EQ(b.buyQueueRow(), c.lastRow) << c.entries;
    EXPECT_EQ(b.sellQueueRow(), 0);
    // Back up by one notch (8 steps of 15 degrees), then to the top.
    wheel(b, 1, accepted);
    // One notch back takes row 10 to 2; row 3 would pass the top and stops at 0.
    EXPECT_EQ(b.buyQueueRow(), std::max(0, c.lastRow - 8)) << c.entries;
    wheel(b, 100, accepted);
    EXPECT_EQ(b.buyQueueRow(), 0);
  }
}

class MMLevel2 : public MMFrame {
 protected:
  // The test framework runs the constructor before SetUp, which reads level2 to choose the
  // connection.
  MMLevel2() { level2 = true; }
};

// Level-2 at 15:10, inside the STAR market's after-hours window.
class MMAfterHours : public MMFrame {
 protected:
  MMAfterHours() {
    level2 = true;
    clock = QTime(15, 10, 0);
  }
};

class MMAfterHoursLevel1 : public MMFrame {
 protected:
  MMAfterHoursLevel1() { clock = QTime(15, 20, 0); }
};

TEST_F(MMFrame, AutoHideShowsTheLevel2StyleOnlyOnLevel1Reversed) {
  struct Case {
    int style;
    const char* code;
    bool shown;
  };
  // Level-1 here: style 7 hides, others show; an index hides.
  for (const Case c : {Case{7, "600000", false}, Case{0, "600000", true}, Case{5, "600000", true},
                       Case{0, "000001", false}}) {
    COrvexWidget& host = addMM(c.style);
    // A new widget starts hidden, so it is shown first; a hidden host afterwards is then the
    // board's doing.
    host.show();
    MMProbe& b = mm(host);
    b.setPanelAttributeValue(3010, true);
    b.setPanelAttributeValue(kAttributeStock, stock(1, c.code));
    EXPECT_EQ(host.isVisible(), c.shown) << c.style << c.code;
    EXPECT_EQ(b.detailButton(), nullptr) << "no detail button on Level-1";
  }
}

TEST_F(MMLevel2, AutoHideShowsTheLevel2StyleAndItsDetailButtonForShenzhenAShares) {
  struct Case {
    int style;
    qint16 setcode;
    const char* code;
    bool shown;
    bool button;
  };
  // Level-2 turns the choice round: style 7 shows and styles 0 and 5 hide. The code alone does not
  // settle the kind of instrument: 000001 is a share with setcode 0 but an index with setcode 1,
  // which hides even style 7.
  for (const Case c : {Case{7, 1, "600000", true, false}, Case{7, 0, "000001", true, true},
                       Case{7, 0, "300750", true, true}, Case{0, 0, "000001", false, false},
                       Case{5, 1, "600000", false, false}, Case{7, 1, "000001", false, false}}) {
    COrvexWidget& host = addMM(c.style);
    host.show();
    MMProbe& b = mm(host);
    b.setPanelAttributeValue(3010, true);
    b.setPanelAttributeValue(kAttributeStock, stock(c.setcode, c.code));
    EXPECT_EQ(host.isVisible(), c.shown) << c.style << c.code;
    if (c.style == 7) {
      ASSERT_NE(b.detailButton(), nullptr);
      // isVisibleTo asks about the button's own state below the host. For the index the host
      // itself is hidden, and isVisible would be false there whatever the button's state.
      EXPECT_EQ(b.detailButton()->isVisibleTo(&host), c.button) << c.code;
      // The button starts 20 pixels from the right edge: 300 - 20 = 280.
      EXPECT_EQ(b.detailButton()->geometry(), QRect(280, 2, 16, 16));
    } else {
      EXPECT_EQ(b.detailButton() == nullptr || b.detailButton()->isHidden(), true);
    }
  }
}

TEST_F(MMLevel2, TheDetailButtonAsksForTheDetailedOrderView) {
  COrvexWidget& host = addMM(7);
  host.show();
  host.setScreenGroup("screen-1");
  MMProbe& b = mm(host);
  b.setPanelAttributeValue(kAttributeStock, stock(0, "000001"));
  ASSERT_NE(b.detailButton(), nullptr);
  const QJsonObject m = sent("screen-1", "SwitchView", [&] { b.detailButton()->click(); });
  // QJsonObject keeps its keys sorted, so the compact text can be compared whatever order the
  // sender filled them in.
  EXPECT_EQ(QJsonDocument(m).toJson(QJsonDocument::Compact),
            QByteArray(R"({"attrs":[{"key":6001,"value":{"code":"000001","setcode":0}}],"type":29})"));
  EXPECT_TRUE(b.detailButton()->isVisible());
  screenshot(host, QStringLiteral("mm_level2_detail_button_dark"));
}

TEST_F(MMAfterHours, ThePaintShowsTheAfterHoursRecordOfTheStockOnly) {
  const qint64 star = orvex::testing::QuoteMarket::stockKey(1, "688001");
  // Whichever stock is asked for, the answer carries the record of 688001. The second half of the
  // test relies on that to offer a board the wrong stock's record.
  server.onRequest(10032, [star](const QuoteRequestFrame& r) {
    return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, afterHoursBody(star, 0, 50.5, 12300, 60))};
  });
  ASSERT_TRUE(isKcbAfterTradeTime(*context));
  // Tall enough for 14 queue rows: room for more than the queue's 50 entries.
  COrvexWidget& host = addMM(7, QSize(300, 1100));
  MMProbe& b = mm(host);
  detachPushes(b);
  b.setPanelAttributeValue(kAttributeStock, stock(1, "688001"));
  EXPECT_TRUE(b.afterHoursTimer()->isActive());
  EXPECT_EQ(b.afterHoursTimer()->interval(), 1000);
  ASSERT_TRUE(waitUntil([&] { return b.afterHoursRecord().nkey == star; }));
  fillBook(b.snapshot_);
  // A copy of the book before the paint, which shows the record's values in its place; the byte
  // comparison below checks that the snapshot ends up as it was.
  const CurrStockDataEx real = b.snapshot_;

  // What the layout saw, recorded by the paint.
  record(host);
  const boardstest::Drawn* price = text("50.50");
  ASSERT_NE(price, nullptr);
  EXPECT_NE(text("123"), nullptr) << "12300 shares are 123 lots";
  EXPECT_EQ(text("10.01"), nullptr) << "the real book is not shown";
  EXPECT_NE(text("总笔 7"), nullptr);
  EXPECT_NE(text("50"), nullptr) << "the last of the 50 queue entries, in lots";
  EXPECT_EQ(text("51"), nullptr) << "entries past the queue's 50 are not read";
  EXPECT_EQ(std::memcmp(&b.snapshot(), &real, sizeof real), 0) << "the real snapshot is back";

  // Another STAR-market stock: the record of the first never shows.
  b.setPanelAttributeValue(kAttributeStock, stock(1, "688002"));
  fillBook(b.snapshot_);
  record(host);
  EXPECT_EQ(text("50.50"), nullptr);
  EXPECT_NE(text("10.01"), nullptr);
  // Its answers carry the first stock's record: not taken.
  orvex::testing::settle(1500);
  // The wait is longer than the timer's 1000 ms, so a poll has had time to be answered. The
  // earlier record is kept under its own key, and the paint must pass it over because that key is
  // not the shown stock's.
  EXPECT_EQ(b.afterHoursRecord().nkey, star);
  record(host);
  EXPECT_EQ(text("50.50"), nullptr);
}

// Damaged after-hours answers are asked again; once the tries are spent
// no record stands in for the book and the board says so, until a poll
// loads again.
TEST_F(MMAfterHours, DamagedAnswersEndInTheFailedStateAndTheNextPollLoadsAgain) {
  CommSettings& settings = commSettings();
  // Few tries with short pauses, so the failed state is reached quickly.
  settings.panelRetries = 2;
  settings.panelRetryPause = std::chrono::milliseconds(20);
  settings.panelAnswerWait = std::chrono::milliseconds(400);
  const qint64 star = orvex::testing::QuoteMarket::stockKey(1, "688001");
  // The handler holds its own share of the flag, so the flag lives as long as the handler, and
  // being atomic it can be flipped while the server answers.
  auto broken = std::make_shared<std::atomic<bool>>(false);
  server.onRequest(10032, [star, broken](const QuoteRequestFrame& r) {
    QByteArray body = afterHoursBody(star, 0, 50.5, 12300, 60);
    if (*broken)
      body.chop(100);  // the count no longer fits
    return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
  });
  COrvexWidget& host = addMM(7, QSize(300, 1100));
  MMProbe& b = mm(host);
  detachPushes(b);
  b.setPanelAttributeValue(kAttributeStock, stock(1, "688001"));
  // With the timer running, its own polls would add to the request count checked below.
  const_cast<QTimer*>(b.afterHoursTimer())->stop();  // polls by hand
  ASSERT_TRUE(waitUntil([&] { return b.afterHoursLoad().isLoaded(); }));
  ASSERT_EQ(b.afterHoursRecord().nkey, star);
  fillBook(b.snapshot_);

  const auto asks = [&] {
    int n = 0;
    for (const QuoteRequestFrame& f : server.requests())
      n += f.type == 10032;
    return n;
  };
  *broken = true;
  const int before = asks();
  b.OnTimerRequest();
  ASSERT_TRUE(waitUntil([&] { return b.afterHoursLoad().isFailed(); }));
  // The poll itself plus two retries: 3 requests more than before.
  EXPECT_EQ(asks(), before + 1 + settings.panelRetries) << "bounded tries";
  // The key of the failed load is 0, which matches no shown stock, so the paint falls back to the
  // real book.
  EXPECT_EQ(b.afterHoursRecord().nkey, 0) << "no earlier record stands in";
  record(host);
  EXPECT_NE(text(CPanelLoad::failedText()), nullptr);
  EXPECT_EQ(text("50.50"), nullptr);
  EXPECT_NE(text("10.01"), nullptr) << "the real book";
  screenshot(host, QStringLiteral("mm_after_hours_failed"));

  *broken = false;
  // A failed load is not final: the next poll starts over with a full set of tries.
  b.OnTimerRequest();
  ASSERT_TRUE(waitUntil([&] { return b.afterHoursLoad().isLoaded(); }));
  record(host);
  EXPECT_EQ(text(CPanelLoad::failedText()), nullptr);
  EXPECT_NE(text("50.50"), nullptr);
}

TEST_F(MMAfterHoursLevel1, TheAfterHoursRecordFillsOneSideUndivided) {
  const qint64 star = orvex::testing::QuoteMarket::stockKey(1, "688001");
  // Side 1 with an l2Volume of 900 and an askVolume of 66. Drawing 66 shows that a Level-1 board
  // takes the plain side volume and does not divide it; the bid side stays empty, so 9.99 must be
  // gone as well.
  server.onRequest(10032, [star](const QuoteRequestFrame& r) {
    return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, afterHoursBody(star, 1, 48.25, 900, 3))};
  });
  ASSERT_TRUE(isKcbAfterTradeTime(*context));
  COrvexWidget& host = addMM(0);
  MMProbe& b = mm(host);
  detachPushes(b);
  b.setPanelAttributeValue(kAttributeStock, stock(1, "688001"));
  ASSERT_TRUE(waitUntil([&] { return b.afterHoursRecord().nkey == star; }));
  b.hasStkInfo_ = true;
  fillBook(b.snapshot_);
  record(host);
  // The Level-1 ask volume 66 as it is, at ask level 1 (100..120).
  const boardstest::Drawn* price = text("48.25");
  ASSERT_NE(price, nullptr);
  EXPECT_GT(price->at.y(), 100);
  EXPECT_LT(price->at.y(), 120);
  EXPECT_NE(text("66"), nullptr);
  EXPECT_EQ(text("9.99"), nullptr);
}

TEST_F(MMFrame, TheSameStockAgainChangesNothing) {
  MMProbe& b = showMM(7, "600000", QSize(300, 885));
  // A row other than 0 serves as a marker: taking the stock as new would reset it, as the change
  // to 600036 does below.
  b.m_nBuyQueueRow = 3;
  orvex::testing::settle(150);  // the first subscription's frames
  const int from = server.requests().size();
  b.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  orvex::testing::settle(150);
  EXPECT_EQ(server.requests().size(), from);
  EXPECT_EQ(b.buyQueueRow(), 3);
  b.setPanelAttributeValue(kAttributeStock, stock(1, "600036"));
  EXPECT_EQ(b.buyQueueRow(), 0);
  EXPECT_FALSE(b.afterHoursTimer()->isActive()) << "not a STAR-market stock";
}

// Keeps the context's dialog list for the scope, without `className`.
class DialogListWithout {
 public:
  // The list is copied before the entry is erased, because the reference leads to the global list
  // itself. The destructor puts the copy back, so later tests find the class again.
  explicit DialogListWithout(const QByteArray& className) : saved_(COrvexGlobal::layoutDialogClasses()) {
    auto& list = COrvexGlobal::layoutDialogClasses();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const QMetaObject* m) { return className == m->className(); }),
               list.end());
  }
  ~DialogListWithout() { COrvexGlobal::layoutDialogClasses() = saved_; }

 private:
  QVector<const QMetaObject*> saved_;
};

TEST_F(MMFrame, TheBlockEntriesOpenTheBlockDialogsByClassName) {
  orvex::testing::registerBlockDialogStandIns();
  RecordingDialog::reset();
  COrvexWidget& host = addMM(0);
  host.setScreenGroup("screen-2");
  MMProbe& b = mm(host);
  b.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));

  RecordingDialog::preset("Orvex::CInBlockDlg", QDialog::Accepted, {{"selectedBlock", 205}});
  MenuResponder menus;
  menus.choose({"所属板块"});
  const QJsonObject view = sent("screen-2", "SwitchView", [&] { rightClick(b, QPointF(150, 10)); });
  EXPECT_EQ(QJsonDocument(view).toJson(QJsonDocument::Compact),
            QByteArray(R"({"param1":205,"param2":14,"param3":1,"type":1})"));
  ASSERT_EQ(RecordingDialog::openings().size(), 1);
  EXPECT_EQ(RecordingDialog::openings()[0].inputs.value("stock").value<tagCodeWithMultiNames>().nkey,
            b.currentStock().nkey);

  // Cancelled, or nothing chosen: no view.
  for (const QVariantMap& results : {QVariantMap{}, QVariantMap{{"selectedBlock", -1}}}) {
    // Empty results stand for a cancelled dialog; the other round accepts it with block -1.
    // Neither may send, so the wait runs its full length and is kept to 300 ms.
    RecordingDialog::preset("Orvex::CInBlockDlg", results.isEmpty() ? QDialog::Rejected : QDialog::Accepted,
                            results);
    menus.choose({"所属板块"});
    EXPECT_TRUE(sent("screen-2", "SwitchView", [&] { rightClick(b, QPointF(150, 10)); }, 300).isEmpty());
  }

  RecordingDialog::preset("Orvex::CGetBlockDlg", QDialog::Accepted);
  menus.choose({"加入到板块"});
  rightClick(b, QPointF(150, 10));
  RecordingDialog::preset("Orvex::CBlockGPDel", QDialog::Accepted);
  menus.choose({"从板块中删除"});
  rightClick(b, QPointF(150, 10));
  // One accepted block choice, two without a view, then the adding and the removing dialog, which
  // makes the last two indexes 3 and 4.
  ASSERT_EQ(RecordingDialog::openings().size(), 5);
  EXPECT_EQ(RecordingDialog::openings()[3].className, "Orvex::CGetBlockDlg");
  // The adding dialog takes a list under "stocks", here of one; the other two take a single
  // "stock".
  EXPECT_EQ(RecordingDialog::openings()[3].inputs.value("stocks").value<QVector<tagCodeWithMultiNames>>().size(), 1);
  EXPECT_EQ(RecordingDialog::openings()[4].className, "Orvex::CBlockGPDel");
  EXPECT_EQ(RecordingDialog::openings()[4].inputs.value("stock").value<tagCodeWithMultiNames>().nkey,
            b.currentStock().nkey);
  // Cleared so that the empty list at the end speaks for the last click alone.
  RecordingDialog::reset();

  // Without the class: one warning, nothing opened, nothing sent.
  DialogListWithout without("Orvex::CInBlockDlg");
  orvex::testing::LogCapture log;
  menus.choose({"所属板块"});
  EXPECT_TRUE(sent("screen-2", "SwitchView", [&] { rightClick(b, QPointF(150, 10)); }, 300).isEmpty());
  EXPECT_EQ(log.count("Orvex::CInBlockDlg"), 1);
  EXPECT_TRUE(RecordingDialog::openings().isEmpty());
}
