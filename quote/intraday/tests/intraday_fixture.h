#pragma once
// An intraday chart in a host widget over the loopback market (real
// communicator, chart cache and formula store, the dark skin), with access
// to its stock-panel state, hand-made answers and snapshot pushes.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QResizeEvent>

#include <memory>

#include "quote/chart/tests/chart_object_fixture.h"
#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/intraday/pt_dyn_panel.h"

namespace intradaytest {

// The chart with its protected stock state opened for tests.
class Probe : public Orvex::CPTDynPanel {
 public:
  using CPTDynPanel::CPTDynPanel;
  using CStockPanel::isFutures_;
  using CStockPanel::isIndex_;
  using CStockPanel::market_;
  using CStockPanel::marketClosed_;
  using CStockPanel::referencePrice_;
  using CStockPanel::showDate_;
  using CStockPanel::snapshot_;
  using CStockPanel::snapshotUpdated_;
  using CStockPanel::stkInfo_;
  using CStockPanel::hasStkInfo_;
  using CStockPanel::stockType_;
  char* stockCode() { return stock_.code; }
};

class IntradayFixture : public charttest::ChartObjectFixture {
 protected:
  ~IntradayFixture() override;
  // Starts the market and a chart of `style` in an 800 x 600 host (no
  // stock yet). `dynamic` overrides attributes of the dark skin's
  // <dynamic> element (e.g. {"axis_flag", "3"}).
  void startPanel(int style = 2, QSize size = QSize(800, 600),
                  const QMap<QByteArray, QByteArray>& dynamic = {});
  // Applies a stock (attribute 6001) and waits for its minutes and the
  // answers to all its requests.
  void show(short setcode, const char* code);
  // Waits until every request of the chart is answered and the quote
  // pushes they brought are handled.
  void settle();
  Orvex::CQuoteComm& comm() const;
  const orvex::testing::MarketStock& marketStock(short setcode, const char* code) const;
  // The server's requests of `type` since `from` (an index into all).
  QList<orvex::testing::QuoteRequestFrame> requestsOf(qint16 type, int from = 0) const;
  int requestCount() const;
  // Waits until the server has read `count` requests in all.
  bool waitRequests(int count) const;
  // An answer as the communicator hands it over: header, then `body`.
  static QByteArray answer(int type, const QByteArray& body);
  // A 1369 body: count, reference, the snapshot, minute records.
  static QByteArray minutesBody(int count, double reference, const Orvex::CurrStockDataEx& snapshot,
                                const QVector<Orvex::MinuteData>& records);
  // `count` minutes of `date` from 09:31, price rising by `step` from
  // `start`, volume 100 each.
  static QVector<Orvex::MinuteData> minuteRun(int count, int64_t date, double start, double step = 0.01);
  // Parses a hand-made answer as the chart's own would be.
  void feed(const QByteArray& bytes);
  // Pushes a snapshot to the communicator and waits until it holds it.
  void pushSnapshot(const Orvex::CurrStockDataEx& snapshot);
  // The communicator's snapshot of a stock.
  Orvex::CurrStockDataEx snapshotOf(short setcode, const char* code) const;
  // Saves what the chart paints into an image of the host's size.
  void screenshot(const QString& name);

  std::unique_ptr<Orvex::COrvexWidget> host;
  Probe* panel = nullptr;
};

}  // namespace intradaytest
