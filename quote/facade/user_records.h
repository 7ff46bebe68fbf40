#pragma once
// The quote user and the proxy settings of "custom.xml".

#include <QByteArray>

namespace Orvex {

struct QuoteUserInfo {
  QByteArray username;  // UTF-8; also the name of the user's folder
  QByteArray password;  // held in memory; kept by the credential store
  QByteArray extra;     // kept by no file
  bool remember = false;
};

enum ProxyType : int {
  PROXY_NONE = 0,
  PROXY_SOCKS4 = 1,
  PROXY_SOCKS4A = 2,
  PROXY_SOCKS5 = 3,
  PROXY_HTTP = 4,
  PROXY_SYSTEM = 5,  // the system's proxy settings
};

struct ProxyInfo {
  int type = PROXY_NONE;
  QByteArray ip;  // UTF-8
  int port = 0;
  bool need_auth = false;
  QByteArray username;
  QByteArray password;  // kept by the credential store, never a file
};

}  // namespace Orvex
