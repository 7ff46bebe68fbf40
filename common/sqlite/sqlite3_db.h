#pragma once
// A small object layer over the SQLite 3 C interface, shared by the formula
// stores and the quote library's local stores (compiled into each library
// that uses it, hidden there). Every failure throws CSQLite3Exception.
//
// Ownership: exactly one object finalizes a compiled statement. A query made
// by CSQLite3DB::execQuery owns its statement; one made by
// CSQLite3Statement::execQuery does not. Moving a query or a statement hands
// the compiled statement over and leaves the source without one.
//
// Threads: one connection may be used from several threads (SQLite runs in
// its serialized mode). begin/commit/rollback serialise the transactions of
// one connection across threads: see CSQLite3DB.

#include "common/sqlite/sqlite3_exception.h"

#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

// Where the two stores were designed differently. The quote stores compare
// field names ignoring ASCII case and report binding failures with SQLite's
// text; the formula stores compare names exactly and report binding
// failures as "Error binding <kind> param".
struct CSQLite3Rules {
  bool exactFieldNames = false;
  bool fixedBindTexts = false;
};

class CSQLite3Query {
 public:
  CSQLite3Query() = default;
  // The column count is read from the statement.
  CSQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool atEnd, bool owns,
                CSQLite3Rules rules = {});
  CSQLite3Query(CSQLite3Query&& other) noexcept;
  CSQLite3Query& operator=(CSQLite3Query&& other) noexcept;
  virtual ~CSQLite3Query();

  // Every operation but finalize throws "Null Virtual Machine pointer" on a
  // query without statement.
  bool eof() const;
  int numFields() const;
  // 100 on a row, 101 at the end; any other result finalizes an owned
  // statement and throws.
  int nextRow();

  // Indexes outside the columns throw "Invalid field index requested";
  // unknown names throw "Invalid field name requested".
  int fieldIndex(const char* name) const;
  bool fieldExists(const char* name) const;
  const char* fieldName(int i) const;
  const char* fieldDeclType(int i) const;
  int fieldDataType(int i) const;
  const char* fieldValue(int i) const;  // null for NULL
  const char* fieldValue(const char* name) const;
  bool fieldIsNull(int i) const;
  bool fieldIsNull(const char* name) const;

  // The given default for NULL, SQLite's conversion otherwise.
  int getIntField(int i, int nullValue = 0) const;
  int getIntField(const char* name, int nullValue = 0) const;
  long long getInt64Field(int i, long long nullValue = 0) const;
  long long getInt64Field(const char* name, long long nullValue = 0) const;
  double getFloatField(int i, double nullValue = 0.0) const;
  double getFloatField(const char* name, double nullValue = 0.0) const;
  const char* getStringField(int i, const char* nullValue = "") const;
  const char* getStringField(const char* name, const char* nullValue = "") const;
  // Null and length 0 for NULL; valid until the query steps or ends.
  const void* getBlobField(int i, int& length) const;
  const void* getBlobField(const char* name, int& length) const;

  // Finalizes an owned statement (a failure throws); a borrowed one is kept.
  void finalize();

 private:
  void checkVM() const;
  void checkField(int i) const;
  int findField(const char* name) const;  // -1 when none

  sqlite3* db_ = nullptr;
  sqlite3_stmt* vm_ = nullptr;
  bool eof_ = true;
  int cols_ = 0;
  bool owns_ = false;
  CSQLite3Rules rules_;
};

class CSQLite3Statement {
 public:
  CSQLite3Statement() = default;
  CSQLite3Statement(sqlite3* db, sqlite3_stmt* stmt, CSQLite3Rules rules = {});
  CSQLite3Statement(CSQLite3Statement&& other) noexcept;
  CSQLite3Statement& operator=(CSQLite3Statement&& other) noexcept;
  virtual ~CSQLite3Statement();

  void checkDB() const;
  void checkVM() const;

  // Parameters count from 1. SQLite copies texts and blobs. A failure
  // (SQLITE_RANGE for a parameter that does not exist) throws; 0 otherwise.
  int bind(int n, const char* text, int length = -1);
  int bind(int n, int value);
  int bind(int n, long value);
  int bind(int n, long long value);
  int bind(int n, double value);
  int bind(int n, const void* data, int length);
  int bindNull(int n);

  // One step that must end the statement; returns the change count and
  // resets the statement (bindings stay). A row or a failure throws.
  int execDML();
  // One step; the query borrows the statement.
  CSQLite3Query execQuery();
  void reset();
  void finalize();

 private:
  int checkBind(int rc, const char* kind) const;
  [[noreturn]] void throwStepFailure(int step);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* vm_ = nullptr;
  CSQLite3Rules rules_;
};

// One connection. Transactions: begin takes the connection's transaction
// lock for the calling thread (waiting while another thread holds it, at
// most the busy time-out) and commit or rollback by that thread release it;
// commit and rollback by any other thread return false and change nothing.
// begin on the thread that already holds the lock throws std::system_error
// (resource_deadlock_would_occur). close, and so the destructor, roll back
// the calling thread's open transaction.
class CSQLite3DB {
 public:
  CSQLite3DB() = default;
  explicit CSQLite3DB(CSQLite3Rules rules) : rules_(rules) {}
  virtual ~CSQLite3DB();
  CSQLite3DB(const CSQLite3DB&) = delete;
  CSQLite3DB& operator=(const CSQLite3DB&) = delete;

  // Closes an open database first; opens or creates the file.
  int open(const char* path);
  int open(const char* path, const char* unused);
  // A failing close (statements still open) throws and keeps the connection.
  void close();
  bool isDbOpen() const { return db_ != nullptr; }
  int setBusyTimeout(int ms);
  const char* lastErrorMsg() const;
  long long lastRowId() const;

  void checkDB() const;
  sqlite3_stmt* compile(const char* sql);
  CSQLite3Statement compileStatement(const char* sql);
  // Runs every statement of the text; the change count of the last one.
  int execDML(const char* sql);
  CSQLite3Query execQuery(const char* sql);
  // The first column of the first row as a decimal number (NULL gives 0);
  // no row or no column throws "Invalid scalar query".
  int execScalar(const char* sql);
  // The name is bound as a parameter.
  bool tableExists(const char* name, bool temp = false);
  bool indexExists(const char* name, bool temp = false);

  bool begin();
  bool commit();
  bool rollback();

  // Copies this database's main schema over the target's.
  bool backup(CSQLite3DB& target);

 protected:
  sqlite3* handle() const { return db_; }
  const CSQLite3Rules& rules() const { return rules_; }

 private:
  bool schemaCount(const char* type, const char* name, bool temp);
  bool endTransaction(const char* sql);
  bool holdsTransaction();
  void releaseTransaction();

  sqlite3* db_ = nullptr;
  int busyTimeoutMs_ = 60000;
  CSQLite3Rules rules_;

  std::mutex txMutex_;
  std::condition_variable txFree_;
  std::thread::id txHolder_;  // guarded by txMutex_; empty when free
};
