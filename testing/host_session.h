#pragma once
// The program host run as a process on a virtual desktop, the way a user
// starts it: always through scripts/run-host (as make run does), with the
// environment of the test program minus its own Qt and web-engine
// settings, plus the desktop's DISPLAY, the built application folder
// (build/bin) as ORVEX_APPDIR, a fresh temporary ORVEX_HOME, and the
// update manifest at a loopback port where nothing answers (a test never
// reaches an outside server). What the program does is seen from outside:
// its windows (VirtualDesktop), its daily log file in the home's "Log"
// folder, and its exit.
//
// The destructor kills a program still running (the script of
// startLikeMakeRun with it). Use from one thread.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace orvex::testing {

class VirtualDesktop;

class HostSession {
 public:
  explicit HostSession(const VirtualDesktop& desktop);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // An environment setting for the next start (ORVEX_QUOTE_ADDR, ...).
  void setEnvironment(const QString& name, const QString& value);
  // The next start finds its home as a user's program does: under HOME set
  // to `userHome`, with no ORVEX_HOME. log() then reads nothing.
  void useUserHome(const QString& userHome);
  // Run as root, the next start has no rights to ignore files' modes (as a
  // user who is not root); otherwise it changes nothing.
  void dropRootFileRights() { dropRootFileRights_ = true; }
  // The next start sees an application folder of its own: every entry of
  // the built one (linked, not copied) plus `file`, as a user who put an
  // outside library beside the program. False when it cannot be made.
  bool addToApplicationFolder(const QString& file);
  // Starts it through scripts/run-host, which starts a loopback peer
  // (quoteserver, gatewayserver, mdserver) for every peer address not set
  // here, points host at them and stops them when host ends. The script's
  // lines go to output().
  bool start();
  // The same with every peer address set here dropped: all three peers
  // come from the script, as with make run.
  bool startLikeMakeRun();
  bool isRunning() const { return process_.state() != QProcess::NotRunning; }
  // Waits for the program to end; false when it still runs after the bound.
  bool waitForExit(int timeoutMs);
  int exitCode() const { return process_.exitCode(); }
  QProcess::ExitStatus exitStatus() const { return process_.exitStatus(); }
  // Sends `signal` to the program host itself, not to the script that
  // started it; false when host does not run (testing/session_endings.cpp).
  bool signalProgram(int signal) const;
  // The program host's process id; 0 when it does not run.
  qint64 programPid() const;
  // What the program wrote to stdout and stderr, for failure messages.
  QString output() const;

  QString home() const { return home_.path(); }
  // Every line of the program's daily log files (<home>/Log/<yyyy-MM-dd>.log) so far.
  QString log() const;
  // Waits until the log holds `text` after the first `from` characters;
  // true when it came within the bound.
  bool waitForLog(const QString& text, int timeoutMs, int from = 0) const;

 private:
  bool launch(const QProcessEnvironment& environment);

  QTemporaryDir home_;
  QTemporaryDir scratch_;
  QProcessEnvironment environment_;
  QProcess process_;
  bool dropRootFileRights_ = false;
};

}  // namespace orvex::testing
