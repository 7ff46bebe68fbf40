#pragma once
// The gateway client's process context, its link table and the link record
// every part of the client reads. One static context per process, reached
// through p_mv2018_ctx; zero at start, filled during start-up.
//
// Threads: slot allocation takes the table's slot mutex. A link record
// passes between threads through its state (0, 2000000, 2000100, 8008); the
// fields more than one thread touches are atomic, and the record's wire
// lock covers the hand-shake secrets, enciphering with them and writing a
// frame, so that frames never interleave and a closer never pulls the
// socket or the keys from under a sender.

#include "trade/gateway/mv_list.h"
#include "trade/gateway/mv_runtime.h"

#include <openssl/ec.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace zocomm {

enum : int32_t {
  kLinkClosed = 0,
  kLinkHelloSent = 2000000,
  kLinkKeysAgreed = 2000100,
  kLinkReady = 8008,
};

constexpr int kLinkSpareRecords = 8;
constexpr int kLinkWaitSlots = 8;
constexpr unsigned char kLinkKindClient = 2;

struct mv2018_net_thd_ctx_t {
  int32_t slot = 0;
  std::atomic<uint32_t> peer_rand{0};
  std::atomic<uint32_t> own_rand{0};
  char peer_node_id0[16] = {};
  char peer_node_id1[16] = {};
  int32_t peer_session0 = 0;
  int32_t peer_session1 = 0;
  std::atomic<mv2018_list_ctx_t*> list{nullptr};  // a registration's own message list
  std::atomic<int32_t> wait_slots[kLinkWaitSlots] = {};
  // The answer buffer (or, list -1, the own list's piece; list -2, the
  // heap buffer below) handed out by the last receive call; node 0 = none.
  int32_t held_list = 0, held_node = 0;
  uint32_t held_mark = 0;
  time_t held_in_time = 0;
  // An answer no answer-buffer list had room for, assembled here instead.
  std::vector<unsigned char> held_heap;
  // The answer whose pieces this registration's list could not hold: its
  // sequence (0 none), the EF text of its pieces and whether its last
  // piece came. Written by the receive thread, taken by the reader.
  std::mutex oversize_lock;
  uint32_t oversize_sequence = 0;
  bool oversize_complete = false;
  std::string oversize_ef;
  std::atomic<int> socket{0};
  pthread_t thread{};
  bool has_thread = false;
  int32_t client_no = 0;
  char remote_ip[25] = {};
  char unit_id[19] = {};
  std::atomic<uint32_t> msg_counter{0};
  std::atomic<int32_t> rtt_ms{0};
  // Monotonic milliseconds (mv2018_now_ms); 0 = never.
  std::atomic<int64_t> last_recv_ms{0};
  std::atomic<int64_t> ping_ms{0};
  std::atomic<int64_t> handshake_ms{0};
  std::atomic<int32_t> state{kLinkClosed};
  // Hand-shake secrets, under `wire`; wiped when the link closes, the
  // ephemeral private texts as soon as the keys are agreed.
  char key_a_pri[68] = {};
  char key_b_pri[68] = {};
  unsigned char k1[32] = {};
  int32_t k1_len = 0;
  unsigned char k2[32] = {};
  int32_t k2_len = 0;
  unsigned char r[32] = {};
  unsigned char ca_y_digest[32] = {};
  std::atomic<unsigned char> kind{0};
  std::atomic<unsigned char> closed{0};
  std::atomic<unsigned char> paused{0};
  std::atomic<unsigned char> in_use{0};
  std::mutex wire;
};

struct mv2018_net_ctx_t {
  std::atomic<int32_t> started{0};
  int32_t slot_count = 0;
  int32_t per_slot = 0;
  int32_t hot = 0;
  mv2018_mutex_t mutex{};
  mv2018_net_thd_ctx_t* records = nullptr;  // slot_count + 8 spare records
};

// Called on the asynchronous answer thread: slot, answer, its length, EF
// text and room, E8 text and room, F0 text and room, links-changed flag,
// null. The result is ignored. An answer dropped as too large comes as a
// null answer of length kAnswerTooLarge (mv_answer.h) with its EF text; an
// error answer as its text of length kErrorAnswer.
using mv2018_async_ans_cb = int (*)(intptr_t, void*, int, char*, int, char*, int, char*, int,
                                    int, void*);

struct st_mv2018_ctx {
  char unit_id[16] = {};
  char node_id0[16] = {};
  char node_id1[16] = {};
  EC_GROUP* group = nullptr;
  // Key material of the start-up (88-byte texts; the certificate image
  // 8888 bytes), wiped when released.
  char* own_pri = nullptr;
  char* own_x = nullptr;
  char* own_y = nullptr;
  unsigned char* own_cert = nullptr;
  int32_t own_cert_len = 0;
  char* root_x = nullptr;
  char* root_y = nullptr;
  unsigned char ca_y_digest[32] = {};
  uint32_t session_id0 = 0;
  uint32_t session_id1 = 0;
  uint32_t list_count = 0;
  uint32_t list_nodes = 0;
  uint32_t list_size = 0;
  mv2018_list_ctx_t* lists = nullptr;
  mv2018_net_ctx_t net;
  pthread_t cleaner{}, receiver{}, async{};
  bool has_cleaner = false, has_receiver = false, has_async = false;
  std::atomic<unsigned char> stop{0};
  std::atomic<mv2018_async_ans_cb> answer_cb{nullptr};
  std::atomic<uint32_t> ready_sum{0};
};

extern st_mv2018_ctx* p_mv2018_ctx;

inline bool mv2018_stopping() { return (p_mv2018_ctx->stop.load() & 1) != 0; }

// Creates the link table (slot_count usable records and 8 spare ones);
// 0, or -1 when the records cannot be allocated.
int init_mvnet(int slotCount, int perSlot);
// Joins every record's client thread, frees registration lists and the
// records; 0.
int mv2018_delete_mvnet();

// Takes the first free usable record: zero-filled, in use, its slot index,
// a fresh own link random and the CA-Y digest copy. The slot, or -1.
int mv2018_new_mvthread();
// The same, logging a failure; -1 when no slot was free.
int mv2018_app_thd_login();
// The same with a message list of 1 list, 888 nodes and 8888000 bytes.
int mv2018_app_thd_login_with_mvlist();

// The record of a slot inside the table (spare records included), or null.
mv2018_net_thd_ctx_t* mv2018_link(int slot);

// Wipes and frees the key material and the curve group.
void mv2018_ctx_keys_release();

// Monotonic clock in milliseconds.
int64_t mv2018_now_ms();

// Clears the context after a test (threads must have ended).
void mv2018_ctx_reset_for_testing();

}  // namespace zocomm
