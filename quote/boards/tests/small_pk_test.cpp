// The compact board against the loopback market: strip height, header and
// price line, the button row's geometry and what its presses send.
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>

#include "quote/boards/small_pk.h"
#include "quote/boards/tests/strip_fixture.h"
#include "quote/services/number_format.h"
#include "testing/wait.h"

using namespace Orvex;
using boardstest::Painted;
using orvex::testing::BusObserver;
using orvex::testing::waitUntil;

namespace {

// Opens the panel's inner state, so tests can set prices and flags directly instead of steering
// the market to them.
class SmallProbe : public CPTSmallPK {
 public:
  using CPTSmallPK::CPTSmallPK;
  using CPTSmallPK::closed_;
  using CPTSmallPK::hasStkInfo_;
  using CPTSmallPK::snapshot_;
  using CPTSmallPK::stkInfo_;
};

// Text that is not a JSON object gives an empty object, so the value checks fail instead of the
// test crashing.
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

}  // namespace

class SmallPK : public boardstest::StripFixture {
 protected:
  // Makes a type 41 host 80 pixels high and hands it the stock through the attribute.
  COrvexWidget& board(const tagCodeWithMultiNames& stock, int width = 400) {
    COrvexWidget& host = addPanel(41, QSize(width, 80));
    panelOf<SmallProbe>(host).setPanelAttributeValue(kAttributeStock, stock);
    return host;
  }
  // Calls the panel directly and returns its answer. True means the panel took the press, not that
  // a message was sent.
  bool press(COrvexWidget& host, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent e = mouse(QEvent::MouseButtonPress, at, button);
    return panelOf<SmallProbe>(host).mousePressEvent(&e);
  }
  // panelOf() casts without a check, so type 41 has to build a SmallProbe for as long as the
  // fixture lives; this member ties the two together.
  panelstest::PanelKindScope<SmallProbe> kind41{41};
};

TEST_F(SmallPK, TheButtonRowOf400PixelsAndWhatEachSlotSends) {
  COrvexWidget& host = board(stock(1, "600000"));
  SmallProbe& pk = panelOf<SmallProbe>(host);
  EXPECT_EQ(host.maximumHeight(), 80);
  // Four slots of 50 pixels share 400 with five equal gaps: (400 - 4 * 50) / 5 = 40. They
  // therefore start at 40, 130, 220 and 310.
  EXPECT_EQ(CPTSmallPK::buttonSlot(400, 0), QRectF(40, 55, 50, 22));
  EXPECT_EQ(CPTSmallPK::buttonSlot(400, 1), QRectF(130, 55, 50, 22));

  // Only the buy and sell slots are drawn: outlined and labelled in the
  // rise and fall colours.
  const Painted painted = paintPanel(host);
  int outlines = 0;
  // An unfilled rectangle 22 pixels high is taken for a button outline; other boxes of the board
  // are skipped.
  for (const boardstest::Box& b : painted.boxes) {
    if (b.filled || b.rect.height() != 22)
      continue;
    ++outlines;
    EXPECT_TRUE(b.rect == QRectF(40, 55, 50, 22) || b.rect == QRectF(130, 55, 50, 22)) << b.rect.x();
    // The slot at x = 40 is buy, in the rise colour; the one at 130 is sell, in the fall colour.
    EXPECT_EQ(b.color, color(b.rect.x() == 40 ? "UP" : "DOWN"));
  }
  EXPECT_EQ(outlines, 2);
  ASSERT_EQ(painted.within(QRectF(40, 55, 50, 22)).size(), 1);
  EXPECT_EQ(painted.within(QRectF(40, 55, 50, 22)).first().text, "买");
  EXPECT_EQ(painted.within(QRectF(130, 55, 50, 22)).first().text, "卖");
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(QString::fromLatin1(skin)));
    screenshot(host, QStringLiteral("compact_board_%1").arg(skin));
  }
  ASSERT_TRUE(context->skin()->ChangeSkin(QStringLiteral("dark")));

  // The same topic in two groups: the query slots publish to the screen's group, buy and sell to
  // "Global".
  BusObserver& screen = listen("screen", "Trade");
  BusObserver& global = listen("Global", "Trade");
  // x = 230 lies in slot 2, from 220 to 270. Slots 2 and 3 are not drawn but still react.
  EXPECT_TRUE(press(host, QPointF(230, 60)));
  ASSERT_TRUE(screen.waitForCount(1));
  EXPECT_EQ(screen.messages().first().msg, R"({"cmd":"QueryCancel"})");
  // x = 310 is the left edge of slot 3 and belongs to it.
  EXPECT_TRUE(press(host, QPointF(310, 60)));
  ASSERT_TRUE(screen.waitForCount(2));
  EXPECT_EQ(screen.messages().last().msg, R"({"cmd":"QueryHold"})");

  // Gaps, the row above the buttons and other buttons send nothing.
  EXPECT_TRUE(press(host, QPointF(20, 60)));
  // The button row starts at y = 55, so 54 is refused. A press in a gap of the row is taken
  // without sending anything.
  EXPECT_FALSE(press(host, QPointF(60, 54)));
  EXPECT_FALSE(press(host, QPointF(60, 60), Qt::RightButton));
  EXPECT_TRUE(press(host, QPointF(40, 55)));  // the slot's corner counts
  ASSERT_TRUE(global.waitForCount(1));
  // Leaves time for a stray message from the gap or the right button to arrive before the exact
  // counts are checked.
  orvex::testing::settle(100);
  EXPECT_EQ(global.count(), 1);
  EXPECT_EQ(screen.count(), 2);
  // The one order came from the corner of slot 0, and bs 1 stands for buy.
  EXPECT_EQ(json(global.messages().first().msg).value("bs").toInt(), 1);
  (void)pk;
}

TEST_F(SmallPK, BuyAndSellTakeTheOppositeBestPriceAndFallBackToTheOtherSide) {
  COrvexWidget& host = board(stock(1, "600000"));
  SmallProbe& pk = panelOf<SmallProbe>(host);
  BusObserver& global = listen("Global", "Trade");
  // x = 60 hits the buy slot and x = 150 the sell slot. Buying takes the ask, 10.23, and falls
  // back to the bid, 10.21, when the ask is 0. Selling does the reverse, with bs 0.
  struct Case {
    double bid1, ask1;
    QPointF at;
    int bs;
    QString price;
  } cases[] = {
      {10.21, 10.23, {60, 60}, 1, "10.23"},
      {10.21, 0, {60, 60}, 1, "10.21"},
      {10.21, 10.23, {150, 60}, 0, "10.21"},
      {0, 10.23, {150, 60}, 0, "10.23"},
  };
  int sent = 0;
  for (const Case& c : cases) {
    pk.snapshot_.buyPriceArray[0] = c.bid1;
    pk.snapshot_.sellPriceArray[0] = c.ask1;
    EXPECT_TRUE(press(host, c.at));
    // Counts up with each order, so last() below is the message of this press and not of the one
    // before.
    ASSERT_TRUE(global.waitForCount(++sent));
    const QJsonObject order = json(global.messages().last().msg);
    EXPECT_EQ(order.value("cmd").toString(), "Entrust");
    // Price and volume travel as text, the price with two decimals; bs is a number.
    EXPECT_EQ(order.value("price").toString(), c.price);
    EXPECT_EQ(order.value("vol").toString(), "1");
    EXPECT_EQ(order.value("bs").toInt(), c.bs);
    EXPECT_EQ(order.value("code").toString(), "600000");
    EXPECT_TRUE(order.value("fill").toBool());
  }
  // No order form at price 0, nor for a stock the code list lacks.
  pk.snapshot_.buyPriceArray[0] = pk.snapshot_.sellPriceArray[0] = 0;
  // With both sides at 0 the fallback finds no price either. The press is still taken, but no
  // order goes out.
  EXPECT_TRUE(press(host, QPointF(60, 60)));
  EXPECT_TRUE(press(host, QPointF(150, 60)));
  // A valid ask is put back, so the missing stock information is the one thing left to stop the
  // order.
  pk.snapshot_.sellPriceArray[0] = 10.5;
  pk.hasStkInfo_ = false;
  EXPECT_TRUE(press(host, QPointF(60, 60)));
  orvex::testing::settle(150);
  EXPECT_EQ(global.count(), sent);
}

TEST_F(SmallPK, AnIndexGetsTheNarrowStripAndIgnoresPresses) {
  // Code 000001 in market 1 is an index, while in market 0 it is a stock, used in the next test.
  // The code alone does not decide.
  COrvexWidget& host = board(stock(1, "000001"));
  EXPECT_EQ(host.maximumHeight(), 30);
  BusObserver& screen = listen("screen", "Trade");
  // The same point presses slot 2 on a stock's board.
  EXPECT_FALSE(press(host, QPointF(230, 60)));
  const Painted painted = paintPanel(host);
  QStringList texts;
  for (const boardstest::Drawn& d : painted.texts)
    texts << d.text;
  // The whole list of texts is compared, so a price line or a button label would fail here.
  EXPECT_EQ(texts, QStringList({"000001", "上证指数"}));  // the header alone
  orvex::testing::settle(100);
  EXPECT_EQ(screen.count(), 0);
  // Back to a stock: the full strip again.
  panelOf<SmallProbe>(host).setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  EXPECT_EQ(host.maximumHeight(), 80);
}

TEST_F(SmallPK, ThePriceLineFallsBackToBidAndReference) {
  COrvexWidget& host = board(stock(0, "000001"));
  SmallProbe& pk = panelOf<SmallProbe>(host);
  const double pre = pk.snapshot_.preClosePrice;
  // The expected percentages divide by this reference.
  ASSERT_GT(pre, 0);
  // The price is the last one, else the bid, else the reference. The change is measured from the
  // reference, so +0.5 is 50 / pre percent and -0.2 is -20 / pre percent; with a reference of 10
  // that would be 5.00% and -2.00%. In the last case the reference is compared with itself, which
  // gives zeros in the level colour.
  struct Case {
    double now, bid1;
    QStringList line;
    const char* color;
  } cases[] = {
      {pre + 0.5, 0, {QString::number(pre + 0.5, 'f', 2), "0.50", QString::number(50 / pre, 'f', 2) + "%"}, "UP"},
      {0, pre - 0.2, {QString::number(pre - 0.2, 'f', 2), "-0.20", QString::number(-20 / pre, 'f', 2) + "%"}, "DOWN"},
      {0, 0, {QString::number(pre, 'f', 2), "0.00", "0.00%"}, "LEVEL"},
  };
  for (const Case& c : cases) {
    pk.snapshot_.nowPrice = c.now;
    pk.snapshot_.buyPriceArray[0] = c.bid1;
    pk.closed_ = false;
    const Painted painted = paintPanel(host);
    // Code first (right-aligned) and name in the top line, then the price line.
    ASSERT_GE(painted.texts.size(), 5);
    EXPECT_EQ(painted.texts[0].text, "000001");
    EXPECT_EQ(painted.texts[1].text, "平安银行");
    QStringList line;
    // Texts 0 and 1 are code and name, so the three pieces of the price line are texts 2 to 4, all
    // in one colour.
    for (int i = 2; i < 5; ++i) {
      line << painted.texts[i].text;
      EXPECT_EQ(painted.texts[i].color, color(c.color)) << painted.texts[i].text.toStdString();
      // From the second piece on, each must start more than 10 pixels right of the start of the
      // one before.
      if (i > 2) {
        EXPECT_GT(painted.texts[i].at.x(), painted.texts[i - 1].at.x() + 10);
      }
    }
    EXPECT_EQ(line, c.line);
  }
  // Not traded and no price at all: the dashes.
  pk.snapshot_.preClosePrice = 0;
  // Last price and bid are still 0 from the last case. With the reference gone too, no source for
  // a price remains.
  pk.closed_ = true;
  const Painted dashes = paintPanel(host);
  ASSERT_GE(dashes.texts.size(), 3);
  // The three dashes are a single text, not one for each piece.
  EXPECT_EQ(dashes.texts[2].text, "--  --  --");
  EXPECT_EQ(dashes.texts[2].color, color("LEVEL"));
}

TEST_F(SmallPK, StyleTwoPutsTheNameFirstAndAnUnknownStockShowsTheDash) {
  // Set before the board is created, so that it is in force from the first paint.
  useStockInfoStyle(2);
  COrvexWidget& host = board(stock(1, "600000"));
  const Painted painted = paintPanel(host);
  ASSERT_FALSE(painted.texts.isEmpty());
  // In this style name and code are one text, where the first style draws two.
  EXPECT_EQ(painted.texts.first().text, "浦发银行 600000");
  EXPECT_EQ(painted.texts.first().color, color("PankouCodeName"));

  COrvexWidget& unknown = addPanel(41, QSize(400, 80));
  // Starts from all zeros and gets market, code and matching key, but no name, since the code list
  // has no such stock.
  tagCodeWithMultiNames nobody{};
  nobody.setcode = 1;
  std::strcpy(nobody.code, "699999");
  nobody.nkey = GetNKey(1, "699999");
  panelOf<SmallProbe>(unknown).setPanelAttributeValue(kAttributeStock, nobody);
  const Painted dash = paintPanel(unknown);
  // One dash replaces the header, the price line and the button labels.
  ASSERT_EQ(dash.texts.size(), 1);
  EXPECT_EQ(dash.texts.first().text, "--");
}

TEST_F(SmallPK, PushedQuotesOfItsStockReachTheLineAndTheSameStockSendsNoSubscription) {
  COrvexWidget& host = board(stock(1, "600036"));
  SmallProbe& pk = panelOf<SmallProbe>(host);
  const orvex::testing::MarketStock* cmb = market->find(1, "600036");
  ASSERT_NE(cmb, nullptr);
  // Pushed once the subscription's own answer is in, which would
  // otherwise overwrite the pushed price with the older one.
  ASSERT_TRUE(waitUntil([&] { return keysSent(134).contains(orvex::testing::QuoteMarket::stockKey(1, "600036")); }));
  // The wait above proves that the request reached the server, not that its answer was handled;
  // this pause covers the answer.
  orvex::testing::settle(300);
  orvex::testing::SnapshotMover mover(server, *market, *cmb);
  // Prices are given in thousandths: 36120 is 36.12.
  mover.move(36120, 100, QTime(10, 31));
  ASSERT_TRUE(waitUntil([&] { return std::abs(pk.snapshot_.nowPrice - 36.12) < 1e-6; }));
  const Painted painted = paintPanel(host);
  ASSERT_GE(painted.texts.size(), 3);
  EXPECT_EQ(painted.texts[2].text, "36.12");

  // Later requests of every type are counted, so setting the same stock again may not send
  // anything at all.
  const int from = server.requests().size();
  pk.setPanelAttributeValue(kAttributeStock, stock(1, "600036"));
  orvex::testing::settle(150);
  EXPECT_EQ(server.requests().size(), from);
}
