// Recalculation and the live update through the engine's interface, with the
// function plug-in and the shipped system formulas of the application folder:
// every road to a result (a whole run, a changed last bar, new bars one at a
// time, a formula referring to another's lines) gives the values worked out
// here with plain loops, and an update gives the bits of a fresh run.

#include "formula/compiler/calvex_compiler.h"
#include "formula/compiler/formula_store.h"
#include "formula/compiler/selfface.h"
#include "formula/compiler/text_protection.h"
#include "formula/kernel/calc_kernel.h"
#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/formular_c.h"
#include "formula/kernel/run_plan.h"
#include "testing/formula_catalogue.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iomanip>
#include <limits>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using Series = std::vector<double>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using Kernel = std::unique_ptr<ICalcKernel, void (*)(ICalcKernel*)>;

Kernel newKernel() { return Kernel(NewCalcKernel(), DelCalcKernel); }

// The script is refused, the compiler's message naming `named`.
void expectScriptRefusedNaming(ICalcKernel* k, const char* script, const char* named)
{
    EXPECT_FALSE(k->SetFormularScript(script)) << script;
    EXPECT_NE(std::string(k->GetLastErr()).find(named), std::string::npos) << script << ": " << k->GetLastErr();
}

class Recalc : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir;
        qputenv("ORVEX_HOME", home->path().toLocal8Bit());
        const QByteArray app = qgetenv("ORVEX_APPDIR");
        ASSERT_FALSE(app.isEmpty()) << "ORVEX_APPDIR names the application folder";
        face = NewSelfFace(app.constData());
        ASSERT_NE(face, nullptr);
        // Indicators, conditions, trading systems and colour bars.
        for (short set = 0; set <= 3; ++set)
            face->ReLoad(set, nullptr);
    }
    static void TearDownTestSuite()
    {
        DelSelfFace(face);
        orvex::testing::clearCatalogue();
        delete home;
    }

    static QTemporaryDir* home;
    static ISelfFace* face;
};

QTemporaryDir* Recalc::home = nullptr;
ISelfFace* Recalc::face = nullptr;

// Day bars of the closes and opens; highs above and lows below both.
std::vector<tag_HISDAT> barsOf(const Series& closes, const Series& opens)
{
    std::vector<tag_HISDAT> bars(closes.size());
    std::memset(bars.data(), 0, bars.size() * sizeof(tag_HISDAT));
    for (size_t i = 0; i < closes.size(); ++i) {
        tag_HISDAT& b = bars[i];
        b.llTime = (20200101LL + int64_t(i)) * 1000000000LL;
        b.dClose = closes[i];
        b.dOpen = opens[i];
        b.dHigh = std::max(b.dClose, b.dOpen) + 1 + double(i % 3);
        b.dLow = std::min(b.dClose, b.dOpen) - 1 - double(i % 2);
        b.dVolume = 1000 + double(i);
        b.dAmount = b.dVolume * b.dClose;
    }
    return bars;
}

void give(ICalcKernel* k, std::vector<tag_HISDAT> bars)
{
    ASSERT_EQ(k->InputData(0, kPeriodDay, 1, "600000", bars.data(), int(bars.size()), 0, nullptr, nullptr),
              int(bars.size()));
}

// Every output: its name and its series over the kernel's bars.
std::vector<std::pair<std::string, Series>> outputsOf(ICalcKernel* k)
{
    std::vector<std::pair<std::string, Series>> all;
    int n = 0;
    const OutVarInfo* out = k->GetOutPut(n);
    for (int i = 0; i < n; ++i) {
        const double* p = nullptr;
        std::memcpy(&p, out[i].pData, sizeof p);
        all.emplace_back(out[i].szName, p ? Series(p, p + k->nDataNum) : Series());
    }
    return all;
}

Series outputNamed(ICalcKernel* k, const char* name)
{
    for (auto& o : outputsOf(k))
        if (strcasecmp(o.first.c_str(), name) == 0)
            return o.second;
    ADD_FAILURE() << "no output " << name;
    return {};
}

// A kernel of its own that ran script over bars.
Kernel newKernelWith(const char* script, const std::vector<tag_HISDAT>& bars)
{
    Kernel k = newKernel();
    EXPECT_TRUE(k->SetFormularScript(script)) << script << ": " << k->GetLastErr();
    give(k.get(), bars);
    EXPECT_TRUE(k->ReCalc()) << script;
    return k;
}

std::vector<std::pair<std::string, Series>> freshRun(const char* script, const std::vector<tag_HISDAT>& bars)
{
    return outputsOf(newKernelWith(script, bars).get());
}

bool sameValue(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// The first bar whose value differs (NaN equals NaN, numbers by their bits);
// -1 when none.
long firstDifference(const Series& a, const Series& b)
{
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (!sameValue(a[i], b[i]))
            return long(i);
    return a.size() == b.size() ? -1 : long(std::min(a.size(), b.size()));
}

void expectSameBits(ICalcKernel* k, const char* script, const std::vector<tag_HISDAT>& bars, const std::string& step)
{
    const auto got = outputsOf(k);
    const auto want = freshRun(script, bars);
    ASSERT_EQ(got.size(), want.size()) << step;
    for (size_t o = 0; o < got.size(); ++o)
        EXPECT_EQ(firstDifference(got[o].second, want[o].second), -1)
            << script << " " << got[o].first << " after " << step << " differs from a fresh run";
}

// Within a relative 1e-12 of the loop's values (NaN where the loop has none).
void expectNear(const Series& got, const Series& want, const std::string& what, double tolerance = 1e-12)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    int reported = 0;
    for (size_t i = 0; i < want.size() && reported < 5; ++i) {
        const bool ok = std::isnan(want[i]) ? std::isnan(got[i])
                                            : std::fabs(got[i] - want[i]) <= tolerance * std::max(1.0, std::fabs(want[i]));
        if (!ok) {
            ADD_FAILURE() << what << " at bar " << i << ": " << got[i] << " where the loop gives " << want[i];
            ++reported;
        }
    }
}

// --- Plain loops. ---

Series closesOf(const std::vector<tag_HISDAT>& b)
{
    Series s;
    for (const tag_HISDAT& x : b)
        s.push_back(x.dClose);
    return s;
}

Series opensOf(const std::vector<tag_HISDAT>& b)
{
    Series s;
    for (const tag_HISDAT& x : b)
        s.push_back(x.dOpen);
    return s;
}

Series map(const Series& x, const std::function<double(double)>& f)
{
    Series y;
    for (double v : x)
        y.push_back(f(v));
    return y;
}

// Over windows of n bars holding values only.
Series windowed(const Series& x, int n, const std::function<double(const double*, int)>& f)
{
    Series y(x.size(), kNaN);
    for (size_t j = size_t(n - 1); j < x.size(); ++j) {
        const double* w = x.data() + j + 1 - size_t(n);
        if (std::none_of(w, w + n, [](double v) { return std::isnan(v); }))
            y[j] = f(w, n);
    }
    return y;
}

double sumOf(const double* w, int n)
{
    double s = 0;
    for (int k = 0; k < n; ++k)
        s += w[k];
    return s;
}

Series ma(const Series& x, int n) { return windowed(x, n, [](const double* w, int m) { return sumOf(w, m) / m; }); }
// Over the last n bars, fewer at the start.
Series sum(const Series& x, int n)
{
    Series y;
    for (size_t j = 0; j < x.size(); ++j)
        y.push_back(sumOf(x.data() + j + 1 - std::min(j + 1, size_t(n)), int(std::min(j + 1, size_t(n)))));
    return y;
}
// The estimated deviation, two passes.
Series stdev(const Series& x, int n)
{
    return windowed(x, n, [](const double* w, int m) {
        const double mean = sumOf(w, m) / m;
        double dev = 0;
        for (int k = 0; k < m; ++k)
            dev += (w[k] - mean) * (w[k] - mean);
        return std::sqrt(dev / (m - 1));
    });
}

Series ref(const Series& x, int n)
{
    Series y(x.size(), kNaN);
    for (size_t j = size_t(n); j < x.size(); ++j)
        y[j] = x[j - size_t(n)];
    return y;
}

Series zip(const Series& a, const Series& b, const std::function<double(double, double)>& f)
{
    Series y;
    for (size_t i = 0; i < a.size(); ++i)
        y.push_back(f(a[i], b[i]));
    return y;
}

// ((n-1) * y' + 2 * x) / (n+1), from the first bar.
Series ema(const Series& x, int n)
{
    Series y(x.size(), kNaN);
    for (size_t j = 0; j < x.size(); ++j)
        y[j] = j == 0 ? x[0] : ((n - 1) * y[j - 1] + 2 * x[j]) / (n + 1);
    return y;
}

// (m * x + (n-m) * y') / n, from the first bar with a value.
Series sma(const Series& x, int n, int m)
{
    Series y(x.size(), kNaN);
    for (size_t j = 0; j < x.size(); ++j) {
        if (std::isnan(x[j]))
            continue;
        y[j] = j == 0 || std::isnan(y[j - 1]) ? x[j] : (m * x[j] + (n - m) * y[j - 1]) / n;
    }
    return y;
}

// Over the bars of the window up to j (fewer at the start).
Series extreme(const std::vector<tag_HISDAT>& b, int n, bool high)
{
    Series y;
    for (size_t j = 0; j < b.size(); ++j) {
        double v = high ? b[j].dHigh : b[j].dLow;
        for (size_t k = j + 1 - std::min(j + 1, size_t(n)); k < j; ++k)
            v = high ? std::max(v, b[k].dHigh) : std::min(v, b[k].dLow);
        y.push_back(v);
    }
    return y;
}

// --- A reassigned variable through every update road. ---

// Closes 10..17 and opens 1..8: the three-bar averages of the closes are
// exact, 11 to 16.
std::vector<tag_HISDAT> eightBars()
{
    Series c, o;
    for (int i = 0; i < 8; ++i) {
        c.push_back(10 + i);
        o.push_back(1 + i);
    }
    return barsOf(c, o);
}

// 1260 bars of whole numbers: sums of any order are exact.
std::vector<tag_HISDAT> longBars()
{
    Series c, o;
    for (int i = 0; i < 1260; ++i) {
        c.push_back(20 + (i * 37 % 23) - (i % 5));
        o.push_back(1 + (i * 11 % 17));
    }
    return barsOf(c, o);
}

using Loop = std::function<std::vector<Series>(const std::vector<tag_HISDAT>&)>;

struct Reassigned {
    const char* script;
    Loop loop;  // X then Y
};

const Reassigned kReassigned[] = {
    {"A:=CLOSE; X:MA(A,3); A:=OPEN*2; Y:MA(A,3);",
     [](const std::vector<tag_HISDAT>& b) {
         return std::vector<Series>{ma(closesOf(b), 3), ma(map(opensOf(b), [](double v) { return v * 2; }), 3)};
     }},
    {"A:=CLOSE; X:STD(A,3); A:=OPEN*2; Y:STD(A,3);",
     [](const std::vector<tag_HISDAT>& b) {
         return std::vector<Series>{stdev(closesOf(b), 3),
                                    stdev(map(opensOf(b), [](double v) { return v * 2; }), 3)};
     }},
    {"A:=CLOSE; X:SUM(A,3); A:=OPEN*2; Y:SUM(A,3);",
     [](const std::vector<tag_HISDAT>& b) {
         return std::vector<Series>{sum(closesOf(b), 3), sum(map(opensOf(b), [](double v) { return v * 2; }), 3)};
     }},
    {"A:=CLOSE; X:IFF(A>14,MA(A,3),A); A:=OPEN*2; Y:IFF(A>8,MA(A,3),A);",
     [](const std::vector<tag_HISDAT>& b) {
         const Series c = closesOf(b), o2 = map(opensOf(b), [](double v) { return v * 2; });
         auto pick = [](double limit) { return [limit](double a, double m) { return a > limit ? m : a; }; };
         return std::vector<Series>{zip(c, ma(c, 3), pick(14)), zip(o2, ma(o2, 3), pick(8))};
     }},
    {"A:=CLOSE; A:=MA(A,3); X:A; A:=MA(A,3); Y:A;",
     [](const std::vector<tag_HISDAT>& b) {
         return std::vector<Series>{ma(closesOf(b), 3), ma(ma(closesOf(b), 3), 3)};
     }},
    // Functions whose bar alone is computed on the live road.
    {"A:=CLOSE; X:A+REF(A,1); A:=OPEN*2; Y:A+REF(A,2);",
     [](const std::vector<tag_HISDAT>& b) {
         const Series c = closesOf(b), o2 = map(opensOf(b), [](double v) { return v * 2; });
         return std::vector<Series>{zip(c, ref(c, 1), std::plus<double>()), zip(o2, ref(o2, 2), std::plus<double>())};
     }},
    {"A:=CLOSE; X:A[1]; A:=OPEN; Y:MAX(A[1],A)-ABS(A-8);",
     [](const std::vector<tag_HISDAT>& b) {
         const Series o = opensOf(b), o1 = ref(o, 1);
         Series y = zip(o1, o, [](double p, double q) { return std::max(p, q) - std::fabs(q - 8); });
         y[0] = kNaN;
         return std::vector<Series>{ref(closesOf(b), 1), y};
     }},
    // Read before it is assigned: no value on any bar.
    {"X:REF(A,1)+1; A:=CLOSE; Y:A;",
     [](const std::vector<tag_HISDAT>& b) {
         return std::vector<Series>{Series(b.size(), kNaN), closesOf(b)};
     }},
};

enum class Road { ChangedLastThenTwoNew, OneNew, ManyNew };

// Runs script over the bars as the road reaches them; the kernel ends with
// the bars given.
Kernel alongRoad(const char* script, const std::vector<tag_HISDAT>& bars, Road road)
{
    Kernel k = newKernel();
    EXPECT_TRUE(k->SetFormularScript(script)) << script << ": " << k->GetLastErr();
    const size_t n = bars.size();
    const size_t first = road == Road::ChangedLastThenTwoNew ? n - 2 : road == Road::OneNew ? n - 1 : n - 660;
    std::vector<tag_HISDAT> start(bars.begin(), bars.begin() + long(first));
    if (road == Road::ChangedLastThenTwoNew)
        start.back().dClose = 99;
    give(k.get(), start);
    EXPECT_TRUE(k->ReCalc()) << script;
    if (road == Road::ChangedLastThenTwoNew) {
        tag_HISDAT last = bars[first - 1];
        EXPECT_EQ(k->UpdateData(&last, int(first) - 1), int(first));
    }
    for (size_t i = first; i < n; ++i) {
        tag_HISDAT next = bars[i];
        EXPECT_EQ(k->UpdateData(&next, int(i)), int(i) + 1);
    }
    return k;
}

TEST_F(Recalc, TheReassignedVariableOfTheLiveRoadReadsItsOwnAssignment)
{
    // The first six bars with a sixth close of 99, then bar 5 with its close
    // of 15 and bars 6 and 7.
    Kernel k = alongRoad(kReassigned[0].script, eightBars(), Road::ChangedLastThenTwoNew);
    const Series x = outputNamed(k.get(), "X");
    ASSERT_EQ(x.size(), 8u);
    EXPECT_EQ(x[5], 14);
    EXPECT_EQ(x[6], 15);
    EXPECT_EQ(x[7], 16);
    EXPECT_EQ(outputNamed(k.get(), "Y")[7], (12 + 14 + 16) / 3.0);
}

TEST_F(Recalc, EveryRoadOfAReassignedVariableGivesTheLoopsValues)
{
    const struct {
        Road road;
        const char* name;
        std::vector<tag_HISDAT> bars;
    } roads[] = {
        {Road::ChangedLastThenTwoNew, "a changed last bar, then two new ones", eightBars()},
        {Road::OneNew, "one new bar", eightBars()},
        {Road::ManyNew, "600 bars, then 660 new ones", longBars()},
    };
    for (const Reassigned& c : kReassigned)
        for (const auto& r : roads) {
            Kernel k = alongRoad(c.script, r.bars, r.road);
            const std::vector<Series> want = c.loop(r.bars);
            const std::string what = std::string(c.script) + " after " + r.name;
            expectNear(outputNamed(k.get(), "X"), want[0], what + ": X");
            expectNear(outputNamed(k.get(), "Y"), want[1], what + ": Y");
            expectSameBits(k.get(), c.script, r.bars, r.name);
        }
}

// --- A formula's lines read through a reference. ---

// A walk in cents with highs above and lows below every close.
std::vector<tag_HISDAT> walkBars(int n, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    Series c, o;
    double p = 24.5;
    for (int i = 0; i < n; ++i) {
        p = std::max(1.0, std::round((p + (double(rng() % 1001) - 500) / 1000) * 100) / 100);
        c.push_back(p);
        o.push_back(std::round((p + (double(rng() % 201) - 100) / 500) * 100) / 100);
    }
    return barsOf(c, o);
}

std::vector<Series> macdLoop(const std::vector<tag_HISDAT>& b)
{
    const Series c = closesOf(b);
    const Series dif = zip(ema(c, 12), ema(c, 26), std::minus<double>());
    const Series dea = ema(dif, 9);
    return {dif, dea, zip(dif, dea, [](double d, double e) { return 2 * (d - e); })};
}

std::vector<Series> kdjLoop(const std::vector<tag_HISDAT>& b)
{
    const Series h = extreme(b, 9, true), l = extreme(b, 9, false), c = closesOf(b);
    Series rsv;
    for (size_t j = 0; j < b.size(); ++j)
        rsv.push_back((c[j] - l[j]) / (h[j] - l[j]) * 100);
    const Series k = sma(rsv, 3, 1), d = sma(k, 3, 1);
    return {k, d, zip(k, d, [](double x, double y) { return 3 * x - 2 * y; })};
}

struct Line {
    const char* reference;  // as a formula names it
    const char* code;
    const char* name;
    int index;  // in the loop's lines
    std::vector<Series> (*loop)(const std::vector<tag_HISDAT>&);
    const char* inPlace;  // the formula's lines in a script
};

const char kMacdInPlace[] = "DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA);";
const char kKdjInPlace[] =
    "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100; K:SMA(RSV,3,1); D:SMA(K,3,1); J:3*K-2*D;";

// The lines computed from the formula's earlier lines.
const Line kLines[] = {
    {"MACD.DEA", "MACD", "DEA", 1, macdLoop, kMacdInPlace}, {"MACD.MACD", "MACD", "MACD", 2, macdLoop, kMacdInPlace},
    {"KDJ.K", "KDJ", "K", 0, kdjLoop, kKdjInPlace},         {"KDJ.D", "KDJ", "D", 1, kdjLoop, kKdjInPlace},
    {"KDJ.J", "KDJ", "J", 2, kdjLoop, kKdjInPlace},
};

TEST_F(Recalc, AReferencedLineIsTheLineComputedInPlace)
{
    const std::vector<tag_HISDAT> bars = walkBars(250, 20240611);
    // A formula of the catalogue referring to the line, as a report-grid
    // column or a picking condition loads it.
    for (const Line& l : kLines) {
        const std::string script = std::string("Y:") + l.reference + ";";
        const std::string code = std::string("REFER") + l.code + l.name;
        ASSERT_NE(orvex::testing::addFormula(1, code.c_str(), script), nullptr);
        const Series want = l.loop(bars)[size_t(l.index)];
        const Series inPlace = outputNamed(newKernelWith(l.inPlace, bars).get(), l.name);
        expectNear(inPlace, want, std::string(l.code) + "." + l.name + " in place", 1e-9);

        Kernel alone = newKernel();
        ASSERT_TRUE(alone->ChangeFormular(0, l.code)) << alone->GetLastErr();
        give(alone.get(), bars);
        ASSERT_TRUE(alone->ReCalc());
        Kernel referring = newKernelWith(script.c_str(), bars);
        Kernel catalogued = newKernel();
        ASSERT_TRUE(catalogued->ChangeFormular(1, code.c_str())) << catalogued->GetLastErr();
        give(catalogued.get(), bars);
        ASSERT_TRUE(catalogued->ReCalc());
        const struct {
            const char* road;
            Series got;
        } roads[] = {{"the formula alone", outputNamed(alone.get(), l.name)},
                     {"a script's reference", outputNamed(referring.get(), "Y")},
                     {"a catalogue formula's reference", outputNamed(catalogued.get(), "Y")}};
        for (const auto& r : roads)
            EXPECT_EQ(firstDifference(r.got, inPlace), -1) << l.reference << " through " << r.road;
        // A second run over the same bars: the same bits.
        ASSERT_TRUE(referring->ReCalc());
        EXPECT_EQ(firstDifference(outputNamed(referring.get(), "Y"), inPlace), -1) << l.reference << ", run again";
    }
}

TEST_F(Recalc, AReferencedLineFollowsTheLiveRoad)
{
    const std::vector<tag_HISDAT> bars = walkBars(320, 7);
    for (const char* script : {"Y:MACD.DEA; Z:KDJ.J;", "X:MACD.MACD-MACD.DIF; Y:KDJ.D;"})
        for (Road road : {Road::ChangedLastThenTwoNew, Road::OneNew})
            expectSameBits(alongRoad(script, bars, road).get(), script, bars, "the live road");
}

// --- Remembered call results. ---

TEST_F(Recalc, CallsDifferingOnlyInTheirLastOfManyArgumentsAreTwoCalls)
{
    // 18 variables of 31 characters and one price: the argument names run
    // to 580 characters.
    std::string script, args;
    for (int i = 0; i < 18; ++i) {
        std::string name = "LONGARGUMENTNAMEINAFILLREGION";
        name += char('A' + i / 26);
        name += char('A' + i % 26);
        ASSERT_EQ(name.size(), 31u);
        script += name + ":=CLOSE+" + std::to_string(i) + "; ";
        args += name + ",";
    }
    script += "X:FILLRGN(" + args + "OPEN); Y:FILLRGN(" + args + "HIGH);";
    const std::vector<tag_HISDAT> bars = eightBars();
    Kernel k = newKernelWith(script.c_str(), bars);
    // Each statement gives its line and the region drawn.
    int n = 0;
    const OutVarInfo* out = k->GetOutPut(n);
    std::vector<const OutVarInfo*> regions;
    for (int i = 0; i < n; ++i)
        if (out[i].cType == 'E')
            regions.push_back(out + i);
    ASSERT_EQ(regions.size(), 2u);
    const double tag_HISDAT::*lasts[] = {&tag_HISDAT::dOpen, &tag_HISDAT::dHigh};
    for (size_t r = 0; r < 2; ++r) {
        const auto* last = static_cast<const double*>(regions[r]->pValues[18]);
        const auto* before = static_cast<const double*>(regions[r]->pValues[16]);
        ASSERT_TRUE(last && before) << r;
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(last[i], bars[i].*lasts[r]) << "region " << r << " at bar " << i;
            EXPECT_EQ(before[i], bars[i].dClose + 16) << "region " << r << " at bar " << i;
        }
    }
}

// New parameter values reach every bar, the updated one as the others.
TEST_F(Recalc, AnUpdateAfterNewParameterValuesGivesTheirWholeRun)
{
    ASSERT_NE(orvex::testing::addFormula(1, "LIVEPARAM", "params\n  int N(1,1,100);\nX:REF(C,N)+C;"), nullptr);
    std::vector<tag_HISDAT> bars = walkBars(40, 3);
    Kernel k = newKernel();
    ASSERT_TRUE(k->ChangeFormular(1, "LIVEPARAM")) << k->GetLastErr();
    give(k.get(), bars);
    ASSERT_TRUE(k->ReCalc());
    int n = 0;
    ParamInfoEx** params = k->GetRegPara(n);
    ASSERT_EQ(n, 1);
    params[0]->dValue = 3;
    tag_HISDAT next = bars.back();
    next.llTime += 1000000000LL;
    next.dClose += 0.5;
    bars.push_back(next);
    ASSERT_EQ(k->UpdateData(&next, int(bars.size()) - 1), int(bars.size()));
    const Series c = closesOf(bars);
    expectNear(outputNamed(k.get(), "X"), zip(ref(c, 3), c, std::plus<double>()), "REF(C,3)+C", 0);
}

// --- Any update equals a fresh run. ---

// Formulas of every shape: reassigned variables, chains, conditions, nested
// windows, references, the indicators of the system formulas. Those whose
// program allows it are computed for the last bar alone on the live road
// (their functions promise it); the others run over every bar again, as
// does a formula referring to one that does.
const struct Shape {
    const char* script;
    bool live;  // its own program allows the live road
} kShapes[] = {
    {"A:=C; X:A+REF(A,1); A:=O*2; Y:A-REF(A,2); A:=A+X; Z:MAX(A,Y);", true},
    {"X:REF(A,1)+1; A:=C; A:=A*A; Y:A-X;", true},
    {"A:=C; A:=A[1]*2; B:A[2]; A:=IFF(C>O,A,B); Y:ABS(A-B)+A;", true},
    {"X:C[4]; Y:(C-O)/(H-L); Z:Y[1]>Y;", true},
    {"A:=C>O; X:A; A:=C<O; Y:A+X*2; A:=A; W:A;", true},
    {"A:=C; X:MA(A,3)+MA(A,3); A:=O*2; Y:MA(A,3);", true},
    {"A:=C; A:=MA(A,3); X:A; A:=MA(A,3); Y:A;", true},
    {"X:IFF(C>O,MA(C,5),EMA(C,7)); Y:MA(MA(C,3),5); Z:SUM(STD(C,4),3);", true},
    {"X:MA(C,C-O+3); Y:EMA(C,IFF(C>O,5,9)); Z:SUM(C,IFF(C>O,0,3))+COUNT(C>O,IFF(C>O,0,4));", true},
    {"X:FORCAST(C,6)-SLOPE(C,5); Y:AVEDEV(C,4)+DEVSQ(C,3)+VAR(C,5)+VARP(C,4)+STDP(C,6);", true},
    {"Y:MACD.DEA; Z:KDJ.J-KDJ.D;", true},
    // Functions a bar alone cannot follow: a turn of ZIG moves with later
    // bars, XMA's window reaches past its bar.
    {"X:ZIG(C,5); Y:MA(C,3);", false},
    {"X:XMA(C,3)+REF(C,1);", false},
    // WMA computes the whole series on every call.
    {"X:WMA(C,5); Y:WMA(C,C-O+3)-WMA(O,2);", false},
    // The system indicators, their parameters as numbers.
    {"MA1:MA(CLOSE,5); MA2:MA(CLOSE,10); MA3:MA(CLOSE,20); MA4:MA(CLOSE,60);", true},
    {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26); DEA:EMA(DIF,9); MACD:2*(DIF-DEA),COLORSTICK;", true},
    {"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100; K:SMA(RSV,3,1); D:SMA(K,3,1); J:3*K-2*D;", true},
    {"LC:=REF(CLOSE,1); RSI1:SMA(MAX(CLOSE-LC,0),6,1)/SMA(ABS(CLOSE-LC),6,1)*100; "
     "RSI2:SMA(MAX(CLOSE-LC,0),12,1)/SMA(ABS(CLOSE-LC),12,1)*100;",
     true},
    {"BOLL:MA(CLOSE,20); UB:BOLL+2*STD(CLOSE,20); LB:BOLL-2*STD(CLOSE,20);", true},
    {"VOLUME:VOL,VOLSTICK; MAVOL1:MA(VOLUME,5); MAVOL2:MA(VOLUME,10);", true},
    {"WR1:100*(HHV(HIGH,10)-CLOSE)/(HHV(HIGH,10)-LLV(LOW,10));", true},
    {"BIAS1:(CLOSE-MA(CLOSE,6))/MA(CLOSE,6)*100; BIAS3:(CLOSE-MA(CLOSE,24))/MA(CLOSE,24)*100;", true},
    {"TYP:=(HIGH+LOW+CLOSE)/3; CCI:(TYP-MA(TYP,14))/(0.015*AVEDEV(TYP,14));", true},
    {"MTR:=SUM(MAX(MAX(HIGH-LOW,ABS(HIGH-REF(CLOSE,1))),ABS(REF(CLOSE,1)-LOW)),14); HD:=HIGH-REF(HIGH,1); "
     "LD:=REF(LOW,1)-LOW; DMP:=SUM(IFF(HD>0 && HD>LD,HD,0),14); DMM:=SUM(IFF(LD>0 && LD>HD,LD,0),14); "
     "PDI:DMP*100/MTR; MDI:DMM*100/MTR; ADX:MA(ABS(MDI-PDI)/(MDI+PDI)*100,6); ADXR:(ADX+REF(ADX,6))/2;",
     true},
    {"VA:=IFF(CLOSE>REF(CLOSE,1),VOL,IFF(CLOSE<REF(CLOSE,1),-VOL,0)); OBV:SUM(VA,0); MAOBV:MA(OBV,30);", true},
    {"PSY:COUNT(CLOSE>REF(CLOSE,1),12)/12*100; PSYMA:MA(PSY,6); X:CROSS(MA(CLOSE,5),MA(CLOSE,10));", true},
};

// Whether the run plan of script allows the live road; a script that does
// not compile fails the test.
bool takesLiveRoad(const std::string& script)
{
    FormularC f;
    char err[256] = {};
    uint8_t jumps = 0;
    const bool compiled = CCalvexCompiler::GetInstance()->GenIRCodeNoSave(&f, script.c_str(), err, &jumps);
    EXPECT_TRUE(compiled) << script << ": " << err;
    return compiled && calvex::makeRunPlan(f).oneBar;
}

TEST_F(Recalc, AWeightedMeanForgetsATickThatLeftItsWindow)
{
    // W:WMA(C,2) is (REF(C,1) + 2 C) / 3 on every bar after a bad tick, on
    // the run and after an update of the last bar: 10.01 at bar 5.
    Series closes = {10, 10.02, 10.04, 1e12, 10.03, 10.00, 10.02, 10.04, 10.01, 10.03, 10.00, 10.02};
    Kernel k = newKernelWith("W:WMA(C,2);", barsOf(closes, closes));
    auto expectMeans = [&](const std::string& road) {
        const auto out = outputsOf(k.get());
        ASSERT_EQ(out.size(), 1u) << road;
        const Series& w = out[0].second;
        ASSERT_EQ(w.size(), closes.size()) << road;
        for (size_t i = 5; i < closes.size(); ++i) {
            const long double want = ((long double)closes[i - 1] + 2.0L * closes[i]) / 3;
            EXPECT_LE(std::fabs((long double)w[i] - want), 16 * 0x1p-53L * want)
                << road << ", bar " << i << ": " << std::setprecision(17) << w[i];
        }
    };
    expectMeans("the run");
    closes.back() = 10.05;
    tag_HISDAT last = barsOf(closes, closes).back();
    ASSERT_EQ(k->UpdateData(&last, int(closes.size()) - 1), int(closes.size()));
    expectMeans("an update of the last bar");
}

TEST_F(Recalc, TheLiveRoadIsTakenWhereItsFunctionsPromiseIt)
{
    for (const Shape& s : kShapes)
        EXPECT_EQ(takesLiveRoad(s.script), s.live) << s.script;
}

TEST_F(Recalc, TheShippedIndicatorsTakeTheLiveRoad)
{
    // The system formulas as the catalogue stores them, parameters
    // declared. Where the plan allows the live road, a changed last bar is
    // computed alone: a bar changed behind the kernel's back (never told to
    // it) keeps its outputs, which a run over every bar would recompute.
    const struct {
        const char* code;
        bool live;
    } shipped[] = {
        {"MA", true},  {"MA2", true}, {"EXPMA", true}, {"VOL", true},  {"MACD", true}, {"KDJ", true},
        {"RSI", true}, {"BOLL", true}, {"WR", true},   {"BIAS", true}, {"CCI", true},  {"DMI", true},
        {"DMA", true}, {"TRIX", true}, {"BRAR", true}, {"CR", true},   {"VR", true},   {"OBV", true},
        {"PSY", true}, {"ROC", true},  {"MTM", true},  {"ASI", true},
        // The turns of SAR and of the zigzag move with later bars; FSL reads
        // the share capital.
        {"SAR", false}, {"ZXNH", false}, {"FSL", false},
    };
    const std::vector<tag_HISDAT> bars = walkBars(300, 11);
    for (const auto& s : shipped) {
        const SelfIndex* rec = face->GetIt(0, s.code);
        ASSERT_TRUE(rec && rec->source) << s.code;
        EXPECT_EQ(takesLiveRoad(fromMemoryForm(rec->source)), s.live) << s.code;
        if (!s.live)
            continue;
        Kernel k = newKernel();
        ASSERT_TRUE(k->ChangeFormular(0, s.code)) << k->GetLastErr();
        give(k.get(), bars);
        ASSERT_TRUE(k->ReCalc()) << s.code;
        const auto before = outputsOf(k.get());
        const int hidden = 250;
        k->pHisDat[hidden].dClose += 3;
        k->pHisDat[hidden].dHigh += 3;
        k->pHisDat[hidden].dVolume *= 2;
        tag_HISDAT last = bars.back();
        last.dClose += 0.25;
        last.dHigh += 0.25;
        ASSERT_EQ(k->UpdateData(&last, int(bars.size()) - 1), int(bars.size()));
        const auto after = outputsOf(k.get());
        ASSERT_EQ(after.size(), before.size()) << s.code;
        for (size_t o = 0; o < after.size(); ++o)
            EXPECT_EQ(firstDifference(Series(after[o].second.begin(), after[o].second.end() - 1),
                                      Series(before[o].second.begin(), before[o].second.end() - 1)),
                      -1)
                << s.code << "." << after[o].first << ": the update ran over every bar";
    }
}

TEST_F(Recalc, RandomUpdatesGiveTheBitsOfAFreshRun)
{
    std::mt19937_64 rng(1234);
    double price = 24.5;
    auto randomBar = [&](tag_HISDAT b, int64_t day) {
        b.llTime = day * 1000000000LL;
        price = std::max(1.0, std::round((price + (double(rng() % 401) - 200) / 100) * 100) / 100);
        b.dClose = price;
        b.dOpen = std::round((b.dClose + (double(rng() % 101) - 50) / 100) * 100) / 100;
        // Now and then a bar without range: a division by zero.
        const double spread = rng() % 7 == 0 ? 0 : double(rng() % 50) / 100;
        b.dHigh = std::max(b.dClose, b.dOpen) + spread;
        b.dLow = std::min(b.dClose, b.dOpen) - (spread > 0 ? 0.01 : 0);
        if (spread == 0)
            b.dOpen = b.dClose = b.dHigh = b.dLow;
        // Now and then a damaged bar without a close: operators leave that
        // bar of their result alone.
        if (rng() % 9 == 0)
            b.dClose = kNaN;
        return b;
    };
    for (const Shape& shape : kShapes)
        for (int start : {3, 40}) {
            const char* script = shape.script;
            std::vector<tag_HISDAT> bars = walkBars(start, uint64_t(start));
            Kernel k = newKernelWith(script, bars);
            for (int step = 0; step < 60; ++step) {
                // A new bar, the last bar changed, now and then an earlier one.
                const int what = int(rng() % 8);
                const size_t at = what < 5 ? bars.size() : what < 7 ? bars.size() - 1 : rng() % bars.size();
                tag_HISDAT b = randomBar(bars[std::min(at, bars.size() - 1)], 20200101LL + int64_t(at));
                if (at == bars.size())
                    bars.push_back(b);
                else
                    bars[at] = b;
                ASSERT_EQ(k->UpdateData(&b, int(at)), int(bars.size()));
                expectSameBits(k.get(), script, bars, "step " + std::to_string(step));
                if (HasFailure())
                    return;
            }
        }
}

// --- Updates over data the running forms find hard. ---

enum class Prices { Outliers, ConstantRuns, LargeOffset };

// n bars of a kind: a walk in cents near 10 with bad ticks of 1e12 and
// 1e-6 now and then; runs of one price (highs and lows too, so ranges of
// zero) broken by jumps; a walk at 1e9 in steps of a thousandth.
std::vector<tag_HISDAT> pricesOf(Prices kind, int n, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::vector<tag_HISDAT> bars(static_cast<size_t>(n));
    std::memset(bars.data(), 0, bars.size() * sizeof(tag_HISDAT));
    double p = kind == Prices::LargeOffset ? 1e9 : 10;
    int runLeft = 0;
    for (int i = 0; i < n; ++i) {
        tag_HISDAT& b = bars[size_t(i)];
        b.llTime = (20200101LL + i) * 1000000000LL;
        double spread = double(rng() % 30) / 100;
        if (kind == Prices::Outliers) {
            p = std::max(1.0, std::round((p + (double(rng() % 41) - 20) / 100) * 100) / 100);
            const int r = int(rng() % 40);
            b.dClose = r == 0 ? 1e12 : r == 1 ? 1e-6 : p;
        } else if (kind == Prices::ConstantRuns) {
            if (runLeft-- <= 0) {
                runLeft = int(rng() % 300);
                p = std::round((5 + double(rng() % 2000) / 100) * 100) / 100;
            }
            b.dClose = p;
            spread = 0;
        } else {
            p += (double(rng() % 21) - 10) / 1000;
            b.dClose = p;
            spread /= 100;
        }
        b.dOpen = kind == Prices::ConstantRuns ? p : b.dClose + (double(rng() % 21) - 10) / 100 * spread;
        b.dHigh = std::max(b.dOpen, b.dClose) + spread;
        b.dLow = std::min(b.dOpen, b.dClose) - spread;
        b.dVolume = kind == Prices::ConstantRuns ? 5000 : 1000 + double(rng() % 100000);
        b.dAmount = b.dVolume * b.dClose;
    }
    return bars;
}

// A shipped formula by its code, or a script.
struct Subject {
    const char* code;
    const char* script;
    std::string name() const { return code ? code : script; }
};

Kernel kernelOf(const Subject& s)
{
    Kernel k = newKernel();
    if (s.code)
        EXPECT_TRUE(k->ChangeFormular(0, s.code)) << s.code << ": " << k->GetLastErr();
    else
        EXPECT_TRUE(k->SetFormularScript(s.script)) << s.script << ": " << k->GetLastErr();
    return k;
}

// The kernel's outputs are those of a fresh kernel run over bars.
void expectFreshBits(ICalcKernel* k, const Subject& s, const std::vector<tag_HISDAT>& bars, const std::string& step)
{
    Kernel fresh = kernelOf(s);
    give(fresh.get(), bars);
    ASSERT_TRUE(fresh->ReCalc()) << s.name();
    const auto got = outputsOf(k), want = outputsOf(fresh.get());
    ASSERT_EQ(got.size(), want.size()) << s.name();
    for (size_t o = 0; o < got.size(); ++o) {
        const long at = firstDifference(got[o].second, want[o].second);
        EXPECT_EQ(at, -1) << s.name() << " " << got[o].first << " after " << step << " differs from a fresh run at bar "
                          << at << ": " << (at >= 0 && size_t(at) < got[o].second.size() ? got[o].second[size_t(at)] : 0)
                          << " against " << (at >= 0 && size_t(at) < want[o].second.size() ? want[o].second[size_t(at)] : 0);
    }
}

TEST_F(Recalc, UpdatesOverOutliersConstantRunsAndLargeOffsetsGiveTheBitsOfAFreshRun)
{
    const Subject subjects[] = {
        {"MACD", nullptr},
        {"KDJ", nullptr},
        {"BOLL", nullptr},
        {"RSI", nullptr},
        {"MA", nullptr},
        {nullptr, "A:=C; X:MA(A,5)+STD(A,20); A:=O*2; Y:EMA(A,12)-SMA(A,6,1); A:=HHV(A,9)-LLV(A,9); Z:A+AVEDEV(C,14);"},
        {nullptr, "A:=C; A:=EMA(A,3); X:A; A:=MA(A,20); Y:A+SUM(A,8); A:=IFF(C>O,A,VAR(C,10)); "
                  "Z:SLOPE(A,7)+FORCAST(A,9)+COUNT(C>A,5);"},
        {nullptr, "A:=C-REF(C,1); A:=SMA(MAX(A,0),14,1)/SMA(ABS(A),14,1)*100; R:A; A:=DMA(C,0.2); "
                  "D:A+EXPMA(C,7)+DEVSQ(C,12)+VARP(C,30)+STDP(C,9); X:CROSS(MA(C,5),MA(C,10));"},
    };
    // The shipped ones' road is checked above.
    for (const Subject& s : subjects)
        if (s.script) {
            ASSERT_TRUE(takesLiveRoad(s.script)) << s.script;
        }
    const struct {
        Prices kind;
        const char* name;
    } kinds[] = {{Prices::Outliers, "outliers"},
                 {Prices::ConstantRuns, "constant runs"},
                 {Prices::LargeOffset, "a large offset"}};
    std::mt19937_64 rng(20261231);
    for (const auto& kind : kinds)
        // Shorter than the windows; the eve of the first stretch's end of
        // the long windows (2048 bars after the first whole window).
        for (int start : {4, 2040}) {
            const std::vector<tag_HISDAT> all = pricesOf(kind.kind, start + 40 * 60 + 40, uint64_t(start) * 3 + 1);
            for (const Subject& s : subjects) {
                const std::string what = s.name() + " over " + kind.name + " from " + std::to_string(start) + " bars";
                std::vector<tag_HISDAT> bars(all.begin(), all.begin() + start);
                size_t next = bars.size();
                Kernel k = kernelOf(s);
                give(k.get(), bars);
                ASSERT_TRUE(k->ReCalc()) << what;
                expectFreshBits(k.get(), s, bars, what + ", the first run");
                for (int step = 0; step < 40; ++step) {
                    // Mostly a new bar; else the last bar changed to a later
                    // bar's prices; now and then many new bars in a row.
                    const int road = int(rng() % 8);
                    const int count = road == 7 ? 60 : 1;
                    std::string done;
                    for (int i = 0; i < count; ++i) {
                        if (road < 5 || road == 7) {
                            tag_HISDAT b = all[next++];
                            ASSERT_EQ(k->UpdateData(&b, int(bars.size())), int(bars.size()) + 1) << what;
                            bars.push_back(b);
                            done = count > 1 ? "many new bars" : "a new bar";
                        } else {
                            tag_HISDAT b = all[next + size_t(rng() % 40)];
                            b.llTime = bars.back().llTime;
                            ASSERT_EQ(k->UpdateData(&b, int(bars.size()) - 1), int(bars.size())) << what;
                            bars.back() = b;
                            done = "a changed last bar";
                        }
                    }
                    expectFreshBits(k.get(), s, bars, what + ", step " + std::to_string(step) + " (" + done + ")");
                    if (HasFailure())
                        return;
                }
            }
        }
}

}  // namespace

// --- Periods given per bar. ---

// A period as the language reads it: rounded to the nearest whole number,
// ties to even; below 1 stands for every bar so far.
int roundedPeriod(double v) { return int(std::nearbyint(v)); }

// The first bar of the window of period v at bar j: bar 0 for a period
// that rounds below 1.
size_t windowFrom(double v, size_t j)
{
    const int p = roundedPeriod(v);
    return p < 1 || size_t(p) > j ? 0 : j + 1 - size_t(p);
}

size_t firstValidOf(const Series& n)
{
    size_t s = 0;
    while (s < n.size() && std::isnan(n[s]))
        ++s;
    return s;
}

// The squared deviations from their mean of the window of period n[j]
// ending at bar j; NaN without a whole window.
double squaredDeviations(const Series& c, const Series& n, size_t j)
{
    const int p = std::isnan(n[j]) ? 0 : roundedPeriod(n[j]);
    if (p < 1 || size_t(p) > j + 1)
        return kNaN;
    const double mean = sumOf(c.data() + j + 1 - size_t(p), p) / p;
    double dev = 0;
    for (size_t i = j + 1 - size_t(p); i <= j; ++i)
        dev += (c[i] - mean) * (c[i] - mean);
    return dev;
}

// The functions of a period per bar over closes c, opens o and periods n,
// written from their definitions.
struct PeriodFunction {
    const char* call;  // with P for the period
    bool live;         // a new or changed last bar is computed alone
    std::function<double(const Series& c, const Series& o, const Series& n, size_t j)> at;
};

const PeriodFunction kPeriodFunctions[] = {
    {"COUNT(C>O,P)", true,
     [](const Series& c, const Series& o, const Series& n, size_t j) {
         if (std::isnan(n[j]))
             return 0.0;
         double k = 0;
         for (size_t i = windowFrom(n[j], j); i <= j; ++i)
             k += c[i] > o[i] ? 1 : 0;
         return k;
     }},
    {"SUM(C,P)", true,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         double s = 0;
         for (size_t i = std::isnan(n[j]) ? 0 : windowFrom(n[j], j); i <= j; ++i)
             s += c[i];
         return s;
     }},
    {"HHV(C,P)", true,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         const size_t from = std::isnan(n[j]) ? 0 : windowFrom(n[j], j);
         return *std::max_element(c.begin() + long(from), c.begin() + long(j) + 1);
     }},
    {"LLV(C,P)", true,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         if (j < firstValidOf(n))
             return kNaN;
         const size_t from = std::isnan(n[j]) ? 0 : windowFrom(n[j], j);
         return *std::min_element(c.begin() + long(from), c.begin() + long(j) + 1);
     }},
    {"MA(C,P)", true,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         const int p = std::isnan(n[j]) ? 0 : roundedPeriod(n[j]);
         if (p < 1 || size_t(p) > j + 1)
             return kNaN;
         double s = 0;
         for (size_t i = j + 1 - size_t(p); i <= j; ++i)
             s += c[i];
         return s / p;
     }},
    {"REF(C,P)", true,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         if (j < firstValidOf(n))
             return kNaN;
         const int p = std::isnan(n[j]) ? 0 : roundedPeriod(n[j]);
         if (p < 1)
             return c[j];
         return size_t(p) <= j ? c[j - size_t(p)] : kNaN;
     }},
    {"HHVBARS(C,P)", false,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         const int p = std::isnan(n[j]) ? 0 : roundedPeriod(n[j]);
         if (p > 0 && size_t(p) > j + 1)
             return kNaN;
         size_t at = p < 1 ? 0 : j + 1 - size_t(p);
         for (size_t i = at; i <= j; ++i)
             if (c[i] > c[at])
                 at = i;
         return double(j - at);
     }},
    {"LLVBARS(C,P)", false,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         const size_t s = firstValidOf(n);
         if (j < s || std::isnan(n[j]))
             return kNaN;
         size_t at = std::max(s, windowFrom(n[j], j));
         for (size_t i = at; i <= j; ++i)
             if (c[i] < c[at])
                 at = i;
         return double(j - at);
     }},
    {"STD(C,P)", true,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         const int p = std::isnan(n[j]) ? 0 : roundedPeriod(n[j]);
         return std::sqrt(squaredDeviations(c, n, j) / (p - 1));
     }},
    {"DEVSQ(C,P)", true,
     [](const Series& c, const Series&, const Series& n, size_t j) { return squaredDeviations(c, n, j); }},
    // The mean of the bars so far divides by the period while the window
    // is still short.
    {"AVEDEV(C,P)", true,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         const int a = std::isnan(n[j]) ? 0 : roundedPeriod(n[j]);
         if (a < 1)
             return kNaN;
         const size_t b = std::min(j + 1, size_t(a));
         const double mean = sumOf(c.data() + j + 1 - b, int(b)) / a;
         double dev = 0;
         for (size_t i = j + 1 - b; i <= j; ++i)
             dev += std::fabs(c[i] - mean);
         return dev / a;
     }},
    // 1 on the P bars ending at each true bar, 0 on the others.
    {"BACKSET(C>O,P)", false,
     [](const Series& c, const Series& o, const Series& n, size_t j) {
         Series y(c.size(), kNaN);
         for (size_t i = 0; i < c.size(); ++i) {
             if (!(c[i] > o[i])) {
                 y[i] = 0;
                 continue;
             }
             const int p = std::isnan(n[i]) ? 0 : roundedPeriod(n[i]);
             if (p < 1)
                 y[i] = 0;
             for (size_t k = p < 1 ? i + 1 : i + 1 - std::min(i + 1, size_t(p)); k <= i; ++k)
                 y[k] = 1;
         }
         return y[j];
     }},
    // The second argument is an amount to reach, never rounded.
    {"SUMBARS(C,P)", false,
     [](const Series& c, const Series&, const Series& n, size_t j) {
         const size_t s = firstValidOf(n);
         if (j < s || std::isnan(n[j]))
             return kNaN;
         double acc = 0;
         for (size_t i = j + 1; i-- > s;)
             if ((acc += c[i]) >= n[j])
                 return double(j - i + 1);
         return kNaN;
     }},
};

// Closes without ties, above and below their opens; the period of each bar
// in its volume (in lots: a hundred shares).
std::vector<tag_HISDAT> periodBars(const Series& periods)
{
    const Series closes = {10, 12, 11, 15, 13, 9, 14, 16}, opens = {9, 13, 10, 14, 14, 8, 15, 15};
    std::vector<tag_HISDAT> bars = barsOf(Series(closes.begin(), closes.begin() + long(periods.size())),
                                          Series(opens.begin(), opens.begin() + long(periods.size())));
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i].dVolume = periods[i] * 100;
    return bars;
}

// The kernel's series after each road to the bars: a whole run, the last
// bar new, the last bar changed and two new ones, an earlier bar changed.
std::vector<std::pair<std::string, Series>> periodRoads(const std::string& script, const std::vector<tag_HISDAT>& bars)
{
    std::vector<std::pair<std::string, Series>> got;
    got.emplace_back("a whole run", outputNamed(newKernelWith(script.c_str(), bars).get(), "X"));
    got.emplace_back("one new bar", outputNamed(alongRoad(script.c_str(), bars, Road::OneNew).get(), "X"));
    got.emplace_back("a changed last bar, then two new ones",
                     outputNamed(alongRoad(script.c_str(), bars, Road::ChangedLastThenTwoNew).get(), "X"));
    std::vector<tag_HISDAT> changed = bars;
    const int earlier = int(bars.size()) - 3;
    changed[size_t(earlier)].dClose += 7;
    Kernel k = newKernelWith(script.c_str(), changed);
    tag_HISDAT bar = bars[size_t(earlier)];
    EXPECT_EQ(k->UpdateData(&bar, earlier), int(bars.size()));
    got.emplace_back("an earlier bar changed", outputNamed(k.get(), "X"));
    return got;
}

TEST_F(Recalc, ACountWhosePeriodIsZeroOnABarCountsEveryBarSoFar)
{
    const std::vector<tag_HISDAT> bars = barsOf({2, 2, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 1});
    std::vector<tag_HISDAT> withPeriods = bars;
    const Series volumes = {3, 1, 0, 2, 5, 0};
    for (size_t i = 0; i < bars.size(); ++i)
        withPeriods[i].dVolume = volumes[i] * 100;
    for (const auto& road : periodRoads("X:COUNT(C>O,VOL);", withPeriods))
        EXPECT_EQ(road.second, Series({1, 1, 3, 2, 5, 6})) << "after " << road.first;
}

TEST_F(Recalc, EveryFunctionReadsAPeriodPerBarAsTheLanguageRoundsIt)
{
    // Periods that round to 0 or below, one past every window, NaN, and
    // ties of the rounding; on every bar, and between other periods.
    const double values[] = {0, 0.4, 0.5, -0.4, -1, 20, kNaN, 0.7, 1.5, 2.5, 3.5};
    for (const double v : values)
        for (const Series& periods : {Series(8, v), Series({v, 3, v, v, 2, v, v, 4})}) {
            const std::vector<tag_HISDAT> bars = periodBars(periods);
            const Series c = closesOf(bars), o = opensOf(bars);
            std::string shape;
            for (double p : periods) {
                char t[32];
                std::snprintf(t, sizeof t, "%s%g", shape.empty() ? "" : ",", p);
                shape += t;
            }
            for (const PeriodFunction& fn : kPeriodFunctions) {
                std::string script = std::string("P:=VOL; X:") + fn.call + ";";
                EXPECT_EQ(takesLiveRoad(script), fn.live) << script;
                Series want;
                for (size_t j = 0; j < bars.size(); ++j)
                    want.push_back(fn.at(c, o, periods, j));
                for (const auto& road : periodRoads(script, bars))
                    expectNear(road.second, want, std::string(fn.call) + " over periods " + shape + " after " + road.first);
            }
        }
}

// --- References to catalogue formulas named like a field or function. ---

// Whether code is also the name of a function of the plug-in (a field such
// as VOL among them), ignoring case and a "(...)" after the name.
bool namesAFunction(const std::string& code)
{
    int n = 0;
    const FuncInfo* rows = GetFuncInfo(&n);
    for (int i = 0; i < n; ++i) {
        std::string name = rows[i].pszName;
        name = name.substr(0, name.find('('));
        if (strcasecmp(name.c_str(), code.c_str()) == 0)
            return true;
    }
    return false;
}

const char* const kSetPrefix[] = {"", "c$", "t$", "r$"};

TEST_F(Recalc, AFormulaNamedLikeAFieldGivesItsLineNotTheField)
{
    Series volumes = {1, 2, 3, 4, 5, 6};
    std::vector<tag_HISDAT> bars = barsOf({10, 11, 12, 13, 14, 15}, {9, 9, 9, 9, 9, 9});
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i].dVolume = volumes[i] * 100;
    expectNear(outputNamed(newKernelWith("Y:VOL.MAVOL1;", bars).get(), "Y"), {kNaN, kNaN, kNaN, kNaN, 3, 4},
               "VOL.MAVOL1");
    // The field itself beside it stays the field.
    expectNear(outputNamed(newKernelWith("Y:VOL.MAVOL1; Z:VOL;", bars).get(), "Z"), volumes, "VOL beside VOL.MAVOL1");
}

TEST_F(Recalc, EveryCatalogueFormulaNamedLikeAFunctionGivesItsOwnLines)
{
    // Every shipped formula of several lines whose code is also a field's or
    // a function's name, each line through a reference against the formula
    // run alone.
    const std::vector<tag_HISDAT> bars = walkBars(120, 5);
    std::vector<std::string> met;
    for (short set = 0; set <= 3; ++set)
        for (int i = 0; i < g_nGSIndex[set]; ++i) {
            const std::string code = g_aGSIndex[set][i].code;
            if (!namesAFunction(code))
                continue;
            Kernel alone = newKernel();
            ASSERT_TRUE(alone->ChangeFormular(set, code.c_str())) << code << ": " << alone->GetLastErr();
            give(alone.get(), bars);
            ASSERT_TRUE(alone->ReCalc()) << code;
            const auto lines = outputsOf(alone.get());
            if (lines.size() < 2)
                continue;
            met.push_back(kSetPrefix[set] + code);
            for (const auto& line : lines) {
                const std::string script = std::string("Y:") + kSetPrefix[set] + code + "." + line.first + ";";
                Kernel k = newKernel();
                ASSERT_TRUE(k->SetFormularScript(script.c_str())) << script << ": " << k->GetLastErr();
                give(k.get(), bars);
                ASSERT_TRUE(k->ReCalc()) << script;
                EXPECT_EQ(firstDifference(outputNamed(k.get(), "Y"), line.second), -1) << script;
            }
        }
    for (const char* code : {"VOL", "MA", "EXPMA", "DMA"})
        EXPECT_NE(std::find(met.begin(), met.end(), code), met.end()) << code << " is among them";
}

// The number of arguments the function of that name declares (its
// signature's), -1 when no function has the name.
int functionArguments(const std::string& code)
{
    int n = 0;
    const FuncInfo* rows = GetFuncInfo(&n);
    for (int i = 0; i < n; ++i) {
        std::string name = rows[i].pszName;
        name = name.substr(0, name.find('('));
        if (strcasecmp(name.c_str(), code.c_str()) == 0)
            return std::max(0, int(strnlen(rows[i].szParam, sizeof rows[i].szParam)) - 1);
    }
    return -1;
}

struct Declared {
    std::string name;
    double value, minimum, maximum;
};

// A catalogue formula's text read apart from the compiler: its declared
// parameters, and its statements with each parameter written out as the
// number it takes, so NAME(args) is the body run alone.
struct Substituted {
    std::vector<Declared> params;
    std::string body;

    explicit Substituted(const std::string& text)
    {
        static const std::regex block(R"(^\s*params\s*\n((?:\s*int\s+\w+\s*\([^)]*\)\s*;[ \t]*\r?\n)*))",
                                      std::regex::icase);
        static const std::regex one(R"(int\s+(\w+)\s*\(\s*([-0-9.]+)\s*,\s*([-0-9.]+)\s*,\s*([-0-9.]+)\s*\))");
        std::smatch m;
        body = text;
        if (!std::regex_search(text, m, block) || m.position(0) != 0)
            return;
        const std::string decl = m[1].str();
        for (std::sregex_iterator it(decl.begin(), decl.end(), one), end; it != end; ++it)
            params.push_back({(*it)[1].str(), std::stod((*it)[2].str()), std::stod((*it)[3].str()),
                              std::stod((*it)[4].str())});
        body = text.substr(size_t(m.length(0)));
    }
    // The value the i-th parameter is given in a call: not its default.
    double given(size_t i) const
    {
        const Declared& p = params[i];
        const double up = p.value + 1 + double(i);
        return up <= p.maximum ? up : p.value - 1;
    }
    // The body with the first n parameters given, the rest at their defaults.
    std::string with(size_t n) const
    {
        std::string out = body;
        for (size_t i = 0; i < params.size(); ++i) {
            char number[32];
            std::snprintf(number, sizeof number, "%g", i < n ? given(i) : params[i].value);
            out = std::regex_replace(out, std::regex("\\b" + params[i].name + "\\b", std::regex::icase), number);
        }
        return out;
    }
    std::string arguments(size_t n) const
    {
        std::string out = "(";
        for (size_t i = 0; i < n; ++i) {
            char number[32];
            std::snprintf(number, sizeof number, "%s%g", i ? "," : "", given(i));
            out += number;
        }
        return out + ")";
    }
};

TEST_F(Recalc, EveryFormulaNamedLikeAFunctionTakesItsParametersInAReference)
{
    // Every shipped formula whose code is also a function's or a field's,
    // each of its lines and one it lacks, referred to without arguments,
    // with fewer than its parameters, with as many as the function takes and
    // with all of them: the line of its body run alone with those values.
    const std::vector<tag_HISDAT> bars = walkBars(150, 17);
    std::vector<std::string> met;
    for (short set = 0; set <= 3; ++set)
        for (int i = 0; i < g_nGSIndex[set]; ++i) {
            const SelfIndex& rec = g_aGSIndex[set][i];
            const std::string code = rec.code;
            const int functionTakes = functionArguments(code);
            if (functionTakes < 0)
                continue;
            met.push_back(kSetPrefix[set] + code);
            ASSERT_TRUE(rec.source) << code;
            const Substituted text(fromMemoryForm(rec.source));
            Kernel alone = newKernel();
            ASSERT_TRUE(alone->ChangeFormular(set, code.c_str())) << code << ": " << alone->GetLastErr();
            int declared = 0;
            alone->GetRegPara(declared);
            ASSERT_EQ(size_t(declared), text.params.size()) << code << ": its parameters read apart";
            give(alone.get(), bars);
            ASSERT_TRUE(alone->ReCalc()) << code;
            std::vector<std::string> lines;
            for (const auto& line : outputsOf(alone.get()))
                lines.push_back(line.first);
            ASSERT_FALSE(lines.empty()) << code;

            const size_t all = text.params.size();
            // -1: NAME.LINE; otherwise NAME(n arguments).LINE.
            std::vector<long> counts = {-1, 0, 1, long(all) - 1, functionTakes, long(all)};
            std::sort(counts.begin(), counts.end());
            counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
            for (long n : counts) {
                if (n < -1 || (n > long(all) && n != functionTakes))
                    continue;
                if (n > long(all)) {
                    // More arguments than the formula has parameters.
                    std::string call = kSetPrefix[set] + code + "(";
                    for (long j = 0; j < n; ++j)
                        call += std::string(j ? "," : "") + "2";
                    const std::string script = "Y:" + call + ")." + lines.front() + ";";
                    Kernel k = newKernel();
                    EXPECT_FALSE(k->SetFormularScript(script.c_str())) << script;
                    EXPECT_NE(std::string(k->GetLastErr()).find("takes at most"), std::string::npos)
                        << script << ": " << k->GetLastErr();
                    continue;
                }
                const std::string head = kSetPrefix[set] + code + (n < 0 ? "" : text.arguments(size_t(n)));
                const std::string direct = text.with(size_t(std::max<long>(n, 0)));
                const auto want = freshRun(direct.c_str(), bars);
                for (const std::string& line : lines) {
                    const std::string script = "Y:" + head + "." + line + ";";
                    Kernel k = newKernel();
                    ASSERT_TRUE(k->SetFormularScript(script.c_str())) << script << ": " << k->GetLastErr();
                    give(k.get(), bars);
                    ASSERT_TRUE(k->ReCalc()) << script << ": " << k->GetLastErr();
                    const auto same = std::find_if(want.begin(), want.end(), [&](const auto& o) {
                        return strcasecmp(o.first.c_str(), line.c_str()) == 0;
                    });
                    ASSERT_NE(same, want.end()) << direct << " has no line " << line;
                    const Series got = outputNamed(k.get(), "Y");
                    EXPECT_EQ(firstDifference(got, same->second), -1) << script << " against " << direct;
                    EXPECT_TRUE(std::any_of(got.begin(), got.end(), [](double v) { return !std::isnan(v); }))
                        << script << " has values";
                }
                const std::string missing = "Y:" + head + ".NOLINE9;";
                Kernel k = newKernel();
                EXPECT_FALSE(k->SetFormularScript(missing.c_str())) << missing;
                const std::string err = k->GetLastErr();
                EXPECT_NE(err.find("has no line noline9"), std::string::npos) << missing << ": " << err;
            }
        }
    for (const char* code : {"VOL", "MA", "EXPMA", "DMA", "SAR"})
        EXPECT_NE(std::find(met.begin(), met.end(), code), met.end()) << code << " is among them";
}

TEST_F(Recalc, FormulasOfEverySetAreReachedThroughTheirSetLetter)
{
    const std::vector<tag_HISDAT> bars = walkBars(120, 9);
    const struct {
        short set;
        const char* code;
        const char* line;  // empty: the formula's first line
        const char* reference;
    } refs[] = {
        {2, "MAXT", "ENTERLONG", "t$MAXT.ENTERLONG"},
        {2, "MACDXT", "EXITLONG", "T$MACDXT.EXITLONG"},
        {1, "KDJJC", "", "c$KDJJC"},
        {0, "MACD", "DEA", "i$MACD.DEA"},
    };
    for (const auto& r : refs) {
        Kernel alone = newKernel();
        ASSERT_TRUE(alone->ChangeFormular(r.set, r.code)) << r.code << ": " << alone->GetLastErr();
        give(alone.get(), bars);
        ASSERT_TRUE(alone->ReCalc()) << r.code;
        const Series want = *r.line ? outputNamed(alone.get(), r.line) : outputsOf(alone.get()).front().second;
        // The letter C beside the close: both mean what they say.
        const std::string script = std::string("Y:") + r.reference + "; Z:C;";
        Kernel k = newKernelWith(script.c_str(), bars);
        EXPECT_EQ(firstDifference(outputNamed(k.get(), "Y"), want), -1) << r.reference;
        EXPECT_EQ(firstDifference(outputNamed(k.get(), "Z"), closesOf(bars)), -1) << r.reference;
    }
}

TEST_F(Recalc, AReferenceTheLanguageCannotReachIsRefusedNamingIt)
{
    const struct {
        const char* script;
        const char* named;  // in the compiler's message
    } refused[] = {
        // Another set's formula without its letter.
        {"Y:MAXT.ENTERLONG;", "t$maxt"},
        {"Y:KDJJC;", "c$kdjjc"},
        // A function's line where no formula has its name.
        {"Y:HHV.X;", "hhv.x"},
        {"Y:CLOSE.MA1;", "close.ma1"},
        // A set without the formula.
        {"Y:c$MACD.DIF;", "c$macd"},
    };
    for (const auto& r : refused)
        expectScriptRefusedNaming(newKernel().get(), r.script, r.named);
}

TEST_F(Recalc, ReferencesWithArgumentsGiveTheLinesWrittenOut)
{
    // Each against the line written out by hand.
    const std::vector<tag_HISDAT> bars = walkBars(90, 23);
    const struct {
        const char* reference;
        const char* written;
    } cases[] = {
        {"MA(3,6).MA2", "MA(CLOSE,6)"},
        {"MA(3,6).MA1", "MA(CLOSE,3)"},
        {"i$MA(3,6).MA2", "MA(CLOSE,6)"},
        {"MA(3,6,9,12).MA4", "MA(CLOSE,12)"},
        {"MA(3).MA4", "MA(CLOSE,60)"},
        {"EXPMA(6,20).EXP2", "EMA(CLOSE,20)"},
        {"EXPMA(7).EXP1", "EMA(CLOSE,7)"},
        {"DMA(5,20).DIF", "MA(CLOSE,5)-MA(CLOSE,20)"},
        {"DMA(5,20,4).DIFMA", "MA(MA(CLOSE,5)-MA(CLOSE,20),4)"},
        {"VOL(3,7).MAVOL2", "MA(VOL,7)"},
        {"VOL().MAVOL1", "MA(VOL,5)"},
        {"MA().MA2", "MA(CLOSE,10)"},
    };
    for (const auto& c : cases) {
        const std::string script = std::string("Y:") + c.reference + ";";
        const std::string direct = std::string("Y:") + c.written + ";";
        const Series want = outputNamed(newKernelWith(direct.c_str(), bars).get(), "Y");
        EXPECT_EQ(firstDifference(outputNamed(newKernelWith(script.c_str(), bars).get(), "Y"), want), -1)
            << c.reference;
    }
}

TEST_F(Recalc, ALineTheFormulaDoesNotHaveIsACompileErrorNamingIt)
{
    // Never the formula's first line in its place, nor a run that fails
    // later: every form of reference, named like a function or not.
    const struct {
        const char* script;
        const char* named;  // in the compiler's message
    } refused[] = {
        {"A:MACD.FOO;", "'macd.foo': formula macd has no line foo"},
        {"Y:MACD.NOLINE;", "formula macd has no line noline"},
        {"Y:VOL.FOO;", "formula vol has no line foo"},
        {"Y:VOL.MAVOL9;", "formula vol has no line mavol9"},
        {"Y:MA.MA9;", "formula ma has no line ma9"},
        {"Y:KDJ.Q;", "formula kdj has no line q"},
        {"Y:SAR.SAR;", "formula sar has no line sar"},
        {"Y:t$MAXT.DIF;", "'t$maxt.dif': formula maxt has no line dif"},
        {"Y:T$MAXT.FOO;", "formula maxt has no line foo"},
        {"Y:i$MACD.FOO;", "'i$macd.foo': formula macd has no line foo"},
        {"Y:KDJ(14,3,3).Q;", "'kdj.q': formula kdj has no line q"},
        {"Y:T$MAXT(3,9).FOO;", "formula maxt has no line foo"},
        {"Y:MACD#WEEK.FOO;", "formula macd has no line foo"},
        {"Y:(KDJ(14,3,3)).Q;", "'kdj.q': formula kdj has no line q"},
        {"Y:MACD.DIF+MACD.DIFF;", "formula macd has no line diff"},
        // A function's line where no formula has its name, with or without arguments.
        {"Y:HHV(C,5).H1;", "hhv is a function and has no line h1"},
        {"Y:HHV#WEEK.X;", "hhv is a function and has no line x"},
        // A function's result has no lines, though a formula has its name.
        {"Y:(MA(C,5)).MA1;", "ma is a function and has no line ma1"},
        // The formula named like a field, on another period or stock.
        {"Y:VOL#WEEK.FOO;", "formula vol has no line foo"},
        {"Y:SH600000$VOL.FOO;", "formula vol has no line foo"},
        {"Y:C$MAXT.ENTERLONG;", "no formula maxt in the set c names"},
        // More arguments than the formula has parameters.
        {"Y:KDJ(14,3,3,5).J;", "formula kdj takes at most 3 parameters"},
        {"Y:MA(1,2,3,4,5).MA1;", "formula ma takes at most 4 parameters"},
    };
    for (const auto& r : refused) {
        Kernel k = newKernel();
        expectScriptRefusedNaming(k.get(), r.script, r.named);
        // The engine's compile of a catalogue formula says the same.
        EXPECT_FALSE(k->ComplileFormular(0, "REFCHECK", toMemoryForm(r.script).c_str())) << r.script;
        EXPECT_NE(std::string(k->GetLastErr()).find(r.named), std::string::npos)
            << r.script << ": " << k->GetLastErr();
    }
    // The lines it has, through the same forms, are taken.
    for (const char* script : {"Y:MACD.DEA;", "Y:KDJ(14,3,3).J;", "Y:T$MAXT(3,9).EXITLONG;", "Y:MACD#WEEK.DIF;",
                               "Y:MACD(6,13,5).DEA;", "Y:MA(3,6).MA2;", "Y:VOL#WEEK.MAVOL1;", "Y:MA#WEEK.MA1;",
                               "Y:SH600000$MA.MA1;"}) {
        Kernel k = newKernel();
        EXPECT_TRUE(k->SetFormularScript(script)) << script << ": " << k->GetLastErr();
    }
}

// --- A store loaded again. ---

// Writes the store's row of a formula as another process would: the live
// record in memory stays as it is.
void storeBehindTheProcess(const SelfIndex& live, const char* code, const std::string& plain)
{
    SelfIndex row = live;
    copyField(row.code, sizeof row.code, code);
    row.ndelstatus = kStatusUser;
    std::string source = toMemoryForm(plain);
    row.source = &source[0];
    ASSERT_TRUE(calvex::SaveOneSelfIndex(&row)) << code;
}

TEST_F(Recalc, AStoreLoadedAgainGivesAChangedFormulaItsNewDefinition)
{
    const std::vector<tag_HISDAT> bars = walkBars(60, 3);
    const Series c = closesOf(bars);
    const Series twice = map(c, [](double v) { return v * 2; });
    SelfIndex* rec = face->CreateNew();
    rec->nset = 0;
    copyField(rec->code, sizeof rec->code, "RELOADED");
    face->SetSrc(rec, toMemoryForm("X:CLOSE;").c_str(), nullptr);
    ASSERT_TRUE(face->SubNew(0, "RELOADED")) << face->GetLastErr();
    auto lineOf = [&](const char* code) {
        Kernel k = newKernel();
        EXPECT_TRUE(k->ChangeFormular(0, code)) << code << ": " << k->GetLastErr();
        give(k.get(), bars);
        EXPECT_TRUE(k->ReCalc()) << code;
        return outputNamed(k.get(), "X");
    };
    auto referred = [&] { return outputNamed(newKernelWith("Y:RELOADED.X;", bars).get(), "Y"); };
    ASSERT_EQ(firstDifference(lineOf("RELOADED"), c), -1);
    ASSERT_EQ(firstDifference(referred(), c), -1);

    // The store changes the formula and gains one; the system formula of a
    // code the user store also holds stays the system's.
    const SelfIndex* macd = face->GetIt(0, "MACD");
    ASSERT_TRUE(macd && (macd->ndelstatus & kStatusSystem));
    storeBehindTheProcess(*face->GetIt(0, "RELOADED"), "RELOADED", "X:CLOSE*2;");
    storeBehindTheProcess(*face->GetIt(0, "RELOADED"), "RELOADEDNEW", "X:CLOSE*3;");
    storeBehindTheProcess(*macd, "MACD", "DIF:1; DEA:2;");
    ASSERT_TRUE(face->ReLoad(0, nullptr));

    EXPECT_EQ(firstDifference(lineOf("RELOADED"), twice), -1) << "the changed formula, loaded anew";
    EXPECT_EQ(firstDifference(referred(), twice), -1) << "the changed formula, referred to";
    EXPECT_EQ(firstDifference(lineOf("RELOADEDNEW"), map(c, [](double v) { return v * 3; })), -1);
    Kernel k = newKernel();
    ASSERT_TRUE(k->ChangeFormular(0, "MACD")) << k->GetLastErr();
    give(k.get(), bars);
    ASSERT_TRUE(k->ReCalc());
    expectNear(outputNamed(k.get(), "DEA"), macdLoop(bars)[1], "MACD after the reload", 1e-9);

    SelfIndex userMacd = *macd;
    userMacd.ndelstatus = kStatusUser;
    EXPECT_TRUE(calvex::DelOneSelfIndexUS(&userMacd));
    EXPECT_TRUE(face->DelOne(0, "RELOADED"));
    EXPECT_TRUE(face->DelOne(0, "RELOADEDNEW"));
}

// A kernel that refers to a formula, made before the formula changes in the
// catalogue (stored again behind the process and its store loaded again,
// deleted, stored anew), runs the formula as it then stands on its next run,
// on each road: ReCalc, UpdateData of the last bar and of a next bar.
TEST_F(Recalc, ALiveKernelRunsAReferencedFormulaAsTheCatalogueNowHoldsIt)
{
    const std::vector<tag_HISDAT> bars = walkBars(61, 5);
    const std::vector<tag_HISDAT> first(bars.begin(), bars.end() - 1);
    const Series c = closesOf(bars);
    auto times = [&](double f, size_t n) {
        Series s(c.begin(), c.begin() + long(n));
        for (double& v : s)
            v *= f;
        return s;
    };
    auto submit = [&](const char* plain) {
        SelfIndex* rec = face->CreateNew();
        rec->nset = 0;
        copyField(rec->code, sizeof rec->code, "LIVEREF");
        face->SetSrc(rec, toMemoryForm(plain).c_str(), nullptr);
        ASSERT_TRUE(face->SubNew(0, "LIVEREF")) << face->GetLastErr();
    };
    struct Road {
        const char* what;
        // Runs k, made over `first`, once more; the bars it then holds.
        std::function<size_t(ICalcKernel*)> run;
    };
    const Road roads[] = {
        {"ReCalc", [&](ICalcKernel* k) { return k->ReCalc() ? first.size() : 0; }},
        {"UpdateData of the last bar",
         [&](ICalcKernel* k) {
             tag_HISDAT last = first.back();
             k->UpdateData(&last, int(first.size()) - 1);
             return first.size();
         }},
        {"UpdateData of a next bar",
         [&](ICalcKernel* k) {
             tag_HISDAT next = bars.back();
             k->UpdateData(&next, int(first.size()));
             return bars.size();
         }},
    };
    for (const Road& road : roads) {
        submit("X:CLOSE;");
        Kernel k = newKernel();
        ASSERT_TRUE(k->SetFormularScript("Y:LIVEREF.X;")) << k->GetLastErr();
        give(k.get(), first);
        ASSERT_TRUE(k->ReCalc()) << k->GetLastErr();
        ASSERT_EQ(firstDifference(outputNamed(k.get(), "Y"), times(1, first.size())), -1);

        const SelfIndex* live = face->GetIt(0, "LIVEREF");
        ASSERT_NE(live, nullptr);
        storeBehindTheProcess(*live, "LIVEREF", "X:CLOSE*2;");
        ASSERT_TRUE(face->ReLoad(0, nullptr));
        size_t n = road.run(k.get());
        EXPECT_EQ(firstDifference(outputNamed(k.get(), "Y"), times(2, n)), -1)
            << road.what << ": the store loaded again";

        ASSERT_TRUE(face->DelOne(0, "LIVEREF"));
        EXPECT_FALSE(k->ReCalc()) << road.what << ": the formula deleted";
        EXPECT_NE(QString::fromUtf8(k->GetLastErr()).indexOf("LIVEREF", 0, Qt::CaseInsensitive), -1) << k->GetLastErr();

        submit("X:CLOSE*3;");
        n = road.run(k.get());
        EXPECT_EQ(firstDifference(outputNamed(k.get(), "Y"), times(3, n)), -1)
            << road.what << ": stored anew";
        ASSERT_TRUE(face->DelOne(0, "LIVEREF"));
    }
}
