// The batch export end to end: 200,000 records of 30 columns answered at
// once by the scripted session (pages of 500, one month), written to a CSV
// file in chunks, beside writing the same bytes with QFile alone. Peak
// memory is the process's resident maximum after each benchmark; stall_ms
// the longest gap of a 16-ms heartbeat timer on the GUI thread during the
// export (the longest step the export holds the GUI thread for), and
// stall_cpu_ms the GUI thread's own time in it (see gui_stall.h).
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QJsonObject>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "bench/gui_stall.h"
#include "bench/offscreen_bench.h"
#include "testing/fake_trade.h"
#include "trade/credit/queries/export_worker.h"

namespace {

constexpr int kRecords = 200000;
constexpr int kColumns = 30;

using orvex::testing::ScriptedTrade;

struct Rig {
  Rig() {
    trade.login("c1", "880001");
    QStringList specs, fields;
    for (int c = 0; c < kColumns; ++c) {
      specs << QStringLiteral("列%1:%2").arg(c).arg(c % 3 ? QStringLiteral("double") : QStringLiteral("string"));
      fields << QStringLiteral("f%1").arg(c);
    }
    params = {{"custid", "c1"}, {"fundid", "880001"}, {"funcid", "411513"}, {"strdate", ""}, {"enddate", ""},
              {"columns", specs.join(',')}, {"server_columns", fields.join(',')}, {"title", "历史成交"}};
    trade.answer("411513", ScriptedTrade::generated(ExportWorker::kPageSize, [&](int r) {
      QJsonObject row;
      for (int c = 0; c < kColumns; ++c) row.insert(fields[c], QStringLiteral("%1.%2").arg(r).arg(c));
      row.insert("poststr", QString::number(r));
      return row;
    }));
    // The bytes of the whole file, for the plain write.
    QStringList header;
    for (const QString& s : specs) header << s.section(':', 0, 0);
    bytes = header.join(',').toUtf8() + '\n';
    QByteArray page;
    for (int r = 0; r < ExportWorker::kPageSize; ++r) {
      QStringList values;
      for (int c = 0; c < kColumns; ++c)
        values << QStringLiteral("%1.%2").arg(r).arg(c) + (c % 3 ? QString() : QStringLiteral("\t"));
      page += values.join(',').toUtf8() + '\n';
    }
    for (int p = 0; p < kRecords / ExportWorker::kPageSize; ++p) bytes += page;
  }
  ScriptedTrade trade;
  ExportWorker::Params params;
  QByteArray bytes;
  QTemporaryDir dir;
};

Rig* rig = nullptr;

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Answers the next save dialog with `path` (not there, so nothing asks
// about replacing it).
void answerSaveDialog(const QString& path) {
  QFile::remove(path);
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, path] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* files = qobject_cast<QFileDialog*>(w); files && files->isVisible()) {
        timer->deleteLater();
        timer->stop();
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
        return;
      }
  });
  timer->start(0);
}

void BM_Export200kx30(benchmark::State& state) {
  const QString path = rig->dir.filePath("export.csv");
  orvex::bench::Stall worst;
  for (auto _ : state) {
    ExportWorker worker(&rig->trade, rig->params);
    worker.form().startDateDedt->setDate(QDate(2024, 1, 1));
    worker.form().endDateDedt->setDate(QDate(2024, 1, 31));
    worker.form().maxCountSpbox->setValue(kRecords);
    answerSaveDialog(path);
    // In an event loop as the dialog's, so answered requests are deleted,
    // until the button is back.
    const orvex::bench::Stall s = orvex::bench::longestStall([&] { worker.onExportClicked(); },
                                                             [&] { return worker.form().exportBtn->isEnabled(); });
    orvex::bench::keepWorst(worst, s);
    if (QFile(path).size() != rig->bytes.size()) state.SkipWithError("the file differs in size");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["stall_ms"] = worst.wallMs;
  state.counters["stall_cpu_ms"] = worst.cpuMs;
}

void BM_QFileAlone200kx30(benchmark::State& state) {
  const QString path = rig->dir.filePath("plain.csv");
  for (auto _ : state) {
    QFile::remove(path);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Append);
    file.write(rig->bytes);
    file.close();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["peak_MB"] = peakMegabytes();
}

BENCHMARK(BM_QFileAlone200kx30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export200kx30)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return orvex::bench::runOffscreen(argc, argv, rig, orvex::bench::DebugLines::Off,
                                    {{"BM_Export200kx30/iterations:3/real_time", "BM_QFileAlone200kx30/real_time"}});
}
