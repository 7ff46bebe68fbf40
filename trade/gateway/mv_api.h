#pragma once
// The gateway client's interface as the trade session uses it (exported
// with C linkage by gateway_c_api.cpp): registrations, requests and
// answers with their UTF-8 / GBK conversion, the answer callback, link
// operations on ready links, and the digest and cipher helpers. Start-up
// and shutdown are mv_startup.h's.
//
// Any thread may call these; a registration is used by one thread at a
// time. Handles and wait slots outside the table give -105 or null.
// Request bodies may carry passwords: they are never logged, and every
// copy is wiped.

#include "trade/gateway/mv_context.h"

namespace zocomm {

// A registration with its own message list: its handle, or -77.
int MV_zo_login();
// A registration without a list: its handle, or -63.
int MV_rts_login();

// Converts the UTF-8 body (length bytes, no zero inside) to GBK and sends
// it for `service` as request `name`; `extra` (4 bytes) goes out as EF
// when given. 0; -96 no conversion buffer; -105 empty or invalid body, no
// ready link, too long, or the send failed (nothing is sent then).
int MV_send_request(int handle, const char*, const char*, const char* service, const char* name,
                    const char* body, int length, int waitSlot, const unsigned char* extra);
// Waits for the answer of (handle, wait slot): a new zero-terminated UTF-8
// text (free with MV_free_ans) with its length in *length, or null (length
// left alone, or kAnswerTooLarge for an answer dropped as too large).
// *flag = 0. Invalid GBK comes back with U+FFFD in its place.
char* MV_recv_answer(int handle, int waitSlot, int seconds, int* length, int* flag, unsigned char*);
// The same without conversion: the GBK answer inside the client's answer
// buffer, valid until the handle's next receive call; never freed.
unsigned char* MV_recv_ans(int handle, int waitSlot, int seconds, int* length, int* flag,
                           unsigned char*);
int MV_free_ans(char* buffer);  // 0
// -1 for null (the earlier callback stays), else 0.
int MV_set_async_ans_cb(mv2018_async_ans_cb callback);

// Link operations over the first slot-count records. A record matches a
// text when its unit id is not empty and occurs in the text.
// The 1-based slot of the first ready match (of any ready link for a null
// or empty text), or 0.
int MV_have_link_check(const char* text);
// Pauses every ready match and closes it; 0.
int MV_disconnect_all_connect(const char* text);
// Clears the pause of every match; 0.
int MV_connect_all_connect(const char* text);
// The last match's remote IP text into out: 0; -1 when it does not fit
// (out untouched).
int MV_get_remote_ip(const char* text, char* out, int size);

// SM3 as 64 lower-case hex characters (out size at least 88): 0 or -1.
int MV_sm3_buf(const char* data, int length, char* out, int size);
int MV_sm3_file(const char* path, char* out, int size);
// The keyed cipher (mode 1) as lower-case hex (out size 2 x length + 88):
// 0 or -1. Decryption takes the hex text and writes the plain text.
int MV_sm4_encrypt_buf(const char* data, int length, const char* key, int keylen, char* out,
                       int size);
int MV_sm4_decrypt_buf(const char* hex, int length, const char* key, int keylen, char* out,
                       int size);

// The CA public-key X text of the settings (64 upper-case hex characters).
const char* mv2018_get_smx_ca_pax();

}  // namespace zocomm
