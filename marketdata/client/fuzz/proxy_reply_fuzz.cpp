// Fuzzes the readers of proxy replies: whatever a proxy answers, each
// reader gives a status from the bytes it was given and reads nothing past
// them.

#include "marketdata/client/proxy_replies.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "testing/exact_bytes.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

// Hands one input to the status readers for HTTP, SOCKS4 and SOCKS5 replies, whichever protocol
// the bytes resemble, and aborts when a result leaves its allowed range. The initializer seeds the
// corpus with short replies of those protocols. The last two calls have their results dropped, so
// they only show that the functions get through the bytes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::writeSeeds(*argc, *argv,
                             {"HTTP/1.1 200 Connection established\r\n\r\n",
                              "HTTP/1.1 407 Proxy Authentication Required\r\n\r\n", QByteArray("\x00\x5a\0\0\0\0\0\0", 8),
                              QByteArray("\x05\x02", 2), QByteArray("\x05\x00\x00\x03\x04host\x00\x50", 11)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace fmdc::proxy_reply;
  const orvex::testing::ExactBytes bytes(QByteArray(reinterpret_cast<const char*>(data), int(size)));
  const std::size_t n = std::size_t(bytes.size());
  uint8_t method = 0;
  const fmdc::ProxyStatus statuses[] = {http(bytes.begin(), n), socks4(bytes.begin(), n),
                                        socks5Method(bytes.begin(), n, method), socks5Auth(bytes.begin(), n),
                                        socks5Connect(bytes.begin(), n)};
  for (const auto& s : statuses) {
    if (s.code != 0 && s.code != 3) std::abort();
    if (s.code == 0 && !s.message.empty()) std::abort();
  }
  // Starts at 0 above; in SOCKS5, 0 is no authentication and 2 is user name and password.
  if (method != 0 && method != 2) std::abort();
  const std::size_t whole = socks5ConnectLength(bytes.begin(), n);
  // The shortest domain-name reply is 4 fixed bytes, a length byte of 0 and a 2-byte port, 7 in
  // all; the "host" seed has 11.
  if (whole != 0 && whole < 7) std::abort();
  (void)httpComplete(bytes.begin(), n);
  (void)text(bytes.begin(), n);
  return 0;
}
