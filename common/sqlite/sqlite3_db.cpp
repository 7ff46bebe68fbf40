#include "common/sqlite/sqlite3_db.h"

#include "common/sqlite/sqlite3_internal.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <system_error>

using sqlite3_layer::raise;

namespace {

// How often a statement is compiled again after the schema changed under it.
constexpr int kSchemaRetries = 16;

}  // namespace

CSQLite3DB::~CSQLite3DB() {
  try {
    close();
  } catch (...) {
    // Statements still alive elsewhere: let SQLite close once they end.
    if (db_) sqlite3_close_v2(db_);
  }
  std::lock_guard<std::mutex> lock(txMutex_);
  txHolder_ = std::thread::id();
}

int CSQLite3DB::open(const char* path) {
  close();
  // SQLite would wait on a pipe at its first read: only a plain file (or
  // nothing, for a new store) is opened.
  struct stat st {};
  if (path && ::stat(path, &st) == 0 && !S_ISREG(st.st_mode))
    throw CSQLite3Exception(SQLITE_CANTOPEN, "not a plain file");
  sqlite3* db = nullptr;
  int rc = sqlite3_open(path, &db);
  if (rc != SQLITE_OK) {
    // The failed handle is only good for its text: release it at once so no
    // later call runs on it.
    CSQLite3Exception error(rc, db ? sqlite3_errmsg(db) : nullptr);
    sqlite3_close(db);
    throw error;
  }
  db_ = db;
  return sqlite3_busy_timeout(db_, busyTimeoutMs_);
}

int CSQLite3DB::open(const char* path, const char*) {
  return open(path);
}

void CSQLite3DB::close() {
  if (holdsTransaction()) rollback();
  if (!db_) return;
  int rc = sqlite3_close(db_);
  if (rc != SQLITE_OK) throw CSQLite3Exception(rc, sqlite3_errmsg(db_));
  db_ = nullptr;
}

int CSQLite3DB::setBusyTimeout(int ms) {
  busyTimeoutMs_ = ms;
  return db_ ? sqlite3_busy_timeout(db_, ms) : 0;
}

const char* CSQLite3DB::lastErrorMsg() const {
  return db_ ? sqlite3_errmsg(db_) : nullptr;
}

long long CSQLite3DB::lastRowId() const {
  checkDB();
  return sqlite3_last_insert_rowid(db_);
}

void CSQLite3DB::checkDB() const {
  if (!db_) raise("Database not open");
}

sqlite3_stmt* CSQLite3DB::compile(const char* sql) {
  checkDB();
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare(db_, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) throw CSQLite3Exception(rc, sqlite3_errmsg(db_));
  if (!stmt) raise("Null Virtual Machine pointer");  // only blanks or comments
  return stmt;
}

CSQLite3Statement CSQLite3DB::compileStatement(const char* sql) {
  return CSQLite3Statement(db_, compile(sql), rules_);
}

int CSQLite3DB::execDML(const char* sql) {
  checkDB();
  const char* next = sql;
  while (next && *next) {
    const char* current = next;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare(db_, current, -1, &stmt, &next);
    if (rc != SQLITE_OK) throw CSQLite3Exception(rc, sqlite3_errmsg(db_));
    if (!stmt) continue;  // trailing blanks or a comment
    for (int retry = 0;; ++retry) {
      int step = sqlite3_step(stmt);
      int fin = sqlite3_finalize(stmt);
      if (fin == SQLITE_SCHEMA && retry < kSchemaRetries) {
        rc = sqlite3_prepare(db_, current, int(next - current), &stmt, nullptr);
        if (rc != SQLITE_OK) throw CSQLite3Exception(rc, sqlite3_errmsg(db_));
        continue;
      }
      // A failed, busy or misused statement did not run: say so rather than
      // lose the change silently. The legacy step says only SQLITE_ERROR;
      // finalize names the real failure.
      if (step != SQLITE_ROW && step != SQLITE_DONE)
        throw CSQLite3Exception(fin != SQLITE_OK ? fin : step, sqlite3_errmsg(db_));
      break;
    }
  }
  return sqlite3_changes(db_);
}

CSQLite3Query CSQLite3DB::execQuery(const char* sql) {
  for (int retry = 0;; ++retry) {
    sqlite3_stmt* stmt = compile(sql);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE)
      return CSQLite3Query(db_, stmt, rc == SQLITE_DONE, true, rules_);
    int fin = sqlite3_finalize(stmt);
    if (fin != SQLITE_SCHEMA || retry >= kSchemaRetries)
      throw CSQLite3Exception(fin != SQLITE_OK ? fin : rc, sqlite3_errmsg(db_));
  }
}

int CSQLite3DB::execScalar(const char* sql) {
  CSQLite3Query q = execQuery(sql);
  if (q.eof() || q.numFields() < 1) raise("Invalid scalar query");
  const char* text = q.fieldValue(0);
  return text ? std::atoi(text) : 0;
}

bool CSQLite3DB::schemaCount(const char* type, const char* name, bool temp) {
  CSQLite3Statement stmt = compileStatement(
      temp ? "select count(*) from sqlite_temp_master where type=? and name=?;"
           : "select count(*) from sqlite_master where type=? and name=?;");
  stmt.bind(1, type);
  stmt.bind(2, name ? name : "");
  CSQLite3Query q = stmt.execQuery();
  return !q.eof() && q.getIntField(0) > 0;
}

bool CSQLite3DB::tableExists(const char* name, bool temp) {
  return schemaCount("table", name, temp);
}

bool CSQLite3DB::indexExists(const char* name, bool temp) {
  return schemaCount("index", name, temp);
}

bool CSQLite3DB::holdsTransaction() {
  std::lock_guard<std::mutex> lock(txMutex_);
  return txHolder_ == std::this_thread::get_id();
}

bool CSQLite3DB::begin() {
  const std::thread::id self = std::this_thread::get_id();
  {
    std::unique_lock<std::mutex> lock(txMutex_);
    if (txHolder_ == self)
      throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    // Bounded like SQLite's own wait for a busy database.
    if (!txFree_.wait_for(lock, std::chrono::milliseconds(busyTimeoutMs_),
                          [&] { return txHolder_ == std::thread::id(); }))
      throw CSQLite3Exception(SQLITE_BUSY, "transaction held by another thread");
    txHolder_ = self;
  }
  try {
    execDML("begin;");
  } catch (...) {
    releaseTransaction();
    throw;
  }
  return true;
}

void CSQLite3DB::releaseTransaction() {
  {
    std::lock_guard<std::mutex> lock(txMutex_);
    txHolder_ = std::thread::id();
  }
  txFree_.notify_one();
}

bool CSQLite3DB::endTransaction(const char* sql) {
  if (!holdsTransaction()) return false;
  try {
    execDML(sql);  // a failure keeps the lock, so rollback can still end it
  } catch (...) {
    // Unless SQLite ended the transaction itself (a commit on a full disk
    // rolls back): then no rollback can, and the lock would stay for good.
    if (db_ && sqlite3_get_autocommit(db_)) releaseTransaction();
    throw;
  }
  releaseTransaction();
  return true;
}

bool CSQLite3DB::commit() {
  return endTransaction("commit;");
}

bool CSQLite3DB::rollback() {
  return endTransaction("rollback;");
}

bool CSQLite3DB::backup(CSQLite3DB& target) {
  if (!db_ || !target.db_) return false;
  sqlite3_backup* b = sqlite3_backup_init(target.db_, "main", db_, "main");
  if (!b) return false;
  int rc = sqlite3_backup_step(b, -1);
  if (rc != SQLITE_DONE) {
    sqlite3_backup_finish(b);
    throw CSQLite3Exception(rc, sqlite3_errmsg(db_));
  }
  rc = sqlite3_backup_finish(b);
  if (rc != SQLITE_OK) throw CSQLite3Exception(rc, sqlite3_errmsg(target.db_));
  return true;
}
