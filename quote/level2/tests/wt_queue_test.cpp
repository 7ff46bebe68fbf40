// The order-queue dialog: its form, paging, the side it takes from pushed
// snapshots, the queue sources by market and the answers it refuses.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <QDir>
#include <QImage>

#include <cmath>
#include <cstring>

#include "common/controls/caption_bar.h"
#include "quote/comm/quote_request.h"
#include "quote/level2/tests/depth_fixture.h"
#include "quote/level2/wt_queue_dlg.h"
#include "skin/skin_implement.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;
using orvex::testing::waitUntil;

namespace {

// The body of a 1735 answer with orders of volume 1, 2, ... n (count `claimed`).
QByteArray queueBody(int n, int claimed) {
  // Writes n records but puts `claimed` in the count, so a test can make the two disagree. Volumes
  // equal the position plus one, so a cell's text tells which order it shows.
  QVector<OrderQueueItem> orders;
  for (int i = 0; i < n; ++i)
    orders << OrderQueueItem{double(i + 1), 0};
  return level2test::countedBody(orders, claimed);
}
QByteArray queueBody(int n) { return queueBody(n, n); }

}  // namespace

// Opens dialogs against the fixture's scripted server and inspects what they hold, draw and ask.
// Nothing here shows a dialog: the polling timer starts in its constructor, and painting is forced
// through render.
class QueueDialog : public level2test::DepthFixture {
 protected:
  // SetData sends the first request at once, so a test scripts the server's answer before it calls
  // this.
  std::unique_ptr<CWtQueueDlg> open(const tagCodeWithMultiNames& s, double price, int side) {
    auto d = std::make_unique<CWtQueueDlg>(*context, nullptr);
    d->SetData(s, price, side);
    return d;
  }
  // What one paint of the dialog draws.
  static QVector<RecordingDevice::Record> drawn(CWtQueueDlg& d) {
    RecordingDevice device(d.size());
    // Without QWidget::DrawChildren the caption bar is not rendered, so the records hold just the
    // texts painted by the dialog itself.
    d.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return device.recordsOf(RecordingDevice::Kind::Text);
  }
  static QStringList textsOf(const QVector<RecordingDevice::Record>& records) {
    QStringList out;
    for (const auto& r : records)
      out << r.text;
    return out;
  }
  // Returns whether the key was accepted. QDialog ignores keys it has no use for, so true for a
  // paging key comes from the dialog's own handler.
  static bool key(CWtQueueDlg& d, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&d, &e);
    return e.isAccepted();
  }
  // Packs one record as raw bytes, the form quoteChanged takes, so a test can feed a snapshot
  // without the server.
  static QByteArray bytesOf(const CurrStockDataEx& s) {
    return QByteArray(reinterpret_cast<const char*>(&s), int(sizeof s));
  }
  // The side flag of the n-th 1735 request.
  qint32 sideAsked(int n) { return level2test::payloadI32(asks(1735)[n], 42); }
};

TEST_F(QueueDialog, FormAndGrid) {
  scriptQueue(queueBody(25));
  auto d = open(stock(0, "000001"), 11.19, 1);
  EXPECT_EQ(d->size(), QSize(813, 490));
  EXPECT_EQ(d->objectName(), "CWtQueueDlg");
  EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(d->windowTitle(), "平安银行(000001) 委托队列");
  auto* caption = d->findChild<CCaptionBar*>("caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_NE(caption->closeButton(), nullptr);
  // (490 - 40 header - 30 caption) / 30 per row = 14 rows.
  EXPECT_EQ(d->rows(), 14);
  ASSERT_TRUE(waitUntil([&] { return d->queue().size() == 25; }));
  EXPECT_EQ(d->pageCount(), 1);
  const auto texts = drawn(*d);
  const QStringList all = textsOf(texts);
  EXPECT_TRUE(all.contains("25笔"));
  EXPECT_TRUE(all.contains("委买"));
  EXPECT_TRUE(all.contains("11.19"));
  EXPECT_FALSE(all.contains("1/1")) << "one page shows no page text";
  // Ten cells a row, 77 px wide, rows of 30 from y 60, right-aligned.
  int cells = 0;
  // Volumes 1 and 12 are enough to fix the grid's origin, its column step and its row step.
  for (const auto& r : texts) {
    if (r.text == "1") {
      EXPECT_TRUE(r.position.x() < 77 && r.position.x() > 40 && r.position.y() > 60 && r.position.y() < 90);
    } else if (r.text == "12") {
      // Order 12 has index 11, so it falls in row 1, column 1: x from 77 to 154 and y from 90 to
      // 120.
      EXPECT_TRUE(r.position.x() > 77 && r.position.x() < 154 && r.position.y() > 90 && r.position.y() < 120);
    } else {
      continue;
    }
    EXPECT_EQ(r.pen.color(), context->skin()->GetColor("RED"));
    ++cells;
  }
  // Without this count the position checks would pass even if neither cell had been drawn.
  EXPECT_EQ(cells, 2);
}

TEST_F(QueueDialog, PagesOfOneHundredFortyOrders) {
  scriptQueue(queueBody(300));
  auto d = open(stock(0, "000001"), 11.19, 1);
  ASSERT_TRUE(waitUntil([&] { return d->queue().size() == 300; }));
  // 14 rows of 10 make 140 orders a page, and (300 - 1) / 140 + 1 = 3.
  EXPECT_EQ(d->pageCount(), 3);
  EXPECT_TRUE(key(*d, Qt::Key_PageDown));
  EXPECT_TRUE(key(*d, Qt::Key_PageDown));
  EXPECT_EQ(d->currentPage(), 3);
  // Two steps of 140. The page therefore begins with volume 281, and 280 belongs to the page
  // before.
  EXPECT_EQ(d->firstIndex(), 280);
  const QStringList page3 = textsOf(drawn(*d));
  EXPECT_TRUE(page3.contains("281"));
  EXPECT_TRUE(page3.contains("300"));
  EXPECT_FALSE(page3.contains("280"));
  EXPECT_TRUE(page3.contains("3/3"));
  // The next first index would be 420, past the 300 orders, so index and page both stay.
  key(*d, Qt::Key_PageDown);
  EXPECT_EQ(d->currentPage(), 3) << "no page past the last";
  // The wheel pages back; page 1 stays page 1.
  for (int i = 0; i < 4; ++i) {
    // A positive y delta pages up. Four turns are two more than needed: the index goes 280, 140, 0
    // and then stays 0, while the page number stops at 1.
    QWheelEvent up(QPointF(10, 100), QPointF(10, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(d.get(), &up);
    EXPECT_TRUE(up.isAccepted());
  }
  EXPECT_EQ(d->currentPage(), 1);
  EXPECT_EQ(d->firstIndex(), 0);
  // A queue that shrinks below the page shown starts again at page 1.
  key(*d, Qt::Key_PageDown);
  key(*d, Qt::Key_PageDown);
  // The polling timer fetches the new script by itself. With 20 orders there is one page, so the
  // page shown lies past the end and the dialog has to reset both page and index.
  scriptQueue(queueBody(20));
  ASSERT_TRUE(waitUntil([&] { return d->queue().size() == 20; }));
  EXPECT_EQ(d->pageCount(), 1);
  EXPECT_EQ(d->currentPage(), 1);
  EXPECT_EQ(d->firstIndex(), 0);
  EXPECT_TRUE(textsOf(drawn(*d)).contains("1"));
  // An empty queue: one page, "0笔".
  scriptQueue(queueBody(0));
  ASSERT_TRUE(waitUntil([&] { return d->queue().isEmpty(); }));
  // (0 - 1) / 140 truncates to 0 in integer division, and the added 1 makes one page.
  EXPECT_EQ(d->pageCount(), 1);
  EXPECT_TRUE(textsOf(drawn(*d)).contains("0笔"));
}

TEST_F(QueueDialog, APushedSnapshotCorrectsTheSide) {
  scriptQueue(queueBody(5));
  // A key the server knows nothing of: only the test's snapshots reach it.
  tagCodeWithMultiNames s = stock(0, "000001");
  s.nkey = 987654321;
  // Requests are counted from here, because the recorded list may already hold some.
  const int from = asks(1735).size();
  auto d = open(s, 11.10, 0);  // a bid price opened as side 0
  ASSERT_TRUE(waitForAsks(1735, from + 1));
  EXPECT_EQ(sideAsked(from), 1) << "side 0 asks for the ask queue";
  CurrStockDataEx q{};
  q.nkey = s.nkey;
  q.nowPrice = 11.15;
  q.buyPriceArray[0] = 11.10;
  q.sellPriceArray[0] = 11.20;
  // Called directly, so the side has changed by the time the call returns, before any further
  // poll.
  d->quoteChanged(bytesOf(q));
  EXPECT_EQ(d->side(), 1);
  ASSERT_TRUE(waitUntil([&] { return d->queue().size() == 5; }));
  const auto texts = drawn(*d);
  EXPECT_TRUE(textsOf(texts).contains("委买"));
  // The loop below keeps the last match. The header is drawn before the grid, so the match is a
  // grid cell, whose colour follows the side.
  const RecordingDevice::Record* three = nullptr;
  for (const auto& r : texts)
    three = r.text == "3" ? &r : three;
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->pen.color(), context->skin()->GetColor("RED"));
  // The side is already corrected at this point, so the request with index `now` must carry the
  // new flag.
  const int now = asks(1735).size();
  ASSERT_TRUE(waitForAsks(1735, now + 1));
  EXPECT_EQ(sideAsked(now), 0) << "the next poll asks for the bid queue";

  // Between the best prices the side stays; at or past a best price it follows.
  struct Case {
    double price, b1, a1;
    // `before` is the side the dialog is opened with and `after` the one expected once the
    // snapshot is in.
    int before, after;
  } cases[] = {{11.15, 11.10, 11.20, 0, 0}, {11.15, 11.10, 11.20, -1, -1}, {11.25, 11.10, 11.20, 1, 0},
               {11.05, 0, 11.20, 1, -1},   {11.20, 0, 11.20, -1, 0},      {11.10, 11.10, 0, 0, 1},
               {11.15, 11.10, 0, 0, -1}};
  // A best price of 0 stands for an empty side. Then a price short of the other best gives -1
  // instead of keeping the old side: 11.05 with no bid and an ask of 11.20 turns 1 into -1.
  for (const Case& c : cases) {
    auto e = open(s, c.price, c.before);
    q.buyPriceArray[0] = c.b1;
    q.sellPriceArray[0] = c.a1;
    e->quoteChanged(bytesOf(q));
    EXPECT_EQ(e->side(), c.after) << c.price << " " << c.b1 << " " << c.a1;
  }
}

TEST_F(QueueDialog, ShanghaiTakesTheSnapshotQueues) {
  const tagCodeWithMultiNames s = stock(1, "600000");
  const auto* m = market->find(1, "600000");
  // The market's book holds prices in thousandths, while the dialog takes them as plain decimals.
  const double a1 = market->bookSide(*m, false)[0].price / 1000.0;
  // Taken before the dialog opens, so the comparison at the end also covers the request SetData
  // could have sent.
  const int from = asks(1735).size();
  auto d = open(s, a1, 0);
  CurrStockDataEx q{};
  ASSERT_TRUE(comm().GetCurrStockDataEx(s, q));
  d->quoteChanged(bytesOf(q));
  const QVector<qint64> expected = market->queueVolumes(*m, false, 0);
  // The snapshot record has room for 50 entries a side, so a longer market queue arrives cut to
  // 50.
  ASSERT_EQ(d->queue().size(), std::min(50, int(expected.size())));
  EXPECT_DOUBLE_EQ(d->queue()[2].volume, double(expected[2]));
  const auto cells = drawn(*d);
  const RecordingDevice::Record* first = nullptr;
  // Keeps the first match, since later orders may have the same volume as the first one.
  for (const auto& r : cells)
    first = !first && r.text == QString::number(expected[0]) ? &r : first;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pen.color(), context->skin()->GetColor("GREEN"));
  // A count past the 50 entries reads no further than them.
  q.sellQueueCount = 80;
  d->quoteChanged(bytesOf(q));
  EXPECT_EQ(d->queue().size(), 50);
  // A negative count is clamped to 0 and empties the queue instead of forming a range that ends
  // before it starts.
  q.sellQueueCount = -3;
  d->quoteChanged(bytesOf(q));
  EXPECT_TRUE(d->queue().isEmpty());
  // A deeper price has no queue in the snapshot; nothing is asked.
  auto deeper = open(s, a1 + 0.05, 0);
  // The price equals neither best price, so neither snapshot queue is taken and the list stays as
  // empty as it was on opening.
  deeper->quoteChanged(bytesOf(q));
  EXPECT_TRUE(deeper->queue().isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(asks(1735).size(), from);
}

TEST_F(QueueDialog, OtherMarketsShowNoOrders) {
  tagCodeWithMultiNames hk{};
  // Neither 0, which polls the server, nor 1, which reads the snapshot queues.
  hk.setcode = 2;
  std::strcpy(hk.code, "00700");
  hk.nkey = 4242;
  auto d = open(hk, 380.2, 1);
  const QStringList all = textsOf(drawn(*d));
  EXPECT_TRUE(all.contains("0笔"));
  // No queue was ever taken, so the page count keeps its initial 0. An empty answer for market 0
  // would have made it 1.
  EXPECT_EQ(d->pageCount(), 0);
}

TEST_F(QueueDialog, BrokenAndForeignAnswersChangeNothing) {
  scriptQueue(queueBody(12));
  const tagCodeWithMultiNames s = stock(0, "000001");
  auto d = open(s, 11.19, 1);
  ASSERT_TRUE(waitUntil([&] { return d->queue().size() == 12; }));
  struct Case {
    const char* what;
    QByteArray body;
  } cases[] = {{"negative count", queueBody(3, -1)},
               {"count past the body", queueBody(3, 4)},
               {"no count", QByteArray(2, '\0')}};
  for (const Case& c : cases) {
    scriptQueue(c.body);
    // One more request could still have met the old script. Waiting for two leaves the first of
    // them a poll interval in which its broken answer can arrive.
    ASSERT_TRUE(waitForAsks(1735, asks(1735).size() + 2)) << c.what;
    QCoreApplication::processEvents();
    EXPECT_EQ(d->queue().size(), 12) << c.what;
  }
  // An answer for another price (a request sent before a change) is not
  // this one's: the server gives 11.18 seven orders, 11.19 twelve.
  server.onRequest(1735, [](const orvex::testing::QuoteRequestFrame& r) {
    double price = 0;
    // Copied with memcpy because offset 34 is not aligned for a double.
    std::memcpy(&price, r.payload.constData() + 34, sizeof price);
    return QList<orvex::testing::QuoteAnswerFrame>{
        orvex::testing::answerTo(r, queueBody(std::abs(price - 11.18) < 1e-6 ? 7 : 12))};
  });
  CQuoteRequest* other = comm().GetMMPTickEx(s, 11.18, 0);
  ASSERT_NE(other, nullptr);
  bool answered = false;
  // The slot finds its request through sender(), so it has to be reached by the signal and not by
  // a plain call.
  QObject::connect(other, &CQuoteRequest::response, d.get(), &CWtQueueDlg::response);
  // Connected after the dialog's slot. Qt runs slots in connection order, so once `answered` is
  // true the dialog has already dealt with the answer.
  QObject::connect(other, &CQuoteRequest::response, d.get(), [&] { answered = true; });
  ASSERT_TRUE(comm().SendRequest(other));
  ASSERT_TRUE(waitUntil([&] { return answered; }));
  // Seven orders here would mean that the answer for 11.18 had been taken.
  EXPECT_EQ(d->queue().size(), 12);
}

TEST_F(QueueDialog, TooSmallForRowsPagesNothing) {
  scriptQueue(queueBody(30));
  auto d = std::make_unique<CWtQueueDlg>(*context, nullptr);
  // Has to come before SetData, which derives the rows from the current height: (90 - 40 - 30) /
  // 30 is below 1 and truncates to 0.
  d->resize(813, 90);
  d->SetData(stock(0, "000001"), 11.19, 1);
  EXPECT_EQ(d->rows(), 0);
  ASSERT_TRUE(waitUntil([&] { return d->queue().size() == 30; }));
  // The orders are stored all the same, but the page arithmetic is skipped, as it would divide by
  // zero rows.
  EXPECT_EQ(d->pageCount(), 0);
  key(*d, Qt::Key_PageDown);
  EXPECT_EQ(d->firstIndex(), 0);
  EXPECT_FALSE(textsOf(drawn(*d)).contains("1"));
}

TEST_F(QueueDialog, Screenshots) {
  // 187 orders fill one page and part of a second, so the pictures also show the page text.
  scriptQueue(queueBody(187));
  for (const QString skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    auto d = open(stock(0, "000001"), 11.19, 1);
    ASSERT_TRUE(waitUntil([&] { return d->queue().size() == 187; }));
    QImage image(d->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is filled before the dialog is rendered on it.
    image.fill(Qt::black);
    d->render(&image);
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/lv2_queue_dialog_%1.png").arg(skin)));
  }
}
