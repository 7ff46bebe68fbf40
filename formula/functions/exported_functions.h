#pragma once
// Formula-shaped functions the plug-in exports but no table row names:
// account and position figures, price copies, money flow, run-based day
// values and status helpers. Nothing in the system calls them.

#include "formula/functions/calc_env.h"
#include "formula/functions/tarvo_global.h"

namespace Tarvo {

using E = ICalcEnviron;
using D = double;

// Money-flow record as the host writes it (request kinds 164 to 166).
#pragma pack(push, 1)
struct tagMONEY_FLOW {
    int32_t time;     // yyyymmdd for day-type periods, else the packed minute
    float value[8];   // in, out of super-large, large, medium, small orders
};
#pragma pack(pop)
static_assert(sizeof(tagMONEY_FLOW) == 36, "tagMONEY_FLOW layout");

#define TARVO_ACCOUNT(name) TARVO_EXPORT long name(E* env, D* result, const char* text);
TARVO_ACCOUNT(MonoLimAmt) TARVO_ACCOUNT(StockLimAmt) TARVO_ACCOUNT(AccountLimAmt)
TARVO_ACCOUNT(MonoCanWTVol) TARVO_ACCOUNT(StockCanWTVol) TARVO_ACCOUNT(AccountCanWTVol)
TARVO_ACCOUNT(MonoCanWTAmt) TARVO_ACCOUNT(StockCanWTAMT) TARVO_ACCOUNT(AccountCanWTAMT)
TARVO_ACCOUNT(MonoHoldVol) TARVO_ACCOUNT(StockHoldVol) TARVO_ACCOUNT(AccountHoldVol)
TARVO_ACCOUNT(MonoHoldAmt) TARVO_ACCOUNT(StockHoldAmt) TARVO_ACCOUNT(AccountHoldAmt)
TARVO_ACCOUNT(MonoProfit) TARVO_ACCOUNT(StockProfit) TARVO_ACCOUNT(AccountProfit)
TARVO_ACCOUNT(MonoProfitBL) TARVO_ACCOUNT(StockProfitBL) TARVO_ACCOUNT(AccountProfitBL)
TARVO_ACCOUNT(MonoCost) TARVO_ACCOUNT(StockCost) TARVO_ACCOUNT(AccountCost)
TARVO_ACCOUNT(MonoStopLost) TARVO_ACCOUNT(StockStopLost) TARVO_ACCOUNT(AccountStopLost)
TARVO_ACCOUNT(MonoBearPositon) TARVO_ACCOUNT(StockBearPositon) TARVO_ACCOUNT(AccountBearPositon)
TARVO_ACCOUNT(MonoWTPrice) TARVO_ACCOUNT(MonoCJPrice) TARVO_ACCOUNT(MonoLimVol) TARVO_ACCOUNT(StockLimVol)
#undef TARVO_ACCOUNT

TARVO_EXPORT long Sys_POpen(E*, D*);
TARVO_EXPORT long Sys_PHigh(E*, D*);
TARVO_EXPORT long Sys_PClose(E*, D*);
TARVO_EXPORT long Sys_PLow(E*, D*);

TARVO_EXPORT long Sys_SuperIn(E*, D*);
TARVO_EXPORT long Sys_SuperOut(E*, D*);
TARVO_EXPORT long Sys_BigIn(E*, D*);
TARVO_EXPORT long Sys_BigOut(E*, D*);
TARVO_EXPORT long Sys_MidIn(E*, D*);
TARVO_EXPORT long Sys_MidOut(E*, D*);
TARVO_EXPORT long Sys_SmallIn(E*, D*);
TARVO_EXPORT long Sys_SmallOut(E*, D*);
TARVO_EXPORT long Sys_Order(E*, D*, D* q);
TARVO_EXPORT long Sys_OrderVol(E*, D*, D* q, D* r);
TARVO_EXPORT long Sys_BigOrder(E*, D*, D* q, D* r);

TARVO_EXPORT long Sys_DClose(E*, D*);
TARVO_EXPORT long Sys_DOpen(E*, D*);
TARVO_EXPORT long Sys_DHigh(E*, D*);
TARVO_EXPORT long Sys_DLow(E*, D*);
TARVO_EXPORT long Sys_DVol(E*, D*);
// c = values[index - a], combined with values[index - a - 1] down to
// values[index - b + 1] (type 0 larger, 1 smaller, 2 adds smaller values);
// when a < b those entries all become c.
TARVO_EXPORT void Deassign(int a, int b, int index, double* values, int type);
TARVO_EXPORT void Deassign_Low(int a, int b, int index, double* values);
TARVO_EXPORT void Deassign_Vol(int a, int b, int index, double* values);

TARVO_EXPORT long Sys_ClearP(E*, D*);
TARVO_EXPORT long BARSTATUS(E*, D*);
TARVO_EXPORT long DISPSTATUS(E*, D*);
TARVO_EXPORT long SysParam(E*, D*, D*);
TARVO_EXPORT long ISBUYORDER(E*, D*);
TARVO_EXPORT long Advance(E*, D*);
TARVO_EXPORT long Decline(E*, D*);
TARVO_EXPORT long f_TradeTime(E*, D*);
TARVO_EXPORT long f_WeekOfYear(E*, D*);
TARVO_EXPORT bool ReadReport(E*, D*, void* record);
TARVO_EXPORT long Sys_Message(E*, D*);
TARVO_EXPORT long D1970TODATE(E*, D*);
TARVO_EXPORT long GetRefStockData(E*, D*);

}  // namespace Tarvo
