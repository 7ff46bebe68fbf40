/*
 * Serves a price field from cached columns. fill records each request, newPass turns those
 * requests into the set to load, and take loads that set in one walk when fill first needs it.
 */
#include "formula/functions/price_columns.h"

#include <bitset>
#include <cstring>

namespace Tarvo {

void PriceColumns::newPass(bool keepFields)
{
    if (!keepFields)
        m_learned = 0;
    else if (m_seen != 0)  // new input between passes keeps what was learned
        m_learned = m_seen;
    m_seen = 0;
    // Bars may change in place under the same pointer and count, so each pass must load again.
    m_held = 0;
}

bool PriceColumns::fill(const ICalcEnviron* env, PriceField field, double* out)
{
    const unsigned bit = 1u << field;
    // Noted before any refusal: a first pass asking for high and low gets false twice but leaves 2
    // | 4 = 6, so the next pass loads both.
    m_seen |= bit;
    const int n = env->nDataNum;
    const bool same = m_env == env && m_bars == env->pHisDat && m_count == n;
    if (!same || !(m_held & bit)) {
        // Only fields the last pass used too, when it used several.
        if (!(m_learned & bit) || std::bitset<kPriceFields>(m_learned).count() < 2)
            return false;
        take(env, m_learned | (same ? m_held : 0u));
    }
    // A negative count would become a huge size_t.
    if (n > 0)
        std::memcpy(out, m_columns[field].data(), sizeof(double) * size_t(n));
    return true;
}

void PriceColumns::take(const ICalcEnviron* env, unsigned fields)
{
    const int n = env->nDataNum > 0 ? env->nDataNum : 0;
    // A null entry marks a field not wanted; its old column stays but is not listed in m_held.
    double* columns[kPriceFields] = {};
    for (int f = 0; f < kPriceFields; ++f) {
        if (fields & (1u << f)) {
            m_columns[f].resize(size_t(n));
            columns[f] = m_columns[f].data();
        }
    }
    const tag_HISDAT* bars = env->pHisDat;
    for (int j = 0; j < n; ++j) {
        const tag_HISDAT& b = bars[j];
        if (columns[kFieldOpen])
            columns[kFieldOpen][j] = b.dOpen;
        if (columns[kFieldHigh])
            columns[kFieldHigh][j] = b.dHigh;
        if (columns[kFieldLow])
            columns[kFieldLow][j] = b.dLow;
        if (columns[kFieldClose])
            columns[kFieldClose][j] = b.dClose;
    }
    m_env = env;
    m_bars = bars;
    m_count = n;
    m_held = fields;
}

}  // namespace Tarvo
