#pragma once

// Operand values of the P-code interpreter and the comparison rules of its
// operators. Invalid values are NaN; zero and equality use the 1e-6
// tolerance (the rules of IsDoubleZero, IsDoubleEquals and IsDoubleLess,
// inlined for the element loops).

#include "formula/compiler/symbol_info.h"

#include <cmath>
#include <cstdint>

namespace calvex {

inline bool zero(double x) { return std::fabs(x) < 0.000001; }
inline bool equal(double x, double y) { return zero(x - y); }
inline bool less(double x, double y) { return !std::isnan(x) && !std::isnan(y) && x < y && !equal(x, y); }
inline double truth(bool b) { return b ? 1.0 : 0.0; }
void fill(double* out, int count, double v);

// Sub-output an 'E' symbol stands for: its 1-based number in szOutName.
int selectedOutput(const SymbolInfo* s);
// Designates s as a series: its own array, or out filled with its number
// over [begin, end).
double* toDoubleRange(int begin, int end, double* out, const SymbolInfo* s);
// The value of s at one bar.
double toDouble(int bar, const SymbolInfo* s);

// An operand as the element loops read it: its series, or (series null)
// the number every bar holds.
struct Operand {
    const double* series = nullptr;
    double number = 0;
    double at(int bar) const { return series ? series[bar] : number; }
};
Operand operandOf(const SymbolInfo* s);

// Result of a comparison opcode; false when the element stays unchanged.
bool compared(uint32_t code, double x, double y, double& out);
// Logical and/or; false when the element stays unchanged.
bool combined(uint32_t code, double x, double y, bool numberMode, double& out);

}  // namespace calvex
