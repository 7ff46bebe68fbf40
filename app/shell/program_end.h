#pragma once
// The ways the program ends from outside its own windows, led into the one
// shutdown of main.
//
// Signals: once watchSignals ran, SIGTERM, SIGINT and SIGHUP no longer end
// the process on the spot. The handler only writes the signal's number to
// a pipe; a socket notifier reads it on the GUI thread, latches the request
// (quitRequested) and calls `quit` from the event loop, which is expected
// to end every event loop. A signal that comes while no event loop runs is
// handled once one does; a loop that was only waiting for something at the
// time may end early, so code that starts a loop afterwards asks
// quitRequested first. The handler stays installed to the end of the
// process: a signal during the shutdown is swallowed instead of cutting it
// short.
//
// exit(): a library may end the process with exit() while the program
// runs (Qt's X11 connection does when the display goes). The program
// defines exit() itself, in front of the C library's: on the GUI thread,
// with a shutdown armed that has not run yet, it runs that shutdown first,
// while every object, the application object and all statics still exist,
// then goes on into the C library's exit() with the code given (exit
// handlers, static destructors). An exit() on another thread, before
// armShutdown or once the shutdown started goes straight on. runShutdown
// runs the armed shutdown at most once, from main or from exit().
//
// GUI thread only, the signal handler aside.

#include <functional>

#include "app/shell/host_global.h"

class HOST_EXPORT ProgramEnd {
 public:
  // False, with a warning, when the pipe or a handler cannot be set up
  // (the signals then keep their default action). Needs the application
  // object; a second call only replaces `quit`.
  static bool watchSignals(std::function<void(int signal)> quit);
  // A signal was received since watchSignals.
  static bool quitRequested();
  // The notifier goes; later signals are swallowed unread.
  static void stopWatching();

  static void armShutdown(std::function<void()> shutdown);
  // Runs the armed shutdown unless it ran or runs already.
  static void runShutdown();
};
