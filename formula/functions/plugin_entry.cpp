#include "formula/functions/plugin_entry.h"

#include "formula/functions/basic_env_info.h"
#include "formula/functions/calc_env.h"
#include "formula/functions/call_hints.h"
#include "formula/functions/entries.h"
#include "formula/functions/function_table.h"

#include <cstring>

extern "C" long RegisterExternCalc(FuncRegistrar registrar, DataIoFunc io)
{
    char scratch[512];
    std::memset(scratch, 0, 500);
    Tarvo::g_pDataIoFunc = io;
    if (registrar == nullptr)
        return 0;
    for (const FuncInfo* row = Tarvo::g_SysFunc; row->pszGroup[0] != '\0'; ++row)
        registrar(row, scratch);
    return 0;
}

extern "C" long NotifyDelICalcKernel(ICalcEnviron* env, unsigned msg, long p1, long p2)
{
    Tarvo::EnvInfoMap::instance().notify(env, msg, p1, p2);
    return 0;
}

namespace Tarvo {

namespace {

// Arguments announced for the call in progress on this thread.
struct Announced {
    const void* numbers[8] = {};
    unsigned count = 0;
};
thread_local Announced t_announced;

template <typename Fn>
CalcFunction entry(Fn* f) { return reinterpret_cast<CalcFunction>(f); }

}  // namespace

void announceNumbers(void* const* args, unsigned count, unsigned long long numbers)
{
    Announced& a = t_announced;
    a.count = 0;
    for (unsigned k = 0; args != nullptr && k < count && k < 64; ++k) {
        if ((numbers >> k) & 1u) {
            if (a.count == sizeof a.numbers / sizeof a.numbers[0])
                break;
            a.numbers[a.count++] = args[k];
        }
    }
}

bool announcedNumber(const void* p)
{
    const Announced& a = t_announced;
    for (unsigned k = 0; k < a.count; ++k)
        if (a.numbers[k] == p)
            return true;
    return false;
}

}  // namespace Tarvo

extern "C" unsigned long ExternCalcTraits(CalcFunction fn)
{
    using namespace Tarvo;
    constexpr unsigned long all = kCalcTraitWritesAll, numbers = kCalcTraitWritesAll | kCalcTraitNumberArgs;
    static const struct {
        CalcFunction fn;
        unsigned long traits;
    } kTraits[] = {
        {entry(Sys_Open), all | calcPriceTrait(kCalcPriceOpen)},
        {entry(Sys_High), all | calcPriceTrait(kCalcPriceHigh)},
        {entry(Sys_Low), all | calcPriceTrait(kCalcPriceLow)},
        {entry(Sys_Close), all | calcPriceTrait(kCalcPriceClose)},
        {entry(Sys_Ma), numbers},
        {entry(Std), numbers},
        {entry(Devsq), all},
        {entry(Varp), all},
        {entry(Var), all},
        {entry(Stdp), all},
        {entry(Expma), numbers},
        {entry(Sys_Ema), numbers},
        {entry(Sys_Sma), numbers},
        {entry(Ref), numbers},
        {entry(Hhv), numbers},
        {entry(Llv), numbers},
        {entry(f_max), numbers},
        {entry(f_min), numbers},
        {entry(f_fabs), all},
    };
    // Functions whose call for one bar gives the bits of the whole-series
    // call there: copies of bar fields and earlier bars, operators on one
    // bar's values, the recursions repeating their block's operations, the
    // windows sliding from where their stretch began, counts and extremes,
    // the bars since a condition last held (a whole number), and the signal
    // filter (its bar from the signals kept before it).
    static const CalcFunction kOneBar[] = {
        entry(Sys_Open), entry(Sys_High), entry(Sys_Low), entry(Sys_Close), entry(Sys_Amount),
        entry(Sys_Vol),  entry(Ref),      entry(f_max),   entry(f_min),     entry(f_fabs),
        entry(Iff),      entry(Cross),    entry(Expma),   entry(Sys_Ema),   entry(Sys_Sma),
        entry(Dma),      entry(Sys_Ma),   entry(Sum),     entry(Count),     entry(Hhv),
        entry(Llv),      entry(Std),      entry(Stdp),    entry(Var),       entry(Varp),
        entry(Devsq),    entry(Avedev),   entry(Slope),   entry(Forcast),   entry(Barslast),
        entry(Filter),
    };
    unsigned long traits = 0;
    for (const auto& t : kTraits)
        if (t.fn == fn)
            traits = t.traits;
    for (CalcFunction f : kOneBar)
        if (f == fn)
            traits |= kCalcTraitOneBar;
    return traits;
}

extern "C" void ExternCalcNumberArgs(void* const* args, unsigned count, unsigned long long numbers)
{
    Tarvo::announceNumbers(args, count, numbers);
}
