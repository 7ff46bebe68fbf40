// Converts nothing and forwards everything: the C boundary of the gateway.
#include "trade/gateway/gateway_c_api.h"

#include "trade/gateway/des_core.h"
#include "trade/gateway/mv_codepage.h"
#include "trade/gateway/mv_gcfg.h"
#include "trade/gateway/mv_gcfg_builder.h"
#include "trade/gateway/mv_gset.h"
#include "trade/gateway/mv_conf.h"
#include "trade/gateway/mv_des.h"
#include "trade/gateway/mv_answer.h"
#include "trade/gateway/mv_api.h"
#include "trade/gateway/mv_startup.h"
#include "trade/gateway/mv_info.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_sm4.h"
#include "trade/gateway/mv_sm4_keyed.h"

// The header spells the two lengths as macros because a C caller cannot see constants inside a C++
// namespace. These checks tie the spellings together: changing -2 or -3 on one side alone stops
// the build, instead of leaving callbacks testing for the wrong length.
static_assert(MV_ANSWER_TOO_LARGE == zocomm::kAnswerTooLarge, "one length for an answer too large");
static_assert(MV_ERROR_ANSWER == zocomm::kErrorAnswer, "one length for an error answer");

extern "C" {

// Start-up, registrations, requests and answers, links, shutdown
int MV_init_run() {
  // The zocomm:: is needed in each forwarder: inside this function the plain name finds the global
  // function itself, so without the prefix the call would recurse without end.
  return zocomm::MV_init_run();
}
int MV_init(char* counterCode) {
  // The C++ namesake has to keep C++ linkage. Functions of one name with C linkage count as the
  // same function even in different namespaces, so the two definitions would clash.
  return zocomm::MV_init(counterCode);
}
int MV_zo_login() {
  return zocomm::MV_zo_login();
}
int MV_rts_login() {
  return zocomm::MV_rts_login();
}
// Pointers go through as they are, with no copy and no check at this level. unused1 and unused2
// are still handed on in their places, so the argument order here has to follow the C++ signature.
int MV_send_request(int handle, char* unused1, char* unused2, char* service, char* name, char* body,
                    int length, int waitSlot, unsigned char* extra) {
  return zocomm::MV_send_request(handle, unused1, unused2, service, name, body, length, waitSlot,
                                 extra);
}
// The answer is the return value; its length and flag come back through the two int pointers.
// MV_recv_ans differs in returning unsigned char* and calls a C++ function of its own, and since C
// has no overloading the two need separate names.
char* MV_recv_answer(int handle, int waitSlot, int seconds, int* length, int* flag,
                     unsigned char* unused) {
  return zocomm::MV_recv_answer(handle, waitSlot, seconds, length, flag, unused);
}
unsigned char* MV_recv_ans(int handle, int waitSlot, int seconds, int* length, int* flag,
                           unsigned char* unused) {
  return zocomm::MV_recv_ans(handle, waitSlot, seconds, length, flag, unused);
}
// Takes char*, the type MV_recv_answer returns; a pointer from MV_recv_ans needs a cast first.
int MV_free_ans(char* buffer) {
  return zocomm::MV_free_ans(buffer);
}
// Registers a bare function pointer with no user data beside it, so a callback that needs context
// has to find it by itself.
int MV_set_async_ans_cb(MV_async_ans_cb callback) {
  return zocomm::MV_set_async_ans_cb(callback);
}
int MV_have_link_check(char* text) {
  return zocomm::MV_have_link_check(text);
}
int MV_disconnect_all_connect(char* text) {
  return zocomm::MV_disconnect_all_connect(text);
}
int MV_connect_all_connect(char* text) {
  return zocomm::MV_connect_all_connect(text);
}
// size has to be the true room behind out in bytes, as the C++ side cannot measure a bare pointer.
// The same holds for the other out and size pairs.
int MV_get_remote_ip(char* text, char* out, int size) {
  return zocomm::MV_get_remote_ip(text, out, size);
}
int MV_clean() {
  return zocomm::MV_clean();
}
int MV_clean_resource() {
  return zocomm::MV_clean_resource();
}
unsigned char* mv2018_recv_answer_ex(int handle, int waitSlot, int seconds, int* length, int* more,
                                     int* unused1, char* e8, int e8Size, void* unused2) {
  // The cast drops the const of the C++ result to fit the C signature; it changes the type only
  // and makes no copy.
  return const_cast<unsigned char*>(
      zocomm::mv2018_recv_answer_ex(handle, waitSlot, seconds, length, more, unused1, e8, e8Size,
                                    unused2));
}

// Digest and cipher helpers
int MV_sm3_buf(char* data, int length, char* out, int size) {
  return zocomm::MV_sm3_buf(data, length, out, size);
}
int MV_sm3_file(char* path, char* out, int size) {
  return zocomm::MV_sm3_file(path, out, size);
}
// The key comes with its own length, unlike the plain SM4 set-up calls further down, which fix it
// at 16 bytes. What happens to other lengths is settled on the C++ side.
int MV_sm4_encrypt_buf(char* data, int length, char* key, int keylen, char* out, int size) {
  return zocomm::MV_sm4_encrypt_buf(data, length, key, keylen, out, size);
}
int MV_sm4_decrypt_buf(char* hex, int length, char* key, int keylen, char* out, int size) {
  return zocomm::MV_sm4_decrypt_buf(hex, length, key, keylen, out, size);
}
char* mv2018_get_smx_ca_pax() {
  // The C++ text is const and only the C signature hides that. Callers should treat it as
  // read-only, since writing to a constant object is undefined behaviour.
  return const_cast<char*>(zocomm::mv2018_get_smx_ca_pax());
}

// SM3 hash, HMAC-SM3 and hexadecimal text
void mv2018_sm3_starts(mv2018_sm3_context_t* ctx) {
  zocomm::mv2018_sm3_starts(ctx);
}
// May run many times between starts and finish, and all progress lives in ctx, as nothing is kept
// here. As with any streamed hash, "a" followed by "bc" counts as the one message "abc".
void mv2018_sm3_update(mv2018_sm3_context_t* ctx, const unsigned char* input, int length) {
  zocomm::mv2018_sm3_update(ctx, input, length);
}
// The 32 in the parameter is a note to the reader: the compiler sees a plain pointer and does not
// check the room. An SM3 digest is 256 bits, hence 32 bytes.
void mv2018_sm3_finish(mv2018_sm3_context_t* ctx, unsigned char output[32]) {
  zocomm::mv2018_sm3_finish(ctx, output);
}
void mv2018_sm3(const unsigned char* input, int length, unsigned char output[32]) {
  zocomm::mv2018_sm3(input, length, output);
}
int mv2018_sm3_file(const char* path, unsigned char output[32]) {
  return zocomm::mv2018_sm3_file(path, output);
}
int mv2018_sm3_file_fopen(const char* path, unsigned char output[32]) {
  return zocomm::mv2018_sm3_file_fopen(path, output);
}
// Shares its context type with the plain hash, so the compiler cannot catch a mix-up. A context
// started here belongs to the hmac update and finish calls; the plain finish knows nothing of
// HMAC's outer keyed pass.
void mv2018_sm3_hmac_starts(mv2018_sm3_context_t* ctx, const unsigned char* key, int keylen) {
  zocomm::mv2018_sm3_hmac_starts(ctx, key, keylen);
}
void mv2018_sm3_hmac_update(mv2018_sm3_context_t* ctx, const unsigned char* input, int length) {
  zocomm::mv2018_sm3_hmac_update(ctx, input, length);
}
void mv2018_sm3_hmac_finish(mv2018_sm3_context_t* ctx, unsigned char output[32]) {
  zocomm::mv2018_sm3_hmac_finish(ctx, output);
}
// The key pair comes before the input pair and both have the same types, so swapping them compiles
// and gives a different code.
void mv2018_sm3_hmac(const unsigned char* key, int keylen, const unsigned char* input, int length, unsigned char output[32]) {
  zocomm::mv2018_sm3_hmac(key, keylen, input, length, output);
}
int mv2018_str2hex(const unsigned char* input, int length, char* out, int outSize) {
  return zocomm::mv2018_str2hex(input, length, out, outSize);
}
int mv2018_hexchar2i(char c) {
  return zocomm::mv2018_hexchar2i(c);
}

// SM4, RC4 and the keyed cipher
void mv2018_sm4_setkey_enc(sm4_context* ctx, const unsigned char key[16]) {
  zocomm::mv2018_sm4_setkey_enc(ctx, key);
}
// SM4 deciphers with the same rounds but takes the round keys in reverse order, which is why one
// context type has two set-up calls.
void mv2018_sm4_setkey_dec(sm4_context* ctx, const unsigned char key[16]) {
  zocomm::mv2018_sm4_setkey_dec(ctx, key);
}
void mv2018_sm4_ecb(sm4_context* ctx, int mode, int length, const unsigned char* input, unsigned char* output) {
  zocomm::mv2018_sm4_ecb(ctx, mode, length, input, output);
}
// iv is not const, so it may be changed by the call, as CBC code often does to carry the last
// cipher block into the next call. A caller who needs the starting value again should keep a copy.
void mv2018_sm4_cbc(sm4_context* ctx, int mode, int length, unsigned char iv[16], const unsigned char* input, unsigned char* output) {
  zocomm::mv2018_sm4_cbc(ctx, mode, length, iv, input, output);
}
// The four names without the mv2018_ prefix go to C++ functions of their own, not to the prefixed
// ones above.
void sm4_setkey_enc(sm4_context* ctx, const unsigned char key[16]) {
  zocomm::sm4_setkey_enc(ctx, key);
}
void sm4_setkey_dec(sm4_context* ctx, const unsigned char key[16]) {
  zocomm::sm4_setkey_dec(ctx, key);
}
void sm4_crypt_ecb(sm4_context* ctx, int mode, int length, const unsigned char* input, unsigned char* output) {
  zocomm::sm4_crypt_ecb(ctx, mode, length, input, output);
}
void sm4_crypt_cbc(sm4_context* ctx, int mode, int length, unsigned char iv[16], const unsigned char* input, unsigned char* output) {
  zocomm::sm4_crypt_cbc(ctx, mode, length, iv, input, output);
}
void MV2018_RC4_set_key(RC4_KEY* key, int length, const unsigned char* data) {
  zocomm::MV2018_RC4_set_key(key, length, data);
}
// The key is not const because RC4 moves its state on with each byte. Two calls of 10 bytes
// continue one key stream, so deciphering has to begin from a freshly set key.
void MV2018_RC4(RC4_KEY* key, int length, const unsigned char* input, unsigned char* output) {
  zocomm::MV2018_RC4(key, length, input, output);
}
int mv2018_sm4(int mode, const unsigned char* key, int keylen, int length, const unsigned char* input, unsigned char* output) {
  return zocomm::mv2018_sm4(mode, key, keylen, length, input, output);
}
// out is the address of the caller's pointer, through which the C++ side can hand over a buffer,
// with its size in outlen. The result is char*, which fits the text argument of
// mv2018_sm4_m2m_decrypt without a cast.
int mv2018_sm4_m2m_encrypt(const unsigned char* key, int keylen, const unsigned char* input, int length, char** out, int* outlen) {
  return zocomm::mv2018_sm4_m2m_encrypt(key, keylen, input, length, out, outlen);
}
int mv2018_sm4_m2m_decrypt(const unsigned char* key, int keylen, const char* text, int textlen, unsigned char** out, int* outlen) {
  return zocomm::mv2018_sm4_m2m_decrypt(key, keylen, text, textlen, out, outlen);
}
int mv2018_sm4_m2f(const unsigned char* key, int keylen, const unsigned char* input, int length, const char* path) {
  return zocomm::mv2018_sm4_m2f(key, keylen, input, length, path);
}
int mv2018_sm4_f2m(const unsigned char* key, int keylen, const char* path, unsigned char** out, int* outlen) {
  return zocomm::mv2018_sm4_f2m(key, keylen, path, out, outlen);
}
// Gets the pointer by value, so the caller's variable still holds the old address afterwards. The
// char* from mv2018_sm4_m2m_encrypt needs a cast here.
void mv2018_sm4_free_output(unsigned char* buffer, int length) {
  zocomm::mv2018_sm4_free_output(buffer, length);
}
// Gets the address of the caller's pointer, so unlike the call above it is able to change that
// variable too.
void mv2018_free_ppuc_output(unsigned char** buffer, int length) {
  zocomm::mv2018_free_ppuc_output(buffer, length);
}

// Configuration cache and text files
int MV_mvconf_init() {
  return zocomm::MV_mvconf_init();
}
int MV_load_allconf() {
  return zocomm::MV_load_allconf();
}
int MV_load_mvconf(const char* file) {
  return zocomm::MV_load_mvconf(file);
}
char* MV_mvconf(const char* file, const char* section, const char* key) {
  return zocomm::MV_mvconf(file, section, key);
}
char* MV_mvconf_1(const char* file, const char* section, const char* key, int wait) {
  return zocomm::MV_mvconf_1(file, section, key, wait);
}
// Fills a buffer the caller brings, whereas MV_mvconf and MV_mvconf_1 return a pointer that the
// caller did not supply.
int MV_mvconf_copy(const char* file, const char* section, const char* key, char* out, int size) {
  return zocomm::MV_mvconf_copy(file, section, key, out, size);
}
long MV_mvconf_long(const char* file, const char* section, const char* key) {
  return zocomm::MV_mvconf_long(file, section, key);
}
char* MV_mvconf_section(const char* file, const char* prefix, const char* value) {
  return zocomm::MV_mvconf_section(file, prefix, value);
}
int MV_add_mvconf(const char* file, const char* section, const char* key, const char* value) {
  return zocomm::MV_add_mvconf(file, section, key, value);
}
int MV_reload_mvconf(const char* file) {
  return zocomm::MV_reload_mvconf(file);
}
int MV_reload_allconf() {
  return zocomm::MV_reload_allconf();
}
int MV_W_Info(const char* path, const char* text) {
  return zocomm::MV_W_Info(path, text);
}
int MV_R_Info(const char* path, char* buffer, int size) {
  return zocomm::MV_R_Info(path, buffer, size);
}

// Container builder and code pages
int mv2018_gcfg_ctx_init(mv2018_gcfg_ctx_t* ctx) {
  return zocomm::mv2018_gcfg_ctx_init(ctx);
}
int mv2018_gcfg_data_load_from_ini(mv2018_gcfg_ctx_t* ctx, const char* folder) {
  return zocomm::mv2018_gcfg_data_load_from_ini(ctx, folder);
}
int mv2018_gcfg_load_ini(mv2018_gcfg_ctx_t* ctx, const char* path, int index) {
  return zocomm::mv2018_gcfg_load_ini(ctx, path, index);
}
int mv2018_gcfg_data_load_from_file_x(mv2018_gcfg_ctx_t* ctx, const char* folder) {
  return zocomm::mv2018_gcfg_data_load_from_file_x(ctx, folder);
}
int mv2018_gcfg_load_file_x(mv2018_gcfg_ctx_t* ctx, const char* text) {
  return zocomm::mv2018_gcfg_load_file_x(ctx, text);
}
int mv2018_gcfg_use_data(mv2018_gcfg_ctx_t* ctx, int value) {
  return zocomm::mv2018_gcfg_use_data(ctx, value);
}
// ctx is passed by value: the caller's own pointer is unchanged after the call.
int mv2018_gcfg_ctx_free(mv2018_gcfg_ctx_t* ctx) {
  return zocomm::mv2018_gcfg_ctx_free(ctx);
}
int mv2018_gset_get_gset(mv2018_gset_ctx_t* ctx, unsigned char** out) {
  return zocomm::mv2018_gset_get_gset(ctx, out);
}
int utg(const char* in, char* out, int outsize) {
  return zocomm::utg(in, out, outsize);
}
// in has no length and so ends at its first zero byte. This is why gbk_fuzz compares this
// converter with the lenient one only on input without zero bytes.
int gtu(const char* in, char* out, int outsize) {
  return zocomm::gtu(in, out, outsize);
}

// Legacy DES, MAC and PIN block
void DES(const unsigned char* input, unsigned char* output, const unsigned char* key, char mode) {
  // DES, Des and des are three functions told apart by letter case, and each orders its arguments
  // differently.
  zocomm::DES(input, output, key, mode);
}
int encryptchar(char* text, int len, const char* key) {
  return zocomm::encryptchar(text, len, key);
}
int decryptchar(char* text, int len, const char* key) {
  return zocomm::decryptchar(text, len, key);
}
int Des(const char* text, char* out, const unsigned char* key, int mode) {
  return zocomm::Des(text, out, key, mode);
}
// block and key have the same type, so swapping them compiles. The output comes last here but
// second in DES.
void des(const unsigned char* block, const unsigned char* key, unsigned char* out) {
  zocomm::des(block, key, out);
}
void undes(const unsigned char* block, const unsigned char* key, unsigned char* out) {
  zocomm::undes(block, key, out);
}
void MAC(const unsigned char* data, int len, unsigned char* out, const unsigned char* key, char flag) {
  zocomm::MAC(data, len, out, key, flag);
}
// pin and block are both writable, so neither should be a string literal, which C would accept
// without complaint.
int HostDes(const char* account, const char* key, char* pin, char* block, char mode) {
  return zocomm::HostDes(account, key, pin, block, mode);
}
void DSP_2_HEX(const char* text, unsigned char* out, int count) {
  zocomm::DSP_2_HEX(text, out, count);
}
void HEX_2_DSP(const unsigned char* bytes, char* out, int count) {
  zocomm::HEX_2_DSP(bytes, out, count);
}
void Do_XOR(unsigned char* target, const unsigned char* source, int length) {
  zocomm::Do_XOR(target, source, length);
}
void expand0(const unsigned char* in, char* bits) {
  zocomm::expand0(in, bits);
}
void compress0(const char* bits, unsigned char* out) {
  zocomm::compress0(bits, out);
}
void compress016(const char* bits, char* out) {
  zocomm::compress016(bits, out);
}
// Takes the bits as const and returns nothing, so whatever it prepares has to be held on the C++
// side. That makes it a call with an effect beyond its arguments.
void setkeystar(const char* bits) {
  zocomm::setkeystar(bits);
}
void LS(const char* in, char* out, int count) {
  zocomm::LS(in, out, count);
}
void son(const char* c, const char* d, char* out) {
  zocomm::son(c, d, out);
}
void ip(const unsigned char* text, char* left, char* right) {
  zocomm::ip(text, left, right);
}
void _ip(char* out, const char* first, const char* second) {
  zocomm::_ip(out, first, second);
}
void F(int n, const char* l, const char* r, char* newL, char* newR) {
  zocomm::F(n, l, r, newL, newR);
}
void s_box(const char* in, char* out) {
  zocomm::s_box(in, out);
}
// No key is among the arguments, so the key material has to be in place before the call. Callers
// on several threads must reckon with state they cannot see here.
void encrypt0(const unsigned char* in, unsigned char* out) {
  zocomm::encrypt0(in, out);
}
void discrypt0(const unsigned char* in, unsigned char* out) {
  zocomm::discrypt0(in, out);
}
int get_bit(const unsigned char* bytes, int n) {
  return zocomm::get_bit(bytes, n);
}
void put_bit(unsigned char* bytes, int n, int value) {
  zocomm::put_bit(bytes, n, value);
}
void transkey(const unsigned char* in, unsigned char* out, int count, const char* table) {
  zocomm::transkey(in, out, count, table);
}
void k64to56(const unsigned char* in, unsigned char* out) {
  zocomm::k64to56(in, out);
}
void k56to48(const unsigned char* in, unsigned char* out) {
  zocomm::k56to48(in, out);
}
void k64to64(const unsigned char* in, unsigned char* out) {
  zocomm::k64to64(in, out);
}

}  // extern "C"
