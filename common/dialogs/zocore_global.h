/*
 * Makes ZOCORE_EXPORT export, import or nothing, depending on the build's macros.
 */
#pragma once

#include <QtGlobal>

#if defined(ZOCORE_LIBRARY)
#define ZOCORE_EXPORT Q_DECL_EXPORT
#elif defined(ZOCORE_CARRIED)
#define ZOCORE_EXPORT
#else
#define ZOCORE_EXPORT Q_DECL_IMPORT
#endif
