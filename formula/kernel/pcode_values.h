#pragma once

// Operand values of the P-code interpreter and the comparison rules of its
// operators. Invalid values are NaN; zero and equality use the 1e-6
// tolerance.

#include "formula/compiler/symbol_info.h"

#include <cstdint>

namespace calvex {

bool zero(double x);
bool equal(double x, double y);
bool less(double x, double y);
inline double truth(bool b) { return b ? 1.0 : 0.0; }
void fill(double* out, int count, double v);

// Sub-output an 'E' symbol stands for: its 1-based number in szOutName.
int selectedOutput(const SymbolInfo* s);
// s holds its own series (or a series sub-output).
bool isSeriesBacked(const SymbolInfo* s);
// Designates s as a series: its own array, or out filled with its number
// over [begin, end).
double* toDoubleRange(int begin, int end, double* out, const SymbolInfo* s);
double* toDoubleArray(int count, double* out, const SymbolInfo* s);
// The value of s at one bar.
double toDouble(int bar, const SymbolInfo* s);

// Result of a comparison opcode; false when the element stays unchanged.
bool compared(uint32_t code, double x, double y, double& out);
// Logical and/or; false when the element stays unchanged.
bool combined(uint32_t code, double x, double y, bool numberMode, double& out);

}  // namespace calvex
