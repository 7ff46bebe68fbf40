// Bar values, quote snapshot, classification and element-wise functions.

#include "formula/functions/basic_env_info.h"
#include "formula/functions/call_hints.h"
#include "formula/functions/entries.h"

#include <QByteArray>
#include <QTextCodec>

#include <cstring>
#include <strings.h>

namespace Tarvo {

namespace {

// Writes value(bar) from bar nCurPos to the last one, whatever the calculation mode. A negative
// nCurPos starts at 0, and the bars before the start keep what r held.
template <typename Fn>
long fromCur(ICalcEnviron* env, double* r, Fn value)
{
    for (int j = env->nCurPos < 0 ? 0 : env->nCurPos; j < env->nDataNum; ++j)
        r[j] = value(env->pHisDat[j]);
    return 0;
}

// Ignores nCurPos and the mode: one number goes to the entire series on each call.
void fillAll(ICalcEnviron* env, double* r, double v)
{
    for (int j = 0; j < env->nDataNum; ++j)
        r[j] = v;
}

// Runs fn(j) over every bar, or bar nCurPos alone in single-bar mode.
template <typename Fn>
void byMode(ICalcEnviron* env, Fn fn)
{
    const Frame f = frameOf(env);
    if (!f.whole) {
        if (f.cur >= 0 && f.cur < f.count)
            fn(f.cur);
        return;
    }
    for (int j = 0; j < f.count; ++j)
        fn(j);
}

bool shareVolumeMarket(int market)
{
    switch (static_cast<uint16_t>(market)) {
    case 3: case 4: case 5: case 6: case 7: case 15: case 16: case 24: return true;
    default: return false;
    }
}

long snapshotField(ICalcEnviron* env, double* r, int offset, const double* level)
{
    // Zeroed first, so that without a callback the value read below is 0 and not leftover stack
    // bytes.
    unsigned char rec[kSnapshotSize] = {};
    if (env->pfnDataIO != nullptr)
        env->pfnDataIO(env->szCode, env->nSetCode, kReqSnapshot, rec, 1, 0, 0, 1, nullptr);
    int at = offset;
    if (level != nullptr) {
        // Levels count from 1 and only level[0] is read: 3 gives index 2, so the ask price offset
        // 272 becomes 288. NaN is tested first because double2int gives no defined number for it.
        int l = isNaN(level[0]) ? 0 : double2int(level[0] - 1);
        // The clamp keeps the read inside ten doubles: level 15 becomes index 9, bytes 344 to 351
        // for the ask price, just before the ask volumes at 352.
        l = l < 0 ? 0 : (l > 9 ? 9 : l);
        at += 8 * l;
    }
    double v;
    std::memcpy(&v, rec + at, sizeof v);
    fillAll(env, r, v);
    return 0;
}

// The category names in GBK, the encoding of formula texts (INBLOCK's
// argument is a text constant of the formula).
struct BlockCategories {
    QByteArray index, shanghaiA, boardIndex, shanghaiB, growth, shenzhenB, shenzhenA, smallMedium;
};

const BlockCategories& blockCategories()
{
    // Built on the first call and kept until the program ends, which lets blockCategory hand out
    // pointers into these arrays.
    static const BlockCategories names = [] {
        QTextCodec* gbk = QTextCodec::codecForName("GBK");
        auto text = [gbk](const char* utf8) { return gbk->fromUnicode(QString::fromUtf8(utf8)); };
        return BlockCategories{text("指数"), text("上海A股"), text("板块指数"), text("上海B股"),
                               text("创业板"), text("上证B股"), text("上证Ａ股"), text("中小企业板")};
    }();
    return names;
}

// Decides by the market and at most the first three characters of code. The result is never null,
// is empty where no rule matches, and belongs to blockCategories, so callers must not free it.
const char* blockCategory(int market, const char* code)
{
    const BlockCategories& n = blockCategories();
    // Each character is read only when the one before it is not the terminator, so a short code is
    // not read past its end.
    const char c0 = code[0], c1 = c0 ? code[1] : 0, c2 = c1 ? code[2] : 0;
    if (market == 1) {
        if (c0 == '0')
            return (c1 == '0' && c2 == '0') ? n.index.constData() : "";
        if (c0 == '6')
            return n.shanghaiA.constData();
        if (c0 == '8')
            return (c1 == '8' && c2 >= '0' && c2 <= '9') ? n.boardIndex.constData() : "";
        if (c0 == '9') {
            // After 90 the third character decides: 900 is shanghaiB, 901 to 909 are boardIndex,
            // and a code ending after 90 gets the empty text.
            if (c1 == '0')
                return c2 == '0' ? n.shanghaiB.constData() : (c2 > '0' ? n.boardIndex.constData() : "");
            return (c1 > '0' || c2 > '0') ? n.boardIndex.constData() : "";
        }
        return n.boardIndex.constData();
    }
    if (market == 0) {
        if (c0 == '3' && c1 == '0' && c2 == '0')
            return n.growth.constData();
        if (c0 == '3' && c1 == '9' && c2 == '9')
            return n.index.constData();
        if (c0 == '2')
            return n.shenzhenB.constData();
        if (c0 == '0' && c1 == '0' && (c2 == '0' || c2 == '1'))
            return n.shenzhenA.constData();
        if (c0 == '0' && c1 == '0' && c2 == '2')
            return n.smallMedium.constData();
    }
    return "";
}

// Gives each valid bar its distance from bar m, the current winner under replaces; r is left alone
// at invalid bars. Only the frame's count is used, so a single-bar call walks the whole series
// too.
template <typename Fn>
void scanFromFirst(ICalcEnviron* env, double* r, const double* x, Fn replaces)
{
    const int n = frameOf(env).count;
    // With no valid value m equals n, so the loop does not run and x[m] is never read.
    int m = firstValid(x, n);
    for (int j = m; j < n; ++j) {
        if (!isValid(x[j]))
            continue;
        if (replaces(x[j], x[m]))
            m = j;
        r[j] = j - m;
    }
}

// A price field: in a whole pass of a kernel's environment from the columns
// of the fields the pass uses (one walk over the bars for all of them).
long price(ICalcEnviron* env, double* r, PriceField field)
{
    // Only a pass starting at the first bar takes the columns; with a later nCurPos, fromCur below
    // leaves the earlier bars as they are. The switch also serves when fill declines.
    if (env->bWholeCalc && env->nCurPos <= 0) {
        if (CBasicEnvInfo* info = EnvInfoMap::instance().find(env)) {
            if (info->prices.fill(env, field, r))
                return 0;
        }
    }
    switch (field) {
    case kFieldOpen: return fromCur(env, r, [](const tag_HISDAT& b) { return b.dOpen; });
    case kFieldHigh: return fromCur(env, r, [](const tag_HISDAT& b) { return b.dHigh; });
    case kFieldLow: return fromCur(env, r, [](const tag_HISDAT& b) { return b.dLow; });
    default: return fromCur(env, r, [](const tag_HISDAT& b) { return b.dClose; });
    }
}

}  // namespace

long Sys_Open(ICalcEnviron* e, double* r) { return price(e, r, kFieldOpen); }
long Sys_High(ICalcEnviron* e, double* r) { return price(e, r, kFieldHigh); }
long Sys_Low(ICalcEnviron* e, double* r) { return price(e, r, kFieldLow); }
long Sys_Close(ICalcEnviron* e, double* r) { return price(e, r, kFieldClose); }
long Sys_Amount(ICalcEnviron* e, double* r) { return fromCur(e, r, [](const tag_HISDAT& b) { return b.dAmount; }); }

long Sys_Vol(ICalcEnviron* e, double* r)
{
    // Markets outside the list have their volume divided by 100: 12300 becomes 123.
    const double div = shareVolumeMarket(e->nSetCode) ? 1.0 : 100.0;
    return fromCur(e, r, [div](const tag_HISDAT& b) { return b.dVolume / div; });
}

// Takes the raw eight bytes at llReserved as a double, with no numeric conversion, and does so for
// every bar whatever nCurPos is.
long VolInStk(ICalcEnviron* e, double* r)
{
    for (int j = 0; j < e->nDataNum; ++j)
        std::memcpy(&r[j], &e->pHisDat[j].llReserved, sizeof(double));
    return 0;
}

long Sys_Advance(ICalcEnviron* e, double* r) { return fromCur(e, r, [](const tag_HISDAT& b) { return double(b.nAdvance); }); }
long Sys_Decline(ICalcEnviron* e, double* r) { return fromCur(e, r, [](const tag_HISDAT& b) { return double(b.nDecline); }); }
long ISUP(ICalcEnviron* e, double* r) { return fromCur(e, r, [](const tag_HISDAT& b) { return b.dOpen < b.dClose ? 1.0 : 0.0; }); }
long ISDOWN(ICalcEnviron* e, double* r) { return fromCur(e, r, [](const tag_HISDAT& b) { return b.dClose < b.dOpen ? 1.0 : 0.0; }); }
long ISEQUAL(ICalcEnviron* e, double* r) { return fromCur(e, r, [](const tag_HISDAT& b) { return isZero(b.dClose - b.dOpen) ? 1.0 : 0.0; }); }

long TotalBarscount(ICalcEnviron* e, double* r) { fillAll(e, r, e->nDataNum); return 0; }
long DataCount(ICalcEnviron* e, double* r) { fillAll(e, r, e->nDataNum); return 0; }

long ISLASTBAR(ICalcEnviron* e, double* r)
{
    fillAll(e, r, 0.0);
    r[e->nDataNum > 0 ? e->nDataNum - 1 : 0] = 1.0;
    return 0;
}

long BARPOS(ICalcEnviron* e, double* r)
{
    byMode(e, [r](int j) { r[j] = j + 1; });
    return 0;
}

long AskPrice(ICalcEnviron* e, double* r, double* n) { return snapshotField(e, r, kSnapshotAskPrice, n); }
long AskVol(ICalcEnviron* e, double* r, double* n) { return snapshotField(e, r, kSnapshotAskVol, n); }
long BidPrice(ICalcEnviron* e, double* r, double* n) { return snapshotField(e, r, kSnapshotBidPrice, n); }
long BidVol(ICalcEnviron* e, double* r, double* n) { return snapshotField(e, r, kSnapshotBidVol, n); }
long BuyVol(ICalcEnviron* e, double* r, double*) { return snapshotField(e, r, kSnapshotBuyVol, nullptr); }

// Periods 0 to 6 come out one higher, 7 becomes 0 and 8 to 11 stay as they are; any other period
// gives the invalid value.
long f_GetPeriod(ICalcEnviron* e, double* r)
{
    static const int kMap[12] = {1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11};
    const int p = e->nPeriod;
    fillAll(e, r, p >= 0 && p < 12 ? kMap[p] : invalidValue());
    return 0;
}

long DataType(ICalcEnviron* e, double* r)
{
    // The -1000 marks period 10 as having no type, so v stays invalid there.
    static const int kMap[12] = {2, 3, 4, 5, 6, 7, 8, 1, 11, 10, -1000, 9};
    const int p = e->nPeriod;
    double v = invalidValue();
    if (p >= 0 && p < 12 && kMap[p] != -1000)
        v = kMap[p];
    else if (p == 21)
        v = -1;
    else if (p == 100)
        v = 0;
    fillAll(e, r, v);
    return 0;
}

long StkType(ICalcEnviron* e, double* r)
{
    double v = 0;
    // Index codes stop here with 0 and are not classified. The default below also takes class -1,
    // which stands for markets other than 0 and 1.
    if (!testzs(e->szCode, e->nSetCode)) {
        switch (stockClass(e->nSetCode, e->szCode)) {
        case 0: case 10: v = 1; break;
        case 7: case 17: v = 2; break;
        case 6: case 16: v = 3; break;
        default: v = 4;
        }
    }
    fillAll(e, r, v);
    return 0;
}

long VolUnit(ICalcEnviron* e, double* r)
{
    // Class -1 falls to the default of 100 as well.
    switch (stockClass(e->nSetCode, e->szCode)) {
    case 2: case 3: case 4: case 5: case 11: case 12: case 13: case 15: fillAll(e, r, 10); break;
    default: fillAll(e, r, 100);
    }
    return 0;
}

long f_Mindiff(ICalcEnviron* e, double* r)
{
    // The host writes straight into r. Without a callback r stays unchanged, and the call still
    // returns 0.
    ReadData(e, kReqMinDiff, r, e->nDataNum);
    return 0;
}

long f_Nothing(ICalcEnviron*, double*) { return 0; }

long InBlock(ICalcEnviron* e, double* r, const char* name)
{
    if (name == nullptr)
        return 0;
    const double v = strcasecmp(blockCategory(e->nSetCode, e->szCode), name) == 0 ? 1.0 : 0.0;
    byMode(e, [r, v](int j) { r[j] = v; });
    return 0;
}

long Sys_HN(ICalcEnviron* e, double* r, double* x)
{
    // The strict comparison keeps the earlier bar on a tie: x of 5, 7, 7, 6 gives 0, 0, 1, 2.
    scanFromFirst(e, r, x, [](double a, double b) { return a > b; });
    return 0;
}

long Sys_LN(ICalcEnviron* e, double* r, double* x)
{
    scanFromFirst(e, r, x, [](double a, double b) { return a < b; });
    return 0;
}

long Sys_CONST(ICalcEnviron* e, double* r, double* x)
{
    double v = 0;
    // Searching backwards finds the latest valid value: 1, 4, NaN puts 4 on every bar. A series
    // without one gives 0.
    for (int j = e->nDataNum - 1; j >= 0; --j) {
        if (isValid(x[j])) {
            v = x[j];
            break;
        }
    }
    fillAll(e, r, v);
    return 0;
}

long f_ZTPrice(ICalcEnviron* e, double* r, double* x, double* rate)
{
    // rate is a single fraction read from bar 0: x of 10 and a rate of 0.1 give 11. A NaN in
    // either leaves the bar unwritten.
    byMode(e, [&](int j) {
        if (!isNaN(x[j]) && !isNaN(rate[0]))
            r[j] = x[j] * (1 + rate[0]);
    });
    return 0;
}

long f_DTPrice(ICalcEnviron* e, double* r, double* x, double* rate)
{
    byMode(e, [&](int j) {
        if (!isNaN(x[j]) && !isNaN(rate[0]))
            r[j] = x[j] * (1 - rate[0]);
    });
    return 0;
}

long Sys_IsNull(ICalcEnviron* e, double* r, double* x)
{
    // An infinite value counts as null along with NaN, since isValid asks for a finite number.
    for (int j = 0; j < e->nDataNum; ++j)
        r[j] = isValid(x[j]) ? 0.0 : 1.0;
    return 0;
}

long Sys_SGN(ICalcEnviron* e, double* r, double* x)
{
    byMode(e, [&](int j) {
        if (!isNaN(x[j]))
            r[j] = x[j] > 0 ? 1.0 : (x[j] < 0 ? -1.0 : 0.0);
    });
    return 0;
}

long f_Reverse(ICalcEnviron* e, double* r, double* x)
{
    byMode(e, [&](int j) {
        if (!isNaN(x[j]))
            r[j] = -x[j];
    });
    return 0;
}

long Iff(ICalcEnviron* e, double* r, double* x, double* a, double* b)
{
    // A NaN condition leaves r[j] alone, while a NaN in the chosen branch is copied like any other
    // value.
    byMode(e, [&](int j) {
        if (!isNaN(x[j]))
            r[j] = x[j] != 0 ? a[j] : b[j];
    });
    return 0;
}

long Ifn(ICalcEnviron* e, double* r, double* x, double* a, double* b)
{
    // The branches are swapped against Iff: x of 0 takes a, and anything else but NaN takes b.
    byMode(e, [&](int j) {
        if (!isNaN(x[j]))
            r[j] = x[j] != 0 ? b[j] : a[j];
    });
    return 0;
}

// MAX and MIN: in a whole-series call every bar is written (invalid where
// an operand is), a number operand read once.
template <bool Max>
long extremeOfTwo(ICalcEnviron* e, double* r, const double* a, const double* b)
{
    auto pick = [](double x, double y) { return Max ? (x < y ? y : x) : (x > y ? y : x); };
    const Frame f = frameOf(e);
    // In single-bar mode a NaN operand leaves the bar untouched, where the whole-series loops
    // below write the invalid value.
    if (!f.whole) {
        if (f.cur >= 0 && f.cur < f.count && !isNaN(a[f.cur]) && !isNaN(b[f.cur]))
            r[f.cur] = pick(a[f.cur], b[f.cur]);
        return 0;
    }
    const double none = invalidValue();
    // The count test keeps b[0] from being read in an empty series. With b announced as 3, a of 1,
    // 5 gives 3, 5 for MAX.
    if (announcedNumber(b) && f.count > 0) {
        const double y = b[0];
        for (int j = 0; j < f.count; ++j)
            r[j] = (isNaN(a[j]) || isNaN(y)) ? none : pick(a[j], y);
    } else if (announcedNumber(a) && f.count > 0) {
        const double x = a[0];
        for (int j = 0; j < f.count; ++j)
            r[j] = (isNaN(x) || isNaN(b[j])) ? none : pick(x, b[j]);
    } else {
        for (int j = 0; j < f.count; ++j)
            r[j] = (isNaN(a[j]) || isNaN(b[j])) ? none : pick(a[j], b[j]);
    }
    return 0;
}

long f_max(ICalcEnviron* e, double* r, double* a, double* b) { return extremeOfTwo<true>(e, r, a, b); }
long f_min(ICalcEnviron* e, double* r, double* a, double* b) { return extremeOfTwo<false>(e, r, a, b); }

}  // namespace Tarvo
