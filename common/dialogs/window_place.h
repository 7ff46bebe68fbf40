#pragma once
// Where the window system has a top-level window. Qt's own idea of it can
// be stale: under some window managers a frameless window that the manager
// reparented is kept at (0, 0) although it shows elsewhere, and so is every
// place Qt derives from it (mapToGlobal, the pop-ups of combo boxes and
// date fields, dialogs centred on it). These helpers serve every window of
// the program, quote and trade side alike. GUI thread only.
//
// Compiled, hidden, into each library that carries the caption bar.

#include <QPoint>

class QWidget;

// The top-left of the window's client area on the screen, asked of the X
// server on X11; Qt's idea elsewhere or when the server does not answer.
QPoint windowSystemOrigin(const QWidget* window);

// Makes Qt's idea of the shown top-level window's place the window
// system's, so that what is placed from it lands on the window. Nothing
// happens for a hidden, minimised, maximised or full-screen window, or when
// both agree. True when Qt's idea had to be corrected.
bool syncWindowPlace(QWidget* window);

// Keeps Qt's idea of the window's place in step from now on: once the
// window is shown and placed by the window manager, and whenever it is
// activated. Idempotent; the watcher is a child of the window.
void followWindowPlace(QWidget* window);
