// Size policies and margins from text, frame hit tests, screen choice and
// the small widget helpers.
#include "app/views/widget_helpers.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <QTextEdit>

#include "app/shell/pop_msg_dlg.h"
#include "app/shell/shell_settings.h"
#include "testing/wait.h"

// The text has to start with a full policy name: "Expanding2" matches, while "Expand" is too short
// and falls back to Fixed, as do unknown text, empty text and a leading space. "MinimumExpanding"
// also starts with "Minimum", so the longer name has to win.
TEST(ParsePolicy, NamesArePrefixesIgnoringCase) {
  const struct {
    const char* text;
    QSizePolicy::Policy policy;
  } cases[] = {
      {"expanding", QSizePolicy::Expanding}, {"EXPANDING", QSizePolicy::Expanding},
      {"Expanding2", QSizePolicy::Expanding}, {"Expand", QSizePolicy::Fixed},
      {"Stretch", QSizePolicy::Fixed},       {"", QSizePolicy::Fixed},
      {"fixed", QSizePolicy::Fixed},         {"ignored", QSizePolicy::Ignored},
      {"MinimumExpanding", QSizePolicy::MinimumExpanding},
      {"Minimum", QSizePolicy::Minimum},     {"maximum", QSizePolicy::Maximum},
      {"Preferred", QSizePolicy::Preferred}, {" Preferred", QSizePolicy::Fixed},
  };
  for (const auto& c : cases) EXPECT_EQ(ParsePolicy(c.text), c.policy) << c.text;
}

// Margins run left, top, right, bottom. Two numbers set left and right, then top and bottom: "4,8"
// gives 4, 8, 4, 8. Empty parts are dropped before counting, so "1,,2" counts as two; a part that
// is no number still counts and reads as 0. Any other count, such as three or five, gives zero
// margins.
TEST(ParseMargin, OneTwoOrFourNumbers) {
  const struct {
    const char* text;
    QMargins margins;
  } cases[] = {
      {"4", {4, 4, 4, 4}},       {"4,8", {4, 8, 4, 8}}, {"1,2,3,4", {1, 2, 3, 4}},
      {"1,,2", {1, 2, 1, 2}},    {"1,2,3", {0, 0, 0, 0}}, {"", {0, 0, 0, 0}},
      {"x,3", {0, 3, 0, 3}},     {"1,2,3,4,5", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseMargin(c.text), c.margins) << c.text;
}

// The border band is uneven: it reaches 5 pixels outside the frame but only 4 inside. On the left,
// x 95 is still in the band and 94 is out, while 105 is already inside. On the right edge at 499,
// x 495 is in the band and 494 is inside; at the bottom, y 404 belongs to it and 405 does not.
TEST(WidgetRegion, PointsAroundA400By300Widget) {
  QWidget widget;
  widget.setGeometry(100, 100, 400, 300);  // frame (100,100)-(499,399)
  // The expected points assume that this unshown window has no decoration around its geometry, so
  // the test stops here if it does.
  ASSERT_EQ(widget.frameGeometry(), QRect(100, 100, 400, 300));
  const int m = 5;
  const struct {
    QPoint point;
    WidgetRegion region;
  } cases[] = {
      {{300, 102}, RegionTop},         {{497, 101}, RegionTopRight},
      {{498, 250}, RegionRight},       {{503, 404}, RegionBottomRight},
      {{300, 396}, RegionBottom},      {{96, 398}, RegionBottomLeft},
      {{97, 250}, RegionLeft},         {{102, 102}, RegionTopLeft},
      {{300, 250}, RegionInside},      {{94, 250}, RegionNone},
      {{300, 405}, RegionNone},        {{95, 95}, RegionTopLeft},
      {{105, 250}, RegionInside},      {{494, 250}, RegionInside},
      {{495, 250}, RegionRight},
  };
  for (const auto& c : cases)
    EXPECT_EQ(widgetRegion(&widget, c.point, m), c.region) << c.point.x() << "," << c.point.y();
  EXPECT_EQ(widgetRegion(nullptr, QPoint(1, 1), m), RegionNone);
}

TEST(WidgetRegion, PointsAroundASmallFrame) {
  // Built from two corner points, both of which belong to the rectangle: 200 wide and 100 high.
  const QRect frame(QPoint(100, 100), QPoint(299, 199));
  EXPECT_EQ(frameRegion(frame, QPoint(97, 150), 5), RegionLeft);
  EXPECT_EQ(frameRegion(frame, QPoint(102, 102), 5), RegionTopLeft);
  EXPECT_EQ(frameRegion(frame, QPoint(200, 150), 5), RegionInside);
  EXPECT_EQ(frameRegion(frame, QPoint(94, 150), 5), RegionNone);
  EXPECT_EQ(frameRegion(frame, QPoint(105, 150), 5), RegionInside) << "the near tests are strict";
}

// The result names the side of the frame the rectangle docks to, and other names the rectangle's
// own side that meets it. From outside these are opposite, from inside they are the same. QRect's
// right edge is x + width - 1, so x 40 with width 51 ends at 90, exactly 10 from the frame, and
// docks; width 50 ends at 89 and does not.
TEST(WidgetRegion, RectanglesDockAgainstTheFrame) {
  QWidget widget;
  widget.setGeometry(100, 100, 400, 300);  // (100,100)-(499,399)
  const int m = 10;
  const struct {
    QRect rect;
    WidgetRegion result, other;
  } cases[] = {
      // Inside the frame.
      {QRect(200, 200, 50, 50), RegionInside, RegionNone},
      {QRect(105, 105, 50, 50), RegionTopLeft, RegionTopLeft},
      {QRect(300, 340, 50, 50), RegionBottom, RegionBottom},
      {QRect(445, 200, 50, 50), RegionRight, RegionRight},
      // Covering it, or apart from it.
      {QRect(50, 50, 500, 400), RegionNone, RegionNone},
      // The left strip runs from x 90 to 98; x 99 is a gap.
      {QRect(40, 200, 51, 40), RegionLeft, RegionRight},     // right edge at 90
      {QRect(40, 200, 50, 40), RegionNone, RegionNone},      // right edge at 89
      {QRect(40, 200, 59, 40), RegionLeft, RegionRight},     // right edge at 98
      {QRect(500, 200, 40, 40), RegionRight, RegionLeft},
      {QRect(200, 40, 40, 55), RegionTop, RegionBottom},
      {QRect(200, 400, 40, 40), RegionBottom, RegionTop},
      {QRect(600, 600, 40, 40), RegionNone, RegionNone},
      // Overlapping an edge or a corner.
      {QRect(495, 200, 100, 50), RegionRight, RegionLeft},          // X1 Y5
      {QRect(495, 50, 100, 55), RegionTopRight, RegionBottomLeft},  // X1 Y1
      {QRect(495, 395, 100, 100), RegionBottomRight, RegionTopLeft},  // X1 Y4
      {QRect(20, 200, 85, 50), RegionLeft, RegionRight},            // X4 Y5
      {QRect(20, 95, 85, 100), RegionTopLeft, RegionTopRight},      // X4 Y2
      {QRect(200, 50, 50, 55), RegionTop, RegionBottom},            // X5 Y1
      {QRect(200, 395, 50, 50), RegionBottom, RegionTop},           // X5 Y4
      {QRect(150, 50, 100, 100), RegionNone, RegionNone},           // X5 Y5
  };
  for (const auto& c : cases) {
    // Starts at a value that no case expects for other, so a call that leaves it unset fails the
    // check below.
    WidgetRegion other = RegionInside;
    EXPECT_EQ(widgetRegion(&widget, c.rect, m, other), c.result)
        << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x" << c.rect.height();
    EXPECT_EQ(other, c.other) << c.rect.x() << "," << c.rect.y();
  }
}

// A widget without a parent is its own top level. A table view counts as editable although it is
// no text field, and null counts as not editable.
TEST(WidgetHelpers, TopLevelParentAndEditableWidgets) {
  QWidget top;
  auto* middle = new QWidget(&top);
  auto* leaf = new QWidget(middle);
  EXPECT_EQ(topLevelParent(leaf), &top);
  EXPECT_EQ(topLevelParent(&top), &top);

  QLineEdit line;
  QTextEdit text;
  QPlainTextEdit plain;
  QSpinBox spin;
  QKeySequenceEdit keys;
  QTableView table;
  QPushButton button;
  // The element type is spelled out because the pointers have different types, from which a plain
  // braced list could not deduce one.
  for (QWidget* w : std::initializer_list<QWidget*>{&line, &text, &plain, &spin, &keys, &table})
    EXPECT_TRUE(IsWidgetEditable(w)) << w->metaObject()->className();
  EXPECT_FALSE(IsWidgetEditable(&button));
  EXPECT_FALSE(IsWidgetEditable(nullptr));
}

TEST(PortionScreen, TheFirstFreeScreenElseThePrimary) {
  using orvex::views::firstFreeScreen;
  using orvex::views::freeScreens;
  const QList<int> two{1, 2};
  // The arguments are the screens, those in use and the primary. With 1 in use the answer is 2;
  // with both in use, or no screens at all, it is the primary.
  EXPECT_EQ(firstFreeScreen(two, {1}, 1), 2);
  EXPECT_EQ(firstFreeScreen(two, {1, 2}, 1), 1);
  EXPECT_EQ(firstFreeScreen(QList<int>{}, {}, 0), 0);
  // Each screen handed out counts as used for the next pick: 2 is free, then nothing is, so the
  // primary 1 fills the remaining two places.
  EXPECT_EQ(freeScreens(3, two, {1}, 1), (QList<int>{2, 1, 1}));
  EXPECT_EQ(freeScreens(1, QList<int>{1, 2, 3}, {}, 1), (QList<int>{1}));
  EXPECT_TRUE(freeScreens(0, two, {}, 1).isEmpty());
  EXPECT_TRUE(freeScreens(-2, two, {}, 1).isEmpty());

  // The real screens: the offscreen platform has one.
  QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_NE(primary, nullptr);
  // With no frames, nothing is in use and the first screen is taken.
  EXPECT_EQ(PortionScreen({}), QGuiApplication::screens().first());
  QWidget frame;
  frame.show();
  // The frame occupies the only screen, so the choice falls back to the primary.
  EXPECT_EQ(PortionScreen({&frame}), primary);
  const QList<QScreen*> three = PortionScreens(3, {&frame});
  EXPECT_EQ(three, (QList<QScreen*>{primary, primary, primary}));
  EXPECT_TRUE(PortionScreens(0, {}).isEmpty());
}

TEST(PopMsgNotify, ShowsAToastThatDeletesItselfOnClose) {
  // shellSettings() gives access to shared settings, so the change below outlasts this test unless
  // the copy is written back at the end.
  const ShellSettings saved = shellSettings();
  shellSettings().toastSlideMs = 20;
  QWidget parent;
  PopMsgNotify(&parent, QStringLiteral("已连接"), "HqConnect");
  const auto toasts = parent.findChildren<CPopMsgDlg*>();
  ASSERT_EQ(toasts.size(), 1);
  // A QPointer turns null when its object is destroyed, which is how the end of the toast is
  // observed.
  QPointer<CPopMsgDlg> toast = toasts.first();
  EXPECT_TRUE(toast->isVisible());
  EXPECT_TRUE(toast->testAttribute(Qt::WA_DeleteOnClose));
  toast->close();
  // Closing a widget with WA_DeleteOnClose only posts its deletion. Plain event processing may
  // hold such events back until control returns to an outer loop, so they are sent explicitly on
  // each poll.
  EXPECT_TRUE(orvex::testing::waitUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return toast.isNull();
  }));
  shellSettings() = saved;
}
