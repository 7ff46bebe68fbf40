#pragma once
// Whether and how the web engine may start, decided once by the program
// before anything starts the engine (main, before the application
// object). Running as root (effective or real user id 0) the engine's
// sandbox is switched off, with one warning in the log; otherwise it stays
// on. An engine whose helper process is missing would end the program when
// started: it is then never started, and the web views show a message
// instead of a page. GUI thread only.

#include <QProcessEnvironment>
#include <QString>

struct WebEngineStatus {
  bool canStart = true;
  // Why it cannot start; empty when it can.
  QString reason;
};

// The helper process the engine would start, as the engine looks for it.
WebEngineStatus probeWebEngine(const QProcessEnvironment& environment);

// Whether this process runs with user id 0.
bool runningAsRoot();
// Switches the sandbox off for root (see above); before the application
// object.
void decideWebEngineSandbox(bool asRoot);
// Keeps probeWebEngine's result for the views; after the application
// object, before any view.
void checkWebEngine();

// What the views follow; a program that never prepared starts the engine.
const WebEngineStatus& webEngineStatus();
void setWebEngineStatus(const WebEngineStatus& status);
// The text an empty view shows when the engine cannot start.
QString webEngineUnavailableText(const WebEngineStatus& status);
