// The main frame's filter of the application's events: edge resizing of the
// frameless window, the user-page container's mouse handling, and the
// function keys.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>

#include "app/shell/frame_views.h"
#include "app/shell/main_frame.h"
#include "app/shell/main_frame_client.h"
#include "app/views/widget_helpers.h"
#include "common/controls/caption_bar.h"

namespace {

constexpr int kEdgeMargin = 2;

bool isKeyEvent(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

bool isMouseEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseMove;
}

// The function keys need no more than a type and one parameter; the other three fields stay zero.
Orvex::ViewCommand command(int type, int param) { return {type, param, 0, 0, 0}; }

}  // namespace

// An inactive frame passes events by, so one key press does not act in several frames. Returning
// true ends the delivery of the event; false lets it go on to its receiver.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if (!isActiveWindow())
    return false;
  QWidget* front = m_client->centralWidget->currentWidget();
  const bool taken = filterEvent(watched, event, front);
  // Comparing the front view before and after catches a switch made by any handler below, so the
  // key handlers need not save the scheme themselves. Just the pointers are compared, so it does
  // not matter if the old view is gone by now.
  if (m_client->centralWidget->currentWidget() != front)
    SaveCurrentScheme();
  return taken;
}

// The order of the checks decides who gets an event: pop-ups, mouse handling, F12, a focused
// editor or the trade pad, the front view, and last the frame's key table.
bool CMainFrame::filterEvent(QObject* watched, QEvent* event, QWidget* front) {
  // An open menu or pop-up list takes the keys first (Escape closes it).
  if (isKeyEvent(event->type()) && QApplication::activePopupWidget())
    return false;
  if (isMouseEvent(event->type())) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The window edge comes before the user page: once a resize has taken the event, the page does
    // not see it.
    if (handleMouseEvent(watched, mouse) ||
        (front && m_views->isCustomView(front) &&
         m_views->handleMouseEvent(front, watched, mouse))) {
      event->accept();
      return true;
    }
    return false;
  }
  // Tested ahead of the focus check below, so F12 opens the trade even while the user types or
  // works in the trade pad.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
    openTrade();
    event->accept();
    return true;
  }
  // Keys such as Escape or Ctrl+F belong to the field being edited or to the trade window, so
  // neither the view nor the key table sees them.
  QWidget* focus = focusWidget();
  if (IsWidgetEditable(focus) || (focus && m_client->tradepad->isAncestorOf(focus)))
    return false;
  if (front) {
    const int type = m_views->viewType(front);
    // A view with a type that handles the event ends the filtering either way, but the event is
    // stopped just for types 2, 5, 18 and 19. With type 1, say, false is returned: the event still
    // reaches its receiver and the key table is skipped.
    if (type >= 0 && m_views->preEvent(front, event))
      return type == 2 || type == 5 || type == 18 || type == 19;
    if (front == m_views->currentF10() && m_views->preEvent(front, event))
      return true;
    if (m_views->isCustomView(front) && m_views->preEvent(front, event))
      return true;
  }
  if (event->type() != QEvent::KeyPress)
    return false;
  return keyTable(static_cast<QKeyEvent*>(event), front);
}

// True means the key was consumed, which includes a command that opened nothing and showed a
// notice instead.
bool CMainFrame::keyTable(QKeyEvent* event, QWidget* front) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_F:
      // The keypad flag is masked out and the rest must be exactly Ctrl, so Ctrl+Shift+F passes
      // through.
      if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
      m_views->openDialog(900, {});
      break;
    case Qt::Key_Escape:
      if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
      m_views->activatePrev(front);
      break;
    case Qt::Key_F1:
      switchByKey("F1", command(2, 502));
      break;
    case Qt::Key_F2:
      switchByKey("F2", command(2, 503));
      break;
    case Qt::Key_F3:
      if (control)
        return false;
      switchByKey("F3", command(2, 102));
      break;
    case Qt::Key_F4:
      if (control)
        return false;
      switchByKey("F4", command(2, 108));
      break;
    case Qt::Key_F6:
      switchByKey("F6", command(16, 9002));
      break;
    case Qt::Key_F9:
      // F9 is swallowed without an action.
      return true;
    case Qt::Key_F10:
      if (!m_views->switchToF10(true))
        NoticeNoF10Page(this);
      break;
    default:
      return false;
  }
  event->accept();
  return true;
}

// The key's name takes the place of a menu title in the notice.
void CMainFrame::switchByKey(const char* key, const Orvex::ViewCommand& command) {
  if (!m_views->switchToView(command))
    NoticeNothingOpened(this, QString::fromLatin1(key));
}

// The native frame is gone, so the frame resizes itself from a 2-pixel band
// around its outer geometry. A press inside the window is remembered but
// goes on to its receiver.
bool CMainFrame::handleMouseEvent(QObject*, QMouseEvent* event) {
  const QPoint point = event->globalPos();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      if (isMaximized())
        return false;
      const int region = widgetRegion(this, point, kEdgeMargin);
      if (region == RegionNone)
        return false;
      m_pressPos = point;
      m_pressRegion = region;
      return region != RegionInside;
    }
    case QEvent::MouseButtonRelease:
      // A null point stands for "no button down", the state that the hover branch below tests.
      if (!m_pressPos.isNull()) {
        m_pressPos = QPoint();
        m_pressRegion = RegionNone;
        unsetCursor();
      }
      return false;
    case QEvent::MouseMove:
      break;
    default:
      return false;
  }
  if (m_client->caption->captionPressed())
    return false;
  // No button is down, so this just shows the cursor for the edge under the pointer. Over the
  // inside, setResizeCursor restores the normal one.
  if (m_pressPos.isNull()) {
    const int region = widgetRegion(this, point, kEdgeMargin);
    if (!isMaximized() && region != RegionNone)
      setResizeCursor(region);
    return false;
  }
  if (m_pressRegion == RegionNone || m_pressRegion == RegionInside)
    return false;
  const QRect g = geometry();
  // QRect's right and bottom are the last pixels inside, hence the + 1 in the size checks: x1 =
  // 100 and x2 = 899 make a width of 899 - 100 + 1 = 800.
  int x1 = g.left(), y1 = g.top(), x2 = g.right(), y2 = g.bottom();
  const int dx = point.x() - m_pressPos.x(), dy = point.y() - m_pressPos.y();
  const int r = m_pressRegion;
  const bool top = r == RegionTop || r == RegionTopLeft || r == RegionTopRight;
  const bool bottom = r == RegionBottom || r == RegionBottomLeft || r == RegionBottomRight;
  const bool left = r == RegionLeft || r == RegionTopLeft || r == RegionBottomLeft;
  const bool right = r == RegionRight || r == RegionTopRight || r == RegionBottomRight;
  bool moved = false;
  // Each side is checked on its own, so a corner drag stopped at the minimum width can still
  // change the height. With y1 = 100, y2 = 699 and a minimum of 590, dy = 10 is accepted (699 -
  // 110 + 1 = 590) and dy = 11 is not.
  if (top && y2 - (y1 + dy) + 1 >= minimumHeight()) y1 += dy, moved = true;
  if (bottom && (y2 + dy) - y1 + 1 >= minimumHeight()) y2 += dy, moved = true;
  if (left && x2 - (x1 + dx) + 1 >= minimumWidth()) x1 += dx, moved = true;
  if (right && (x2 + dx) - x1 + 1 >= minimumWidth()) x2 += dx, moved = true;
  if (moved) {
    setGeometry(QRect(QPoint(x1, y1), QPoint(x2, y2)));
    // The next move is measured from here, as the geometry already contains this step. After a
    // refused step the old point stays.
    m_pressPos = point;
    m_pressRegion = widgetRegion(this, point, kEdgeMargin);
  }
  return true;
}

void CMainFrame::setResizeCursor(int region) {
  unsetCursor();
  switch (region) {
    case RegionTop:
    case RegionBottom:
      setCursor(Qt::SizeVerCursor);
      break;
    case RegionLeft:
    case RegionRight:
      setCursor(Qt::SizeHorCursor);
      break;
    case RegionTopRight:
    case RegionBottomLeft:
      setCursor(Qt::SizeBDiagCursor);
      break;
    case RegionTopLeft:
    case RegionBottomRight:
      setCursor(Qt::SizeFDiagCursor);
      break;
    default:
      break;
  }
}
