/*
 * Gives the views small widget services: reading size policies and margins from layout text,
 * telling which edge or corner of a frame a point or rectangle is near, gathering the screens that
 * frames occupy, and showing short notices. The region functions taking a widget pass its frame
 * geometry to the ones working on plain rectangles. Those sort the two rectangles into enclosing,
 * enclosed, apart or overlapping and use a separate rule for each case. The screen functions
 * collect the state from Qt and leave the choice to the helpers in orvex::views.
 */
#include "app/views/widget_helpers.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

#include <cstdlib>

#include "app/shell/pop_msg_dlg.h"

namespace {

struct PolicyName {
  const char* name;
  QSizePolicy::Policy policy;
};

// Candidates by first letter, longer names before their prefixes.
const PolicyName kPolicies[] = {
    {"Expanding", QSizePolicy::Expanding},
    {"Fixed", QSizePolicy::Fixed},
    {"Ignored", QSizePolicy::Ignored},
    {"MinimumExpanding", QSizePolicy::MinimumExpanding},
    {"Minimum", QSizePolicy::Minimum},
    {"Maximum", QSizePolicy::Maximum},
    {"Preferred", QSizePolicy::Preferred},
};

// The region of step 3 of the point test, from the four "near" tests.
WidgetRegion chooseRegion(bool left, bool right, bool top, bool bottom) {
  // Left is tested before right and top before bottom, so in a frame narrower than two margins,
  // where both tests hold, left or top wins.
  if (left) return top ? RegionTopLeft : bottom ? RegionBottomLeft : RegionLeft;
  if (right) return top ? RegionTopRight : bottom ? RegionBottomRight : RegionRight;
  return top ? RegionTop : bottom ? RegionBottom : RegionInside;
}

bool near(int a, int b, int margin) { return std::abs(a - b) <= margin; }

// Overlapping rectangles: (result, other) by the horizontal and vertical
// alignment classes X1..X5 and Y1..Y5.
const WidgetRegion kOverlap[5][5][2] = {
    {{RegionTopRight, RegionBottomLeft}, {RegionTopRight, RegionTopLeft},
     {RegionBottomRight, RegionBottomLeft}, {RegionBottomRight, RegionTopLeft},
     {RegionRight, RegionLeft}},
    {{RegionTopRight, RegionBottomRight}, {RegionTopRight, RegionTopRight},
     {RegionBottomRight, RegionBottomRight}, {RegionBottomRight, RegionTopRight},
     {RegionRight, RegionRight}},
    {{RegionTopLeft, RegionBottomLeft}, {RegionTopLeft, RegionTopLeft},
     {RegionBottomLeft, RegionBottomLeft}, {RegionBottomLeft, RegionTopLeft},
     {RegionLeft, RegionLeft}},
    {{RegionTopLeft, RegionBottomRight}, {RegionTopLeft, RegionTopRight},
     {RegionBottomLeft, RegionBottomRight}, {RegionBottomLeft, RegionTopRight},
     {RegionLeft, RegionRight}},
    {{RegionTop, RegionBottom}, {RegionTop, RegionTop}, {RegionBottom, RegionBottom},
     {RegionBottom, RegionTop}, {RegionNone, RegionNone}},
};

// Classes are tried in order and the first match wins: r's left at the frame's right, right edges
// level, left edges level, r's right at the frame's left, none. With the frame ending at x 299, r
// starting at 295 and margin 10, the distance is 4 and the class 0.
int horizontalClass(const QRect& f, const QRect& r, int m) {
  if (near(r.left(), f.right(), m)) return 0;
  if (near(r.right(), f.right(), m)) return 1;
  if (near(r.left(), f.left(), m)) return 2;
  if (near(r.right(), f.left(), m)) return 3;
  return 4;
}

// Same scheme from top to bottom: r sitting on the frame's top, tops level, bottoms level, r
// hanging below, none.
int verticalClass(const QRect& f, const QRect& r, int m) {
  if (near(r.bottom(), f.top(), m)) return 0;
  if (near(r.top(), f.top(), m)) return 1;
  if (near(r.bottom(), f.bottom(), m)) return 2;
  if (near(r.top(), f.bottom(), m)) return 3;
  return 4;
}

// A rectangle apart from the frame: the strip just outside the frame it
// meets, in the order left, right, top, bottom.
WidgetRegion apartRegion(const QRect& f, const QRect& r, int m, WidgetRegion& other) {
  // For a frame over x 100 to 299 and margin 10, the left strip covers 90 to 98 and the right one
  // 300 to 308, so a rectangle starting at 308 still meets it and one at 309 does not. Strips run
  // only along the sides, so a rectangle lying diagonally off a corner gives RegionNone.
  const struct {
    QRect strip;
    WidgetRegion result, other;
  } strips[] = {
      {QRect(QPoint(f.left() - m, f.top()), QPoint(f.left() - 2, f.bottom())), RegionLeft,
       RegionRight},
      {QRect(QPoint(f.right() + 1, f.top()), QPoint(f.right() + m - 1, f.bottom())), RegionRight,
       RegionLeft},
      {QRect(QPoint(f.left(), f.top() - m), QPoint(f.right(), f.top() - 2)), RegionTop,
       RegionBottom},
      {QRect(QPoint(f.left(), f.bottom() + 1), QPoint(f.right(), f.bottom() + m - 1)),
       RegionBottom, RegionTop},
  };
  for (const auto& s : strips) {
    if (r.intersects(s.strip)) {
      other = s.other;
      return s.result;
    }
  }
  return RegionNone;
}

// Holds one entry per frame, so a screen with two frames appears twice. Null frames and screens Qt
// no longer lists are left out.
QList<QScreen*> usedScreens(const QList<QWidget*>& frames) {
  const QList<QScreen*> all = QGuiApplication::screens();
  QList<QScreen*> used;
  for (QWidget* frame : frames)
    if (frame && frame->screen() && all.contains(frame->screen())) used.append(frame->screen());
  return used;
}

}  // namespace

// Goes by class alone and does not look at read-only or disabled state. The last test takes in
// every scroll area, so lists and tables count as well.
bool IsWidgetEditable(QWidget* widget) {
  return widget && (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
                    qobject_cast<QPlainTextEdit*>(widget) ||
                    qobject_cast<QAbstractSpinBox*>(widget) ||
                    qobject_cast<QKeySequenceEdit*>(widget) ||
                    qobject_cast<QAbstractScrollArea*>(widget));
}

// The text must begin with a whole policy name, in either case. "minimumexpanding" also begins
// with "Minimum" and is right only because the longer name is tried first; "Min" matches nothing
// and gives Fixed.
QSizePolicy::Policy ParsePolicy(QString text) {
  if (text.isEmpty()) return QSizePolicy::Fixed;
  const QChar first = text.at(0).toUpper();
  for (const PolicyName& p : kPolicies)
    if (first == QLatin1Char(p.name[0]) && text.startsWith(QLatin1String(p.name), Qt::CaseInsensitive))
      return p.policy;
  return QSizePolicy::Fixed;
}

// "4,8" means 4 left and right, 8 top and bottom; four numbers are left, top, right, bottom. For
// other counts the whole text must be one number: "6" gives 6 on all sides, while "1,2,3" does not
// parse and gives 0.
QMargins ParseMargin(QString text) {
  if (text.isEmpty()) return QMargins();
  const QStringList parts = text.split(',', Qt::SkipEmptyParts);
  QList<int> n;
  for (const QString& p : parts) n.append(p.toInt(nullptr, 10));
  if (n.size() == 2) return QMargins(n[0], n[1], n[0], n[1]);
  if (n.size() == 4) return QMargins(n[0], n[1], n[2], n[3]);
  const int all = text.toInt(nullptr, 10);
  return QMargins(all, all, all, all);
}

// The band reaches to both sides of the edge: with the left edge at 100 and margin 5, x from 95 to
// 104 is near it, and 105 no longer is.
WidgetRegion frameRegion(const QRect& f, QPoint p, int m) {
  if (!f.adjusted(-m, -m, m, m).contains(p)) return RegionNone;
  return chooseRegion(p.x() < f.left() + m, p.x() > f.right() - m, p.y() < f.top() + m,
                      p.y() > f.bottom() - m);
}

WidgetRegion frameRegion(const QRect& f, const QRect& r, int m, WidgetRegion& other) {
  other = RegionNone;
  // Containment is strict here and below, so rectangles sharing an edge fall through to the
  // overlap table. Two equal ones, larger than the margin, land in class 1 both ways and give
  // RegionTopRight twice.
  if (r.contains(f, true)) return RegionNone;
  if (f.contains(r, true)) {
    const WidgetRegion result =
        chooseRegion(r.left() - f.left() <= m, f.right() - r.right() <= m,
                     r.top() - f.top() <= m, f.bottom() - r.bottom() <= m);
    if (result != RegionInside) other = result;
    return result;
  }
  if (!r.intersects(f)) return apartRegion(f, r, m, other);
  // `result` names the place on the frame and `other` the matching place on r: classes 0 and 4
  // give RegionRight and RegionLeft, r standing at the frame's right side.
  const auto& pair = kOverlap[horizontalClass(f, r, m)][verticalClass(f, r, m)];
  other = pair[1];
  return pair[0];
}

// frameGeometry includes the window decoration and is in the parent's coordinates, or the screen's
// for a window, so the point must be given in the same ones.
WidgetRegion widgetRegion(QWidget* widget, QPoint point, int margin) {
  return widget ? frameRegion(widget->frameGeometry(), point, margin) : RegionNone;
}

WidgetRegion widgetRegion(QWidget* widget, QRect rect, int margin, WidgetRegion& other) {
  other = RegionNone;
  return widget ? frameRegion(widget->frameGeometry(), rect, margin, other) : RegionNone;
}

// Climbs through dialogs and other windows that have a parent, where QWidget::window() would stop
// at the first window.
QWidget* topLevelParent(QWidget* widget) {
  while (widget && widget->parentWidget()) widget = widget->parentWidget();
  return widget;
}

QScreen* PortionScreen(const QList<QWidget*>& frames) {
  return orvex::views::firstFreeScreen(QGuiApplication::screens(), usedScreens(frames),
                                       QGuiApplication::primaryScreen());
}

QList<QScreen*> PortionScreens(int count, const QList<QWidget*>& frames) {
  return orvex::views::freeScreens(count, QGuiApplication::screens(), usedScreens(frames),
                                   QGuiApplication::primaryScreen());
}

// Nobody keeps the pointer; the toast frees itself when it closes.
void PopMsgNotify(QWidget* parent, QString text, QString image) {
  auto* toast = new CPopMsgDlg(text, image, parent);
  toast->setAttribute(Qt::WA_DeleteOnClose);
  toast->showAnimation();
}

void NoticeNothingOpened(QWidget* window, const QString& entry) {
  qWarning().noquote() << "entry opens nothing:" << entry;
  PopMsgNotify(window, QCoreApplication::translate("CViewContainer", "“%1”暂无可打开的内容").arg(entry),
               QStringLiteral("Warning"));
}

void NoticeNoF10Page(QWidget* window) {
  qWarning("entry opens nothing: F10, no address configured");
  PopMsgNotify(window, QCoreApplication::translate("CViewContainer", "未配置个股资料(F10)页面"),
               QStringLiteral("Warning"));
}
