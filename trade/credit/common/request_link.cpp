#include "trade/credit/common/request_link.h"

#include "common/controls/trade_interface.h"

namespace credit {

bool requestsCanGo(QelmTrade::ITrade* trade) {
  if (!trade || !trade->CheckConnect(0)) return false;
  char command[] = R"({"cmd":"REQUEST_LINK_STATUS","kind":2})";
  int status = 0;
  if (!trade->requestZocomm(command, &status, sizeof status)) return true;
  return status == 0;
}

}  // namespace credit
