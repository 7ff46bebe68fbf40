/*
 * Switches CALVEX_EXPORT between exporting and importing, depending on CALVEX_LIBRARY.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(CALVEX_LIBRARY)
#define CALVEX_EXPORT Q_DECL_EXPORT
#else
#define CALVEX_EXPORT Q_DECL_IMPORT
#endif
