#include "marketdata/client/cbproxy.h"

#include "marketdata/client/base64.h"
#include "marketdata/client/client_impl.h"
#include "marketdata/client/client_log.h"
#include "marketdata/client/marketdata_settings.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace fmdc {

namespace {

using boost::system::error_code;
constexpr int kBuffer = 512;
constexpr std::size_t kSocksNameMax = 255;

// Waits until fd is ready for `events`; false on time-out or error.
bool waitReady(int fd, short events, std::chrono::milliseconds bound) {
  pollfd p{fd, events, 0};
  const auto until = std::chrono::steady_clock::now() + bound;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    const int rc = ::poll(&p, 1, int(std::max<long long>(0, left.count())));
    if (rc > 0) return true;
    if (rc == 0) {
      errno = ETIMEDOUT;
      return false;
    }
    if (errno != EINTR) return false;
  }
}


}  // namespace

CBProxy::CBProxy(client_impl* client) : client(client) {}

bool CBProxy::SetProxyAddr(uint16_t type, const std::string& addr, uint16_t port, const std::string& user,
                           const std::string& password) {
  if (addr.empty() || port == 0) return false;
  proxyType = type;
  proxyAddr = addr;
  proxyPort = port;
  this->user = user;
  this->password = password;
  return true;
}

void CBProxy::ResetConnectFlag() { connected = false; }

void CBProxy::pause(std::chrono::milliseconds wait) {
  if (client)
    client->pause(wait);
  else
    std::this_thread::sleep_for(wait);
}

ProxyStatus CBProxy::failAttempt(const error_code& ec) {
  ++attempts;
  ProxyStatus status{1, ec ? ec.message() : std::string("the transport is stopping")};
  QUORIN_ERROR("CBProxy::AsyncConnectProxyServer", "connect proxy error!{}{}", ec.value(), status.message);
  return status;
}

ProxyStatus CBProxy::AsyncConnectProxyServer(tcp::socket& socket, const std::string& host, uint16_t port) {
  const MarketDataSettings& settings = marketDataSettings();
  targetHost = host;
  targetPort = port;
  error_code addrError;
  const auto address = boost::asio::ip::make_address_v4(proxyAddr, addrError);
  const bool stopping = client && client->is_stop();
  if (stopping) return failAttempt({});
  if (connected) return {0, {}};
  if (attempts >= settings.proxyManyFailures) pause(settings.proxyManyFailuresWait);
  QUORIN_INFO("CBProxy::AsyncConnectProxyServer", "begin...");
  QUORIN_INFO("CBProxy::AsyncConnectProxyServer", "proxy server addr [{}:{}] times[{}]", proxyAddr, proxyPort,
              attempts.load());
  error_code ec;
  if (socket.is_open()) {
    QUORIN_INFO("CBProxy::AsyncConnectProxyServer", "socket has connected,would being close ...");
    socket.close(ec);
    if (ec) {
      QUORIN_INFO("CBProxy::AsyncConnectProxyServer", "socket close error! errcode:{} errmsg:{}  try again...",
                  ec.value(), ec.message());
      socket.close(ec);
    }
    pause(settings.proxyClosePause);
  }
  if (client && client->is_stop()) return failAttempt({});
  if (addrError) {
    ++attempts;
    ProxyStatus status{1, "invalid proxy address: " + proxyAddr};
    QUORIN_ERROR("CBProxy::AsyncConnectProxyServer", "connect proxy error!{}{}", addrError.value(), status.message);
    return status;
  }
  socket.open(tcp::v4(), ec);
  if (!ec) socket.non_blocking(true, ec);
  if (ec) return failAttempt(ec);
  QUORIN_INFO("CBProxy::AsyncConnectProxyServer", "async_connect ...");
  auto self = shared_from_this();
  std::shared_ptr<client_impl> owner = client ? client->shared_from_this() : nullptr;
  socket.async_connect(tcp::endpoint(address, proxyPort),
                       [self, owner, &socket](const error_code& e) { self->on_connect(socket, e); });
  return {0, {}};
}

void CBProxy::on_connect(tcp::socket& socket, const error_code& ec) {
  QUORIN_INFO("CBProxy::on_connect", "begin...");
  if (!client || client->is_stop()) return;
  if (ec) {
    ++attempts;
    QUORIN_ERROR("CBProxy::on_connect", "connect proxy[{}:{}] error! errcode:{} errmsg:{}", proxyAddr, proxyPort,
                 ec.value(), ec.message());
    client->do_async_connect();
    return;
  }
  const bool writable = waitReady(socket.native_handle(), POLLOUT, marketDataSettings().proxyWritableWait);
  error_code ignored;
  socket.non_blocking(false, ignored);
  if (!writable) {
    connected = false;
    QUORIN_INFO("CBProxy::on_connect", "connect proxy [{}:{}] timeout!", proxyAddr, proxyPort);
    client->do_async_connect();
    return;
  }
  if (client->is_stop()) return;
  connected = true;
  const ProxyStatus status = ConnectServer(socket, targetHost, targetPort);
  if (status.code != 0) {
    ++attempts;
    QUORIN_INFO("CBProxy::on_connect", "end...");
    client->do_async_connect();
    return;
  }
  char target[50];
  std::snprintf(target, sizeof target, "%s:%d", targetHost.c_str(), int(targetPort));
  attempts = 0;
  QUORIN_INFO("CBProxy::on_connect", "end...");
  client->on_connect(target, ec);
}

ProxyStatus CBProxy::ConnectServer(tcp::socket& socket, const std::string& host, uint16_t port) {
  QUORIN_INFO("CBProxy::ConnectServer", "begin...");
  if (!connected) return {2, {}};
  switch (proxyType) {
    case Http:
      QUORIN_INFO("CBProxy::ConnectServer", "end...");
      return ConnectByHttp(socket, host, port);
    case Socks4:
      QUORIN_INFO("CBProxy::ConnectServer", "end...");
      return ConnectBySock4(socket, host, port);
    case Socks5:
      QUORIN_INFO("CBProxy::ConnectServer", "end...");
      return ConnectBySock5(socket, host, port);
    default:
      QUORIN_INFO("CBProxy::ConnectServer", "connect server failed!");
      return {3, {}};
  }
}

ProxyStatus CBProxy::ConnectByHttp(tcp::socket& socket, const std::string& host, uint16_t port) {
  QUORIN_INFO("CBProxy::ConnectByHttp", "begin...");
  const std::string target = host + ":" + std::to_string(port);
  std::string request;
  if (!user.empty()) {
    const std::string pair = user + ":" + password;
    const std::string credential = base64_encode(reinterpret_cast<const unsigned char*>(pair.data()),
                                                 unsigned(pair.size()));
    request = "CONNECT " + target + " HTTP/1.1\r\nProxy-Authorization: Basic " + credential +
              "\r\nUser-Agent:AppName/1.01\r\nHost: " + target + "\r\nProxy-Connection: keep-alive\r\n\r\n";
  } else {
    request = "CONNECT " + target + " HTTP/1.1\r\nUser-Agent: AppName/1.0\r\n\r\n";
  }
  if (!Send(socket, request.data(), int(request.size()))) {
    ProxyStatus status{3, "send data to proxy server failed! please reconnect!"};
    QUORIN_INFO("CBProxy::ConnectByHttp", "Send error!{} errcode", status.message);
    connected = false;
    return status;
  }
  char reply[kBuffer] = {};
  int n = Receive(socket, reply, kBuffer - 1);
  ProxyStatus status = n > 0 ? proxy_reply::http(reply, std::size_t(n)) : ProxyStatus{};
  // A granted tunnel is read to the end of its header block, so no byte of
  // the proxy's reply is left for the WebSocket hand-shake.
  if (status.code == 0)
    n = ReceiveUntil(socket, reply, kBuffer - 1, n,
                     [](const char* b, int size) { return proxy_reply::httpComplete(b, std::size_t(size)); });
  if (n <= 0) {
    status = {3, "recv  failed! please reconnect!"};
    QUORIN_INFO("CBProxy::ConnectByHttp", "Receive error!{} errcode", status.message);
    connected = false;
    return status;
  }
  if (status.code == 0)
    QUORIN_INFO("CBProxy::ConnectByHttp", "end...");
  else
    QUORIN_INFO("CBProxy::ConnectByHttp", "check error![{}]", status.message);
  return status;
}

ProxyStatus CBProxy::ConnectBySock4(tcp::socket& socket, const std::string& host, uint16_t port) {
  error_code ec;
  const auto address = boost::asio::ip::make_address_v4(host, ec);
  if (ec) return {3, "invalid target address: " + host};
  char request[9] = {4, 1, char(port >> 8), char(port & 0xff)};
  const auto bytes = address.to_bytes();
  std::memcpy(request + 4, bytes.data(), 4);
  Send(socket, request, int(sizeof request));
  char reply[kBuffer] = {};
  int n = Receive(socket, reply, kBuffer);
  ProxyStatus status = proxy_reply::socks4(reply, std::size_t(std::max(n, 0)));
  if (status.code == 0 &&
      ReceiveUntil(socket, reply, kBuffer, n, [](const char*, int size) { return size >= 8; }) < 8)
    status = {3, "recv  failed! please reconnect!"};
  return status;
}

ProxyStatus CBProxy::ConnectBySock5(tcp::socket& socket, const std::string& host, uint16_t port) {
  error_code ec;
  const auto address = boost::asio::ip::make_address_v4(host, ec);
  if (ec) return {3, "invalid target address: " + host};
  // Each name travels behind one length byte.
  if (user.size() > kSocksNameMax || password.size() > kSocksNameMax)
    return {3, "user name or password longer than 255 bytes"};

  char reply[kBuffer] = {};
  const char greeting[3] = {5, 1, char(user.empty() ? 0 : 2)};
  Send(socket, greeting, 3);
  int n = Receive(socket, reply, kBuffer);
  uint8_t method = 0;
  ProxyStatus status = proxy_reply::socks5Method(reply, std::size_t(std::max(n, 0)), method);
  if (status.code != 0) return status;

  if (method == 2) {
    std::string step(1, '\1');
    step += char(user.size());
    step += user;
    step += char(password.size());
    step += password;
    Send(socket, step.data(), int(step.size()));
    std::memset(reply, 0, sizeof reply);
    n = Receive(socket, reply, kBuffer);
    status = proxy_reply::socks5Auth(reply, std::size_t(std::max(n, 0)));
    if (status.code != 0) return status;
  }

  char request[10] = {5, 1, 0, 1};
  const auto bytes = address.to_bytes();
  std::memcpy(request + 4, bytes.data(), 4);
  request[8] = char(port >> 8);
  request[9] = char(port & 0xff);
  Send(socket, request, int(sizeof request));
  std::memset(reply, 0, sizeof reply);
  n = Receive(socket, reply, kBuffer);
  status = proxy_reply::socks5Connect(reply, std::size_t(std::max(n, 0)));
  if (status.code == 0 && ReceiveUntil(socket, reply, kBuffer, n, [](const char* b, int size) {
                            const std::size_t whole = proxy_reply::socks5ConnectLength(b, std::size_t(size));
                            return whole != 0 && std::size_t(size) >= whole;
                          }) <= 0)
    status = {3, "recv  failed! please reconnect!"};
  return status;
}

ProxyStatus CBProxy::ConnectProxyServer(tcp::socket& socket) {
  error_code ec;
  const auto address = boost::asio::ip::make_address_v4(proxyAddr, ec);
  if (connected) return {0, {}};
  QUORIN_INFO("CBProxy::ConnectProxyServer", "begin...");
  if (!ec) socket.open(tcp::v4(), ec);
  if (!ec) socket.non_blocking(true, ec);
  if (!ec) {
    socket.connect(tcp::endpoint(address, proxyPort), ec);
    if (ec == boost::asio::error::would_block || ec == boost::asio::error::in_progress) ec = {};
  }
  bool writable = false;
  if (!ec) {
    writable = waitReady(socket.native_handle(), POLLOUT, marketDataSettings().proxyWritableWait);
    if (writable) {
      int soError = 0;
      socklen_t len = sizeof soError;
      ::getsockopt(socket.native_handle(), SOL_SOCKET, SO_ERROR, &soError, &len);
      if (soError) ec.assign(soError, boost::system::system_category());
    }
  }
  if (!ec) socket.non_blocking(false, ec);
  if (ec) {
    ProxyStatus status{1, ec.message()};
    QUORIN_ERROR("CBProxy::ConnectProxyServer", "connect proxy error!{}", status.message);
    return status;
  }
  if (!writable) {
    connected = false;
    QUORIN_INFO("CBProxy::ConnectProxyServer", "connect proxy [{}:{}] timeout!", proxyAddr, proxyPort);
    return {1, "connect proxy timeout"};
  }
  connected = true;
  QUORIN_INFO("CBProxy::ConnectProxyServer", "end...");
  return {0, {}};
}

bool CBProxy::Send(tcp::socket& socket, const char* bytes, int len) {
  const int fd = socket.native_handle();
  for (int sent = 0; sent < len;) {
    if (!waitReady(fd, POLLOUT, marketDataSettings().proxyIoTimeout)) return false;
    const ssize_t n = ::send(fd, bytes + sent, std::size_t(len - sent), MSG_NOSIGNAL);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return false;
    sent += int(n);
  }
  return true;
}

int CBProxy::Receive(tcp::socket& socket, char* buffer, int size) {
  const int fd = socket.native_handle();
  for (;;) {
    if (!waitReady(fd, POLLIN, marketDataSettings().proxyIoTimeout)) return -1;
    const ssize_t n = ::recv(fd, buffer, std::size_t(size), 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return int(n);
  }
}

int CBProxy::ReceiveUntil(tcp::socket& socket, char* buffer, int size, int have,
                          bool (*complete)(const char*, int)) {
  while (have > 0 && !complete(buffer, have)) {
    if (have >= size) return -1;
    const int n = Receive(socket, buffer + have, size - have);
    if (n <= 0) return n;
    have += n;
  }
  return have;
}

}  // namespace fmdc
