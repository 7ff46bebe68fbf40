// The one file that knows the quote communicator's class. The link owns the
// communicator and forwards what the communicator already offers:
// authorisation, connection, start-up state, its quote signal, the local
// history store, push subscriptions, the code list, trading hours and the
// server clock. User blocks are a later part of the communicator: until it
// has them, the link knows no user block.

#include "quote/services/context/quote_link.h"

#include "quote/comm/quote_comm.h"

namespace Orvex {

IQuoteLink::~IQuoteLink() = default;

namespace {

class CommunicatorLink final : public IQuoteLink {
 public:
  explicit CommunicatorLink(ICommContext* context) {
    comm_.setContext(context);
    connect(&comm_, &CQuoteComm::quoteChanged, this, &IQuoteLink::quoteChanged,
            Qt::DirectConnection);
  }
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
  void PushUnSubscribe(const QVector<qint64>& keys) override { comm_.PushUnSubscribe(keys); }
  bool GetStock(qint64 key, tagCodeWithMultiNames& out) const override { return comm_.GetStock(key, out); }
  void GetAllStockCode(QVector<tagCodeWithMultiNames>& out) const override { comm_.GetAllStockCode(out); }
  void FilterStockCode(short market, QVector<tagCodeWithMultiNames>& out) const override {
    comm_.FilterStockCode(market, out);
  }
  void FilterStockCode(const StockCodeType& kinds, QVector<tagCodeWithMultiNames>& out) const override {
    comm_.FilterStockCode(kinds, out);
  }
  QVector<int> GetUserBlockIds() const override { return {}; }
  void GetZXG(int, QVector<tagCodeWithMultiNames>& out) const override { out.clear(); }
  bool AddZXG(const tagCodeWithMultiNames*, int, int) override { return false; }
  bool DeleteZXG(qint64, int) override { return false; }
  bool IsInZXG(qint64, int) const override { return false; }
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

std::unique_ptr<IQuoteLink> createQuoteLink(ICommContext* context) {
  return std::make_unique<CommunicatorLink>(context);
}

}  // namespace Orvex
