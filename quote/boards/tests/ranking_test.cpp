// The ranking boards against the loopback market: layout, the request and
// its answer, drawing by column mode, values, clicks, domains, and an
// answer for an earlier domain.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstring>
#include <memory>
#include <limits>

#include "quote/boards/ranking.h"
#include "quote/boards/tests/strip_fixture.h"
#include "quote/facade/widgets/switch_ex.h"
#include "quote/services/number_format.h"
#include "testing/wait.h"

using namespace Orvex;
using boardstest::Painted;
using orvex::testing::BusObserver;
using orvex::testing::QuoteAnswerFrame;
using orvex::testing::QuoteRequestFrame;
using orvex::testing::waitUntil;

// Fixture for the ranking panel, created as panel type 26. hosts.back() is the host made last, and
// the tests use it for painting and for reading attributes.
class Ranking : public boardstest::StripFixture {
 protected:
  // Filters the server's request log for type 1205. `from` is an index into the whole log, not
  // into the 1205 frames: callers note server.requests().size() before an action and pass it here
  // to see what was asked afterwards.
  QList<QuoteRequestFrame> asks(int from = 0) const {
    QList<QuoteRequestFrame> out;
    const QList<QuoteRequestFrame> all = server.requests();
    for (int i = from; i < all.size(); ++i)
      if (all[i].type == 1205)
        out << all[i];
    return out;
  }
  // A panel whose boards are (width - 24) / 3 wide and height / 3 high,
  // with its first answer taken.
  CPTRanking& ranking(QSize size, bool waitForData = true) {
    // The host stays owned by `hosts`, so the returned panel lives until that vector is cleared.
    COrvexWidget& host = addPanel(26, size);
    auto& panel = panelOf<CPTRanking>(host);
    // dataChanged() turning true is the sign that an answer was taken. The check is an EXPECT
    // because ASSERT cannot return from a function with a result, so on a timeout the panel is
    // still returned.
    if (waitForData) {
      EXPECT_TRUE(waitUntil([&] { return panel.dataChanged(); }));
    }
    return panel;
  }
  static QString code(const tagCode& s) { return QString::fromLatin1(s.code); }
};

TEST_F(Ranking, SixHundredPixelsGiveSixRowsAskedForTheDomainAndTheFirstAnswerPublishesTheTopGainer) {
  // Both observers have to listen before the panel exists: its first answer publishes a selection,
  // which a later subscriber could miss.
  BusObserver& inner = listen("msg", "in");
  BusObserver& outer = listen("msg", "out");
  CPTRanking& panel = ranking(QSize(24 + 3 * 320, 600));
  // A board is 600 / 3 = 200 pixels high. The title band takes 40, and the remaining 160 hold six
  // rows of 25 with 10 pixels left over.
  EXPECT_EQ(panel.rowsPerBoard(), 6);
  EXPECT_EQ(panel.columnMode(), 3);
  // Boards are numbered down the columns: 4 / 3 = 1 gives the column, hence x = 24 + 320, and 4 %
  // 3 = 1 gives the row, hence y = 200.
  EXPECT_EQ(panel.boardRect(4), QRectF(24 + 320, 200, 320, 200));  // column by column
  ASSERT_FALSE(asks().isEmpty());
  // The first byte is the domain and the second the number of rows wanted per list; both happen to
  // be 6 here.
  EXPECT_EQ(asks().first().payload.left(2), QByteArray("\x06\x06", 2));
  EXPECT_EQ(panel.boardTitle(6), "今日委比前6名");
  EXPECT_EQ(panel.boardTitle(7), "今日委比后6名");

  // Every list holds the domain's leaders in the market's order.
  QVector<orvex::testing::MarketStock> all = market->domainStocks(6);
  // The comparison below indexes ranked[0] to ranked[5], so fewer than six stocks would read past
  // the end.
  ASSERT_GE(all.size(), 6);
  for (int list : {0, 1, 8}) {
    // Each list sorts a fresh copy. Together with the stable sort this leaves stocks of equal
    // value in the market's own order, so ties have one expected result.
    QVector<orvex::testing::MarketStock> ranked = all;
    std::stable_sort(ranked.begin(), ranked.end(), [&](const auto& a, const auto& b) {
      const double va = market->rankingValue(a, list), vb = market->rankingValue(b, list);
      // List 1 ranks from the smallest value up, lists 0 and 8 from the largest down.
      return list == 1 ? va < vb : va > vb;
    });
    ASSERT_EQ(panel.lists().count(list), 6);
    for (int row = 0; row < 6; ++row)
      EXPECT_EQ(code(panel.lists().stock(list, row)), QString::fromLatin1(ranked[row].code)) << list << row;
  }

  // Board 0, row 0 is selected and published to both topics.
  EXPECT_EQ(panel.selectedBoard(), 0);
  EXPECT_EQ(panel.selectedRow(), 0);
  // Publishing is asynchronous, so both arrivals are awaited before messages().first() is read.
  ASSERT_TRUE(inner.waitForCount(1));
  ASSERT_TRUE(outer.waitForCount(1));
  const QJsonObject sent = QJsonDocument::fromJson(outer.messages().first().msg).object();
  EXPECT_EQ(sent.value("cmd").toString(), "StockChanged");
  EXPECT_EQ(sent.value("stock").toObject().value("code").toString(), code(panel.lists().stock(0, 0)));

  // The board draws title, rank, code, value, price and name per row.
  const Painted painted = paintPanel(*hosts.back());
  // Row 0 of board 0 starts right of the 24-pixel bar and under the 40-pixel title. within() goes
  // by where a text is positioned, not by how far it extends.
  const QVector<boardstest::Drawn> row0 = painted.within(QRectF(24, 40, 320, 25));
  QStringList texts;
  for (const auto& d : row0)
    texts << d.text;
  const auto& item = panel.lists().item(0, 0);
  // Board 0 shows a percentage, so the expected text is the raw value with two decimals and a
  // percent sign.
  const QString value = QString::number(item.value, 'f', 2) + "%";
  EXPECT_TRUE(texts.contains("1")) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(code(panel.lists().stock(0, 0)))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(value)) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QString::number(item.price, 'f', 2))) << texts.join('|').toStdString();
  ASSERT_FALSE(painted.within(QRectF(24, 0, 320, 40)).isEmpty());
  EXPECT_EQ(painted.within(QRectF(24, 0, 320, 40)).first().text, "今日涨幅排名");
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(QString::fromLatin1(skin)));
    screenshot(*hosts.back(), QStringLiteral("ranking_boards_%1").arg(skin));
  }
}

TEST_F(Ranking, ValueTextsAndTheirColours) {
  // valueText() is given its board and value as arguments, so the test needs no answer from the
  // market.
  CPTRanking& panel = ranking(QSize(984, 600), false);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Exactly 7654321 gives dashes on boards 0 and 8, while 7654321.5 is shown as a figure, so the
  // match is on that very value and not on a range. NaN and infinity give dashes too. Otherwise
  // boards 0, 1 and 6 add a percent sign and colour by sign, board 5 colours by sign without one,
  // and board 8 uses MakeJE3 in the plain text colour.
  struct Case {
    int board;
    double value;
    QString text;
    QString color;
  } cases[] = {
      {0, 7654321, "--", "TXT"},        {8, 7654321, "--", "TXT"},     {3, nan, "--", "TXT"},
      {4, inf, "--", "TXT"},            {5, 1.234, "1.23", "UP"},      {0, 1.234, "1.23%", "UP"},
      {1, -2.5, "-2.50%", "DOWN"},      {6, 0, "0.00%", "LEVEL"},      {8, 123456789, MakeJE3(123456789), "TXT"},
      {0, 7654321.5, "7654321.50%", "UP"},
  };
  for (const Case& c : cases) {
    const auto [text, color] = panel.valueText(c.board, c.value);
    EXPECT_EQ(text, c.text) << c.board << " " << c.value;
    EXPECT_EQ(color, c.color) << c.board << " " << c.value;
  }
}

TEST_F(Ranking, WhatEachBoardWidthDrawsAndSmallPanelsDrawOnlyTheFrame) {
  // Board widths of 160, 200, 260 and 320 pixels give modes 0 to 3. At 160 the panel is 504 pixels
  // wide, still enough for the titles but with no text in the rows.
  struct Case {
    int width;
    int mode;
    int textsPerRow;  // badge, (code), value, (price), name
  } cases[] = {{24 + 3 * 160, 0, 0}, {24 + 3 * 200, 1, 3}, {24 + 3 * 260, 2, 4}, {24 + 3 * 320, 3, 5}};
  for (const Case& c : cases) {
    CPTRanking& panel = ranking(QSize(c.width, 600));
    EXPECT_EQ(panel.columnMode(), c.mode) << c.width;
    const Painted painted = paintPanel(*hosts.back());
    // Takes the bar off and splits the rest in three, for example (624 - 24) / 3 = 200, so that
    // the areas below cover board 0 alone.
    const double boardWidth = (c.width - 24) / 3.0;
    EXPECT_EQ(painted.within(QRectF(24, 40, boardWidth, 25)).size(), c.textsPerRow) << c.width;
    EXPECT_EQ(painted.within(QRectF(24, 0, boardWidth, 40)).size(), 1) << "the title, " << c.width;
    // Six stripes per board in both fill colours.
    int stripes = 0;
    // A left edge of 24 is shared by the three boards of the first column, so the count runs over
    // all of them and six is a lower bound.
    for (const auto& b : painted.boxes)
      if (b.filled && b.rect.height() == 25 && b.rect.x() == 24)
        ++stripes;
    EXPECT_GE(stripes, 6) << c.width;
  }
  // Under 200 x 500: the background and the frame only, data or not.
  for (QSize size : {QSize(499, 600), QSize(984, 199)}) {
    // Each size misses one limit by a single pixel: 499 is too narrow at a good height, 199 too
    // low at a good width.
    CPTRanking& panel = ranking(size, false);
    // Switching the domain and waiting for its answer makes sure the panel holds data, so the
    // empty paint below is due to the size.
    panel.setPanelAttributeValue(4008, 13);
    ASSERT_TRUE(waitUntil([&] { return panel.dataChanged(); }));
    const Painted painted = paintPanel(*hosts.back());
    EXPECT_TRUE(painted.texts.isEmpty()) << size.width();
    EXPECT_LE(painted.boxes.size(), 2) << size.width();
  }
}

TEST_F(Ranking, ClicksSelectRowsPublishAndDoubleClicksAskForTheView) {
  CPTRanking& panel = ranking(QSize(984, 600));
  // Row 2 of board 4 is clicked below and must hold a stock.
  ASSERT_EQ(panel.lists().count(4), 6);
  // Subscribed after the first answer, whose own selection goes to this topic too; what matters
  // from here on is the click.
  BusObserver& outer = listen("msg", "out");
  BusObserver& views = listen("screen", "SwitchView");
  COrvexWidget& host = *hosts.back();

  // The title band selects no row and publishes nothing.
  QMouseEvent title = mouse(QEvent::MouseButtonPress, QPointF(24 + 320 + 50, 200 + 20));
  // y = 220 lies 20 pixels into board 4, inside its 40-pixel title. The press is still handled: it
  // selects the board and sets the row to -1.
  EXPECT_TRUE(panel.mousePressEvent(&title));
  EXPECT_EQ(panel.selectedBoard(), 4);
  EXPECT_EQ(panel.selectedRow(), -1);
  // Row 2 of board 4.
  QMouseEvent press = mouse(QEvent::MouseButtonPress, QPointF(24 + 320 + 50, 200 + 40 + 2 * 25 + 3));
  // y = 293 is 53 pixels below the title band of board 4, and 53 / 25 = 2 gives the row.
  EXPECT_TRUE(panel.mousePressEvent(&press));
  EXPECT_EQ(panel.selectedRow(), 2);
  ASSERT_TRUE(outer.waitForCount(1));
  const QString chosen = code(panel.lists().stock(4, 2));
  EXPECT_EQ(QJsonDocument::fromJson(outer.messages().last().msg).object().value("stock").toObject().value("code")
                .toString(),
            chosen);
  EXPECT_EQ(code(panel.currentStock()), chosen);

  // Same point as the press before it, so the double click meets a row that is already selected.
  QMouseEvent twice = mouse(QEvent::MouseButtonDblClick, QPointF(24 + 320 + 50, 200 + 40 + 2 * 25 + 3));
  EXPECT_TRUE(panel.mouseDoubleClickEvent(&twice));
  ASSERT_TRUE(views.waitForCount(1));
  const QJsonObject view = QJsonDocument::fromJson(views.messages().first().msg).object();
  // The view request carries the stock as its single attribute, under key 6001, next to view type
  // 2.
  EXPECT_EQ(view.value("type").toInt(), 2);
  ASSERT_EQ(view.value("attrs").toArray().size(), 1);
  EXPECT_EQ(view.value("attrs").toArray().first().toObject().value("key").toInt(), 6001);
  EXPECT_EQ(view.value("attrs").toArray().first().toObject().value("value").toObject().value("code").toString(),
            chosen);
  // The double click's stock is also the context's current one by now, not just the panel's.
  EXPECT_EQ(code(context->currentStock()), chosen);
  (void)host;
}

TEST_F(Ranking, RowsBeyondAListsCountAreEmptyAndClicksThereChangeNothing) {
  CPTRanking& panel = ranking(QSize(984, 600));
  // dataChanged() was true for the first domain, so the wait below depends on the switch clearing
  // it at once. The count of two then confirms that domain 13's answer is the one held.
  panel.OnLeftSwitch(13);  // ChiNext: two stocks in the market
  ASSERT_TRUE(waitUntil([&] { return panel.dataChanged(); }));
  ASSERT_EQ(panel.lists().count(0), 2);
  const Painted painted = paintPanel(*hosts.back());
  // Covers rows 2 to 5, y from 90 to 190, which the two-stock list leaves blank.
  EXPECT_TRUE(painted.within(QRectF(24, 40 + 2 * 25, 320, 4 * 25)).isEmpty());
  BusObserver& outer = listen("msg", "out");
  // y = 145 is row 4: a valid row of the board, but past the list's count of two.
  QMouseEvent press = mouse(QEvent::MouseButtonPress, QPointF(60, 40 + 4 * 25 + 5));
  panel.mousePressEvent(&press);
  // y = 195 would be row 6, in the 10 pixels that remain under the six rows of the 200-pixel
  // board.
  QMouseEvent below = mouse(QEvent::MouseButtonPress, QPointF(60, 40 + 6 * 25 + 5));  // under the last row
  panel.mousePressEvent(&below);
  QMouseEvent twice = mouse(QEvent::MouseButtonDblClick, QPointF(60, 40 + 4 * 25 + 5));
  panel.mouseDoubleClickEvent(&twice);
  // A message that must not come cannot be waited for, so the bus gets some time in which a wrong
  // one would show up.
  orvex::testing::settle(150);
  EXPECT_EQ(outer.count(), 0);
}

TEST_F(Ranking, DomainsFromTheBarAndFromTheAttribute) {
  CPTRanking& panel = ranking(QSize(984, 600));
  COrvexWidget& host = *hosts.back();
  CSwitchEx* bar = panel.switchBar();
  ASSERT_NE(bar, nullptr);
  // These 24 pixels are the ones taken off the width before it is split into three columns.
  EXPECT_EQ(bar->geometry(), QRect(0, 0, 24, 600));
  EXPECT_EQ(bar->GetCurItem(), panel.domainItem(6));

  // A bar item: the domain, its attribute on the host, a new request.
  int from = server.requests().size();
  // The panel's domain and the host's attribute have to follow within this call, as they are
  // checked without a wait; the request itself is awaited.
  bar->SetCurSel(panel.domainItem(2), true);
  EXPECT_EQ(panel.domain(), 2);
  EXPECT_EQ(host.panelAttribute(4008).toInt(), 2);
  ASSERT_TRUE(waitUntil([&] { return !asks(from).isEmpty(); }));
  EXPECT_EQ(asks(from).first().payload.at(0), 2);

  // The attribute with the shown domain does nothing; with 1 (no item) the
  // panel asks for 1 and the bar keeps its tab.
  ASSERT_TRUE(waitUntil([&] { return panel.dataChanged(); }));
  // Taken after domain 2's answer has arrived, so the flag is true before the repeated attribute
  // and must still be true after it.
  from = server.requests().size();
  panel.setPanelAttributeValue(4008, 2);
  orvex::testing::settle(100);
  EXPECT_TRUE(asks(from).isEmpty());
  EXPECT_TRUE(panel.dataChanged());
  panel.setPanelAttributeValue(4008, 1);
  // No wait stands before this check: the old lists have to count as outdated from the moment the
  // domain changes, not from the next answer.
  EXPECT_FALSE(panel.dataChanged());
  ASSERT_TRUE(waitUntil([&] { return !asks(from).isEmpty(); }));
  EXPECT_EQ(asks(from).first().payload.at(0), 1);
  EXPECT_EQ(bar->GetCurItem(), panel.domainItem(2));
}

TEST_F(Ranking, AnAnswerForTheDomainShownBeforeASwitchIsLeftAside) {
  // Answers for domain 6 come late.
  server.onRequest(1205, [m = market](const QuoteRequestFrame& r) {
    // The answer is built as usual; for domain 6, the first byte of the request, its delivery is
    // held back by 500 ms.
    QuoteAnswerFrame a = orvex::testing::answerTo(r, m->rankings(r.payload));
    if (r.payload.at(0) == 6)
      a.delayMs = 500;
    return QList<QuoteAnswerFrame>{a};
  });
  // The panel asks while it is being set up, so the delaying handler is installed first. Waiting
  // for data here would let the late answer in before the switch.
  CPTRanking& panel = ranking(QSize(984, 600), false);
  // The request for domain 6 must have reached the server before the switch, or there would be no
  // late answer to test.
  ASSERT_TRUE(waitUntil([&] { return asks().size() == 1; }));
  panel.OnLeftSwitch(13);
  ASSERT_TRUE(waitUntil([&] { return panel.dataChanged(); }));
  // Let the late one arrive and be handled.
  orvex::testing::settle(800);
  // Had the late answer been taken, the list would hold six rows of domain 6 instead of the two
  // codes starting with 30.
  ASSERT_EQ(panel.lists().count(0), 2);
  for (int row = 0; row < 2; ++row)
    EXPECT_TRUE(code(panel.lists().stock(0, row)).startsWith("30")) << code(panel.lists().stock(0, row)).toStdString();
}

TEST(RankingAnswer, CountsAreHeldToTwentyAndAShortBodyReadsAsZero) {
  using Orvex::RankingLists;
  // Zero-filled, so items that are not written below have an empty code.
  QByteArray body(RankingLists::kBodySize, '\0');
  const qint32 counts[RankingLists::kLists] = {25, -3, 20, 0, 1, 7, 20, 20, 20};
  // A list is a 4-byte count followed by its items. In an item the code starts at byte 1, the
  // price at byte 7 and the value at byte 11. The floats are copied with memcpy because such
  // offsets are not aligned for direct access.
  for (int list = 0; list < RankingLists::kLists; ++list) {
    std::memcpy(body.data() + list * RankingLists::kListSize, &counts[list], 4);
    char* item = body.data() + list * RankingLists::kListSize + 4;
    item[0] = 1;
    std::memcpy(item + 1, "600000", 6);
    // The value is the list's own number, so reading 5.0 from list 5 shows that the right block
    // was used; 10.25 is exact as a float.
    const float price = 10.25f, value = float(list);
    std::memcpy(item + 7, &price, 4);
    std::memcpy(item + 11, &value, 4);
  }
  auto lists = std::make_unique<RankingLists>();
  lists->read(body.constData(), body.size());
  // 25 is cut to 20 and -3 raised to 0; counts within 0 to 20 pass unchanged.
  const int held[] = {20, 0, 20, 0, 1, 7, 20, 20, 20};
  for (int list = 0; list < RankingLists::kLists; ++list)
    EXPECT_EQ(lists->count(list), held[list]) << list;
  EXPECT_STREQ(lists->item(5, 0).code, "600000");
  EXPECT_FLOAT_EQ(lists->item(5, 0).price, 10.25f);
  EXPECT_FLOAT_EQ(lists->item(5, 0).value, 5.0f);

  // Cut in list 1's first item: lists from there on read as empty.
  lists->read(body.constData(), RankingLists::kListSize + 10);
  EXPECT_EQ(lists->count(0), 20);
  EXPECT_EQ(lists->count(1), 0);
  // List 2 held 20 after the first read, so its 0 shows that a new read replaces the old contents
  // even for lists the body does not reach.
  EXPECT_EQ(lists->count(2), 0);
  EXPECT_STREQ(lists->item(0, 0).code, "600000");
  // A null pointer with size 0 is valid input and empties the lists.
  lists->read(nullptr, 0);
  EXPECT_EQ(lists->count(0), 0);
}

// A list may hold fewer items than asked (a small domain) and a body may
// end after the last list it holds: both are whole. A body that does not
// hold what its counts state is not.
TEST(RankingAnswer, ABodyThatDoesNotHoldItsCountsIsDamagedAShortListIsNot) {
  using Orvex::RankingLists;
  constexpr int L = RankingLists::kListSize, I = RankingLists::kItemSize;
  // Builds a full-size body. The counts are written as given, but items are filled for 0 to 20
  // rows at most, so -1 fills none and 25 does not run into the next list. Lists without a given
  // count stay at zero.
  const auto body = [](std::initializer_list<qint32> counts) {
    QByteArray b(RankingLists::kBodySize, '\0');
    int list = 0;
    for (qint32 n : counts) {
      std::memcpy(b.data() + list * RankingLists::kListSize, &n, 4);
      for (int row = 0; row < std::clamp(n, 0, 20); ++row)
        std::memcpy(b.data() + list * RankingLists::kListSize + 4 + row * RankingLists::kItemSize + 1, "300001", 6);
      ++list;
    }
    return b;
  };
  const QByteArray two = body({2, 2, 2, 2, 2, 2, 2, 2, 2});
  const QByteArray none = body({0, 0, 0, 0, 0, 0, 0, 0, 0});
  struct Case {
    const char* what;
    QByteArray bytes;
    int size;
    bool whole;
    int firstCount;
  } cases[] = {
      {"two of twenty asked in every list", two, two.size(), true, 2},
      {"an empty domain", none, none.size(), true, 0},
      {"cut right after the last list's items", two, 8 * L + 4 + 2 * I, true, 2},
      {"cut after list 0's items, later lists absent", two, 4 + 2 * I, true, 2},
      {"cut inside list 8's second item", two, 8 * L + 4 + I + 3, false, 2},
      {"cut inside list 3's count", two, 3 * L + 2, false, 2},
      {"a negative count", body({2, -1, 2, 2, 2, 2, 2, 2, 2}), RankingLists::kBodySize, false, 2},
      {"twenty-five counted, twenty held", body({25, 0, 0, 0, 0, 0, 0, 0, 0}), RankingLists::kBodySize, true, 20},
      {"nothing at all", QByteArray(), 0, true, 0},
  };
  for (const Case& c : cases) {
    // A new object for each case, so no count can be left over from the case before.
    auto lists = std::make_unique<RankingLists>();
    // constData() of a null QByteArray still returns a usable pointer, so the null pointer is
    // passed explicitly.
    EXPECT_EQ(lists->read(c.bytes.isNull() ? nullptr : c.bytes.constData(), c.size), c.whole) << c.what;
    EXPECT_EQ(lists->count(0), c.firstCount) << c.what;
  }
  // A whole short list names exactly its items.
  auto lists = std::make_unique<RankingLists>();
  ASSERT_TRUE(lists->read(two.constData(), 8 * L + 4 + 2 * I));
  EXPECT_EQ(lists->count(8), 2);
  EXPECT_STREQ(lists->item(8, 1).code, "300001");
  // Row 2 is past the count of two; it can be asked for and has an empty code.
  EXPECT_STREQ(lists->item(8, 2).code, "");
}
