#pragma once

#include <QtGlobal>

#if defined(ORVEX_LIBRARY)
#define ORVEX_EXPORT Q_DECL_EXPORT
#elif defined(ORVEX_CARRIED)
// Compiled (hidden) into another library.
#define ORVEX_EXPORT
#else
#define ORVEX_EXPORT Q_DECL_IMPORT
#endif
