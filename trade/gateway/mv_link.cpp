// Client links: start, the client thread, the preparation of an attempt
// and closing a connection.
#include "trade/gateway/mv_link.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_line_choice.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_proxy.h"
#include "trade/gateway/mv_receiver.h"
#include "trade/gateway/mv_smx.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_socket.h"

#include <arpa/inet.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zocomm {
namespace {

unsigned long threadId() { return static_cast<unsigned long>(pthread_self()); }

// Sleeps `ms` in short steps; false when the stop flag ends it early.
bool pause(int ms) {
  // The wait runs against a deadline in steps of at most 50 ms, so a stop is noticed soon even in
  // a long pause.
  int64_t until = mv2018_now_ms() + ms;
  while (!mv2018_stopping()) {
    int64_t left = until - mv2018_now_ms();
    if (left <= 0) return true;
    mv2018_sleep_us(1000 * (left < 50 ? left : 50));
  }
  return false;
}

// A port text: its number when it is one of 1..65535, else 0.
int parsePort(const std::string& text) {
  char* end = nullptr;
  long v = text.empty() ? 0 : strtol(text.c_str(), &end, 10);
  // The whole text must be a number: "7080x" gives 0 here, while portOf takes its leading digits
  // and gives 7080.
  return (v > 0 && v < 65536 && end && *end == '\0') ? static_cast<int>(v) : 0;
}

// A port text as the gateway's port; out of range gives the default.
int portOf(const std::string& text) {
  char* end = nullptr;
  long v = text.empty() ? 0 : strtol(text.c_str(), &end, 10);
  return (v > 0 && v < 65536) ? static_cast<int>(v) : kDefaultGatewayPort;
}

// ORVEX_GATEWAY_ADDR when it is "a.b.c.d:port"; empty otherwise (warned once).
std::string overrideAddress() {
  const std::string& value = gatewaySettings().gatewayAddress;
  if (value.empty()) return {};
  size_t colon = value.find(':');
  in_addr ip{};
  // The IP part must fit the link's text field and be a numeric IPv4 address; inet_pton refuses
  // host names.
  bool ok = colon != std::string::npos && colon <= static_cast<size_t>(kRemoteIpChars) &&
            inet_pton(AF_INET, value.substr(0, colon).c_str(), &ip) == 1 &&
            parsePort(value.substr(colon + 1)) != 0;
  // Client threads share this flag, and the exchange lets just one of them write the warning.
  static std::atomic<bool> warned{false};
  if (!ok && !warned.exchange(true))
    write_log("client", __LINE__, "ORVEX_GATEWAY_ADDR is no host:port, ignored\n");
  return ok ? value : std::string();
}

// Remote IP text and port from the chosen address.
void splitAddress(mv2018_clt_thd_ctx_t* ctx, mv2018_net_thd_ctx_t& link) {
  size_t colon = ctx->address.find(':');
  // Without a colon the position is npos and substr returns the whole text.
  std::string ip = ctx->address.substr(0, colon);
  if (colon != std::string::npos) {
    ctx->remote_port = portOf(ctx->address.substr(colon + 1));
  } else {
    // An address without a port takes the ListenPort of the server named in the client's section,
    // and the default port when either entry is missing.
    std::string server =
        MV_mvconf_text(kInitIni, mv2018_client_section(link.client_no).c_str(), "SvrName");
    std::string port =
        server.empty() ? std::string() : MV_mvconf_text(kSvrIni, server.c_str(), "ListenPort");
    ctx->remote_port = port.empty() ? kDefaultGatewayPort : portOf(port);
  }
  // Clearing and writing under one lock keeps other holders of it from seeing a half-written
  // address.
  std::lock_guard<std::mutex> lock(link.wire);
  memset(link.remote_ip, 0, sizeof link.remote_ip);
  snprintf(link.remote_ip, sizeof link.remote_ip, "%s", ip.c_str());
}

void logExit(const mv2018_net_thd_ctx_t& link, const char* format) {
  write_log("client", __LINE__, format, link.slot, threadId());
}

// Waits for state 8008 within the hand-shake limit; false when the stop
// flag ended the thread (the link is closed then).
bool awaitReady(mv2018_net_thd_ctx_t& link) {
  const GatewaySettings& s = gatewaySettings();
  link.handshake_ms = mv2018_now_ms();
  while (link.state.load() != kLinkReady) {
    mv2018_sleep_us(1000L * s.handshakePollMs);
    // A timeout also returns true: the close leaves the ready state unset, so idleWhileReady ends
    // at once and the thread goes on to a new attempt. A link closed by another thread during the
    // hand-shake waits here until the limit has passed as well.
    if (mv2018_now_ms() - link.handshake_ms.load() > s.handshakeLimitMs) {
      mv2018_svr_wkthd_close_socket(link.slot, 0);
      return true;
    }
    if (mv2018_stopping()) {
      logExit(link, "client:%d thread exit safe pid:%lu \n");
      mv2018_svr_wkthd_close_socket(link.slot, 0);
      return false;
    }
  }
  return true;
}

// Idles while ready; false when the stop flag ended the thread.
bool idleWhileReady(mv2018_net_thd_ctx_t& link) {
  // Any change away from ready, such as a close by another thread, ends the loop and leads to a
  // new connection.
  while (link.state.load() == kLinkReady) {
    mv2018_sleep_us(1000L * gatewaySettings().readyPollMs);
    if (mv2018_stopping()) {
      logExit(link, "client:%d thread exit safe pid %lu \n");
      mv2018_svr_wkthd_close_socket(link.slot, 0);
      return false;
    }
  }
  return true;
}

// One connection of the link up to the hello; true when the hello went out.
bool connectOnce(mv2018_clt_thd_ctx_t& ctx, mv2018_net_thd_ctx_t& link) {
  if (mv2018_clt_connect_0(&ctx) != 0) return false;
  int sock = 0;
  if (mv2018_clt_connect_withtimeout(ctx.target.c_str(), ctx.target_port, &sock) != 0) {
    write_log("client", __LINE__, "IP:%s PORT :%d  mv2018_clt_connect_withtimeout error\n",
              ctx.target.c_str(), ctx.target_port);
    return false;
  }
  // The receive side gets the socket only once the tunnel is up, so that it
  // never reads the proxy's replies.
  ctx.socket = sock;
  int tunnel = mv2018_clt_connect_1(&ctx);
  {
    // The socket is published even when the tunnel failed, because mv2018_svr_wkthd_close_socket
    // takes it from the link. Resetting `closed` is what lets that function act again; while it is
    // 1 a close returns at once.
    std::lock_guard<std::mutex> lock(link.wire);
    link.socket = sock;
    link.closed = 0;
    if (tunnel == 0) {
      // The shift keeps the upper 16 bits, so the counter starts between 0 and 65535.
      link.msg_counter = static_cast<uint32_t>(mv2018_rand()) >> 16;
      link.own_rand = static_cast<uint32_t>(mv2018_rand());
      // The state changes before the hello is sent below, so a quick answer already finds the link
      // waiting for it.
      link.state = kLinkHelloSent;
    }
  }
  ctx.socket = 0;
  // The wake comes after the link holds the socket, so the receiver can find it there.
  mv2018_receiver_wake();
  if (tunnel != 0) {
    write_log("client", __LINE__, "IP:%s PORT :%d  mv2018_clt_connect_1 error\n",
              ctx.target.c_str(), ctx.target_port);
    mv2018_svr_wkthd_close_socket(link.slot, 0);
    return false;
  }
  if (mv2018_smx_snd_rand(link.slot) < 0) {
    mv2018_svr_wkthd_close_socket(link.slot, 0);
    return false;
  }
  return true;
}

}  // namespace

int mv2018_start_clt_thd(mv2018_net_ctx_t* table, int clientNo) {
  int slot = mv2018_new_mvthread();
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (!table || !link) return -1;
  table->started += 1;
  link->client_no = clientNo;
  // Client number 0 has no unit looked up. The unit must be in the record before the thread
  // starts, since that thread reads it to choose lines.
  if (clientNo != 0) {
    std::string unit =
        MV_mvconf_text(kInitIni, mv2018_client_section(clientNo).c_str(), "UnitID");
    snprintf(link->unit_id, sizeof link->unit_id, "%.16s", unit.c_str());
  }
  int rc = gatewaySettings().startThread(&link->thread, mv2018_clt_thread, link);
  if (rc != 0) {
    // The design ended the process; only this link fails to start.
    write_log("client", __LINE__, "pthread_create start error i_ret_error:%d\n", rc);
    // Gives the slot back, as no thread will use it.
    link->in_use = 0;
    return -1;
  }
  link->has_thread = true;
  return 0;
}

void* mv2018_clt_thread(void* record) {
  auto* link = static_cast<mv2018_net_thd_ctx_t*>(record);
  if (!link) {
    write_log("client", __LINE__, "mv2018_clt_thread(void *p_mv2018_net_thd_ctx_t) error\n");
    return nullptr;
  }
  // Marks the slot as one that a close must not give back, because this thread reuses it for its
  // next connection.
  link->kind = kLinkKindClient;
  // The context lives as long as the thread, so rotors, the last line and the attempt count carry
  // over from one connection to the next.
  mv2018_clt_thd_ctx_t ctx;
  ctx.slot = link->slot;
  const GatewaySettings& s = gatewaySettings();
  int attempts = 0;
  while (!mv2018_stopping()) {
    while (link->paused.load()) {
      if (!pause(s.pausePollMs)) {
        logExit(*link, "client:%d thread exit safe pid:%lu \n");
        mv2018_svr_wkthd_close_socket(link->slot, 0);
        return nullptr;
      }
    }
    // The count is tested before it is raised, so 89 attempts run without a pause and the 90th is
    // the first to wait. Successful connections count too, and past 100000 the count starts again
    // at 0.
    if (attempts > 88 && !pause(s.retryPauseMs)) break;
    if (++attempts > 100000) attempts = 0;
    if (!connectOnce(ctx, *link)) continue;
    // False means the helper has already logged the exit and closed the link, so nothing is left
    // to do here.
    if (!awaitReady(*link) || !idleWhileReady(*link)) return nullptr;
  }
  logExit(*link, "client:%d thread exit safe pid %lu\n");
  mv2018_svr_wkthd_close_socket(link->slot, 0);
  return nullptr;
}

// Prepares one attempt and leaves the host and port to connect to in `target` and `target_port`.
// The order matters: the local switch and the line count supply what the address choice reads, and
// the proxy fields and the split follow once the address is final.
int mv2018_clt_connect_0(mv2018_clt_thd_ctx_t* ctx) {
  if (!ctx) return -864;
  if (ctx->slot < 0) return -866;
  mv2018_net_thd_ctx_t* link = mv2018_link(ctx->slot);
  if (!link) return -866;
  ctx->target_port = kDefaultGatewayPort;
  // This counter is separate from the one in the thread loop. It runs from 1 to 8889 and then
  // restarts at 1; above 888 each attempt waits for the slow pause further down.
  if (ctx->attempts > 8888 || ctx->attempts < 0) ctx->attempts = 0;
  ++ctx->attempts;
  mv2018_set_proxy_from_ini(ctx->slot);
  mv2018_clt_local_switch(ctx);
  mv2018_clt_proxy_switch(ctx);
  ctx->line_count = mv2018_clt_get_line_count(ctx, ctx->slot);
  // The result is not used: a failed choice leaves the address as it was, and -903 follows only
  // when that is empty.
  mv2018_clt_get_remote_ip(ctx);
  // The override replaces a chosen address but does not stand in for a missing one.
  if (!ctx->address.empty()) {
    std::string chosen = overrideAddress();
    if (!chosen.empty()) ctx->address = chosen;
  }
  if (ctx->address.empty()) return -903;
  mv2018_clt_proxy_fields(ctx);
  if (ctx->attempts > 888) pause(gatewaySettings().slowRetryPauseMs);
  splitAddress(ctx, *link);
  // With a proxy the connection goes to the proxy, while the link's remote IP and the context's
  // remote port still name the gateway.
  ctx->target = ctx->use_proxy ? ctx->proxy_host : std::string(link->remote_ip);
  ctx->target_port = ctx->use_proxy ? ctx->proxy_port : ctx->remote_port;
  return 0;
}

int mv2018_svr_wkthd_close_socket(int slot, int) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  // The exchange lets one caller do the work when several threads close the same link; the others
  // return 0. connectOnce arms it again for the next connection.
  if (!link || link->closed.exchange(1)) return 0;
  int sock = 0;
  {
    // No sender holds the socket while the wire lock is held.
    std::lock_guard<std::mutex> lock(link->wire);
    // Socket, keys and state change under one lock, so a sender that takes it afterwards finds no
    // socket and a closed link, not half-wiped keys.
    sock = link->socket.exchange(0);
    link->own_rand = 0;
    mv2018_wipe(link->k1, sizeof link->k1);
    mv2018_wipe(link->k2, sizeof link->k2);
    mv2018_wipe(link->r, sizeof link->r);
    mv2018_wipe(link->key_a_pri, sizeof link->key_a_pri);
    mv2018_wipe(link->key_b_pri, sizeof link->key_b_pri);
    link->k1_len = link->k2_len = 0;
    link->state = kLinkClosed;
  }
  // The descriptor is handed to the receiver and not closed here. This happens after the wire lock
  // is released.
  mv2018_receiver_retire(sock);
  write_log("mvapi", __LINE__, "close socket:%d \n", slot);
  printf("close socket %d\n", slot);
  // Freeing the slot comes last, so it is not offered for reuse before its keys are wiped.
  if (link->kind.load() != kLinkKindClient) link->in_use = 0;
  return 0;
}

}  // namespace zocomm
