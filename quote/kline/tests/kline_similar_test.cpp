// The similar-K chart (style 5): loading a match or a forecast, the
// forecast series, the split of the chart area and the caption rows.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <cstring>

#include "quote/facade/period.h"
#include "quote/kline/tests/kline_fixture.h"
#include "quote/services/context/analysis_records.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "skin/skin_implement.h"
#include "testing/recording_painter.h"
#include "testing/wait.h"

namespace klinetest {
namespace {

using namespace Orvex;
using orvex::testing::RecordingDevice;
using Kind = RecordingDevice::Kind;
using Record = RecordingDevice::Record;
using charttest::BarAsk;
using orvex::testing::CodedBar;

tagCode codeOf(short setcode, const char* code) {
  tagCode c;
  std::memset(&c, 0, sizeof c);
  c.setcode = qint8(setcode);
  std::strncpy(c.code, code, sizeof c.code - 1);
  return c;
}

class KLineSimilar : public KLineFixture {
 protected:
  void SetUp() override {
    startMarket();
    context->SkMatchNum() = 40;
    context->SkShowNum() = 30;  // bars up to three quarters of the width
    days = market->dayBars(stock(1, "600000"));
    ASSERT_GE(days.size(), 60);
  }
  // A style-5 chart in view `kind` (1 match, 0 forecast).
  void makeView(int kind) {
    make(5);
    kline->setPanelAttributeValue(PanelAttibute(4015), kind);
  }
  SKMatchData match(const char* code = "600000", const char* matchCode = "600036") const {
    SKMatchData m;
    std::memset(&m, 0, sizeof m);
    m.code = codeOf(1, code);
    m.match_code = codeOf(1, matchCode);
    m.match_start = 20240102;
    m.match_end = 20240203;
    m.match = 0.8567;
    m.start = int32_t(days[10].time);
    m.end = int32_t(days[55].time);
    m.origin_start = int32_t(days[20].time);
    m.origin_end = int32_t(days[50].time);
    return m;
  }
  void paint(const std::function<void(QPainter&)>& draw) {
    device.clear();
    QPainter painter(&device);
    draw(painter);
  }
  QStringList texts() const {
    QStringList out;
    for (const Record& r : device.recordsOf(Kind::Text))
      out << r.text;
    return out;
  }
  QColor colour(const char* key) const { return context->skin()->GetColor(QString::fromLatin1(key)); }
  // Rectangles filled with a skin colour.
  QVector<QRectF> fills(const char* key) const {
    QVector<QRectF> out;
    for (const Record& r : device.recordsOf(Kind::Rect))
      if (r.brush.style() != Qt::NoBrush && r.brush.color() == colour(key))
        out << r.rect;
    return out;
  }
  void screenshot(const char* name) {
    QImage image(1000, 600, QImage::Format_ARGB32);
    image.fill(Qt::black);
    {
      QPainter painter(&image);
      kline->needLayout = kline->needRatio = true;
      kline->paintEvent(painter);
    }
    QDir().mkpath(SCREENSHOT_DIR);
    EXPECT_TRUE(image.save(QString::fromLatin1(SCREENSHOT_DIR "/%1.png").arg(QLatin1String(name))));
  }

  QVector<CodedBar> days;
  RecordingDevice device{QSize(1000, 600)};
};

TEST_F(KLineSimilar, MatchOutsideTheSimilarStyleChangesNothing) {
  for (int style : {2, 4, 6}) {
    SCOPED_TRACE(style);
    make(style);
    show(1, "600000");
    const int bars = kline->itemCount;
    SKMatchData m = match("600036", "600036");
    kline->setPanelAttributeValue(PanelAttibute(6007), &m);
    EXPECT_FALSE(kline->similarKMode);
    EXPECT_STREQ(kline->currentStock().code, "600000");
    EXPECT_EQ(kline->itemCount, bars);
    const double degree = kline->matchData.match;
    EXPECT_EQ(degree, 0.0);
  }
  // The right attribute only.
  makeView(1);
  SKMatchData m = match();
  kline->setPanelAttributeValue(PanelAttibute(6008), &m);
  EXPECT_FALSE(kline->similarKMode);
}

TEST_F(KLineSimilar, AnUnknownStockSetsTheModeButLoadsNoBars) {
  makeView(1);
  kline->wantedCount = 7;
  SKMatchData m = match("999999");
  kline->setPanelAttributeValue(PanelAttibute(6007), &m);
  EXPECT_TRUE(kline->similarKMode);
  EXPECT_EQ(std::memcmp(&kline->matchData, &m, sizeof m), 0);
  EXPECT_EQ(kline->wantedCount, 40);
  EXPECT_EQ(kline->currentStock().setcode, context->invalidStock().setcode);
  orvex::testing::settle(300);
  EXPECT_EQ(kline->itemCount, 0);
  for (const BarAsk& ask : barAsks())
    EXPECT_NE(ask.code, QByteArray("999999"));
}

TEST_F(KLineSimilar, MatchViewLoadsTheMatchedSpan) {
  makeView(1);
  SKMatchData m = match();
  kline->setPanelAttributeValue(PanelAttibute(6007), &m);
  EXPECT_STREQ(kline->currentStock().code, "600000");
  ASSERT_TRUE(orvex::testing::waitUntil([this] { return kline->itemCount == 46; }));
  EXPECT_EQ(kline->bars[0].time, days[10].time);
  EXPECT_EQ(kline->bars[45].time, days[55].time);
  bool asked = false;
  for (const BarAsk& ask : barAsks())
    asked |= ask.type == 1367 && ask.code == "600000" && ask.from == days[10].time && ask.to == days[55].time;
  EXPECT_TRUE(asked);
  // The price object now shows the similar-K series.
  EXPECT_TRUE(kcodes(0).contains(QStringLiteral("SIMILARK"))) << kcodes(0).join(',').toStdString();
  EXPECT_FALSE(kcodes(0).contains(QStringLiteral("STANDK")));
}

TEST_F(KLineSimilar, ForecastAsksFromTwoMonthsBeforeItsStart) {
  struct Case {
    int start, from;
  } cases[] = {{20240115, 20231115}, {20240430, 20240229}, {20240331, 20240131}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    makeView(0);
    SKMatchData m = match("600036", "600000");
    m.origin_start = c.start;
    m.origin_end = int32_t(days.last().time);
    kline->setPanelAttributeValue(PanelAttibute(6007), &m);
    EXPECT_STREQ(kline->currentStock().code, "600000");  // the forecast shows match_code
    EXPECT_EQ(kline->wantedCount, 30);
    ASSERT_TRUE(orvex::testing::waitUntil(
        [&] {
          for (const BarAsk& ask : barAsks())
            if (ask.type == 1367 && ask.from == quint32(c.from) && ask.to == days.last().time)
              return true;
          return false;
        }));
  }
}

TEST_F(KLineSimilar, ForecastSeriesOnlyInTheForecastView) {
  SKForeData fore;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 15; ++j)
      fore.data[i][j] = i * 100 + j;
  makeView(1);
  kline->setPanelAttributeValue(PanelAttibute(6008), &fore);
  EXPECT_TRUE(kline->forecastData[0].empty());
  makeView(0);
  kline->setPanelAttributeValue(PanelAttibute(6007), &fore);  // wrong attribute for the forecast
  kline->setPanelAttributeValue(PanelAttibute(6008), &fore);
  ASSERT_EQ(kline->forecastData[2].size(), 15u);
  EXPECT_EQ(kline->forecastData[2][14], 214.0);
  EXPECT_EQ(kline->forecastData[0][0], 0.0);

  // SetForecastData: the first n series, three at most.
  const std::vector<double> series[5] = {{1}, {2, 2}, {3, 3, 3}, {4}, {5}};
  kline->SetForecastData(series, 2);
  EXPECT_EQ(kline->forecastData[0], series[0]);
  EXPECT_EQ(kline->forecastData[1], series[1]);
  EXPECT_EQ(kline->forecastData[2][14], 214.0);
  kline->SetForecastData(series, 5);
  EXPECT_EQ(kline->forecastData[2], series[2]);
  kline->SetForecastData(nullptr, 3);
  EXPECT_EQ(kline->forecastData[2], series[2]);
}

TEST_F(KLineSimilar, SplitFillsMatchedAndFuturePartsAndNamesThem) {
  for (int kind : {1, 0}) {
    SCOPED_TRACE(kind);
    makeView(kind);
    SKMatchData m = match("600000", "600000");
    kline->setPanelAttributeValue(PanelAttibute(6007), &m);
    kline->InitRegion();
    paint([this](QPainter& p) { kline->DrawFrame(p); });
    const double a = 1000 - kline->leftAxisWidth;
    const double x0 = kline->leftAxisWidth + 5 * a / 12;
    const double y0 = kline->topMargin + kline->regions[0].rect.y();
    const double h = 600 - kline->xAxisHeight - kline->topMargin - kline->regions[0].rect.y();
    const QVector<QRectF> future = fills("SKRightBg");
    ASSERT_EQ(future.size(), 1);
    EXPECT_EQ(future[0], QRectF(x0 + a / 3, y0, 1000 - x0 - a / 3, h));
    EXPECT_EQ(fills("SKMatchBg"), QVector<QRectF>({QRectF(x0, y0, a / 3, h)}));
    EXPECT_TRUE(texts().contains(QStringLiteral("匹配区间")));
    // The match view's future part carries no text.
    EXPECT_EQ(texts().contains(QStringLiteral("预计未来走势")), kind == 0);
  }
}

TEST_F(KLineSimilar, CaptionRows) {
  struct Case {
    const char* name;
    int kind;
    double previous;
    QStringList head;  // the first texts
    QString change, percent;
  } cases[] = {
      {"match", 1, 10.0, {"匹配度:", "85.67%", "<name>", "(600000)"}, "0.50", "5.00%"},
      {"match, no previous close", 1, 0.0, {"匹配度:", "85.67%", "<name>", "(600000)"}, "10.50", "--"},
      {"forecast", 0, 10.0, {"<name>", "(600000)"}, "0.50", "5.00%"},
      {"forecast, no previous close", 0, 0.0, {"<name>", "(600000)"}, "10.50", "--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeView(c.kind);
    SKMatchData m = match("600000", "600000");
    kline->setPanelAttributeValue(PanelAttibute(6007), &m);
    kline->snapshot_.status = 0;
    kline->snapshot_.preClosePrice = c.previous;
    kline->snapshot_.nowPrice = 10.5;
    kline->stkInfo_.precise = 2;
    kline->hasStkInfo_ = true;
    paint([this, &c](QPainter& p) {
      if (c.kind == 1)
        kline->DrawMatchChart(p, QRectF(0, 0, 1000, 600));
      else
        kline->DrawForeCastChart(p, QRectF(0, 0, 1000, 600));
    });
    const QStringList got = texts();
    QStringList head = c.head;
    head.replaceInStrings(QStringLiteral("<name>"), GetStockNameByLocale(stockOf(1, "600000"), QLocale()));
    const int n = int(head.size());
    ASSERT_EQ(got.size(), n + 4) << got.join('|').toStdString();
    EXPECT_EQ(got.mid(0, n), head);
    EXPECT_EQ(got[n], c.change);
    EXPECT_EQ(got[n + 1], c.percent);
    EXPECT_EQ(got[n + 2], QStringLiteral("10.5元"));
    const QString period = c.kind == 1 ? QStringLiteral("时间段:2024.1.2-2024.2.3")
                                       : QStringLiteral("时间段:%1.%2.%3-%4.%5.%6")
                                             .arg(m.origin_start / 10000)
                                             .arg(m.origin_start / 100 % 100)
                                             .arg(m.origin_start % 100)
                                             .arg(m.origin_end / 10000)
                                             .arg(m.origin_end / 100 % 100)
                                             .arg(m.origin_end % 100);
    EXPECT_EQ(got[n + 3], period);
    EXPECT_EQ(fills("IKFrameCaption"), QVector<QRectF>({QRectF(0, 0, 1000, 22)}));
    const QVector<Record> records = device.recordsOf(Kind::Text);
    if (c.kind == 1) {
      EXPECT_EQ(records[0].pen.color(), colour("IKUPColor"));
    }
    // Texts follow each other left to right.
    for (int i = 1; i < n + 3; ++i)
      EXPECT_GT(records[i].position.x(), records[i - 1].position.x());
  }
  // Suspended: every figure is "--".
  makeView(1);
  SKMatchData m = match("600000", "600000");
  kline->setPanelAttributeValue(PanelAttibute(6007), &m);
  kline->snapshot_.status = 8;
  kline->snapshot_.preClosePrice = 10;
  kline->snapshot_.nowPrice = 10.5;
  paint([this](QPainter& p) { kline->DrawMatchChart(p, QRectF(0, 0, 1000, 600)); });
  EXPECT_EQ(texts().mid(4, 3), QStringList({"--", "--", "--"}));
  // No stock: nothing.
  kline->matchData.code.setcode = -1;
  paint([this](QPainter& p) { kline->DrawMatchChart(p, QRectF(0, 0, 1000, 600)); });
  EXPECT_TRUE(texts().isEmpty());
}

TEST_F(KLineSimilar, Screenshots) {
  makeView(1);
  SKMatchData m = match("600000", "600000");
  kline->setPanelAttributeValue(PanelAttibute(6007), &m);
  ASSERT_TRUE(orvex::testing::waitUntil([this] { return kline->itemCount == 46; }));
  orvex::testing::settle(300);
  screenshot("kline_similar_match");

  makeView(0);
  m.origin_start = int32_t(days[40].time);
  m.origin_end = int32_t(days[59].time);
  kline->setPanelAttributeValue(PanelAttibute(6007), &m);
  ASSERT_TRUE(orvex::testing::waitUntil([this] { return kline->itemCount > 20; }));
  orvex::testing::settle(300);
  SKForeData fore;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 15; ++j)
      fore.data[i][j] = 10 + (i - 1) * 0.05 * j;
  kline->setPanelAttributeValue(PanelAttibute(6008), &fore);
  screenshot("kline_similar_forecast");
}

}  // namespace
}  // namespace klinetest
