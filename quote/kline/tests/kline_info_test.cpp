// The bar information window: its texts for a bar by period, market and
// stock kind, its rows on the recording paint device, placing and hiding
// it; and screenshots of whole charts with it.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include <cstring>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/kline/fxt_info_dlg.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/number_format.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/time_zone.h"
#include "testing/wait.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;

namespace {

// Checks the bar information window through the chart that owns it: a test puts known values into
// the chart's bars, snapshot and capital, has FillInfoDlg turn one bar into texts, and compares
// them with figures worked out here from the same numbers. The row layout is read back by
// rendering the window onto a recording device, so no screen is needed. The second fixture paints
// whole charts into an image, saves them and searches areas for exact skin colours. In both, the
// market is started before a chart is made, and a chart needs its stock shown before its bars mean
// anything.
QString fixed(double v, int decimals = 2) { return QString::number(v, 'f', decimals); }
QString percent(double v) { return fixed(v) + QStringLiteral("%"); }

class KLineInfo : public klinetest::KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    make(2);
  }
  // The stock shown over 30 trading days from 2024-01-02 (bar 13 is
  // Friday 2024-01-19).
  void showDays(short setcode = 1, const char* code = "600000") {
    // The order matters: show() selects the stock, the made-up days then take the place of its
    // bars, and the ratios are calculated last from the window ending at index 29, the newest of
    // 30 bars.
    show(setcode, code);
    putTradingDays(30, QDate(2024, 1, 2));
    kline->lastItem = 29;
    kline->CalcAllRatio(true, false);
  }
  // Returns the chart's one window, not a copy. A reference kept from an earlier call therefore
  // shows the texts of the latest fill, until make() replaces the chart.
  CFxtInfoDlg& fill(int bar) {
    kline->FillInfoDlg(bar);
    return *kline->infoDlg;
  }
  const AnalyData& bar(int i) const { return kline->bars[i]; }
  // The capital is the float in the first bytes of the values, counted in units of 10,000 shares.
  // The flag is set for 0 as well, so a zero capital is tested as a value and not as absent data.
  void setCapital(float tenThousands) {
    std::memcpy(kline->baseInfo_.values, &tenThousands, sizeof tenThousands);
    kline->hasBaseInfo_ = true;
  }
  // Row labels (drawn at x 7) with the top of their rows.
  struct Row {
    QString label;
    int top;
  };
  // Labels are told from values by their x of 7. The integer division snaps a baseline to its row:
  // y 46 gives (46 - 29) / 25 = 0 and top 29, y 71 gives 1 and top 54.
  QVector<Row> rows() {
    RecordingDevice device(kline->infoDlg->size());
    kline->infoDlg->render(&device);
    QVector<Row> out;
    for (const RecordingDevice::Record& r : device.recordsOf(RecordingDevice::Kind::Text)) {
      if (r.position.x() != 7)
        continue;
      // The baseline lies inside its 25-pixel row, rows from y 29 down.
      out.append({r.text, 29 + int((r.position.y() - 29) / 25) * 25});
    }
    return out;
  }

  orvex::testing::FixedTimeZone zone{"Asia/Shanghai"};
};

// Two references are kept apart: previousClose and the base of the percentages. On bar 0 the first
// is the bar's own open and the second the snapshot's previous close; on bar 5 both are the close
// of bar 4.
TEST_F(KLineInfo, ColoursAgainstThePreviousBarAndChangesAgainstTheBase) {
  showDays();
  kline->snapshot_.preClosePrice = 9.5;
  CFxtInfoDlg& d = fill(0);
  EXPECT_EQ(d.previousClose, bar(0).open) << "the first bar's own open";
  EXPECT_EQ(d.change, percent((bar(0).close - 9.5) * 100 / 9.5)) << "the snapshot's previous close";
  EXPECT_EQ(d.amplitude, percent((bar(0).high - bar(0).low) * 100 / 9.5));
  EXPECT_EQ(d.open, fixed(bar(0).open));
  EXPECT_EQ(d.close, fixed(bar(0).close));
  EXPECT_EQ(d.name, GetStockNameByLocale(kline->currentStock(), QLocale()));
  EXPECT_FALSE(d.name.isEmpty());
  EXPECT_EQ(d.market, 1);

  fill(5);
  EXPECT_EQ(d.previousClose, bar(4).close);
  EXPECT_EQ(d.change, percent((bar(5).close - bar(4).close) * 100 / bar(4).close));
  EXPECT_EQ(d.amount, MakeJE(bar(5).amount));

  // No base: both percentages are zero.
  kline->snapshot_.preClosePrice = 0;
  // Bar 0 is the one to refill, because its base comes from the snapshot; bar 5 would still find
  // the close of bar 4.
  fill(0);
  EXPECT_EQ(d.change, QStringLiteral("0.00%"));
  EXPECT_EQ(d.amplitude, QStringLiteral("0.00%"));

  // A bar outside the array leaves everything as it was.
  fill(7);
  // Copies, since d itself would change along with a wrong fill. Bar 7 is filled first so that the
  // texts to be kept are those of an ordinary bar.
  const QString change = d.change, date = d.date, close = d.close;
  // Just before the array, the first index past its 30 bars, and one far beyond it.
  for (int outside : {-1, 30, 1 << 30}) {
    fill(outside);
    EXPECT_EQ(d.change, change);
    EXPECT_EQ(d.date, date);
    EXPECT_EQ(d.close, close);
  }
}

TEST_F(KLineInfo, DateFormByPeriod) {
  showDays();
  const QDate day(2024, 1, 19);
  // The date sits in the high 16 bits, the minute of the day in the low 16. For this day the date
  // is 20 << 11 | 119 = 41079 and the minute is 600, which reads as 10:00. Month and day reach at
  // most 1231, so they fit below bit 11.
  const uint32_t minuteBar = (uint32_t(day.year() - 2004) << 11 | uint32_t(day.month() * 100 + day.day())) << 16 |
                             uint32_t(10 * 60);
  struct Case {
    int period;
    uint32_t time;
    const char* date;
  } cases[] = {
      {4, 20240119, "2024/01/19"},         {5, 20240119, "2024/01/19"}, {6, 20240119, "2024/01/19"},
      {7, minuteBar, "2024/01/19 10:00"}, {12, minuteBar, ""},
      // Multi-day bars have no time of their own.
      {9, 20240119, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    // Period and time are set directly, so the bars stay in place and just the form of the date
    // differs between cases.
    kline->period = Period(c.period);
    kline->bars[13].time = c.time;
    EXPECT_EQ(fill(13).date, QString::fromUtf8(c.date));
  }
}

TEST_F(KLineInfo, TodaysDayBarShowsTheSnapshot) {
  showDays();
  const int today = context->communication().GetMarketOpenDate(1);
  ASSERT_GT(today, 0);
  // Carrying the market's open date is what makes bar 29 today's bar; its own prices stay as they
  // were and must not show up.
  kline->bars[29].time = uint32_t(today);
  CurrStockDataEx& s = kline->snapshot_;
  s.nowPrice = 10.88;
  s.preClosePrice = 10.5;
  s.amount = 1.5e8;
  s.volume = 123456;
  // 20,000 units are 200 million shares, so a turnover in percent is shares / 2,000,000.
  setCapital(20000);
  // The snapshot counts volume in lots, the bars in shares. Today's turnover is thus multiplied by
  // the lot, while an ordinary bar's volume is divided by it for display. With a lot of 100,
  // 123456 lots would give 6.17%.
  const double lot = kline->stkInfo_.unit;
  ASSERT_GT(lot, 0);
  CFxtInfoDlg& d = fill(29);
  EXPECT_EQ(d.close, QStringLiteral("10.88"));
  EXPECT_EQ(d.amount, MakeJE(1.5e8));
  EXPECT_EQ(d.volume, MakeVol4(123456));
  EXPECT_EQ(d.change, percent((10.88 - 10.5) * 100 / 10.5)) << "against the snapshot even after bar 28";
  EXPECT_EQ(d.turnover, fixed(123456 * lot / (20000.0 * 100)) + QStringLiteral("%"));

  // The bar before it is an ordinary bar: its own values, shares by lots.
  d.turnover.clear();
  fill(28);
  EXPECT_EQ(d.close, fixed(bar(28).close));
  EXPECT_EQ(d.volume, MakeVol4(bar(28).volume / lot));
  EXPECT_EQ(d.turnover, fixed(bar(28).volume / (20000.0 * 100)) + QStringLiteral("%"));
  setCapital(0);
  // The turnover still holds the text of the previous fill, so an empty one proves that filling
  // clears it.
  EXPECT_TRUE(fill(28).turnover.isEmpty()) << "no capital, no turnover";
}

TEST_F(KLineInfo, RowsAndBasesByStockKindAndMarket) {
  // An index drops the volume and turnover rows and gets a lower window. Futures drop turnover but
  // keep the height of 250. Markets 3 and 8 label the close as settlement, and market 3 also shows
  // open interest in place of the amount.
  struct Case {
    const char* name;
    short setcode;
    const char* code;
    short market;  // put over the shown stock's market; -1 keeps it
    QStringList labels;
    QVector<int> tops;
    int height;
  } cases[] = {
      {"stock", 1, "600000", -1,
       {"开盘价", "最高价", "最低价", "收盘价", "成交量", "成交额", "涨幅", "振幅", "换手率"},
       {29, 54, 79, 104, 129, 154, 179, 204, 229}, 250},
      {"index", 1, "000001", -1,
       {"开盘价", "最高价", "最低价", "收盘价", "成交额", "涨幅", "振幅"},
       {29, 54, 79, 104, 129, 154, 179}, 200},
      {"futures", 1, "600000", 3,
       {"开盘价", "最高价", "最低价", "结算价", "成交量", "订货量", "涨幅", "振幅"},
       {29, 54, 79, 104, 129, 154, 179, 204}, 250},
      {"futures of market 8", 1, "600000", 8,
       {"开盘价", "最高价", "最低价", "结算价", "成交量", "成交额", "涨幅", "振幅"},
       {29, 54, 79, 104, 129, 154, 179, 204}, 250},
      {"futures of market 2", 1, "600000", 2,
       {"开盘价", "最高价", "最低价", "收盘价", "成交量", "成交额", "涨幅", "振幅"},
       {29, 54, 79, 104, 129, 154, 179, 204}, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new chart for each case, because the market and the futures flag overwritten below would
    // otherwise carry over.
    make(2);
    showDays(c.setcode, c.code);
    if (c.market >= 0) {
      kline->stock_.setcode = c.market;
      kline->isFutures_ = true;
    }
    CurrStockDataEx& s = kline->snapshot_;
    // The three possible bases, 9.0, 8.0 and 12.5, differ so that a percentage taken from the
    // wrong one cannot match.
    s.preClosePrice = 9.0;
    s.settle = 8.0;
    kline->bars[4].reference = 12.5;
    CFxtInfoDlg& d = fill(0);
    // On the first bar market 2 goes with the stocks and uses the previous close, while markets 3
    // and 8 use the snapshot's settlement. From the second bar on, market 2 follows the other
    // futures, as base5 shows.
    const double base0 = c.market < 0 || c.market == 2 ? 9.0 : 8.0;
    EXPECT_EQ(d.change, percent((bar(0).close - base0) * 100 / base0));
    fill(5);
    const double base5 = c.market < 0 ? bar(4).close : 12.5;  // futures: the settlement
    EXPECT_EQ(d.change, percent((bar(5).close - base5) * 100 / base5));
    EXPECT_EQ(d.size(), QSize(187, c.height));
    if (QString::fromLatin1(c.name) == QLatin1String("index")) {
      // An index has its volume formatted as an amount of money by MakeJE, not by MakeVol4.
      EXPECT_EQ(d.volume, MakeJE(bar(5).volume));
      EXPECT_TRUE(d.turnover.isEmpty());
    }
    const QVector<Row> shown = rows();
    QStringList labels;
    QVector<int> tops;
    for (const Row& r : shown) {
      labels << r.label;
      tops << r.top;
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(tops, c.tops);
  }
}

TEST_F(KLineInfo, CreatedHiddenShownAtThePlotsCornerHiddenAgain) {
  for (const auto& [code, height] : {std::pair<const char*, int>{"600000", 250}, {"000001", 200}}) {
    SCOPED_TRACE(code);
    make(2);
    CFxtInfoDlg* d = kline->infoDlg;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parentWidget(), host.get());
    EXPECT_TRUE(d->isHidden());
    EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
    showDays(1, code);
    // The cursor counts from the first visible bar, so the window must show bar firstItem + 3.
    kline->cursorItem = 3;
    kline->CreateInfoDlg();
    EXPECT_FALSE(d->isHidden());
    EXPECT_TRUE(kline->infoShown);
    EXPECT_EQ(d->geometry(), QRect(int(kline->leftAxisWidth), 40, 187, height));
    EXPECT_EQ(d->open, fixed(bar(kline->firstItem + 3).open));
    kline->DeleteInfoDlg();
    EXPECT_TRUE(d->isHidden());
    EXPECT_EQ(kline->cursorItem, kline->visibleCount - 1);
    // The window's parent is the host, which lives on, so Qt's ownership would not remove it here;
    // the chart has to delete it. The QPointer turns null when that happens.
    const QPointer<CFxtInfoDlg> watched(d);
    delete kline;
    kline = nullptr;
    EXPECT_TRUE(watched.isNull()) << "goes with the chart";
  }
}

// Whole charts as the user sees them, saved for a look and checked for
// the candle colours and the window's title band.
class KLineScreens : public klinetest::KLineFixture {
 protected:
  void SetUp() override { startMarket(); }
  // The chart as its host paints it: the panel, then the host's child
  // widgets (switch bars, information window) over it.
  QImage grab() {
    // The image starts with undefined pixels. Filling it with opaque black also keeps alpha at
    // 255, which the colour comparison relies on.
    QImage image(host->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
      // The inner scope ends this painter before render() opens its own on the same image; a
      // device takes one painter at a time.
      QPainter painter(&image);
      kline->paintEvent(painter);
    }
    // DrawChildren alone leaves out the host's background, which would cover the chart just
    // painted.
    host->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }
  // One exactly equal pixel is enough; blended edge pixels do not count. QRect's right and bottom
  // are inclusive, hence <=, and the area must lie inside the image.
  bool has(const QImage& image, const QRect& area, const char* key) const {
    const QRgb wanted = context->skin()->GetColor(QString::fromLatin1(key)).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixel(x, y) == wanted)
          return true;
    return false;
  }
  void save(const QImage& image, const QString& name) {
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/%1.png").arg(name)));
  }
};

TEST_F(KLineScreens, FullChartWithIndicatorsAndInfoWindowInBothSkins) {
  // Three windows: MA in the main one, VOL and MACD below, so regions[2] further down is the MACD
  // window.
  context->zbWinNum(0) = 3;
  context->zbMain(0) = IndicatorEntry{QStringLiteral("MA"), 0};
  context->zbFav(0, 0) = IndicatorEntry{QStringLiteral("VOL"), 0};
  context->zbFav(0, 1) = IndicatorEntry{QStringLiteral("MACD"), 0};
  for (const char* skin : {"dark", "light"}) {
    SCOPED_TRACE(skin);
    // The skin changes before the chart is made, and has() looks its colours up in the current
    // skin, so the same checks serve both.
    ASSERT_TRUE(context->skin()->ChangeSkin(QString::fromLatin1(skin)));
    make(2);
    show(1, "600000");
    // The recalculation that follows the bars.
    const int before = kline->calcs;
    ASSERT_TRUE(orvex::testing::waitUntil([&] { return kline->calcs > before; }));
    kline->keyboardCross = true;
    // The third bar from the right, or the first when fewer than three are visible. The cursor's
    // bar time is set with it so that position and time name the same bar.
    kline->cursorItem = std::max(0, kline->visibleCount - 3);
    kline->cursorBarTime = int(kline->bars[kline->firstItem + kline->cursorItem].time);
    kline->CreateInfoDlg();
    const QImage image = grab();
    save(image, QStringLiteral("kline_full_%1").arg(QString::fromLatin1(skin)));
    const QRect plot = kline->regions[0].plotRect.toRect();
    EXPECT_TRUE(has(image, plot, "UP") && has(image, plot, "DOWN")) << "rising and falling candles";
    EXPECT_TRUE(has(image, kline->regions[2].plotRect.toRect(), "ZB1")) << "the third window's line";
    // A small patch two pixels inside the window's corner, within its title band. The position is
    // relative to the host and so matches the image.
    EXPECT_TRUE(has(image, QRect(kline->infoDlg->pos() + QPoint(2, 2), QSize(20, 10)), "PopInfoTitle"));
  }
}

TEST_F(KLineScreens, EmbeddedChart) {
  host->show();  // an embedded chart on a hidden host skips its recalculation
  make(6);
  show(1, "600000");
  const int before = kline->calcs;
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return kline->calcs > before; }));
  const QImage image = grab();
  save(image, QStringLiteral("kline_embedded"));
  // The search starts at y 29, below the title band of y 0 to 27, so nothing in the title can pass
  // for a candle.
  EXPECT_TRUE(has(image, QRect(0, 29, 1000, 560), "UP")) << "candles";
  // The host has the focus: the selected title band with white text.
  EXPECT_TRUE(has(image, QRect(0, 0, 1000, 28), "DGTLTitleSel")) << "the title band";
  EXPECT_TRUE(has(image, QRect(0, 0, 1000, 28), "WHITE")) << "the title";
}

}  // namespace
