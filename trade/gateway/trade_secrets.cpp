/*
 * Reads and writes the trade passwords through one shared credential store. The accessors fetch
 * the store from tradeCredentialStore(), which creates it on first use, and then work on it
 * outside the lock.
 */
#include "trade/gateway/trade_secrets.h"

#include <mutex>

namespace zocomm {
namespace {

std::mutex& storeLock() {
  static std::mutex lock;
  return lock;
}

// Callers hold storeLock() while they touch this pointer.
std::shared_ptr<orvex::platform::CredentialStore>& current() {
  static std::shared_ptr<orvex::platform::CredentialStore> store;
  return store;
}

}  // namespace

// The lock covers the pointer, not later use of the store. The returned shared_ptr keeps the old
// store alive for a caller still working with it when another is set.
std::shared_ptr<orvex::platform::CredentialStore> tradeCredentialStore() {
  std::lock_guard<std::mutex> guard(storeLock());
  if (!current()) current() = orvex::platform::createSystemCredentialStore();
  return current();
}

void setTradeCredentialStore(std::shared_ptr<orvex::platform::CredentialStore> store) {
  std::lock_guard<std::mutex> guard(storeLock());
  current() = std::move(store);
}

std::string tradeProxyPassword() {
  const auto secret = tradeCredentialStore()->lookup(QLatin1String(kTradeProxyKind),
                                                     QLatin1String(kTradeProxyAccount));
  return secret ? secret->toStdString() : std::string();
}

bool storeTradeProxyPassword(const QByteArray& password) {
  const auto store = tradeCredentialStore();
  if (password.isEmpty())
    return store->remove(QLatin1String(kTradeProxyKind), QLatin1String(kTradeProxyAccount));
  return store->store(QLatin1String(kTradeProxyKind), QLatin1String(kTradeProxyAccount), password);
}

std::string tradeContainerPassword() {
  const auto secret = tradeCredentialStore()->lookup(QLatin1String(kContainerKind), QLatin1String(kContainerAccount));
  return secret ? secret->toStdString() : std::string();
}

bool storeTradeContainerPassword(const QByteArray& password) {
  // Unlike the proxy password, an empty value does not remove the entry: the stored password stays
  // and the result is false.
  if (password.isEmpty()) return false;
  return tradeCredentialStore()->store(QLatin1String(kContainerKind), QLatin1String(kContainerAccount), password);
}

}  // namespace zocomm
