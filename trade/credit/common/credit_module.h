#pragma once
// The credit page library's process-wide state and its page factory.
//
// The globals are set by the first CreateModuleWidget (setUpModule) and
// never reset (g_endpoint is deleted when the library is unloaded or the
// process ends): g_endpoint, the library's one bus endpoint on group
// "Global" with topics "Stock" and "AccountChanged" (it is also the mark
// of a set-up module), and the trade module's quote-subscription entries,
// resolved from libzocomm.so of the application folder; an entry that is
// missing stays null and its callers do nothing. GUI thread only.

#include <QString>

#include "common/controls/trade_module_entry.h"
#include "trade/credit/common/credit_global_export.h"

namespace LocalCommunication {
class EndPoint;
}
namespace QelmTrade {
class ITrade;
}
class CZoTradePage;

CREDIT_EXPORT extern LocalCommunication::EndPoint* g_endpoint;
CREDIT_EXPORT extern WtSubscribeFunc g_sub_ptr;
CREDIT_EXPORT extern WtUnsubscribeFunc g_unsub_ptr;
CREDIT_EXPORT extern WtUnsubAllFunc g_unsub_all_ptr;

namespace credit {

// The once-per-process set-up; false when it had run already.
bool setUpModule();

// A new page of `type` (matched exactly) with the row's after-construction
// step done, without parent; null for an unknown type. params reaches the
// page unchanged.
CZoTradePage* createPage(const QString& type, const QString& params, QelmTrade::ITrade* trade);

// Every page type the factory knows, in table order.
QStringList pageTypes();

}  // namespace credit
