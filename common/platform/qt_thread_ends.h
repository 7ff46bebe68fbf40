#pragma once
// Qt's own threads that end only while the process exits, awaited before
// the libraries are unloaded.
//
// Qt stops some threads of its own only at the end: the D-Bus connection
// manager's (the network bearer plug-ins start it with the first
// QNetworkAccessManager) in a global destructor, during exit(); the global
// pool's, the bearer thread and the X event reader when the application
// object goes. QThread::wait() returns once such a thread's run is over,
// while the thread is still ending: its thread data is freed only by a
// thread-specific destructor of QtCore as the thread goes. QtCore deletes
// that key when it is unloaded at the end of exit(), and a thread still
// ending by then never frees its data (a leak that depends on where that
// thread is).
//
// awaitQtThreadsAtExit() has the exit wait, after every exit handler
// registered later (the global destructors Qt registers as it makes its
// statics) and before the libraries are unloaded, until none of these
// threads is left, at most kQtThreadEndWaitMs: the D-Bus manager's always,
// the others once the application object is gone (an exit() while it
// lives leaves them running, and their data with them). Call it at the
// start of main, before the application object; later calls do nothing.
// Any thread.

#include <QCoreApplication>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace orvex::platform {

// The threads' names as the kernel keeps them (15 characters at most).
inline constexpr char kQtThreadEndingInExit[] = "QDBusConnection";
inline constexpr const char* kQtThreadsEndingWithTheApplication[] = {"Thread (pooled)", "Qt bearer threa",
                                                                     "QXcbEventQueue"};
inline constexpr int kQtThreadEndWaitMs = 5000;

// The name of a thread of this process; empty once it is gone.
inline std::string threadName(const char* tid) {
  const std::string path = std::string("/proc/self/task/") + tid + "/comm";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char name[32] = {};
  const ssize_t n = ::read(fd, name, sizeof name - 1);
  ::close(fd);
  if (n <= 0) return {};
  name[strcspn(name, "\n")] = '\0';
  return name;
}

inline bool endsAtExit(const std::string& name) {
  if (name == kQtThreadEndingInExit) return true;
  if (QCoreApplication::instance()) return false;
  for (const char* ending : kQtThreadsEndingWithTheApplication)
    if (name == ending) return true;
  return false;
}

// How many of them this process has, the caller aside.
inline int qtThreadsEndingAtExit() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return 0;
  const std::string self = std::to_string(::gettid());
  int count = 0;
  while (const dirent* task = ::readdir(tasks)) {
    if (task->d_name[0] == '.' || self == task->d_name) continue;
    if (endsAtExit(threadName(task->d_name))) ++count;
  }
  ::closedir(tasks);
  return count;
}

// False when some are still there after `boundMs`.
inline bool awaitQtThreadsEnding(int boundMs = kQtThreadEndWaitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
  while (qtThreadsEndingAtExit() > 0) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline void awaitQtThreadsAtExit() {
  static const bool registered = std::atexit([] { awaitQtThreadsEnding(); }) == 0;
  (void)registered;
}

}  // namespace orvex::platform
