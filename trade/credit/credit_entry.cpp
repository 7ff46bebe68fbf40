// The library's one entry: the page factory the trade window shell and the
// page editor call.
#include <QtDebug>

#include <type_traits>

#include "common/controls/zo_trade_page.h"
#include "trade/credit/common/credit_global_export.h"
#include "trade/credit/common/credit_module.h"
#include "trade/shell/tradepad_module.h"

extern "C" CREDIT_EXPORT CZoTradePage* CreateModuleWidget(QString type, QString params, QelmTrade::ITrade* trade) {
  qInfo("credit 1");
  credit::setUpModule();
  CZoTradePage* page = credit::createPage(type, params, trade);
  if (page) page->setAttribute(Qt::WA_DeleteOnClose);
  qInfo("credit 2");
  return page;
}

// The shell binds the factory with this type.
static_assert(std::is_same_v<decltype(&CreateModuleWidget), TradePageFactory>);
