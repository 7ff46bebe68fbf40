// Account figures, price copies and status helpers outside the table.

#include "formula/functions/exported_functions.h"

#include "formula/functions/entries.h"

#include <cstring>
#include <ctime>
#include <vector>

namespace Tarvo {

namespace {

// The outside account context: an integer at 24, five 40-byte texts from 28,
// the callback at 228 and an 8-byte value at 280.
using AccountCallback = long (*)(int32_t, const char*, const char*, const char*, const char*, const char*,
                                 const char*, const char*, short, int, double*, int, int, int, int, int64_t);

// The work is done by the callback stored in the context. It receives the context's id and five
// texts, the stock's code and market, the figure number in kind and the scope, and it gets result
// to write to. Nothing is written here, and the return is 0 with or without a callback, so it does
// not tell a caller whether result was filled.
long accountCall(E* e, D* result, const char* text, int kind, int scope)
{
    const auto* ctx = static_cast<const unsigned char*>(e->pAccountCtx);
    if (ctx == nullptr)
        return 0;
    AccountCallback cb;
    // Offset 228 is not a multiple of 8, so the pointer is copied out and not read through a cast
    // that could be misaligned.
    std::memcpy(&cb, ctx + 228, sizeof cb);
    if (cb == nullptr)
        return 0;
    int32_t id;
    int64_t last;
    std::memcpy(&id, ctx + 24, 4);
    std::memcpy(&last, ctx + 280, 8);
    auto t = [ctx](int at) { return reinterpret_cast<const char*>(ctx + at); };
    cb(id, t(28), t(68), t(108), t(148), t(188), text, e->szCode, e->nSetCode, kind, result, 1, 0, 0, scope, last);
    return 0;
}

// The four Sys_P functions differ only in the member that field picks. All bars are copied,
// whatever nCurPos says.
template <typename Field>
long priceCopy(E* e, D* r, Field field)
{
    e->bUsePrice = 1;
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = field(e->pHisDat[i]);
    return 0;
}

// Sets the fetched index bars against the end of r, pairing them with the stock's bars by position
// and not by time.
long breadth(E* e, D* r, bool advance)
{
    const int n = e->nDataNum;
    if (n < 1 || g_pDataIoFunc == nullptr)
        return 0;
    std::vector<tag_HISDAT> bars(static_cast<size_t>(n));
    const char* code = e->nSetCode != 0 ? "000001" : "399001";
    int c = g_pDataIoFunc(code, e->nSetCode, e->nPeriod, bars.data(), n, 0, 0, e->cAdjust, nullptr);
    c = c < 0 ? 0 : (c > n ? n : c);
    // With n = 5 and c = 3, bars 0 to 2 land in r[2] to r[4], while r[0] and r[1] keep what they
    // held.
    for (int k = 0; k < c; ++k)
        r[n - c + k] = advance ? bars[k].nAdvance : bars[k].nDecline;
    return 0;
}

}  // namespace

// Each name stands for a fixed pair of figure number and scope: StockHoldVol passes 136 and 1.
// Scope is 0 for the Mono names, 1 for Stock and 2 for Account.
#define TARVO_ACCOUNT(name, kind, scope) \
    long name(E* e, D* r, const char* text) { return accountCall(e, r, text, kind, scope); }
TARVO_ACCOUNT(MonoLimAmt, 133, 0) TARVO_ACCOUNT(StockLimAmt, 133, 1) TARVO_ACCOUNT(AccountLimAmt, 133, 2)
TARVO_ACCOUNT(MonoCanWTVol, 134, 0) TARVO_ACCOUNT(StockCanWTVol, 134, 1) TARVO_ACCOUNT(AccountCanWTVol, 134, 2)
TARVO_ACCOUNT(MonoCanWTAmt, 135, 0) TARVO_ACCOUNT(StockCanWTAMT, 135, 1) TARVO_ACCOUNT(AccountCanWTAMT, 135, 2)
TARVO_ACCOUNT(MonoHoldVol, 136, 0) TARVO_ACCOUNT(StockHoldVol, 136, 1) TARVO_ACCOUNT(AccountHoldVol, 136, 2)
TARVO_ACCOUNT(MonoHoldAmt, 137, 0) TARVO_ACCOUNT(StockHoldAmt, 137, 1) TARVO_ACCOUNT(AccountHoldAmt, 137, 2)
TARVO_ACCOUNT(MonoProfit, 138, 0) TARVO_ACCOUNT(StockProfit, 138, 1) TARVO_ACCOUNT(AccountProfit, 138, 2)
TARVO_ACCOUNT(MonoProfitBL, 139, 0) TARVO_ACCOUNT(StockProfitBL, 139, 1) TARVO_ACCOUNT(AccountProfitBL, 139, 2)
TARVO_ACCOUNT(MonoCost, 140, 0) TARVO_ACCOUNT(StockCost, 140, 1) TARVO_ACCOUNT(AccountCost, 140, 2)
TARVO_ACCOUNT(MonoStopLost, 141, 0) TARVO_ACCOUNT(StockStopLost, 141, 1) TARVO_ACCOUNT(AccountStopLost, 141, 2)
TARVO_ACCOUNT(MonoBearPositon, 142, 0) TARVO_ACCOUNT(StockBearPositon, 142, 1)
TARVO_ACCOUNT(AccountBearPositon, 142, 2)
TARVO_ACCOUNT(MonoWTPrice, 143, 0) TARVO_ACCOUNT(MonoCJPrice, 144, 0)
TARVO_ACCOUNT(MonoLimVol, 145, 0) TARVO_ACCOUNT(StockLimVol, 145, 1)
#undef TARVO_ACCOUNT

long Sys_POpen(E* e, D* r) { return priceCopy(e, r, [](const tag_HISDAT& b) { return b.dOpen; }); }
long Sys_PHigh(E* e, D* r) { return priceCopy(e, r, [](const tag_HISDAT& b) { return b.dHigh; }); }
long Sys_PClose(E* e, D* r) { return priceCopy(e, r, [](const tag_HISDAT& b) { return b.dClose; }); }
long Sys_PLow(E* e, D* r) { return priceCopy(e, r, [](const tag_HISDAT& b) { return b.dLow; }); }

long Sys_ClearP(E* e, D* r)
{
    // A negative nCurPos would index before the array, so it counts as bar 0. Bars before the
    // start keep their values.
    for (int i = e->nCurPos < 0 ? 0 : e->nCurPos; i < e->nDataNum; ++i)
        r[i] = e->pHisDat[i].dRefValue;
    return 0;
}

long BARSTATUS(E* e, D* r)
{
    const int n = e->nDataNum;
    for (int i = 1; i < n - 1; ++i)
        r[i] = 0;
    r[0] = 1;
    // Written after the first-bar mark, so a single bar ends as 2; four bars give 1, 0, 0, 2.
    if (n > 0)
        r[n - 1] = 2;
    return 0;
}

long DISPSTATUS(E* e, D* r)
{
    const int n = e->nDataNum;
    for (int i = 1; i < n - 1; ++i)
        r[i] = 0;
    if (n > 0)
        r[n - 1] = 2;
    // nDispPos counts from 1, so 5 marks r[4] and 0 marks nothing. This mark comes last and
    // replaces the 2 when both fall on the same bar.
    if (e->nDispPos > 0)
        r[e->nDispPos - 1] = 1;
    return 0;
}

long SysParam(E* e, D* r, D*)
{
    for (int i = 0; i < e->nDataNum; ++i)
        r[i] = e->nDispPos;
    return 0;
}

long ISBUYORDER(E* e, D* r)
{
    for (int i = e->nCurPos < 0 ? 0 : e->nCurPos; i < e->nDataNum; ++i)
        r[i] = invalidValue();
    return 0;
}

long Advance(E* e, D* r) { return breadth(e, r, true); }
long Decline(E* e, D* r) { return breadth(e, r, false); }

long f_TradeTime(E* e, D* r)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Minutes since local midnight: 14:35 gives 14 * 60 + 35 = 875.
    const double minutes = local.tm_hour * 60 + local.tm_min;
    const Frame f = frameOf(e);
    // A whole frame fills every bar; otherwise only bar f.cur is written, and none if it lies past
    // the end.
    for (int i = f.whole ? 0 : f.cur; i < (f.whole ? f.count : f.cur + 1) && i < f.count; ++i)
        r[i] = minutes;
    return 0;
}

long f_WeekOfYear(E* e, D* r) { return f_Weekday(e, r); }

bool ReadReport(E* e, D*, void* record)
{
    // Cleared first because a null pfnDataIO still returns true, and the caller then finds zeros
    // and not stale bytes.
    std::memset(record, 0, kSnapshotSize);
    if (e->pfnDataIO == nullptr)
        return true;
    return e->pfnDataIO(e->szCode, e->nSetCode, kReqSnapshot, record, 1, 0, 0, 1, nullptr) != -1;
}

long Sys_Message(E*, D*) { return 0; }
long D1970TODATE(E*, D*) { return 0; }
long GetRefStockData(E*, D*) { return 0; }

}  // namespace Tarvo
