// The button group: click signal, indicator colour and position, rebuild.
#include "common/controls/button_group.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QPointer>
#include <QSignalSpy>

#include "testing/recording_painter.h"
#include "testing/wait.h"

using orvex::testing::RecordingDevice;

TEST(ButtonGroup, ClickEmitsTheIdAndSlidesTheIndicator) {
  CButtonGroup group;
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(QString("B%1").arg(i));
    b->setCheckable(true);
    b->resize(100, 30);
    group.addButton(b, i);
  }
  // Three buttons of 100 fill the 300 width, so the button with id 2 starts at x 200. The
  // indicator takes the 3 rows below the 30-pixel buttons.
  group.resize(300, 33);
  QSignalSpy spy(&group, &CButtonGroup::signal_changeNavWidgetIndex);
  group.findChildren<QPushButton*>()[2]->click();
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
  EXPECT_EQ(group.currentIndex(), 2);
  // The indicator slides, so the test waits for its final x before comparing the whole rectangle.
  ASSERT_TRUE(orvex::testing::waitUntil([&] { return group.indicatorRect().x() == 200; }));
  EXPECT_EQ(group.indicatorRect(), QRect(200, 30, 100, 3));

  RecordingDevice device(QSize(300, 33));
  // Without DrawChildren the buttons stay out of the recording, leaving only what the group paints
  // itself.
  group.render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  bool drawn = false;
  for (const auto& r : device.records())
    if (r.brush.color() == QColor(60, 120, 216) && r.rect.toRect() == QRect(200, 30, 100, 3))
      drawn = true;
  EXPECT_TRUE(drawn);
}

TEST(ButtonGroup, SetInitAndRebuild) {
  CButtonGroup group;
  group.setInit();  // no buttons: nothing
  auto* b = new QPushButton("A");
  b->setCheckable(true);
  group.addButton(b, 0);
  QSignalSpy spy(&group, &CButtonGroup::signal_changeNavWidgetIndex);
  group.setInit();
  EXPECT_TRUE(b->isChecked());
  // setInit checks the first button silently; only a click is expected to emit the signal.
  EXPECT_EQ(spy.count(), 0);
  // The guard turns null when the button is deleted, so the test can ask about it without touching
  // freed memory.
  QPointer<QPushButton> guard(b);
  group.setButtonPosition(0);
  EXPECT_TRUE(guard.isNull()) << "rebuilding destroys the buttons";
  EXPECT_EQ(group.layout()->contentsMargins(), QMargins(3, 0, 0, 0));
}
