#pragma once
// CInfoProvider: the process-wide provider of pop-up announcements. The
// shell's Startup hands it the path of the cache "info" in the current
// user's data folder (Init); Cleanup stops it (UnInit), after the last main
// frame is gone. Main frames connect OnNewInfoNotify (blocking queued) to
// learn of a new pop-up and take the newest unshown one.
//
// The cache is an SQLite file holding, in table "popup", one row per pop-up
// id with the second it was stored and whether it has been shown. A worker
// thread polls the configured pop-up id URL (g_config) every configured
// interval; an id that differs from the last one is stored unshown and
// announced with OnNewInfoNotify(NotifyPopup), emitted on the worker.
//
// A damaged cache (at Init, or met by a write) is set aside beside the new
// one, which starts empty, with one warning in the log
// (common/sqlite/sqlite3_store.h); a write that met the damage is made on
// the new file.
//
// Threads: Init, UnInit and the bookkeeping (HasPopup, GetLastPopupID,
// ClickPopup, notePopup) on the GUI thread; the worker shares the one
// connection and the last id, each under a lock.

#include <QByteArray>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class CSQLite3DB;
class QThread;

enum InfoProviderNotifyType { NotifyPopup = 0, NotifyNews = 1, NotifyResearch = 2 };

class CInfoProvider : public QObject {
  Q_OBJECT
 public:
  static CInfoProvider* Instance();
  ~CInfoProvider() override;

  // Opens or creates the cache, makes its tables, loads the newest stored
  // id and starts the worker; false (no worker) when the cache cannot be
  // opened or read. Called once per run; a second call first stops the first.
  bool Init(const QByteArray& path);
  // Stops the worker (at once, or after the fetch in hand) and closes the
  // cache.
  void UnInit();
  bool isRunning() const { return worker_ != nullptr; }
  QByteArray cachePath() const { return path_; }

  // Stores an id as a poll would (unshown, newest), without announcing it.
  void notePopup(const QByteArray& id);
  // The newest unshown pop-up; the last id seen when none is unshown.
  QByteArray GetLastPopupID() const;
  bool HasPopup() const;
  // Marks the pop-up shown; false when no row changed.
  bool ClickPopup(const QByteArray& id);

  // The worker's steps, public for tests: one poll, and storing one id.
  void QueryCachedPopupId();
  bool SavePopup(const QByteArray& id);

 signals:
  void OnNewInfoNotify(InfoProviderNotifyType type);

 private:
  CInfoProvider();
  void QueryThread();
  QByteArray lastId() const;
  void setLastId(const QByteArray& id);
  // `work` on the cache under its lock; `failure` without a cache or after
  // an error.
  template <typename R>
  R onCache(R failure, const std::function<R(CSQLite3DB&)>& work) const;
  // A change of the cache: when the file turned out damaged, it is made
  // afresh and `work` runs once more on the new file.
  bool writeCache(const std::function<bool(CSQLite3DB&)>& work);

  QByteArray path_;
  mutable std::mutex mutex_;  // lastPopupId_, stop_, wake_
  std::condition_variable cv_;
  QByteArray lastPopupId_;
  bool stop_ = false;
  bool wake_ = false;
  mutable std::mutex cacheLock_;  // every use of cache_
  std::unique_ptr<CSQLite3DB> cache_;
  std::unique_ptr<QThread> worker_;
};
