// Fuzzes the receive side: bytes as a quote server would send them, read
// frame by frame by the connection's reader, pre-processed as the built-in
// connection does, and handed to the dispatch the way the communication
// plug-in delivers answers, each answer in a heap block of exactly its
// size. Answers that name a request complete one filed for them; those of
// the start-up chain's types answer its outstanding step, whose time-outs
// and retries are then swept as the send thread sweeps them.

#include "quote/comm/answer_preprocess.h"
#include "quote/comm/answer_reader.h"
#include "quote/comm/comm_settings.h"
#include "quote/comm/fuzz/comm_world.h"
#include "quote/comm/fuzz/fuzz_seeds.h"
#include "quote/comm/quote_comm.h"
#include "quote/comm/tests/comm_test_access.h"
#include "testing/compact_coder.h"
#include "testing/exact_bytes.h"
#include "testing/quote_market.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstring>

using namespace Orvex;
using orvex::testing::ExactBytes;
using orvex::testing::QuoteAnswerFrame;

namespace {

bool isChainType(int32_t type) {
  switch (type) {
    case 31:
    case 1106:
    case 1110:
    case 1111:
    case 23:
    case 22:
    case 1360:
      return true;
    default:
      return false;
  }
}

struct World {
  World() : pre(&base.comm, [](uint32_t, long long& key) { return (key = GetNKey(1, "600000")), true; }) {
    // A failed step is swept into its retry, or the chain's failure, at once.
    commSettings().startupRetries = 1;
    commSettings().startupRetryPause = std::chrono::milliseconds(0);
    commSettings().startupStepTimeout = std::chrono::milliseconds(0);
  }
  orvex::fuzzing::CommWorld base;
  CQuoteComm& comm = base.comm;
  CAnswerPreprocessor pre;
};

World* world = nullptr;

// A pending request for the answer: its type, and a payload naming the
// stock in both forms the dispatch compares (market and code, or key).
uint32_t fileRequestFor(int32_t type, bool byKey, int attempt) {
  auto* r = new CQuoteRequest(0);
  char* sub = r->addRequest(64);
  char* p = sub + kRequestHeaderSize;
  const int16_t t = int16_t(type);
  std::memcpy(p, &t, 2);
  if (byKey) {
    const long long key = GetNKey(1, "600000");
    std::memcpy(p + 2, &key, 8);
  } else {
    const int16_t market = 1;
    std::memcpy(p + 2, &market, 2);
    std::memcpy(p + 4, "600000", 6);
  }
  if (isChainType(type)) CommTestAccess::fileStep(world->comm, r, attempt);
  else CommTestAccess::file(world->comm, r);
  return r->requestId();
}

void deliver(const tagAnsHeader* answer, bool withBody) {
  const int bodyLength = withBody ? int(answer->rawLength) : 0;
  const ExactBytes in(QByteArray(reinterpret_cast<const char*>(answer), kAnswerHeaderSize + bodyLength));
  const tagAnsHeader* out = withBody ? world->pre.process(in.as<tagAnsHeader>()) : in.as<tagAnsHeader>();
  if (!out) {
    // Dropped: the built-in connection tells the communicator, whose chain
    // step, when it asked, goes again.
    const tagAnsHeader* header = in.as<tagAnsHeader>();
    if (header->requestId != 0 && isChainType(header->type))
      world->comm.AnswerDropped(fileRequestFor(header->type, false, int(header->subIndex >> 1) & 1));
    return;
  }
  QByteArray copy(reinterpret_cast<const char*>(out), kAnswerHeaderSize + (withBody ? int(out->rawLength) : 0));
  tagAnsHeader header;
  std::memcpy(&header, copy.constData(), sizeof header);
  if (header.requestId != 0) {
    const bool byKey = header.subIndex & 1;
    header.requestId = fileRequestFor(header.type, byKey, int(header.subIndex >> 1) & 1);
    header.subIndex = 0;
    std::memcpy(copy.data(), &header, sizeof header);
  }
  const ExactBytes exact(copy);
  world->comm.handleData(nullptr, exact.as<tagAnsHeader>());
}

QByteArray frame(int32_t type, uint32_t id, const QByteArray& body, bool compress = false) {
  QuoteAnswerFrame f;
  f.type = type;
  f.requestId = id;
  f.body = body;
  f.compress = compress;
  return f.encode();
}

template <typename T>
QByteArray le(T v) {
  return QByteArray(reinterpret_cast<const char*>(&v), int(sizeof v));
}

QList<QByteArray> seeds() {
  using namespace orvex::testing;
  const QuoteMarket m = QuoteMarket::standard();
  const QByteArray one = le<int16_t>(1) + QByteArray(1, 1) + QByteArray("600000").leftJustified(32, '\0');
  QVector<CodedBar> bars(3);
  for (int i = 0; i < 3; ++i) bars[i] = {quint32(20261210 + i), 10000 + i, 10100, 10200, 9900, 500, 5000.f, 0, 0, 0};
  CodedSnapshot s;
  s.code = "600000";
  s.now = 1025;
  const QByteArray snap = codedSnapshotEx(s);
  return {
      frame(31, 1, m.marketAnswer()),
      frame(1111, 2, m.codeListPage(le<int16_t>(1) + le<int16_t>(0)), true),
      frame(23, 3, m.baseData(one)),
      frame(22, 4, m.capitalChangeBlocks(one)),
      frame(1360, 5, m.blockDefinitions()),
      frame(1728, 6, m.snapshots(one)) + frame(1728, 0, m.snapshots(one)),
      frame(1370, 7,
            m.bars(1370, le<int16_t>(1) + QByteArray("600519").leftJustified(32, '\0') + le<int16_t>(4) +
                             le<int16_t>(1) + le<int16_t>(0) + le<int16_t>(5))),
      frame(1366, 8, le<int16_t>(3) + codedBars(bars, BarKind::Plain)),
      frame(1724, 9, le<int16_t>(0) + le<int16_t>(2) + snap + snap),
      frame(2008, 10, le<int16_t>(0) + le<int16_t>(1) + le<int32_t>(8 + snap.size() + 4) + snap + "xtra"),
      frame(4069, 11, le<int16_t>(2) + codedTicks({{570, 0, 1025, 10, 0, 1}, {571, 0, 1, 5, 0, 2}}, false)),
      frame(1205, 12, QByteArray(1, 2) + QByteArray(270, 'r')),
      frame(10038, 13, le<int32_t>(3) + "abc") + frame(1367, 14, QByteArray(49, '\0')),
  };
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  orvex::fuzzing::silenceMessages();
  orvex::fuzzing::startCoreApplication("answers_fuzz");
  world = new World;
  orvex::fuzzing::writeSeeds(*argc, *argv, seeds());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBufferAnswerSource source(reinterpret_cast<const char*>(data), size);
  CAnswerReader reader(1u << 20);
  for (int frames = 0; frames < 32; ++frames) {
    const CAnswerReader::Result result = reader.next(source);
    if (result == CAnswerReader::Result::Answer)
      deliver(reader.answer(), true);
    else if (result == CAnswerReader::Result::HeaderOnly)
      deliver(reader.answer(), false);
    else if (!CAnswerReader::keepsLink(result))
      break;
  }
  CommTestAccess::sweepSteps(world->comm);  // a step unanswered: its time is up
  CommTestAccess::sweepSteps(world->comm);  // a failed one: sent again (no link: the chain waits for one)
  CommTestAccess::resetChain(world->comm);
  CommTestAccess::releaseAll(world->comm);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
