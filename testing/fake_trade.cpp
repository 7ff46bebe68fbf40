#include "testing/fake_trade.h"

namespace orvex::testing {

QelmTrade::ILoginSession* FakeTrade::login(const QString& custId) {
  auto session = std::make_shared<QelmTrade::ILoginSession>();
  sessions_.insert(custId, session);
  return session.get();
}

void FakeTrade::logout(const QString& custId) { sessions_.remove(custId); }

QelmTrade::ILoginSession* FakeTrade::GetSession(const char* custId) {
  ++lookups_;
  // A null id asks for a fresh session that the caller owns.
  if (!custId) return new QelmTrade::ILoginSession();
  const QString key = QString::fromUtf8(custId);
  if (key.isEmpty()) return nullptr;
  auto it = sessions_.find(key);
  return it == sessions_.end() ? nullptr : it->get();
}

}  // namespace orvex::testing
