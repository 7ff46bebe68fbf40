// Fuzzes a link's receive side: the first byte picks the link's state
// (ready or waiting for the confirmation answer), the rest is the plain
// frame a gateway would send; it is enciphered under the link's key block,
// then read frame by frame (head, rest, deciphering, item check) and
// classified as ping, echo or answer (handed to the answer storage), or
// taken as the confirmation answer.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/gateway/fuzz/fuzz_link.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_link_cipher.h"
#include "trade/gateway/mv_link_exchange.h"
#include "trade/gateway/mv_link_frame.h"

#include <cstdint>
#include <vector>

using namespace zocomm;

namespace {

int g_slot = -1;

QByteArray seed(char state, std::initializer_list<std::pair<unsigned char, QByteArray>> items) {
  FrameBuilder frame;
  for (const auto& [tag, value] : items) frame.add(tag, value.constData(), value.size());
  frame.finish();
  return QByteArray(1, state) +
         QByteArray(reinterpret_cast<const char*>(frame.frame()), frame.length());
}

QList<QByteArray> seeds() {
  const QByteArray ids("\x11\x22\x33\x44\x55\x66\x77\x88", 8);
  const QByteArray clock("\x0b\x2d\x4d\x48\x00\x00\x00\x07\x00\x00\x00\x09", 12);
  return {seed(0, {{0xF1, "\x05"}, {0xF9, clock}, {0xEC, "\x06"}}),
          seed(0, {{0xF1, "\x05"}, {0xF9, clock}, {0xED, "\x06"}}),
          seed(0, {{0xE0, QByteArray(28, '\x01')}, {0xEB, ids}, {0xED, "answer"}}),
          seed(0, {{0xE0, QByteArray(28, '\x01')}, {0xED, "answer"}}),
          seed(1, {{0xE0, QByteArray(28, '\x02')}, {0xEB, QByteArray("\x0a\x0b\x0c\x0d", 4) + ids}})};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  g_slot = fuzzing::setUpLink(*argc, *argv);
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 70000) return 0;
  int32_t state = data[0] & 1 ? kLinkKeysAgreed : kLinkReady;
  fuzzing::armLink(g_slot, state);
  std::vector<unsigned char> wire(data + 1, data + size);
  mv2018_net_thd_msgsmx_ex(g_slot, 1, static_cast<unsigned>(wire.size()), wire.data(), wire.data());
  fuzzing::Feed feed(wire.data(), wire.size());
  mv2018_link(g_slot)->socket = feed.link();
  for (int frames = 0; frames < 4; ++frames) {
    int rc = state == kLinkKeysAgreed ? mv2018_smx_recv_msg_en2(g_slot) : mv2018_process_real_msg(g_slot);
    if (rc != 0) break;
  }
  mv2018_link(g_slot)->socket = 0;
  return 0;
}
