// Fuzzes the proxy replies: the first byte picks the HTTP CONNECT or the
// SOCKS5 hand-shake (with user and password, so every method is reachable),
// the rest is what the proxy answers.

#include "quote/comm/fuzz/fuzz_seeds.h"
#include "trade/gateway/fuzz/fuzz_link.h"
#include "trade/gateway/mv_proxy.h"

#include <cstdint>

using namespace zocomm;

namespace {

QList<QByteArray> seeds() {
  return {QByteArray("H") + "HTTP/1.1 200 Connection established\r\nVia: x\r\n\r\n",
          QByteArray("H") + "HTTP/1.0 407 Proxy Authentication Required\r\n\r\n",
          QByteArray("S\x05\x00\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x50", 13),
          QByteArray("S\x05\x02\x01\x00\x05\x00\x00\x03\x0a", 10) + QByteArray(12, 'n'),
          QByteArray("S\x05\x00\x05\x00\x00\x04", 7) + QByteArray(18, '\x06')};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzing::setUpLink(*argc, *argv);
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 20000) return 0;
  fuzzing::Feed feed(data + 1, size - 1);
  if (data[0] == 'H')
    MV_ConnectHTTPProxyTunnel(feed.link(), "10.1.2.3", 1888, "user", "secret");
  else
    MV_begin_socks5_relay(feed.link(), "10.1.2.3", 1888, "127.0.0.1", "user", "secret");
  return 0;
}
