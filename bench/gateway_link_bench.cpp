// The gateway links' hot paths, each beside a reference in the same run:
// the link cipher on 64 B to 61888 B beside OpenSSL's SM4-CBC, building a
// 1 KiB request frame (items, outer item, SM3, cipher) and checking and
// searching a received one beside memcpy of the same bytes, and a client
// hand-shake (hello, answer checks, both key agreements, confirmation)
// beside one SM2 signature and verification of OpenSSL's.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QTemporaryDir>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "testing/gateway_server.h"
#include "trade/gateway/gateway_settings.h"
#include "trade/gateway/mv_context.h"
#include "trade/gateway/mv_link_cipher.h"
#include "trade/gateway/mv_link_exchange.h"
#include "trade/gateway/mv_link_frame.h"
#include "trade/gateway/mv_sm3.h"
#include "trade/gateway/mv_smx.h"
#include "trade/gateway/mv_tlv.h"

namespace {

using namespace zocomm;

// Drives the client side of one gateway link inside a single process, over a socket pair whose
// other end the benchmark itself plays. The world is built on first use and then shared, so the
// link's state carries over from one benchmark to the next and is set before the cipher or
// hand-shake is used. Frames begin with a 32-byte SM3 digest followed by the outer item, and the
// cipher covers both. The reference benchmarks need only OpenSSL or a memcpy of a built frame.
const int kSizes[] = {64, 160, 192, 1024, 8192, 61888};

// A process context with the client's keys and one link on a socket pair.
struct World {
  QTemporaryDir dir;
  orvex::testing::GatewayIdentity identity;
  int slot = -1;
  int fds[2] = {-1, -1};
  World() {
    // The working directory changes for the whole process, before the key containers are written
    // and loaded.
    if (chdir(dir.path().toLocal8Bit().constData()) != 0) abort();
    identity = orvex::testing::makeGatewayIdentity();
    GatewaySettings& s = gatewaySettings();
    // The CA key and the containers come from the same identity and must be in place before the
    // certificate keys are loaded below.
    s.caPublicKeyX = identity.ca.x;
    s.caPublicKeyY = identity.ca.y;
    orvex::testing::writeGatewayClientContainers(identity, s.containerPassword);
    if (mv2018_ctx_group_init() != 0 || mv2018_load_smx_crtkey("KRVOJZJY") != 0) abort();
    init_mvnet(8, 6);
    slot = mv2018_new_mvthread();
    // The link gets fds[0] and the benchmark keeps fds[1] as the gateway's end. Both are
    // non-blocking, since one thread plays both sides and a blocking read on an empty socket would
    // never return.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, fds) != 0) abort();
    int room = 1 << 20;
    // Asks for 1 MiB on the way from link to peer, room for what the client sends before drain()
    // takes it out.
    setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
    mv2018_link(slot)->socket = fds[0];
    mv2018_link(slot)->kind = kLinkKindClient;
  }
  // Throws away whatever the link has sent; the loop ends when recv finds nothing more and returns
  // -1, or returns 0.
  void drain() {
    unsigned char buffer[65536];
    while (recv(fds[1], buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
  }
};

World& world() {
  static World w;
  return w;
}

std::vector<unsigned char> random(size_t n) {
  std::vector<unsigned char> v(n);
  RAND_bytes(v.data(), static_cast<int>(n));
  return v;
}

void countBytes(benchmark::State& state, size_t bytes) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_LinkCipherOurs(benchmark::State& state) {
  World& w = world();
  // The link is shared, and a hand-shake may have moved it on, so the state is set here rather
  // than taken over from an earlier run.
  mv2018_link(w.slot)->state = kLinkHelloSent;
  std::vector<unsigned char> data = random(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // Input and output are the same buffer, so each pass enciphers the result of the one before;
    // the length stays the same.
    mv2018_net_thd_msgsmx_ex(w.slot, 1, static_cast<unsigned>(data.size()), data.data(), data.data());
    benchmark::DoNotOptimize(data.data());
  }
  countBytes(state, data.size());
}

void BM_LinkCipherOpenSsl(benchmark::State& state) {
  std::vector<unsigned char> data = random(static_cast<size_t>(state.range(0)));
  std::vector<unsigned char> out(data.size() + 16);
  unsigned char key[16], iv[16];
  RAND_bytes(key, 16);
  RAND_bytes(iv, 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int n = 0;
    // Key and vector are set on each pass. All sizes in kSizes are multiples of 16 (61888 is 3868
    // blocks), so with padding off the update call yields the whole output.
    if (EVP_EncryptInit_ex(ctx, EVP_sm4_cbc(), nullptr, key, iv) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx, 0) != 1 ||
        EVP_EncryptUpdate(ctx, out.data(), &n, data.data(), static_cast<int>(data.size())) != 1)
      abort();
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  countBytes(state, data.size());
}

// A request frame with a 1 KiB body, as the request path builds it.
int buildRequest(int slot, std::vector<unsigned char>& wire) {
  const std::vector<unsigned char> body(1024, 'b');
  mv2018_msgbase_t base;
  unsigned char e0[28];
  mv2018_msg_base_init(slot, slot, &base);
  mv2018_msgbase_bytes(base, e0);
  const unsigned char ids[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  FrameBuilder frame;
  // The chain stops at the first item that does not fit; finish() comes last, after all five items
  // are in. The body passes a capacity of its own, unlike the short items.
  if (!frame.add(0xE0, e0, 28) || !frame.add(0xE1, "DIVEZ", 5) || !frame.add(0xEB, ids, 8) ||
      !frame.add(0xE2, "RTS", 3) || !frame.add(0xEC, body.data(), 1024, kOuterCapacity) ||
      frame.finish() < 0)
    abort();
  // The cipher keeps the length, so the output needs exactly the frame's size. A caller that
  // reuses wire pays for the allocation only once.
  wire.resize(static_cast<size_t>(frame.length()));
  mv2018_net_thd_msgsmx_ex(slot, 1, static_cast<unsigned>(wire.size()), frame.frame(), wire.data());
  return frame.length();
}

void BM_RequestFrameBuild(benchmark::State& state) {
  World& w = world();
  mv2018_link(w.slot)->state = kLinkHelloSent;
  std::vector<unsigned char> wire;
  for (auto _ : state) benchmark::DoNotOptimize(buildRequest(w.slot, wire));
  countBytes(state, wire.size());
}

void BM_RequestFrameCheck(benchmark::State& state) {
  World& w = world();
  mv2018_link(w.slot)->state = kLinkHelloSent;
  std::vector<unsigned char> wire, plain;
  buildRequest(w.slot, wire);
  const unsigned char tag = 0xEC;
  for (auto _ : state) {
    // Deciphering overwrites its buffer, so each pass starts again from the enciphered frame.
    plain = wire;
    mv2018_net_thd_msgsmx_ex(w.slot, 0, static_cast<unsigned>(plain.size()), plain.data(), plain.data());
    int n = 0;
    // The search starts behind the 32-byte digest. Fewer than the five items buildRequest added,
    // or a body that is not 1024 bytes long, means that the frame did not survive the round trip.
    if (mv2018_tlv_check_ex(plain.data() + 32, static_cast<int>(plain.size()) - 32) < 5 ||
        !mv2018_tlv_get_value_by_tag(plain.data() + 32, &tag, 1, &n) || n != 1024)
      abort();
  }
  countBytes(state, wire.size());
}

void BM_MemcpyRequest(benchmark::State& state) {
  World& w = world();
  std::vector<unsigned char> wire;
  buildRequest(w.slot, wire);
  std::vector<unsigned char> copy(wire.size());
  for (auto _ : state) {
    memcpy(copy.data(), wire.data(), wire.size());
    // Makes the compiler assume the copy is read, so that it cannot drop the memcpy.
    benchmark::ClobberMemory();
  }
  countBytes(state, wire.size());
}

// The gateway's answer to a hello, enciphered under the initial link key.
std::vector<unsigned char> cannedAnswer(World& w) {
  orvex::testing::gw::Bytes items =
      orvex::testing::GatewayServer::helloAnswerItems(w.identity, {});
  // Room for the digest, the items and 64 bytes for what the outer item adds around them; the
  // frame is cut to its real length once n is known.
  std::vector<unsigned char> frame(32 + items.size() + 64);
  const unsigned char tag = kTagOuter;
  int n = mv2018_mk_tlv(frame.data() + 32, static_cast<int>(frame.size()) - 32, &tag, 1,
                        items.data(), static_cast<int>(items.size()), 1);
  if (n <= 0) abort();
  frame.resize(32 + static_cast<size_t>(n));
  // The digest is taken over the plain outer item and stored in front of it, so it must come
  // before the enciphering, which covers the digest too.
  mv2018_sm3(frame.data() + 32, n, frame.data());
  mv2018_link(w.slot)->state = kLinkHelloSent;
  mv2018_net_thd_msgsmx_ex(w.slot, 1, static_cast<unsigned>(frame.size()), frame.data(), frame.data());
  return frame;
}

void BM_ClientHandshake(benchmark::State& state) {
  World& w = world();
  std::vector<unsigned char> answer = cannedAnswer(w);
  mv2018_net_thd_ctx_t& link = *mv2018_link(w.slot);
  for (auto _ : state) {
    // A completed hand-shake leaves the link in a later state; setting it back lets the same link
    // and the same prepared answer serve each pass.
    link.state = kLinkHelloSent;
    if (mv2018_smx_snd_rand(w.slot) != 0) abort();
    // Removes the hello from the peer's end; nothing reads it, as the answer was made beforehand.
    w.drain();
    // The whole answer must be waiting in the socket before the receive calls, because no other
    // thread could deliver it later. A partial send counts as a failure.
    if (send(w.fds[1], answer.data(), answer.size(), 0) != static_cast<ssize_t>(answer.size()))
      abort();
    unsigned char head[64];
    int rest = 0;
    // The head call reads the start of the answer and reports in rest how much is left; the body
    // call needs both to go on from there.
    if (mv2018_recv_rand_head(w.slot, head, sizeof head, rest) != 0 ||
        mv2018_recv_rand_body(w.slot, head, rest) != 0)
      abort();
    // Takes out what the client sent in reply, so the socket buffer does not fill up over many
    // passes.
    w.drain();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_OpenSslSignVerify(benchmark::State& state) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "SM2");
  unsigned char digest[32], sig[128];
  RAND_bytes(digest, sizeof digest);
  for (auto _ : state) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    // On entry n is the room in sig, 128 bytes, and after signing the actual length, so it is set
    // anew each time and the verification uses the value signing left.
    size_t n = sizeof sig;
    if (!ctx || EVP_PKEY_sign_init(ctx) != 1 || EVP_PKEY_sign(ctx, sig, &n, digest, 32) != 1 ||
        EVP_PKEY_verify_init(ctx) != 1 || EVP_PKEY_verify(ctx, sig, n, digest, 32) != 1)
      abort();
    EVP_PKEY_CTX_free(ctx);
  }
  EVP_PKEY_free(key);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// Both cipher benchmarks take their sizes from here, so each size gives a matching pair of names
// such as BM_LinkCipherOurs/64 and BM_LinkCipherOpenSsl/64.
void sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
}

BENCHMARK(BM_LinkCipherOurs)->Apply(sizes);
BENCHMARK(BM_LinkCipherOpenSsl)->Apply(sizes);
BENCHMARK(BM_RequestFrameBuild);
BENCHMARK(BM_RequestFrameCheck);
BENCHMARK(BM_MemcpyRequest);
BENCHMARK(BM_ClientHandshake)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSslSignVerify)->Unit(benchmark::kMillisecond);

}  // namespace

// A size added to kSizes is measured at once, but gets a ratio only when its pair of names is
// added here. Building and checking a frame share the same memcpy reference.
int main(int argc, char** argv) {
  return orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_LinkCipherOurs/64", "BM_LinkCipherOpenSsl/64"},
       {"BM_LinkCipherOurs/160", "BM_LinkCipherOpenSsl/160"},
       {"BM_LinkCipherOurs/192", "BM_LinkCipherOpenSsl/192"},
       {"BM_LinkCipherOurs/1024", "BM_LinkCipherOpenSsl/1024"},
       {"BM_LinkCipherOurs/8192", "BM_LinkCipherOpenSsl/8192"},
       {"BM_LinkCipherOurs/61888", "BM_LinkCipherOpenSsl/61888"},
       {"BM_RequestFrameBuild", "BM_MemcpyRequest"},
       {"BM_RequestFrameCheck", "BM_MemcpyRequest"},
       {"BM_ClientHandshake", "BM_OpenSslSignVerify"}});
}
