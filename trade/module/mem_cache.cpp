// The answer cache: entries by key, the today positions and orders filed
// from the answers of 410503 and 410510, the object's life.
#include "trade/module/mem_cache.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QtDebug>

#include "bus/endpoint.h"
#include "common/sqlite/sqlite3_db.h"
#include "trade/module/trade_settings.h"

namespace {

// A value that is absent or not a JSON string gives a null QString, so a number in the answer
// counts as missing.
QString field(const QJsonObject& row, const char* name) {
  const QJsonValue value = row.value(QLatin1String(name));
  return value.isString() ? value.toString() : QString();
}

// The rows of an answer body's "data" array; false when there is none.
bool dataRows(const std::string& body, QJsonArray& rows) {
  // Text that does not parse gives a null document, which the object test rejects. `rows` is
  // assigned just on success, and an empty "data" array is a success without rows.
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body));
  if (!doc.isObject()) return false;
  const QJsonValue data = doc.object().value(QLatin1String("data"));
  if (!data.isArray()) return false;
  rows = data.toArray();
  return true;
}

// Account "12345" of orgid "0001" holding "600000" gets the key "0300010000012345:600000". With
// fundid or orgid missing the account part is empty and the key begins with the colon.
QString positionKey(const QJsonObject& row) {
  return CMemCache::getLongFundid(field(row, "fundid"), field(row, "orgid"), QStringLiteral("03")) +
         QLatin1Char(':') + field(row, "stkcode");
}

QString rowText(const QJsonObject& row) {
  return QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
}

}  // namespace

CMemCache* CMemCache::GetInstance() {
  static CMemCache* cache = new CMemCache(QStringLiteral("410510|410503|420510|420503"));
  return cache;
}

CMemCache::CMemCache(const QString& ids) : cacheable_(ids.split(QLatin1Char('|'))) {}

CMemCache::~CMemCache() { Release(); }

// Pointers are nulled after deletion, so the destructor can run this again after an earlier call.
// The lock covers just the entries, as the rest belongs to the object's own thread.
void CMemCache::Release() {
  {
    Lock lock(lock_);
    entries_.clear();
  }
  db_.reset();
  if (endpoint_) endpoint_->disconnect();
  delete endpoint_;
  endpoint_ = nullptr;
  queuedWalks_.clear();
  watchers_.clear();
  refreshing_ = 0;
  waiting_.clear();
  delete retry_;
  retry_ = nullptr;
}

// The whole id must match. Splitting an empty id list leaves one empty string in it, hence the
// separate test for an empty id.
bool CMemCache::needCache(const std::string& funcid) {
  const QString id = QString::fromStdString(funcid);
  return !id.isEmpty() && cacheable_.contains(id);
}

std::pair<bool, CCacheITEM> CMemCache::getCache(const std::string& key) {
  Lock lock(lock_);
  auto found = entries_.find(key);
  if (found == entries_.end()) return {false, CCacheITEM()};
  const CCacheITEM& item = *found->second;
  // The limit is inclusive: stored at 100 with validity 5, an entry serves through 105 and is
  // erased by a look-up at 106.
  if (zocomm::tradeWallSeconds() - item.timeStored <= item.validity) return {true, item};
  entries_.erase(found);
  return {false, CCacheITEM()};
}

void CMemCache::setCache(const std::string& key, CCacheITEM* item) {
  std::unique_ptr<CCacheITEM> owned(item);
  if (!owned) return;
  Lock lock(lock_);
  owned->timeStored = zocomm::tradeWallSeconds();
  // Copied before the move below, which empties `owned`; the filing still needs the text.
  const std::string body = owned->body;
  entries_[key] = std::move(owned);
  const std::string requestBody = zocomm::cacheKeyBody(key);
  // The id is searched for anywhere in the request text. Filing locks again on this thread, which
  // works because the lock is recursive.
  if (requestBody.find("410503") != std::string::npos) cacheTodPosition(body);
  if (requestBody.find("410510") != std::string::npos) cacheTodEntrust(body);
}

bool CMemCache::delCache(const std::string& key) {
  Lock lock(lock_);
  if (entries_.erase(key) == 0) return false;
  qDebug("clear outdate cache: %s", key.c_str());
  return true;
}

bool CMemCache::getCache(const std::string& key, std::string& body) {
  // `item` is already a copy, so its text can be moved out without touching the entry. On a miss
  // `body` keeps what it had.
  auto [hit, item] = getCache(key);
  if (hit) body = std::move(item.body);
  return hit;
}

void CMemCache::setCache(const std::string& key, const std::string& body, int validitySeconds) {
  auto* item = new CCacheITEM;
  item->validity = validitySeconds;
  item->body = body;
  setCache(key, item);
}

template <typename File>
void CMemCache::fileRows(const std::string& body, File file) {
  QJsonArray rows;
  if (!dataRows(body, rows)) return;
  Lock lock(lock_);
  // Rows are merged into the maps: a key missing from this answer keeps its earlier text.
  for (const QJsonValue& value : rows) {
    const QJsonObject row = value.toObject();
    file(positionKey(row), row);
  }
}

void CMemCache::cacheTodPosition(const std::string& body) {
  fileRows(body, [this](const QString& key, const QJsonObject& row) { positions_[key] = rowText(row); });
}

void CMemCache::cacheTodEntrust(const std::string& body) {
  fileRows(body, [this](const QString& key, const QJsonObject& row) {
    // A later answer replaces the row with the same ordersno under that position key; other orders
    // stay.
    orders_[key][field(row, "ordersno")] = rowText(row);
  });
}

QString CMemCache::getLongFundid(const QString& fundid, const QString& orgid, const QString& kind) {
  if (fundid.isEmpty() || orgid.isEmpty() || kind.isEmpty()) return QString();
  // Padding makes "12345" into "0000012345"; an id longer than ten characters is kept whole.
  return kind + orgid + fundid.rightJustified(10, QLatin1Char('0'));
}

size_t CMemCache::entryCount() {
  Lock lock(lock_);
  return entries_.size();
}

std::map<QString, QString> CMemCache::todayPositions() {
  Lock lock(lock_);
  return positions_;
}

std::map<QString, std::map<QString, QString>> CMemCache::todayOrders() {
  Lock lock(lock_);
  return orders_;
}

QString CMemCache::getStkAsset(const std::string&, const std::string&) { return QString(); }

QString CMemCache::getOrderAcc(const std::string&, const std::string&) { return QString(); }

bool CMemCache::Cache2File() { return false; }

std::map<std::string, CCacheITEM*> CMemCache::file2Cache() { return {}; }

void CMemCache::CacheInterceptHandle(const std::string&, const std::string&) {}
