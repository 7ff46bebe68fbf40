/*
 * Keeps what is known of each stock and market in memory and answers lookups by copying into the
 * caller's object. One lock covers the stocks and the lists derived from them, another the
 * markets, and no method here holds both at once. A new code list passes through markPending,
 * storeCodeEntry for each record, removePending and rebuildLists; until that last step the sorted
 * lists and batch queues show the earlier state. Versions in the code records decide which base
 * and capital data is queued, and nextBaseBatch and nextCapitalBatch hand those queues out.
 */
#include "quote/comm/quote_caches.h"

#include "quote/services/stock_type.h"

#include <QReadLocker>
#include <QWriteLocker>

#include <algorithm>
#include <cstring>

namespace Orvex {

namespace {

// strnlen stops at the array's end, because a code that fills all its bytes has no terminator.
QByteArray codeText(const tagCode& stock) {
  return QByteArray(stock.code, int(strnlen(stock.code, sizeof stock.code)));
}

// Makes a shorter stock record from the full one by copying its leading bytes, so Record must be
// laid out as the start of tagCodeWithMultiNames.
template <class Record>
Record cut(const tagCodeWithMultiNames& stock) {
  Record r;
  std::memcpy(static_cast<void*>(&r), &stock, sizeof r);
  return r;
}

template <class Record>
void copyCut(const QVector<tagCodeWithMultiNames>& from, QVector<Record>& out) {
  out.clear();
  out.reserve(from.size());
  for (const tagCodeWithMultiNames& s : from) out.append(cut<Record>(s));
}

bool byStockOrder(const tagCodeWithMultiNames& a, const tagCodeWithMultiNames& b) {
  return static_cast<const tagCodeWithNkey&>(a) < static_cast<const tagCodeWithNkey&>(b);
}

}  // namespace

CQuoteCaches::CQuoteCaches() = default;
CQuoteCaches::~CQuoteCaches() = default;

// The pointer leads into stocks_, so the caller must hold stockLock_ during the call and for as
// long as it uses the result.
const CQuoteCaches::StockCacheData* CQuoteCaches::find(long long key) const {
  auto it = stocks_.find(key);
  return it == stocks_.end() ? nullptr : &it->second;
}

bool CQuoteCaches::GetStock(long long key, tagCodeWithMultiNames& out) const {
  QReadLocker lock(&stockLock_);
  const StockCacheData* e = find(key);
  // An unknown key still overwrites out, with the invalid record, whereas GetStockCode,
  // GetBaseInfo and GetCDP leave it as it was.
  out = e ? e->stock : invalidStockRecord();
  return e != nullptr;
}

bool CQuoteCaches::GetStock(long long key, tagCodeWithNkey& out) const {
  tagCodeWithMultiNames full;
  const bool found = GetStock(key, full);
  out = cut<tagCodeWithNkey>(full);
  return found;
}

bool CQuoteCaches::GetStockCode(const tagCodeWithNkey& stock, StkInfo& out) const {
  QReadLocker lock(&stockLock_);
  const StockCacheData* e = find(stock.nkey);
  if (e) out = e->codeRecord;
  return e != nullptr;
}

short CQuoteCaches::GetPrecise(const tagCodeWithNkey& stock) const {
  QReadLocker lock(&stockLock_);
  const StockCacheData* e = find(stock.nkey);
  // An unknown stock counts as having 2 decimals, so callers get a usable value without a check.
  return e ? e->codeRecord.precise : 2;
}

bool CQuoteCaches::GetBaseInfo(const tagCodeWithNkey& stock, BaseInfo& out) const {
  QReadLocker lock(&stockLock_);
  const StockCacheData* e = find(stock.nkey);
  if (e) out = e->baseInfo;
  return e != nullptr;
}

bool CQuoteCaches::GetCDP(const tagCodeWithNkey& stock, CDPInfo& out) const {
  QReadLocker lock(&stockLock_);
  const StockCacheData* e = find(stock.nkey);
  if (e) out = e->cdp;
  return e != nullptr;
}

bool CQuoteCaches::GetCurrStockDataEx(const tagCodeWithNkey& stock, CurrStockDataEx& out) const {
  return GetCurrStockDataEx(static_cast<long long>(stock.nkey), out);
}

bool CQuoteCaches::GetCurrStockDataEx(long long key, CurrStockDataEx& out) const {
  QReadLocker lock(&stockLock_);
  const StockCacheData* e = find(key);
  // True means that the stock is known, not that a quote has arrived: after clearSnapshots the
  // copy is all zeros.
  if (e) out = e->snapshot;
  return e != nullptr;
}

bool CQuoteCaches::GetCurrStockDataEx(const tagCode& stock, CurrStockDataEx& out) const {
  const tagCodeWithMultiNames invalid = invalidStockRecord();
  if (stock == static_cast<const tagCode&>(invalid)) return false;
  return GetCurrStockDataEx(GetNKey(stock), out);
}

void CQuoteCaches::GetMinuteData(const tagCodeWithNkey& stock, QVector<MinuteData>& out) const {
  QReadLocker lock(&stockLock_);
  const StockCacheData* e = find(stock.nkey);
  // QVector shares its data, so this copy is cheap; SaveMinuteData later replaces the cached
  // vector and leaves this one unchanged.
  out = e ? e->minutes : QVector<MinuteData>();
}

void CQuoteCaches::GetGpCwData(const tagCodeWithNkey& stock, QVector<CWDATA>& out) const {
  QReadLocker lock(&stockLock_);
  const StockCacheData* e = find(stock.nkey);
  out = e ? e->capitalChanges : QVector<CWDATA>();
}

int CQuoteCaches::GetGpCwData(const tagCodeWithNkey& stock, CWDATA* out, int max) const {
  QReadLocker lock(&stockLock_);
  const StockCacheData* e = find(stock.nkey);
  if (!e || !out || max <= 0) return 0;
  const int n = e->capitalChanges.size();
  const int taken = std::min(n, max);
  // Takes the tail: of 5 records with max 3 it copies the third to the fifth, in their stored
  // order.
  std::copy(e->capitalChanges.constEnd() - taken, e->capitalChanges.constEnd(), out);
  return taken;
}

void CQuoteCaches::SetCurrStockDataEx(const tagCodeWithNkey& stock, const CurrStockDataEx& quote) {
  QWriteLocker lock(&stockLock_);
  auto it = stocks_.find(stock.nkey);
  // Adding an unknown stock here would put an entry without code or names into the next rebuilt
  // lists, so its quote is dropped.
  if (it != stocks_.end()) it->second.snapshot = quote;
}

bool CQuoteCaches::SaveMinuteData(const tagCodeWithNkey& stock, const QVector<MinuteData>& minutes) {
  QWriteLocker lock(&stockLock_);
  auto it = stocks_.find(stock.nkey);
  if (it == stocks_.end()) return false;
  it->second.minutes = minutes;
  return true;
}

int CQuoteCaches::GetStockNum(short market) const {
  // -1 counts the stocks actually cached; a market number gives the count stated in its market
  // record, which can differ from that.
  if (market == -1) {
    QReadLocker lock(&stockLock_);
    return int(stocks_.size());
  }
  QReadLocker lock(&marketLock_);
  auto it = markets_.find(market);
  return it == markets_.end() ? 0 : it->second.stockCount;
}

void CQuoteCaches::GetAllStockCode(QVector<tagCode>& out) const {
  QReadLocker lock(&stockLock_);
  copyCut(allStocks_, out);
}

void CQuoteCaches::GetAllStockCode(QVector<tagCodeWithNkey>& out) const {
  QReadLocker lock(&stockLock_);
  copyCut(allStocks_, out);
}

void CQuoteCaches::GetAllStockCode(QVector<tagCodeWithMultiNames>& out) const {
  QReadLocker lock(&stockLock_);
  out = allStocks_;
}

template <class Record>
void CQuoteCaches::marketList(short market, QVector<Record>& out) const {
  QReadLocker lock(&stockLock_);
  // value gives an empty list for an unknown market and, unlike operator[], adds no entry, which a
  // read lock would not allow.
  copyCut(marketStocks_.value(market), out);
}

void CQuoteCaches::FilterStockCode(short market, QVector<tagCodeWithNkey>& out) const { marketList(market, out); }

void CQuoteCaches::FilterStockCode(short market, QVector<tagCodeWithMultiNames>& out) const { marketList(market, out); }

template <class Record>
void CQuoteCaches::filterByKinds(const StockCodeType& kinds, QVector<Record>& out) const {
  out.clear();
  if (!kinds.words[0] && !kinds.words[1] && !kinds.words[2]) return;
  QReadLocker lock(&stockLock_);
  out.reserve(allStocks_.size());
  // Walking the sorted list rather than the map keeps the result in stock order.
  for (const tagCodeWithMultiNames& s : allStocks_) {
    // A key removed since the last rebuild matches nothing.
    const StockCacheData* e = find(s.nkey);
    if (e && e->kinds.intersects(kinds)) out.append(cut<Record>(s));
  }
}

void CQuoteCaches::FilterStockCode(const StockCodeType& kinds, QVector<tagCodeWithNkey>& out) const {
  filterByKinds(kinds, out);
}

void CQuoteCaches::FilterStockCode(const StockCodeType& kinds, QVector<tagCodeWithMultiNames>& out) const {
  filterByKinds(kinds, out);
}

void CQuoteCaches::FilterStockCode(const tagCodeWithNkey& stock, QVector<tagCodeWithNkey>& out) const {
  // Where IsQHMarket holds, the whole market counts as alike; elsewhere it is the stocks of any
  // market that share a kind with the given one.
  if (IsQHMarket(stock.setcode))
    marketList(stock.setcode, out);
  else
    filterByKinds(GetStockType(stock.setcode, stock.code), out);
}

void CQuoteCaches::FilterStockCode(const QString& code, QVector<tagCodeWithMultiNames>& out) const {
  QReadLocker lock(&stockLock_);
  // The bytes must match those of codeText, which made the map's keys; one code can list several
  // stocks.
  out = codeStocks_.value(code.toUtf8());
}

bool CQuoteCaches::FilterStockCode(const QString& code, tagCodeWithMultiNames& out) const {
  out = invalidStockRecord();
  QReadLocker lock(&stockLock_);
  auto it = codeStocks_.constFind(code.toUtf8());
  if (it == codeStocks_.constEnd() || it->isEmpty()) return false;
  // rebuildLists sorted the list, so this is the lowest stock in byStockOrder.
  out = it->first();
  return true;
}

void CQuoteCaches::MatchStockCode(const QString& text, const StockCodeType& kinds,
                                  QVector<tagCodeWithRelate>& out) const {
  out.clear();
  QReadLocker lock(&stockLock_);
  out.reserve(int(stocks_.size()));
  const bool every = kinds == StockCodeType::all;
  for (const auto& [key, e] : stocks_) {
    if (!every && !e.kinds.intersects(kinds)) continue;
    for (const QString& searchKey : e.searchKeys) {
      // relate becomes the place of the text in the first search key that contains it: AN in BANK
      // gives 1, a match at the start 0. An empty text is found at 0. The break below lists a
      // stock once, however many of its keys match.
      const int at = searchKey.indexOf(text, 0, Qt::CaseInsensitive);
      if (at < 0) continue;
      tagCodeWithRelate match;
      static_cast<tagCodeWithMultiNames&>(match) = e.stock;
      match.relate = at;
      out.append(match);
      break;
    }
  }
}

bool CQuoteCaches::ClearDB() {
  {
    QWriteLocker lock(&marketLock_);
    markets_.clear();
  }
  QWriteLocker lock(&stockLock_);
  stocks_.clear();
  allStocks_.clear();
  marketStocks_.clear();
  codeStocks_.clear();
  return true;
}

void CQuoteCaches::clearMarkets() {
  QWriteLocker lock(&marketLock_);
  markets_.clear();
}

bool CQuoteCaches::updateSnapshot(const CurrStockDataEx& quote) {
  if (quote.nkey == 0) return false;
  QWriteLocker lock(&stockLock_);
  auto it = stocks_.find(quote.nkey);
  if (it == stocks_.end()) return false;
  it->second.snapshot = quote;
  return true;
}

void CQuoteCaches::clearSnapshots() {
  QWriteLocker lock(&stockLock_);
  // The stocks keep their entries and other data; a reader then gets zeros rather than an old
  // quote.
  for (auto& entry : stocks_) std::memset(&entry.second.snapshot, 0, sizeof entry.second.snapshot);
}

bool CQuoteCaches::setCdp(long long key, const CDPInfo& cdp) {
  QWriteLocker lock(&stockLock_);
  auto it = stocks_.find(key);
  if (it == stocks_.end()) return false;
  it->second.cdp = cdp;
  return true;
}

bool CQuoteCaches::setBaseInfo(long long key, const BaseInfo& base) {
  QWriteLocker lock(&stockLock_);
  auto it = stocks_.find(key);
  if (it == stocks_.end()) return false;
  StockCacheData& e = it->second;
  // Notes the version this data is taken to have, for storeCodeEntry to compare when the next code
  // record arrives; setCapitalChanges does the same.
  e.baseVersion = e.codeRecord.baseVersion;
  e.baseFresh = true;
  e.baseInfo = base;
  return true;
}

bool CQuoteCaches::setCapitalChanges(long long key, const CWDATA* records, int n) {
  QWriteLocker lock(&stockLock_);
  auto it = stocks_.find(key);
  if (it == stocks_.end()) return false;
  StockCacheData& e = it->second;
  e.capitalChanges.clear();
  for (int i = 0; i < n; ++i) e.capitalChanges.append(records[i]);
  e.capitalVersion = e.codeRecord.capitalVersion;
  e.capitalFresh = true;
  return true;
}

bool CQuoteCaches::updateMarkets(const HostMoreInfo* records, int n, const QVector<short>& supported) {
  bool changed = false;
  QWriteLocker lock(&marketLock_);
  for (int i = 0; i < n; ++i) {
    const HostMoreInfo& r = records[i];
    const short market = r.market;  // packed: copied, never bound to a reference
    if (!supported.contains(market)) continue;
    auto [it, created] = markets_.try_emplace(market);
    MarketCacheData& m = it->second;
    // The same infdate and infhms mean nothing new. A market just created is filled in any case,
    // since its still blank pair could equal the record's.
    if (!created && m.info.infdate == r.infdate && m.info.infhms == r.infhms) continue;
    m.info = r;
    m.stockCount = r.qt;
    changed = true;
  }
  return changed;
}

bool CQuoteCaches::staleMarket(short& market, int& stockCount) const {
  QReadLocker lock(&marketLock_);
  for (const auto& [number, m] : markets_) {
    // A market is stale until stampMarket copies its current pair, so finding one, loading its
    // code list and stamping it, repeated, works through them one by one.
    if (m.codeListStamp[0] == m.info.infdate && m.codeListStamp[1] == m.info.infhms) continue;
    market = number;
    stockCount = m.stockCount;
    return true;
  }
  return false;
}

bool CQuoteCaches::marketData(short market, MarketCacheData& out) const {
  QReadLocker lock(&marketLock_);
  auto it = markets_.find(market);
  if (it == markets_.end()) return false;
  out = it->second;
  return true;
}

void CQuoteCaches::stampMarket(short market) {
  QWriteLocker lock(&marketLock_);
  MarketCacheData& m = markets_[market];
  // Marks the code list as matching the current market record; updateMarkets makes it stale again
  // by changing the pair.
  m.codeListStamp[0] = m.info.infdate;
  m.codeListStamp[1] = m.info.infhms;
}

void CQuoteCaches::markPending(short market) {
  QWriteLocker lock(&stockLock_);
  // Treats each stock of the market as gone until it is listed again: storeCodeEntry clears the
  // mark, and removePending deletes what still carries it.
  for (auto& entry : stocks_)
    if (entry.second.stock.setcode == market) entry.second.pendingRemoval = true;
}

void CQuoteCaches::storeCodeEntry(const CodeEntry& entry) {
  QWriteLocker lock(&stockLock_);
  const long long key = entry.record.nkey;
  // Creates the entry of a new stock; a known one keeps its snapshot, minutes and loaded data, as
  // only the fields below are replaced.
  StockCacheData& e = stocks_[key];
  e.kinds = entry.kinds;
  e.stock = entry.stock;
  e.searchKeys = entry.searchKeys;
  e.pendingRemoval = false;
  // Data loaded under version 7 stays fresh if the new record says 7 too; with 8 it is stale, and
  // rebuildLists can queue the stock again.
  e.baseFresh = e.baseVersion == entry.record.baseVersion;
  e.capitalFresh = e.capitalVersion == entry.record.capitalVersion;
  e.codeRecord = entry.record;
}

int CQuoteCaches::removePending() {
  QWriteLocker lock(&stockLock_);
  int removed = 0;
  for (auto it = stocks_.begin(); it != stocks_.end();) {
    if (it->second.pendingRemoval) {
      it = stocks_.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  return removed;
}

void CQuoteCaches::rebuildLists() {
  QWriteLocker lock(&stockLock_);
  allStocks_.clear();
  allStocks_.reserve(int(stocks_.size()));
  baseQueue_.clear();
  capitalQueue_.clear();
  marketStocks_.clear();
  codeStocks_.clear();
  // The queues are built anew, so batches start from their beginning again.
  basePosition_ = 0;
  capitalPosition_ = 0;
  for (const auto& [key, e] : stocks_) {
    allStocks_.append(e.stock);
    marketStocks_[e.stock.setcode].append(e.stock);
    codeStocks_[codeText(e.stock)].append(e.stock);
    // Stocks whose kinds fail IsHasCw are listed above but not queued for base or capital data.
    if (!IsHasCw(e.kinds)) continue;
    const tagCode code = cut<tagCode>(e.stock);
    if (!e.baseFresh) baseQueue_.append(code);
    if (!e.capitalFresh) capitalQueue_.append(code);
  }
  std::sort(allStocks_.begin(), allStocks_.end(), byStockOrder);
  for (auto& list : marketStocks_) std::sort(list.begin(), list.end(), byStockOrder);
  for (auto& list : codeStocks_) std::sort(list.begin(), list.end(), byStockOrder);
}

bool CQuoteCaches::nextBatch(const QVector<tagCode>& queue, std::atomic<int>& position, int max,
                             QVector<tagCode>& batch, int& total, int& reached) {
  batch.clear();
  QReadLocker lock(&stockLock_);
  total = queue.size();
  // With 250 queued and max 100, successive calls reach 100, 200 and 250 with batches of 100, 100
  // and 50; the fourth returns false with an empty batch, total set and reached untouched.
  const int from = position.load();
  if (from >= total) return false;
  const int m = std::min(total - from, max);
  batch = queue.mid(from, m);
  position.fetch_add(m);
  reached = from + m;
  return true;
}

bool CQuoteCaches::nextBaseBatch(int max, QVector<tagCode>& batch, int& total, int& reached) {
  return nextBatch(baseQueue_, basePosition_, max, batch, total, reached);
}

bool CQuoteCaches::nextCapitalBatch(int max, QVector<tagCode>& batch, int& total, int& reached) {
  return nextBatch(capitalQueue_, capitalPosition_, max, batch, total, reached);
}

}  // namespace Orvex
