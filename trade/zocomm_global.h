/*
 * Makes ZOCOMM_EXPORT export symbols while ZOCOMM_LIBRARY is defined, and import them otherwise.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(ZOCOMM_LIBRARY)
#define ZOCOMM_EXPORT Q_DECL_EXPORT
#else
#define ZOCOMM_EXPORT Q_DECL_IMPORT
#endif
