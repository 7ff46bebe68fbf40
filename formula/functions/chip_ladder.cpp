/*
 * Spreads bar volumes over a fixed row of price cells and answers sums over them. A caller finds
 * the bounds with priceRange(), builds a ladder from them, then calls step() once a bar in time
 * order, since each ageing step shrinks all that was deposited before it. Prices go through
 * indexOf(), so one outside the ladder lands in an end cell.
 */
#include "formula/functions/chip_ladder.h"

#include "formula/functions/calc_frame.h"

#include <algorithm>
#include <cmath>

namespace Tarvo {

ChipLadder::ChipLadder(int loCell, int hiCell, double scale)
    : m_lo(loCell), m_hi(hiCell), m_scale(scale),
      m_holdings(static_cast<size_t>(hiCell >= loCell ? hiCell - loCell + 1 : 0), 0.0)
{
}

int ChipLadder::indexOf(double price) const
{
    const double c = std::nearbyint(price * m_scale);
    if (!isValid(c))
        return 0;
    return static_cast<int>(std::min<double>(std::max<double>(c, m_lo), m_hi)) - m_lo;
}

void ChipLadder::step(const tag_HISDAT& bar, double turnover, bool age)
{
    if (empty())
        return;
    if (age) {
        // A turnover above 1 would flip the sign of every holding.
        const double keep = std::min(1.0, std::max(0.0, 1.0 - turnover));
        for (double& h : m_holdings)
            h *= keep;
    }
    const int lo = indexOf(bar.dLow), hi = indexOf(bar.dHigh), cl = indexOf(bar.dClose);
    // The apex cell counts the close twice: lo 0, hi 10 and close 7 give 24 / 4 = 6.
    const int a = (lo + hi + 2 * cl) / 4;
    const double v = bar.dVolume;
    // Keeps a - lo and a - hi, the divisors below, away from zero.
    if (a == hi || a == lo) {
        m_holdings[a] += v;
        return;
    }
    // The peak height; for lo 0, apex 2, hi 4 and volume 8 it is 4, and the cells receive 0, 2, 4,
    // 2, 0.
    const double h = v / (a - lo);
    for (int m = 0; m < a - lo; ++m)
        m_holdings[lo + m] += m * h / (a - lo);
    for (int c = std::max(a, lo); c <= hi; ++c)
        m_holdings[c] += (c - hi) * h / (a - hi);
}

double ChipLadder::total() const { return empty() ? 0.0 : sum(0, cells() - 1); }

double ChipLadder::sum(int from, int to) const
{
    double s = 0;
    for (int k = std::max(from, 0); k <= to && k < cells(); ++k)
        s += m_holdings[k];
    return s;
}

void ChipLadder::clear() { std::fill(m_holdings.begin(), m_holdings.end(), 0.0); }

void priceRange(const tag_HISDAT* bars, int from, int to, double& low, double& high)
{
    low = bars[from].dLow;
    high = bars[from].dHigh;
    for (int i = from + 1; i <= to; ++i) {
        low = std::min(low, bars[i].dLow);
        high = std::max(high, bars[i].dHigh);
    }
}

}  // namespace Tarvo
