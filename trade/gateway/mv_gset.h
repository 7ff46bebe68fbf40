#pragma once
// Data sets: a 0x88 container item holding system items and one 0x89
// container of application items, built in growing buffers or viewed over
// bytes someone else owns. Length-prefixed (LV) items: 7-bit big-endian
// groups of (value length + 1), the value, a zero byte. A context belongs to
// its caller; a view must not outlive its bytes. Getters trust the set: run
// mv2018_gset_check_gset on received bytes first.

#include "trade/gateway/mv_gcfg_types.h"

namespace zocomm {

int mv2018_gset_ctx_init(mv2018_gset_ctx_t* ctx);  // 0; -26, -34, -38
int mv2018_gset_ctx_free(mv2018_gset_ctx_t* ctx);  // 0; -1

// Append one item (tag of 1..5 bytes, non-empty value); its length, or
// -84 no (owned) context, -85 no value, -94 allocation, -101 refused.
int mv2018_gset_add_app_data_ex(mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                                const unsigned char* value, int valuelen, int container);
int mv2018_gset_add_app_data(mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                             const unsigned char* value, int valuelen);
// The same for system items: -129, -133, -143, -150.
int mv2018_gset_add_sys_data_ex(mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                                const unsigned char* value, int valuelen, int container);
int mv2018_gset_add_sys_data(mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                             const unsigned char* value, int valuelen);
// Closes the application part into a 0x89 system item; its length, -174,
// -178 (also with no application items).
int mv2018_gset_add_app_data_end(mv2018_gset_ctx_t* ctx);
// Closes the set into the application buffer; the set's length, -195, -203.
int mv2018_gset_add_sys_data_end(mv2018_gset_ctx_t* ctx);
// The serialised set; its length, -223, -224, -225 nothing built.
int mv2018_gset_get_gset(mv2018_gset_ctx_t* ctx, unsigned char** out);

// Nested item count of a consistent set within `length` bytes, 0 when not.
int mv2018_gset_check_gset(const unsigned char* bytes, int length);  // -242
int mv2018_gset_set_wk_gset(mv2018_gset_ctx_t* ctx, const unsigned char* bytes, int length);

// Value pointer and length of the first item with that tag.
int mv2018_gset_get_sys_data_ex(const mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                                const unsigned char** value);  // -280, -281, -288
int mv2018_gset_get_app_data_ex(const mv2018_gset_ctx_t* ctx, const unsigned char* tag, int taglen,
                                const unsigned char** value);      // -352..-369
int mv2018_gset_get_app_data_count(const mv2018_gset_ctx_t* ctx);  // -307, -315
int mv2018_gset_get_sys_data_count(const mv2018_gset_ctx_t* ctx);  // -331
// n-th item, 1-based; tag copied into tag[8]. 0, or -390..-403 / -424..-429.
int mv2018_gset_get_app_data_by_sno(const mv2018_gset_ctx_t* ctx, unsigned char* tag, int* taglen,
                                    int* valuelen, const unsigned char** value, int n);
int mv2018_gset_get_sys_data_by_sno(const mv2018_gset_ctx_t* ctx, unsigned char* tag, int* taglen,
                                    int* valuelen, const unsigned char** value, int n);

// Header bytes written (1..4); -1 for a negative length or size < length + 8.
int mv2018_gset_set_lv_len(unsigned char* buffer, int size, int valuelen);
// Whole item size, or -1.
int mv2018_gset_set_lv(unsigned char* buffer, int size, const unsigned char* value, int valuelen);
// Header and stored length (value + zero byte) of one item; their sum, or
// -516, -517, -518, -573 header over 4 bytes, -581 item past `available`.
int mv2018_gset_get_lv_value(const unsigned char* bytes, int available, int* headlen, int* valuelen,
                             const unsigned char** value);
// Offset of the n-th item (1-based), or -1.
int mv2018_gset_get_lv_by_sno(const unsigned char* bytes, int length, int n, int* headlen,
                              int* valuelen, const unsigned char** value);

}  // namespace zocomm
