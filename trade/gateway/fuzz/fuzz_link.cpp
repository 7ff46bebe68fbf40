/*
 * Readies one gateway link for a fuzzing process and feeds it bytes. setUpLink runs once and gives
 * the slot. armLink can then put that link back into a known state before an input, and a Feed
 * supplies the socket the link reads from.
 */
#include "trade/gateway/fuzz/fuzz_link.h"

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_smx.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace zocomm::fuzzing {

int setUpLink(int, char**) {
  orvex::fuzzing::silenceMessages();
  // The gateway log echoes to standard output; without rts/mvlog in the
  // working directory nothing is written to files.
  if (!freopen("/dev/null", "w", stdout)) return -1;
  GatewaySettings& s = gatewaySettings();
  s.atomicInWaitMs = 0;
  s.frameRestWaitMs = 0;
  s.proxyLineWaitMs = 0;
  s.proxyShortLinePauseMs = 0;
  mv2018_ctx_group_init();
  init_mvnet(8, 6);
  st_mv2018_ctx& c = *p_mv2018_ctx;
  // The same bytes, high byte first, as the ids in frame_fuzz's seeds.
  c.session_id0 = 0x11223344;
  c.session_id1 = 0x55667788;
  return mv2018_new_mvthread();
}

void armLink(int slot, int32_t state) {
  mv2018_net_thd_ctx_t& l = *mv2018_link(slot);
  std::lock_guard<std::mutex> lock(l.wire);
  for (int i = 0; i < 32; ++i) {
    l.k1[i] = static_cast<unsigned char>(i);
    l.k2[i] = static_cast<unsigned char>(0x40 + i);
    l.r[i] = static_cast<unsigned char>(0x80 + i);
  }
  l.k1_len = l.k2_len = 32;
  l.own_rand = 0x01020304;
  l.peer_rand = 0x0A0B0C0D;
  l.kind = kLinkKindClient;
  // An earlier input may have left the link closed.
  l.closed = 0;
  l.state = state;
}

Feed::Feed(const uint8_t* bytes, size_t size) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) return;
  int room = 1 << 20;
  setsockopt(fds_[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  setsockopt(fds_[0], SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
  setsockopt(fds_[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
  setsockopt(fds_[1], SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
  // The socket is non-blocking: once the buffers are full, write fails and the rest is dropped
  // instead of hanging.
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fds_[1], bytes + done, size - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Ends this direction only: the link sees the end of the stream after the bytes, yet can still
  // write.
  shutdown(fds_[1], SHUT_WR);
}

Feed::~Feed() {
  for (int fd : fds_)
    if (fd >= 0) close(fd);
}

}  // namespace zocomm::fuzzing
