/*
 * Sends data requests to the host through one process-wide callback, defaulting to the
 * environment's own stock, and forwards stock classification.
 */
#include "formula/functions/calc_env.h"

#include "formula/kernel/stock_class.h"

namespace Tarvo {

DataIoFunc g_pDataIoFunc = nullptr;

int ReadData(const ICalcEnviron* env, short kind, void* buffer, int count, const char* code,
             short market)
{
    if (g_pDataIoFunc == nullptr)
        return -1;
    if (code == nullptr) {
        code = env->szCode;
        // A market passed without a code is replaced too.
        market = env->nSetCode;
    }
    return g_pDataIoFunc(code, market, kind, buffer, count, 0, 0, env->cAdjust, nullptr);
}

int stockClass(int market, const char* code)
{
    return StockClassOf(int16_t(market), code);
}

}  // namespace Tarvo
