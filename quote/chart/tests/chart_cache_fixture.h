#pragma once
// A quote-analysis context over the real communicator and the loopback
// quote server with its market, holding the library's own chart data
// cache, in the market's time zone. Tests change `market` before start().

#include <QList>
#include <QString>

#include <memory>
#include <vector>

#include "quote/chart/chart_data_cache.h"
#include "quote/chart/tests/chart_cache_test_access.h"
#include "quote/comm/comm_settings.h"
#include "quote/services/context/tests/context_fixture.h"
#include "testing/quote_market.h"
#include "testing/quote_server.h"
#include "testing/time_zone.h"

namespace charttest {

using Access = Orvex::ChartCacheTestAccess;
using orvex::testing::CodedBar;
using orvex::testing::QuoteMarket;

// One dataCached signal.
struct Cached {
  short setcode = 0;
  QString code;
  int period = 0;
  int type = 0;
  bool operator==(const Cached& o) const {
    return setcode == o.setcode && code == o.code && period == o.period && type == o.type;
  }
};

// One bar request as the server read it (1366 and 1370 count back from the
// newest, 1367 spans two times).
struct BarAsk {
  qint16 type = 0;
  qint16 setcode = 0;
  QByteArray code;
  qint16 period = 0;
  qint16 start = 0;
  qint16 count = 0;
  quint32 from = 0;
  quint32 to = 0;
};

class ChartCacheFixture : public contexttest::ContextFixture {
 protected:
  struct Options {
    bool localTQ = true;  // bars asked with 1366, else 1370
    int recentNum = 300;
  };
  ChartCacheFixture();
  ~ChartCacheFixture() override;
  // Serves `market`, starts the context (the library's default cache) and
  // waits for the end of the communicator's start-up.
  Orvex::CChartDataCache& start(Options options);
  Orvex::CChartDataCache& start() { return start(Options()); }

  QList<BarAsk> barAsks() const;
  // Subscription (134) or unsubscription (135) frames naming the stock.
  int subscriptions(qint16 type, qint16 setcode, const char* code) const;
  int signalCount(int type) const;
  QList<Cached> cachedOf(int type) const;
  bool waitSignals(int type, int count, int timeoutMs = 10000) const;
  const orvex::testing::MarketStock& stock(qint16 setcode, const char* code) const;
  Orvex::ChartReqKey key(short setcode, const char* code, Orvex::Period period, bool similarK = false) const {
    return Access::key(*cache, setcode, code, period, similarK);
  }
  std::vector<Orvex::AnalyData> bars(short setcode, const char* code, Orvex::Period period, int adjust = 0,
                                     bool similarK = false);

  orvex::testing::FixedTimeZone zone{"Asia/Shanghai"};
  Orvex::CommSettings savedSettings;
  std::shared_ptr<QuoteMarket> market = std::make_shared<QuoteMarket>(QuoteMarket::standard());
  orvex::testing::LoopbackQuoteServer server;
  Orvex::CChartDataCache* cache = nullptr;
  QList<Cached> cached;
};

// The server's bars and the cache's agree in time, prices (within
// `tolerance`), volume and amount.
void expectSameBars(const std::vector<Orvex::AnalyData>& got, const QVector<CodedBar>& want,
                    double tolerance = 1e-9);

}  // namespace charttest
