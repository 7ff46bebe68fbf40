/*
 * Polls a URL for the id of the newest pop-up and keeps the ids in an SQLite cache. Init() opens
 * the cache, loads the last id and starts the worker; each poll then compares the fetched id with
 * the last one, stores a new one and emits the signal. Reads go through onCache() and changes
 * through writeCache(), both under cacheLock_, while mutex_ guards the last id and the stop flags.
 * UnInit() ends the worker before it closes the cache.
 */
#include "app/shell/info_provider.h"

#include <QDateTime>
#include <QThread>
#include <QUrl>

#include <chrono>

#include "app/shell/main_frame.h"
#include "app/shell/shell_settings.h"
#include "common/sqlite/sqlite3_db.h"
#include "common/sqlite/sqlite3_store.h"
#include "quote/facade/system_config.h"
#include "quote/services/create_table.h"
#include "quote/services/http_fetch.h"

namespace {

// Pairs of table name and column definitions, passed to CreateTable() in this order.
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

// A table that cannot be made is left out (statements on it fail later),
// unless the file itself turned out damaged.
CSQLite3StoreRecipe cacheRecipe() {
  CSQLite3StoreRecipe recipe;
  recipe.prepare = [](CSQLite3DB& db) {
    for (const auto& table : kTables) {
      try {
        Orvex::CreateTable(db, table[0], table[1], false);
      } catch (const CSQLite3Exception& e) {
        // Damage must leave this function so that the code opening the store learns of it;
        // swallowed here, it would look like a table that merely could not be made.
        if (IsSQLite3Damage(e))
          throw;
      }
    }
  };
  return recipe;
}

// A damaged cache is made afresh with one warning; the pop-ups it held are
// offered again at worst.
void logCache(const QByteArray& path, const CSQLite3StoreOutcome& outcome) {
  const std::string line = DescribeSQLite3Store("pop-up notice cache", path.toStdString(), outcome);
  // A recreated store is only a warning because work goes on with the new file. Any other outcome
  // with a text is critical, and an empty text logs nothing.
  if (outcome.recreated())
    qWarning("%s", line.c_str());
  else if (!line.empty())
    qCritical("%s", line.c_str());
}

}  // namespace

CInfoProvider* CInfoProvider::Instance() {
  static CInfoProvider provider;
  return &provider;
}

CInfoProvider::CInfoProvider() = default;

// The worker must have ended before its QThread is destroyed, as Qt does not allow deleting a
// running thread.
CInfoProvider::~CInfoProvider() { UnInit(); }

bool CInfoProvider::Init(const QByteArray& path) {
  UnInit();
  auto db = std::make_unique<CSQLite3DB>();
  // Opened into a local pointer, so a failure on the way leaves cache_ null and the object
  // stopped.
  const CSQLite3StoreOutcome outcome = OpenSQLite3Store(*db, path.toStdString(), cacheRecipe());
  logCache(path, outcome);
  if (!outcome.open)
    return false;
  QByteArray newest;
  try {
    CSQLite3Query q = db->execQuery("select [id] from popup order by [time] desc limit 1;");
    if (!q.eof())
      newest = q.getStringField(0);
  } catch (const CSQLite3Exception&) {
    return false;
  }
  cache_ = std::move(db);
  path_ = path;
  // Must precede the worker's start: its first poll would otherwise announce the id stored last as
  // new. It also stays outside the block below, because setLastId() locks mutex_ itself.
  setLastId(newest);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // UnInit() above left both flags true; a worker started with them would end after its first
    // poll.
    stop_ = false;
    wake_ = false;
  }
  worker_.reset(QThread::create([this] { QueryThread(); }));
  worker_->start();
  return true;
}

// The lock is held while `work` runs and is not recursive, so `work` must not call onCache() or
// writeCache() itself. Callers name R explicitly because it cannot be deduced from a lambda.
template <typename R>
R CInfoProvider::onCache(R failure, const std::function<R(CSQLite3DB&)>& work) const {
  std::lock_guard<std::mutex> lock(cacheLock_);
  if (!cache_)
    return failure;
  try {
    return work(*cache_);
  } catch (const CSQLite3Exception&) {
    return failure;
  }
}

// `work` can run twice, so it must give the right result when started over. After a recreation it
// meets empty tables: SavePopup() still inserts its row, while ClickPopup() finds none and returns
// false.
bool CInfoProvider::writeCache(const std::function<bool(CSQLite3DB&)>& work) {
  std::lock_guard<std::mutex> lock(cacheLock_);
  if (!cache_)
    return false;
  try {
    return work(*cache_);
  } catch (const CSQLite3Exception& e) {
    const CSQLite3StoreOutcome outcome =
        RecreateDamagedSQLite3Store(*cache_, path_.toStdString(), cacheRecipe(), e);
    logCache(path_, outcome);
    if (!outcome.open)
      return false;
  }
  try {
    return work(*cache_);
  } catch (const CSQLite3Exception&) {
    return false;
  }
}

void CInfoProvider::UnInit() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    // wake_ is what the worker's wait tests; with stop_ alone it would sleep on to the end of the
    // interval.
    wake_ = true;
  }
  cv_.notify_all();
  if (worker_) {
    // Waits with mutex_ released, since the worker needs it to leave its loop. path_ and cache_
    // are cleared only afterwards because a poll in progress may still use them.
    worker_->wait();
    worker_.reset();
  }
  path_.clear();
  {
    std::lock_guard<std::mutex> lock(cacheLock_);
    cache_.reset();
  }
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
  // The interval is read once, when the thread starts: 30 seconds without g_config, and a positive
  // popupIntervalMs overrides either value. With popupIntervalMs at 200, for instance, it polls
  // every 200 ms.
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
      // The poll takes mutex_ through lastId() and setLastId(), so holding it here would deadlock.
      // A stop raised during the poll is not lost, because the loop condition tests stop_ again
      // under the lock.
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
  // Ids are compared for equality, not order. With "17" as last id, a poll that brings "18" stores
  // and announces it, and the next "18" ends here.
  if (id == lastId())
    return;
  // Set before saving, so an id that cannot be stored is still announced only once, and
  // GetLastPopupID() can fall back on it.
  setLastId(id);
  SavePopup(id);
  // Neither lock is held here. A receiver connected as blocking queued may call GetLastPopupID()
  // or ClickPopup() on its own thread, which would deadlock if this thread kept a lock.
  emit OnNewInfoNotify(NotifyPopup);
}

bool CInfoProvider::SavePopup(const QByteArray& id) {
  // The row is written with open=0, so storing a known id again makes it unshown and renews its
  // time.
  return writeCache([&id](CSQLite3DB& cache) {
    // The table's own replace clause does not cover its separate unique
    // constraint: the statement replaces an id stored before.
    CSQLite3Statement s =
        cache.compileStatement("insert or replace into popup([id],[time],[open]) values(?,?,0);");
    s.bind(1, id.constData(), id.size());
    s.bind(2, static_cast<long long>(QDateTime::currentSecsSinceEpoch()));
    return s.execDML() > 0;
  });
}

void CInfoProvider::notePopup(const QByteArray& id) {
  // With the last id set first, a poll that fetches the same id stays silent.
  setLastId(id);
  SavePopup(id);
}

bool CInfoProvider::HasPopup() const {
  return onCache<bool>(false, [](CSQLite3DB& cache) {
    return cache.execScalar("select count(id) from popup where open=0;") > 0;
  });
}

QByteArray CInfoProvider::GetLastPopupID() const {
  const QByteArray stored = onCache<QByteArray>({}, [](CSQLite3DB& cache) {
    // Ids stored within one second: the larger id counts as the newer.
    CSQLite3Query q =
        cache.execQuery("select id from popup where open=0 order by time desc, id desc limit 1;");
    return q.eof() ? QByteArray() : QByteArray(q.getStringField(0));
  });
  return stored.isEmpty() ? lastId() : stored;
}

// False for an id that has no row, as well as when the cache is closed or the write fails.
bool CInfoProvider::ClickPopup(const QByteArray& id) {
  return writeCache([&id](CSQLite3DB& cache) {
    CSQLite3Statement s = cache.compileStatement("update popup set open=1 where id=?;");
    s.bind(1, id.constData(), id.size());
    return s.execDML() > 0;
  });
}
