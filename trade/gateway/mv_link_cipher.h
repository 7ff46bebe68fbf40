#pragma once
// The link key block and the link cipher. Every frame of a link, both
// directions, is enciphered under the key block of the link's state at that
// moment: SM3(CA-Y digest || CA-X text) before the keys are agreed,
// SM3(K1 || R || K2) while the confirmation is pending, and
// SM3(K1 || R || K2 || N) once ready. Key and digest state are wiped after
// every call.

#include "trade/gateway/mv_context.h"

namespace zocomm {

// The 32-byte block for the record's current state; the caller holds the
// record's wire lock.
void mv2018_link_key_block(const mv2018_net_thd_ctx_t& link, unsigned char out[32]);

// Enciphers (mode 1) or deciphers (any other mode) `length` bytes under the
// record's key block; the caller holds the wire lock. `in` and `out` may be
// the same buffer.
void mv2018_link_cipher_locked(const mv2018_net_thd_ctx_t& link, int mode, unsigned length,
                               const unsigned char* in, unsigned char* out);

// The same for a slot, taking its wire lock; nothing for an unknown slot.
void mv2018_net_thd_msgsmx_ex(int slot, int mode, unsigned length, const unsigned char* in,
                              unsigned char* out);

}  // namespace zocomm
