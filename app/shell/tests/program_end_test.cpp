// The ways the program ends from outside: signals led into the event loop,
// and exit() called by a library. Each case runs in a child process of its
// own (the state is process-wide and the process ends).
#include "app/shell/program_end.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <chrono>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "common/platform/program_ending.h"
#include "testing/wait.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

class ProgramEndTest : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

int s_runs = 0;
void countedShutdown() { fprintf(stderr, "shutdown %d\n", ++s_runs); }
void exitHandler() { fputs("exit handler\n", stderr); }

struct SignalCase {
  int signal;
  const char* name;
};

class SignalEnds : public ProgramEndTest, public ::testing::WithParamInterface<SignalCase> {};

// The signal neither kills the process nor calls the quit at once: the
// quit comes from the event loop, with the signal, and is latched.
TEST_P(SignalEnds, TheRunThroughTheEventLoop) {
  const int sent = GetParam().signal;
  EXPECT_EXIT(
      {
        static int quitWith = 0;
        if (!ProgramEnd::watchSignals([](int signal) { quitWith = signal; })) std::_Exit(10);
        if (ProgramEnd::quitRequested()) std::_Exit(11);
        raise(sent);
        if (quitWith != 0) std::_Exit(12);  // from the handler itself
        if (!orvex::testing::waitUntil([] { return quitWith != 0; })) {
          fputs("no quit came within 20 s of the signal\n", stderr);
          std::_Exit(13);
        }
        std::_Exit(quitWith == sent && ProgramEnd::quitRequested() ? 0 : 14);
      },
      ::testing::ExitedWithCode(0), HasSubstr(std::string("ending on ") + GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnds,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGINT, "SIGINT"},
                                           SignalCase{SIGHUP, "SIGHUP"}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return std::string(info.param.name);
                         });

// A signal after the watch stopped (the shutdown runs) is swallowed: the
// process lives on, no quit comes.
TEST_F(ProgramEndTest, ASignalDuringTheShutdownIsSwallowed) {
  EXPECT_EXIT(
      {
        static bool quit = false;
        ProgramEnd::watchSignals([](int) { quit = true; });
        ProgramEnd::stopWatching();
        raise(SIGTERM);
        orvex::testing::settle(200);
        std::_Exit(quit ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

// Qt's own code calls exit() (here the command-line parser's help): the
// armed shutdown runs before every exit handler, and the process keeps
// the code Qt gave.
TEST_F(ProgramEndTest, AnExitFromALibraryRunsTheShutdownFirst) {
  EXPECT_EXIT(
      {
        std::atexit(&exitHandler);
        ProgramEnd::armShutdown(&countedShutdown);
        QCommandLineParser parser;
        parser.showHelp(3);
      },
      ::testing::ExitedWithCode(3), AllOf(HasSubstr("shutdown 1\nexit handler"), Not(HasSubstr("shutdown 2"))));
}

// main ran the shutdown itself: the later exit() does not run it again.
TEST_F(ProgramEndTest, TheShutdownRunsOnce) {
  EXPECT_EXIT(
      {
        ProgramEnd::armShutdown(&countedShutdown);
        ProgramEnd::runShutdown();
        ProgramEnd::runShutdown();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), AllOf(HasSubstr("shutdown 1"), Not(HasSubstr("shutdown 2"))));
}

bool onGuiThread() { return QThread::currentThread() == qApp->thread(); }

// An exit() off the GUI thread never tears the GUI down from there, nor
// returns to its caller: the GUI thread, in its loop, runs the shutdown and
// ends the process with the code. A GUI thread that never comes to it (here
// it waits for that very thread) leaves the process to end without the
// shutdown once the wait is over.
TEST_F(ProgramEndTest, AnExitOnAnotherThreadEndsOnTheGuiThread) {
  EXPECT_EXIT(
      {
        std::atexit(&exitHandler);
        ProgramEnd::armShutdown([] { fprintf(stderr, "shutdown on the GUI thread %d\n", int(onGuiThread())); });
        std::thread([] {
          std::exit(4);
          fputs("exit() returned\n", stderr);
        }).detach();
        QTimer::singleShot(20000, [] { std::_Exit(30); });
        QEventLoop().exec();
        std::_Exit(31);
      },
      ::testing::ExitedWithCode(4),
      AllOf(HasSubstr("shutdown on the GUI thread 1\nexit handler"), Not(HasSubstr("returned"))));
  EXPECT_EXIT(
      {
        std::atexit(&exitHandler);
        ProgramEnd::setOtherThreadExitWait(300);
        ProgramEnd::armShutdown(&countedShutdown);
        std::thread([] { std::exit(4); }).join();
        std::_Exit(31);
      },
      ::testing::ExitedWithCode(4),
      AllOf(HasSubstr("did not end in time"), Not(HasSubstr("shutdown 1")), Not(HasSubstr("exit handler"))));
}

// Whatever the GUI thread does when another thread calls exit(), the
// settings and the closing line are written, in that order, and the
// process ends with the code given within the wait: the GUI thread in its
// loop runs the shutdown whole, the settings written ahead; one whose
// shutdown then waits for the exiting thread (Qt's X event thread) leaves
// the closing line to that thread; one that never comes to it (it waits
// for that very thread) leaves the last words whole to it, and no
// shutdown runs.
TEST_F(ProgramEndTest, AnExitOnAnotherThreadWritesTheSettingsAndTheClosingLine) {
  enum class Gui { InItsLoop, ShutdownWaitsForTheThread, WaitsForTheThread };
  const struct {
    const char* name;
    Gui gui;
    const char* said;
    const char* closing;  // by the exiting thread, after the wait
    const char* unsaid;
  } cases[] = {
      {"in its loop", Gui::InItsLoop, "settings\nshutdown begins\nshutdown ends\nexit handler", "", "closing line"},
      {"shutdown waits", Gui::ShutdownWaitsForTheThread, "settings\nshutdown begins\n", "in time; ending without the shutdown\nclosing line", "shutdown ends"},
      {"waits for the thread", Gui::WaitsForTheThread, "", "in time; ending without the shutdown\nsettings\nclosing line", "shutdown begins"},
  };
  for (const auto& c : cases) {
    static Gui gui;
    gui = c.gui;
    EXPECT_EXIT(
        {
          std::atexit(&exitHandler);
          ProgramEnd::setOtherThreadExitWait(300);
          ProgramEnd::armShutdown(
              [] {
                fputs("shutdown begins\n", stderr);
                if (gui == Gui::ShutdownWaitsForTheThread) std::this_thread::sleep_for(std::chrono::seconds(30));
                fputs("shutdown ends\n", stderr);
              },
              [] { fprintf(stderr, "settings%s\n", onGuiThread() || gui == Gui::WaitsForTheThread ? "" : " off"); },
              [] { fputs("closing line\n", stderr); });
          std::thread exiting([] { std::exit(4); });
          QTimer::singleShot(20000, [] { std::_Exit(30); });
          if (gui == Gui::WaitsForTheThread)
            exiting.join();
          else
            QEventLoop().exec();
          std::_Exit(31);
        },
        ::testing::ExitedWithCode(4),
        AllOf(HasSubstr(c.said), HasSubstr(c.closing), Not(HasSubstr(c.unsaid)), Not(HasSubstr("off"))))
        << c.name;
  }
}

// A window holding unsaved work that keeps a copy of it for an end on
// another thread, as the editors do.
class KeepingWindow : public QWidget, public orvex::UnsavedWork {
  Q_OBJECT
  Q_INTERFACES(orvex::UnsavedWork)

 public:
  KeepingWindow() {
    orvex::KeptCopies::shared().set(this, [] { fputs("kept from the copy\n", stderr); });
  }
  ~KeepingWindow() override { orvex::KeptCopies::shared().drop(this); }
  void keepUnsavedWork() override {
    if (!orvex::KeptCopies::shared().holds(this)) return;  // kept already
    fprintf(stderr, "kept by the window on the GUI thread %d\n", int(onGuiThread()));
    orvex::KeptCopies::shared().drop(this);
  }
};

// An exit() on another thread keeps the unsaved work once, whatever the GUI
// thread does: the window keeps it when the GUI thread comes to the end;
// when it never comes (blocked in a round trip to the display, a long call)
// the exiting thread writes the window's copy once the wait is over, before
// the last words.
TEST_F(ProgramEndTest, AnExitOnAnotherThreadKeepsTheUnsavedWorkWhateverTheGuiThreadDoes) {
  enum class Gui { InItsLoop, ShutdownWaitsForTheThread, Blocked };
  const struct {
    const char* name;
    Gui gui;
    const char* said;
    const char* unsaid;
  } cases[] = {
      {"in its loop", Gui::InItsLoop, "kept by the window on the GUI thread 1\nsettings\n", "kept from the copy"},
      {"shutdown waits", Gui::ShutdownWaitsForTheThread, "kept by the window on the GUI thread 1\nsettings\nshutdown",
       "kept from the copy"},
      {"blocked", Gui::Blocked, "in time; ending without the shutdown\nkept from the copy\nsettings\nclosing line",
       "kept by the window"},
  };
  for (const auto& c : cases) {
    static Gui gui;
    gui = c.gui;
    EXPECT_EXIT(
        {
          ProgramEnd::setOtherThreadExitWait(300);
          ProgramEnd::armShutdown(
              [] {
                fputs("shutdown\n", stderr);
                if (gui == Gui::ShutdownWaitsForTheThread) std::this_thread::sleep_for(std::chrono::seconds(30));
              },
              [] { fputs("settings\n", stderr); }, [] { fputs("closing line\n", stderr); });
          KeepingWindow window;
          std::thread exiting([] { std::exit(6); });
          QTimer::singleShot(20000, [] { std::_Exit(30); });
          if (gui == Gui::Blocked)
            std::this_thread::sleep_for(std::chrono::seconds(30));
          else
            QEventLoop().exec();
          std::_Exit(31);
        },
        ::testing::ExitedWithCode(6), AllOf(HasSubstr(c.said), Not(HasSubstr(c.unsaid))))
        << c.name;
  }
}

// An exit() met inside the running shutdown (a display that is gone, used
// again) lets no more of it run, nor exit handlers over its remains: the
// last words do, and the process ends with the code given.
TEST_F(ProgramEndTest, AnExitInsideTheShutdownEndsWithTheLastWords) {
  EXPECT_EXIT(
      {
        std::atexit(&exitHandler);
        ProgramEnd::armShutdown(
            [] {
              fputs("shutdown begins\n", stderr);
              std::exit(5);
              fputs("shutdown goes on\n", stderr);
            },
            [] { fputs("last words\n", stderr); });
        ProgramEnd::runShutdown();
        std::_Exit(31);
      },
      ::testing::ExitedWithCode(5),
      AllOf(HasSubstr("shutdown begins"), HasSubstr("last words"), Not(HasSubstr("goes on")),
            Not(HasSubstr("exit handler"))));
  // Once the shutdown ran whole, the last words are not said.
  EXPECT_EXIT(
      {
        ProgramEnd::armShutdown(&countedShutdown, [] { fputs("last words\n", stderr); });
        ProgramEnd::runShutdown();
        std::exit(6);
      },
      ::testing::ExitedWithCode(6), AllOf(HasSubstr("shutdown 1"), Not(HasSubstr("last words"))));
}

// Where the code waits when the run ends: a window's own loop opened over
// a frame, as the program's dialogs, questions and menus are.
enum class Waiting { DialogOfTheFrame, QuestionOverADialog, MenuOfTheFrame, AllocatedDialogOfTheFrame };

struct WaitingCase {
  const char* name;
  Waiting waiting;
};

const WaitingCase kWaitingCases[] = {
    {"DialogOfTheFrame", Waiting::DialogOfTheFrame},
    {"QuestionOverADialog", Waiting::QuestionOverADialog},
    {"MenuOfTheFrame", Waiting::MenuOfTheFrame},
    {"AllocatedDialogOfTheFrame", Waiting::AllocatedDialogOfTheFrame},
};

// Opens the case's windows (on the stack but one, as the program does) and
// runs `inside` from the innermost loop; returns what the innermost exec()
// gave.
int waitIn(Waiting waiting, QWidget& frame, std::function<void()> inside) {
  QTimer::singleShot(0, std::move(inside));
  if (waiting == Waiting::AllocatedDialogOfTheFrame) {
    QPointer<QDialog> dialog = new QDialog(&frame);
    const int answer = dialog->exec();
    delete dialog;
    return answer;
  }
  if (waiting == Waiting::MenuOfTheFrame) {
    QMenu menu(&frame);
    menu.addAction(QStringLiteral("a"));
    return menu.exec(QPoint(10, 10)) ? 1 : 0;
  }
  QDialog dialog(&frame);
  if (waiting == Waiting::DialogOfTheFrame) return dialog.exec();
  int answer = -2;
  QTimer::singleShot(0, &dialog, [&] {
    QDialog question(&dialog);
    answer = question.exec();
  });
  dialog.exec();
  return answer;
}

class EndingWhileWaiting : public ProgramEndTest, public ::testing::WithParamInterface<WaitingCase> {};

// exit() from inside the loops (the display went): the shutdown deletes
// the frame those windows belong to, which must not free them with it;
// the process ends with the code given.
TEST_P(EndingWhileWaiting, AnExitFromInsideRunsTheShutdownWithoutFreeingTheWindows) {
  const Waiting waiting = GetParam().waiting;
  EXPECT_EXIT(
      {
        static QWidget* frame = new QWidget;
        frame->show();
        ProgramEnd::armShutdown([] {
          delete frame;
          fputs("frame deleted\n", stderr);
        });
        waitIn(waiting, *frame, [] { std::exit(7); });
        std::_Exit(20);  // exit() never returns here
      },
      ::testing::ExitedWithCode(7), AllOf(HasSubstr("frame deleted"), Not(HasSubstr("Sanitizer"))));
}

// endRun from inside the loops (a signal came): the windows are declined,
// every exec() returns to the code that waits in it, the outermost loop
// ends too, and a loop started afterwards returns at once. The shutdown is
// main's to run, later.
TEST_P(EndingWhileWaiting, EndRunLetsEveryLoopReturn) {
  const Waiting waiting = GetParam().waiting;
  EXPECT_EXIT(
      {
        ProgramEnd::armShutdown(&countedShutdown);
        auto* frame = new QWidget;
        frame->show();
        int answer = -1;
        bool outerLeft = false;
        QEventLoop outer;
        QTimer::singleShot(0, [&] {
          answer = waitIn(waiting, *frame, [] { ProgramEnd::endRun(); });
          for (QWidget* window : QApplication::topLevelWidgets())
            if (window != frame && window->isVisible()) std::_Exit(21);  // left on the screen
        });
        QTimer::singleShot(20000, [] { std::_Exit(22); });
        outer.exec();
        outerLeft = true;
        if (!ProgramEnd::quitRequested()) std::_Exit(23);
        if (!orvex::programEnding()) std::_Exit(27);  // windows asked later know the end
        {
          QDialog later(frame);
          QTimer::singleShot(2000, [] { std::_Exit(24); });
          if (later.exec() != QDialog::Rejected) std::_Exit(25);
        }
        delete frame;
        std::_Exit(outerLeft && answer == 0 && s_runs == 0 ? 0 : 26);
      },
      ::testing::ExitedWithCode(0), Not(HasSubstr("Sanitizer")));
}

INSTANTIATE_TEST_SUITE_P(Windows, EndingWhileWaiting, ::testing::ValuesIn(kWaitingCases),
                         [](const ::testing::TestParamInfo<WaitingCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

#include "program_end_test.moc"
