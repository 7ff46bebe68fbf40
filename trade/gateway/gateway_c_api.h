/*
 * Offers the gateway client to C callers, from start-up and requests to ciphers, configuration and
 * the single steps of DES. An answer can reach the caller by a receive call that names a handle
 * and wait slot, or by a registered callback. The extern "C" block keeps the symbol names plain,
 * so they carry no parameter types: a program built against an older signature still links and
 * then passes the wrong arguments. gateway_c_api.cpp includes these declarations, so a parameter
 * list changed on one side alone fails to compile there.
 */
#pragma once
/* The C entry points of the gateway client in libzocomm. Each forwards to the
   C++ code in trade/gateway/ of the same name; contracts are documented there
   (mv_sm3.h, mv_sm4.h, mv_sm4_keyed.h, mv_conf.h, mv_info.h, mv_des.h,
   des_core.h, mv_gcfg_builder.h, mv_gcfg.h, mv_gset.h, mv_codepage.h,
   mv_startup.h, mv_api.h, mv_answer.h). Buffers are the caller's unless a
   function says otherwise. */

#include "trade/gateway/mv_crypto_types.h"
#include "trade/gateway/mv_gcfg_types.h"
#include "trade/zocomm_global.h"

#include <openssl/rc4.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The answer callback: slot, answer (GBK, valid during the call), its
   length, EF text and room, E8 text and room, F0 text and room,
   links-changed flag, null. Runs on the client's answer thread. An answer
   dropped as too large comes with no answer and the length
   MV_ANSWER_TOO_LARGE, its EF text naming the request. An error answer
   comes with the length MV_ERROR_ANSWER and its text, zero-terminated
   (maybe empty), as the answer. */
#define MV_ANSWER_TOO_LARGE (-2)
/* Both marks are negative, so no real length can equal them. A callback should test the length
   before it touches the answer: at -2 there is no text, and at -3 the text has to be measured by
   its terminator. */
#define MV_ERROR_ANSWER (-3)
/* Each int after a char* is the room of that text, not its length. The typedef stands inside the
   extern "C" block, so the pointer type has C linkage and a callback written in C++ should be
   declared extern "C" as well. */
typedef int (*MV_async_ans_cb)(intptr_t, void*, int, char*, int, char*, int, char*, int, int,
                               void*);

/* Start-up, registrations, requests and answers, links, shutdown */
ZOCOMM_EXPORT int MV_init_run(void);
ZOCOMM_EXPORT int MV_init(char* counterCode);
/* The void matters in C, where older standards read empty brackets as "arguments not stated" and
   let a wrong call compile. */
ZOCOMM_EXPORT int MV_zo_login(void);
ZOCOMM_EXPORT int MV_rts_login(void);
/* body is given with its length, while service and name have none and so depend on their
   terminators. */
ZOCOMM_EXPORT int MV_send_request(int handle, char* unused1, char* unused2, char* service, char* name,
                                  char* body, int length, int waitSlot, unsigned char* extra);
ZOCOMM_EXPORT char* MV_recv_answer(int handle, int waitSlot, int seconds, int* length, int* flag,
                                   unsigned char* unused);
ZOCOMM_EXPORT unsigned char* MV_recv_ans(int handle, int waitSlot, int seconds, int* length,
                                         int* flag, unsigned char* unused);
ZOCOMM_EXPORT int MV_free_ans(char* buffer);
/* The callback runs on another thread than the one that registers it, so data shared between them
   needs its own locking. */
ZOCOMM_EXPORT int MV_set_async_ans_cb(MV_async_ans_cb callback);
ZOCOMM_EXPORT int MV_have_link_check(char* text);
ZOCOMM_EXPORT int MV_disconnect_all_connect(char* text);
ZOCOMM_EXPORT int MV_connect_all_connect(char* text);
/* Of the calls taking a text here, this one also writes a result, so it alone needs out and size. */
ZOCOMM_EXPORT int MV_get_remote_ip(char* text, char* out, int size);
ZOCOMM_EXPORT int MV_clean(void);
ZOCOMM_EXPORT int MV_clean_resource(void);
ZOCOMM_EXPORT unsigned char* mv2018_recv_answer_ex(int handle, int waitSlot, int seconds,
                                                   int* length, int* more, int* unused1, char* e8,
                                                   int e8Size, void* unused2);

/* Digest and cipher helpers */
ZOCOMM_EXPORT int MV_sm3_buf(char* data, int length, char* out, int size);
ZOCOMM_EXPORT int MV_sm3_file(char* path, char* out, int size);
ZOCOMM_EXPORT int MV_sm4_encrypt_buf(char* data, int length, char* key, int keylen, char* out,
                                     int size);
ZOCOMM_EXPORT int MV_sm4_decrypt_buf(char* hex, int length, char* key, int keylen, char* out,
                                     int size);
ZOCOMM_EXPORT char* mv2018_get_smx_ca_pax(void);

/* SM3 hash, HMAC-SM3 and hexadecimal text */
ZOCOMM_EXPORT void mv2018_sm3_starts(mv2018_sm3_context_t* ctx);
/* length is an int, so one call takes at most 2147483647 bytes; a longer message has to be split
   over several calls. */
ZOCOMM_EXPORT void mv2018_sm3_update(mv2018_sm3_context_t* ctx, const unsigned char* input, int length);
ZOCOMM_EXPORT void mv2018_sm3_finish(mv2018_sm3_context_t* ctx, unsigned char output[32]);
ZOCOMM_EXPORT void mv2018_sm3(const unsigned char* input, int length, unsigned char output[32]);
ZOCOMM_EXPORT int mv2018_sm3_file(const char* path, unsigned char output[32]);
ZOCOMM_EXPORT int mv2018_sm3_file_fopen(const char* path, unsigned char output[32]);
ZOCOMM_EXPORT void mv2018_sm3_hmac_starts(mv2018_sm3_context_t* ctx, const unsigned char* key, int keylen);
ZOCOMM_EXPORT void mv2018_sm3_hmac_update(mv2018_sm3_context_t* ctx, const unsigned char* input, int length);
ZOCOMM_EXPORT void mv2018_sm3_hmac_finish(mv2018_sm3_context_t* ctx, unsigned char output[32]);
ZOCOMM_EXPORT void mv2018_sm3_hmac(const unsigned char* key, int keylen, const unsigned char* input, int length, unsigned char output[32]);
/* Hexadecimal needs two characters for each byte: a 32-byte digest makes 64, and a terminator
   would need one more. */
ZOCOMM_EXPORT int mv2018_str2hex(const unsigned char* input, int length, char* out, int outSize);
ZOCOMM_EXPORT int mv2018_hexchar2i(char c);

/* SM4, RC4 and the keyed cipher */
ZOCOMM_EXPORT void mv2018_sm4_setkey_enc(sm4_context* ctx, const unsigned char key[16]);
ZOCOMM_EXPORT void mv2018_sm4_setkey_dec(sm4_context* ctx, const unsigned char key[16]);
/* Returns nothing, so it cannot report a length that does not fit. SM4 works on blocks of 16
   bytes: 20 bytes of text have to be filled up to 32 first. */
ZOCOMM_EXPORT void mv2018_sm4_ecb(sm4_context* ctx, int mode, int length, const unsigned char* input, unsigned char* output);
ZOCOMM_EXPORT void mv2018_sm4_cbc(sm4_context* ctx, int mode, int length, unsigned char iv[16], const unsigned char* input, unsigned char* output);
ZOCOMM_EXPORT void sm4_setkey_enc(sm4_context* ctx, const unsigned char key[16]);
ZOCOMM_EXPORT void sm4_setkey_dec(sm4_context* ctx, const unsigned char key[16]);
ZOCOMM_EXPORT void sm4_crypt_ecb(sm4_context* ctx, int mode, int length, const unsigned char* input, unsigned char* output);
ZOCOMM_EXPORT void sm4_crypt_cbc(sm4_context* ctx, int mode, int length, unsigned char iv[16], const unsigned char* input, unsigned char* output);
/* RC4_KEY comes from OpenSSL's header, so a program that includes these declarations needs that
   header to compile. The length stands before the data, as in OpenSSL's own RC4_set_key. */
ZOCOMM_EXPORT void MV2018_RC4_set_key(RC4_KEY* key, int length, const unsigned char* data);
ZOCOMM_EXPORT void MV2018_RC4(RC4_KEY* key, int length, const unsigned char* input, unsigned char* output);
/* The length comes before the input here, but after it in the two m2m calls below. */
ZOCOMM_EXPORT int mv2018_sm4(int mode, const unsigned char* key, int keylen, int length, const unsigned char* input, unsigned char* output);
ZOCOMM_EXPORT int mv2018_sm4_m2m_encrypt(const unsigned char* key, int keylen, const unsigned char* input, int length, char** out, int* outlen);
ZOCOMM_EXPORT int mv2018_sm4_m2m_decrypt(const unsigned char* key, int keylen, const char* text, int textlen, unsigned char** out, int* outlen);
ZOCOMM_EXPORT int mv2018_sm4_m2f(const unsigned char* key, int keylen, const unsigned char* input, int length, const char* path);
ZOCOMM_EXPORT int mv2018_sm4_f2m(const unsigned char* key, int keylen, const char* path, unsigned char** out, int* outlen);
ZOCOMM_EXPORT void mv2018_sm4_free_output(unsigned char* buffer, int length);
ZOCOMM_EXPORT void mv2018_free_ppuc_output(unsigned char** buffer, int length);

/* Configuration cache and text files */
ZOCOMM_EXPORT int MV_mvconf_init(void);
ZOCOMM_EXPORT int MV_load_allconf(void);
ZOCOMM_EXPORT int MV_load_mvconf(const char* file);
ZOCOMM_EXPORT char* MV_mvconf(const char* file, const char* section, const char* key);
ZOCOMM_EXPORT char* MV_mvconf_1(const char* file, const char* section, const char* key, int wait);
ZOCOMM_EXPORT int MV_mvconf_copy(const char* file, const char* section, const char* key, char* out, int size);
/* The width of long depends on the platform: 64 bits on 64-bit Linux, 32 on Windows. */
ZOCOMM_EXPORT long MV_mvconf_long(const char* file, const char* section, const char* key);
ZOCOMM_EXPORT char* MV_mvconf_section(const char* file, const char* prefix, const char* value);
ZOCOMM_EXPORT int MV_add_mvconf(const char* file, const char* section, const char* key, const char* value);
ZOCOMM_EXPORT int MV_reload_mvconf(const char* file);
ZOCOMM_EXPORT int MV_reload_allconf(void);
/* text has no length, so it ends at its first zero byte and cannot carry binary data. */
ZOCOMM_EXPORT int MV_W_Info(const char* path, const char* text);
ZOCOMM_EXPORT int MV_R_Info(const char* path, char* buffer, int size);

/* Container builder and code pages */
ZOCOMM_EXPORT int mv2018_gcfg_ctx_init(mv2018_gcfg_ctx_t* ctx);
ZOCOMM_EXPORT int mv2018_gcfg_data_load_from_ini(mv2018_gcfg_ctx_t* ctx, const char* folder);
ZOCOMM_EXPORT int mv2018_gcfg_load_ini(mv2018_gcfg_ctx_t* ctx, const char* path, int index);
ZOCOMM_EXPORT int mv2018_gcfg_data_load_from_file_x(mv2018_gcfg_ctx_t* ctx, const char* folder);
ZOCOMM_EXPORT int mv2018_gcfg_load_file_x(mv2018_gcfg_ctx_t* ctx, const char* text);
ZOCOMM_EXPORT int mv2018_gcfg_use_data(mv2018_gcfg_ctx_t* ctx, int value);
ZOCOMM_EXPORT int mv2018_gcfg_ctx_free(mv2018_gcfg_ctx_t* ctx);
/* Takes a gset context, a different type from the gcfg context of the calls above. */
ZOCOMM_EXPORT int mv2018_gset_get_gset(mv2018_gset_ctx_t* ctx, unsigned char** out);
ZOCOMM_EXPORT int utg(const char* in, char* out, int outsize);
/* GBK to UTF-8; a result below 0 means the text was not converted. gbk_fuzz gives three bytes of
   room for each input byte and one for the terminator, so 4 bytes of GBK get 13. */
ZOCOMM_EXPORT int gtu(const char* in, char* out, int outsize);

/* Legacy DES, MAC and PIN block */
ZOCOMM_EXPORT void DES(const unsigned char* input, unsigned char* output, const unsigned char* key, char mode);
ZOCOMM_EXPORT int encryptchar(char* text, int len, const char* key);
ZOCOMM_EXPORT int decryptchar(char* text, int len, const char* key);
ZOCOMM_EXPORT int Des(const char* text, char* out, const unsigned char* key, int mode);
ZOCOMM_EXPORT void des(const unsigned char* block, const unsigned char* key, unsigned char* out);
ZOCOMM_EXPORT void undes(const unsigned char* block, const unsigned char* key, unsigned char* out);
/* out comes before key, the reverse of des and undes, and data has its own length because it is
   not limited to one block. */
ZOCOMM_EXPORT void MAC(const unsigned char* data, int len, unsigned char* out, const unsigned char* key, char flag);
ZOCOMM_EXPORT int HostDes(const char* account, const char* key, char* pin, char* block, char mode);
ZOCOMM_EXPORT void DSP_2_HEX(const char* text, unsigned char* out, int count);
/* No room is passed for out, so the caller has to size it from count. DSP_2_HEX goes the other
   way, from text to bytes. */
ZOCOMM_EXPORT void HEX_2_DSP(const unsigned char* bytes, char* out, int count);
ZOCOMM_EXPORT void Do_XOR(unsigned char* target, const unsigned char* source, int length);
ZOCOMM_EXPORT void expand0(const unsigned char* in, char* bits);
ZOCOMM_EXPORT void compress0(const char* bits, unsigned char* out);
ZOCOMM_EXPORT void compress016(const char* bits, char* out);
ZOCOMM_EXPORT void setkeystar(const char* bits);
ZOCOMM_EXPORT void LS(const char* in, char* out, int count);
ZOCOMM_EXPORT void son(const char* c, const char* d, char* out);
ZOCOMM_EXPORT void ip(const unsigned char* text, char* left, char* right);
ZOCOMM_EXPORT void _ip(char* out, const char* first, const char* second);
ZOCOMM_EXPORT void F(int n, const char* l, const char* r, char* newL, char* newR);
ZOCOMM_EXPORT void s_box(const char* in, char* out);
ZOCOMM_EXPORT void encrypt0(const unsigned char* in, unsigned char* out);
ZOCOMM_EXPORT void discrypt0(const unsigned char* in, unsigned char* out);
ZOCOMM_EXPORT int get_bit(const unsigned char* bytes, int n);
/* Changes bytes in place, so the buffer has to be writable, while get_bit only reads. */
ZOCOMM_EXPORT void put_bit(unsigned char* bytes, int n, int value);
/* The table is the caller's and is passed without a length, so it has to hold enough entries for
   count. */
ZOCOMM_EXPORT void transkey(const unsigned char* in, unsigned char* out, int count, const char* table);
ZOCOMM_EXPORT void k64to56(const unsigned char* in, unsigned char* out);
ZOCOMM_EXPORT void k56to48(const unsigned char* in, unsigned char* out);
ZOCOMM_EXPORT void k64to64(const unsigned char* in, unsigned char* out);

#ifdef __cplusplus
}
#endif
