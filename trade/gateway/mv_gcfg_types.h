#pragma once
/* Context records of the data sets, tables, configuration containers and
   SM2 ciphertexts, shared by the C interface and the C++ code. In memory
   only; the caller owns them. */

#include <openssl/ec.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct mv2018_gset_ctx_t {
  int owned; /* 1 owns both buffers, 0 a view */
  unsigned char filler[80];
  unsigned char* sys_pos;
  unsigned char* sys_buf;
  int sys_cap;
  unsigned sys_len;
  unsigned char* app_pos;
  unsigned char* app_buf; /* the serialised set once closed or viewed */
  int app_cap;
  unsigned app_len;
} mv2018_gset_ctx_t;

typedef struct mv2018_gset_table_ctx_t {
  int owned; /* 2 owns both buffers, 0 empty or a view */
  int col_open;
  int cols;
  int rows;
  int width_sum;
  int fields;
  char name[68];
  unsigned char* head_pos;
  unsigned char* head; /* the whole table once closed or viewed */
  unsigned head_cap;
  unsigned head_len;
  unsigned char* field_pos;
  unsigned char* field;
  int field_cap;
  unsigned field_len;
} mv2018_gset_table_ctx_t;

typedef struct mv2018_gcfg_ctx_t {
  int parts; /* owned parts set up by the builder; 0 for loaded views */
  char name[88];
  char key_id[8];
  char sign_flag[8];
  unsigned char cfg_digest[32];
  mv2018_gset_table_ctx_t ini_table;
  mv2018_gset_ctx_t cfg_set;
  mv2018_gset_ctx_t sign_set;
  mv2018_gset_ctx_t gcfg_set;
  int cfg_len;
  int sign_len;
  int image_len;
  unsigned char* cfg_ptr;
  unsigned char* sign_ptr;
  unsigned char* image;
} mv2018_gcfg_ctx_t;

typedef struct sm2_ciphertext_value_st {
  EC_POINT* C1;
  unsigned char C2[888];
  uint64_t C2_len;
  unsigned char C3[64];
  unsigned int C3_len;
} sm2_ciphertext_value_st;

#ifdef __cplusplus
}

static_assert(offsetof(mv2018_gset_ctx_t, sys_pos) == 88, "gset layout");
static_assert(offsetof(mv2018_gset_ctx_t, app_len) == 132, "gset layout");
static_assert(sizeof(mv2018_gset_ctx_t) == 136, "gset layout");
static_assert(offsetof(mv2018_gset_table_ctx_t, name) == 24, "table layout");
static_assert(offsetof(mv2018_gset_table_ctx_t, head_pos) == 96, "table layout");
static_assert(offsetof(mv2018_gset_table_ctx_t, field_len) == 140, "table layout");
static_assert(sizeof(mv2018_gset_table_ctx_t) == 144, "table layout");
static_assert(offsetof(mv2018_gcfg_ctx_t, cfg_digest) == 108, "gcfg layout");
static_assert(offsetof(mv2018_gcfg_ctx_t, ini_table) == 144, "gcfg layout");
static_assert(offsetof(mv2018_gcfg_ctx_t, cfg_set) == 288, "gcfg layout");
static_assert(offsetof(mv2018_gcfg_ctx_t, gcfg_set) == 560, "gcfg layout");
static_assert(offsetof(mv2018_gcfg_ctx_t, image) == 728, "gcfg layout");
static_assert(sizeof(mv2018_gcfg_ctx_t) == 736, "gcfg layout");
static_assert(offsetof(sm2_ciphertext_value_st, C2_len) == 896, "cv layout");
static_assert(offsetof(sm2_ciphertext_value_st, C3) == 904, "cv layout");
static_assert(offsetof(sm2_ciphertext_value_st, C3_len) == 968, "cv layout");
static_assert(sizeof(sm2_ciphertext_value_st) == 976, "cv layout");
#endif
