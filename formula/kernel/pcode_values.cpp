/*
 * Turns formula symbols into the doubles the interpreter computes with, and decides comparisons
 * and logical operators for single pairs of values. A symbol is read as a series or as one number,
 * with NaN standing for a value that is absent. The decision functions return false when the
 * caller must keep its old result, in which case out is not set.
 */
#include "formula/kernel/pcode_values.h"

#include "formula/kernel/kernel_symbols.h"
#include "formula/kernel/quote_time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace calvex {

// "3" selects slot 2; an empty name, "0" or a number beyond the slots selects slot 0.
int selectedOutput(const SymbolInfo* s) {
    const int k = s->szOutName[0] ? std::atoi(s->szOutName) - 1 : 0;
    return k >= 0 && k < kSlotCount ? k : 0;
}

void fill(double* out, int count, double v) {
    for (int i = 0; i < count; ++i)
        out[i] = v;
}

Operand operandOf(const SymbolInfo* s) {
    Operand o;
    // Stays NaN when a series or sub-output has no storage, so such an operand reads as missing on
    // every bar.
    o.number = std::nan("");
    if (s->cType == kTypeSeries) {
        o.series = seriesOf(s);
    } else if (s->cType == kTypeMulti) {
        const int k = selectedOutput(s);
        void* sub = slotOf(s, k);
        if (s->szOutTypes[k] == kTypeSeries && sub)
            o.series = static_cast<const double*>(sub);
        else if (sub && s->szOutTypes[k] == kTypeNumber)
            o.number = *static_cast<double*>(sub);
    } else {
        o.number = symbolNumber(s);
    }
    return o;
}

double* toDoubleRange(int begin, int end, double* out, const SymbolInfo* s) {
    const Operand o = operandOf(s);
    if (o.series)
        return const_cast<double*>(o.series);
    for (int i = std::max(begin, 0); i < end; ++i)
        out[i] = o.number;
    return out;
}

double toDouble(int bar, const SymbolInfo* s) {
    if (s->cType == kTypeSeries) {
        const double* own = seriesOf(s);
        // Only negative bars are caught; the caller keeps bar below the series length.
        return own && bar >= 0 ? own[bar] : std::nan("");
    }
    if (s->cType == kTypeMulti) {
        const int k = selectedOutput(s);
        const double* sub = static_cast<const double*>(slotOf(s, k));
        if (!sub)
            return std::nan("");
        return s->szOutTypes[k] == kTypeSeries ? (bar >= 0 ? sub[bar] : std::nan("")) : *sub;
    }
    return symbolNumber(s);
}
bool compared(uint32_t code, double x, double y, double& out) {
    const bool nx = std::isnan(x), ny = std::isnan(y);
    if (code == op::kEq) {
        out = nx && ny ? 1 : (nx || ny ? 0 : truth(equal(x, y)));
        return true;
    }
    if (code == op::kNe) {
        out = nx && ny ? 0 : (nx || ny ? 1 : truth(!equal(x, y)));
        return true;
    }
    if (nx || ny)
        return false;
    switch (code) {
    case op::kLt: out = truth(less(x, y)); break;
    case op::kGt: out = truth(less(y, x)); break;
    case op::kLe: out = truth(!less(y, x)); break;
    default: out = truth(!less(x, y)); break;
    }
    return true;
}

// With numberMode, a missing side of an AND counts as true, so NaN and 0 give 0. For OR it counts
// as false in both modes.
bool combined(uint32_t code, double x, double y, bool numberMode, double& out) {
    const bool nx = std::isnan(x), ny = std::isnan(y);
    if (nx && ny)
        return false;
    if (code == op::kAnd) {
        if (!numberMode && (nx || ny))
            return false;
        out = truth((nx || !zero(x)) && (ny || !zero(y)));
        return true;
    }
    out = truth((!nx && !zero(x)) || (!ny && !zero(y)));
    return true;
}

}  // namespace calvex
