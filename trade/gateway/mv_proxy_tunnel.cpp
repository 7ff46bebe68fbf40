// SOCKS5 and HTTP CONNECT tunnels on a freshly connected link socket.
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_proxy.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <openssl/evp.h>
#include <poll.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace zocomm {
namespace {

constexpr int kLineBuffer = 8192;
constexpr int kLineLimit = 8000;
constexpr size_t kBasicLimit = 120;
constexpr size_t kSocksField = 255;

void logProxy(const char* host, const char* what) {
  write_log("client", __LINE__, "Proxy:%s  %s\n", host ? host : "", what);
}

bool readExactly(int sock, void* buffer, int n) { return atomic_in(sock, buffer, n) == n; }

// Consumes the bound address of a connect reply by its address type.
bool skipBoundAddress(int sock, unsigned char type) {
  unsigned char rest[260];
  switch (type) {
    case 1: return readExactly(sock, rest, 6);
    case 3: {
      unsigned char length = 0;
      return readExactly(sock, &length, 1) && readExactly(sock, rest, length + 2);
    }
    case 4: return readExactly(sock, rest, 18);
    default: return true;
  }
}

// The method exchange: 0 when the tunnel may be asked for, else -1.
int socksMethod(int sock, const char* proxyHost, const char* user, const char* password) {
  const unsigned char greeting[4] = {5, 2, 0, 2};
  if (atomic_out(sock, greeting, 4) != 4) return -1;
  unsigned char reply[2];
  if (!readExactly(sock, reply, 2)) return -1;
  if (reply[0] != 5 || reply[1] == 0xFF) {
    write_log("client", __LINE__, "%s\n", "MV_begin_socks5_relay error");
    return -1;
  }
  if (reply[1] == 0) return 0;
  if (reply[1] != 2) {
    logProxy(proxyHost, "Unsupported authentication method error");
    return -1;
  }
  logProxy(proxyHost, "proxy username error");
  if (MV_socks5_do_auth_userpass(sock, user, password) != 0) {
    logProxy(proxyHost, "Authentication failed error");
    return -1;
  }
  return 0;
}

// Reads one reply line byte by byte up to "\n"; its length, or -1 when
// not a single byte could be read.
int readLine(int sock, char* line) {
  int n = 0;
  while (n <= kLineLimit) {
    if (atomic_in(sock, line + n, 1) != 1) break;
    if (line[n++] == '\n') break;
  }
  line[n] = '\0';
  return n > 0 ? n : -1;
}

std::string connectRequest(const char* host, int port, const char* authorization) {
  char head[512];
  if (authorization)
    snprintf(head, sizeof head, "CONNECT %s:%d HTTP/1.0\r\n%s\r\n", host, port, authorization);
  else
    snprintf(head, sizeof head,
             "CONNECT %s:%d HTTP/1.0\r\nHost: %s:%d\r\nUser-Agent: KRVOZolan/2.10 (OpenSSL "
             "0.9.6)\r\n\r\n",
             host, port, host, port);
  return head;
}

// The reply of an HTTP proxy: 0 for status 200 at the end of the headers.
int httpReply(int sock) {
  const GatewaySettings& s = gatewaySettings();
  int64_t start = mv2018_now_ms();
  int status = 0, minor = 0;
  bool seen = false;
  char line[kLineBuffer];
  for (;;) {
    if (mv2018_now_ms() - start > s.proxyReplyLimitMs) return -1;
    int ready = mv2018_wait_socket(sock, POLLIN, s.proxyLineWaitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return -1;
    // A proxy that closed without ending its headers fails here instead of
    // spinning on the closed socket until the limit.
    int n = readLine(sock, line);
    if (n < 0) return -1;
    if (line[0] == '\r') {
      if (status == 200) return 0;
      if (status == 407)
        write_log("client", __LINE__, "%s\n", "Proxy requires authorization");
      else
        write_log("client", __LINE__, "HTTP1.%d,Received error code %d from proxy\n", minor,
                  status);
      write_log("client", __LINE__, "%s\n", "1708");
      return -1;
    }
    if (n < 3)
      mv2018_sleep_us(static_cast<long>(s.proxyShortLinePauseMs) * 1000);
    else
      write_log("client", __LINE__, "%s\n", line);
    if (mv2018_now_ms() - start > s.proxyLineLimitMs) return -1;
    if (!seen && sscanf(line, "HTTP/1.%d %d", &minor, &status) == 2) seen = true;
  }
}

}  // namespace

int MV_begin_socks5_relay(int sock, const char* ip, int port, const char* proxyHost,
                          const char* user, const char* password) {
  in_addr address{};
  // The design ended the process here; a bad address only fails the attempt.
  if (!ip || inet_pton(AF_INET, ip, &address) != 1) {
    logProxy(proxyHost, "gateway address is no IPv4 address error");
    return -1;
  }
  if (socksMethod(sock, proxyHost, user, password) != 0) return -1;
  unsigned char request[10] = {5, 1, 0, 1};
  memcpy(request + 4, &address, 4);
  request[8] = static_cast<unsigned char>(port >> 8);
  request[9] = static_cast<unsigned char>(port);
  if (atomic_out(sock, request, sizeof request) != sizeof request) return -1;
  unsigned char reply[4];
  if (!readExactly(sock, reply, 4)) return -1;
  if (reply[1] != 0) {
    logProxy(proxyHost, "SOCKS5_REP_SUCCEEDED failed error");
    return -1;
  }
  return skipBoundAddress(sock, reply[3]) ? 0 : -1;
}

int MV_socks5_do_auth_userpass(int sock, const char* user, const char* password) {
  if (!user || !*user || !password || !*password) return -1;
  size_t u = strlen(user), p = strlen(password);
  if (u > kSocksField || p > kSocksField) return -1;
  std::string message(1, '\x01');
  message += static_cast<char>(u);
  message.append(user, u);
  message += static_cast<char>(p);
  message.append(password, p);
  int written = atomic_out(sock, message.data(), static_cast<int>(message.size()));
  mv2018_wipe(&message[0], message.size());
  unsigned char reply[2];
  if (written < 0 || !readExactly(sock, reply, 2)) return -1;
  return reply[1] == 0 ? 0 : -1;
}

int MV_ConnectHTTPProxyTunnel(int sock, const char* host, int port, const char* user,
                              const char* password) {
  bool credentials = user && *user && password && *password;
  char authorization[256];
  if (credentials && !MV_basic_auth(authorization, user, password)) return -1;
  std::string request = connectRequest(host ? host : "", port, credentials ? authorization : nullptr);
  mv2018_wipe(authorization, sizeof authorization);
  atomic_out(sock, request.data(), static_cast<int>(request.size()));
  mv2018_wipe(&request[0], request.size());
  return httpReply(sock);
}

char* MV_basic_auth(char* out, const char* user, const char* password) {
  if (!out || !user || !password || strlen(user) + strlen(password) + 1 > kBasicLimit)
    return nullptr;
  char pair[kBasicLimit + 1];
  snprintf(pair, sizeof pair, "%s:%s", user, password);
  char encoded[4 * (kBasicLimit + 2) / 3 + 4];
  MV_make_base64_string(pair, encoded);
  snprintf(out, 256, "Proxy-Authorization: Basic %s\r\n", encoded);
  mv2018_wipe(pair, sizeof pair);
  mv2018_wipe(encoded, sizeof encoded);
  return out;
}

char* MV_make_base64_string(const char* text, char* out) {
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out),
                          reinterpret_cast<const unsigned char*>(text), static_cast<int>(strlen(text)));
  out[n < 0 ? 0 : n] = '\0';
  return out;
}

}  // namespace zocomm
