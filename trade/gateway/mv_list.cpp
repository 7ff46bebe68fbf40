#include "trade/gateway/mv_list.h"

#include "trade/gateway/gateway_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zocomm {
namespace {

constexpr int kNullList = -9999;
constexpr int kNoRoom = -3999;

time_t now() { return gatewaySettings().clock(); }

class ListLock {
 public:
  explicit ListLock(mv2018_list_ctx_t* list) : list_(list) {
    if (mv2018_lock_lock(&list_->mutex) != 0) mv2018_clean_exit();
  }
  ~ListLock() {
    if (mv2018_lock_unlock(&list_->mutex) != 0) mv2018_clean_exit();
  }
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;

 private:
  mv2018_list_ctx_t* list_;
};

uint32_t sliceLength(uint32_t dataLength) { return ((dataLength + 2048) & ~7u) + 88; }

bool isNode(const mv2018_list_ctx_t* list, int index) {
  return index >= 1 && static_cast<uint32_t>(index) < list->node_count;
}

// Where the next slice goes: 1 high region, 0 low region, -1 no room.
int placement(const mv2018_list_ctx_t* list, uint32_t dataLength) {
  // Also keeps the slice length below from wrapping.
  if (dataLength > list->area_size) return -1;
  uint32_t slice = sliceLength(dataLength);
  if (list->high_bottom > list->quarter && list->low_top > list->half &&
      slice + 888 < list->high_bottom)
    return 1;
  if (static_cast<uint64_t>(list->low_top) + dataLength + 2216 <= list->area_size) return 0;
  return -1;
}

void placeSlice(mv2018_list_ctx_t* list, mv2018_list_data_head_t* node) {
  if (placement(list, node->data_len) == 1) {
    list->high_bottom -= node->slice_len;
    node->offset = list->high_bottom;
  } else {
    node->offset = list->low_top;
    list->low_top += node->slice_len;
  }
  list->bytes_in_use += static_cast<int32_t>(node->slice_len);
  if (list->bytes_in_use > list->most_bytes_in_use) {
    list->most_bytes_in_use = list->bytes_in_use;
    list->most_bytes_time = now();
  }
}

int takeNode(mv2018_list_ctx_t* list, uint32_t dataLength) {
  for (uint32_t i = 1; i < list->node_count; ++i) {
    mv2018_list_data_head_t& node = list->heads[i];
    if (node.in_use != 0) continue;
    node.in_time = now();
    node.mark = static_cast<uint32_t>(mv2018_rand());
    node.in_use = static_cast<uint32_t>(mv2018_rand()) / 2 + 1;
    node.data_len = dataLength;
    node.slice_len = sliceLength(dataLength);
    return static_cast<int>(i);
  }
  return -1;
}

void linkAtEnd(mv2018_list_ctx_t* list, int index) {
  mv2018_list_data_head_t& head = list->heads[0];
  int last = head.prev;
  if (head.next == 0)
    head.next = index;
  else
    list->heads[last].next = index;
  list->heads[index].prev = last;
  list->heads[index].next = 0;
  head.prev = index;
  list->heads[index].owner = list;
  list->nodes_in_use++;
}

void unlink(mv2018_list_ctx_t* list, int index) {
  mv2018_list_data_head_t& node = list->heads[index];
  if (node.prev) list->heads[node.prev].next = node.next;
  else list->heads[0].next = node.next;
  if (node.next) list->heads[node.next].prev = node.prev;
  else list->heads[0].prev = node.prev;
}

// Takes an unlinked node back to free: its slice and header are wiped.
void dropNode(mv2018_list_ctx_t* list, int index) {
  mv2018_list_data_head_t& node = list->heads[index];
  list->bytes_in_use -= static_cast<int32_t>(node.slice_len);
  memset(list->data + node.offset, 0, node.slice_len);
  memset(&node, 0, sizeof node);
  list->nodes_in_use--;
}

void recompute(mv2018_list_ctx_t* list) {
  if (list->heads[0].next == 0) {
    list->low_top = list->high_bottom = 0;
    return;
  }
  const GatewaySettings& settings = gatewaySettings();
  if (list->lifetime != 0) {
    time_t limit = static_cast<time_t>(list->lifetime) + settings.listExpirySlackSeconds;
    for (int i = list->heads[0].next; i != 0;) {
      mv2018_list_data_head_t& node = list->heads[i];
      int next = node.next;
      if (node.in_use && node.keep_count < kMvListKeepForever && now() - node.in_time > limit) {
        unlink(list, i);
        dropNode(list, i);
      }
      i = next;
    }
  }
  uint32_t maxEnd = 0;
  uint32_t minStart = list->low_top;
  for (int i = list->heads[0].next; i != 0; i = list->heads[i].next) {
    const mv2018_list_data_head_t& node = list->heads[i];
    if (node.offset + node.slice_len > maxEnd) maxEnd = node.offset + node.slice_len;
    if (node.offset < minStart) minStart = node.offset;
  }
  if (list->heads[0].next == 0) {
    list->low_top = list->high_bottom = 0;
    return;
  }
  if (maxEnd > 0 && maxEnd < list->low_top) list->low_top = maxEnd;
  if (minStart > 0 && minStart < maxEnd) list->high_bottom = minStart;
}

int findNode(const mv2018_list_ctx_t* list, uint32_t sno) {
  for (int i = list->heads[0].next; i != 0; i = list->heads[i].next)
    if (sno == 0 || list->heads[i].sno == sno) return i;
  return -1;
}

void releaseNode(mv2018_list_ctx_t* list, int index) {
  unlink(list, index);
  dropNode(list, index);
  // An emptied list has its whole area again; otherwise the low region
  // would stay where its last slice ended, and what the list can take
  // would depend on what it took before.
  if (list->heads[0].next == 0)
    list->low_top = list->high_bottom = 0;
  else if (list->low_top > list->half)
    recompute(list);
}

}  // namespace

int mv2018_mvlist_ctx_init(mv2018_list_ctx_t** out, unsigned count, unsigned nodes, unsigned size) {
  auto* lists = static_cast<mv2018_list_ctx_t*>(calloc(count ? count : 1, sizeof(mv2018_list_ctx_t)));
  *out = lists;
  if (!lists) return -1;
  int tag = mv2018_rand();
  for (unsigned i = 0; i < count; ++i) {
    mv2018_list_ctx_t& list = lists[i];
    snprintf(list.name, sizeof list.name, "mvlist%-u%-d", static_cast<unsigned>(tag), i);
    list.index = i;
    list.list_array = lists;
    list.node_count = nodes;
    list.area_size = size;
    if (mv2018_create_mvlist(&list) != 0) return -1;
  }
  return 0;
}

int mv2018_create_mvlist(mv2018_list_ctx_t* list) {
  if (!list) return kNullList;
  list->quarter = list->area_size / 4;
  list->half = list->area_size / 2;
  list->lifetime = gatewaySettings().listLifetimeSeconds;
  size_t headers = (static_cast<size_t>(list->node_count) + 1) * sizeof(mv2018_list_data_head_t);
  auto* block = static_cast<unsigned char*>(calloc(1, headers + list->area_size));
  if (!block) return -1;
  list->heads = reinterpret_cast<mv2018_list_data_head_t*>(block);
  list->data = block + headers;
  list->low_top = list->high_bottom = 0;
  if (mv2018_lock_init(&list->mutex, list->name) != 0) {
    free(block);
    list->heads = nullptr;
    return -1;
  }
  list->valid = 1;
  return 0;
}

int mv2018_delete_mvlist(mv2018_list_ctx_t* list) {
  if (!list) return kNullList;
  if (list->heads) {
    free(list->heads);
    mv2018_lock_free(&list->mutex);
  }
  memset(list, 0, sizeof *list);
  return 0;
}

int mv2018_mvlist_append_data(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head,
                              const void* data) {
  if (!list) return kNullList;
  if (!list->valid || !head) return kNoRoom;
  ListLock lock(list);
  if (placement(list, head->data_len) < 0) return kNoRoom;
  int index = takeNode(list, head->data_len);
  if (index < 0) return kNoRoom;
  linkAtEnd(list, index);
  mv2018_list_data_head_t& node = list->heads[index];
  node.sno = head->sno;
  node.total_len = head->total_len;
  node.keep_count = head->keep_count >= kMvListKeepForever ? head->keep_count : 0;
  node.more = head->more;
  placeSlice(list, &node);
  if (data && head->data_len) memcpy(list->data + node.offset, data, head->data_len);
  return 0;
}

int mv2018_mvlist_get_msgbuf_node_index(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head) {
  if (!list) return -199;
  if (!list->valid || !head) return kNoRoom;
  ListLock lock(list);
  if (placement(list, head->data_len) < 0) return kNoRoom;
  int index = takeNode(list, head->data_len);
  if (index < 0) return -1;
  linkAtEnd(list, index);
  mv2018_list_data_head_t& node = list->heads[index];
  node.sno = head->sno;
  node.own_index = static_cast<uint32_t>(index);
  node.keep_count =
      head->keep_count >= kMvListKeepForever ? head->keep_count : head->keep_count + 1;
  placeSlice(list, &node);
  return index;
}

int mv2018_mvlist_msg_ok(mv2018_list_ctx_t* list, uint32_t* sno) {
  if (!list) return kNullList;
  if (!list->valid) return kNoRoom;
  ListLock lock(list);
  uint32_t wanted = sno ? *sno : 0;
  for (int i = list->heads[0].next; i != 0; i = list->heads[i].next) {
    const mv2018_list_data_head_t& node = list->heads[i];
    if (node.more == 0 && (wanted == 0 || node.sno == wanted)) {
      if (sno) *sno = node.sno;
      return static_cast<int>(node.total_len);
    }
  }
  return 0;
}

int mv2018_mvlist_get_data_node_index(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head,
                                      int* index, char* data, int* size) {
  if (!list) return kNullList;
  if (!list->valid) return kNoRoom;
  ListLock lock(list);
  int found = findNode(list, head ? head->sno : 0);
  if (found < 0) return -1;
  if (index) {
    *index = found;
    return 0;
  }
  mv2018_list_data_head_t& node = list->heads[found];
  if (data) {
    // A piece is never thrown away for want of room in the caller's buffer.
    if (!size || *size <= static_cast<int>(node.data_len)) return -2;
    memcpy(data, list->data + node.offset, node.data_len);
    *size = static_cast<int>(node.data_len);
  }
  releaseNode(list, found);
  return 0;
}

int mv2018_mvlist_free_msgbuf_by_index(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head) {
  if (!list) return kNullList;
  if (!list->valid || !head) return -1;
  ListLock lock(list);
  int i = static_cast<int>(head->own_index);
  if (!isNode(list, i)) return -1;
  const mv2018_list_data_head_t& node = list->heads[i];
  if (node.in_use == 0) return -1;
  if (head->mark != 0 && head->mark != node.mark) return -1;
  if (head->in_time > 0 && head->in_time != node.in_time) return -1;
  const GatewaySettings& settings = gatewaySettings();
  long margin = static_cast<long>(list->lifetime) - static_cast<long>(settings.listReleaseMarginSeconds);
  if (now() - node.in_time > margin) return -1;
  releaseNode(list, i);
  return 0;
}

int mv2018_mvlist_have_data(const mv2018_list_ctx_t* list) {
  if (!list) return kNullList;
  if (!list->valid || !list->heads) return 0;
  // Read under the lock: the receive thread appends while the reader asks.
  ListLock lock(const_cast<mv2018_list_ctx_t*>(list));
  return list->heads[0].next;
}

unsigned char* mv2018_pmvlist_data_by_index(mv2018_list_ctx_t* list, int index) {
  mv2018_list_data_head_t* node = p_mvlistdata_head_by_index(list, index);
  return node ? list->data + node->offset : nullptr;
}

mv2018_list_data_head_t* p_mvlistdata_head_by_index(mv2018_list_ctx_t* list, int index) {
  if (!list || !list->heads || index < 0 || static_cast<uint32_t>(index) >= list->node_count)
    return nullptr;
  return &list->heads[index];
}

int mv2018_mvlist_get_node_mark_by_index(const mv2018_list_ctx_t* list, int index) {
  if (!list) return kNullList;
  auto* node = p_mvlistdata_head_by_index(const_cast<mv2018_list_ctx_t*>(list), index);
  return node ? static_cast<int>(node->mark) : 0;
}

time_t mv2018_mvlist_get_node_in_timet_by_index(const mv2018_list_ctx_t* list, int index) {
  auto* node = p_mvlistdata_head_by_index(const_cast<mv2018_list_ctx_t*>(list), index);
  return node ? node->in_time : 0;
}

long mv2018_mvlist_get_node_lifetime_by_index(const mv2018_list_ctx_t* list, int index) {
  auto* node = p_mvlistdata_head_by_index(const_cast<mv2018_list_ctx_t*>(list), index);
  return node ? static_cast<long>(now() - node->in_time) : 10000;
}

int mv2018_mvlist_mem_inuse_check(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head) {
  if (!list) return kNullList;
  if (!list->valid || !head) return -1;
  ListLock lock(list);
  return placement(list, head->data_len) < 0 ? -1 : 0;
}

int mv2018_mvlist_new_node_index(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head) {
  if (!list) return kNullList;
  if (!list->valid || !head) return -1;
  ListLock lock(list);
  return takeNode(list, head->data_len);
}

int mv2018_mvlist_get_next_msg_start(mv2018_list_ctx_t* list) {
  if (!list) return kNullList;
  if (!list->valid) return kNoRoom;
  ListLock lock(list);
  recompute(list);
  return 0;
}

}  // namespace zocomm
