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

#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace orvex {

inline constexpr char kProgramEndingProperty[] = "orvexProgramEnding";
inline constexpr char kProgramClosingProperty[] = "orvexProgramClosing";
inline constexpr char kKeptCopiesProperty[] = "orvexKeptCopies";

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

// Copies of unsaved work for an end the GUI thread takes no part in (it is
// blocked in a round trip to the display or in a long call): whenever its
// work changes, an UnsavedWork window sets here a writer holding a copy of
// it, which writes it as keepUnsavedWork would; once the work is saved,
// kept or gone, the window drops it. The program's end writes what is left
// when its wait for the GUI thread is over, on the thread that ends the
// process. One set per process: the first library to ask on the GUI thread
// lends its own, through a property of the application object.
class KeptCopies {
 public:
  using Writer = std::function<void()>;

  // GUI thread.
  static KeptCopies& shared() {
    static KeptCopies local;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return local;
    const QVariant known = app->property(kKeptCopiesProperty);
    if (known.isValid()) return *reinterpret_cast<KeptCopies*>(known.value<quintptr>());
    app->setProperty(kKeptCopiesProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&local)));
    return local;
  }

  // The writer must hold copies only, never the window: it may run on any
  // thread, after the window is gone.
  void set(const void* owner, Writer writer) {
    std::lock_guard<std::mutex> hold(mutex_);
    writers_[owner] = std::move(writer);
  }
  void drop(const void* owner) {
    Writer gone;
    std::lock_guard<std::mutex> hold(mutex_);
    if (auto found = writers_.find(owner); found != writers_.end()) {
      gone = std::move(found->second);
      writers_.erase(found);
    }
  }
  bool holds(const void* owner) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return writers_.count(owner) != 0;
  }
  // Any thread: writes each copy left once and forgets it; how many.
  int writeAll() {
    std::map<const void*, Writer> taken;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      taken.swap(writers_);
    }
    for (auto& entry : taken)
      if (entry.second) entry.second();
    return int(taken.size());
  }

 private:
  mutable std::mutex mutex_;
  std::map<const void*, Writer> writers_;
};

}  // namespace orvex

Q_DECLARE_INTERFACE(orvex::UnsavedWork, "orvex.UnsavedWork/1")
