// The analysis panels' hot paths: the similar-K search's fetch of both
// answers from a loopback peer that answers at once (wall time) beside two
// plain QNetworkAccessManager GETs of the same URLs, and the similar-K
// panel's paint with ten matches and the ring beside one fill of its
// rectangle.
#include "bench/bench_support.h"
#include "bench/loopback_app.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QResizeEvent>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include "quote/analysis/similar_k_fetch.h"
#include "quote/analysis/similar_k_panel.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/config.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/similark/similar_k_data.h"
#include "quote/services/context/orvex_context.h"
#include "skin/skin_implement.h"
#include "testing/similar_k_web.h"

using namespace Orvex;
using orvex::testing::SimilarKWeb;

namespace {

// The code digit is i % 9 + 1, which keeps it to one character: i = 0 gives sz000001, i = 8 gives
// sz000009 and i = 9 gives sz000001 again. Ten records therefore hold nine distinct codes.
QByteArray matchLines() {
  QByteArray out;
  for (int i = 0; i < 10; ++i)
    out += "sz00000" + QByteArray::number(i % 9 + 1) +
           ",20230105,20230210,0.95,20240105,20240210,20231201,20240210|"
           "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15|0,1,1,0,1,1,0,1,1,0,1,1,0,1,1|2,2,3,2,2,3,2,2,3,2,2,3,2,2,3\r\n";
  return out;
}

// A context over the built application folder whose address
// configuration points the similar-K functions at the loopback peer.
struct Rig {
  Rig() {
    qputenv("ORVEX_HOME", home.path().toUtf8());
    orvex::bench::makeLoopbackAppFolder(QStringLiteral(ORVEX_BENCH_APPDIR), app.path(), 1);
    // Removing the file first means a new one is created, rather than writing through whatever the
    // folder helper left at that path.
    QFile::remove(app.path() + "/config/addr.xml");
    QFile addr(app.path() + "/config/addr.xml");
    addr.open(QIODevice::WriteOnly);
    addr.write("<config><menu title=\"root\"/><web>" + web.webXml() + "</web><rights/><special/></config>");
    // Closing flushes the text to disk before Initialize runs further down.
    addr.close();
    qputenv("ORVEX_APPDIR", app.path().toUtf8());
    // Both answers are in place before any benchmark starts a search.
    web.setAnswer(SimilarKWeb::Matches, matchLines());
    web.setAnswer(SimilarKWeb::Counts, "5,2,3\r\n");
    if (context.Initialize(nullptr) && context.skin())
      context.skin()->ChangeSkin(QStringLiteral("dark"));
    stock.setcode = 0;
    // Seven bytes: the six digits and the terminating zero.
    std::memcpy(stock.code, "000001", 7);
    host = std::make_unique<COrvexWidget>(context, nullptr, nullptr);
    // The same size as the image BM_SimilarKPaint draws on.
    host->resize(400, 600);
    // Made directly: the host makes panels only for a connected context.
    panel = new CSimilarKPanel(host.get());
    if (panel->create()) {
      // The event is handed over directly, so the panel gets its size without being shown and
      // without an event loop. Old and new size are both the host's.
      QResizeEvent resize(host->size(), host->size());
      panel->resizeEvent(&resize);
      tagCodeWithMultiNames shown{};
      shown.setcode = 0;
      std::memcpy(shown.code, "000001", 7);
      std::strcpy(shown.name, "平安银行");
      // The key is derived from setcode and code, so those are filled in first. BM_SimilarKPaint
      // refuses to run while the current stock's key is 0.
      shown.nkey = CQuoteComm::GetNKey(shown);
      panel->fillStockData(shown);  // a stock, without a search
      // The same texts the peer serves, parsed without the network, so painting does not depend on
      // a fetch having run.
      panel->ParseData(matchLines());
      panel->ParseDataZD("5,2,3\r\n");
    }
  }

  QTemporaryDir home;
  QTemporaryDir app;
  SimilarKWeb web;
  COrvexGlobal context;
  tagCode stock{};
  std::unique_ptr<COrvexWidget> host;
  // Stays set even when create() fails, in which case no matches were parsed. The paint benchmark
  // therefore tests the contents as well as the pointer.
  CSimilarKPanel* panel = nullptr;
};

Rig* rig = nullptr;

void BM_SimilarKFetch(benchmark::State& state) {
  CSimilarKFetch fetch;
  bool done = false, ok = false;
  QObject::connect(&fetch, &CSimilarKFetch::finished, [&](bool passed, QByteArray, QByteArray) {
    ok = passed;
    done = true;
  });
  for (auto _ : state) {
    // Cleared before start, so that the wait cannot end on the previous search's signal.
    done = false;
    fetch.start(rig->context.config(), rig->stock);
    // ok is read only when the wait succeeded. By then the slot has stored this search's result,
    // so a value left from an earlier pass is not mistaken for it.
    if (!orvex::bench::waitFor([&] { return done; }, 10) || !ok) {
      state.SkipWithError("the search did not pass");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
// Most of a fetch is waiting, which costs little CPU time. Real time makes the rate count the
// wait, and adds "/real_time" to the benchmark's name.
BENCHMARK(BM_SimilarKFetch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TwoPlainGets(benchmark::State& state) {
  // Built once outside the loop, so the timing covers the requests and not the making of their
  // URLs.
  const QUrl urls[2] = {SimilarKSearchUrl(rig->context.config(), "相似K线", rig->stock),
                        SimilarKSearchUrl(rig->context.config(), "涨跌家数", rig->stock)};
  QNetworkAccessManager network;
  for (auto _ : state) {
    for (const QUrl& url : urls) {
      QNetworkReply* reply = network.get(QNetworkRequest(url));
      // Each GET is waited for before the next one starts, so the two run one after the other on
      // one manager.
      if (!orvex::bench::waitFor([&] { return reply->isFinished(); }, 10)) {
        state.SkipWithError("no answer");
        break;
      }
      // The body is read as part of the timed work, and DoNotOptimize keeps the otherwise unused
      // result alive.
      benchmark::DoNotOptimize(reply->readAll());
      delete reply;
    }
  }
  // One item is a pair of GETs, matching one search that brings two answers.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TwoPlainGets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SimilarKPaint(benchmark::State& state) {
  // The null test comes first because the other two dereference the panel. An empty panel would
  // paint faster and make the ratio meaningless.
  if (!rig->panel || rig->panel->matchCount() != 10 || rig->panel->currentStock().nkey == 0) {
    state.SkipWithError(rig->panel ? "the panel holds no ten matches" : "no similar-K panel made");
    return;
  }
  QImage image(400, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    rig->panel->paintEvent(p);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SimilarKPaint)->Unit(benchmark::kMicrosecond);

void BM_FillPanelRect(benchmark::State& state) {
  QImage image(400, 600, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(QRectF(0, 0, 400, 600), QColor(30, 32, 38));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillPanelRect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  // The fetch pair carries the "/real_time" suffix because rates are looked up by full benchmark
  // name; the paint pair is timed by CPU and has none.
  const int result = orvex::bench::runWithRatios(
      argc, argv, {{"BM_SimilarKFetch/real_time", "BM_TwoPlainGets/real_time"}, {"BM_SimilarKPaint", "BM_FillPanelRect"}});
  rig = nullptr;
  return result;
}
