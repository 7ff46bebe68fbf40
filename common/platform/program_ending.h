#pragma once
// Whether the program is ending: marked once when the run is asked to end
// from inside a window's loop (a signal, the close question), read by
// windows whose closing question cannot offer to stay open, since every
// event loop ends right after their answer. A property of the application
// object, so every library sees the one mark.

#include <QCoreApplication>
#include <QVariant>

namespace orvex {

inline constexpr char kProgramEndingProperty[] = "orvexProgramEnding";

inline bool programEnding() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && app->property(kProgramEndingProperty).toBool();
}

inline void markProgramEnding() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->setProperty(kProgramEndingProperty, true);
}

}  // namespace orvex
