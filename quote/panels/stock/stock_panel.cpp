/*
 * Loads one stock's records from the communicator, derives flags from them, and folds later
 * snapshots into minute and auction series. fillStockData comes first: it sets the stock, its
 * kinds and its market, then ends in OnlyfillStockData, which fetches the snapshot and passes it
 * to fillQuoteData. The maintain methods depend on the stock, unit and market flags left by those
 * calls, and write into a series the caller owns. Orders and stock announcements are built as JSON
 * and leave through sendToTrade.
 */
#include "quote/panels/stock/stock_panel.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

#include "quote/comm/quote_comm.h"
#include "quote/facade/host/orvex_widget.h"
#include "quote/panels/stock/stock_caption_bar.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/context/stock_json.h"
#include "quote/services/price_helpers.h"
#include "quote/services/quote_time.h"
#include "quote/services/stock_type.h"

namespace Orvex {

namespace {

// Kind masks over the first two words of the kind set.
struct KindMask {
  uint64_t word0;
  uint64_t word1;
  // One shared bit in either word is enough. A mask word of 0 takes that word out of the test.
  bool in(const StockCodeType& kinds) const {
    return (kinds.words[0] & word0) || (kinds.words[1] & word1);
  }
};

// The cast comes before the shift because shifting a plain int by 42 or more, as the masks below
// do, is undefined.
constexpr uint64_t bit(int n) { return uint64_t(1) << n; }

constexpr KindMask kTreasury{bit(11) | bit(12) | bit(42) | bit(44), 0};
// Covers every bit of kTreasury and kConvertible, so a stock of either kind is flagged as a bond
// too. The kind flags do not exclude each other.
constexpr KindMask kBond{0xff801c000ffff800ull, 0x1e7};
constexpr KindMask kConvertible{bit(23) | bit(24) | bit(27) | bit(55) | bit(56) | bit(57) | bit(58), 0};
constexpr KindMask kRepo{0x400800000000ull, 0xfe000};
constexpr KindMask kFund{0x3c0, 0xff800000ull};

// Towards zero, as a count; values no count can hold give 0 or the limit.
int64_t truncated(double v) {
  if (!std::isfinite(v))
    return 0;
  // Converting a double outside the int64_t range is undefined. The bound lies just under 2^63
  // (about 9.223e18), so whatever passes both tests can be converted.
  if (v >= 9.2e18)
    return std::numeric_limits<int64_t>::max();
  if (v <= -9.2e18)
    return std::numeric_limits<int64_t>::min();
  return int64_t(v);
}

// The nearest count, halves to the even neighbour (double2int's rule
// without its 32-bit limit: a minute of a big stock can trade more).
int64_t rounded(double v) { return truncated(std::nearbyint(v)); }

QByteArray codeText(const tagCode& stock) {
  return QByteArray(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

// 0.1 to the power of the decimals, with that many decimals ("0.01").
QString priceTick(int decimals) {
  // Out-of-range decimals are clamped: -1 is taken as 0 and gives "1", 12 is taken as 10.
  decimals = qBound(0, decimals, 10);
  return QString::number(std::pow(0.1, decimals), 'f', decimals);
}

}  // namespace

CStockPanel::CStockPanel(COrvexWidget* host) : CBasePanel(host) {}

CQuoteComm* CStockPanel::communicator() const { return context().quoteLink().communicator(); }

QWidget* CStockPanel::createCaptionBar() {
  auto* bar = new CStockCaptionBar(this);
  bar->setCurrentStock(stock_);
  return bar;
}

bool CStockPanel::fillStockData(const tagCodeWithMultiNames& stock) {
  // With an unchanged key stock_ itself is not replaced either, so other names carried by the
  // argument are ignored and the caption bar is not touched.
  if (stock.nkey != stock_.nkey) {
    snapshot_ = CurrStockDataEx{};
    snapshotUpdated_ = false;
    stock_ = stock;
    if (auto* bar = qobject_cast<CStockCaptionBar*>(orvexHost()->captionBar()))
      bar->setCurrentStock(stock_);
  }
  CQuoteComm* comm = communicator();
  hasStkInfo_ = comm && comm->GetStockCode(stock_, stkInfo_);
  // Only a starting value: OnlyfillStockData overwrites it when the snapshot yields a non-zero
  // previous price.
  referencePrice_ = stkInfo_.close;
  hasBaseInfo_ = comm && comm->GetBaseInfo(stock_, baseInfo_);
  const QByteArray code = codeText(stock_);
  isIndex_ = testzs(code.constData(), stock_.setcode) || testzs_other(code.constData(), stock_.setcode);
  isStar_ = testkcb(code.constData(), stock_.setcode);
  inWatchList_ = comm && comm->IsInZXG(stock_.nkey, -1);
  stockType_ = GetStockType(stock_.setcode, code.constData());
  deriveKinds();
  // market_ and isFutures_ must be set before the call below, which uses them for the market state
  // and for choosing the reference price.
  market_ = stock_.setcode;
  isFutures_ = IsQHMarket(market_);
  return OnlyfillStockData();
}

void CStockPanel::deriveKinds() {
  isTreasury_ = kTreasury.in(stockType_);
  isBond_ = kBond.in(stockType_);
  isConvertible_ = kConvertible.in(stockType_);
  isRepo_ = kRepo.in(stockType_);
  isFund_ = kFund.in(stockType_);
}

bool CStockPanel::OnlyfillStockData() {
  CQuoteComm* comm = communicator();
  marketClosed_ = !(comm && comm->IsMarketOpend(market_));
  CurrStockDataEx found{};
  double candidate = 0;
  if (comm && comm->GetCurrStockDataEx(stock_.nkey, found)) {
    // Futures outside setcode 10 are measured against settle, everything else against
    // preClosePrice. A zero settle falls back to preClosePrice, and if that is zero as well,
    // referencePrice_ stays as it was.
    const bool settled = isFutures_ && stock_.setcode != 10;
    candidate = settled && !IsDoubleZero(found.settle) ? found.settle : found.preClosePrice;
  }
  if (!IsDoubleZero(candidate))
    referencePrice_ = candidate;
  fillQuoteData(found);
  dataChanged_ = false;
  return closed_;
}

bool CStockPanel::fillQuoteData(const CurrStockDataEx& snapshot) {
  // Compared before snapshot_ is overwritten below. An update needs the same key, a later time and
  // a different tick count, so receiving the same snapshot twice clears the flag.
  snapshotUpdated_ = snapshot.nkey == snapshot_.nkey && snapshot.quoteTime > snapshot_.quoteTime &&
                     snapshot.tickCount != snapshot_.tickCount;
  snapshot_ = snapshot;
  closed_ = IsStockClosed(stock_, snapshot_);
  return closed_;
}

void CStockPanel::fillDomain(int domain) {
  if (auto* bar = qobject_cast<CStockCaptionBar*>(orvexHost()->captionBar()))
    bar->setDomain(domain);
}

void CStockPanel::fillBlock(const BlockData* block) {
  if (auto* bar = qobject_cast<CStockCaptionBar*>(orvexHost()->captionBar()))
    bar->setBlock(block);
}

bool CStockPanel::upkeepAllowed() const {
  CQuoteComm* comm = communicator();
  // Without the date test, today's snapshots would be mixed into the series of a past day on
  // display.
  return comm && !marketClosed_ && (showDate_ == 0 || showDate_ == comm->GetServerDate());
}

bool CStockPanel::maintainAuctionData(const CurrStockDataEx& snapshot,
                                      QVector<AuctionDataBEx>& series) {
  if (!upkeepAllowed() || snapshot.status != 13 || IsDoubleZero(snapshot.buyPriceArray[0]))
    return false;
  AuctionDataBEx record{};
  record.time = snapshot.quoteTime;
  record.price = snapshot.buyPriceArray[0];
  record.matchedVolume = snapshot.buyVolumeArray[0];
  // Level 0 supplies the matched price and volume, level 1 on both sides the unmatched rest. With
  // 500 on the buy side and 0 on the sell side the rest is 500 and the flag 1; with 300 on the
  // sell side only, the flag is 0; with nothing unmatched it is 2.
  record.unmatchedVolume = snapshot.buyVolumeArray[1] + snapshot.sellVolumeArray[1];
  record.flag = (snapshot.buyVolumeArray[1] > 0 ? 1 : 0) + (record.unmatchedVolume == 0 ? 2 : 0);
  series.append(record);
  return true;
}

bool CStockPanel::maintainMinuteData(const CurrStockDataEx& snapshot, QVector<MinuteData>& series) {
  if (!upkeepAllowed() || snapshot.status != 20 || IsDoubleZero(snapshot.nowPrice) || series.isEmpty())
    return false;
  const CQuoteComm& comm = *communicator();
  const int n = comm.GetMinuteIdxByMarket(stock_, PERIOD_TIMESHARE,
                                          short(GetMinutesFromQuoteTime(snapshot.quoteTime)));
  if (n < 0)
    return false;  // no trading sections: the snapshot has no bar
  // Runs until bar n exists: a series of 3 bars with n = 5 gains bars 3, 4 and 5. Price, average
  // and holdings carry over, while the traded amounts are zeroed because nothing is known to have
  // traded in the gap.
  while (series.size() <= n) {
    MinuteData gap = series.last();
    gap.volume = 0;
    gap.amount = 0;
    gap.buyVol = 0;
    gap.sellVol = 0;
    gap.minute = int16_t(comm.GetMinuteByMarket(stock_, PERIOD_TIMESHARE, short(series.size())));
    series.append(gap);
  }
  // Taken only after the loop, since append can reallocate the series and leave an earlier
  // reference dangling.
  MinuteData& last = series.last();
  updateLastMinute(snapshot, last);
  double amounts = 0;
  int64_t volumes = 0;
  // The snapshot's volume and amount are running totals, so the last bar gets what the earlier
  // bars do not account for: a total of 1000 with 700 before it leaves 300. Because this is
  // recomputed and not added, folding the same snapshot twice changes nothing. If the earlier bars
  // exceed the total, the bar gets 0.
  for (int i = 0; i + 1 < series.size(); ++i) {
    amounts += series[i].amount;
    volumes += series[i].volume;
  }
  last.amount = std::max(snapshot.amount - amounts, 0.0);
  // An index bar takes its volume from its amount in units of 10000: 25000000 gives 2500.
  if (isIndex_ && !isFutures_)
    last.volume = rounded(last.amount / 10000);
  else
    last.volume = std::max<int64_t>(rounded(snapshot.volume - double(volumes)), 0);
  repairMinutes(snapshot, series, n);
  return true;
}

void CStockPanel::updateLastMinute(const CurrStockDataEx& snapshot, MinuteData& last) const {
  const QByteArray code = codeText(stock_);
  last.price = snapshot.nowPrice;
  last.average = cal_averagetmp(market_, code.constData(), snapshot, stkInfo_.unit);
  last.lead = snapshot.lead;
  // For an index the two volume fields hold the counts of rising and falling stocks. The return
  // below keeps the total volumes from overwriting them.
  if (isIndex_ && !isFutures_) {
    last.buyVol = snapshot.indexUpCount;
    last.sellVol = snapshot.indexDownCount;
    // Rescales the average by the ratio of the two snapshot fields, 3000 / 15 = 200 for example.
    // The test also rules out a division by zero.
    if (snapshot.preYield > 0)
      last.average *= snapshot.preClosePrice / snapshot.preYield;
    return;
  }
  if (isFutures_) {
    last.holdVol = truncated(snapshot.openInterest != 0 ? snapshot.openInterest
                                                        : snapshot.preOpenInterest);
  }
  last.buyVol = truncated(snapshot.totalBuyVolume);
  last.sellVol = truncated(snapshot.totalSellVolume);
}

void CStockPanel::repairMinutes(const CurrStockDataEx& snapshot, QVector<MinuteData>& series,
                                int n) const {
  MinuteData& first = series[0];
  // The first bar has no predecessor to copy from, so its gaps are filled from the snapshot. The
  // price must be repaired before the average, which may copy it.
  if (IsDoubleZero(first.price))
    first.price = isFutures_ ? snapshot.settle : snapshot.preClosePrice;
  if (IsDoubleZero(first.average)) {
    first.average = first.price;
    if (isIndex_ && snapshot.preYield > 0)
      first.average *= snapshot.preClosePrice / snapshot.preYield;
  }
  if (first.holdVol < 1)
    first.holdVol = truncated(snapshot.preOpenInterest);
  // Walks forward so that each bar copies from one already repaired: prices 10, 0, 0, 11 become
  // 10, 10, 10, 11.
  for (int k = 1; k <= n && k < series.size(); ++k) {
    const MinuteData& before = series[k - 1];
    MinuteData& entry = series[k];
    if (IsDoubleZero(entry.price))
      entry.price = before.price;
    if (IsDoubleZero(entry.average))
      entry.average = before.average;
    if (entry.holdVol < 1)
      entry.holdVol = before.holdVol;
  }
}

bool CStockPanel::quickEntrust(QString price, QString volume, int bs, int flag, bool noFill) {
  QJsonObject message = BuildFullStock(stock_);
  message.insert(QStringLiteral("cmd"), QStringLiteral("Entrust"));
  message.insert(QStringLiteral("price"), price);
  message.insert(QStringLiteral("price_tick"), priceTick(stkInfo_.precise));
  message.insert(QStringLiteral("vol"), volume);
  message.insert(QStringLiteral("unit"), int(stkInfo_.unit));
  message.insert(QStringLiteral("bs"), bs);
  message.insert(QStringLiteral("flag"), flag);
  // Held in a local so that both constData() calls below point into one buffer that outlives the
  // conversion. The text ends at the first zero byte, if there is one.
  const QByteArray screen = screenGroup();
  message.insert(QStringLiteral("screenId"),
                 QString::fromUtf8(screen.constData(), int(qstrnlen(screen.constData(), uint(screen.size())))));
  message.insert(QStringLiteral("sender"), objectName());
  // With noFill the key is left out altogether; it is not sent as false.
  if (!noFill)
    message.insert(QStringLiteral("fill"), true);
  return sendToTrade(QByteArrayLiteral("Global"), message, "quick entrust");
}

bool CStockPanel::changeNowStock() {
  QJsonObject message = BuildFullStock(stock_);
  message.insert(QStringLiteral("cmd"), QStringLiteral("NowStock"));
  return sendToTrade(screenGroup(), message, "change now stock");
}

bool CStockPanel::sendToTrade(const QByteArray& group, const QJsonObject& message,
                              const char* what) {
  const QByteArray json = QJsonDocument(message).toJson(QJsonDocument::Compact);
  // The temporary from toUtf8() lives until the end of this statement, long enough for qDebug to
  // read its pointer.
  qDebug("quote panel %s: sender=%p,%s,json=%s", what, static_cast<void*>(this),
         objectName().toUtf8().constData(), json.constData());
  return endpoint().sendMessage(group, QByteArrayLiteral("Trade"), json);
}

}  // namespace Orvex
