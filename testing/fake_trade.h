#pragma once
// A fake trader for tests of trade pages: sessions are registered per
// customer id as a successful login would, and removed again on logout.
#include <QHash>
#include <QString>
#include <memory>

#include "common/controls/trade_interface.h"

namespace orvex::testing {

class FakeTrade : public QelmTrade::ITrade {
 public:
  // Registers a session for `custId` and returns it (owned by the fake).
  QelmTrade::ILoginSession* login(const QString& custId);
  void logout(const QString& custId);
  QelmTrade::ILoginSession* GetSession(const char* custId) override;
  int lookups() const { return lookups_; }

 private:
  QHash<QString, std::shared_ptr<QelmTrade::ILoginSession>> sessions_;
  int lookups_ = 0;
};

}  // namespace orvex::testing
