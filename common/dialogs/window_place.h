#pragma once
// Where the window system has a top-level window. Qt's own idea of it can
// be stale: under some window managers a frameless window that the manager
// reparented is kept at (0, 0) although it shows elsewhere. GUI thread only.

#include <QPoint>

class QWidget;

// The top-left of the window's client area on the screen, asked of the X
// server on X11; Qt's idea elsewhere or when the server does not answer.
QPoint windowSystemOrigin(const QWidget* window);
