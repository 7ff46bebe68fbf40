#pragma once
// Stocks the user puts into the watch list or a block: when the store
// refuses the change (a full disk, a damaged file) the user is told, with
// SQLite's reason, instead of the menu item doing nothing. GUI thread.

#include "quote/comm/stock_code.h"

class QWidget;

namespace Orvex {

class CQuoteComm;

// The watch list (9002, or -1 as AddZXG names it).
bool isWatchList(int id);

// AddZXG of `comm`; false, after telling the user over `parent`
// ("加入自选失败：…" for the watch list, "加入板块失败：…" for another
// block), when the store refused.
bool addStocksToBlock(CQuoteComm* comm, const tagCodeWithMultiNames* stocks, int count, int id,
                      QWidget* parent);

}  // namespace Orvex
