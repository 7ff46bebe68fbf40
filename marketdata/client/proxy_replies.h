#pragma once
// What a proxy answers, read from bytes alone (no socket): each reader
// takes the bytes received so far and gives the connector's status for
// them. Pure functions, safe on any bytes.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fmdc {

// Result of every connector operation: -1 not yet set, 0 success, 1 no
// connection to the proxy, 2 tunnel asked without one, 3 tunnel refused.
struct ProxyStatus {
  int32_t code = -1;
  std::string message;
};

namespace proxy_reply {

// The reply's bytes up to the first zero byte.
std::string text(const char* bytes, std::size_t n);

// HTTP CONNECT: success when the reply begins "HTTP/<d>.<d> 200"; otherwise
// code 3 with the reply up to its first line feed (a carriage return stays).
ProxyStatus http(const char* bytes, std::size_t n);
// True once the header block ("\r\n\r\n") is complete.
bool httpComplete(const char* bytes, std::size_t n);

// SOCKS4: granted when the reply begins 00 5A.
ProxyStatus socks4(const char* bytes, std::size_t n);
// SOCKS5 method choice: version 5 and method 00 or 02; `method` receives it.
ProxyStatus socks5Method(const char* bytes, std::size_t n, uint8_t& method);
// SOCKS5 user/password step: 01 00.
ProxyStatus socks5Auth(const char* bytes, std::size_t n);
// SOCKS5 connect reply: 05 00.
ProxyStatus socks5Connect(const char* bytes, std::size_t n);
// Whole length of a SOCKS5 connect reply whose first bytes are given (by its
// bound-address type); 0 while unknown.
std::size_t socks5ConnectLength(const char* bytes, std::size_t n);

}  // namespace proxy_reply
}  // namespace fmdc
