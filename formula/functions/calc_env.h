#pragma once
// Bridges from the kernel's environment to the numeric cores, the host data
// requests the functions make and the plug-in's process-wide globals.

#include "formula/functions/calc_frame.h"
#include "formula/kernel/calc_environ.h"

namespace Tarvo {

// The host data callback; written only while the kernel registers the plug-in.
extern DataIoFunc g_pDataIoFunc;

inline Frame frameOf(const ICalcEnviron* env)
{
    Frame f;
    f.count = env->nDataNum > 0 ? env->nDataNum : 0;
    f.cur = env->nCurPos;
    f.whole = env->bWholeCalc != 0;
    return f;
}

// The frame of a function promising the kernel to write every bar of a
// whole-series call (kCalcTraitWritesAll).
inline Frame frameWritingAll(const ICalcEnviron* env)
{
    Frame f = frameOf(env);
    f.writeAll = true;
    return f;
}

// Asks the host with (code, market, kind, buffer, count, 0, 0, cAdjust, null);
// code null means the environment's stock. -1 when there is no callback.
int ReadData(const ICalcEnviron* env, short kind, void* buffer, int count,
             const char* code = nullptr, short market = -1);

// Request kinds the functions send.
constexpr short kReqShareCapital = 103;
constexpr short kReqSnapshot = 104;
constexpr short kReqStockInfo = 105;
constexpr short kReqYesterdayFlag = 113;
constexpr short kReqInfoDate = 114;
constexpr short kReqMinDiff = 116;
constexpr short kReqFromOpen = 130;
constexpr short kReqRelativeStrength = 310;
constexpr short kReqRelativeStrengthMa = 311;
constexpr short kReqBreadth = 312;

// Snapshot record of request kind 104.
constexpr int kSnapshotSize = 480;
constexpr int kSnapshotBuyVol = 80;
constexpr int kSnapshotBidPrice = 112;
constexpr int kSnapshotBidVol = 192;
constexpr int kSnapshotAskPrice = 272;
constexpr int kSnapshotAskVol = 352;

// Class number of a stock from market and code; -1 outside markets 0 and 1.
int stockClass(int market, const char* code);

}  // namespace Tarvo
