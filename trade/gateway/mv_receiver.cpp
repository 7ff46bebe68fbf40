#include "trade/gateway/mv_receiver.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_link.h"
#include "trade/gateway/mv_link_exchange.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_socket.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zocomm {
namespace {

std::atomic<int> g_wake{-1};

// Sockets retired while the receive thread runs, closed by it.
struct Retired {
  std::mutex lock;
  bool receiving = false;
  std::vector<int> sockets;
};

Retired& retired() {
  static Retired& r = *new Retired;  // link threads may retire during exit
  return r;
}

void closeAll(const std::vector<int>& sockets) {
  for (int sock : sockets) mv2018_close_socket(sock);
}

// Between two passes: no socket collected before is in use.
void closeRetired() {
  std::vector<int> sockets;
  {
    std::lock_guard<std::mutex> hold(retired().lock);
    sockets.swap(retired().sockets);
  }
  closeAll(sockets);
}

void setReceiving(bool on) {
  std::vector<int> sockets;
  {
    std::lock_guard<std::mutex> hold(retired().lock);
    retired().receiving = on;
    if (!on) sockets.swap(retired().sockets);
  }
  closeAll(sockets);
}

unsigned long threadId() { return static_cast<unsigned long>(pthread_self()); }

// The wait set of one pass: the wake-up descriptor first, then the link
// sockets with their slots.
struct WorkSet {
  pollfd fds[kReceiveSockets + 1];
  int slots[kReceiveSockets + 1];
  int count = 0;  // link sockets
};

void collect(WorkSet& set) {
  set.fds[0] = {g_wake.load(), POLLIN, 0};
  set.count = 0;
  int slots = p_mv2018_ctx->net.slot_count;
  for (int slot = 0; slot < slots && set.count < kReceiveSockets; ++slot) {
    int sock = mv2018_link(slot)->socket.load();
    if (sock == 0) continue;
    ++set.count;
    set.fds[set.count] = {sock, POLLIN, 0};
    set.slots[set.count] = slot;
  }
}

void drainWake() {
  uint64_t value = 0;
  int fd = g_wake.load();
  if (fd >= 0 && read(fd, &value, sizeof value) < 0) value = 0;
}

// Reads what a readable link holds, by its state. False when the pass must
// end (a hand-shake reading failed).
bool serve(int slot, int sock) {
  mv2018_net_thd_ctx_t& link = *mv2018_link(slot);
  // The socket may have been closed (and its number reused) meanwhile.
  if (link.socket.load() != sock) return true;
  link.last_recv_ms = mv2018_now_ms();
  int32_t state = link.state.load();
  int rc = state == kLinkHelloSent    ? mv2018_smx_recv_rand(slot)
           : state == kLinkKeysAgreed ? mv2018_smx_recv_msg_en2(slot)
                                      : mv2018_process_real_msg(slot);
  if (rc == 0) return true;
  mv2018_svr_wkthd_close_socket(slot, 0);
  return state != kLinkHelloSent && state != kLinkKeysAgreed;
}

}  // namespace

int mv2018_receiver_open() {
  if (g_wake.load() >= 0) return 0;
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return -1;
  g_wake = fd;
  return 0;
}

void mv2018_receiver_wake() {
  int fd = g_wake.load();
  uint64_t one = 1;
  if (fd >= 0 && write(fd, &one, sizeof one) < 0) return;
}

void mv2018_receiver_close() {
  int fd = g_wake.exchange(-1);
  if (fd >= 0) close(fd);
}

void mv2018_receiver_retire(int sock) {
  if (sock == 0) return;
  shutdown(sock, SHUT_RDWR);
  {
    std::lock_guard<std::mutex> hold(retired().lock);
    if (retired().receiving) {
      retired().sockets.push_back(sock);
      return;
    }
  }
  mv2018_close_socket(sock);
}

namespace {

// False when the stop flag ended the pass.
bool onePass(WorkSet& set) {
  closeRetired();
  if (mv2018_stopping()) return false;
  collect(set);
  int ready = poll(set.fds, static_cast<nfds_t>(set.count + 1), gatewaySettings().receiveWaitMs);
  if (ready <= 0) return true;
  if (set.fds[0].revents) drainWake();
  for (int k = 1; k <= set.count; ++k) {
    if (mv2018_stopping()) return false;
    if (set.fds[k].revents == 0) continue;
    if (!serve(set.slots[k], set.fds[k].fd)) break;
  }
  return true;
}

}  // namespace

void* work_recv_packet_thread(void*) {
  setReceiving(true);
  WorkSet set;
  while (onePass(set)) {
  }
  setReceiving(false);
  write_log("c_work", __LINE__, "server thread exit safe,%lu\n", threadId());
  return nullptr;
}

}  // namespace zocomm
