#include "trade/gateway/mv_link_cipher.h"

#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_sm4.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zocomm {
namespace {

// CA-X text as the gateway takes it: its first 64 characters, zero-filled.
void caXText(unsigned char out[64]) {
  const std::string& x = gatewaySettings().caPublicKeyX;
  memset(out, 0, 64);
  memcpy(out, x.data(), std::min<size_t>(64, x.size()));
}

}  // namespace

void mv2018_link_key_block(const mv2018_net_thd_ctx_t& link, unsigned char out[32]) {
  mv2018_sm3_context_t hash;
  mv2018_sm3_starts(&hash);
  int32_t state = link.state.load();
  if (state == kLinkReady || state == kLinkKeysAgreed) {
    mv2018_sm3_update(&hash, link.k1, link.k1_len);
    mv2018_sm3_update(&hash, link.r, sizeof link.r);
    mv2018_sm3_update(&hash, link.k2, link.k2_len);
    if (state == kLinkReady) {
      uint32_t n = (link.own_rand.load() >> 1) + (link.peer_rand.load() >> 1);
      unsigned char le[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                             static_cast<unsigned char>(n >> 16),
                             static_cast<unsigned char>(n >> 24)};
      mv2018_sm3_update(&hash, le, 4);
    }
  } else {
    unsigned char cax[64];
    caXText(cax);
    mv2018_sm3_update(&hash, link.ca_y_digest, sizeof link.ca_y_digest);
    mv2018_sm3_update(&hash, cax, 64);
  }
  mv2018_sm3_finish(&hash, out);
  mv2018_wipe(&hash, sizeof hash);
}

void mv2018_link_cipher_locked(const mv2018_net_thd_ctx_t& link, int mode, unsigned length,
                               const unsigned char* in, unsigned char* out) {
  unsigned char block[32];
  mv2018_link_key_block(link, block);
  unsigned char cax[64];
  caXText(cax);
  unsigned char iv1[16], iv2[16];
  memcpy(iv1, cax, 16);
  memcpy(iv2, cax + 1, 16);
  mv2018_sm4_split(mode == SM4_ENCRYPT ? SM4_ENCRYPT : SM4_DECRYPT, block, block + 16, block, iv1,
                   iv2, static_cast<int>(length), in, out);
  mv2018_wipe(block, sizeof block);
}

void mv2018_net_thd_msgsmx_ex(int slot, int mode, unsigned length, const unsigned char* in,
                              unsigned char* out) {
  mv2018_net_thd_ctx_t* link = mv2018_link(slot);
  if (!link) return;
  std::lock_guard<std::mutex> lock(link->wire);
  mv2018_link_cipher_locked(*link, mode, length, in, out);
}

}  // namespace zocomm
