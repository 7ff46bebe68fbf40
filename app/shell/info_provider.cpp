#include "app/shell/info_provider.h"

#include <QDateTime>
#include <QThread>
#include <QUrl>

#include <chrono>

#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "common/sqlite/sqlite3_db.h"
#include "quote/facade/system_config.h"
#include "quote/services/create_table.h"
#include "quote/services/http_fetch.h"

namespace {

const char* const kTables[][2] = {
    {"info",
     "[id] bigint primary key unique not null,[title] char(128) not null,"
     "[type] integer not null,[time] bigint not null"},
    {"relate", "[id] bigint not null,[code] char(32) not null collate nocase"},
    {"research",
     "[id] bigint primary key unique not null,[title] char(128) not null,"
     "[time] bigint not null,[type] char(16)"},
    {"relate_r", "[id] bigint not null,[code] char(32) not null collate nocase"},
    {"popup",
     "[id] integer primary key on conflict replace unique not null,[time] integer not null,"
     "[open] integer not null default 0"},
};

}  // namespace

CInfoProvider* CInfoProvider::Instance() {
  static CInfoProvider provider;
  return &provider;
}

CInfoProvider::CInfoProvider() = default;

CInfoProvider::~CInfoProvider() { UnInit(); }

bool CInfoProvider::Init(const QByteArray& path) {
  UnInit();
  auto db = std::make_unique<CSQLite3DB>();
  QByteArray newest;
  try {
    db->open(path.constData());
    for (const auto& table : kTables) {
      // A table that cannot be made is left out; statements on it fail later.
      try {
        Orvex::CreateTable(*db, table[0], table[1], false);
      } catch (...) {
      }
    }
    CSQLite3Query q = db->execQuery("select [id] from popup order by [time] desc limit 1;");
    if (!q.eof())
      newest = q.getStringField(0);
  } catch (const CSQLite3Exception&) {
    return false;
  }
  cache_ = std::move(db);
  path_ = path;
  setLastId(newest);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = false;
    wake_ = false;
  }
  worker_.reset(QThread::create([this] { QueryThread(); }));
  worker_->start();
  return true;
}

void CInfoProvider::UnInit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    wake_ = true;
  }
  cv_.notify_all();
  if (worker_) {
    worker_->wait();
    worker_.reset();
  }
  path_.clear();
  cache_.reset();
  setLastId(QByteArray());
}

QByteArray CInfoProvider::lastId() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastPopupId_;
}

void CInfoProvider::setLastId(const QByteArray& id) {
  std::lock_guard<std::mutex> lock(mutex_);
  lastPopupId_ = id;
}

void CInfoProvider::QueryThread() {
  int seconds = g_config ? g_config->getPopupInterval() : 30;
  std::chrono::milliseconds interval = std::chrono::seconds(seconds);
  if (shellSettings().popupIntervalMs > 0)
    interval = std::chrono::milliseconds(shellSettings().popupIntervalMs);
  QueryCachedPopupId();
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    const bool raised = cv_.wait_for(lock, interval, [this] { return wake_; });
    wake_ = false;
    if (stop_)
      break;
    if (!raised) {
      lock.unlock();
      QueryCachedPopupId();
      lock.lock();
    }
  }
}

void CInfoProvider::QueryCachedPopupId() {
  const QString url = g_config ? g_config->getPopInfoUrl(0) : QString();
  if (url.isEmpty())
    return;
  QByteArray id;
  if (!Orvex::GetFileByUrl(QUrl(url), id, std::chrono::milliseconds(shellSettings().popupWaitMs)))
    return;
  if (id == lastId())
    return;
  setLastId(id);
  SavePopup(id);
  emit OnNewInfoNotify(NotifyPopup);
}

bool CInfoProvider::SavePopup(const QByteArray& id) {
  if (!cache_)
    return false;
  try {
    // The table's own replace clause does not cover its separate unique
    // constraint: the statement replaces an id stored before.
    CSQLite3Statement s =
        cache_->compileStatement("insert or replace into popup([id],[time],[open]) values(?,?,0);");
    s.bind(1, id.constData(), id.size());
    s.bind(2, static_cast<long long>(QDateTime::currentSecsSinceEpoch()));
    return s.execDML() > 0;
  } catch (const CSQLite3Exception&) {
    return false;
  }
}

void CInfoProvider::notePopup(const QByteArray& id) {
  setLastId(id);
  SavePopup(id);
}

bool CInfoProvider::HasPopup() const {
  if (!cache_)
    return false;
  try {
    return cache_->execScalar("select count(id) from popup where open=0;") > 0;
  } catch (const CSQLite3Exception&) {
    return false;
  }
}

QByteArray CInfoProvider::GetLastPopupID() const {
  if (cache_) {
    try {
      // Ids stored within one second: the larger id counts as the newer.
      CSQLite3Query q = cache_->execQuery(
          "select id from popup where open=0 order by time desc, id desc limit 1;");
      if (!q.eof())
        return QByteArray(q.getStringField(0));
    } catch (const CSQLite3Exception&) {
    }
  }
  return lastId();
}

bool CInfoProvider::ClickPopup(const QByteArray& id) {
  if (!cache_)
    return false;
  try {
    CSQLite3Statement s = cache_->compileStatement("update popup set open=1 where id=?;");
    s.bind(1, id.constData(), id.size());
    return s.execDML() > 0;
  } catch (const CSQLite3Exception&) {
    return false;
  }
}
