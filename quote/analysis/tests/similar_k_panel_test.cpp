// The similar-K panel (kind 38) against the loopback similar-K web
// functions: parsing of both answers, the fetch of both (URLs, failures,
// time-out, one search per panel, deletion while an answer is held), the
// inner messages of a selection, layout, scrolling, the ring chart, and
// screenshots in both skins.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

#include "quote/analysis/similar_k_fetch.h"
#include "quote/analysis/similar_k_panel.h"
#include "quote/kline/pt_chart.h"
#include "quote/panels/similark/similar_k_data.h"
#include "quote/panels/tests/panel_fixture.h"
#include "skin/skin_implement.h"
#include "testing/bus_observer.h"
#include "testing/recording_painter.h"
#include "testing/similar_k_web.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::BusObserver;
using orvex::testing::RecordingDevice;
using orvex::testing::SimilarKWeb;
using Kind = RecordingDevice::Kind;

namespace {

// "a,b,c" of n values start, start + step, ...
QByteArray series(int n, double start, double step) {
  // Step 0 repeats one value n times. Commas go only between values, so no empty last field
  // arises.
  QByteArrayList values;
  for (int i = 0; i < n; ++i)
    values << QByteArray::number(start + i * step);
  return values.join(',');
}

// One line of the matches answer: eight comma-separated fields, then three series, the four parts
// split by bars. Each series is constant, so expected averages are easy to work out: lines with a
// = 2 and a = 4 give 3 on every day.
QByteArray matchLine(const char* symbol, double a = 1, double b = 2, double c = 3, int n = 15) {
  return QByteArray(symbol) + ",20230105,20230210,0.95,20240105,20240210,20231201,20240210|" + series(n, a, 0) +
         "|" + series(n, b, 0) + "|" + series(n, c, 0) + "\r\n";
}

// Without a question mark indexOf gives -1 and the whole target is returned.
QByteArray query(const orvex::testing::HttpRequest& r) { return r.target.mid(r.target.indexOf('?') + 1); }

// The length is bounded by the array, so a code that fills it without a terminator is still read
// correctly.
QString codeOf(const tagCode& s) { return QString::fromLatin1(s.code, int(qstrnlen(s.code, sizeof s.code))); }

// Runs a real panel against a loopback web server. A test sets the server's answers, then open()
// creates the panel, subscribes an observer to its message group and gives it a stock, which
// starts the fetch. Results are read from the panel's accessors, from the observed messages or
// from recorded paint calls. Tests of parsing and layout use make() alone and feed the panel
// directly.
class SimilarK : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    // The settings are shared by the whole process, so they are saved here and put back in
    // TearDown; tests may then shorten the time-out freely.
    settings = similarKSettings();
    similarKSettings().timeout = std::chrono::milliseconds(3000);
    // The address file points both functions at the loopback server, and is in place before the
    // base SetUp runs.
    writeApp("config/addr.xml", "<config><menu title=\"root\"/><web>" + web.webXml() +
                                    "</web><rights/><special/></config>");
    PanelFixture::SetUp();
    connectMarket();
  }
  void TearDown() override {
    // The host and its panel were built on the context, so they go before the base class tears
    // down.
    host.reset();
    bus.reset();
    similarKSettings() = settings;
    PanelFixture::TearDown();
  }
  // A panel of 400 x 600 in message group "msg", inner group "inner",
  // without a stock.
  void make(QSize size = QSize(400, 600)) {
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    // This name appears as the sender in the panel's messages, and the chart test lists it as the
    // source to follow.
    host->setObjectName("similar");
    host->resize(size);
    host->setMessageGroup("msg");
    host->setInnerGroup("inner");
    ASSERT_TRUE(host->createPanel(38, 0, nullptr));
    panel = dynamic_cast<CSimilarKPanel*>(host->panel());
    ASSERT_NE(panel, nullptr);
    // Qt holds back resize events for a widget that is not shown, so the panel gets its layout
    // from an event made by hand.
    QResizeEvent resize(size, size);
    panel->resizeEvent(&resize);
  }
  // make() with stock 000001 given and both answers in.
  void open() {
    make();
    // Listening starts before the stock is given, otherwise the first announcement could be
    // missed.
    listen();
    panel->setPanelAttributeValue(kAttributeStock, stock(0, "000001"));
    // The fetch object may not exist yet, so both conditions are needed. A finished fetch need not
    // have succeeded: the failure tests come through here too.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->fetch() && !panel->fetch()->running(); }));
  }
  void listen() {
    // A new observer each time, so the message count starts at zero for every open().
    bus = std::make_unique<BusObserver>(context->RouterName());
    ASSERT_TRUE(bus->endpoint().subscribe("msg", "inner"));
    // Returns once messages really reach the observer; later checks that nothing was sent would
    // mean little without this.
    ASSERT_TRUE(panelstest::waitUntilListening(*bus, context->RouterName(), "msg", "inner"));
  }
  // An index past the end gives an empty object, so a missing message shows up as a failed
  // comparison and not as a crash.
  QJsonObject message(int i) const { return QJsonDocument::fromJson(bus->messages().value(i).msg).object(); }
  // Calls the paint handler on a device that records drawing calls, so tests can check text,
  // rectangles and paths without showing the widget or comparing pixels.
  QVector<RecordingDevice::Record> paint() {
    RecordingDevice device(host->size());
    QPainter painter(&device);
    panel->paintEvent(painter);
    painter.end();
    return device.records();
  }
  QStringList texts() {
    QStringList out;
    for (const auto& r : paint())
      if (r.kind == Kind::Text)
        out << r.text;
    return out;
  }

  SimilarKSettings settings;
  SimilarKWeb web;
  std::unique_ptr<BusObserver> bus;
  std::unique_ptr<COrvexWidget> host;
  // Owned by host and invalid once host is reset; each make() sets it again.
  CSimilarKPanel* panel = nullptr;
};

TEST_F(SimilarK, ParsesMatchAndCountAnswers) {
  make();
  QByteArray twelve;
  // The codes run from 000001 to 000009 and then start again, so the tenth line repeats the first
  // one's symbol. Ten matches therefore also show that duplicates are kept.
  for (int i = 0; i < 12; ++i)
    twelve += matchLine(QByteArray("sz00000" + QByteArray::number(i % 9 + 1)).constData());
  const QByteArray sixteen =
      "sz000002,1,2,0.5,3,4,5,6|" + series(16, 1, 1) + "|" + series(15, 0, 0) + "|" + series(15, 0, 0) + "\r\n";
  const struct {
    const char* name;
    QByteArray answer;
    int matches;
    double firstRising;  // forecast series 0, day 1
    double lastRising;   // series 0, day 15
  } cases[] = {
      {"twelve valid lines keep ten", twelve, 10, 1, 1},
      {"a three-part line is skipped", "sz000002,1,2,0.5,3,4,5,6|1|2\r\n" + matchLine("sz000003", 4), 1, 4, 4},
      // Series of the unknown market are summed; the average divides by one.
      {"an unknown market adds its series, no match", matchLine("qq000002", 6) + matchLine("sz000003", 4), 1, 10, 10},
      {"averages over the matches added", matchLine("sz000002", 2) + matchLine("sh600000", 4), 2, 3, 3},
      {"a 16th value is ignored", sixteen, 1, 1, 15},
      {"a first part of seven fields skips the line",
       "sz000002,1,2,0.5,3,4,5|1|2|3\r\n" + matchLine("sz000003", 8), 1, 8, 8},
      {"text after the last line end is ignored", matchLine("sz000002", 5) + "sz000003,1,2,3,4,5,6,7|9|9|9", 1, 5, 5},
      {"a market without a code", matchLine("sz"), 0, 0, 0},
  };
  // One panel takes all the cases in turn, so each answer has to replace the previous matches and
  // forecast. Series 0 for 2 and 4 over two matches is (2 + 4) / 2 = 3; with the unknown market it
  // is (6 + 4) / 1 = 10. The last case brings everything back to zero.
  for (const auto& c : cases) {
    panel->ParseData(c.answer);
    EXPECT_EQ(panel->matchCount(), c.matches) << c.name;
    EXPECT_EQ(panel->matches().size(), c.matches) << c.name;
    EXPECT_DOUBLE_EQ(panel->forecast().data[0][0], c.firstRising) << c.name;
    EXPECT_DOUBLE_EQ(panel->forecast().data[0][14], c.lastRising) << c.name;
  }

  // Fields in order; the searched stock's code is left for the announcement.
  panel->ParseData("SH600036,20230105,20230210,0.875,20240105,20240210,20231201,20240211|1|2|3\r\n");
  ASSERT_EQ(panel->matches().size(), 1);
  const SKMatchData m = panel->matches()[0];
  // The market prefix is accepted in capitals as well: SH gives 1.
  EXPECT_EQ(int(m.code.setcode), 1);
  EXPECT_EQ(codeOf(m.code), "600036");
  EXPECT_EQ(int(m.match_start), 20230105);
  EXPECT_EQ(int(m.match_end), 20230210);
  EXPECT_DOUBLE_EQ(double(m.match), 0.875);
  EXPECT_EQ(int(m.start), 20240105);
  EXPECT_EQ(int(m.end), 20240210);
  EXPECT_EQ(int(m.origin_start), 20231201);
  EXPECT_EQ(int(m.origin_end), 20240211);
  // The answer has no field for these two, so they stay zero.
  EXPECT_EQ(double(m.rate), 0);
  EXPECT_EQ(double(m.zaf), 0);
  EXPECT_DOUBLE_EQ(panel->forecast().data[1][0], 2);
  EXPECT_DOUBLE_EQ(panel->forecast().data[2][0], 3);
  // The series held a single value, so the days after the first are zero and not left over from
  // the cases above.
  EXPECT_DOUBLE_EQ(panel->forecast().data[1][1], 0);

  // The order of these rows matters. An answer without exactly three fields leaves the counts
  // alone, so such a row expects the numbers of the row before it: "4,0" still gives 4, 0, 4, and
  // both "1,2,3,4" and the empty answer still give 7, 2, 1. Spaces around a number are ignored.
  const struct {
    QByteArray answer;
    int rising, falling, flat;
  } counts[] = {{"4,0,4\r\n", 4, 0, 4}, {"4,0", 4, 0, 4}, {" 7 , 2 ,1\r\n", 7, 2, 1}, {"1,2,3,4\r\n", 7, 2, 1}, {"", 7, 2, 1}};
  for (const auto& c : counts) {
    panel->ParseDataZD(c.answer);
    EXPECT_EQ(panel->rising(), c.rising) << c.answer.constData();
    EXPECT_EQ(panel->falling(), c.falling) << c.answer.constData();
    EXPECT_EQ(panel->flat(), c.flat) << c.answer.constData();
  }
}

TEST_F(SimilarK, AsksBothFunctionsForTheStockOnce) {
  open();
  ASSERT_EQ(web.requests(SimilarKWeb::Matches).size(), 1);
  ASSERT_EQ(web.requests(SimilarKWeb::Counts).size(), 1);
  EXPECT_EQ(query(web.requests(SimilarKWeb::Matches)[0]), "symbol=sz000001");
  EXPECT_EQ(query(web.requests(SimilarKWeb::Counts)[0]), "symbol=sz000001");
  // No answer was set in this test, so these values are the loopback server's defaults.
  ASSERT_EQ(panel->matchCount(), 1);
  EXPECT_EQ(codeOf(panel->matches()[0].code), "000002");
  EXPECT_EQ(panel->rising(), 4);
  EXPECT_EQ(panel->flat(), 4);

  // The panel serves its first stock for its lifetime.
  panel->setPanelAttributeValue(kAttributeStock, stock(1, "600000"));
  // There is no event to wait for when nothing should happen; the pause gives an unwanted second
  // request time to arrive.
  orvex::testing::settle(100);
  EXPECT_EQ(web.requests(SimilarKWeb::Matches).size(), 1);
  EXPECT_EQ(codeOf(panel->currentStock()), "000001");
}

TEST_F(SimilarK, AFailedAnswerLeavesTheListsEmpty) {
  // The counts are requested only after a usable matches answer, hence 0 requests when the matches
  // fail and 1 when the counts do. A failure of the counts also discards the matches already
  // received.
  const struct {
    const char* name;
    SimilarKWeb::Function failing;
    QByteArray body;
    int status;
    int countRequests;
  } cases[] = {
      {"matches 404", SimilarKWeb::Matches, "x\r\n", 404, 0},
      {"counts 404", SimilarKWeb::Counts, "4,0,4\r\n", 404, 1},
      {"matches without a line end", SimilarKWeb::Matches, "sz000002,1,2,3,4,5,6,7|1|2|3", 200, 0},
      {"matches with the line end first", SimilarKWeb::Matches, "\r\nsz000002,1,2,3,4,5,6,7|1|2|3\r\n", 200, 0},
      {"counts without a line end", SimilarKWeb::Counts, "4,0,4", 200, 1},
  };
  for (const auto& c : cases) {
    web.setAnswer(c.failing, c.body, c.status);
    // The server's request list grows over the whole loop, so each case counts only what it added.
    const int before = web.requests(SimilarKWeb::Counts).size();
    open();
    EXPECT_EQ(panel->matchCount(), 0) << c.name;
    EXPECT_EQ(panel->rising(), 0) << c.name;
    EXPECT_EQ(web.requests(SimilarKWeb::Counts).size() - before, c.countRequests) << c.name;
    EXPECT_EQ(bus->count(), 0) << c.name;
    // The header still names the stock.
    EXPECT_TRUE(texts().contains("000001")) << c.name;
    // Restores a good answer, so the next case fails only for its own reason.
    web.setAnswer(c.failing, c.failing == SimilarKWeb::Counts ? "4,0,4\r\n" : matchLine("sz000002"));
  }
}

TEST_F(SimilarK, AnAnswerHeldPastTheTimeOutLeavesTheListsEmpty) {
  // Has to be set before open() starts the fetch; 200 ms in place of 3000 keeps the wait short.
  similarKSettings().timeout = std::chrono::milliseconds(200);
  // Holding the second answer is the stricter case: the matches have arrived by then and still
  // must not be shown.
  web.hold(SimilarKWeb::Counts, true);
  open();
  EXPECT_EQ(panel->matchCount(), 0);
  EXPECT_EQ(bus->count(), 0);
  EXPECT_TRUE(texts().contains("000001"));
  web.release();
}

TEST_F(SimilarK, APanelDeletedWhileAnAnswerIsHeldSendsNothing) {
  web.hold(SimilarKWeb::Matches, true);
  // open() would not do here, because it waits for the fetch to end and the held answer prevents
  // that.
  make();
  listen();
  panel->setPanelAttributeValue(kAttributeStock, stock(0, "000001"));
  // The request must have reached the server before the panel goes, or there would be no answer on
  // its way to a deleted panel.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return web.heldCount() == 1; }));
  host.reset();
  web.release();
  orvex::testing::settle(200);
  EXPECT_EQ(bus->count(), 0);
  // The counts request follows the matches answer, so none may appear once the panel is gone.
  EXPECT_EQ(web.requests(SimilarKWeb::Counts).size(), 0);
}

TEST_F(SimilarK, AnnouncesTheSelectedMatchOnTheInnerGroup) {
  web.setAnswer(SimilarKWeb::Matches, matchLine("sz000002", 1, 2, 3) + matchLine("sh600000", 3, 4, 5) +
                                          matchLine("sh600036", 5, 6, 7));
  open();
  // The first match is selected without a click. A selection sends two messages, first the match
  // (6007) and then the forecast (6008).
  ASSERT_TRUE(bus->waitForCount(2));
  const QJsonObject match = message(0), forecast = message(1);
  EXPECT_EQ(match.value("cmd").toString(), "SKMatchStockChanged");
  EXPECT_EQ(match.value("key").toInt(), 6007);
  EXPECT_EQ(match.value("sender").toString(), "similar");
  EXPECT_EQ(match.value("value")["code"]["code"].toString(), "000002");
  // The code field names the similar stock, match_code the stock that was searched for.
  EXPECT_EQ(match.value("value")["match_code"]["code"].toString(), "000001");
  EXPECT_EQ(match.value("value")["match_code"]["setcode"].toInt(), 0);
  EXPECT_EQ(forecast.value("key").toInt(), 6008);
  const QJsonArray table = forecast.value("value").toArray();
  ASSERT_EQ(table.size(), 3);
  // Series 0 averages (1 + 3 + 5) / 3 = 3, series 1 gives 4 and series 2 gives 5, which is 3 + k.
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(table[k].toArray().size(), 15);
    EXPECT_DOUBLE_EQ(table[k].toArray()[0].toDouble(), 3 + k);  // averages of the three lines
  }

  // A click on row 2 (the third row: 92 + 2 x 50 + 10 from the top).
  bus->clear();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 202.4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(panel->mousePressEvent(&press));
  EXPECT_EQ(panel->selectedRow(), 2);
  ASSERT_TRUE(bus->waitForCount(2));
  EXPECT_EQ(message(0).value("value")["code"]["code"].toString(), "600036");
  EXPECT_EQ(message(0).value("value")["match_code"]["code"].toString(), "000001");
  EXPECT_EQ(message(1).value("key").toInt(), 6008);
  const QColor selected = context->skin()->GetColor("IKItemSelBgColor");
  QVector<QRectF> highlighted;
  for (const auto& r : paint())
    if (r.kind == Kind::Rect && r.brush.style() == Qt::SolidPattern && r.brush.color() == selected)
      highlighted << r.rect;
  // Comparing the whole list also fails if a second row is highlighted. The width leaves out the
  // 18 pixels of the scroll bar.
  EXPECT_EQ(highlighted, QVector<QRectF>{QRectF(0, 92 + 2 * 50, 400 - 18, 50)});

  // The right button and the header select nothing.
  bus->clear();
  // At y = 100 this lies in row 0, so it would move the selection away from row 2 if the button
  // were not looked at.
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(100, 100), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  EXPECT_TRUE(panel->mousePressEvent(&right));
  QMouseEvent header(QEvent::MouseButtonPress, QPointF(100, 30), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  panel->mousePressEvent(&header);
  orvex::testing::settle(100);
  EXPECT_EQ(bus->count(), 0);
  EXPECT_EQ(panel->selectedRow(), 2);
}

TEST_F(SimilarK, AKLineChartOnTheGroupTakesTheMatch) {
  // The similar-K chart of the view (style 5, the forecast view), following
  // the panel's host.
  COrvexWidget chartHost(*context, nullptr, nullptr);
  chartHost.resize(600, 400);
  chartHost.setMessageGroup("msg");
  chartHost.setInnerGroup("inner");
  // The same name that make() gives the panel's host.
  chartHost.setProperty("__event__", QStringList{"similar"});
  const PanelAttibutes attrs{{4015, 0}};
  ASSERT_TRUE(chartHost.createPanel(8, 5, &attrs));
  auto* chart = dynamic_cast<CPTChart*>(chartHost.panel());
  ASSERT_NE(chart, nullptr);
  // The chart exists before open() gives the panel its stock, so it is there when the first match
  // is announced.
  web.setAnswer(SimilarKWeb::Matches, matchLine("sz000002", 1, 2, 3) + matchLine("sh600000", 3, 4, 5));
  open();
  // The match and the forecast travel in separate messages, so the wait covers a sign of both.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return chart->similarKMode && !chart->forecastData[0].empty(); }));
  EXPECT_EQ(codeOf(chart->matchData.code), "000002");
  EXPECT_EQ(codeOf(chart->matchData.match_code), "000001");
  EXPECT_EQ(codeOf(chart->currentStock()), "000001");  // the forecast view shows the searched stock
  ASSERT_EQ(chart->forecastData[0].size(), 15u);
  // Averages of the two lines: (1 + 3) / 2 = 2 for series 0 and (3 + 5) / 2 = 4 for series 2.
  EXPECT_DOUBLE_EQ(chart->forecastData[0][0], 2);
  EXPECT_DOUBLE_EQ(chart->forecastData[2][14], 4);

  // A click on row 1 hands over the second match.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 150), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // y = 150 falls in row 1, which spans 142 to 192.
  panel->mousePressEvent(&press);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return codeOf(chart->matchData.code) == "600000"; }));
}

TEST_F(SimilarK, LaysOutRowsAndTheScrollBar) {
  make();
  // The list gets 600 - 92 - 238 = 270 pixels between the header and the ring area; at 50 a row
  // that is five whole rows, and the remaining 20 pixels do not count.
  EXPECT_EQ(panel->rowsThatFit(), 5);
  EXPECT_EQ(panel->scrollBar()->geometry(), QRect(400 - 18, 92, 18, 270));

  // 3 matches in 5 rows: nothing to scroll.
  panel->ParseData(matchLine("sz000002") + matchLine("sz000003") + matchLine("sz000004"));
  EXPECT_EQ(panel->scrollBar()->minimum(), 0);
  EXPECT_EQ(panel->scrollBar()->maximum(), 0);
  panel->OnVscrollBarMoved(1);
  EXPECT_EQ(panel->firstRow(), 0);

  // 8 matches: three rows to scroll; the last page stays full.
  QByteArray eight;
  for (int i = 1; i <= 8; ++i)
    eight += matchLine(QByteArray("sz00000" + QByteArray::number(i)).constData());
  panel->ParseData(eight);
  // 8 matches less 5 visible rows leaves 3 as the last first row.
  EXPECT_EQ(panel->scrollBar()->maximum(), 3);
  panel->OnVscrollBarMoved(3);
  EXPECT_EQ(panel->firstRow(), 3);
  // A position past the end is brought back to 3, in the scroll bar as well as in the panel.
  panel->OnVscrollBarMoved(4);
  EXPECT_EQ(panel->firstRow(), 3);
  EXPECT_EQ(panel->scrollBar()->value(), 3);

  // Below 200 x 400 the layout is kept.
  for (QSize small : {QSize(199, 800), QSize(500, 399)}) {
    QResizeEvent resize(small, host->size());
    panel->resizeEvent(&resize);
    EXPECT_EQ(panel->rowsThatFit(), 5);
    EXPECT_EQ(panel->scrollBar()->geometry(), QRect(400 - 18, 92, 18, 270));
  }
  // Taller: more rows; the first row moves back to fill the page.
  QResizeEvent tall(QSize(400, 800), QSize(500, 399));
  panel->resizeEvent(&tall);
  // 800 - 92 - 238 = 470 pixels hold nine whole rows. All eight matches now fit, so the first row
  // goes from 3 back to 0.
  EXPECT_EQ(panel->rowsThatFit(), 9);
  EXPECT_EQ(panel->firstRow(), 0);
  EXPECT_EQ(panel->scrollBar()->geometry(), QRect(400 - 18, 92, 18, 470));
}

TEST_F(SimilarK, DrawsTheRingFromTheCounts) {
  open();
  ASSERT_EQ(panel->rising(), 4);
  ASSERT_EQ(panel->falling(), 0);
  const QColor up = context->skin()->GetColor("IKUPColor");
  const QColor flat = context->skin()->GetColor("IKLevelColor");
  QVector<RecordingDevice::Record> sectors;
  for (const auto& r : paint())
    if (r.kind == Kind::Path)
      sectors << r;
  // Counts of 4, 0 and 4 give two sectors: a count of zero draws none.
  ASSERT_EQ(sectors.size(), 2);
  // Centre: (200, 600 - 238 + 22 + (238 - 22 - 50) / 2) = (200, 467).
  const QRectF rising = sectors[0].path.boundingRect(), flatHalf = sectors[1].path.boundingRect();
  EXPECT_EQ(sectors[0].brush.color(), up);
  EXPECT_EQ(sectors[1].brush.color(), flat);
  // The radius is 50 around (200, 467). Four of eight is half the ring, so the rising sector
  // covers the full width but only the upper half.
  EXPECT_NEAR(rising.left(), 150, 0.5);
  EXPECT_NEAR(rising.right(), 250, 0.5);
  EXPECT_NEAR(rising.top(), 417, 0.5);
  EXPECT_NEAR(rising.bottom(), 467, 0.5);  // 0 to 180 degrees: the upper half
  EXPECT_NEAR(flatHalf.top(), 467, 0.5);
  EXPECT_NEAR(flatHalf.bottom(), 517, 0.5);
  const QStringList drawn = texts();
  EXPECT_TRUE(drawn.contains("未来15日上涨家数:4家")) << drawn.join("|").toStdString();
  EXPECT_TRUE(drawn.contains("未来15日下跌家数:0家"));
  EXPECT_TRUE(drawn.contains("未来15日平盘家数:4家"));
  // The total of the three counts, 4 + 0 + 4.
  EXPECT_TRUE(drawn.contains("8支"));
  EXPECT_TRUE(drawn.contains("95.00%"));
  EXPECT_TRUE(drawn.contains("20231201-20240210"));
}

TEST_F(SimilarK, WithoutAStockOnlyTheHeaderIsDrawn) {
  make();
  const QVector<RecordingDevice::Record> records = paint();
  // Only text is ruled out; other kinds of drawing may be recorded.
  for (const auto& r : records)
    EXPECT_NE(r.kind, Kind::Text) << r.text.toStdString();
  EXPECT_EQ(web.requests(SimilarKWeb::Matches).size(), 0);
}

TEST_F(SimilarK, Screenshots) {
  QByteArray lines;
  const char* symbols[] = {"sz000002", "sh600000", "sh600036", "sz000004", "sz000005", "sz000006"};
  // Six matches in five rows, so the pictures show a list that can scroll.
  for (int i = 0; i < 6; ++i)
    lines += matchLine(symbols[i], 0.5 + i, 1, 2);
  web.setAnswer(SimilarKWeb::Matches, lines);
  web.setAnswer(SimilarKWeb::Counts, "5,2,3\r\n");
  open();
  ASSERT_EQ(panel->matchCount(), 6);
  // Saving an image does not create missing directories.
  QDir().mkpath(SCREENSHOT_DIR);
  // The same panel goes through both skins with the data of a single fetch, so it has to pick up
  // its colours again after each change.
  for (const char* skin : {"light", "dark"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    host->show();
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return host->isVisible(); }));
    const QImage image = host->grab().toImage();
    // A point near the top edge must have the current skin's background, which catches a picture
    // taken in the wrong skin.
    EXPECT_EQ(image.pixelColor(200, 2), context->skin()->GetColor("BACK")) << skin;
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/similar_k_panel_%1.png").arg(skin))) << skin;
  }
}

}  // namespace
