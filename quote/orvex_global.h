#pragma once

#include <QtGlobal>

#if defined(ORVEX_LIBRARY)
#define ORVEX_EXPORT Q_DECL_EXPORT
#else
#define ORVEX_EXPORT Q_DECL_IMPORT
#endif
