#pragma once
// Message lists: a fixed number of node headers kept as a doubly linked list
// in arrival order, and one preallocated data area from which each node gets
// a slice. Nothing is allocated after creation. Header 0 is the list head
// (next = first node, prev = last node); nodes use indices 1..node_count-1.
//
// Each list has its own mutex; appends, finds, releases and
// mv2018_mvlist_have_data are serialised by it. The *_by_index lookups read
// without it: they serve the holder of a node, whose header no other thread
// changes.
// A failed lock or unlock ends the process. Node ages use the settings
// clock; lifetime, expiry slack and release margin come from the settings.

#include "trade/gateway/mv_runtime.h"

#include <cstdint>
#include <ctime>

namespace zocomm {

struct mv2018_list_ctx_t;

// A node header; the same record describes a node to add, find or release.
struct mv2018_list_data_head_t {
  uint32_t sno;         // sequence number, 0 = none
  uint32_t data_len;
  uint32_t mark;        // random, drawn when the node is taken
  int32_t next;
  int32_t prev;
  uint32_t slice_len;   // ((data_len + 2048) & ~7) + 88
  time_t in_time;
  uint32_t offset;      // of the slice in the data area
  mv2018_list_ctx_t* owner;
  uint32_t total_len;   // of the assembled answer this piece belongs to
  int32_t keep_count;   // >= 88888: never expires
  uint32_t own_index;   // buffer nodes; in a release head, the node to free
  unsigned char more;   // 1 when more pieces of the answer follow
  uint32_t in_use;      // non-zero while taken
};

struct mv2018_list_ctx_t {
  uint32_t node_count;
  char name[92];
  mv2018_list_data_head_t* heads;  // node_count + 1 headers, then the area
  mv2018_list_ctx_t* list_array;
  uint32_t index;
  uint32_t nodes_in_use;
  int32_t bytes_in_use;
  int32_t most_bytes_in_use;
  time_t most_bytes_time;
  uint32_t area_size;
  uint32_t quarter;
  uint32_t half;
  unsigned char* data;
  uint32_t low_top;      // the low region grows upward from 0
  uint32_t high_bottom;  // the high region grows downward
  uint32_t lifetime;
  mv2018_mutex_t mutex;
  uint32_t valid;
};

constexpr int32_t kMvListKeepForever = 88888;

// Allocates `count` lists (*out, freed with free() after deleting each).
// 0, or -1; lists created so far stay.
int mv2018_mvlist_ctx_init(mv2018_list_ctx_t** out, unsigned count, unsigned nodes, unsigned size);
int mv2018_create_mvlist(mv2018_list_ctx_t* list);  // 0, -1 allocation, -9999 null
int mv2018_delete_mvlist(mv2018_list_ctx_t* list);  // 0, -9999 null

// 0 stored; -3999 no room, no free node or list not valid; -9999 null.
int mv2018_mvlist_append_data(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head,
                              const void* data);
// Index of a new buffer node (slice reserved, nothing copied); -1 no free
// node; -3999 no room or not valid; -199 null.
int mv2018_mvlist_get_msgbuf_node_index(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head);
// Total length of the first complete answer with *sno (any when 0, then
// written back); 0 none; -3999 not valid; -9999 null.
int mv2018_mvlist_msg_ok(mv2018_list_ctx_t* list, uint32_t* sno);
// Finds the first node with head->sno (the first node when 0). With `index`
// the node stays and its index is returned there. Without, the node is taken
// out: its data is copied when *size exceeds its length (*size is then set
// to it) and the node is released. 0 found; -1 not found; -2 (node kept)
// when `data` is given but *size is too small; -3999 not valid; -9999 null.
int mv2018_mvlist_get_data_node_index(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head,
                                      int* index, char* data, int* size);
// Releases head->own_index when its mark and in-time still match (0 skips
// that check) and it is younger than lifetime - margin. 0; -1 refused;
// -9999 null.
int mv2018_mvlist_free_msgbuf_by_index(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head);
int mv2018_mvlist_have_data(const mv2018_list_ctx_t* list);  // first index, 0 empty, -9999 null

unsigned char* mv2018_pmvlist_data_by_index(mv2018_list_ctx_t* list, int index);
mv2018_list_data_head_t* p_mvlistdata_head_by_index(mv2018_list_ctx_t* list, int index);
int mv2018_mvlist_get_node_mark_by_index(const mv2018_list_ctx_t* list, int index);
time_t mv2018_mvlist_get_node_in_timet_by_index(const mv2018_list_ctx_t* list, int index);
long mv2018_mvlist_get_node_lifetime_by_index(const mv2018_list_ctx_t* list, int index);

// 0 when the area has room for head->data_len, else -1; -9999 null.
int mv2018_mvlist_mem_inuse_check(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head);
// Takes a free header: its index, -1 none, -9999 null.
int mv2018_mvlist_new_node_index(mv2018_list_ctx_t* list, const mv2018_list_data_head_t* head);
// Discards expired nodes and recomputes the region offsets. 0; -3999 not
// valid; -9999 null.
int mv2018_mvlist_get_next_msg_start(mv2018_list_ctx_t* list);

}  // namespace zocomm
