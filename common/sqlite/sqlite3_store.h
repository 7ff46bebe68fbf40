#pragma once
// Opening a store the program keeps in a user's folder, with one rule for a
// damaged file: when SQLite says "file is not a database" or "database
// disk image is malformed", or the quick integrity check run once at open
// reports damage, or a folder (or another non-file) stands at its path,
// the file and its -journal, -wal and -shm files are moved
// aside to "<name>.damaged-<yyyyMMdd-HHmmss>" (a "-2", "-3" ... follows when
// that name is taken; the side files keep their suffix after it), never
// deleted, and the store is made afresh from its recipe. Any other failure
// (no permission, no space, a locked file) moves nothing.
//
// Threads: the caller serialises the use of `db` and of the files.

#include "common/sqlite/sqlite3_db.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>

// How a store is made. `seed` lays down the file of a fresh store at the
// path it is given (no file is there); without it SQLite makes an empty
// database. `prepare` creates or migrates the store's tables on the open
// connection. Both throw CSQLite3Exception when they fail.
struct CSQLite3StoreRecipe {
  std::function<void(const std::string& path)> seed;
  std::function<void(CSQLite3DB& db)> prepare;
};

struct CSQLite3StoreOutcome {
  bool open = false;    // the store is open in `db` and prepared
  std::string keptAs;   // where a damaged file was moved; empty when none was
  std::string reason;   // what was wrong with the kept file, or why the store is not open
  bool recreated() const { return !keptAs.empty(); }
};

// Opens the store at `path` into `db`: SQLite's open (a missing file is
// created empty), one `PRAGMA quick_check` when `check` is set (without it
// only what opening and prepare read is seen), then the recipe's prepare. A
// damaged file is set aside and the store made afresh (keptAs set). When the
// store cannot be opened, or not made afresh, `db` is closed and every file
// is where it was (a half-made fresh file is removed, the damaged one put
// back).
CSQLite3StoreOutcome OpenSQLite3Store(CSQLite3DB& db, const std::string& path,
                                      const CSQLite3StoreRecipe& recipe, bool check = true);

// For a failure met while using the store open in `db`: when `error` says
// the file is damaged, closes `db`, sets the file aside and opens a fresh
// store as above. Otherwise nothing is touched and the outcome is not open,
// with an empty reason.
CSQLite3StoreOutcome RecreateDamagedSQLite3Store(CSQLite3DB& db, const std::string& path,
                                                 const CSQLite3StoreRecipe& recipe,
                                                 const CSQLite3Exception& error);

// The quick check of a store too large to check while the program starts,
// run on a thread and a connection of its own while the store is in use.
// `damaged` is called on that thread, at most once, when the check finds
// damage (a verdict other than "ok" comes as SQLITE_CORRUPT); not when the
// check is cancelled or cannot run. The destructor interrupts a running
// check and waits for its thread: never destroy it while holding what
// `damaged` waits for.
class CSQLite3StoreCheck {
 public:
  CSQLite3StoreCheck(const std::string& path,
                     std::function<void(const CSQLite3Exception& damage)> damaged);
  ~CSQLite3StoreCheck();
  CSQLite3StoreCheck(const CSQLite3StoreCheck&) = delete;
  CSQLite3StoreCheck& operator=(const CSQLite3StoreCheck&) = delete;

  // Waits for the check (and its report) to end.
  void wait();

 private:
  void run(const std::string& path);

  std::function<void(const CSQLite3Exception&)> damaged_;
  std::mutex lock_;
  sqlite3* running_ = nullptr;  // the check's connection while it is open
  bool cancelled_ = false;
  std::thread thread_;
};

// Whether the failure says the file is damaged (SQLITE_CORRUPT, SQLITE_NOTADB).
bool IsSQLite3Damage(const CSQLite3Exception& error);

// The log line of an outcome: "<what> <path> was damaged (<reason>); kept
// as <keptAs>, made afresh" or "cannot open <what> <path>: <reason>";
// empty for a store that opened intact or a failure that was no damage.
std::string DescribeSQLite3Store(const char* what, const std::string& path,
                                 const CSQLite3StoreOutcome& outcome);

// Runs `work` between begin and commit; when anything throws, rolls back
// (errors of the rollback itself are dropped) and passes the failure on.
void RunSQLite3Transaction(CSQLite3DB& db, const std::function<void()>& work);
