#pragma once
// Secrets of the trade side that live in the system credential store and
// never in its settings files: the proxy password of the gateway and
// market-data links, the mobile login's communication password and the key
// container's password (moved there from the configuration file). One
// store per library, made on first use; tests put an in-memory store in
// its place. Safe from any thread.

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>

#include "common/platform/credential_store.h"

namespace zocomm {

// Kind and account of the proxy password.
inline constexpr char kTradeProxyKind[] = "trade-proxy";
inline constexpr char kTradeProxyAccount[] = "default";
// Kind of the mobile login's communication password (account: the number).
inline constexpr char kMobileCommKind[] = "mobile-comm";
// Kind and account of the key container's password.
inline constexpr char kContainerKind[] = "gateway-container";
inline constexpr char kContainerAccount[] = "default";

// The store in use: the system's, unless one was set.
std::shared_ptr<orvex::platform::CredentialStore> tradeCredentialStore();
// Puts `store` in place (tests); null goes back to the system store.
void setTradeCredentialStore(std::shared_ptr<orvex::platform::CredentialStore> store);

// The proxy password; empty when none is stored or the store cannot answer.
std::string tradeProxyPassword();
// Stores the proxy password; an empty one removes the entry. False when the
// store refused.
bool storeTradeProxyPassword(const QByteArray& password);

// The key container's password; empty when none is stored or the store
// cannot answer.
std::string tradeContainerPassword();
// Stores it; false when the store refused.
bool storeTradeContainerPassword(const QByteArray& password);

}  // namespace zocomm
