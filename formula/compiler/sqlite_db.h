#pragma once

// Thin layer over SQLite 3. Every failure throws SQLite3Exception. A
// connection object is used by one thread at a time; query, table and
// statement objects move their handles (the source gives them up).

#include "formula/compiler/sqlite_exception.h"

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

class SQLite3Query {
public:
    SQLite3Query() = default;
    SQLite3Query(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownStmt);
    SQLite3Query(SQLite3Query&& other) noexcept;
    SQLite3Query& operator=(SQLite3Query&& other) noexcept;
    virtual ~SQLite3Query();

    bool eof() const;
    void nextRow();
    int numFields() const;
    int fieldIndex(const char* name) const;
    const char* fieldName(int i) const;
    const char* fieldDeclType(int i) const;
    int fieldDataType(int i) const;
    const char* fieldValue(int i) const;
    const char* fieldValue(const char* name) const;
    bool fieldIsNull(int i) const;
    bool fieldIsNull(const char* name) const;
    int64_t getIntField(int i, int64_t nullValue = 0) const;
    int64_t getIntField(const char* name, int64_t nullValue = 0) const;
    double getFloatField(int i, double nullValue = 0.0) const;
    double getFloatField(const char* name, double nullValue = 0.0) const;
    const char* getStringField(int i, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const;
    const unsigned char* getBlobField(int i, int& len) const;
    const unsigned char* getBlobField(const char* name, int& len) const;
    void finalize();

private:
    void checkVM() const;
    void checkField(int i) const;

    sqlite3* m_pDB = nullptr;
    sqlite3_stmt* m_pVM = nullptr;
    bool m_bEof = true;
    int m_nCols = 0;
    bool m_bOwnVM = false;
};

class SQLite3Table {
public:
    SQLite3Table() = default;
    SQLite3Table(char** results, int rows, int cols);
    SQLite3Table(SQLite3Table&& other) noexcept;
    SQLite3Table& operator=(SQLite3Table&& other) noexcept;
    virtual ~SQLite3Table();

    int numFields() const;
    int numRows() const;
    void setRow(int row);
    // Null for a NULL value.
    const char* fieldValue(int i) const;
    const char* fieldValue(const char* name) const;
    bool fieldIsNull(int i) const;
    bool fieldIsNull(const char* name) const;
    int64_t getIntField(int i, int64_t nullValue = 0) const;
    int64_t getIntField(const char* name, int64_t nullValue = 0) const;
    double getFloatField(int i, double nullValue = 0.0) const;
    double getFloatField(const char* name, double nullValue = 0.0) const;
    const char* getStringField(int i, const char* nullValue = "") const;
    const char* getStringField(const char* name, const char* nullValue = "") const;
    const char* fieldName(int i) const;
    void finalize();

private:
    void checkResults() const;
    int indexOf(const char* name) const;

    char** m_paszResults = nullptr;
    int m_nRows = 0;
    int m_nCols = 0;
    int m_nCurrentRow = 0;
};

class SQLite3Statement {
public:
    SQLite3Statement() = default;
    SQLite3Statement(sqlite3* db, sqlite3_stmt* stmt);
    SQLite3Statement(SQLite3Statement&& other) noexcept;
    SQLite3Statement& operator=(SQLite3Statement&& other) noexcept;
    virtual ~SQLite3Statement();

    // Positions count from 1.
    void bind(int pos, const char* text);
    void bind(int pos, int64_t value);
    void bind(int pos, int value) { bind(pos, int64_t(value)); }
    void bind(int pos, double value);
    void bind(int pos, const unsigned char* bytes, int n);
    void bindNull(int pos);
    int execDML();
    SQLite3Query execQuery();
    void reset();
    void finalize();

private:
    void checkDB() const;
    void checkVM() const;

    sqlite3* m_pDB = nullptr;
    sqlite3_stmt* m_pVM = nullptr;
};

class SQLite3DB {
public:
    SQLite3DB() = default;
    virtual ~SQLite3DB();
    SQLite3DB(const SQLite3DB&) = delete;
    SQLite3DB& operator=(const SQLite3DB&) = delete;

    void open(const char* path);
    void close();
    void setBusyTimeout(int ms);
    int execDML(const char* sql);
    SQLite3Query execQuery(const char* sql);
    int execScalar(const char* sql);
    bool tableExists(const char* table);
    SQLite3Table getTable(const char* sql);
    SQLite3Statement compileStatement(const char* sql);
    int64_t lastRowId() const;

private:
    void checkDB() const;
    sqlite3_stmt* compile(const char* sql);

    sqlite3* m_pDB = nullptr;
    int m_nBusyTimeoutMs = 60000;
};

// One text made by SQLite's formatting.
class SQLite3Buffer {
public:
    SQLite3Buffer() = default;
    ~SQLite3Buffer();
    SQLite3Buffer(const SQLite3Buffer&) = delete;
    SQLite3Buffer& operator=(const SQLite3Buffer&) = delete;

    const char* format(const char* fmt, ...);
    const char* text() const { return m_pBuf; }
    void clear();

private:
    char* m_pBuf = nullptr;
};
