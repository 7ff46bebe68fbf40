// Runs of conditions, range tests, signal filters, date references and
// rounding. Single-bar mode gives at bar c what whole-series mode gives there.

#include "formula/functions/entries.h"
#include "formula/functions/window_functions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarvo {

namespace {

// Evaluates conditions over a bar series, either for the whole series or for one current bar, as
// the frame from frameOf says. Most functions find the first valid input, then let eachBar decide
// which bars to compute, and a shared run counter serves the tests for consecutive bars. FilterX
// and TFilter ignore the single-bar mode and pass over the full series, because their result at a
// bar depends on signals elsewhere. Inputs that fail a check often leave the result untouched
// instead of setting it to 0.
bool holds(double v) { return !isNaN(v) && !isZero(v); }

// In single-bar mode the search for the first valid input stops at the current bar, so later bars
// have no influence.
int prefixCount(const Frame& f) { return f.whole ? f.count : f.cur + 1; }

template <typename Fn>
void eachBar(const Frame& f, int from, Fn fn)
{
    if (!f.whole) {
        if (f.cur >= from && f.cur < f.count)
            fn(f.cur);
        return;
    }
    for (int j = from < 0 ? 0 : from; j < f.count; ++j)
        fn(j);
}

// Consecutive bars ending at j (not before first) on which test(k) is true.
// Whole-series passes ask for j in increasing order, so the run is carried.
template <typename Test>
class RunCounter {
public:
    RunCounter(int first, Test test) : m_first(first), m_test(test) {}
    int at(int j)
    {
        // The run is extended only when j directly follows the last bar asked for; otherwise it is
        // recounted backwards from j. The initial m_lastJ of -2 makes the first request for a bar
        // recount, which is also how single-bar mode gets its answer. Tests true, true, false,
        // true give runs 1, 2, 0, 1.
        if (j == m_lastJ + 1 && m_lastJ >= m_first - 1) {
            m_run = (j >= m_first && m_test(j)) ? m_run + 1 : 0;
        } else {
            m_run = 0;
            for (int k = j; k >= m_first && m_test(k); --k)
                ++m_run;
        }
        m_lastJ = j;
        return m_run;
    }

private:
    int m_first;
    Test m_test;
    int m_lastJ = -2;
    int m_run = 0;
};

template <typename Test>
RunCounter<Test> runCounter(int first, Test test) { return RunCounter<Test>(first, test); }

// A NaN n fails both comparisons and gives 0. A fractional n works as a threshold: 2.5 needs a run
// of 3.
double reached(double n, int counter) { return (n > 0 && n <= counter) ? 1.0 : 0.0; }

long runOfSteps(E* e, D* r, const D* x, const D* m, bool up)
{
    const Frame f = frameOf(e);
    const int first = firstValid(x, prefixCount(f));
    // A step compares two neighbours, so bar first, with no valid predecessor, can't be one.
    // Values 1, 2, 3, 3 rising give runs 0, 1, 2, 0, and m = 2 is therefore reached at the third
    // value.
    auto step = [&](int k) { return k > first && (up ? x[k - 1] < x[k] : x[k - 1] > x[k]); };
    auto run = runCounter(first + 1, step);
    eachBar(f, first, [&](int i) { r[i] = i == first ? 0.0 : reached(m[i], run.at(i)); });
    return 0;
}

long rangeTest(E* e, D* r, const D* a, const D* b, const D* c, bool inclusive)
{
    eachBar(frameOf(e), 0, [&](int i) {
        if (isNaN(a[i]) || isNaN(b[i]) || isNaN(c[i]))
            return;
        // The inclusive test takes the bounds in either order, the strict one only with b below c:
        // for a = 5, b = 8, c = 3 the first gives 1 and the second 0.
        const bool in = inclusive ? ((b[i] <= a[i] && a[i] <= c[i]) || (c[i] <= a[i] && a[i] <= b[i]))
                                  : (b[i] < a[i] && a[i] < c[i]);
        r[i] = in ? 1.0 : 0.0;
    });
    return 0;
}

template <typename Fn>
long rounding(E* e, D* r, const D* x, Fn fn)
{
    eachBar(frameOf(e), 0, [&](int i) {
        if (!isNaN(x[i]))
            r[i] = fn(x[i]);
    });
    return 0;
}

int dateOfBar(const ICalcEnviron* e, int i) { return static_cast<int>(e->pHisDat[i].llTime / 1000000000LL); }

// Bar among 0..n-2 dated d, -1 when none; d must lie in [F, L].
int matchDate(const ICalcEnviron* e, int d)
{
    // The newest bar is never a match. There must be at least two bars, or last would be negative;
    // RefDate checks this before calling.
    const int last = e->nDataNum - 2;
    const int first = dateOfBar(e, 0), lastDate = dateOfBar(e, last);
    if (d < first || d > lastDate)
        return -1;
    if (d == first)
        return 0;
    if (d == lastDate)
        return last;
    // The midpoint only picks the end to scan from, but it matters when bars share a date: a scan
    // from the front returns the earliest of them, one from the back the latest.
    if (d < (first + lastDate) / 2) {
        for (int i = 0; i <= last; ++i)
            if (dateOfBar(e, i) == d)
                return i;
    } else {
        for (int i = last; i >= 0; --i)
            if (dateOfBar(e, i) == d)
                return i;
    }
    return -1;
}

// A date argument (years since 1900 times 10000 plus month and day) as
// yyyymmdd; one beyond every date stays beyond them.
int dateArgument(double a)
{
    // For example, 1240315 becomes 20240315. The comparison comes before the addition because the
    // sum could overflow an int.
    const int v = double2int(a);
    return v > std::numeric_limits<int>::max() - 19000000 ? std::numeric_limits<int>::max() : v + 19000000;
}

}  // namespace

long Upnday(E* e, D* r, D* x, D* m) { return runOfSteps(e, r, x, m, true); }
long Downnday(E* e, D* r, D* x, D* m) { return runOfSteps(e, r, x, m, false); }

long Nday(E* e, D* r, D* x, D* y, D* n)
{
    const Frame f = frameOf(e);
    const int first = firstValid(x, prefixCount(f));
    auto above = [&](int k) { return !isNaN(x[k]) && !isNaN(y[k]) && x[k] > y[k]; };
    auto run = runCounter(first, above);
    eachBar(f, first, [&](int i) { r[i] = reached(n[i], run.at(i)); });
    return 0;
}

long Exist(E* e, D* r, D* x, D* n)
{
    const Frame f = frameOf(e);
    const int first = firstValid(x, prefixCount(f));
    int last = -1, seen = first - 1;  // latest holding bar among first..seen
    eachBar(f, first + 1, [&](int c) {
        if (seen > c - 1) {
            last = -1;
            seen = first - 1;
        }
        for (int k = seen + 1; k <= c - 1; ++k) {
            if (holds(x[k]))
                last = k;
        }
        seen = c - 1;
        const double w = n[c - 1];
        // Looks at the w bars ending at c - 1, not at bar c itself. With c = 5 and w = 3 the
        // latest holding bar must satisfy 4 < 3 + last, so it must be one of bars 2 to 4.
        r[c] = (isValid(w) && w > 0 && last >= 0 && c - 1 < w + last) ? 1.0 : 0.0;
    });
    return 0;
}

long Every(E* e, D* r, D* x, D* n)
{
    const Frame f = frameOf(e);
    const int first = firstValid(x, prefixCount(f));
    auto held = [&](int k) { return holds(x[k]); };
    auto run = runCounter(first, held);
    // As in Exist, the result at c rests on the run and the period at c - 1; the condition on bar
    // c first counts at the next bar.
    eachBar(f, first + 1, [&](int c) { r[c] = reached(n[c - 1], run.at(c - 1)); });
    return 0;
}

long Last(E* e, D* r, D* x, D* a, D* b)
{
    const Frame f = frameOf(e);
    eachBar(f, firstValid(x, prefixCount(f)), [&](int i) {
        r[i] = 0;
        if (!isValid(a[i]) || !isValid(b[i]) || a[i] < 0 || b[i] < 0)
            return;
        int p = double2int(std::min(a[i], b[i])), q = double2int(std::max(a[i], b[i]));
        // Otherwise the two offsets may come in either order: 5 and 2 at bar 10 check bars 8 down
        // to 5. A first offset of 0 means back to the start of the series: 0 and 3 at bar 10 check
        // bars 7 down to 0.
        if (a[i] == 0) {
            p = double2int(b[i]);
            q = i;
        }
        if (p > q || p > i)
            return;
        r[i] = 1;
        for (int k = i - p; k >= i - std::min(q, i); --k) {
            if (!holds(x[k])) {
                r[i] = 0;
                return;
            }
        }
    });
    return 0;
}

long Range(E* e, D* r, D* a, D* b, D* c) { return rangeTest(e, r, a, b, c, false); }
long Between(E* e, D* r, D* a, D* b, D* c) { return rangeTest(e, r, a, b, c, true); }

long Filter(E* e, D* r, D* x, D* n)
{
    filter(frameOf(e), r, x, n);
    return 0;
}

long FilterX(E* e, D* r, D* x, D* n)
{
    // Going from the newest bar back, a later signal suppresses the earlier ones. With n = 2 and
    // signals on bars 3, 4 and 5, bar 5 gets 1, bars 3 and 4 get 0, and the search resumes at bar
    // 2.
    for (int i = frameOf(e).count - 1; i >= 0; --i) {
        if (!holds(x[i]))
            continue;
        r[i] = 1;
        if (n[i] > 0) {
            const int k = std::min(double2int(n[i]), i);
            for (int j = i - k; j < i; ++j)
                r[j] = 0;
            i -= std::max(k, 0);
        }
    }
    return 0;
}

long TFilter(E* e, D* r, D* open, D* close, D* n)
{
    const int count = frameOf(e).count;
    if (count < 1 || isNaN(n[0]))
        return 0;
    const int mode = double2int(n[0]);
    if (mode < 0 || mode > 2)
        return 0;
    bool inPosition = false;
    for (int i = 0; i < count; ++i) {
        const bool o = holds(open[i]), c = holds(close[i]);
        if (!inPosition) {
            // The mode hides one kind of output (1 shows entries, 2 shows exits, 0 both), while
            // the position is tracked the same way in each. Open 1, 1, 0, 0 with close 0, 0, 1, 1
            // gives 2, 0, 1, 0 in mode 0. A close on the entry bar is ignored.
            r[i] = (mode != 2 && o) ? 2.0 : 0.0;
            inPosition = o;
        } else {
            r[i] = (mode != 1 && c) ? 1.0 : 0.0;
            inPosition = !c;
        }
    }
    return 0;
}

long RefDate(E* e, D* r, D* x, D* a)
{
    const Frame f = frameOf(e);
    if (f.count < 2)
        return 0;
    // With one date throughout, a single lookup serves the whole series in both modes. The newest
    // bar is left out of the comparison and gets no value here; a date without a bar writes
    // nothing.
    if (array_is_same(a, f.count - 1)) {
        const int m = matchDate(e, dateArgument(a[0]));
        for (int i = 0; m >= 0 && i <= f.count - 2; ++i)
            r[i] = x[m];
        return 0;
    }
    if (!f.whole) {
        r[f.cur] = invalidValue();
        const int m = a[f.cur] >= 900000 ? matchDate(e, dateArgument(a[0])) : -1;
        if (m >= 0)
            r[f.cur] = x[m];
        return 0;
    }
    for (int i = firstValid(x, f.count); i < f.count; ++i) {
        r[i] = invalidValue();
        // 900000 corresponds to 19900000, so arguments for dates before 1990 are not looked up.
        const int m = a[i] >= 900000 ? matchDate(e, dateArgument(a[i])) : -1;
        if (m < 0)
            continue;
        const int end = (m == 0 || m == f.count - 2) ? f.count : f.count - 1;
        for (int k = 0; k < end; ++k)
            r[k] = x[m];
    }
    return 0;
}

long DrawNull(E* e, D* r)
{
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = invalidValue();
    return 0;
}

long Ceiling(E* e, D* r, D* x) { return rounding(e, r, x, [](double v) { return std::ceil(v); }); }
long Floor(E* e, D* r, D* x) { return rounding(e, r, x, [](double v) { return std::floor(v); }); }
// Truncation goes toward zero, so -2.7 gives -2 here and -3 in Floor.
long IntPart(E* e, D* r, D* x) { return rounding(e, r, x, [](double v) { return std::trunc(v); }); }

}  // namespace Tarvo
