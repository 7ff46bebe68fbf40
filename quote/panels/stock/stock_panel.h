#pragma once
// Orvex::CStockPanel: the base of every panel that shows one current
// stock. It keeps copies of what the quote communicator knows about the
// stock (code-list record, base data, latest snapshot) with flags saying
// which were found, derives the stock's kind flags whenever a stock is
// filled in, gives the panel a stock caption bar, and offers subclasses the
// upkeep of a time-share minute series and an auction series from
// snapshots, a quick order to the trade side and the announcement of the
// current stock to the trade side.
//
// The communicator is the context's; in a context without one (tests with
// a fake quote link) every stock is unknown: no records, closed, no upkeep.
// A stock unknown to the communicator leaves the record copies as they
// were (readers go by the flags) and an all-zero snapshot.
//
// GUI thread only.

#include <quote/comm/quote_records.h>
#include <quote/panels/base/base_panel.h>

#include <QString>
#include <QVector>

namespace Orvex {

class CQuoteComm;
struct BlockData;

class ORVEX_EXPORT CStockPanel : public CBasePanel {
  Q_OBJECT
 public:
  explicit CStockPanel(COrvexWidget* host);

  // A new CStockCaptionBar titled with the current stock; the host owns it.
  QWidget* createCaptionBar() override;

  // Makes `stock` current (keeping the snapshot copy when its key is the
  // current one) and reloads records, flags and snapshot; true when the
  // stock has not traded today.
  bool fillStockData(const tagCodeWithMultiNames& stock);
  // Market state, reference price and snapshot of the current stock from
  // the communicator's cache; clears the data-changed flag; the closed flag.
  bool OnlyfillStockData();
  // Stores a snapshot of the current stock; the closed flag.
  bool fillQuoteData(const CurrStockDataEx& snapshot);
  // Titles the host's stock caption bar with a domain or a block (nothing
  // when the host's caption bar is of another kind).
  void fillDomain(int domain);
  void fillBlock(const BlockData* block);

  // Appends an auction record for a snapshot of the auction phase (status
  // 13) with a first bid; true when one was appended.
  bool maintainAuctionData(const CurrStockDataEx& snapshot, QVector<AuctionDataBEx>& series);
  // Folds a snapshot of continuous trading (status 20) into a non-empty
  // minute series, first filling the bars missing up to the snapshot's bar
  // with flat copies of the last one; true when the series was updated.
  // Neither runs for a closed market, for a shown date other than the
  // server's, or when the trading sections are unknown.
  bool maintainMinuteData(const CurrStockDataEx& snapshot, QVector<MinuteData>& series);

  // Asks the trade side ("Global"/"Trade") to pre-fill an order form for
  // the current stock: `bs` 1 buy, 0 sell. Nothing here places an order.
  // The bus send result.
  bool quickEntrust(QString price, QString volume, int bs, int flag, bool noFill);
  // Tells the trade side of this screen which stock is current.
  bool changeNowStock();

 protected:
  // The communicator of the context; null in contexts without one.
  CQuoteComm* communicator() const;

  StkInfo stkInfo_{};
  BaseInfo baseInfo_{};
  bool hasStkInfo_ = false;
  bool hasBaseInfo_ = false;
  bool inWatchList_ = false;
  bool closed_ = true;
  StockCodeType stockType_{};
  bool isIndex_ = false;
  bool isRepo_ = false;
  bool isStar_ = false;
  bool isTreasury_ = false;
  bool isConvertible_ = false;
  bool isBond_ = false;
  bool isFund_ = false;
  bool isFutures_ = false;
  qint16 market_ = 0;
  qint32 showDate_ = 0;  // yyyymmdd; 0: today
  CurrStockDataEx snapshot_{};
  bool snapshotUpdated_ = false;
  bool marketClosed_ = false;
  double referencePrice_ = 0;

 private:
  void deriveKinds();
  bool upkeepAllowed() const;
  void updateLastMinute(const CurrStockDataEx& snapshot, MinuteData& last) const;
  void repairMinutes(const CurrStockDataEx& snapshot, QVector<MinuteData>& series, int n) const;
  bool sendToTrade(const QByteArray& group, const QJsonObject& message, const char* what);
};

}  // namespace Orvex
