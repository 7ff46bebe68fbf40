#pragma once
// What VirtualDesktop leaves out, for flows that drag windows and look for
// the pop-ups a control opens: a drag with the left button held (xdotool:
// press, moves in steps, release), where the X server has any window by id,
// and the windows (titled or not, managed or override-redirect) that came
// since a given moment. Use from the test's thread.

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

namespace orvex::testing {

class VirtualDesktop;

// Presses the left button at `from`, moves to `to` in `steps` moves and
// releases it there; false when xdotool failed.
bool drag(const VirtualDesktop& desktop, QPoint from, QPoint to, int steps = 8);

// The window's place on the screen (its client area, as the X server has
// it), or nothing when it is gone.
std::optional<QRect> windowGeometry(const VirtualDesktop& desktop, unsigned long id);

// Every mapped top-level window now shown, with or without a title: the
// children of the root and of the window manager's frames.
QList<unsigned long> shownWindows(const VirtualDesktop& desktop);

// A mapped window that is none of `known` and at least `minimum` large, once
// there is one within the bound (a pop-up list, a calendar, a menu).
std::optional<QRect> waitForPopup(const VirtualDesktop& desktop, const QList<unsigned long>& known,
                                  QSize minimum, int timeoutMs);

}  // namespace orvex::testing
