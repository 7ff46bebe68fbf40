// The index list and the status strip against the loopback market: their
// lists and subscriptions, rows and pieces that fit, colours of rise and
// fall, and the strip's double click.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <cstring>

#include "quote/boards/status_quote.h"
#include "quote/boards/tests/strip_fixture.h"
#include "quote/boards/zs_panel.h"
#include "quote/services/number_format.h"
#include "skin/skin_implement.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace Orvex;
using boardstest::Painted;
using orvex::testing::BusObserver;
using orvex::testing::waitUntil;

namespace {

qint64 key(qint16 setcode, const char* code) { return orvex::testing::QuoteMarket::stockKey(setcode, code); }

// Keeps the drawing order, so a text's index tells which piece of which item it is.
QStringList textsOf(const Painted& painted) {
  QStringList out;
  for (const auto& d : painted.texts)
    out << d.text;
  return out;
}

}  // namespace

class IndexList : public boardstest::StripFixture {};

TEST_F(IndexList, ElevenIndicesInOrderSubscribedForThePanelsLife) {
  // Noted before the panel exists, so its very first subscription is included.
  const int from = server.requests().size();
  COrvexWidget& host = addPanel(23, QSize(300, 100));
  auto& panel = panelOf<CPTZSPanel>(host);
  const QStringList order = {"000010", "000016", "000009", "000012", "000011", "000013",
                             "399002", "399003", "399106", "399005", "399006"};
  QStringList codes;
  QSet<qint64> keys;
  for (const tagCodeWithMultiNames& s : panel.stocks()) {
    codes << QString::fromLatin1(s.code);
    keys.insert(key(s.setcode, s.code));
  }
  EXPECT_EQ(codes, order);
  // The sets must be equal: a missing index fails, and so does a key too many.
  ASSERT_TRUE(waitUntil([&] { return keysSent(134, from) == keys; }));

  // 100 pixels: 14-pixel rows, eight of them drawn.
  EXPECT_DOUBLE_EQ(panel.rowHeight(), 14);
  // 100 / 14 is a little over 7, and the row that begins in the last pixels is drawn too, which
  // makes eight of the eleven.
  const Painted painted = paintPanel(host);
  QStringList names;
  // Names start within the left 20 pixels, so a text there stands for one row.
  for (const auto& d : painted.texts)
    if (d.at.x() < 20)
      names << d.text;
  EXPECT_EQ(names.size(), 8);
  EXPECT_EQ(names.first(), "上证180");
  host.resize(300, 600);
  // The test passes the new size to the panel itself before it asks for the row height.
  panel.setWidth(300);
  panel.setHeight(600);
  EXPECT_DOUBLE_EQ(panel.rowHeight(), 50);

  const int before = server.requests().size();
  // Destroying the host ends the panel's life, and the panel must then unsubscribe exactly the
  // keys it subscribed. `panel` may not be used after this.
  hosts.clear();
  ASSERT_TRUE(waitUntil([&] { return keysSent(135, before) == keys; }));
}

TEST_F(IndexList, DashesUntilASnapshotCameThenColoursByTheCachedQuote) {
  COrvexWidget& host = addPanel(23, QSize(300, 240));
  auto& panel = panelOf<CPTZSPanel>(host);
  // No snapshot taken yet: no figures, never zeros.
  Painted painted = paintPanel(host);
  // A row is three texts: name, price and change. Row 0 is texts 0 to 2, row 1 is texts 3 to 5.
  ASSERT_GE(painted.texts.size(), 3);
  EXPECT_EQ(painted.texts[1].text, "--");
  EXPECT_EQ(painted.texts[2].text, "--");
  EXPECT_EQ(painted.texts[1].color, color("TXT"));
  for (const auto& d : painted.texts)
    EXPECT_NE(d.text, "0.00");
  screenshot(host, QStringLiteral("index_list_waiting"));

  // A rise of 000010 and a fall of 000016 pushed by the market, once the
  // subscription's own answer is in.
  ASSERT_TRUE(waitUntil([&] { return keysSent(134).contains(key(1, "000016")); }));
  // The request was seen by the server; this pause lets its answer pass, so it cannot replace the
  // pushed prices afterwards.
  orvex::testing::settle(300);
  orvex::testing::SnapshotMover up(server, *market, *market->find(1, "000010"));
  orvex::testing::SnapshotMover down(server, *market, *market->find(1, "000016"));
  // Prices are in thousandths: 9950000 is 9950.00 and 2700000 is 2700.00.
  up.move(9950000, 100, QTime(10, 31));
  down.move(2700000, 100, QTime(10, 31));
  // Waits on what is painted, so the quote must have gone all the way to the drawing. The size
  // check protects the indexes.
  ASSERT_TRUE(waitUntil([&] {
    const Painted p = paintPanel(host);
    return p.texts.size() > 5 && p.texts[1].text == "9950.00" && p.texts[4].text == "2700.00";
  }));
  painted = paintPanel(host);
  // The changes are measured from the references: 9950 - 9850 = 100, and below 2700 - 2720 = -20.
  EXPECT_EQ(painted.texts[2].text, "100.00");
  EXPECT_EQ(painted.texts[1].color, color("UP"));
  EXPECT_EQ(painted.texts[2].color, color("UP"));
  EXPECT_EQ(painted.texts[5].text, "-20.00");
  EXPECT_EQ(painted.texts[4].color, color("DOWN"));
  screenshot(host, QStringLiteral("index_list"));
  (void)panel;

  // 19 pixels wide: background and border only.
  COrvexWidget& thin = addPanel(23, QSize(19, 240));
  EXPECT_TRUE(paintPanel(thin).texts.isEmpty());
}

class StatusStrip : public boardstest::StripFixture {
 protected:
  // Each call adds a host and makes it hosts.back(), which the tests paint afterwards.
  CStatusQuote& strip(int width, const QVector<tagCodeWithMultiNames>& stocks) {
    COrvexWidget& host = addPanel(79, QSize(width, 24));
    auto& panel = panelOf<CStatusQuote>(host);
    panel.setPanelAttributeValue(kAttributeStockList, stocks);
    return panel;
  }
  // Width of one piece as the strip lays it out: the text in the "StatusBar" style plus 10 pixels
  // of spacing. It measures on the last host, so a strip must exist before it is called.
  double widthOf(const QString& text) const {
    return context->skin()->textSize(hosts.back().get(), QStringLiteral("StatusBar"), text).width() + 10;
  }
};

TEST_F(StatusStrip, RiseInKpFallInDownAndAZeroReferenceShowsTheDash) {
  const tagCodeWithMultiNames sh = stock(1, "000001"), sz = stock(0, "399001");
  const int from = server.requests().size();
  CStatusQuote& panel = strip(1200, {sh, sz});
  // Nothing arrived yet: zero prices, and "--" for the percent.
  Painted painted = paintPanel(*hosts.back());
  QStringList texts = textsOf(painted);
  ASSERT_GE(texts.size(), 5);
  // With a reference of 0 there is nothing to divide by, so the percent is a dash, while price and
  // change can still be shown as zeros.
  EXPECT_EQ(texts.mid(0, 4), QStringList({"上证指数", "0.00", "0.00", "--"}));
  EXPECT_EQ(painted.texts[3].color, color("LEVEL"));
  ASSERT_TRUE(waitUntil([&] { return keysSent(134, from) == QSet<qint64>{sh.nkey, sz.nkey}; }));
  orvex::testing::settle(300);

  // The references are 3350 and 10500: 33.5 / 3350 is 1% and -105 / 10500 is -1%.
  orvex::testing::SnapshotMover up(server, *market, *market->find(1, "000001"));
  orvex::testing::SnapshotMover down(server, *market, *market->find(0, "399001"));
  up.move(3383500, 100, QTime(10, 31));   // +1%
  down.move(10395000, 100, QTime(10, 31));  // -1%
  ASSERT_TRUE(waitUntil([&] {
    return std::abs(panel.item(sh.nkey)->quote.nowPrice - 3383.5) < 1e-6 &&
           std::abs(panel.item(sz.nkey)->quote.nowPrice - 10395) < 1e-6;
  }));
  painted = paintPanel(*hosts.back());
  texts = textsOf(painted);
  // Five texts for each item, so the second item's name is text 5 and its figures are texts 6 to
  // 8.
  ASSERT_EQ(texts.size(), 10);
  EXPECT_EQ(texts.mid(1, 3), QStringList({"3383.50", "33.50", "1.00%"}));
  EXPECT_EQ(texts.mid(6, 3), QStringList({"10395.00", "-105.00", "-1.00%"}));
  // In this strip a rise is drawn in "KP", not in the "UP" colour of the boards.
  for (int i : {1, 2, 3})
    EXPECT_EQ(painted.texts[i].color, color("KP")) << i;
  for (int i : {6, 7, 8})
    EXPECT_EQ(painted.texts[i].color, color("DOWN")) << i;
  EXPECT_EQ(painted.texts[0].color, color("StatusQuote"));
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(QString::fromLatin1(skin)));
    screenshot(*hosts.back(), QStringLiteral("status_strip_%1").arg(skin));
  }
  ASSERT_TRUE(context->skin()->ChangeSkin(QStringLiteral("dark")));
  // The second item starts 30 pixels after the first one's last piece.
  const QRectF first = panel.item(sh.nkey)->rect, second = panel.item(sz.nkey)->rect;
  // The strip starts with a margin of 10 pixels.
  EXPECT_DOUBLE_EQ(first.left(), 10);
  EXPECT_DOUBLE_EQ(second.left(), first.right() + 30);
}

// A configured stock the market's code list lacks: no nameless zero item,
// no gap where it would be, one log line however often it is painted.
TEST_F(StatusStrip, AStockOutsideTheCodeListIsLeftOutAndLoggedOnce) {
  const tagCodeWithMultiNames sh = stock(1, "000001"), sz = stock(0, "399001");
  // As configured: a code the list lacks; as parsed from the configuration: no code at all.
  tagCodeWithMultiNames missing = sh;
  std::strcpy(missing.code, "990099");
  missing.nkey = GetNKey(1, "990099");
  const tagCodeWithMultiNames parsed = stock(1, "990099");
  // Capturing starts before the list is set, so a line logged at that moment is counted as well.
  orvex::testing::LogCapture log;
  // The missing stock is listed twice and one entry has no code, which covers both kinds of
  // omission and a repeat.
  CStatusQuote& panel = strip(1200, {missing, sh, parsed, missing, sz});
  QStringList texts;
  // Repeated paints must not add log lines.
  for (int i = 0; i < 3; ++i)
    texts = textsOf(paintPanel(*hosts.back()));
  // Two shown items of five texts; the three omitted entries add none.
  ASSERT_EQ(texts.size(), 10) << texts.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(texts.at(0), "上证指数");
  EXPECT_EQ(texts.at(5), "深证成指");
  EXPECT_DOUBLE_EQ(panel.item(sh.nkey)->rect.left(), 10) << "the first shown item starts the strip";
  // The omitted stock still has an item that can be looked up, but with an empty area, so no click
  // can hit it.
  EXPECT_TRUE(panel.item(missing.nkey)->rect.isEmpty());
  // A market start may come again for the same list and must not log the stock again.
  panel.marketInitialized();
  panel.marketInitialized();
  EXPECT_EQ(log.count("1:990099"), 1) << "logged once per list";
  EXPECT_EQ(log.count("without a code"), 1);
  // x = 5 is in the margin before the first item, where an omitted item's area might wrongly be
  // found.
  QMouseEvent onNothing = mouse(QEvent::MouseButtonDblClick, QPointF(5, 12));
  EXPECT_FALSE(panel.mouseDoubleClickEvent(&onNothing));
}

TEST_F(StatusStrip, PiecesThatDoNotFitStopTheStrip) {
  const tagCodeWithMultiNames sh = stock(1, "000001"), sz = stock(0, "399001");
  // The wide strip serves as the host widthOf() measures on, and its subscription is answered
  // before the price is moved.
  CStatusQuote& probe = strip(2000, {sh, sz});
  (void)probe;
  ASSERT_TRUE(waitUntil([&] { return keysSent(134).contains(sh.nkey); }));
  orvex::testing::settle(300);
  orvex::testing::SnapshotMover up(server, *market, *market->find(1, "000001"));
  up.move(3383500, 100, QTime(10, 31));
  // Room for name, price and change but not the percent.
  const double needed = 10 + widthOf("上证指数") + widthOf("3383.50") + widthOf("33.50") + widthOf("1.00%") - 1;
  CStatusQuote& panel = strip(int(needed), {sh, sz});
  // The new strip must show the moved price without another push.
  ASSERT_TRUE(waitUntil([&] { return std::abs(panel.item(sh.nkey)->quote.nowPrice - 3383.5) < 1e-6; }));
  // The percent does not fit, and drawing ends there: nothing of the second item follows.
  EXPECT_EQ(textsOf(paintPanel(*hosts.back())), QStringList({"上证指数", "3383.50", "33.50"}));

  // Too narrow for the first name: background only, and the first item's
  // area is the whole strip after the margin.
  CStatusQuote& narrow = strip(40, {sh, sz});
  EXPECT_TRUE(paintPanel(*hosts.back()).texts.isEmpty());
  // 40 pixels less the margin of 10 leave an area 30 wide, although the name was not drawn in it.
  EXPECT_EQ(narrow.item(sh.nkey)->rect, QRectF(10, 0, 30, 24));
}

TEST_F(StatusStrip, ALeftDoubleClickOnAnItemAsksForItsIntradayChart) {
  const tagCodeWithMultiNames sh = stock(1, "000001"), sz = stock(0, "399001");
  CStatusQuote& panel = strip(1200, {sh, sz});
  // Painted first, so that the item areas read below are those of a strip already laid out.
  paintPanel(*hosts.back());
  BusObserver& views = listen("screen", "SwitchView");
  const QPointF onSecond = panel.item(sz.nkey)->rect.center();
  QMouseEvent right = mouse(QEvent::MouseButtonDblClick, onSecond, Qt::RightButton);
  EXPECT_FALSE(panel.mouseDoubleClickEvent(&right));
  // 15 pixels past the first item is the middle of the 30-pixel gap, which belongs to neither
  // item.
  QMouseEvent gap = mouse(QEvent::MouseButtonDblClick, QPointF(panel.item(sh.nkey)->rect.right() + 15, 12));
  EXPECT_FALSE(panel.mouseDoubleClickEvent(&gap));
  QMouseEvent left = mouse(QEvent::MouseButtonDblClick, onSecond);
  EXPECT_TRUE(panel.mouseDoubleClickEvent(&left));
  ASSERT_TRUE(views.waitForCount(1));
  // Gives a message from the right button or the gap time to appear before the count of one is
  // checked.
  orvex::testing::settle(100);
  ASSERT_EQ(views.count(), 1);
  // The text is compared whole. QJsonObject writes its keys in sorted order, so "attrs" comes
  // first however the object was filled.
  EXPECT_EQ(views.messages().first().msg,
            R"({"attrs":[{"key":6001,"value":{"code":"399001","setcode":0}}],"param1":501,"type":2})");
}

TEST_F(StatusStrip, SmartNumbersPickTextAndColourAndKeepTheAreaWhenTheyDoNotFit) {
  COrvexWidget& host = addPanel(79, QSize(400, 24));
  // The colour compares value with reference: 12.345 against itself is level, 1.5 against 0 a
  // rise, -3 against 0 a fall. The percent flag just adds the sign, so 1.5 becomes 1.50% and is
  // not multiplied. 123456 without decimals takes the MakeJE4 form.
  struct Case {
    double value, reference;
    int decimals;
    bool percent;
    QString text;
    const char* color;
  } cases[] = {
      {12.345, 12.345, 2, false, "12.35", "LEVEL"},  {1.5, 0, 2, true, "1.50%", "KP"},
      {-3, 0, 1, false, "-3.0", "DOWN"},              {123456, 100, 0, false, MakeJE4(123456), "KP"},
  };
  for (const Case& c : cases) {
    orvex::testing::RecordingDevice device(host.size());
    // Goes in as the free space and comes back as what is left of it: the left edge moves past the
    // text and its spacing, the right edge stays at 310.
    QRectF area(10, 0, 300, 24);
    {
      QPainter painter(&device);
      EXPECT_TRUE(DrawSmartFloat(&host, painter, c.value, c.reference, area, c.decimals, c.percent));
    }
    const auto texts = device.recordsOf(orvex::testing::RecordingDevice::Kind::Text);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first().text, c.text);
    EXPECT_EQ(texts.first().pen.color(), color(c.color)) << c.text.toStdString();
    EXPECT_DOUBLE_EQ(area.left(), 10 + widthOf(c.text));
    EXPECT_DOUBLE_EQ(area.right(), 310);
  }
  orvex::testing::RecordingDevice device(host.size());
  // One pixel short of what the text and its spacing need.
  QRectF tight(10, 0, widthOf("12.35") - 1, 24);
  const QRectF kept = tight;
  {
    QPainter painter(&device);
    EXPECT_FALSE(DrawSmartFloat(&host, painter, 12.345, 0, tight, 2, false));
  }
  // A refused number leaves the area untouched and draws nothing, so the caller still has its full
  // space.
  EXPECT_EQ(tight, kept);
  EXPECT_TRUE(device.recordsOf(orvex::testing::RecordingDevice::Kind::Text).isEmpty());
}
