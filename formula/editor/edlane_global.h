#pragma once

#include <QtCore/qglobal.h>

#if defined(EDLANE_LIBRARY)
#define EDLANE_EXPORT Q_DECL_EXPORT
#else
#define EDLANE_EXPORT Q_DECL_IMPORT
#endif
