#pragma once
// Shared pieces of the start-up chain's tests: what the communicator
// reported, a context for its NormalEnd, and one text of everything the
// chain leaves in the caches, to compare runs.

#include "quote/comm/comm_config.h"
#include "quote/comm/quote_comm.h"
#include "quote/services/pinyin.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

namespace commtest {

struct Progress {
  QString text;
  int total;
  int step;
};

// What the communicator reported, from whatever thread, and when each
// `complete` came.
struct StartupReports {
  using Clock = std::chrono::steady_clock;
  explicit StartupReports(Orvex::CQuoteComm& comm) {
    QObject::connect(&comm, &Orvex::CQuoteComm::initializeProgress, [this](QString text, int total, int step) {
      std::lock_guard<std::mutex> lock(mutex);
      progress.append({text, total, step});
    });
    QObject::connect(&comm, &Orvex::CQuoteComm::complete, [this](bool ok) {
      std::lock_guard<std::mutex> lock(mutex);
      completes.append(ok);
      completedAt.append(Clock::now());
    });
  }
  QList<Progress> all() {
    std::lock_guard<std::mutex> lock(mutex);
    return progress;
  }
  QList<bool> ends() {
    std::lock_guard<std::mutex> lock(mutex);
    return completes;
  }
  Clock::time_point endedAt(int i) {
    std::lock_guard<std::mutex> lock(mutex);
    return completedAt.value(i);
  }
  QStringList texts() {
    QStringList out;
    for (const Progress& p : all()) out << p.text;
    return out;
  }
  QList<QPair<int, int>> counts(const QString& text) {
    QList<QPair<int, int>> out;
    for (const Progress& p : all())
      if (p.text == text) out.append({p.total, p.step});
    return out;
  }
  std::mutex mutex;
  QList<Progress> progress;
  QList<bool> completes;
  QList<Clock::time_point> completedAt;
};

// The pinyin table, read once for every test.
inline const Orvex::PinyinTable& sharedPinyin() {
  static const Orvex::PinyinTable table = [] {
    Orvex::PinyinTable t;
    Orvex::LoadPinyinTable(":/res/py.dat", t);
    return t;
  }();
  return table;
}

struct ChainContext : Orvex::ICommContext {
  void InitializeCalcInterface() override { ++calcs; }
  void visitStock(const Orvex::tagCodeWithMultiNames& stock) override {
    std::lock_guard<std::mutex> lock(mutex);
    visited.append(stock);
  }
  const Orvex::PinyinTable& pinyinTable() const override { return table; }
  const Orvex::PinyinTable& table = sharedPinyin();
  std::atomic<int> calcs{0};
  std::mutex mutex;
  QVector<Orvex::tagCodeWithMultiNames> visited;
};

template <typename T>
QByteArray bytesOf(const T& value) {
  return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof value));
}

// The markets 0 to 2, the code list with every stock's record, base data
// and capital changes, and the saved block definitions, as one text.
inline QByteArray cacheDigest(const Orvex::CQuoteComm& comm, const Orvex::CCommConfigValues& config) {
  QByteArray out;
  for (short market = 0; market <= 2; ++market) {
    Orvex::CQuoteCaches::MarketCacheData m;
    if (comm.marketData(market, m)) out += bytesOf(m.info) + bytesOf(m.codeListStamp) + bytesOf(m.stockCount);
  }
  QVector<Orvex::tagCodeWithMultiNames> named;
  QVector<Orvex::tagCodeWithNkey> stocks;
  comm.GetAllStockCode(named);
  comm.GetAllStockCode(stocks);
  for (const Orvex::tagCodeWithMultiNames& s : named) out += bytesOf(s);
  for (const Orvex::tagCodeWithNkey& stock : stocks) {
    Orvex::StkInfo record{};
    Orvex::BaseInfo base{};
    QVector<Orvex::CWDATA> changes;
    comm.GetStockCode(stock, record);
    comm.GetBaseInfo(stock, base);
    comm.GetGpCwData(stock, changes);
    out += bytesOf(record) + bytesOf(base);
    for (const Orvex::CWDATA& c : changes) out += bytesOf(c);
  }
  return out + config.savedBlock();
}

}  // namespace commtest
