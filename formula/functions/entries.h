/*
 * Declares the formula functions by family, so that table rows can take their addresses and the
 * files defining them share one set of signatures. Two frames are in use. In the first, the result
 * and each argument are parameters of their own; in the second, used by Winner and the drawing
 * functions, they come as two arrays of untyped slots. A function reads its bars through the
 * environment and writes into memory the caller supplies. As return values are ignored, the chip
 * functions show refused input only by leaving result slots unwritten.
 */
#pragma once
// The functions the table rows point at, in the kernel's calling frame:
// fn(env, result, a0, ...) and, for 'E' rows, fn(env, outputs, args).
// Return values are not used.

#include "formula/functions/calc_env.h"
#include "formula/kernel/func_info.h"

#include <cstring>

namespace Tarvo {

using E = ICalcEnviron;
using D = double;

// Bar values, snapshot, classification, element-wise.
long Sys_Open(E*, D*); long Sys_High(E*, D*); long Sys_Low(E*, D*); long Sys_Close(E*, D*);
// Keep each parameter list equal to its definition's. A definition with a different list is a new
// overload to C++, so it compiles and the function declared here is left undefined at link time.
long Sys_Amount(E*, D*); long Sys_Vol(E*, D*); long VolInStk(E*, D*);
long Sys_Advance(E*, D*); long Sys_Decline(E*, D*);
long ISUP(E*, D*); long ISDOWN(E*, D*); long ISEQUAL(E*, D*);
long TotalBarscount(E*, D*); long DataCount(E*, D*); long ISLASTBAR(E*, D*); long BARPOS(E*, D*);
long AskPrice(E*, D*, D*); long AskVol(E*, D*, D*); long BidPrice(E*, D*, D*); long BidVol(E*, D*, D*);
long BuyVol(E*, D*, D*);
long f_GetPeriod(E*, D*); long DataType(E*, D*); long StkType(E*, D*); long VolUnit(E*, D*);
long f_Mindiff(E*, D*); long f_Nothing(E*, D*);
// The argument is a text, not a series, so it is subject to the slot limit given at kTextSize.
long InBlock(E*, D*, const char*);
long Sys_HN(E*, D*, D*); long Sys_LN(E*, D*, D*); long Sys_CONST(E*, D*, D*);
long f_ZTPrice(E*, D*, D*, D*); long f_DTPrice(E*, D*, D*, D*);
long Sys_IsNull(E*, D*, D*); long Sys_SGN(E*, D*, D*); long f_Reverse(E*, D*, D*);
long Iff(E*, D*, D*, D*, D*); long Ifn(E*, D*, D*, D*, D*);
long f_max(E*, D*, D*, D*); long f_min(E*, D*, D*, D*);

// Averages and windows.
long Sys_Sma(E*, D*, D*, D*, D*); long Sys_Ma(E*, D*, D*, D*); long Sys_XMA(E*, D*, D*, D*);
long Sys_WMA(E*, D*, D*, D*); long Expma(E*, D*, D*, D*); long Sys_Ema(E*, D*, D*, D*);
long Mema(E*, D*, D*, D*); long Expmema(E*, D*, D*, D*); long Dma(E*, D*, D*, D*);
// The widest of the typed frames, with four arguments after the result.
long Sys_DORV(E*, D*, D*, D*, D*, D*);
long Backset(E*, D*, D*, D*); long Barscount(E*, D*, D*); long Barslast(E*, D*, D*);
long Barslastcount(E*, D*, D*); long Barssince(E*, D*, D*); long Count(E*, D*, D*, D*);
long Hhv(E*, D*, D*, D*); long Llv(E*, D*, D*, D*); long HhvEx(E*, D*, D*, D*, D*);
long LlvEx(E*, D*, D*, D*, D*); long Hhvbars(E*, D*, D*, D*); long Llvbars(E*, D*, D*, D*);
long Ref(E*, D*, D*, D*); long Sum(E*, D*, D*, D*); long Sumbars(E*, D*, D*, D*);
long Cross(E*, D*, D*, D*); long LongCross(E*, D*, D*, D*, D*); long Avedev(E*, D*, D*, D*);

// Time.
long long Time2Date(long long t); long long Time2Year(long long t); long long Time2Month(long long t);
// The Time2 helpers take and return plain integers, with neither environment nor result series, so
// they do not fit the frame of a table row.
long long Time2Day(long long t); long long Time2Hms(long long t); long long Time2Hour(long long t);
long long Time2Minute(long long t); long long Time2Second(long long t);
int Time2Week(long long t); int Time2WeekOfYear(long long t, int first);
long Sys_DATE(E*, D*); long f_Date(E*, D*); long f_CurTDDate(E*, D*); long f_Time(E*, D*);
long f_Year(E*, D*); long f_Month(E*, D*); long f_Day(E*, D*); long f_Hour(E*, D*);
long f_Minute(E*, D*); long f_Weekday(E*, D*); long f_FromOpen(E*, D*);

// Text and maths.
long f_NumtoStr(E*, char*, D*, D*); long f_StrCat(E*, char*, const char*, const char*);
// The result is a char buffer here, not a series of doubles. A reader that uses textLength() sees
// at most 255 characters of it.
long f_Con2Str(E*, char*, D*, D*);
long f_sqrt(E*, D*, D*); long f_exp(E*, D*, D*); long f_log10(E*, D*, D*); long f_log(E*, D*, D*);
long f_fabs(E*, D*, D*); long f_acos(E*, D*, D*); long f_asin(E*, D*, D*); long f_atan(E*, D*, D*);
long f_cos(E*, D*, D*); long f_cosh(E*, D*, D*); long f_sin(E*, D*, D*); long f_sinh(E*, D*, D*);
long f_tan(E*, D*, D*); long f_tanh(E*, D*, D*);
long f_pow(E*, D*, D*, D*); long f_fmod(E*, D*, D*, D*); long f_rgb(E*, D*, D*, D*, D*);

// Logic, filters, dates and rounding.
long Upnday(E*, D*, D*, D*); long Downnday(E*, D*, D*, D*); long Nday(E*, D*, D*, D*, D*);
long Exist(E*, D*, D*, D*); long Every(E*, D*, D*, D*); long Last(E*, D*, D*, D*, D*);
long Range(E*, D*, D*, D*, D*); long Between(E*, D*, D*, D*, D*);
long Filter(E*, D*, D*, D*); long FilterX(E*, D*, D*, D*); long TFilter(E*, D*, D*, D*, D*);
long RefDate(E*, D*, D*, D*); long DrawNull(E*, D*);
long Ceiling(E*, D*, D*); long Floor(E*, D*, D*); long IntPart(E*, D*, D*);

// Statistics.
long Devsq(E*, D*, D*, D*); long Varp(E*, D*, D*, D*); long Var(E*, D*, D*, D*);
long Stdp(E*, D*, D*, D*); long Std(E*, D*, D*, D*); long Forcast(E*, D*, D*, D*);
long Slope(E*, D*, D*, D*);

// Zigzag and stop-and-reverse.
long Zig(E*, D*, D*, D*); long Peak(E*, D*, D*, D*, D*); long Trough(E*, D*, D*, D*, D*);
long PeakBars(E*, D*, D*, D*, D*); long TroughBars(E*, D*, D*, D*, D*);
long Sar(E*, D*, D*, D*, D*); long SarTurn(E*, D*, D*, D*, D*);

// Share capital and chips.
long SYS_ER(E*, D*); long Scrd(E*, D*, D*); long Qsdn(E*, D*); long Cma(E*, D*, D*);
long Ljwd(E*, D*, D*); long Zjqs(E*, D*); long Capital(E*, D*);
// Cost reads its percentage, and LWinner its window length, from the last bar's element alone,
// while the prices given to CostEx and LWinner are read bar by bar.
long Cost(E*, D*, D*); long CostEx(E*, D*, D*, D*); long LWinner(E*, D*, D*, D*);
// Winner takes the array frame: it checks both arrays and their first slots for null, then works
// on the object registered for the environment. PWinner and PPart also read their window length
// from the last bar.
long PWinner(E*, D*, D*, D*); long PPart(E*, D*, D*); long Winner(E*, void** outputs, void** args);

// Index, finance and quote figures.
long IndexA(E*, D*); long IndexAdv(E*, D*); long IndexDec(E*, D*); long IndexC(E*, D*);
long IndexH(E*, D*); long IndexL(E*, D*); long IndexO(E*, D*); long IndexV(E*, D*);
long BetaValue(E*, D*, D*); long Finance(E*, D*, D*); long DynaInfo(E*, D*, D*);

// Intraday and date-aligned host series.
int time_gap(int date1, int date2);
long ZST_AVERAGE(E*, D*); long CurrbarsCount(E*, D*); long BarsposOneDay(E*, D*, D*);
long BarsCountOneDay(E*, D*, D*, D*); long f_rps(E*, D*, D*); long f_rpsma(E*, D*, D*);
long f_sknum(E*, D*, D*, D*);

// Drawing copies.
void mul_handle_copy(void** args, void** outputs, const char* types, int length, int count);

// A text the kernel hands over sits in a slot of kTextSize bytes: it is
// read up to its first zero byte or up to the slot's last byte, never past.
constexpr int kTextSize = 256;
// The bound is one less than the slot, so a slot with no zero byte in it gives 255 and leaves room
// for an end mark. A null text counts as empty.
inline int textLength(const char* text) { return text ? int(strnlen(text, kTextSize - 1)) : 0; }
// Shorthand for the array frame, undefined again below so that it does not leak into the files
// that include this header.
#define TARVO_DRAW_DECL(name) long name(E*, void** outputs, void** args);
// Every name here needs a matching row with its copy string in drawing_functions.cpp; a name
// declared without one fails at link time once it is used.
TARVO_DRAW_DECL(f_StickLine) TARVO_DRAW_DECL(f_StickLine3D) TARVO_DRAW_DECL(f_StickLine3DEx)
TARVO_DRAW_DECL(f_DrawOX) TARVO_DRAW_DECL(f_PolyLine) TARVO_DRAW_DECL(f_DrawLine)
TARVO_DRAW_DECL(f_DrawKline) TARVO_DRAW_DECL(f_drawnumber) TARVO_DRAW_DECL(f_drawnumber_fix)
TARVO_DRAW_DECL(f_drawtext) TARVO_DRAW_DECL(f_drawtext_fix) TARVO_DRAW_DECL(f_WriteTextEx)
TARVO_DRAW_DECL(f_drawbmp) TARVO_DRAW_DECL(f_drawgbk) TARVO_DRAW_DECL(f_drawicon)
TARVO_DRAW_DECL(f_drawtextabs) TARVO_DRAW_DECL(f_drawtextrel) TARVO_DRAW_DECL(f_fillrgn)
TARVO_DRAW_DECL(f_fillback) TARVO_DRAW_DECL(f_fillallback) TARVO_DRAW_DECL(f_drawband)
TARVO_DRAW_DECL(f_partline) TARVO_DRAW_DECL(f_strip) TARVO_DRAW_DECL(f_DrawRectRel)
TARVO_DRAW_DECL(f_explain) TARVO_DRAW_DECL(f_explainEx) TARVO_DRAW_DECL(f_explainIcon)
TARVO_DRAW_DECL(f_tiptext) TARVO_DRAW_DECL(f_vertline) TARVO_DRAW_DECL(f_plotnumeric)
TARVO_DRAW_DECL(f_drawgbklast)
#undef TARVO_DRAW_DECL

}  // namespace Tarvo
