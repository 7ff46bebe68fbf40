// The one file that knows the quote communicator's class. The communicator
// is not part of the library yet: until it is, the link has none, connects
// nothing, keeps no cache and knows no stock, and the context and the shared
// services run on empty code lists.

#include "quote/services/context/quote_link.h"

namespace Orvex {

IQuoteLink::~IQuoteLink() = default;

namespace {

class DetachedQuoteLink final : public IQuoteLink {
 public:
  CQuoteComm* communicator() override { return nullptr; }
  bool SetAuthorize(const QString&) override { return true; }
  bool Connect(const QVector<QuoteServerInfo>&, int) override { return false; }
  bool Disconnect() override { return true; }
  bool IsInitialized() const override { return false; }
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
  int GetMinuteIdxByMarket(const tagCodeWithNkey&, Period, short) const override { return -1; }
  int GetMinuteByMarket(const tagCodeWithNkey&, Period, short) const override { return 0; }
  int GetMinuteByMarket(const tagCodeWithNkey&, const CustomPeriod&, short) const override {
    return 0;
  }
  long long GetServerTime() const override { return 0; }
};

}  // namespace

std::unique_ptr<IQuoteLink> createQuoteLink() { return std::make_unique<DetachedQuoteLink>(); }

}  // namespace Orvex
