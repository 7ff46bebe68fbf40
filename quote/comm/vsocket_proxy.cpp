// The proxy hand-shakes of VSocket, run after the socket reached the proxy.
// Ports travel big-endian, lengths as single bytes. Fields that do not fit
// their length byte, and texts that would break the HTTP request, are
// refused before anything is sent.

#include "quote/comm/vsocket.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace Orvex {

namespace {

constexpr size_t kMaxField = 255;   // one length byte
constexpr int kMaxHttpText = 1024;  // request text and reply lines

bool fitsLengthByte(const std::string& text) {
  return text.size() <= kMaxField;
}

bool isPlainHeaderText(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

void appendPort(std::string& out, int port) {
  uint16_t net = htons(uint16_t(port));
  out.append(reinterpret_cast<const char*>(&net), sizeof net);
}

// The value after the first ':' that follows `name` in a header line.
const char* headerValue(const char* line, const char* name) {
  const char* at = std::strstr(line, name);
  if (!at) return nullptr;
  return std::strchr(at + std::strlen(name), ':');
}

}  // namespace

bool VSocket::SendProxyRequst(const SocketProxy& proxy, const char* host, int port) {
  if (fd_.load() < 0 || !host) return false;
  switch (proxy.type) {
    case SocketProxy::Http: return httpConnect(proxy, host, port);
    case SocketProxy::Socks5: return socks5Connect(proxy, host, port);
    case SocketProxy::Socks4A: return family_ == AF_INET && socks4aConnect(host, port);
    default: return false;  // SOCKS4 and the system settings have no hand-shake here
  }
}

bool VSocket::httpConnect(const SocketProxy& proxy, const char* host, int port) {
  std::string request = "CONNECT " + std::string(host) + ":" + std::to_string(port) +
                        " HTTP/1.1\r\nProxy-Connection: Keep-Alive\r\nConnection: Keep-Alive\r\n";
  if (proxy.needAuth) {
    const std::string credentials = proxy.username + ":" + proxy.password;
    if (!fitsLengthByte(proxy.username) || !fitsLengthByte(proxy.password)) return false;
    request += "Proxy-Authorization: Basic " +
               QByteArray::fromStdString(credentials).toBase64().toStdString() + "\r\n";
  }
  request += "\r\n";
  if (!isPlainHeaderText(host) || !fitsLengthByte(host) || int(request.size()) > kMaxHttpText)
    return false;
  if (!SendExact(request.data(), int(request.size()))) return false;

  char line[kMaxHttpText];
  if (!ReceiveLine(line, sizeof line) || !std::strstr(line, "200")) return false;
  long long contentLength = -1;
  bool chunked = false;
  for (;;) {
    if (!ReceiveLine(line, sizeof line)) return false;
    if (!*line) break;
    if (const char* v = headerValue(line, "Content-Length")) contentLength = std::atoll(v + 1);
    if (const char* at = std::strstr(line, "Transfer-Encoding"); at && std::strstr(at, "chunked"))
      chunked = true;
  }
  return httpSkipBody(contentLength, chunked);
}

bool VSocket::httpSkipBody(long long contentLength, bool chunked) {
  if (contentLength >= 0) return contentLength <= INT32_MAX && SkipLength(int(contentLength));
  if (!chunked) return true;
  char line[kMaxHttpText];
  for (;;) {
    if (!ReceiveLine(line, sizeof line)) return false;
    long long size = std::strtoll(line, nullptr, 16);
    if (size == 0) return true;
    if (size < 0 || size > INT32_MAX - 2 || !SkipLength(int(size + 2))) return false;
  }
}

bool VSocket::socks5Connect(const SocketProxy& proxy, const char* host, int port) {
  const std::string target(host);
  if (!fitsLengthByte(target)) return false;
  if (proxy.needAuth && (!fitsLengthByte(proxy.username) || !fitsLengthByte(proxy.password)))
    return false;

  const unsigned char greeting[] = {5, 2, 0, 2};
  unsigned char reply[10];
  if (!SendExact(greeting, sizeof greeting) || !ReadExact(reply, 2) || reply[0] != 5) return false;
  if (reply[1] == 2) {
    if (!proxy.needAuth) return false;
    std::string auth(1, '\x01');
    auth += char(proxy.username.size());
    auth += proxy.username;
    auth += char(proxy.password.size());
    auth += proxy.password;
    if (!SendExact(auth.data(), int(auth.size())) || !ReadExact(reply, 2) || reply[0] != 1 ||
        reply[1] != 0)
      return false;
  }
  std::string request("\x05\x01\x00\x03", 4);
  request += char(target.size());
  request += target;
  appendPort(request, port);
  if (!SendExact(request.data(), int(request.size())) || !ReadExact(reply, 10)) return false;
  // Only an IPv4 bound address fits the 10 bytes read.
  return reply[0] == 5 && reply[1] == 0 && reply[2] == 0 && reply[3] == 1;
}

bool VSocket::socks4aConnect(const char* host, int port) {
  const std::string target(host);
  if (!fitsLengthByte(target)) return false;
  std::string request("\x04\x01", 2);
  appendPort(request, port);
  request.append("\x00\x00\x00\x01\x00", 5);  // the SOCKS4A marker 0.0.0.1, empty user id
  request += target;
  request += '\0';
  unsigned char reply[8];
  if (!SendExact(request.data(), int(request.size())) || !ReadExact(reply, 8)) return false;
  // Byte 0 is 0 by the protocol; some proxies echo the version 4.
  return (reply[0] == 0 || reply[0] == 4) && reply[1] == 90;
}

}  // namespace Orvex
