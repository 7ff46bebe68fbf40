/*
 * Builds one engine per process over 120 made-up day bars and drives kernels through it. The
 * constructor loads the catalogue and registers the fake data source, so start() has to come
 * before any kernel is run. run() gives the same bars to that source and to the kernel, then goes
 * through a full calculation, a changed last bar and an appended bar. It works on copies, so
 * m_bars is the same for the next kernel.
 */
#include "formula/kernel/fuzz/formula_world.h"

#include "formula/kernel/engine_c_api.h"
#include "formula/kernel/func_registry.h"
#include "testing/fake_data_callback.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orvex::fuzzing {

namespace {

constexpr int kBars = 120;

// Day bars that rise and fall by several percent, with flat stretches, so
// zigzags turn and windows see ties.
std::vector<tag_HISDAT> dayBars()
{
    std::vector<tag_HISDAT> bars = orvex::testing::dailyBars(20240102, kBars);
    for (int i = 0; i < kBars; ++i) {
        tag_HISDAT& b = bars[size_t(i)];
        // Bars 5, 22, 39 and so on repeat the close before them; the first is bar 5, so i - 1 is a
        // valid index.
        const double c = i % 17 == 5 ? bars[size_t(i - 1)].dClose : 20 + 4 * std::sin(i / 6.0) + (i % 5) * 0.3;
        b.dClose = c;
        b.dOpen = c - 0.2 + (i % 3) * 0.2;
        b.dHigh = std::max(b.dOpen, c) + 0.5;
        b.dLow = std::min(b.dOpen, c) - 0.5;
        b.dVolume = i % 11 == 0 ? 0 : 1000 + 37 * (i % 13);
        b.dAmount = b.dVolume * c * 100;
    }
    return bars;
}

// A value read so that the sanitizer sees every element of an output.
double touch(const OutVarInfo& o, int n)
{
    if (o.cType != kTypeSeries)
        return 0;
    const double* p;
    // For a series, the bytes of pData hold the pointer to its values, not the values.
    std::memcpy(&p, o.pData, sizeof p);
    double s = 0;
    for (int i = 0; p && i < n; ++i)
        s += p[i];
    return s;
}

}  // namespace

FormulaWorld::FormulaWorld() : m_bars(dayBars())
{
    static QTemporaryDir home;
    qputenv("ORVEX_HOME", home.path().toLocal8Bit());
    face = NewSelfFace(ORVEX_FUZZ_APPDIR);
    for (short set = 0; set <= 3; ++set)
        face->ReLoad(set, nullptr);
    RegisterDataIO(&orvex::testing::FakeDataCallback::io);
    // Before the engine unloads its plug-ins at exit (registered first, so
    // run later): the catalogue's kernel tells them it goes.
    std::atexit([] { DelSelfFace(start().face); });
}

FormulaWorld& FormulaWorld::start()
{
    // The object is not deleted, so the exit handler can still reach face through start().
    static FormulaWorld* world = new FormulaWorld;
    return *world;
}

void FormulaWorld::run(ICalcKernel* k)
{
    auto& io = orvex::testing::FakeDataCallback::instance();
    io.reset();
    io.setBars(1, "600000", kPeriodDay, m_bars);
    std::vector<tag_HISDAT> bars = m_bars;
    k->InputData(0, kPeriodDay, 1, "600000", bars.data(), kBars, 0, nullptr, nullptr);
    k->ReCalc();
    volatile double sink = 0;
    int n = 0;
    OutVarInfo* out = k->GetOutPut(n);
    for (int i = 0; out && i < n; ++i)
        sink = sink + touch(out[i], k->nDataNum);
    int params = 0;
    k->GetRegPara(params);
    tag_HISDAT next = bars.back();
    next.dClose += 0.7;
    // Index 119 replaces the last bar; index 120, one past the end and with a later time, appends
    // one.
    k->UpdateData(&next, kBars - 1);
    next.llTime += 1000000000LL;
    k->UpdateData(&next, kBars);
    // The outputs are fetched again because the appended bar may have moved their series.
    out = k->GetOutPut(n);
    for (int i = 0; out && i < n; ++i)
        sink = sink + touch(out[i], k->nDataNum);
    (void)sink;
}

std::vector<const SelfIndex*> FormulaWorld::systemFormulas() const
{
    std::vector<const SelfIndex*> all;
    for (short set = 0; set <= 3; ++set)
        for (int i = 0; i < face->GetSelfNum(set); ++i)
            if (const SelfIndex* rec = face->GetIndexInfo(set, i))
                all.push_back(rec);
    return all;
}

}  // namespace orvex::fuzzing
