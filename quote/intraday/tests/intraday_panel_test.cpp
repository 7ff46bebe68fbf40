// The intraday chart as a panel: made by the factory, laid out, asking for
// its data on a stock change, and keeping the current minute from pushed
// snapshots.
#include <gtest/gtest.h>

#include <QJsonObject>

#include <cmath>

#include "quote/facade/host/orvex_widget.h"
#include "quote/intraday/tests/intraday_fixture.h"
#include "quote/panels/grids/dgtl_panel.h"
#include "quote/services/context/orvex_context.h"
#include "testing/bytes_at.h"
#include "testing/log_capture.h"
#include "testing/wait.h"

using namespace Orvex;
using intradaytest::IntradayFixture;

namespace {

using orvex::testing::bytesAt;

// Shares two helpers among the tests below: one derives a snapshot from the one the panel holds,
// the other puts known minutes in place, so that a later push can be checked against exact
// figures.
class IntradayPanel : public IntradayFixture {
 protected:
  // A snapshot of the current stock at hh:mm with the given totals.
  CurrStockDataEx snapshotAt(int hour, int minute, double now, double volume, double amount) {
    // Starting from the held snapshot keeps the fields not set here, such as the previous close
    // that the push test compares with.
    CurrStockDataEx q = panel->snapshot_;
    q.nkey = panel->currentStock().nkey;
    q.status = 20;
    // The time is one decimal number, date first: 09:35 gives 20261216093500000. The five digits
    // after the minute stay zero, and adding 100000 elsewhere moves a snapshot on by one minute.
    q.quoteTime = int64_t(20261216) * 1000000000LL + hour * 10000000LL + minute * 100000LL;
    q.tickCount += 7;
    q.nowPrice = now;
    q.volume = volume;
    q.amount = amount;
    return q;
  }
  // Lets the answers and pushes of the stock change settle, then replaces
  // today's minutes with `records` (a single-day answer).
  void replaceMinutes(const QVector<MinuteData>& records) {
    // Settling first matters: an answer still under way would otherwise arrive later and overwrite
    // the records fed here.
    settle();
    const CurrStockDataEx q = snapshotOf(panel->currentStock().setcode, panel->currentStock().code);
    feed(answer(1369, minutesBody(records.size(), q.preClosePrice, q, records)));
    // A failed assertion leaves only this helper, not the calling test, which then runs on with
    // the wrong minutes.
    ASSERT_EQ(panel->minutes.size(), records.size());
  }
};

// Builds a second widget straight on the context, so that the panel under test comes from
// createPanel and not from the fixture.
TEST_F(IntradayPanel, TheFactoryMakesItForKindSevenWithItsDefaults) {
  startPanel();
  Orvex::COrvexWidget other(*context, nullptr, nullptr);
  other.resize(600, 400);
  PanelAttibutes attributes;
  // The capture has to exist before createPanel, since the message it counts is logged during that
  // call.
  orvex::testing::LogCapture log;
  ASSERT_TRUE(other.createPanel(7, 1, &attributes));
  EXPECT_EQ(log.count("no information window registered"), 1);
  auto* made = qobject_cast<CPTDynPanel*>(other.panel());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->regionCount, 1);
  EXPECT_EQ(made->period, PERIOD_TIMESHARE);
  // An index, not a count: 240 minutes run from 0 to 239.
  EXPECT_EQ(made->lastItem, 239);
  EXPECT_EQ(made->itemCount, 240);
  EXPECT_TRUE(made->wholeDayAxis);
  EXPECT_FALSE(made->answersExpected);
  ASSERT_EQ(made->regions[0].objectCount, 1);
  // The cast is unchecked, so the object count is asserted first; with an empty region this line
  // would read an object that is not there.
  EXPECT_STREQ(static_cast<CChartSelfIndexObject*>(made->regions[0].objects[0])->zbcode(), "STANDK");
  EXPECT_TRUE(made->infoWindow.isNull());
  EXPECT_EQ(QByteArray(CPTDynPanel::m_LxZsCode[18]), "399300");
}

// Each case builds a fresh panel in the resized host, forces its region count and market, lays it
// out again and compares the areas with figures worked out from the case alone.
TEST_F(IntradayPanel, LaysOutItsAreasByStyleSizeRegionsAndMarket) {
  struct Case {
    int style;
    QSize size;
    int regions;
    short market;
    // With one region the two shares fill the chart. With two, 0.5 and 0.25 leave a quarter over.
    // Market 10 has no volume area, yet its price share stays the same.
    double priceShare, volumeShare;  // of the chart's height; -1: not checked
  } cases[] = {
      {1, {800, 600}, 1, 1, 2.0 / 3, 1.0 / 3},
      {6, {800, 600}, 1, 1, 2.0 / 3, 1.0 / 3},
      {2, {800, 600}, 1, 1, 2.0 / 3, 1.0 / 3},
      {2, {800, 600}, 2, 1, 0.5, 0.25},
      {2, {800, 600}, 1, 10, 2.0 / 3, 0},
      {2, {800, 600}, 2, 10, 0.5, 0},
      {2, {100, 30}, 1, 1, -1, -1},  // smaller than the two bars
      {1, {100, 30}, 1, 1, -1, -1},
  };
  startPanel();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " " << c.size.width() << "x" << c.size.height()
                                    << " regions " << c.regions << " market " << c.market);
    host->resize(c.size);
    // The fixture's own pointer is reused, so it must name a live panel again before anything else
    // touches it.
    delete panel;
    panel = new intradaytest::Probe(host.get());
    // The style comes before create(), because the position checked right after creation already
    // depends on it.
    panel->setPanelStyle(7, c.style);
    ASSERT_TRUE(panel->create());
    // Only the full chart has its bars: 20 high, along the host's top and
    // bottom edges; the panel lies between them, from creation on (a swap
    // brings no resize).
    const bool bars = c.style == 2;
    EXPECT_EQ(panel->y(), bars ? 20 : 0);
    // At a height of 30 the two bars need more than there is: 30 - 40 is clamped to 0.
    EXPECT_EQ(panel->height(), std::max(0, c.size.height() - (bars ? 40 : 0)));
    panel->regionCount = int16_t(c.regions);
    panel->market_ = c.market;
    // The event is handed over directly, since the fields set above change the layout without any
    // change of size.
    QResizeEvent resize(c.size, QSize());
    panel->resizeEvent(&resize);
    ASSERT_EQ(panel->periodBar != nullptr, bars);
    ASSERT_EQ(panel->indicatorBar != nullptr, bars);
    const int W = c.size.width(), H = c.size.height();
    if (bars) {
      EXPECT_EQ(panel->periodBar->geometry(), QRect(0, 0, W, 20));
      EXPECT_EQ(panel->indicatorBar->geometry(), QRect(0, H - 20, W, 20));
      EXPECT_EQ(panel->periodBar->objectName(), QStringLiteral("switchPeriod"));
      EXPECT_TRUE(panel->periodBar->isVisibleTo(host.get()));
      EXPECT_TRUE(panel->indicatorBar->isVisibleTo(host.get()));
    }
    const double panelHeight = std::max(0, H - (bars ? 40 : 0));
    EXPECT_EQ(panel->x(), 0);
    EXPECT_EQ(panel->y(), bars ? 20 : 0);
    EXPECT_EQ(panel->width(), W);
    EXPECT_EQ(panel->height(), panelHeight);
    // Areas are in the panel's own coordinates.
    const double top = 22 + (c.style == 6 ? 28 : 0);
    // The top is 22, or 50 for style 6, which adds 28.
    EXPECT_EQ(panel->chartTop, top);
    // For style 2 at 800x600 the panel is 560 high and the chart ends at 540. At 100x30 the panel
    // height is 0, so the bottom is clamped to the top, 22, and the chart has no height.
    EXPECT_EQ(panel->chartBottom, std::max(top, panelHeight - 20));
    // A width of 800 gives 730; a width of 100 would give 30, left of the plot's start at 70, so
    // it is clamped to 70.
    EXPECT_EQ(panel->plotRight, std::max(70.0, W - 70.0));
    if (c.priceShare < 0)
      continue;
    // The time axis ends where the lower bar (or the host) begins.
    EXPECT_EQ(panel->y() + panel->chartBottom + 20, H - (bars ? 20 : 0));
    // Style 2 at 800x600 spans 540 - 22 = 518: one region gives about 345.3 to price and 172.7 to
    // volume, two regions give 259 and 129.5.
    const double span = panel->chartBottom - panel->chartTop;
    EXPECT_DOUBLE_EQ(panel->priceBottom - top, c.priceShare * span);
    EXPECT_DOUBLE_EQ(panel->volumeBottom - panel->priceBottom, c.volumeShare * span);
    EXPECT_EQ(panel->regions[0].plotRect, QRectF(70, top, panel->plotRight - 70, panel->pricePlotBottom - top));
    EXPECT_GE(panel->priceRows, 1);
    // The close button exists only while there is a second region to close.
    EXPECT_EQ(panel->closeButton.isNull(), c.regions == 1);
  }
}

// Sets the view up by hand, changes the stock and counts the requests by number. The view fields
// must be set before show(), since the number of days and the overlays shape what is asked.
TEST_F(IntradayPanel, AStockChangeAsksForItsMinutesLeadValuesAndOverlays) {
  startPanel();
  struct Case {
    short setcode;
    const char* code;
    int style;
    bool multiDay;
    bool overlay;
    int minuteDays;   // days of the stock's own 1369
    int leads;        // 1362 requests
    int minuteAsks;   // 1369 requests in all
  } cases[] = {
      {1, "600000", 2, false, false, 1, 0, 1},
      {1, "000001", 2, false, false, 1, 1, 1},  // an index with a lead line
      {0, "000001", 2, true, false, 3, 0, 1},   // two earlier days
      {1, "600036", 2, false, true, 1, 0, 2},   // one overlay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    panel->setPanelStyle(7, c.style);
    panel->multiDay = c.multiDay;
    // Two earlier days plus today make the 3 days expected in the request.
    panel->previousDays = c.multiDay ? 2 : 0;
    panel->overlays.clear();
    if (c.overlay)
      panel->overlays.append(stockOf(0, "000002"));
    // Requests are counted from this mark, so those of earlier cases do not enter the figures.
    const int from = requestCount();
    // Set to true first, so that finding it false afterwards proves the stock change did it.
    CDGTLPanel::m_pKLine = true;
    show(c.setcode, c.code);
    EXPECT_FALSE(CDGTLPanel::m_pKLine);  // a full intraday chart turns the grids to time-share
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return requestsOf(1369, from).size() >= c.minuteAsks; }));
    const auto asks = requestsOf(1369, from);
    // The wait accepts more requests than expected; this exact count is what catches a surplus
    // one.
    ASSERT_EQ(asks.size(), c.minuteAsks);
    // The payload starts with the 8-byte stock key, followed at offset 8 by the 4-byte number of
    // days.
    EXPECT_EQ(bytesAt<qint64>(asks[0].payload, 0), stockOf(c.setcode, c.code).nkey);
    EXPECT_EQ(bytesAt<qint32>(asks[0].payload, 8), c.minuteDays);
    // The order counts: the stock's own request goes out first, the overlay's second.
    if (c.overlay) {
      EXPECT_EQ(bytesAt<qint64>(asks[1].payload, 0), stockOf(0, "000002").nkey);
    }
    EXPECT_EQ(requestsOf(1362, from).size(), c.leads);
    EXPECT_TRUE(requestsOf(4068, from).isEmpty());
  }
}

TEST_F(IntradayPanel, TodaysMinutesComeFromTheServerWithTheChipRecordReset) {
  startPanel();
  // Leftover values, so that the zeros checked at the end show a real reset and not a record that
  // was never filled.
  context->cbInfo().barCount = 17;
  context->cbInfo().finalCounter = 3;
  show(1, "600000");
  const auto& s = marketStock(1, "600000");
  const auto want = market->dayMinutes(s, market->tradingDate);
  settle();
  // The snapshot at the clock (10:30) adds its current point behind the
  // answer's minutes.
  const int clockPoint = comm().GetMinuteIdxByMarket(panel->currentStock(), PERIOD_TIMESHARE, 10 * 60 + 30) + 1;
  ASSERT_EQ(panel->minutes.size(), std::max(clockPoint, want.size()));
  ASSERT_EQ(panel->loadedMinutes, panel->minutes.size());
  for (int i = 0; i < want.size(); ++i) {
    // The unary plus makes a temporary value, because the macro takes its arguments by reference
    // and would otherwise bind to the field itself.
    EXPECT_EQ(+(panel->minutes[i].minute), +(want[i].minute)) << i;
    // The server side holds prices and averages in thousandths, while volumes pass through
    // unscaled.
    EXPECT_NEAR(panel->minutes[i].price, want[i].price / 1000.0, 1e-9) << i;
    EXPECT_NEAR(panel->minutes[i].average, want[i].average / 1000.0, 1e-6) << i;
    EXPECT_EQ(+(panel->minutes[i].volume), +(want[i].volume)) << i;
  }
  EXPECT_DOUBLE_EQ(panel->referencePrice_, s.lastClose / 1000.0);
  const CostDistributionInfo& chip = context->cbInfo();
  EXPECT_EQ(chip.barCount, 0);
  EXPECT_EQ(chip.bars, nullptr);
  EXPECT_EQ(chip.finalCounter, 0);
  EXPECT_EQ(chip.startDate, comm().GetMarketOpenDate(1));
  EXPECT_EQ(chip.endDate, chip.startDate);
  // Minutes are counted from midnight: 570 is 09:30 and 900 is 15:00.
  EXPECT_EQ(chip.startMinute, 570);
  EXPECT_EQ(chip.endMinute, 900);
  panel->OnCalCandPaint();
  screenshot("today");
}

TEST_F(IntradayPanel, LeadValuesAndAuctionRecordsComeFromTheServer) {
  startPanel();
  show(1, "000001");
  settle();
  const QVector<qint64> numbers = market->leadNumbers(marketStock(1, "000001"));
  ASSERT_GE(panel->minutes.size(), numbers.size());
  // The server sends steps in ten-thousandths and the panel holds their running sum: steps of 5000
  // and -2000 give leads of 0.5 and 0.3.
  double lead = 0;
  for (int i = 0; i < numbers.size(); ++i) {
    lead += numbers[i] / 10000.0;
    EXPECT_DOUBLE_EQ(panel->minutes[i].lead, lead) << i;
  }

  // Switched on before the stock change, which then has to ask for the auction records as well.
  panel->auctionView = true;
  const int from = requestCount();
  show(1, "600036");
  const QByteArray want = market->auctionRecords(marketStock(1, "600036"));
  // One record takes 36 bytes. Waiting for equal sizes also keeps the byte comparison below from
  // reading past the end of the vector.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->auctionEx.size() * 36 == want.size(); }));
  EXPECT_EQ(requestsOf(10029, from).size(), 1);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(panel->auctionEx.constData()), want.size()), want);

  // Set again explicitly, so that the false below can only come from the change to an index.
  panel->auctionView = true;
  show(0, "399001");  // an index never shows the auction
  EXPECT_FALSE(panel->auctionView);
}

// Covers the first minute of the day, a gap filled up to the current minute, and totals that do
// not fit the minutes held. The snapshot carries totals of the day, so the last minute gets the
// total less what the earlier minutes hold.
TEST_F(IntradayPanel, APushBuildsTheCurrentMinuteFromTheSnapshot) {
  startPanel();
  show(1, "600000");
  struct Case {
    const char* what;
    int hour, minute;
    double now, volume, amount;
    double price;           // of the last minute
    int64_t lastVolume;
    double lastAmount;
    int size;               // minutes after the push
  } cases[] = {
      {"first minute", 9, 30, 10.5, 700, 7350, 10.5, 700, 7350, 1},
      {"no last price", 9, 30, 0, 700, 7350, -1, 700, 7350, 1},        // -1: the previous close
      {"five minutes on", 9, 35, 10.6, 900, 9400, 10.6, 900 - 100, 9400 - 1000, 6},
      {"totals below the minutes", 9, 35, 10.5, 50, 10, 10.5, 0, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVector<MinuteData> one = minuteRun(1, 20261216, 10.0);
    // The held minute has a volume of 100 and now an amount of 1000. Totals of 900 and 9400 thus
    // leave 800 and 8400 for the current minute, while totals of 50 and 10 would go negative and
    // become 0.
    one[0].amount = 1000;
    replaceMinutes(c.size == 6 ? one : QVector<MinuteData>{});
    const CurrStockDataEx q = snapshotAt(c.hour, c.minute, c.now, c.volume, c.amount);
    pushSnapshot(q);
    // 09:30 is the first point, so 09:35 is the sixth: one held minute, four fillers and the
    // current one.
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->minutes.size() == c.size; }));
    const MinuteData& last = panel->minutes.last();
    EXPECT_DOUBLE_EQ(last.price, c.price < 0 ? q.preClosePrice : c.price);
    EXPECT_EQ(+(last.volume), c.lastVolume);
    EXPECT_DOUBLE_EQ(last.amount, c.lastAmount);
    // Indexes 1 to 4 repeat the last known price without volume. Their stamps lie one past the
    // clock minute: index 1 is 09:31, or 571, and is stamped 572.
    for (int i = 1; i + 1 < c.size; ++i) {  // the filler minutes
      EXPECT_EQ(+(panel->minutes[i].volume), 0) << i;
      EXPECT_DOUBLE_EQ(panel->minutes[i].price, 10.0) << i;
      EXPECT_EQ(+(panel->minutes[i].minute), 571 + i) << i;
    }
  }
}

TEST_F(IntradayPanel, AnIndexCountsItsCurrentVolumeInTenThousandsOfItsAmount) {
  startPanel();
  show(1, "000001");
  ASSERT_TRUE(panel->isIndex_);
  // Three minutes at 3000, 3001 and 3002 with a volume of 100 each.
  replaceMinutes(minuteRun(3, 20261216, 3000.0, 1.0));
  // 09:32 is the third point of the day (09:30 the first).
  ASSERT_EQ(comm().GetMinuteIdxByMarket(panel->currentStock(), PERIOD_TIMESHARE, 9 * 60 + 32) + 1, 3);
  pushSnapshot(snapshotAt(9, 32, 3003.0, 5, 123456789.0));
  // 123456789 / 10000 is 12345.68, rounded to 12346; the snapshot's own volume of 5 plays no part.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->minutes.last().volume == 12346; }));
  EXPECT_EQ(panel->minutes.size(), 3);
  // Only the first two minutes are subtracted, which leaves 122856689: the third is the current
  // minute and is replaced, not added to.
  EXPECT_DOUBLE_EQ(panel->minutes.last().amount, 123456789.0 - 100 * 3000.0 - 100 * 3001.0);
}

// Sends two auction snapshots a minute apart and checks how price, matched volume, unmatched
// volume and flag are taken from the first two levels of the book.
TEST_F(IntradayPanel, TheAuctionViewTakesOneRecordPerChangedAuctionSnapshot) {
  startPanel();
  show(1, "600000");
  replaceMinutes(minuteRun(1, 20261216, 10.0));
  panel->auctionView = true;
  panel->snapshot_.quoteTime = 0;  // the auction's snapshots are newer than the one held
  CurrStockDataEx q = snapshotAt(9, 20, 0, 0, 0);
  q.status = 13;
  q.openPrice = 0;
  q.buyPriceArray[0] = 10.1;
  q.buyVolumeArray[0] = 3000;
  q.buyVolumeArray[1] = 0;
  q.sellVolumeArray[1] = 400;
  // Counted relative to the present size, since the view may already hold records.
  const int before = panel->auctionEx.size();
  pushSnapshot(q);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->auctionEx.size() == before + 1; }));
  // This refers into the vector, so it must not be used after the next push, which may move the
  // records.
  const AuctionDataBEx& a = panel->auctionEx.last();
  EXPECT_DOUBLE_EQ(a.price, 10.1);  // no last price: the first bid
  EXPECT_DOUBLE_EQ(a.matchedVolume, 3000);
  EXPECT_DOUBLE_EQ(a.unmatchedVolume, 400);
  EXPECT_EQ(+(a.flag), 0);
  q.quoteTime += 100000;
  q.tickCount += 1;
  // The unmatched volume now comes from the second bid level, 250, and the flag turns to 1,
  // although the 400 on the sell side are still there.
  q.buyVolumeArray[1] = 250;
  pushSnapshot(q);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->auctionEx.size() == before + 2; }));
  EXPECT_DOUBLE_EQ(panel->auctionEx.last().unmatchedVolume, 250);
  EXPECT_EQ(+(panel->auctionEx.last().flag), 1);
}

// Messages are handed to the panel directly and take effect before the call returns, so the checks
// need no waiting.
TEST_F(IntradayPanel, TheOuterGroupChangesTheStockAndTheInnerOneOnlyFromListedSenders) {
  startPanel();
  ASSERT_TRUE(panel->setMessageGroup("screen1"));
  ASSERT_TRUE(panel->setInnerGroup("inner"));
  ASSERT_TRUE(panel->setOuterGroup("outer"));
  // The senders the inner group listens to; the outer group below accepts one that is not listed.
  host->setProperty("__event__", QStringList{"list"});
  auto message = [](const char* code, const char* sender) {
    return QByteArray("{\"cmd\":\"StockChanged\",\"sender\":\"") + sender + "\",\"stock\":{\"setcode\":1,\"code\":\"" +
           code + "\"}}";
  };
  panel->onModuleMessage("inner", message("600036", "other"));
  EXPECT_NE(QByteArray(panel->currentStock().code), "600036");
  // Text that cannot be parsed must be dropped without spoiling the valid message that follows.
  panel->onModuleMessage("inner", "not json");
  panel->onModuleMessage("inner", message("600036", "list"));
  EXPECT_EQ(QByteArray(panel->currentStock().code), "600036");
  panel->onModuleMessage("outer", message("600519", "anyone"));
  EXPECT_EQ(QByteArray(panel->currentStock().code), "600519");
  // A well-formed message from a listed sender, but under a name that is neither group, so the
  // stock stays.
  panel->onModuleMessage("SelfIndexModified", message("600000", "list"));
  EXPECT_EQ(QByteArray(panel->currentStock().code), "600519");
}

}  // namespace

namespace {

// The flag stored with the formula decides where it goes: 1 joins the price object in region 0, 0
// opens region 1 with its close button.
TEST_F(IntradayPanel, AFormulaGoesToThePriceAreaOrOpensTheIndicatorWindow) {
  startPanel();
  show(1, "600000");
  addFormula(0, "MAINF", "M:MA(C,5);", 1);  // flagged for the main chart
  addFormula(0, "SUBF", "V:VOL;", 0);
  panel->setPanelAttributeValue(6005, face().GetIt(0, "MAINF"));
  EXPECT_EQ(panel->regionCount, 1);
  EXPECT_FALSE(panel->indicatorOpened);
  EXPECT_EQ(panel->regions[0].objectCount, 2);
  panel->setPanelAttributeValue(6005, face().GetIt(0, "SUBF"));
  EXPECT_EQ(panel->regionCount, 2);
  EXPECT_TRUE(panel->indicatorOpened);
  ASSERT_EQ(panel->regions[1].objectCount, 1);
  EXPECT_STREQ(static_cast<CChartSelfIndexObject*>(panel->regions[1].objects[0])->zbcode(), "SUBF");
  EXPECT_FALSE(panel->closeButton.isNull());
}

// The overlay of the price area and the indicator window both follow the
// store: a formula stored again is taken up anew, a deleted one leaves.
TEST_F(IntradayPanel, FormulaPanesFollowTheStore) {
  startPanel();
  show(1, "600000");
  addFormula(0, "MAINF", "M:MA(C,5);", 1);
  addFormula(0, "SUBF", "V:VOL;", 0);
  panel->setPanelAttributeValue(6005, face().GetIt(0, "MAINF"));
  panel->setPanelAttributeValue(6005, face().GetIt(0, "SUBF"));
  // Searches the region anew at each call, so it stays usable after objects have been removed.
  auto shown = [&](int region, const char* code) { return shownIn(panel->regions[region], code); };
  struct Pane {
    int region;
    const char* code;
    const char* edited;
  };
  for (const Pane& pane : {Pane{0, "MAINF", "M:MA(C,5);N:MA(C,10);"}, Pane{1, "SUBF", "V:VOL;W:VOL*2;"}}) {
    SCOPED_TRACE(pane.code);
    CChartSelfIndexObject* f = shown(pane.region, pane.code);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(charttest::ObjectAccess::outputCount(*f), 1);
    editFormula(0, pane.code, pane.edited);
    notifyStored(0, pane.code);
    // The pointer found before the edit is read again here: the panel is expected to recompile the
    // same object, whose outputs grow from one to two.
    EXPECT_TRUE(orvex::testing::waitUntil([&] { return charttest::ObjectAccess::outputCount(*f) == 2; }));
  }
  ASSERT_TRUE(face().DelOne(0, "MAINF"));
  ASSERT_TRUE(face().DelOne(0, "SUBF"));
  // Both formulas are gone from the store before the single notice, so one notice has to clear
  // both regions.
  notifyDeleted(0);
  EXPECT_TRUE(orvex::testing::waitUntil([&] { return !shown(0, "MAINF") && !shown(1, "SUBF"); }));
  EXPECT_EQ(panel->regions[0].objectCount, 1);  // the price object stays
  // Calculating and painting once more exercises the panel after its objects have gone.
  panel->CalcIt();
  host->repaint();
}

TEST_F(IntradayPanel, AHistoryDayIgnoresPushedSnapshots) {
  startPanel();
  show(1, "600000");
  panel->setPanelAttributeValue(4001, 20261215);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return panel->minutes.size() == 240; }));
  settle();
  // A copy, not a reference, so that the later comparison has an independent value.
  const MinuteData last = panel->minutes.last();
  CurrStockDataEx q = snapshotOf(1, "600000");
  q.quoteTime += 100000;
  q.tickCount += 1;
  // A later time and a price one higher would show in the last minute if the push were taken.
  q.nowPrice += 1;
  pushSnapshot(q);
  // The condition is never met, so this simply lets time pass for the push to arrive; its result
  // is of no interest.
  orvex::testing::waitUntil([] { return false; }, 50);
  ASSERT_EQ(panel->minutes.size(), 240);
  EXPECT_DOUBLE_EQ(panel->minutes.last().price, last.price);
}

}  // namespace

namespace {

TEST_F(IntradayPanel, TheMarketsReloadResetsTheDayAndAsksAgain) {
  startPanel();
  show(1, "600000");
  // Leaves a cursor and three auction records behind for the reload to clear.
  panel->cursorItem = 12;
  panel->auctionEx.resize(3);
  const int from = requestCount();
  panel->onMarketInit(true);
  // Checked before any waiting, while the new answer cannot have been processed yet.
  EXPECT_TRUE(panel->minutes.isEmpty());
  EXPECT_TRUE(panel->auctionEx.isEmpty());
  EXPECT_EQ(panel->cursorItem, 0);
  EXPECT_EQ(panel->lastItem, panel->minutesPerDay - 1);
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return !panel->minutes.isEmpty(); }));
  // Refilled minutes show that the panel asked again, and the count shows that it asked once.
  EXPECT_EQ(requestsOf(1369, from).size(), 1);
}

}  // namespace
