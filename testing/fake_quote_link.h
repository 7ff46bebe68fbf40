#pragma once
// A quote link standing in for the quote communicator in tests of the
// context and the shared services: a code list (kept in market, then code
// order), user blocks, trading sections per market (the communicator's
// trading-hours rules over them) and a settable server clock. The driving
// calls are written to a journal: "SetAuthorize:<id>", "Connect:<level>:
// <server addresses>", "Disconnect", "LoadDB:<folder>", "SaveDB",
// "PushSubscribe:<key>", "PushUnSubscribe:<keys>", "AddZXG:<id>:<keys>",
// "DeleteZXG:<id>:<key>". Code-list records and snapshots are set per key.
// The lists of AddZXG and friends are the user blocks (-1 names 9002).
// MatchStockCode searches code and names (no pinyin), in key order.

#include <QMap>
#include <QVector>

#include <array>
#include <atomic>

#include "quote/services/context/quote_link.h"
#include "testing/call_journal.h"

namespace orvex::testing {

class FakeQuoteLink : public Orvex::IQuoteLink {
  Q_OBJECT
 public:
  explicit FakeQuoteLink(CallJournal* journal = nullptr) : journal_(journal) {}

  // Adds a stock to the code list; returns its record.
  Orvex::tagCodeWithMultiNames add(short setcode, const char* code, const char* name = "");
  void addUserBlock(int id, const QVector<qint64>& members, const QByteArray& name = {},
                    const QByteArray& key = {});
  void setSections(short setcode, const std::array<short, 8>& sections);
  void setServerTime(long long seconds) { serverTime_ = seconds; }
  // The code-list record (its precise gives the price decimals) and the
  // snapshot of a listed stock.
  void setStockRecord(qint64 key, const Orvex::StkInfo& record) { records_.insert(key, record); }
  void setSnapshot(qint64 key, const Orvex::CurrStockDataEx& quote) {
    snapshots_.insert(key, quote);
  }
  // What PushSubscribe and PushUnSubscribe answer.
  void setPushResult(bool ok) { pushResult_ = ok; }
  void setLoadResult(bool ok) { loadResult_ = ok; }
  void setInitialized(bool on) { initialized_ = on; }
  // Makes the list edits fail as a broken block store does.
  void setBlockStoreFails(bool on) { blockStoreFails_ = on; }
  int quoteReceivers() const { return receivers(SIGNAL(quoteChanged(QByteArray))); }
  QVector<Orvex::QuoteServerInfo> lastServers() const { return servers_; }

  Orvex::CQuoteComm* communicator() override { return nullptr; }
  bool SetAuthorize(const QString& id) override;
  bool Connect(const QVector<Orvex::QuoteServerInfo>& servers, int level) override;
  bool Disconnect() override;
  bool IsInitialized() const override { return initialized_; }
  bool LoadDB(const QDir& folder) override;
  bool SaveDB() override;
  bool PushSubscribe(const QObject* subscriber, qint64 key) override;
  bool PushUnSubscribe(const QObject* subscriber, qint64 key) override;
  void PushUnSubscribe(const QObject* subscriber, const QVector<qint64>& keys) override;

  bool GetStock(qint64 key, Orvex::tagCodeWithMultiNames& out) const override;
  void GetAllStockCode(QVector<Orvex::tagCodeWithMultiNames>& out) const override;
  void FilterStockCode(short market, QVector<Orvex::tagCodeWithMultiNames>& out) const override;
  void FilterStockCode(const Orvex::StockCodeType& kinds,
                       QVector<Orvex::tagCodeWithMultiNames>& out) const override;
  bool GetStockCode(const Orvex::tagCodeWithNkey& stock, Orvex::StkInfo& out) const override;
  bool GetCurrStockDataEx(qint64 key, Orvex::CurrStockDataEx& out) const override;
  short GetPrecise(const Orvex::tagCodeWithNkey& stock) const override;
  void MatchStockCode(const QString& text, const Orvex::StockCodeType& kinds,
                      QVector<Orvex::tagCodeWithRelate>& out) const override;
  QVector<int> GetUserBlockIds() const override;
  void GetBlock(QVector<Orvex::UserBlock>& out) const override;
  void GetZXG(int id, QVector<Orvex::tagCodeWithMultiNames>& out) const override;
  bool AddZXG(const Orvex::tagCodeWithMultiNames* stocks, int count, int id) override;
  bool DeleteZXG(qint64 key, int id) override;
  bool IsInZXG(qint64 key, int id) const override;
  int GetMinuteIdxByMarket(const Orvex::tagCodeWithNkey& stock, Orvex::Period period,
                           short minute) const override;
  int GetMinuteByMarket(const Orvex::tagCodeWithNkey& stock, Orvex::Period period,
                        short n) const override;
  int GetMinuteByMarket(const Orvex::tagCodeWithNkey& stock, const Orvex::CustomPeriod& period,
                        short n) const override;
  long long GetServerTime() const override { return serverTime_; }

 private:
  void note(const QString& call) {
    if (journal_)
      journal_->add(call);
  }
  const short* sectionsOf(const Orvex::tagCodeWithNkey& stock) const;

  CallJournal* journal_;
  QVector<Orvex::tagCodeWithMultiNames> stocks_;
  QVector<QPair<int, QVector<qint64>>> userBlocks_;
  QVector<Orvex::UserBlock> blockRows_;
  QMap<short, std::array<short, 8>> sections_;
  QMap<qint64, Orvex::StkInfo> records_;
  QMap<qint64, Orvex::CurrStockDataEx> snapshots_;
  bool pushResult_ = true;
  QVector<Orvex::QuoteServerInfo> servers_;
  std::atomic<long long> serverTime_{0};
  bool loadResult_ = true;
  bool initialized_ = false;
  bool blockStoreFails_ = false;
};

}  // namespace orvex::testing
