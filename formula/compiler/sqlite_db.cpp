#include "formula/compiler/sqlite_db.h"

#include <sqlite3.h>

#include <cstdarg>
#include <utility>

namespace {

[[noreturn]] void raise(const char* text)
{
    throw SQLite3Exception(CPPSQLITE_ERROR, text);
}

}  // namespace

SQLite3DB::~SQLite3DB()
{
    close();
}

void SQLite3DB::open(const char* path)
{
    close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open(path, &db);
    if (rc != SQLITE_OK) {
        SQLite3Exception error(rc, sqlite3_errmsg(db));
        sqlite3_close(db);
        throw error;
    }
    m_pDB = db;
    setBusyTimeout(m_nBusyTimeoutMs);
}

void SQLite3DB::close()
{
    if (m_pDB) {
        // Statements still open elsewhere keep the connection alive until
        // they are finalized.
        sqlite3_close_v2(m_pDB);
        m_pDB = nullptr;
    }
}

void SQLite3DB::setBusyTimeout(int ms)
{
    m_nBusyTimeoutMs = ms;
    if (m_pDB)
        sqlite3_busy_timeout(m_pDB, ms);
}

void SQLite3DB::checkDB() const
{
    if (!m_pDB)
        raise("Database not open");
}

sqlite3_stmt* SQLite3DB::compile(const char* sql)
{
    checkDB();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(m_pDB, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw SQLite3Exception(rc, sqlite3_errmsg(m_pDB));
    if (!stmt)
        raise("Null Virtual Machine pointer");
    return stmt;
}

int SQLite3DB::execDML(const char* sql)
{
    checkDB();
    char* err = nullptr;
    int rc = sqlite3_exec(m_pDB, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK)
        throw SQLite3Exception(rc, err, true);
    return sqlite3_changes(m_pDB);
}

SQLite3Query SQLite3DB::execQuery(const char* sql)
{
    sqlite3_stmt* stmt = compile(sql);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        return SQLite3Query(m_pDB, stmt, true, true);
    if (rc == SQLITE_ROW)
        return SQLite3Query(m_pDB, stmt, false, true);
    rc = sqlite3_finalize(stmt);
    throw SQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}

int SQLite3DB::execScalar(const char* sql)
{
    SQLite3Query q = execQuery(sql);
    if (q.eof() || q.numFields() < 1)
        raise("Invalid scalar query");
    return int(q.getIntField(0));
}

bool SQLite3DB::tableExists(const char* table)
{
    SQLite3Statement stmt =
        compileStatement("select count(*) from sqlite_master where type='table' and name=?;");
    stmt.bind(1, table);
    SQLite3Query q = stmt.execQuery();
    bool exists = !q.eof() && q.getIntField(0) > 0;
    q.finalize();
    stmt.reset();
    return exists;
}

SQLite3Table SQLite3DB::getTable(const char* sql)
{
    checkDB();
    char** results = nullptr;
    int rows = 0;
    int cols = 0;
    char* err = nullptr;
    int rc = sqlite3_get_table(m_pDB, sql, &results, &rows, &cols, &err);
    if (rc != SQLITE_OK)
        throw SQLite3Exception(rc, err, true);
    return SQLite3Table(results, rows, cols);
}

SQLite3Statement SQLite3DB::compileStatement(const char* sql)
{
    return SQLite3Statement(m_pDB, compile(sql));
}

int64_t SQLite3DB::lastRowId() const
{
    checkDB();
    return sqlite3_last_insert_rowid(m_pDB);
}

SQLite3Statement::SQLite3Statement(sqlite3* db, sqlite3_stmt* stmt) : m_pDB(db), m_pVM(stmt) {}

SQLite3Statement::SQLite3Statement(SQLite3Statement&& other) noexcept
{
    *this = std::move(other);
}

SQLite3Statement& SQLite3Statement::operator=(SQLite3Statement&& other) noexcept
{
    if (this != &other) {
        try {
            finalize();
        } catch (...) {
        }
        m_pDB = other.m_pDB;
        m_pVM = std::exchange(other.m_pVM, nullptr);
    }
    return *this;
}

SQLite3Statement::~SQLite3Statement()
{
    try {
        finalize();
    } catch (...) {
    }
}

void SQLite3Statement::checkDB() const
{
    if (!m_pDB)
        raise("Database not open");
}

void SQLite3Statement::checkVM() const
{
    if (!m_pVM)
        raise("Null Virtual Machine pointer");
}

void SQLite3Statement::bind(int pos, const char* text)
{
    checkVM();
    int rc = sqlite3_bind_text(m_pVM, pos, text, -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        throw SQLite3Exception(rc, "Error binding string param");
}

void SQLite3Statement::bind(int pos, int64_t value)
{
    checkVM();
    int rc = sqlite3_bind_int64(m_pVM, pos, value);
    if (rc != SQLITE_OK)
        throw SQLite3Exception(rc, "Error binding int param");
}

void SQLite3Statement::bind(int pos, double value)
{
    checkVM();
    int rc = sqlite3_bind_double(m_pVM, pos, value);
    if (rc != SQLITE_OK)
        throw SQLite3Exception(rc, "Error binding double param");
}

void SQLite3Statement::bind(int pos, const unsigned char* bytes, int n)
{
    checkVM();
    int rc = sqlite3_bind_blob(m_pVM, pos, bytes, n, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        throw SQLite3Exception(rc, "Error binding blob param");
}

void SQLite3Statement::bindNull(int pos)
{
    checkVM();
    int rc = sqlite3_bind_null(m_pVM, pos);
    if (rc != SQLITE_OK)
        throw SQLite3Exception(rc, "Error binding NULL param");
}

int SQLite3Statement::execDML()
{
    checkDB();
    checkVM();
    int rc = sqlite3_step(m_pVM);
    if (rc == SQLITE_DONE) {
        int changes = sqlite3_changes(m_pDB);
        sqlite3_reset(m_pVM);
        return changes;
    }
    rc = sqlite3_reset(m_pVM);
    throw SQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}

SQLite3Query SQLite3Statement::execQuery()
{
    checkDB();
    checkVM();
    int rc = sqlite3_step(m_pVM);
    if (rc == SQLITE_DONE)
        return SQLite3Query(m_pDB, m_pVM, true, false);
    if (rc == SQLITE_ROW)
        return SQLite3Query(m_pDB, m_pVM, false, false);
    rc = sqlite3_reset(m_pVM);
    throw SQLite3Exception(rc, sqlite3_errmsg(m_pDB));
}

void SQLite3Statement::reset()
{
    if (m_pVM) {
        int rc = sqlite3_reset(m_pVM);
        if (rc != SQLITE_OK)
            throw SQLite3Exception(rc, sqlite3_errmsg(m_pDB));
    }
}

void SQLite3Statement::finalize()
{
    if (m_pVM) {
        int rc = sqlite3_finalize(m_pVM);
        m_pVM = nullptr;
        if (rc != SQLITE_OK)
            throw SQLite3Exception(rc, sqlite3_errmsg(m_pDB));
    }
}

SQLite3Buffer::~SQLite3Buffer()
{
    clear();
}

const char* SQLite3Buffer::format(const char* fmt, ...)
{
    clear();
    va_list args;
    va_start(args, fmt);
    m_pBuf = sqlite3_vmprintf(fmt, args);
    va_end(args);
    return m_pBuf;
}

void SQLite3Buffer::clear()
{
    if (m_pBuf) {
        sqlite3_free(m_pBuf);
        m_pBuf = nullptr;
    }
}
