#include "trade/gateway/mv_answer.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_list.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_tlv.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace zocomm {
namespace {

constexpr int kDigest = 32;
constexpr int kAssemblePasses = 10;
constexpr int kF0Chars = 5;
constexpr int32_t kOwnList = -1;
constexpr int32_t kHeapBuffer = -2;

uint32_t getBig(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The outer item of a stored frame when it checks within `length`, else null.
const tlv_t* outerOf(const unsigned char* frame, int length) {
  if (!frame || length <= kDigest) return nullptr;
  const tlv_t* outer = frame + kDigest;
  return mv2018_tlv_check_ex(outer, length - kDigest) >= 1 ? outer : nullptr;
}

// A nested item's value when present and not empty.
const unsigned char* item(const tlv_t* outer, unsigned char tag, int* length) {
  int n = 0;
  const unsigned char* v = mv2018_tlv_get_value_by_tag(outer, &tag, 1, &n);
  if (!v || n <= 0) return nullptr;
  if (length) *length = n;
  return v;
}

void copyText(char* out, int size, const unsigned char* value, int length, int limit) {
  if (!out || size <= 0 || !value) return;
  int n = length < size - 1 ? length : size - 1;
  if (limit >= 0 && n > limit) n = limit;
  memcpy(out, value, static_cast<size_t>(n));
  out[n] = '\0';
}

// The registration behind a handle: inside the usable table and in use.
mv2018_net_thd_ctx_t* registration(int handle, int waitSlot) {
  if (handle < 0 || handle >= p_mv2018_ctx->net.slot_count) return nullptr;
  if (waitSlot < 0 || waitSlot >= kLinkWaitSlots) return nullptr;
  mv2018_net_thd_ctx_t* reg = mv2018_link(handle);
  return reg && reg->in_use.load() ? reg : nullptr;
}

// Takes a node out of a list by index, mark and in-time; false when refused.
bool release(mv2018_list_ctx_t* list, int index, uint32_t mark, time_t inTime) {
  mv2018_list_data_head_t head{};
  head.own_index = static_cast<uint32_t>(index);
  head.mark = mark;
  head.in_time = inTime;
  return mv2018_mvlist_free_msgbuf_by_index(list, &head) == 0;
}

void releaseHeld(mv2018_net_thd_ctx_t& reg) {
  if (reg.held_list == kHeapBuffer) {
    std::vector<unsigned char>().swap(reg.held_heap);
  } else if (reg.held_node > 0) {
    mv2018_list_ctx_t* list = reg.held_list == kOwnList
                                  ? reg.list.load()
                                  : mv2018_ctx_get_p_mv2018_list_ctx(static_cast<unsigned>(reg.held_list));
    if (list) release(list, reg.held_node, reg.held_mark, reg.held_in_time);
  }
  reg.held_list = reg.held_node = 0;
  reg.held_mark = 0;
  reg.held_in_time = 0;
}

void hold(mv2018_net_thd_ctx_t& reg, mv2018_list_ctx_t* list, int32_t listIndex, int node) {
  reg.held_list = listIndex;
  reg.held_node = node;
  reg.held_mark = static_cast<uint32_t>(mv2018_mvlist_get_node_mark_by_index(list, node));
  reg.held_in_time = mv2018_mvlist_get_node_in_timet_by_index(list, node);
}

// A buffer of `total` bytes from one of two randomly chosen answer-buffer
// lists, held by the registration. A list's low region is reclaimed only
// once it reaches past half the area, so a large answer may find no room in
// either even though most of both is free: it gets a zero-filled heap
// buffer of its own (null only when that cannot be had).
unsigned char* takeBuffer(mv2018_net_thd_ctx_t& reg, uint32_t sequence, uint32_t total) {
  unsigned count = p_mv2018_ctx->list_count;
  for (int attempt = 0; attempt < 2 && count > 0 && p_mv2018_ctx->lists; ++attempt) {
    unsigned index = static_cast<unsigned>(mv2018_rand()) % count;
    mv2018_list_ctx_t* list = mv2018_ctx_get_p_mv2018_list_ctx(index);
    mv2018_list_data_head_t head{};
    head.sno = sequence;
    head.data_len = total;
    int node = mv2018_mvlist_get_msgbuf_node_index(list, &head);
    if (node < 1) continue;
    hold(reg, list, static_cast<int32_t>(index), node);
    return mv2018_pmvlist_data_by_index(list, node);
  }
  try {
    reg.held_heap.assign(static_cast<size_t>(total) + 1, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  reg.held_list = kHeapBuffer;
  reg.held_node = 1;
  return reg.held_heap.data();
}

// Takes the first piece of `sequence` out of the list; false when none.
bool takeOut(mv2018_list_ctx_t* list, uint32_t sequence) {
  mv2018_list_data_head_t head{};
  head.sno = sequence;
  return mv2018_mvlist_get_data_node_index(list, &head, nullptr, nullptr, nullptr) == 0;
}

// An answer that cannot be assembled must not stay first in the list,
// where every later look for a complete answer would find it again.
void discard(mv2018_list_ctx_t* list, uint32_t sequence) {
  for (uint32_t n = 0; n < list->node_count && takeOut(list, sequence); ++n) {
  }
}

// The EF text of a piece, "" without one.
std::string efText(const tlv_t* outer) {
  int n = 0;
  const unsigned char* v = item(outer, 0xEF, &n);
  return v ? std::string(reinterpret_cast<const char*>(v), static_cast<size_t>(n)) : std::string();
}

// A piece of the answer being dropped as too large: noted, never stored.
bool joinOversized(mv2018_net_thd_ctx_t& reg, uint32_t sequence, const tlv_t* outer, bool last) {
  std::lock_guard<std::mutex> lock(reg.oversize_lock);
  if (reg.oversize_sequence == 0 || reg.oversize_sequence != sequence) return false;
  const std::string ef = efText(outer);
  if (!ef.empty()) reg.oversize_ef = ef;
  if (last) reg.oversize_complete = true;
  return true;
}

// From now on the pieces of `sequence` are dropped; an earlier answer not
// yet taken is replaced (its request times out).
void startOversized(mv2018_net_thd_ctx_t& reg, uint32_t sequence, const tlv_t* outer, bool last) {
  std::lock_guard<std::mutex> lock(reg.oversize_lock);
  reg.oversize_sequence = sequence;
  reg.oversize_ef = efText(outer);
  reg.oversize_complete = last;
  write_log("c_work", __LINE__, "answer too large ui_sno:%u\n", sequence);
}

struct TextOuts {
  char* ef;
  int efSize;
  char* e8;
  int e8Size;
  char* f0;
  int f0Size;
};

enum class Piece { More, Last, Failed };

struct Assembly {
  unsigned char* buffer;
  uint32_t sequence;
  int total;
  int assembled = 0;
  bool error = false;
};

// Adds one piece to the answer (steps of the item check, E9, ED, texts).
// An error answer (E9) is assembled like any other, so that its request
// and its text are known.
Piece examine(Assembly& a, const unsigned char* frame, int length, const TextOuts& outs) {
  const tlv_t* outer = outerOf(frame, length);
  if (!outer) return Piece::Failed;
  if (item(outer, 0xE9, nullptr)) a.error = true;
  int n = 0;
  if (const unsigned char* ed = item(outer, 0xED, &n)) {
    if (n > a.total - a.assembled) {
      write_log("c_work", __LINE__, "ui_sno:%u,ui_ans_tlen:%d,i_ans_len:%d,i_tmp:%d\n", a.sequence,
                a.total, a.assembled, n);
      return Piece::Failed;
    }
    memcpy(a.buffer + a.assembled, ed, static_cast<size_t>(n));
    a.assembled += n;
  }
  if (const unsigned char* v = item(outer, 0xEF, &n)) copyText(outs.ef, outs.efSize, v, n, -1);
  if (const unsigned char* v = item(outer, 0xE8, &n)) copyText(outs.e8, outs.e8Size, v, n, -1);
  if (const unsigned char* v = item(outer, 0xF0, &n)) copyText(outs.f0, outs.f0Size, v, n, kF0Chars);
  return item(outer, 0xE6, nullptr) ? Piece::More : Piece::Last;
}

// Reads the pieces of `a.sequence` in list order, each taken out once
// examined. Last when the answer is complete; More when pieces are missing.
Piece assemblePass(mv2018_list_ctx_t* list, Assembly& a, const TextOuts& outs) {
  for (uint32_t guard = 0; guard < list->node_count; ++guard) {
    mv2018_list_data_head_t head{};
    head.sno = a.sequence;
    int index = 0;
    if (mv2018_mvlist_get_data_node_index(list, &head, &index, nullptr, nullptr) != 0) break;
    const mv2018_list_data_head_t* node = p_mvlistdata_head_by_index(list, index);
    Piece piece = examine(a, mv2018_pmvlist_data_by_index(list, index),
                          static_cast<int>(node->data_len), outs);
    // Taken out whatever its age: the first piece of the sequence is the
    // one just read (only this thread takes pieces out, appends go last).
    takeOut(list, a.sequence);
    if (piece != Piece::More) return piece;
  }
  return Piece::More;
}

// Steps 3 to 5 of a fetch: the held buffer goes, a new one is taken and the
// pieces are assembled into it.
unsigned char* fetch(mv2018_net_thd_ctx_t& reg, uint32_t sequence, uint32_t total, int* length,
                     const TextOuts& outs, int pauseMs, std::string* errorText = nullptr) {
  mv2018_list_ctx_t* list = reg.list.load();
  if (!list || total == 0) return nullptr;
  releaseHeld(reg);
  Assembly a{nullptr, sequence, 0};
  // The pieces of an answer all sit in the list at once: a total beyond
  // its area cannot add up.
  if (total <= list->area_size) a.buffer = takeBuffer(reg, sequence, total);
  if (!a.buffer) {
    discard(list, sequence);
    return nullptr;
  }
  a.total = static_cast<int>(total);
  Piece state = Piece::More;
  for (int pass = 0; pass < kAssemblePasses && state == Piece::More; ++pass) {
    if (mv2018_mvlist_have_data(list) <= 0) {
      mv2018_sleep_us(1000L * pauseMs);
      continue;
    }
    state = assemblePass(list, a, outs);
  }
  if (a.error && state != Piece::Failed) {
    // Reported whether or not its text is whole: its request ends now.
    if (length) *length = -1;
    if (errorText) errorText->assign(reinterpret_cast<const char*>(a.buffer), static_cast<size_t>(a.assembled));
    return nullptr;
  }
  if (state != Piece::Last) return nullptr;
  if (length) *length = a.assembled;
  return a.assembled == a.total ? a.buffer : nullptr;
}

}  // namespace

mv2018_list_ctx_t* mv2018_ctx_get_p_mv2018_list_ctx(unsigned index) {
  const st_mv2018_ctx& c = *p_mv2018_ctx;
  return c.lists && index < c.list_count ? &c.lists[index] : nullptr;
}

int mv2018_clt_save_ans_to_list(int r, const unsigned char* frame, int length) {
  mv2018_net_thd_ctx_t* link = mv2018_link(r);
  const tlv_t* outer = outerOf(frame, length);
  if (!link || !outer) return -1;
  uint32_t words[7] = {};
  int n = 0;
  if (const unsigned char* e0 = item(outer, 0xE0, &n))
    for (int i = 0; i < 7 && 4 * i + 4 <= n; ++i) words[i] = getBig(e0 + 4 * i);
  uint32_t sequence = words[3];
  int linkSlot = static_cast<int>(words[2] & 0xFFFF);
  int regSlot = static_cast<int>(words[6] & 0xFFFF);
  if (words[1] != link->own_rand.load() || linkSlot != r) return -1;
  if (regSlot >= p_mv2018_ctx->net.slot_count) return -1;
  mv2018_net_thd_ctx_t* reg = mv2018_link(regSlot);
  if (!reg->in_use.load() || reg->own_rand.load() != words[5]) return -1;

  mv2018_list_data_head_t head{};
  if (const unsigned char* f9 = item(outer, 0xF9, &n); f9 && n >= 12) {
    if (sequence == 0) sequence = getBig(f9 + 4);
    head.total_len = getBig(f9 + 8);
  }
  // Without a total the answer could never be fetched, and as the first
  // complete answer of the list it would hold back every later one.
  if (head.total_len == 0) return -1;
  head.sno = sequence;
  head.data_len = static_cast<uint32_t>(length);
  head.more = item(outer, 0xE6, nullptr) ? 1 : 0;
  mv2018_list_ctx_t* list = reg->list.load();
  if (!list) return 0;  // a registration without a list: the piece is dropped
  if (joinOversized(*reg, sequence, outer, head.more == 0)) return 0;
  if (mv2018_mvlist_append_data(list, &head, frame) != 0) {
    // The list cannot hold every piece of this answer: drop it whole, so
    // that it does not hold back the answers behind it, and report it.
    discard(list, sequence);
    startOversized(*reg, sequence, outer, head.more == 0);
  }
  return 0;
}

bool mv2018_take_oversized(mv2018_net_thd_ctx_t& reg, uint32_t sequence, std::string* ef) {
  std::lock_guard<std::mutex> lock(reg.oversize_lock);
  if (reg.oversize_sequence == 0 || !reg.oversize_complete) return false;
  if (sequence != 0 && sequence != reg.oversize_sequence) return false;
  if (ef) *ef = reg.oversize_ef;
  reg.oversize_sequence = 0;
  reg.oversize_complete = false;
  reg.oversize_ef.clear();
  return true;
}

unsigned char* mv2018_recv_answer_msg(int handle, int waitSlot, int, int* length, char* ef,
                                      int efSize, char* e8, int e8Size, char* f0, int f0Size) {
  mv2018_net_thd_ctx_t* reg = registration(handle, waitSlot);
  if (!reg || !reg->list.load()) return nullptr;
  const GatewaySettings& s = gatewaySettings();
  uint32_t sequence = 0;
  int total = 0;
  for (int poll = 0; poll < s.answerPolls && !mv2018_stopping(); ++poll) {
    sequence = static_cast<uint32_t>(reg->wait_slots[waitSlot].load());
    if (sequence != 0 && mv2018_take_oversized(*reg, sequence, nullptr)) {
      if (length) *length = kAnswerTooLarge;
      return nullptr;
    }
    total = mv2018_mvlist_msg_ok(reg->list.load(), &sequence);
    if (total > 0 && sequence > 0) break;
    total = 0;
    mv2018_sleep_us(1000L * s.answerPollMs);
  }
  if (total <= 0) return nullptr;
  return fetch(*reg, sequence, static_cast<uint32_t>(total), length,
               {ef, efSize, e8, e8Size, f0, f0Size}, s.assemblePauseMs);
}

unsigned char* mv2018_rcv_async_msg(int slot, uint32_t sequence, uint32_t total, int* length,
                                    char* ef, int efSize, char* e8, int e8Size, char* f0,
                                    int f0Size, std::string* errorText) {
  mv2018_net_thd_ctx_t* reg = registration(slot, 0);
  if (!reg) return nullptr;
  return fetch(*reg, sequence, total, length, {ef, efSize, e8, e8Size, f0, f0Size},
               gatewaySettings().asyncAssemblePauseMs, errorText);
}

const unsigned char* mv2018_recv_answer_ex(int handle, int waitSlot, int seconds, int* length,
                                           int* more, int*, char* e8, int e8Size, void*) {
  mv2018_net_thd_ctx_t* reg = registration(handle, waitSlot);
  mv2018_list_ctx_t* list = reg ? reg->list.load() : nullptr;
  if (!list) return nullptr;
  releaseHeld(*reg);
  copyText(e8, e8Size, reinterpret_cast<const unsigned char*>("0888"), 4, -1);
  if (length) *length = 0;
  if (more) *more = 0;
  const GatewaySettings& s = gatewaySettings();
  int index = 0;
  for (long poll = 0; poll < 100L * seconds && index == 0 && !mv2018_stopping(); ++poll) {
    mv2018_list_data_head_t head{};
    head.sno = static_cast<uint32_t>(reg->wait_slots[waitSlot].load());
    if (mv2018_mvlist_get_data_node_index(list, &head, &index, nullptr, nullptr) != 0) {
      index = 0;
      mv2018_sleep_us(1000L * s.answerPollMs);
    }
  }
  if (index == 0) return nullptr;
  hold(*reg, list, kOwnList, index);
  const tlv_t* outer = outerOf(mv2018_pmvlist_data_by_index(list, index),
                               static_cast<int>(p_mvlistdata_head_by_index(list, index)->data_len));
  if (!outer) return nullptr;
  if (item(outer, 0xE9, nullptr)) {
    if (length) *length = -1;
    return nullptr;
  }
  int n = 0;
  if (item(outer, 0xE6, nullptr) && more) *more = 1;
  if (const unsigned char* v = item(outer, 0xE8, &n)) copyText(e8, e8Size, v, n, -1);
  const unsigned char* ed = item(outer, 0xED, &n);
  if (ed && length) *length = n;
  return ed;
}

}  // namespace zocomm
