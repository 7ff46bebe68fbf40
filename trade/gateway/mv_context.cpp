#include "trade/gateway/mv_context.h"

#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_sm3.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace zocomm {
namespace {

st_mv2018_ctx g_ctx;

constexpr unsigned kRegistrationNodes = 888;
constexpr unsigned kRegistrationBytes = 8888000;

void wipeText(char*& text, size_t size) {
  if (!text) return;
  mv2018_wipe(text, size);
  free(text);
  text = nullptr;
}

// The record as a freshly taken slot sees it; the wire lock stays.
void clearRecord(mv2018_net_thd_ctx_t& r) {
  std::lock_guard<std::mutex> lock(r.wire);
  r.slot = 0;
  r.peer_rand = 0;
  r.own_rand = 0;
  memset(r.peer_node_id0, 0, sizeof r.peer_node_id0);
  memset(r.peer_node_id1, 0, sizeof r.peer_node_id1);
  r.peer_session0 = r.peer_session1 = 0;
  r.list = nullptr;
  for (std::atomic<int32_t>& w : r.wait_slots) w = 0;
  r.held_list = r.held_node = 0;
  r.held_mark = 0;
  r.held_in_time = 0;
  std::vector<unsigned char>().swap(r.held_heap);
  {
    std::lock_guard<std::mutex> oversize(r.oversize_lock);
    r.oversize_sequence = 0;
    r.oversize_complete = false;
    r.oversize_ef.clear();
  }
  r.socket = 0;
  r.thread = pthread_t{};
  r.has_thread = false;
  r.client_no = 0;
  memset(r.remote_ip, 0, sizeof r.remote_ip);
  memset(r.unit_id, 0, sizeof r.unit_id);
  r.msg_counter = 0;
  r.rtt_ms = 0;
  r.last_recv_ms = 0;
  r.ping_ms = 0;
  r.handshake_ms = 0;
  r.state = kLinkClosed;
  mv2018_wipe(r.key_a_pri, sizeof r.key_a_pri);
  mv2018_wipe(r.key_b_pri, sizeof r.key_b_pri);
  mv2018_wipe(r.k1, sizeof r.k1);
  mv2018_wipe(r.k2, sizeof r.k2);
  mv2018_wipe(r.r, sizeof r.r);
  r.k1_len = r.k2_len = 0;
  memset(r.ca_y_digest, 0, sizeof r.ca_y_digest);
  r.kind = 0;
  r.closed = 0;
  r.paused = 0;
  r.in_use = 0;
}

void lockSlots() {
  if (mv2018_lock_lock(&p_mv2018_ctx->net.mutex) != 0) mv2018_clean_exit();
}

void unlockSlots() {
  if (mv2018_lock_unlock(&p_mv2018_ctx->net.mutex) != 0) mv2018_clean_exit();
}

}  // namespace

st_mv2018_ctx* p_mv2018_ctx = &g_ctx;

int64_t mv2018_now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int init_mvnet(int slotCount, int perSlot) {
  mv2018_net_ctx_t& net = p_mv2018_ctx->net;
  int total = slotCount + kLinkSpareRecords;
  // The design ended the process here; the start-up step fails instead.
  if (slotCount < 0 || mv2018_lock_init(&net.mutex, "mvnet") != 0) {
    write_log("mvapi", __LINE__, "init_mvnet error:%d\n", slotCount);
    return -1;
  }
  net.records = new (std::nothrow) mv2018_net_thd_ctx_t[total];
  if (!net.records) {
    write_log("mvapi", __LINE__, "init_mvnet error:%d\n", slotCount);
    mv2018_lock_free(&net.mutex);
    return -1;
  }
  net.slot_count = slotCount;
  net.per_slot = perSlot;
  return 0;
}

int mv2018_delete_mvnet() {
  mv2018_net_ctx_t& net = p_mv2018_ctx->net;
  if (!net.records) return 0;
  int total = net.slot_count + kLinkSpareRecords;
  for (int i = 0; i < total; ++i) {
    mv2018_net_thd_ctx_t& r = net.records[i];
    if (r.has_thread) {
      pthread_join(r.thread, nullptr);
      write_log("mvlist", __LINE__, "client thread close for test：%d\n", i);
    }
    // Registration lists would otherwise outlive the table unreachable.
    if (r.list) {
      mv2018_delete_mvlist(r.list);
      free(r.list);
    }
    clearRecord(r);
  }
  write_log("mvapi", __LINE__, "mv_clean i_net_thd_count :%d\n", total);
  delete[] net.records;
  net.records = nullptr;
  mv2018_lock_free(&net.mutex);
  net.slot_count = 0;
  return 0;
}

mv2018_net_thd_ctx_t* mv2018_link(int slot) {
  mv2018_net_ctx_t& net = p_mv2018_ctx->net;
  if (!net.records || slot < 0 || slot >= net.slot_count + kLinkSpareRecords) return nullptr;
  return &net.records[slot];
}

int mv2018_new_mvthread() {
  mv2018_net_ctx_t& net = p_mv2018_ctx->net;
  if (!net.records) return -1;
  lockSlots();
  int found = -1;
  for (int i = 0; i < net.slot_count && found < 0; ++i) {
    mv2018_net_thd_ctx_t& r = net.records[i];
    if (r.in_use) continue;
    // A freed registration's list goes with it instead of leaking.
    if (r.list) {
      mv2018_delete_mvlist(r.list);
      free(r.list);
    }
    clearRecord(r);
    r.slot = i;
    r.own_rand = static_cast<uint32_t>(mv2018_rand());
    memcpy(r.ca_y_digest, p_mv2018_ctx->ca_y_digest, sizeof r.ca_y_digest);
    r.in_use = 1;
    found = i;
  }
  unlockSlots();
  return found;
}

int mv2018_app_thd_login() {
  int slot = mv2018_new_mvthread();
  if (slot < 0) {
    write_log("mvapi", __LINE__, "mv2018_new_mvthread error i_ret_error:%d\n", slot);
    return -1;
  }
  return slot;
}

int mv2018_app_thd_login_with_mvlist() {
  int slot = mv2018_app_thd_login();
  if (slot < 0) return -1;
  mv2018_list_ctx_t* list = nullptr;
  if (mv2018_mvlist_ctx_init(&list, 1, kRegistrationNodes, kRegistrationBytes) != 0) {
    write_log("mvapi", __LINE__, "mv2018_mvlist_ctx_init error i_ret_error:%d\n", -1);
    free(list);
    mv2018_link(slot)->in_use = 0;
    return -1;
  }
  mv2018_link(slot)->list = list;
  return slot;
}

void mv2018_ctx_keys_release() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  wipeText(c.own_pri, 88);
  wipeText(c.own_x, 88);
  wipeText(c.own_y, 88);
  wipeText(c.root_x, 88);
  wipeText(c.root_y, 88);
  if (c.own_cert) {
    mv2018_wipe(c.own_cert, 8888);
    free(c.own_cert);
    c.own_cert = nullptr;
  }
  c.own_cert_len = 0;
  EC_GROUP_free(c.group);
  c.group = nullptr;
}

void mv2018_ctx_reset_for_testing() {
  st_mv2018_ctx& c = *p_mv2018_ctx;
  mv2018_delete_mvnet();
  mv2018_ctx_keys_release();
  if (c.lists) {
    for (unsigned i = 0; i < c.list_count; ++i) mv2018_delete_mvlist(&c.lists[i]);
    free(c.lists);
    c.lists = nullptr;
  }
  c.list_count = c.list_nodes = c.list_size = 0;
  memset(c.unit_id, 0, sizeof c.unit_id);
  memset(c.node_id0, 0, sizeof c.node_id0);
  memset(c.node_id1, 0, sizeof c.node_id1);
  memset(c.ca_y_digest, 0, sizeof c.ca_y_digest);
  c.session_id0 = c.session_id1 = 0;
  c.has_cleaner = c.has_receiver = c.has_async = false;
  c.stop = 0;
  c.answer_cb = nullptr;
  c.ready_sum = 0;
  c.net.started = 0;
  c.net.hot = 0;
}

}  // namespace zocomm
