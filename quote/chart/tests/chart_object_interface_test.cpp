// The chart-object interfaces as a binary contract: a shared object built
// apart from the library (the probe, like the chart-marks plug-in) answers
// every IChartObject slot called by index, and calls every IChartAxis slot
// of the recording axis by index; both sides land on the operation the
// header names, with the arguments and answers intact.
#include <gtest/gtest.h>

#include <QLibrary>
#include <QStringList>

#include <cstring>

#include "quote/chart/chart_object.h"
#include "testing/recording_chart_axis.h"
#include "testing/vtable_slot.h"

using namespace Orvex;
using orvex::testing::callSlot;
using orvex::testing::RecordingChartAxis;

namespace {

using Create = IChartObject* (*)(IChartAxis&, const char*);
using Log = const char* (*)();
using Clear = void (*)();
using EndAxis = void (*)(IChartAxis*, int);

class ChartObjectInterface : public ::testing::Test {
 protected:
  void SetUp() override {
    library.setFileName(CHART_PROBE_PATH);
    ASSERT_TRUE(library.load()) << qPrintable(library.errorString());
    create = reinterpret_cast<Create>(library.resolve("CreateChartObject"));
    log = reinterpret_cast<Log>(library.resolve("ProbeLog"));
    clear = reinterpret_cast<Clear>(library.resolve("ProbeClearLog"));
    endAxis = reinterpret_cast<EndAxis>(library.resolve("ProbeEndAxis"));
    ASSERT_TRUE(create && log && clear && endAxis);
    clear();
  }
  // The probe's log lines since the last look.
  QStringList taken() {
    QStringList lines = QString::fromUtf8(log()).split('\n', Qt::SkipEmptyParts);
    clear();
    return lines;
  }

  QLibrary library;
  Create create = nullptr;
  Log log = nullptr;
  Clear clear = nullptr;
  EndAxis endAxis = nullptr;
};

AnalyData bar(uint32_t time, double close) {
  AnalyData b;
  b.time = time;
  b.open = b.high = b.low = b.close = close;
  return b;
}

}  // namespace

TEST_F(ChartObjectInterface, EveryObjectSlotReachesItsOperationByIndex) {
  RecordingChartAxis axis;
  IChartObject* object = create(axis, "{\"type\":1}");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(taken(), QStringList({"CreateChartObject:{\"type\":1}", "constructed"}));

  EXPECT_EQ(callSlot<int>(object, 2), 3);
  EXPECT_TRUE(callSlot<bool>(object, 3));
  EXPECT_EQ(taken(), QStringList({"type", "deleteObject"}));

  tagCodeWithMultiNames stock = invalidStockRecord();
  stock.setcode = 1;
  std::strcpy(stock.code, "600000");
  std::strcpy(stock.name, "浦发银行");
  const AnalyData bars[2] = {bar(20261208, 10.25), bar(20261215, 10.5)};
  axis.calls.clear();
  EXPECT_TRUE((callSlot<bool, const tagCodeWithMultiNames&, const AnalyData*, int, Period, int, int>(
      object, 4, stock, bars, 2, PERIOD_WEEK, 3, 1)));
  EXPECT_EQ(taken().first(), "calcIt:1,600000,浦发银行,2,10.5,5,3,1");

  EXPECT_FALSE((callSlot<bool, int, int>(object, 5, 10, 20)));
  int maxBar = -9, minBar = -8;
  EXPECT_EQ((callSlot<double, int&>(object, 6, maxBar)), 12.5);
  EXPECT_EQ((callSlot<double, int&>(object, 7, minBar)), -2.25);
  EXPECT_EQ(maxBar, 7);
  EXPECT_EQ(minBar, 3);
  char painterStandIn[16] = {};
  IChartPainter& painter = *reinterpret_cast<IChartPainter*>(painterStandIn);
  EXPECT_TRUE((callSlot<bool, IChartPainter&>(object, 8, painter)));
  EXPECT_EQ((callSlot<int, double, double>(object, 9, 1.5, 2.5)), 5);
  for (int s = 10; s <= 14; ++s)
    callSlot<void, double, double>(object, s, double(s), 0.25);
  char address[32];
  std::snprintf(address, sizeof address, "%p", static_cast<void*>(painterStandIn));
  EXPECT_EQ(taken(), QStringList({"calcRatio:10,20", "maximizeValue:-9", "minimizeValue:-8",
                                  QStringLiteral("paintIt:%1").arg(address), "hitTest:1.5,2.5",
                                  "handleMousePress:10,0.25", "handleMousePressR:11,0.25",
                                  "handleMouseRelease:12,0.25", "handleMouseReleaseR:13,0.25",
                                  "handleMouseMove:14,0.25"}));

  // Slot 1 destroys and frees; slot 0 destroys only.
  callSlot<void>(object, 1);
  EXPECT_EQ(taken(), QStringList({"destroyed"}));
  IChartObject* second = create(axis, nullptr);
  ASSERT_NE(second, nullptr);
  void* storage = dynamic_cast<void*>(second);  // the interface is not the object's first base
  EXPECT_NE(storage, static_cast<void*>(second));
  callSlot<void>(second, 0);
  EXPECT_EQ(taken(), QStringList({"CreateChartObject:(null)", "constructed", "destroyed"}));
  ::operator delete(storage);
}

TEST_F(ChartObjectInterface, EveryAxisSlotReachesTheAxisByIndexFromThePlugin) {
  RecordingChartAxis axis;
  axis.dataType = 4;
  axis.low = 9.5;
  axis.high = 12.25;
  axis.screenId = "screen-7";
  axis.messageGroup = "group-3";
  axis.area = QRectF(10, 40, 300, 150);
  axis.caption = 18;
  axis.distance = 3;
  axis.barWidth = 5;
  axis.choice = 1;
  axis.confirm = false;
  axis.promptAnswer = "new text";
  axis.bars = {bar(20261208, 10.25), bar(20261215, 10.5)};
  IChartObject* object = create(axis, "{}");
  ASSERT_NE(object, nullptr);
  taken();
  tagCodeWithMultiNames stock = invalidStockRecord();
  ASSERT_TRUE(object->calcIt(stock, nullptr, 0, PERIOD_DAY, 1, 0));

  EXPECT_EQ(axis.calls,
            QStringList({"datatype", "getMaxMinPrice", "getScreenId", "getMessageGroup", "x", "y", "width",
                         "height", "captionHeight", "itemDistance", "itemWidth", "objectChanged:3",
                         "objectDeleted:3", "changeCursorType:13", "restoreCursorType:0",
                         "showTip:tip 提示", "makeChoices:one|two;Alt+O|Alt+T",
                         "makeCheckableChoices:one|two||after;(null);1,3", "makeAlert:alert",
                         "makeConfirm:sure?", "makePrompt:title;label;old;8", "getXpos:4",
                         "getYpos:10.5,-1,2", "getItemNo:41", "getItemValue:1"}));
  // What each slot answered, as the plug-in saw it.
  EXPECT_EQ(taken(), QStringList({"calcIt:-1,,,0,-,4,1,0", "2=4", "3=1,9.5,12.25", "4=screen-7",
                                  "5=group-3", "6=10", "7=40", "8=300", "9=150", "10=18", "11=3",
                                  "12=5", "type", "type", "15=0", "18=1", "19=1", "21=0",
                                  "22=1,new tex", "23=46", "24=179.5", "25=3",
                                  "26=1,20261215,10.5"}));
  EXPECT_TRUE(axis.cursors.isEmpty());
  delete object;
  EXPECT_EQ(taken(), QStringList({"destroyed"}));
}

TEST_F(ChartObjectInterface, ThePluginEndsAnAxisThroughEitherDestructorSlot) {
  for (int which : {0, 1}) {
    SCOPED_TRACE(which);
    bool destroyed = false;
    auto* axis = new RecordingChartAxis;
    axis->destroyed = &destroyed;
    endAxis(axis, which);
    EXPECT_TRUE(destroyed);
  }
}
