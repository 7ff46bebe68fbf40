#pragma once
// Small helpers over NNG shared by the bus transports.

#include <nng/nng.h>

#include <QByteArray>
#include <QString>

#include <functional>

namespace LocalCommunication {

inline QByteArray nngError(int rv) { return QByteArray(nng_strerror(rv)); }

// Closes the socket if it is open and marks it closed.
void closeSocket(nng_socket& socket);
bool isOpen(nng_socket socket);

// A receive loop on one socket: each message received is handed to the
// handler (which owns it from then on) on an NNG callback thread, then the
// next receive starts. The loop ends when a receive fails (the socket was
// closed). stop() waits for a running handler call to finish.
//
// A deferred loop calls the handler from a second operation instead of the
// receive completion itself: a handler that blocks then holds no pipe of
// the socket, so a peer closing its end never waits for the handler.
class ReceiveLoop {
 public:
  using Handler = std::function<void(nng_msg*)>;
  ReceiveLoop() = default;
  ~ReceiveLoop() { stop(); }
  ReceiveLoop(const ReceiveLoop&) = delete;
  ReceiveLoop& operator=(const ReceiveLoop&) = delete;

  // Returns 0 or NNG's error code when the operation could not be allocated.
  int start(nng_socket socket, Handler handler, bool deferred = false);
  void stop();
  bool active() const { return aio_ != nullptr; }

 private:
  static void completed(void* self);
  static void hopped(void* self);
  nng_aio* aio_ = nullptr;
  nng_aio* hop_ = nullptr;
  nng_msg* pending_ = nullptr;
  nng_socket socket_ = NNG_SOCKET_INITIALIZER;
  Handler handler_;
};

}  // namespace LocalCommunication
