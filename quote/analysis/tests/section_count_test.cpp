// The interval statistics window over bars the test makes: its rows as the
// recording device sees them, the range's edges and the stock kinds.
#include <QImage>
#include <QSet>

#include <cmath>
#include <cstring>

#include "quote/analysis/section_count.h"
#include "quote/analysis/tests/analysis_fixture.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/context/dialog_opener.h"
#include "skin/skin_implement.h"

using namespace Orvex;
using orvex::testing::RecordingDevice;

namespace {

// 100 day bars from 2024-01-02: close 10 + i / 10, high close + 1, low
// close - 1, volume 1,000,000 * (i + 1).
QVector<AnalyData> dayBars(int n = 100) {
  QVector<AnalyData> bars(n);
  const QDate start(2024, 1, 2);
  for (int i = 0; i < n; ++i) {
    AnalyData& b = bars[i];
    const QDate d = start.addDays(i);
    b.time = uint32_t(d.year() * 10000 + d.month() * 100 + d.day());
    b.close = 10 + i / 10.0;
    b.open = b.close;
    b.high = b.close + 1;
    b.low = b.close - 1;
    b.volume = 1.0e6 * (i + 1);
    b.amount = b.volume * b.close;
  }
  return bars;
}

class SectionCountTest : public analysistest::AnalysisFixture {
 protected:
  // Paints a dialog over `bars` for first..last of `stock`.
  void paint(const tagCodeWithMultiNames& s, int first, int last, QVector<AnalyData> bars = dayBars()) {
    dialog = std::make_unique<CSectionCount>(*context, nullptr);
    dialog->SetStyle(1);
    dialog->setStock(s);
    dialog->setFirstBar(first);
    dialog->setLastBar(last);
    dialog->setBars(std::move(bars));
    device.clear();
    QPainter painter(&device);
    dialog->DrawFXT(painter);
  }
  void TearDown() override {
    dialog.reset();
    AnalysisFixture::TearDown();
  }
  QString value(const char* label) const { return valueBeside(device, QString::fromUtf8(label)); }
  bool drawn(const char* text) const { return find(device, QString::fromUtf8(text)) != nullptr; }

  RecordingDevice device{QSize(CSectionCount::kWidth, CSectionCount::kHeight)};
  std::unique_ptr<CSectionCount> dialog;
};

TEST_F(SectionCountTest, ARangeCountsItsBarsAndMeasuresTheChangeFromTheBarBefore) {
  const tagCodeWithMultiNames s = stock(1, "600000");
  paint(s, 10, 14);
  EXPECT_TRUE(drawn("时间(共5组数据)")) << qPrintable(texts(device).join('|'));
  EXPECT_TRUE(drawn("2024年01月12日 ---"));
  EXPECT_TRUE(drawn("--- 2024年01月16日"));
  // The first price is bar 10's close, not its open.
  EXPECT_EQ(value("开盘"), "11.00");
  EXPECT_EQ(value("最高"), "12.40");
  EXPECT_EQ(value("最低"), "10.00");
  EXPECT_EQ(value("收盘"), "11.40");
  // From bar 9's close 10.90 to 11.40.
  EXPECT_EQ(value("涨幅"), QString::number((11.4 - 10.9) / 10.9 * 100, 'f', 2) + "%");
  EXPECT_EQ(value("差价"), "2.40");
  EXPECT_DOUBLE_EQ(dialog->figures().volume, 1.0e6 * (11 + 12 + 13 + 14 + 15));
  BaseInfo base;
  ASSERT_TRUE(comm().GetBaseInfo(s, base));
  ASSERT_GT(base.circulatingA(), 0);
  // The capital counts 10,000 shares: the rate in percent.
  const double rate = 65.0e6 / (double(base.circulatingA()) * 10000) * 100;
  EXPECT_GT(rate, 0.01);
  EXPECT_EQ(value("换手率"), QString::number(rate, 'f', 2) + "%");
  EXPECT_FALSE(drawn("成交金额"));
  EXPECT_EQ(value("成交量"), "6500.00万");
}

TEST_F(SectionCountTest, TheRangeEdges) {
  const tagCodeWithMultiNames s = stock(1, "600000");
  // From bar 0 the change is measured from its own close.
  paint(s, 0, 4);
  EXPECT_EQ(value("涨幅"), QString::number((10.4 - 10.0) / 10.0 * 100, 'f', 2) + "%");
  // A last index past the end is clipped.
  paint(s, 95, 400);
  EXPECT_EQ(dialog->lastBar(), 99);
  EXPECT_TRUE(drawn("时间(共5组数据)"));
  // A first index at or past the end: zeros for one bar, no bars kept.
  for (int first : {100, 250}) {
    paint(s, first, first + 3);
    EXPECT_EQ(dialog->firstBar(), 0);
    EXPECT_EQ(dialog->lastBar(), 0);
    EXPECT_TRUE(dialog->packedBars().isEmpty());
    EXPECT_TRUE(drawn("时间(共1组数据)"));
    EXPECT_TRUE(drawn("-- ---"));
    EXPECT_EQ(value("开盘"), "0.00");
    EXPECT_EQ(value("涨幅"), "0.00%");
  }
  // A negative first index reads nothing either.
  paint(s, -3, 2);
  EXPECT_EQ(dialog->lastBar(), 0);
}

// A reference close of 0 has no percentage: "--", never "inf".
TEST_F(SectionCountTest, AReferenceCloseOfZeroShowsNoPercentage) {
  QVector<AnalyData> bars = dayBars();
  bars[9].close = 0;
  paint(stock(1, "600000"), 10, 14, bars);
  EXPECT_EQ(value("涨幅"), "--");
  for (const QString& t : texts(device))
    EXPECT_FALSE(t.contains("inf") || t.contains("nan")) << qPrintable(t);
  bars[0].close = 0;
  paint(stock(1, "600000"), 0, 3, bars);
  EXPECT_EQ(value("涨幅"), "--");
}

TEST_F(SectionCountTest, StockKindsChooseTheQuantityAndTurnoverRows) {
  // An index: the summed quantity as "成交金额" and no turnover.
  paint(stock(1, "000001"), 10, 14);
  EXPECT_TRUE(drawn("成交金额"));
  EXPECT_FALSE(drawn("成交量"));
  EXPECT_FALSE(drawn("换手率"));
  // A futures-type market: no turnover row.
  tagCodeWithMultiNames future{};
  future.setcode = 47;
  std::strcpy(future.code, "IF2406");
  paint(future, 10, 14);
  EXPECT_TRUE(drawn("成交量"));
  EXPECT_FALSE(drawn("换手率"));
  // A stock without base data: an infinite rate shown as "--".
  tagCodeWithMultiNames unknown{};
  unknown.setcode = 0;
  std::strcpy(unknown.code, "300999");
  paint(unknown, 10, 14);
  EXPECT_EQ(value("换手率"), "--");
}

TEST_F(SectionCountTest, RowsAreSevenPixelsApartBeyondEachLabel) {
  paint(stock(1, "600000"), 10, 14);
  const QStringList labels{"开盘", "最高", "最低", "收盘", "成交量", "涨幅", "换手率", "差价"};
  const double label = context->skin()->textSize(&device, "StockText", "开盘").height();
  for (int i = 1; i < labels.size(); ++i) {
    const auto* a = find(device, labels[i - 1]);
    const auto* b = find(device, labels[i]);
    ASSERT_TRUE(a && b) << qPrintable(labels[i]);
    EXPECT_NEAR(b->position.y() - a->position.y(), label + 250 / 50 + 2, 0.01) << qPrintable(labels[i]);
  }
  // The skin's fonts decide the height: the last row is inside the window.
  EXPECT_LE(orvex::testing::inkBox(*find(device, "差价")).bottom(), dialog->height());
  EXPECT_LE(orvex::testing::inkBox(*find(device, "2.40")).bottom(), dialog->height());
  // Labels left in the box from x 5, values right-aligned in it.
  const QRectF name = orvex::testing::inkBox(*find(device, "开盘"));
  const QRectF price = orvex::testing::inkBox(*find(device, "11.00"));
  EXPECT_NEAR(name.left(), 5, 2);
  EXPECT_GT(price.left(), CSectionCount::kWidth / 2);
}

TEST_F(SectionCountTest, MinuteBarsShowMonthDayAndClockTime) {
  QVector<AnalyData> bars = dayBars(20);
  for (int i = 0; i < bars.size(); ++i)  // 2024-03-05, from 09:31 on
    bars[i].time = uint32_t((2024 - 2004) << 27 | (305 << 16) | (571 + i));
  dialog = std::make_unique<CSectionCount>(*context, nullptr);
  dialog->setMinuteTimes(true);
  dialog->setBars(bars);
  QString text;
  dialog->GetStrTimeFromAnalyNo(4, text);
  EXPECT_EQ(text, "03月05日 09:35");
  dialog->GetStrTimeFromAnalyNo(20, text);
  EXPECT_EQ(text, "--");
  dialog->setMinuteTimes(false);
  dialog->setBars(dayBars());
  dialog->GetStrTimeFromAnalyNo(0, text);
  EXPECT_EQ(text, "2024年01月02日");
}

// Only style 1 paints; SetStyle keeps 0 to 2 and makes anything else 0.
TEST_F(SectionCountTest, OnlyStyleOneDraws) {
  CSectionCount window(*context, nullptr);
  window.setStock(stock(1, "600000"));
  window.setBars(dayBars());
  window.setFirstBar(10);
  window.setLastBar(14);
  const auto colours = [&window] {
    const QImage image = window.grab().toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        seen.insert(image.pixel(x, y));
    return seen.size();
  };
  for (int style : {0, 2, 7, -1}) {
    window.SetStyle(style);
    EXPECT_EQ(window.style(), style == 2 ? 2 : 0);
    EXPECT_EQ(colours(), 1) << style;
  }
  window.SetStyle(1);
  EXPECT_GT(colours(), 3);
  EXPECT_EQ(window.width(), 180);
  EXPECT_GE(window.height(), 250);
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

// As the K-line chart opens it: by class name with its properties.
TEST_F(SectionCountTest, TheChartsOpenerSetsEveryInput) {
  const QVector<AnalyData> bars = dayBars();
  const tagCodeWithMultiNames s = stock(1, "600000");
  const QVariantMap inputs{
      {"style", 1}, {"firstBar", 10}, {"lastBar", 14}, {"stock", QVariant::fromValue(s)}, {"minuteTimes", false},
      {"bars", QByteArray(reinterpret_cast<const char*>(bars.constData()), int(sizeof(AnalyData)) * bars.size())}};
  CDialogOpener opener("Orvex::CSectionCount");
  QDialog* made = opener.create(inputs, host.get());
  auto* window = qobject_cast<CSectionCount*>(made);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->style(), 1);
  EXPECT_EQ(window->firstBar(), 10);
  EXPECT_EQ(window->lastBar(), 14);
  EXPECT_EQ(window->stock().nkey, s.nkey);
  EXPECT_EQ(window->packedBars().size(), int(sizeof(AnalyData)) * 100);
  // A partial trailing record is dropped.
  window->setPackedBars(window->packedBars().left(int(sizeof(AnalyData)) * 3 + 7));
  EXPECT_EQ(window->packedBars().size(), int(sizeof(AnalyData)) * 3);
  window->setPackedBars(window->packedBars());
  window->setBars(bars);
  window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  EXPECT_TRUE(screenshots(window, "analysis_section_count"));
}

}  // namespace
