#include "formula/functions/calc_env.h"

#include <cstdlib>
#include <cstring>

namespace Tarvo {

DataIoFunc g_pDataIoFunc = nullptr;

int ReadData(const ICalcEnviron* env, short kind, void* buffer, int count, const char* code,
             short market)
{
    if (g_pDataIoFunc == nullptr)
        return -1;
    if (code == nullptr) {
        code = env->szCode;
        market = env->nSetCode;
    }
    return g_pDataIoFunc(code, market, kind, buffer, count, 0, 0, env->cAdjust, nullptr);
}

namespace {

int classMarket0(const char* c)
{
    switch (c[0]) {
    case '0':
        if (c[1] == '0')
            return 0;
        return (c[1] == '3' || c[1] == '8') ? 1 : 9;
    case '1':
        switch (c[1]) {
        case '0': return 2;
        case '1': return 3;
        case '2': return 4;
        case '3': return 5;
        case '7':
        case '8': return 6;
        default: return 9;
        }
    case '2': return 7;
    case '3': return c[1] == '9' ? 9 : 8;
    default: return 9;
    }
}

int classMarket1(const char* c)
{
    switch (c[0]) {
    case '0': return std::atol(c) > 30 ? 12 : 18;
    case '1': return 13;
    case '2': return 15;
    case '5': return 16;
    case '6': return 10;
    case '7':
        if (c[1] == '5' || c[1] == '7')
            return 12;
        return c[1] == '0' ? 11 : 18;
    case '9': return std::atol(c) <= 998999 ? 17 : 18;
    default: return 18;
    }
}

}  // namespace

int stockClass(int market, const char* code)
{
    if (code == nullptr)
        return -1;
    if (market == 0)
        return classMarket0(code);
    if (market == 1)
        return classMarket1(code);
    return -1;
}

}  // namespace Tarvo
