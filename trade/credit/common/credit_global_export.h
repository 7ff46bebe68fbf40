#pragma once
// The library's exports: CreateModuleWidget and the library-wide globals.

#include <QtGlobal>

#define CREDIT_EXPORT Q_DECL_EXPORT
