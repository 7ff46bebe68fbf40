// Dragging a frameless dialog by its surface.
#include "common/dialogs/movable_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

namespace {

// Sends mouse events by screen position. The local position is worked out anew for each event,
// because the window moves during a drag and an earlier one would no longer fit.
class Movable : public CMovableUI<QDialog> {
 public:
  void send(QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::LeftButton) {
    // Moves carry the held button: without it and without mouse tracking
    // the application drops them.
    QMouseEvent e(type, mapFromGlobal(global), global,
                  type == QEvent::MouseMove ? Qt::NoButton : button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &e);
  }
};

}  // namespace

TEST(MovableUI, AnyButtonDragsUntilRelease) {
  Movable w;
  w.setWindowFlags(Qt::FramelessWindowHint);
  w.move(200, 200);
  w.show();
  w.send(QEvent::MouseMove, {260, 260});
  EXPECT_EQ(w.pos(), QPoint(200, 200)) << "no press, no drag";

  // Grabbed at (10, 20) inside the window, so the cursor at (250, 260) puts the corner at (240,
  // 240). After the release, moves change nothing.
  w.send(QEvent::MouseButtonPress, {210, 220}, Qt::RightButton);
  w.send(QEvent::MouseMove, {250, 260}, Qt::RightButton);
  EXPECT_EQ(w.pos(), QPoint(240, 240));
  w.send(QEvent::MouseButtonRelease, {250, 260}, Qt::RightButton);
  w.send(QEvent::MouseMove, {300, 300});
  EXPECT_EQ(w.pos(), QPoint(240, 240));
}

TEST(MovableUI, TargetsNearTheOriginAreSkipped) {
  Movable w;
  w.setWindowFlags(Qt::FramelessWindowHint);
  w.move(100, 100);
  w.show();
  const int distance = QApplication::startDragDistance();
  w.send(QEvent::MouseButtonPress, {110, 110});
  // The grab point is (10, 10), so this move aims at (distance / 2, 0): for a distance of 10, at
  // (5, 0). A target that close to the screen origin is skipped, but the drag stays alive for the
  // next move.
  w.send(QEvent::MouseMove, {10 + distance / 2, 10});
  EXPECT_EQ(w.pos(), QPoint(100, 100));
  w.send(QEvent::MouseMove, {60, 70});
  EXPECT_EQ(w.pos(), QPoint(50, 60)) << "the drag went on";
}

TEST(MovableUI, PressOnTheTopLeftPixelStartsNothing) {
  Movable w;
  w.setWindowFlags(Qt::FramelessWindowHint);
  w.move(100, 100);
  w.show();
  // This press has the local position (0, 0), which counts as no grab. A drag from here would have
  // put the window at (150, 150).
  w.send(QEvent::MouseButtonPress, {100, 100});
  w.send(QEvent::MouseMove, {150, 150});
  EXPECT_EQ(w.pos(), QPoint(100, 100));
}
