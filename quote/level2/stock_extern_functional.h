#pragma once
// The functions of the order-by-order switch strip, as its
// "SwitchStockExtern" messages carry them.

namespace Orvex {

enum StockExternFunctional {
  Toggle = 1,       // show the extension when hidden, hide it when shown
  DetailOrder = 4,  // the order-by-order stream
};

}  // namespace Orvex
