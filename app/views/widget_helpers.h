#pragma once
// Widget and screen helpers of the program: size policies and margins
// written as layout text, editable-widget test, hit tests against a widget's
// frame for dragging and docking, screen choice for new main frames, and
// the toast notice. Stateless; GUI thread.

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSizePolicy>
#include <QString>

class QScreen;
class QWidget;

// A part of a widget's frame, numbered clockwise from the top.
enum WidgetRegion : int {
  RegionNone = 0,
  RegionTop = 1,
  RegionTopRight = 2,
  RegionRight = 3,
  RegionBottomRight = 4,
  RegionBottom = 5,
  RegionBottomLeft = 6,
  RegionLeft = 7,
  RegionTopLeft = 8,
  RegionInside = 9,
};

// True for a line edit, text edit, plain text edit, spin box, key sequence
// edit or any scroll area (tables, lists, text views); false for null.
bool IsWidgetEditable(QWidget* widget);

// A size policy by the case-insensitive prefix of its name ("Expanding2"
// is Expanding); Fixed for empty or unknown text.
QSizePolicy::Policy ParsePolicy(QString text);
// "a" all sides, "h,v" left/right and top/bottom, "l,t,r,b"; empty parts
// are dropped; any other count reads the whole text as one number (so
// "1,2,3" gives 0 everywhere). Text that is not a number gives 0.
QMargins ParseMargin(QString text);

// Where a point lies against the widget's frame geometry (same coordinate
// system): RegionNone outside the frame grown by `margin`, an edge or corner
// within `margin` of it (strictly), else RegionInside.
WidgetRegion widgetRegion(QWidget* widget, QPoint point, int margin);
// Where a rectangle (a panel being dragged) lies against the widget's
// frame, for docking; `other` receives the part of the rectangle facing the
// frame. RegionNone when the rectangle covers the frame or lies away from it.
WidgetRegion widgetRegion(QWidget* widget, QRect rect, int margin, WidgetRegion& other);
// The pure forms of both tests on a frame rectangle.
WidgetRegion frameRegion(const QRect& frame, QPoint point, int margin);
WidgetRegion frameRegion(const QRect& frame, const QRect& rect, int margin, WidgetRegion& other);

// The outermost ancestor; the widget itself when it has no parent.
QWidget* topLevelParent(QWidget* widget);

// The screen for a new main frame: the first screen (in the application's
// order) that shows none of `frames`, else the primary screen.
QScreen* PortionScreen(const QList<QWidget*>& frames);
// Exactly `count` screens for that many new frames: the free screens in
// order, then the primary screen as often as needed.
QList<QScreen*> PortionScreens(int count, const QList<QWidget*>& frames);

namespace orvex::views {
// The choice above over any screen type.
template <class Screen>
Screen firstFreeScreen(const QList<Screen>& all, const QList<Screen>& used, Screen primary) {
  for (const Screen& s : all)
    if (!used.contains(s)) return s;
  return primary;
}
template <class Screen>
QList<Screen> freeScreens(int count, const QList<Screen>& all, const QList<Screen>& used,
                          Screen primary) {
  QList<Screen> out;
  for (const Screen& s : all)
    if (!used.contains(s)) out.append(s);
  while (out.size() < count) out.append(primary);
  while (out.size() > qMax(count, 0)) out.removeLast();
  return out;
}
}  // namespace orvex::views

// Shows a toast (CPopMsgDlg) with `text` over the skin image `image`; it
// slides in, closes itself and is deleted on close.
void PopMsgNotify(QWidget* parent, QString text, QString image);

// An entry the user pressed (a menu item, a function key, a wizard command)
// that opened nothing: a warning in the log naming it, and a toast over
// `window` saying so, so that no press goes unanswered.
void NoticeNothingOpened(QWidget* window, const QString& entry);
// The company-information page (F10) when no address for it is configured.
void NoticeNoF10Page(QWidget* window);
