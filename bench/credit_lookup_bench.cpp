// The credit pages' security lookup over a full code list: the prefix
// filter per keystroke beside a plain startsWith scan of the same codes,
// and loading 2 x 10,000 code-chain records with their initials beside
// reading and UTF-8-decoding the same bytes.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "marketdata/client/code_chain.h"
#include "trade/credit/common/credit_func.h"
#include "trade/shell/translator.h"

namespace {

constexpr int kPerMarket = 10000;

struct Rig {
  // Deleted from disk together with the Rig, so the Rig must live as long as anything reads the
  // generated files.
  QTemporaryDir home;
  QStringList codes;
  QStringList paths;

  Rig() {
    // Set before the translator and the loader run, so both find the temporary folder in the
    // environment.
    qputenv("ORVEX_HOME", home.path().toUtf8());
    CTranslator::initialize();  // as the library's first page does
    QDir(home.path()).mkpath(QStringLiteral("data"));
    // Names of two to four characters drawn from common ones, some polyphonic.
    const QString pool = QStringLiteral("浦发银行平安招商中国石油化工宁德时代贵州茅台万科五粮液长江电力华夏重庆广东");
    const struct {
      const char* file;
      const char* market;
      int first;
    } markets[] = {{"codechain_sh.dat", "SH", 600000}, {"codechain_sz.dat", "SZ", 0}};
    // A fixed seed gives the same names in every run, which keeps timings comparable.
    unsigned seed = 7;
    for (const auto& m : markets) {
      std::vector<quorin::CodeChainRecord> records(kPerMarket);
      for (int i = 0; i < kPerMarket; ++i) {
        quorin::CodeChainRecord& r = records[i];
        r = quorin::CodeChainRecord{};
        // The product stays below 400000 (9999 * 37 = 369963), so each market's codes are all
        // different. Record 1 becomes 600037 in SH and 000037 in SZ.
        const QString code = QStringLiteral("%1").arg(m.first + i * 37 % 400000, 6, 10, QLatin1Char('0'));
        QString name;
        for (int k = 0; k < 2 + i % 3; ++k) {
          // Unsigned overflow wraps by definition, so the sequence is well defined. The index is
          // taken from the upper bits because the low bits of such a generator repeat after a
          // short cycle.
          seed = seed * 1103515245u + 12345u;
          name += pool[(seed >> 16) % pool.size()];
        }
        quorin::copyField(r.market, sizeof r.market, m.market);
        quorin::copyField(r.code, sizeof r.code, code.toStdString());
        quorin::copyField(r.name, sizeof r.name, name.toStdString());
        codes << code;
      }
      const QString path = home.filePath(QStringLiteral("data/") + QLatin1String(m.file));
      quorin::writeCodeChainFile(path.toStdString(), 1, records);
      paths << path;
    }
    // Loaded here as well, so the filter benchmarks have data even when BM_LoadCodeChain is not
    // selected.
    CreditFunc::loadStockDataFromCodeChain();
  }
};
Rig* rig = nullptr;

// No SZ code starts with 6, so among the generated codes "6" matches 2,703, "60" 271 and "600" 28.
// The letters match no code at all, which leaves the startsWith scan with nothing to collect for
// them.
const char* const kPrefixes[] = {"6", "60", "600", "p", "pa"};

void BM_FilterByPrefix(benchmark::State& state) {
  const QString prefix = QString::fromLatin1(kPrefixes[state.range(0)]);
  state.SetLabel(kPrefixes[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(CreditFunc::filterByPrefix(prefix));
  state.SetItemsProcessed(state.iterations());
}
// The range is an index into kPrefixes and has to cover exactly its five entries; a new prefix
// also needs a wider range here, in BM_StartsWithScan and in main's pairs.
BENCHMARK(BM_FilterByPrefix)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The reference: every code tested with startsWith, the matches collected.
void BM_StartsWithScan(benchmark::State& state) {
  const QString prefix = QString::fromLatin1(kPrefixes[state.range(0)]);
  state.SetLabel(kPrefixes[state.range(0)]);
  for (auto _ : state) {
    QStringList found;
    for (const QString& code : qAsConst(rig->codes))
      if (code.startsWith(prefix)) found << code;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartsWithScan)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_LoadCodeChain(benchmark::State& state) {
  for (auto _ : state) {
    // Reset first, so a pass does not build on the state the previous one left. The loop body ends
    // with a load, so the data is there again afterwards.
    CreditFunc::resetForTests();
    CreditFunc::loadStockDataFromCodeChain();
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPerMarket);
}
BENCHMARK(BM_LoadCodeChain)->Unit(benchmark::kMillisecond);

// The reference: the same files read and each name decoded from UTF-8.
void BM_ReadAndDecode(benchmark::State& state) {
  for (auto _ : state) {
    QStringList names;
    for (const QString& path : qAsConst(rig->paths)) {
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      const QByteArray bytes = file.readAll();
      // Steps through 120-byte records after the header and stops before an incomplete last one.
      // These offsets are written out by hand and must follow any change of the record layout.
      for (int at = quorin::kCodeChainHeader; at + 120 <= bytes.size(); at += 120) {
        const char* name = bytes.constData() + at + 16;
        // Reads up to the terminating zero, or all 32 bytes if there is none.
        names << QString::fromUtf8(name, static_cast<int>(qstrnlen(name, 32)));
      }
    }
    benchmark::DoNotOptimize(names);
  }
  state.SetItemsProcessed(state.iterations() * 2 * kPerMarket);
}
BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Silences debug and info messages, whose output would otherwise be timed; warnings still
  // appear.
  qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false");
  QCoreApplication app(argc, argv);
  auto setup = std::make_unique<Rig>();
  rig = setup.get();
  const int result = orvex::bench::runWithRatios(
      argc, argv,
      {{"BM_FilterByPrefix/0", "BM_StartsWithScan/0"},
       {"BM_FilterByPrefix/1", "BM_StartsWithScan/1"},
       {"BM_FilterByPrefix/2", "BM_StartsWithScan/2"},
       {"BM_FilterByPrefix/3", "BM_StartsWithScan/3"},
       {"BM_FilterByPrefix/4", "BM_StartsWithScan/4"},
       {"BM_LoadCodeChain", "BM_ReadAndDecode"}});
  // Cleared before setup destroys the Rig on return, so the global does not outlive what it points
  // to.
  rig = nullptr;
  return result;
}
