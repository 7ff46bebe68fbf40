/*
 * Binds values to the numbered parameters of one prepared SQLite statement and runs it through
 * execDML or execQuery; a reset readies it for the next run. The object owns the statement handle,
 * while the connection pointer serves for change counts and error messages. Result codes that mean
 * failure leave as CSQLite3Exception.
 */
#include "common/sqlite/sqlite3_db.h"

#include "common/sqlite/sqlite3_internal.h"

#include <sqlite3.h>

#include <string>
#include <utility>

using sqlite3_layer::finalizeQuietly;
using sqlite3_layer::raise;

CSQLite3Statement::CSQLite3Statement(sqlite3* db, sqlite3_stmt* stmt, CSQLite3Rules rules)
    : db_(db), vm_(stmt), rules_(rules) {}

CSQLite3Statement::CSQLite3Statement(CSQLite3Statement&& other) noexcept {
  *this = std::move(other);
}

CSQLite3Statement& CSQLite3Statement::operator=(CSQLite3Statement&& other) noexcept {
  if (this != &other) {
    finalizeQuietly(*this);
    db_ = other.db_;
    // The source loses its handle but keeps db_, so using it afterwards fails in checkVM, not in
    // checkDB.
    vm_ = std::exchange(other.vm_, nullptr);
    rules_ = other.rules_;
  }
  return *this;
}

CSQLite3Statement::~CSQLite3Statement() {
  finalizeQuietly(*this);
}

void CSQLite3Statement::checkDB() const {
  if (!db_) raise("Database not open");
}

void CSQLite3Statement::checkVM() const {
  if (!vm_) raise("Null Virtual Machine pointer");
}

void CSQLite3Statement::throwStepFailure(int step) {
  // The reset ends the failed run and names the real failure (the legacy
  // step says only SQLITE_ERROR); the statement stays ready for the next run.
  int rc = sqlite3_reset(vm_);
  // When the reset reports no error, as after execDML on a select that stepped to SQLITE_ROW, the
  // step's own code is thrown.
  throw CSQLite3Exception(rc != SQLITE_OK ? rc : step, sqlite3_errmsg(db_));
}

int CSQLite3Statement::checkBind(int rc, const char* kind) const {
  if (rc == SQLITE_OK) return rc;
  if (rules_.fixedBindTexts)
    throw CSQLite3Exception(rc, (std::string("Error binding ") + kind + " param").c_str());
  throw CSQLite3Exception(rc, sqlite3_errmsg(db_));
}

int CSQLite3Statement::bind(int n, const char* text, int length) {
  checkVM();
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the caller may free its buffer
  // at once.
  return checkBind(sqlite3_bind_text(vm_, n, text, length, SQLITE_TRANSIENT), "string");
}

int CSQLite3Statement::bind(int n, int value) {
  checkVM();
  return checkBind(sqlite3_bind_int(vm_, n, value), "int");
}

int CSQLite3Statement::bind(int n, long value) {
  return bind(n, static_cast<long long>(value));
}

int CSQLite3Statement::bind(int n, long long value) {
  checkVM();
  return checkBind(sqlite3_bind_int64(vm_, n, value), "int");
}

int CSQLite3Statement::bind(int n, double value) {
  checkVM();
  return checkBind(sqlite3_bind_double(vm_, n, value), "double");
}

int CSQLite3Statement::bind(int n, const void* data, int length) {
  checkVM();
  return checkBind(sqlite3_bind_blob(vm_, n, data, length, SQLITE_TRANSIENT), "blob");
}

int CSQLite3Statement::bindNull(int n) {
  checkVM();
  return checkBind(sqlite3_bind_null(vm_, n), "NULL");
}

int CSQLite3Statement::execDML() {
  checkDB();
  checkVM();
  int rc = sqlite3_step(vm_);
  if (rc == SQLITE_DONE) {
    // SQLite counts inserts, updates and deletes here; after a "create table" this is still the
    // count of an earlier change.
    int changes = sqlite3_changes(db_);
    int reset = sqlite3_reset(vm_);
    if (reset != SQLITE_OK) throw CSQLite3Exception(reset, sqlite3_errmsg(db_));
    return changes;
  }
  throwStepFailure(rc);
}

CSQLite3Query CSQLite3Statement::execQuery() {
  checkDB();
  checkVM();
  // There is no reset before the step: after a half-read query this goes on with the next row
  // unless reset() was called.
  int rc = sqlite3_step(vm_);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE)
    return CSQLite3Query(db_, vm_, rc == SQLITE_DONE, false, rules_);
  throwStepFailure(rc);
}

void CSQLite3Statement::reset() {
  if (!vm_) return;
  int rc = sqlite3_reset(vm_);
  if (rc != SQLITE_OK) throw CSQLite3Exception(rc, sqlite3_errmsg(db_));
}

void CSQLite3Statement::finalize() {
  if (!vm_) return;
  // vm_ is cleared before the result is checked, so the destructor cannot finalize the same handle
  // again after the throw.
  int rc = sqlite3_finalize(std::exchange(vm_, nullptr));
  if (rc != SQLITE_OK) throw CSQLite3Exception(rc, sqlite3_errmsg(db_));
}
