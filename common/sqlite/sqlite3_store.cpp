#include "common/sqlite/sqlite3_store.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};
constexpr int kBusyTimeoutMs = 60000;  // as the layer's connections

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// A name beside `path` that neither a file nor one of its side files uses.
std::string asideName(const std::string& path) {
  const std::string base = path + ".damaged-" + stamp();
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = exists(name);
    for (const char* side : kSideFiles)
      taken = taken || exists(name + side);
    if (!taken)
      return name;
  }
}

// Moves a database file and the side files it has as one set; when one
// move fails, what moved is put back and `error` says why.
bool moveSet(const std::string& from, const std::string& to, std::string& error) {
  std::vector<std::pair<std::string, std::string>> moved;
  auto move = [&](const std::string& a, const std::string& b) {
    if (::rename(a.c_str(), b.c_str()) == 0) {
      moved.emplace_back(a, b);
      return true;
    }
    error = "cannot move " + a + " to " + b + ": " + std::strerror(errno);
    return false;
  };
  bool ok = move(from, to);
  for (const char* side : kSideFiles)
    ok = ok && (!exists(from + side) || move(from + side, to + side));
  if (ok)
    return true;
  for (auto it = moved.rbegin(); it != moved.rend(); ++it)
    ::rename(it->second.c_str(), it->first.c_str());
  return false;
}

void closeQuietly(CSQLite3DB& db) {
  // A second try after a failed rollback inside close.
  for (int i = 0; i < 2 && db.isDbOpen(); ++i) {
    try {
      db.close();
    } catch (const CSQLite3Exception&) {
    }
  }
}

// The first problem quick_check reports ("ok" for an intact file), on a
// connection of its own that closes without a checkpoint, so a
// write-ahead log stays as it was. SQLite's own recovery of a hot journal
// runs first, as at every open. `share` is given the connection once it is
// open and null before it closes (to interrupt it from another thread).
std::string quickCheck(const std::string& path, const std::function<void(sqlite3*)>& share = {}) {
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  auto close = [&share](sqlite3* handle) {
    if (share)
      share(nullptr);
    return sqlite3_close_v2(handle);
  };
  std::unique_ptr<sqlite3, decltype(close)> closer(db, close);
  if (opened != SQLITE_OK)
    throw CSQLite3Exception(opened, db ? sqlite3_errmsg(db) : nullptr);
  if (share)
    share(db);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1);", -1, &stmt, nullptr);
  if (rc != SQLITE_OK)
    throw CSQLite3Exception(rc, sqlite3_errmsg(db));
  rc = sqlite3_step(stmt);
  const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
  const std::string verdict = text ? reinterpret_cast<const char*>(text) : "no answer";
  const int finalized = sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW)
    throw CSQLite3Exception(finalized != SQLITE_OK ? finalized : rc, sqlite3_errmsg(db));
  return verdict;
}

enum class Attempt { Open, Damaged, Failed };

Attempt attempt(CSQLite3DB& db, const std::string& path, const CSQLite3StoreRecipe& recipe,
                bool check, std::string& reason) {
  // A folder or another non-file in the store's place is in the way as a
  // damaged file is: SQLite would refuse it at every start.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    reason = "not a plain file";
    return Attempt::Damaged;
  }
  try {
    if (check && exists(path)) {
      const std::string verdict = quickCheck(path);
      if (verdict != "ok") {
        reason = "quick_check: " + verdict;
        return Attempt::Damaged;
      }
    }
    db.open(path.c_str());
    if (recipe.prepare)
      recipe.prepare(db);
    return Attempt::Open;
  } catch (const CSQLite3Exception& e) {
    reason = e.message();
    closeQuietly(db);
    return IsSQLite3Damage(e) ? Attempt::Damaged : Attempt::Failed;
  } catch (const std::exception& e) {
    reason = e.what();
    closeQuietly(db);
    return Attempt::Failed;
  }
}

CSQLite3StoreOutcome recreate(CSQLite3DB& db, const std::string& path,
                              const CSQLite3StoreRecipe& recipe, const std::string& damage) {
  CSQLite3StoreOutcome out;
  closeQuietly(db);
  const std::string aside = asideName(path);
  std::string error;
  if (!moveSet(path, aside, error)) {
    out.reason = error + " (" + damage + ")";
    return out;
  }
  std::string failure;
  try {
    if (recipe.seed)
      recipe.seed(path);
    db.open(path.c_str());
    if (recipe.prepare)
      recipe.prepare(db);
    out.open = true;
    out.keptAs = aside;
    out.reason = damage;
    return out;
  } catch (const CSQLite3Exception& e) {
    failure = e.message();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // Back to how it was: the half-made store goes, the damaged one returns.
  closeQuietly(db);
  for (const char* side : kSideFiles)
    ::unlink((path + side).c_str());
  out.reason = "cannot make a fresh store: " + failure + " (" + damage + ")";
  if (!moveSet(aside, path, error))
    out.reason += "; the damaged file stays at " + aside + ": " + error;
  return out;
}

}  // namespace

CSQLite3StoreCheck::CSQLite3StoreCheck(const std::string& path,
                                       std::function<void(const CSQLite3Exception&)> damaged)
    : damaged_(std::move(damaged)), thread_([this, path] { run(path); }) {}

CSQLite3StoreCheck::~CSQLite3StoreCheck() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    cancelled_ = true;
    if (running_)
      sqlite3_interrupt(running_);
  }
  wait();
}

void CSQLite3StoreCheck::wait() {
  if (thread_.joinable())
    thread_.join();
}

void CSQLite3StoreCheck::run(const std::string& path) {
  try {
    const std::string verdict = quickCheck(path, [this](sqlite3* db) {
      std::lock_guard<std::mutex> lock(lock_);
      running_ = db;
      if (db && cancelled_)
        sqlite3_interrupt(db);
    });
    if (verdict != "ok" && damaged_)
      damaged_(CSQLite3Exception(SQLITE_CORRUPT, ("quick_check: " + verdict).c_str()));
  } catch (const CSQLite3Exception& e) {
    // An interrupted check, a locked or vanished file: no verdict.
    if (IsSQLite3Damage(e) && damaged_)
      damaged_(e);
  }
}

bool IsSQLite3Damage(const CSQLite3Exception& error) {
  return error.code() == SQLITE_CORRUPT || error.code() == SQLITE_NOTADB;
}

CSQLite3StoreOutcome OpenSQLite3Store(CSQLite3DB& db, const std::string& path,
                                      const CSQLite3StoreRecipe& recipe, bool check) {
  std::string reason;
  switch (attempt(db, path, recipe, check, reason)) {
    case Attempt::Open: {
      CSQLite3StoreOutcome out;
      out.open = true;
      return out;
    }
    case Attempt::Damaged:
      return recreate(db, path, recipe, reason);
    case Attempt::Failed:
      break;
  }
  CSQLite3StoreOutcome out;
  out.reason = reason;
  return out;
}

CSQLite3StoreOutcome RecreateDamagedSQLite3Store(CSQLite3DB& db, const std::string& path,
                                                 const CSQLite3StoreRecipe& recipe,
                                                 const CSQLite3Exception& error) {
  if (!IsSQLite3Damage(error))
    return {};
  return recreate(db, path, recipe, error.message());
}

std::string DescribeSQLite3Store(const char* what, const std::string& path,
                                 const CSQLite3StoreOutcome& outcome) {
  if (outcome.recreated())
    return std::string(what) + " " + path + " was damaged (" + outcome.reason + "); kept as " +
           outcome.keptAs + ", made afresh";
  if (!outcome.open && !outcome.reason.empty())
    return std::string("cannot open ") + what + " " + path + ": " + outcome.reason;
  return {};
}

void RunSQLite3Transaction(CSQLite3DB& db, const std::function<void()>& work) {
  db.begin();
  try {
    work();
    db.commit();
  } catch (...) {
    try {
      db.rollback();
    } catch (const CSQLite3Exception&) {
    }
    throw;
  }
}
