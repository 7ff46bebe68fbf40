// The Level-2 ladder on a Level-2 connection: its mode by stock, rows by
// height, scrolling limits, clicks that trade or open the order queue,
// the right-button menu, answers it must refuse, what it paints and when
// it shows.
#include <QCoreApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

#include "common/dialogs/image_button.h"
#include "quote/comm/quote_request.h"
#include "quote/level2/panel_support.h"
#include "quote/level2/pt_lv2_mm_panel.h"
#include "quote/level2/tests/depth_fixture.h"
#include "quote/level2/wt_queue_dlg.h"
#include "testing/dialog_responder.h"
#include "testing/menu_responder.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

using namespace Orvex;
using level2test::pk;
using orvex::testing::RecordingDevice;
using orvex::testing::waitUntil;

namespace {

// Brings snapshot_ into public reach, so a test can set volumes, limits and the now price directly
// and then paint.
class LadderProbe : public CPTLV2MMPanel {
 public:
  using CPTLV2MMPanel::CPTLV2MMPanel;
  using CPTLV2MMPanel::snapshot_;
};

// n levels a tick apart from `best`, each `step` more volume than the last.
QVector<PKData> levels(int n, double best, double tick, int orders = 2) {
  // Volume grows with i so that each level can be told apart. levels(3, 9.99, -0.01) gives 9.99
  // with 100, 9.98 with 200 and 9.97 with 300. Bids take a negative tick and asks a positive one,
  // because both lists run from the best price outwards.
  QVector<PKData> out;
  for (int i = 0; i < n; ++i)
    out << pk(best + tick * i, 100.0 * (i + 1), orders);
  return out;
}

}  // namespace

// Builds ladders as panel kind 4 and translates between level indexes and pixels. Index 0 is the
// best bid and higher indexes go down the bids; -1 is the best ask and lower indexes go up the
// asks.
class Ladder : public level2test::DepthFixture {
 protected:
  // Note the argument order: height comes before width. The stock is set here already, so in
  // full-depth mode the first request may leave before the caller gets the panel back; a test that
  // counts requests must take its count before this call.
  LadderProbe& ladder(const char* code, qint16 setcode, int height = 400, int width = 300) {
    Orvex::COrvexWidget& host = addPanel(4, 0, QSize(width, height));
    auto& panel = panelOf<LadderProbe>(host);
    panel.setPanelAttributeValue(kAttributeStock, stock(setcode, code));
    resize(panel, QSize(width, height));
    return panel;
  }
  static void resize(CPTLV2MMPanel& panel, QSize size) {
    // The old size has to be read before the host changes. The event is then handed to the panel
    // directly, because Qt holds back resize events for a hidden widget and the layout must be
    // current when this returns.
    const QSize old = panel.host()->size();
    panel.host()->resize(size);
    QResizeEvent event(size, old);
    panel.resizeEvent(&event);
  }
  // A point in the middle of the row of level `index` at x.
  static QPointF rowPoint(const CPTLV2MMPanel& p, int index, double x) {
    // Inverse of the panel's hit test. Half a page of rows lies above the first bid, and scrolling
    // shifts the rows by scrollPos. With 10 rows of 26.3 px and no scrolling, index -1 is slot 4,
    // so y is 85 + 4.5 * 26.3 = 203.35.
    const int slot = index + p.rowsPerPage() / 2 - p.scrollPos();
    return QPointF(x, 85 + (slot + 0.5) * p.rowHeight());
  }
  // Waits until the ladder holds `bids` bids (a book answer arrived).
  static bool holds(const CPTLV2MMPanel& p, int bids, int asks) {
    // Compares both sizes exactly, so a book of another size does not end the wait. The result
    // must be asserted by the caller, since a timeout only returns false.
    return waitUntil([&] { return p.bids().size() == bids && p.asks().size() == asks; });
  }
  // A snapshot of the panel's stock with the ten levels given (volume 0
  // for levels left out).
  static CurrStockDataEx snapshotOf(const CPTLV2MMPanel& p, QVector<PKData> bids, QVector<PKData> asks) {
    // Zero initialisation is what leaves the omitted levels at volume 0. The key is copied from
    // the panel because a snapshot with another key is not read.
    CurrStockDataEx s{};
    s.nkey = p.currentStock().nkey;
    s.preClosePrice = 10;
    s.nowPrice = 10;
    // The arrays hold ten levels a side, so neither list may be longer than ten.
    for (int j = 0; j < bids.size(); ++j) {
      s.buyPriceArray[j] = bids[j].price;
      s.buyVolumeArray[j] = bids[j].volume;
    }
    for (int j = 0; j < asks.size(); ++j) {
      s.sellPriceArray[j] = asks[j].price;
      s.sellVolumeArray[j] = asks[j].volume;
    }
    return s;
  }
  static QByteArray bytesOf(const CurrStockDataEx& s) {
    // QByteArray copies the bytes, so the result outlives the structure. The panel gets the
    // structure's memory layout as it stands, not a serialised form.
    return QByteArray(reinterpret_cast<const char*>(&s), int(sizeof s));
  }

  // ladder() asks for kind 4 and takes the result as a LadderProbe, so this member must stay in
  // place for as long as the fixture adds ladders.
  panelstest::PanelKindScope<LadderProbe> ladderKind{4};
};

// Three shares must run on the polled book, while the fund 159915 keeps the ten-level ladder, with
// no timer running and its detail button hidden.
TEST_F(Ladder, AShareStocksRunTheFullDepthBook) {
  struct Case {
    qint16 setcode;
    const char* code;
    bool full;
  } cases[] = {{0, "000001", true}, {0, "300059", true}, {1, "600000", true}, {0, "159915", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Counted before the ladder exists, because setting the stock sends a request at once.
    // Requests of earlier cases stay in the list, so index `from` is the first one of this case.
    const int from = asks(1730).size();
    CPTLV2MMPanel& p = ladder(c.code, c.setcode);
    EXPECT_EQ(p.fullDepth(), c.full);
    EXPECT_EQ(p.requestTimer()->isActive(), c.full);
    EXPECT_EQ(!p.detailButton()->isHidden(), c.full);
    if (!c.full)
      continue;
    EXPECT_EQ(p.requestTimer()->interval(), CPTLV2MMPanel::kPollMs);
    // Asked at once, answered with the market's whole book.
    ASSERT_TRUE(waitForAsks(1730, from + 1));
    // The request payload opens with the market number as a 16-bit integer.
    EXPECT_EQ(level2test::payloadI16(asks(1730)[from], 0), c.setcode);
    const auto* s = market->find(c.setcode, c.code);
    ASSERT_NE(s, nullptr);
    const auto bids = market->bookSide(*s, true), asksOf = market->bookSide(*s, false);
    ASSERT_TRUE(holds(p, bids.size(), asksOf.size()));
    // The market fixture keeps prices as integers in thousandths, so 9990 there has to appear as
    // 9.99 in the panel. Volumes and order counts carry over unscaled.
    EXPECT_DOUBLE_EQ(p.bids()[3].price, bids[3].price / 1000.0);
    EXPECT_DOUBLE_EQ(p.asks()[7].volume, double(asksOf[7].volume));
    EXPECT_EQ(p.asks()[7].orderCount, asksOf[7].orders);
    // Polled again while the stock stays.
    EXPECT_TRUE(waitForAsks(1730, from + 3));
  }
}

// Setting the stock that is already shown must not throw away the user's scroll position or
// selection, while a real change resets both.
TEST_F(Ladder, TheSameStockAgainChangesNothing) {
  CPTLV2MMPanel& p = ladder("600000", 1);
  ASSERT_TRUE(holds(p, 40, 40));
  p.OnLineDown();
  // x 90 falls in the price column, which spans x 50 to 120, so the click selects the row without
  // using the side columns. rowPoint allows for the line just scrolled.
  press(p, Qt::LeftButton, rowPoint(p, 2, 90));
  ASSERT_EQ(p.selectedRow(), 2);
  p.setPanelAttributeValue(kAttributeStock, p.currentStock());
  EXPECT_EQ(p.scrollPos(), 1);
  EXPECT_EQ(p.selectedRow(), 2);
  // Another stock starts at the centre with nothing selected.
  p.setPanelAttributeValue(kAttributeStock, stock(1, "600036"));
  EXPECT_EQ(p.scrollPos(), 0);
  EXPECT_EQ(p.selectedRow(), CPTLV2MMPanel::kNoRow);
}

TEST_F(Ladder, RowsFollowTheHeightAndTheMode) {
  // In the cases with rows, the row height is (height - 137) / rows: 400 gives 263 / 10 = 26.3 and
  // 800 gives 663 / 24 = 27.625. The count is even and keeps rows at 26 px or more. The fund stops
  // at 20 rows, ten levels a side, so at 800 its rows grow to 33.15 instead. At 162 only 25 px
  // remain, which is less than one row.
  struct Case {
    const char* code;
    int height;
    int rows;
    double rowHeight;
  } cases[] = {{"159915", 400, 10, 26.3}, {"159915", 420, 10, 28.3}, {"159915", 700, 20, 28.15},
               {"000001", 700, 20, 28.15}, {"159915", 800, 20, 33.15}, {"000001", 800, 24, 27.625},
               {"000001", 162, 0, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.height);
    CPTLV2MMPanel& p = ladder(c.code, 0, c.height);
    EXPECT_EQ(p.rowsPerPage(), c.rows);
    EXPECT_NEAR(p.rowHeight(), c.rowHeight, 1e-9);
    // The button hangs on the right edge, 280 + 16 leaving 4 px of the 300, and does not move with
    // the height. Its geometry is set for the fund too, although it is hidden there.
    EXPECT_EQ(p.detailButton()->geometry(), QRect(280, 62, 16, 16));
  }
  // Without rows nothing is hit and nothing divides by zero.
  CPTLV2MMPanel& flat = ladder("000001", 0, 150);
  // Waiting for the full book makes sure that the refused click comes from the missing rows and
  // not from an empty list.
  ASSERT_TRUE(holds(flat, 40, 40));
  int index = 0;
  EXPECT_FALSE(flat.rowIndexAt(QPointF(30, 100), index));
  EXPECT_FALSE(press(flat, Qt::LeftButton, QPointF(30, 100)));
  EXPECT_EQ(flat.selectedRow(), CPTLV2MMPanel::kNoRow);
}

// With 20 rows, half a page is 10, so 30 levels allow 30 - 10 = 20 lines of scrolling either way.
// At -20 the top slot shows index 0 - 10 - 20 = -30, the thirtieth ask; at 20 the bottom slot
// shows index 29, the thirtieth bid.
TEST_F(Ladder, ScrollingStopsWhereTheDeepestLevelReachesTheEdge) {
  scriptBook(levels(30, 9.99, -0.01), levels(30, 10.0, 0.01));
  CPTLV2MMPanel& p = ladder("600000", 1, 700);
  ASSERT_EQ(p.rowsPerPage(), 20);
  ASSERT_TRUE(holds(p, 30, 30));
  // 25 steps are more than the 20 allowed, so the last five must have no effect.
  for (int i = 0; i < 25; ++i)
    p.OnLineUp();
  EXPECT_EQ(p.scrollPos(), -20);  // the top row shows ask 30
  p.OnHome();
  for (int i = 0; i < 25; ++i)
    p.OnLineDown();
  EXPECT_EQ(p.scrollPos(), 20);
  p.OnPageUp();
  EXPECT_EQ(p.scrollPos(), 0);

  // Short sides: paging stays at the centre.
  scriptBook(levels(6, 9.99, -0.01), levels(6, 10.0, 0.01));
  // The new script reaches the panel with its next poll. Six levels fit in the half page of ten,
  // so there is nothing to scroll to and the limit is 0 on both sides.
  ASSERT_TRUE(holds(p, 6, 6));
  p.OnPageDown();
  EXPECT_EQ(p.scrollPos(), 0);
  p.OnPageUp();
  EXPECT_EQ(p.scrollPos(), 0);

  // Keys and the wheel.
  scriptBook(levels(30, 9.99, -0.01), levels(30, 10.0, 0.01));
  ASSERT_TRUE(holds(p, 30, 30));
  struct Key {
    int key;
    bool taken;
    int scroll;
  } keys[] = {{Qt::Key_Down, true, 1},     {Qt::Key_PageDown, true, 1}, {Qt::Key_Up, true, 0},
              {Qt::Key_PageUp, true, -20}, {Qt::Key_A, false, -20}};
  // The cases build on each other's position. After Down the ladder stands at 1, and a page down
  // to 21 would pass the limit of 20, so it is dropped whole rather than cut to 20. Up returns to
  // 0, from where a page up to -20 just fits. A key the ladder does not use must return false so
  // that others can have it.
  for (const Key& k : keys) {
    QKeyEvent event(QEvent::KeyPress, k.key, Qt::NoModifier);
    EXPECT_EQ(p.keyPressEvent(&event), k.taken) << k.key;
    EXPECT_EQ(p.scrollPos(), k.scroll) << k.key;
  }
  p.OnHome();
  // One notch is 120 units of angle delta and moves one line. Two up take 0 to -2, then three down
  // take it to 1.
  for (int notches : {2, -3}) {
    QWheelEvent wheel(QPointF(10, 100), QPointF(10, 100), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    EXPECT_TRUE(p.wheelEvent(&wheel));
  }
  EXPECT_EQ(p.scrollPos(), 1);  // up two notches, down three
}

// The column decides the direction and the row supplies price and volume: the left column sends bs
// 0 (sell), the right one bs 1 (buy). The third case clicks an ask in the left column and still
// gets bs 0. The middle bid has no price but keeps its place, so 9.97 stays at index 2.
TEST_F(Ladder, ClicksOnTheSideColumnsSendQuickOrders) {
  scriptBook({pk(9.99, 1000, 3), pk(0, 800, 1), pk(9.97, 3000, 5)}, {pk(10.01, 500, 2), pk(10.02, 700, 1)});
  CPTLV2MMPanel& p = ladder("600000", 1);
  ASSERT_TRUE(holds(p, 3, 2));
  struct Case {
    int index;
    double x;
    int bs;
    const char* price;
    const char* volume;
  } cases[] = {{-1, 130, 1, "10.01", "500"}, {2, 30, 0, "9.97", "3000"}, {-2, 20, 0, "10.02", "700"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The click runs inside the helper so that the message it causes on the Trade topic is the one
    // examined.
    const QJsonObject m = sent("Global", "Trade", [&] { press(p, Qt::LeftButton, rowPoint(p, c.index, c.x)); });
    EXPECT_EQ(m.value("cmd").toString(), "Entrust");
    EXPECT_EQ(m.value("bs").toInt(), c.bs);
    EXPECT_EQ(m.value("price").toString(), c.price);
    EXPECT_EQ(m.value("vol").toString(), c.volume);
    EXPECT_EQ(m.value("flag").toInt(), 0);
    EXPECT_EQ(m.value("code").toString(), "600000");
    EXPECT_EQ(p.selectedRow(), c.index);
  }
  // A level without a price is selected but offers no order.
  EXPECT_TRUE(sent("Global", "Trade", [&] { press(p, Qt::LeftButton, rowPoint(p, 1, 30)); }, 600).isEmpty());
  EXPECT_EQ(p.selectedRow(), 1);
  // Below the last bid nothing is selected.
  press(p, Qt::LeftButton, rowPoint(p, 3, 30));
  EXPECT_EQ(p.selectedRow(), CPTLV2MMPanel::kNoRow);
}

// Bid markers answer at x 10 and ask markers at x 150; the same x on the other side's rows opens
// nothing. With the full book both levels of a side have a queue, while the ten-level ladder of
// 159915 opens one only for the best bid and best ask.
TEST_F(Ladder, QueueMarkersOpenTheQueueDialog) {
  const QVector<PKData> bids{pk(9.99, 1000, 3), pk(9.98, 800, 1)};
  const QVector<PKData> asksOf{pk(10.01, 500, 2), pk(10.02, 700, 1)};
  scriptBook(bids, asksOf);
  struct Case {
    const char* code;
    int index;
    double x;
    double price;  // 0: no dialog
  } cases[] = {{"600000", 0, 10, 9.99},  {"600000", 1, 10, 9.98},  {"600000", -1, 150, 10.01},
               {"600000", -2, 150, 10.02}, {"600000", -1, 10, 0},     {"600000", 0, 150, 0},
               {"159915", 0, 10, 9.99},  {"159915", 1, 10, 0},     {"159915", -1, 150, 10.01},
               {"159915", -2, 150, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.index << " " << c.x);
    // Adds 1 when the code begins with '6', which gives market 1 for 600000 and 0 for 159915.
    LadderProbe& p = ladder(c.code, 0 + (c.code[0] == '6'));
    if (p.fullDepth()) {
      // The two modes are filled differently: the full book comes as an answer from the server,
      // the ten levels from a pushed snapshot.
      ASSERT_TRUE(holds(p, 2, 2));
    } else {
      p.quoteChanged(bytesOf(snapshotOf(p, bids, asksOf)));
      ASSERT_EQ(p.bids().size(), 2);
    }
    orvex::testing::DialogResponder responder;
    double shown = 0;
    // An action is registered only where a dialog is due. Otherwise `shown` stays 0, which equals
    // the case's price, so one comparison after the click covers both outcomes.
    if (c.price > 0)
      responder.act([&](QDialog* d) {
        auto* queue = qobject_cast<CWtQueueDlg*>(d);
        ASSERT_NE(queue, nullptr);
        shown = queue->price();
        const qint64 shownKey = queue->stock().nkey, ownKey = p.currentStock().nkey;
        EXPECT_EQ(shownKey, ownKey);
        // Closes the dialog from within, so that the press which opened it can return.
        d->reject();
      });
    press(p, Qt::LeftButton, rowPoint(p, c.index, c.x));
    EXPECT_DOUBLE_EQ(shown, c.price);
  }
}

// Only a level with a price puts the two order entries ahead of the block entries. Choosing 闪电卖出
// on the ask at 10.01 must send bs 0 with that price.
TEST_F(Ladder, RightClickOffersLightningOrdersOnLevels) {
  scriptBook({pk(9.99, 1000, 3)}, {pk(10.01, 500, 2), pk(0, 100, 1)});
  CPTLV2MMPanel& p = ladder("600000", 1);
  ASSERT_TRUE(holds(p, 1, 2));
  const QStringList blocks{"所属板块", "加入到板块", "从板块中删除", "加入到自选股"};
  orvex::testing::MenuResponder menus;
  // The choice has to be set up before the press, because the menu opens and is answered while the
  // press is being handled.
  menus.choose({"闪电卖出"});
  const QJsonObject m = sent("Global", "Trade", [&] { press(p, Qt::RightButton, rowPoint(p, -1, 200)); });
  ASSERT_EQ(menus.seen().size(), 1);
  EXPECT_EQ(menus.seen()[0].texts(), QStringList({"闪电买入", "闪电卖出"}) + blocks);
  EXPECT_EQ(m.value("bs").toInt(), 0);
  EXPECT_EQ(m.value("price").toString(), "10.01");
  EXPECT_EQ(p.selectedRow(), CPTLV2MMPanel::kNoRow) << "a right click selects nothing";
  // Below the last bid, and on a level without price: the block entries only.
  for (int index : {1, -2}) {
    menus.close();
    press(p, Qt::RightButton, rowPoint(p, index, 200));
    EXPECT_EQ(menus.seen().last().texts(), blocks) << index;
  }
  // The watch list entry goes both ways.
  menus.choose({"加入到自选股"});
  // Index 3 has no level, which shows that the watch list entry depends on the stock and not on
  // the row. Once the stock is listed, the same place offers removal instead.
  press(p, Qt::RightButton, rowPoint(p, 3, 200));
  EXPECT_TRUE(comm().IsInZXG(p.currentStock().nkey, -1));
  menus.choose({"从自选股中删除"});
  press(p, Qt::RightButton, rowPoint(p, 3, 200));
  EXPECT_TRUE(menus.seen().last().texts().contains("从自选股中删除"));
  EXPECT_FALSE(comm().IsInZXG(p.currentStock().nkey, -1));
}

TEST_F(Ladder, BooksThatDoNotFitOrBelongElsewhereChangeNothing) {
  CPTLV2MMPanel& p = ladder("600000", 1);
  const auto* s = market->find(1, "600000");
  const int n = market->bookSide(*s, true).size();
  ASSERT_TRUE(holds(p, n, n));
  const QVector<PKData> before = p.bids();
  // A valid body with three bids and no asks. It opens with two 32-bit little-endian counts, bids
  // at offset 0 and asks at offset 4, which the cases below overwrite.
  const QByteArray three = level2test::bookBody(levels(3, 9, -0.01), {});
  // Four bytes leave no room for the second count. The overwritten counts read -1 bids and -2
  // asks. In the last case the low byte turns 3 bids into 5 while the body still holds three
  // records.
  struct Case {
    const char* what;
    QByteArray body;
  } cases[] = {{"no counts", QByteArray(4, '\0')},
               {"negative bids", level2test::bookBody({}, {}).replace(0, 4, QByteArray("\xff\xff\xff\xff", 4))},
               {"negative asks", level2test::bookBody(levels(2, 9, -0.01), {}).replace(4, 4, QByteArray("\xfe\xff\xff\xff", 4))},
               {"short body", QByteArray(three).replace(0, 1, "\x05")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scriptBook(c.body);
    // Waits for two further requests, so that the first has been answered with the bad body by the
    // time the second goes out. Processing events then delivers what is still queued.
    ASSERT_TRUE(waitForAsks(1730, asks(1730).size() + 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(p.bids().size(), before.size());
    EXPECT_DOUBLE_EQ(p.bids().first().price, before.first().price);
  }
  // A book asked for another stock is not this one's, even when it
  // arrives after the change: the server gives 600036 three bids.
  server.onRequest(1730, [this](const orvex::testing::QuoteRequestFrame& r) {
    // The six characters of the code follow the two bytes of the market number.
    const bool other = r.payload.mid(2, 6) == "600036";
    return QList<orvex::testing::QuoteAnswerFrame>{
        orvex::testing::answerTo(r, other ? level2test::bookBody(levels(3, 9, -0.01), levels(4, 9.5, 0.01))
                                          : market->fullDepthBook(r.payload))};
  });
  // Sent by hand and wired to the panel's own slot, which imitates a late answer for another
  // stock.
  CQuoteRequest* other = comm().Get1000MMPData(stock(1, "600036"));
  ASSERT_NE(other, nullptr);
  bool answered = false;
  QObject::connect(other, &CQuoteRequest::response, &p, &CPTLV2MMPanel::response);
  // Connected after the panel's slot, and Qt calls slots in connection order, so the panel has
  // already dealt with the answer when the flag turns true.
  QObject::connect(other, &CQuoteRequest::response, &p, [&] { answered = true; });
  ASSERT_TRUE(comm().SendRequest(other));
  ASSERT_TRUE(waitUntil([&] { return answered; }));
  EXPECT_EQ(p.bids().size(), before.size());
}

TEST_F(Ladder, TenLevelListsSkipEmptyLevels) {
  LadderProbe& p = ladder("159915", 0);
  CurrStockDataEx s = snapshotOf(p, levels(10, 2.149, -0.001), levels(2, 2.15, 0.001));
  // Removing the fifth bid leaves nine, and those below move up. Index 4 then shows the former
  // sixth level, 2.149 - 0.005 = 2.144. The snapshot has one order count per side, which belongs
  // to the best level alone; the others show 0.
  s.buyVolumeArray[4] = 0;
  s.buyOrderCount = 7;
  s.sellOrderCount = 4;
  p.quoteChanged(bytesOf(s));
  ASSERT_EQ(p.asks().size(), 2);
  ASSERT_EQ(p.bids().size(), 9);
  EXPECT_DOUBLE_EQ(p.bids()[4].price, 2.149 - 0.005);
  EXPECT_EQ(p.bids()[0].orderCount, 7);
  EXPECT_EQ(p.bids()[1].orderCount, 0);
  EXPECT_EQ(p.asks()[0].orderCount, 4);
  // Another stock's snapshot is not read.
  CurrStockDataEx other = s;
  other.nkey += 1;
  // If this snapshot were read, the extra volume would make a third ask, so the count of two
  // proves it was left aside.
  other.sellVolumeArray[5] = 100;
  p.quoteChanged(bytesOf(other));
  EXPECT_EQ(p.asks().size(), 2);
}

// The ratio is (bid - ask) / (bid + ask): 3000 against 1000 gives 2000 / 4000 = 50.00%. The buy
// part of the 290 px bar is bid / (bid + ask), here 0.75 or 217.5 px, leaving 72.5 px for the sell
// part. With both sums 0 the text is "--" and the sell colour fills the whole bar.
TEST_F(Ladder, ImbalanceStripSplitsTheTenLevelSums) {
  LadderProbe& p = ladder("159915", 0);
  Orvex::COrvexWidget& host = *panels.back();
  struct Case {
    double bid, ask;
    const char* ratio;
    const char* colour;
    double buyShare;
  } cases[] = {{3000, 1000, "50.00%", "UP", 0.75}, {1000, 1000, "0.00%", "LEVEL", 0.5}, {0, 0, "--", "TXT", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    p.snapshot_ = snapshotOf(p, {pk(2.149, c.bid)}, {pk(2.15, c.ask)});
    const auto drawn = texts(host);
    const level2test::Drawn* ratio = boardstest::BoardFixture::find(drawn, c.ratio);
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->color, color(c.colour));
    // The bar: the buy part from x 5, then the sell part to the end.
    double buy = -1, sell = -1;
    for (const RecordingDevice::Record& r : paintRecords(host))
      if (r.kind == RecordingDevice::Kind::Rect && std::abs(r.rect.y() - 28) < 1e-9 && r.rect.height() == 16) {
        if (r.brush.color() == color("MMFillBuyColor") && buy < 0)
          buy = r.rect.width();
        else if (r.brush.color() == color("MMFillSellColor"))
          sell = r.rect.width();
      }
    EXPECT_NEAR(sell, 290 * (1 - c.buyShare), 1e-9);
    if (c.buyShare > 0) {
      EXPECT_NEAR(buy, 290 * c.buyShare, 1e-9);
    }
  }
}

// The rows from the top are 11.0 (index -2, limit up), 10.01 (index -1, now price), 9.99 (index 0)
// and 9.0 (index 1, limit down).
TEST_F(Ladder, PriceCellsMarkLimitsAndTheNowPrice) {
  scriptBook({pk(9.99, 1000, 3), pk(9.0, 100, 1)}, {pk(10.01, 500, 2), pk(11.0, 700, 0)});
  LadderProbe& p = ladder("600000", 1);
  Orvex::COrvexWidget& host = *panels.back();
  ASSERT_TRUE(holds(p, 2, 2));
  // Set after the book has arrived and straight in the snapshot, since the book itself carries no
  // limits or now price.
  p.snapshot_.limitUpPrice = 11.0;
  p.snapshot_.limitDownPrice = 9.0;
  p.snapshot_.nowPrice = 10.01;
  p.snapshot_.preClosePrice = 10;
  const auto drawn = texts(host);
  const QStringList all = textsOnly(drawn);
  EXPECT_TRUE(all.contains("︾"));
  EXPECT_TRUE(all.contains("︽"));
  for (const char* header : {"委买", "价格", "委卖", "委托量"})
    EXPECT_TRUE(all.contains(header)) << header;
  // Price cells: limit rows on "MMSelected", the now price on "MMNowPrice".
  QVector<double> selected, now;
  for (const RecordingDevice::Record& r : paintRecords(host))
    if (r.kind == RecordingDevice::Kind::Rect && r.rect.x() == 50 && r.rect.width() == 70) {
      if (r.brush.color() == color("MMSelected"))
        selected << r.rect.y();
      else if (r.brush.color() == color("MMNowPrice"))
        now << r.rect.y();
    }
  // rowPoint gives the middle of a row, so half a row height is taken off to get the top edge of
  // its cell.
  const auto top = [&](int index) { return rowPoint(p, index, 0).y() - p.rowHeight() / 2; };
  ASSERT_EQ(selected.size(), 2);
  EXPECT_NEAR(selected[0], top(-2), 1e-9);
  EXPECT_NEAR(selected[1], top(1), 1e-9);
  ASSERT_EQ(now.size(), 1);
  EXPECT_NEAR(now[0], top(-1), 1e-9);
  // Order counts on their own side, "--" elsewhere; glyphs only with orders.
  EXPECT_EQ(all.count(PKFlag[0]), 2);
  EXPECT_EQ(all.count(PKFlag[1]), 1);  // the ask of 11.0 has no orders
  // Too small a panel shows only its frame.
  for (QSize size : {QSize(300, 188), QSize(199, 400)}) {
    resize(p, size);
    EXPECT_TRUE(texts(host).isEmpty()) << size.width() << "x" << size.height();
  }
}

// On a Level-2 connection a stock's ladder comes back by itself when it was hidden. Code 000001 in
// market 1 is an index, unlike the share with the same code in market 0.
TEST_F(Ladder, ShownOnLevelTwoForNonIndexStocks) {
  CPTLV2MMPanel& p = ladder("600000", 1);
  Orvex::COrvexWidget& host = *panels.back();
  host.hide();
  p.updateVisableState();
  EXPECT_FALSE(host.isHidden());
  // An index: hidden only with the auto-hide flag.
  CPTLV2MMPanel& index = ladder("000001", 1);
  Orvex::COrvexWidget& indexHost = *panels.back();
  indexHost.show();
  index.updateVisableState();
  EXPECT_FALSE(indexHost.isHidden());
  index.setPanelAttributeValue(3010, true);
  index.updateVisableState();
  EXPECT_TRUE(indexHost.isHidden());
}

class LadderOnLevelOne : public Ladder {
 protected:
  // Set in the constructor because gtest runs SetUp after it, so the level is already in place
  // when the fixture is set up.
  LadderOnLevelOne() { quoteLevel = 1; }
};

// A stock that would be shown on Level 2 is treated here like the index there: attribute 3010 must
// be set before the ladder hides itself.
TEST_F(LadderOnLevelOne, HiddenOnlyWithTheAutoHideFlag) {
  CPTLV2MMPanel& p = ladder("600000", 1);
  Orvex::COrvexWidget& host = *panels.back();
  host.show();
  p.updateVisableState();
  EXPECT_FALSE(host.isHidden()) << "without 3010 the visibility is left alone";
  p.setPanelAttributeValue(3010, true);
  p.updateVisableState();
  EXPECT_TRUE(host.isHidden());
}

// Without a Level-2 connection the full-depth panels ask for nothing and say
// why their body is empty; the ten-level ladder of a fund needs no book.
TEST_F(LadderOnLevelOne, FullDepthPanelsSayTheyNeedLevelTwo) {
  // Kinds 4 and 40 both depend on the book for a share. The fund runs in ten-level mode, so its
  // ladder must not carry the notice.
  struct Case {
    int kind;
    const char* code;
    qint16 setcode;
    bool notice;
  } cases[] = {{4, "600000", 1, true}, {40, "000001", 0, true}, {4, "159915", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.code);
    Orvex::COrvexWidget& host = addPanel(c.kind, 0, QSize(400, 400));
    host.panel()->setPanelAttributeValue(kAttributeStock, stock(c.setcode, c.code));
    orvex::testing::settle(300);
    const QString shown = textsOnly(texts(host)).join(QString());  // texts come in runs by script
    EXPECT_EQ(shown.count(Level2MissingText()), c.notice ? 1 : 0) << shown.toStdString();
  }
  // Checked after the loop, so it covers the panels of all three cases.
  EXPECT_TRUE(asks(1730).isEmpty());
}

TEST_F(LadderOnLevelOne, Screenshots) {
  for (const QString skin : {"dark", "light"}) {
    // The skin is changed before the panels are made, so they start out with its colours.
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    ladder("600000", 1, 640, 320);
    screenshot(*panels.back(), "lv2_ladder_level1_" + skin);
    Orvex::COrvexWidget& host = addPanel(40, 0, QSize(900, 300));
    host.panel()->setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
    screenshot(host, "lv2_book_level1_" + skin);
  }
}

TEST_F(Ladder, Screenshots) {
  for (const QString skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    LadderProbe& full = ladder("600000", 1, 640, 320);
    const auto* s = market->find(1, "600000");
    // Waits for the whole book, otherwise the picture could catch an empty ladder.
    ASSERT_TRUE(holds(full, market->bookSide(*s, true).size(), market->bookSide(*s, false).size()));
    press(full, Qt::LeftButton, rowPoint(full, 1, 80));
    screenshot(*panels.back(), "lv2_ladder_full_" + skin);
    LadderProbe& ten = ladder("159915", 0, 640, 320);
    // The fund's ladder has no book to wait for, so its levels, sums and averages are pushed as
    // one snapshot.
    CurrStockDataEx q = snapshotOf(ten, levels(10, 2.149, -0.001), levels(10, 2.15, 0.001));
    q.buyOrderCount = 12;
    q.sellOrderCount = 8;
    q.totalBuyVolume = 52000;
    q.totalSellVolume = 31000;
    q.buyAveragePrice = 2.141;
    q.sellAveragePrice = 2.163;
    q.preClosePrice = 2.15;
    q.nowPrice = 2.15;
    ten.quoteChanged(bytesOf(q));
    screenshot(*panels.back(), "lv2_ladder_ten_" + skin);
  }
}
