#pragma once
// The context's link to the quote communicator. Everything the context does
// with the communicator (authorisation, connection, the local quote cache,
// push) and everything the shared services read of it (code lists, user
// blocks, trading hours, the server clock) goes through this interface, so
// quote_link.cpp is the one place that knows the communicator's class.
// Tests hand the context a fake (testing/fake_quote_link.h).
//
// Threads: the driving operations run on the GUI thread; the reads may be
// called from any thread. `quoteChanged` may be emitted on any thread.
// Every operation that fills a list clears it first.

#include <quote/comm/comm_config.h>
#include <quote/comm/quote_records.h>
#include <quote/comm/stock_code.h>
#include <quote/comm/user_block.h>
#include <quote/facade/chart_records.h>
#include <quote/facade/period.h>
#include <quote/facade/system_records.h>
#include <quote/orvex_global.h>

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

namespace Orvex {

class CQuoteComm;

class ORVEX_EXPORT IQuoteLink : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~IQuoteLink() override;

  // The communicator behind the link; null for links without one (tests).
  virtual CQuoteComm* communicator() = 0;

  // Driven by the context.
  virtual bool SetAuthorize(const QString& id) = 0;
  virtual bool Connect(const QVector<QuoteServerInfo>& servers, int level) = 0;
  virtual bool Disconnect() = 0;
  virtual bool IsInitialized() const = 0;
  // Opens the local quote cache in `folder`; false when it cannot.
  virtual bool LoadDB(const QDir& folder) = 0;
  virtual bool SaveDB() = 0;
  // Pushed quotes of stocks, counted per subscriber (CQuoteComm's push
  // subscriptions; the key 0 subscribes nothing): false when no connection
  // took the call.
  virtual bool PushSubscribe(const QObject* subscriber, qint64 key) = 0;
  virtual bool PushUnSubscribe(const QObject* subscriber, qint64 key) = 0;
  virtual void PushUnSubscribe(const QObject* subscriber, const QVector<qint64>& keys) = 0;

  // The code list: a stock by key (false and the invalid stock when
  // unknown), all stocks by market then code, the stocks of one market, and
  // the stocks whose kind set meets `kinds`, all in code-list order.
  virtual bool GetStock(qint64 key, tagCodeWithMultiNames& out) const = 0;
  virtual void GetAllStockCode(QVector<tagCodeWithMultiNames>& out) const = 0;
  virtual void FilterStockCode(short market, QVector<tagCodeWithMultiNames>& out) const = 0;
  virtual void FilterStockCode(const StockCodeType& kinds,
                               QVector<tagCodeWithMultiNames>& out) const = 0;
  // A listed stock's code-list record and latest snapshot (false when the
  // stock is not listed), and its price decimals (2 when not listed).
  virtual bool GetStockCode(const tagCodeWithNkey& stock, StkInfo& out) const = 0;
  virtual bool GetCurrStockDataEx(qint64 key, CurrStockDataEx& out) const = 0;
  virtual short GetPrecise(const tagCodeWithNkey& stock) const = 0;
  // The keyboard-wizard search: every stock of `kinds` one of whose search
  // keys (code, names, pinyin spellings) holds `text` ignoring case, with
  // the position in the first such key, in key order.
  virtual void MatchStockCode(const QString& text, const StockCodeType& kinds,
                              QVector<tagCodeWithRelate>& out) const = 0;
  // The user blocks: their ids in stored order, and the members of one (in
  // list order; members missing from the code list are left out).
  virtual QVector<int> GetUserBlockIds() const = 0;
  // The named lists of the block store, in stored order.
  virtual void GetBlock(QVector<UserBlock>& out) const = 0;
  virtual void GetZXG(int id, QVector<tagCodeWithMultiNames>& out) const = 0;
  // Editing a list (id -1 names the watch list, 9002, for AddZXG and
  // IsInZXG): append stocks, remove one member (true when a row went),
  // test membership. False when the local block store fails.
  virtual bool AddZXG(const tagCodeWithMultiNames* stocks, int count, int id) = 0;
  virtual bool DeleteZXG(qint64 key, int id) = 0;
  virtual bool IsInZXG(qint64 key, int id) const = 0;

  // Trading hours of a stock: the index of the bar of `period` holding a
  // minute of the day (-1 when no sections are known), the minute at which
  // bar n ends (0 when none are known), and the minute at which bar n of a
  // custom period starts (0 when none are known).
  virtual int GetMinuteIdxByMarket(const tagCodeWithNkey& stock, Period period,
                                   short minute) const = 0;
  virtual int GetMinuteByMarket(const tagCodeWithNkey& stock, Period period, short n) const = 0;
  virtual int GetMinuteByMarket(const tagCodeWithNkey& stock, const CustomPeriod& period,
                                short n) const = 0;
  // The server's clock now, seconds since the epoch.
  virtual long long GetServerTime() const = 0;

 signals:
  // Snapshots arrived (records of the communicator's quote signal).
  void quoteChanged(QByteArray quotes);
  // The user-block database at `path` was damaged: it now lies at `keptAs`
  // and a new one took its place.
  void storeSetAside(QString path, QString keptAs);
};

// The link over a new quote communicator, which asks `context` for the
// formula engine at the end of every start-up (null: nobody).
ORVEX_EXPORT std::unique_ptr<IQuoteLink> createQuoteLink(ICommContext* context);

}  // namespace Orvex
