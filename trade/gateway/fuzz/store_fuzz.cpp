// Fuzzes the answer side over arbitrary deciphered frames: the input is a
// sequence of frames, each behind a two-byte big-endian length; each goes
// through the answer storage as if it had arrived on link 0, then every
// complete answer of the registration's list is assembled as the
// asynchronous answer thread does, and what is left is cleared.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/gateway/fuzz/fuzz_link.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_answer.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_list.h"
#include "trade/gateway/mv_startup.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace zocomm;

namespace {

constexpr uint32_t kLinkRand = 0x01020304, kRegRand = 0x05060708;
int g_link = -1, g_reg = -1;

QByteArray big(std::initializer_list<uint32_t> words) {
  QByteArray out;
  for (uint32_t w : words)
    for (int i = 3; i >= 0; --i) out.append(static_cast<char>(w >> (8 * i)));
  return out;
}

// One piece as the gateway sends it, deciphered, behind its length.
QByteArray piece(uint32_t sequence, uint32_t total, const QByteArray& data, bool more, bool error) {
  FrameBuilder frame;
  QByteArray e0 = big({7, kLinkRand, 0u | 7u << 16, sequence, 0, kRegRand, 1u | 7u << 16});
  QByteArray f9 = big({0, sequence, total});
  frame.add(0xE0, e0.constData(), e0.size());
  frame.add(0xF9, f9.constData(), f9.size());
  if (more) frame.add(0xE6, "\x01", 1);
  if (error) frame.add(0xE9, "\x01", 1);
  frame.add(0xED, data.constData(), data.size());
  frame.add(0xEF, "17", 2);
  frame.add(0xF0, "0000000", 7);
  frame.finish();
  QByteArray out = big({0}).right(2);
  out[0] = static_cast<char>(frame.length() >> 8);
  out[1] = static_cast<char>(frame.length());
  return out + QByteArray(reinterpret_cast<const char*>(frame.frame()), frame.length());
}

QList<QByteArray> seeds() {
  return {piece(5, 6, "answer", false, false),
          piece(6, 8, "abcd", true, false) + piece(6, 8, "efgh", false, false),
          piece(7, 3, "bad", false, true),
          piece(8, 9, "too", true, false) + piece(8, 9, "long piece", false, false)};
}

void clear(mv2018_list_ctx_t* list) {
  mv2018_list_data_head_t head{};
  while (mv2018_mvlist_get_data_node_index(list, &head, nullptr, nullptr, nullptr) == 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  g_link = fuzzing::setUpLink(*argc, *argv);
  GatewaySettings& s = gatewaySettings();
  s.asyncAssemblePauseMs = 0;
  st_mv2018_ctx& c = *p_mv2018_ctx;
  c.list_count = 6;
  c.list_nodes = 888;
  c.list_size = 888000;
  init_mvlist();
  g_reg = mv2018_app_thd_login_with_mvlist();
  mv2018_link(g_link)->own_rand = kLinkRand;
  mv2018_link(g_reg)->own_rand = kRegRand;
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> frame;
  for (size_t at = 0; at + 2 <= size;) {
    size_t n = size_t{data[at]} << 8 | data[at + 1];
    at += 2;
    if (n > size - at) n = size - at;
    // A frame of its own, so that a read past it is seen.
    frame.assign(data + at, data + at + n);
    frame.shrink_to_fit();
    mv2018_clt_save_ans_to_list(g_link, frame.data(), static_cast<int>(frame.size()));
    at += n;
  }
  mv2018_list_ctx_t* list = mv2018_link(g_reg)->list;
  for (int answers = 0; answers < 8; ++answers) {
    uint32_t sequence = 0;
    int total = mv2018_mvlist_msg_ok(list, &sequence);
    if (total <= 0) break;
    char ef[888] = {0}, e8[888] = {0}, f0[88] = {0};
    int length = 0;
    unsigned char* answer = mv2018_rcv_async_msg(g_reg, sequence, static_cast<uint32_t>(total),
                                                 &length, ef, sizeof ef, e8, sizeof e8, f0, sizeof f0);
    if (answer && (length != total || answer[length] != 0 || strlen(f0) > 5)) __builtin_trap();
  }
  clear(list);
  return 0;
}
