/*
 * Marks classes as exported while VANTRO_LIBRARY is defined and imported otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(VANTRO_LIBRARY)
#define VANTRO_EXPORT Q_DECL_EXPORT
#else
#define VANTRO_EXPORT Q_DECL_IMPORT
#endif
