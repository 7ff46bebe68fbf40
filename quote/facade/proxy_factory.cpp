/*
 * Turns the proxy settings into a list of at most one entry, built once by the constructor and
 * handed back for each query whatever its target.
 */
#include "quote/facade/proxy_factory.h"

namespace Orvex {

CProxyFactory::CProxyFactory(const ProxyInfo& info) {
  if (info.type == PROXY_NONE) {
    proxies_.append(QNetworkProxy(QNetworkProxy::NoProxy));
    return;
  }
  // Leaves the list empty, which is a different answer from the explicit no-proxy entry above.
  if (info.type != PROXY_SOCKS5 && info.type != PROXY_HTTP)
    return;
  QNetworkProxy proxy(info.type == PROXY_SOCKS5 ? QNetworkProxy::Socks5Proxy
                                                : QNetworkProxy::HttpProxy,
                      QString::fromUtf8(info.ip), quint16(info.port));
  if (info.need_auth) {
    proxy.setUser(QString::fromUtf8(info.username));
    proxy.setPassword(QString::fromUtf8(info.password));
  }
  proxies_.append(proxy);
}

QList<QNetworkProxy> CProxyFactory::queryProxy(const QNetworkProxyQuery&) {
  return proxies_;
}

}  // namespace Orvex
