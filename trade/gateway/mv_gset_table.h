#pragma once
// Tables: rows of LV text fields behind a header that carries the row and
// column counts, the field-area place, each row's end offset and an SM3
// digest of everything from byte 64 on. Row 0 holds the column names, row 1
// random filler, data rows follow. Built in growing buffers or viewed over
// bytes someone else owns; run mv2018_gset_table_check_table_ex on received
// bytes before viewing them.

#include "trade/gateway/mv_gcfg_types.h"

namespace zocomm {

// A null or empty name gives an empty context and 0. Else 0; -635, -647,
// -651 allocation, -660 name not written. Names over 62 characters keep 8.
int mv2018_gset_table_ctx_init(mv2018_gset_table_ctx_t* ctx, const char* name);
int mv2018_gset_table_ctx_free(mv2018_gset_table_ctx_t* ctx);  // 0; -1

// New column count; -708, -709, -713. Type and reserved are not used.
int mv2018_gset_table_add_col(mv2018_gset_table_ctx_t* ctx, const char* name, char type, int width,
                              int reserved);
// Closes row 0 and adds the filler row; 0, -729, -730 no columns, -749.
int mv2018_gset_table_add_col_end(mv2018_gset_table_ctx_t* ctx);
// 0; -767, -768, -774, -779, -796.
int mv2018_gset_table_add_field_value(mv2018_gset_table_ctx_t* ctx, const unsigned char* value,
                                      int length);
// Table length; -821, -822 no columns, -823 no rows, -824 row incomplete,
// -834 allocation.
int mv2018_gset_table_add_field_end(mv2018_gset_table_ctx_t* ctx);
int mv2018_gset_table_get_table(mv2018_gset_table_ctx_t* ctx, unsigned char** out);

// View; -875, -876 (fewer than 80 bytes).
int mv2018_gset_table_set_wk_table(mv2018_gset_table_ctx_t* ctx, const unsigned char* bytes,
                                   int length);
// 1 intact, 0 not; -910 no bytes.
int mv2018_gset_table_check_table_ex(const unsigned char* bytes, int length);
int mv2018_gset_table_get_len(const mv2018_gset_table_ctx_t* ctx);        // -951, -958
int mv2018_gset_table_get_row_count(const mv2018_gset_table_ctx_t* ctx);  // -973
int mv2018_gset_table_get_col_count(const mv2018_gset_table_ctx_t* ctx);  // -990
// Points at a field; its length with the zero byte, or -1014..-1043.
int mv2018_gset_table_get_field_value(const mv2018_gset_table_ctx_t* ctx, int row, int col,
                                      const unsigned char** value);
// First column whose name begins with `name`; -1 none; -1060, -1065.
int mv2018_gset_table_get_col_sno_by_name(const mv2018_gset_table_ctx_t* ctx, const char* name);
int mv2018_gset_table_get_col_name_by_index(const mv2018_gset_table_ctx_t* ctx, int index,
                                            char* buffer, int size);  // 0; -1085, -1088
// "name=value&" per column, ";" per data row, into a new text freed with
// mv2018_gset_table_free_str; its length, or -1121.
int mv2018_gset_table_get_table2str(const mv2018_gset_table_ctx_t* ctx, char** out);
int mv2018_gset_table_free_str(char* text);

}  // namespace zocomm
