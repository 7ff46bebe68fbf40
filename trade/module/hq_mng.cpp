/*
 * Shares one market-data connection among the trade pages. Pages subscribe by key, and a table per
 * business type counts how often each page holds each key; only a key's first holder and last
 * release reach the server. Incoming records are cached by key and passed to the pages holding
 * them, so a later subscriber gets the latest record at once. After each connect the held keys are
 * subscribed again. lock_ guards the tables and caches, which hold plain page pointers, so a page
 * must call unsubAll before it is deleted.
 */
#include "trade/module/hq_mng.h"

#include <QSettings>
#include <QStringList>
#include <QtDebug>

#include <cstring>

#include "common/controls/zo_trade_page.h"
#include "common/platform/apphome.h"
#include "common/platform/file_kind.h"
#include "trade/gateway/trade_secrets.h"

namespace {

// Made on first use, so it can be set from any start-up code. While it is empty, initHqMng creates
// the real API.
std::function<HQAPI::CMarketApi*()>& apiFactory() {
  static std::function<HQAPI::CMarketApi*()> factory;
  return factory;
}

// Guards the index into tables_.
bool validType(int busiType) { return busiType >= 0 && busiType < HqMng::kBusiTypes; }

// 0 marks a type without a fixed record, which getHqData and OnNtyMarketData refuse.
int recordSize(int busiType) {
  return busiType == HQAPI::BUSI_DEEPMARKET ? HqMng::kDepthSize
                                            : busiType == HQAPI::BUSI_LASTPRICE ? HqMng::kLastPriceSize : 0;
}

// Market text (bytes 0-3) followed by the code text (from byte 4), each up
// to its NUL within its field.
std::string recordKey(const char* record) {
  // The length limits matter because a full field has no NUL: market "SH" padded to four bytes and
  // code "600036" give "SH600036". Subscribers must use the same form, or their records never
  // match.
  return std::string(record, strnlen(record, 4)) + std::string(record + 4, strnlen(record + 4, 12));
}

// "host:port" with a port of 1 to 65535, or empty.
QByteArray marketDataOverride() {
  const QByteArray setting = qgetenv("ORVEX_MARKETDATA_ADDR").trimmed();
  if (setting.isEmpty()) return QByteArray();
  // The last colon splits off the port, and colon > 0 demands a host before it. A text such as
  // "host:" fails in toInt and is ignored with a warning.
  const int colon = setting.lastIndexOf(':');
  bool ok = false;
  const int port = colon > 0 ? setting.mid(colon + 1).toInt(&ok) : 0;
  if (!ok || port <= 0 || port > 65535) {
    qWarning("ORVEX_MARKETDATA_ADDR ignored: it is not host:port");
    return QByteArray();
  }
  return setting;
}

std::string joinKeys(const std::vector<std::string>& keys) {
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "" : ",") + key;
  return list;
}

}  // namespace

HqMng* HqMng::GetInstance() {
  static HqMng manager;
  return &manager;
}

HqMng::~HqMng() = default;

// Takes effect at the next initHqMng; an API already made stays in use.
void HqMng::setApiFactory(std::function<HQAPI::CMarketApi*()> factory) { apiFactory() = std::move(factory); }

// A running API is released first, which also empties the subscription tables, so pages have to
// subscribe again. When Start fails, api_ stays set and later calls still reach it.
bool HqMng::initHqMng() {
  if (api_) unInitHqMng();
  api_ = apiFactory() ? apiFactory()() : HQAPI::CMarketApi::CreateCMarketApi();
  if (!api_) {
    qWarning().noquote() << QStringLiteral("创建行情API接口实例失败!");
    return false;
  }
  // Callbacks, servers and proxy are all set before Start, so the first connection already uses
  // them.
  api_->Init(this);
  registerServers();
  applyProxy();
  if (api_->Start()) {
    qInfo().noquote() << QStringLiteral("启动行情成功!");
    return true;
  }
  qInfo().noquote() << QStringLiteral("启动行情失败!");
  return false;
}

// The environment setting replaces the whole list of the file and brings its own port; addresses
// from the file get port_ appended.
void HqMng::registerServers() {
  const QByteArray forced = marketDataOverride();
  if (!forced.isEmpty()) {
    api_->RegisterServer(forced.constData());
    return;
  }
  const QString suffix = QStringLiteral(":%1").arg(port_);
  const QString file = orvex::platform::homeFileToRead(QStringLiteral("wt/wt_hq.ini"), "quote servers");
  if (file.isEmpty()) return;
  QSettings ini(file, QSettings::IniFormat);
  // A missing count reads as 0. With a count of 3 the keys are IP.0, IP.1 and IP.2.
  const int count = ini.value(QStringLiteral("HQIP/CountOfIP")).toInt();
  for (int i = 0; i < count; ++i) {
    const QString address = ini.value(QStringLiteral("HQIP/IP.%1").arg(i)).toString() + suffix;
    api_->RegisterServer(address.toUtf8().constData());
  }
  if (ini.value(QStringLiteral("HQIP/UseLocalIP")).toString() == QLatin1String("Yes")) {
    const QString address = ini.value(QStringLiteral("HQIP/LocalIP")).toString() + suffix;
    api_->RegisterServer(address.toUtf8().constData());
  }
}

// Each early return leaves SetProxy uncalled. The comparisons are exact, so "yes" or "http" in
// lower case means no proxy.
void HqMng::applyProxy() {
  const QString local = orvex::platform::applicationHomePath() + QStringLiteral("/rts/conf/mv_local.ini");
  if (!orvex::platform::settingsFileAt(local, "login settings")) return;
  QSettings ini(local, QSettings::IniFormat);
  if (ini.value(QStringLiteral("Main/UseProxy")).toString() != QLatin1String("Yes")) return;
  const QString type = ini.value(QStringLiteral("Main/Proxy.0.Type")).toString();
  const HQAPI::PROXYTYPE proxy = type == QLatin1String("HTTP")     ? HQAPI::PROXY_HTTP
                                 : type == QLatin1String("SOCKS5") ? HQAPI::PROXY_SOCKS5
                                                                   : HQAPI::PROXY_NONE;
  if (proxy == HQAPI::PROXY_NONE) return;
  const QByteArray address = ini.value(QStringLiteral("Main/Proxy.0")).toString().toUtf8();
  const int port = ini.value(QStringLiteral("Main/Proxy.0.Port")).toInt();
  const QByteArray user = ini.value(QStringLiteral("Main/Proxy.0.User")).toString().toUtf8();
  // The password is kept in the credential store; the file's key stays empty.
  const QByteArray password = QByteArray::fromStdString(zocomm::tradeProxyPassword());
  // The password never reaches the log.
  qInfo().noquote() << QStringLiteral("行情代理: type %1 %2:%3").arg(proxy).arg(QString::fromUtf8(address)).arg(port);
  api_->SetProxy(proxy, address.constData(), static_cast<short>(port), user.constData(), password.constData());
}

// Release runs without lock_, so a callback waiting for the lock is not held up by this thread.
// The caches are emptied afterwards, which also drops records that came in until then.
bool HqMng::unInitHqMng() {
  if (api_) {
    api_->Release();
    std::lock_guard<std::recursive_mutex> guard(lock_);
    depthCache_.clear();
    lastPriceCache_.clear();
    for (auto& table : tables_) table.clear();
    api_ = nullptr;
  }
  qDebug("Hq release");
  return true;
}

void HqMng::subscribe(CZoTradePage* page, int busiType, std::vector<std::string> keys) {
  if (!page || !validType(busiType) || !api_) {
    qInfo("HqMng::subscribe: zopage is null or busiType invalid");
    return;
  }
  std::vector<std::string> fresh;
  QByteArray replay;
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto& table = tables_[busiType];
    for (const std::string& key : keys) {
      auto it = table.find(key);
      if (it != table.end()) {
        // A page new to the key starts from 0 and gets 1. A page that subscribes twice has 2 and
        // must unsubscribe twice.
        ++it->second[page];
      } else {
        table[key][page] = 1;
        // Only a key that no page held is sent to the server; a repeat within keys finds the entry
        // just made and only raises the count.
        fresh.push_back(key);
      }
      const auto& cache = busiType == HQAPI::BUSI_DEEPMARKET ? depthCache_ : lastPriceCache_;
      // Types above BUSI_LASTPRICE have no cache, yet the choice above gives them lastPriceCache_;
      // skipping here keeps its records out of their replay.
      if (busiType > HQAPI::BUSI_LASTPRICE) continue;
      const auto cached = cache.find(key);
      if (cached != cache.end()) replay += cached->second;
    }
  }
  if (!fresh.empty()) {
    const std::string list = joinKeys(fresh);
    qDebug().noquote() << QStringLiteral("订阅:") + QString::fromStdString(list);
    api_->SubscribeMarketData(static_cast<HQAPI::BUSITYPE>(busiType), HQAPI::OP_ADD, list.c_str());
  }
  // Sent after lock_ is released, as whole records back to back, the same form OnNtyMarketData
  // emits.
  if (!replay.isEmpty()) emit page->signal_HqData(busiType, replay);
}

void HqMng::unsubscribe(CZoTradePage* page, int busiType, std::vector<std::string> keys) {
  if (!page || !validType(busiType) || !api_) {
    qInfo("HqMng::unsubscribe: zopage is null or busiType invalid");
    return;
  }
  std::vector<std::string> gone;
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto& table = tables_[busiType];
    for (const std::string& key : keys) {
      auto it = table.find(key);
      if (it == table.end()) continue;
      auto held = it->second.find(page);
      if (held == it->second.end()) continue;
      // If page A holds a key twice and B once, A's second call removes A, and only B's call then
      // removes the key and tells the server.
      if (--held->second > 0) continue;
      it->second.erase(held);
      if (!it->second.empty()) continue;
      table.erase(it);
      // No more updates are asked for this key, so a kept record would be replayed as current to a
      // later subscriber.
      if (busiType == HQAPI::BUSI_DEEPMARKET) depthCache_.erase(key);
      if (busiType == HQAPI::BUSI_LASTPRICE) lastPriceCache_.erase(key);
      gone.push_back(key);
    }
  }
  if (gone.empty()) return;
  const std::string list = joinKeys(gone);
  qDebug().noquote() << QStringLiteral("取消订阅:") + QString::fromStdString(list);
  api_->SubscribeMarketData(static_cast<HQAPI::BUSITYPE>(busiType), HQAPI::OP_DEL, list.c_str());
}

// Drops the page whatever its counts are; keys still held by others stay subscribed.
void HqMng::unsubAll(CZoTradePage* page) {
  if (!page || !api_) {
    qDebug("HqMng::unsubAll page is invalid");
    return;
  }
  std::lock_guard<std::recursive_mutex> guard(lock_);
  for (int type = 0; type < kBusiTypes; ++type) {
    std::vector<std::string> gone;
    auto& table = tables_[type];
    for (auto it = table.begin(); it != table.end();) {
      // erase gives 0 when the page did not hold the key. Either way an entry is kept unless this
      // page was its last holder.
      if (!it->second.erase(page) || !it->second.empty()) {
        ++it;
        continue;
      }
      if (type == HQAPI::BUSI_DEEPMARKET) depthCache_.erase(it->first);
      if (type == HQAPI::BUSI_LASTPRICE) lastPriceCache_.erase(it->first);
      // The key is copied before the entry that owns it is erased.
      gone.push_back(it->first);
      it = table.erase(it);
    }
    if (gone.empty()) continue;
    const std::string list = joinKeys(gone);
    qDebug().noquote() << QStringLiteral("取消页面所有订阅") + QString::fromStdString(list);
    api_->SubscribeMarketData(static_cast<HQAPI::BUSITYPE>(type), HQAPI::OP_DEL, list.c_str());
  }
}

// out needs room for keys.size() records; key k lands at k times the record size. A key without a
// cached record leaves its slot as the caller filled it.
void HqMng::getHqData(int busiType, const std::vector<std::string>& keys, void* out) {
  const int size = recordSize(busiType);
  if (keys.empty() || !api_ || !out || size == 0) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  const auto& cache = busiType == HQAPI::BUSI_DEEPMARKET ? depthCache_ : lastPriceCache_;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const auto cached = cache.find(keys[k]);
    if (cached != cache.end()) std::memcpy(static_cast<char*>(out) + k * size, cached->second.constData(), size);
  }
}

void HqMng::switchServer(const QString& address) {
  if (!api_) return;
  if (address.isEmpty()) {
    api_->SwitchServer(nullptr);
    return;
  }
  api_->SwitchServer(QStringLiteral("%1:%2").arg(address).arg(port_).toUtf8().constData());
}

void HqMng::setProxy(int type, const char* address, int port, const char* user, const char* password) {
  if (!api_) return;
  api_->SetProxy(static_cast<HQAPI::PROXYTYPE>(type), address, static_cast<short>(port), user, password);
}

// The line is logged once the held lists are taken: a subscription made
// after it goes out by itself, never a second time in this resubscription.
void HqMng::OnConnected() {
  // The lists are gathered under the lock and sent after it is released.
  std::string lists[kBusiTypes];
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (int type = 0; type < kBusiTypes; ++type)
      for (const auto& entry : tables_[type]) lists[type] += (lists[type].empty() ? "" : ",") + entry.first;
  }
  qInfo("connected and HQ Version: ");
  for (int type = 0; type < kBusiTypes; ++type) {
    if (lists[type].empty()) continue;
    api_->SubscribeMarketData(static_cast<HQAPI::BUSITYPE>(type), HQAPI::OP_ADD, lists[type].c_str());
    qInfo().noquote() << QStringLiteral("重新订阅: ") + QString::fromStdString(lists[type]);
  }
}

void HqMng::OnDisConnected() { qWarning().noquote() << QStringLiteral("HQ disconnect断线"); }

void HqMng::OnNtyMarketData(HQAPI::BUSITYPE type, int, const void* records, unsigned short count) {
  const int size = recordSize(type);
  if (size == 0) {
    qDebug().noquote() << QStringLiteral("无法处理case类型");
    return;
  }
  std::lock_guard<std::recursive_mutex> guard(lock_);
  auto& cache = type == HQAPI::BUSI_DEEPMARKET ? depthCache_ : lastPriceCache_;
  const auto& table = tables_[type];
  std::map<CZoTradePage*, QByteArray> out;
  for (unsigned short i = 0; i < count; ++i) {
    const char* record = static_cast<const char*>(records) + std::size_t(i) * size;
    const std::string key = recordKey(record);
    // A copy, since the buffer belongs to the caller. It is kept even if no page holds the key.
    cache[key] = QByteArray(record, size);
    const auto held = table.find(key);
    if (held == table.end()) continue;
    // Collects per page, so a page holding the first and third of three records gets one signal
    // with two records.
    for (const auto& page : held->second) out[page.first].append(record, size);
  }
  // Emitted with lock_ held, so unsubAll on another thread waits until the pages have been served.
  // A slot run directly may subscribe or unsubscribe: the lock is recursive and this loop walks a
  // local map.
  for (const auto& page : out) emit page.first->signal_HqData(type, page.second);
}
