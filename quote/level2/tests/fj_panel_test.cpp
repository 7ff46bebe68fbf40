// The price-volume table: the growth of pushed snapshots folded into its
// rows (in place, inserted in price order, never negative), loading today's
// and a past day's table from the loopback market, late answers for a stock
// the panel has left, the page, keys, clicks and the view switch.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>

#include "quote/level2/pt_fj_panel.h"
#include "quote/level2/tests/level2_fixture.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::waitUntil;

namespace {

// Prices are in thousandths, so 10500 is 10.50. The volume is derived from the two sides, which
// keeps each built row consistent.
PriceVolTable row(double price, int in, int out) {
  PriceVolTable r{};
  r.price = price;
  r.inVol = in;
  r.outVol = out;
  r.volume = in + out;
  return r;
}

// 10.50 / 10.40 / 10.30 / 10.20 with 100 inside and 200 outside each: the
// snapshot so far had 400 inside and 800 outside.
struct Table {
  QVector<PriceVolTable> rows{row(10500, 100, 200), row(10400, 100, 200), row(10300, 100, 200), row(10200, 100, 200)};
  // Four rows of 300 give the total of 1200, and 300 is also the largest row. The last totals
  // equal the rows' sides (400 and 800), so growth is counted from exactly what the rows hold.
  PriceVolSums sums{1200, 400, 800, 300, 1200};
};

// The table with a history date, as a host that shows a past day sets it.
class PastTable : public CPTFJPanel {
 public:
  using CPTFJPanel::CPTFJPanel;
  // Just stores the date and loads nothing; it has to be called before the stock is set, so that
  // the load which follows asks for that day.
  void setDate(int date) { showDate_ = date; }
};

QVector<double> prices(const QVector<PriceVolTable>& rows) {
  QVector<double> out;
  for (const PriceVolTable& r : rows)
    out << double(r.price);
  return out;
}

}  // namespace

TEST(PriceVolGrowth, SnapshotsGoToTheRowOfTheirPriceOrANewOneInPriceOrder) {
  struct Case {
    const char* what;
    double price;
    QVector<double> prices;  // after
    int at;                  // the row that took the growth
  };
  const Case cases[] = {
      {"between two rows", 10350, {10500, 10400, 10350, 10300, 10200}, 2},
      {"above the top", 10600, {10600, 10500, 10400, 10300, 10200}, 0},
      {"below the bottom", 10100, {10500, 10400, 10300, 10200, 10100}, 4},
      {"on the top row", 10500, {10500, 10400, 10300, 10200}, 0},
      {"on an inner row", 10400, {10500, 10400, 10300, 10200}, 1},
      {"on the bottom row", 10200, {10500, 10400, 10300, 10200}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table t;
    const QVector<PriceVolTable> before = t.rows;
    // The volumes passed in are cumulative: against the 400 and 800 of the table they mean a
    // growth of 30 inside and 50 outside.
    AddPriceVolGrowth(t.rows, t.sums, c.price, 430, 850);
    EXPECT_EQ(prices(t.rows), c.prices);
    const PriceVolTable grown = t.rows[c.at];
    // An unchanged row count means the growth joined an existing row, which keeps its 100 and 200;
    // an inserted row starts from zero.
    const bool existed = c.prices.size() == before.size();
    EXPECT_EQ(int(grown.inVol), (existed ? 100 : 0) + 30);
    EXPECT_EQ(int(grown.outVol), (existed ? 200 : 0) + 50);
    EXPECT_EQ(int(grown.volume), grown.inVol + grown.outVol);
    EXPECT_EQ(t.sums.totalVolume, 1200 + 80);
    EXPECT_EQ(t.sums.lastInside, 430);
    EXPECT_EQ(t.sums.lastOutside, 850);
    EXPECT_EQ(t.sums.lastTotal, 1280);
    // A joined row grows to 300 + 80 = 380 and becomes the new maximum, while an inserted row of
    // 80 leaves it at 300.
    EXPECT_EQ(t.sums.maxVolume, std::max(300, int(grown.volume)));
  }
}

// The prices lie above, on, between and below the rows, so both the insertion and the update in
// place are tried without growth.
TEST(PriceVolGrowth, EqualOrFallingVolumesAddNothingAnywhere) {
  // The cumulative volumes of a later snapshot below the table's (a server
  // restart, a corrected trade): every row stays at or below the totals.
  for (const double price : {10600.0, 10500.0, 10350.0, 10200.0, 10100.0}) {
    SCOPED_TRACE(price);
    Table same;
    AddPriceVolGrowth(same.rows, same.sums, price, 400, 800);
    EXPECT_EQ(prices(same.rows), prices(Table().rows)) << "no growth makes no row";
    EXPECT_EQ(same.sums.totalVolume, 1200);

    Table back;
    AddPriceVolGrowth(back.rows, back.sums, price, 50, 60);
    EXPECT_EQ(prices(back.rows), prices(Table().rows));
    for (const PriceVolTable& r : back.rows) {
      EXPECT_LE(int(r.inVol), 100);
      EXPECT_LE(int(r.outVol), 200);
      EXPECT_GE(int(r.volume), 0);
    }
    EXPECT_EQ(back.sums.lastTotal, 110) << "the table follows the snapshot's totals";
    // Only what comes after counts: one side back, the other on.
    AddPriceVolGrowth(back.rows, back.sums, 10500, 40, 90);
    // Row 0 is 10500. Inside fell from 50 to 40 and adds nothing, while outside rose from 60 to 90
    // and adds 30 to its 200: each side is compared on its own.
    EXPECT_EQ(int(back.rows[0].inVol), 100);
    EXPECT_EQ(int(back.rows[0].outVol), 230);
  }
}

TEST(PriceVolGrowth, AnEmptyTableStartsFromTheWholeVolumes) {
  QVector<PriceVolTable> rows;
  PriceVolSums sums;
  AddPriceVolGrowth(rows, sums, 10300, 0, 0);
  EXPECT_TRUE(rows.isEmpty()) << "a snapshot before the first trade";
  // With no earlier totals the whole volume counts as growth. The fraction is dropped, so 700.6
  // and 300 make 1000, not 1001.
  AddPriceVolGrowth(rows, sums, 10300, 700.6, 300);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(int(rows[0].volume), 1000);
  EXPECT_EQ(sums.lastTotal, 1000);
  // Volumes beyond the record's range saturate instead of wrapping.
  AddPriceVolGrowth(rows, sums, 10300, 700.6 + 5e9, 300);
  // 5e9 is above the 32-bit maximum of 2147483647. The row's volume has to stop there too,
  // although the outside part is added on top of a side that is already full.
  EXPECT_EQ(int(rows[0].inVol), INT32_MAX);
  EXPECT_EQ(int(rows[0].volume), INT32_MAX);
}

class PriceTable : public level2test::Level2Fixture {
 protected:
  CPTFJPanel& table(int style = 2, QSize size = QSize(720, 400)) {
    COrvexWidget& host = addPanel(9, style, size);
    return panelOf<CPTFJPanel>(host);
  }
  COrvexWidget& hostOf(const CPTFJPanel& panel) const { return *static_cast<COrvexWidget*>(panel.host()); }
  // Tells a filled table from an empty one, so it cannot be used to wait for an empty answer.
  bool loaded(const CPTFJPanel& panel) const { return panel.rowCount() > 0; }
  // Looks in market 1 and dereferences the result at once; the code must exist in the loopback
  // market.
  const orvex::testing::MarketStock& marketStock(const char* code) const { return *market->find(1, code); }
  // The stock's cached snapshot pushed at `clock`: older than the table
  // answer's, whose snapshot then sets the update flag, or newer, which
  // leaves the table as loaded.
  void cacheSnapshotAt(const tagCodeWithMultiNames& s, const QTime& clock) {
    orvex::testing::SnapshotMover mover(server, *market, marketStock(s.code));
    const int32_t ticks = tickCountOf(mover.move(market->nowPrice(marketStock(s.code)), 0, clock));
    // The tick count comes from the record just pushed, so the wait ends on this very snapshot and
    // not on one cached before. As the assertion sits in a helper, its failure leaves the helper
    // but not the calling test.
    ASSERT_TRUE(waitUntil([&] {
      CurrStockDataEx cached{};
      return comm().GetCurrStockDataEx(s.nkey, cached) && cached.tickCount == ticks;
    }));
  }
  static int32_t tickCountOf(const QByteArray& record) {
    return reinterpret_cast<const CurrStockDataEx*>(record.constData())->tickCount;
  }
};

TEST_F(PriceTable, TodaysTableLoadsSortedWithTheLowestPricesInView) {
  // 62 px of title and headers, 4 px of margin and three lines of 30 px give 3 rows in each half,
  // hence the page of 6 checked below.
  CPTFJPanel& panel = table(2, QSize(720, 62 + 4 + 30 * 3));  // 3 rows a half
  const tagCodeWithMultiNames s = stock(1, "600000");
  // The 14:59 push is the newer case of cacheSnapshotAt(), so the rows and sums compared below
  // stay as loaded.
  cacheSnapshotAt(s, QTime(14, 59));
  panel.setPanelAttributeValue(kAttributeStock, s);
  ASSERT_TRUE(waitUntil([&] { return loaded(panel); }));
  const auto expected = market->priceRows(marketStock("600000"), market->tradingDate);
  ASSERT_EQ(panel.rowCount(), expected.size());
  ASSERT_GT(panel.rowCount(), panel.pageRows());
  // The rows' own ordering is by falling price, as the next check confirms: the highest price
  // comes first.
  EXPECT_TRUE(std::is_sorted(panel.rows().begin(), panel.rows().end()));
  EXPECT_GT(double(panel.rows().first().price), double(panel.rows().last().price));
  qint64 volume = 0, inside = 0, outside = 0, largest = 0;
  for (const auto& r : expected) {
    volume += r.volume, inside += r.inside, outside += r.outside;
    largest = std::max(largest, r.volume);
    // Rows are matched by price and not by index, so the comparison does not depend on the order
    // in which the market lists them.
    const auto it = std::find_if(panel.rows().begin(), panel.rows().end(),
                                 [&](const PriceVolTable& p) { return p.price == double(r.price); });
    ASSERT_NE(it, panel.rows().end()) << r.price;
    EXPECT_EQ(int(it->volume), r.volume);
    EXPECT_EQ(int(it->inVol), r.inside);
  }
  EXPECT_EQ(panel.sums().totalVolume, volume);
  EXPECT_EQ(panel.sums().lastInside, inside);
  EXPECT_EQ(panel.sums().lastOutside, outside);
  EXPECT_EQ(panel.sums().maxVolume, largest);
  EXPECT_EQ(panel.pageRows(), 6);
  // A loaded table opens on its last page with the last row selected. With 20 rows the first
  // visible one would be 14 and the selection 5, which counts within the page.
  EXPECT_EQ(panel.firstVisible(), panel.rowCount() - 6);
  EXPECT_EQ(panel.selectedRow(), 5);
  EXPECT_DOUBLE_EQ(panel.basePrice(), 10.25) << "the answer's previous close";

  // PageUp moves towards the highest prices; PageDown back to the end.
  EXPECT_TRUE(panel.KeyDownProc(Qt::Key_PageUp));
  // With 20 rows this goes from 14 to 8; the max covers a table of fewer than 12 rows, where the
  // page stops at 0.
  EXPECT_EQ(panel.firstVisible(), std::max(0, panel.rowCount() - 12));
  EXPECT_TRUE(panel.KeyDownProc(Qt::Key_PageDown));
  EXPECT_EQ(panel.firstVisible(), panel.rowCount() - 6);
  EXPECT_FALSE(panel.KeyDownProc(Qt::Key_Down)) << "the last row is selected";
  EXPECT_TRUE(panel.KeyDownProc(Qt::Key_Up));
  EXPECT_EQ(panel.selectedRow(), 4);
  EXPECT_FALSE(panel.KeyDownProc(Qt::Key_Left));
}

TEST_F(PriceTable, PushedSnapshotsFollowTheDayWhileTheAnswerWasNewer) {
  const tagCodeWithMultiNames s = stock(1, "600000");
  // The 10:00 push is the older case of cacheSnapshotAt(): the table's answer is newer, and later
  // pushes are then folded into the rows.
  cacheSnapshotAt(s, QTime(10, 0));
  orvex::testing::SnapshotMover mover(server, *market, marketStock("600000"));
  const CurrStockDataEx served = *reinterpret_cast<const CurrStockDataEx*>(mover.record().constData());
  ASSERT_GT(served.inSide, 0);
  ASSERT_GT(served.outSide, 0);
  CPTFJPanel& panel = table();
  panel.setPanelAttributeValue(kAttributeStock, s);
  ASSERT_TRUE(waitUntil([&] { return loaded(panel); }));
  const QVector<PriceVolTable> loadedRows = panel.rows();
  // The subscription's answer carries the market's snapshot, whose side
  // volumes are the table's sums: the table follows it without a change to
  // any row.
  ASSERT_TRUE(waitUntil([&] {
    CurrStockDataEx cached{};
    return comm().GetCurrStockDataEx(s.nkey, cached) && cached.quoteTime == served.quoteTime;
  }));
  // The wait above watches the communicator's cache, not the panel; the pause gives the panel time
  // to act on the snapshot before its rows are compared.
  orvex::testing::settle(50);
  const double in = served.inSide, out = served.outSide;
  EXPECT_EQ(panel.sums().lastInside, in);
  EXPECT_EQ(panel.sums().lastOutside, out);
  ASSERT_EQ(panel.rowCount(), loadedRows.size());
  for (int i = 0; i < loadedRows.size(); ++i) {
    EXPECT_EQ(double(panel.rows()[i].price), double(loadedRows[i].price));
    EXPECT_EQ(int(panel.rows()[i].volume), int(loadedRows[i].volume));
  }
  // The count and the top row are copied before the first push, as the baseline for the checks
  // that follow.
  const int rows = panel.rowCount();
  const PriceVolTable top = panel.rows().first();

  // At the top price: the growth joins that row.
  mover.moveSides(qint64(top.price), qint64(in) + 30, qint64(out) + 70, QTime(10, 31));
  ASSERT_TRUE(waitUntil([&] { return panel.sums().lastInside == in + 30; }));
  EXPECT_EQ(panel.rowCount(), rows);
  EXPECT_EQ(int(panel.rows().first().inVol), top.inVol + 30);
  EXPECT_EQ(int(panel.rows().first().outVol), top.outVol + 70);

  // Above it: a new top row with only the new growth.
  mover.moveSides(qint64(top.price) + 500, qint64(in) + 40, qint64(out) + 70, QTime(10, 32));
  ASSERT_TRUE(waitUntil([&] { return panel.rowCount() == rows + 1; }));
  EXPECT_EQ(double(panel.rows().first().price), top.price + 500);
  EXPECT_EQ(int(panel.rows().first().volume), 10);

  // Volumes that went back at the bottom price add nothing.
  const PriceVolTable bottom = panel.rows().last();
  mover.moveSides(qint64(bottom.price), 5, 5, QTime(10, 33));
  // The sums follow the snapshot down to 5 + 5 = 10 even though no row changes, which gives the
  // wait something to observe.
  ASSERT_TRUE(waitUntil([&] { return panel.sums().lastTotal == 10; }));
  EXPECT_EQ(int(panel.rows().last().volume), bottom.volume);
  EXPECT_EQ(panel.rowCount(), rows + 1);
}

TEST_F(PriceTable, WithoutANewerAnswerAndForAPastDayPushesChangeNothing) {
  const tagCodeWithMultiNames s = stock(1, "600000");
  cacheSnapshotAt(s, QTime(10, 0));
  orvex::testing::SnapshotMover mover(server, *market, marketStock("600000"));

  // While this scope lives, kind 9 makes a PastTable; the static_cast on the next line depends on
  // it.
  panelstest::PanelKindScope<PastTable> pastKind{9};
  auto& past = static_cast<PastTable&>(table());
  past.setDate(market->earlierDays(1).first().toString("yyyyMMdd").toInt());
  past.setPanelAttributeValue(kAttributeStock, s);
  ASSERT_TRUE(waitUntil([&] { return loaded(past); }));
  EXPECT_FLOAT_EQ(float(past.basePrice()), 10.25f) << "the answer's reference price";
  // A past day's table takes no totals from today's snapshot.
  EXPECT_EQ(past.sums().lastTotal, 0);
  const auto expected = market->priceRows(marketStock("600000"), market->earlierDays(1).first());
  EXPECT_EQ(past.rowCount(), expected.size());
  const QVector<PriceVolTable> before = past.rows();
  // The price is 0.10 above the top row and the volumes are large, so a table that followed the
  // push would gain a row. The cache shows when the push has arrived; the pause after it leaves
  // time for a wrong reaction.
  mover.moveSides(qint64(before.first().price) + 100, 100000, 100000, QTime(10, 40));
  ASSERT_TRUE(waitUntil([&] {
    CurrStockDataEx cached{};
    return comm().GetCurrStockDataEx(s.nkey, cached) && cached.inSide == 100000;
  }));
  orvex::testing::settle(50);
  EXPECT_EQ(past.rowCount(), before.size());
}

TEST_F(PriceTable, AnAnswerForTheStockLeftBehindNeverFillsTheTable) {
  // A's answer is held back until B's table is in.
  server.onRequest(1365, [m = market](const QuoteRequestFrame& r) {
    QuoteAnswerFrame a = orvex::testing::answerTo(r, m->priceTable(r.payload));
    // The code stands at byte 2 of the request, after the two bytes of the market. Delaying one
    // stock's answer makes it arrive after the other's, whatever the order of the requests.
    if (r.payload.mid(2, 6) == "600036")
      a.delayMs = 400;
    return QList<QuoteAnswerFrame>{a};
  });
  CPTFJPanel& panel = table();
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600036"));
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600519"));
  const auto own = market->priceRows(marketStock("600519"), market->tradingDate);
  ASSERT_TRUE(waitUntil([&] { return panel.rowCount() == own.size(); }));
  const QVector<double> shown = prices(panel.rows());
  // Both requests must have gone out, or there would be no late answer to test. The 600 ms pause
  // then outlasts the 400 ms delay.
  ASSERT_TRUE(waitUntil([&] { return asks(1365).size() == 2; }));
  orvex::testing::settle(600);
  EXPECT_EQ(prices(panel.rows()), shown);
  // Prices are in thousandths, so the limit is 1000.00. It tells the two stocks apart even if
  // their tables had the same number of rows.
  EXPECT_GT(double(panel.rows().last().price), 1000000) << "the prices of 600519, not of 600036";
}

TEST_F(PriceTable, EmptyAndBrokenAnswersKeepWhatIsShown) {
  auto count = std::make_shared<std::atomic<int>>(-1);  // -1: the market's table; 0: an empty one; 5: a count its body cannot hold
  server.onRequest(1365, [count, m = market](const QuoteRequestFrame& r) {
    QByteArray body = m->priceTable(r.payload);
    // The body shrinks to the two bytes of the row count, low byte first: 0 is a complete empty
    // table, while 5 announces rows that do not follow.
    if (*count >= 0)
      body = QByteArray(1, char(count->load())) + QByteArray(1, '\0');
    return QList<QuoteAnswerFrame>{orvex::testing::answerTo(r, body)};
  });
  CPTFJPanel& panel = table();
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  ASSERT_TRUE(waitUntil([&] { return loaded(panel); }));
  const QVector<double> shown = prices(panel.rows());

  *count = 5;
  panel.RequestData();
  ASSERT_TRUE(waitForAsks(1365, 2));
  // A rejected answer changes nothing that could be waited for, so a fixed pause stands in for the
  // wait.
  orvex::testing::settle(200);
  EXPECT_EQ(prices(panel.rows()), shown) << "a broken answer replaces nothing";

  *count = 0;
  panel.RequestData();
  // An empty answer, unlike a broken one, does replace the table; the selection dropping to -1
  // shows that it has been taken.
  ASSERT_TRUE(waitUntil([&] { return panel.selectedRow() == -1; }));
  EXPECT_EQ(panel.rowCount(), 0);
  EXPECT_EQ(panel.firstVisible(), 0);
  const QStringList drawn = textsOnly(texts(hostOf(panel)));
  EXPECT_TRUE(drawn.contains(QStringLiteral("价格")));
  // One title and four headers in each of the two halves make nine texts; one more would be a row
  // left over.
  EXPECT_EQ(drawn.size(), 1 + 2 * 4) << "title and headers only: " << drawn.join('|').toStdString();
  EXPECT_FALSE(panel.KeyDownProc(Qt::Key_Up));
  EXPECT_FALSE(panel.KeyDownProc(Qt::Key_Down));
}

TEST_F(PriceTable, AnIndexShowsAmountsWithoutTheBidShare) {
  CPTFJPanel& panel = table();
  cacheSnapshotAt(stock(1, "000001"), QTime(14, 59));
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "000001"));
  ASSERT_TRUE(waitUntil([&] { return loaded(panel); }));
  const auto expected = market->priceRows(marketStock("000001"), market->tradingDate);
  qint64 inside = 0;
  // Each row is divided before it is added. Two rows of 150 give 1 + 1 = 2, where dividing their
  // sum would give 3.
  for (const auto& r : expected)
    inside += r.inside / 100;
  EXPECT_EQ(panel.sums().lastInside, inside) << "inside and outside parts divided by 100";
  const QStringList drawn = textsOnly(texts(hostOf(panel)));
  EXPECT_TRUE(drawn.contains(QStringLiteral("成交额")));
  EXPECT_FALSE(drawn.contains(QStringLiteral("成交量")));
  EXPECT_FALSE(drawn.contains(QStringLiteral("竞买率%")));
}

TEST_F(PriceTable, TheLargePageFillsTheLeftHalfFirst) {
  // Five lines of 30 px in two halves make a page of 10, so rows 0 to 4 belong on the left and 5
  // to 9 on the right.
  CPTFJPanel& panel = table(2, QSize(720, 66 + 30 * 5));  // pageRows 10
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  ASSERT_TRUE(waitUntil([&] { return loaded(panel); }));
  ASSERT_EQ(panel.pageRows(), 10);
  ASSERT_GE(panel.rowCount(), 10);
  const QVector<level2test::Drawn> drawn = texts(hostOf(panel));
  // Row texts are the prices with two decimals; find where rows 0, 4, 5 went.
  const auto priceAt = [&](int i) {
    const QString text = QString::number(panel.rows()[panel.firstVisible() + i].price / 1000, 'f', 2);
    // Texts down to y 62 belong to the title and the headers and are skipped.
    for (const auto& d : drawn)
      if (d.text == text && d.at.y() > 62)
        return d.at;
    return QPointF(-1, -1);
  };
  // The left half is 720 * 0.5 - 2 = 358 px wide, and with the 4 px after it the boundary lies at
  // 362.
  const int half = int(720 * 0.5 - 2) + 4;
  EXPECT_LT(priceAt(0).x(), half);
  EXPECT_LT(priceAt(4).x(), half);
  // Row 4 is the fifth line, below 62 + 4 * 30 = 182; row 5 is back on the first line, above 92.
  EXPECT_GT(priceAt(4).y(), 62 + 30 * 4);
  EXPECT_GT(priceAt(5).x(), half) << "the sixth row starts the right half";
  EXPECT_LT(priceAt(5).y(), 62 + 30);

  // Clicks: the title selects nothing, line 1 of the right half is row 6.
  EXPECT_TRUE(panel.LButtonDown(QPointF(10, 40)));
  EXPECT_EQ(panel.selectedRow(), -1);
  EXPECT_TRUE(panel.LButtonDown(QPointF(400, 66 + 45)));
  EXPECT_EQ(panel.selectedRow(), 6);
  EXPECT_FALSE(panel.LButtonDown(QPointF(800, 100))) << "outside the panel";
}

TEST_F(PriceTable, KeysWheelAndDoubleClickAsTheHostDeliversThem) {
  CPTFJPanel& panel = table(2, QSize(720, 66 + 30 * 2));  // pageRows 4
  COrvexWidget& host = hostOf(panel);
  panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  ASSERT_TRUE(waitUntil([&] { return loaded(panel); }));
  const int last = panel.rowCount() - 4;
  ASSERT_EQ(panel.firstVisible(), last);

  host.show();
  QApplication::setActiveWindow(&host);
  host.setFocus();
  // The keys below are meant to reach a host that holds the keyboard focus, so the test goes no
  // further without it.
  ASSERT_TRUE(waitUntil([&] { return host.hasFocus(); }));
  QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  EXPECT_TRUE(panel.preEvent(&pageUp));
  EXPECT_EQ(panel.firstVisible(), std::max(0, last - 4));
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  // A key the table does not use is left unhandled on both paths, preEvent() and keyPressEvent().
  EXPECT_FALSE(panel.preEvent(&other));
  EXPECT_FALSE(panel.keyPressEvent(&other));
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  EXPECT_TRUE(panel.keyPressEvent(&down));

  QWheelEvent away(QPointF(10, 100), QPointF(10, 100), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  EXPECT_TRUE(panel.wheelEvent(&away));
  // One wheel step of -120 brings the view back to the last page, which the page-up had left.
  EXPECT_EQ(panel.firstVisible(), last);

  orvex::testing::BusObserver observer(context->RouterName());
  ASSERT_TRUE(observer.endpoint().subscribe("screen", "SwitchView"));
  // The observer must be listening before the double click, and the group must be set before it
  // too, as the message is expected on "screen".
  ASSERT_TRUE(panelstest::waitUntilListening(observer, context->RouterName(), "screen", "SwitchView"));
  panel.setScreenGroup("screen");
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(10, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(panel.mouseDoubleClickEvent(&twice));
  ASSERT_TRUE(observer.waitForCount(1));
  const QJsonObject sent = QJsonDocument::fromJson(observer.messages().first().msg).object();
  EXPECT_EQ(sent.value("type").toInt(), 2);
  EXPECT_EQ(sent.value("param1").toInt(), 501);
  EXPECT_TRUE(sent.value("attrs").toArray().isEmpty());
}

TEST_F(PriceTable, ScreenshotsOfBothLayoutsInBothSkins) {
  for (const QString& skin : {QStringLiteral("dark"), QStringLiteral("light")}) {
    // The skin is changed before the panel is made, so each of the four pictures shows a panel
    // built under its own skin.
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    for (const int style : {2, 1}) {
      CPTFJPanel& panel = style == 2 ? table(2, QSize(720, 400)) : table(1, QSize(300, 400));
      panel.setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
      ASSERT_TRUE(waitUntil([&] { return loaded(panel); }));
      // Moves the selection from the last row to the one above, so the picture has a highlighted
      // row with neighbours on both sides.
      panel.KeyDownProc(Qt::Key_Up);
      // The name joins layout and skin, as in "price_volume_large_dark", so the four pictures do
      // not overwrite one another.
      screenshot(hostOf(panel), QStringLiteral("price_volume_%1_%2").arg(style == 2 ? "large" : "compact", skin));
    }
  }
}
