#pragma once
// The price fields of an environment's bars as columns, for a whole pass that
// reads several of them. Bars are 88-byte records: a formula using highs,
// lows and closes would walk all of them once per field, where one walk can
// take every field it used in its last pass.
//
// Belongs to one environment's state (CBasicEnvInfo) and is used on that
// kernel's thread only.

#include "formula/kernel/calc_environ.h"

#include <vector>

namespace Tarvo {

enum PriceField { kFieldOpen, kFieldHigh, kFieldLow, kFieldClose, kPriceFields };

class PriceColumns {
public:
    // A new pass begins (the kernel's message 2): the fields of the last
    // one are remembered when the formula stays (keepFields).
    void newPass(bool keepFields);
    // Writes field of env's bars to out[0 .. nDataNum) from the columns and
    // returns true, taking the columns first (every field the last pass
    // used, in one walk) when that pass used this field and others; false
    // leaves the bars to the caller.
    bool fill(const ICalcEnviron* env, PriceField field, double* out);

private:
    void take(const ICalcEnviron* env, unsigned fields);

    unsigned m_seen = 0;     // fields asked for in this pass
    unsigned m_learned = 0;  // fields the last pass asked for
    unsigned m_held = 0;     // fields the columns hold
    const ICalcEnviron* m_env = nullptr;
    const tag_HISDAT* m_bars = nullptr;
    int m_count = 0;
    std::vector<double> m_columns[kPriceFields];
};

}  // namespace Tarvo
