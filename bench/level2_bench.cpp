// The Level-2 trade stream: 120,000 trades merged from three answers of
// 1732 (50,000, 50,000, 20,000) beside a memcpy of the same 120,000 x 41
// bytes; 500 pushed batches of 10 trades; one large page painted into a
// 720 x 400 image.
#include "bench/offscreen_bench.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

#include "quote/comm/panel_load.h"
#include "quote/comm/push_records.h"
#include "quote/comm/quote_request.h"
#include "quote/comm/wire_protocol.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/level2/pt_lv2_tick.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace {

constexpr int kTrades = 120000;
constexpr int kPushes = 500;
constexpr int kPushSize = 10;

Orvex::TickDataB tradeAt(int i) {
  Orvex::TickDataB t{};
  t.time = 20261216093000000LL + i / 1000 % 60 * 1000 + i % 1000;
  t.price = 10 + i % 50 * 0.01;
  t.volume = 100 + i % 900;
  t.directionFlag = int8_t(i % 2);
  return t;
}

class Stream : public Orvex::CPTLV2Tick {
 public:
  using CPTLV2Tick::CPTLV2Tick;
  void showStock() {
    stock_.setcode = 1;
    std::strcpy(stock_.code, "600000");
    stock_.nkey = 42;
    hasStkInfo_ = true;
    stkInfo_.precise = 2;
    referencePrice_ = 10.2;
  }
  // Starts the stream's load with `request` as its attempt, as ReadData
  // does with the request it sends: only that attempt's answer is merged.
  void loadWith(Orvex::CQuoteRequest* request) {
    load_->start([request] { return request; });
  }
};

struct Setup {
  Setup() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    host = std::make_unique<Orvex::COrvexWidget>(context, nullptr, nullptr);
    host->resize(720, 400);
    stream = new Stream(host.get());
    stream->setPanelStyle(6, 2);
    stream->setRect(0, 0, 720, 400);
    stream->showStock();
    stream->CalcIt();
    for (int start : {0, 50000, 100000}) {
      const int n = std::min(50000, kTrades - start);
      QByteArray body(4 + n * int(sizeof(Orvex::TickDataB)), '\0');
      std::memcpy(body.data(), &n, 4);
      for (int i = 0; i < n; ++i) {
        const Orvex::TickDataB t = tradeAt(start + i);
        std::memcpy(body.data() + 4 + i * sizeof t, &t, sizeof t);
      }
      chunks.push_back({start, body});
    }
    for (int i = 0; i < kTrades; ++i) {
      const Orvex::TickDataB t = tradeAt(i);
      flat.append(reinterpret_cast<const char*>(&t), sizeof t);
    }
  }
  // A request for `start`, the attempt of the stream's load, whose answer
  // is `body`; the answer's arrival runs the stream's merge.
  void deliver(int start, const QByteArray& body) {
    Orvex::CQuoteRequest request(2);
    char* sub = request.addRequest(40);
    const int16_t type = 1732, market = 1;
    std::memcpy(sub + 29, &type, 2);
    std::memcpy(sub + 31, &market, 2);
    std::memcpy(sub + 33, "600000", 6);
    std::memcpy(sub + 65, &start, 4);
    QObject::connect(&request, &Orvex::CQuoteRequest::response, stream, &Orvex::CPTLV2Tick::response);
    stream->loadWith(&request);
    QByteArray answer(Orvex::kAnswerHeaderSize, '\0');
    Orvex::tagAnsHeader header{};
    header.bodyLength = header.rawLength = uint32_t(body.size());
    header.requestId = request.requestId();
    header.type = 1732;
    std::memcpy(answer.data(), &header, sizeof header);
    answer += body;
    request.setAnswer(reinterpret_cast<const Orvex::tagAnsHeader*>(answer.constData()));
  }

  QTemporaryDir home;
  Orvex::COrvexGlobal context;
  std::unique_ptr<Orvex::COrvexWidget> host;
  Stream* stream = nullptr;  // owned by its host
  std::vector<std::pair<int, QByteArray>> chunks;
  QByteArray flat;
};

Setup* setup = nullptr;

void BM_MergeThreeChunks(benchmark::State& state) {
  for (auto _ : state) {
    setup->stream->onMarketInit();
    for (const auto& [start, body] : setup->chunks)
      setup->deliver(start, body);
  }
  if (setup->stream->tickCount() != kTrades)
    state.SkipWithError("the stream was not merged whole");
  state.SetItemsProcessed(state.iterations() * kTrades);
}
BENCHMARK(BM_MergeThreeChunks)->Unit(benchmark::kMillisecond);

void BM_MemcpyTrades(benchmark::State& state) {
  QByteArray copy(setup->flat.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), setup->flat.constData(), size_t(copy.size()));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTrades);
}
BENCHMARK(BM_MemcpyTrades)->Unit(benchmark::kMillisecond);

void BM_PushBatches(benchmark::State& state) {
  std::vector<QByteArray> batches;
  for (int b = 0; b < kPushes; ++b) {
    QByteArray bytes;
    for (int i = 0; i < kPushSize; ++i) {
      Orvex::Push_TickB p{};
      p.stockKey = 42;
      p.streamIndex = b * kPushSize + i;
      p.tick = tradeAt(p.streamIndex);
      bytes.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
    batches.push_back(bytes);
  }
  for (auto _ : state) {
    setup->stream->onMarketInit();
    for (const QByteArray& b : batches)
      setup->stream->OnTickChanged(b);
  }
  if (setup->stream->tickCount() != kPushes * kPushSize)
    state.SkipWithError("pushed trades were lost");
  state.SetItemsProcessed(state.iterations() * kPushes * kPushSize);
}
BENCHMARK(BM_PushBatches);

void BM_PaintPage(benchmark::State& state) {
  if (!setup->context.skin()) {
    state.SkipWithError("no skin");
    return;
  }
  setup->stream->onMarketInit();
  for (const auto& [start, body] : setup->chunks)
    setup->deliver(start, body);
  QImage image(720, 400, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    setup->stream->paintEvent(painter);
  }
  state.SetItemsProcessed(state.iterations() * setup->stream->capacity());
}
BENCHMARK(BM_PaintPage);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, setup, orvex::bench::DebugLines::Shown,
                                    {{"BM_MergeThreeChunks", "BM_MemcpyTrades"}});
}
