// The functions the kernel may compute for a changed or new last bar alone:
// over random series (gaps, invalid bars, flat runs, large offsets,
// outliers, infinities) and periods (numbers, per bar, with gaps), the call
// for bar k gives the bits the whole-series call over bars 0 .. k gives
// there, after a whole run over the bars before it (a new bar) and after a
// whole run whose last bar was another (a changed bar); it writes no other
// bar; and a whole run's bars stay as they are when bars follow.

#include "formula/functions/entries.h"
#include "formula/functions/function_table.h"
#include "formula/functions/moving_averages.h"
#include "formula/functions/plugin_entry.h"
#include "formula/functions/statistics.h"
#include "formula/functions/window_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace Tarvo;

namespace one_bar_road {

using Series = std::vector<double>;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The bars of a call past its series: the kernel's buffers hold a reserve.
constexpr int kReserve = 300;

// What a call reads: the series, its period and the further arguments.
struct Inputs {
    Series x, n, m, a;
};

using Run = std::function<void(const Frame&, double*, const Inputs&)>;

enum Periods { kNumber = 1, kPerBar = 2, kBoth = 3 };

struct Function {
    const char* name;
    Run run;
    bool writeAll;  // the entry's frame asks for every bar
    int periods;    // the period shapes it is called with
    std::vector<double> numbers;  // the number periods tried
    bool stretches = false;       // long windows slide in stretches: long series too
};

// The kernel fills a result with this before a call that does not write
// every bar, and clears the bar of a one-bar call with it.
double fill()
{
    double v;
    std::memset(&v, 0xFF, sizeof v);
    return v;
}

// NaN equals NaN (the kernel's notion); numbers by their bits.
bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

std::string show(double v)
{
    char s[64];
    std::snprintf(s, sizeof s, "%a", v);
    return s;
}

// --- Series ---

Series walk(std::mt19937_64& rng, int count, double start, double step)
{
    std::uniform_real_distribution<double> u(-1, 1);
    Series x(size_t(count) + kReserve, NaN);
    double p = start;
    for (int i = 0; i < count; ++i)
        x[size_t(i)] = p = std::round((p + step * u(rng)) * 100) / 100;
    return x;
}

struct Shape {
    const char* name;
    std::function<Series(std::mt19937_64&, int)> make;
};

const Shape kShapes[] = {
    {"prices in cents", [](std::mt19937_64& r, int c) { return walk(r, c, 30, 0.4); }},
    {"far from zero", [](std::mt19937_64& r, int c) { return walk(r, c, 1e7, 0.6); }},
    {"outliers",
     [](std::mt19937_64& r, int c) {
         Series x = walk(r, c, 20, 0.3);
         for (int i = 17; i < c; i += 37 + int(r() % 50))
             x[size_t(i)] = (r() % 2 ? 1e9 : -4e8) + x[size_t(i)];
         return x;
     }},
    {"gaps",
     [](std::mt19937_64& r, int c) {
         Series x = walk(r, c, 50, 0.5);
         for (int i = 0; i < std::min(c, 13); ++i)
             x[size_t(i)] = NaN;
         for (int i = 13; i < c; ++i)
             if (r() % 25 == 0)
                 x[size_t(i)] = NaN;
         return x;
     }},
    {"flat runs",
     [](std::mt19937_64& r, int c) {
         Series x(size_t(c) + kReserve, NaN);
         double v = 0;
         for (int i = 0; i < c;) {
             const int run = 5 + int(r() % 40);
             v = r() % 4 == 0 ? 0.0 : double(r() % 2000) / 100;
             for (int k = 0; k < run && i < c; ++k)
                 x[size_t(i++)] = v;
         }
         return x;
     }},
    {"full mantissas",
     [](std::mt19937_64& r, int c) {
         std::uniform_real_distribution<double> u(0.5, 2);
         Series x(size_t(c) + kReserve, NaN);
         for (int i = 0; i < c; ++i)
             x[size_t(i)] = std::ldexp(u(r), int(r() % 24) - 12) * (r() % 5 ? 1 : -1);
         return x;
     }},
    {"one late gap",
     [](std::mt19937_64& r, int c) {
         std::uniform_real_distribution<double> u(-1, 1);
         Series x(size_t(c) + kReserve, NaN);
         for (int i = 0; i < c; ++i)
             x[size_t(i)] = 100 + 40 * u(r) + std::ldexp(u(r), -30);
         x[size_t(c * 3 / 4)] = NaN;
         return x;
     }},
    {"noise far out",
     [](std::mt19937_64& r, int c) {
         std::uniform_real_distribution<double> u(-1, 1);
         Series x(size_t(c) + kReserve, NaN);
         double drift = 0;
         for (int i = 0; i < c; ++i)
             x[size_t(i)] = 1e9 + (drift += 1e-5 * u(r)) + 1e-4 * u(r);
         return x;
     }},
    {"signed zeros",
     [](std::mt19937_64& r, int c) {
         const double values[] = {-1.0, -0.0, 0.0, 1.0, -0.0};
         Series x(size_t(c) + kReserve, NaN);
         for (int i = 0; i < c; ++i)
             x[size_t(i)] = values[r() % 5];
         return x;
     }},
    {"wild",
     [](std::mt19937_64& r, int c) {
         Series x = walk(r, c, 5, 2);
         for (int i = 0; i < c; ++i) {
             switch (r() % 60) {
             case 0: x[size_t(i)] = kInf; break;
             case 1: x[size_t(i)] = -kInf; break;
             case 2: x[size_t(i)] = -0.0; break;
             case 3: x[size_t(i)] = 1e-300 * double(r() % 7); break;
             case 4: x[size_t(i)] = 1e300; break;
             case 5: x[size_t(i)] = NaN; break;
             default: break;
             }
         }
         return x;
     }},
};

// A period series: one number on every bar, or one per bar.
struct PeriodShape {
    std::string name;
    Series n;
};

std::vector<PeriodShape> periodsFor(const Function& f, std::mt19937_64& rng, int count)
{
    std::vector<PeriodShape> out;
    const auto spread = [count](double v) { return Series(size_t(count) + kReserve, v); };
    if (f.periods & kNumber)
        for (double v : f.numbers)
            out.push_back({"number " + show(v), spread(v)});
    if (f.periods & kPerBar) {
        Series cycling = spread(NaN), gaps = spread(NaN), step = spread(NaN), late = spread(NaN);
        for (int i = 0; i < count; ++i) {
            cycling[size_t(i)] = 2 + double((i * 7) % 13);
            const double base = f.numbers[size_t(i / 40) % f.numbers.size()];
            gaps[size_t(i)] = i < 9 || rng() % 15 == 0 ? NaN : base + (rng() % 3 ? 0 : 0.5);
            step[size_t(i)] = i < count / 2 ? f.numbers.back() : f.numbers.front() + 0.25;
            late[size_t(i)] = i < count * 2 / 3 ? f.numbers[1] : f.numbers[2];
        }
        out.push_back({"cycling per bar", cycling});
        out.push_back({"per bar with gaps", gaps});
        out.push_back({"one change", step});
        out.push_back({"one period, then another late", late});
    }
    return out;
}

// --- The roads ---

// The whole-series call over the first `count` bars into a result the
// kernel filled.
Series whole(const Function& f, const Inputs& in, int count)
{
    Series y(in.x.size(), fill());
    f.run(Frame{count, 0, true, f.writeAll}, y.data(), in);
    return y;
}

// Inputs with bar k (and, where it is per bar, its period) another.
Inputs changedAt(const Inputs& in, int k, std::mt19937_64& rng)
{
    Inputs other = in;
    other.x[size_t(k)] = std::isnan(in.x[size_t(k)]) ? 7.25 : in.x[size_t(k)] * 1.5 + double(rng() % 100);
    if (rng() % 2)
        other.a[size_t(k)] = in.a[size_t(k)] + 0.125;
    if (in.n[size_t(k)] != in.n[0] && rng() % 2)
        other.n[size_t(k)] = in.n[size_t(k)] + 1;
    return other;
}

struct Checker {
    const Function& f;
    const Inputs& in;
    std::string what;
    int failures = 0;

    bool expectSame(const Series& got, const Series& want, int from, int to, const std::string& step)
    {
        for (int i = from; i < to; ++i) {
            if (!same(got[size_t(i)], want[size_t(i)])) {
                ADD_FAILURE() << f.name << ", " << what << ", " << step << ": bar " << i << " is "
                              << show(got[size_t(i)]) << " where the whole run gives " << show(want[size_t(i)]);
                return ++failures < 3;
            }
        }
        return true;
    }

    // Bar k on both update roads, and the bars before it of a whole run
    // over bars 0 .. k beside those of the run over every bar.
    bool at(int k, const Series& all, std::mt19937_64& rng)
    {
        const Series want = whole(f, in, k + 1);
        if (!expectSame(want, all, 0, k + 1, "a run over bars 0 .. " + std::to_string(k)))
            return false;
        // A new bar: the run over the bars before it, then bar k alone.
        Series y = k > 0 ? whole(f, in, k) : Series(in.x.size(), fill());
        const Series before = y;
        y[size_t(k)] = fill();
        f.run(Frame{k + 1, k, false, f.writeAll}, y.data(), in);
        if (!expectSame(y, want, k, k + 1, "bar " + std::to_string(k) + " appended") ||
            !expectSame(y, before, 0, k, "bars before an appended one"))
            return false;
        // A changed bar: the run with another last bar, then bar k alone.
        Series z = whole(f, changedAt(in, k, rng), k + 1);
        z[size_t(k)] = fill();
        f.run(Frame{k + 1, k, false, f.writeAll}, z.data(), in);
        return expectSame(z, want, k, k + 1, "bar " + std::to_string(k) + " changed");
    }
};

// Every bar of short series, and bars about the stretches and groups of
// stretches the long windows slide in on long ones.
void checkFunction(const Function& f)
{
    std::mt19937_64 rng(std::hash<std::string>()(f.name));
    for (const int count : {170, 21000}) {
        if (count > 1000 && !f.stretches)
            continue;
        for (const Shape& shape : kShapes) {
            if (count > 1000 && std::strcmp(shape.name, "gaps") && std::strcmp(shape.name, "noise far out"))
                continue;
            Inputs in;
            in.x = shape.make(rng, count);
            in.m = Series(in.x.size(), 1.0);
            in.a = walk(rng, count, 0.3, 0.2);
            for (int i = 0; i < count; ++i)
                in.a[size_t(i)] = std::fabs(std::fmod(in.a[size_t(i)], 1.2));
            for (PeriodShape& p : periodsFor(f, rng, count)) {
                if (count > 1000 && p.name.rfind("number", 0) != 0 && p.name != "one period, then another late")
                    continue;
                in.n = p.n;
                Checker check{f, in, std::string(shape.name) + ", " + p.name + ", " + std::to_string(count) + " bars"};
                const Series all = whole(f, in, count);
                std::vector<int> bars;
                if (count <= 1000) {
                    for (int k = 0; k < count; ++k)
                        bars.push_back(k);
                } else {
                    for (int edge : {2047, 2048 + 19, 4096 + 19, 8192 + 19, 16384 + 19, 16384 + 268})
                        for (int d : {-2, -1, 0, 1, 7})
                            bars.push_back(edge + d);
                    for (int k = count - 12; k < count; ++k)
                        bars.push_back(k);
                    for (int r = 0; r < 6; ++r)
                        bars.push_back(int(rng() % uint64_t(count)));
                }
                for (int k : bars)
                    if (!check.at(k, all, rng))
                        return;
            }
        }
    }
}

// --- The functions ---

Function smaCase(const char* name, bool numbers)
{
    return {name,
            [numbers](const Frame& fr, double* y, const Inputs& in) {
                (numbers ? smaNumbers : sma)(fr, y, in.x.data(), in.n.data(), in.m.data());
            },
            false, numbers ? kNumber : kBoth, {3, 6, 12.5, 24}};
}

Function statCase(const char* name, void (*fn)(const Frame&, double*, const double*, const double*), bool writeAll,
                  int periods = kBoth)
{
    return {name, [fn](const Frame& fr, double* y, const Inputs& in) { fn(fr, y, in.x.data(), in.n.data()); },
            writeAll, periods, {2, 5, 20, 61}, true};
}

// A condition over x: 1 where x rose from the bar before, 0 where not,
// x's gaps kept.
Series upOn(const Inputs& in)
{
    Series c(in.x.size());
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = std::isnan(in.x[i]) ? in.x[i] : i > 0 && in.x[i] > in.x[i - 1] ? 1.0 : 0.0;
    return c;
}

const Function kFunctions[] = {
    {"EXPMA", [](const Frame& fr, double* y, const Inputs& in) { expma(fr, y, in.x.data(), in.n.data()); }, false,
     kBoth, {1, 5, 12, 26.5}},
    {"EXPMA of a number period",
     [](const Frame& fr, double* y, const Inputs& in) { expmaNumberPeriod(fr, y, in.x.data(), in.n.data()); }, false,
     kNumber, {2, 9, 50}},
    smaCase("SMA", false),
    smaCase("SMA of number parameters", true),
    {"DMA", [](const Frame& fr, double* y, const Inputs& in) { dma(fr, y, in.x.data(), in.a.data()); }, false,
     kNumber, {1}},
    {"MA", [](const Frame& fr, double* y, const Inputs& in) { ma(fr, y, in.x.data(), in.n.data()); }, true, kBoth,
     {5, 9, 20, 60}, true},
    {"MA of a number period",
     [](const Frame& fr, double* y, const Inputs& in) { maNumberPeriod(fr, y, in.x.data(), in.n.data()); }, true,
     kNumber, {3, 10, 250}, true},
    statCase("DEVSQ", devsq, true),
    statCase("VARP", varp, true),
    statCase("VAR", var, true),
    statCase("STDP", stdp, true),
    statCase("STD", stdev, true),
    statCase("STD of a number period", stdevNumberPeriod, true, kNumber),
    statCase("SLOPE", slope, false),
    statCase("FORCAST", forcast, false),
    statCase("AVEDEV", avedev, false),
    {"SUM", [](const Frame& fr, double* y, const Inputs& in) { sum(fr, y, in.x.data(), in.n.data()); }, false, kBoth,
     {0, 1, 14, 300}, true},
    {"COUNT", [](const Frame& fr, double* y, const Inputs& in) { count(fr, y, in.x.data(), in.n.data()); }, false,
     kBoth, {-1, 0, 3, 12}},
    {"HHV", [](const Frame& fr, double* y, const Inputs& in) { hhv(fr, y, in.x.data(), in.n.data()); }, false, kBoth,
     {0, 1, 9, 100}},
    {"LLV", [](const Frame& fr, double* y, const Inputs& in) { llv(fr, y, in.x.data(), in.n.data()); }, false, kBoth,
     {0, 2, 9, 100}},
    {"HHV of a number period",
     [](const Frame& fr, double* y, const Inputs& in) { hhvNumberPeriod(fr, y, in.x.data(), in.n.data()); }, false,
     kNumber, {1, 9, 30}},
    {"LLV of a number period",
     [](const Frame& fr, double* y, const Inputs& in) { llvNumberPeriod(fr, y, in.x.data(), in.n.data()); }, false,
     kNumber, {1, 9, 30}},
    {"REF", [](const Frame& fr, double* y, const Inputs& in) { ref(fr, y, in.x.data(), in.n.data()); }, false, kBoth,
     {0, 1, 3}},
    {"CROSS", [](const Frame& fr, double* y, const Inputs& in) { cross(fr, y, in.x.data(), in.a.data()); }, false,
     kNumber, {1}},
    {"BARSLAST", [](const Frame& fr, double* y, const Inputs& in) { barslast(fr, y, upOn(in).data()); }, false,
     kNumber, {1}},
    {"FILTER", [](const Frame& fr, double* y, const Inputs& in) { filter(fr, y, upOn(in).data(), in.n.data()); },
     false, kBoth, {0, 1, 3, 40}},
};

void PrintTo(const Function& f, std::ostream* os) { *os << f.name; }

class OneBarRoad : public ::testing::TestWithParam<Function> {};

TEST_P(OneBarRoad, GivesTheWholeRunsBits) { checkFunction(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Functions, OneBarRoad, ::testing::ValuesIn(kFunctions),
                         [](const ::testing::TestParamInfo<Function>& info) {
                             std::string s;
                             for (const char* c = info.param.name; *c; ++c)
                                 s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return s;
                         });

template <typename Fn>
CalcFunction entry(Fn* f)
{
    return reinterpret_cast<CalcFunction>(f);
}

TEST(OneBarRoadPromise, EveryFunctionPromisingItIsCheckedHere)
{
    // The table entries of the cores above, and those that read one bar's
    // values only (its fields, or operators on its arguments there).
    const std::set<CalcFunction> checked = {
        entry(Expma), entry(Sys_Ema), entry(Sys_Sma), entry(Dma),   entry(Sys_Ma), entry(Devsq), entry(Varp),
        entry(Var),   entry(Stdp),    entry(Std),     entry(Slope), entry(Forcast), entry(Avedev), entry(Sum),
        entry(Count), entry(Hhv),     entry(Llv),     entry(Ref),   entry(Cross),  entry(Barslast), entry(Filter),
    };
    const std::set<CalcFunction> oneBarsValues = {
        entry(Sys_Open), entry(Sys_High), entry(Sys_Low), entry(Sys_Close), entry(Sys_Amount),
        entry(Sys_Vol),  entry(f_max),    entry(f_min),   entry(f_fabs),    entry(Iff),
    };
    std::set<CalcFunction> promising;
    for (const FuncInfo* row = g_SysFunc; row->pszGroup[0] != '\0'; ++row)
        if (ExternCalcTraits(row->pfnFunc) & kCalcTraitOneBar)
            promising.insert(row->pfnFunc);
    for (CalcFunction f : checked)
        EXPECT_TRUE(promising.count(f)) << "a function checked here does not promise the one-bar road";
    for (CalcFunction f : promising)
        EXPECT_TRUE(checked.count(f) || oneBarsValues.count(f)) << "a function promises the one-bar road unchecked";
}

}  // namespace one_bar_road
