/*
 * Marks symbols as exported when QUORIN_LIBRARY is defined, and imported otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(QUORIN_LIBRARY)
#define QUORIN_EXPORT Q_DECL_EXPORT
#else
#define QUORIN_EXPORT Q_DECL_IMPORT
#endif
