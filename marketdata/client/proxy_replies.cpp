#include "marketdata/client/proxy_replies.h"

#include <cstdio>
#include <cstring>

namespace fmdc::proxy_reply {

namespace {

ProxyStatus refused(std::string message) { return {3, std::move(message)}; }
ProxyStatus ok() { return {0, {}}; }

int byteAt(const char* bytes, std::size_t n, std::size_t i) { return i < n ? int(uint8_t(bytes[i])) : -1; }

}  // namespace

std::string text(const char* bytes, std::size_t n) { return std::string(bytes, strnlen(bytes, n)); }

ProxyStatus http(const char* bytes, std::size_t n) {
  const std::string reply = text(bytes, n);
  int major = 0, minor = 0, status = 0;
  if (std::sscanf(reply.c_str(), "HTTP/%d.%d %d", &major, &minor, &status) == 3 && status == 200) return ok();
  return refused(reply.substr(0, reply.find('\n')));
}

bool httpComplete(const char* bytes, std::size_t n) {
  return std::string(bytes, n).find("\r\n\r\n") != std::string::npos;
}

ProxyStatus socks4(const char* bytes, std::size_t n) {
  if (byteAt(bytes, n, 0) == 0 && byteAt(bytes, n, 1) == 0x5a) return ok();
  return refused(text(bytes, n));
}

ProxyStatus socks5Method(const char* bytes, std::size_t n, uint8_t& method) {
  const int chosen = byteAt(bytes, n, 1);
  if (n > 0 && byteAt(bytes, n, 0) == 5 && (chosen == 0 || chosen == 2)) {
    method = uint8_t(chosen);
    return ok();
  }
  return refused(text(bytes, n));
}

ProxyStatus socks5Auth(const char* bytes, std::size_t n) {
  if (byteAt(bytes, n, 0) == 1 && byteAt(bytes, n, 1) == 0) return ok();
  return refused(text(bytes, n));
}

ProxyStatus socks5Connect(const char* bytes, std::size_t n) {
  if (byteAt(bytes, n, 0) == 5 && byteAt(bytes, n, 1) == 0) return ok();
  return refused(text(bytes, n));
}

std::size_t socks5ConnectLength(const char* bytes, std::size_t n) {
  switch (byteAt(bytes, n, 3)) {
    case 1: return 10;
    case 4: return 22;
    case 3: return n > 4 ? 7 + std::size_t(uint8_t(bytes[4])) : 0;
    default: return 0;
  }
}

}  // namespace fmdc::proxy_reply
