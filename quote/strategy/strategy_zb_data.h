#pragma once
// Orvex::strategy_zb_data: one record of the strategy-indicator answer
// (1733): a stock with one indicator value, its last price and its change
// in percent. 57 bytes, packed, as on the wire.

#include <quote/comm/stock_code.h>

#include <cstddef>

namespace Orvex {

#pragma pack(push, 1)
struct strategy_zb_data {
  tagCode stock;
  double value;   // the indicator; below -0.5 for no score
  double price;   // last price
  double change;  // percent
};
#pragma pack(pop)

static_assert(sizeof(strategy_zb_data) == 57 && offsetof(strategy_zb_data, value) == 33 &&
                  offsetof(strategy_zb_data, price) == 41 && offsetof(strategy_zb_data, change) == 49,
              "strategy_zb_data layout");

}  // namespace Orvex
