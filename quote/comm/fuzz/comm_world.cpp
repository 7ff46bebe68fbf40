/*
 * Fills a communicator that has no connection: the markets and their trading sections go in first,
 * then one code entry for each listed stock, and the lists are rebuilt last, once all the entries
 * are stored.
 */
#include "quote/comm/fuzz/comm_world.h"

#include "quote/comm/tests/comm_test_access.h"
#include "quote/services/stock_type.h"

#include <cstring>
#include <tuple>

namespace orvex::fuzzing {

using namespace Orvex;

CommWorld::CommWorld() {
  HostMoreInfo markets[2] = {};
  // Starts and ends in minutes after midnight: 570 is 9:30, 690 is 11:30.
  const short day[8] = {570, 690, 780, 900, 0, 0, 0, 0};
  for (int i = 0; i < 2; ++i) {
    markets[i].market = short(i);
    std::memcpy(markets[i].sections, day, sizeof day);
  }
  comm.updateMarkets(markets, 2, {0, 1});
  for (auto [market, code, decimals] :
       {std::tuple{1, "600000", 2}, {0, "000001", 2}, {1, "510050", 3}, {0, "399001", 2}}) {
    CQuoteCaches::CodeEntry e;
    e.stock.setcode = int8_t(market);
    std::strcpy(e.stock.code, code);
    e.stock.nkey = GetNKey(short(market), code);
    e.kinds = GetStockType(short(market), code);
    e.record.nkey = e.stock.nkey;
    e.record.precise = short(decimals);
    comm.storeCodeEntry(e);
  }
  comm.rebuildLists();
}

}  // namespace orvex::fuzzing
