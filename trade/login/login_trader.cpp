#include "trade/login/login_trader.h"

QelmTrade::ITrade* g_pTrader = nullptr;
