/*
 * Serves the trade session with logins, requests, answers, link control and digest or cipher
 * helpers, as thin steps over the modules it includes. A login gives the handle that the send and
 * receive calls take, and an answer is awaited on the wait slot given with its request. Text is
 * UTF-8 at this boundary and GBK beyond it. Link calls walk the slots of the shared p_mv2018_ctx
 * and pick records by unit id, while the helpers check the caller's room before they compute.
 */
#include "trade/gateway/mv_api.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_answer.h"
#include "trade/gateway/mv_codepage.h"
#include "trade/gateway/mv_link.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_request.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_sm4_keyed.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zocomm {
namespace {

constexpr int kHelperRoom = 88;
constexpr int kExtraLength = 4;

// A buffer wiped before it is freed.
struct Wiped {
  // Zero-filled, and at least one byte even for n = 0, so null bytes mean a failed allocation;
  // nothing is thrown, so users test bytes first.
  explicit Wiped(size_t n) : size(n), bytes(static_cast<unsigned char*>(calloc(n ? n : 1, 1))) {}
  ~Wiped() {
    if (bytes) mv2018_wipe(bytes, size);
    free(bytes);
  }
  Wiped(const Wiped&) = delete;
  Wiped& operator=(const Wiped&) = delete;
  char* text() { return reinterpret_cast<char*>(bytes); }
  size_t size;
  unsigned char* bytes;
};

// The unit id is sought inside the text, so one text can name several links: with id "A1" the text
// "A1,B2" matches, and so does "A12". The empty id is ruled out because strstr finds it in every
// text.
bool matches(const mv2018_net_thd_ctx_t& link, const char* text) {
  return text && link.unit_id[0] != '\0' && strstr(text, link.unit_id) != nullptr;
}

// The visitor cannot end the walk, so one that wants the first hit must remember it, and one that
// overwrites ends with the last. Slots without a record are skipped.
template <typename Visit>
void eachRecord(Visit visit) {
  int count = p_mv2018_ctx->net.slot_count;
  for (int slot = 0; slot < count; ++slot)
    if (mv2018_net_thd_ctx_t* link = mv2018_link(slot)) visit(slot, *link);
}

bool ready(const mv2018_net_thd_ctx_t& link) {
  return link.in_use.load() && link.state.load() == kLinkReady;
}

}  // namespace

int MV_zo_login() {
  int slot = mv2018_app_thd_login_with_mvlist();
  return slot < 0 ? -77 : slot;
}

int MV_rts_login() {
  int slot = mv2018_app_thd_login();
  return slot < 0 ? -63 : slot;
}

int MV_send_request(int handle, const char*, const char*, const char* service, const char* name,
                    const char* body, int length, int waitSlot, const unsigned char* extra) {
  // An empty body, or one that is no single text, is refused unsent.
  if (!body || length <= 0 || memchr(body, 0, static_cast<size_t>(length))) return -105;
  // A three-byte UTF-8 character becomes two GBK bytes, so twice the length is ample.
  size_t room = 2 * static_cast<size_t>(length) + 1;
  Wiped gbk(room);
  // The extra byte stays zero and ends the text, which utg needs.
  Wiped text(static_cast<size_t>(length) + 1);
  if (!gbk.bytes || !text.bytes) return -96;
  memcpy(text.bytes, body, static_cast<size_t>(length));
  int unused = utg(text.text(), gbk.text(), static_cast<int>(room));
  if (unused < 0) return -105;
  // utg returns the bytes left beside the zero: one three-byte character gives room 7, two bytes
  // written and 4 unused, so 7 - 1 - 4 = 2.
  int gbkLength = static_cast<int>(room) - 1 - unused;
  int rc = mv2018_send_request_ex(handle, service, name, gbk.text(), gbkLength, waitSlot, extra,
                                  extra ? kExtraLength : 0, nullptr, 0);
  return rc == 0 ? 0 : -105;
}

unsigned char* MV_recv_ans(int handle, int waitSlot, int seconds, int* length, int* flag,
                           unsigned char*) {
  if (flag) *flag = 0;
  int n = 0;
  unsigned char* answer = mv2018_recv_answer_msg(handle, waitSlot, seconds, &n, nullptr, 0,
                                                 nullptr, 0, nullptr, 0);
  // Passed on although no answer is returned, so that a caller can tell this case from a plain
  // failure.
  if (n == kAnswerTooLarge && length) *length = n;
  if (!answer || n < 0) return nullptr;
  if (length) *length = n;
  return answer;
}

char* MV_recv_answer(int handle, int waitSlot, int seconds, int* length, int* flag,
                     unsigned char*) {
  int n = 0;
  unsigned char* answer = MV_recv_ans(handle, waitSlot, seconds, &n, flag, nullptr);
  if (n == kAnswerTooLarge && length) *length = n;
  if (!answer) return nullptr;
  // Worst case is each byte turned into a three-byte U+FFFD: 5 bad bytes need 15 and the zero, 16
  // in all.
  size_t room = 3 * static_cast<size_t>(n) + 1;
  char* text = static_cast<char*>(malloc(room));
  int converted = text ? mv2018_gbk_to_utf8_lenient(answer, n, text, static_cast<int>(room)) : -1;
  if (converted < 0) {
    free(text);
    return nullptr;
  }
  if (length) *length = converted;
  return text;
}

int MV_free_ans(char* buffer) {
  free(buffer);
  return 0;
}

int MV_set_async_ans_cb(mv2018_async_ans_cb callback) {
  if (!callback) return -1;
  p_mv2018_ctx->answer_cb = callback;
  return 0;
}

int MV_have_link_check(const char* text) {
  bool any = !text || text[0] == '\0';
  int found = 0;
  eachRecord([&](int slot, mv2018_net_thd_ctx_t& link) {
    // Slot 0 is reported as 1, which leaves 0 to mean none.
    if (found == 0 && ready(link) && (any || matches(link, text))) found = slot + 1;
  });
  return found;
}

int MV_disconnect_all_connect(const char* text) {
  eachRecord([&](int slot, mv2018_net_thd_ctx_t& link) {
    // matches refuses null and finds nothing in an empty text, so neither closes a link here,
    // unlike the wildcard of MV_have_link_check.
    if (!ready(link) || !matches(link, text)) return;
    // Paused first, so that the client thread waits instead of reconnecting.
    link.paused = 1;
    mv2018_svr_wkthd_close_socket(slot, 0);
  });
  return 0;
}

int MV_connect_all_connect(const char* text) {
  eachRecord([&](int, mv2018_net_thd_ctx_t& link) {
    // No ready test, since links closed by MV_disconnect_all_connect have to be reached; only the
    // flag is cleared.
    if (matches(link, text)) link.paused = 0;
  });
  return 0;
}

int MV_get_remote_ip(const char* text, char* out, int size) {
  char ip[sizeof mv2018_net_thd_ctx_t::remote_ip] = {};
  bool found = false;
  eachRecord([&](int, mv2018_net_thd_ctx_t& link) {
    if (!matches(link, text)) return;
    std::lock_guard<std::mutex> lock(link.wire);
    memcpy(ip, link.remote_ip, sizeof ip);
    found = true;
  });
  // No match is also 0, with out untouched.
  if (!found) return 0;
  size_t n = strnlen(ip, sizeof ip - 1);
  if (!out || size <= 0 || n >= static_cast<size_t>(size)) return -1;
  memcpy(out, ip, n + 1);
  return 0;
}

int MV_sm3_buf(const char* data, int length, char* out, int size) {
  // Data is judged empty by its first byte, so bytes that begin with zero are refused whatever the
  // length.
  if (!out || size < kHelperRoom || !data || data[0] == '\0' || length < 0) {
    write_log("zoapi", __LINE__, "MV_sm3_buf buf_size is too small :%d\n", size);
    return -1;
  }
  unsigned char digest[32];
  mv2018_sm3(reinterpret_cast<const unsigned char*>(data), length, digest);
  return mv2018_str2hex(digest, sizeof digest, out, size) == 0 ? 0 : -1;
}

int MV_sm3_file(const char* path, char* out, int size) {
  if (!path || path[0] == '\0' || !out || size < kHelperRoom) {
    write_log("zoapi", __LINE__, "MV_sm3_file path is not exsit or buf_size is small :%d\n", size);
    return -1;
  }
  unsigned char digest[32];
  if (mv2018_sm3_file_fopen(path, digest) != 0) {
    write_log("zoapi", __LINE__, "MV_sm3_file file is not exsit :%d\n", -1);
    return -1;
  }
  return mv2018_str2hex(digest, sizeof digest, out, size) == 0 ? 0 : -1;
}

int MV_sm4_encrypt_buf(const char* data, int length, const char* key, int keylen, char* out,
                       int size) {
  if (!data || !key || !out || length < 0 || keylen < 0 ||
      static_cast<long>(size) < 2L * length + kHelperRoom) {
    write_log("zoapi", __LINE__, "MV_sm4_encrypt_buf buf_size  is too small:%d\n", size);
    return -1;
  }
  Wiped cipher(2 * static_cast<size_t>(length) + kHelperRoom);
  if (!cipher.bytes) {
    write_log("zoapi", __LINE__, "MV_sm4_encrypt_buf puc_sm4  is null:%d\n", -1);
    return -1;
  }
  mv2018_sm4(1, reinterpret_cast<const unsigned char*>(key), keylen, length,
             reinterpret_cast<const unsigned char*>(data), cipher.bytes);
  return mv2018_str2hex(cipher.bytes, length, out, size) == 0 ? 0 : -1;
}

int MV_sm4_decrypt_buf(const char* hex, int length, const char* key, int keylen, char* out,
                       int size) {
  // The text is read no further than it reaches.
  if (!hex || !key || !out || length < 0 || keylen < 0 || size < length ||
      strnlen(hex, static_cast<size_t>(length)) < static_cast<size_t>(length)) {
    write_log("zoapi", __LINE__, "MV_sm4_decrypt_buf text_buf_size  is small:%d\n", size);
    return -1;
  }
  // Two digits make a byte; an odd last digit is dropped, so 33 characters give 16 bytes.
  int n = length / 2;
  Wiped bytes(static_cast<size_t>(n) + kHelperRoom);
  Wiped plain(static_cast<size_t>(n) + kHelperRoom);
  if (!bytes.bytes || !plain.bytes) {
    write_log("zoapi", __LINE__, "MV_sm4_decrypt_buf puc_sm4  is null:%d\n", -1);
    return -1;
  }
  for (int i = 0; i < n; ++i)
    bytes.bytes[i] = static_cast<unsigned char>(mv2018_hexchar2i(hex[2 * i]) * 16 +
                                                mv2018_hexchar2i(hex[2 * i + 1]));
  mv2018_sm4(0, reinterpret_cast<const unsigned char*>(key), keylen, n, bytes.bytes, plain.bytes);
  // The plain text ends at its first zero byte.
  size_t textLength = strnlen(plain.text(), static_cast<size_t>(n));
  // size is at least length and so at least 2n, which leaves one way in here: size 0 with length
  // 0, where the closing zero has no room.
  if (textLength >= static_cast<size_t>(size)) {
    write_log("zoapi", __LINE__, "MV_sm4_decrypt_buf text_buf_size  is small:%d\n", size);
    return -1;
  }
  memcpy(out, plain.bytes, textLength);
  out[textLength] = '\0';
  return 0;
}

const char* mv2018_get_smx_ca_pax() { return gatewaySettings().caPublicKeyX.c_str(); }

}  // namespace zocomm
