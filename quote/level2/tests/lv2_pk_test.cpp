// The full-depth book: its columns and scroll bar by size, the answers it
// takes and refuses, the queue-dot hit test, the close icon and its paint.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QResizeEvent>
#include <QRegularExpression>
#include <QScrollBar>

#include <cmath>

#include "quote/comm/quote_request.h"
#include "quote/level2/pt_lv2_pk.h"
#include "quote/level2/tests/depth_fixture.h"
#include "quote/level2/wt_queue_dlg.h"
#include "testing/dialog_responder.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

using namespace Orvex;
using level2test::pk;
using orvex::testing::RecordingDevice;
using orvex::testing::waitUntil;

namespace {

// Lifts the protected snapshot_ into public reach, so that a test can write the limit prices
// straight into the panel instead of scripting a quote for them.
class BookProbe : public CPTLV2PK {
 public:
  using CPTLV2PK::CPTLV2PK;
  using CPTLV2PK::snapshot_;
};

// Level i costs best + tick * i, holds 100 * (i + 1) and has 1 to 5 orders in turn, so a negative
// tick builds bids and a positive one asks. side(3, 9.99, -0.01) gives 9.99, 9.98 and 9.97 with
// volumes 100, 200 and 300 in 1, 2 and 3 orders; n = 0 gives an empty side.
QVector<PKData> side(int n, double best, double tick) {
  QVector<PKData> out;
  for (int i = 0; i < n; ++i)
    out << pk(best + tick * i, 100.0 * (i + 1), i % 5 + 1);
  return out;
}

}  // namespace

class Book : public level2test::DepthFixture {
 protected:
  // The stock is set last, on a panel that already has its size. The levels arrive later, so a
  // test that wants its own book calls scriptBook first and waits with holds() before it reads
  // them.
  BookProbe& book(QSize size, const char* code = "600000", qint16 setcode = 1) {
    Orvex::COrvexWidget& host = addPanel(40, 0, size);
    auto& p = panelOf<BookProbe>(host);
    p.setPanelAttributeValue(kAttributeStock, stock(setcode, code));
    return p;
  }
  // Qt holds back the resize event of a hidden widget until it is shown, so the event is handed to
  // the panel directly and the new layout can be checked at once. The old size must be read before
  // the host changes.
  static void resize(CPTLV2PK& p, QSize size) {
    const QSize old = p.host()->size();
    p.host()->resize(size);
    QResizeEvent event(size, old);
    p.resizeEvent(&event);
  }
  // Compares the number of levels, not their prices: two books in a row can be told apart here
  // only if their counts differ.
  static bool holds(const CPTLV2PK& p, int bids, int asks) {
    return waitUntil([&] { return p.bids().size() == bids && p.asks().size() == asks; });
  }

  // Ties kind 40, which book() passes to addPanel, to the probe type that panelOf then expects.
  panelstest::PanelKindScope<BookProbe> bookKind{40};
};

TEST_F(Book, ColumnsAndScrollBarFollowTheSize) {
  // Levels fill columns of 12 rows, rounded up: 30 bids need 3 columns, 100 need 9, 20 asks need
  // 2. A column takes 290 px, so three (870) fit into 1000 but not into 850, where the bar
  // appears. The expected middleY equals (height - bar + 30) / 2: 315 without the 16 px bar, 307
  // with it. At a height of 140 it is 77, which leaves no room for a row.
  struct Case {
    int w, h, bids, asks;
    int rows, bidColumns, askColumns;
    double middleY;
    int barWidth, rangeMax;
  } cases[] = {{1000, 600, 30, 1, 12, 3, 1, 315, 0, -1},  {850, 600, 30, 0, 12, 3, 0, 307, 850, 0},
               {300, 600, 5, 5, 12, 1, 1, 315, 0, -1},    {600, 600, 100, 20, 12, 9, 2, 307, 600, 7},
               {1000, 140, 5, 5, 0, 0, 0, 77, 1000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.bids << "/" << c.asks);
    scriptBook(side(c.bids, 9.99, -0.01), side(c.asks, 10, 0.01));
    BookProbe& p = book(QSize(c.w, c.h));
    ASSERT_TRUE(holds(p, c.bids, c.asks));
    EXPECT_EQ(p.rowsPerColumn(), c.rows);
    EXPECT_EQ(p.bidColumns(), c.bidColumns);
    EXPECT_EQ(p.askColumns(), c.askColumns);
    EXPECT_EQ(p.totalColumns(), std::max(c.bidColumns, c.askColumns));
    EXPECT_DOUBLE_EQ(p.middleY(), c.middleY);
    EXPECT_EQ(p.scrollBar()->geometry(), QRect(0, c.h - 16, c.barWidth, 16));
    // A rangeMax of -1 marks the cases without a bar, whose range is left unchecked.
    if (c.rangeMax >= 0) {
      EXPECT_EQ(p.scrollBar()->maximum(), c.rangeMax);
    }
    // x = 195 is where the first column has its dots. With middleY at 77 the two points, y = 100
    // and y = 40, try the bid half and the ask half.
    if (c.rows == 0) {
      bool bid = false;
      int index = 0;
      EXPECT_FALSE(p.queueDotAt(QPointF(195, c.h - 40), bid, index)) << "no rows: no hit, no division";
      EXPECT_FALSE(p.queueDotAt(QPointF(195, 40), bid, index));
    }
  }
}

TEST_F(Book, ScrollingMovesTheFirstColumnWithinRange) {
  scriptBook(side(100, 9.99, -0.01), side(20, 10, 0.01));
  BookProbe& p = book(QSize(600, 600));
  ASSERT_TRUE(holds(p, 100, 20));
  p.scrollBar()->setValue(4);
  EXPECT_EQ(p.firstColumn(), 4);
  // 100 bids in rows of 12 make columns 0 to 8. A position outside them is ignored, not clamped,
  // so column 4 stays first.
  p.OnHscrollBarMoved(9);  // past the last column
  p.OnHscrollBarMoved(-1);
  EXPECT_EQ(p.firstColumn(), 4);
  // A wider panel needs no bar: back to the first column.
  resize(p, QSize(3000, 600));
  // Nine columns of 290 px take 2610 of the 3000 px.
  EXPECT_EQ(p.firstColumn(), 0);
  EXPECT_EQ(p.scrollBar()->width(), 0);
}

TEST_F(Book, AnswersReplaceTheBookOnlyWhenTheyHoldOne) {
  scriptBook(side(5, 9.99, -0.01), {});
  BookProbe& p = book(QSize(900, 600));
  ASSERT_TRUE(holds(p, 5, 0));
  struct Case {
    const char* what;
    // A body opens with two 4-byte counts. The bytes ff ff ff ff make the first one -1, the 3
    // written at byte 4 makes the second claim records that are not there, and six bytes are too
    // few for both counts.
    QByteArray body;
  } cases[] = {{"empty book", level2test::bookBody({}, {})},
               {"negative count", level2test::bookBody({}, side(2, 10, 0.01)).replace(0, 4, QByteArray("\xff\xff\xff\xff", 4))},
               {"short body", level2test::bookBody(side(2, 9, -0.01), {}).replace(4, 1, "\x03")},
               {"no counts", QByteArray(6, '\0')}};
  for (const Case& c : cases) {
    scriptBook(c.body);
    // Nothing in the loop asks, the panel polls by itself. Waiting for two more asks leaves time
    // for the answer to the first to come back, and processEvents then delivers what has arrived.
    ASSERT_TRUE(waitForAsks(1730, asks(1730).size() + 2)) << c.what;
    QCoreApplication::processEvents();
    EXPECT_EQ(p.bids().size(), 5) << c.what;
  }
  // A market reset empties the book; the same stock again neither clears nor asks.
  scriptBook(side(2, 9, -0.01), side(3, 9.5, 0.01));
  ASSERT_TRUE(holds(p, 2, 3));
  p.onMarketInit();
  EXPECT_TRUE(p.bids().isEmpty());
  ASSERT_TRUE(holds(p, 2, 3));
  p.setPanelAttributeValue(kAttributeStock, p.currentStock());
  // No events run since the call above, so a cleared book would still be empty here.
  EXPECT_EQ(p.bids().size(), 2);
  // A book asked for another stock before a change is not this one's: the
  // server gives 000001 four bids, 600000 two.
  server.onRequest(1730, [](const orvex::testing::QuoteRequestFrame& r) {
    const bool other = r.payload.mid(2, 6) == "000001";
    return QList<orvex::testing::QuoteAnswerFrame>{
        orvex::testing::answerTo(r, level2test::bookBody(side(other ? 4 : 2, 9, -0.01), side(3, 9.5, 0.01)))};
  });
  CQuoteRequest* other = comm().Get1000MMPData(stock(0, "000001"));
  ASSERT_NE(other, nullptr);
  bool answered = false;
  // Slots run in the order they were connected: the panel has dealt with the answer by the time
  // `answered` turns true. With the two connections swapped, the check below could run too early.
  QObject::connect(other, &CQuoteRequest::response, &p, &CPTLV2PK::response);
  QObject::connect(other, &CQuoteRequest::response, &p, [&] { answered = true; });
  ASSERT_TRUE(comm().SendRequest(other));
  ASSERT_TRUE(waitUntil([&] { return answered; }));
  EXPECT_EQ(p.bids().size(), 2);
}

TEST_F(Book, QueueDotsOpenTheDialogForTheirLevel) {
  const QVector<PKData> bids = side(100, 9.99, -0.01), asksOf = side(40, 10, 0.01);
  scriptBook(bids, asksOf);
  BookProbe& p = book(QSize(600, 600));
  ASSERT_TRUE(holds(p, 100, 40));
  // Column 1 now stands at the left edge and column 2 one step S further right.
  p.OnHscrollBarMoved(1);
  const double S = 290, dot = 3 * 70 - 15;
  // Bids run down from 32 px below the middle, asks run up from the middle, both in rows of 20 px.
  // The second column on screen is column 2, so its first level is 2 * 12 = 24; the fourth row of
  // column 1 is 12 + 3 = 15 and its twelfth 12 + 11 = 23. The last three points miss: left of the
  // dot, in the gap above the first bid, and in a thirteenth row.
  struct Case {
    QPointF at;
    double price;  // 0: nothing opens
  } cases[] = {{{S + dot, p.middleY() + 32 + 5}, bids[24].price},
               {{dot, p.middleY() + 32 + 3 * 20 + 5}, bids[15].price},
               {{S + dot, p.middleY() - 5}, asksOf[24].price},
               {{dot, p.middleY() - 20 * 11 - 5}, asksOf[23].price},
               {{S + dot - 30, p.middleY() + 40}, 0},
               {{S + dot, p.middleY() + 20}, 0},
               {{S + dot, p.middleY() - 20 * 12 - 5}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    orvex::testing::DialogResponder responder;
    double shown = 0;
    if (c.price > 0)
      responder.act([&](QDialog* d) {
        auto* queue = qobject_cast<CWtQueueDlg*>(d);
        ASSERT_NE(queue, nullptr);
        shown = queue->price();
        d->reject();
      });
    // A press returns false whether or not it opened a dialog.
    EXPECT_FALSE(press(p, Qt::LeftButton, c.at));
    EXPECT_DOUBLE_EQ(shown, c.price);
  }
  // The right button does nothing.
  orvex::testing::DialogResponder responder;
  // The same spot opened the dialog for bids[24] in the first case.
  EXPECT_FALSE(press(p, Qt::RightButton, QPointF(S + dot, p.middleY() + 37)));
}

TEST_F(Book, TheCloseIconAsksForTheDetailView) {
  scriptBook(side(3, 9.99, -0.01), side(3, 10, 0.01));
  BookProbe& p = book(QSize(900, 400));
  texts(*panels.back());  // a paint places the icon
  ASSERT_EQ(p.closeRect(), QRectF(15, 11, 10, 10));
  p.setScreenGroup("screen");
  orvex::testing::DialogResponder responder;  // no dialog may open
  // (20, 16) is the centre of the icon's rectangle checked above.
  const QJsonObject m = sent("screen", "SwitchView", [&] { press(p, Qt::LeftButton, QPointF(20, 16)); });
  const QJsonObject stockValue{{"setcode", 1}, {"code", "600000"}};
  EXPECT_EQ(m, QJsonObject({{"type", 2}, {"param1", 501}, {"attrs", QJsonArray{QJsonObject{{"key", 6001}, {"value", stockValue}}}}}));
}

TEST_F(Book, TitleSummariesAndLevelRows) {
  QVector<PKData> bids = side(3, 9.99, -0.01), asksOf = side(2, 10, 0.01);
  bids[2].price = 9.2;
  asksOf[0].volume = 3456789;
  asksOf[1].price = 11.0;
  scriptBook(bids, asksOf);
  BookProbe& p = book(QSize(1200, 400));
  Orvex::COrvexWidget& host = *panels.back();
  ASSERT_TRUE(holds(p, 3, 2));
  // The limits equal the prices given to the second ask and the third bid, so one level on each
  // side earns a mark.
  p.snapshot_.limitUpPrice = 11.0;
  p.snapshot_.limitDownPrice = 9.2;
  const auto drawn = texts(host);
  const QStringList all = textsOnly(drawn);
  EXPECT_TRUE(all.contains("浦发银行 全速千档盘口"));
  // Six significant digits (the 70 px cell elides the exponent's end).
  EXPECT_EQ(all.filter(QRegularExpression("^3\\.4567")).size(), 1) << all.join('|').toStdString();
  const level2test::Drawn* down = boardstest::BoardFixture::find(drawn, "▼");
  const level2test::Drawn* up = boardstest::BoardFixture::find(drawn, "▲");
  ASSERT_NE(down, nullptr);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(down->color, color("UP"));
  EXPECT_EQ(up->color, color("DOWN"));
  EXPECT_EQ(all.count("▼"), 1);
  EXPECT_EQ(all.count("▲"), 1);
  // Sums: asks 3456789 + 200 in 1 + 2 orders; bids 600 in 6 orders.
  EXPECT_TRUE(all.contains("总卖 3456989  2档  均量 1152330 卖均 ")) << all.join('|').toStdString();
  // The average is per order, not per level: 600 / 6 = 100, and 3456989 / 3 = 1152329.67, shown
  // rounded.
  EXPECT_TRUE(all.contains("总买 600  3档  均量 100 买均 "));
  for (const char* title : {"档", "委托价", "委托量", "笔数"})
    EXPECT_EQ(all.count(title), 2) << title;

  // An empty book: both summaries without values, the share bar all buy.
  scriptBook(level2test::bookBody({}, {}));
  // An empty answer alone would leave the old levels in place; it is the change of stock that
  // clears them.
  p.setPanelAttributeValue(kAttributeStock, stock(1, "600036"));
  const QStringList empty = textsOnly(texts(host));
  EXPECT_TRUE(empty.contains("总卖 --  0档  均量 -- 卖均 --"));
  EXPECT_TRUE(empty.contains("总买 --  0档  均量 -- 买均 --"));
  // Stays at -1, and fails the check, if no bar of that colour and height is painted.
  double buy = -1;
  for (const RecordingDevice::Record& r : paintRecords(host))
    if (r.kind == RecordingDevice::Kind::Rect && r.rect.height() == 10 && r.brush.color() == color("MMFillBuyColor"))
      buy = r.rect.width();
  EXPECT_DOUBLE_EQ(buy, 120);
  // A side whose levels hold no orders shows no average.
  scriptBook({pk(9.9, 100, 0)}, {pk(10.1, 0, 0)});
  ASSERT_TRUE(holds(p, 1, 1));
  const QStringList noOrders = textsOnly(texts(host));
  // With zero orders there is nothing to divide by, so the average falls back to dashes while
  // volume and level count are still shown.
  EXPECT_TRUE(noOrders.contains("总买 100  1档  均量 -- 买均 "));
  EXPECT_TRUE(noOrders.contains("总卖 0  1档  均量 -- 卖均 "));
}

TEST_F(Book, Screenshots) {
  for (const QString skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    BookProbe& p = book(QSize(900, 600));
    const auto* s = market->find(1, "600000");
    // No book is scripted here, so the expected counts come from the market's own two sides.
    ASSERT_TRUE(holds(p, market->bookSide(*s, true).size(), market->bookSide(*s, false).size()));
    screenshot(*panels.back(), "lv2_book_" + skin);
  }
}
