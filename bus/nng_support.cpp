/*
 * Closes NNG sockets and runs a receive loop as a chain of asynchronous operations. start() arms
 * the first receive; completed() takes the message and either calls the handler itself or parks
 * the message for hopped(), and whichever of the two ran the handler arms the next receive. Since
 * the next receive waits for the handler to return, one loop handles one message at a time.
 */
#include "bus/nng_support.h"

namespace LocalCommunication {

bool isOpen(nng_socket socket) { return nng_socket_id(socket) > 0; }

void closeSocket(nng_socket& socket) {
  if (isOpen(socket)) nng_close(socket);
  socket = NNG_SOCKET_INITIALIZER;
}

int ReceiveLoop::start(nng_socket socket, Handler handler, bool deferred) {
  stop();
  socket_ = socket;
  handler_ = std::move(handler);
  int rv = nng_aio_alloc(&aio_, &ReceiveLoop::completed, this);
  if (rv == 0 && deferred) rv = nng_aio_alloc(&hop_, &ReceiveLoop::hopped, this);
  if (rv != 0) {
    // Also frees a receive operation that was allocated before the hop allocation failed, so
    // active() reads false again.
    stop();
    return rv;
  }
  nng_recv_aio(socket_, aio_);
  return 0;
}

void ReceiveLoop::stop() {
  // Stopping cancels and waits for a running callback; a hop callback that
  // restarts the receive afterwards sees it cancelled at once.
  if (aio_) nng_aio_stop(aio_);
  if (hop_) nng_aio_stop(hop_);
  if (pending_) nng_msg_free(pending_);
  pending_ = nullptr;
  if (aio_) nng_aio_free(aio_);
  if (hop_) nng_aio_free(hop_);
  aio_ = hop_ = nullptr;
}

void ReceiveLoop::completed(void* arg) {
  auto* self = static_cast<ReceiveLoop*>(arg);
  if (nng_aio_result(self->aio_) != 0) return;
  nng_msg* msg = nng_aio_get_msg(self->aio_);
  // The handler owns the message from here, so the operation must not keep pointing at it.
  nng_aio_set_msg(self->aio_, nullptr);
  if (self->hop_) {
    self->pending_ = msg;
    nng_sleep_aio(0, self->hop_);
    return;
  }
  self->handler_(msg);
  nng_recv_aio(self->socket_, self->aio_);
}

void ReceiveLoop::hopped(void* arg) {
  auto* self = static_cast<ReceiveLoop*>(arg);
  if (nng_aio_result(self->hop_) != 0) return;  // stop() frees the message
  nng_msg* msg = self->pending_;
  self->pending_ = nullptr;
  self->handler_(msg);
  nng_recv_aio(self->socket_, self->aio_);
}

}  // namespace LocalCommunication
