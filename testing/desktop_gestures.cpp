/*
 * Drives and observes a virtual X desktop from outside the program under test. Mouse gestures go
 * through the xdotool program, while window lists and places are read over a short-lived Xlib
 * connection opened for each query. To catch a pop-up, a test takes shownWindows() first, makes
 * its gesture, then passes that list to waitForPopup(), which looks for a window not in it.
 */
#include "testing/desktop_gestures.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStringList>

#include <memory>

#include "testing/virtual_desktop.h"
#include "testing/wait.h"

// Xlib last: its macros (Status, None, ...) clash with Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace orvex::testing {

namespace {

struct DisplayCloser {
  void operator()(Display* d) const {
    if (d) XCloseDisplay(d);
  }
};
using DisplayLink = std::unique_ptr<Display, DisplayCloser>;

// The link is null when the display cannot be reached, so callers test it before use.
DisplayLink open(const VirtualDesktop& desktop) {
  return DisplayLink(XOpenDisplay(desktop.display().toLocal8Bit().constData()));
}

bool run(const VirtualDesktop& desktop, const QStringList& arguments) {
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // DISPLAY is set for the child process only; the test's own environment stays unchanged.
  env.insert(QStringLiteral("DISPLAY"), desktop.display());
  tool.setProcessEnvironment(env);
  tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  tool.start(QStringLiteral("xdotool"), arguments);
  // The limit covers the whole xdotool run with its sleeps, so a drag of 20 steps needs more than
  // 1.1 seconds of it. A tool that cannot be started also ends here with false.
  if (!tool.waitForFinished(kEventMs)) {
    tool.kill();
    tool.waitForFinished(1000);
    return false;
  }
  return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool viewable(Display* d, ::Window w, XWindowAttributes& attributes) {
  // IsViewable means that the window and all its ancestors are mapped.
  return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

bool hasWmState(Display* d, ::Window w) {
  // True asks only for an existing atom. None then means the name was never registered on this
  // display, so no window can carry the property.
  const Atom state = XInternAtom(d, "WM_STATE", True);
  if (state == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The call also succeeds when the property is absent; the type None tells that case apart.
  const bool found = XGetWindowProperty(d, w, state, 0, 2, False, AnyPropertyType, &type, &format, &count,
                                        &after, &data) == Success &&
                     type != None;
  if (data) XFree(data);
  return found;
}

QList<::Window> childrenOf(Display* d, ::Window w) {
  QList<::Window> out;
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) out << children[i];
    if (children) XFree(children);
  }
  return out;
}

// Client windows: override-redirect ones (pop-ups) and those with WM_STATE,
// directly under the root or inside a manager's frame.
void collect(Display* d, ::Window w, int depth, QList<unsigned long>& out) {
  for (::Window child : childrenOf(d, w)) {
    XWindowAttributes a;
    // A hidden child is passed over together with everything inside it.
    if (!viewable(d, child, a)) continue;
    // A client window is not searched further, so its inner widgets are not listed. Other windows
    // are opened down to three levels below the root (depths 0, 1 and 2), enough for a client
    // within a nested frame.
    if (a.override_redirect || hasWmState(d, child))
      out << child;
    else if (depth < 2)
      collect(d, child, depth + 1, out);
  }
}

}  // namespace

bool drag(const VirtualDesktop& desktop, QPoint from, QPoint to, int steps) {
  // The --sync option waits for the pointer to arrive, so the button goes down at the start point.
  QStringList arguments{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()),
                        QString::number(from.y()), QStringLiteral("mousedown"), QStringLiteral("1")};
  const int n = steps < 1 ? 1 : steps;
  for (int i = 1; i <= n; ++i) {
    // Multiplying before dividing keeps rounding from adding up, and the last step lands exactly
    // on the target: 0 to 100 in 4 steps visits 25, 50, 75 and 100.
    const QPoint at = from + (to - from) * i / n;
    arguments << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mousemove")
              << QString::number(at.x()) << QString::number(at.y());
  }
  arguments << QStringLiteral("sleep") << QStringLiteral("0.1") << QStringLiteral("mouseup") << QStringLiteral("1");
  return run(desktop, arguments);
}

std::optional<QRect> windowGeometry(const VirtualDesktop& desktop, unsigned long id) {
  const DisplayLink d = open(desktop);
  if (!d) return std::nullopt;
  XWindowAttributes a;
  if (!viewable(d.get(), id, a)) return std::nullopt;
  int x = 0, y = 0;
  ::Window child = 0;
  // The attributes give a position relative to the parent, which may be a manager's frame, so the
  // window's corner is translated to root coordinates.
  if (!XTranslateCoordinates(d.get(), id, DefaultRootWindow(d.get()), 0, 0, &x, &y, &child)) return std::nullopt;
  return QRect(x, y, a.width, a.height);
}

QList<unsigned long> shownWindows(const VirtualDesktop& desktop) {
  QList<unsigned long> out;
  const DisplayLink d = open(desktop);
  if (d) collect(d.get(), DefaultRootWindow(d.get()), 0, out);
  return out;
}

std::optional<QRect> waitForPopup(const VirtualDesktop& desktop, const QList<unsigned long>& known, QSize minimum,
                                  int timeoutMs) {
  std::optional<QRect> found;
  waitUntil(
      [&] {
        for (unsigned long id : shownWindows(desktop)) {
          if (known.contains(id)) continue;
          const std::optional<QRect> place = windowGeometry(desktop, id);
          // The search goes on after a match, so the last fitting window wins. XQueryTree lists
          // siblings from bottom to top, which makes that the uppermost one.
          if (place && place->width() >= minimum.width() && place->height() >= minimum.height()) found = place;
        }
        return found.has_value();
      },
      timeoutMs, 100);
  return found;
}

}  // namespace orvex::testing
