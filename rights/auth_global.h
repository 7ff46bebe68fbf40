#pragma once

#include <QtGlobal>

#if defined(AUTH_LIBRARY)
#define AUTH_EXPORT Q_DECL_EXPORT
#else
#define AUTH_EXPORT Q_DECL_IMPORT
#endif
