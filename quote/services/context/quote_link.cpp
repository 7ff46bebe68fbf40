// The one file that knows the quote communicator's class. The link owns the
// communicator and forwards what the communicator already offers:
// authorisation, connection, start-up state and its quote signal. The local
// quote cache, push subscriptions, the code list, user blocks, trading hours
// and the server clock are later parts of the communicator: until it has
// them, the link keeps no cache, knows no stock and no trading section, its
// lists cannot be edited, and its server clock stands at 0.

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

  bool LoadDB(const QDir&) override { return true; }
  bool SaveDB() override { return true; }
  void PushUnSubscribe(const QVector<qint64>&) override {}
  bool GetStock(qint64, tagCodeWithMultiNames& out) const override {
    out = invalidStockRecord();
    return false;
  }
  void GetAllStockCode(QVector<tagCodeWithMultiNames>& out) const override { out.clear(); }
  void FilterStockCode(short, QVector<tagCodeWithMultiNames>& out) const override { out.clear(); }
  void FilterStockCode(const StockCodeType&, QVector<tagCodeWithMultiNames>& out) const override {
    out.clear();
  }
  QVector<int> GetUserBlockIds() const override { return {}; }
  void GetZXG(int, QVector<tagCodeWithMultiNames>& out) const override { out.clear(); }
  bool AddZXG(const tagCodeWithMultiNames*, int, int) override { return false; }
  bool DeleteZXG(qint64, int) override { return false; }
  bool IsInZXG(qint64, int) const override { return false; }
  int GetMinuteIdxByMarket(const tagCodeWithNkey&, Period, short) const override { return -1; }
  int GetMinuteByMarket(const tagCodeWithNkey&, Period, short) const override { return 0; }
  int GetMinuteByMarket(const tagCodeWithNkey&, const CustomPeriod&, short) const override {
    return 0;
  }
  long long GetServerTime() const override { return 0; }

 private:
  CQuoteComm comm_;
};

}  // namespace

std::unique_ptr<IQuoteLink> createQuoteLink(ICommContext* context) {
  return std::make_unique<CommunicatorLink>(context);
}

}  // namespace Orvex
