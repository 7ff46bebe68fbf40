#pragma once
// Whether the program is ending, as the windows that ask before they close
// read it. Two marks, properties of the application object so every library
// sees the one mark:
// - programEnding(): nobody may be asked. The end came from outside the
//   user's keyboard (a signal, the display lost, an exit() of a library, a
//   close no one answered). Such a window asks nothing and closes; before
//   that the program has told every UnsavedWork window to keep its work.
// - programClosing(): an end is under way, asked or not. Every event loop
//   ends right after a question's answer, so no question may offer to stay
//   open. True whenever programEnding() is.

#include <QCoreApplication>
#include <QObject>
#include <QVariant>

namespace orvex {

inline constexpr char kProgramEndingProperty[] = "orvexProgramEnding";
inline constexpr char kProgramClosingProperty[] = "orvexProgramClosing";

inline bool programEnding() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && app->property(kProgramEndingProperty).toBool();
}

inline bool programClosing() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && (app->property(kProgramClosingProperty).toBool() || programEnding());
}

inline void markProgramEnding() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(kProgramEndingProperty, true);
}

// The user asked for the end (the close question answered 是).
inline void markProgramClosing() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(kProgramClosingProperty, true);
}

// A window holding work of the user's that it would ask about before it
// closes ("save?"). At an end nobody may be asked about, the program calls
// keepUnsavedWork() on every such window before any closes: the work goes
// to a file of its own (never over the stored copy) with a log line naming
// the file, and the window holds nothing unsaved after. Where no folder
// takes the file (a full disk, folders it may not write), the log says so
// with the reason for each folder tried. GUI thread.
class UnsavedWork {
 public:
  virtual ~UnsavedWork() = default;
  virtual void keepUnsavedWork() = 0;
};

// The one rule for a window that asks before it closes: at an end nobody
// may be asked about, its work is kept where it can be and the window
// closes without a question, kept or not. True in that case (the caller
// closes and asks nothing); false when the window may ask as usual.
inline bool keptWithoutAsking(UnsavedWork& work) {
  if (!programEnding()) return false;
  work.keepUnsavedWork();
  return true;
}

}  // namespace orvex

Q_DECLARE_INTERFACE(orvex::UnsavedWork, "orvex.UnsavedWork/1")
