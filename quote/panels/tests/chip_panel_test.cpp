// The chip distribution panel over the loopback market, its input record
// filled and announced as the K-line chart does: the distribution and the
// figures, the date line, the cursor-only repaint, the capital fetched
// once per stock, and records that would take the arrays past their ends.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>

#include "quote/panels/chip/ptcm_panel.h"
#include "quote/panels/tests/panel_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;

namespace {

// Builds one bar with the open set equal to the close and the amount taken as volume times close,
// so a test states just the range, the close and the volume.
AnalyData bar(double low, double high, double close, double volume, quint32 time = 20261201) {
  AnalyData b;
  b.time = time;
  b.open = close;
  b.low = low;
  b.high = high;
  b.close = close;
  b.volume = volume;
  b.amount = volume * close;
  return b;
}

// The start value 0.0 makes the accumulation run in double; an int 0 would cut the fraction off at
// every addition.
double sum(const std::vector<double>& v) { return std::accumulate(v.cbegin(), v.cend(), 0.0); }

// Drives one panel of kind 12 through the context's shared record: a test fills `bars`, calls
// announce(), then reads the panel's results or paints it into `device`. `panel` is borrowed from
// `host`, and the record points straight into `bars`, so after assigning new bars a test has to
// announce them again.
class ChipPanel : public panelstest::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    connectMarket();
    host = std::make_unique<COrvexWidget>(*context, nullptr, nullptr);
    // The size comes before createPanel() and matches the default size of paint(), so the panel's
    // layout and the recording device agree.
    host->resize(220, 600);
    ASSERT_TRUE(host->createPanel(12, 0, nullptr));
    panel = qobject_cast<CPTCMPanel*>(host->panel());
    ASSERT_NE(panel, nullptr);
  }
  void TearDown() override {
    // The host was built on the fixture's context, so it has to go before the base class takes its
    // own state down.
    host.reset();
    PanelFixture::TearDown();
  }
  // The chart's record for `code` (Shanghai): the price area 10 to 20 from
  // y 520 up to y 20, the cursor on bar `current`; then `message`.
  void announce(const char* code, int current, int message = 4) {
    // The scale is 500 pixels for a price span of 10, or 50 pixels per unit. A close of 15
    // therefore lies at 520 - 5 x 50 = 270, the closeY set below.
    CostDistributionInfo& info = context->cbInfo();
    info.stock = stock(1, code);
    // A raw pointer into the vector, not a copy: a volume changed later in `bars` is visible to
    // the panel, and a reallocation would leave this pointer stale.
    info.bars = bars.data();
    info.barCount = int(bars.size());
    info.bar = current;
    info.lowY = 520;
    info.highY = 20;
    info.lowest = 10;
    info.highest = 20;
    info.closeY = 270;
    // The cursor is limited to the existing bars for this lookup alone; info.bar keeps the value
    // as given. The empty case is split off because clamp() with an upper bound of -1 would be
    // undefined.
    info.price = bars.empty() ? 0 : bars[size_t(std::clamp(current, 0, int(bars.size()) - 1))].close;
    // The tests check the panel right after this line, so they rely on the slot having run by the
    // time emit returns.
    emit context->cbInfoChanged(message);
  }

 public:
  // The bucket of `price` in the panel's distribution.
  int entryOf(double price) const { return int(std::trunc(price / panel->step()) - panel->baseBucket()); }
 protected:
  // Asks the market service for the circulating A shares, the same figure the panel is expected to
  // use as capital. EXPECT stands here because ASSERT cannot be used in a function that returns a
  // value.
  double floatingOf(const char* code) {
    BaseInfo base{};
    EXPECT_TRUE(comm().GetBaseInfo(stock(1, code), base));
    return base.circulatingA();
  }
  // Calls paintEvent() directly on a fresh recording device and returns the texts in drawing
  // order. The device stays in `device`, so linesIn() and the later record checks refer to the
  // latest paint.
  QStringList paint(QSize size = {220, 600}) {
    device = std::make_unique<RecordingDevice>(size);
    QPainter painter(device.get());
    panel->paintEvent(painter);
    // Ending the painter before the records are read completes the drawing on the device.
    painter.end();
    QStringList out;
    for (const auto& r : device->recordsOf(RecordingDevice::Kind::Text))
      out << r.text;
    return out;
  }
  // Counts the line records whose pen has the skin colour `key`. One record may hold several
  // segments, so this tells whether such lines exist, not how many there are. It needs a paint()
  // beforehand.
  int linesIn(const char* key) const {
    const QColor colour = context->skin()->GetColor(key);
    int n = 0;
    for (const auto& r : device->recordsOf(RecordingDevice::Kind::Line))
      n += r.pen.color() == colour ? 1 : 0;
    return n;
  }

  std::unique_ptr<COrvexWidget> host;
  CPTCMPanel* panel = nullptr;
  std::vector<AnalyData> bars;
  std::unique_ptr<RecordingDevice> device;
};

}  // namespace

// Each case builds its bars from the stock's capital, since the wear on older chips depends on
// volume relative to capital. The cases run one after another on the same panel, so each also
// shows that nothing of the previous distribution is left.
TEST_F(ChipPanel, TheDistribution) {
  const double ten = 10000;  // shares per capital unit
  const struct {
    const char* name;
    const char* code;
    std::function<std::vector<AnalyData>(double capital)> bars;
    int current;
    std::function<void(ChipPanel&, CPTCMPanel&, double capital)> check;
  } cases[] = {
      {"a bar inside one bucket adds its whole volume there", "600000",
       [](double) { return std::vector<AnalyData>{bar(15, 15, 15, 5000)}; }, 0,
       [](ChipPanel& t, CPTCMPanel& p, double) {
         // Low and high are equal, so there is nothing to spread: the 5000 land in the bucket of
         // 15, and the total shows that no other bucket got a share.
         EXPECT_DOUBLE_EQ(p.distribution()[size_t(t.entryOf(15))], 5000);
         EXPECT_DOUBLE_EQ(sum(p.distribution()), 5000);
       }},
      {"a turnover of 100 % leaves only its own volume", "600000",
       [=](double capital) {
         // The second bar trades 1.5 times the circulating shares. The wear stops at 100 %, which
         // removes the 9990 older chips, while the bar's own volume is added in full, uncapped.
         return std::vector<AnalyData>{bar(10, 20, 15, 9990), bar(12, 12, 12, capital * ten * 1.5)};
       },
       1,
       [=](ChipPanel& t, CPTCMPanel& p, double capital) {
         EXPECT_DOUBLE_EQ(sum(p.distribution()), capital * ten * 1.5);
         EXPECT_DOUBLE_EQ(p.distribution()[size_t(t.entryOf(12))], capital * ten * 1.5);
       }},
      {"a small turnover wears the older chips down by its share", "600000",
       [=](double capital) {
         // A quarter of the capital changes hands, so the older bucket keeps 1000 x (1 - 0.25) =
         // 750.
         return std::vector<AnalyData>{bar(15, 15, 15, 1000), bar(12, 12, 12, capital * ten / 4)};
       },
       1,
       [=](ChipPanel& t, CPTCMPanel& p, double) {
         EXPECT_DOUBLE_EQ(p.distribution()[size_t(t.entryOf(15))], 750);
       }},
      {"without base data bar 0 adds nothing, later bars take the larger capital", "510050",
       [](double) {
         // The capital becomes the largest volume seen from bar 1 on: 300, still 300 after the
         // smaller 100, then 800. Bar 0 gets capital 0, so its 500 are missing from the
         // distribution although they exceed 300.
         return std::vector<AnalyData>{bar(15, 15, 15, 500), bar(16, 16, 16, 300), bar(17, 17, 17, 100),
                                       bar(18, 18, 18, 800)};
       },
       3,
       [](ChipPanel& t, CPTCMPanel& p, double) {
         EXPECT_EQ(p.capital(), (std::vector<double>{0, 300, 300, 800}));
         EXPECT_EQ(p.distribution()[size_t(t.entryOf(15))], 0);
         EXPECT_GT(p.distribution()[size_t(t.entryOf(16))], 0);
       }},
      {"a uniform distribution is 90 % and 70 % concentrated", "600000",
       [](double) { return std::vector<AnalyData>{bar(10, 20, 15, 1e6)}; }, 0,
       [](ChipPanel&, CPTCMPanel& p, double) {
         // With chips spread evenly from 10 to 20, cutting 5 % off both ends leaves 10.5 to 19.5,
         // and cutting 15 % leaves 11.5 to 18.5. The widths 9 and 7 over the range of 10 give 90
         // and 70. The tolerances absorb the bucket width of about 0.01.
         EXPECT_NEAR(p.concentration90(), 90, 0.1);
         EXPECT_NEAR(p.concentration70(), 70, 0.1);
         EXPECT_NEAR(p.low90(), 10.5, 0.02);
         EXPECT_NEAR(p.high90(), 19.5, 0.02);
         EXPECT_NEAR(p.low70(), 11.5, 0.02);
         EXPECT_NEAR(p.high70(), 18.5, 0.02);
         // The last bucket within 1 % of one half.
         EXPECT_NEAR(p.averageCost(), 15.1, 0.02);
         // The record's price is the close of 15, halfway up the range. In the same way 12.5 lies
         // a quarter up, (12.5 - 10) / 10 = 0.25.
         EXPECT_NEAR(p.profitRatio(), 0.5, 0.002);
         EXPECT_NEAR(p.profitShareAt(12.5), 0.25, 0.002);
         EXPECT_DOUBLE_EQ(p.profitShareAt(25), 1) << "prices outside the range are limited to it";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The market has no base data for 510050, so floatingOf() would fail its own check there.
    const double capital = std::string(c.code) == "510050" ? 0 : floatingOf(c.code);
    bars = c.bars(capital);
    announce(c.code, c.current);
    ASSERT_TRUE(panel->ready());
    // The chart's range of 10 to 20 counts even where the bars are flat at 15. Dividing by 999
    // gives 1000 buckets with both end prices included.
    EXPECT_NEAR(panel->step(), 10.0 / 999, 1e-12);
    c.check(*this, *panel, capital);
  }
}

// The bars reach beyond the chart's 10 to 20, and two of them lie after the cursor on bar 0, yet
// they widen the range to 8 to 25. The step is then 17 / 999, the first bucket trunc(470.1) = 470
// and the last trunc(1469.1) = 1469.
TEST_F(ChipPanel, ThePriceRangeCoversEveryBar) {
  bars = {bar(8, 12, 11, 100), bar(9, 25, 20, 100), bar(12, 13, 12, 100)};
  announce("600000", 0);
  EXPECT_EQ(panel->minPrice(), 8);
  EXPECT_EQ(panel->maxPrice(), 25);
  EXPECT_EQ(panel->baseBucket(), std::trunc(8 / panel->step()));
  EXPECT_LE(panel->topBucket() - panel->baseBucket(), 1000);
  ASSERT_EQ(panel->rows().size(), 500u) << "one row per pixel of the price area";
  // A row shows at most one bucket, a bucket at most one row.
  EXPECT_LE(sum(panel->rows()), sum(panel->distribution()) + 1e-6);
  // The peak is taken over the rows, not the buckets: with about 1000 buckets on 500 rows, the
  // fullest bucket may have no row of its own.
  EXPECT_EQ(panel->peak(), *std::max_element(panel->rows().cbegin(), panel->rows().cend()));
  EXPECT_GT(panel->peak(), 0);
}

TEST_F(ChipPanel, TheDateLineUnpacksMinuteBarsOnly) {
  // The year counts from 2004 in the top five bits, month x 100 + day takes the next eleven, and
  // the low sixteen hold the time. Here 20 and 531 give 2024 x 10000 + 531 = 20240531.
  const quint32 packed = (quint32(2024 - 2004) << 27) | (531u << 16) | 600u;
  const struct {
    int period;
    // The packed value is 2719154776, beyond a signed 32-bit integer, hence the 64-bit type for
    // periods that show it unchanged.
    qint64 shown;
  } cases[] = {{0, 20240531}, {1, 20240531}, {7, 20240531}, {8, 20240531}, {12, packed}, {4, packed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    bars = {bar(10, 20, 15, 5000, packed), bar(11, 19, 16, 5000, packed)};
    // announce() leaves the period alone, so it has to be in the record before the message goes
    // out.
    context->cbInfo().period = c.period;
    announce("600000", 1);
    EXPECT_EQ(panel->shownDate(), c.shown);
    const QStringList drawn = paint();
    EXPECT_TRUE(drawn.contains(QString::number(c.shown))) << drawn.join('|').toStdString();
  }
  context->cbInfo().period = 4;
}

// Message 6 takes the short way while bar and range are unchanged: the distribution stays and the
// figures follow the new price. The test changes a volume behind the panel's back to tell
// repainting from recalculating.
TEST_F(ChipPanel, ACursorOnlyMessageRepaintsWithoutRecalculating) {
  bars = {bar(10, 20, 15, 5000), bar(11, 19, 16, 8000), bar(12, 18, 17, 3000)};
  announce("600000", 2);
  const std::vector<double> before = panel->distribution();
  QStringList drawn = paint();
  EXPECT_TRUE(drawn.contains("17处获利盘:")) << drawn.join('|').toStdString();
  EXPECT_TRUE(drawn.contains(QStringLiteral("%1%").arg(panel->profitRatio() * 100, 0, 'f', 2)));

  bars[0].volume = 1;  // seen only by a recalculation
  context->cbInfo().price = 14;
  context->cbInfo().closeY = 300;
  emit context->cbInfoChanged(6);
  EXPECT_EQ(panel->distribution(), before);
  drawn = paint();
  EXPECT_TRUE(drawn.contains("14处获利盘:"));
  // The new share is read off the kept distribution at price 14; no bar is looked at again for it.
  EXPECT_TRUE(drawn.contains(QStringLiteral("%1%").arg(panel->profitShareAt(14) * 100, 0, 'f', 2)));

  context->cbInfo().bar = 1;  // another bar: everything again
  emit context->cbInfoChanged(6);
  EXPECT_NE(panel->distribution(), before);
  EXPECT_EQ(panel->currentIndex(), 1);

  // A chart showing only part of the bars' range recalculates every time.
  context->cbInfo().lowest = 12;
  // The chart now shows 12 to 18 while the bars span 10 to 20. The panel's widened range therefore
  // differs from the record's at each message, which forces the full calculation.
  context->cbInfo().highest = 18;
  emit context->cbInfoChanged(6);
  EXPECT_EQ(panel->minPrice(), 10) << "widened to the bars again";
  const std::vector<double> now = panel->distribution();
  // Nothing in the record changes this time, so a different distribution can come only from
  // another recalculation.
  bars[0].volume = 2;
  emit context->cbInfoChanged(6);
  EXPECT_NE(panel->distribution(), now);
}

// The capital is kept for the current stock alone: a repeated message reuses it, while switching
// away and back reads the base data anew.
TEST_F(ChipPanel, TheCapitalIsFetchedOncePerStock) {
  const double first = floatingOf("600000");
  bars = {bar(10, 20, 15, 5000), bar(11, 19, 16, 8000)};
  announce("600000", 1);
  // One capital entry per bar, both filled with the same circulating shares.
  EXPECT_EQ(panel->capital(), std::vector<double>(2, first));

  BaseInfo changed{};
  ASSERT_TRUE(comm().GetBaseInfo(stock(1, "600000"), changed));
  // Rounded to float here because the record stores a float; the last check compares with this
  // value rather than with first x 2.
  const float more = float(first * 2);
  // Offset 33 holds the circulating A shares. memcpy writes there without requiring the alignment
  // a float pointer would need.
  std::memcpy(reinterpret_cast<char*>(&changed) + 33, &more, sizeof more);
  ASSERT_TRUE(comm().setBaseInfo(stock(1, "600000").nkey, changed));
  announce("600000", 1, 5);
  EXPECT_EQ(panel->capital().front(), first) << "the same stock keeps its first capital";

  announce("600036", 1);
  EXPECT_EQ(panel->capital().front(), floatingOf("600036"));
  announce("600000", 1);
  EXPECT_EQ(panel->capital().front(), double(more));
}

// Covers an empty bar list, then a ready panel whose record loses its bars. Message 6 must not
// make an unready panel ready, whereas message 5 with bars does the full calculation.
TEST_F(ChipPanel, WithoutBarsThePanelIsNotReadyAndDrawsOnlyItsFrame) {
  bars.clear();
  announce("600000", 0);
  EXPECT_FALSE(panel->ready());
  emit context->cbInfoChanged(6);
  EXPECT_FALSE(panel->ready());
  EXPECT_TRUE(paint().isEmpty());

  bars = {bar(10, 20, 15, 5000), bar(11, 19, 16, 8000)};
  announce("600000", 1, 5);
  ASSERT_TRUE(panel->ready());
  // barCount still says 2, so the panel has to test the pointer as well as the count.
  context->cbInfo().bars = nullptr;
  context->cbInfo().price = 12;
  emit context->cbInfoChanged(6);
  EXPECT_TRUE(paint().isEmpty()) << "a record without bars: only the background and border";
  emit context->cbInfoChanged(7);  // not a message of the panel's
}

// Checks texts and bar colours in one paint, then that no histogram bar runs beneath a figure, and
// last the low panel.
TEST_F(ChipPanel, TheHistogramAndTheFigures) {
  bars = {bar(10, 20, 15, 5000), bar(11, 19, 16, 8000)};
  announce("600000", 1);
  const QStringList drawn = paint();
  EXPECT_TRUE(drawn.contains("600000    浦发银行")) << drawn.join('|').toStdString();
  EXPECT_TRUE(drawn.contains("获利比例:"));
  EXPECT_GT(linesIn("ZB1"), 0) << "rows at or above the close";
  EXPECT_GT(linesIn("ZB2"), 0) << "rows below the close";
  // Matches by beginning, since the figure that follows the label depends on the distribution.
  const auto has = [&](const QString& prefix) {
    return std::any_of(drawn.cbegin(), drawn.cend(), [&](const QString& t) { return t.startsWith(prefix); });
  };
  EXPECT_TRUE(has("平均成本:  "));
  // Too wide for 220 pixels in one line: the range and its concentration
  // on two.
  EXPECT_TRUE(drawn.contains(QStringLiteral("90%成本%1-%2").arg(panel->low90(), 0, 'f', 2).arg(panel->high90(), 0, 'f', 2)));
  EXPECT_TRUE(has("70%成本"));
  EXPECT_EQ(std::count_if(drawn.cbegin(), drawn.cend(), [](const QString& t) { return t.startsWith("集中度"); }), 2);
  // The price range reaches into the figures' rows: bars stop above them,
  // and each figure reads whole.
  const QColor barColours[] = {context->skin()->GetColor("ZB1"), context->skin()->GetColor("ZB2")};
  for (const auto& text : device->recordsOf(RecordingDevice::Kind::Text)) {
    const QRectF ink = orvex::testing::inkBox(text);
    for (const auto& line : device->recordsOf(RecordingDevice::Kind::Line)) {
      // Lines in other colours, such as frames, may touch the texts; just the histogram bars must
      // keep clear.
      if (line.pen.color() != barColours[0] && line.pen.color() != barColours[1])
        continue;
      for (const QLineF& l : line.lines)
        EXPECT_FALSE(orvex::testing::clippedTo(l, ink)) << text.text.toStdString() << " under a bar at y " << l.y1();
    }
  }
  const QStringList faults = orvex::testing::textFaults(device->records(), QRectF(0, 0, 220, 600));
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

  // A panel lower than 20 pixels: the figures but no histogram.
  QResizeEvent lower(QSize(220, 19), QSize(220, 600));
  // The event goes to the panel directly and the host keeps its 220 x 600, so the panel has to
  // take its size from the event.
  panel->resizeEvent(&lower);
  paint({220, 19});
  EXPECT_EQ(linesIn("ZB1") + linesIn("ZB2"), 0);
  EXPECT_FALSE(device->recordsOf(RecordingDevice::Kind::Text).isEmpty());
}

// Breaks the sizes the calculation expects: more rows than buckets, a cursor behind the last bar,
// a price range of zero and prices outside the integer range.
TEST_F(ChipPanel, RecordsBeyondTheArraysStayInside) {
  bars = {bar(10, 20, 15, 1e6)};
  announce("600000", 0);
  // An ordinary distribution first, so that a known average exists when a later one finds no new
  // value.
  const double average = panel->averageCost();
  ASSERT_NEAR(average, 15.1, 0.02);

  // A 1500-pixel price area over a flat price, the cursor past the last bar.
  bars = {bar(15, 15, 15, 100), bar(15, 15, 15, 200), bar(15, 15, 15, 300)};
  // Filled by hand because announce() fixes the price area at 500 pixels and the range at 10 to
  // 20.
  CostDistributionInfo& info = context->cbInfo();
  info.stock = stock(1, "600000");
  info.bars = bars.data();
  info.barCount = 3;
  info.bar = 99;
  info.lowY = 1520;
  info.highY = 20;
  info.lowest = info.highest = 15;
  info.closeY = 800;
  info.price = 15;
  emit context->cbInfoChanged(4);
  ASSERT_TRUE(panel->ready());
  EXPECT_EQ(panel->currentIndex(), 2);
  EXPECT_EQ(panel->rows().size(), 1500u);
  // A range of zero divided by 999 would give step 0 and a division by zero in the bucket numbers,
  // so the panel must choose a positive step.
  EXPECT_GT(panel->step(), 0);
  EXPECT_EQ(panel->topBucket(), panel->baseBucket()) << "one bucket";
  EXPECT_NEAR(sum(panel->distribution()), panel->distribution()[0], 1e-9);
  EXPECT_GT(panel->distribution()[0], 0);
  EXPECT_EQ(panel->low90(), 15);
  EXPECT_EQ(panel->high90(), 15);
  // All chips in one bucket: none lies within 1 % of one half.
  EXPECT_EQ(panel->averageCost(), average) << "the earlier average stays";
  const QStringList drawn = paint({220, 1600});
  EXPECT_TRUE(drawn.contains("100.0%")) << drawn.join('|').toStdString();

  // Prices that no bucket number can hold.
  bars = {bar(-1e300, 1e300, 0, 100), bar(std::nan(""), 5, 4, 100)};
  // The assignment may have moved the vector's storage, so pointer and count are set again before
  // the message.
  info.bars = bars.data();
  info.barCount = 2;
  info.bar = 1;
  emit context->cbInfoChanged(4);
  // There is no value to compare; the test passes if calculating and painting get through NaN and
  // prices of 1e300 without failing.
  paint({220, 1600});
}

TEST_F(ChipPanel, ScreenshotsInBothSkins) {
  bars = {bar(10, 20, 15, 5000), bar(11, 19, 16, 8000), bar(12, 18, 14, 6000)};
  // QImage::save() creates no directories, so the path has to exist first.
  QDir().mkpath(SCREENSHOT_DIR);
  for (const char* skin : {"dark", "light"}) {
    ASSERT_TRUE(context->skin()->ChangeSkin(skin));
    announce("600000", 2);
    // The comma operator runs paint() before device->records() is evaluated, so the check sees the
    // drawing in the current skin.
    const QStringList faults = orvex::testing::textFaults((paint(), device->records()), QRectF(0, 0, 220, 600));
    EXPECT_TRUE(faults.isEmpty()) << skin << ": " << faults.join('\n').toStdString();
    QImage image(host->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    host->render(&image);
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/chip_panel_%1.png").arg(skin)));
  }
}
