// Chip-distribution functions over the cent ladder of the bars' price range.

#include "formula/functions/basic_env_info.h"
#include "formula/functions/chip_ladder.h"
#include "formula/functions/entries.h"
#include "formula/functions/share_capital.h"

#include <algorithm>
#include <cmath>

namespace Tarvo {

namespace {

// Cells per unit of price: 12.34 lands in cell 1234, and a cell divided by kCents gives its price
// back.
constexpr double kCents = 100.0;

// The cent ladder of bars from..to, empty when the range is refused.
ChipLadder centLadder(const tag_HISDAT* bars, int from, int to, double limit)
{
    double low, high;
    priceRange(bars, from, to, low, high);
    // Written as !(high >= 0) so that a NaN high is refused along with a negative one. The limit
    // bounds the casts below and the size of the ladder: 10000 allows no cell above 1000000.
    if (!(high >= 0) || low > limit || high > limit)
        return ChipLadder(1, 0, kCents);
    return ChipLadder(static_cast<int>(std::nearbyint(low * kCents)),
                      static_cast<int>(std::nearbyint(high * kCents)), kCents);
}

double turnover(const ICalcEnviron* e, const std::vector<tag_GBInfo>& gb, int i)
{
    // The callers test dCirculating against 0.0001 first, which keeps zero out of the division. A
    // volume of 50 over 1000 circulating gives 0.05, so step() keeps 95% of the holdings.
    return e->pHisDat[i].dVolume / gb[i].dCirculating;
}

// Holdings at or below price as a share of all holdings; false when it
// cannot be told.
bool shareBelow(const ChipLadder& ladder, double price, double& out)
{
    const double x = std::nearbyint(price * kCents);
    if (!isValid(x) || x < ladder.loCell())
        return false;
    // The price is capped while still a double, so a huge one cannot overflow the cast. Any price
    // above the ladder counts every cell and gives a share of 1.
    const int idx = static_cast<int>(std::min<double>(x, ladder.hiCell())) - ladder.loCell();
    const double total = ladder.total(), part = ladder.sum(0, idx);
    // An empty part is refused rather than reported as 0; windowWinner() then repeats the previous
    // bar's result.
    if (!(total >= part && total > 0 && part > 0))
        return false;
    out = part / total;
    return true;
}

// LWINNER (recent window) and PWINNER (everything before it).
long windowWinner(E* e, D* r, const D* nArg, const D* x, bool recent)
{
    const int n = e->nDataNum;
    if (n < 1 || isNaN(nArg[n - 1]))
        return 0;
    const int win = truncToInt(nArg[n - 1]);
    const std::vector<tag_GBInfo> gb = readCapital(e);
    if (gb.empty() || win < 1 || win > n)
        return 0;
    // A placeholder whose bounds 1..0 cannot equal those of a non-empty ladder, so the first pass
    // of the loop always takes the fresh one.
    ChipLadder ladder(1, 0, kCents);
    int built = -1;  // last bar stepped into ladder
    for (int i = win - 1; i < n; ++i) {
        // With win = 3 and i = 4 the recent window is bars 2..4 and the other is bars 0..2; bar 2
        // belongs to both.
        const int from = recent ? i - win + 1 : 0;
        const int to = recent ? i : i - win + 1;
        ChipLadder next = centLadder(e->pHisDat, from, to, 10000);
        if (next.empty())
            return 0;
        // The growing window of PWINNER keeps its histogram while the
        // ladder stays the same; stepping only the new bar gives the same cells.
        const bool keep = !recent && built == to - 1 && next.loCell() == ladder.loCell()
                          && next.hiCell() == ladder.hiCell();
        if (!keep) {
            ladder = next;
            // Makes the loop below replay the whole window from its first bar. When the histogram
            // is kept, built is to - 1 and only bar to is stepped.
            built = from - 1;
        }
        for (int k = built + 1; k <= to; ++k) {
            // A bar without capital neither ages the holdings nor deposits its volume, but it
            // still counts as built.
            if (gb[k].dCirculating >= 0.0001)
                ladder.step(e->pHisDat[k], turnover(e, gb, k), true);
        }
        built = to;
        double v;
        if (shareBelow(ladder, x[i], v))
            r[i] = v;
        else if (i > 0)
            r[i] = r[i - 1];
    }
    return 0;
}

// Holdings up to a price: amount and amount-weighted price.
void holdingsUpTo(const ChipLadder& ladder, double price, double& amount, double& weight)
{
    // Zeroed before the early return, so a price below the ladder yields a pair that CostEx() can
    // subtract as it stands.
    amount = weight = 0;
    const double x = std::nearbyint(price * kCents);
    if (!isValid(x) || x < ladder.loCell())
        return;
    const int top = static_cast<int>(std::min<double>(x, ladder.hiCell()));
    for (int c = ladder.loCell(); c <= top; ++c) {
        const double h = ladder.holdings()[c - ladder.loCell()];
        amount += h;
        weight += c / kCents * h;
    }
}

}  // namespace

long Cost(E* e, D* r, D* pArg)
{
    const int n = e->nDataNum;
    if (n < 1)
        return 0;
    // The percentage is taken from the last bar and holds for the whole series.
    const double p = pArg[n - 1] / 100;
    if (!(p >= 0.000001 && p <= 1))
        return 0;
    // One ladder spans the range of all bars, so the histogram only has to be stepped forward and
    // is never rebuilt.
    ChipLadder ladder = centLadder(e->pHisDat, 0, n - 1, 1000);
    const std::vector<tag_GBInfo> gb = readCapital(e);
    if (ladder.empty() || gb.empty())
        return 0;
    // Lives outside the loop so that a bar without capital repeats the last price found.
    double value = 0;
    for (int i = 0; i < n; ++i) {
        if (gb[i].dCirculating > 0.0001) {
            ladder.step(e->pHisDat[i], turnover(e, gb, i), true);
            const double goal = ladder.total() * p;
            double run = 0;
            value = 0;
            // Walks up from the lowest cell until the running holdings reach the goal. Holdings 2,
            // 3, 5 from cell 1000 with p = 0.5 give a goal of 5, met at cell 1001, so the price is
            // 10.01.
            for (int k = 0; k < ladder.cells(); ++k) {
                run += ladder.holdings()[k];
                if (run >= goal) {
                    value = (ladder.loCell() + k) / kCents;
                    break;
                }
            }
        }
        r[i] = value;
    }
    return 0;
}

long CostEx(E* e, D* r, D* a, D* b)
{
    const int n = e->nDataNum;
    if (n < 1)
        return 0;
    ChipLadder ladder = centLadder(e->pHisDat, 0, n - 1, 10000);
    const std::vector<tag_GBInfo> gb = readCapital(e);
    if (ladder.empty() || gb.empty())
        return 0;
    for (int i = 0; i < n; ++i) {
        if (gb[i].dCirculating < 0.0001)
            continue;
        ladder.step(e->pHisDat[i], turnover(e, gb, i), true);
        double amountA, weightA, amountB, weightB;
        // Subtracting the two running pairs leaves the cells above the lower price up to the
        // higher one. With 2, 3, 5 in cells 1000..1002, prices 10.01 and 10.02 leave amount 5 and
        // weight 50.1, an average of 10.02. Swapping a and b flips both signs and changes nothing.
        holdingsUpTo(ladder, a[i], amountA, weightA);
        holdingsUpTo(ladder, b[i], amountB, weightB);
        // Also guards the division: two prices that round to the same cell differ by 0 in both
        // figures, and the previous result is repeated.
        if (std::fabs(weightA - weightB) > 0.001)
            r[i] = (weightA - weightB) / (amountA - amountB);
        else if (i > 0)
            r[i] = r[i - 1];
    }
    return 0;
}

long LWinner(E* e, D* r, D* n, D* x) { return windowWinner(e, r, n, x, true); }
long PWinner(E* e, D* r, D* n, D* x) { return windowWinner(e, r, n, x, false); }

long PPart(E* e, D* r, D* nArg)
{
    const int n = e->nDataNum;
    if (n < 1 || isNaN(nArg[n - 1]))
        return 0;
    const int win = truncToInt(nArg[n - 1]);
    const std::vector<tag_GBInfo> gb = readCapital(e);
    if (gb.empty() || win >= n)
        return 0;
    // Sums the win bars before bar i, not bar i itself: volumes 10 and 30 against 200 circulating
    // give 1 - 40 / 200 = 0.8. A win of 0 or less sums nothing and gives 1.
    for (int i = win > 0 ? win : 0; i < n; ++i) {
        double s = 0;
        for (int k = win > 0 ? i - win : i; k < i; ++k)
            s += e->pHisDat[k].dVolume;
        if (gb[i].dCirculating > 0.0001)
            r[i] = 1 - s / gb[i].dCirculating;
    }
    return 0;
}

void CBasicEnvInfo::Winner(const double* prices, double* result)
{
    const int n = env->nDataNum;
    if (n <= 1)
        return;
    double low, high;
    priceRange(env->pHisDat, 0, n - 1, low, high);
    if (!(high >= 0) || low > 100000 || high > 100000)
        return;
    // Scale 1 makes a cell one whole unit of price here, not a cent.
    ChipLadder ladder(static_cast<int>(std::nearbyint(low)), static_cast<int>(std::nearbyint(high)), 1.0);
    lowPrice = ladder.loCell();
    highPrice = ladder.hiCell();
    if (ladder.empty())
        return;
    // The per-bar arrays are reused while the bar count stays the same. The bounds are stored
    // again after ReAlloc() so that they match the ladder whatever that call does to them.
    if (perBarA == nullptr || lastBarCount != n) {
        lastBarCount = n;
        ReAlloc();
        lowPrice = ladder.loCell();
        highPrice = ladder.hiCell();
    }
    clearPending();
    std::vector<tag_GBInfo> gb(static_cast<size_t>(n));
    if (ReadGb(env, gb.data())) {
        for (int i = 0; i < n; ++i) {
            perBarA[i] = gb[i].dTotal;
            perBarB[i] = gb[i].dCirculating;
        }
    }
    // Ends at the first bar without capital, where the other functions skip such a bar; results
    // from there on are not written.
    for (int i = 0; i < n && perBarB[i] >= 0.0001; ++i) {
        const tag_HISDAT& bar = env->pHisDat[i];
        ladder.step(bar, 0, false);
        const double x = std::nearbyint(prices[i]);
        // A price below the ladder (or none) is below the bar's low cell.
        const int idx = !isValid(x) || x < ladder.loCell() ? -1
                        : x > ladder.hiCell()              ? ladder.cells() - 1
                                                           : static_cast<int>(x) - ladder.loCell();
        const int lo = ladder.indexOf(bar.dLow), hi = ladder.indexOf(bar.dHigh);
        double sum = 0, part = 0;
        if (idx >= lo) {
            // part stops one cell short of the bar's high. With 4, 3, 2, 1 in cells lo..hi, a
            // price in the top cell gives 10 / 9 and one in the cell below gives 9 / 9. A bar with
            // lo == hi has no part and repeats the previous result.
            sum = ladder.sum(lo, idx);
            part = ladder.sum(lo, std::min(idx, hi - 1));
        }
        if (idx >= lo && part > 0)
            result[i] = sum / part;
        else if (i > 0)
            result[i] = result[i - 1];
    }
}

long Winner(E* e, void** outputs, void** args)
{
    if (outputs == nullptr || args == nullptr || outputs[0] == nullptr || args[0] == nullptr)
        return 0;
    // An environment with no entry in the map leaves the output as it was.
    CBasicEnvInfo* info = EnvInfoMap::instance().find(e);
    if (info != nullptr)
        info->Winner(static_cast<const double*>(args[0]), static_cast<double*>(outputs[0]));
    return 0;
}

}  // namespace Tarvo
