#pragma once
// The chip histogram: holdings of circulating shares over a price ladder,
// rebuilt bar by bar. Each bar first ages the holdings by its turnover, then
// deposits its volume over its price range in a triangle whose apex sits
// near the close.

#include "formula/kernel/calc_environ.h"

#include <vector>

namespace Tarvo {

class ChipLadder {
public:
    // Cells loCell..hiCell; cell c stands for the price c / scale.
    ChipLadder(int loCell, int hiCell, double scale);

    bool empty() const { return m_hi < m_lo; }
    int cells() const { return m_hi - m_lo + 1; }
    int loCell() const { return m_lo; }
    int hiCell() const { return m_hi; }
    double scale() const { return m_scale; }

    // Ages the holdings by turnover (clamped to 0..1) and deposits the bar.
    void step(const tag_HISDAT& bar, double turnover, bool age);
    // Cell index (0-based) of a price, clamped into the ladder.
    int indexOf(double price) const;
    double total() const;
    // Sum of holdings of the cell indexes from..to, both included.
    double sum(int from, int to) const;
    const std::vector<double>& holdings() const { return m_holdings; }
    void clear();

private:
    int m_lo, m_hi;
    double m_scale;
    std::vector<double> m_holdings;
};

// Highest high and lowest low of bars from..to.
void priceRange(const tag_HISDAT* bars, int from, int to, double& low, double& high);

}  // namespace Tarvo
