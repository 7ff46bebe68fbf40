#pragma once
// The loopback gateway's answers of the credit contract pages, from the
// credit book's contracts: margin-financing contracts 420921 and
// short-selling contracts 420923 (pages of at most "count" rows after
// "poststr"; repaid contracts among them, order numbers of different
// lengths, one order number twice), the expiring contracts 420433 (due
// within 30 days of the trading date, not repaid) and the extension
// application 420434 (one row with a new "logsno"). Any other fund
// account gets no rows.

#include <QJsonArray>
#include <QString>

#include <map>

#include "testing/credit_book.h"
#include "testing/gateway_account.h"

namespace orvex::testing {

struct ContractKnobs {
  // Rows a page holds at most, below the request's "count".
  int pageSize = 200;
  // When set, every extension application fails with this text.
  QString extendError;
};

std::map<QString, GatewayAccount::Handler> creditContractHandlers(ContractKnobs knobs = {});
// Installs the handlers with other knobs.
void setContractKnobs(GatewayAccount& account, ContractKnobs knobs);

// The book's contract rows as the pages' queries list them: financing
// ("420921") or lending ("420923"), each with its "poststr".
QJsonArray marginContractRows(const CreditBook& book);
QJsonArray shortContractRows(const CreditBook& book);
// The expiring contracts of 420433.
QJsonArray expiringContractRows(const CreditBook& book);

}  // namespace orvex::testing
