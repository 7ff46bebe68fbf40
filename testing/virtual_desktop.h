#pragma once
// A desktop of its own for tests that run a program as a user would: an
// Xvfb server on a free display number, optionally with the openbox window
// manager, real input through XTEST (the xdotool program: keys and clicks
// go wherever the X server sends them, to the focused window or the one
// under the pointer), and what a user sees read back through Xlib: the
// visible windows by title, the window holding the keyboard focus, and the
// screen's pixels.
//
// The constructor starts the server (and the window manager, waiting until
// it manages the screen); the destructor stops both. When anything fails,
// isReady() is false and error() says why. Use from one thread.

#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace orvex::testing {

class VirtualDesktop {
 public:
  enum class WindowManager { None, Openbox };

  // `moreScreens` adds X screens :n.1, :n.2 ... of those sizes.
  explicit VirtualDesktop(WindowManager manager = WindowManager::Openbox,
                          QSize size = QSize(1280, 1024), QList<QSize> moreScreens = {});
  ~VirtualDesktop();
  VirtualDesktop(const VirtualDesktop&) = delete;
  VirtualDesktop& operator=(const VirtualDesktop&) = delete;

  bool isReady() const { return error_.isEmpty(); }
  QString error() const { return error_; }
  QString display() const { return display_; }  // ":<n>"
  QSize size() const { return size_; }
  // DISPLAY and Qt's xcb platform for a program shown on this desktop.
  void applyTo(QProcessEnvironment& environment) const;

  // A test of this program run again in a child process shown on this
  // desktop; its outcome is reported to the running test (a failure when
  // the child fails, does not finish or leaves a screenshot unwritten).
  struct ChildRun {
    QString test;  // "Suite.Name"; empty: the running test
    QProcessEnvironment environment;  // added to this process's own
    QStringList screenshots;  // names the child saves under the screenshot folder
    QString workingDirectory;
    int timeoutMs = 120000;
  };
  void runChild(const ChildRun& run) const;
  // True in such a child while it runs the test it was started for.
  static bool inChild();
  // The current test run in a child on a desktop of its own without a
  // window manager; skips the test when the desktop cannot start.
  static void runCurrentTestOnNewDesktop(QSize size, const ChildRun& run);

  struct Window {
    unsigned long id = 0;
    QString title;
    QRect geometry;  // on the screen
  };
  // Viewable windows whose title (UTF-8 _NET_WM_NAME, else WM_NAME)
  // matches the regular expression, topmost last.
  QList<Window> windows(const QString& titlePattern) const;
  // The ids of every top-level window shown now.
  QList<unsigned long> windowIds() const;
  // The topmost such window at least `minimum` large, once there is one.
  std::optional<Window> waitForWindow(const QString& titlePattern, int timeoutMs,
                                      QSize minimum = QSize()) const;
  bool waitForNoWindow(const QString& titlePattern, int timeoutMs) const;
  // A window with a title that is none of `known`, larger than 100 x 60
  // (a box, a dialog), once there is one; and a wait until a window is gone.
  std::optional<Window> waitForNewWindow(const QList<unsigned long>& known, int timeoutMs) const;
  bool waitForWindowGone(unsigned long windowId, int timeoutMs) const;
  // The window holding the keyboard focus (the top-level window that
  // contains it), or nothing; and a wait until it is the given window.
  std::optional<Window> focusedWindow() const;
  bool waitForFocus(unsigned long windowId, int timeoutMs) const;
  // Every viewable window with a title, for failure messages.
  QString describeWindows() const;

  // Real input. Text is typed key by key with `delayMs` between keys; keys
  // are xdotool key names ("Return", "F1", "ctrl+f"), several separated by
  // spaces. False when xdotool failed.
  bool type(const QString& text, int delayMs = 60) const;
  bool key(const QString& keys) const;
  bool click(QPoint at, int button = 1) const;
  // Two clicks 100 ms apart, within any double-click interval.
  bool doubleClick(QPoint at, int button = 1) const;
  bool movePointer(QPoint at) const;

  // The screen, or an area of it (RGB32).
  QImage grab(const QRect& area = QRect()) const;
  // Waits until the area no longer looks like `before`; true when it
  // changed within the bound.
  bool waitForChange(const QRect& area, const QImage& before, int timeoutMs) const;
  // Waits until the area looks like `expected` again.
  bool waitForImage(const QRect& area, const QImage& expected, int timeoutMs) const;
  // The area once it has stayed the same for `stillMs` (drawing has
  // settled), or as it is when the bound passes. A settle, not an event:
  // an area that never stays still (a blinking caret, a ticking chart)
  // waits at most kStillBoundMs, whatever bound is given.
  static constexpr int kStillBoundMs = 15000;
  QImage waitForStill(const QRect& area, int stillMs, int timeoutMs) const;
  // Saves the screen or an area as <build>/tests/screenshots/<name>.png;
  // returns the path, empty when it could not be written.
  QString saveScreenshot(const QString& name, const QRect& area = QRect()) const;

  // The X server ends, as when a desktop session does: every program on
  // it loses its display. Nothing of this desktop can be used afterwards.
  void stopServer();

 private:
  bool startServer();
  bool startWindowManager();
  bool xdotool(const QStringList& arguments) const;
  void bindCharacters(const QString& text) const;

  // The part of `area` on the first screen (all of it for a null area);
  // empty without a display.
  QRect onScreen(const QRect& area) const;
  // Its pixels as 0xffRRGGBB, row after row; false when the server gives none.
  bool readPixels(const QRect& r, std::vector<quint32>& pixels) const;

  struct XConnection;
  QSize size_;
  QList<QSize> moreScreens_;
  QString display_;
  QString error_;
  QTemporaryDir scratch_;  // the window manager's home
  QProcess server_;
  QProcess manager_;
  std::unique_ptr<XConnection> x_;
};

}  // namespace orvex::testing
