// The Level-2 depth panels with a 1,000-level book a side: the ladder's
// and the book's answer (1730) taken plus one paint, beside a memcpy of
// the answer's 20,008-byte body of 1,000 levels and a bare fillRect loop
// over the ladder's rows.
#include "bench/offscreen_bench.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <type_traits>

#include "quote/comm/quote_request.h"
#include "quote/comm/wire_protocol.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/level2/pt_lv2_mm_panel.h"
#include "quote/level2/pt_lv2_pk.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"

namespace {

constexpr int kLevels = 1000;  // a side
constexpr int kWidth = 900, kHeight = 800;

Orvex::PKData levelAt(int i, bool bid) {
  return Orvex::PKData{bid ? 10.0 - 0.01 * (i + 1) : 10.0 + 0.01 * i, 100.0 * (i % 37 + 1), i % 9 + 1};
}

// Shows 600000 without a communicator: the answer is delivered by hand.
template <class Panel>
class Shown : public Panel {
 public:
  explicit Shown(Orvex::COrvexWidget* host) : Panel(host) {
    this->stock_.setcode = 1;
    std::strcpy(this->stock_.code, "600000");
    this->stock_.nkey = 42;
    this->hasStkInfo_ = true;
    this->stkInfo_.precise = 2;
    this->referencePrice_ = 10;
    this->snapshot_.preClosePrice = 10;
    this->snapshot_.nowPrice = 10;
    if constexpr (std::is_same_v<Panel, Orvex::CPTLV2MMPanel>)
      this->fullDepth_ = true;  // no row limit at layout
  }
};

QByteArray bookBody(int bids, int asks) {
  QByteArray body(8, '\0');
  std::memcpy(body.data(), &bids, 4);
  std::memcpy(body.data() + 4, &asks, 4);
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < (side == 0 ? bids : asks); ++i) {
      const Orvex::PKData l = levelAt(i, side == 0);
      body.append(reinterpret_cast<const char*>(&l), sizeof l);
    }
  return body;
}

struct Setup {
  Setup() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("ORVEX_APPDIR"))
      qputenv("ORVEX_APPDIR", QByteArray(ORVEX_BENCH_APPDIR));
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    for (auto* host : {&ladderHost, &bookHost}) {
      *host = std::make_unique<Orvex::COrvexWidget>(context, nullptr, nullptr);
      (*host)->resize(kWidth, kHeight);
    }
    ladder = new Shown<Orvex::CPTLV2MMPanel>(ladderHost.get());
    ladder->setRect(0, 0, kWidth, kHeight);
    ladder->ReLayout();
    book = new Shown<Orvex::CPTLV2PK>(bookHost.get());
    book->setRect(0, 0, kWidth, kHeight);
    body = bookBody(kLevels, kLevels);
    half = bookBody(kLevels, 0);
  }
  // A 1730 request for 600000 answered with `answer`; its arrival runs the
  // panel's response.
  template <class Panel>
  void deliver(Panel* panel, const QByteArray& answerBody) {
    Orvex::CQuoteRequest request(2);
    char* sub = request.addRequest(36);
    const int16_t type = 1730, market = 1;
    std::memcpy(sub + 29, &type, 2);
    std::memcpy(sub + 31, &market, 2);
    std::memcpy(sub + 33, "600000", 6);
    QObject::connect(&request, &Orvex::CQuoteRequest::response, panel, &Panel::response);
    QByteArray answer(Orvex::kAnswerHeaderSize, '\0');
    Orvex::tagAnsHeader header{};
    header.bodyLength = header.rawLength = uint32_t(answerBody.size());
    header.requestId = request.requestId();
    header.type = 1730;
    std::memcpy(answer.data(), &header, sizeof header);
    answer += answerBody;
    request.setAnswer(reinterpret_cast<const Orvex::tagAnsHeader*>(answer.constData()));
  }

  QTemporaryDir home;
  Orvex::COrvexGlobal context;
  std::unique_ptr<Orvex::COrvexWidget> ladderHost, bookHost;
  Orvex::CPTLV2MMPanel* ladder = nullptr;  // owned by its host
  Orvex::CPTLV2PK* book = nullptr;         // owned by its host
  QByteArray body;  // 1,000 levels a side
  QByteArray half;  // 1,000 bids: the 20,008-byte body
};

Setup* setup = nullptr;

template <class Panel>
void responseAndPaint(benchmark::State& state, Panel* panel) {
  if (!setup->context.skin()) {
    state.SkipWithError("no skin");
    return;
  }
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    setup->deliver(panel, setup->body);
    QPainter painter(&image);
    panel->paintEvent(painter);
  }
  if (panel->bids().size() != kLevels || panel->asks().size() != kLevels)
    state.SkipWithError("the book was not taken");
  state.SetItemsProcessed(state.iterations());  // books taken and painted
}

void BM_LadderResponseAndPaint(benchmark::State& state) { responseAndPaint(state, setup->ladder); }
BENCHMARK(BM_LadderResponseAndPaint)->Unit(benchmark::kMicrosecond);

void BM_BookResponseAndPaint(benchmark::State& state) { responseAndPaint(state, setup->book); }
BENCHMARK(BM_BookResponseAndPaint)->Unit(benchmark::kMicrosecond);

void BM_MemcpyBody(benchmark::State& state) {
  const QByteArray& source = setup->half;
  QByteArray copy(source.size(), '\0');
  for (auto _ : state) {
    std::memcpy(copy.data(), source.constData(), size_t(copy.size()));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());  // bodies copied
}
BENCHMARK(BM_MemcpyBody)->Unit(benchmark::kMicrosecond);

// The ladder's rows as bare fills: cells, price, bar background and bar.
void BM_FillRows(benchmark::State& state) {
  OrvexSkin::CSkinImplement* skin = setup->context.skin();
  if (!skin) {
    state.SkipWithError("no skin");
    return;
  }
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  const int rows = setup->ladder->rowsPerPage();
  const double h = setup->ladder->rowHeight();
  for (auto _ : state) {
    QPainter painter(&image);
    for (int k = 0; k < rows; ++k) {
      const double r = 85 + k * h;
      skin->fillRect(painter, QRectF(6, r + 1, 43, h - 2), QStringLiteral("MMPKUPQ"));
      skin->fillRect(painter, QRectF(121, r + 1, 43, h - 2), QStringLiteral("MMPKDOWNQ"));
      skin->fillRect(painter, QRectF(50, r, 70, h), QStringLiteral("MMNowPrice"));
      skin->fillRect(painter, QRectF(230, r + 8, kWidth - 235, h - 16), QStringLiteral("MMVolumnBg"));
      skin->fillRect(painter, QRectF(230, r + 8, (kWidth - 235) / 2.0, h - 16), QStringLiteral("MMVolumnColor"));
    }
  }
  state.SetItemsProcessed(state.iterations());  // pages of rows filled
}
BENCHMARK(BM_FillRows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(
      argc, argv, setup, orvex::bench::DebugLines::Shown,
      {{"BM_LadderResponseAndPaint", "BM_MemcpyBody"},
       {"BM_LadderResponseAndPaint", "BM_FillRows"},
       {"BM_BookResponseAndPaint", "BM_MemcpyBody"}});
}
