// Qt's threads that end only while the process exits are gone before the
// libraries are unloaded. Each case runs in a child process of its own
// (the test main registered the wait, as the program's main does).
#include "common/platform/qt_thread_ends.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QMetaObject>
#include <QProcess>

#include <pthread.h>
#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "testing/wait.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

void tell(const char* text) {
  if (::write(2, text, strlen(text)) < 0) {
    // Nothing else can be told.
  }
}

// Holds its thread in its end, after Qt's run of it is over and before
// the thread-specific destructors (QtCore's among them) run, as a loaded
// machine may; tells whether a key the thread had values under was
// deleted meanwhile (QtCore's, which it deletes when it is unloaded).
class LingeringEnd {
 public:
  void noteKeys() {
    for (pthread_key_t key = 0; key < PTHREAD_KEYS_MAX; ++key)
      if (pthread_getspecific(key)) keys_.push_back(key);
  }
  ~LingeringEnd() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
      for (pthread_key_t key : keys_)
        if (!pthread_getspecific(key)) {
          tell("a key went while the thread was ending: its thread data is lost\n");
          return;
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    tell("the thread ended with its keys\n");
  }

 private:
  std::vector<pthread_key_t> keys_;
};

class QtThreadEnds : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The D-Bus connection manager's thread, which Qt ends in a global
// destructor during exit(), is still ending when exit() goes on to unload
// the libraries: the exit waits for it. (A bus of its own, so that an
// object of the manager's thread can be reached.)
TEST_F(QtThreadEnds, TheDBusThreadStillEndingAtTheExitIsAwaitedBeforeTheLibrariesGo) {
  EXPECT_EXIT(
      {
        QProcess daemon;
        // Its socket in the run's temporary folder, which goes with the run.
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1",
                                     "--address=unix:dir=" + QDir::tempPath()});
        if (!daemon.waitForStarted(20000)) std::_Exit(8);
        if (!orvex::testing::waitUntil([&daemon] { return daemon.canReadLine() || daemon.waitForReadyRead(10); }))
          std::_Exit(9);
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        const QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("own bus"));
        QDBusConnectionInterface* manager = bus.interface();  // lives in the manager's thread
        if (!manager) std::_Exit(10);
        static std::atomic<bool> ran{false};
        QMetaObject::invokeMethod(
            manager,
            [] {
              static thread_local LingeringEnd end;
              end.noteKeys();
              ran = true;
            },
            Qt::QueuedConnection);
        if (!orvex::testing::waitUntil([] { return ran.load(); })) std::_Exit(11);
        daemon.kill();
        daemon.waitForFinished(20000);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0),
      AllOf(HasSubstr("the thread ended with its keys"), Not(HasSubstr("is lost"))));
}

// The wait counts the threads by their names, and only while they last.
TEST_F(QtThreadEnds, TheWaitEndsWhenTheNamedThreadsAreGone) {
  EXPECT_EXIT(
      {
        std::atomic<bool> release{false};
        std::thread named([&release] {
          prctl(PR_SET_NAME, "QDBusConnection", 0, 0, 0);
          while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        if (!orvex::testing::waitUntil([] { return orvex::platform::qtThreadsEndingAtExit() == 1; }))
          std::_Exit(10);
        if (orvex::platform::awaitQtThreadsEnding(50)) std::_Exit(11);  // still there
        release = true;
        named.join();
        std::_Exit(orvex::platform::awaitQtThreadsEnding(20000) ? 0 : 12);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
