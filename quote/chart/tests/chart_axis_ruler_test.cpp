// The chart axis the objects see and the Y ruler of the chart panel base,
// drawn on the recording paint device.
#include <gtest/gtest.h>

#include <QLabel>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <cstring>

#include "quote/chart/tests/chart_panel_fixture.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/input_name.h"
#include "skin/skin_implement.h"
#include "testing/dialog_responder.h"
#include "testing/recording_painter.h"

using namespace Orvex;
using charttest::RangeObject;
using orvex::testing::RecordingDevice;

namespace {

// Checks the axis object through which chart objects query and call back into their chart, and the
// value rulers painted beside the regions. Axis answers are compared with the chart's own fields,
// and message boxes are answered by a scripted responder. For the rulers, regions get objects with
// known ranges, the chart is painted on a recording device, and the recorded lines and texts are
// compared with the labels and grid lines kept in each region. A test has to start its chart
// first, and has to recompute a region's ratio after changing a range.
class ChartAxisTest : public charttest::ChartPanelFixture {};

TEST_F(ChartAxisTest, AnswersTheCurrentRegionsGeometryAndTheChartsBars) {
  startChart();
  // Of the 30 bars the last 10 are shown, so bar 20 stands at xPositions[0] and bar 29 at
  // xPositions[9].
  chart->setBars(rising(30, 10, 0.1));
  chart->showBars(10, 8);
  CChartAxis& axis = chart->axis;
  axis.setCurrentRegion(1);
  const ChartRegion& r = chart->regions[1];
  EXPECT_EQ(axis.x(), r.plotRect.x());
  EXPECT_EQ(axis.y(), r.plotRect.y());
  EXPECT_EQ(axis.width(), r.plotRect.width());
  EXPECT_EQ(axis.height(), r.plotRect.height());
  EXPECT_EQ(axis.captionHeight(), chart->titleHeight);
  EXPECT_EQ(axis.itemWidth(), 6);
  EXPECT_EQ(axis.itemDistance(), 2);

  EXPECT_EQ(axis.getXpos(20), chart->xPositions[0]);
  EXPECT_EQ(axis.getXpos(29), chart->xPositions[9]);
  // The pitch is item width 6 plus distance 2, so two bars before the first shown one lie 2 * 8 =
  // 16 pixels to its left.
  EXPECT_EQ(axis.getXpos(18), chart->xPositions[0] - 16);  // outside: extrapolated by the pitch
  EXPECT_EQ(axis.getXpos(31), chart->xPositions[9] + 16);
  // The way back from pixel to bar: the fourth shown position belongs to bar 20 + 3 = 23.
  EXPECT_EQ(axis.getItemNo(chart->xPositions[3]), 23);

  // Gives region 1 a value range; the ratio has to be computed before values can be turned into
  // positions.
  chart->appendObject(1, new RangeObject(0, 100));
  chart->CalcOneRegionRatio(1);
  // With -1, -1 the axis answers for its current region, here 1; the next line names region 0
  // explicitly and must not be led by the current one.
  EXPECT_EQ(axis.getYpos(50, -1, -1), chart->GetYPosOfRegion(1, 50, 0));
  EXPECT_EQ(axis.getYpos(50, 0, 0), chart->GetYPosOfRegion(0, 50, 0));

  AnalyData bar;
  // A marker value: the two failing calls, one index past the end and one before the start, must
  // leave the bar untouched.
  bar.close = -1;
  EXPECT_FALSE(axis.getItemValue(chart->itemCount, bar));
  EXPECT_FALSE(axis.getItemValue(-1, bar));
  EXPECT_EQ(bar.close, -1);
  ASSERT_TRUE(axis.getItemValue(29, bar));
  // Compares the whole bar byte by byte, so a field left out of the copy shows up.
  EXPECT_EQ(std::memcmp(&bar, &chart->bars[29], sizeof bar), 0);

  // Only the two charts have a price range and a kind.
  double low = -7, high = -7;
  EXPECT_EQ(axis.datatype(), 0);
  EXPECT_FALSE(axis.getMaxMinPrice(low, high));
  EXPECT_EQ(low, -7);
  // In this style the price range is that of region 0, which therefore needs an object and a
  // computed ratio.
  chart->setPanelStyle(8, 2);
  EXPECT_EQ(axis.datatype(), 4);
  chart->appendObject(0, new RangeObject(10, 12));
  chart->CalcOneRegionRatio(0);
  ASSERT_TRUE(axis.getMaxMinPrice(low, high));
  EXPECT_EQ(low, chart->regions[0].minValue);
  EXPECT_EQ(high, chart->regions[0].maxValue);
  // Here the range comes from the base price instead of the region: 10 - 0.5 = 9.5 and 10 + 0.5 =
  // 10.5. These values are exact in binary, so EXPECT_EQ is fit for them.
  chart->setPanelStyle(7, 2);
  chart->basePrice = 10;
  chart->priceHalfRange = 0.5;
  ASSERT_TRUE(axis.getMaxMinPrice(low, high));
  EXPECT_EQ(low, 9.5);
  EXPECT_EQ(high, 10.5);
  EXPECT_EQ(axis.datatype(), 1);
  // The same style reports another data type once several days are viewed.
  chart->multiDayView = true;
  EXPECT_EQ(axis.datatype(), 3);

  chart->setScreenGroup("{screen-7}");
  EXPECT_STREQ(axis.getScreenId(), "{screen-7}");
}

TEST_F(ChartAxisTest, CursorTokensRestoreTheCursorTheyReplaced) {
  startChart();
  CChartAxis& axis = chart->axis;
  QWidget* widget = chart->host();
  widget->setCursor(Qt::PointingHandCursor);
  // The token is the number of changes already pending, 0 and then 1. Restoring token 0 therefore
  // undoes both changes and brings back the pointing hand.
  EXPECT_EQ(axis.changeCursorType(Qt::CrossCursor), 0);
  EXPECT_EQ(axis.changeCursorType(Qt::SizeAllCursor), 1);
  EXPECT_EQ(widget->cursor().shape(), Qt::SizeAllCursor);
  axis.restoreCursorType(0);
  EXPECT_EQ(widget->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_TRUE(axis.cursorStack.isEmpty());
  axis.changeCursorType(Qt::CrossCursor);
  // Token -1 drops every pending change and sets the plain arrow, not the pointing hand that was
  // there before.
  axis.restoreCursorType(-1);
  EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(axis.cursorStack.isEmpty());
}

TEST_F(ChartAxisTest, MenusBoxesAndThePromptAnswerAsTheUserDid) {
  startChart();
  CChartAxis& axis = chart->axis;
  const char* none[] = {"", "复制", nullptr};
  EXPECT_EQ(axis.makeChoices(none, nullptr), -1);  // offers nothing, shows nothing

  orvex::testing::DialogResponder responder;
  // The answer is queued before the call, because the box blocks until it is closed.
  responder.answer(QMessageBox::Yes);
  EXPECT_TRUE(axis.makeConfirm("删除这条线?"));
  responder.answer(QMessageBox::No);
  EXPECT_FALSE(axis.makeConfirm("删除这条线?"));
  responder.answer(QMessageBox::Ok);
  axis.makeAlert("已保存");
  // Two confirmations and one alert have been seen, so index 2 is the alert.
  ASSERT_EQ(responder.seen().size(), 3);
  EXPECT_EQ(responder.seen()[2].text, QStringLiteral("已保存"));

  // Markup in an object's text (a gateway message) is shown as typed.
  for (bool confirm : {false, true}) {
    QString shown;
    // Starts with a format other than the expected one, so the check below also fails if the
    // callback never runs.
    Qt::TextFormat format = Qt::AutoText;
    responder.act([&](QDialog* dialog) {
      auto* label = dialog->findChild<QLabel*>("msg");
      ASSERT_NE(label, nullptr);
      shown = label->text();
      format = label->textFormat();
      dialog->done(QMessageBox::Yes);
    });
    if (confirm)
      EXPECT_TRUE(axis.makeConfirm("撤单?\n<b>x</b> &amp;"));
    else
      axis.makeAlert("<b>x</b> &amp;");
    EXPECT_EQ(format, Qt::PlainText) << confirm;
    EXPECT_EQ(shown, confirm ? QStringLiteral("撤单?\n<b>x</b> &amp;") : QStringLiteral("<b>x</b> &amp;"));
  }

  // A long answer is cut on a character boundary and always ends in NUL.
  auto answer = [&responder](const QString& text, bool ok) {
    responder.act([text, ok](QDialog* dialog) {
      // The cast also checks that the prompt is a CInputName and not some other dialog.
      auto* input = qobject_cast<CInputName*>(dialog);
      ASSERT_NE(input, nullptr);
      input->lineEdit->setText(text);
      ok ? dialog->accept() : dialog->reject();
    });
  };
  char buffer[16];
  // Filled with a visible byte, so anything the prompt fails to overwrite can be noticed.
  std::memset(buffer, 'x', sizeof buffer);
  std::strcpy(buffer, "旧名");
  answer(QStringLiteral("新的很长的名字超出缓冲"), true);
  ASSERT_TRUE(axis.makePrompt("命名", "名称:", buffer, sizeof buffer));
  EXPECT_EQ(buffer[15], '\0');
  // These characters take 3 bytes each in UTF-8: five make 15, and with the NUL the 16 bytes are
  // full.
  EXPECT_EQ(QString::fromUtf8(buffer), QStringLiteral("新的很长的"));  // 15 bytes
  answer(QStringLiteral("短"), true);
  ASSERT_TRUE(axis.makePrompt("命名", "名称:", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "短");
  // The new name uses 3 bytes and its NUL; the other 12 must be zero, with nothing left of the
  // longer name before it.
  EXPECT_EQ(std::memcmp(buffer + 4, "\0\0\0\0\0\0\0\0\0\0\0\0", 12), 0);
  answer(QStringLiteral("不要"), false);
  EXPECT_FALSE(axis.makePrompt("命名", "名称:", buffer, sizeof buffer));
  // A rejected prompt leaves the previous text in the buffer.
  EXPECT_STREQ(buffer, "短");
}

TEST_F(ChartAxisTest, ObjectReportsReachTheChart) {
  startChart();
  chart->setBars(rising(30, 10, 0.1));
  chart->showBars(10);
  bool deleted = false;
  // The object reports its destruction through the flag, which outlives it; after objectDeleted
  // the pointer itself must not be used.
  auto* mark = new RangeObject(1, 2, &deleted);
  chart->appendObject(2, mark);
  chart->axis.setCurrentRegion(2);
  chart->axis.objectChanged(mark);  // a mark recomputes itself: nothing here
  EXPECT_EQ(mark->calcCalls, 0);
  chart->axis.objectDeleted(mark);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(chart->regions[2].objectCount, 0);
}

// Common setup for the ruler tests. The helpers read either what was painted, from the device, or
// what the chart noted in its regions, so a test can compare the two.
class ChartRuler : public charttest::ChartPanelFixture {
 protected:
  // Three regions: prices 10 .. 13 on top, 0 .. 3,000,000 below, then 0 .. 100.
  void startRuler() {
    startChart(3);
    chart->layout(3, 0.4);  // sub-regions of 174 pixels
    chart->setBars(rising(60, 10, 0.05));
    chart->showBars(40);
    // Kept so that tests can change the price range; the chart holds the object, and
    // CalcOneRegionRatio must run again after a change.
    chart->appendObject(0, price = new RangeObject(10, 13));
    chart->appendObject(1, new RangeObject(0, 3000000));
    chart->appendObject(2, new RangeObject(0, 100));
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(chart->CalcOneRegionRatio(i));
  }
  void paint() {
    // Cleared each time, so the counts belong to the latest painting alone.
    device.clear();
    QPainter painter(&device);
    chart->paintEvent(painter);
  }
  QStringList texts() const {
    QStringList out;
    for (const auto& r : device.recordsOf(RecordingDevice::Kind::Text))
      out << r.text;
    return out;
  }
  // Counts the lines of all regions together; a test interested in one region has to subtract the
  // others.
  int lines() const { return device.recordsOf(RecordingDevice::Kind::Line).size(); }
  QStringList recorded(int region) const {
    QStringList out;
    for (int i = 0; i < chart->regions[region].labelCount; ++i)
      out << chart->regions[region].labelText[i];
    return out;
  }
  // A point in the middle of the plot's width, `fraction` of its height below the top: 0 is the
  // upper edge, 0.5 the centre.
  QPointF below(int region, double fraction) const {
    const QRectF p = chart->regions[region].plotRect;
    return QPointF(p.center().x(), p.y() + p.height() * fraction);
  }

  RecordingDevice device{QSize(800, 600)};
  RangeObject* price = nullptr;
};

TEST_F(ChartRuler, ASubRegionInTenThousandsShowsItsUnitAndTheBoxDividesByIt) {
  startRuler();
  // Set before painting, since the value box is drawn for the mouse position.
  chart->mousePoint = below(1, 0.5);
  paint();
  // Power 4 means that labels are divided by 10,000, so 3,000,000 reads "300.00".
  ASSERT_EQ(chart->regions[1].unitPower, 4);
  EXPECT_TRUE(recorded(1).contains("300.00")) << recorded(1).join(' ').toStdString();
  EXPECT_EQ(texts().count(QStringLiteral("×万")), 2);  // left and right
  for (const QString& fault : orvex::testing::textFaults(device.records()))
    EXPECT_FALSE(fault.contains(QStringLiteral("×万"))) << fault.toStdString();
  const double value = chart->GetValFromY(1, chart->mousePoint.y());
  // The chart and the shared info keep the undivided value; just the text in the box is scaled, so
  // 1,500,000 would read "150.00".
  EXPECT_EQ(chart->crossValue, value);
  EXPECT_EQ(context->cbInfo().price, value);
  EXPECT_TRUE(texts().contains(QString::number(value / 10000, 'f', 2)));
  // Labels lie on grid lines, ordered upwards, with a tick per side each.
  const ChartRegion& r = chart->regions[1];
  ASSERT_GT(r.gridLineCount, 2);
  EXPECT_EQ(r.labelCount, r.gridLineCount);
  // Pixels grow downwards, so labels going up the ruler have falling y values.
  for (int i = 1; i < r.gridLineCount; ++i)
    EXPECT_LT(r.gridLineY[i], r.gridLineY[i - 1]);
  // The ruler's region takes formula changes.
  EXPECT_EQ(chart->activeRegion, 2);
}

TEST_F(ChartRuler, AGridLabelInTheUnitRowIsLeftOutSoTheUnitShows) {
  // Volumes up to a few thousand times ten thousand: some ranges put a
  // grid line right where "×万" stands, whose label ("1000.00" and the
  // like) would be drawn over it.
  startRuler();
  // Counts the grid lines that really fall into the unit row. Without it the test could pass
  // although no range ever produced the collision.
  int crowded = 0;
  // 32 pairs of bounds. One of them, 3.0e6 to 3.0e6, has no height and must still get a ratio.
  for (const double high : {3.0e6, 1.0e7, 2.5e7, 4.0e7})
    for (const double low : {0.0, 2.0e5, 5.0e5, 8.0e5, 1.1e6, 1.5e6, 2.2e6, 3.0e6}) {
      SCOPED_TRACE(testing::Message() << low << " .. " << high);
      // The cast holds because startRuler put a RangeObject first into region 1.
      auto* volume = static_cast<RangeObject*>(chart->regions[1].objects[0]);
      volume->low = low;
      volume->high = high;
      ASSERT_TRUE(chart->CalcOneRegionRatio(1));
      paint();
      // A range that ends up with another power shows no "×万" to look for.
      if (chart->regions[1].unitPower != 4)
        continue;
      const auto units = device.recordsOf(RecordingDevice::Kind::Text);
      QRectF unit;
      for (const auto& t : units)
        if (t.text == QStringLiteral("×万"))
          unit = orvex::testing::inkBox(t);
      ASSERT_FALSE(unit.isEmpty()) << "the unit shows";
      const ChartRegion& r = chart->regions[1];
      // A line within 4 pixels of the unit's ink counts as crowding it, as its label would reach
      // into the text.
      for (int i = 0; i < r.gridLineCount; ++i)
        if (r.gridLineY[i] > unit.top() - 4 && r.gridLineY[i] < unit.bottom() + 4)
          ++crowded;
      for (const QString& fault : orvex::testing::textFaults(device.records()))
        EXPECT_FALSE(fault.contains(QStringLiteral("×万"))) << fault.toStdString();
    }
  EXPECT_GT(crowded, 0) << "no range put a grid line in the unit row";
}

TEST_F(ChartRuler, PercentageModeHidesUnitsAndStyleSixDrawsNoTicks) {
  startRuler();
  paint();
  // Shows that lines are drawn at all by default, otherwise the later check for 0 would prove
  // nothing.
  const int withTicks = lines();
  EXPECT_GT(withTicks, 0);
  chart->axisMode = 2;
  paint();
  EXPECT_FALSE(texts().contains(QStringLiteral("×万")));
  // Back to the first mode, so the missing ticks can be put down to the panel style alone.
  chart->axisMode = 0;
  chart->setPanelStyle(0, 6);
  paint();
  EXPECT_EQ(lines(), 0);
  // Grid lines are still noted in the region although no tick is drawn.
  EXPECT_GT(chart->regions[1].gridLineCount, 0);
}

TEST_F(ChartRuler, EqualRatioLabelsSkipCrowdedStepsButKeepEveryTick) {
  startRuler();
  price->low = 1;
  price->high = 100;
  chart->axisMode = 3;
  chart->CalcOneRegionRatio(0);
  paint();
  const ChartRegion& r = chart->regions[0];
  // The steps start from the close of the bar before the last one and grow by a tenth: from 12.00
  // the next label would be 13.20.
  const double ref = chart->bars[chart->lastItem - 1].close;
  ASSERT_GT(r.labelCount, 3);
  EXPECT_EQ(QString(r.labelText[0]), QString::asprintf("%.2f", ref));
  EXPECT_EQ(QString(r.labelText[1]), QString::asprintf("%.2f", ref * 1.1));
  // Every step is recorded and ticked; crowded ones carry no label.
  const int ticks = lines() - 2 * (chart->regions[1].gridLineCount + chart->regions[2].gridLineCount);
  EXPECT_EQ(ticks, 2 * r.gridLineCount);
  int regionZeroTexts = 0;
  for (const auto& t : device.recordsOf(RecordingDevice::Kind::Text))
    if (t.position.y() < r.rect.bottom())
      ++regionZeroTexts;
  // Fewer than two texts per step means some were skipped; at least 4 means that two steps or more
  // kept theirs on both sides.
  EXPECT_LT(regionZeroTexts, 2 * r.gridLineCount);
  EXPECT_GE(regionZeroTexts, 4);
}

TEST_F(ChartRuler, RecordsAtMostFiftyLabelsAndStillDrawsTheRest) {
  startRuler();
  price->low = 0.1;  // 45 steps up to 1000, 8 down to 5
  price->high = 1000;
  chart->axisMode = 3;
  chart->CalcOneRegionRatio(0);
  chart->regions[0].rect.setHeight(4000);  // room for every step
  chart->regions[0].plotRect.setHeight(4000 - chart->titleHeight);
  // Computed again because the scale depends on the height, which has just been changed.
  chart->CalcOneRegionRatio(0);
  paint();
  EXPECT_EQ(chart->regions[0].labelCount, ChartRegion::kMaxRecorded);
  EXPECT_EQ(chart->regions[0].gridLineCount, ChartRegion::kMaxRecorded);
  const int otherTicks = 2 * (chart->regions[1].gridLineCount + chart->regions[2].gridLineCount);
  // More than 100 ticks at two per step means that steps beyond the 50 recorded ones were drawn
  // too.
  EXPECT_GT(lines() - otherTicks, 2 * ChartRegion::kMaxRecorded);
}

TEST_F(ChartRuler, AZoomedRegionAloneBesideThePricesGetsARuler) {
  startRuler();
  chart->zoomRegion = 2;
  // Marker values: a ruler drawn for region 1 would overwrite them, so they must survive the
  // painting.
  chart->regions[1].gridLineCount = 7;
  chart->regions[1].labelCount = 7;
  paint();
  EXPECT_EQ(chart->regions[1].gridLineCount, 7);
  EXPECT_EQ(chart->regions[1].labelCount, 7);
  EXPECT_GT(chart->regions[2].gridLineCount, 0);
  EXPECT_GT(chart->regions[0].gridLineCount, 0);
  EXPECT_EQ(chart->activeRegion, 2);
}

TEST_F(ChartRuler, AMouseOnATitleLineOrOutsideShowsNoValueBox) {
  startRuler();
  // Marker values again: without a value box neither the chart's cross value nor the shared price
  // may be written.
  chart->crossValue = 123;
  context->cbInfo().price = 123;
  // The first point is 5 pixels below the top of region 1, in its title line; the second lies
  // outside the chart.
  for (QPointF mouse : {QPointF(400, chart->regions[1].rect.y() + 5), QPointF(-50, -50)}) {
    chart->mousePoint = mouse;
    paint();
    EXPECT_EQ(chart->crossValue, 123);
    EXPECT_EQ(context->cbInfo().price, 123);
  }
  // A value the chart knows is shown as it is.
  chart->mousePoint = below(0, 0.5);
  device.clear();
  {
    // The painter lives in its own block so that painting has ended before the records are read.
    QPainter painter(&device);
    for (int i = 0; i < 3; ++i)
      chart->CalcOneAxis(i);
    // Called directly to hand in the known value. It is kept unrounded as 11.234, while the box
    // shows two decimals, "11.23".
    chart->DrawYRule(painter, chart->mousePoint, 11.234);
  }
  EXPECT_EQ(chart->crossValue, 11.234);
  EXPECT_TRUE(texts().contains("11.23"));
}

TEST_F(ChartRuler, NoRulerWithoutBarsOrWithoutRoomForTheTimeAxis) {
  startRuler();
  chart->itemCount = 0;
  paint();
  EXPECT_TRUE(device.records().isEmpty());
  // Restores the 60 bars, so the second check depends on the height alone: a chart as high as its
  // time axis leaves nothing for the regions.
  chart->itemCount = 60;
  chart->setHeight(chart->xAxisHeight);
  paint();
  EXPECT_TRUE(device.records().isEmpty());
}

// The chart over the loopback market's bars with its own price object and
// two indicators, painted for a look.
TEST_F(ChartRuler, TheLoopbackMarketsChartWithThreeRegionsAndTheValueBox) {
  startChart(3);
  const std::vector<AnalyData> daily = loaded(1, "600000", PERIOD_DAY);
  chart->setBars(QVector<AnalyData>(daily.begin(), daily.end()));
  // Shows at most 80 bars, or all of them when the market has fewer.
  chart->showBars(std::min<int>(int(daily.size()), 80));
  chart->appendObject(0, chart->AddObjectByIndex(OBJECT_TYPE(34), -1, nullptr));
  // The formulas are defined before indexOf looks them up. One is the plain volume, the other the
  // close minus the close one bar earlier.
  formula("VOLS", false, "V:VOL;");
  formula("DIFF", false, "D:C-REF(C,1);");
  chart->appendObject(1, chart->AddObjectByIndex(OBJECT_TYPE(0), indexOf("VOLS"), nullptr));
  chart->appendObject(2, chart->AddObjectByIndex(OBJECT_TYPE(0), indexOf("DIFF"), nullptr));
  chart->CacheStockAnalyData();
  chart->recalculate();
  // A range that is not finite would make every position of that region useless.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(std::isfinite(chart->regions[i].maxValue)) << i;
  EXPECT_LE(chart->regions[0].minValue, chart->bars[chart->lastItem].close);
  chart->mousePoint = QPointF(300, chart->regions[1].plotRect.center().y());

  QImage image(800, 600, QImage::Format_ARGB32);
  image.fill(context->skin()->GetColor("BACK"));
  {
    // The block ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setPen(context->skin()->GetColor("AXIS"));
    for (int i = 0; i < 3; ++i)
      painter.drawRect(chart->regions[i].rect);
    chart->paintEvent(painter);
  }
  EXPECT_GT(chart->regions[0].labelCount, 1);
  EXPECT_GT(chart->regions[1].labelCount, 1);
  EXPECT_NE(chart->crossValue, 0);
  // The folder is created first, since QImage::save does not create missing directories.
  QDir().mkpath(SCREENSHOT_DIR);
  EXPECT_TRUE(image.save(QStringLiteral(SCREENSHOT_DIR "/chart_rulers.png")));
}

}  // namespace
