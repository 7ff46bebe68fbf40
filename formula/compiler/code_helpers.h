#pragma once

// Small exported helpers of the formula engine tied to P-code values.

#include "formula/calvex_global.h"

#include <cstdint>

// Sets every bit of n doubles (the engine's invalid-value marker); n <= 0 does nothing.
CALVEX_EXPORT void QSetInValid(double* values, int n);
CALVEX_EXPORT void SetDoubleArray(double* values, double value, int n);
// Every code counts as an index code.
CALVEX_EXPORT bool IsZS(const char* code, int16_t set);
// Board of a stock code in market set 0 or 1; -1 for any other set.
CALVEX_EXPORT int16_t SetOfStock(int16_t set, const char* code);
// Catalogue set named by a "$i", "$c", "$t", "$r" or "$m" prefix; 0 otherwise.
CALVEX_EXPORT int GetGSSet(const char* text);
// Hash of a name, 0 to 210.
CALVEX_EXPORT long NameHash(const char* text);
