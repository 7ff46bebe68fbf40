// The two threads that serve all links: the dead-link cleaner and the
// asynchronous answer thread.
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_answer.h"
#include "trade/gateway/mv_link.h"
#include "trade/gateway/mv_link_exchange.h"
#include "trade/gateway/mv_log.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zocomm {
namespace {

unsigned long threadId() { return static_cast<unsigned long>(pthread_self()); }

void sleepMs(int ms) { mv2018_sleep_us(1000L * ms); }

}  // namespace

void* mv2018_link_real_clean_thread(void* record) {
  auto* own = static_cast<mv2018_net_thd_ctx_t*>(record);
  int64_t last = mv2018_now_ms();
  for (;;) {
    if (mv2018_stopping()) {
      write_log("mvapi", __LINE__, "ping test :%d thread exit safe tid:%lu\n", own ? own->slot : -1,
                threadId());
      return nullptr;
    }
    sleepMs(gatewaySettings().cleanerTickMs);
    if (mv2018_now_ms() - last > gatewaySettings().sweepIntervalMs) {
      mv2018_cut_no_data_dead_link();
      last = mv2018_now_ms();
    }
  }
}

int mv2018_cut_no_data_dead_link() {
  const GatewaySettings& s = gatewaySettings();
  int count = p_mv2018_ctx->net.slot_count;
  for (int slot = 0; slot < count; ++slot) {
    mv2018_net_thd_ctx_t* link = mv2018_link(slot);
    if (!link || !link->in_use.load() || link->state.load() != kLinkReady) continue;
    int64_t lastReceive = link->last_recv_ms.load();
    int64_t ping = link->ping_ms.load();
    int64_t now = mv2018_now_ms();
    if (lastReceive > 0 && now - lastReceive > s.deadLinkMs) {
      mv2018_svr_wkthd_close_socket(slot, 0);
      continue;
    }
    if ((ping == 0 || now - ping > s.pingIntervalMs) && mv2018_snd_ping(slot) != 0)
      mv2018_svr_wkthd_close_socket(slot, 0);
  }
  return 0;
}

void* mv2018_async_recv(void* record) {
  auto* own = static_cast<mv2018_net_thd_ctx_t*>(record);
  mv2018_sleep_us(1000);
  uint32_t seen = 0;
  while (own && !mv2018_stopping()) {
    char a[888], b[888], c[88];
    memset(a, 0, sizeof a);
    memset(b, 0, sizeof b);
    memset(c, 0, sizeof c);
    uint32_t sequence = 0;
    unsigned char* answer = nullptr;
    int length = 0;
    std::string ef, errorText;
    if (mv2018_take_oversized(*own, 0, &ef)) {
      // Reported with no answer, so that its request ends at once.
      memcpy(b, ef.data(), std::min(ef.size(), sizeof b - 1));
      length = kAnswerTooLarge;
    } else {
      int total = own->list ? mv2018_mvlist_msg_ok(own->list, &sequence) : 0;
      if (total <= 0) {
        sleepMs(gatewaySettings().asyncPollMs);
        continue;
      }
      answer = mv2018_rcv_async_msg(own->slot, sequence, static_cast<uint32_t>(total), &length, b,
                                    sizeof b, a, sizeof a, c, sizeof c, &errorText);
      if (!answer && length == -1) {
        // Handed on with its text, so that its request ends at once.
        answer = reinterpret_cast<unsigned char*>(errorText.data());
        length = kErrorAnswer;
      } else if (!answer || length == 0) {
        continue;
      }
    }
    // A change of the ready links is kept until an answer can carry it.
    uint32_t sum = p_mv2018_ctx->ready_sum.load();
    int changed = sum != seen ? 1 : 0;
    seen = sum;
    if (mv2018_async_ans_cb callback = p_mv2018_ctx->answer_cb.load())
      callback(own->slot, answer, length, b, 887, a, 887, c, 87, changed, nullptr);
  }
  write_log("mvapi", __LINE__, "async thread:%d thread exit safe  tid:%lu\n", own ? own->slot : -1,
            threadId());
  return nullptr;
}

}  // namespace zocomm
