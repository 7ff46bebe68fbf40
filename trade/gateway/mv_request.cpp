/*
 * Finds a ready link for a service and sends a request over it as one frame of tagged items. A
 * send checks its arguments, looks up the link, checks the total size and builds a message base,
 * whose sequence number it puts into the sender's wait slot before the frame goes out. The sending
 * registration and the carrying link are separate indexes into the same link table. The shared
 * counter of registration 0 is guarded by the slot mutex, a link's peer address by that link's
 * wire lock.
 */
#include "trade/gateway/mv_request.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_clt_ctx.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_smx.h"

#include <cstring>

namespace zocomm {
namespace {

// The ending zero counts as a character, so ids of up to 16 characters must match whole, while
// longer ones match once their first 17 agree.
constexpr size_t kUnitCompare = 17;
constexpr size_t kAddressCompare = 25;

// Fills from the last byte with the lowest bits first, so the result does not depend on the host's
// byte order: 0x01020304 becomes 01 02 03 04.
void putBig(uint32_t v, unsigned char* p) {
  for (int i = 3; i >= 0; --i, v >>= 8) p[i] = static_cast<unsigned char>(v);
}

bool contains(const char* text, const char* part) {
  return text && part && strstr(text, part) != nullptr;
}

// Whether the ready link of `link` may carry requests for `service`.
bool serves(mv2018_net_thd_ctx_t& link, const char* service, const char* address) {
  // An alias hit accepts the link at once, without comparing the address. A failed lookup or an
  // empty alias falls through to the unit id.
  if (link.unit_id[0] != '\0') {
    char alias[1024];
    if (MV_mvconf_copy(kUnitIni, link.unit_id, "UnitIDAlias", alias, sizeof alias) == 0 &&
        alias[0] != '\0' && contains(alias, service))
      return true;
  }
  if (strncmp(service, link.unit_id, kUnitCompare) != 0) return false;
  if (!address || address[0] == '\0') return true;
  char ip[sizeof link.remote_ip];
  {
    // Copies the address under the wire lock so that the comparison works on a stable text and the
    // lock is held only briefly.
    std::lock_guard<std::mutex> lock(link.wire);
    memcpy(ip, link.remote_ip, sizeof ip);
  }
  return strncmp(address, ip, kAddressCompare) == 0;
}

// The message base of a request; registration 0 is shared by every
// asynchronous sender, so its counter moves under the slot mutex.
void buildBase(int handle, int link, mv2018_msgbase_t& base) {
  if (handle != 0) {
    mv2018_msg_base_init(handle, link, &base);
    return;
  }
  mv2018_mutex_t& mutex = p_mv2018_ctx->net.mutex;
  if (mv2018_lock_lock(&mutex) != 0) mv2018_clean_exit();
  mv2018_msg_base_init(handle, link, &base);
  if (mv2018_lock_unlock(&mutex) != 0) mv2018_clean_exit();
  // The pause comes after the unlock, so it slows this sender without holding the mutex against
  // others.
  mv2018_sleep_us(1000L * gatewaySettings().asyncSendPauseMs);
}

bool addText(FrameBuilder& frame, unsigned char tag, const char* text) {
  return text && frame.add(tag, text, static_cast<int>(strlen(text)), kRequestItemCapacity);
}

// Extras go out only when given, non-empty and not starting with a zero.
bool addExtra(FrameBuilder& frame, unsigned char tag, const unsigned char* value, int length) {
  // An extra that is left out counts as success, so the caller's chain of adds goes on.
  if (!value || length <= 0 || value[0] == 0) return true;
  return frame.add(tag, value, length, kRequestItemCapacity);
}

}  // namespace

int mv2018_find_resnd_clt_net_thd_idx(const char* service, const char* name, const char* address) {
  (void)name;  // the request name plays no part
  if (!service) return -1;
  const mv2018_net_ctx_t& net = p_mv2018_ctx->net;
  // With hot at 2 or more only the slots below it are searched, so 3 means slots 0 to 2; otherwise
  // the whole table is.
  int limit = net.hot >= 2 ? net.hot : net.slot_count;
  int first = -1, second = -1;
  for (int slot = 0; slot < limit && second < 0; ++slot) {
    mv2018_net_thd_ctx_t* link = mv2018_link(slot);
    if (!link || !link->in_use.load() || link->state.load() != kLinkReady) continue;
    if (!serves(*link, service, address)) continue;
    (first < 0 ? first : second) = slot;
  }
  if (second < 0) return first;
  return mv2018_link(first)->rtt_ms.load() > mv2018_link(second)->rtt_ms.load() ? second : first;
}

int mv2018_send_request_ex(int handle, const char* service, const char* name, const char* body,
                           int bodyLength, int waitSlot, const unsigned char* extra1,
                           int extra1Length, const unsigned char* extra2, int extra2Length) {
  mv2018_net_thd_ctx_t* sender = mv2018_link(handle);
  if (!sender || handle >= p_mv2018_ctx->net.slot_count || waitSlot < 0 ||
      waitSlot >= kLinkWaitSlots || !body || bodyLength <= 0)
    return -1;
  int link = mv2018_find_resnd_clt_net_thd_idx(service, name, nullptr);
  if (link < 0) return -1999;
  // The sum is a long so that large int lengths cannot overflow it. An extra counts here even if
  // its leading zero later keeps it out of the frame.
  long total = static_cast<long>(bodyLength) + (extra1 && extra1Length > 0 ? extra1Length : 0) +
               (extra2 && extra2Length > 0 ? extra2Length : 0);
  if (total > kRequestLimit) return -2999;

  mv2018_msgbase_t base{};
  buildBase(handle, link, base);
  // Stored before sending, so that even a very quick answer finds its sequence number waiting.
  sender->wait_slots[waitSlot] = static_cast<int32_t>(base.sequence);

  unsigned char e0[28];
  mv2018_msgbase_bytes(base, e0);
  unsigned char eb[8];
  putBig(p_mv2018_ctx->session_id0, eb);
  putBig(p_mv2018_ctx->session_id1, eb + 4);
  FrameBuilder frame;
  // The order of the adds is the order of the items, and the first failure skips the rest, so an
  // incomplete frame is not sent.
  bool built = frame.add(0xE0, e0, sizeof e0, kRequestItemCapacity) &&
               addText(frame, 0xE1, service) && frame.add(0xEB, eb, sizeof eb, kRequestItemCapacity) &&
               addText(frame, 0xE2, name) && addExtra(frame, 0xEF, extra1, extra1Length) &&
               addExtra(frame, 0xF0, extra2, extra2Length) &&
               frame.add(0xEC, body, bodyLength, kRequestBodyCapacity) && frame.finish() > 0;
  if (!built) return -1;
  return mv2018_send_frame(link, frame) == 0 ? 0 : -1;
}

}  // namespace zocomm
