// The common indicators through the whole engine over fixed bars: checked
// against plain loops written here, and against the values recorded from the
// engine in tests/data/indicator_reference.txt (a faster engine must keep
// them). The per-stock path of grids and filters must not compile a stored
// formula again.
//
// ORVEX_RECORD_INDICATORS=1 rewrites the reference file from the engine.

#include "formula/compiler/selfface.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "testing/formula_catalogue.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Series = std::vector<double>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kBars = 250;

// Reproducible on every platform: splitmix64 and prices in whole cents.
struct Random {
    uint64_t state;
    double next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return double(z >> 11) * 0x1.0p-53;
    }
};

double cents(double v) { return std::round(v * 100) / 100; }

// A random walk with a flat stretch (equal highs and lows: zero ranges and a
// zero deviation) and a jump.
std::vector<tag_HISDAT> fixedBars(int n = kBars, uint64_t seed = 20240611)
{
    Random rng{seed};
    std::vector<tag_HISDAT> bars(static_cast<size_t>(n));
    std::memset(bars.data(), 0, bars.size() * sizeof(tag_HISDAT));
    double p = 24.5;
    for (int i = 0; i < n; ++i) {
        tag_HISDAT& b = bars[size_t(i)];
        b.llTime = (20200101LL + i) * 1000000000LL;
        if (i >= 120 && i < 144) {
            b.dOpen = b.dHigh = b.dLow = b.dClose = p;
        } else {
            p = cents(std::max(1.0, p + (rng.next() - 0.5) * 0.9 + (i == 200 ? 2.4 : 0.0)));
            b.dClose = p;
            b.dHigh = cents(p + rng.next() * 0.5);
            b.dLow = cents(p - rng.next() * 0.5);
            b.dOpen = cents(b.dLow + rng.next() * (b.dHigh - b.dLow));
        }
        b.dVolume = 1000 + 10 * i;
        b.dAmount = b.dVolume * p;
    }
    return bars;
}

struct Formula {
    const char* name;
    const char* script;
    bool exact;  // every output is decided by comparisons or copies
};

const Formula kFormulas[] = {
    {"MA5", "MA5:MA(CLOSE,5);", false},
    {"EMA12", "EMA12:EMA(CLOSE,12);", false},
    {"MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);", false},
    {"KDJ", "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100; K:SMA(RSV,3,1); D:SMA(K,3,1); J:3*K-2*D;",
     false},
    {"BOLL", "BOLL:MA(CLOSE,20); UB:BOLL+2*STD(CLOSE,20); LB:BOLL-2*STD(CLOSE,20);", false},
    {"RSI",
     "LC:=REF(CLOSE,1); RSI1:SMA(MAX(CLOSE-LC,0),6,1)/SMA(ABS(CLOSE-LC),6,1)*100; "
     "RSI2:SMA(MAX(CLOSE-LC,0),12,1)/SMA(ABS(CLOSE-LC),12,1)*100; "
     "RSI3:SMA(MAX(CLOSE-LC,0),24,1)/SMA(ABS(CLOSE-LC),24,1)*100;",
     false},
    {"CMP",
     "H9:HHV(HIGH,9); L9:LLV(LOW,9); R1:REF(CLOSE,1); X:CROSS(MA(CLOSE,5),MA(CLOSE,10)); "
     "N:COUNT(CLOSE>OPEN,10); B:BARSLAST(CLOSE>REF(CLOSE,1));",
     true},
};

// Output name -> series, in output order.
using Outputs = std::vector<std::pair<std::string, Series>>;

Outputs outputsOf(ICalcKernel* k)
{
    Outputs all;
    int n = 0;
    OutVarInfo* out = k->GetOutPut(n);
    for (int i = 0; i < n; ++i) {
        double* p;
        std::memcpy(&p, out[i].pData, sizeof p);
        std::string name = out[i].szName;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
        all.emplace_back(name, p ? Series(p, p + k->nDataNum) : Series());
    }
    return all;
}

Outputs runScript(const char* script, std::vector<tag_HISDAT> bars)
{
    ICalcKernel* k = NewCalcKernel();
    EXPECT_TRUE(k->SetFormularScript(script)) << script << ": " << k->GetLastErr();
    k->InputData(0, kPeriodDay, 1, "600000", bars.data(), int(bars.size()), 0, nullptr, nullptr);
    EXPECT_TRUE(k->ReCalc()) << script;
    Outputs all = outputsOf(k);
    DelCalcKernel(k);
    return all;
}

Series column(const std::vector<tag_HISDAT>& bars, double tag_HISDAT::*field)
{
    Series s;
    for (const tag_HISDAT& b : bars)
        s.push_back(b.*field);
    return s;
}

// --- Plain loops with the engine's rules: windows must be complete, a
// division by (almost) zero repeats the quotient before it, SMA starts over
// after an invalid input. ---

bool nearZero(double x) { return std::fabs(x) < 1e-6; }

Series maLoop(const Series& x, int n)
{
    Series y(x.size(), kNaN);
    for (size_t i = size_t(n - 1); i < x.size(); ++i) {
        double s = 0;
        for (size_t k = i + 1 - size_t(n); k <= i; ++k)
            s += x[k];
        y[i] = s / n;
    }
    return y;
}

Series emaLoop(const Series& x, int n)
{
    Series y(x.size(), kNaN);
    y[0] = x[0];
    for (size_t i = 1; i < x.size(); ++i)
        y[i] = ((n - 1) * y[i - 1] + 2 * x[i]) / (n + 1);
    return y;
}

Series smaLoop(const Series& x, int n, int m)
{
    Series y(x.size(), kNaN);
    size_t i = 0;
    while (i < x.size() && std::isnan(x[i]))
        ++i;
    if (i < x.size())
        y[i] = x[i];
    for (++i; i < x.size(); ++i) {
        if (std::isnan(x[i]))
            continue;
        y[i] = std::isnan(y[i - 1]) ? x[i] : (m * x[i] + (n - m) * y[i - 1]) / n;
    }
    return y;
}

Series divideLoop(const Series& a, const Series& b)
{
    Series q(a.size(), kNaN);
    for (size_t i = 0; i < a.size(); ++i) {
        q[i] = nearZero(b[i]) ? kNaN : a[i] / b[i];
        if (i > 0 && std::isnan(q[i]) && !std::isnan(q[i - 1]))
            q[i] = q[i - 1];
    }
    return q;
}

Series stdLoop(const Series& x, int n)
{
    Series y(x.size(), kNaN);
    for (size_t i = size_t(n - 1); i < x.size(); ++i) {
        double s = 0;
        for (size_t k = i + 1 - size_t(n); k <= i; ++k)
            s += x[k];
        const double mean = s / n;
        double d = 0;
        for (size_t k = i + 1 - size_t(n); k <= i; ++k)
            d += (x[k] - mean) * (x[k] - mean);
        y[i] = std::sqrt(d / (n - 1));
    }
    return y;
}

// Extreme over the last n bars, fewer at the start.
Series extremeLoop(const Series& x, int n, bool high)
{
    Series y(x.size());
    for (size_t i = 0; i < x.size(); ++i) {
        double v = x[i];
        for (size_t k = i >= size_t(n - 1) ? i + 1 - size_t(n) : 0; k <= i; ++k)
            v = high ? std::max(v, x[k]) : std::min(v, x[k]);
        y[i] = v;
    }
    return y;
}

template <typename Fn>
Series each(size_t n, Fn fn)
{
    Series y(n);
    for (size_t i = 0; i < n; ++i)
        y[i] = fn(i);
    return y;
}

std::map<std::string, Series> loopOutputs(const std::vector<tag_HISDAT>& bars)
{
    const Series c = column(bars, &tag_HISDAT::dClose), h = column(bars, &tag_HISDAT::dHigh),
                 l = column(bars, &tag_HISDAT::dLow), o = column(bars, &tag_HISDAT::dOpen);
    const size_t n = c.size();
    std::map<std::string, Series> out;
    out["MA5"] = maLoop(c, 5);
    out["EMA12"] = emaLoop(c, 12);
    const Series e12 = emaLoop(c, 12), e26 = emaLoop(c, 26);
    const Series dif = each(n, [&](size_t i) { return e12[i] - e26[i]; });
    const Series dea = emaLoop(dif, 9);
    out["DIF"] = dif;
    out["DEA"] = dea;
    out["MACD"] = each(n, [&](size_t i) { return 2 * (dif[i] - dea[i]); });

    const Series hh = extremeLoop(h, 9, true), ll = extremeLoop(l, 9, false);
    const Series q = divideLoop(each(n, [&](size_t i) { return c[i] - ll[i]; }),
                                each(n, [&](size_t i) { return hh[i] - ll[i]; }));
    const Series rsv = each(n, [&](size_t i) { return q[i] * 100; });
    const Series k = smaLoop(rsv, 3, 1), d = smaLoop(k, 3, 1);
    out["K"] = k;
    out["D"] = d;
    out["J"] = each(n, [&](size_t i) { return 3 * k[i] - 2 * d[i]; });

    const Series boll = maLoop(c, 20), sd = stdLoop(c, 20);
    out["BOLL"] = boll;
    out["UB"] = each(n, [&](size_t i) { return boll[i] + 2 * sd[i]; });
    out["LB"] = each(n, [&](size_t i) { return boll[i] - 2 * sd[i]; });

    const Series lc = each(n, [&](size_t i) { return i ? c[i - 1] : kNaN; });
    const Series up = each(n, [&](size_t i) { return i ? std::max(c[i] - lc[i], 0.0) : kNaN; });
    const Series ab = each(n, [&](size_t i) { return std::fabs(c[i] - lc[i]); });
    const int periods[] = {6, 12, 24};
    for (int r = 0; r < 3; ++r) {
        const Series ratio = divideLoop(smaLoop(up, periods[r], 1), smaLoop(ab, periods[r], 1));
        out["RSI" + std::to_string(r + 1)] = each(n, [&](size_t i) { return ratio[i] * 100; });
    }

    out["H9"] = hh;
    out["L9"] = ll;
    out["R1"] = lc;
    const Series ma5 = maLoop(c, 5), ma10 = maLoop(c, 10);
    auto less = [](double a, double b) { return !(std::fabs(a - b) < 1e-6) && a < b; };
    out["X"] = each(n, [&](size_t i) {
        if (i < 10)
            return kNaN;
        return less(ma10[i], ma5[i]) && less(ma5[i - 1], ma10[i - 1]) ? 1.0 : 0.0;
    });
    out["N"] = each(n, [&](size_t i) {
        int count = 0;
        for (size_t j = i >= 9 ? i - 9 : 0; j <= i; ++j)
            count += less(o[j], c[j]) ? 1 : 0;
        return double(count);
    });
    double last = -1;
    out["B"] = each(n, [&](size_t i) {
        if (i > 0 && less(c[i - 1], c[i]))
            last = double(i);
        return last < 0 ? kNaN : double(i) - last;
    });
    return out;
}

// Largest magnitude of a series; the scale its rounding differences are
// measured against (MACD and J cross zero, where an element-wise relative
// difference says nothing).
double scaleOf(const Series& s)
{
    double m = 0;
    for (double v : s)
        if (!std::isnan(v))
            m = std::max(m, std::fabs(v));
    return m;
}

// Same NaN positions; exact, or within tolerance of the series' scale.
void expectSame(const std::string& what, const Series& got, const Series& want, double tolerance)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    const double scale = scaleOf(want);
    int reported = 0;
    for (size_t i = 0; i < got.size() && reported < 5; ++i) {
        const bool ok = std::isnan(want[i]) ? std::isnan(got[i])
                                            : (tolerance == 0 ? got[i] == want[i]
                                                              : std::fabs(got[i] - want[i]) <= tolerance * scale);
        if (!ok) {
            ADD_FAILURE() << what << " at bar " << i << ": " << got[i] << " against " << want[i];
            ++reported;
        }
    }
}

const char* referencePath() { return INDICATOR_REFERENCE; }

// "NAME v0 v1 ..." per output, values as hexadecimal floats.
std::map<std::string, Series> readReference()
{
    std::map<std::string, Series> ref;
    std::ifstream in(referencePath());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name, v;
        words >> name;
        Series& s = ref[name];
        while (words >> v)
            s.push_back(v == "nan" ? kNaN : std::strtod(v.c_str(), nullptr));
    }
    return ref;
}

void writeReference(const std::vector<Outputs>& all)
{
    std::FILE* f = std::fopen(referencePath(), "w");
    ASSERT_NE(f, nullptr);
    for (const Outputs& outputs : all)
        for (const auto& [name, values] : outputs) {
            std::fprintf(f, "%s", name.c_str());
            for (double v : values) {
                if (std::isnan(v))
                    std::fprintf(f, " nan");
                else
                    std::fprintf(f, " %a", v);
            }
            std::fprintf(f, "\n");
        }
    std::fclose(f);
}

class Indicators : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        InitialGlobalVar();
        RegisterDataIO(nullptr);
        InitialGlobalVar();
    }
};

}  // namespace

TEST_F(Indicators, MatchPlainLoops)
{
    const std::vector<tag_HISDAT> bars = fixedBars();
    const std::map<std::string, Series> loops = loopOutputs(bars);
    for (const Formula& f : kFormulas) {
        const Outputs outputs = runScript(f.script, bars);
        ASSERT_FALSE(outputs.empty()) << f.name;
        for (const auto& [name, values] : outputs) {
            auto it = loops.find(name);
            ASSERT_NE(it, loops.end()) << name;
            expectSame(std::string(f.name) + "." + name, values, it->second, f.exact ? 0 : 1e-9);
        }
    }
}

TEST_F(Indicators, KeepTheRecordedValues)
{
    const std::vector<tag_HISDAT> bars = fixedBars();
    std::vector<Outputs> all;
    for (const Formula& f : kFormulas)
        all.push_back(runScript(f.script, bars));
    if (!qEnvironmentVariableIsEmpty("ORVEX_RECORD_INDICATORS")) {
        writeReference(all);
        GTEST_SKIP() << "reference written to " << referencePath();
    }
    const std::map<std::string, Series> ref = readReference();
    ASSERT_EQ(ref.size(), 20u) << referencePath();
    size_t k = 0;
    for (const Formula& f : kFormulas) {
        for (const auto& [name, values] : all[k]) {
            auto it = ref.find(name);
            ASSERT_NE(it, ref.end()) << name;
            expectSame(std::string(f.name) + "." + name, values, it->second, f.exact ? 0 : 1e-12);
        }
        ++k;
    }
}

// --- The per-stock path of the report grid and the stock filter. ---

namespace {

const char kMacdSource[] = "DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);";

// The last MACD value of one stock through a fresh kernel.
double perStock(int stock)
{
    std::vector<tag_HISDAT> bars = fixedBars(250, 1000 + uint64_t(stock));
    ICalcKernel* k = NewCalcKernel();
    double last = kNaN;
    if (k->ChangeFormular(0, "MACD")) {
        k->InputData(0, kPeriodDay, 1, "600000", bars.data(), int(bars.size()), 0, nullptr, nullptr);
        if (k->ReCalc()) {
            const Outputs o = outputsOf(k);
            if (o.size() == 3 && !o[2].second.empty())
                last = o[2].second.back();
        }
    }
    DelCalcKernel(k);
    return last;
}

double scriptLast(int stock)
{
    const Outputs o = runScript(kMacdSource, fixedBars(250, 1000 + uint64_t(stock)));
    return o.size() == 3 ? o[2].second.back() : kNaN;
}

class PerStockPath : public Indicators {
protected:
    void SetUp() override { orvex::testing::addFormula(0, "MACD", kMacdSource); }
    void TearDown() override { orvex::testing::clearCatalogue(); }
};

}  // namespace

TEST_F(PerStockPath, CompilesAStoredFormulaOnceForAllStocks)
{
    std::vector<double> expected;
    for (int stock = 0; stock < 40; ++stock)
        expected.push_back(scriptLast(stock));
    const uint64_t before = CCalvexCompiler::compilationCount();
    for (int stock = 0; stock < 40; ++stock)
        ASSERT_DOUBLE_EQ(perStock(stock), expected[size_t(stock)]) << stock;
    EXPECT_EQ(CCalvexCompiler::compilationCount() - before, 1u);
}

TEST_F(PerStockPath, ThreadsShareTheCompiledCode)
{
    std::vector<double> expected(64);
    for (int s = 0; s < 64; ++s)
        expected[size_t(s)] = scriptLast(s);
    const uint64_t before = CCalvexCompiler::compilationCount();
    std::vector<double> got(64, kNaN);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &got] {
            for (int s = t; s < 64; s += 4)
                got[size_t(s)] = perStock(s);
        });
    for (std::thread& th : threads)
        th.join();
    for (int s = 0; s < 64; ++s)
        EXPECT_DOUBLE_EQ(got[size_t(s)], expected[size_t(s)]) << s;
    EXPECT_EQ(CCalvexCompiler::compilationCount() - before, 1u);
}

// The live path: the last bar appended or changed, computed alone, gives
// what a whole recalculation gives there (in the flat stretch too, where
// divisions repeat their previous quotient).
TEST_F(Indicators, OneBarUpdatesAgreeWithWholeRecalculation)
{
    const std::vector<tag_HISDAT> bars = fixedBars();
    for (const Formula& f : kFormulas) {
        for (int last : {8, 130, 140, 249}) {
            std::vector<tag_HISDAT> first(bars.begin(), bars.begin() + last);
            ICalcKernel* k = NewCalcKernel();
            ASSERT_TRUE(k->SetFormularScript(f.script));
            k->InputData(0, kPeriodDay, 1, "600000", first.data(), last, 0, nullptr, nullptr);
            ASSERT_TRUE(k->ReCalc());
            tag_HISDAT bar = bars[size_t(last)];
            std::vector<tag_HISDAT> upTo(bars.begin(), bars.begin() + last + 1);
            for (int round = 0; round < 2; ++round) {
                EXPECT_EQ(k->UpdateData(&bar, last), last + 1);
                upTo.back() = bar;
                const Outputs live = outputsOf(k), whole = runScript(f.script, upTo);
                ASSERT_EQ(live.size(), whole.size());
                for (size_t o = 0; o < live.size(); ++o) {
                    const double a = live[o].second[size_t(last)], b = whole[o].second[size_t(last)];
                    const std::string what =
                        std::string(f.name) + "." + live[o].first + " at " + std::to_string(last);
                    if (std::isnan(b))
                        EXPECT_TRUE(std::isnan(a)) << what;
                    else
                        EXPECT_NEAR(a, b, 1e-9 * std::max(1.0, scaleOf(whole[o].second))) << what;
                }
                bar.dClose = bar.dHigh = bar.dLow = bar.dOpen;  // a bar without range
            }
            DelCalcKernel(k);
        }
    }
}

// Windowed sums kept running over a long series stay as exact as summing each
// window afresh, also after prices fall by orders of magnitude.
TEST_F(Indicators, RunningWindowsStayExactOverLongSeries)
{
    const int n = 200000;
    std::vector<tag_HISDAT> bars = fixedBars(n, 77);
    for (int i = 0; i < n; ++i) {
        const double scale = i < 1000 ? 1e6 : (i < 100000 ? 1.0 : 1e-3);
        bars[size_t(i)].dClose = bars[size_t(i)].dClose * scale + (i % 7) * 0.37 * scale;
    }
    const Series c = column(bars, &tag_HISDAT::dClose);
    const Outputs o = runScript("A:MA(CLOSE,5); B:MA(CLOSE,20); S:SUM(CLOSE,50);", bars);
    ASSERT_EQ(o.size(), 3u);
    const int periods[] = {5, 20, 50};
    for (int k = 0; k < 3; ++k) {
        const int p = periods[k];
        const Series& got = o[size_t(k)].second;
        int reported = 0;
        for (int i = p - 1; i < n && reported < 5; ++i) {
            double s = 0;
            for (int j = i - p + 1; j <= i; ++j)
                s += c[size_t(j)];
            const double want = k < 2 ? s / p : s;
            if (!(std::fabs(got[size_t(i)] - want) <= 1e-12 * std::fabs(want))) {
                ADD_FAILURE() << o[size_t(k)].first << " at bar " << i << ": " << got[size_t(i)] << " against "
                              << want;
                ++reported;
            }
        }
    }
}

// The shipped MACD and KDJ of the application folder's system store, with
// their default parameters, give what the plain loops give.
TEST_F(Indicators, ShippedMacdAndKdjMatchPlainLoops)
{
    const QByteArray appDir = qgetenv("ORVEX_APPDIR");
    ASSERT_FALSE(appDir.isEmpty()) << "ORVEX_APPDIR names the application folder";
    QTemporaryDir home;
    qputenv("ORVEX_HOME", home.path().toLocal8Bit());
    const std::unique_ptr<ISelfFace, void (*)(ISelfFace*)> face(NewSelfFace(appDir.constData()), [](ISelfFace* f) {
        DelSelfFace(f);
        orvex::testing::clearCatalogue();
        qunsetenv("ORVEX_HOME");
    });
    face->ReLoad(0, nullptr);
    const std::vector<tag_HISDAT> bars = fixedBars();
    const std::map<std::string, Series> loops = loopOutputs(bars);
    const struct {
        const char* code;
        std::vector<std::string> outputs;
    } shipped[] = {{"MACD", {"DIF", "DEA", "MACD"}}, {"KDJ", {"K", "D", "J"}}};
    for (const auto& f : shipped) {
        ASSERT_NE(face->GetIt(0, f.code), nullptr) << f.code;
        ICalcKernel* k = NewCalcKernel();
        ASSERT_TRUE(k->ChangeFormular(0, f.code)) << f.code << ": " << k->GetLastErr();
        int params = 0;
        k->GetRegPara(params);
        EXPECT_EQ(params, 3) << f.code << " comes from the store, with its parameters";
        std::vector<tag_HISDAT> input = bars;
        k->InputData(0, kPeriodDay, 1, "600000", input.data(), int(input.size()), 0, nullptr, nullptr);
        ASSERT_TRUE(k->ReCalc()) << f.code;
        const Outputs outputs = outputsOf(k);
        DelCalcKernel(k);
        ASSERT_EQ(outputs.size(), f.outputs.size()) << f.code;
        for (size_t i = 0; i < outputs.size(); ++i) {
            EXPECT_EQ(outputs[i].first, f.outputs[i]) << f.code;
            expectSame(std::string("shipped ") + f.code + "." + outputs[i].first, outputs[i].second,
                       loops.at(f.outputs[i]), 1e-9);
        }
    }
}

// --- Every step of a chart's life, bit for bit. ---
//
// A kernel goes through a whole run, a second run, a changed last bar, a new
// bar, other bars with a new bar before the next run, and bars whose first
// prices are missing; after each step
// every output's bits are those recorded from the engine in
// tests/data/indicator_steps.txt (ORVEX_RECORD_INDICATORS=1 rewrites it),
// and after each whole run they are those of a fresh kernel given the same
// bars (which has kept nothing from earlier runs).

namespace {

const Formula kStepFormulas[] = {
    {"MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);", false},
    {"RSI",
     "LC:=REF(CLOSE,1); RSI1:SMA(MAX(CLOSE-LC,0),6,1)/SMA(ABS(CLOSE-LC),6,1)*100; "
     "RSI2:SMA(MAX(CLOSE-LC,0),12,1)/SMA(ABS(CLOSE-LC),12,1)*100; "
     "RSI3:SMA(MAX(CLOSE-LC,0),24,1)/SMA(ABS(CLOSE-LC),24,1)*100;",
     false},
    {"KDJ", "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100; K:SMA(RSV,3,1); D:SMA(K,3,1); J:3*K-2*D;",
     false},
    // Two averages of one input, a statement between them reading the first.
    {"TWO", "E1:EMA(CLOSE,5); M:E1*2-REF(E1,1); E2:EMA(CLOSE,9); X:E2-M; Y:SMA(HIGH,7,2)-SMA(LOW,7,2);", false},
    // Recursions starting after invalid leading bars of their inputs.
    {"LEAD", "M:MA(CLOSE,10); E:EMA(M,5); S:SMA(REF(CLOSE,3),6,1); W:EMA(E,3)/S;", false},
    // Price fields as outputs and as operands.
    {"PRICES", "X:CLOSE; Y:EMA(CLOSE,3)+OPEN; Z:HIGH-LOW; C2:=CLOSE; V:C2*2;", false},
};

uint64_t bitsHash(const Series& s)
{
    uint64_t h = 1469598103934665603ull;
    for (double v : s) {
        unsigned char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        for (unsigned char c : b)
            h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

std::string stepsPath()
{
    std::string p = INDICATOR_REFERENCE;
    return p.substr(0, p.find_last_of('/') + 1) + "indicator_steps.txt";
}

// The first bar whose bits differ, -1 when none (and sizes agree).
long firstDifference(const Series& a, const Series& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0)
            return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

// Bars of fixedBars with the prices of the first `missing` bars invalid.
std::vector<tag_HISDAT> barsMissingFirst(int n, int missing)
{
    std::vector<tag_HISDAT> b = fixedBars(n, 99);
    for (int i = 0; i < missing; ++i)
        b[size_t(i)].dOpen = b[size_t(i)].dHigh = b[size_t(i)].dLow = b[size_t(i)].dClose = kNaN;
    return b;
}

}  // namespace

TEST_F(Indicators, EveryStepKeepsTheRecordedBits)
{
    // 300 bars: whole eight-bar steps and a part step; 333 for other bars.
    std::vector<tag_HISDAT> bars = fixedBars(300, 5);
    const std::vector<tag_HISDAT> other = fixedBars(333, 6);
    const std::vector<tag_HISDAT> missing = barsMissingFirst(300, 11);
    std::vector<std::string> lines;
    for (const Formula& f : kStepFormulas) {
        const std::unique_ptr<ICalcKernel, void (*)(ICalcKernel*)> owned(NewCalcKernel(), DelCalcKernel);
        ICalcKernel* k = owned.get();
        ASSERT_TRUE(k->SetFormularScript(f.script)) << f.name << ": " << k->GetLastErr();
        auto record = [&](const char* step, const std::vector<tag_HISDAT>* fresh) {
            const Outputs got = outputsOf(k);
            ASSERT_FALSE(got.empty()) << f.name << " " << step;
            const Outputs want = fresh ? runScript(f.script, *fresh) : Outputs();
            for (size_t o = 0; o < got.size(); ++o) {
                char line[160];
                std::snprintf(line, sizeof line, "%s %s %s %016llx", f.name, step, got[o].first.c_str(),
                              static_cast<unsigned long long>(bitsHash(got[o].second)));
                lines.push_back(line);
                if (fresh) {
                    ASSERT_EQ(want.size(), got.size()) << f.name;
                    EXPECT_EQ(firstDifference(got[o].second, want[o].second), -1)
                        << f.name << "." << got[o].first << " after " << step << " differs from a fresh kernel";
                }
            }
        };
        std::vector<tag_HISDAT> input = bars;
        k->InputData(0, kPeriodDay, 1, "600000", input.data(), int(input.size()), 0, nullptr, nullptr);
        ASSERT_TRUE(k->ReCalc()) << f.name;
        record("whole", &bars);
        ASSERT_TRUE(k->ReCalc()) << f.name;
        record("again", &bars);
        tag_HISDAT last = bars.back();
        last.dClose = cents(last.dClose * 1.03);
        last.dHigh = std::max(last.dHigh, last.dClose);
        ASSERT_EQ(k->UpdateData(&last, int(bars.size()) - 1), int(bars.size()));
        bars.back() = last;
        record("last-bar", nullptr);
        tag_HISDAT next = last;
        next.llTime += 1000000000LL;
        next.dClose = next.dHigh = cents(last.dClose * 1.01);
        next.dLow = cents(last.dClose * 0.98);
        ASSERT_EQ(k->UpdateData(&next, int(bars.size())), int(bars.size()) + 1);
        bars.push_back(next);
        record("new-bar", nullptr);
        ASSERT_TRUE(k->ReCalc()) << f.name;
        record("recalc", &bars);
        // Other bars and a new one before the run: the one-bar run reads
        // the last run's series.
        input = other;
        k->InputData(0, kPeriodDay, 1, "600000", input.data(), int(input.size()), 0, nullptr, nullptr);
        std::vector<tag_HISDAT> more = other;
        next = other.back();
        next.llTime += 1000000000LL;
        next.dClose = next.dLow;
        more.push_back(next);
        ASSERT_EQ(k->UpdateData(&next, int(other.size())), int(more.size()));
        record("input-then-new-bar", nullptr);
        ASSERT_TRUE(k->ReCalc()) << f.name;
        record("other-bars", &more);
        input = missing;
        k->InputData(0, kPeriodDay, 1, "600000", input.data(), int(input.size()), 0, nullptr, nullptr);
        ASSERT_TRUE(k->ReCalc()) << f.name;
        record("missing-first", &missing);
        tag_HISDAT late = missing.back();
        late.dClose = late.dLow;
        ASSERT_EQ(k->UpdateData(&late, int(missing.size()) - 1), int(missing.size()));
        record("missing-first-last-bar", nullptr);
    }
    if (!qEnvironmentVariableIsEmpty("ORVEX_RECORD_INDICATORS")) {
        std::FILE* out = std::fopen(stepsPath().c_str(), "w");
        ASSERT_NE(out, nullptr) << stepsPath();
        for (const std::string& l : lines)
            std::fprintf(out, "%s\n", l.c_str());
        std::fclose(out);
        GTEST_SKIP() << "steps written to " << stepsPath();
    }
    std::ifstream in(stepsPath());
    std::vector<std::string> recorded;
    for (std::string l; std::getline(in, l);)
        recorded.push_back(l);
    ASSERT_EQ(recorded.size(), lines.size()) << stepsPath();
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], recorded[i]) << "bits differ from the recorded ones";
}
