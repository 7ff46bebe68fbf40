// Precompiled for every target that uses Qt's Widgets: the Core set and
// Qt's Gui and Widgets headers.
#include "cmake/pch/core.h"

#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>
