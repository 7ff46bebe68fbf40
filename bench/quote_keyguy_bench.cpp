// The keyboard wizard's completion model, built on every keystroke over the
// whole code list (20000 stocks with pinyin search keys) and the command
// table: a text matching half the list ("6"), a pinyin text matching a few
// hundred ("zgyh") and a full code matching one. The reference is a plain
// loop running the same case-insensitive substring search over the same
// search keys, which every build has to do at least once.
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_support.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/widgets/complete_model.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/pinyin.h"
#include "quote/services/stock_type.h"

namespace {

constexpr int kStocks = 20000;

// Names from a few common syllables, so pinyin searches find some.
QString nameOf(int i) {
  static const QString parts[] = {"中国", "平安", "银行", "石化", "电力", "科技",
                                  "证券", "能源", "医药", "汽车", "地产", "食品"};
  return parts[i % 12] + parts[(i / 12) % 12];
}

struct Market {
  Market() {
    Orvex::LoadPinyinTable(":/res/py.dat", table);
    Orvex::CQuoteComm& comm = context.communication();
    char code[8];
    for (int i = 0; i < kStocks; ++i) {
      const short market = short(i % 2);
      std::snprintf(code, sizeof code, "%s%04d", market ? "60" : "00", i / 2);
      Orvex::CQuoteCaches::CodeEntry e;
      e.stock = Orvex::invalidStockRecord();
      e.stock.setcode = int8_t(market);
      std::strcpy(e.stock.code, code);
      const QByteArray name = nameOf(i).toUtf8();
      std::strncpy(e.stock.name, name.constData(), sizeof e.stock.name - 1);
      e.stock.nkey = Orvex::GetNKey(market, code);
      e.kinds = Orvex::GetStockType(market, code);
      e.searchKeys = Orvex::GetStockSpell(table, e.stock);
      e.record.nkey = e.stock.nkey;
      comm.storeCodeEntry(e);
      keys.push_back(e.searchKeys);
    }
    comm.rebuildLists();
    if (comm.GetStockNum(-1) != kStocks)
      std::fprintf(stderr, "code list holds %d stocks\n", comm.GetStockNum(-1));
  }
  Orvex::COrvexGlobal context;
  Orvex::PinyinTable table;
  std::vector<QStringList> keys;
};

Market& market() {
  static Market m;
  return m;
}

void build(benchmark::State& state, const char* text) {
  Market& m = market();
  QStandardItemModel model;
  const QString typed = QString::fromUtf8(text);
  for (auto _ : state) {
    model.clear();
    Orvex::BuildCompleteModel(m.context, typed, &model);
    benchmark::DoNotOptimize(model.rowCount());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kStocks);
}

// The substring search alone, as a plain loop over the same keys.
void searchOnly(benchmark::State& state, const char* text) {
  Market& m = market();
  const QString typed = QString::fromUtf8(text);
  for (auto _ : state) {
    int found = 0;
    for (const QStringList& keys : m.keys) {
      for (const QString& k : keys) {
        if (k.indexOf(typed, 0, Qt::CaseInsensitive) >= 0) {
          ++found;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kStocks);
}

BENCHMARK_CAPTURE(build, half, "6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchOnly, half, "6")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(build, pinyin, "zgyh")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchOnly, pinyin, "zgyh")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(build, code, "600123")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchOnly, code, "600123")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return orvex::bench::runWithRatios(argc, argv,
                                     {{"build/half", "searchOnly/half"},
                                      {"build/pinyin", "searchOnly/pinyin"},
                                      {"build/code", "searchOnly/code"}});
}
