// The market's main index, bar by bar, and the beta against it.

#include "formula/functions/entries.h"
#include "formula/functions/moving_averages.h"
#include "formula/functions/window_functions.h"
#include "formula/kernel/quote_time.h"

#include <cstring>
#include <map>
#include <vector>

namespace Tarvo {

namespace {

// Gives each bar of the stock the matching value of its market's main index, and a ratio built on
// it. indexOf picks the index by market, indexField fetches its bars and pairs them with the
// stock's by converted quote time, and the Index functions differ only in the field they read.
// BetaValue sets IndexC beside the stock's own close and divides their relative changes over the
// same distance.
struct MarketIndex {
    short market;
    const char* code;
};

const MarketIndex kIndexes[] = {{0, "399001"}, {1, "000001"}, {7, "XBSI"}, {12, "HXZS"}};

const MarketIndex* indexOf(short market)
{
    for (const MarketIndex& m : kIndexes) {
        if (m.market == market)
            return &m;
    }
    return nullptr;
}

template <typename Field>
long indexField(E* e, D* r, Field field)
{
    const int n = e->nDataNum;
    const MarketIndex* idx = indexOf(e->nSetCode);
    if (g_pDataIoFunc == nullptr || idx == nullptr || n < 1)
        return 0;
    std::vector<tag_HISDAT> bars(static_cast<size_t>(n));
    int got = g_pDataIoFunc(idx->code, idx->market, e->nPeriod, bars.data(), n, 0, 0, e->cAdjust, nullptr);
    got = got < 0 ? 0 : (got > n ? n : got);
    short sessions[8];  // packed member: copied before use
    std::memcpy(sessions, e->nSession, sizeof sessions);
    std::map<long long, double> byTime;
    // Both sides are converted with the stock's own sessions, so their keys can be compared. If
    // two index bars share a key, the later one stays.
    for (int i = 0; i < got; ++i)
        byTime[GetAnalyQuoteTime(sessions, bars[i].llTime, e->nPeriod, 1)] = field(bars[i]);
    for (int j = 0; j < n; ++j) {
        auto it = byTime.find(GetAnalyQuoteTime(sessions, e->pHisDat[j].llTime, e->nPeriod, 1));
        // A bar without an index partner keeps what r held, which is 0 in BetaValue's zeroed
        // buffer.
        if (it != byTime.end())
            r[j] = it->second;
    }
    return 0;
}

}  // namespace

long IndexA(E* e, D* r) { return indexField(e, r, [](const tag_HISDAT& b) { return b.dAmount; }); }
long IndexAdv(E* e, D* r) { return indexField(e, r, [](const tag_HISDAT& b) { return double(b.nAdvance); }); }
long IndexDec(E* e, D* r) { return indexField(e, r, [](const tag_HISDAT& b) { return double(b.nDecline); }); }
long IndexC(E* e, D* r) { return indexField(e, r, [](const tag_HISDAT& b) { return b.dClose; }); }
long IndexH(E* e, D* r) { return indexField(e, r, [](const tag_HISDAT& b) { return b.dHigh; }); }
long IndexL(E* e, D* r) { return indexField(e, r, [](const tag_HISDAT& b) { return b.dLow; }); }
long IndexO(E* e, D* r) { return indexField(e, r, [](const tag_HISDAT& b) { return b.dOpen; }); }
long IndexV(E* e, D* r) { return indexField(e, r, [](const tag_HISDAT& b) { return b.dVolume; }); }

long BetaValue(E* e, D* r, D* n)
{
    const int count = e->nDataNum;
    if (count < 1)
        return 0;
    const size_t size = static_cast<size_t>(count) + kCalcReserve;
    std::vector<double> p(size, 0.0), idx(size, 0.0), pRef(size, 0.0), iRef(size, 0.0);
    Sys_Close(e, p.data());
    IndexC(e, idx.data());
    Ref(e, pRef.data(), p.data(), n);
    Ref(e, iRef.data(), idx.data(), n);
    const Frame f = frameOf(e);
    for (int i = 0; i < count; ++i) {
        // A stock at 15 against 10 gives 1.5 and an index at 2400 against 2000 gives 1.2, so the
        // result is 1.25. Outside a whole frame only bar f.cur is written.
        if (f.whole || i == f.cur)
            r[i] = (p[i] / pRef[i]) / (idx[i] / iRef[i]);
    }
    return 0;
}

}  // namespace Tarvo
