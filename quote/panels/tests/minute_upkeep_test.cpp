// The stock panel's upkeep of a time-share minute series and an auction
// series from snapshots, over the loopback market's trading hours and
// server date (2026-12-16; sections 9:30-11:30 and 13:00-15:00).
#include <cstring>

#include "quote/panels/stock/stock_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/price_helpers.h"

using namespace Orvex;

namespace {

// Re-exports the panel's protected date member so that a test can say which day the panel shows.
// Zero stands for no day named, which is how most tests leave it.
class UpkeepProbe : public panelstest::BareProbe<CStockPanel> {
 public:
  using BareProbe::BareProbe;
  using CStockPanel::showDate_;
};

// Written as yyyymmdd. It goes into both the bars' dates and the snapshots' times, so it has to
// stay equal to the loopback server's date, or the date gate would turn the snapshots away.
constexpr qint64 kToday = 20261216;

// Builds a snapshot that the minute upkeep accepts. Volume and amount are the day's running
// totals, not one minute's figures; the panel has to subtract the earlier bars itself. Tests for
// refusals start from this and spoil one field.
CurrStockDataEx snapshotAt(const tagCodeWithMultiNames& stock, int hour, int minute, double volume,
                           double amount) {
  CurrStockDataEx q{};
  q.nkey = stock.nkey;
  q.status = 20;
  // Packs date and time as yyyymmddHHMMSSmmm with seconds and milliseconds zero: 9:37 gives
  // 20261216093700000. The LL suffixes keep the arithmetic in 64 bits.
  q.quoteTime = kToday * 1000000000LL + hour * 10000000LL + minute * 100000LL;
  q.preClosePrice = 10;
  q.nowPrice = 10.2;
  q.volume = volume;
  q.amount = amount;
  // The fractions are there on purpose: a bar is expected to hold 1234 and 567, so rounding to
  // 1235 would be caught.
  q.totalBuyVolume = 1234.9;
  q.totalSellVolume = 567.2;
  q.lead = 0.5;
  return q;
}

class MinuteUpkeep : public panelstest::HostedPanelFixture<UpkeepProbe> {
 protected:
  // Bars 0 to count-1 of `s`: volume 10 and amount 1000 each.
  QVector<MinuteData> bars(const tagCodeWithMultiNames& s, int count) {
    QVector<MinuteData> out;
    for (int i = 0; i < count; ++i) {
      MinuteData m{};
      m.date = kToday;
      // The market supplies the minute, so the bars carry the same end-of-bar stamps that the
      // panel works out: 571 (9:31) for bar 0, 575 (9:35) for bar 4.
      m.minute = int16_t(comm().GetMinuteByMarket(s, PERIOD_TIMESHARE, short(i)));
      // Each bar gets its own price, so a test can tell which bar a copied price came from: 10.04
      // can come from bar 4 alone.
      m.price = 10 + 0.01 * i;
      m.average = 10;
      m.volume = 10;
      m.amount = 1000;
      m.buyVol = 5;
      m.sellVol = 6;
      out << m;
    }
    return out;
  }
};

}  // namespace

TEST_F(MinuteUpkeep, TheBarsTradingHoursGive) {
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  // Index and stamp count from different ends of a bar. 9:37 is seven minutes after 9:30 and so
  // falls in bar 7, whose own stamp is 9:38. The later tests depend on this shift.
  EXPECT_EQ(comm().GetMinuteIdxByMarket(pufa, PERIOD_TIMESHARE, 9 * 60 + 37), 7);
  EXPECT_EQ(comm().GetMinuteByMarket(pufa, PERIOD_TIMESHARE, 0), 9 * 60 + 31);  // bar 0 ends at 9:31
  EXPECT_EQ(comm().GetMinuteByMarket(pufa, PERIOD_TIMESHARE, 5), 9 * 60 + 36);
}

// Five bars end at 9:35, and a snapshot of 9:37 belongs to bar 7. Bars 5 and 6 are therefore
// missing and have to be made before bar 7 can be appended, which keeps a bar's position equal to
// its index.
TEST_F(MinuteUpkeep, AGapIsFilledWithFlatBarsBeforeTheSnapshotsBar) {
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  // The panel gets its stock before it is handed snapshots of that stock; the tests of this
  // fixture that use the panel keep this order.
  panel->fillStockData(pufa);
  QVector<MinuteData> series = bars(pufa, 5);
  const CurrStockDataEx q = snapshotAt(pufa, 9, 37, 80, 8000);
  ASSERT_TRUE(panel->maintainMinuteData(q, series));

  ASSERT_EQ(series.size(), 8);
  // The filled bars carry price and average over from bar 4 but no trades. Being zero, they leave
  // the sum of earlier bars at 50 shares and 5000 in amount, which bar 7's figures rely on.
  for (int i : {5, 6}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(+series[i].minute, 9 * 60 + 31 + i);
    EXPECT_DOUBLE_EQ(series[i].price, series[4].price);
    EXPECT_DOUBLE_EQ(series[i].average, series[4].average);
    EXPECT_EQ(+series[i].volume, 0);
    EXPECT_EQ(+series[i].amount, 0);
    EXPECT_EQ(+series[i].buyVol, 0);
    EXPECT_EQ(+series[i].sellVol, 0);
  }
  const MinuteData& last = series[7];
  EXPECT_EQ(+last.minute, 9 * 60 + 38);
  EXPECT_DOUBLE_EQ(last.price, 10.2);
  // The expected average comes from the same helper the panel should use, so this fixes the helper
  // and its arguments rather than a number.
  EXPECT_DOUBLE_EQ(last.average, cal_averagetmp(1, "600000", q, 100));
  EXPECT_DOUBLE_EQ(last.lead, 0.5);
  // The fraction is cut off, not rounded: 1234.9 becomes 1234 and 567.2 becomes 567.
  EXPECT_EQ(+last.buyVol, 1234);
  EXPECT_EQ(+last.sellVol, 567);
  EXPECT_DOUBLE_EQ(last.amount, 3000);  // the day's 8000 less five bars of 1000
  EXPECT_EQ(+last.volume, 30);           // the day's 80 less five bars of 10
  EXPECT_DOUBLE_EQ(series[4].price, 10.04) << "earlier bars stay";

  // A later snapshot in the same bar replaces its figures.
  ASSERT_TRUE(panel->maintainMinuteData(snapshotAt(pufa, 9, 37, 95, 9000), series));
  EXPECT_EQ(series.size(), 8);
  // The sum to subtract leaves out the bar being updated: 95 - 50 is 45, and 9000 - 5000 is 4000.
  // Counting the bar's former 30 as well would give 15.
  EXPECT_EQ(+series[7].volume, 45);
  EXPECT_DOUBLE_EQ(series[7].amount, 4000);
}

TEST_F(MinuteUpkeep, VolumesBelowTheEarlierMinutesGiveZeroAndBigOnesStayExact) {
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  panel->fillStockData(pufa);
  QVector<MinuteData> series = bars(pufa, 5);
  // 9:34 falls in bar 4, which exists, so it is rewritten and nothing is appended. Bars 0 to 3 add
  // up to 40 shares and 4000 in amount, more than the snapshot's 35 and 3000, and the difference
  // stops at zero instead of going negative.
  ASSERT_TRUE(panel->maintainMinuteData(snapshotAt(pufa, 9, 34, 35, 3000), series));
  EXPECT_EQ(series.size(), 5);
  EXPECT_EQ(+series[4].volume, 0);  // 35 < the 40 of bars 0 to 3
  EXPECT_EQ(+series[4].amount, 0);

  // Beyond 2^31 shares in a minute.
  ASSERT_TRUE(panel->maintainMinuteData(snapshotAt(pufa, 9, 34, 3e9 + 40, 3e10), series));
  // 3000000040 less 40 is above 2147483647, so a 32-bit step anywhere on the way would spoil it. A
  // double still holds whole numbers of this size exactly.
  EXPECT_EQ(+series[4].volume, 3000000000LL);
}

TEST_F(MinuteUpkeep, AnIndexTakesItsVolumeFromTheAmountAndCountsItsMembers) {
  const tagCodeWithMultiNames index = stock(1, "000001");
  panel->fillStockData(index);
  QVector<MinuteData> series = bars(index, 5);
  // The snapshot's own volume of 1 must not matter for an index. Its amount, less 4000 for bars 0
  // to 3, leaves 25005000, and dividing that by 10000 gives the 2500.5 that becomes the bar's
  // volume.
  CurrStockDataEx q = snapshotAt(index, 9, 34, 1, 4000 + 25005000);
  q.preClosePrice = 3300;
  q.yieldIndex = 3300;
  q.preYield = 3000;
  q.indexUpCount = 700;
  q.indexDownCount = 300;
  ASSERT_TRUE(panel->maintainMinuteData(q, series));
  EXPECT_DOUBLE_EQ(series[4].amount, 25005000);
  EXPECT_EQ(+series[4].volume, 2500) << "2500.5 to the even neighbour";
  // For an index the two volume fields hold the counts of rising and falling members, not the
  // snapshot's 1234.9 and 567.2.
  EXPECT_EQ(+series[4].buyVol, 700);
  EXPECT_EQ(+series[4].sellVol, 300);
  // This comes to 3630, far from the last price of 10.2, so an average taken from the price would
  // fail.
  EXPECT_DOUBLE_EQ(series[4].average, 3300.0 * 3300 / 3000);
}

TEST_F(MinuteUpkeep, EmptyPricesAreRepairedAndCarriedForward) {
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  panel->fillStockData(pufa);
  QVector<MinuteData> series = bars(pufa, 4);
  // Two gaps with different sources: bar 0 has no bar before it and falls back to the previous
  // close of 10, while bar 2 copies bar 1, price 10.01. The repair happens in the same call that
  // appends bar 4.
  series[0].price = 0;
  series[0].average = 0;
  series[2].price = 0;
  series[2].average = 0;
  ASSERT_TRUE(panel->maintainMinuteData(snapshotAt(pufa, 9, 34, 80, 8000), series));
  ASSERT_EQ(series.size(), 5);
  EXPECT_DOUBLE_EQ(series[0].price, 10) << "the previous close";
  EXPECT_DOUBLE_EQ(series[0].average, 10);
  EXPECT_DOUBLE_EQ(series[2].price, series[1].price);
  EXPECT_DOUBLE_EQ(series[2].average, series[1].average);
}

TEST_F(MinuteUpkeep, SnapshotsOutsideTheGatesChangeNothing) {
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  panel->fillStockData(pufa);
  const QVector<MinuteData> before = bars(pufa, 5);
  // True when the call reports false and also leaves the bars byte for byte as they were. It works
  // on a copy, so each case starts from the same five bars. The size is compared first, which
  // keeps memcmp within the five elements.
  auto unchanged = [&](const CurrStockDataEx& q) {
    QVector<MinuteData> series = before;
    const bool done = panel->maintainMinuteData(q, series);
    return !done && series.size() == before.size() &&
           std::memcmp(series.constData(), before.constData(), sizeof(MinuteData) * 5) == 0;
  };
  CurrStockDataEx q = snapshotAt(pufa, 9, 37, 80, 8000);
  q.status = 13;
  EXPECT_TRUE(unchanged(q)) << "auction phase";
  q = snapshotAt(pufa, 9, 37, 80, 8000);
  q.nowPrice = 0;
  EXPECT_TRUE(unchanged(q)) << "no last price";
  QVector<MinuteData> empty;
  // A series with no bars is refused too; the upkeep extends a loaded series and does not start
  // one.
  EXPECT_FALSE(panel->maintainMinuteData(snapshotAt(pufa, 9, 37, 80, 8000), empty));
  EXPECT_TRUE(empty.isEmpty());

  panel->showDate_ = 20261215;
  EXPECT_TRUE(unchanged(snapshotAt(pufa, 9, 37, 80, 8000))) << "another day shown";
  panel->showDate_ = int(kToday);
  // The counter-check: the same snapshot goes through once the shown date is today, so the
  // refusals around it come from their gates and not from the snapshot.
  EXPECT_FALSE(unchanged(snapshotAt(pufa, 9, 37, 80, 8000))) << "today named";
  // Back to no named day, so that the date cannot be what refuses the next case.
  panel->showDate_ = 0;

  const tagCodeWithMultiNames closed = stock(2, "430047");
  panel->fillStockData(closed);
  EXPECT_TRUE(unchanged(snapshotAt(closed, 9, 37, 80, 8000))) << "market closed";
}

TEST_F(MinuteUpkeep, AuctionSnapshotsWithABidAppendOneRecord) {
  const tagCodeWithMultiNames pufa = stock(1, "600000");
  panel->fillStockData(pufa);
  QVector<AuctionDataBEx> series;
  CurrStockDataEx q = snapshotAt(pufa, 9, 20, 0, 0);
  q.status = 13;
  // The status already fits the auction here. The zeroed first bid is what makes the call refuse.
  EXPECT_FALSE(panel->maintainAuctionData(q, series)) << "no first bid";
  EXPECT_TRUE(series.isEmpty());

  // The second-level volumes decide the outcome: 300 bid and 200 asked give 500 unmatched with
  // flag 1, none on either side gives 0 with flag 2, and 150 asked alone gives 150 with flag 0.
  // The first bid supplies price and matched volume.
  struct Row {
    double bid2, ask2;
    double unmatched;
    int flag;
  };
  for (const Row& r : {Row{300, 200, 500, 1}, Row{0, 0, 0, 2}, Row{0, 150, 150, 0}}) {
    q.buyPriceArray[0] = 10.1;
    q.buyVolumeArray[0] = 500;
    q.buyVolumeArray[1] = r.bid2;
    q.sellVolumeArray[1] = r.ask2;
    ASSERT_TRUE(panel->maintainAuctionData(q, series));
    const AuctionDataBEx& a = series.last();
    EXPECT_EQ(+a.time, +q.quoteTime);
    EXPECT_DOUBLE_EQ(a.price, 10.1);
    EXPECT_DOUBLE_EQ(a.matchedVolume, 500);
    EXPECT_DOUBLE_EQ(a.unmatchedVolume, r.unmatched);
    EXPECT_EQ(+a.flag, r.flag);
  }
  // All three snapshots carry the same time, yet each added a record: nothing is merged or
  // replaced by time, unlike a minute bar.
  EXPECT_EQ(series.size(), 3);
  q.status = 20;
  // The bid is still filled in from the loop, so the status alone causes this refusal.
  EXPECT_FALSE(panel->maintainAuctionData(q, series)) << "continuous trading";
  EXPECT_EQ(series.size(), 3);
}
