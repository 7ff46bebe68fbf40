#pragma once
// Gateway links. Each configured link has a client thread that chooses an
// address, connects (directly or through a proxy tunnel), sends the hello,
// waits for the hand-shake, idles while the link is ready and reconnects
// when it drops. The dead-link cleaner pings ready links and closes silent
// ones; the asynchronous answer thread hands finished answers to the
// application's callback. Every thread here ends on its own once the
// context's stop flag is set.

#include "trade/gateway/mv_clt_ctx.h"
#include "trade/gateway/mv_context.h"

namespace zocomm {

// Takes a slot for client number n and starts its client thread. 0; -1
// when no slot is free or the thread cannot be created (logged; the slot
// is given back and other links run on).
int mv2018_start_clt_thd(mv2018_net_ctx_t* table, int clientNo);
// Thread entry of a client link; the argument is its record.
void* mv2018_clt_thread(void* record);
// Prepares an attempt: settings refresh, address choice, proxy fields,
// target. 0, or -864 (no context), -866 (negative slot), -903 (no address).
int mv2018_clt_connect_0(mv2018_clt_thd_ctx_t* ctx);

// Closes the link's current connection once (an atomic test-and-set of the
// closed mark): secrets go, state 0, and the socket is retired to the
// receive thread (mv_receiver.h), which closes it once it no longer reads
// it; a record that is no client link also gives its slot back. Always 0.
int mv2018_svr_wkthd_close_socket(int slot, int mark);

// Thread entry of the dead-link cleaner (its own record).
void* mv2018_link_real_clean_thread(void* record);
// One sweep over the ready links: close silent ones, ping the others. 0.
int mv2018_cut_no_data_dead_link();
// Thread entry of the asynchronous answer thread (a record with a list).
void* mv2018_async_recv(void* record);

}  // namespace zocomm
