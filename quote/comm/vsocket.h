#pragma once
// A small blocking TCP socket under every quote-server link: stream socket,
// connect with a time-out (optionally through a SOCKS4A, SOCKS5 or HTTP
// CONNECT proxy), exact sends and reads, keep-alive and I/O time-outs.
//
// One thread uses a socket at a time, except that Shutdown() or Close() may
// be called from another thread to wake a thread blocked in a read: Close()
// waits until the woken call has left the descriptor before closing it, so
// the number is never reused under a running call. Every operation on a
// socket without descriptor fails without touching the system.
// Creating the first socket makes the process ignore SIGPIPE.

#include <quote/comm/socket_proxy.h>
#include <quote/orvex_global.h>

#include <sys/socket.h>

#include <atomic>
#include <string>

namespace Orvex {

// A socket address (IPv4 or IPv6) and its used length.
struct SocketAddress_t {
  sockaddr_storage address{};
  socklen_t length = 0;
};

class ORVEX_EXPORT VSocket {
 public:
  // family: AF_INET or AF_INET6; a given descriptor's family is read back
  // from its local address.
  explicit VSocket(unsigned char family = AF_INET, int fd = -1);
  VSocket(VSocket&& other) noexcept;
  VSocket& operator=(VSocket&& other) noexcept;
  VSocket(const VSocket&) = delete;
  VSocket& operator=(const VSocket&) = delete;
  virtual ~VSocket();

  static void Initialise();
  static void UnInitialise();

  // Closes an earlier descriptor; a stream socket with SO_REUSEADDR and
  // TCP_NODELAY.
  bool Create();
  bool Close();
  bool Shutdown();
  bool GetBlock() const;
  bool SetBlock(bool blocking);
  // direction: 0 readable, 1 writable, 2 either. True when ready in time and
  // the pending error is 0.
  bool Select(int seconds, int direction);
  bool IsConnected();

  // No name service: "*" or empty is the any-address, "localhost" (any
  // case) the loopback address, anything else must be numeric.
  static bool Resolve(unsigned char family, const char* host, int port, SocketAddress_t& out);

  bool Bind(int port, bool localOnly);
  bool Listen();
  bool Accept(VSocket& client);
  bool Connect(const char* host, int port, int seconds);
  // Type 0 connects directly; any other type reaches the proxy first and
  // then opens the tunnel to host and port. A failed hand-shake leaves the
  // socket connected to the proxy.
  bool ConnectProxy(const char* host, int port, const SocketProxy& proxy, int seconds);
  bool SendProxyRequst(const SocketProxy& proxy, const char* host, int port);

  int Send(const void* buffer, int length);
  int Read(void* buffer, int length);
  bool SendExact(const void* buffer, int length);
  bool ReadExact(void* buffer, int length);
  // One byte at a time, at most size bytes: a line ends at CR LF, the CR
  // becomes the terminating NUL.
  bool ReceiveLine(char* buffer, int size);
  bool SkipLength(int count);

  // SO_KEEPALIVE with 5 probes, `interval` seconds apart, after `idle`
  // seconds of silence.
  bool SetKeepAlive(int idle, int interval);
  // Receive and send time-outs.
  bool SetTimeout(int seconds);

  std::string GetPeerName(int& port);
  std::string GetSockName(int& port);
  bool GetPeerAddress(SocketAddress_t& out);
  bool GetSockAddress(SocketAddress_t& out);
  int GetFd() const { return fd_.load(); }
  unsigned char family() const { return family_; }

 private:
  class Use;  // marks a call that holds the descriptor
  bool readAddress(int (*query)(int, sockaddr*, socklen_t*), SocketAddress_t& out);
  bool httpConnect(const SocketProxy& proxy, const char* host, int port);
  bool httpSkipBody(long long contentLength, bool chunked);
  bool socks5Connect(const SocketProxy& proxy, const char* host, int port);
  bool socks4aConnect(const char* host, int port);

  unsigned char family_;
  std::atomic<int> fd_;
  std::atomic<int> users_{0};
};

}  // namespace Orvex
