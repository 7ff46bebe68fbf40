// Fuzzes the push packets: the first byte chooses the packet's kind, the
// rest is the packet as the push library hands it over, in a block of
// exactly its size. What it decodes goes on to the communicator as the
// push relay hands it on (snapshots cached, ticks announced, minutes saved
// and answering the request waiting for them), each piece copied into a
// block of exactly its size first.

#include "quote/comm/comm_settings.h"
#include "quote/comm/fuzz/comm_world.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "quote/comm/push_packets.h"
#include "quote/comm/tests/answer_bytes.h"
#include "quote/comm/tests/comm_test_access.h"
#include "testing/compact_coder.h"
#include "testing/exact_bytes.h"

#include <QCoreApplication>

#include <snappy.h>

#include <cstdint>
#include <cstring>

using namespace Orvex;
using orvex::testing::ExactBytes;

namespace {

// An input's first byte picks a kind by its place here, modulo the length, so reordering the table
// changes what saved inputs mean.
const uint8_t kKinds[] = {134, 139, 142, 144, 145, 146, 147};
orvex::fuzzing::CommWorld* world = nullptr;

struct Relay : IPushSink {
  void pushQuotes(QVector<CurrStockDataEx>& quotes) override { world->comm.PushHQ(quotes); }
  // Rebuilds the packet as one block: the request header, then the answer header, then codedLength
  // bytes of coded minutes. The header is copied first because its id may have to change.
  void pushMinutes(const combzst_req* req, const combzst_ans* ans, int codedLength) override {
    combzst_req named = *req;
    if (named.requestId & 1) {
      // An odd id stands for a request filed for these minutes.
      auto* r = new CQuoteRequest(0);
      // The type goes just behind the request header of the new request. Once that request is
      // filed, its own id replaces the odd one, so the minutes arrive under an id the communicator
      // has on file.
      std::memcpy(r->addRequest(40) + kRequestHeaderSize, &named.type, sizeof named.type);
      CommTestAccess::file(world->comm, r);
      named.requestId = r->requestId();
    }
    QByteArray head(reinterpret_cast<const char*>(&named), sizeof named);
    // The answer header and its coded body must stay adjacent, since the answer pointer passed
    // below is simply the block's start plus the size of the request header.
    head.append(reinterpret_cast<const char*>(ans), int(sizeof *ans) + codedLength);
    const ExactBytes exact(head);
    world->comm.PushMinute(exact.as<combzst_req>(),
                           reinterpret_cast<const combzst_ans*>(exact.begin() + sizeof *req), codedLength);
  }
  void pushTicks(const Push_TickB* ticks, int n) override {
    // The copy holds n ticks and nothing behind them, so a read past the last one leaves the
    // block.
    const ExactBytes exact(QByteArray(reinterpret_cast<const char*>(ticks), int(sizeof *ticks) * n));
    world->comm.PushTick(exact.as<Push_TickB>(), n);
  }
};

QByteArray snappyOf(const QByteArray& raw) {
  std::string out;
  snappy::Compress(raw.constData(), size_t(raw.size()), &out);
  return QByteArray(out.data(), int(out.size()));
}

// Puts the kind's index, not the kind itself, in front of the bytes: 142 is written as 2, which
// the fuzz entry turns back into 142. A kind that is not in the table gives an empty seed.
QByteArray packet(uint8_t kind, const QByteArray& bytes) {
  for (size_t i = 0; i < sizeof kKinds; ++i)
    if (kKinds[i] == kind) return QByteArray(1, char(i)) + bytes;
  return {};
}

QList<QByteArray> seeds() {
  using commtest::le;
  using orvex::testing::codedMinutes;
  using orvex::testing::codedSnapshot;
  using orvex::testing::CodedSnapshot;
  auto coded = [](qint8 setcode, const char* code, qint64 now) {
    CodedSnapshot s;
    s.setcode = setcode;
    s.code = code;
    s.now = now;
    s.preClose = s.open = 1000;
    s.high = 1100;
    s.low = 900;
    return codedSnapshot(s);
  };
  const QByteArray two = coded(1, "600000", 1025) + coded(0, "000001", 990);
  combzst_req req{};
  req.type = 4068;
  req.market = 0x0101;
  req.requestId = 1;
  std::strcpy(req.code, "600000");
  const QByteArray minutes = codedMinutes({{0, 1000, 0, 100, 1000}, {0, 5, 0, 200, 2000}, {0, -10, 0, 300, 3000}}, false);
  // The 3 is the number of minutes coded just above and has to change with them.
  const QByteArray zst = QByteArray(reinterpret_cast<const char*>(&req), sizeof req) + le<int16_t>(3) + le<int16_t>(0) + minutes;
  QByteArray ticks;
  for (int i = 0; i < 3; ++i) {
    Push_TickB t{};
    t.stockKey = GetNKey(1, "600000");
    t.streamIndex = i;
    t.tick.price = 10 + i;
    t.tick.volume = 100 * (i + 1);
    ticks.append(reinterpret_cast<const char*>(&t), sizeof t);
  }
  const QByteArray level2 = commtest::snapshot(GetNKey(1, "600000"), 10.25) + commtest::snapshot(GetNKey(0, "000001"), 9.9);
  // Kinds 134 and 139 are seeded with the compressed body alone; the others have a two-byte count
  // in front, outside the compression.
  return {packet(134, snappyOf(two)),        packet(142, le<int16_t>(2) + snappyOf(two)),
          packet(139, snappyOf(zst)),        packet(144, le<int16_t>(2) + snappyOf(level2)),
          packet(145, le<int16_t>(1) + snappyOf(level2.left(level2.size() / 2))),
          packet(146, le<int16_t>(3) + snappyOf(ticks)), packet(147, le<int16_t>(1) + snappyOf(ticks.left(53)))};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::startCoreApplication("push_fuzz");
  // One world serves all inputs, so quotes cached by one input can still be there for the next.
  world = new orvex::fuzzing::CommWorld;
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no byte to choose a kind with, and anything above 1,048,576 bytes is passed
  // over.
  if (size < 1 || size > (1u << 20)) return 0;
  // With seven kinds, a first byte of 9 gives index 2, which is kind 142.
  const uint8_t kind = kKinds[data[0] % sizeof kKinds];
  const ExactBytes packet(QByteArray(reinterpret_cast<const char*>(data) + 1, int(size - 1)));
  Relay relay;
  DecodePushPacket(kind, packet.begin(), packet.size(), &world->comm, relay);
  // Requests filed by pushMinutes must not pile up from one input to the next.
  CommTestAccess::releaseAll(world->comm);
  QCoreApplication::sendPostedEvents();
  // No event loop runs here, so posted events are delivered by hand. Qt leaves deferred deletions
  // out of the plain call above when no loop is running; they have to be asked for by type.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
