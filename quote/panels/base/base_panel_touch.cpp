// The panel base's touch translation and the synthetic events it hands to
// the host.
#include <QApplication>
#include <QDebug>
#include <QLineF>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/base/base_panel.h"

namespace Orvex {

namespace {

// The steady clock does not jump when the system time is set, so the gap between two taps stays
// true.
qint64 steadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Milliseconds to nanoseconds, the unit of steadyNow: 400 becomes 400000000. The factor is widened
// first because an int would overflow from 2148 ms on.
qint64 intervalNanos() { return qint64(QApplication::doubleClickInterval()) * 1000000; }

// Both fingers travel the same way (degrees between their paths).
bool parallel(double angle) { return angle < 20 || angle > 340; }

}  // namespace

// The end of a touch falls to the default branch and leaves the timer running, since a tap's click
// is due only after the finger has usually lifted. A cancel stops the timer and forgets the tap;
// the stored click can then stay, as only the timeout runs it and armClick replaces it.
bool CBasePanel::touchEvent(QTouchEvent* event) {
  switch (event->type()) {
    case QEvent::TouchCancel:
      lastTapTime_ = 0;
      touchTimer_.stop();
      return true;
    case QEvent::TouchBegin:
      return touchBegin(event);
    case QEvent::TouchUpdate:
      touchUpdate(event);
      return true;
    default:
      // A pending click stays armed.
      return true;
  }
}

// Stopping the timer first keeps the click of an earlier tap from firing in the middle of this
// touch, which is also what turns two taps into a double click without a single click before it.
bool CBasePanel::touchBegin(QTouchEvent* event) {
  touchTimer_.stop();
  const QList<QTouchEvent::TouchPoint>& points = event->touchPoints();
  if (event->touchPointStates() != Qt::TouchPointPressed || points.isEmpty())
    return true;
  if (points.size() > 1) {
    armClick(*event, Qt::RightButton);
    // A two-finger tap must not serve as the first half of a double click.
    lastTapTime_ = 0;
    return true;
  }
  const QTouchEvent::TouchPoint& point = points.first();
  // Over a child widget the touch is declined, so that the child gets its ordinary handling.
  if (host_->childAt(point.pos().toPoint()))
    return false;
  const qint64 now = steadyNow();
  const QPointF distance = point.pos() - lastTapPos_;
  // With a first tap at (100, 100), one at (108, 105) is 8 + 5 = 13 away and pairs; one at (112,
  // 108) is exactly 20 away and does not.
  if (lastTapTime_ != 0 && now - lastTapTime_ < intervalNanos() &&
      std::abs(distance.x()) + std::abs(distance.y()) < 20) {
    qDebug() << "touch left button double clicked" << point.pos();
    touchDoubleClick(point.pos(), point.screenPos());
    // Cleared so that a third quick tap starts a new pair instead of making a second double click.
    lastTapTime_ = 0;
    return true;
  }
  armClick(*event, Qt::LeftButton);
  lastTapTime_ = now;
  lastTapPos_ = point.pos();
  return true;
}

// An update means the touch is no longer a plain tap, so both the pending click and the remembered
// tap are dropped before anything is decided.
void CBasePanel::touchUpdate(QTouchEvent* event) {
  touchTimer_.stop();
  lastTapTime_ = 0;
  const QList<QTouchEvent::TouchPoint>& points = event->touchPoints();
  if (points.isEmpty())
    return;
  // A second finger that lands after the first arrives as an update, not as a new begin, and arms
  // the right click here.
  if (event->touchPointStates().testFlag(Qt::TouchPointPressed)) {
    armClick(*event, Qt::RightButton);
    return;
  }
  // The states of all points are combined, so one finger moving while another rests is not equal
  // to Moved and is skipped.
  if (event->touchPointStates() != Qt::TouchPointMoved)
    return;
  if (points.size() == 1) {
    qDebug() << "touch move" << points.first().pos();
    touchMove(points.first().pos(), points.first().screenPos());
  } else if (points.size() == 2) {
    touchTwoFingers(*event);
  }
}

// The angle compares the paths since each finger went down, which keeps the choice between
// scrolling and pinching steadier than single steps would. Fingers that both went 30 pixels down
// give 0 and scroll; one up and one down give 180 and pinch. The amounts passed on are per step,
// measured from the last positions.
void CBasePanel::touchTwoFingers(const QTouchEvent& event) {
  const QTouchEvent::TouchPoint& first = event.touchPoints().first();
  const QTouchEvent::TouchPoint& second = event.touchPoints().last();
  const double angle =
      QLineF(second.startPos(), second.pos()).angleTo(QLineF(first.startPos(), first.pos()));
  if (parallel(angle)) {
    const QPointF moved = first.pos() - first.lastPos();
    qDebug() << "touch wheel" << angle << "delta =" << moved;
    touchWheel(first.pos(), first.screenPos(), moved.toPoint());
    return;
  }
  const double before = QLineF(first.lastPos(), second.lastPos()).length();
  // Fingers that lay on one point give no ratio: the step is skipped.
  if (before <= 0)
    return;
  // A distance growing from 100 to 120 gives 1.2; the next step is measured from 120, so a
  // receiver has to multiply the factors.
  const double scale = QLineF(first.pos(), second.pos()).length() / before;
  qDebug() << "touch zoom" << angle << "zoom =" << scale;
  touchZoom(first.pos(), first.screenPos(), scale, angle);
}

// The touch point is captured by value because the event is gone when the timer fires. With two
// fingers the click lands on the first point.
void CBasePanel::armClick(const QTouchEvent& event, Qt::MouseButton button) {
  const QTouchEvent::TouchPoint point = event.touchPoints().first();
  pendingClick_ = [this, point, button] { click(point.pos(), point.screenPos(), button); };
  touchTimer_.start(QApplication::doubleClickInterval());
}

// Press and release go through the virtual calls, so a subclass that overrides those also receives
// the delayed clicks.
void CBasePanel::click(QPointF pos, QPointF screenPos, Qt::MouseButton button) {
  const char* side = button == Qt::RightButton ? "right" : "left";
  qDebug().noquote() << QStringLiteral("touch %1 button pressed").arg(side) << pos;
  touchPressed(pos, screenPos, button);
  qDebug().noquote() << QStringLiteral("touch %1 button released").arg(side) << pos;
  touchReleased(pos, screenPos, button);
}

// sendEvent delivers before it returns, which is why the event can live on the stack here and in
// the calls below.
void CBasePanel::touchPressed(QPointF pos, QPointF screenPos, Qt::MouseButton button) {
  QMouseEvent e(QEvent::MouseButtonPress, pos, screenPos, button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(host_, &e);
}

void CBasePanel::touchReleased(QPointF pos, QPointF screenPos, Qt::MouseButton button) {
  QMouseEvent e(QEvent::MouseButtonRelease, pos, screenPos, button, button, Qt::NoModifier);
  QCoreApplication::sendEvent(host_, &e);
}

void CBasePanel::touchDoubleClick(QPointF pos, QPointF screenPos) {
  QMouseEvent e(QEvent::MouseButtonDblClick, pos, screenPos, Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QCoreApplication::sendEvent(host_, &e);
}

// No button is reported, so the host sees a hover and not a drag.
void CBasePanel::touchMove(QPointF pos, QPointF screenPos) {
  QMouseEvent e(QEvent::MouseMove, pos, screenPos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(host_, &e);
}

void CBasePanel::touchWheel(QPointF pos, QPointF screenPos, QPoint delta) {
  QWheelEvent e(pos, screenPos, delta * 8, delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                false);
  QCoreApplication::sendEvent(host_, &e);
}

void CBasePanel::touchRotate(QPointF, QPointF, double) {}

void CBasePanel::touchZoom(QPointF, QPointF, double, double) {}

}  // namespace Orvex
