#include "formula/functions/plugin_entry.h"

#include "formula/functions/basic_env_info.h"
#include "formula/functions/calc_env.h"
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
