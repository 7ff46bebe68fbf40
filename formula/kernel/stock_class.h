#pragma once
// Board class of a stock from its market and code: 0–9 for market 0,
// 10–18 for market 1, -1 for other markets or no code. Shared by the
// formula store and the function plug-in.

#include <cstdint>

int16_t StockClassOf(int16_t market, const char* code);
