#pragma once
// The proxy connector of the market-data transport: for each connection
// attempt it connects the transport's socket to an HTTP CONNECT, SOCKS4 or
// SOCKS5 (RFC 1928 with RFC 1929 user/password) proxy, asks it for a tunnel
// to the server and hands the socket back to the transport as if it had
// connected directly (`client_impl::on_connect`), or sends the transport
// into its next attempt (`client_impl::do_async_connect`).
//
// The asynchronous connect completes on the socket's executor (the
// transport's strand); the hand-shakes then use blocking sends and receives
// there, each bounded by the settings' proxy I/O time-out. The user name and
// the password are never logged.

#include "marketdata/client/proxy_replies.h"

#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace fmdc {

class client_impl;

class CBProxy : public std::enable_shared_from_this<CBProxy> {
 public:
  using tcp = boost::asio::ip::tcp;
  enum Kind : uint16_t { Http = 0, Socks4 = 1, Socks5 = 2, Unset = 0xffff };

  // `client`: the owning transport, not owned; may be null for a connector
  // used on its own (synchronous connect and hand-shakes only).
  explicit CBProxy(client_impl* client);

  // False, and nothing changes, for an empty address or port 0.
  bool SetProxyAddr(uint16_t type, const std::string& addr, uint16_t port, const std::string& user,
                    const std::string& password);
  void ResetConnectFlag();

  // Starts one attempt: code 0 when the connect is under way (or the proxy
  // is already connected), 1 when it failed at once. The connector must be
  // held by a shared owner.
  ProxyStatus AsyncConnectProxyServer(tcp::socket& socket, const std::string& host, uint16_t port);
  void on_connect(tcp::socket& socket, const boost::system::error_code& ec);
  // Asks the connected proxy for the tunnel by the configured kind.
  ProxyStatus ConnectServer(tcp::socket& socket, const std::string& host, uint16_t port);
  ProxyStatus ConnectByHttp(tcp::socket& socket, const std::string& host, uint16_t port);
  ProxyStatus ConnectBySock4(tcp::socket& socket, const std::string& host, uint16_t port);
  ProxyStatus ConnectBySock5(tcp::socket& socket, const std::string& host, uint16_t port);
  // Connects to the proxy on the calling thread.
  ProxyStatus ConnectProxyServer(tcp::socket& socket);

  // All bytes, or false; each wait bounded.
  bool Send(tcp::socket& socket, const char* bytes, int len);
  // One receive: the count, 0 when the proxy closed, negative on an error
  // or when nothing came within the bound.
  int Receive(tcp::socket& socket, char* buffer, int size);

  uint16_t type() const { return proxyType; }
  bool isConnected() const { return connected; }
  int failedAttempts() const { return attempts; }

 private:
  ProxyStatus failAttempt(const boost::system::error_code& ec);
  // Receives until `complete` holds for the bytes so far (at most `size`).
  int ReceiveUntil(tcp::socket& socket, char* buffer, int size, int have, bool (*complete)(const char*, int));
  void pause(std::chrono::milliseconds wait);

  uint16_t proxyType = Unset;
  std::string proxyAddr;
  uint16_t proxyPort = 0;
  std::string user;
  std::string password;
  std::atomic<bool> connected{false};
  client_impl* client;
  std::string targetHost;
  uint16_t targetPort = 0;
  std::atomic<int32_t> attempts{0};
};

}  // namespace fmdc
