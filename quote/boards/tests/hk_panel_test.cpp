// The day board over the chart data cache's day bars of the loopback
// market: rows of a stock and of an index, the oldest day, stepping with
// Page Up and Page Down, and days the cache does not hold.
#include <QKeyEvent>
#include <QPainter>

#include <vector>

#include "quote/boards/hk_panel.h"
#include "quote/boards/tests/strip_fixture.h"
#include "quote/chart/chart_data_cache.h"
#include "quote/facade/period.h"
#include "testing/wait.h"

using namespace Orvex;
using boardstest::Painted;
using orvex::testing::RecordingDevice;
using orvex::testing::waitUntil;

namespace {

// A day board that opens the futures flag to the tests and counts deliveries of attribute 4001.
// The count reveals a delivery that leaves the date unchanged, which the date alone could not
// show.
class DayProbe : public CPTHKPanel {
 public:
  using CPTHKPanel::CPTHKPanel;
  using CPTHKPanel::isFutures_;
  using CPTHKPanel::setPanelAttributeValue;
  // Counts the days the host delivers.
  void setPanelAttributeValue(PanelAttibute id, int value) override {
    // The comparison adds one for attribute 4001 and nothing for other ids.
    days += id == 4001;
    CPTHKPanel::setPanelAttributeValue(id, value);
  }
  int days = 0;
};

}  // namespace

// Compares the board with the same cached day bars it reads. A test first waits for the bars
// through cached(), then builds a board on one of their dates, so the expected figures come from
// the market's data and not from constants.
class DayBoard : public boardstest::StripFixture {
 protected:
  // The stock's day bars, once the cache holds them.
  std::vector<AnalyData> cached(const tagCodeWithMultiNames& s) {
    CChartDataCache* cache = context->ChartCache();
    EXPECT_NE(cache, nullptr);
    std::vector<AnalyData> bars;
    if (!cache)
      return bars;
    // The series has to be requested before polling for it. If the wait runs out, the failure is
    // recorded but the function still returns, which is why callers assert the number of bars
    // before indexing.
    cache->AddDataType(s.setcode, s.code, PERIOD_DAY);
    EXPECT_TRUE(waitUntil([&] { return cache->GetCacheData(s.setcode, s.code, PERIOD_DAY, 0, false, bars); }));
    return bars;
  }
  // The stock goes straight to the panel but the day goes through the host, so the host holds
  // attribute 4001 too. The page key test reads it back from there.
  DayProbe& board(const tagCodeWithMultiNames& s, int day, QSize size = QSize(240, 320)) {
    COrvexWidget& host = addPanel(27, size);
    auto& panel = panelOf<DayProbe>(host);
    panel.setPanelAttributeValue(kAttributeStock, s);
    host.setPanelAttribute(4001, day);
    return panel;
  }
  // Label texts with their top (the value of the first label's row is 5).
  static QMap<QString, double> labelRows(const Painted& painted) {
    // Texts starting left of x = 20 are taken as labels; values lie further right. Heights are
    // shifted so that the first label sits at 5: with baselines at 17 and 36, the shift is 12 and
    // the rows come out as 5 and 24.
    QMap<QString, double> out;
    double first = -1;
    for (const auto& d : painted.texts)
      if (d.at.x() < 20) {
        if (first < 0)
          first = d.at.y() - 5;
        out.insert(d.text, d.at.y() - first);
      }
    return out;
  }
  // Keeps horizontal lines that span the host, in drawing order. One pixel of slack is allowed
  // because a line from x = 0 to the last column is width - 1 long.
  static QVector<double> separators(COrvexWidget& host) {
    RecordingDevice device(host.size());
    {
      QPainter painter(&device);
      host.panel()->paintEvent(painter);
    }
    QVector<double> out;
    for (const auto& r : device.recordsOf(RecordingDevice::Kind::Line))
      for (const QLineF& l : r.lines)
        if (l.y1() == l.y2() && l.length() >= host.width() - 1)
          out << l.y1();
    return out;
  }
  // In force for the whole test, so panels of kind 27 are created as DayProbe and the tests can
  // reach them as that type.
  panelstest::PanelKindScope<DayProbe> kind27{27};
};

// Uses the last bar but one, so the board must find its day by date and cannot pass by showing the
// newest. The bar before it supplies the preceding close, hence at least three bars.
TEST_F(DayBoard, AStocksRowsSeparatorsAndFigures) {
  const tagCodeWithMultiNames s = stock(1, "600036");
  const std::vector<AnalyData> bars = cached(s);
  ASSERT_GE(bars.size(), 3u);
  const AnalyData& day = bars[bars.size() - 2];
  const AnalyData& before = bars[bars.size() - 3];
  DayProbe& panel = board(s, int(day.time));
  EXPECT_EQ(panel.date(), int(day.time));
  EXPECT_DOUBLE_EQ(panel.dayData().close, day.close);
  EXPECT_DOUBLE_EQ(panel.preClose(), before.close);

  const Painted painted = paintPanel(*hosts.back());
  const QMap<QString, double> rows = labelRows(painted);
  // Rows step by 19 pixels, with a wider gap where a separator lies between: 100 to 127 around the
  // line at 124, and 165 to 194 around the line at 190.
  const QVector<QPair<QString, double>> expected = {
      {"开盘价", 5},   {"最高价", 24},  {"最低价", 43},  {"收盘价", 62},  {"成交量", 81},
      {"成交额", 100}, {"涨跌", 127},   {"涨幅", 146},   {"振幅", 165},   {"换手率", 194},
      {"市盈率", 213}, {"总股本", 232}, {"流通股", 251},
  };
  // A label that was not drawn yields -1 and fails the comparison.
  for (const auto& [label, y] : expected)
    EXPECT_DOUBLE_EQ(rows.value(label, -1), y) << label.toStdString();
  EXPECT_FALSE(rows.contains("涨家数"));
  EXPECT_EQ(separators(*hosts.back()), QVector<double>({124, 190}));
  screenshot(*hosts.back(), QStringLiteral("day_board_stock"));
  // Values against the preceding close.
  EXPECT_EQ(boardstest::BoardFixture::after(painted.texts, "收盘价"), QString::number(day.close, 'f', 2));
  EXPECT_EQ(boardstest::BoardFixture::after(painted.texts, "涨跌"), QString::number(day.close - before.close, 'f', 2));
  EXPECT_EQ(boardstest::BoardFixture::after(painted.texts, "涨幅"),
            QString::number((day.close - before.close) * 100 / before.close, 'f', 2) + "%");
}

// Without the volume row the rest moves up one row of 19 pixels: amount from 100 to 81, change
// from 127 to 108, turnover from 194 to 175, and the separators from 124 and 190 to 105 and 171. A
// third separator at 257 sets off the two count rows.
TEST_F(DayBoard, AnIndexHasNoVolumeRowAndEndsWithItsCounts) {
  const tagCodeWithMultiNames s = stock(1, "000001");
  const std::vector<AnalyData> bars = cached(s);
  ASSERT_GE(bars.size(), 2u);
  board(s, int(bars.back().time));
  const Painted painted = paintPanel(*hosts.back());
  const QMap<QString, double> rows = labelRows(painted);
  EXPECT_FALSE(rows.contains("成交量"));
  EXPECT_DOUBLE_EQ(rows.value("成交额"), 81);
  EXPECT_DOUBLE_EQ(rows.value("涨跌"), 108);
  EXPECT_DOUBLE_EQ(rows.value("换手率"), 175);
  EXPECT_DOUBLE_EQ(rows.value("涨家数"), 261);
  EXPECT_DOUBLE_EQ(rows.value("跌家数"), 280);
  EXPECT_EQ(separators(*hosts.back()), QVector<double>({105, 171, 257}));
  screenshot(*hosts.back(), QStringLiteral("day_board_index"));
  EXPECT_EQ(boardstest::BoardFixture::after(painted.texts, "涨家数"), QString::number(bars.back().advancing));
  // The index's share rows carry no values: the next text is the next label.
  EXPECT_EQ(boardstest::BoardFixture::after(painted.texts, "换手率"), "市盈率");
}

// Starting on the second bar puts the oldest day one Page Up away. Page Up goes back in time and
// Page Down forward.
TEST_F(DayBoard, PageKeysStepThroughTheCachedDaysAndTheOldestStays) {
  const tagCodeWithMultiNames s = stock(0, "000001");
  const std::vector<AnalyData> bars = cached(s);
  ASSERT_GE(bars.size(), 2u);
  DayProbe& panel = board(s, int(bars[1].time));
  COrvexWidget& host = *hosts.back();
  QKeyEvent up(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  // The board acts on the key and still returns false; the step shows in its date and in the
  // host's attribute.
  EXPECT_FALSE(panel.preEvent(&up));
  EXPECT_EQ(panel.date(), int(bars[0].time));
  EXPECT_EQ(host.panelAttribute(4001).toInt(), int(bars[0].time));
  EXPECT_DOUBLE_EQ(panel.dayData().open, bars[0].open);
  // The oldest day: no preceding close, the change rows without values.
  EXPECT_DOUBLE_EQ(panel.preClose(), 0);
  const Painted oldest = paintPanel(host);
  // With no value drawn, the text following a label is the next label.
  EXPECT_EQ(boardstest::BoardFixture::after(oldest.texts, "涨跌"), "涨幅");
  EXPECT_EQ(boardstest::BoardFixture::after(oldest.texts, "振幅"), "换手率");
  // Page Up there keeps the day and hands it back to the host, which
  // delivers it again.
  const int delivered = panel.days;
  EXPECT_FALSE(panel.preEvent(&up));
  EXPECT_EQ(panel.date(), int(bars[0].time));
  EXPECT_EQ(host.panelAttribute(4001).toInt(), int(bars[0].time));
  // One delivery more, though the date did not change.
  EXPECT_EQ(panel.days, delivered + 1);
  EXPECT_DOUBLE_EQ(panel.dayData().open, bars[0].open);
  // Moving off the oldest day brings a preceding close back.
  EXPECT_FALSE(panel.preEvent(&down));
  EXPECT_EQ(panel.date(), int(bars[1].time));
  EXPECT_DOUBLE_EQ(panel.preClose(), bars[0].close);
}

TEST_F(DayBoard, AFuturesStyleChangeIsAgainstThePrecedingReferenceAndUnknownDaysChangeNothing) {
  const tagCodeWithMultiNames s = stock(0, "000001");
  const std::vector<AnalyData> bars = cached(s);
  ASSERT_GE(bars.size(), 3u);
  DayProbe& panel = board(s, int(bars[2].time));
  // The flag is set by hand because the test stock is no futures contract. Reading the same day
  // with it on and then off shows that it alone switches the comparison between the previous bar's
  // reference and its close.
  panel.isFutures_ = true;
  panel.ReadData();
  EXPECT_DOUBLE_EQ(panel.preClose(), bars[1].reference);
  panel.isFutures_ = false;
  panel.ReadData();
  EXPECT_DOUBLE_EQ(panel.preClose(), bars[1].close);

  // A day without a bar leaves the board as it was.
  panel.OnSetDate(19990101);
  // The date moves on while the bar stays, so after an unknown day date() and dayData() describe
  // different days.
  EXPECT_EQ(panel.date(), 19990101);
  EXPECT_DOUBLE_EQ(panel.dayData().close, bars[2].close);
  // The same stock again reads nothing new.
  panel.setPanelAttributeValue(kAttributeStock, s);
  EXPECT_DOUBLE_EQ(panel.dayData().close, bars[2].close);
}

TEST_F(DayBoard, BeforeADayOnlyTheBackgroundAndLowPanelsDrawNoRows) {
  COrvexWidget& host = addPanel(27, QSize(240, 320));
  panelOf<DayProbe>(host).setPanelAttributeValue(kAttributeStock, stock(1, "600036"));
  // A stock without a day is not enough to draw any text.
  EXPECT_TRUE(paintPanel(host).texts.isEmpty());
  const std::vector<AnalyData> bars = cached(stock(1, "600036"));
  ASSERT_FALSE(bars.empty());
  // 19 pixels is too low for a row, yet the day's data is read as usual: height limits only the
  // drawing. This board has a second host, so hosts.back() is no longer the one above.
  DayProbe& low = board(stock(1, "600036"), int(bars.back().time), QSize(240, 19));
  EXPECT_TRUE(paintPanel(*hosts.back()).texts.isEmpty());
  EXPECT_DOUBLE_EQ(low.dayData().close, bars.back().close);
}
