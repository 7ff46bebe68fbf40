/*
 * Walks the rows of a compiled statement and converts the columns of the current row. Access by
 * name first resolves to an index, and access by index passes a check of the statement and the
 * column range before SQLite is asked. A null vm_ marks a query that was moved from or whose owned
 * statement was finalized. owns_ decides whether the statement ends with the query or is left to
 * its real owner.
 */
#include "common/sqlite/sqlite3_db.h"

#include "common/sqlite/sqlite3_internal.h"

#include <sqlite3.h>

#include <strings.h>

#include <cstring>
#include <utility>

using sqlite3_layer::finalizeQuietly;
using sqlite3_layer::raise;

// The statement has already been stepped once: with atEnd false its first row is current and can
// be read before nextRow().
CSQLite3Query::CSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool atEnd, bool owns,
                             CSQLite3Rules rules)
    : db_(db),
      vm_(stmt),
      eof_(atEnd),
      cols_(stmt ? sqlite3_column_count(stmt) : 0),
      owns_(owns),
      rules_(rules) {}

CSQLite3Query::CSQLite3Query(CSQLite3Query&& other) noexcept {
  *this = std::move(other);
}

CSQLite3Query& CSQLite3Query::operator=(CSQLite3Query&& other) noexcept {
  if (this != &other) {
    finalizeQuietly(*this);
    db_ = other.db_;
    // Emptying the source keeps its destructor from finalizing the same statement a second time.
    vm_ = std::exchange(other.vm_, nullptr);
    eof_ = other.eof_;
    cols_ = other.cols_;
    owns_ = other.owns_;
    rules_ = other.rules_;
  }
  return *this;
}

CSQLite3Query::~CSQLite3Query() {
  finalizeQuietly(*this);
}

void CSQLite3Query::checkVM() const {
  if (!vm_) raise("Null Virtual Machine pointer");
}

void CSQLite3Query::checkField(int i) const {
  checkVM();
  // With three columns, 0 to 2 pass. The end of the rows is not checked here, so callers test
  // eof() before reading values.
  if (i < 0 || i >= cols_) raise("Invalid field index requested");
}

bool CSQLite3Query::eof() const {
  checkVM();
  return eof_;
}

int CSQLite3Query::numFields() const {
  checkVM();
  return cols_;
}

int CSQLite3Query::nextRow() {
  checkVM();
  int rc = sqlite3_step(vm_);
  if (rc == SQLITE_ROW) {
    eof_ = false;
    return rc;
  }
  if (rc == SQLITE_DONE) {
    eof_ = true;
    return rc;
  }
  // Release the failed result set before the catcher runs (a borrowed
  // statement is only reset); either names the real failure, where the
  // legacy step says only SQLITE_ERROR.
  int end = owns_ ? sqlite3_finalize(std::exchange(vm_, nullptr)) : sqlite3_reset(vm_);
  throw CSQLite3Exception(end != SQLITE_OK ? end : rc, sqlite3_errmsg(db_));
}

int CSQLite3Query::findField(const char* name) const {
  checkVM();
  // A null name matches nothing. When columns share a name, the leftmost one wins.
  for (int i = 0; name && i < cols_; ++i) {
    const char* col = sqlite3_column_name(vm_, i);
    if (col && (rules_.exactFieldNames ? strcmp(name, col) : strcasecmp(name, col)) == 0)
      return i;
  }
  return -1;
}

bool CSQLite3Query::fieldExists(const char* name) const {
  return findField(name) >= 0;
}

int CSQLite3Query::fieldIndex(const char* name) const {
  int i = findField(name);
  if (i < 0) raise("Invalid field name requested");
  return i;
}

const char* CSQLite3Query::fieldName(int i) const {
  checkField(i);
  return sqlite3_column_name(vm_, i);
}

const char* CSQLite3Query::fieldDeclType(int i) const {
  checkField(i);
  // SQLite gives null for a column that is an expression rather than a table column.
  return sqlite3_column_decltype(vm_, i);
}

int CSQLite3Query::fieldDataType(int i) const {
  checkField(i);
  return sqlite3_column_type(vm_, i);
}

const char* CSQLite3Query::fieldValue(int i) const {
  checkField(i);
  return reinterpret_cast<const char*>(sqlite3_column_text(vm_, i));
}

const char* CSQLite3Query::fieldValue(const char* name) const {
  return fieldValue(fieldIndex(name));
}

bool CSQLite3Query::fieldIsNull(int i) const {
  return fieldDataType(i) == SQLITE_NULL;
}

bool CSQLite3Query::fieldIsNull(const char* name) const {
  return fieldIsNull(fieldIndex(name));
}

int CSQLite3Query::getIntField(int i, int nullValue) const {
  // NULL is tested first because SQLite would convert it to 0: with nullValue -1, a NULL gives -1
  // and a stored 0 gives 0.
  return fieldIsNull(i) ? nullValue : sqlite3_column_int(vm_, i);
}

int CSQLite3Query::getIntField(const char* name, int nullValue) const {
  return getIntField(fieldIndex(name), nullValue);
}

long long CSQLite3Query::getInt64Field(int i, long long nullValue) const {
  // getIntField keeps only the low 32 bits, so 4294967297 would read as 1 there.
  return fieldIsNull(i) ? nullValue : sqlite3_column_int64(vm_, i);
}

long long CSQLite3Query::getInt64Field(const char* name, long long nullValue) const {
  return getInt64Field(fieldIndex(name), nullValue);
}

double CSQLite3Query::getFloatField(int i, double nullValue) const {
  return fieldIsNull(i) ? nullValue : sqlite3_column_double(vm_, i);
}

double CSQLite3Query::getFloatField(const char* name, double nullValue) const {
  return getFloatField(fieldIndex(name), nullValue);
}

const char* CSQLite3Query::getStringField(int i, const char* nullValue) const {
  // The default is returned as the caller's own pointer, not a copy.
  return fieldIsNull(i) ? nullValue : fieldValue(i);
}

const char* CSQLite3Query::getStringField(const char* name, const char* nullValue) const {
  return getStringField(fieldIndex(name), nullValue);
}

const void* CSQLite3Query::getBlobField(int i, int& length) const {
  checkField(i);
  length = sqlite3_column_bytes(vm_, i);
  const void* bytes = sqlite3_column_blob(vm_, i);
  // SQLite also returns null for an empty blob; fieldIsNull tells it from NULL.
  if (!bytes) length = 0;
  return bytes;
}

const void* CSQLite3Query::getBlobField(const char* name, int& length) const {
  return getBlobField(fieldIndex(name), length);
}

void CSQLite3Query::finalize() {
  if (vm_ && owns_) {
    int rc = sqlite3_finalize(vm_);
    // Cleared before the throw, since the handle is gone even on failure and the destructor calls
    // finalize again.
    vm_ = nullptr;
    if (rc != SQLITE_OK) throw CSQLite3Exception(rc, sqlite3_errmsg(db_));
  }
}
