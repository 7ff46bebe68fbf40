#include "trade/gateway/mv_link_frame.h"

#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_link_cipher.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_sm4.h"
#include "trade/gateway/mv_socket.h"
#include "trade/gateway/mv_tlv.h"

#include <cstring>

namespace zocomm {
namespace {

constexpr int kDigest = 32;
// Room behind a deciphered head for the longest outer item header.
constexpr int kHeadArea = 128;

}  // namespace

FrameBuilder::FrameBuilder()
    : items_(new unsigned char[kOuterCapacity]), frame_(new unsigned char[kDigest + kOuterCapacity]) {}

FrameBuilder::~FrameBuilder() {
  mv2018_wipe(items_.get(), static_cast<unsigned long>(used_));
  if (length_ > 0) mv2018_wipe(frame_.get(), static_cast<unsigned long>(length_));
}

bool FrameBuilder::add(unsigned char tag, const void* value, int length, int capacity) {
  int room = kOuterCapacity - used_;
  if (capacity > room) capacity = room;
  int n = mv2018_mk_tlv(items_.get() + used_, capacity, &tag, 1,
                        static_cast<const unsigned char*>(value), length, 0);
  if (n <= 0) return false;
  used_ += n;
  return true;
}

int FrameBuilder::finish() {
  int n = mv2018_mk_tlv(frame_.get() + kDigest, kOuterCapacity, &kTagOuter, 1, items_.get(),
                        used_, 1);
  if (n <= 0) return length_ = -1;
  mv2018_sm3(frame_.get() + kDigest, n, frame_.get());
  return length_ = kDigest + n;
}

int mv2018_snd_a_msg_ex(int slot, const unsigned char* frame, int length) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (!link || !frame || length <= 0 || length > kFrameLimit) return -1;
  thread_local std::vector<unsigned char> work(kFrameLimit);
  std::lock_guard<std::mutex> lock(link->wire);
  int sock = link->socket.load();
  if (sock == 0) return -1;
  mv2018_link_cipher_locked(*link, SM4_ENCRYPT, static_cast<unsigned>(length), frame, work.data());
  return atomic_out(sock, work.data(), length) == length ? 0 : -1;
}

int mv2018_send_frame(int slot, FrameBuilder& frame) {
  if (frame.length() < 0 && frame.finish() < 0) return -1;
  return mv2018_snd_a_msg_ex(slot, frame.frame(), frame.length());
}

int mv2018_recv_rand_head(int slot, unsigned char* buffer, int size, int& rest) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (!link || !buffer || size < kFrameHead) return -1;
  int got = recv_all(link->socket.load(), buffer, kFrameHead);
  if (got != kFrameHead) {
    write_log("client", __LINE__, "recv_all head error:%d\n", got);
    return -1;
  }
  unsigned char plain[kHeadArea] = {0};
  mv2018_net_thd_msgsmx_ex(slot, 0, kFrameHead, buffer, plain);
  const unsigned char* outer = plain + kDigest;
  // The header must lie inside the deciphered head before it is read.
  if (mv2018_tlv_get_taglen(outer) != 3 || !mv2018_tlv_check_rand_only(outer)) {
    write_log("client", __LINE__, "mv2018_tlv_check_rand_only error:%d\n", -1);
    mv2018_wipe(plain, sizeof plain);
    return -1;
  }
  int length = mv2018_tlv_get_tlvlen(outer);
  bool ok = outer[1] == kTagOuter && length <= kFrameLimit && length >= kFrameHead - kDigest;
  mv2018_wipe(plain, sizeof plain);
  if (!ok) {
    write_log("client", __LINE__, "mv2018_tlv_get_tag error:%d\n", -1);
    return -1;
  }
  rest = length - kDigest;
  return 0;
}

int mv2018_read_frame_rest(int slot, const unsigned char* head, int rest, int limit,
                           std::vector<unsigned char>& frame) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (!link || rest < 0 || kFrameHead + rest > limit) return -2;
  frame.assign(static_cast<size_t>(kFrameHead + rest), 0);
  memcpy(frame.data(), head, kFrameHead);
  if (rest > 0 && recv_all(link->socket.load(), frame.data() + kFrameHead, rest) != rest)
    return -1;
  mv2018_net_thd_msgsmx_ex(slot, 0, static_cast<unsigned>(frame.size()), frame.data(),
                           frame.data());
  int n = mv2018_tlv_check_ex(frame.data() + kDigest, static_cast<int>(frame.size()) - kDigest);
  return n >= 1 ? 0 : -2;
}

const unsigned char* mv2018_frame_item(const std::vector<unsigned char>& frame, unsigned char tag,
                                       int* length) {
  int n = 0;
  const unsigned char* v = mv2018_tlv_get_value_by_tag(frame.data() + kDigest, &tag, 1, &n);
  if (!v || n <= 0) return nullptr;
  if (length) *length = n;
  return v;
}

}  // namespace zocomm
