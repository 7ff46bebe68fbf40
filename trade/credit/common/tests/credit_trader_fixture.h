#pragma once
// The real trader over the loopback gateway, logged in as a credit book's
// fund account.
#include "testing/credit_book.h"
#include "trade/session/tests/trader_fixture.h"

namespace credittest {

class CreditTraderFixture : public tradertest::TraderFixture {
 protected:
  // The login as `book`'s fund account: its session, null when refused.
  QelmTrade::ILoginSession* logInAs(const orvex::testing::CreditBook& book) {
    QelmTrade::IRequest* request = loginRequest();
    request->SetParam("inputid", book.fundid.toUtf8().constData(), false);
    request->SetParam("orgid", book.orgid.toUtf8().constData(), false);
    return trader()->Login(request).second;
  }
};

}  // namespace credittest
