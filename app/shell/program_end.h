#pragma once
// The ways the program ends from outside its own windows, led into the one
// shutdown of main.
//
// Signals: once watchSignals ran, SIGTERM, SIGINT and SIGHUP no longer end
// the process on the spot. The handler only writes the signal's number to
// a pipe; a socket notifier reads it on the GUI thread, latches the request
// (quitRequested) and calls `quit` from the event loop, which is expected
// to end the run (endRun). The handler stays installed to the end of the
// process: a signal during the shutdown is swallowed instead of cutting it
// short.
//
// endRun: the run ends from wherever it is asked (a signal, the close
// question answered inside another window's loop). Unless the user asked
// for the end, nobody may be asked (orvex::programEnding()) and every
// window holding unsaved work keeps it aside first (orvex::UnsavedWork);
// the shutdown does the same for an end that did not pass here (an exit()
// of a library, an event loop ended by one). The shutdown never runs
// inside an event loop it would then pull from under its caller: the
// dialogs that run a loop of their own are declined, menus close, every
// event loop ends and a loop started afterwards returns at once, so the
// code waiting in each exec() goes on and returns; main's shutdown then
// runs from the outermost level.
//
// exit(): a library may end the process with exit() while the program
// runs (Qt's X11 connection does when the display goes). The program
// defines exit() itself, in front of the C library's: on the GUI thread,
// with a shutdown armed that has not run yet, it runs that shutdown first,
// while every object, the application object and all statics still exist,
// then goes on into the C library's exit() with the code given (exit
// handlers, static destructors). An exit() before armShutdown, or once
// the shutdown is done, goes straight on. One on the GUI thread while the
// shutdown runs (Xlib's, when a display that is gone is used again, as
// deleting a web view does) cannot let the rest run: the last words run
// (the settings, the closing log line) and the process ends with its code
// (_exit). One on another thread never ends the process from there: the
// GUI thread is asked to end it with that code: it keeps the unsaved work
// and says the last words ahead (when a closing line is armed apart),
// then runs the shutdown and exit(); the calling thread waits, never
// returning into its caller. When the process still lives after
// otherThreadExitWait (the shutdown waits for the calling thread, Qt's X
// event thread say, or the GUI thread never comes to it), the calling
// thread says what is left: the unsaved work from the copies the windows
// left (orvex::KeptCopies), then the closing line after the settings
// written ahead, or the last words whole when no shutdown started (the GUI
// thread then held from starting one), and ends the process without the
// shutdown (_exit). An exit() on the GUI thread never returns to the
// loops it came from: before the shutdown, the windows that run those
// loops (dialogs in exec(), open menus) are hidden, and one declared on
// the stack is taken from its parent and ended in place (no deletion of a parent frees it as if allocated, and none of it
// outlasts the library of its class); the others go with their owners.
// runShutdown runs the armed shutdown at most once, from main or from
// exit().
//
// GUI thread only, the signal handler and exit() aside.

#include <functional>

#include "app/shell/host_global.h"

class HOST_EXPORT ProgramEnd {
 public:
  // False, with a warning, when the pipe or a handler cannot be set up
  // (the signals then keep their default action). Needs the application
  // object; a second call only replaces `quit`.
  static bool watchSignals(std::function<void(int signal)> quit);
  // A signal was received since watchSignals, or endRun was called.
  static bool quitRequested();
  // Ends every event loop and declines the windows that run one; main's
  // shutdown follows once the outermost loop has returned. Needs the
  // application object.
  static void endRun(bool userAsked = false);
  // The caller runs inside an event loop nested in another one (a dialog's
  // exec(), a menu, a local wait).
  static bool insideNestedLoop();
  // The notifier goes; later signals are swallowed unread.
  static void stopWatching();

  // `lastWords`: what must run even when the shutdown cannot finish; with
  // a `closingLine` apart (the log's last line, safe on any thread), the
  // last words are the rest (the settings) and the line follows them.
  static void armShutdown(std::function<void()> shutdown, std::function<void()> lastWords = {},
                          std::function<void()> closingLine = {});
  // How long an exit() on another thread waits for the GUI thread to end
  // the process.
  static constexpr int kOtherThreadExitWaitMs = 10000;
  static void setOtherThreadExitWait(int ms);
  // Runs the armed shutdown unless it ran or runs already.
  static void runShutdown();
  static bool shutdownStarted();
};
