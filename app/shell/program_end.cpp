#include "app/shell/program_end.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <QtDebug>

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "common/platform/program_ending.h"

namespace {

struct Watched {
  int signal;
  const char* name;
};
constexpr Watched kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

// Written by the handler, read on the GUI thread. Never closed: a late
// signal must not write into a descriptor that by then means something else.
int s_pipe[2] = {-1, -1};
QSocketNotifier* s_notifier = nullptr;
std::function<void(int)> s_quit;
bool s_quitRequested = false;

std::function<void()> s_shutdown;
// Taken under s_wordsMutex: an exit() on another thread may say them.
std::function<void()> s_lastWords;
std::function<void()> s_closingLine;
std::mutex s_wordsMutex;
// The settings were written ahead of a shutdown handed over from another
// thread: only the closing line is left.
std::atomic<bool> s_keptAhead{false};
// Read by exit() on any thread.
std::atomic<bool> s_armed{false};
std::atomic<bool> s_shutdownStarted{false};
std::atomic<bool> s_shutdownDone{false};
std::atomic<bool> s_handedOver{false};
std::atomic<int> s_otherThreadExitWaitMs{ProgramEnd::kOtherThreadExitWaitMs};
// The windows' copies of their unsaved work, found on the GUI thread when
// the shutdown is armed, written by an exit() on another thread that the
// GUI thread did not answer.
std::atomic<orvex::KeptCopies*> s_keptCopies{nullptr};

const char* nameOf(int signal) {
  for (const Watched& w : kSignals)
    if (w.signal == signal) return w.name;
  return "?";
}

// Only async-signal-safe calls here.
void onSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  if (write(s_pipe[1], &number, 1) < 0) {
    // A full pipe already holds a request.
  }
  errno = saved;
}

void readSignals() {
  unsigned char numbers[16];
  int last = 0;
  ssize_t n = 0;
  while ((n = read(s_pipe[0], numbers, sizeof numbers)) > 0) last = numbers[n - 1];
  if (last == 0) return;
  s_quitRequested = true;
  qInfo().noquote() << QStringLiteral("ending on %1").arg(QLatin1String(nameOf(last)));
  if (s_quit) s_quit(last);
}

bool openPipe() {
  if (s_pipe[0] >= 0) return true;
  if (pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) == 0) return true;
  s_pipe[0] = s_pipe[1] = -1;
  return false;
}

bool installHandlers() {
  struct sigaction action {};
  action.sa_handler = &onSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const Watched& w : kSignals)
    if (sigaction(w.signal, &action, nullptr) != 0) return false;
  return true;
}

void (*cExit())(int) {
  static const auto real = reinterpret_cast<void (*)(int)>(dlsym(RTLD_NEXT, "exit"));
  return real;
}

// The windows that may run a loop of their own: dialogs shown modal (exec()
// makes them so, and keeps them so while it runs, shown or hidden) and the
// open menus and other pop-ups.
QList<QPointer<QWidget>> loopWindows() {
  QList<QPointer<QWidget>> windows;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    const bool modalDialog = qobject_cast<QDialog*>(window) && window->testAttribute(Qt::WA_ShowModal);
    const bool popup = window->windowType() == Qt::Popup && window->isVisible();
    if (modalDialog || popup) windows.append(window);
  }
  return windows;
}

// Before any window closes at an end nobody may be asked about: every
// window holding unsaved work keeps it aside.
void keepUnsavedWork() {
  QList<QPointer<QWidget>> windows;
  for (QWidget* widget : QApplication::allWidgets())
    if (qobject_cast<orvex::UnsavedWork*>(widget)) windows.append(widget);
  for (const QPointer<QWidget>& window : windows)
    if (auto* work = qobject_cast<orvex::UnsavedWork*>(window.data())) work->keepUnsavedWork();
}

// Each answer may run code that closes or deletes other windows.
void declineLoopWindows() {
  for (const QPointer<QWidget>& window : loopWindows()) {
    if (!window || !window->isVisible()) continue;
    if (auto* dialog = qobject_cast<QDialog*>(window.data()))
      dialog->reject();
    else
      window->close();
  }
}

// Whether the object lies on the calling thread's stack: a window declared
// in the function that runs its exec().
bool onThisStack(const void* object) {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
  void* low = nullptr;
  size_t size = 0;
  const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
  pthread_attr_destroy(&attributes);
  const auto at = reinterpret_cast<uintptr_t>(object);
  const auto from = reinterpret_cast<uintptr_t>(low);
  return known && at >= from && at - from < size;
}

// The windows of loops that will never return are hidden. One on the stack
// is taken from its parent and ended in place, while everything it uses
// still exists: the parent's deletion would free it as if allocated, and
// kept alive it would outlast the library of its class, which the shutdown
// unloads. Its storage stays the stack's; the frame that holds it never
// runs again. The others go with their owners, as at any end.
void setLoopWindowsAside() {
  const QList<QPointer<QWidget>> windows = loopWindows();
  if (QWidget* active = QApplication::activeWindow(); active && windows.contains(active))
    QApplication::setActiveWindow(nullptr);
  QList<QPointer<QWidget>> onStack;
  for (const QPointer<QWidget>& window : windows) {
    if (window) window->hide();
    if (!window || !onThisStack(window.data())) continue;
    window->setParent(nullptr, window->windowFlags());
    onStack << window;
  }
  for (const QPointer<QWidget>& window : onStack)
    if (window) window->~QWidget();
}

bool onGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void tell(const char* text) {
  if (::write(2, text, strlen(text)) < 0) {
    // Nothing else can be told.
  }
}

// The last words, taken at most once from whichever thread comes first.
std::function<void()> takeLastWords() {
  std::lock_guard<std::mutex> hold(s_wordsMutex);
  return std::exchange(s_lastWords, nullptr);
}

std::function<void()> takeClosingLine() {
  std::lock_guard<std::mutex> hold(s_wordsMutex);
  return std::exchange(s_closingLine, nullptr);
}

// The GUI thread's part of an exit() handed over from another thread:
// the unsaved work and the settings first, before anything of the
// shutdown that might wait for the thread that called exit() (Qt's X
// event thread, say), then the shutdown and the C library's exit().
void endHandedOver(int status) {
  {
    std::lock_guard<std::mutex> hold(s_wordsMutex);
    if (!s_shutdownStarted) {
      orvex::markProgramEnding();
      if (qobject_cast<QApplication*>(QCoreApplication::instance())) keepUnsavedWork();
      if (s_closingLine && s_lastWords) {
        std::exchange(s_lastWords, nullptr)();
        s_keptAhead = true;
      }
    }
  }
  std::exit(status);
}

// An exit() on a thread other than the GUI thread once the shutdown is
// armed: the GUI thread is asked to end the process (endHandedOver). This
// thread touches nothing of the GUI while that one may, and never returns
// into the code that called exit() (a library that does not expect it
// to). Should the process still live when the wait is over (the GUI
// thread blocked, or waiting for this thread), what the user would miss
// is said from here: the closing line after the settings the GUI thread
// wrote ahead, or, when the GUI thread never came to the shutdown, the
// last words whole; from then on the GUI thread starts no shutdown and
// says nothing (it waits for the lock held here). The process then ends
// with the code given, never by a second exit() beside the GUI thread's.
[[noreturn]] void endOnGuiThread(int status) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && !s_shutdownStarted && !s_handedOver.exchange(true))
    QMetaObject::invokeMethod(app, [status] { endHandedOver(status); }, Qt::QueuedConnection);
  const std::chrono::milliseconds wait(s_otherThreadExitWaitMs.load());
  std::this_thread::sleep_for(wait);
  tell("exit() on another thread: the program did not end in time; ending without the shutdown\n");
  // Tried in steps rather than with a timed lock, which the thread checker
  // cannot follow.
  std::unique_lock<std::mutex> hold(s_wordsMutex, std::defer_lock);
  const auto giveUp = std::chrono::steady_clock::now() + wait;
  while (!hold.try_lock() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The work the GUI thread did not keep, from the copies the windows left
  // (a window that kept its work dropped its copy), before the last words.
  if (orvex::KeptCopies* copies = s_keptCopies.load()) copies->writeAll();
  if (hold.owns_lock()) {
    const bool started = s_shutdownStarted.exchange(true);
    std::function<void()> lastWords = started ? nullptr : std::exchange(s_lastWords, nullptr);
    std::function<void()> closing = !started || s_keptAhead ? std::exchange(s_closingLine, nullptr) : nullptr;
    if (lastWords) lastWords();
    if (closing) closing();
  }
  _exit(status);
}

// An exit() on the GUI thread from inside the running shutdown (Xlib ends
// the process at every use of a display that is gone, and deleting a web
// view uses it). The rest of the shutdown cannot run: the last words do
// (the settings written, the closing log line), then the process ends
// with the code given, running no exit handler or static destructor over
// the half-finished shutdown.
[[noreturn]] void endInsideShutdown(int status) {
  qWarning("exit() during the shutdown: the settings are written and the program ends");
  if (std::function<void()> lastWords = takeLastWords()) lastWords();
  if (std::function<void()> closing = takeClosingLine()) closing();
  _exit(status);
}

}  // namespace

bool ProgramEnd::watchSignals(std::function<void(int signal)> quit) {
  s_quit = std::move(quit);
  if (s_notifier) return true;
  if (!QCoreApplication::instance() || !openPipe()) {
    qWarning("signals keep their default action: no pipe for them");
    return false;
  }
  s_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read);
  QObject::connect(s_notifier, &QSocketNotifier::activated, &readSignals);
  if (!installHandlers()) {
    qWarning("signals keep their default action: no handler for them");
    return false;
  }
  return true;
}

bool ProgramEnd::quitRequested() { return s_quitRequested; }

void ProgramEnd::endRun(bool userAsked) {
  s_quitRequested = true;
  if (userAsked) {
    orvex::markProgramClosing();
  } else {
    orvex::markProgramEnding();
    keepUnsavedWork();
  }
  declineLoopWindows();
  QCoreApplication::exit(0);
}

bool ProgramEnd::insideNestedLoop() { return QThread::currentThread()->loopLevel() > 1; }

void ProgramEnd::stopWatching() {
  delete s_notifier;
  s_notifier = nullptr;
  s_quit = nullptr;
}

void ProgramEnd::armShutdown(std::function<void()> shutdown, std::function<void()> lastWords,
                             std::function<void()> closingLine) {
  cExit();  // looked up now, not inside someone's exit()
  if (QCoreApplication::instance()) s_keptCopies = &orvex::KeptCopies::shared();
  s_shutdown = std::move(shutdown);
  {
    std::lock_guard<std::mutex> hold(s_wordsMutex);
    s_lastWords = std::move(lastWords);
    s_closingLine = std::move(closingLine);
  }
  s_armed = bool(s_shutdown);
}

void ProgramEnd::setOtherThreadExitWait(int ms) { s_otherThreadExitWaitMs = ms; }

void ProgramEnd::runShutdown() {
  {
    // Not beside last words said on another thread.
    std::lock_guard<std::mutex> hold(s_wordsMutex);
    if (s_shutdownStarted || !s_shutdown) return;
    s_shutdownStarted = true;
  }
  const bool widgets = qobject_cast<QApplication*>(QCoreApplication::instance());
  // An end no one asked at the keyboard (a library's exit(), an event loop
  // ended by a library) asks no window.
  if (!orvex::programClosing()) {
    orvex::markProgramEnding();
    if (widgets) keepUnsavedWork();
  }
  // From exit() inside event loops that will never return.
  if (QThread::currentThread()->loopLevel() > 0 && widgets) setLoopWindowsAside();
  s_shutdown();
  {
    std::lock_guard<std::mutex> hold(s_wordsMutex);
    s_lastWords = nullptr;
    s_closingLine = nullptr;
  }
  s_shutdownDone = true;
}

bool ProgramEnd::shutdownStarted() { return s_shutdownStarted; }

// In front of the C library's exit() for every library of the process (the
// program exports it). Exit handlers and static destructors run in the
// reverse order of their registration, so none of them could run the
// shutdown before the statics that Qt and the libraries made lazily are
// destroyed: this runs it before them all.
extern "C" HOST_EXPORT void exit(int status) noexcept {
  if (onGuiThread()) {
    if (s_shutdownStarted && !s_shutdownDone) endInsideShutdown(status);
    ProgramEnd::runShutdown();
  } else if (s_armed) {
    endOnGuiThread(status);
  }
  if (void (*real)(int) = cExit()) real(status);
  _exit(status);
}
