#pragma once
// The proxy a quote socket goes through. The configuration's proxy settings
// are turned into this record when a connection is made.

#include <string>

namespace Orvex {

struct SocketProxy {
  enum Type { None = 0, Socks4 = 1, Socks4A = 2, Socks5 = 3, Http = 4, System = 5 };

  int type = None;
  std::string ip;  // numeric, or "localhost"
  int port = 0;
  bool needAuth = false;
  std::string username;
  std::string password;
};

}  // namespace Orvex
