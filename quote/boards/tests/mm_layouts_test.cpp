// The bid/ask board's layouts: where each puts its rows, the reference its
// prices are coloured against, the imbalance header and force bar, the
// order queues, the futures and two-column layouts, and screenshots of the
// default, two-column, Level-2 and futures layouts in both shipped skins.
#include <QCoreApplication>
#include <QPainter>
#include <QTranslator>

#include "quote/boards/tests/mm_fixture.h"
#include "skin/skin_implement.h"

using namespace Orvex;
using boardstest::Drawn;
using boardstest::fillBook;
using boardstest::MMProbe;
using Kind = orvex::testing::RecordingDevice::Kind;

// The helpers read the texts and the device of the last paint, so record has to run first.
class MMLayouts : public boardstest::MMFixture {
 protected:
  // The baseline of `text` lies in the row from `top` 20 high.
  void expectRow(const QString& what, double top) {
    const Drawn* d = text(what);
    ASSERT_NE(d, nullptr) << qPrintable(what);
    // The top is excluded and the lower edge included, so a baseline on a border belongs to the
    // row above.
    EXPECT_GT(d->at.y(), top) << qPrintable(what);
    EXPECT_LE(d->at.y(), top + 20) << qPrintable(what);
  }
  int count(const QString& what) const {
    int n = 0;
    for (const Drawn& d : drawn)
      n += d.text == what;
    return n;
  }
  // The first filled rectangle in the key's colour; null when none.
  QRectF fill(const char* colorKey) const {
    for (const auto& r : fills())
      if (r.brush.color() == color(colorKey))
        return r.rect;
    return QRectF();
  }
};

TEST_F(MMLayouts, TheSmallLayoutsPlaceTheLevelsAndColourThemByTheirReference) {
  struct Case {
    int infoStyle;
    double ask5, ask1, bid1, bid5;
    // Ask 1 at 10.01 against a reference of 10.02 (the panel's) or 10 (the
    // snapshot's previous close).
    const char* ask1Color;
  };
  // Info style 0 colours against the panel's reference, and 10.01 is below 10.02; the others use
  // the snapshot's previous close of 10, and 10.01 is above it. Style 3 has no header, so its rows
  // sit 20 higher.
  const Case cases[] = {{0, 20, 100, 120, 200, "DOWN"},
                        {1, 20, 100, 120, 200, "UP"},
                        {2, 20, 100, 120, 200, "UP"},
                        {3, 0, 80, 100, 180, "UP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.infoStyle);
    useStockInfoStyle(c.infoStyle);
    MMProbe& b = showMM(0, "600000");
    fillBook(b.snapshot_);
    // showMM sets both references to 10; moving one to 10.02 makes the colour tell which was used.
    b.referencePrice_ = 10.02;
    record(*b.orvexHost());
    expectRow("10.05", c.ask5);
    expectRow("500", c.ask5);  // each row shows its own level's volume
    expectRow("10.01", c.ask1);
    expectRow("100", c.ask1);
    expectRow("9.99", c.bid1);
    expectRow("210", c.bid1);
    expectRow("9.95", c.bid5);
    expectRow("1050", c.bid5);
    EXPECT_EQ(text("10.01")->color, color(c.ask1Color));
  }
}

TEST_F(MMLayouts, TheImbalanceHeaderShowsRatioAndDifferenceOrTwoDashes) {
  for (int infoStyle : {0, 1, 2}) {
    SCOPED_TRACE(infoStyle);
    useStockInfoStyle(infoStyle);
    MMProbe& b = showMM(0, "600000");
    // Bids add up to 1000 + 2000 = 3000 against asks of 1000, so the difference is 2000 and the
    // ratio 2000 / 4000 = 50 %. Without the tenth level both sides would be equal.
    b.snapshot_.buyVolumeArray[0] = 1000;
    b.snapshot_.buyVolumeArray[9] = 2000;  // beyond the five levels shown, counted all the same
    b.snapshot_.sellVolumeArray[2] = 1000;
    record(*b.orvexHost());
    ASSERT_NE(text("50.00%"), nullptr);
    EXPECT_EQ(text("50.00%")->color, color("UP"));
    ASSERT_NE(text("2000"), nullptr);
    EXPECT_EQ(text("2000")->color, color("UP"));
    EXPECT_LT(text("2000")->at.y(), 20);
    EXPECT_EQ(count("--"), 0);

    b.snapshot_ = CurrStockDataEx{};
    record(*b.orvexHost());
    // One for the ratio, whose divisor would be 0, and one for the difference.
    EXPECT_EQ(count("--"), 2);
    for (const Drawn& d : drawn)
      if (d.text == "--") {
        EXPECT_EQ(d.color, color("TXT"));
      }
    EXPECT_EQ(text("0"), nullptr) << "no volumes";
  }
  // More asks than bids: negative, in "DOWN".
  useStockInfoStyle(0);
  MMProbe& b = showMM(0, "600000");
  // (1000 - 3000) / 4000 = -50 %, with a difference of -2000.
  b.snapshot_.buyVolumeArray[0] = 1000;
  b.snapshot_.sellVolumeArray[0] = 3000;
  record(*b.orvexHost());
  ASSERT_NE(text("-50.00%"), nullptr);
  EXPECT_EQ(text("-2000")->color, color("DOWN"));
}

TEST_F(MMLayouts, TheDefaultLayoutFramesThePricedCellUnderThePointer) {
  MMProbe& b = showMM(0, "600000");
  fillBook(b.snapshot_);
  b.snapshot_.sellPriceArray[4] = 0;  // ask 5 row: 20..40
  // Picks the unfilled rectangles lower than a 20-pixel row, which sets the pointer's frame apart
  // from larger outlines. It reads device anew on each call, since record replaces it.
  auto frames = [&] {
    QVector<orvex::testing::RecordingDevice::Record> out;
    for (const auto& r : device->recordsOf(Kind::Rect))
      if (r.brush.style() == Qt::NoBrush && r.rect.height() < 20)
        out.append(r);
    return out;
  };
  b.m_ptMouse = QPointF(150, 130);  // bid 1's price cell
  record(*b.orvexHost());
  ASSERT_EQ(frames().size(), 1);
  EXPECT_EQ(frames()[0].pen.color(), color("KP"));
  // Bid 1's row runs from 120 to 140 and the frame keeps one pixel inside it. Of the 280 pixels
  // right of x = 20 the cell starts after a sixth and takes half, about 66.7 to 206.7: x = 150 is
  // inside, 10 and 290 are not.
  EXPECT_EQ(frames()[0].rect, QRectF(20 + 280.0 / 6, 121, 140, 18));
  b.m_ptMouse = QPointF(150, 110);  // ask 1
  record(*b.orvexHost());
  ASSERT_EQ(frames().size(), 1);
  EXPECT_EQ(frames()[0].pen.color(), color("KN"));
  for (QPointF none : {QPointF(150, 30), QPointF(10, 130), QPointF(290, 130)}) {  // no price; label; volume
    b.m_ptMouse = none;
    record(*b.orvexHost());
    EXPECT_TRUE(frames().isEmpty()) << none.x() << "," << none.y();
  }
}

TEST_F(MMLayouts, TheBigLayoutsForceBarImbalanceAndQueues) {
  MMProbe& b = showMM(7, "600000", QSize(300, 900));
  const double yE = 42 + 200;
  record(*b.orvexHost());
  // An empty book: the sell part fills the whole bar, four dashes.
  EXPECT_EQ(fill("MMFillSellColor"), QRectF(1, yE + 1, 298, 3));
  EXPECT_EQ(count("--"), 4) << "ratio, difference and both best prices";
  EXPECT_NE(text("总卖: 0档"), nullptr);

  // Only the tenth bid level has volume, so it must count. The bids' share is 3000 / (3000 + 1000)
  // = 0.75 of the 298-pixel bar, while the ratio is (3000 - 1000) / 4000 = 50 %.
  b.snapshot_.buyVolumeArray[9] = 3000;
  b.snapshot_.sellVolumeArray[0] = 1000;
  b.snapshot_.sellPriceArray[0] = 10.01;
  b.snapshot_.buyPriceArray[0] = 9.99;
  b.snapshot_.sellPriceCount = 7;
  b.snapshot_.buyOrderCount = 12;
  b.snapshot_.buyQueueCount = 60;  // more than the queue holds
  // Each entry's volume is its own position counted from 1, so a drawn number tells which entry
  // was read; row 10 skips 10 * 4 = 40 of them.
  for (int i = 0; i < 50; ++i)
    b.snapshot_.buyQueue[i].volume = i + 1;
  b.snapshot_.sellOrderCount = 99;  // what a read past the bid queue would meet first
  b.m_nBuyQueueRow = 10;
  record(*b.orvexHost());
  EXPECT_EQ(fill("MMFillBuyColor"), QRectF(1, yE + 1, 298 * 0.75, 3));
  EXPECT_EQ(fill("MMFillSellColor"), QRectF(1 + 298 * 0.75, yE + 1, 298 * 0.25, 3));
  ASSERT_NE(text("50.00%"), nullptr);
  EXPECT_EQ(text("50.00%")->color, color("UP"));
  EXPECT_NE(text("2000"), nullptr);
  EXPECT_NE(text("总卖: 7档"), nullptr);
  EXPECT_NE(text("总笔 12"), nullptr);
  // Rows from 10 on: entries 41 .. 50, then nothing from past the queue.
  for (int v = 41; v <= 50; ++v)
    EXPECT_NE(text(QString::number(v)), nullptr) << v;
  EXPECT_EQ(text("40"), nullptr);
  EXPECT_EQ(text("99"), nullptr);
  EXPECT_EQ(text(QString::number(41))->color, color("UP"));
  EXPECT_EQ(count("--"), 0);
}

TEST_F(MMLayouts, TheBigHeaderMakesRoomForTheDetailButtonOnShenzhenAShares) {
  MMProbe& b = showMM(7, "600000", QSize(300, 600));
  record(*b.orvexHost());
  // The position is copied out at once: text() points into drawn, which the next record replaces.
  const double wide = text("总买: 0档")->at.x();
  b.stockType_ = GetStockType(0, "000001");
  record(*b.orvexHost());
  EXPECT_DOUBLE_EQ(text("总买: 0档")->at.x(), wide - 20);
}

TEST_F(MMLayouts, TheFuturesLayoutSeparatesTheSidesAndDropsNegativeBids) {
  MMProbe& b = showMM(0, "600000", QSize(300, 115));
  b.isFutures_ = true;
  fillBook(b.snapshot_);
  // Both level 1 prices are negative. The ask is still drawn, but the bid is dropped, which leaves
  // bid 2, 9.99 - 0.01 = 9.98, as the first priced bid.
  b.snapshot_.sellPriceArray[0] = -1.5;
  b.snapshot_.buyPriceArray[0] = -2.5;
  // Futures colour against the previous settlement; with 0 there, 9.98 still counts as a rise.
  b.snapshot_.settle = 0;
  record(*b.orvexHost());
  bool separator = false;
  for (const auto& r : device->recordsOf(Kind::Line))
    for (const QLineF& l : r.lines)
      separator |= r.pen.color() == color("MMLineColor") && l.y1() == 63 && l.y2() == 63;
  EXPECT_TRUE(separator);
  EXPECT_NE(text("盘口"), nullptr);
  EXPECT_NE(text("-1.50"), nullptr) << "a negative ask is drawn";
  EXPECT_EQ(text("-2.50"), nullptr) << "a negative bid is not";
  expectRow("委卖5", 10);
  expectRow("委买1", 60);
  expectRow("9.98", 70);
  EXPECT_EQ(text("9.98")->color, color("UP")) << "a previous settlement of 0";
}

TEST_F(MMLayouts, TheTwoColumnLayoutSharesTheVolumesInItsFooter) {
  // Wide enough for the quote row's texts at the skin's font.
  MMProbe& b = showMM(5, "600000", QSize(480, 140));
  // The asks add up to 1500 and the bids to 3150, so the footer shows 1500 / 4650 = 32.26 % and
  // 3150 / 4650 = 67.74 %. Rows are 140 / 7 = 20 high, which puts the footer at 120.
  fillBook(b.snapshot_);
  record(*b.orvexHost());
  EXPECT_NE(text("浦发银行 600000"), nullptr);
  expectRow("10.01", 20);
  expectRow("9.99", 20);
  EXPECT_LT(text("10.01")->at.x(), 240) << "asks on the left";
  EXPECT_GT(text("9.99")->at.x(), 240) << "bids on the right";
  ASSERT_NE(text("32.26%"), nullptr);
  EXPECT_EQ(text("32.26%")->color, color("KN"));
  EXPECT_EQ(text("67.74%")->color, color("KP"));
  expectRow("67.74%", 120);
  // With no volume there is nothing to share out. The previous close is put back for the quote
  // row, whose change percent is the one 0.00% expected.
  b.snapshot_ = CurrStockDataEx{};
  b.snapshot_.preClosePrice = 10;
  record(*b.orvexHost());
  EXPECT_EQ(text("32.26%"), nullptr);
  EXPECT_EQ(count("0.00%"), 1) << "the change percent only: no footer";
}

TEST_F(MMLayouts, TheEnglishLabelsComeFromTheEmbeddedTranslation) {
  QTranslator english;
  ASSERT_TRUE(english.load(QStringLiteral(":/QM/en_US/orvex_boards.qm")));
  QCoreApplication::installTranslator(&english);
  MMProbe& small = showMM(0, "600000");
  record(*small.orvexHost());
  EXPECT_NE(text("Ratio:"), nullptr);
  EXPECT_NE(text("Diff:"), nullptr);
  EXPECT_EQ(text("委比:"), nullptr);
  MMProbe& big = showMM(7, "600000", QSize(300, 600));
  record(*big.orvexHost());
  EXPECT_NE(text("A10"), nullptr);
  EXPECT_NE(text("Orders 0"), nullptr);
  // The other tests look for the Chinese labels, so the translation must not stay installed.
  QCoreApplication::removeTranslator(&english);
}

TEST_F(MMLayouts, Screenshots) {
  struct Shot {
    const char* name;
    int style;
    bool futures;
    QSize size;
  };
  for (const QString& skin : {QStringLiteral("dark"), QStringLiteral("light")}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    for (const Shot& s : {Shot{"small", 0, false, {260, 230}}, Shot{"two_column", 5, false, {480, 160}},
                          Shot{"level2", 7, false, {300, 700}}, Shot{"futures", 0, true, {260, 250}}}) {
      // Style 7 takes 000001 with setcode 0, the kind of share whose header leaves room at its
      // right end.
      MMProbe& b = showMM(s.style, s.style == 7 ? "000001" : "600000", s.size, s.style == 7 ? 0 : 1);
      b.isFutures_ = s.futures;
      b.snapshot_.nowPrice = 10.02;
      b.snapshot_.settle = 10;
      b.snapshot_.sellPriceCount = 23;
      b.snapshot_.buyPriceCount = 31;
      // Ten levels are filled for each style, although only style 7 has room for more than five.
      for (int i = 0; i < 10; ++i) {
        b.snapshot_.sellPriceArray[i] = 10.01 + 0.01 * i;
        b.snapshot_.sellVolumeArray[i] = 120.0 * (i + 1);
        b.snapshot_.buyPriceArray[i] = 10.00 - 0.01 * i;
        b.snapshot_.buyVolumeArray[i] = 90.0 * (10 - i);
      }
      b.snapshot_.sellAveragePrice = 10.21;
      b.snapshot_.buyAveragePrice = 9.71;
      b.snapshot_.totalSellVolume = 523400;
      b.snapshot_.totalBuyVolume = 811000;
      b.snapshot_.sellOrderCount = 57;
      b.snapshot_.buyOrderCount = 88;
      b.snapshot_.sellQueueCount = 18;
      b.snapshot_.buyQueueCount = 30;
      // The counts above, 18 and 30, stay below the 50 entries filled here, and the falling bid
      // volumes remain positive to the end: 300 - 5 * 49 = 55.
      for (int i = 0; i < 50; ++i) {
        b.snapshot_.sellQueue[i].volume = 10 + 7 * i;
        b.snapshot_.buyQueue[i].volume = 300 - 5 * i;
      }
      b.m_ptMouse = QPointF(s.size.width() / 2.0, s.size.height() - 10);
      screenshot(*b.orvexHost(), QStringLiteral("mm_%1_%2").arg(s.name, skin));
    }
  }
}
