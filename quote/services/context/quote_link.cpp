// The one file that knows the quote communicator's class. The link owns the
// communicator and forwards what the communicator offers: authorisation,
// connection, start-up state, its quote signal, the local stores (history
// and user blocks), push subscriptions, the code list and its records, the
// user blocks, trading hours and the server clock.

#include "quote/services/context/quote_link.h"

#include "quote/comm/quote_comm.h"

namespace Orvex {

IQuoteLink::~IQuoteLink() = default;

namespace {

// Holds the communicator by value, so the pointer from communicator() is borrowed and dies with
// the link. Apart from GetUserBlockIds, the operations hand arguments and results through
// unchanged, which leaves argument checks and special ids to the communicator.
class CommunicatorLink final : public IQuoteLink {
 public:
  explicit CommunicatorLink(ICommContext* context) {
    comm_.setContext(context);
    // A direct signal-to-signal connection re-emits in the thread that raised the quote. An
    // automatic one would queue it whenever that thread differs from the link's own, and delivery
    // would then wait for that thread's event loop.
    connect(&comm_, &CQuoteComm::quoteChanged, this, &IQuoteLink::quoteChanged,
            Qt::DirectConnection);
    // Relayed likewise, so a receiver that is itself connected directly runs before the
    // communicator's emit returns.
    connect(&comm_, &CQuoteComm::storeSetAside, this, &IQuoteLink::storeSetAside,
            Qt::DirectConnection);
  }
  // This body runs before comm_ is destroyed, so the communicator has been told to drop the
  // context by the time it is torn down. The context is not owned and is not deleted.
  ~CommunicatorLink() override { comm_.setContext(nullptr); }

  CQuoteComm* communicator() override { return &comm_; }
  bool SetAuthorize(const QString& id) override { return comm_.SetAuthorize(id); }
  bool Connect(const QVector<QuoteServerInfo>& servers, int level) override {
    return comm_.Connect(servers, level);
  }
  bool Disconnect() override { return comm_.Disconnect(); }
  bool IsInitialized() const override { return comm_.IsInitialized(); }

  bool LoadDB(const QDir& folder) override { return comm_.LoadDB(folder); }
  bool SaveDB() override { return comm_.SaveDB(); }
  bool PushSubscribe(const QObject* subscriber, qint64 key) override { return comm_.PushSubscribe(subscriber, key); }
  bool PushUnSubscribe(const QObject* subscriber, qint64 key) override {
    return comm_.PushUnSubscribe(subscriber, key);
  }
  // The list form has no result, so a caller that must know whether a connection took the call has
  // to use the single-key form.
  void PushUnSubscribe(const QObject* subscriber, const QVector<qint64>& keys) override {
    comm_.PushUnSubscribe(subscriber, keys);
  }
  bool GetStock(qint64 key, tagCodeWithMultiNames& out) const override { return comm_.GetStock(key, out); }
  void GetAllStockCode(QVector<tagCodeWithMultiNames>& out) const override { comm_.GetAllStockCode(out); }
  void FilterStockCode(short market, QVector<tagCodeWithMultiNames>& out) const override {
    comm_.FilterStockCode(market, out);
  }
  void FilterStockCode(const StockCodeType& kinds, QVector<tagCodeWithMultiNames>& out) const override {
    comm_.FilterStockCode(kinds, out);
  }
  void MatchStockCode(const QString& text, const StockCodeType& kinds,
                      QVector<tagCodeWithRelate>& out) const override {
    comm_.MatchStockCode(text, kinds, out);
  }
  bool GetStockCode(const tagCodeWithNkey& stock, StkInfo& out) const override {
    return comm_.GetStockCode(stock, out);
  }
  bool GetCurrStockDataEx(qint64 key, CurrStockDataEx& out) const override {
    return comm_.GetCurrStockDataEx(key, out);
  }
  short GetPrecise(const tagCodeWithNkey& stock) const override { return comm_.GetPrecise(stock); }
  // Derived from the full block list on each call, keeping its order: blocks with ids 5, 9002 and
  // 7 give 5, 9002, 7, and no blocks give an empty list.
  QVector<int> GetUserBlockIds() const override {
    QVector<UserBlock> blocks;
    comm_.GetBlock(blocks);
    QVector<int> ids;
    for (const UserBlock& b : blocks)
      ids.append(b.id);
    return ids;
  }
  void GetZXG(int id, QVector<tagCodeWithMultiNames>& out) const override { comm_.GetZXG(id, out); }
  // The pointer must lead to at least count entries; the pair goes on unchecked.
  bool AddZXG(const tagCodeWithMultiNames* stocks, int count, int id) override {
    return comm_.AddZXG(stocks, count, id);
  }
  bool DeleteZXG(qint64 key, int id) override { return comm_.DeleteZXG(key, id); }
  bool IsInZXG(qint64 key, int id) const override { return comm_.IsInZXG(key, id); }
  void GetBlock(QVector<UserBlock>& out) const override { comm_.GetBlock(out); }
  int GetMinuteIdxByMarket(const tagCodeWithNkey& stock, Period period, short minute) const override {
    return comm_.GetMinuteIdxByMarket(stock, period, minute);
  }
  int GetMinuteByMarket(const tagCodeWithNkey& stock, Period period, short n) const override {
    return comm_.GetMinuteByMarket(stock, period, n);
  }
  int GetMinuteByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period, short n) const override {
    return comm_.GetMinuteByMarket(stock, period, n);
  }
  long long GetServerTime() const override { return comm_.GetServerTime(); }

 private:
  CQuoteComm comm_;
};

}  // namespace

// The caller owns the link. The context is passed as a plain pointer and has to stay valid as long
// as the link exists, since it is cleared only in the link's destructor.
std::unique_ptr<IQuoteLink> createQuoteLink(ICommContext* context) {
  return std::make_unique<CommunicatorLink>(context);
}

}  // namespace Orvex
