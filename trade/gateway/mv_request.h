#pragma once
// The way out: choosing a ready link for a service and sending a request
// message on it (items E0, E1, EB, E2, EF, F0, EC inside the outer item).
// The message base of a request names the sending registration (a) and the
// chosen link (b); its sequence number goes into the registration's wait
// slot, where the answer side looks for it.
//
// Any thread may send. Requests of registration 0 (the asynchronous answer
// thread's, shared by every asynchronous request) build their message base
// under the slot mutex; any other registration is used by one thread.

namespace zocomm {

constexpr int kRequestLimit = 61600;  // body and extras together
constexpr int kRequestItemCapacity = 887;
constexpr int kRequestBodyCapacity = 61887;

// 0 sent; -1999 no ready link for the service; -2999 too long; -1 an item
// could not be built or the frame could not be sent (also for a handle or
// wait slot outside the table, or a negative length).
int mv2018_send_request_ex(int handle, const char* service, const char* name, const char* body,
                           int bodyLength, int waitSlot, const unsigned char* extra1,
                           int extra1Length, const unsigned char* extra2, int extra2Length);

// The slot of the ready link that serves `service` (see the unit file's
// "UnitIDAlias", the unit id, and the address when given); of two
// candidates the first unless its round-trip time is longer than the
// second's. -1 when there is none.
int mv2018_find_resnd_clt_net_thd_idx(const char* service, const char* name, const char* address);

}  // namespace zocomm
