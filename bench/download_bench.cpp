// The download dialog's day K-lines of 1,000 stocks from the loopback quote
// server through the real communicator (one request at a time, each page
// stored in the local history), in requests per second, beside a bare TCP
// ping-pong of the same request and answer sizes on loopback.
#include "bench/bench_support.h"
#include "bench/loopback_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "quote/comm/quote_comm.h"
#include "quote/picking/download_dlg.h"
#include "quote/services/context/orvex_context.h"
#include "testing/peer_io.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"

namespace {

constexpr int kStocks = 1000;
constexpr int kRequestBytes = 29 + 48;  // header and payload of a 1367
constexpr int kAnswerHeader = 37;

// Starts the server and a connected client once for both benchmarks. The port must be known before
// the app folder is written, and both environment variables must be set before the context is
// created.
struct Bench {
  Bench() {
    market = std::make_shared<orvex::testing::QuoteMarket>(orvex::testing::QuoteMarket::withExtraStocks(kStocks));
    market->codePageSize = 1000;
    orvex::testing::serveMarket(server, market);
    orvex::bench::makeLoopbackAppFolder(QStringLiteral(ORVEX_BENCH_APPDIR), app.path(), server.port());
    qputenv("ORVEX_HOME", home.path().toUtf8());
    qputenv("ORVEX_APPDIR", app.path().toUtf8());
    context = std::make_unique<Orvex::COrvexGlobal>();
    const bool connected = context->Initialize(nullptr) && context->Connect(QString(), 1);
    if (!connected || !orvex::bench::waitFor([this] { return context->IsInitialized(); }, 120)) {
      std::fprintf(stderr, "the loopback market did not start\n");
      // std::exit does not unwind the stack, so ~Bench does not run on this partly built object.
      std::exit(1);
    }
    QVector<Orvex::tagCodeWithMultiNames> listed;
    // Keeps listed codes from 603000 upward, at most 1,000 of them. A shorter list is not an error
    // here; BM_DownloadDayBars checks the count and skips.
    context->quoteLink().FilterStockCode(short(1), listed);
    for (const Orvex::tagCodeWithMultiNames& s : listed)
      if (std::atoi(s.code) >= 603000 && stocks.size() < kStocks) stocks << s;
    // The answer of one stock's day bars as the server sends it.
    QByteArray payload(48, '\0');
    // Fields are copied to fixed offsets because the payload is a packed byte record: the code at
    // 2, two 16-bit values at 34 and 36, two 32-bit dates at 38 and 42. The last ends at byte 46,
    // and bytes not written stay zero.
    payload[0] = 1;
    std::memcpy(payload.data() + 2, "603000", 6);
    const qint16 period = 4, multiplier = 1;
    const quint32 from = 20000101, to = 20991231;
    std::memcpy(payload.data() + 34, &period, 2);
    std::memcpy(payload.data() + 36, &multiplier, 2);
    std::memcpy(payload.data() + 38, &from, 4);
    std::memcpy(payload.data() + 42, &to, 4);
    // Measured from one stock's real bars, so the ping-pong moves as many bytes as a download
    // answer for that stock.
    answerBytes = kAnswerHeader + market->barsBetween(payload).size();
  }
  // The context is shut down while the server and both folders still exist. Members are destroyed
  // in reverse order, so the context also goes before them; keep it declared after them.
  ~Bench() { context->UnInitialize(); }

  std::shared_ptr<orvex::testing::QuoteMarket> market;
  orvex::testing::LoopbackQuoteServer server;
  QTemporaryDir app;
  QTemporaryDir home;
  std::unique_ptr<Orvex::COrvexGlobal> context;
  QVector<Orvex::tagCodeWithMultiNames> stocks;
  int answerBytes = 0;
};

Bench* bench = nullptr;

void BM_DownloadDayBars(benchmark::State& state) {
  if (bench->stocks.size() != kStocks) {
    state.SkipWithError("the code list lacks stocks");
    return;
  }
  int64_t requests = 0;
  for (auto _ : state) {
    // The difference from this starting count leaves out requests made at startup and in earlier
    // iterations.
    const int before = bench->server.requests().size();
    Orvex::CDownloadDlg dialog(*bench->context, "bench", "bench");
    dialog.SetStartAndEndDate(QDate(2018, 12, 31), QDate(2026, 12, 16));
    bool finished = false;
    QObject::connect(&dialog, &Orvex::CDownloadDlg::downloadFinished, [&finished] { finished = true; });
    dialog.DoConditionSelect(bench->stocks, QStringLiteral("bench"), true, false);
    // The wait also ends when the dialog stops downloading without its signal. The second test of
    // finished tells that case from success and reports it as an error.
    if (!orvex::bench::waitFor([&] { return finished || !dialog.isDownloading(); }, 600) || !finished) {
      state.SkipWithError("the download did not finish");
      return;
    }
    requests += bench->server.requests().size() - before;
  }
  // Items are requests rather than stocks, which makes the rate comparable with the ping-pong's
  // round trips.
  state.SetItemsProcessed(requests);
}
// Wall time is used because much of the work is waiting for answers, which CPU time would miss.
// The iteration count and real_time both appear in the name main pairs.
BENCHMARK(BM_DownloadDayBars)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One request out and one answer of the download's sizes back, nothing else.
void BM_TcpPingPong(benchmark::State& state) {
  const size_t answerBytes = size_t(bench->answerBytes);
  quint16 port = 0;
  // The socket is already listening when connectLoopback runs, so the connection can queue even if
  // the peer thread has not reached accept yet.
  const int listener = orvex::testing::peer::listenLoopback(port);
  std::thread peer([listener, answerBytes] {
    const int fd = accept(listener, nullptr, nullptr);
    int one = 1;
    // Turned on at both ends: otherwise Nagle's algorithm may hold back small segments and the
    // loop would measure that delay.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::string request(kRequestBytes, 0);
    const std::string answer(answerBytes, 'a');
    while (orvex::testing::peer::readFull(fd, &request[0], request.size(), -1))
      if (!orvex::testing::peer::writeFull(fd, answer.data(), answer.size())) break;
    close(fd);
  });
  const int fd = orvex::testing::peer::connectLoopback(port);
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  const std::string request(kRequestBytes, 'r');
  std::string answer(answerBytes, 0);
  for (auto _ : state) {
    orvex::testing::peer::writeFull(fd, request.data(), request.size());
    if (!orvex::testing::peer::readFull(fd, &answer[0], answer.size(), -1)) state.SkipWithError("ping-pong");
  }
  // Closing this end makes the peer's readFull fail, which ends its loop. Joining first would wait
  // forever, as the peer would still be waiting for a request.
  close(fd);
  peer.join();
  close(listener);
  state.SetItemsProcessed(int64_t(state.iterations()));
  state.counters["answer_bytes"] = double(answerBytes);
}
BENCHMARK(BM_TcpPingPong)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Created after the QApplication and therefore destroyed before it, while Qt is still usable for
  // the context's shutdown.
  auto setup = std::make_unique<Bench>();
  bench = setup.get();
  const int result = orvex::bench::runWithRatios(
      argc, argv, {{"BM_DownloadDayBars/iterations:3/real_time", "BM_TcpPingPong/real_time"}});
  bench = nullptr;
  return result;
}
