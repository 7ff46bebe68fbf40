#pragma once
// The proxy settings as Qt networking asks for them. The answer is fixed at
// construction, so Qt may query it from any thread.

#include <QNetworkProxyFactory>

#include "quote/facade/user_records.h"
#include "quote/orvex_global.h"

namespace Orvex {

class ORVEX_EXPORT CProxyFactory : public QNetworkProxyFactory {
 public:
  // Type 0: one no-proxy entry; 3 SOCKS5 and 4 HTTP: that proxy (with user
  // and password when it needs authentication); 1, 2 and others: nothing.
  explicit CProxyFactory(const ProxyInfo& info);
  QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override;

 private:
  QList<QNetworkProxy> proxies_;
};

}  // namespace Orvex
