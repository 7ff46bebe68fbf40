#pragma once
// The gateway address a link connects to next. Weighted lines (from the
// link's own section, else its unit) are walked in proportion to their
// weights, never the same line twice in a row, and each line's addresses
// in turn from a random start; a per-unit local list in the local settings
// file replaces them when switched on. The choice state lives in the
// client-thread context; only that thread calls these.

#include "trade/gateway/mv_clt_ctx.h"

namespace zocomm {

// Local list switch of a preparation: the use-local flag and, when on, the
// local address and line counts.
void mv2018_clt_local_switch(mv2018_clt_thd_ctx_t* ctx);
// Rebuilds the cumulative line weights; the number of lines.
int mv2018_clt_get_line_count(mv2018_clt_thd_ctx_t* ctx, int slot);
// Chooses ctx->address. 0; -1055 no context; -1103 a local line without
// addresses; -1153 a line without addresses; -1 nothing to choose. A line's
// "CountOfIP" of 0 or no number counts as missing, a zero weight total as
// no lines, an address whose IP part is over 24 characters as missing.
int mv2018_clt_get_remote_ip(mv2018_clt_thd_ctx_t* ctx);

int mv2018_get_local_ip_count(int slot);
int mv2018_get_local_line_count(int slot);
// out[i] = in[0] + ... + in[i]; 0.
int mv2018_change_array(const int* in, int count, int* out);
// First i with value < array[i]; -1 when value < 0 or value >= the last.
int mv2018_find_index_array(const int* array, int count, int value);

}  // namespace zocomm
