/*
 * Runs a private X server, with Openbox in it when asked for, and lets tests look at its windows
 * and pixels and send it input. Queries use one Xlib connection, opened once the server has
 * reported its display number; input goes through the separate program xdotool, aimed at the same
 * display. The waiting methods poll those queries with waitUntil() until a condition holds or time
 * runs out. A test can also run itself again as a child process on the desktop, where an
 * environment variable tells it that it is the child. The connection must close before the server
 * stops.
 */
#include "testing/virtual_desktop.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include "testing/wait.h"

// Xlib last: its macros (None, Bool, Status, KeyPress ...) would clash with
// the Qt headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace orvex::testing {

namespace {

constexpr int kPollMs = 40;
// Holds the full name, "Suite.Test", of the test that a child process was started for; runChild()
// sets it and inChild() reads it.
constexpr char kChildVariable[] = "ORVEX_DESKTOP_CHILD";

// Gives "Suite.Test", the form --gtest_filter takes, or an empty string when no test is running.
QString currentTest() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!info) return QString();
  return QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
         QString::fromUtf8(info->name());
}

// Windows come and go while they are read: such errors are expected, and
// Xlib's default handler would end the test program.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME, read as Latin-1. The result
// is empty when the window has neither or is already gone.
QString windowTitle(Display* d, ::Window w) {
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  QString title;
  // The length 1024 counts 32-bit units, so at most 4096 bytes of the title are read. A missing
  // property also returns Success, hence the checks of `data` and `type`.
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success && data && type == utf8) {
    title = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
  } else {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
      title = QString::fromLatin1(name);
      XFree(name);
    }
  }
  // Xlib may have allocated data of another type too, so this runs after either branch.
  if (data) XFree(data);
  return title;
}

// Walks the window tree depth first and appends the viewable windows that have a title. Siblings
// come in stacking order from the bottom up, so among siblings the topmost is appended last;
// waitForWindow() keeps the last match.
void collectWindows(Display* d, ::Window root, ::Window parent,
                    QList<VirtualDesktop::Window>& out) {
  ::Window r = 0, p = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, parent, &r, &p, &children, &n)) return;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a;
    // A window is viewable only if its ancestors are mapped as well, so skipping the whole subtree
    // of one that isn't loses nothing.
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    const QString title = windowTitle(d, children[i]);
    if (!title.isEmpty()) {
      int x = 0, y = 0;
      ::Window child = 0;
      // The attributes give a position relative to the parent, which may be a manager's frame. A
      // borderless client at 1,20 in a borderless frame at 100,50 has to come out as 101,70 on the
      // screen.
      XTranslateCoordinates(d, children[i], root, 0, 0, &x, &y, &child);
      out.append({children[i], title, QRect(x, y, a.width, a.height)});
    }
    collectWindows(d, root, children[i], out);  // a manager's frames hold the clients
  }
  if (children) XFree(children);
}

// The pixels of an image as 0xffRRGGBB, row after row, into `out`.
void readImage(const XImage* image, std::vector<quint32>& out) {
  // A buffer that already has this size is not allocated again, which keeps repeated polls of one
  // area cheap.
  out.resize(size_t(image->width) * size_t(image->height));
  quint32* to = out.data();
  // With 32 bits per pixel, low byte first, a whole pixel can be read as one word; other layouts
  // go through the slower XGetPixel().
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  for (int y = 0; y < image->height; ++y) {
    if (direct) {
      const auto* from = reinterpret_cast<const quint32*>(image->data + y * image->bytes_per_line);
      // The top byte of a 24-bit pixel carries no colour. Forcing it to 0xff gives the layout of
      // QImage::Format_RGB32, so that samePixels() can compare raw memory.
      for (int x = 0; x < image->width; ++x) *to++ = 0xff000000u | from[x];
    } else {
      for (int x = 0; x < image->width; ++x)
        *to++ = 0xff000000u | quint32(XGetPixel(const_cast<XImage*>(image), x, y));
    }
  }
}

// `pixels` must hold width times height entries without gaps between rows; row y starts at entry y
// * width.
QImage toImage(const std::vector<quint32>& pixels, QSize size) {
  QImage out(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    memcpy(out.scanLine(y), pixels.data() + size_t(y) * size_t(size.width()), size_t(size.width()) * 4);
  return out;
}

// Whether `image` (a grab, or any image of that size) shows `pixels`.
bool samePixels(const std::vector<quint32>& pixels, QSize size, const QImage& image) {
  // Another size counts as different, and so does a null image. The row comparison below relies on
  // equal sizes to stay within both buffers.
  if (image.size() != size) return false;
  const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    if (memcmp(rgb.constScanLine(y), pixels.data() + size_t(y) * size_t(size.width()), size_t(size.width()) * 4))
      return false;
  return true;
}

}  // namespace

// The screen is read through one shared-memory segment of its size, made
// at the first read: the waits poll it every few milliseconds, and an
// image sent over the socket into fresh memory each time cost the test
// program more than the program it watches.
struct VirtualDesktop::XConnection {
  // Null until the server runs and again after stopServer(); methods that use the connection check
  // it first.
  Display* display = nullptr;
  XShmSegmentInfo shm{};
  // Set by the first attempt, whatever its outcome, so that a server without shared memory is not
  // asked again at every poll.
  bool shmTried = false;
  bool shmAttached = false;
  // Detaches the server's side while the connection is still open, then this process's side. The
  // segment may be mapped here even when the server never attached it, so shmdt() depends on the
  // address alone.
  ~XConnection() {
    if (display) {
      if (shmAttached) XShmDetach(display, &shm);
      XCloseDisplay(display);
    }
    if (shm.shmaddr) shmdt(shm.shmaddr);
  }
  // Sized for the whole screen at four bytes a pixel, so any area clipped to the screen fits:
  // 1280x800 takes 4096000 bytes. On false, readPixels() uses XGetImage() instead.
  bool attachShm(QSize screen) {
    shmTried = true;
    if (!XShmQueryExtension(display)) return false;
    shm.shmid = shmget(IPC_PRIVATE, size_t(screen.width()) * size_t(screen.height()) * 4, IPC_CREAT | 0600);
    if (shm.shmid < 0) return false;
    void* at = shmat(shm.shmid, nullptr, 0);
    // shmat() reports failure as -1, not null. Nobody is attached at this point, so the segment is
    // removed at once instead of outliving the process.
    if (at == reinterpret_cast<void*>(-1)) {
      shmctl(shm.shmid, IPC_RMID, nullptr);
      return false;
    }
    shm.shmaddr = static_cast<char*>(at);
    shm.readOnly = False;
    shmAttached = XShmAttach(display, &shm);
    // Waits until the server has handled the attach request. Were the segment marked for removal
    // earlier, the server could find it gone.
    XSync(display, False);
    // Gone with the last of the two that use it, whatever ends first.
    shmctl(shm.shmid, IPC_RMID, nullptr);
    return shmAttached;
  }
};

// `r` must lie within the screen, as onScreen() ensures: X refuses to read outside the root
// window, and the shared segment is no larger than the screen. Needs an open display.
bool VirtualDesktop::readPixels(const QRect& r, std::vector<quint32>& pixels) const {
  Display* d = x_->display;
  if (!x_->shmTried) x_->attachShm(size_);
  if (x_->shmAttached) {
    const int screen = DefaultScreen(d);
    XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)), ZPixmap,
                                    x_->shm.shmaddr, &x_->shm, unsigned(r.width()), unsigned(r.height()));
    if (image) {
      // A failed read falls through to XGetImage() below, so shared memory only makes reading
      // faster and is not required.
      const bool read = XShmGetImage(d, DefaultRootWindow(d), image, r.x(), r.y(), AllPlanes);
      if (read) readImage(image, pixels);
      // XDestroyImage() frees the data it finds, and this pointer leads into the shared segment,
      // which did not come from malloc.
      image->data = nullptr;  // the segment stays
      XDestroyImage(image);
      if (read) return true;
    }
  }
  XImage* image = XGetImage(d, DefaultRootWindow(d), r.x(), r.y(), unsigned(r.width()), unsigned(r.height()),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  readImage(image, pixels);
  XDestroyImage(image);
  return true;
}

// Failures don't throw; they leave a text in error_. The connection object exists from the start,
// so methods may look at its display even if the server never came up.
VirtualDesktop::VirtualDesktop(WindowManager manager, QSize size, QList<QSize> moreScreens)
    : size_(size), moreScreens_(std::move(moreScreens)), x_(std::make_unique<XConnection>()) {
  // The handler applies to the whole process and stays set after this object is gone.
  XSetErrorHandler(&ignoreXErrors);
  if (startServer() && manager == WindowManager::Openbox) startWindowManager();
}

VirtualDesktop::~VirtualDesktop() {
  x_.reset();  // before the server goes, or Xlib ends the program
  // The window manager goes first because it is a client of the server. Each process gets five
  // seconds to end by itself before it is killed.
  for (QProcess* p : {&manager_, &server_}) {
    if (p->state() == QProcess::NotRunning) continue;
    p->terminate();
    if (!p->waitForFinished(5000)) {
      p->kill();
      p->waitForFinished(5000);
    }
  }
}

void VirtualDesktop::stopServer() {
  // This program's own connection first, as in the destructor.
  if (x_->display) XCloseDisplay(x_->display);
  // Marks the desktop as gone while x_ itself stays: window lists are then empty, grabs are null
  // images and the destructor doesn't close the display twice.
  x_->display = nullptr;
  server_.terminate();
  if (!server_.waitForFinished(5000)) {
    server_.kill();
    server_.waitForFinished(5000);
  }
}

// Starts the server, reads the number it chose and connects to it. On failure error_ says why,
// with the server's own log if it reported no number.
bool VirtualDesktop::startServer() {
  // Xvfb picks a free display itself and writes its number to fd 1.
  server_.setProcessChannelMode(QProcess::SeparateChannels);
  // Errors go to a file, so standard output carries just the display number, and the text can be
  // read back if the start fails.
  server_.setStandardErrorFile(scratch_.filePath(QStringLiteral("xvfb.log")));
  QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")};
  // Screen 0 gets size_ and the further screens follow, each as "1280x800x24" with 24-bit colour.
  // Grabs and window queries read the default screen, the first.
  QList<QSize> screens{size_};
  screens += moreScreens_;
  for (int i = 0; i < screens.size(); ++i)
    arguments << QStringLiteral("-screen") << QString::number(i)
              << QStringLiteral("%1x%2x24").arg(screens[i].width()).arg(screens[i].height());
  server_.start(QStringLiteral("Xvfb"), arguments);
  QByteArray number;
  QElapsedTimer timer;
  timer.start();
  // The newline marks the number as complete. If "1" and "2\n" arrive in two reads, stopping after
  // the first would connect to display :1 instead of :12. A server that exits ends the wait early.
  while (!number.contains('\n') && timer.elapsed() < kEventMs &&
         server_.state() != QProcess::NotRunning) {
    server_.waitForReadyRead(200);
    number += server_.readAllStandardOutput();
  }
  if (!number.contains('\n')) {
    QFile log(scratch_.filePath(QStringLiteral("xvfb.log")));
    log.open(QIODevice::ReadOnly);
    error_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(log.readAll());
    return false;
  }
  display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
  x_->display = XOpenDisplay(display_.toLatin1().constData());
  if (!x_->display) {
    error_ = QStringLiteral("cannot open display ") + display_;
    return false;
  }
  return true;
}

// Returns once Openbox has taken over the desktop; windows mapped before that could appear without
// frames and be reparented later.
bool VirtualDesktop::startWindowManager() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  env.insert(QStringLiteral("HOME"), scratch_.path());  // its settings stay out of the user's
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch_.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), scratch_.filePath(QStringLiteral("cache")));
  manager_.setProcessEnvironment(env);
  manager_.setProcessChannelMode(QProcess::MergedChannels);
  manager_.setStandardOutputFile(scratch_.filePath(QStringLiteral("openbox.log")));
  manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
  Display* d = x_->display;
  // A manager that follows the EWMH convention sets this property on the root window when it is in
  // charge.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const bool managed = waitUntil(
      [&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data);
        if (data) XFree(data);
        // An exit of the manager also ends the wait, so that a failed start doesn't use up the
        // whole timeout; the check below tells the two cases apart.
        return count == 1 || manager_.state() == QProcess::NotRunning;
      },
      kEventMs, kPollMs);
  if (!managed || manager_.state() == QProcess::NotRunning) {
    error_ = QStringLiteral("openbox did not start");
    return false;
  }
  return true;
}

// Points a Qt program at this desktop: the xcb platform, whatever the calling environment chose,
// and no OpenGL integration.
void VirtualDesktop::applyTo(QProcessEnvironment& environment) const {
  environment.insert(QStringLiteral("DISPLAY"), display_);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
}

// Starts this same executable again, limited to one test, and turns its outcome into expectations
// of the calling test. An empty run.test means the test that is running now.
void VirtualDesktop::runChild(const ChildRun& run) const {
  const QString test = run.test.isEmpty() ? currentTest() : run.test;
  const QString folder = QStringLiteral(ORVEX_SCREENSHOT_DIR);
  // Pictures left from an earlier run would satisfy the existence check at the end.
  for (const QString& name : run.screenshots)
    QFile::remove(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  applyTo(env);
  env.insert(QLatin1String(kChildVariable), test);
  // The child runs one test, whatever shard of the program this one is.
  env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  // The X libraries' own allocations are not ours to judge; leaks of this
  // code are checked by the offscreen tests.
  env.insert(QStringLiteral("ASAN_OPTIONS"),
             env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
  // Inserted last, so the caller's variables win over the ones set above.
  env.insert(run.environment);
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  if (!run.workingDirectory.isEmpty()) child.setWorkingDirectory(run.workingDirectory);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + test});
  // False on a timeout, and also when the child could not be started.
  const bool finished = child.waitForFinished(run.timeoutMs);
  if (!finished) {
    child.kill();
    child.waitForFinished(5000);
  }
  const QByteArray output = child.readAll();
  const std::string tail = output.right(6000).toStdString();
  EXPECT_TRUE(finished) << test.toStdString() << " did not finish\n" << tail;
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << tail;
  EXPECT_EQ(child.exitCode(), 0) << tail;
  // An exit code of 0 is not enough: a filter that matches no test gives it too, and so does a
  // skipped test. The OK line shows that the test ran and passed.
  EXPECT_TRUE(output.contains("[       OK ] " + test.toUtf8())) << tail;
  for (const QString& name : run.screenshots)
    EXPECT_TRUE(QFile::exists(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
        << name.toStdString() << ".png not written";
}

// True just for the test the child was started for. Comparing names, not merely finding the
// variable, keeps a different test from taking itself for the child.
bool VirtualDesktop::inChild() {
  const QString test = qEnvironmentVariable(kChildVariable);
  return !test.isEmpty() && test == currentTest();
}

void VirtualDesktop::runCurrentTestOnNewDesktop(QSize size, const ChildRun& run) {
  const VirtualDesktop desktop(WindowManager{}, size);  // no manager; Xlib defines None
  if (!desktop.isReady()) GTEST_SKIP() << desktop.error().toStdString();
  desktop.runChild(run);
}

// The pattern is a regular expression that may match anywhere in the title: "Log" also finds
// "Login", and an empty pattern finds every titled window. Returns an empty list without a
// display.
QList<VirtualDesktop::Window> VirtualDesktop::windows(const QString& titlePattern) const {
  QList<Window> all, matching;
  if (!x_->display) return matching;
  Display* d = x_->display;
  collectWindows(d, DefaultRootWindow(d), DefaultRootWindow(d), all);
  const QRegularExpression pattern(titlePattern);
  for (const Window& w : all)
    if (pattern.match(w.title).hasMatch()) matching.append(w);
  return matching;
}

// If several windows match in one poll, the last one listed wins. `minimum` passes over matching
// windows that are still too small in either direction. Empty on timeout.
std::optional<VirtualDesktop::Window> VirtualDesktop::waitForWindow(const QString& titlePattern,
                                                                    int timeoutMs,
                                                                    QSize minimum) const {
  std::optional<Window> found;
  waitUntil(
      [&] {
        for (const Window& w : windows(titlePattern))
          if (w.geometry.width() >= minimum.width() && w.geometry.height() >= minimum.height())
            found = w;
        return found.has_value();
      },
      timeoutMs, kPollMs);
  return found;
}

bool VirtualDesktop::waitForNoWindow(const QString& titlePattern, int timeoutMs) const {
  return waitUntil([&] { return windows(titlePattern).isEmpty(); }, timeoutMs, kPollMs);
}

// A snapshot to take before an action; waitForNewWindow() then looks for ids that are not in it.
// Untitled and unmapped windows are left out, so one that gets its title later counts as new.
QList<unsigned long> VirtualDesktop::windowIds() const {
  QList<unsigned long> ids;
  for (const Window& w : windows(QStringLiteral(".*")))
    ids << w.id;
  return ids;
}

std::optional<VirtualDesktop::Window> VirtualDesktop::waitForNewWindow(const QList<unsigned long>& known,
                                                                       int timeoutMs) const {
  std::optional<Window> found;
  waitUntil(
      [&] {
        // The size limits pass over small windows such as tooltips: 100x60 is ignored, 101x61 is
        // taken.
        for (const Window& w : windows(QStringLiteral(".*")))
          if (!known.contains(w.id) && w.geometry.width() > 100 && w.geometry.height() > 60) found = w;
        return found.has_value();
      },
      timeoutMs, kPollMs);
  return found;
}

// Gone means no longer listed: a window that was hidden, or lost its title, counts as well as one
// that was destroyed.
bool VirtualDesktop::waitForWindowGone(unsigned long windowId, int timeoutMs) const {
  return waitUntil(
      [&] {
        for (const Window& w : windows(QStringLiteral(".*")))
          if (w.id == windowId) return false;
        return true;
      },
      timeoutMs, kPollMs);
}

// Keyboard focus often sits on an untitled inner window, so this climbs from there to the nearest
// ancestor with a title. Empty when there is no focus or no such ancestor below the root.
std::optional<VirtualDesktop::Window> VirtualDesktop::focusedWindow() const {
  if (!x_->display) return std::nullopt;
  Display* d = x_->display;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  const ::Window root = DefaultRootWindow(d);
  // PointerRoot is 1, no focus 0.
  for (::Window w = focus; w > 1 && w != root;) {
    const QString title = windowTitle(d, w);
    if (!title.isEmpty()) {
      for (const Window& candidate : windows(QString()))
        if (candidate.id == w) return candidate;
      // The window has a title but is not in the list of viewable ones, so it is returned without
      // a geometry.
      return Window{w, title, QRect()};
    }
    ::Window r = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    // Fails when the window vanished during the climb; there is no parent to go on from then.
    if (!XQueryTree(d, w, &r, &parent, &children, &n)) break;
    if (children) XFree(children);
    w = parent;
  }
  return std::nullopt;
}

bool VirtualDesktop::waitForFocus(unsigned long windowId, int timeoutMs) const {
  return waitUntil(
      [&] {
        const auto focused = focusedWindow();
        return focused && focused->id == windowId;
      },
      timeoutMs, kPollMs);
}

QString VirtualDesktop::describeWindows() const {
  QStringList lines;
  for (const Window& w : windows(QString()))
    lines << QStringLiteral("\"%1\" at %2,%3 %4x%5")
                 .arg(w.title)
                 .arg(w.geometry.x())
                 .arg(w.geometry.y())
                 .arg(w.geometry.width())
                 .arg(w.geometry.height());
  const auto focused = focusedWindow();
  lines << QStringLiteral("focus: ") + (focused ? focused->title : QStringLiteral("none"));
  return lines.join(QLatin1Char('\n'));
}

// True only if the tool ran and exited with 0. The timeout branch also covers a tool that could
// not be started. Its error messages go to the test's own error output.
bool VirtualDesktop::xdotool(const QStringList& arguments) const {
  QProcess tool;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display_);
  tool.setProcessEnvironment(env);
  tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  tool.start(QStringLiteral("xdotool"), arguments);
  if (!tool.waitForFinished(kEventMs)) {
    tool.kill();
    tool.waitForFinished(1000);
    return false;
  }
  return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// xdotool types a character missing from the keymap by binding it to a
// spare key and unbinding it when it ends; a program that reads the key
// after that (a busy one) loses the character. Characters bound here first
// stay bound for the life of the desktop, so xdotool finds them in place.
void VirtualDesktop::bindCharacters(const QString& text) const {
  Display* d = x_->display;
  if (!d) return;
  int first = 0, last = 0;
  XDisplayKeycodes(d, &first, &last);
  bool changed = false;
  for (const uint ucs : text.toUcs4()) {
    if (ucs < 0x80) continue;
    // X uses Latin-1 codes as keysyms directly and marks other Unicode characters with 0x01000000:
    // U+00E9 becomes 0xE9, U+4E2D becomes 0x01004E2D.
    const KeySym sym = ucs < 0x100 ? KeySym(ucs) : KeySym(0x01000000 | ucs);
    if (XKeysymToKeycode(d, sym) != 0) continue;
    int perCode = 0;
    // Read afresh for each character, because the previous round may have filled the key that was
    // spare before.
    KeySym* map = XGetKeyboardMapping(d, KeyCode(first), last - first + 1, &perCode);
    int spare = 0;
    // Searches from the highest keycode down for a key without any symbol. The map holds perCode
    // entries a key: with first 8 and perCode 7, key 10 owns entries 14 to 20. Zero can mean
    // "none", as X keycodes start at 8.
    for (int code = last; code >= first && !spare; --code) {
      bool empty = true;
      for (int i = 0; i < perCode; ++i) empty = empty && map[(code - first) * perCode + i] == NoSymbol;
      if (empty) spare = code;
    }
    XFree(map);
    if (!spare) return;
    // The same symbol with and without Shift, so the state of that key doesn't matter.
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(d, spare, 2, both, 1);
    XSync(d, False);
    changed = true;
  }
  if (changed) QThread::msleep(200);  // the program takes the new map first
}

// Binding comes before xdotool looks at the keymap. The "--" lets the text start with a dash
// without being read as an option.
bool VirtualDesktop::type(const QString& text, int delayMs) const {
  bindCharacters(text);
  return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QString::number(delayMs),
                  QStringLiteral("--"), text});
}

// Spaces separate keys pressed one after another, and a plus sign joins a chord: "ctrl+a Delete"
// becomes two arguments.
bool VirtualDesktop::key(const QString& keys) const {
  QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"),
                        QStringLiteral("--")};
  arguments += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return xdotool(arguments);
}

bool VirtualDesktop::movePointer(QPoint at) const {
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                  QString::number(at.y())});
}

// Moves and clicks in one run of xdotool; --sync holds the click back until the pointer has moved.
bool VirtualDesktop::click(QPoint at, int button) const {
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                  QString::number(at.y()), QStringLiteral("click"), QString::number(button)});
}

// The 100 ms between the clicks have to stay below the double-click interval of the program under
// test.
bool VirtualDesktop::doubleClick(QPoint at, int button) const {
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                  QString::number(at.y()), QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                  QStringLiteral("--delay"), QStringLiteral("100"), QString::number(button)});
}

// A null area stands for the whole first screen; others are clipped. On 800x600, an area of
// 200x200 at 700,500 shrinks to 100x100. The result is empty if nothing is left or there is no
// display.
QRect VirtualDesktop::onScreen(const QRect& area) const {
  if (!x_->display) return QRect();
  const QRect screen(QPoint(0, 0), size_);
  return area.isNull() ? screen : area.intersected(screen);
}

// Gives a null image when the area is off the screen or cannot be read, so callers can test
// isNull().
QImage VirtualDesktop::grab(const QRect& area) const {
  const QRect r = onScreen(area);
  std::vector<quint32> pixels;
  if (r.isEmpty() || !readPixels(r, pixels)) return QImage();
  return toImage(pixels, r.size());
}

// The polls compare pixels read into buffers kept across polls; an image is
// made only for what the caller gets back.
bool VirtualDesktop::waitForChange(const QRect& area, const QImage& before, int timeoutMs) const {
  const QRect r = onScreen(area);
  // Nothing can be read here, which equals a null image: that is a change unless `before` was null
  // too.
  if (r.isEmpty()) return !before.isNull();
  std::vector<quint32> now;
  // A failed read counts as no change and the polling goes on. A `before` of another size than the
  // clipped area differs at the first read.
  return waitUntil([&] { return readPixels(r, now) && !samePixels(now, r.size(), before); }, timeoutMs, kPollMs);
}

bool VirtualDesktop::waitForImage(const QRect& area, const QImage& expected, int timeoutMs) const {
  const QRect r = onScreen(area);
  if (r.isEmpty()) return expected.isNull();
  std::vector<quint32> now;
  return waitUntil([&] { return readPixels(r, now) && samePixels(now, r.size(), expected); }, timeoutMs, kPollMs);
}

// Returns the picture once it has stayed the same for stillMs. If it never settles, the latest
// picture read comes back when time runs out, so a result is no proof of stillness.
QImage VirtualDesktop::waitForStill(const QRect& area, int stillMs, int timeoutMs) const {
  const QRect r = onScreen(area);
  std::vector<quint32> last, now;
  if (r.isEmpty() || !readPixels(r, last)) return QImage();
  QElapsedTimer still;
  still.start();
  waitUntil(
      [&] {
        if (readPixels(r, now) && now != last) {
          // Swapping keeps both buffers allocated; the older picture is overwritten by the next
          // read.
          last.swap(now);
          still.restart();
        }
        return still.elapsed() >= stillMs;
      },
      std::min(timeoutMs, kStillBoundMs), kPollMs);
  return toImage(last, r.size());
}

// Returns the path of the PNG, or an empty string if the grab or the writing failed. An existing
// file of that name is replaced.
QString VirtualDesktop::saveScreenshot(const QString& name, const QRect& area) const {
  const QString folder = QStringLiteral(ORVEX_SCREENSHOT_DIR);
  QDir().mkpath(folder);
  const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
  return grab(area).save(path) ? path : QString();
}

}  // namespace orvex::testing
