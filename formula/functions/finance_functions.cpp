// FINANCE and DYNAINFO: one figure of the stock's information record or of
// its current quote, selected by number, on every bar.

#include "formula/functions/entries.h"
#include "formula/functions/share_capital.h"
#include "formula/functions/tarvo_global.h"

#include <cstring>
#include <vector>

namespace Tarvo {

namespace {

// Fills a result row with one figure picked by number. Finance and DynaInfo take that number from
// the last bar of nArg, fetch host records through request, read values at fixed byte positions
// and spread them over the bars with fill. Numbers that map straight to a position go through
// financeOffset or dynaOffset, and the others are worked out in branches, a few of them bar by
// bar. An unknown number leaves r as the caller passed it, and so do several unmet conditions.
constexpr int kInfoSize = 424;

// The buffer fits the larger of the two record kinds and starts zeroed, so a read that delivers
// nothing yields 0 for each figure. Values are copied out with memcpy because positions such as
// 148 are not multiples of 8.
struct Record {
    unsigned char bytes[kInfoSize > kSnapshotSize ? kInfoSize : kSnapshotSize] = {};
    double d(int at) const { double v; std::memcpy(&v, bytes + at, 8); return v; }
    int32_t i32(int at) const { int32_t v; std::memcpy(&v, bytes + at, 4); return v; }
    int64_t i64(int at) const { int64_t v; std::memcpy(&v, bytes + at, 8); return v; }
};

Record request(const ICalcEnviron* e, short kind)
{
    Record r;
    ReadData(e, kind, r.bytes, 1);
    return r;
}

void fill(const ICalcEnviron* e, double* r, double v)
{
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = v;
}

// Byte position of the FINANCE fields 2 to 36 in the information record.
int financeOffset(long n)
{
    // Entry n - 2 belongs to number n: 18 takes entry 16, position 396. The -1 entries keep 7 and
    // 9 off this path; Finance serves 7 from the capital list and writes nothing for 9.
    static const int kOffsets[] = {
        /*2*/ 148, 156, 164, 172, 180, /*7*/ -1, 188, /*9*/ -1, 196, 204, 212, 220, 228, 236, 244, 252,
        /*18*/ 396, 260, 268, 276, 284, 292, 300, 308, 316, 324, 332, 340, 348, 356, /*32*/ 380, 388, 404,
        364, 412};
    return (n >= 2 && n <= 36) ? kOffsets[n - 2] : -1;
}

// Entry i goes to r[i] in units of ten thousand, so 50,000,000 becomes 5000. An empty list writes
// nothing and returns false, which Finance does not look at.
bool capitalPerBar(const ICalcEnviron* e, double* r, bool total)
{
    const std::vector<tag_GBInfo> gb = readCapital(e);
    for (size_t i = 0; i < gb.size(); ++i)
        r[i] = (total ? gb[i].dTotal : gb[i].dCirculating) / 10000;
    return !gb.empty();
}

double sumLevels(const Record& q, int at)
{
    double s = 0;
    for (int k = 0; k < 10; ++k)
        s += q.d(at + 8 * k);
    return s;
}

// Later rules override earlier ones. Outside the index case the main rule divides position 64 by
// position 48 times the multiplier in s: 1,050,000 / (1000 * 100) = 10.5. Codes starting with 18
// in market 0, or with 2 in other markets, end with the value at 40 whatever came before.
double averagePrice(const ICalcEnviron* e, const Record& q, const Record& s, bool index)
{
    double v = q.d(8);
    const char c0 = e->szCode[0];
    if (index) {
        v = q.d(120) >= 0.01 ? q.d(120) : (q.d(288) > 0.01 ? q.d(288) : q.d(8));
    } else {
        if (c0 >= 'A' && c0 <= 'N' && q.d(288) > 0.01)
            v = q.d(288);
        if (q.d(48) != 0 && q.d(64) >= 0.001)
            v = q.d(64) / (q.d(48) * static_cast<double>(s.i64(32)));
    }
    if ((e->nSetCode == 0 && std::strncmp(e->szCode, "18", 2) == 0) || (e->nSetCode != 0 && c0 == '2'))
        v = q.d(40);
    return v;
}

// Quote fields read straight from the snapshot.
int dynaOffset(long n)
{
    switch (n) {
    case 3: return 8; case 4: return 16; case 5: return 24; case 6: return 32; case 7: return 40;
    case 8: return 48; case 9: return 56; case 10: return 64; case 20: return 112; case 21: return 272;
    case 22: return 72; case 23: return 80; case 25: return 192; case 26: return 200; case 27: return 208;
    case 28: return 112; case 29: return 120; case 30: return 128; case 31: return 352; case 32: return 360;
    case 33: return 368; case 34: return 272; case 35: return 280; case 36: return 288; case 57: return 88;
    case 79: return 136; case 80: return 216; case 81: return 296; case 82: return 376; case 83: return 144;
    case 84: return 224; case 85: return 304; case 86: return 384;
    default: return -1;
    }
}

long oneInteger(const ICalcEnviron* e, D* r, short kind)
{
    int64_t v = 0;
    ReadData(e, kind, &v, 1);
    fill(e, r, static_cast<double>(v));
    return 0;
}

}  // namespace

// Yesterday flag and information date as the host reports them; no table
// row names these.
TARVO_EXPORT long IsYesterday(E* e, D* r);
TARVO_EXPORT long SYS_GetInfDate(E* e, D* r);
long IsYesterday(E* e, D* r) { return oneInteger(e, r, kReqYesterdayFlag); }
long SYS_GetInfDate(E* e, D* r) { return oneInteger(e, r, kReqInfoDate); }

long Finance(E* e, D* r, D* nArg)
{
    const int count = e->nDataNum;
    if (count < 1 || isNaN(nArg[count - 1]))
        return 0;
    // The last bar's argument alone selects the figure, so the number cannot vary from bar to bar.
    const long n = truncToInt(nArg[count - 1]);
    const int cls = stockClass(e->nSetCode, e->szCode);
    if (testzs(e->szCode, e->nSetCode))
        return 0;
    if (n == 1 || n == 7) {
        capitalPerBar(e, r, n == 1);
        return 0;
    }
    const Record s = request(e, kReqStockInfo);
    const bool board = cls == 1 || cls == 11;
    if (financeOffset(n) >= 0) {
        fill(e, r, s.d(financeOffset(n)));
    } else if (n == 37) {
        fill(e, r, s.d(348) / s.d(140) / s.d(388) * 4);
    } else if (n == 40 || n == 41) {
        const Record q = request(e, kReqSnapshot);
        fill(e, r, q.d(40) * s.d(n == 40 ? 120 : 140));
    } else if (n == 42) {
        fill(e, r, s.i32(128));
    } else if (n >= 60 && n <= 64) {
        static const int kAt[] = {220, 364, 380, 388, 396};
        const double fallback = n == 61 ? 0 : 1;
        // Classes 1 and 11 read the record; other classes get 0 for 61 and 1 for the rest. The
        // division by 10000 below skips that default, so 60 then gives 1 and not 0.0001.
        const double v = board ? s.d(kAt[n - 60]) : fallback;
        fill(e, r, (board && n == 60) ? v / 10000 : v);
    }
    return 0;
}

long DynaInfo(E* e, D* r, D* nArg)
{
    const int count = e->nDataNum;
    if (count < 1 || isNaN(nArg[count - 1]))
        return 0;
    const long n = truncToInt(nArg[count - 1]);
    const Record q = request(e, kReqSnapshot);
    const bool index = testzs(e->szCode, e->nSetCode);
    const double prev = q.d(8), last = q.d(40);
    if (dynaOffset(n) >= 0) {
        fill(e, r, q.d(dynaOffset(n)));
        return 0;
    }
    switch (n) {
    case 11: fill(e, r, averagePrice(e, q, request(e, kReqStockInfo), index)); break;
    // Without a last price the change is 0, not the whole previous price as a loss.
    case 12: fill(e, r, last > 0.01 ? last - prev : 0); break;
    case 13:
        // prev is the divisor, so r stays untouched without it. With prev 10, 10.5 at 24 and 10.1
        // at 32, the result is 0.04, a fraction and not a percentage.
        if (prev > 0.01)
            fill(e, r, (q.d(24) > 0.01 && q.d(32) > 0.01 ? q.d(24) - q.d(32) : 0) / prev);
        break;
    case 14:
        if (prev > 0.01)
            fill(e, r, (last > 0.01 ? last - prev : 0) / prev);
        break;
    case 15:
    case 16:
        if (!index) {
            const double b = sumLevels(q, kSnapshotBidVol), a = sumLevels(q, kSnapshotAskVol);
            fill(e, r, n == 15 ? (b - a) / (b + a) : b - a);
        }
        break;
    case 17:
        if (!index) {
            const Record s = request(e, kReqStockInfo);
            int64_t minutes = 0;
            ReadData(e, kReqFromOpen, &minutes, 1);
            // 12000 at position 48 after 60 minutes, with 100 at position 40 of s, gives 2. A zero
            // in either divisor leaves r untouched.
            if (minutes != 0 && s.i64(40) != 0)
                fill(e, r, q.d(48) / static_cast<double>(minutes) / static_cast<double>(s.i64(40)));
        }
        break;
    case 37: {
        const Record s = request(e, kReqStockInfo);
        if (!index && s.d(120) > 1) {
            // This figure follows each bar's own volume: 50000 with 2 at position 120 gives 2.5.
            for (int i = 0; i < count; ++i)
                r[i] = e->pHisDat[i].dVolume * 100 / s.d(120) / 1000000;
        }
        break;
    }
    case 39: {
        const Record s = request(e, kReqStockInfo);
        // Falls back to the previous price while there is no last one; 0 means neither is usable
        // and stops the fill below.
        const double price = last > 0.0001 ? last : (prev > 0.0001 ? prev : 0);
        if (!index && s.d(388) >= 0.0001 && price > 0)
            fill(e, r, price / s.d(388));
        break;
    }
    case 40: fill(e, r, q.i32(96)); break;
    case 50: fill(e, r, q.i32(436)); break;
    case 51:
        if (!index)
            fill(e, r, q.d(72) / q.d(80));
        break;
    case 52:
        if (!index)
            fill(e, r, request(e, kReqStockInfo).d(96));
        break;
    case 53: case 54: case 55: case 56: {
        const Record s = request(e, kReqStockInfo);
        // 53 and 54 share position 112, 55 and 56 share 104. The flag at 88 decides which of a
        // pair is filled, 1 for the odd number and 0 for the even one; the other leaves r
        // untouched.
        const int side = (n == 53 || n == 55) ? 1 : 0;
        if (!index && s.i32(88) == side)
            fill(e, r, s.d(n <= 54 ? 112 : 104));
        break;
    }
    default: break;
    }
    return 0;
}

}  // namespace Tarvo
