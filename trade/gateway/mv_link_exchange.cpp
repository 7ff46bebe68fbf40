#include "trade/gateway/mv_link_exchange.h"

#include "trade/gateway/mv_answer.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_log.h"
#include "trade/gateway/mv_runtime.h"
#include "trade/gateway/mv_smx.h"

#include <cstring>

namespace zocomm {
namespace {

void putBig(uint32_t v, unsigned char* p) {
  for (int i = 3; i >= 0; --i, v >>= 8) p[i] = static_cast<unsigned char>(v);
}

uint32_t getBig(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

unsigned char randomMark() { return static_cast<unsigned char>(mv2018_rand() % 255 + 1); }

// F1, F9 when none of its words is 0, then the marker item.
int sendPingFrame(int slot, unsigned char marker) {
  FrameBuilder frame;
  unsigned char f1 = randomMark();
  if (!frame.add(0xF1, &f1, 1)) return -1;
  uint32_t words[3] = {mv2018_get_uint_hhnnn(), static_cast<uint32_t>(mv2018_rand()),
                       static_cast<uint32_t>(mv2018_rand())};
  if (words[0] && words[1] && words[2]) {
    unsigned char f9[12];
    for (int i = 0; i < 3; ++i) putBig(words[i], f9 + 4 * i);
    if (!frame.add(0xF9, f9, sizeof f9)) return -1;
  }
  unsigned char mark = randomMark();
  if (!frame.add(marker, &mark, 1)) return -1;
  return mv2018_send_frame(slot, frame);
}

// Head, then body, with the receive side's logs and codes.
template <typename Body>
int readFrame(int slot, Body body, const char* prefix, int headCode, const char* bodyName,
              int bodyCode) {
  unsigned char head[256];
  int rest = 0;
  int rc = mv2018_recv_rand_head(slot, head, sizeof head, rest);
  if (rc != 0) {
    write_log("c_work", __LINE__, "%smv2018_recv_rand_head error i_ret_error:%d\n", prefix, rc);
    return headCode;
  }
  rc = body(slot, head, rest);
  if (rc != 0) {
    write_log("c_work", __LINE__, "%s%s error i_ret_error:%d\n", prefix, bodyName, rc);
    return bodyCode;
  }
  return 0;
}

// The rest of a hand-shake answer (a frame of at most 61888 bytes): 0, or
// `readCode` / `checkCode` after their log lines (the hello answer's names
// the frame length, the confirmation answer's the check result).
int readAnswer(int slot, const unsigned char* head, int rest, std::vector<unsigned char>& frame,
               bool hello, int readCode, int checkCode) {
  int rc = mv2018_read_frame_rest(slot, head, rest, kFrameLimit, frame);
  if (rc == 0) return 0;
  if (rc == -1) {
    write_log("client", __LINE__, "recv_all error:%d\n", rest);
    return readCode;
  }
  if (hello)
    write_log("client", __LINE__, "mv2018_tlv_check error:%d\n", kFrameHead + rest);
  else
    write_log("client", __LINE__, "mv2018_tlv_check is error code %d ", rc);
  return checkCode;
}

}  // namespace

int mv2018_recv_rand_body(int slot, const unsigned char* head, int rest) {
  std::vector<unsigned char> frame;
  int rc = readAnswer(slot, head, rest, frame, true, -375, -388);
  if (rc != 0) return rc;
  rc = mv2018_smx_check_answer(slot, frame);
  if (rc != 0) return rc;
  return mv2018_smx_snd_msg_en2(slot) == 0 ? 0 : -540;
}

int mv2018_smx_snd_msg_en2(int slot) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (!link) return -510;
  mv2018_msgbase_t base;
  unsigned char e0[28];
  mv2018_msg_base_init(slot, slot, &base);
  mv2018_msgbase_bytes(base, e0);
  FrameBuilder frame;
  if (!frame.add(0xE0, e0, sizeof e0)) return -510;
  unsigned char eb[32];
  putBig(p_mv2018_ctx->session_id0, eb);
  putBig(p_mv2018_ctx->session_id1, eb + 4);
  memcpy(eb + 8, e0 + 8, 8);
  putBig(link->own_rand.load(), eb + 16);
  mv2018_rand_bytes(eb + 20, 12);
  if (!frame.add(0xEB, eb, sizeof eb)) return -527;
  if (frame.finish() < 0) return -536;
  return mv2018_send_frame(slot, frame) == 0 ? 0 : -543;
}

int mv2018_recv_rand_body2(int slot, const unsigned char* head, int rest) {
  std::vector<unsigned char> frame;
  int rc = readAnswer(slot, head, rest, frame, false, -1780, -1793);
  if (rc != 0) return rc;
  int n = 0;
  const unsigned char* eb = mv2018_frame_item(frame, 0xEB, &n);
  if (!eb) return -1801;
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (n < 4 || getBig(eb) != link->peer_rand.load()) return -1805;
  {
    std::lock_guard<std::mutex> lock(link->wire);
    link->state = kLinkReady;
  }
  p_mv2018_ctx->ready_sum += link->own_rand.load();
  return 0;
}

int mv2018_snd_ping(int slot) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (!link) return -1;
  link->ping_ms = mv2018_now_ms();
  return sendPingFrame(slot, 0xEC) == 0 ? 0 : -1;
}

int mv2018_ping_echo_ex(int slot) { return sendPingFrame(slot, 0xED) == 0 ? 0 : -1; }

int mv2018_recv_ping_echo_ex(int slot) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (link) link->rtt_ms = static_cast<int32_t>(mv2018_now_ms() - link->ping_ms.load());
  return 0;
}

int mv2018_classify_real_msg(int slot, const std::vector<unsigned char>& frame) {
  bool ping = mv2018_frame_item(frame, 0xF1, nullptr) != nullptr;
  bool echo = mv2018_frame_item(frame, 0xED, nullptr) != nullptr;
  if (ping && !echo) return mv2018_ping_echo_ex(slot);
  if (ping) return mv2018_recv_ping_echo_ex(slot);
  if (!echo) return 0;
  int n = 0;
  const unsigned char* eb = mv2018_frame_item(frame, 0xEB, &n);
  if (!eb) return -1;
  const st_mv2018_ctx& c = *p_mv2018_ctx;
  if (n < 8 || getBig(eb) != c.session_id0 || getBig(eb + 4) != c.session_id1) return 0;
  // The storage's verdict does not matter here: the frame counts as read.
  mv2018_clt_save_ans_to_list(slot, frame.data(), static_cast<int>(frame.size()));
  return 0;
}

int mv2018_recv_real_msg_body(int slot, const unsigned char* head, int rest) {
  std::vector<unsigned char> frame;
  int rc = mv2018_read_frame_rest(slot, head, rest, kMessageFrameLimit, frame);
  if (rc == -1) {
    write_log("c_work", __LINE__, "recv_all error:%d\n", rest);
    return -337;
  }
  if (rc != 0) return -338;
  return mv2018_classify_real_msg(slot, frame);
}

int mv2018_smx_recv_rand(int slot) {
  return readFrame(slot, mv2018_recv_rand_body, "", -221, "mv2018_recv_rand_body", -227);
}

int mv2018_smx_recv_msg_en2(int slot) {
  // A confirmation answer read whole but naming another link random leaves
  // the link waiting: the client thread's hand-shake limit closes it.
  auto body = [](int s, const unsigned char* head, int rest) {
    int rc = mv2018_recv_rand_body2(s, head, rest);
    if (rc == -1805) write_log("c_work", __LINE__, "mv2018_recv_rand_body2 link random:%d\n", rc);
    return rc == -1805 ? 0 : rc;
  };
  return readFrame(slot, body, "", -245, "mv2018_recv_rand_body", -251);
}

int mv2018_process_real_msg(int slot) {
  return readFrame(slot, mv2018_recv_real_msg_body, "mv2018_process_real_msg ", -277,
                   "mv2018_recv_real_msg_body", -283);
}

}  // namespace zocomm
