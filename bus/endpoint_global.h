/*
 * Exports the bus symbols when ENDPOINT_LIBRARY is defined and imports them otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(ENDPOINT_LIBRARY)
#define ENDPOINT_EXPORT Q_DECL_EXPORT
#else
#define ENDPOINT_EXPORT Q_DECL_IMPORT
#endif
